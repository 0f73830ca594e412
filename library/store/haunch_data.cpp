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

void writeHaunchCards() {
  const HaunchData& d = data();
  const HaunchTable& t = table();
  dwritecard("HANC " + haunchReal10(d.slab));
  for (std::size_t s = 0; s < std::size_t(d.sidewalkCount); ++s)
    dwritecard("HANC1" + d.firstLine[s].str() + d.lastLine[s].str() + haunchReal10(d.rise[s]) + haunchReal10(d.gradient[s]) +
               haunchReal10(d.offset[s]) + haunchReal10(d.sidewalkSlab[s]));
  for (int32_t i = 1; i <= d.lineCount; ++i) {
    std::string card = "HANC2" + t.line(i).str() + t.cross(0, i).str() + units(t.haunch(0, i));
    int groups = 0;
    for (int32_t j = 1; j <= t.changePointCount(i); ++j) {
      if (groups == kGroupsPerCard) {
        dwritecard(card);
        card = std::string(10, ' ');
        groups = 0;
      }
      card += units(t.adjustingHeight(j, i)) + t.cross(j, i).str() + units(t.haunch(j, i));
      ++groups;
    }
    dwritecard(card);
  }
  for (int32_t r = 1; r <= d.rowCount; ++r) {
    if (t.rowValueCount(r) == 0) continue;
    std::string card = "HANC3" + t.rowLine(r).str();
    for (int32_t v = 1; v <= t.rowValueCount(r); ++v) {
      if (v > 1 && (v - 1) % kValuesPerCard == 0) {
        dwritecard(card);
        card = std::string(10, ' ');
      }
      card += units(t.rowValues(v, r));
    }
    dwritecard(card);
  }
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
  if (!deletes) {
    change.references = std::move(references);
    change.writeItem = writeHaunchCards;
  }
  change.replaces = [](const StoreItem& item) { return item.category == kCategoryHaunch; };
  return dchange(change);
}

}  // namespace qx
