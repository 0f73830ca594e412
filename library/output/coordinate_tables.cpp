/*
 * Builds the table of values where lines meet crosses and puts it out as ruled DXF tables or as a
 * separated text file. TBLLST picks and orders the entries, tableSize measures the table from that
 * list, and TableDrawing walks the same list again to rule and fill that size. The values come
 * from PLNQRY, and both outputs run CALCCOORDINATE before they ask for them. A value of 1e30
 * stands for no value and leaves its cell empty. List, size and drawing all read writerSettings,
 * so the settings must not change between measuring and drawing.
 */
#include "output/coordinate_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bridge/leveling.h"

#include "output/drawing_settings.h"
#include "output/dxf_writer.h"
#include "engine/upward_calls.h"
#include "engine/listing_control.h"
#include "output/plan_dxf.h"
#include "base/card_numbers.h"
#include "output/writer_settings.h"
#include "base/file_save.h"
#include "base/fixcol.h"
#include "base/message_hook.h"

namespace qx {
namespace {

// Lies beyond kLargestTableValue, so the size test of the DXF table also drops cells without a
// value.
constexpr double kNoTableValue = 1e30;
// Orders from this on keep an entry out of the table.
constexpr int32_t kOrderLimit = 1000000;
// Values at or beyond this are not written into the DXF table.
constexpr double kLargestTableValue = 1e20;
constexpr int kValueWidth = 15;
constexpr int32_t kTableUnit = 44;
// The text file's lines are as long as their crosses make them.
constexpr int32_t kTextRecordLength = 1 << 20;

// The position of an item's value among the values of PLNQRY, from 1 (0: none).
int32_t valuePosition(int32_t item, bool transformed) {
  // Only items 1 to 3 have a transformed counterpart, three positions further on; the others give
  // the same position either way. Item 2 is position 2, or 5 when transformed.
  switch (item) {
    case 1: return transformed ? 4 : 1;
    case 2: return transformed ? 5 : 2;
    case 3: return transformed ? 6 : 3;
    case 4: return 7;
    case 5: return 9;
    case 6: return 8;
    case 7: return 10;
    case 9: return 11;
    case 10: return 12;
    case 11: return 13;
    default: return 0;
  }
}

double itemValue(const PlanePointValues& values, int32_t item, bool transformed) {
  const int32_t at = valuePosition(item, transformed);
  // Positions count from 1 and the array from 0: item 6 has position 8 and is read at index 7.
  return at == 0 ? kNoTableValue : values[std::size_t(at - 1)];
}

// The items a listed line shows: those of its table group.
std::vector<int32_t> itemsOf(int32_t entry) {
  const DxfTableInfo& table = writerSettings().drawing.table;
  const int32_t group = writerSettings().dxfInfo.tableGroup(entry);
  std::vector<int32_t> items;
  // A group outside the table gives no items, so such a line takes up no rows or columns in the
  // size, the rules or the text file.
  if (group < 1 || group > kTableGroups) return items;
  const int32_t count = std::clamp(table.itemCount[std::size_t(group - 1)], 0, kTableItems);
  for (int32_t k = 0; k < count; ++k) items.push_back(table.items[std::size_t(group - 1)][std::size_t(k)]);
  return items;
}

std::string_view headOf(int32_t item) {
  const DxfTableInfo& table = writerSettings().drawing.table;
  // An item number outside the heads gives an empty head instead of an index outside the array.
  if (item < 1 || item > kTableItems) return {};
  return fixcol::trimRight(table.heads[std::size_t(item - 1)].view());
}

std::string_view entryName(int32_t entry) { return fixcol::trimRight(writerSettings().dxfInfo.name(entry).view()); }
std::string entryName5(int32_t entry) { return writerSettings().dxfInfo.name(entry).str(); }

// A value as the table writes it: fixed point in 15 characters with its
// leading zero. Only 3 or 4 decimals are offered; anything else takes 4.
std::string tableValue(double value, int32_t decimals) {
  return fixcol::formatFixed(value, kValueWidth, decimals == 3 ? 3 : 4, true);
}

// Writes the value texts with the pen set for them, the whole-text switch
// following the character-polyline word; the switch comes back afterwards.
class ValuePen {
 public:
  ValuePen() {
    // The old switch is read before it is set, since the destructor puts back what is saved here.
    // Text style and text pen are not put back, which is why draw() writes the values last and
    // sets its own style first.
    DXFSWG(saved_, kWholeTextSwitch);
    const DrawingSettings& s = writerSettings().drawing;
    DXFSWS(s.dxfSwitches.characterPolyline, kWholeTextSwitch);
    DXFSTY("MONOTXT");
    DXFTXP(2, 2, s.table.textSize[3]);
  }
  ~ValuePen() { DXFSWS(saved_, kWholeTextSwitch); }
  // A copy would put the switch back a second time, so copying is ruled out.
  ValuePen(const ValuePen&) = delete;
  ValuePen& operator=(const ValuePen&) = delete;

 private:
  int32_t saved_ = 0;
};

class TableDrawing {
 public:
  TableDrawing(const TableList& list, double width, double height)
      : list_(list), s_(writerSettings().drawing), c_(s_.table.cellSize), ts_(s_.table.textSize) {
    // The table position is the centre of the table. With tableX 100 and width 60 the left edge is
    // 70 and the right edge 130; the rows are then counted downwards from the top edge.
    xL_ = s_.layout.tableX - width / 2.0;
    xR_ = xL_ + width;
    yT_ = s_.layout.tableY + height / 2.0;
    yB_ = yT_ - height;
    for (int32_t n = 0; n < list.lineCount; ++n) lines_.push_back(list.entries[std::size_t(n)]);
    // The crosses follow the lines in the one entry list, so they start at index lineCount.
    for (int32_t n = 0; n < list.crossCount; ++n) crosses_.push_back(list.entries[std::size_t(list.lineCount + n)]);
  }

  void draw() {
    DXFLAY("D-TABL");
    DXFSTY("STANDARD");
    DXFTXP(1, 2, ts_[3]);
    if (s_.table.tableForm == 0) crossesAcross();
    else linesAcross();
    // Must come after the rules and heads, because ValuePen changes the text style they are
    // written in.
    values();
  }

 private:
  void rule(double x1, double y1, double x2, double y2) { DXFLIN(x1, y1, 0.0, x2, y2, 0.0); }
  void head(double x, double y, std::string_view text) { DXFTXT(x, y, 0.0, ts_[2], text, 0.0); }

  // Cross names across the top, one row per item of every listed line.
  void crossesAcross() {
    // From the left come the line name column (c_[0]), the item column (c_[1]) and one column of
    // c_[2] per cross; downwards a head row of c_[3] and then rows of c_[4].
    const double itemLeft = xL_ + c_[0], valueLeft = itemLeft + c_[1];
    rule(xL_, yT_, xR_, yT_);
    double y = yT_ - c_[3];
    rule(xL_, y, xR_, y);
    for (const int32_t entry : lines_) {
      const std::size_t n = itemsOf(entry).size();
      for (std::size_t j = 0; j < n; ++j) {
        y -= c_[4];
        // The rule below a line's last item runs the full width and closes the line; those between
        // its items start at the item column, so the name cell spans them all. With three items,
        // two rules are short and the third is full.
        rule(j + 1 < n ? itemLeft : xL_, y, xR_, y);
      }
    }
    rule(xL_, yT_, xL_, yB_);
    // Starts below the head row, so the corner cell covers both the name and the item column.
    rule(itemLeft, yT_ - c_[3], itemLeft, yB_);
    rule(valueLeft, yT_, valueLeft, yB_);
    for (std::size_t k = 0; k < crosses_.size(); ++k) {
      // The right edge of cross column k. With the width from tableSize the last one falls on xR_.
      const double x = valueLeft + double(k + 1) * c_[2];
      rule(x, yT_, x, yB_);
    }
    y = yT_ - c_[3];
    for (const int32_t entry : lines_) {
      const std::vector<int32_t> items = itemsOf(entry);
      // The name stands at half the height of its item rows: with three items and c_[4] = 8 it is
      // 12 below the top of the line's rows.
      head(xL_ + c_[0] / 2.0, y - double(items.size()) * c_[4] / 2.0, entryName(entry));
      for (const int32_t item : items) {
        head(itemLeft + c_[1] / 2.0, y - c_[4] / 2.0, headOf(item));
        y -= c_[4];
      }
    }
    for (std::size_t k = 0; k < crosses_.size(); ++k)
      head(valueLeft + (double(k) + 0.5) * c_[2], yT_ - c_[3] / 2.0, entryName(crosses_[k]));
  }

  // Line names across the top, one row per cross.
  void linesAcross() {
    // Two head rows lie above the values: the line names (c_[3]) and the item heads (c_[4]). The
    // name column on the left holds the crosses.
    const double valueLeft = xL_ + c_[0];
    rule(xL_, yT_, xL_, yB_);
    rule(valueLeft, yT_, valueLeft, yB_);
    double x = valueLeft;
    for (const int32_t entry : lines_) {
      const std::size_t n = itemsOf(entry).size();
      for (std::size_t j = 0; j < n; ++j) {
        x += c_[2];
        // The rule right of a line's last item reaches the top edge and parts the lines; the
        // others start below the name row, so the line name spans its item columns.
        rule(x, j + 1 < n ? yT_ - c_[3] : yT_, x, yB_);
      }
    }
    rule(xL_, yT_, xR_, yT_);
    // Starts right of the name column, so the corner cell covers both head rows.
    rule(valueLeft, yT_ - c_[3], xR_, yT_ - c_[3]);
    rule(xL_, yT_ - c_[3] - c_[4], xR_, yT_ - c_[3] - c_[4]);
    for (std::size_t k = 0; k < crosses_.size(); ++k) {
      // The bottom edge of cross row k. With the height from tableSize the last one falls on yB_.
      const double y = yT_ - c_[3] - c_[4] - double(k + 1) * c_[4];
      rule(xL_, y, xR_, y);
    }
    x = valueLeft;
    for (const int32_t entry : lines_) {
      const std::vector<int32_t> items = itemsOf(entry);
      head(x + double(items.size()) * c_[2] / 2.0, yT_ - c_[3] / 2.0, entryName(entry));
      for (const int32_t item : items) {
        head(x + c_[2] / 2.0, yT_ - c_[3] - c_[4] / 2.0, headOf(item));
        x += c_[2];
      }
    }
    for (std::size_t k = 0; k < crosses_.size(); ++k)
      head(xL_ + c_[0] / 2.0, yT_ - c_[3] - c_[4] - (double(k) + 0.5) * c_[4], entryName(crosses_[k]));
  }

  void values() {
    ValuePen pen;
    const bool transformed = s_.table.afterTransform != 0;
    const bool across = s_.table.tableForm == 0;
    for (std::size_t k = 0; k < crosses_.size(); ++k) {
      int32_t row = 0;  // item rows (or columns) before the line's first
      for (const int32_t entry : lines_) {
        const std::vector<int32_t> items = itemsOf(entry);
        PlanePointValues found{};
        // A crossing that is not found leaves its cells blank, but the row count below still moves
        // on.
        if (PLNQRY(entryName5(entry), entryName5(crosses_[k]), found) == 0) {
          for (std::size_t j = 0; j < items.size(); ++j) {
            const double value = itemValue(found, items[j], transformed);
            // Written as a negated comparison so that a NaN is skipped as well, besides 1e30 and
            // other huge values.
            if (!(std::fabs(value) < kLargestTableValue)) continue;
            const int32_t at = row + int32_t(j);
            double x = 0.0, y = 0.0;
            if (across) {
              // The text point is the right edge of the cross's column less ts_[4], and the middle
              // of the item row. For the second item of a line that has three item rows before it,
              // at is 4 and y lies 4.5 rows below the head row.
              x = xL_ + c_[0] + c_[1] + double(k + 1) * c_[2] - ts_[4];
              y = yT_ - c_[3] - (double(at) + 0.5) * c_[4];
            } else {
              x = xL_ + c_[0] + double(at + 1) * c_[2] - ts_[4];
              y = yT_ - c_[3] - c_[4] - (double(k) + 0.5) * c_[4];
            }
            DXFTXT(x, y, 0.0, ts_[2], tableValue(value, s_.table.decimals), 0.0);
          }
        }
        // Advances even when the crossing had no values, so that the next line's values stay in
        // the rows or columns ruled for them.
        row += int32_t(items.size());
      }
    }
  }

  const TableList& list_;
  const DrawingSettings& s_;
  const std::array<double, kTableSizes>& c_;
  const std::array<double, kTableSizes>& ts_;
  std::vector<int32_t> lines_, crosses_;
  double xL_ = 0.0, xR_ = 0.0, yT_ = 0.0, yB_ = 0.0;
};

}  // namespace

void TBLLST(TableList& list) {
  const DxfInfo& d = writerSettings().dxfInfo;
  list = TableList{};
  // Lines must be gathered before crosses, because the readers split the entries at lineCount.
  for (const int32_t kind : {1, 2}) {
    std::vector<int32_t> chosen;
    for (int32_t i = 1; i <= d.count; ++i)
      if (d.kind(i) == kind && d.tableOrder(i) != 0 && d.tableGroup(i) != 0 && d.tableOrder(i) < kOrderLimit)
        chosen.push_back(i);
    // Equal orders keep their DxfInfo order.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&d](int32_t a, int32_t b) { return d.tableOrder(a) < d.tableOrder(b); });
    // Entries 1, 2 and 3 with orders 20, 10 and 20 come out as 2, 1, 3. Order 0 or group 0 keeps
    // an entry out, while a negative order is kept and sorts to the front.
    list.entries.insert(list.entries.end(), chosen.begin(), chosen.end());
    (kind == 1 ? list.lineCount : list.crossCount) = int32_t(chosen.size());
  }
}

int32_t TBLVAL(std::string_view lineName, std::string_view crossName, int32_t afterTransform, int32_t item,
               double& value) {
  PlanePointValues found{};
  const int32_t result = PLNQRY(lineName, crossName, found);
  // The value is set on failure too, so a caller may test the value alone and ignore the result.
  value = result == 0 ? itemValue(found, item, afterTransform != 0) : kNoTableValue;
  return result;
}

TableSize tableSize() {
  const DxfTableInfo& table = writerSettings().drawing.table;
  TableList list;
  TBLLST(list);
  int32_t m = 0;
  // Counts items, not lines: two lines of three items give m = 6, hence a height of c[3] + 6 *
  // c[4] in form 0. The sums must match the steps of TableDrawing, or its last rules miss the
  // edges.
  for (int32_t n = 0; n < list.lineCount; ++n) m += int32_t(itemsOf(list.entries[std::size_t(n)]).size());
  const int32_t nc = list.crossCount;
  TableSize size;
  if (m == 0 || nc == 0) return size;
  const auto& c = table.cellSize;
  if (table.tableForm == 0) {
    size.width = c[0] + c[1] + nc * c[2];
    size.height = c[3] + m * c[4];
  } else if (table.tableForm == 1) {
    size.width = c[0] + m * c[2];
    size.height = c[3] + c[4] + nc * c[4];
  }
  // A form other than 0 and 1 keeps the size 0 by 0, which DXFTBL takes as no table.
  return size;
}

bool DXFTBL(double width, double height) {
  // A block without a table draws nothing: its calculation would only show
  // the boxes of a failure that the drawing does not meet.
  if (width == 0.0 || height == 0.0) return true;
  // Runs before the first drawing call, so a failure leaves no half-drawn table in the output.
  if (CALCCOORDINATE() != 0) return false;
  TableList list;
  TBLLST(list);
  TableDrawing(list, width, height).draw();
  return true;
}

void DXFTBLS(std::vector<bool>& failedBlocks) {
  std::vector<double> widths, heights;
  double angle = 0.0;
  GETDXFGEOINFO(widths, heights, angle);
  // The flags only grow: those of earlier calls are kept, and blocks seen for the first time start
  // as not failed.
  failedBlocks.resize(std::max(failedBlocks.size(), widths.size()), false);
  upwardCalls().forEachBlock(widths.size(), [&](std::size_t k) {
    // Called for its renewal of the table columns, not for the list it returns; DXFTBL reads the
    // columns straight from the settings.
    GETDXFINFO250();
    if (!failedBlocks[k]) failedBlocks[k] = !DXFTBL(widths[k], heights[k]);
  });
}

int32_t WRITEFILETABLETXT(std::string_view path, int32_t separatorSwitch) {
  const char separator = separatorSwitch == 1 ? ',' : '\t';
  FileSave file;
  // Opening comes before the calculation, so a path that cannot be opened is reported without
  // calculating.
  if (!file.open(kTableUnit, path, kTextRecordLength)) {
    warningBox("出力先ファイルが開けません。");
    return -2;
  }
  // A failed calculation keeps the old file (its messages are its own).
  if (CALCCOORDINATE() != 0) return -1;
  TableList list;
  TBLLST(list);
  const std::vector<int32_t> lines(list.entries.begin(), list.entries.begin() + list.lineCount);
  const std::vector<int32_t> crosses(list.entries.begin() + list.lineCount, list.entries.end());
  const bool transformed = writerSettings().drawing.table.afterTransform != 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // The head row is written with the first line, so a table without lines gets no head row
    // either.
    if (n == 0) {
      // The first separator and the one before the first cross leave two empty columns, above the
      // line name and the item head. With a comma and crosses C1 and C2 the head is ",,C1,C2".
      std::string head(1, separator);
      for (const int32_t cross : crosses) (head += separator) += entryName(cross);
      file.write(head);
    }
    const std::vector<int32_t> items = itemsOf(lines[n]);
    for (std::size_t j = 0; j < items.size(); ++j) {
      // The name stands only in the line's first row; the further rows start with an empty column.
      std::string row = j == 0 ? std::string(entryName(lines[n])) : std::string();
      (row += separator) += headOf(items[j]);
      for (const int32_t cross : crosses) {
        row += separator;
        double value = kNoTableValue;
        TBLVAL(entryName5(lines[n]), entryName5(cross), transformed ? 1 : 0, items[j], value);
        // The separator is already written, so a missing value leaves an empty column and the
        // later crosses stay in place. The limit here is 1e30, not the 1e20 of the DXF table.
        if (std::fabs(value) < kNoTableValue) row += fixcol::trimRight(FORMND(value, kValueWidth));
      }
      file.write(row);
    }
  }
  if (!file.commit()) {
    warningBox("出力先ファイルが開けません。");
    return -2;
  }
  return 0;
}

}  // namespace qx
