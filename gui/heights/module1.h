#pragma once
// Module1: the withdrawal of a group that the group list added and that was
// left without being stored (CancelAddedGroup, RemoveGroupLabel).
#include <cstdint>

namespace qxgui {

class frm_odangroup;

namespace Module1 {

// Removes the group at SelectedGroupPos from the table and from the list.
void cancel_new_group();
// The list's update after a deletion at position (in and out: the position
// selected afterwards), applied to that list window.
void del_group_label(frm_odangroup* form, int16_t& position);

}  // namespace Module1
}  // namespace qxgui
