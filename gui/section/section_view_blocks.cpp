/*
 * Looks up the current block by name in the library's block list and hands back its flag word,
 * cleared first so that failures leave 0.
 */
#include "section/section_view_blocks.h"

#include <vector>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

bool CurrentBlockFlags(int32_t& flags) {
  flags = 0;
  if (!LibraryBound()) return false;
  const int32_t maxbg = std::max(guiState().limits.maxbg, 0);
  std::vector<BlockRecord> records(static_cast<size_t>(maxbg) + 1);
  TextArg names(255);
  int32_t count = 0;
  if (qx().GETALLBRIG(&count, names.data(), records.data()) != 0) return false;
  const MDIForm1* window = MDIForm1::instance();
  // Fitted to the slot width, since the loop compares whole slots byte for byte.
  const QByteArray current = FitAnsi(window ? window->BrigName() : QString(), kNameSlotBytes);
  const QByteArray bytes = names.bytes();
  // count serves as the last index: count 3, maxbg 10 and two slots of text give min(3, 10, 1) =
  // 1, so slots 0 and 1.
  const int32_t last = std::min({count, maxbg, static_cast<int32_t>(bytes.size() / kNameSlotBytes) - 1});
  for (int32_t s = 0; s <= last; ++s)
    if (bytes.mid(s * kNameSlotBytes, kNameSlotBytes) == current) flags = records[static_cast<size_t>(s)].flag;
  return true;
}

}  // namespace qxgui
