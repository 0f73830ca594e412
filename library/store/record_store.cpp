#include "store/record_store.h"

#include <algorithm>
#include <utility>

#include "engine/engine_run.h"
#include "store/cp932.h"
#include "store/data_areas.h"
#include "store/definition_order.h"
#include "store/fixcol.h"
#include "store/name_fields.h"
#include "store/unit_files.h"

namespace qx {
namespace {

constexpr std::string_view kBlankTag = "     ";
constexpr std::string_view kPatternHeader = "PATN ";
constexpr std::string_view kPatternEntry = "PATN1";

StoreArea& store() { return areas().store; }

std::string_view tagOf(std::string_view card) { return card.substr(0, 5); }

// Reads the next card of the current generation into the window; false at
// the end of the file.
bool readNextCard() {
  CardWindow& window = store().window;
  if (window.endOfFile) return false;
  std::string card;
  const int64_t failedBefore = failedUnitTransfers();
  const bool read = readGenerationCard(store().currentUnit, card);
  // A read that failed ends the generation early: a new generation copied
  // from it would lose the rest.
  if (failedUnitTransfers() != failedBefore) store().newGenerationSpoilt = true;
  if (!read) {
    window.endOfFile = true;
    return false;
  }
  window.cards.push_back(std::move(card));
  ++window.nextToRead;
  return true;
}

// Makes card number `number` available in the window; false when the
// generation ends before it.
bool haveCard(int32_t number) {
  while (store().window.nextToRead <= number)
    if (!readNextCard()) return false;
  return true;
}

const StoreCard& cardAt(int32_t number) {
  const CardWindow& window = store().window;
  return window.cards[std::size_t(number - window.firstUnconsumed)];
}

// The end (one past the last card) of the item whose header is card `first`.
int32_t itemEnd(const ItemRule& rule, int32_t first) {
  int32_t end = first + 1;
  switch (rule.endRule) {
    case EndRule::OneCard:
      break;
    case EndRule::Continuation:
      while (haveCard(end) && isContinuationOf(rule, tagOf(cardAt(end)))) ++end;
      break;
    case EndRule::KindZero:
      // A further header-tag card continues the item only with a zero kind field.
      while (haveCard(end)) {
        const std::string_view card = cardAt(end);
        const bool sameTagKindZero = tagOf(card) == rule.tag && fixcol::readInt(card.substr(10, 5)) == 0;
        if (!sameTagKindZero && !isContinuationOf(rule, tagOf(card))) break;
        ++end;
      }
      break;
    case EndRule::Pattern: {
      // Each PATN card counts the template cards that follow the PATN/PATN1 run.
      int32_t counted = std::max(0, fixcol::readInt(cardAt(first).substr(10, 5)));
      while (haveCard(end)) {
        const std::string_view tag = tagOf(cardAt(end));
        if (tag != kPatternHeader && tag != kPatternEntry) break;
        if (tag == kPatternHeader) counted = std::max(0, fixcol::readInt(cardAt(end).substr(10, 5)));
        ++end;
      }
      for (; counted > 0 && haveCard(end); --counted) ++end;
      break;
    }
  }
  return end;
}

int32_t constructionKindOf(const ItemRule& rule, int32_t first, int32_t end) {
  if (rule.kind == kKindGirderLine || rule.kind == kKindCrossLine)
    return fixcol::readInt(cardAt(first).substr(10, 5));
  if (rule.kind == kKindDependentLine) {
    bool stageOne = false, stageTwo = false;
    for (int32_t k = first + 1; k < end; ++k) {
      stageOne = stageOne || tagOf(cardAt(k)) == "LIND1";
      stageTwo = stageTwo || tagOf(cardAt(k)) == "LIND2";
    }
    if (stageOne && !stageTwo) return 1;
    if (stageTwo && !stageOne) return 2;
  }
  return 0;
}

std::string itemNameOf(const ItemRule& rule, std::string_view header) {
  switch (rule.nameSource) {
    case ItemNameSource::Columns6To10:
      return std::string(header.substr(5, 5));
    case ItemNameSource::HeaderTag:
      return std::string(rule.tag);
    case ItemNameSource::Blank:
      break;
  }
  return std::string(kBlankTag);
}

// The pairs of the item's cards, each card read with the tag of the last
// tagged card before it; a pattern names its lines and crosses on its entry
// cards only.
template <class AppendCard>
void walkItemCards(int32_t kind, int32_t first, int32_t end, AppendCard appendCard) {
  std::string_view lastTag;
  for (int32_t k = first; k < end; ++k) {
    const std::string_view card = cardAt(k);
    if (kind != kKindPattern || tagOf(card) == kPatternEntry) appendCard(card, lastTag);
    if (tagOf(card) != kBlankTag) lastTag = tagOf(card);
  }
}

void fillDefinedNames(const ItemRule& rule, const std::string& name, int32_t first, int32_t end) {
  std::vector<NamePair> definitions;
  if (definesByCards(rule.kind)) {
    walkItemCards(rule.kind, first, end, [&](std::string_view card, std::string_view lastTag) {
      appendCardDefinitions(card, lastTag, definitions);
    });
  } else {
    addPair(definitions, rule.category, name);
  }
  StoreArea& s = store();
  const std::size_t room = s.definedNames.size();
  if (definitions.size() > room) {
    warningBox("dread_name()が不足(dread4)");
    definitions.resize(room);
  }
  for (std::size_t k = 0; k < definitions.size(); ++k) s.definedNames(int(k) + 1) = definitions[k];
  s.definedCount = int32_t(definitions.size());
}

void consumeItem() {
  StoreArea& s = store();
  while (s.window.firstUnconsumed < s.item.end && !s.window.cards.empty()) {
    s.window.cards.pop_front();
    ++s.window.firstUnconsumed;
  }
  s.window.firstUnconsumed = std::max(s.window.firstUnconsumed, s.item.end);
  s.window.nextToRead = std::max(s.window.nextToRead, s.window.firstUnconsumed);
}

}  // namespace

bool readGenerationCard(int32_t unit, std::string& card) {
  const int32_t status = IWF_READ(unit, card);
  // A last line without a line end comes back together with the end of the file.
  if (status != 0 && fixcol::trimRight(card).empty()) return false;
  card.resize(kCardColumns, ' ');
  return true;
}

void rewindStore(bool keepOutputRangeRewrite) {
  StoreArea& s = store();
  IW_REWIND(s.currentUnit);
  s.window = CardWindow{};
  s.item = ItemJustRead{};
  s.itemBlock = kBasicBlock;
  if (!keepOutputRangeRewrite) s.outputRangeRewrite = false;
}

void drewind() { rewindStore(false); }

void warningBox(std::string_view text) {
  const std::string bytes = cp932(text);
  IW_MSGBOX(bytes, int32_t(bytes.size()));
}

void dread(StoreItem& item) {
  StoreArea& s = store();
  const int32_t first = s.window.firstUnconsumed;
  item.references.clear();
  if (!haveCard(first)) {
    // The end of the generation reads as the END item.
    item.category = kCategoryEnd;
    item.kind = kKindEnd;
    item.constructionKind = 0;
    item.name = kBlankTag;
    s.itemBlock = kEndBlock;
    s.item = ItemJustRead{first, first, kCategoryEnd, kKindEnd, 0};
    fillDefinedNames(itemRuleOf("END  "), item.name, first, first);
    return;
  }
  const std::string_view header = cardAt(first);
  const ItemRule& rule = itemRuleOf(tagOf(header));
  const int32_t end = itemEnd(rule, first);

  item.kind = rule.kind;
  item.category = rule.category;
  item.constructionKind = constructionKindOf(rule, first, end);
  item.name = itemNameOf(rule, header);
  appendKindReferences(rule.kind, item.references);
  walkItemCards(rule.kind, first, end, [&](std::string_view card, std::string_view lastTag) {
    appendCardReferences(card, lastTag, item.references);
  });

  if (rule.kind == kKindControl) s.itemBlock = kBasicBlock;
  if (rule.kind == kKindBlock) s.itemBlock = item.name;
  if (rule.kind == kKindEnd) s.itemBlock = kEndBlock;
  fillDefinedNames(rule, item.name, first, end);

  if (isPerBlockCategory(item.category) && s.blockScope && s.itemBlock != s.blockName) {
    item.category = -item.category;
    item.kind = -item.kind;
  }
  s.item = ItemJustRead{first, end, item.category, item.kind, item.constructionKind};
}

void dwrite() {
  StoreArea& s = store();
  if (s.item.first != s.window.firstUnconsumed) return;  // already consumed
  if (s.outputRangeRewrite && s.item.category == kCategoryOutputRange) {
    dwrite2();
  } else {
    for (int32_t k = s.item.first; k < s.item.end; ++k) dwritecard(cardAt(k));
  }
  consumeItem();
}

void dskip() {
  if (store().item.first != store().window.firstUnconsumed) return;
  consumeItem();
}

bool dfind(const std::function<bool(const StoreItem&)>& wanted, StoreItem& item) {
  for (int32_t position = 1; position <= kStoreWalkLimit; ++position) {
    dread(item);
    if (item.kind == kKindEnd) return false;
    if (wanted(item)) return true;
    dskip();
  }
  return false;
}

std::string_view storeCard(int32_t number) {
  static constexpr std::string_view kEndCard =
      "END                                                                             ";
  const CardWindow& window = store().window;
  if (number < window.firstUnconsumed || number >= window.nextToRead) return kEndCard;
  return cardAt(number);
}

int32_t itemFirstCard() { return store().item.first; }
int32_t itemEndCard() { return store().item.end; }

void dwritecard(std::string_view card) {
  // A card the unit refuses (a line end or NUL inside) spoils the generation:
  // drecalc then refuses it instead of calculating it without that card.
  if (IWF_WRITE(store().newUnit, card) != 0) store().newGenerationSpoilt = true;
}

void dcommit(int32_t& result) {
  StoreArea& s = store();
  std::swap(s.currentUnit, s.newUnit);
  areas().frame.statusWord = 1;
  result = 0;
}

int32_t dfinish() {
  StoreArea& s = store();
  // The generation ends where the copy stopped: a reused generation file must
  // not keep the cards of an older data set behind it.
  IW_ENDFILE(s.newUnit);
  drewind();
  IW_REWIND(s.newUnit);
  int32_t result = 0;
  drecalc(s.newUnit, s.currentUnit, result);
  if (result != 0) return -1;
  dcommit(result);
  return 0;
}

void pushbrig() {
  StoreArea& s = store();
  s.savedBlockName = s.blockName;
  s.savedBlockScope = s.blockScope;
}

void popbrig() {
  StoreArea& s = store();
  s.blockName = s.savedBlockName;
  s.blockScope = s.savedBlockScope;
}

void brigscopeon() { store().blockScope = true; }
void brigscopeoff() { store().blockScope = false; }

void useBlock(const char* name5) { store().blockName.assign(name5, 5); }

}  // namespace qx
