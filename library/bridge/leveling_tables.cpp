// The leveling-concrete heights of a block's output range as the GUI's
// result form shows them.
#include <cmath>
#include <cstring>
#include <limits>

#include "bridge/leveling.h"
#include "bridge/leveling_points.h"
#include "geometry/name_words.h"
#include "engine/listing_control.h"
#include "steps/step_support.h"
#include "engine/engine_tables.h"
#include "engine/upward_calls.h"
#include "base/fixcol.h"
#include "base/message_hook.h"

namespace qx {
namespace {

// Number of the current block in the calculation's block list: 0 for the
// basic block, -1 when it is not in the list.
int32_t currentBlockNumber() {
  const std::string name = fixcol::padText(upwardCalls().blockName(), 5);
  if (name == kBasicBlock) return 0;
  const BlockTable& b = engineTables().blockTable;
  const NameWords words = nameWords(name);
  for (int32_t k = 1; k <= b.blockCount; ++k)
    if (b.blockName(1, k) == words.first && b.blockName(2, k) == words.second) return k;
  return -1;
}

// The table of the road height among the six.
constexpr std::size_t kRoadHeightTable = 3;

}  // namespace

bool planeTableValue(double value, int32_t& out) {
  const double scaled = std::floor(std::abs(value) * 10000.0 + 0.5);
  // Also false for a NaN: no conversion of a value that has no integer.
  if (!(scaled <= double(std::numeric_limits<int32_t>::max()))) return false;
  out = int32_t(scaled) * (value < 0.0 ? -1 : 1);
  return true;
}

int32_t calcPlane(PlaneTables& tables) {
  if (currentBlockNumber() < 0) return -1;
  const int32_t status = CALCCOORDINATE();
  if (status != 0) return status;
  EngineTables& t = engineTables();
  const PrintSelection& ps = t.printSelection;
  int32_t result = 0;
  if (t.planeArea.conditionFlag == 0) {
    warningBox("均しコンクリートの条件がありません。");
    result = -1;
  }
  PlaneTables out;
  for (int32_t i = 1; result == 0 && i <= ps.lineCount; ++i) out.lines.push_back(steps::lineName(ps.line(i)));
  for (int32_t j = 1; result == 0 && j <= ps.crossCount; ++j) out.crosses.push_back(steps::crossName(ps.cross(j)));
  for (auto& table : out.values) table.assign(std::size_t(ps.lineCount) * std::size_t(ps.crossCount), 0);
  for (int32_t j = 1; result == 0 && j <= ps.crossCount; ++j)
    for (int32_t i = 1; result == 0 && i <= ps.lineCount; ++i) {
      PlanePointValues v;
      ResultRecord record;
      if (PLNPNT(i, j, v) != 0 || !leveling::printPoint(i, j, record)) {
        result = -1;
        break;
      }
      const std::size_t at = std::size_t(j - 1) * std::size_t(ps.lineCount) + std::size_t(i - 1);
      // No point: the line misses the cross.
      if (!leveling::pointOnLine(i, j, record)) {
        for (auto& table : out.values) table[at] = kNoPlanePoint;
        continue;
      }
      // h - S, -c, h - S - c, h, S, S + c. Where the girder surface of the
      // two-line method does not reach the point, the road is still there:
      // its height is given, as the list gives it, and the five values of
      // the surface are not.
      const bool placed = v[10] != kNoPlaneValue;
      const double entries[6] = {v[11], v[12], v[8], v[2], v[10], v[9]};
      for (std::size_t n = 0; n < 6; ++n) {
        if (!placed && n != kRoadHeightTable) {
          out.values[n][at] = kNoPlanePoint;
          continue;
        }
        if (!planeTableValue(entries[n], out.values[n][at])) {
          warningBox("均しコンクリートの高さが表せる範囲を超えています。");
          result = -1;
          break;
        }
      }
    }
  if (result == 0) {
    planeGradients(out.longitudinal, out.transverse);
    tables = std::move(out);
  }
  // The block stays the calculation's current block, as after any other
  // calculation: the point queries that follow read its records.
  return result;
}

}  // namespace qx
