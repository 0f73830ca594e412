#pragma once
// Module HEIGHT: the group table of the heights editor (heights_state.h)
// with its additions and removals, the comparison of line names, and the
// list of lines that can carry a vertical alignment.
//
// Three indices of a group are kept apart: its list position (what the user
// sees, row 1 at the top), its slot in GroupTable and its group number (the
// library's key). The operations assume that GroupOrder's positions 1 ..
// group_count() name exactly the used slots and later positions are 0.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace qxgui::HEIGHT {

// Slots of GroupTable whose number is above 0.
int16_t group_count();
// The first free slot and the smallest group number 1 .. maxgr that no slot
// holds; -1 where there is none (both -1 when no slot is free).
void find_free_slot(int32_t& slot, int32_t& number);
// Appends a group of that name (cut or padded to 32 characters) at the end
// of the list: -1 added; 0 refused after "横断ｸﾞﾙｰﾌﾟ数制限値を超えることは
// できません。" when the table is full.
int16_t add_group(const QString& name);
// Frees the slot of the group at a list position (its GroupOrder entry stays;
// the caller closes the gap): -1 removed; 0 with an empty table (no
// message) or after "横断ｸﾞﾙｰﾌﾟ設定範囲外参照" when the position names no slot.
int16_t del_group(int16_t position);
// -1 when the two names agree after their trailing blanks are cut (case
// counts), else 0; both come back cut.
int16_t same_name(QString& a, QString& b);
// The independent lines (LINI, LIIP) that have a station setting, in the
// library's order, trimmed, into names (from index 0) and their number into
// count: 0 when there is one at least; -1 with count 0 and names empty when
// the lines cannot be listed or none has stations. Every such line is
// listed: the limit of vertical lines applies where one is made.
int32_t list_stationed_lines(QStringList& names, int16_t& count);

}  // namespace qxgui::HEIGHT
