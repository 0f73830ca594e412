/*
 * Prints the crossing points of the current block cross by cross and supplies the row, heading and
 * page-header helpers of the crossing lists. CRSLST builds a CrossingList, which fixes its options
 * and formats once and makes up to two passes over the sequential unit, in global and in local
 * coordinates. Each pass reads the records of one cross together, filters and perhaps reorders
 * them, and hands them to CrossPages, which decides when headers and rows are written. Formats
 * must agree item by item with the values written, and record counts with the line counts in
 * CrossPages.
 */
#include "steps/crossing_list.h"

#include <cstring>
#include <string>
#include <vector>

#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/angles.h"
#include "steps/crossing_pages.h"
#include "steps/result_records.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "engine/listing_options.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Lines of a page header, of a cross header and of a point with its group line.
constexpr int32_t kPointLines = 2;
// Lines of a page that the points of a cross cannot use.
constexpr int kLabelLength = 32;
constexpr int kHalfLabel = 16;

// Digits of CONT option 11 that the list reads.
bool groupLines(int32_t option) { return option % 10 != 0; }
bool printNames(int32_t option) { return option / 10 % 10 != 0; }
// Option 10010 has units 0, tens 1 and ten-thousands 1: no group lines, print names, and points
// ordered along the cross.
bool orderedAlongCross(int32_t option) { return option / 10000 % 10 != 0; }

// Decimals of the list by the station display mode.

}  // namespace

// The column is not checked here, so slopeGroupName and blockTitle test their index before they
// call.
std::string labelWords(const WordArray& words, int32_t column) {
  std::string text(kLabelLength, ' ');
  for (int w = 1; w <= kLabelWords; ++w) {
    const int32_t word = words(w, column);
    // The bytes are copied as they lie in the word, four a word, so words 1 to 8 fill positions 0
    // to 31.
    std::memcpy(text.data() + 4 * (w - 1), &word, 4);
  }
  return text;
}

std::string slopeGroupName(int32_t group) {
  // The group's number indexes its data, whatever its place in the list.
  if (group < 1 || group > sizeLimits().maxgr) return std::string(kLabelLength, ' ');
  return labelWords(engineTables().crossSlopeTable.groupName, group);
}

namespace {

std::string blockTitle(int32_t block) {
  const BlockTable& b = engineTables().blockTable;
  if (block < 1 || block > int32_t(b.blockTitle.extent(1))) return std::string(kLabelLength, ' ');
  return labelWords(b.blockTitle, block);
}

// An angle as degrees, minutes and seconds appended to a record.
void putAngle(fixcol::Writer& record, double angle) {
  int32_t degrees = 0, minutes = 0;
  double seconds = 0.0;
  RADDMS(angle, degrees, minutes, seconds);
  // Uses up three items of the record's format, the I3, I2 and F4.1, so these must come next in
  // it.
  record << degrees << minutes << seconds;
}

struct Formats {
  std::string heading, row, group, noGroup;
};

Formats formatsOf(bool names, int32_t mode, int decimals) {
  Formats f;
  f.heading = crossingHeadingFormat("ライン", names, mode);
  f.row = crossingRowFormat(names, decimals);
  if (names) {
    f.group = "(' ',A16,15X,'横断グループ名  ',A32)";
    f.noGroup = "(' ',A16)";
  } else {
    f.group = "(' ',33X,'横断グループ名  ',A32)";
    f.noGroup = "(' ')";
  }
  // The heading is left out because crossingHeadingFormat returns it in CP932 already; the other
  // formats are still UTF-8 here.
  for (std::string* s : {&f.row, &f.group, &f.noGroup}) *s = cp932(*s);
  return f;
}

class CrossingList : CrossingListPasses {
 public:
  CrossingList()
      : mode_(t_.switches.contOption(10)), formats_(formatsOf(printNames(option_), mode_, crossingDecimals(mode_))) {}

  void run() {
    runPasses([this](int32_t which) { pass(which); });
  }

 private:
  void pass(int32_t which) {
    const int32_t nL = ps_.lineCount, nC = ps_.crossCount;
    if (nL <= 0 || nC <= 0) return;
    // Both passes read the same records, so each has to start again from the first one.
    IW_REWIND(kSequentialUnit);
    // A new CrossPages has no lines left, so the first cross of a pass prints a page header.
    CrossPages pages(rows_, kPointLines);
    std::vector<SequentialResults> points(static_cast<std::size_t>(nL));
    for (int32_t k = 1; k <= nC; ++k) {
      // Records of points out of range are read as well: the unit is read in sequence, and leaving
      // one out would shift the later records to the wrong cross.
      for (SequentialResults& p : points) {
        if (!readSequentialResults(p)) {
          workFileFailed();
          return;
        }
      }
      pages.cross(
          listedPoints(points), [&] { CRSHDR(which); },
          [&](const SequentialResults& p) { crossHeader(k, p, which); },
          [&](const SequentialResults& p) { pointRows(p, which); });
    }
  }

  // The points in range, in print order or with the ordering option in the
  // order of the running sums of the centre-distance differences; the
  // differences then follow the new order.
  std::vector<const SequentialResults*> listedPoints(std::vector<SequentialResults>& points) const {
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (orderedAlongCross(option_)) {
      std::vector<double> steps(points.size());
      std::vector<char> inRange(points.size());
      for (std::size_t i = 0; i < points.size(); ++i) {
        steps[i] = points[i].centreDifference;
        inRange[i] = points[i].inRange != 0;
      }
      // Out-of-range points go into the sort too, because their differences are part of the
      // running sums of the points after them.
      order = sortByRunningSums(steps, inRange);
      for (std::size_t i = 0; i < points.size(); ++i) points[i].centreDifference = steps[i];
    }
    std::vector<const SequentialResults*> listed;
    for (std::size_t i : order)
      if (points[i].inRange != 0) listed.push_back(&points[i]);
    // The pointers refer to the caller's vector and hold only until it is refilled for the next
    // cross.
    return listed;
  }

  std::string crossLabel(const SequentialResults& p) const {
    if (printNames(option_)) return labelWords(ps_.crossLabel, p.crossOrdinal);
    // Padding to the full label length lets the callers cut out the second half even of a short
    // name.
    return fixcol::padText(steps::crossName(p.crossNumber), kLabelLength);
  }
  std::string lineLabel(const SequentialResults& p) const {
    if (printNames(option_)) return labelWords(ps_.lineLabel, p.lineOrdinal);
    return fixcol::padText(steps::lineName(p.lineNumber), kLabelLength);
  }

  void crossHeader(int32_t k, const SequentialResults& p, int32_t which) {
    const std::string label = crossLabel(p);
    fixcol::Writer title(cp932("(' ',19X,'  クロス ',I3,2X,A16,2X,'方位角 = ',I3,'-',I2,'-',F4.1)"));
    title << k << std::string_view(label).substr(0, kHalfLabel);
    putAngle(title, which == kGlobalPass ? p.crossDirection : p.localCrossDirection);
    // The 33 columns are the 19 blanks, the 9 CP932 bytes of the caption and 5 for I3 and 2X,
    // which puts the second half of the label right under the first.
    listCrossingHeader(title.str(), 19 + 9 + 5, std::string_view(label).substr(kHalfLabel, kHalfLabel), formats_.heading);
  }

  void pointRows(const SequentialResults& p, int32_t which) {
    const bool names = printNames(option_);
    const std::string label = lineLabel(p);
    const bool global = which == kGlobalPass;
    // Between the passes only x, y and the angle differ; height, gradient, lengths and centre
    // distances are printed alike in both.
    const CrossingRowValues values = {global ? p.x : p.localX, global ? p.y : p.localY, p.height, p.gradient,
                                      p.sectionLength, p.cumulativeLength, p.centreDifference, p.centreDistance};
    listRecord(crossingRow(formats_.row, std::string_view(label).substr(0, names ? kHalfLabel : 5), values,
                           global ? p.angles[0] : p.localAngles[0], std::string_view(p.stationText, sizeof p.stationText)),
               0);

    // The second record is written even without a group or a name, as a blank line, because
    // CrossPages counts kPointLines = 2 for each point.
    const bool withGroup = groupLines(option_) && p.group != 0;
    fixcol::Writer group(withGroup ? formats_.group : formats_.noGroup);
    if (names) group << std::string_view(label).substr(kHalfLabel, kHalfLabel);
    if (withGroup) group << slopeGroupName(p.group);
    listRecord(group.str(), 0);
  }

  // Must stay declared before formats_: members are initialised in order of declaration, and
  // formats_ is built from mode_.
  const int32_t mode_;
  const Formats formats_;
};

}  // namespace

CrossingListPasses::CrossingListPasses()
    : t_(engineTables()),
      ps_(t_.printSelection),
      option_(t_.switches.contOption(11)),
      rows_(listingOptions().rowsPerPage) {}

void CRSLST() { CrossingList().run(); }

// Each branch writes five records that take six lines, the leading 0 of the last being Fortran
// carriage control for double spacing. CrossPages sets aside the same six in kPageHeaderLines.
void CRSHDR(int32_t pass) {
  const EngineTables& t = engineTables();
  const Transformation& tr = t.transformation;
  const int32_t block = t.blockTable.currentBlock;
  listRecord("1" + std::string(32, '-'), 0);
  listRecord(std::string(11, ' ') + cp932("交点計算結果"), 0);
  listRecord(" " + std::string(32, '-'), 0);
  fixcol::Writer title("(35X,A55)");
  title << std::string_view(t.switches.title.data(), t.switches.title.size());
  listRecord(title.str(), 0);
  // A transformation with zero origin and zero angle changes nothing, so its page gets the plain
  // block line.
  const bool transformed = pass != kGlobalPass && tr.state != 0 && (tr.originX != 0.0 || tr.originY != 0.0 || tr.angle != 0.0);
  if (!transformed) {
    if (block == 0) {
      listRecord("0", 0);
    } else {
      fixcol::Writer line(cp932("('0',9X,'ブロック',5X,A32)"));
      line << blockTitle(block);
      listRecord(line.str(), 0);
    }
    return;
  }
  const int decimals = crossingDecimals(t.switches.contOption(10));
  const std::string number = decimals == 6 ? "F15.6" : decimals == 3 ? "F14.3" : "F14.4";
  std::string format = block == 0 ? "('0',9X,'( 座標変換 原点 XO='," + number + ",'  YO='," + number +
                                        ",2X,'回転角= ',I3,'-',I2,'-',F4.1,' )')"
                                  : "('0',9X,'ブロック',2X,A32,5X,'( XO='," + number + ",'  YO='," + number +
                                        ",2X,'ANGLE=',I3,'-',I2,'-',F4.1,' )')";
  fixcol::Writer line(cp932(format));
  // Only the format for a nonzero block has the A32 field; writing the title for block 0 would put
  // it into the field of the origin.
  if (block != 0) line << blockTitle(block);
  line << tr.originX << tr.originY;
  putAngle(line, tr.angle);
  listRecord(line.str(), 0);
}


int crossingDecimals(int32_t mode) {
  if (mode == 1 || mode == 6) return 6;
  if (mode == 3) return 3;
  return 4;
}

// Every variant takes the same 13 items in the order crossingRow writes them: label, eight values,
// three angle parts, station. Without names, 3 or 4 decimals give 133 characters, one for carriage
// control and 132 for print.
std::string crossingRowFormat(bool names, int decimals) {
  if (names) {
    if (decimals == 6) return "(' ',A16,2F14.6,F11.6,F11.6,4F11.6,1X,I3,'-',I2,'-',F4.1,A15)";
    if (decimals == 3) return "(' ',A16,2F13.3,F12.3,F9.3,4F12.3,1X,I3,'-',I2,'-',F4.1,A15)";
    return "(' ',A16,2F13.4,F12.4,F9.4,4F12.4,1X,I3,'-',I2,'-',F4.1,A15)";
  }
  if (decimals == 6) return "(' ',1X,A5,1X,2F15.6,F12.6,F11.6,4F12.6,1X,I3,'-',I2,'-',F4.1,A15)";
  if (decimals == 3) return "(' ',2X,A5,1X,2F13.3,F12.3,F9.3,4F12.3,3X,I3,'-',I2,'-',F4.1,A15)";
  return "(' ',2X,A5,1X,2F13.4,F12.4,F9.4,4F12.4,3X,I3,'-',I2,'-',F4.1,A15)";
}

std::string crossingHeadingFormat(std::string_view caption, bool names, int32_t mode) {
  // The caption and the blanks after it fill the label column, so that X
  // stands at the same place whatever the caption.
  const std::string text(caption);
  const int width = int(cp932(text).size());
  // The width is counted in CP932 bytes, which match print columns: "ライン" takes 6, so gap(24)
  // gives 18X. The caption must stay narrower than the columns given, 14 without names, or the
  // blank count drops to zero or below.
  const auto gap = [width](int columns) { return std::to_string(columns - width) + "X,"; };
  std::string format;
  if (names) {
    format = mode != 6 ? "(' ','" + text + "'," + gap(24) + "'X',12X,'Y',11X,'Z',6X,'勾配(%) ',3X,'  区間長',4X,'  累加長',2X,'中心距離差',2X,'  中心距離',5X,'交角 ',7X,A8)"
                       : "('0','" + text + "'," + gap(23) + "'X',13X,'Y',12X,'Z',8X,'勾配(%) ',2X,'  区間長',3X,'  累加長',1X,'中心距離差',1X,'  中心距離',5X,'交角 ',8X,A8)";
  } else {
    format = mode != 6 ? "(' ',2X,'" + text + "'," + gap(14) + "'X',12X,'Y',11X,'Z',6X,'勾配(%) ',3X,'  区間長',4X,'  累加長',2X,'中心距離差',2X,'  中心距離',7X,'交角 ',9X,A8)"
                       : "(' ',1X,'" + text + "'," + gap(14) + "'X',14X,'Y',13X,'Z',8X,'勾配(%) ',3X,'  区間長',4X,'  累加長',2X,'中心距離差',2X,'  中心距離',5X,'交角 ',9X,A8)";
  }
  // Converted once as a whole, which is why the caption is put in as UTF-8 and only measured in
  // CP932.
  return cp932(format);
}

std::string crossingRow(const std::string& format, std::string_view label, const CrossingRowValues& values, double angle,
                        std::string_view station) {
  fixcol::Writer row(format);
  // This order is fixed by the formats of crossingRowFormat, whose field widths differ from column
  // to column.
  row << label << values.x << values.y << values.height << values.gradient << values.lengthStep << values.lengthTotal
      << values.offsetStep << values.offset;
  putAngle(row, angle);
  row << station;
  return row.str();
}

// Writes six records, and CrossPages takes off kHeadingLines = 6 for them, so a record added here
// has to be counted there too.
void listCrossingHeader(const std::string& title, int labelColumn, std::string_view secondHalf,
                        const std::string& headingFormat) {
  listRecord(" ", 0);
  listRecord(" ", 0);
  listRecord(title, 0);
  fixcol::Writer rest("(' '," + std::to_string(labelColumn) + "X,A16)");
  rest << secondHalf;
  listRecord(rest.str(), 0);
  fixcol::Writer heading(headingFormat);
  const auto& stationLabel = engineTables().switches.stationLabel[0];
  heading << std::string_view(stationLabel.data(), stationLabel.size());
  listRecord(heading.str(), 0);
  listRecord(" ", 0);
}

}  // namespace qx
