/*
 * Withdraws the selected group: the table entry goes first, then an open list window updates
 * itself, and the position selected afterwards is read back from the shared state.
 */
#include "heights/module1.h"

#include "heights/frm_odangroup.h"
#include "heights/height_module.h"
#include "heights/heights_state.h"

namespace qxgui::Module1 {

void cancel_new_group() {
  int16_t position = heightsEditor().SelectedGroupPos;
  HEIGHT::del_group(position);
  if (frm_odangroup* list = frm_odangroup::instance()) del_group_label(list, position);
}

void del_group_label(frm_odangroup* form, int16_t& position) {
  form->del_operation_at(position);
  position = heightsEditor().SelectedGroupPos;
}

}  // namespace qxgui::Module1
