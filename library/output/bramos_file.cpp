// WRITEFILEBRAMOSBRIDGE: the crossing points of the current block for
// BRAMOS: a title record, the selected names, and per cross its record and
// one record per selected line with coordinates, height, crossing angle,
// cumulative length and haunch, optionally station length, web top and
// leveling concrete.
#include "output/bramos_file.h"

#include <cmath>
#include <functional>
#include <string>

#include "bridge/leveling.h"
#include "output/haunch_query.h"
#include "engine/listing_control.h"
#include "steps/result_records.h"
#include "output/selection_points.h"
#include "steps/step_support.h"
#include "engine/engine_tables.h"
#include "base/file_save.h"
#include "base/fixcol.h"
#include "base/message_hook.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kExportUnit = 43;
// The widest record, the point record, fills exactly this: 5 + 3×15 + 15 + 15 + 5 + 5 + 4×15 = 150
// columns.
constexpr int32_t kRecordLength = 150;
// Bits of the switches argument, freely combined: 3 asks for transformed values and the optional
// columns together.
constexpr int32_t kTransformedBit = 1;
constexpr int32_t kOptionalBit = 2;
constexpr int kNamesPerRow = 8;
// The plane query's values used here (0-based): haunch, girder top,
// leveling-concrete thickness, plane height with the camber.
constexpr std::size_t kHaunch = 6, kGirderTop = 7, kLeveling = 8, kPlane = 9;

// The 15 columns match the A15 fields of the point record, so a value and its blank substitute
// take the same space.
std::string numberText(double value) { return (fixcol::Writer("(F15.6)") << value).str(); }

// Each name takes ten columns, five of text and five blank. A row goes out after every eighth name
// and after the last, so 10 names give rows of 8 and 2, and a count of 0 writes no row.
void nameRows(FileSave& out, int32_t count, const std::function<std::string(int32_t)>& name) {
  std::string row;
  for (int32_t n = 1; n <= count; ++n) {
    row += fixcol::padText(name(n), 5) + std::string(5, ' ');
    if (n % kNamesPerRow == 0 || n == count) {
      out.write(fixcol::trimRight(row));
      row.clear();
    }
  }
}

}  // namespace

int32_t WRITEFILEBRAMOSBRIDGE(const std::string& path, int32_t switches) {
  SixDecimals decimals;
  if (currentBlockIndex() < 0) {
    warningBox("対象ブロックがありません in writefilebramosbridge");
    return -1;
  }
  // Comes before the output file is opened; a nonzero result goes back to the caller unchanged and
  // without a further message here.
  const int32_t calculated = WRITEFILELST(0);
  if (calculated != 0) return calculated;
  const EngineTables& t = engineTables();
  const PrintSelection& ps = t.printSelection;
  const bool transformed = (switches & kTransformedBit) != 0;
  const bool optional = (switches & kOptionalBit) != 0;
  if (transformed && t.transformation.state != 1) {
    warningBox("座標変換前後スイッチが間違っている in writefilebramosbridge");
    return -1;
  }
  // The sign is only announced in the title record; the coordinates below are not multiplied by
  // it. With axisFlag 1 it is 1, and a transformed export with a nonzero mode turns it to -1.
  int32_t ySign = t.switches.axisFlag == 1 ? 1 : -1;
  if (transformed && t.transformation.mode != 0) ySign = -ySign;

  IW_REWIND(kSequentialUnit);
  FileSave out;
  if (!out.open(kExportUnit, path, kRecordLength)) {
    warningBox("出力先ファイルが開けません。");
    return -1;
  }
  out.write(fixcol::trimRight((fixcol::Writer("(3I5,A55)") << ySign << ps.lineCount << ps.crossCount
                                                           << std::string_view(t.switches.title.data(),
                                                                               t.switches.title.size()))
                                  .str()));
  nameRows(out, ps.lineCount, [&](int32_t i) { return steps::lineName(ps.line(i)); });
  nameRows(out, ps.crossCount, [&](int32_t j) { return steps::crossName(ps.cross(j)); });

  // Records are taken in sequence without a search, so this nesting, crosses outside and lines
  // inside, must match the order in which they were stored.
  for (int32_t j = 1; j <= ps.crossCount; ++j) {
    for (int32_t i = 1; i <= ps.lineCount; ++i) {
      SequentialResults r;
      if (!readSequentialResults(r)) {
        out.abandon();
        warningBox("交点表用一時ファイル読み込み失敗。");
        return -1;
      }
      const std::string lineName = steps::lineName(r.lineNumber), crossName = steps::crossName(r.crossNumber);
      // The names come from the record just read, not from the selection, so both sources describe
      // the same point.
      PlanePointValues plane{};
      const int32_t queried = PLNQRY(lineName, crossName, plane);
      if (queried != 0) {
        out.abandon();
        warningBox("格点ファイル読み込み失敗。");
        return queried;
      }
      if (i == 1)
        out.write((fixcol::Writer("(I5,A5,F20.12)") << r.crossOrdinal << std::string_view(crossName)
                                                    << (transformed ? r.localCrossDirection : r.crossDirection))
                      .str());
      const double haunch = plane[kHaunch];
      // The no-value marker is caught before scaling. A positive haunch is rounded to
      // ten-thousandths: 0.07126 gives 712.6 + 0.5, cut to 713.
      const int64_t haunchNumber = haunch == kNoPlaneValue ? 0 : fixcol::truncatedInteger(haunch * 10000.0 + 0.5);
      // Blanks hold the place of values that are absent or not asked for, so later columns do not
      // shift.
      std::string texts[4] = {std::string(15, ' '), std::string(15, ' '), std::string(15, ' '), std::string(15, ' ')};
      if (optional) {
        if (!fixcol::trimRight(std::string_view(r.stationText, sizeof r.stationText)).empty())
          texts[0] = numberText(r.stationInterval * r.stationNumber + r.stationPlus);
        if (plane[kGirderTop] != kNoPlaneValue) texts[1] = numberText(plane[kGirderTop]);
        // The plane height depends on the leveling thickness: without one, both columns stay
        // blank.
        if (plane[kLeveling] != kNoPlaneValue) {
          texts[2] = numberText(plane[kLeveling]);
          texts[3] = numberText(plane[kPlane]);
        }
      }
      fixcol::Writer point("(A5,3F15.6,F15.12,F15.6,I5.0,5X,4A15)");
      point << std::string_view(lineName) << (transformed ? r.localX : r.x)
            << (transformed ? r.localY : r.y) << r.height << (transformed ? r.localAngles[0] : r.angles[0])
            << r.cumulativeLength << haunchNumber;
      for (const std::string& text : texts) point << std::string_view(text);
      out.write(fixcol::trimRight(point.str()));
    }
  }
  // Success is returned only after the commit; the failures inside the loop abandon the output
  // instead.
  if (!out.commit()) {
    warningBox("出力先ファイルに書き込めません。");
    return -1;
  }
  return 0;
}

}  // namespace qx
