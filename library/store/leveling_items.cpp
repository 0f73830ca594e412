/*
 * Reads the leveling item of the store into a LevelingItem and writes one back as a single change.
 * Reading feeds the cards in order to ItemReader, which checks their sequence and the array limits
 * and hands over the counts at the end. Writing lays out all cards afresh with cardsOf, then
 * cardsKeeping puts the stored text back for each card that says the same. Both directions run
 * inside a BlockScope, which rewinds the store and ends the scope on return.
 */
#include "store/leveling_items.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "base/card_numbers.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "store/store_area.h"
#include "store/definition_order.h"
#include "base/fixcol.h"
#include "engine/leveling_layout.h"
#include "store/record_store.h"

namespace qx {
namespace {

// The tags stand in the order the reader accepts them in: the axis card first, then ranges, output
// switches, conditions and camber.
constexpr std::string_view kAxisTag = "AVRC ";
constexpr std::string_view kRangeTag = "AVRC3";
constexpr std::string_view kItemsTag = "AVRC0";
constexpr std::string_view kConditionTag = "AVRC1";
constexpr std::string_view kCamberTag = "AVRC2";
constexpr int32_t kRealWidth = 10;

// Serves both as the blank tag of a continuation card and as an empty name.
const std::string kBlank5 = "     ";

// Being tied to the scope of a local variable, the rewind and the switching off also happen on
// each early return. In putLevelingItem the scope is still on while dchange runs.
struct BlockScope {
  BlockScope() { brigscopeon(); }
  ~BlockScope() {
    drewind();
    brigscopeoff();
  }
};

double realOf(const std::string& text) {
  double value = 0.0;
  fixcol::Reader(text, "(F10.0)") >> value;
  return value;
}

std::string real(double value) { return FORMND(value, kRealWidth); }

// Always returns -1, so that a caller can show the message and fail in one statement.
int32_t refuse(std::string_view message) {
  warningBox(message);
  return -1;
}

// Walks the cards of the item with the order rules of the group.
class ItemReader {
 public:
  // Keeps a reference: the item must outlive the reader, and is filled while the cards come in.
  explicit ItemReader(LevelingItem& item) : item_(item) {}

  // Takes one card and returns 0, or -1 after a message. What earlier cards filled in stays in the
  // item after a refusal.
  int32_t card(std::string_view card) {
    std::string tag(card.substr(0, 5));
    if (tag == kBlank5) tag = last_;  // a blank tag continues the last tag
    // For a continuation card `previous` equals its own tag, so the card passes only where a tag
    // may follow itself. A blank tag after the "AVRC " card is therefore refused, and so is one on
    // the very first card, where there is no tag to continue.
    const std::string previous = last_;
    last_ = tag;
    // Tells whether the card directly before had one of these tags. "AVRC0" does not list itself,
    // so it cannot repeat; "AVRC2" is in no list, so nothing may follow it.
    auto after = [&previous](std::initializer_list<std::string_view> tags) {
      return std::find(tags.begin(), tags.end(), previous) != tags.end();
    };
    if (tag == kAxisTag) {
      if (!previous.empty()) return refuse("AVRCレコードの位置が不正です。");
      fixcol::Reader r(card, leveling::readFormat(leveling::kAxisCard));
      std::string pavement, minimum;
      r >> item_.axisLine[0] >> item_.axisCross[0] >> item_.axisLine[1] >> item_.axisCross[1];
      r >> item_.rangeLine[0][0] >> item_.rangeLine[0][1] >> item_.rangeCross[0][0] >> item_.rangeCross[0][1];
      r >> pavement >> minimum;
      // The axis card also carries the first range, so "AVRC3" cards fill the arrays from index 1.
      rangeCount_ = 1;
      item_.pavement[0] = realOf(pavement);
      item_.minimum[0] = realOf(minimum);
    } else if (tag == kRangeTag) {
      if (!after({kAxisTag, kRangeTag})) return refuse("AVRC3レコードの位置が不正です。");
      // Checked before the count is used as an index, since the item's arrays have a fixed size.
      if (rangeCount_ >= leveling::kRanges) return refuse("AVRC3レコードが多すぎます。");
      const std::size_t k = std::size_t(rangeCount_++);
      fixcol::Reader r(card, leveling::readFormat(leveling::kRangeCard));
      std::string pavement, minimum;
      r >> item_.rangeLine[k][0] >> item_.rangeLine[k][1] >> item_.rangeCross[k][0] >> item_.rangeCross[k][1];
      r >> pavement >> minimum;
      item_.pavement[k] = realOf(pavement);
      item_.minimum[k] = realOf(minimum);
    } else if (tag == kItemsTag) {
      if (!after({kAxisTag, kRangeTag})) return refuse("AVRC0レコードの位置が不正です。");
      fixcol::Reader r(card, leveling::readFormat(leveling::kItemsCard));
      for (int32_t& s : item_.outputSwitch) r >> s;
    } else if (tag == kConditionTag) {
      if (!after({kAxisTag, kRangeTag, kItemsTag, kConditionTag})) return refuse("AVRC1レコードの位置が不正です。");
      if (conditionCount_ >= leveling::kConditions) return refuse("AVRC1レコードが多すぎます。");
      const std::size_t k = std::size_t(conditionCount_++);
      fixcol::Reader r(card, leveling::readFormat(leveling::kConditionCard));
      std::string thickness, gradient;
      r >> item_.conditionKind[k];
      for (auto& names : item_.conditionName) r >> names[k];
      r >> thickness >> gradient;
      item_.thickness[k] = realOf(thickness);
      item_.gradient[k] = realOf(gradient);
    } else if (tag == kCamberTag) {
      if (!after({kAxisTag, kRangeTag, kItemsTag, kConditionTag})) return refuse("AVRC2レコードの位置が不正です。");
      fixcol::Reader r(card, leveling::readFormat(leveling::kCamberCard));
      r >> item_.camberSwitch >> item_.camberFormula >> camberCount_;
      // Only the loop is limited to the size of the arrays; the count itself is passed on as the
      // card gives it.
      const int32_t pairs = std::clamp(camberCount_, 0, leveling::kCamberPoints);
      for (int32_t n = 0; n < pairs; ++n) {
        std::string value;
        r >> item_.camberCross[std::size_t(n)] >> value;
        item_.camberValue[std::size_t(n)] = realOf(value);
      }
    } else {
      return refuse("ラベル" + utf8FromCp932(tag) + "を処理できません。");
    }
    return 0;
  }

  // Until this is called the counts in the item are the caller's. It is meant to run once all
  // cards have been accepted.
  void finish() {
    item_.rangeCount = rangeCount_;
    item_.conditionCount = conditionCount_;
    item_.camberCount = camberCount_;
  }

 private:
  LevelingItem& item_;
  std::string last_;
  int32_t rangeCount_ = 0, conditionCount_ = 0, camberCount_ = 0;
};

// The cards of the item in their order, as the writer lays them out.
std::vector<std::string> cardsOf(const LevelingItem& item) {
  // The axis card and the output switch card are written in every case; the other cards depend on
  // the counts.
  std::vector<std::string> cards;
  auto names = [](fixcol::Writer& w, std::initializer_list<const std::string*> list) {
    for (const std::string* name : list) w << std::string_view(*name);
  };
  {
    fixcol::Writer w(leveling::writeFormat(leveling::kAxisCard));
    w << kAxisTag;
    names(w, {&item.axisLine[0], &item.axisCross[0], &item.axisLine[1], &item.axisCross[1],
              &item.rangeLine[0][0], &item.rangeLine[0][1], &item.rangeCross[0][0], &item.rangeCross[0][1]});
    w << std::string_view(real(item.pavement[0])) << std::string_view(real(item.minimum[0]));
    cards.push_back(w.str());
  }
  // Range 0 already stands on the axis card, so a rangeCount of 3 gives two "AVRC3" cards.
  for (int32_t k = 1; k < item.rangeCount; ++k) {
    const std::size_t r = std::size_t(k);
    fixcol::Writer w(leveling::writeFormat(leveling::kRangeCard));
    w << kRangeTag;
    names(w, {&item.rangeLine[r][0], &item.rangeLine[r][1], &item.rangeCross[r][0], &item.rangeCross[r][1]});
    w << std::string_view(real(item.pavement[r])) << std::string_view(real(item.minimum[r]));
    cards.push_back(w.str());
  }
  {
    fixcol::Writer w(leveling::writeFormat(leveling::kItemsCard));
    w << kItemsTag;
    for (int32_t s : item.outputSwitch) w << s;
    cards.push_back(w.str());
  }
  for (int32_t k = 0; k < item.conditionCount; ++k) {
    const std::size_t c = std::size_t(k);
    const int32_t type = item.conditionKind[c];
    // The fields a type writes; the others stay blank.
    bool name[4] = {true, true, true, true}, thickness = true, gradient = true;
    // Type 1, for example, writes two names and the thickness, and type 5 nothing but its number.
    // A type without a case writes all fields. Values the item holds in an unused field are lost
    // on writing.
    switch (type) {
      case 1: name[2] = name[3] = false; gradient = false; break;
      case 2: thickness = false; break;
      case 3: case 4: name[0] = name[1] = name[2] = name[3] = false; thickness = false; break;
      case 5: case 6: name[0] = name[1] = name[2] = name[3] = false; thickness = gradient = false; break;
      case 7: name[1] = name[2] = name[3] = false; gradient = false; break;
      case 8: name[1] = name[2] = name[3] = false; thickness = gradient = false; break;
      default: break;
    }
    fixcol::Writer w(leveling::writeFormat(leveling::kConditionCard));
    w << kConditionTag << type;
    // The first index is the name field, the second the condition.
    for (int n = 0; n < 4; ++n) w << std::string_view(name[n] ? item.conditionName[std::size_t(n)][c] : kBlank5);
    w << std::string_view(thickness ? real(item.thickness[c]) : std::string(kRealWidth, ' '));
    w << std::string_view(gradient ? real(item.gradient[c]) : std::string(kRealWidth, ' '));
    cards.push_back(w.str());
  }
  // A count of 0 or beyond the arrays gives no camber card at all.
  if (item.camberCount >= 1 && item.camberCount <= leveling::kCamberPoints) {
    fixcol::Writer w(leveling::writeFormat(leveling::kCamberCard));
    w << kCamberTag << item.camberSwitch << item.camberFormula << item.camberCount;
    for (int32_t n = 0; n < item.camberCount; ++n) {
      const std::size_t k = std::size_t(n);
      // One value for the whole block names no cross.
      w << std::string_view(item.camberCount == 1 ? kBlank5 : item.camberCross[k]);
      w << std::string_view(real(item.camberValue[k]));
    }
    cards.push_back(w.str());
  }
  return cards;
}

// Each card's tag, a blank tag taking the one before it, and its number
// among the cards of that tag.
std::vector<std::pair<std::string, int32_t>> keysOf(const std::vector<std::string>& cards) {
  // Cards tagged "AVRC1", blank and "AVRC1" get the numbers 0, 1 and 2 under "AVRC1", so a
  // continuation card matches a new card that spells its tag out.
  std::vector<std::pair<std::string, int32_t>> keys;
  std::string last;
  std::map<std::string, int32_t> counts;
  for (const std::string& card : cards) {
    std::string tag = card.substr(0, 5);
    if (tag == kBlank5) tag = last;
    last = tag;
    keys.emplace_back(tag, counts[tag]++);
  }
  return keys;
}

// The stored item of the block: its place among the items and its cards as
// they stand. Position 0 when the block has none.
struct StoredLeveling {
  int32_t position = 0;
  std::vector<std::string> cards;
};

// Counts the items while walking, because the caller needs the item's place as well as its cards.
// The place counts from 1 and stays 0 if the end item or the walk limit comes first.
StoredLeveling storedLeveling() {
  StoredLeveling stored;
  StoreItem item;
  for (int32_t position = 1; position <= kStoreWalkLimit; ++position) {
    dread(item);
    if (item.kind == kKindEnd) break;
    if (item.category == kCategoryLeveling && item.kind == kKindLeveling) {
      stored.position = position;
      // Copies the texts, as the store is rewound before they are used.
      for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) stored.cards.emplace_back(storeCard(k));
      break;
    }
    dskip();
  }
  drewind();
  return stored;
}

// The new item's cards, where a card says what the stored one says, as the
// stored one stands: a change rewrites only the cards it changes.
std::vector<std::string> cardsKeeping(const LevelingItem& item, const std::vector<std::string>& storedCards) {
  std::vector<std::string> cards = cardsOf(item);
  // The stored cards are read into a second item and laid out again by cardsOf. Comparing that
  // layout with the new cards shows a change of value and not one of spelling.
  LevelingItem old;
  ItemReader reader(old);
  // A stored item that the reader refuses cannot be compared, so the new cards are then written as
  // they are.
  for (const std::string& card : storedCards)
    if (reader.card(card) != 0) return cards;
  reader.finish();
  // `written` holds the stored item as cardsOf would lay it out, `typed` the same cards as they
  // stand in the store, both by tag and number.
  std::map<std::pair<std::string, int32_t>, std::string> written, typed;
  const std::vector<std::string> oldCards = cardsOf(old);
  const auto oldKeys = keysOf(oldCards), storedKeys = keysOf(storedCards), keys = keysOf(cards);
  for (std::size_t k = 0; k < oldCards.size(); ++k) written[oldKeys[k]] = oldCards[k];
  for (std::size_t k = 0; k < storedCards.size(); ++k) typed[storedKeys[k]] = storedCards[k];
  for (std::size_t k = 0; k < cards.size(); ++k) {
    const auto w = written.find(keys[k]), t = typed.find(keys[k]);
    // The comparison covers a whole card: one changed value rewrites all its fields. A thickness
    // stored as "10." keeps that text as long as nothing else on its card changes.
    if (w != written.end() && t != typed.end() && w->second == cards[k]) cards[k] = t->second;
  }
  return cards;
}

}  // namespace

// Names are five blanks, not empty strings, so that an unset name compares equal to kBlank5 and to
// a blank field read from a card.
LevelingItem::LevelingItem() {
  for (auto& pair : rangeLine) pair = {kBlank5, kBlank5};
  for (auto& pair : rangeCross) pair = {kBlank5, kBlank5};
  for (auto& names : conditionName) names = {kBlank5, kBlank5, kBlank5};
  camberCross = {kBlank5, kBlank5, kBlank5};
}

int32_t getLevelingItem(LevelingItem& item, bool& found) {
  found = false;
  const PlaneConditions& held = engineTables().planeArea.conditions;
  // Presets the switches from the plane conditions the engine holds. They stay in the item when
  // the store has no leveling item, or has one without an "AVRC0" card.
  std::copy(std::begin(held.outputItem), std::end(held.outputItem), item.outputSwitch.begin());
  BlockScope scope;
  StoreItem stored;
  // Searches by category alone and checks the kind afterwards, so an item of another kind in this
  // category is refused with a message. Having no item is not an error: the result is 0 with
  // `found` false.
  if (!dfind([](const StoreItem& i) { return i.category == kCategoryLeveling; }, stored)) return 0;
  if (stored.kind != kKindLeveling) return refuse("getplaneでプログラムエラー発生。");
  ItemReader reader(item);
  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k)
    if (reader.card(storeCard(k)) != 0) return -1;
  // Reached only when all cards were accepted; after a refusal `found` stays false even though the
  // item is partly filled.
  reader.finish();
  found = true;
  return 0;
}

int32_t putLevelingItem(const LevelingItem& item) {
  // A negative conditionCount asks for a delete, and the rest of the item is then ignored.
  const bool deletes = item.conditionCount < 0;
  // The store would hold cards that the item's reader refuses.
  if (!deletes && (item.rangeCount < 1 || item.rangeCount > leveling::kRanges ||
                   item.conditionCount > leveling::kConditions))
    return refuse("データ数が正しくありません。");
  BlockScope scope;
  StoreChange change;
  change.routine = "putplane";
  change.defines = {NamePair{kCategoryLeveling, std::string(kAxisTag)}};
  change.deletes = deletes;
  if (!deletes) {
    change.references = {NamePair{kCategoryHeights, kBlank5}, NamePair{kCategoryOutputRange, "LPRT "},
                         NamePair{kCategoryOutputRange, "CPRT "}};
    const std::string& block = storeArea().blockName;
    // An item in the basic block has no block to refer to; in any other block the reference to its
    // name is added.
    if (block != kBasicBlock) change.references.push_back(NamePair{kCategoryBlock, block});
    // Has to run before dchange, which replaces the very item whose place and cards are taken
    // here.
    const StoredLeveling stored = storedLeveling();
    // The item keeps the place it stands in, further on only behind what it
    // refers to.
    change.keepsPlaceOf = stored.position;
    // The cards are moved into the function object itself, so it does not depend on `stored`,
    // which ends with this branch before dchange runs.
    change.writeItem = [cards = cardsKeeping(item, stored.cards)] {
      for (const std::string& card : cards) dwritecard(card);
    };
  }
  // Set for a delete as well as for a write, since both have to find the old item.
  change.replaces = [](const StoreItem& i) { return i.kind == kKindLeveling; };
  return dchange(change);
}

}  // namespace qx
