#include "store/haunch_data.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/blocks.h"
#include "base/card_numbers.h"
#include "base/area_allocator.h"
#include "bridge/bridge_tables.h"
#include "store/store_area.h"
#include "store/definition_order.h"
#include "store/kept_columns.h"
#include "base/fixcol.h"
#include "store/record_store.h"
#include "store/store_items.h"

namespace qx {
namespace {

constexpr int kGroupsPerCard = 4;  // HANC2: adjusting height, cross, haunch
// HANC3: fourteen fields from column 11 on every card, first or continuation,
// as the calculation reads them (one field per print cross); the writer
// fills a card before it starts the next, so that value v stands in field
// (v - 1) % 14 + 1 of card (v - 1) / 14 + 1 for every reader of the card.
constexpr int kValuesPerCard = 14;
constexpr int kValueColumn = 10;       // column 11: first HANC3 value, first group of a continuation
constexpr int kFieldWidth = 5;
constexpr int kImpliedDecimals = 4;
constexpr double kUnitsPerMetre = 10000.0;

// A haunch or adjusting height must fit I5 in units of 1e-4 and read back
// unchanged: -0.9999 to 9.9999, with the half unit that rounds to them.
constexpr double kLowest = -0.9999499;
constexpr double kHighest = 9.9999499;
constexpr std::string_view kHaunchRange = "ハンチ高hは -0.9 < h < +9.9 にしてください。";
constexpr std::string_view kAdjustingRange = "hは -0.9 < h < +9.9 にしてください。";

HaunchData& data() { return bridgeTables().haunchData; }
HaunchTable& table() { return bridgeTables().haunchTable; }

struct HaunchBlockScope {
  HaunchBlockScope() { brigscopeon(); }
  ~HaunchBlockScope() { brigscopeoff(); }
};

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

double fieldValue(std::string_view card, std::size_t column) {
  return fixcol::readReal(card.substr(column, kFieldWidth), kImpliedDecimals);
}

int32_t fail(std::string_view message) {
  warningBox(message);
  return -1;
}

// Reads the cards of the item in the window into the record.
class HaunchItemReader {
 public:
  HaunchItemReader() : d_(data()), t_(table()), limits_(sizeLimits()) {}

  int32_t read(int32_t first, int32_t end) {
    std::string_view previous;
    std::string last;  // the last non-blank tag
    for (int32_t k = first; k < end; ++k) {
      const std::string_view card = storeCard(k);
      const std::string_view tag = card.substr(0, 5);
      int32_t status = 0;
      if (tag == "HANC ") {
        if (k != first) return fail("HANCレコードの位置が不正です。");
        d_.slab = fixcol::readReal(card.substr(5, 10));
      } else if (tag == "HANC1") {
        if (previous != "HANC " && previous != "HANC1") return fail("HANC1レコードの位置が不正です。");
        status = sidewalk(card);
      } else if (tag == "HANC2" || (blank(tag) && last == "HANC2")) {
        status = haunchLine(card, !blank(tag));
      } else if (tag == "HANC3" || (blank(tag) && last == "HANC3")) {
        status = haunchRow(card, !blank(tag));
      } else {
        return fail("ラベル" + std::string(tag) + "を処理できません。");
      }
      if (status != 0) return status;
      previous = tag;
      if (!blank(tag)) last = std::string(tag);
    }
    return 0;
  }

 private:
  int32_t sidewalk(std::string_view card) {
    if (d_.sidewalkCount >= HaunchData::kSidewalkParts) return fail("HANC1レコードが多すぎます。");
    const std::size_t s = std::size_t(d_.sidewalkCount++);
    std::string first, last;
    fixcol::Reader(card, "(5X,2A5,4F10.0)") >> first >> last >> d_.rise[s] >> d_.gradient[s] >> d_.offset[s] >>
        d_.sidewalkSlab[s];
    d_.firstLine[s].assign(first);
    d_.lastLine[s].assign(last);
    return 0;
  }

  int32_t haunchLine(std::string_view card, bool header) {
    std::size_t column = 10;
    if (header) {
      if (d_.lineCount >= limits_.maxln) return fail("HANC2レコードが多すぎます。");
      const int32_t i = ++d_.lineCount;
      t_.line(i) = card.substr(5, 5);
      t_.changePointCount(i) = 0;
      t_.cross(0, i) = card.substr(10, 5);
      t_.haunch(0, i) = fieldValue(card, 15);
      column = 20;
    }
    if (d_.lineCount == 0) return 0;
    const int32_t i = d_.lineCount;
    for (int g = 0; g < kGroupsPerCard; ++g, column += 3 * kFieldWidth) {
      const std::string_view cross = card.substr(column + kFieldWidth, kFieldWidth);
      if (blank(cross)) continue;
      const int32_t j = t_.changePointCount(i) + 1;
      if (j > limits_.maxh2) return fail("HANC2レコードのハンチ高変化点数が多すぎます。");
      t_.changePointCount(i) = j;
      t_.adjustingHeight(j, i) = fieldValue(card, column);
      t_.cross(j, i) = cross;
      t_.haunch(j, i) = fieldValue(card, column + 2 * kFieldWidth);
    }
    return 0;
  }

  int32_t haunchRow(std::string_view card, bool header) {
    if (header) {
      if (d_.rowCount >= limits_.maxln) return fail("HANC3レコードが多すぎます。");
      const int32_t r = ++d_.rowCount;
      t_.rowLine(r) = card.substr(5, 5);
      t_.rowValueCount(r) = 0;
    }
    if (d_.rowCount == 0) return 0;
    const int32_t r = d_.rowCount;
    for (int f = 0; f < kValuesPerCard; ++f) {
      const std::size_t column = std::size_t(kValueColumn + f * kFieldWidth);
      if (blank(card.substr(column, kFieldWidth))) break;
      const int32_t v = t_.rowValueCount(r) + 1;
      if (v > limits_.maxcr) return fail("HANC3レコードが多すぎます。");
      t_.rowValueCount(r) = v;
      t_.rowValues(v, r) = float(fieldValue(card, column));
    }
    return 0;
  }

  HaunchData& d_;
  HaunchTable& t_;
  const LimitCells& limits_;
};

// --- writing ---------------------------------------------------------------

std::string haunchReal10(double value) { return FORMND(value, 10); }

std::string units(double value) { return fixcol::formatInt(haunchUnits(value), kFieldWidth); }

bool inRange(double value) { return value >= kLowest && value <= kHighest; }

// The values the writer refuses, with the message of the first one.
int32_t checkRanges() {
  const HaunchData& d = data();
  const HaunchTable& t = table();
  const float lowest = float(kLowest), highest = float(kHighest);
  for (int32_t i = 1; i <= d.lineCount; ++i) {
    if (!inRange(t.haunch(0, i))) return fail(kHaunchRange);
    for (int32_t j = 1; j <= t.changePointCount(i); ++j) {
      if (!inRange(t.adjustingHeight(j, i))) return fail(kAdjustingRange);
      if (!inRange(t.haunch(j, i))) return fail(kHaunchRange);
    }
  }
  for (int32_t r = 1; r <= d.rowCount; ++r)
    for (int32_t v = 1; v <= t.rowValueCount(r); ++v)
      if (!(t.rowValues(v, r) >= lowest && t.rowValues(v, r) <= highest)) return fail(kHaunchRange);
  return 0;
}

// The fields of a card of five-column haunch values from `column` on: those
// written read with their implied decimals; the slots after them are blank
// on the new card and are written so.
CarriedFields haunchFields(std::size_t cardSize, int32_t column, int32_t groupWidth, int32_t lastColumn,
                           const std::vector<char>& slotTypes) {
  CarriedFields fields;
  for (int32_t at = column; at + groupWidth - 1 <= lastColumn; at += groupWidth) {
    const bool written = std::size_t(at - 1) < cardSize;
    for (std::size_t s = 0; s < slotTypes.size(); ++s) {
      const int32_t slotColumn = at + int32_t(s) * kFieldWidth;
      fields.push_back(written ? CarriedField{slotColumn, kFieldWidth, slotTypes[s], slotTypes[s] == 'F' ? kImpliedDecimals : 0}
                               : CarriedField{slotColumn, kFieldWidth, 'A'});
    }
  }
  return fields;
}

// The cards of the haunch item in the order the calculation reads them.
std::vector<FreshCard> haunchCards() {
  const HaunchData& d = data();
  const HaunchTable& t = table();
  std::vector<FreshCard> cards;
  cards.push_back(FreshCard{"HANC " + haunchReal10(d.slab), {{6, 10, 'F'}}, {}});
  for (std::size_t s = 0; s < std::size_t(d.sidewalkCount); ++s)
    cards.push_back(FreshCard{"HANC1" + d.firstLine[s].str() + d.lastLine[s].str() + haunchReal10(d.rise[s]) +
                                  haunchReal10(d.gradient[s]) + haunchReal10(d.offset[s]) +
                                  haunchReal10(d.sidewalkSlab[s]),
                              {{6, 5, 'A'}, {11, 5, 'A'}, {16, 10, 'F'}, {26, 10, 'F'}, {36, 10, 'F'}, {46, 10, 'F'}},
                              {}});
  // A haunch line: the first card from column 21, a continuation from
  // column 11, four groups of adjusting height, cross and haunch each.
  const auto lineCard = [&cards](const std::string& card, bool first) {
    CarriedFields fields;
    if (first) fields = {{6, 5, 'A'}, {11, 5, 'A'}, {16, kFieldWidth, 'F', kImpliedDecimals}};
    const CarriedFields groups = haunchFields(card.size(), first ? 21 : 11, 3 * kFieldWidth,
                                              first ? kCardColumns : 10 + kGroupsPerCard * 3 * kFieldWidth,
                                              {'F', 'A', 'F'});
    fields.insert(fields.end(), groups.begin(), groups.end());
    cards.push_back(FreshCard{card, fields, {}});
  };
  for (int32_t i = 1; i <= d.lineCount; ++i) {
    std::string card = "HANC2" + t.line(i).str() + t.cross(0, i).str() + units(t.haunch(0, i));
    bool first = true;
    int groups = 0;
    for (int32_t j = 1; j <= t.changePointCount(i); ++j) {
      if (groups == kGroupsPerCard) {
        lineCard(card, first);
        card = std::string(10, ' ');
        first = false;
        groups = 0;
      }
      card += units(t.adjustingHeight(j, i)) + t.cross(j, i).str() + units(t.haunch(j, i));
      ++groups;
    }
    lineCard(card, first);
  }
  const auto rowCard = [&cards](const std::string& card, bool first) {
    CarriedFields fields;
    if (first) fields = {{6, 5, 'A'}};
    const CarriedFields values = haunchFields(card.size(), kValueColumn + 1, kFieldWidth,
                                              kValueColumn + kValuesPerCard * kFieldWidth, {'F'});
    fields.insert(fields.end(), values.begin(), values.end());
    cards.push_back(FreshCard{card, fields, {}});
  };
  for (int32_t r = 1; r <= d.rowCount; ++r) {
    if (t.rowValueCount(r) == 0) continue;
    std::string card = "HANC3" + t.rowLine(r).str();
    bool first = true;
    for (int32_t v = 1; v <= t.rowValueCount(r); ++v) {
      if (v > 1 && (v - 1) % kValuesPerCard == 0) {
        rowCard(card, first);
        card = std::string(10, ' ');
        first = false;
      }
      card += units(t.rowValues(v, r));
    }
    rowCard(card, first);
  }
  return cards;
}

// The block's stored haunch item; none without one.
std::vector<std::string> storedHaunchCards() {
  std::vector<std::string> cards;
  StoreItem item;
  if (dfind([](const StoreItem& i) { return i.category == kCategoryHaunch; }, item) && item.kind == kKindHaunch)
    cards = itemCards();
  drewind();
  return cards;
}

// The item's cards, each written over the stored card it stands for: a value
// given back unchanged keeps its text ("0.125" of an F5.4 field stays, where
// the record's value would be written " 1250").
std::vector<std::string> keptHaunchCards() {
  // Every card with a tag heads the cards with a blank tag after it; a
  // haunch line or row is known by its line.
  return keptHeadedCards(storedHaunchCards(), haunchCards(), [](std::string_view card) -> std::optional<std::string> {
    const std::string_view tag = card.substr(0, 5);
    if (blank(tag)) return std::nullopt;
    return std::string(tag == "HANC2" || tag == "HANC3" ? card.substr(5, 5) : std::string_view());
  });
}

bool emptyRecord() {
  const HaunchData& d = data();
  return d.slab == 0.0 && d.sidewalkCount == 0 && d.lineCount == 0 && d.rowCount == 0;
}

// What the item refers to: the heights, the block's output ranges, its box
// girder lists where it has them, and the block itself.
std::vector<NamePair> dependencies() {
  const std::string& block = storeArea().blockName;
  std::vector<NamePair> pairs = {NamePair{kCategoryHeights, "     "}, NamePair{kCategoryOutputRange, "LPRT "},
                                 NamePair{kCategoryOutputRange, "CPRT "}};
  BlockEntry entry;
  if (GETBRIG(block, entry) == 0) {
    if (entry.flag & kBlockBoxLines) pairs.push_back(NamePair{kCategoryBox, "BOXL "});
    if (entry.flag & kBlockBoxFolds) pairs.push_back(NamePair{kCategoryBox, "BOXC "});
  }
  if (block != kBasicBlock) pairs.push_back(NamePair{kCategoryBlock, block});
  dunique(pairs);
  return pairs;
}

}  // namespace

int32_t haunchUnits(double value) { return int32_t(std::lround(value * kUnitsPerMetre)); }

int32_t getallhanc() {
  HaunchData& d = data();
  d = HaunchData{};
  HaunchBlockScope scope;
  StoreItem item;
  int32_t status = 0;
  if (dfind([](const StoreItem& i) { return i.category == kCategoryHaunch; }, item)) {
    if (item.kind != kKindHaunch) status = fail("getallhancでプログラムエラー発生。");
    else status = HaunchItemReader().read(itemFirstCard(), itemEndCard());
  }
  drewind();
  return status;
}

int32_t putallhanc() {
  const bool deletes = emptyRecord();
  if (!deletes && checkRanges() != 0) return -1;
  std::vector<NamePair> references;
  if (!deletes) references = dependencies();
  HaunchBlockScope scope;
  StoreChange change;
  change.routine = "putallhanc";
  change.defines = {NamePair{kCategoryHaunch, "     "}};
  change.deletes = deletes;
  std::vector<std::string> cards;
  if (!deletes) {
    change.references = std::move(references);
    cards = keptHaunchCards();
    change.writeItem = [&cards] {
      for (const std::string& card : cards) dwritecard(card);
    };
  }
  change.replaces = [](const StoreItem& item) { return item.category == kCategoryHaunch; };
  return dchange(change);
}

}  // namespace qx
