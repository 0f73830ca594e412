// The values of the result export, from the work area of the last
// successful bridge-length determination.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/fixcol.h"
#include "bridge/bridge_length.h"
#include "geometry/angles.h"
#include "geometry/line_crossing.h"
#include "geometry/station.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "engine/error_queue.h"

namespace qx {
namespace {

// A corner point that does not exist.
constexpr double kNoPoint = 1e30;
// LINLIN's crossing within this of the one on the bridge's pass is that one.
constexpr double kSameCrossing = 1e-3;

SplitAngle splitAngle(double angle) {
  SplitAngle a;
  RADDMS(angle, a.degrees, a.minutes, a.seconds);
  return a;
}

// The crossing of two lines (the point on the first); false when there is none.
bool crossLines(int32_t first, int32_t second, double& x, double& y, double& lengthOnSecond) {
  if (first < 1 || second < 1) return false;
  int32_t e1 = 0, e2 = 0, flag = -1;
  double d1 = 0.0, d2 = 0.0, lengthOnFirst = 0.0;
  LINLIN(first, second, kNoGuess, kNoGuess, e1, e2, x, y, d1, d2, lengthOnFirst, lengthOnSecond, flag);
  return flag == 0;
}

// The crossing of road line `road` (L1, CL or L2) with the parapet front of
// a side: LINLIN's, where the road comes back past its bridge near enough
// to meet the front's straight first on its other pass, the one on the
// bridge's pass instead; the length along the front from its start.
bool crossRoadWithFront(int road, int side, double& x, double& y, double& alongFront) {
  const BridgeLengthState& s = bridgeState();
  const int32_t front = side == kSideA1 ? s.in.parapetFrontA1 : s.in.parapetFrontA2;
  const bool found = crossLines(roadLine(road), front, x, y, alongFront);
  if (front < 1 || kernelTables().lines.elementCount(front) < 1) return found;
  const CutLine cut = engineTables().cutLine;
  QUIETS(1);
  const Crossing onPass =
      crossOnBridgePass(roadLine(road), s.detLine[side == kSideA1 ? kDetA1 : kDetA2], nearRiver(road, side));
  QUIETS(0);
  engineTables().cutLine = cut;
  if (!onPass.found || (found && std::hypot(x - onPass.x, y - onPass.y) <= kSameCrossing)) return found;
  const ElementTable& et = kernelTables().elements;
  const double sx = et.startX(1, front), sy = et.startY(1, front);
  const double t = std::atan2(et.endY(1, front) - sy, et.endX(1, front) - sx);
  x = onPass.x, y = onPass.y;
  alongFront = (x - sx) * std::cos(t) + (y - sy) * std::sin(t);
  return true;
}

}  // namespace

bool bridgeLengthResult(BridgeLengthResult& r) {
  const BridgeLengthState& s = bridgeState();
  if (s.resultValid == 0) return false;
  r = BridgeLengthResult{};
  r.bridgeLength = s.bridgeLength;
  r.girderLength = s.girderLength;
  r.seatWidth[0] = s.in.seatWidthA1;
  r.seatWidth[1] = s.in.seatWidthA2;
  r.clearance[0] = -s.margin[kSideA1];
  r.clearance[1] = s.margin[kSideA2];
  r.stationInterval = engineTables().stationLineTable.realParam(s.roadStationEntry, 3);
  for (int side : {kSideA1, kSideA2}) {
    double length = s.detClLength[side == kSideA1 ? kDetA1 : kDetA2], number = 0.0, remainder = 0.0;
    LENSTA(s.roadStationEntry, length, number, remainder, kLengthToStation);
    // A station number beyond the record's integer stands as the nearest one it holds.
    r.stationNo[side] = int32_t(std::clamp<int64_t>(fixcol::truncatedInteger(number), INT32_MIN, INT32_MAX));
    r.stationRem[side] = remainder;
    r.angleCL[side] = splitAngle(s.angleCL[side]);
    r.angleG[side] = splitAngle(s.angleG[side]);
  }

  // Along each road line from the seat front to the river line, positive when the front stands clear.
  const double sign = s.roadDirSign;
  for (int i : {kL1, kCL, kL2}) {
    r.wallToRiver[2 * i] = (s.gridRoadLength[i][kR1] - s.seatCrossing[i][kSideA1].length) * sign;
    r.wallToRiver[2 * i + 1] = (s.seatCrossing[i][kSideA2].length - s.gridRoadLength[i][kR2]) * sign;
  }

  // Room for the girders along the parapet fronts.
  const int32_t fronts[2] = {s.in.parapetFrontA1, s.in.parapetFrontA2};
  double along[4][2] = {};  // L1, G1, G2, L2 on A1 / A2
  bool found[4][2] = {};
  const int32_t edges[4] = {roadLine(kL1), s.in.girderLeftLine, s.in.girderRightLine, roadLine(kL2)};
  for (int k = 0; k < 4; ++k) {
    for (int side : {kSideA1, kSideA2}) {
      double x = 0.0, y = 0.0;
      found[k][side] = k == 0 || k == 3 ? crossRoadWithFront(k == 0 ? kL1 : kL2, side, x, y, along[k][side])
                                        : crossLines(edges[k], fronts[side], x, y, along[k][side]);
    }
  }
  for (int side : {kSideA1, kSideA2}) {
    const double f = along[1][side] < along[2][side] ? -1.0 : 1.0;
    if (found[0][side] && found[1][side]) r.placingWidth[side] = (along[0][side] - along[1][side]) * f;
    if (found[2][side] && found[3][side]) r.placingWidth[2 + side] = (along[2][side] - along[3][side]) * f;
  }
  r.overhang[0] = s.edgeDistMax[0] - s.edgeDistMin[0];
  r.overhang[1] = s.edgeDistMin[0];
  r.overhang[2] = s.edgeDistMin[1];
  r.overhang[3] = 0.0;
  r.overhang[4] = s.edgeDistMax[1] - s.edgeDistMin[1];

  // G, CL, L1 and L2, each crossed with A1, RCL and A2.
  const int32_t lines[4] = {s.in.girderLine, roadLine(kCL), roadLine(kL1), roadLine(kL2)};
  const int32_t crossing[3] = {s.in.parapetFrontA1, riverLine(kRCL), s.in.parapetFrontA2};
  const int roadRows[4] = {0, kCL, kL1, kL2};
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 3; ++c) {
      double x = 0.0, y = 0.0, length = 0.0;
      const int n = 3 * k + c;
      const bool met = k >= 1 && c != 1 ? crossRoadWithFront(roadRows[k], c == 0 ? kSideA1 : kSideA2, x, y, length)
                                        : crossLines(lines[k], crossing[c], x, y, length);
      if (met) {
        r.pointX[n] = x;
        r.pointY[n] = y;
      } else {
        r.pointX[n] = r.pointY[n] = kNoPoint;
      }
    }
  }
  return true;
}

}  // namespace qx
