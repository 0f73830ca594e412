// The defaults of the drawing settings and the routines behind their PUT and
// GET exports.
#include "output/drawing_settings.h"

#include <algorithm>
#include <string>

#include "output/attribute_lines.h"
#include "output/dxf_writer.h"
#include "output/writer_settings.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "base/frame_state.h"
#include "base/fixcol.h"
#include "engine/upward_calls.h"

namespace qx {
namespace {

constexpr int32_t kDefaultViewFlags = 0x17033;
// Gives how many leading numbers of each row in kDefaultItems count: group 1 shows items 1, 2 and
// 3, and the zeros behind them are filler. Groups 4 and 5 start without items and so need no row.
constexpr std::array<int32_t, kTableGroups> kDefaultItemCounts = {3, 5, 5, 0, 0};
constexpr std::array<std::array<int32_t, 5>, 3> kDefaultItems = {{{1, 2, 3, 0, 0}, {1, 2, 3, 4, 6}, {1, 2, 3, 5, 7}}};
// The head of item n stands at index n - 1. Item 8 has an empty head, and the coordinate table has
// no value for it either.
constexpr std::array<const char*, kTableItems> kDefaultHeads = {"X", "Y", "Z", "HT", "AT", "WT",
                                                                "WT", "", "HT", "T1", "T2"};

void markChanged() { frameState().statusWord = 1; }

}  // namespace

void deftblhead() {
  WriterSettings& w = writerSettings();
  DrawingSettings& s = w.drawing;
  // Only the count is reset; the columns keep their old contents, which no loop up to count
  // reaches.
  w.dxfInfo.count = 0;
  s.crossHalfLength = 10.0;
  s.lineDrawMode = LineDrawMode{};
  s.figure = DxfFigureInfo{};
  // The sizes are those of the initial data (zeros before any): a data set
  // read without sizes of its own does not keep the last one's. The items
  // beyond each set's count, which no file carries, and the
  // character-polyline word keep what was stored last.
  DxfTableInfo& t = s.table;
  // These initial sizes are the ones PUTINITDATA stored, so a reset goes back to them and not to
  // fixed numbers.
  t.cellSize = s.dxfSwitches.initialCellSize;
  t.textSize = s.dxfSwitches.initialTextSize;
  t.groupCount = kDefaultTableGroups;
  t.itemCount = kDefaultItemCounts;
  for (std::size_t g = 0; g < kDefaultItems.size(); ++g)
    for (int32_t k = 0; k < kDefaultItemCounts[g]; ++k) t.items[g][std::size_t(k)] = kDefaultItems[g][std::size_t(k)];
  for (std::size_t k = 0; k < kTableItems; ++k) t.heads[k] = Text5(kDefaultHeads[k]);
  t.tableForm = 0;
  t.afterTransform = 0;
  t.decimals = 4;
  t.tableSwitch = 0;
  s.layout = DxfLayout{};
  ImageViewFlags& v = s.imageView;
  v.flags = kDefaultViewFlags;
  v.linePrefix = FixedText<10>(cp932("ライン"));
  v.crossPrefix = FixedText<10>(cp932("クロス"));
  v.jointMarkSize = 2.0;
  v.intervalMarkSize = 1.0;
  v.leaderLength = 50.0;
  w.generalInformation.fill(GeneralInformationSlot{});
  w.keptAttributeLines.clear();
}

const DrawingSettings& drawingSettings() { return writerSettings().drawing; }

int32_t dxfInfoCapacity() { return sizeLimits().attributeCount; }

// Copies the columns a caller may set. The computed ones, drawn range and label angle, are left
// out, so they do not travel with the entry.
DrawingEntry drawingEntry(int32_t i) {
  const DxfInfo& d = writerSettings().dxfInfo;
  DrawingEntry e;
  e.name = d.name(i);
  e.startStop = d.startStop(i);
  e.endStop = d.endStop(i);
  e.kind = d.kind(i);
  e.calcMode = d.calcMode(i);
  e.colour = d.colour(i);
  e.lineStyle = d.lineStyle(i);
  e.labelX = d.labelX(i);
  e.labelY = d.labelY(i);
  e.tableGroup = d.tableGroup(i);
  e.tableOrder = d.tableOrder(i);
  return e;
}

void putDrawingEntry(int32_t i, const DrawingEntry& e) {
  DxfInfo& d = writerSettings().dxfInfo;
  d.name(i) = e.name;
  d.startStop(i) = e.startStop;
  d.endStop(i) = e.endStop;
  d.kind(i) = e.kind;
  d.calcMode(i) = e.calcMode;
  d.colour(i) = e.colour;
  d.lineStyle(i) = e.lineStyle;
  d.labelX(i) = e.labelX;
  d.labelY(i) = e.labelY;
  d.tableGroup(i) = e.tableGroup;
  d.tableOrder(i) = e.tableOrder;
  // Group and order are written twice, so that the stored pair and the table pair agree after a
  // put.
  d.storedGroup(i) = e.tableGroup;
  d.storedOrder(i) = e.tableOrder;
}

int32_t PUTDXFINFO250(const std::vector<DrawingEntry>& entries) {
  DxfInfo& d = writerSettings().dxfInfo;
  const int32_t n = std::min(int32_t(entries.size()), dxfInfoCapacity());
  // All entries to be stored are checked before the first slot changes, so a refusal leaves the
  // old table whole.
  if (!std::all_of(entries.begin(), entries.begin() + n, [](const DrawingEntry& e) { return attributeLineFits(e); }))
    return -1;
  const int32_t m = d.count;
  // Names and ranges are copied first because the loop below overwrites slots that later entries
  // still have to search.
  std::vector<Text5> oldNames;
  std::vector<double> oldStart, oldEnd;
  for (int32_t i = 1; i <= m; ++i) {
    oldNames.push_back(d.name(i));
    oldStart.push_back(d.startLength(i));
    oldEnd.push_back(d.endLength(i));
  }
  for (int32_t i = 1; i <= n; ++i) {
    const DrawingEntry& e = entries[std::size_t(i - 1)];
    putDrawingEntry(i, e);
    // A name that was not in the old table keeps the range 0 to 0 until the next calculation.
    d.startLength(i) = 0.0;
    d.endLength(i) = 0.0;
    // The computed range follows its name: search backwards from the old
    // position of this slot, wrapping round, once through the old table.
    for (int32_t step = 0, at = m > 0 ? (i - 1) % m : 0; step < m; ++step, at = (at + m - 1) % m) {
      // With 5 old entries, slot 2 tries the old indexes 1, 0, 4, 3, 2. After one insertion
      // further up, an entry is found at the second try. Among equal old names the first one met
      // in this order gives the range. Without old entries the loop does not run.
      if (oldNames[std::size_t(at)] == d.name(i)) {
        d.startLength(i) = oldStart[std::size_t(at)];
        d.endLength(i) = oldEnd[std::size_t(at)];
        break;
      }
    }
  }
  d.count = std::max(n, 0);
  markChanged();
  // A list longer than the capacity is cut: the entries that fit are stored and marked as changed,
  // and the result is still -1.
  return int32_t(entries.size()) > n ? -1 : 0;
}

std::vector<DrawingEntry> GETDXFINFO250() {
  // Must precede the reading, so that the returned copies carry the renewed table columns.
  upwardCalls().refreshTableColumns();
  const DxfInfo& d = writerSettings().dxfInfo;
  std::vector<DrawingEntry> entries;
  for (int32_t i = 1; i <= d.count; ++i) entries.push_back(drawingEntry(i));
  return entries;
}

int32_t PUTDXFFIGINFO(const DxfFigureInfo& figure) {
  if (!attributeLineFits(figure)) return -1;
  writerSettings().drawing.figure = figure;
  markChanged();
  return 0;
}

int32_t PUTDXFTBLINFO(const DxfTableInfo& table) {
  if (!attributeLineFits(table) || !tableSizesInReach(table.cellSize) || !tableSizesInReach(table.textSize)) return -1;
  DxfTableInfo& t = writerSettings().drawing.table;
  t = table;
  // Counts serve as loop limits over fixed arrays, so they are brought into range as soon as they
  // are stored.
  t.groupCount = std::clamp(t.groupCount, 0, kTableGroups);
  for (int32_t& count : t.itemCount) count = std::clamp(count, 0, kTableItems);
  markChanged();
  return 0;
}

int32_t PUTINITDATA(const std::array<double, 2 * kTableSizes>& reals, const std::array<int32_t, 2>& flags) {
  // Checks cell and text sizes together before either is stored, so a refused call changes
  // nothing.
  if (!tableSizesInReach(reals)) return -1;
  DrawingSettings& s = writerSettings().drawing;
  // The first half of the numbers are cell sizes, the second half text sizes. They are kept as
  // initial sizes for deftblhead and also put into the current table at once.
  std::copy_n(reals.begin(), kTableSizes, s.dxfSwitches.initialCellSize.begin());
  std::copy_n(reals.begin() + kTableSizes, kTableSizes, s.dxfSwitches.initialTextSize.begin());
  s.table.cellSize = s.dxfSwitches.initialCellSize;
  s.table.textSize = s.dxfSwitches.initialTextSize;
  DXFSWS(flags[0] & 1, kPolylineSwitch);
  // Masking with 4 gives 0 or 4, so it is turned into 0 or 1; the mask 1 above needs no such step.
  // A first flag of 5 turns both switches on.
  DXFSWS((flags[0] & 4) != 0 ? 1 : 0, kBulgeSwitch);
  DXFSWS(1, kWholeTextSwitch);
  // Only stored here: ValuePen applies it while table values are written, and the whole-text
  // switch set above holds otherwise.
  s.dxfSwitches.characterPolyline = flags[1];
  return 0;
}

}  // namespace qx
