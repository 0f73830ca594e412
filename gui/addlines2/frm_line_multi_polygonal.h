#pragma once
// frmLineMultiPolygonal ("折線"): the additional line of GSET kind 12, a
// polygonal line through points in the order of the grid's rows, each the
// crossing of a line and a cross moved along the cross and at right angles
// to it, lengthened beyond its first and its last point.
#include "addlines2/row_grid_form.h"

namespace qxgui {

class frmLineMultiPolygonal : public RowGridForm {
  Q_OBJECT

 public:
  explicit frmLineMultiPolygonal(QWidget* owner = nullptr);
};

}  // namespace qxgui
