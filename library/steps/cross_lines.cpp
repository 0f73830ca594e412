// YGSET: the frame of the cross-line step, its error path and trace, and the
// crosses moved along lines (setting types 1 to 11).
#include "steps/cross_lines.h"

#include <cmath>
#include <string>
#include <vector>

#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_crossing.h"
#include "geometry/plane.h"
#include "steps/cross_builders.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace steps {
namespace {

using geo::kHalfPi;
using geo::kPi;

// Iterations of the crossing search of type 10, each way of searching.
constexpr int kCrossingRounds = 20;
// Tolerance of the type-10 search when the item gives none.
constexpr double kCrossingTolerance = 1e-6;
// After the last round of perpendicular feet a distance of this many
// tolerances is still taken.
constexpr double kLastRoundFactor = 10.0;
// Two crossings closer than this are the same point (type 11).
constexpr double kSamePoint = 1e-6;

double sgn(double x) { return x < 0.0 ? -1.0 : 1.0; }

// The cross's direction: the given one, or C3's when the item names C3.
double directionOr(const CsetWorkRecord& r, double direction) {
  return r.cross3 != 0 ? crossPoint(r.cross3).angle : direction;
}

// s(L, K): the length along line L of its crossing with cross K.
bool lengthAt(int32_t line, int32_t cross, std::string_view which, double& s) {
  const LinePoint p = crossingOf(line, cross);
  if (!found(p, which)) return false;
  s = p.length;
  return true;
}

bool pointAt(int32_t line, double s, std::string_view which, LinePoint& p) {
  p = atLength(line, s);
  return found(p, which);
}

// From P1 towards P2, or back from P2 to P1 when P2 lies right of the line at P1.
double towards(const LinePoint& p1, const LinePoint& p2) {
  if (localY(p1.x, p1.y, p1.direction, p2.x, p2.y) < 0.0) return AZIMTH(p2.x, p2.y, p1.x, p1.y);
  return AZIMTH(p1.x, p1.y, p2.x, p2.y);
}

// Types 1 and 2: along L1 from C1, by a distance or by a ratio of C1 to C2.
bool alongLine(const CsetWorkRecord& r, PlacedCross& out) {
  double s1 = 0.0, s2 = 0.0;
  if (!lengthAt(r.line1, r.cross1, "L1", s1)) return false;
  double delta = 1.0;
  if (r.cross2 != 0) {
    if (!lengthAt(r.line1, r.cross2, "L1", s2)) return false;
    delta = s2 - s1;
  }
  const double s = r.kind == 2 ? s1 + r.value1 * delta : s1 + r.value1 * sgn(delta);
  LinePoint p;
  if (!pointAt(r.line1, s, "L1", p)) return false;
  out = {p.x, p.y, directionOr(r, p.direction + kHalfPi)};
  return true;
}

// Types 3 and 4: along L1 and along L2, the cross through both points.
bool alongTwoLines(const CsetWorkRecord& r, PlacedCross& out) {
  double s1 = 0.0, s2 = 0.0, delta1 = 1.0, delta2 = 1.0;
  if (!lengthAt(r.line1, r.cross1, "L1", s1) || !lengthAt(r.line2, r.cross1, "L2", s2)) return false;
  if (r.cross2 != 0) {
    double e1 = 0.0, e2 = 0.0;
    if (!lengthAt(r.line1, r.cross2, "L1", e1) || !lengthAt(r.line2, r.cross2, "L2", e2)) return false;
    delta1 = e1 - s1;
    delta2 = e2 - s2;
  }
  const double t1 = r.kind == 4 ? s1 + r.value1 * delta1 : s1 + r.value1 * sgn(delta1);
  const double t2 = r.kind == 4 ? s2 + r.value2 * delta2 : s2 + r.value2 * sgn(delta2);
  LinePoint p1, p2;
  if (!pointAt(r.line1, t1, "L1", p1) || !pointAt(r.line2, t2, "L2", p2)) return false;
  out = {p1.x, p1.y, towards(p1, p2)};
  return true;
}

// Type 5: from the crossing of L1 and C1, V1 along L2 towards C2, normal to L2.
bool normalToLine(const CsetWorkRecord& r, PlacedCross& out) {
  const LinePoint p = crossingOf(r.line1, r.cross1);
  if (!found(p, "L1")) return false;
  const LinePoint f = footOn(r.line2, p.x, p.y);
  if (!found(f, "L2")) return false;
  double sigma = 1.0;
  if (r.cross2 != 0) {
    double s = 0.0;
    if (!lengthAt(r.line2, r.cross2, "L2", s)) return false;
    sigma = sgn(s - f.length);
  }
  out = {p.x + sigma * r.value1 * std::cos(f.direction), p.y + sigma * r.value1 * std::sin(f.direction),
         f.direction + kHalfPi};
  return true;
}

// Type 6: C1 moved V1 across itself, towards C2 when given.
bool parallelToCross(const CsetWorkRecord& r, PlacedCross& out) {
  const CrossPoint c = crossPoint(r.cross1);
  double m = mathAxes() ? c.angle + kHalfPi : c.angle - kHalfPi;
  if (r.cross2 != 0) {
    double a = 0.0, b = 0.0, g = 0.0;
    LINPTA(c.x, c.y, c.angle, a, b, g);
    const CrossPoint other = crossPoint(r.cross2);
    m = a * other.x + b * other.y + g < 0.0 ? c.angle - kHalfPi : c.angle + kHalfPi;
  }
  out = {c.x + r.value1 * std::cos(m), c.y + r.value1 * std::sin(m), c.angle};
  return true;
}

// Types 7 and 8: several crosses on L1, normal to it, at a fixed step.
bool divideLine(const CsetWorkRecord& r, std::vector<PlacedCross>& out) {
  double s1 = 0.0, s2 = 0.0;
  if (!lengthAt(r.line1, r.cross1, "L1", s1) || !lengthAt(r.line1, r.cross2, "L1", s2)) return false;
  const double delta = s2 - s1;
  double h = 0.0, s = 0.0;
  int crosses = 0;
  if (r.kind == 7) {
    if (r.count <= 0) return false;
    h = delta / r.count;
    s = s1 + h;
    crosses = r.count - 1;
  } else {
    h = std::abs(r.value1) * sgn(delta);
    s = (s1 + s1 + delta - r.count * h) * 0.5;
    crosses = r.count + 1;
  }
  for (int i = 0; i < crosses; ++i, s += h) {
    LinePoint p;
    if (!pointAt(r.line1, s, "L1", p)) return false;
    out.push_back({p.x, p.y, directionOr(r, p.direction + kHalfPi)});
  }
  return true;
}

// Type 9: N - 1 crosses dividing L1 and L2 between C1 and C2.
bool divideTwoLines(const CsetWorkRecord& r, std::vector<PlacedCross>& out) {
  double s1 = 0.0, s2 = 0.0, e1 = 0.0, e2 = 0.0;
  if (!lengthAt(r.line1, r.cross1, "L1", s1) || !lengthAt(r.line2, r.cross1, "L2", s2) ||
      !lengthAt(r.line1, r.cross2, "L1", e1) || !lengthAt(r.line2, r.cross2, "L2", e2) || r.count <= 0) {
    return false;
  }
  const double h1 = (e1 - s1) / r.count, h2 = (e2 - s2) / r.count;
  double t1 = s1 + h1, t2 = s2 + h2;
  for (int i = 1; i <= r.count - 1; ++i, t1 += h1, t2 += h2) {
    LinePoint p1, p2;
    if (!pointAt(r.line1, t1, "L1", p1) || !pointAt(r.line2, t2, "L2", p2)) return false;
    out.push_back({p1.x, p1.y, towards(p1, p2)});
  }
  return true;
}

// Type 10, first way: from C1's point, alternately to the feet on L1 and L2
// and to the crossing of their tangents.
bool crossingByFeet(const CsetWorkRecord& r, double tolerance, double& gx, double& gy) {
  double apart = 0.0;
  for (int round = 1; round <= kCrossingRounds; ++round) {
    const LinePoint f1 = footOn(r.line1, gx, gy, true), f2 = footOn(r.line2, gx, gy, true);
    if (!f1.found || !f2.found) return false;
    apart = distance(f1.x, f1.y, f2.x, f2.y);
    if (apart <= tolerance) return true;
    double along = 0.0;
    if (CROSPA(f1.x, f1.y, f1.direction, f2.x, f2.y, f2.direction, gx, gy, along) != 0) return false;
  }
  return apart <= kLastRoundFactor * tolerance;
}

// Type 10, second way: along C1's direction, to the crossings of L1 and L2
// with the cross moved through the crossing of their tangents.
bool crossingByCuts(const CsetWorkRecord& r, double tolerance, double w, double& gx, double& gy) {
  for (int round = 1; round <= kCrossingRounds; ++round) {
    setCut(gx, gy, w);
    const LinePoint p1 = crossingOf(r.line1, -1);
    if (!found(p1, "L1")) return false;
    const LinePoint p2 = crossingOf(r.line2, -1);
    if (!found(p2, "L2")) return false;
    if (distance(p1.x, p1.y, p2.x, p2.y) <= tolerance) return true;
    double along = 0.0;
    if (CROSPA(p1.x, p1.y, p1.direction, p2.x, p2.y, p2.direction, gx, gy, along) != 0) {
      listRecord(cp932(" エラー  次のラインを作成できません"), 1);
      return false;
    }
  }
  listRecord(cp932(" エラー  Iterations Over") + fixcol::formatInt(kCrossingRounds, 3) + " times", 1);
  return false;
}

// Type 10: C1 moved to the crossing of L1 and L2.
bool crossingOfLines(const CsetWorkRecord& r, PlacedCross& out) {
  const double tolerance = r.value1 != 0.0 ? r.value1 : kCrossingTolerance;
  const CrossPoint c = crossPoint(r.cross1);
  double gx = c.x, gy = c.y;
  if (!crossingByFeet(r, tolerance, gx, gy)) {
    gx = c.x;
    gy = c.y;
    if (!crossingByCuts(r, tolerance, c.angle, gx, gy)) return false;
  }
  out = {gx, gy, directionOr(r, c.angle)};
  return true;
}

// Type 11: the point of L2 farthest from (V1 >= 0) or nearest to (V1 < 0) the
// chord of L1 from C1 to C2.
bool shiftFromChord(const CsetWorkRecord& r, PlacedCross& out) {
  const LinePoint p1 = crossingOf(r.line1, r.cross1);
  if (!found(p1, "L1")) return false;
  const LinePoint p2 = crossingOf(r.line1, r.cross2);
  if (!found(p2, "L1")) return false;
  const LinePoint q1 = crossingOf(r.line2, r.cross1);
  if (!found(q1, "L2")) return false;
  const LinePoint q2 = crossingOf(r.line2, r.cross2);
  if (!found(q2, "L2")) return false;
  double c = AZIMTH(p1.x, p1.y, p2.x, p2.y);
  double side = 0.0;
  if (distance(p1.x, p1.y, q1.x, q1.y) <= kSamePoint) {
    double d1 = p1.direction, d2 = q1.direction;
    if (std::cos(d1 - c) < 0.0) d1 += kPi;
    if (std::cos(d2 - c) < 0.0) d2 += kPi;
    side = std::sin(d2 - d1);
  } else {
    side = (p2.x - p1.x) * (q1.y - p1.y) - (p2.y - p1.y) * (q1.x - p1.x);
  }
  if (side < 0.0) c += kPi;
  if (r.value1 >= 0.0) c += kPi;
  double a = 0.0, b = 0.0, g = 0.0;
  LINPTA(p1.x, p1.y, c, a, b, g);
  const double v1 = a * q1.x + b * q1.y + g, v2 = a * q2.x + b * q2.y + g;
  double x = v2 < v1 ? q2.x : q1.x, y = v2 < v1 ? q2.y : q1.y;
  const double chosen = std::min(v1, v2);
  double contactLength = 0.0, tx = 0.0, ty = 0.0;
  int32_t flag = -1;
  CONTCT(r.line2, 0, q1.length, q2.length, c, contactLength, tx, ty, flag);
  if (flag == 0 && a * tx + b * ty + g < chosen) {
    x = tx;
    y = ty;
  }
  double direction = c + kHalfPi;
  if (std::cos(direction - crossPoint(r.cross1).angle) < 0.0) direction -= kPi;
  out = {x, y, directionOr(r, direction)};
  return true;
}

void crossError(int32_t cross) {
  stepError(cp932("  クロス データエラー  クロス；") + crossName(cross), "クロスを設定できません");
}

void traceCset(int32_t cross) {
  if (engineTables().switches.debug(13) != 1) return;
  const PointTable& pt = engineTables().pointTable;
  const bool stored = cross >= 1 && cross <= sizeLimits().maxcr;
  listRecord((fixcol::Writer("(A,A,A,A5,3F15.4)") << " " << std::string(20, 'C') << " YGSET OUTPT" << crossName(cross)
                                                  << (stored ? pt.x(cross) : 0.0) << (stored ? pt.y(cross) : 0.0)
                                                  << (stored ? pt.angle(cross) : 0.0))
                 .str(),
             1);
}

}  // namespace

void listMissing(std::string_view which) {
  listRecord(cp932(" エラー  交点がありません , ") + std::string(which), 1);
}

bool found(const LinePoint& p, std::string_view which) {
  if (!p.found) listMissing(which);
  return p.found;
}

}  // namespace steps

void YGSET() {
  using namespace steps;
  CsetWorkRecord r;
  if (!StreamReader().get(r).ok()) return;
  std::vector<int32_t> numbers{r.cross};
  for (int32_t k = 0; k < csetRowCount(r.kind, r.count); ++k) {
    CsetNameRecord name;
    StreamReader().get(name);
    numbers.push_back(name.cross);
  }
  std::vector<PlacedCross> placed(1);
  bool ok = false;
  switch (r.kind) {
    case 2: ok = alongLine(r, placed[0]); break;
    case 3: case 4: ok = alongTwoLines(r, placed[0]); break;
    case 5: ok = normalToLine(r, placed[0]); break;
    case 6: ok = parallelToCross(r, placed[0]); break;
    case 7: case 8: placed.clear(); ok = divideLine(r, placed); break;
    case 9: placed.clear(); ok = divideTwoLines(r, placed); break;
    case 10: ok = crossingOfLines(r, placed[0]); break;
    case 11: ok = shiftFromChord(r, placed[0]); break;
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: ok = placeByPointOrAngle(r, placed[0]); break;
    default: ok = alongLine(r, placed[0]); break;
  }
  if (ok) {
    PointTable& pt = engineTables().pointTable;
    const int32_t maxcr = sizeLimits().maxcr;
    for (std::size_t i = 0; i < placed.size() && i < numbers.size(); ++i) {
      const int32_t k = numbers[i];
      if (k < 1 || k > maxcr) continue;
      pt.x(k) = placed[i].x;
      pt.y(k) = placed[i].y;
      pt.angle(k) = placed[i].angle;
    }
  } else {
    crossError(r.cross);
  }
  traceCset(r.cross);
}

}  // namespace qx
