/*
 * Computes points, lines and arcs in the plane without keeping any state: results go out through
 * reference parameters, and a return code tells where a case has no answer. CIR3PT builds two
 * bisectors from LIN2PT and crosses them with SOLV2, PERFT first scales its line with VNORM3, and
 * CROSPA and SOLV2 share one threshold for parallel lines. NARROW does a single step, so its
 * caller repeats it and carries the interval between calls.
 */
#include "geometry/plane.h"

#include <cmath>

#include "geometry/frame.h"
#include "geometry/kernel_constants.h"

namespace qx {
namespace {

// Determinants at or below this count as parallel lines.
constexpr double kParallel = 1e-10;
// NARROW stops when the interval is this narrow.
constexpr double kNarrowEnough = 1e-5;
constexpr double kNarrowFraction = 0.1;

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

// The normal is the direction from point 1 to point 2 turned left, so a x + b y + c is positive on
// the left. From (0, 3) to (4, 3) the line is a = 0, b = 1, c = -3.
void LIN2PT(double x1, double y1, double x2, double y2, double& a, double& b, double& c) {
  a = y1 - y2;
  b = x2 - x1;
  const double d = std::sqrt(a * a + b * b);
  if (d != 0.0) {
    a /= d;
    b /= d;
  }
  c = -((x1 + x2) * a + (y1 + y2) * b) / 2.0;
}

int32_t SOLV2(double a1, double b1, double c1, double a2, double b2, double c2, double& X, double& Y) {
  const double det = a1 * b2 - a2 * b1;
  // The determinant grows with the length of both normals; it is the sine of the angle between the
  // lines only for unit normals, as CIR3PT passes.
  if (std::abs(det) <= kParallel) return 1;
  X = (c2 * b1 - c1 * b2) / det;
  Y = (c1 * a2 - c2 * a1) / det;
  return 0;
}

int32_t CROSPA(double x1, double y1, double t1, double x2, double y2, double t2, double& X, double& Y,
               double& distance) {
  double a1, b1, c1, a2, b2, c2;
  LINPTA(x1, y1, t1, a1, b1, c1);
  LINPTA(x2, y2, t2, a2, b2, c2);
  // Equals sin(t2 - t1), so opposite directions count as parallel too.
  const double det = std::cos(t2) * (-std::sin(t1)) - std::cos(t1) * (-std::sin(t2));
  if (std::abs(det) <= kParallel) return 1;
  X = (c2 * b1 - c1 * b2) / det;
  Y = (c1 * a2 - c2 * a1) / det;
  distance = std::cos(t1) * (X - x1) + std::sin(t1) * (Y - y1);
  return 0;
}

void VNORM3(double a, double b, double c, double& na, double& nb, double& nc) {
  const double d = std::sqrt(a * a + b * b);
  if (d == 0.0) {
    na = a;
    nb = b;
    nc = c;
    return;
  }
  na = a / d;
  nb = b / d;
  nc = c / d;
}

void PERFT(double a, double b, double c, double x, double y, double& X, double& Y) {
  // VNORM3 takes its inputs by value, so the results may overwrite them.
  VNORM3(a, b, c, a, b, c);
  const double d = a * x + b * y + c;
  X = x - a * d;
  Y = y - b * d;
}

int32_t CIR3PT(double x1, double y1, double x2, double y2, double x3, double y3, double e1, double e2,
               ArcThroughPoints& arc) {
  // Centre: crossing of the perpendicular bisectors of P1P2 and P2P3.
  double a, b, c;
  LIN2PT(x1, y1, x2, y2, a, b, c);
  const double bis1a = b, bis1b = -a, bis1c = -(b * (x1 + x2) - a * (y1 + y2)) / 2.0;
  LIN2PT(x2, y2, x3, y3, a, b, c);
  const double bis2a = b, bis2b = -a, bis2c = -(b * (x2 + x3) - a * (y2 + y3)) / 2.0;
  double mx = 0.0, my = 0.0;
  // Two coincident points also end here: their bisector is all zeros, or both bisectors are the
  // same line.
  if (SOLV2(bis1a, bis1b, bis1c, bis2a, bis2b, bis2c, mx, my) != 0) return kArcNone;

  const double w1x = x1 - mx, w1y = y1 - my, w2x = x2 - mx, w2y = y2 - my, w3x = x3 - mx, w3y = y3 - my;
  double alpha1 = std::atan2(cross(w1x, w1y, w2x, w2y), w1x * w2x + w1y * w2y);
  double alpha2 = std::atan2(cross(w2x, w2y, w3x, w3y), w2x * w3x + w2y * w3y);
  // Both turns must go the same way: the larger one goes round the other side.
  if (alpha1 * alpha2 < 0.0) {
    if (std::abs(alpha1) > std::abs(alpha2)) {
      // atan2 gives turns within a half circle, so true turns of 200 and 100 degrees arrive as
      // -160 and 100; adding a full turn restores 200.
      alpha1 += std::copysign(geo::kTwoPi, alpha2);
    } else {
      alpha2 += std::copysign(geo::kTwoPi, alpha1);
    }
  }
  const double r = std::hypot(w2x, w2y);
  const double R = (alpha1 + alpha2 < 0.0) ? -r : r;
  // R carries the sign of the turn, so e1 / R steps backwards along the arc for either sense.
  const double startAngle = std::atan2(w1y, w1x) - e1 / R;
  const double endAngle = std::atan2(w3y, w3x) + e2 / R;
  arc.startX = mx + r * std::cos(startAngle);
  arc.startY = my + r * std::sin(startAngle);
  arc.endX = mx + r * std::cos(endAngle);
  arc.endY = my + r * std::sin(endAngle);
  arc.centreX = mx;
  arc.centreY = my;
  arc.radius = R;
  arc.totalAngle = alpha1 + e1 / R + alpha2 + e2 / R;
  if (std::abs(alpha1 + e1 / R) > geo::kPi || std::abs(alpha2 + e2 / R) > geo::kPi) return kArcOverHalfCircle;
  return kArcFound;
}

void CIRTRN(double R, double X0, double Y0, double theta, double x, double y, double t, int32_t mode,
            double& X, double& Y, double& direction) {
  const double sign = R < 0.0 ? -1.0 : 1.0;
  if (mode == 2) {
    ROTTRN(X0, Y0, theta, x, sign * y, X, Y, 2);
    direction = theta + sign * t;
    return;
  }
  // Undoes mode 2 in reverse order: rotate first, then mirror.
  ROTTRN(X0, Y0, theta, x, y, X, Y, 1);
  Y *= sign;
  direction = (t - theta) * sign;
}

int32_t NARROW(double& p, double& q, double r, double s) {
  if (std::abs(q - p) <= kNarrowEnough) return 3;
  // Keeps nine tenths of the interval per call; a width of 1 needs 110 steps.
  const double step = (q - p) * kNarrowFraction;
  if (r <= s) {
    q -= step;
    return 2;
  }
  p += step;
  return 1;
}

void SIDPNT(double x, double y, double t, int32_t side, double d, double h, double& X, double& Y) {
  const double bx = x + d * std::cos(t), by = y + d * std::sin(t);
  // The unit direction from the two points; at d = 0 the direction itself.
  const double ux = d != 0.0 ? (bx - x) / d : std::cos(t);
  // Dividing by the signed d keeps the direction along t for negative d, so left and right do not
  // swap.
  const double uy = d != 0.0 ? (by - y) / d : std::sin(t);
  if (side == 2) {
    X = bx + uy * h;
    Y = by - ux * h;
  } else {
    X = bx - uy * h;
    Y = by + ux * h;
  }
}

}  // namespace qx
