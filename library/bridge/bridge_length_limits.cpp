// Limits and rounding of the bridge-length determination: the lines of the
// abutments for assumed lengths along CL (DRCLIM), the girder direction
// (DRCGS1), the footing edges (DRCFTG) and the iterations that move the two
// lengths until the margins satisfy the rounding rule.
//
// A length L1 (L2) is where the A1 (A2) parapet front crosses CL. The left
// normal of every parapet front points away from the span at A1 and into it
// at A2; a margin is the normal-form constant of the deciding line minus
// that of the limit line, so the A1 clearance is -margin(A1) and the A2
// clearance is margin(A2).
#include <cmath>
#include <string>
#include <string_view>

#include "bridge/bridge_length.h"
#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/crossing.h"
#include "geometry/frame.h"
#include "geometry/line_crossing.h"
#include "geometry/plane.h"
#include "geometry/station.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Every iteration stops after this many rounds; none damps its corrections.
constexpr int kMaxRounds = 20;
// Margins and lengths within this are taken as met.
constexpr double kMarginTolerance = 1e-6;
// A limit candidate within this of the best one shares the limit.
constexpr double kCandidateTolerance = 1e-6;
// Sines below this leave a distribution formula without a sound divisor (a
// parapet front parallel to CL or to G).
constexpr double kSmallSine = 1e-12;
constexpr int32_t kDebugSwitch = 41;

void limitBox(std::string_view text) {
  const std::string bytes = cp932(text);
  IW_MSGBOX(bytes, int32_t(bytes.size()));
}

bool traced() { return engineTables().switches.debug(kDebugSwitch) != 0; }

void trace(std::string_view text) {
  if (traced()) listRecord(cp932(text), 0);
}

double pi() { return engineTables().constants.pi; }

// The reference directions of the road: the normal of the line from the
// crossing (CL, R1) to the crossing (CL, R2).
void roadNormal(double& a0, double& b0) {
  const BridgeLengthState& s = bridgeState();
  double c0 = 0.0;
  LIN2PT(s.gridX[kCL][kR1], s.gridY[kCL][kR1], s.gridX[kCL][kR2], s.gridY[kCL][kR2], a0, b0, c0);
}

// A direction turned so that it points to the left of the road direction.
double leftOfRoad(double t) {
  double a0 = 0.0, b0 = 0.0;
  roadNormal(a0, b0);
  const double a = -std::sin(t), b = std::cos(t);
  return b * a0 - b0 * a < 0.0 ? t + pi() : t;
}

// The normal-form constant of a ray.
double constantOf(const BridgeRay& r) {
  double a = 0.0, b = 0.0, c = 0.0;
  LINPTA(r.x, r.y, r.direction, a, b, c);
  return c;
}

// The deciding and the limit line of a side.
const BridgeRay& decidingLine(int side) {
  const BridgeLengthState& s = bridgeState();
  if (side == kSideA1) return s.in2.decideModeA1 == 1 ? s.footingLine[kFootF1] : s.detLine[kDetK1];
  return s.in2.decideModeA2 == 1 ? s.footingLine[kFootF2] : s.detLine[kDetK2];
}
const BridgeRay& limitLine(int side) { return bridgeState().detLine[side == kSideA1 ? kDetB1 : kDetB2]; }

// The parapet front moved along its own direction.
BridgeRay movedAlong(const BridgeRay& r, double distance) {
  return {r.x + distance * std::cos(r.direction), r.y + distance * std::sin(r.direction), r.direction};
}

// The limit point of one side (steps 7.1 to 7.5 of DRCLIM).
int32_t limitPoint(int side) {
  BridgeLengthState& s = bridgeState();
  const BridgeRay& reference = s.detLine[side == kSideA1 ? kDetRef1 : kDetRef2];
  const int river = side == kSideA1 ? kR1 : kR2;
  const int32_t riverIndex = riverLine(river);
  double a = 0.0, b = 0.0, c = 0.0;
  LINPTA(reference.x, reference.y, reference.direction, a, b, c);
  if (side == kSideA2) a = -a, b = -b, c = -c;
  const auto value = [&](double x, double y) { return a * x + b * y + c; };

  // Candidates: the footing edges or the road edges where they meet the river line.
  double length[2] = {}, px[2] = {}, py[2] = {};
  const bool footing = (side == kSideA1 ? s.in2.decideModeA1 : s.in2.decideModeA2) == 1;
  for (int k = 0; k < 2; ++k) {
    if (footing) {
      const int edge = side == kSideA1 ? (k == 0 ? kFootF1L : kFootF1R) : (k == 0 ? kFootF2L : kFootF2R);
      // On the river line's pass by the road's edge on that side.
      const Crossing c1 =
          crossOnBridgePass(riverIndex, s.footingLine[edge], s.gridRiverLength[k == 0 ? kL1 : kL2][river]);
      if (!c1.found) return -1;  // a footing edge that misses the river line
      length[k] = c1.length, px[k] = c1.x, py[k] = c1.y;
    } else {
      const int road = k == 0 ? kL1 : kL2;
      length[k] = s.gridRiverLength[road][river];
      px[k] = s.gridX[road][river];
      py[k] = s.gridY[road][river];
    }
  }

  int32_t& kind = s.limitKind[side];
  double best = -1e30;
  double tangentLength = 0.0, tx = 0.0, ty = 0.0;
  int32_t flag = -1;
  const double searched = side == kSideA1 ? reference.direction + pi() : reference.direction;
  CONTCT(riverIndex, 0, length[0], length[1], searched, tangentLength, tx, ty, flag);
  if (flag == 0) {
    kind = 0;
    best = value(tx, ty);
    s.limitX[side] = tx, s.limitY[side] = ty;
  } else {
    kind = -1;
  }
  for (int k = 0; k < 2; ++k) {
    const int32_t bit = k + 1;
    const double v = value(px[k], py[k]);
    if (v > best + kCandidateTolerance) {
      kind = bit;
      best = v;
      s.limitX[side] = px[k], s.limitY[side] = py[k];
    } else if (v >= best - kCandidateTolerance) {
      kind |= bit;
    }
  }
  if (kind < 0) {
    limitBox("制限ライン決定できない(DRCLIM)");
    return -1;
  }
  s.detLine[side == kSideA1 ? kDetB1 : kDetB2] = {s.limitX[side], s.limitY[side], reference.direction};
  return 0;
}

void traceLimits(double L1, double L2) {
  const BridgeLengthState& s = bridgeState();
  std::string station1, station2;
  STATXT(s.roadStationEntry, L1, station1);
  STATXT(s.roadStationEntry, L2, station2);
  const auto& label = engineTables().switches.stationLabel[0];
  const std::string a1 = steps::lineName(s.in.parapetFrontA1), a2 = steps::lineName(s.in.parapetFrontA2);
  fixcol::Writer line(cp932("(' ',I4,':',A8,2(1X,A4,A1,':',A15),3X,'橋長',F10.6,3X,'桁方向長',F10.6)"));
  line << s.limitCalls << std::string_view(label.data(), label.size()) << std::string_view(a1).substr(0, 4)
       << std::string_view(a1).substr(4, 1) << std::string_view(station1) << std::string_view(a2).substr(0, 4)
       << std::string_view(a2).substr(4, 1) << std::string_view(station2) << s.bridgeLength << s.girderLength;
  listRecord(line.str(), 0);
  fixcol::Writer rest(cp932("(' ',4X,'     余り',2(7X,F15.6),3X,' 差 ',F10.6)"));
  rest << -s.margin[kSideA1] << s.margin[kSideA2] << s.margin[kSideA2] + s.margin[kSideA1];
  listRecord(rest.str(), 0);
}

bool finite(double v) { return std::isfinite(v); }

}  // namespace

void DRCLIM(double L1, double L2, int32_t& status) {
  BridgeLengthState& s = bridgeState();
  const double sign = axisSign();
  status = -1;
  ++s.limitCalls;
  s.bridgeLength = std::fabs(L2 - L1);

  const steps::LinePoint p1 = steps::atLength(roadLine(kCL), L1);
  if (!p1.found) return limitBox("A1 の仮定位置求められない(DRCLIM)");
  const steps::LinePoint p2 = steps::atLength(roadLine(kCL), L2);
  if (!p2.found) return limitBox("A2 の仮定位置求められない(DRCLIM)");
  s.detLine[kDetA1].x = p1.x, s.detLine[kDetA1].y = p1.y;
  s.detLine[kDetA2].x = p2.x, s.detLine[kDetA2].y = p2.y;
  s.clTangentA1 = p1.direction;
  s.clTangentA2 = p2.direction;

  // Orientation of the parapet fronts: a reference point and a direction per side.
  BridgeRay ref1, ref2;
  const CrosRecord1& in = s.in;
  switch (in.abutDirMode) {
    case 1:
      ref1 = ref2 = {s.gridX[kCL][kRCL], s.gridY[kCL][kRCL], s.gridRiverDirection[kCL][kRCL]};
      break;
    case 2: {
      const int j = in.riverLineSide - 1;
      if (j < 0 || j > 2) return limitBox("Bad Switch(DRCLIM)");
      ref1 = ref2 = {s.gridX[kL1][j], s.gridY[kL1][j], AZIMTH(s.gridX[kL1][j], s.gridY[kL1][j], s.gridX[kL2][j], s.gridY[kL2][j])};
      break;
    }
    case 3: {
      double length = 0.0, number = in.abutStationNo, remainder = in.abutStationRem;
      const bool converted = LENSTA(s.roadStationEntry, length, number, remainder, kStationToLength);
      const steps::LinePoint p = steps::atLength(roadLine(kCL), length);
      if (!converted || !p.found) return limitBox("測点から方向ライン立てられない(DRCLIM)");
      ref1 = ref2 = {p.x, p.y, p.direction + sign * in.abutAngle};
      break;
    }
    case 4: {
      // G rests on the parapet directions; the first call of a calculation
      // takes the CL normals, turned like the fronts themselves.
      if (!s.frontsOriented) {
        s.detLine[kDetA1].direction = leftOfRoad(s.clTangentA1 + pi() / 2.0);
        s.detLine[kDetA2].direction = leftOfRoad(s.clTangentA2 + pi() / 2.0);
      }
      int32_t girder = 0;
      DRCGS1(girder);
      if (girder != 0) return;
      const double g = s.girderLine[kGirderG].direction;
      ref1 = {p1.x, p1.y, g + sign * in.abutAngleA1};
      ref2 = {p2.x, p2.y, g + sign * in.abutAngleA2};
      break;
    }
    case 5:
      ref1 = {p1.x, p1.y, s.clTangentA1 + sign * in.abutAngleA1};
      ref2 = {p2.x, p2.y, s.clTangentA2 + sign * in.abutAngleA2};
      break;
    default:
      return limitBox("Bad Switch(DRCLIM)");
  }
  if (in.abutDirMode == 4 || in.abutDirMode == 5) {
    if (in.abutAngleA1 == 0.0) ref1.direction = ref2.direction;
    else if (in.abutAngleA2 == 0.0) ref2.direction = ref1.direction;
  }
  ref1.direction = leftOfRoad(ref1.direction);
  ref2.direction = leftOfRoad(ref2.direction);

  s.detLine[kDetA1].direction = ref1.direction;
  s.detLine[kDetA2].direction = ref2.direction;
  s.frontsOriented = true;
  if (in.abutDirMode != 4) {
    int32_t girder = 0;
    DRCGS1(girder);
    if (girder != 0) return;
  }

  // The lines of the A1 and A2 walls.
  const CrosRecord2& in2 = s.in2;
  const BridgeRay a1 = s.detLine[kDetA1], a2 = s.detLine[kDetA2];
  s.detLine[kDetRef1] = ref1;
  s.detLine[kDetRef2] = ref2;
  s.detLine[kDetK1] = LINOFS(a1, -in.seatWidthA1);
  s.detLine[kDetK2] = LINOFS(a2, in.seatWidthA2);
  s.footingLine[kFootPB1] = LINOFS(a1, in2.parapetThickA1);
  s.footingLine[kFootF1] = LINOFS(a1, -(in2.footingFrontA1 + in.seatWidthA1));
  s.footingLine[kFootF2] = LINOFS(a2, in2.footingFrontA2 + in.seatWidthA2);
  s.footingLine[kFootPB2] = LINOFS(a2, -in2.parapetThickA2);

  struct Edge {
    int entry;
    const BridgeRay& front;
    double d1, d2;
    int road;
    double sideSign;
    int32_t mode;
    double distance, angle;
    const char* message;
  };
  const Edge edges[] = {
      {kFootF1L, a1, in2.parapetThickA1, -in.seatWidthA1, kL1, sign, in2.footingLeftModeA1, in2.footingLeftDistA1,
       in2.footingLeftAngleA1, "A1フーチング左設定できません(DRCLIM)"},
      {kFootF1R, a1, in2.parapetThickA1, -in.seatWidthA1, kL2, -sign, in2.footingRightModeA1, in2.footingRightDistA1,
       in2.footingRightAngleA1, "A1フーチング右設定できません(DRCLIM)"},
      {kFootF2L, a2, -in2.parapetThickA2, in.seatWidthA2, kL1, sign, in2.footingLeftModeA2, in2.footingLeftDistA2,
       in2.footingLeftAngleA2, "A2フーチング左設定できません(DRCLIM)"},
      {kFootF2R, a2, -in2.parapetThickA2, in.seatWidthA2, kL2, -sign, in2.footingRightModeA2, in2.footingRightDistA2,
       in2.footingRightAngleA2, "A2フーチング右設定できません(DRCLIM)"},
  };
  for (const Edge& e : edges) {
    int32_t edgeStatus = 0;
    DRCFTG(e.front.x, e.front.y, e.front.direction, roadLine(e.road), e.d1, e.d2, e.mode, e.sideSign, e.angle,
           e.distance, nearRiver(e.road, e.entry <= kFootF1R ? kSideA1 : kSideA2), s.footingLine[e.entry], edgeStatus);
    if (edgeStatus != 0) return limitBox(e.message);
  }

  // Limit points, A1 then A2, and the margins.
  if (limitPoint(kSideA1) != 0 || limitPoint(kSideA2) != 0) return;
  for (int side : {kSideA1, kSideA2}) s.margin[side] = constantOf(decidingLine(side)) - constantOf(limitLine(side));

  if (traced()) traceLimits(L1, L2);
  status = 0;
}

void DRCFTG(double x, double y, double t, int32_t edgeLine, double d1, double d2, int32_t mode, double sideSign,
            double angle, double distance, double near, BridgeRay& edge, int32_t& status) {
  status = 0;
  const double direction = axisSign() > 0.0 ? t - angle : pi() + t + angle;
  if (mode != 0) {
    edge = {x + sideSign * distance * std::cos(t), y + sideSign * distance * std::sin(t), direction};
    return;
  }
  double a = 0.0, b = 0.0, c = 0.0;
  LINPTA(x, y, direction, a, b, c);
  const BridgeRay front{x, y, t};
  const Crossing back = crossOnBridgePass(edgeLine, LINOFS(front, d1), near);
  const Crossing seat = crossOnBridgePass(edgeLine, LINOFS(front, d2), near);
  if (!back.found || !seat.found) {
    status = -1;
    return;
  }
  const double vBack = sideSign * (a * back.x + b * back.y + c);
  const double vSeat = sideSign * (a * seat.x + b * seat.y + c);
  const Crossing& corner = vBack > vSeat ? back : seat;
  edge = {corner.x, corner.y, direction};
}

void DRCGS1(int32_t& status) {
  BridgeLengthState& s = bridgeState();
  const CrosRecord1& in = s.in;
  const double sign = axisSign();
  status = -1;
  const BridgeRay& a1 = s.detLine[kDetA1];
  const BridgeRay& a2 = s.detLine[kDetA2];
  BridgeRay g;
  switch (in.girderDirMode) {
    case 1:
      g = {s.gridX[kCL][kRCL], s.gridY[kCL][kRCL], s.gridRoadDirection[kCL][kRCL] + sign * in.girderAngle};
      break;
    case 2: {
      const BridgeRay from = movedAlong(a1, in.girderOffsetA1);
      const BridgeRay to = movedAlong(a2, in.girderOffsetA2);
      g = {from.x, from.y, AZIMTH(from.x, from.y, to.x, to.y)};
      break;
    }
    case 3: {
      double length = 0.0, number = in.girderStationNo, remainder = in.girderStationRem;
      const bool converted = LENSTA(s.riverStationEntry, length, number, remainder, kStationToLength);
      const steps::LinePoint p = steps::atLength(riverLine(kRCL), length);
      if (!converted || !p.found) {
        limitBox("測点から方向ライン立てられない(DRCLIM)");
        return;
      }
      g = {p.x, p.y, p.direction + sign * in.girderAngle};
      break;
    }
    case 4:
      g = movedAlong(a1, in.girderOffsetA1);
      g.direction = a1.direction - sign * in.girderAngle;
      break;
    case 5:
      g = movedAlong(a2, in.girderOffsetA2);
      g.direction = a2.direction - sign * in.girderAngle;
      break;
    default:
      limitBox("Bad Switch(DRCGS1)");
      return;
  }
  // G parallel to a parapet front has no girder length.
  for (int side : {kSideA1, kSideA2}) {
    const BridgeRay& front = side == kSideA1 ? a1 : a2;
    Crossing& c = s.corner[1][side];
    if (CROSPA(g.x, g.y, g.direction, front.x, front.y, front.direction, c.x, c.y, c.length) != 0) return;
    c.direction = g.direction;
    c.found = true;
  }
  s.girderLength = std::hypot(s.corner[1][kSideA2].x - s.corner[1][kSideA1].x,
                              s.corner[1][kSideA2].y - s.corner[1][kSideA1].y);
  double a0 = 0.0, b0 = 0.0;
  roadNormal(a0, b0);
  if (-std::sin(g.direction) * a0 + std::cos(g.direction) * b0 < 0.0) g.direction += pi();
  s.girderLine[kGirderG] = g;
  status = 0;
}

// Each round moves a parapet front along CL by the distance between the
// crossings of its deciding line and of its limit line with CL. The limit
// line's point lies on the river line, off CL, and the deciding line's a
// seat width and a footing front from the front's point, across CL where the
// front is skewed; where CL comes back past the bridge, the crossing nearest
// either point may be the one on CL's other pass, hundreds of metres along
// CL, and the front would jump there. Both crossings are therefore taken on
// the pass of CL where the bridge is: the deciding line's nearest along CL to
// the front's own, the limit line's nearest to the deciding line's.
void DRCNOR(double& L1, double& L2, int32_t& status) {
  BridgeLengthState& s = bridgeState();
  L1 = s.gridRoadLength[kCL][kR1];
  L2 = s.gridRoadLength[kCL][kR2];
  status = -1;
  for (int round = 0; round < kMaxRounds; ++round) {
    int32_t limit = 0;
    DRCLIM(L1, L2, limit);
    if (limit != 0) return;
    double shift[2] = {};
    for (int side : {kSideA1, kSideA2}) {
      const Crossing deciding = crossOnBridgePass(roadLine(kCL), decidingLine(side), side == kSideA1 ? L1 : L2);
      if (!deciding.found) return;
      const Crossing limitCrossing =
          crossOnBridgePass(roadLine(kCL), rayThrough(limitLine(side), deciding.x, deciding.y), deciding.length);
      if (!limitCrossing.found) return;
      shift[side] = limitCrossing.length - deciding.length;
    }
    if (std::fabs(s.margin[kSideA1]) <= kMarginTolerance && std::fabs(s.margin[kSideA2]) <= kMarginTolerance) {
      status = 0;
      return;
    }
    L1 += shift[kSideA1];
    L2 += shift[kSideA2];
  }
}

void DRCMA1(double T, double& L1, double& L2, int32_t& status) {
  BridgeLengthState& s = bridgeState();
  const double sigma = s.roadDirSign;
  status = -1;
  double sin1 = std::sin(foldedAngle(s.detLine[kDetA1].direction, s.clTangentA1, false));
  const double sin2 = std::sin(foldedAngle(s.detLine[kDetA2].direction, s.clTangentA2, false));
  if (!(std::fabs(sin1 + sin2) > kSmallSine)) return;
  const double w = sigma * sin1 / (sin1 + sin2);
  L1 = L1 - (T - std::fabs(L2 - L1)) * w;
  L2 = L1 + sigma * T;
  for (int round = 0; round < kMaxRounds; ++round) {
    int32_t limit = 0;
    DRCLIM(L1, L2, limit);
    if (limit != 0) return;
    const double sum = s.margin[kSideA1] + s.margin[kSideA2];
    if (!finite(sum)) return;
    if (std::fabs(sum) < kMarginTolerance) {
      status = 0;
      return;
    }
    sin1 = std::sin(foldedAngle(s.detLine[kDetA1].direction, s.clTangentA1, false));
    if (!(std::fabs(sin1) > kSmallSine)) return;
    L1 = L1 - sigma * sum / (2.0 * sin1);
    L2 = L1 + sigma * T;
  }
  limitBox("ラウンド橋長計算が収束しません(DRCMA1)");
}

void DRCSTR(double T, double& L1, double& L2, int32_t& status) {
  BridgeLengthState& s = bridgeState();
  const double sigma = s.roadDirSign;
  const double unit = s.in.parapetStationUnit;
  status = -1;
  double length = L1, number = 0.0, remainder = 0.0;
  if (!LENSTA(s.roadStationEntry, length, number, remainder, kLengthToStation)) return;
  const double interval = std::fabs(engineTables().stationLineTable.realParam(s.roadStationEntry, 3));
  const double station = interval * number + remainder;
  const double q = (station - 1e-6) / unit;
  if (!finite(q)) return;
  double n = std::trunc(q);
  if (q < 0.0) n -= 1.0;
  const double base = L1 + (n * unit - station) * sigma;

  double bestSum = 1e30, bestL1 = 0.0, bestL2 = 0.0;
  bool accepted = false;
  for (int k = 0; k < 2; ++k) {
    L1 = base + sigma * k * unit;
    L2 = L1 + sigma * T;
    int32_t limit = 0;
    DRCLIM(L1, L2, limit);
    if (limit != 0) return;
    const bool acceptable = s.margin[kSideA1] < kMarginTolerance && s.margin[kSideA2] > -kMarginTolerance;
    const double sum = std::fabs(s.margin[kSideA1] + s.margin[kSideA2]);
    if (acceptable && sum < bestSum) {
      bestSum = sum;
      bestL1 = L1, bestL2 = L2;
      accepted = true;
    }
  }
  if (!accepted) {
    status = 1;
    return;
  }
  L1 = bestL1, L2 = bestL2;
  DRCLIM(L1, L2, status);
}

void DRCMA3(double T, double& L1, double& L2, int32_t& status) {
  BridgeLengthState& s = bridgeState();
  const double sigma = s.roadDirSign;
  status = -1;
  double sinTheta1 = 0.0, sinTheta2 = 0.0, sinPhi1 = 0.0, sinPhi2 = 0.0, W = 0.0;
  // The angles of the parapet fronts against CL and G, and the weight W.
  const auto angles = [&]() {
    sinTheta1 = std::sin(foldedAngle(s.detLine[kDetA1].direction, s.clTangentA1, false));
    sinTheta2 = std::sin(foldedAngle(s.detLine[kDetA2].direction, s.clTangentA2, false));
    sinPhi1 = std::sin(foldedAngle(s.detLine[kDetA1].direction, s.girderLine[kGirderG].direction, false));
    sinPhi2 = std::sin(foldedAngle(s.detLine[kDetA2].direction, s.girderLine[kGirderG].direction, false));
    for (double v : {sinTheta1, sinTheta2, sinPhi1, sinPhi2, sinPhi1 + sinPhi2})
      if (!(std::fabs(v) > kSmallSine)) return false;
    W = sinPhi1 * sinPhi2 / (sinPhi1 + sinPhi2);
    return true;
  };
  if (!angles()) return;
  double E = sigma * (T - s.girderLength) * W;
  L1 = L1 - E / sinTheta1;
  L2 = L2 + E / sinTheta2;
  for (int round = 0; round < kMaxRounds; ++round) {
    int32_t limit = 0;
    DRCLIM(L1, L2, limit);
    if (limit != 0) return;
    const double m1 = s.margin[kSideA1], m2 = s.margin[kSideA2];
    if (!finite(m1 + m2) || !finite(s.girderLength)) return;
    if (std::fabs(m1 + m2) < kMarginTolerance && std::fabs(T - s.girderLength) < kMarginTolerance) {
      status = 0;
      return;
    }
    if (!angles()) return;
    const double reached = s.girderLength + m1 / sinPhi1 - m2 / sinPhi2;
    E = (T - reached) * W;
    L1 = L1 - sigma * (E + m1) / sinTheta1;
    L2 = L2 + sigma * (E - m2) / sinTheta2;
  }
  limitBox("ラウンド桁長計算が収束しません(DRCMA3)");
}

void DRCPRC(int32_t& status) {
  BridgeLengthState& s = bridgeState();
  const CrosRecord1& in = s.in;
  status = 0;
  double L1 = 0.0, L2 = 0.0;
  if (in.roundMode == 12) {
    trace(" 測点指定の計算");
    double n1 = in.roundStationNoA1, r1 = in.roundStationRemA1, n2 = in.roundStationNoA2, r2 = in.roundStationRemA2;
    if (!LENSTA(s.roadStationEntry, L1, n1, r1, kStationToLength) ||
        !LENSTA(s.roadStationEntry, L2, n2, r2, kStationToLength)) {
      status = -1;
      return;
    }
    DRCLIM(L1, L2, status);
    return;
  }
  trace(" 余り無しの橋長制限位置の計算");
  DRCNOR(L1, L2, status);
  if (in.roundMode == 1) {
    const double unit = in.bridgeLengthUnit;
    // The next multiple of the unit above the tightest length; one already on
    // a multiple (within 1e-7) stays.
    double T = (std::trunc((s.bridgeLength - 1e-7) / unit) + 1.0) * unit;
    if (!(unit > 0.0) || !finite(T)) {
      status = -1;
      return;
    }
    for (int trial = 0; trial < kMaxRounds; ++trial) {
      trace(" 丸め橋長による制限位置の計算");
      DRCMA1(T, L1, L2, status);
      if (status != 0) {
        status = -1;
        return;
      }
      if (in.parapetStationUnit != 0.0) {
        trace(" 丸め測点による制限位置の計算");
        DRCSTR(T, L1, L2, status);
      }
      if (status == 0) return;
      if (status != 1) {
        status = -1;
        return;
      }
      T += unit;
    }
    limitBox("ラウンド橋長計算が収束しません(DRCPRC)");
    status = -1;
  } else if (in.roundMode == 2) {
    const double unit = in.girderLengthUnit;
    const double T = (std::trunc((s.girderLength - 1e-7) / unit) + 1.0) * unit;
    if (!(unit > 0.0) || !finite(T)) {
      status = -1;
      return;
    }
    trace(" 丸め桁方向長による制限位置の計算");
    DRCMA3(T, L1, L2, status);
    if (status != 0) status = -1;
  }
}

}  // namespace qx
