#include "geometry/divisions.h"

#include <algorithm>
#include <cmath>

#include "geometry/frame.h"
#include "geometry/kernel_constants.h"

namespace qx {
namespace {

// A chord shorter than this has no direction: one division.
constexpr double kShortestChord = 1e-30;
// More divisions than this only come from lengths or tolerances no road has
// (a 1000 km element at a 0.01 mm deviation stays below it); the count is
// held there so that a caller's loop stays finite and the conversion to an
// integer defined.
constexpr double kDivisionLimit = 1e7;

int32_t countOf(double pieces, int32_t least) {
  if (!(pieces >= least)) return least;  // also NaN
  if (pieces > kDivisionLimit) return int32_t(kDivisionLimit);
  return int32_t(pieces);
}

}  // namespace

int32_t DIVCNT(double x1, double y1, double t1, double x2, double y2, double t2, double L, int32_t mode,
               double tol) {
  if (mode == 1) {
    double a1, b1, c1, a2, b2, c2;
    LINPTA(x1, y1, t1, a1, b1, c1);
    LINPTA(x2, y2, t2, a2, b2, c2);
    const double turn = std::atan2(a1 * b2 - a2 * b1, a1 * a2 + b1 * b2);
    return countOf(std::abs(turn) / geo::kDegree / tol + 0.5, 1);
  }
  const double chord = std::hypot(x2 - x1, y2 - y1);
  if (chord <= kShortestChord) return 1;
  // Radius of the circle that leaves the chord's ends with the two tangent
  // directions; the smaller root of its quadratic is the tighter bend.
  const double tk = std::atan2(y2 - y1, x2 - x1);
  const double p = std::cos(t2 - t1) - 1.0;
  const double q = std::sin(t1 - tk) + std::sin(t2 - tk);
  const double disc = q * q - 2.0 * p;
  double r = geo::kInfiniteRadius;
  if (disc >= 0.0) {
    const double root = std::sqrt(disc);
    const double den1 = -q + root, den2 = -q - root;
    const double r1 = std::abs(den1) <= kShortestChord ? geo::kInfiniteRadius : chord / den1;
    const double r2 = std::abs(den2) <= kShortestChord ? geo::kInfiniteRadius : chord / den2;
    r = std::min(std::abs(r1), std::abs(r2));
  }
  if (r >= geo::kInfiniteRadius) return 1;
  // The arc whose chord deviates by tol from a circle of radius r.
  const double u = 1.0 - std::abs(tol / r);
  double step = geo::kInfiniteRadius;
  if (u > 0.0) {
    step = 2.0 * r * std::acos(u);
    if (step <= kShortestChord) step = geo::kInfiniteRadius;
  }
  return countOf(L / step + 0.5, 3);
}

}  // namespace qx
