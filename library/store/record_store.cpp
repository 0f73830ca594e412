#include "store/record_store.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/card_pass.h"
#include "engine/engine_run.h"
#include "base/cp932.h"
#include "base/frame_state.h"
#include "store/store_area.h"
#include "store/definition_order.h"
#include "base/fixcol.h"
#include "base/text_caches.h"
#include "base/digest.h"
#include "store/name_fields.h"
#include "base/unit_files.h"
#include "base/message_hook.h"

namespace qx {
namespace {

constexpr std::string_view kBlankTag = "     ";
constexpr std::string_view kPatternHeader = "PATN ";
constexpr std::string_view kPatternEntry = "PATN1";

StoreArea& store() { return storeArea(); }

std::string_view tagOf(std::string_view card) { return card.substr(0, 5); }

// --- generation images --------------------------------------------------------

GenerationImage& imageOf(int32_t unit) {
  StoreArea& s = store();
  for (GenerationImage& image : s.images)
    if (image.unit == unit) return image;
  // A unit without an image takes the place of one that belongs to neither
  // generation unit.
  GenerationImage& free = s.images[0].unit == s.currentUnit || s.images[0].unit == s.newUnit ? s.images[1] : s.images[0];
  free = GenerationImage{};
  free.unit = unit;
  return free;
}

bool describesFile(const GenerationImage& image) {
  const UnitContentState state = unitContentState(image.unit);
  return image.stamp != 0 && state.stamp == image.stamp && state.size == image.size;
}

void clearImage(GenerationImage& image) {
  image.cards.clear();
  image.items.clear();
  image.carried.clear();
  image.stamp = 0;
  image.size = 0;
  image.writing = false;
  image.failedCard = 0x7fffffff;
  image.fileOrder = InputCardOrder{};
}

// Reads the generation file from the unit's position to its end into the
// image. The image stands for the file afterwards only when the reading
// began at the start of the file and nothing failed.
void loadImage(GenerationImage& image) {
  clearImage(image);
  const UnitContentState before = unitContentState(image.unit);
  const int64_t failedBefore = failedUnitTransfers();
  std::string card;
  for (int32_t number = 1;; ++number) {
    const bool read = readGenerationCard(image.unit, card);
    if (failedUnitTransfers() != failedBefore && image.failedCard > number) image.failedCard = number;
    if (!read) break;
    image.cards.append(card, 0, kCardColumns);
  }
  shrinkToSize(image.cards);
  const UnitContentState after = unitContentState(image.unit);
  if (before.position == 0 && failedUnitTransfers() == failedBefore && after.stamp == before.stamp &&
      after.size == before.size) {
    image.stamp = before.stamp;
    image.size = before.size;
  }
}

// The image of the current generation for the walk, read from the file when
// the one in memory does not stand for it.
GenerationImage& walkedImage() {
  StoreArea& s = store();
  GenerationImage& image = imageOf(s.currentUnit);
  if (s.window.imageUnit != s.currentUnit) {
    if (!describesFile(image)) loadImage(image);
    s.window.imageUnit = s.currentUnit;
  }
  return image;
}

// --- finding the items --------------------------------------------------------

// Finds one item of an image from its first card, looking at the cards in
// the order and as far as reading them one by one from the file would.
class ItemFinder {
 public:
  explicit ItemFinder(const GenerationImage& image) : image_(image) {}

  // Card `number` is in the generation.
  bool haveCard(int32_t number) {
    const int32_t reached = std::min(number, image_.count() + 1);
    readUpTo_ = std::max(readUpTo_, reached + (number <= image_.count() ? 1 : 0));
    if (reached >= image_.failedCard) failedReadReached_ = true;
    return number <= image_.count();
  }
  std::string_view cardAt(int32_t number) const { return image_.card(number); }
  int32_t readUpTo() const { return readUpTo_; }
  bool failedReadReached() const { return failedReadReached_; }

  IndexedItem find(int32_t first);

 private:
  int32_t itemEnd(const ItemRule& rule, int32_t first);
  int32_t constructionKindOf(const ItemRule& rule, int32_t first, int32_t end) const;

  const GenerationImage& image_;
  int32_t readUpTo_ = 1;
  bool failedReadReached_ = false;
};

// The end (one past the last card) of the item whose header is card `first`.
int32_t ItemFinder::itemEnd(const ItemRule& rule, int32_t first) {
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

int32_t ItemFinder::constructionKindOf(const ItemRule& rule, int32_t first, int32_t end) const {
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
void walkItemCards(const ItemFinder& finder, int32_t kind, int32_t first, int32_t end, AppendCard appendCard) {
  std::string_view lastTag;
  for (int32_t k = first; k < end; ++k) {
    const std::string_view card = finder.cardAt(k);
    if (kind != kKindPattern || tagOf(card) == kPatternEntry) appendCard(card, lastTag);
    if (tagOf(card) != kBlankTag) lastTag = tagOf(card);
  }
}

std::vector<NamePair> definitionsOf(const ItemFinder& finder, const ItemRule& rule, const std::string& name,
                                    int32_t first, int32_t end) {
  std::vector<NamePair> definitions;
  if (definesByCards(rule.kind)) {
    walkItemCards(finder, rule.kind, first, end, [&](std::string_view card, std::string_view lastTag) {
      appendCardDefinitions(card, lastTag, definitions);
    });
  } else {
    addPair(definitions, rule.category, name);
  }
  return definitions;
}

IndexedItem ItemFinder::find(int32_t first) {
  IndexedItem item;
  item.first = first;
  if (!haveCard(first)) {
    // The end of the generation reads as the END item.
    item.end = first;
    item.kind = kKindEnd;
    item.category = kCategoryEnd;
    item.definitions = definitionsOf(*this, itemRuleOf("END  "), item.name, first, first);
    item.readUpTo = readUpTo_;
    return item;
  }
  const std::string_view header = cardAt(first);
  const ItemRule& rule = itemRuleOf(tagOf(header));
  item.end = itemEnd(rule, first);
  item.kind = rule.kind;
  item.category = rule.category;
  item.readUpTo = readUpTo_;
  // The rest is made of the item's cards alone (its rule is that of its
  // first card's tag).
  Digest digest;
  digest.bytes(image_.cards.data() + std::size_t(first - 1) * kCardColumns,
               std::size_t(item.end - first) * kCardColumns);
  const std::array<uint64_t, 2> key = digest.key();
  auto& meanings = store().itemMeanings;
  if (const auto known = meanings.find(key[0]); known != meanings.end() && known->second.key == key) {
    const StoreArea::ItemMeaning& meaning = known->second;
    item.constructionKind = meaning.constructionKind;
    item.name = meaning.name;
    item.references = meaning.references;
    item.definitions = meaning.definitions;
    return item;
  }
  item.constructionKind = constructionKindOf(rule, first, item.end);
  item.name = itemNameOf(rule, header);
  appendKindReferences(rule.kind, item.references);
  walkItemCards(*this, rule.kind, first, item.end, [&](std::string_view card, std::string_view lastTag) {
    appendCardReferences(card, lastTag, item.references);
  });
  item.definitions = definitionsOf(*this, rule, item.name, first, item.end);
  if (meanings.size() >= StoreArea::kItemMeaningsKept) meanings.clear();
  meanings[key[0]] = {key, item.constructionKind, item.name, item.references, item.definitions};
  return item;
}

// The carried item that starts at card `first`, when what follows it in the
// image looks as it did where it was found: moved out of the carried items
// into `item`. False otherwise (`item` untouched).
bool takeCarried(GenerationImage& image, int32_t first, IndexedItem& item) {
  std::vector<CarriedItem>& carried = image.carried;
  const auto at = std::lower_bound(carried.begin(), carried.end(), first,
                                   [](const CarriedItem& c, int32_t number) { return c.item.first < number; });
  if (at == carried.end() || at->item.first != first) return false;
  const IndexedItem& found = at->item;
  if (found.end > image.count() + 1 || found.readUpTo >= image.failedCard) return false;
  switch (at->after) {
    case CarriedItem::After::Nothing:
      break;
    case CarriedItem::After::Card:
      if (found.end > image.count() || image.card(found.end) != std::string_view(at->next.data(), at->next.size()))
        return false;
      break;
    case CarriedItem::After::EndOfFile:
      if (found.end != image.count() + 1) return false;
      break;
  }
  item = std::move(at->item);
  return true;
}

// The indexed item that starts at the window's first unconsumed card. The
// END item of the generation's end is not kept.
const IndexedItem& windowItem(GenerationImage& image, IndexedItem& endItem) {
  CardWindow& window = store().window;
  if (window.itemNumber < image.items.size()) return image.items[window.itemNumber];
  ItemFinder finder(image);
  const bool next = window.itemNumber == image.items.size() &&
                    window.firstUnconsumed == (image.items.empty() ? 1 : image.items.back().end);
  IndexedItem found;
  if (!next || !takeCarried(image, window.firstUnconsumed, found)) found = finder.find(window.firstUnconsumed);
  // A read of the file that failed before this card ends the generation
  // early: a new generation copied from it would lose the rest.
  if (finder.failedReadReached()) store().newGenerationSpoilt = true;
  if (found.end == found.first) {
    endItem = std::move(found);
    return endItem;
  }
  if (next) {
    image.items.push_back(std::move(found));
    return image.items.back();
  }
  endItem = std::move(found);
  return endItem;
}

void setDefinedNames(const std::vector<NamePair>& definitions) {
  StoreArea& s = store();
  const std::size_t room = s.definedNames.size();
  std::size_t count = definitions.size();
  if (count > room) {
    warningBox("dread_name()が不足(dread4)");
    count = room;
  }
  for (std::size_t k = 0; k < count; ++k) s.definedNames(int(k) + 1) = definitions[k];
  s.definedCount = int32_t(count);
}

// After dwrite copied the cards of the item just read: the item as found in
// the current generation goes with them, when the new generation's image
// took them unchanged.
void carryItem(const GenerationImage& image, std::string_view cards) {
  StoreArea& s = store();
  const std::size_t number = s.window.itemNumber;
  if (number >= image.items.size() || image.items[number].first != s.item.first) return;
  GenerationImage* copy = nullptr;
  for (GenerationImage& candidate : s.images)
    if (candidate.unit == s.newUnit && &candidate != &image) copy = &candidate;
  if (copy == nullptr || !copy->writing || copy->cards.size() < cards.size() ||
      std::string_view(copy->cards).substr(copy->cards.size() - cards.size()) != cards)
    return;
  const IndexedItem& found = image.items[number];
  const int32_t shift = copy->count() - (found.end - found.first) + 1 - found.first;
  if (!copy->carried.empty() && copy->carried.back().item.end > found.first + shift) return;
  CarriedItem carried;
  if (found.end == image.count() + 1) {
    carried.after = CarriedItem::After::EndOfFile;
  } else if (found.readUpTo > found.end) {
    carried.after = CarriedItem::After::Card;
    const std::string_view next = image.card(found.end);
    std::copy(next.begin(), next.end(), carried.next.begin());
  }
  carried.item = found;
  carried.item.first += shift;
  carried.item.end += shift;
  carried.item.readUpTo += shift;
  copy->carried.push_back(std::move(carried));
}

void consumeItem() {
  StoreArea& s = store();
  if (s.item.end > s.window.firstUnconsumed) {
    s.window.firstUnconsumed = s.item.end;
    ++s.window.itemNumber;
  }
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

void dread(StoreItem& item) {
  StoreArea& s = store();
  GenerationImage& image = walkedImage();
  IndexedItem endItem;
  const IndexedItem& found = windowItem(image, endItem);
  s.window.nextToRead = std::max(s.window.nextToRead, found.readUpTo);

  item.kind = found.kind;
  item.category = found.category;
  item.constructionKind = found.constructionKind;
  item.name = found.name;
  item.references = found.references;
  if (found.kind == kKindControl) s.itemBlock = kBasicBlock;
  if (found.kind == kKindBlock) s.itemBlock = item.name;
  if (found.kind == kKindEnd) s.itemBlock = kEndBlock;
  setDefinedNames(found.definitions);

  if (found.end != found.first && isPerBlockCategory(item.category) && s.blockScope && s.itemBlock != s.blockName) {
    item.category = -item.category;
    item.kind = -item.kind;
  }
  s.item = ItemJustRead{found.first, found.end, item.category, item.kind, item.constructionKind};
}

void dwrite() {
  StoreArea& s = store();
  if (s.item.first != s.window.firstUnconsumed) return;  // already consumed
  if (s.outputRangeRewrite && s.item.category == kCategoryOutputRange) {
    dwrite2();
  } else {
    const GenerationImage& image = walkedImage();
    if (s.item.end > s.item.first) {
      const std::string_view cards = std::string_view(image.cards)
                                         .substr(std::size_t(s.item.first - 1) * kCardColumns,
                                                 std::size_t(s.item.end - s.item.first) * kCardColumns);
      dwritecards(cards);
      carryItem(image, cards);
    }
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
  return walkedImage().card(number);
}

int32_t itemFirstCard() { return store().item.first; }
int32_t itemEndCard() { return store().item.end; }

namespace {

// The image of the new generation before a write of its cards.
GenerationImage& imageBeforeWrite(const StoreArea& s) {
  GenerationImage& image = imageOf(s.newUnit);
  const UnitContentState before = unitContentState(s.newUnit);
  if (before.position == 0) {
    // A generation written from the start of its file: its image is taken
    // as it is written, in room for as many cards as the current one holds.
    clearImage(image);
    image.writing = true;
    for (const GenerationImage& current : s.images)
      if (&current != &image && current.unit == s.currentUnit) image.cards.reserve(current.cards.size());
  } else if (!image.writing || before.stamp != image.stamp || before.position != image.size) {
    // Something else wrote to the unit since: the file is read when needed.
    clearImage(image);
  }
  return image;
}

// After a write of cards (`written` false when the unit refused it): a card
// the unit refuses (a line end or NUL inside) spoils the generation, and
// drecalc then refuses it instead of calculating it without that card.
// True when the image is still taken as the file is written.
bool imageAfterWrite(StoreArea& s, GenerationImage& image, bool written) {
  if (!written) {
    s.newGenerationSpoilt = true;
    clearImage(image);
    return false;
  }
  return image.writing;
}

void imageWritten(const StoreArea& s, GenerationImage& image) {
  const UnitContentState after = unitContentState(s.newUnit);
  image.stamp = after.stamp;
  image.size = after.position;
}

}  // namespace

void dwritecard(std::string_view card) {
  StoreArea& s = store();
  if (s.capturedCards != nullptr) {
    s.capturedCards->append(card.substr(0, kCardColumns));
    s.capturedCards->append(kCardColumns - std::min(card.size(), std::size_t(kCardColumns)), ' ');
    return;
  }
  GenerationImage& image = imageBeforeWrite(s);
  if (!imageAfterWrite(s, image, IWF_WRITE(s.newUnit, card) == 0)) return;
  // The card as reading it back gives it: its record, trailing blanks cut,
  // blank-filled to 80 columns.
  const std::string_view record = fixcol::trimRight(card.substr(0, std::size_t(std::max(unitRecordLength(s.newUnit), 0))));
  const std::size_t kept = std::min(record.size(), std::size_t(kCardColumns));
  image.cards.append(record.substr(0, kept));
  image.cards.append(kCardColumns - kept, ' ');
  imageWritten(s, image);
}

void dwritecards(std::string_view cards) {
  StoreArea& s = store();
  if (cards.empty()) return;
  if (s.capturedCards != nullptr) {
    for (std::size_t at = 0; at < cards.size(); at += kCardColumns) dwritecard(cards.substr(at, kCardColumns));
    return;
  }
  const int32_t length = unitRecordLength(s.newUnit);
  const std::size_t count = (cards.size() + kCardColumns - 1) / kCardColumns;
  std::vector<uint32_t> ends(count);
  for (std::size_t k = 0; k < count; ++k) ends[k] = uint32_t(std::min(cards.size(), (k + 1) * kCardColumns));
  std::string bytes;
  // Cards of 80 columns only, each kept whole by the unit and none that it
  // refuses: otherwise card by card.
  if (length < kCardColumns || cards.size() % kCardColumns != 0 || !textRecordBytes(length, cards, ends, bytes)) {
    for (std::size_t k = 0; k < count; ++k) dwritecard(cards.substr(k * kCardColumns, kCardColumns));
    return;
  }
  GenerationImage& image = imageBeforeWrite(s);
  if (!imageAfterWrite(s, image, IWF_WRITELINES(s.newUnit, bytes) == 0)) return;
  // Reading a whole card back gives the card itself.
  image.cards.append(cards);
  imageWritten(s, image);
}

bool currentGenerationAsWritten() {
  StoreArea& s = store();
  const int32_t unit = s.currentUnit;
  if (!unitFileChangedElsewhere(unit)) return true;
  // The cards in memory stand for the file as the store last wrote or read
  // it; the file is written again from them.
  for (GenerationImage& image : s.images) {
    if (image.unit != unit || !describesFile(image)) continue;
    std::vector<uint32_t> ends(std::size_t(image.count()));
    for (std::size_t k = 0; k < ends.size(); ++k) ends[k] = uint32_t((k + 1) * kCardColumns);
    std::string bytes;
    if (!textRecordBytes(unitRecordLength(unit), image.cards, ends, bytes)) return false;
    drewind();
    const bool written = IWF_WRITELINES(unit, bytes) == 0 && IW_ENDFILE(unit) == 0 && IW_REWIND(unit) == 0 &&
                         !unitContentWriteFailed(unit);
    const UnitContentState state = unitContentState(unit);
    image.stamp = state.stamp;
    image.size = state.size;
    return written && !unitFileChangedElsewhere(unit);
  }
  return false;
}

bool writtenGenerationCards(int32_t unit, std::string_view& cards) {
  for (const GenerationImage& image : store().images) {
    if (image.unit != unit || !image.writing || !describesFile(image) || unitRecordLength(unit) != kCardColumns) continue;
    cards = image.cards;
    return true;
  }
  return false;
}

void setFileCardOrder(const InputCardOrder& order) { imageOf(store().newUnit).fileOrder = order; }

InputCardOrder fileCardOrder(int32_t unit) {
  for (const GenerationImage& image : store().images)
    if (image.unit == unit && describesFile(image)) return image.fileOrder;
  return InputCardOrder{};
}

void dcommit(int32_t& result) {
  StoreArea& s = store();
  // The generation is complete: its image keeps no more room than it takes.
  for (GenerationImage& image : s.images) {
    if (image.unit != s.newUnit) continue;
    shrinkToSize(image.cards);
    shrinkToSize(image.items);
  }
  std::swap(s.currentUnit, s.newUnit);
  frameState().statusWord = 1;
  result = 0;
}

namespace {

constexpr std::string_view kAlignmentDataRefused =
    "このデータは線形計算プログラムで設定します。橋長決定プログラムでは保存できません。";
constexpr std::string_view kBridgeLengthDataRefused =
    "このデータは橋長決定プログラムで設定します。線形計算プログラムでは保存できません。";

}  // namespace

std::string dcapturecards(const std::function<void()>& write) {
  StoreArea& s = store();
  std::string cards;
  s.capturedCards = &cards;
  struct Release {
    StoreArea& s;
    ~Release() { s.capturedCards = nullptr; }
  } release{s};
  write();
  return cards;
}

bool refusesCardsOfTheOtherProgram(std::string_view cards) {
  if (firstCardOfTheOtherProgram(cards) == 0) return false;
  warningBox(frameState().programMode == 2 ? kAlignmentDataRefused : kBridgeLengthDataRefused);
  return true;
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
  s.blockPushed = true;
}

void popbrig() {
  StoreArea& s = store();
  s.blockName = s.savedBlockName;
  s.blockScope = s.savedBlockScope;
  s.blockPushed = false;
}

void brigscopeon() { store().blockScope = true; }
void brigscopeoff() { store().blockScope = false; }

void useBlock(const char* name5) { store().blockName.assign(name5, 5); }

}  // namespace qx
