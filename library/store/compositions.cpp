/*
 * Reads, stores and deletes lines that are composed of other lines, each kept as one item of
 * 80-column cards. GETCMPS finds the item and unpacks its cards; PUTCMPS packs the names again
 * inside a StoreChange that dchange carries out, and DELCMPS is the same change with nothing to
 * write. Once GETCMPS has started its search, it calls drewind on each way out.
 */
#include "store/compositions.h"

#include <algorithm>

#include "base/card_numbers.h"
#include "store/kind_messages.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "store/definition_order.h"
#include "base/fixcol.h"
#include "store/independent_lines.h"
#include "base/message_hook.h"
#include "store/name_fields.h"
#include "store/record_store.h"

namespace qx {
namespace {

// Fourteen names of 5 columns behind the 10 columns of tag and name fill the card; the format in
// GETCMPS repeats the 14.
constexpr int kLinesPerCard = 14;

bool blankName(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }

// Names are joined without padding, so each must be 5 characters long or the columns shift.
// Sixteen lines give two cards: 14 names, then 2 behind ten blanks.
void writeComposition(const std::string& name, const std::vector<std::string>& lines) {
  for (std::size_t first = 0; first < lines.size(); first += kLinesPerCard) {
    std::string card = first == 0 ? "CMPS " + name : std::string(10, ' ');
    for (std::size_t k = first; k < std::min(lines.size(), first + kLinesPerCard); ++k) card += lines[k];
    dwritecard(card);
  }
}

}  // namespace

int32_t GETCMPS(const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  StoreItem item;
  if (!findDefinition(NamePair{kNameLine, name}, item)) {
    drewind();
    return -1;
  }
  if (item.kind != kKindComposition) {
    dkindmsg(name, item.kind, item.constructionKind);
    drewind();
    return -1;
  }
  const std::size_t limit = std::size_t(std::max(sizeLimits().maxen, 0));
  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
    fixcol::Reader card(storeCard(k), "(10X,14A5)");
    for (int f = 0; f < kLinesPerCard; ++f) {
      std::string line;
      card >> line;
      if (blankName(line)) continue;
      // Blank fields do not count towards the limit; on overflow the names read so far stay in
      // lines.
      if (lines.size() == limit) {
        warningBox("被合成ラインの数が多すぎます。");
        drewind();
        return -1;
      }
      lines.push_back(line);
    }
  }
  drewind();
  return 0;
}

int32_t PUTCMPS(const std::string& name, const std::vector<std::string>& lines, bool deletes) {
  StoreChange change;
  change.routine = "putcmps";
  change.defines = {NamePair{kNameLine, name}};
  change.refusesReplacing = [&name](const StoreItem& item) { return refuseSeveralLines(name, item); };
  // A delete leaves the output ranges alone: one that lists the line refuses
  // the delete like any other item that refers to it.
  change.deletes = deletes;
  if (!deletes) {
    for (const std::string& line : lines) change.references.push_back(NamePair{kNameLine, line});
    change.writeItem = [&name, &lines] { writeComposition(name, lines); };
  }
  return dchange(change);
}

int32_t DELCMPS(const std::string& name) { return PUTCMPS(name, {}, true); }

}  // namespace qx
