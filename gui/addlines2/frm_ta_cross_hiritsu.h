#pragma once
// frmTaCrossHiritsu ("多クロス上比率移動"): the additional line of GSET kind
// 15, through one point on each cross of the grid's rows, at the row's
// ratio of the way from the cross's crossing with a base line (0) to its
// crossing with a direction line (1), lengthened at its start and its end.
// The direction line travels in the first slot of the line list, the ratio
// of row r as value 2r + 1.
#include "addlines2/row_grid_form.h"

namespace qxgui {

class frmTaCrossHiritsu : public RowGridForm {
  Q_OBJECT

 public:
  explicit frmTaCrossHiritsu(QWidget* owner = nullptr);
};

}  // namespace qxgui
