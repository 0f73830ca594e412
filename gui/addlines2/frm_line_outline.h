#pragma once
// frmLineOutline ("外郭線"): the additional line of GSET kind 13, the outline
// of a base line from cross to cross on the side away from an inner line,
// over the crosses of the grid's rows in order, lengthened at its start and
// its end. The inner line travels in the first slot of the line list.
#include "addlines2/row_grid_form.h"

namespace qxgui {

class frmLineOutline : public RowGridForm {
  Q_OBJECT

 public:
  explicit frmLineOutline(QWidget* owner = nullptr);
};

}  // namespace qxgui
