/*
 * Keeps the groups of the heights editor in a fixed table and looks up lines through the library.
 * A group exists as long as its table entry has a number above 0, and the counting, adding and
 * removing all work from that. GroupOrder is shared with the callers: adding writes its next
 * position, while removing leaves it for the caller to close up. Yes and no answers are -1 and 0,
 * but the line listing returns 0 for success.
 */
#include "heights/height_module.h"

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "heights/heights_state.h"

namespace qxgui::HEIGHT {
namespace {

constexpr int kGroupNameChars = 32;
// Card codes of the independent lines in the keyword table: LINI and LIIP.
constexpr int32_t kLiniKind = 3;
constexpr int32_t kLiipKind = 57;

// Entry 0 of the table is not used as a slot, so the highest slot is one below the size.
int32_t maxgr() { return static_cast<int32_t>(heightsEditor().GroupTable.size()) - 1; }

}  // namespace

int16_t group_count() {
  const HeightsEditorState& state = heightsEditor();
  int16_t count = 0;
  for (int32_t s = 1; s <= maxgr(); ++s)
    if (state.GroupTable[static_cast<size_t>(s)].number > 0) ++count;
  return count;
}

void find_free_slot(int32_t& slot, int32_t& number) {
  slot = -1;
  number = -1;
  const HeightsEditorState& state = heightsEditor();
  const int32_t slotCount = maxgr();
  for (int32_t s = 1; s <= slotCount && slot < 0; ++s)
    if (state.GroupTable[static_cast<size_t>(s)].number == 0) slot = s;
  if (slot < 0) return;
  // A free slot means that at most slotCount - 1 numbers are taken, so this search finds one.
  // Numbers 1, 3, 0 in three slots give slot 3 and number 2.
  for (int32_t n = 1; n <= slotCount; ++n) {
    bool taken = false;
    for (int32_t s = 1; s <= slotCount && !taken; ++s) taken = state.GroupTable[static_cast<size_t>(s)].number == n;
    if (!taken) {
      number = n;
      return;
    }
  }
}

int16_t add_group(const QString& name) {
  int32_t slot = 0, number = 0;
  find_free_slot(slot, number);
  // Counted before the new entry gets its number, so count + 1 is the first unused list position.
  const int16_t count = group_count();
  if (slot <= 0 || count + 1 > maxgr()) {
    ShowMessage(QStringLiteral("ｸﾞﾙｰﾌﾟ追加:add_group"), QStringLiteral("横断ｸﾞﾙｰﾌﾟ数制限値を超えることはできません。"),
                MsgIcon::Exclamation);
    return 0;
  }
  HeightsEditorState& state = heightsEditor();
  state.GroupOrder[static_cast<size_t>(count) + 1] = static_cast<int16_t>(slot);
  GuiCgrdNoTpEntry& entry = state.GroupTable[static_cast<size_t>(slot)];
  entry.number = number;
  entry.name = name.left(kGroupNameChars).leftJustified(kGroupNameChars, QLatin1Char(' '));
  return -1;
}

int16_t del_group(int16_t position) {
  if (group_count() <= 0) return 0;
  HeightsEditorState& state = heightsEditor();
  // A position outside the list names no slot, as an empty position does.
  const int32_t slot =
      position >= 1 && position <= maxgr() ? state.GroupOrder[static_cast<size_t>(position)] : 0;
  if (slot > maxgr() || slot <= 0) {
    ShowMessage(QStringLiteral("ｸﾞﾙｰﾌﾟ削除:del_group"), QStringLiteral("横断ｸﾞﾙｰﾌﾟ設定範囲外参照"), MsgIcon::Critical);
    return 0;
  }
  // Number 0 frees the slot and lowers group_count at once. The caller has to close the gap before
  // the next add: after removing the first of three groups, add_group would write to position 3,
  // which still names a group.
  state.GroupTable[static_cast<size_t>(slot)] = GuiCgrdNoTpEntry{0, QString(kGroupNameChars, QLatin1Char(' '))};
  return -1;
}

int16_t same_name(QString& a, QString& b) {
  int16_t lengthA = 0, lengthB = 0;
  a = TrimToBytes(a, lengthA);
  b = TrimToBytes(b, lengthB);
  return lengthA == lengthB && a == b ? -1 : 0;
}

int32_t list_stationed_lines(QStringList& names, int16_t& count) {
  names.clear();
  count = 0;
  QByteArray buffer;
  int32_t lineCount = 0;
  if (GetAllNames(true, buffer, lineCount) != 0 || lineCount <= 0) return -1;
  QStringList found;
  for (int32_t i = 1; i <= lineCount; ++i) {
    // The name's bytes as the library gave them (data() ends with a NUL).
    const QByteArray slot = buffer.mid((i - 1) * kNameSlotBytes, kNameSlotBytes);
    int32_t list = 0, kind = 0, subKind = 0;
    // A failure here ends the listing, whereas a failing GETSTAL below only leaves that line out.
    if (qx().GETKIND(slot.data(), &list, &kind, &subKind) != 0) return -1;
    if (list != 1 || (kind != kLiniKind && kind != kLiipKind)) continue;
    int32_t element = 0, number = 0, interval = 0;
    double single = 0;
    if (qx().GETSTAL(slot.data(), &element, &number, &interval, &single) != 0) continue;
    int16_t length = 0;
    found << TrimToBytes(fromAnsi(slot), length);
  }
  if (found.isEmpty()) return -1;
  names = found;
  count = static_cast<int16_t>(found.size());
  return 0;
}

}  // namespace qxgui::HEIGHT
