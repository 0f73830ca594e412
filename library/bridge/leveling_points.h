#pragma once
// What the leveling-concrete routines share: the result points of the block
// being calculated and the bridge-axis frame.
#include <cmath>
#include <cstdint>

#include "steps/result_records.h"
#include "engine/engine_tables.h"
#include "engine/print_lists.h"  // leveling::printOrdinal

namespace qx::leveling {

// The ResultRecord of print line i and print cross k of the current block;
// false (record left as it was) when i or k lies outside the print lists or
// the record cannot be read.
inline bool printPoint(int32_t i, int32_t k, ResultRecord& record) {
  const EngineTables& t = engineTables();
  const PrintSelection& ps = t.printSelection;
  if (i < 1 || i > ps.lineCount || k < 1 || k > ps.crossCount) return false;
  const int32_t base = t.blockTable.resultRecordOffset(t.blockTable.currentBlock);
  return readResultRecord((i - 1) * ps.crossCount + k + base, record);
}

// Whether the ResultRecord of print line i and print cross k holds a point of
// the line: the line meets the cross within its length. A line that misses
// the cross leaves an empty record; one that meets it only on its straight
// extension, before its start or beyond its end, a point that is no part of
// the road. Neither point takes part in a plane, a range or a list value.
inline bool pointOnLine(int32_t i, int32_t k, const ResultRecord& record) {
  const EngineTables& t = engineTables();
  const PrintSelection& ps = t.printSelection;
  const int32_t number = (i - 1) * ps.crossCount + k + t.blockTable.resultRecordOffset(t.blockTable.currentBlock);
  return resultPointReached(record) && !t.extensionPoints.at(number);
}

// The ResultRecord of print line i and print cross k when it holds a point
// of the line (above); false otherwise.
inline bool levelingPoint(int32_t i, int32_t k, ResultRecord& record) {
  return printPoint(i, k, record) && pointOnLine(i, k, record);
}

// (u, v) of a point in the bridge-axis frame: u along the axis, v across it
// (left positive for mathematical axes: v is multiplied by the axis sign).
struct AxisPoint {
  double u = 0.0;
  double v = 0.0;
};
inline AxisPoint axisPoint(const PlaneArea& pa, double x, double y) {
  const double c = std::cos(pa.angle), s = std::sin(pa.angle);
  const double dx = x - pa.x0, dy = y - pa.y0;
  return {dx * c + dy * s, pa.sign * (-dx * s + dy * c)};
}

}  // namespace qx::leveling
