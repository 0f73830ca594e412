#include "store/section_view_items.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/card_numbers.h"
#include "base/fixcol.h"
#include "base/message_hook.h"
#include "store/definition_order.h"
#include "store/record_store.h"
#include "store/store_area.h"

namespace qx {
namespace {

constexpr std::string_view kCardTag = "@CSV ";
constexpr int32_t kSectionViewKind = 91;

struct SectionBlockScope {
  SectionBlockScope() { brigscopeon(); }
  ~SectionBlockScope() { brigscopeoff(); }
  SectionBlockScope(const SectionBlockScope&) = delete;
  SectionBlockScope& operator=(const SectionBlockScope&) = delete;
};

// ---- the card -----------------------------------------------------------

// "@CSV " A5,5X,2I5, the real's 10-column card field, 2I5, and the mask as at
// least 8 upper-case hexadecimal digits right-aligned in 10 columns.
std::string cardOf(const CsViewParam& p) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(p.itemMask));
  std::string card(kCardTag);
  card += std::string(5, ' ');
  card += fixcol::formatInt(p.drawSections, 5) + fixcol::formatInt(p.givenScale, 5);
  card += FORMND(p.scale, 10);
  card += fixcol::formatInt(p.drawTables, 5) + fixcol::formatInt(p.itemPreset, 5);
  // Eight digits for every 32-bit mask: the field is always two blanks and them.
  card += std::string(10 - std::strlen(hex), ' ') + hex;
  return card;
}

CsViewParam paramOf(std::string_view card) {
  CsViewParam p;
  std::string scale, mask;
  fixcol::Reader(card, "(10X,2I5,A10,2I5,A10)") >> p.drawSections >> p.givenScale >> scale >> p.drawTables >>
      p.itemPreset >> mask;
  p.scale = fixcol::readReal(scale);
  fixcol::parseHex(mask, p.itemMask);
  return p;
}

}  // namespace

int32_t GETCSVIEWPARAM(CsViewParam& param) {
  SectionBlockScope scope;
  param = CsViewParam{};
  StoreItem item;
  int32_t result = 0;
  if (dfind([](const StoreItem& i) { return i.kind == kSectionViewKind; }, item)) {
    const std::string_view card = storeCard(itemFirstCard());
    if (card.substr(0, kCardTag.size()) == kCardTag) {
      param = paramOf(card);
    } else {
      warningBox("getcsviewparamでプログラムエラー発生。");
      result = -1;
    }
  }
  drewind();
  return result;
}

int32_t PUTCSVIEWPARAM(const CsViewParam& param) {
  SectionBlockScope scope;
  StoreChange change;
  change.routine = "putcsviewparam";
  change.defines = {NamePair{kCategorySectionView, std::string(kCardTag)}};
  // The card follows the control data (in the basic block) or the block's card.
  const std::string& block = storeArea().blockName;
  change.references.push_back(block != kBasicBlock ? NamePair{kCategoryBlock, block}
                                                   : NamePair{kCategoryControl, "     "});
  const std::string card = cardOf(param);
  change.writeItem = [&card] { dwritecard(card); };
  change.replaces = [](const StoreItem& item) { return item.kind == kSectionViewKind; };
  return dchange(change);
}

}  // namespace qx
