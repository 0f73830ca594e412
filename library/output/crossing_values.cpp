/*
 * Fetches the values of one crossing of the current block from its result record, either by
 * positions in the print selection or by names, which are first turned into positions.
 */
#include "output/crossing_values.h"

#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "output/result_records.h"
#include "store/data_areas.h"

namespace qx {

int32_t selectedCrossingValues(int32_t p, int32_t q, CrossingValues& values) {
  values.fill(kNoCrossingValue);
  const EngineTables& t = areas().engine;
  const PrintSelection& ps = t.printSelection;
  if (p < 1 || p > ps.lineCount || q < 1 || q > ps.crossCount) return -1;
  ResultRecord r;
  const int32_t base = t.blockTable.resultRecordOffset(t.blockTable.currentBlock);
  if (!readResultRecord(base + (p - 1) * ps.crossCount + q, r)) return -1;
  values[1] = r.x;
  values[2] = r.y;
  values[3] = r.height;
  values[4] = r.localX;
  values[5] = r.localY;
  values[6] = r.height;
  if (t.haunch.lineFlag(p) != 0) {
    values[7] = r.haunch;
    values[8] = r.girderTop;
  }
  return 0;
}

int32_t namedCrossingValues(std::string_view lineName, std::string_view crossName, CrossingValues& values) {
  values.fill(kNoCrossingValue);
  const PrintSelection& ps = areas().engine.printSelection;
  const int32_t line = LINNO(nameWords(lineName)), cross = CRSNO(nameWords(crossName));
  if (line == 0 || cross == 0) return -1;
  int32_t p = 0, q = 0;
  for (int32_t i = 1; i <= ps.lineCount && p == 0; ++i)
    if (ps.line(i) == line) p = i;
  for (int32_t k = 1; k <= ps.crossCount && q == 0; ++k)
    if (ps.cross(k) == cross) q = k;
  // A line or cross that exists but is not selected leaves its position 0, which the range check
  // there turns into -1.
  return selectedCrossingValues(p, q, values);
}

}  // namespace qx
