// YGSET setting types 21 to 27: a cross from two points, a perpendicular, a
// station, a chord length or an angle.
#include <cmath>

#include "geometry/angles.h"
#include "geometry/kernel_constants.h"
#include "geometry/station.h"
#include "steps/cross_builders.h"

namespace qx::steps {
namespace {

using geo::kHalfPi;

// Rounds of the chord search of type 24 and the closeness that ends it.
constexpr int kChordRounds = 20;
constexpr double kChordTolerance = 1e-8;

double pointDirectionOr(const CsetWorkRecord& r, double direction) {
  return r.cross3 != 0 ? crossPoint(r.cross3).angle : direction;
}

// Type 21: where L1 meets the straight through (r1, r2) and (r3, r4).
bool twoPoints(const CsetWorkRecord& r, PlacedCross& out) {
  const double t = AZIMTH(r.r1, r.r2, r.r3, r.r4);
  setCut(r.r1, r.r2, t);
  const LinePoint p = crossingOf(r.line1, -1);
  if (!found(p, "L1")) return false;
  out = {p.x, p.y, pointDirectionOr(r, t)};
  return true;
}

// Type 22: the foot of the perpendicular from (r1, r2) on L1.
bool perpendicular(const CsetWorkRecord& r, PlacedCross& out) {
  const LinePoint f = footOn(r.line1, r.r1, r.r2);
  if (!found(f, "L1")) return false;
  out = {f.x, f.y, turned(pointDirectionOr(r, f.direction + kHalfPi), DMSRAD(r.r3))};
  return true;
}

// Type 23: the point of L1 at station r1 + r2 of its station line.
bool station(const CsetWorkRecord& r, PlacedCross& out) {
  const int32_t entry = validLine(r.line1) ? stationLineOf(r.line1) : 0;
  if (entry == 0) return false;
  double length = 0.0, number = r.r1, remainder = r.r2;
  if (!LENSTA(entry, length, number, remainder, kStationToLength)) return false;
  const LinePoint p = atLength(r.line1, length);
  if (!found(p, "L1")) return false;
  out = {p.x, p.y, turned(pointDirectionOr(r, p.direction + kHalfPi), DMSRAD(r.r3))};
  return true;
}

// Type 24: the point of L1 at chord V1 from its crossing with C1, towards C2.
bool chord(const CsetWorkRecord& r, PlacedCross& out) {
  const LinePoint p = crossingOf(r.line1, r.cross1);
  if (!found(p, "L1")) return false;
  double c = r.value1;
  if (r.cross2 != 0) {
    const LinePoint p2 = crossingOf(r.line1, r.cross2);
    if (!found(p2, "L1")) return false;
    if (p2.length < p.length) c = -c;
  }
  double delta = c;
  for (int round = 1; round <= kChordRounds; ++round) {
    const LinePoint q = atLength(r.line1, p.length + delta);
    if (!found(q, "L1")) return false;
    const double k = std::copysign(distance(p.x, p.y, q.x, q.y), delta < 0.0 ? -1.0 : 1.0);
    if (std::abs(c - k) <= kChordTolerance) {
      out = {q.x, q.y, pointDirectionOr(r, crossPoint(r.cross1).angle)};
      return true;
    }
    delta += c - k;
  }
  return false;
}

}  // namespace

bool placeByPointOrAngle(const CsetWorkRecord& r, PlacedCross& out) {
  switch (r.kind) {
    case 21: return twoPoints(r, out);
    case 22: return perpendicular(r, out);
    case 23: return station(r, out);
    case 24: return chord(r, out);
    default: break;
  }
  // Types 25 to 27 stand at the crossing of L1 and C1.
  const LinePoint p = crossingOf(r.line1, r.cross1);
  if (!found(p, "L1")) return false;
  const double angle = DMSRAD(r.value1);
  switch (r.kind) {
    case 25: out = {p.x, p.y, turned(p.direction, angle)}; return true;
    case 26: out = {p.x, p.y, mathAxes() ? angle : -angle}; return true;
    default:
      if (r.cross3 == 0) return false;
      out = {p.x, p.y, crossPoint(r.cross3).angle};
      return true;
  }
}

}  // namespace qx::steps
