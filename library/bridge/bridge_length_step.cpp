// The bridge-length step DRCROS: the crossing grid of the road and river
// lines, their order, the placing of the abutments (bridge_length_limits),
// the girder limit lines (DRCGS2) and the 17 lines it creates (DRCLIN).
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/bridge_length.h"
#include "engine/work_stream.h"
#include "geometry/angles.h"
#include "geometry/crossing.h"
#include "geometry/frame.h"
#include "geometry/line_crossing.h"
#include "geometry/plane.h"
#include "geometry/station.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// A girder limit candidate within this of the smallest shares the limit.
constexpr double kEdgeTolerance = 1e-6;
// Every created line is lengthened by this at each end, so that later
// crossing searches find its ends.
constexpr double kLineExtension = 1e-5;
// The walk along a road line for its crossing on the bridge's pass: a step
// well below the few metres between two passes of a road, and the halving
// down to a length far below the millimetre of any listed value. The
// crossing routines' own crossing stands where it lies no farther along the
// line from the bridge than the walk's (within kSamePass): so does one on
// the line's extension just past its end.
constexpr double kPassStep = 1.0;
constexpr double kPassSettled = 1e-9;
// Far out the lengths' last place is coarser than kPassSettled: the halving
// stops after this many steps (a step's metre halved to 1e-18 m).
constexpr int kPassHalvings = 60;
constexpr double kSamePass = 1e-3;
// The walk looks no farther along the line than this: a crossing on the
// bridge's pass lies within a bridge's length of the river.
constexpr double kPassReach = 1000.0;

void box(std::string_view text) {
  const std::string bytes = cp932(text);
  IW_MSGBOX(bytes, int32_t(bytes.size()));
}

// Ends the step with `code` after the message.
void fail(int32_t& status, int32_t code, std::string_view message) {
  box(message);
  status = code;
}

template <class T>
void swapColumns(T (&grid)[3][3]) {
  for (int i = 0; i < 3; ++i) std::swap(grid[i][0], grid[i][2]);
}
template <class T>
void swapRows(T (&grid)[3][3]) {
  for (int j = 0; j < 3; ++j) std::swap(grid[0][j], grid[2][j]);
}

void swapRiverSides(BridgeLengthState& s) {
  std::swap(s.in.riverLine[kR1], s.in.riverLine[kR2]);
  for (auto* grid : {&s.gridX, &s.gridY, &s.gridRoadLength, &s.gridRiverLength, &s.gridRoadDirection,
                     &s.gridRiverDirection})
    swapColumns(*grid);
}

void swapRoadSides(BridgeLengthState& s) {
  std::swap(s.in.roadLine[kL1], s.in.roadLine[kL2]);
  for (auto* grid : {&s.gridX, &s.gridY, &s.gridRoadLength, &s.gridRiverLength, &s.gridRoadDirection,
                     &s.gridRiverDirection})
    swapRows(*grid);
}

int32_t firstStationEntry(int32_t line) {
  const StationLineTable& t = engineTables().stationLineTable;
  for (int32_t k = 1; k <= t.count; ++k)
    if (line != 0 && t.line(k) == line) return k;
  return 0;
}

// The station value of a length along CL: |interval| x number + remainder.
bool stationValue(double length, double& value) {
  const BridgeLengthState& s = bridgeState();
  double number = 0.0, remainder = 0.0;
  if (!LENSTA(s.roadStationEntry, length, number, remainder, kLengthToStation)) return false;
  value = std::fabs(engineTables().stationLineTable.realParam(s.roadStationEntry, 3)) * number + remainder;
  return true;
}

// Steps 5 to 9: the grid, the station definitions and the order of the lines.
void orderLines(int32_t& status) {
  BridgeLengthState& s = bridgeState();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      int32_t e1 = 0, e2 = 0, flag = -1;
      if (roadLine(i) >= 1 && riverLine(j) >= 1)
        LINLIN(roadLine(i), riverLine(j), kNoGuess, kNoGuess, e1, e2, s.gridX[i][j], s.gridY[i][j],
               s.gridRoadDirection[i][j], s.gridRiverDirection[i][j], s.gridRoadLength[i][j],
               s.gridRiverLength[i][j], flag);
      if (flag != 0) return fail(status, flag, "交点が求まりません(DRCROS)");
    }
  }
  s.roadStationEntry = firstStationEntry(roadLine(kCL));
  if (s.roadStationEntry == 0) return fail(status, -1, "道路中心線に測点ありません(DRCROS)");
  s.riverStationEntry = firstStationEntry(riverLine(kRCL));
  if (s.riverStationEntry == 0) return fail(status, -1, "河川中心線に測点ありません(DRCROS)");

  double station1 = 0.0, station2 = 0.0;
  stationValue(s.gridRoadLength[kCL][kR1], station1);
  stationValue(s.gridRoadLength[kCL][kR2], station2);
  if (!(station1 < station2)) swapRiverSides(s);

  double a1 = 0.0, b1 = 0.0, c1 = 0.0, a2 = 0.0, b2 = 0.0, c2 = 0.0;
  LIN2PT(s.gridX[kCL][kR1], s.gridY[kCL][kR1], s.gridX[kCL][kR2], s.gridY[kCL][kR2], a1, b1, c1);
  LIN2PT(s.gridX[kL2][kRCL], s.gridY[kL2][kRCL], s.gridX[kL1][kRCL], s.gridY[kL1][kRCL], a2, b2, c2);
  if (axisSign() < 0.0) a2 = -a2, b2 = -b2;
  if (b2 * a1 - b1 * a2 < 0.0) swapRoadSides(s);

  s.roadDirSign = s.gridRoadLength[kCL][kR1] < s.gridRoadLength[kCL][kR2] ? 1.0 : -1.0;
}

// Step 2 to 4: the old form without "$CRO1", the rounding units, the footing angles.
void prepareInput(BridgeLengthState& s) {
  CrosRecord1& in = s.in;
  CrosRecord2& in2 = s.in2;
  if (in.parapetFrontA1 == 0) {
    in.parapetFrontA1 = in.seatFrontA1 = in.limitLineA1;
    in.seatFrontA2 = in.parapetFrontA2 = in.limitLineA2;
    in.abutAngleA1 = in.abutAngleA2 = in.abutAngle;
  }
  if (in.roundMode == 1 && in.parapetStationUnit != 0.0 &&
      (in.bridgeLengthUnit == 0.0 || in.bridgeLengthUnit < in.parapetStationUnit))
    in.bridgeLengthUnit = in.parapetStationUnit;
  if (in.roundMode == 2 && in.girderLengthUnit == 0.0) in.roundMode = 0;
  const double right = engineTables().constants.halfPi;
  for (double* angle : {&in2.footingLeftAngleA1, &in2.footingRightAngleA1, &in2.footingLeftAngleA2,
                        &in2.footingRightAngleA2})
    if (*angle == 0.0) *angle = right;
}

// Steps 11 to 14: the entries on CL, the crossing angles, the seat fronts.
// Each crossing is the one on the bridge's pass: of A1 and A2 at their own
// points, of the other entries of a side nearest along CL to its front's,
// and of the seat fronts nearest along each road line to its crossing with
// the side's river line. The orientation references through a point of CL
// (orientations 1 and 3) meet CL there.
void measureEntries(int32_t& status) {
  BridgeLengthState& s = bridgeState();
  const auto nearOnCL = [&](int k) {
    switch (k) {
      case kDetA1:
      case kDetA2: return std::optional<double>{};
      case kDetK1:
      case kDetB1: return std::optional<double>{s.detClLength[kDetA1]};
      case kDetK2:
      case kDetB2: return std::optional<double>{s.detClLength[kDetA2]};
      default: {
        const int32_t mode = s.in.abutDirMode;
        if (mode == 2 && s.in.riverLineSide >= 1 && s.in.riverLineSide <= 3)
          return std::optional<double>{s.gridRoadLength[kCL][s.in.riverLineSide - 1]};
        if (mode == 4 || mode == 5) return std::optional<double>{s.detClLength[k == kDetRef1 ? kDetA1 : kDetA2]};
        return std::optional<double>{};
      }
    }
  };
  for (const int k : {kDetA1, kDetA2, kDetK1, kDetB1, kDetB2, kDetK2, kDetRef1, kDetRef2}) {
    const std::optional<double> near = nearOnCL(k);
    const Crossing c = near ? crossOnBridgePass(roadLine(kCL), s.detLine[k], *near)
                            : crossLineWithRay(roadLine(kCL), s.detLine[k]);
    if (!c.found) return fail(status, -1, "測点が求まりません(DRCROS)");
    s.detClLength[k] = c.length;
    SplitAngle& a = s.detClAngle[k];
    RADDMS(foldedAngle(s.detLine[k].direction, c.direction, true), a.degrees, a.minutes, a.seconds);
  }
  s.angleCL[kSideA1] = foldedAngle(s.detLine[kDetA1].direction, s.clTangentA1, true);
  s.angleCL[kSideA2] = foldedAngle(s.detLine[kDetA2].direction, s.clTangentA2, true);
  s.angleG[kSideA1] = foldedAngle(s.detLine[kDetA1].direction, s.girderLine[kGirderG].direction, true);
  s.angleG[kSideA2] = foldedAngle(s.detLine[kDetA2].direction, s.girderLine[kGirderG].direction, true);
  for (int i = 0; i < 3; ++i) {
    for (int side : {kSideA1, kSideA2}) {
      Crossing& c = s.seatCrossing[i][side];
      c = crossOnBridgePass(roadLine(i), s.detLine[side == kSideA1 ? kDetK1 : kDetK2], nearRiver(i, side));
      if (!c.found) return fail(status, -1, "交点計算ができません(DRCROS)");
    }
  }
}

// One line of DRCLIN: its geometry (a ray) and how its end points are found.
enum class Ends { RoadEdges, ParapetFronts, FootingEdgesA1, FootingEdgesA2, FootingFaceA1, FootingFaceA2 };
struct CreatedLine {
  int32_t line;
  const BridgeRay* ray;
  Ends ends;
  bool acrossRoad;
  int side = kSideA1;  // the abutment whose river line the road edges cross near it
};

bool rayCrossing(const BridgeRay& a, const BridgeRay& b, double& x, double& y) {
  double distance = 0.0;
  return CROSPA(a.x, a.y, a.direction, b.x, b.y, b.direction, x, y, distance) == 0;
}

bool endPoints(const CreatedLine& c, double& x1, double& y1, double& x2, double& y2) {
  const BridgeLengthState& s = bridgeState();
  const auto byRays = [&](const BridgeRay& first, const BridgeRay& second) {
    return rayCrossing(*c.ray, first, x1, y1) && rayCrossing(*c.ray, second, x2, y2);
  };
  switch (c.ends) {
    case Ends::RoadEdges: {
      const Crossing p1 = crossOnBridgePass(roadLine(kL1), *c.ray, nearRiver(kL1, c.side));
      const Crossing p2 = crossOnBridgePass(roadLine(kL2), *c.ray, nearRiver(kL2, c.side));
      x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
      return p1.found && p2.found;
    }
    case Ends::ParapetFronts: return byRays(s.detLine[kDetA1], s.detLine[kDetA2]);
    case Ends::FootingEdgesA1: return byRays(s.footingLine[kFootF1R], s.footingLine[kFootF1L]);
    case Ends::FootingEdgesA2: return byRays(s.footingLine[kFootF2R], s.footingLine[kFootF2L]);
    case Ends::FootingFaceA1: return byRays(s.footingLine[kFootPB1], s.footingLine[kFootF1]);
    case Ends::FootingFaceA2: return byRays(s.footingLine[kFootF2], s.footingLine[kFootPB2]);
  }
  return false;
}

}  // namespace

// ---- shared routines ------------------------------------------------------

BridgeLengthState& bridgeState() { return engineTables().bridgeLength; }
int32_t roadLine(int i) { return bridgeState().in.roadLine[i]; }
double nearRiver(int i, int side) { return bridgeState().gridRoadLength[i][side == kSideA1 ? kR1 : kR2]; }
int32_t riverLine(int j) { return bridgeState().in.riverLine[j]; }
double axisSign() { return steps::mathAxes() ? 1.0 : -1.0; }

void LINOFS(double x, double y, double t, double d, double& xOut, double& yOut, double& tOut) {
  xOut = x - d * std::sin(t);
  yOut = y + d * std::cos(t);
  tOut = t;
}

BridgeRay LINOFS(const BridgeRay& ray, double d) {
  BridgeRay moved;
  LINOFS(ray.x, ray.y, ray.direction, d, moved.x, moved.y, moved.direction);
  return moved;
}

double foldedAngle(double t1, double t2, bool mirrorSurvey) {
  const double a1 = -std::sin(t1), b1 = std::cos(t1), a2 = -std::sin(t2), b2 = std::cos(t2);
  const double pi = engineTables().constants.pi;
  double angle = std::atan2(b1 * a2 - b2 * a1, a1 * a2 + b1 * b2);
  if (angle < 0.0) angle += pi;
  if (mirrorSurvey && !steps::mathAxes()) angle = pi - angle;
  return angle;
}

Crossing crossLineWithRay(int32_t line, const BridgeRay& ray) {
  Crossing c;
  if (!steps::validLine(line)) return c;
  steps::setCut(ray.x, ray.y, ray.direction);
  const steps::LinePoint p = steps::crossingOf(line, kCutLineCross);
  c.x = p.x, c.y = p.y, c.length = p.length, c.direction = p.direction, c.found = p.found;
  return c;
}

BridgeRay rayThrough(const BridgeRay& ray, double x, double y) {
  const double along = (x - ray.x) * std::cos(ray.direction) + (y - ray.y) * std::sin(ray.direction);
  return {ray.x + along * std::cos(ray.direction), ray.y + along * std::sin(ray.direction), ray.direction};
}

namespace {

// The root of `value` along `line` nearest to `near`, no farther from it
// than `reach`: walked from `near` both ways by kPassStep, then halved.
// Empty where the value keeps its sign so far.
template <class Value>
std::optional<double> nearestRootAlong(int32_t line, double near, double reach, Value value) {
  const ElementTable& et = kernelTables().elements;
  double total = 0.0;
  for (int32_t e = 1; e <= kernelTables().lines.elementCount(line); ++e) total += et.length(e, line);
  if (!(total > 0.0) || !std::isfinite(total) || !std::isfinite(near)) return std::nullopt;
  near = std::clamp(near, 0.0, total);
  const double low = std::max(0.0, near - reach), high = std::min(total, near + reach);
  const auto at = [&](double s) { return value(steps::atLength(line, s)); };
  const double atNear = at(near);
  if (atNear == 0.0) return near;
  double back = near, forth = near, valueBack = atNear, valueForth = atNear;
  while (back > low || forth < high) {
    for (const int way : {-1, 1}) {
      double& from = way < 0 ? back : forth;
      double& valueFrom = way < 0 ? valueBack : valueForth;
      if ((way < 0 && from <= low) || (way > 0 && from >= high)) continue;
      const double to = std::clamp(from + way * kPassStep, low, high);
      const double valueTo = at(to);
      if ((valueFrom < 0.0) != (valueTo < 0.0) || valueTo == 0.0) {
        double a = from, b = to, va = valueFrom;
        for (int halving = 0; halving < kPassHalvings && std::fabs(b - a) > kPassSettled; ++halving) {
          const double m = (a + b) / 2.0, vm = at(m);
          if ((vm < 0.0) == (va < 0.0) && vm != 0.0) a = m, va = vm;
          else b = m;
        }
        return (a + b) / 2.0;
      }
      from = to, valueFrom = valueTo;
    }
  }
  return std::nullopt;
}

// How far the walk looks: as far as the crossing routines' own crossing
// (or foot) lies from `near`, no farther than kPassReach.
double reachFrom(bool found, double length, double near) {
  const double apart = std::fabs(length - near);
  return found && std::isfinite(apart) ? std::min(apart + kSamePass, kPassReach) : kPassReach;
}

}  // namespace

Crossing crossOnBridgePass(int32_t line, const BridgeRay& ray, double near) {
  const Crossing c = crossLineWithRay(line, ray);
  if (!steps::validLine(line)) return c;
  const double sine = std::sin(ray.direction), cosine = std::cos(ray.direction);
  const std::optional<double> root = nearestRootAlong(line, near, reachFrom(c.found, c.length, near),
                                                      [&](const steps::LinePoint& p) {
                                                        return -sine * (p.x - ray.x) + cosine * (p.y - ray.y);
                                                      });
  if (!root || (c.found && std::fabs(c.length - near) <= std::fabs(*root - near) + kSamePass)) return c;
  // The crossing routines from the point of the straight at that crossing.
  const steps::LinePoint p = steps::atLength(line, *root);
  const Crossing onPass = crossLineWithRay(line, rayThrough(ray, p.x, p.y));
  return onPass.found ? onPass : c;
}

steps::LinePoint footOnBridgePass(double x, double y, double near) {
  const int32_t cl = roadLine(kCL);
  const steps::LinePoint foot = steps::footOn(cl, x, y);
  if (!steps::validLine(cl)) return foot;
  const std::optional<double> root = nearestRootAlong(cl, near, reachFrom(foot.found, foot.length, near),
                                                      [&](const steps::LinePoint& p) {
                                                        return (x - p.x) * std::cos(p.direction) +
                                                               (y - p.y) * std::sin(p.direction);
                                                      });
  if (!root || (foot.found && std::fabs(foot.length - near) <= std::fabs(*root - near) + kSamePass)) return foot;
  return steps::atLength(cl, *root);
}

// ---- the step ---------------------------------------------------------------

void DRCROS(int32_t& status) {
  BridgeLengthState& s = bridgeState();
  const int32_t limitCalls = s.limitCalls;
  s = BridgeLengthState{};
  s.limitCalls = limitCalls;
  status = -1;
  StreamReader reader;
  CrosPayload payload;
  if (!reader.get(payload).ok()) return;
  s.in = payload.record1;
  s.in2 = payload.record2;
  prepareInput(s);

  status = 0;
  orderLines(status);
  if (status != 0) return;

  DRCPRC(status);
  if (status != 0) return fail(status, status, "制限位置が求められません(DRCROS)");

  measureEntries(status);
  if (status != 0) return;

  DRCGS2(status);
  if (status != 0) return fail(status, -1, "桁配置制限線設定できません(DRCROS)");
  DRCLIN(status);
  if (status != 0) return fail(status, -1, "エラー(DRCROS)");
  int32_t marks = 0;
  DRCMRK(marks);
  DRCLST();
  s.resultValid = 1;
  status = 0;
}

void DRCGS2(int32_t& status) {
  BridgeLengthState& s = bridgeState();
  const double pi = engineTables().constants.pi;
  status = -1;
  // The corners of the road edges with the parapet fronts.
  for (int r : {kL1, kL2}) {
    for (int side : {kSideA1, kSideA2}) {
      const Crossing c =
          crossOnBridgePass(roadLine(r), s.detLine[side == kSideA1 ? kDetA1 : kDetA2], nearRiver(r, side));
      if (c.found) s.corner[r][side] = c;
    }
  }
  const BridgeRay& g = s.girderLine[kGirderG];
  for (int edge : {0, 1}) {
    const int r = edge == 0 ? kL1 : kL2;
    double d = g.direction;
    if (axisSign() < 0.0) d += pi;
    if (edge == 1) d += pi;
    double a = 0.0, b = 0.0, c = 0.0;
    LINPTA(g.x, g.y, d, a, b, c);
    const auto value = [&](double x, double y) { return a * x + b * y + c; };

    int32_t& kind = s.edgeKind[edge];
    double smallest = 1e30, largest = -1e30;
    double length = 0.0, x = 0.0, y = 0.0;
    int32_t flag = -1;
    CONTCT(roadLine(r), 0, s.corner[r][kSideA1].length, s.corner[r][kSideA2].length, d, length, x, y, flag);
    if (flag == 0) {
      kind = 0;
      smallest = largest = value(x, y);
      s.edgeX[edge] = x, s.edgeY[edge] = y;
    } else {
      kind = -1;
    }
    for (int side : {kSideA1, kSideA2}) {
      const Crossing& corner = s.corner[r][side];
      const int32_t bit = side + 1;
      const double v = value(corner.x, corner.y);
      if (v < smallest - kEdgeTolerance) {
        kind = bit;
        smallest = v;
        s.edgeX[edge] = corner.x, s.edgeY[edge] = corner.y;
      } else if (v <= smallest + kEdgeTolerance) {
        kind |= bit;
      }
      if (v > largest) largest = v;
    }
    if (kind < 0) {
      box("桁制限ライン決定できない(DRCGS2)");
      return;
    }
    s.girderLine[edge == 0 ? kGirderG1 : kGirderG2] = {s.edgeX[edge], s.edgeY[edge], g.direction};
    s.edgeDistMin[edge] = smallest;
    s.edgeDistMax[edge] = largest;
  }
  status = 0;
}

void DRCLIN(int32_t& status) {
  BridgeLengthState& s = bridgeState();
  const CrosRecord1& in = s.in;
  const CrosRecord2& in2 = s.in2;
  status = -1;
  const CreatedLine lines[] = {
      {in.parapetFrontA1, &s.detLine[kDetA1], Ends::RoadEdges, true},
      {in.seatFrontA1, &s.detLine[kDetK1], Ends::RoadEdges, true},
      {in.limitLineA1, &s.detLine[kDetB1], Ends::RoadEdges, true},
      {in.limitLineA2, &s.detLine[kDetB2], Ends::RoadEdges, true, kSideA2},
      {in.seatFrontA2, &s.detLine[kDetK2], Ends::RoadEdges, true, kSideA2},
      {in.parapetFrontA2, &s.detLine[kDetA2], Ends::RoadEdges, true, kSideA2},
      {in.girderLeftLine, &s.girderLine[kGirderG1], Ends::ParapetFronts, false},
      {in.girderLine, &s.girderLine[kGirderG], Ends::ParapetFronts, false},
      {in.girderRightLine, &s.girderLine[kGirderG2], Ends::ParapetFronts, false},
      {in2.parapetBackA1, &s.footingLine[kFootPB1], Ends::FootingEdgesA1, true},
      {in2.footingFrontLineA1, &s.footingLine[kFootF1], Ends::FootingEdgesA1, true},
      {in2.footingFrontLineA2, &s.footingLine[kFootF2], Ends::FootingEdgesA2, true},
      {in2.parapetBackA2, &s.footingLine[kFootPB2], Ends::FootingEdgesA2, true},
      {in2.footingLeftA1, &s.footingLine[kFootF1L], Ends::FootingFaceA1, false},
      {in2.footingRightA1, &s.footingLine[kFootF1R], Ends::FootingFaceA1, false},
      {in2.footingLeftA2, &s.footingLine[kFootF2L], Ends::FootingFaceA2, false},
      {in2.footingRightA2, &s.footingLine[kFootF2R], Ends::FootingFaceA2, false},
  };
  const double riverTangent = s.gridRiverDirection[kCL][kRCL];
  for (int k = 0; k < 17; ++k) {
    const CreatedLine& c = lines[k];
    if (k < 6) {
      // In the old form one line serves as limit line, seat front and parapet front.
      if ((k == 0 || k == 1) && c.line == in.limitLineA1) continue;
      if ((k == 4 || k == 5) && c.line == in.limitLineA2) continue;
      if (c.line == 0) return;
    } else if (c.line == 0) {
      continue;
    }
    if (!steps::validLine(c.line)) return;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    if (!endPoints(c, x1, y1, x2, y2)) return;
    const bool swap = c.acrossRoad
                          ? (x2 - x1) * std::cos(riverTangent) + (y2 - y1) * std::sin(riverTangent) < 0.0
                          : s.roadDirSign < 0.0;
    if (swap) std::swap(x1, x2), std::swap(y1, y2);
    const double L = std::hypot(x2 - x1, y2 - y1);
    const double f = L <= kLineExtension ? kLineExtension : kLineExtension / L;
    steps::buildStraightLine(c.line, x1 - f * (x2 - x1), y1 - f * (y2 - y1), x2 + f * (x2 - x1), y2 + f * (y2 - y1));
  }
  status = 0;
}

}  // namespace qx
