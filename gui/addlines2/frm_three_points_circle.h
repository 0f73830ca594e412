#pragma once
// frmThreePointsCircle ("３点指定して円弧"): the additional line of GSET kind
// 14, the circular arc through three points, each the crossing of a line
// and a cross moved along the cross and at right angles to it, lengthened
// at its start and at its end. The grid has its three rows and no others.
#include "addlines2/row_grid_form.h"

namespace qxgui {

class frmThreePointsCircle : public RowGridForm {
  Q_OBJECT

 public:
  explicit frmThreePointsCircle(QWidget* owner = nullptr);
};

}  // namespace qxgui
