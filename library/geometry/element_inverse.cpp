// ELMINV: the crossing of a cross with one element, solved by the element's
// family and widening.
#include <cmath>

#include "geometry/crossing.h"
#include "geometry/clothoid.h"
#include "geometry/element_loader.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/kernel_util.h"
#include "geometry/offset_curves.h"
#include "geometry/plane.h"
#include "geometry/widened_element.h"
#include "geometry/kernel_tables.h"

namespace qx {
namespace {

// Newton steps on the generic frame walk; the derivative is a central difference
// over this half step of frame parameter.
constexpr double kGenericHalfStep = 1e-6;
constexpr int kGenericNewtonSteps = 20;
// Newton steps on a clothoid's own length (also the bound of the widened searches).
constexpr int kClothoidNewtonSteps = 100;
// A cross direction within this of the local Y axis is moved off it, so that its
// slope in the element's frame stays finite.
constexpr double kSteepTolerance = 1e-10;
// Slack of the window test of the two circle crossings.
constexpr double kWindowSlack = 1e-6;
// The halving search stops when the point lies this close to the cross ...
constexpr double kHalvingTolerance = 1e-6;
// ... and gives up (no crossing) once its step is this small.
constexpr double kHalvingSmallestStep = 1e-12;

// The cross direction in an element's local frame, reduced modulo pi and kept
// off the vertical.
double steadyDirection(double localAngle) {
  const double pi = geo::kPi;
  double t = std::fmod(localAngle, pi);
  if (t < 0.0) t += pi;
  const double half = 0.5 * pi;
  if (std::fabs(t - half) <= kSteepTolerance) t = t < half ? half - 2.0 * kSteepTolerance : half + 2.0 * kSteepTolerance;
  return t;
}

// The loaded element's frame curve walked to frame parameter p: local point,
// direction and the offset-curve length from parameter 0.
void walkCurrentElement(double p, double& x, double& y, double& direction, double& walked) {
  const CurrentElement& ce = kernelTables().current;
  OFFWLK(ce.code, p, ce.radius1, ce.radius2, ce.parameter, ce.widening, compositeCount(), ce.parallelOffset, x, y,
         direction, walked);
}

// The cross as a line in normal form in the loaded element's local frame,
// found from two of its points so that every mirroring of the frame applies.
void localCross(const CrossLine& c, double& a, double& b, double& d) {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  planToCurrent(c.x, c.y, x1, y1);
  planToCurrent(c.x + std::cos(c.angle), c.y + std::sin(c.angle), x2, y2);
  LIN2PT(x1, y1, x2, y2, a, b, d);
}

// Widened elements of the plain families (linear or quartic widening): the
// base length t at which the widened point lies on the cross.
void solveWidenedElement(double u1, double u2, const CrossLine& c, double elementLength, double& length, double& x,
                         double& y, double& direction, int32_t& flag) {
  const CurrentElement& ce = kernelTables().current;
  const int32_t tens = ce.family % 10;
  const bool circle = tens == 2, clothoid = tens >= 3 && tens <= 6;
  const double L = ce.widening.length[0];
  const int32_t type = ce.widening.type[0];
  double a = 0.0, b = 0.0, d = 0.0;
  localCross(c, a, b, d);
  auto distance = [&](double t) {
    double px = 0.0, py = 0.0, pt = 0.0;
    widenedLocalPoint(t, px, py, pt);
    return a * px + b * py + d;
  };

  bool newton = ce.parallelOffset == 0.0;
  if (type == 4 && clothoid) newton = newton && ce.widening.reverse[0] == 0;
  if (type == 1 && (circle || clothoid)) newton = true;

  double t = 0.0;
  bool solved = false;
  if (newton) {
    t = circle && type == 1 ? 0.5 * (u1 + u2) * L : 0.5 * L;
    bool restarted = false;
    int32_t state = 1;
    for (int step = 0; step < kClothoidNewtonSteps && state != 2; ++step) {
      const double df = (distance(t + kGenericHalfStep) - distance(t - kGenericHalfStep)) / (2.0 * kGenericHalfStep);
      state = NEWTST(t, distance(t), df);
      if (clothoid && !restarted) {
        // The same single restart as for the plain clothoid: beyond a quarter
        // turn from its origin the clothoid runs back.
        const double l = t + ce.parameter * ce.parameter / ce.radiusAbs - L;
        if (std::cos(l * l / (2.0 * ce.parameter * ce.parameter)) < 0.0) {
          restarted = true;
          t = L;
          state = 1;
        }
      }
    }
    solved = state == 2;
  } else {
    // Halving search between the element's ends.
    const bool fromEnd = runsFromEnd(ce.family);
    const double atStart = distance(fromEnd ? L : 0.0), atEnd = distance(fromEnd ? 0.0 : L);
    if (atStart != atEnd) {
      const double towardsStart = fromEnd ? 1.0 : -1.0;
      double step = 0.25 * L;
      t = 0.5 * L;
      while (step >= kHalvingSmallestStep) {
        const double f = distance(t);
        if (std::fabs(f) <= kHalvingTolerance) {
          solved = true;
          break;
        }
        const bool sameSign = (f > 0.0) == (atEnd - atStart > 0.0);
        t += (sameSign ? towardsStart : -towardsStart) * step;
        step *= 0.5;
      }
    }
  }
  if (!solved) {
    flag = 1;
    return;
  }

  double widened = 0.0;
  OFFLEN(type, ce.code, ce.widening.reverse[0], t, L, ce.radiusAbs, ce.parameter, ce.widening.start[0],
         ce.widening.change[0], ce.parallelOffset, widened);
  length = runsFromEnd(ce.family) ? elementLength - widened : widened;
  double px = 0.0, py = 0.0, pt = 0.0;
  widenedLocalPoint(t, px, py, pt);
  currentToPlan(px, py, pt, x, y, direction);
}

}  // namespace

void ELMINV(int32_t line, int32_t element, double u1, double u2, int32_t cross, double& length, double& x,
            double& y, double& direction, int32_t& flag) {
  flag = 0;
  const CrossLine c = crossOf(cross);
  ELMGET(line, element);
  const CurrentElement& ce = kernelTables().current;
  const auto& et = kernelTables().elements;
  const double elementLength = et.length(element, line);

  if (generic(ce.family)) {
    // Generic transitions and composite widenings: walk the frame curve and
    // find the frame parameter whose point lies on the cross.
    double lx = 0.0, ly = 0.0, lt = 0.0;
    ELMTRN(ce.code, ce.frameX, ce.frameY, ce.frameAngle, c.x, c.y, c.angle, 1, lx, ly, lt);
    double a = 0.0, b = 0.0, d = 0.0;
    LINPTA(lx, ly, lt, a, b, d);
    auto distance = [&](double p) {
      double px = 0.0, py = 0.0, pt = 0.0;
      offsetWalkPoint(ce.code, p, ce.radius1, ce.radius2, ce.parameter, ce.widening, compositeCount(),
                      ce.parallelOffset, px, py, pt);
      return a * px + b * py + d;
    };
    const double p0 = ce.frameStart, p1 = ce.frameEnd;
    const double lower = std::min(11.0 * p0 - 10.0 * p1, 11.0 * p1 - 10.0 * p0);
    const double upper = std::max(11.0 * p0 - 10.0 * p1, 11.0 * p1 - 10.0 * p0);
    double p = 0.5 * (p0 + p1);
    int32_t state = 1;
    for (int step = 0; step < kGenericNewtonSteps && state != 2; ++step) {
      const double f = distance(p);
      const double df = (distance(p + kGenericHalfStep) - distance(p - kGenericHalfStep)) / (2.0 * kGenericHalfStep);
      state = NEWTST(p, f, df);
      if (p < lower || p > upper) {
        flag = 1;
        return;
      }
    }
    if (state != 2) {
      flag = 1;
      return;
    }
    double px = 0.0, py = 0.0, pt = 0.0, atRoot = 0.0, atStart = 0.0, sx = 0.0, sy = 0.0, st = 0.0;
    walkCurrentElement(p0, sx, sy, st, atStart);
    walkCurrentElement(p, px, py, pt, atRoot);
    length = atRoot - atStart;
    if (runsFromEnd(ce.family)) length = elementLength - length;
    ELMTRN(ce.code, ce.frameX, ce.frameY, ce.frameAngle, px, py, pt, 2, x, y, direction);
    return;
  }

  const int32_t tens = ce.family % 10;
  const bool plain = ce.widening.type[0] == 0;
  if (!plain) {
    solveWidenedElement(u1, u2, c, elementLength, length, x, y, direction, flag);
    return;
  }

  if (tens == 1 || (tens != 2 && (tens < 3 || tens > 6))) {
    // A straight: its start tangent is the element itself.
    const double sx = et.startX(element, line), sy = et.startY(element, line);
    const double sa = et.startAngle(element, line);
    double d = 0.0;
    if (CROSPA(sx, sy, sa, c.x, c.y, c.angle, x, y, d) != 0) {
      flag = 1;
      return;
    }
    length = d;
    direction = sa;
    return;
  }

  if (tens == 2) {
    // A circle in its local frame: centre (0, R) with R the absolute radius.
    const double R = ce.radiusAbs;
    double lx = 0.0, ly = 0.0, lt = 0.0;
    CIRTRN(ce.radius, ce.frameX, ce.frameY, ce.frameAngle, c.x, c.y, c.angle, 1, lx, ly, lt);
    double a = 0.0, b = 0.0, d = 0.0;
    LINPTA(lx, ly, steadyDirection(lt), a, b, d);
    const double D = a * a + b * b;
    const double k = b * R + d;
    const double discriminant = R * R * D - k * k;
    // An arc offset by its own radius has shrunk to a point, which the
    // elements on either side of it hold: they give the crossing there.
    if (discriminant < 0.0 || R == 0.0) {
      flag = 1;
      return;
    }
    const double q = std::sqrt(discriminant);
    // Past its half circle an arc's points lie at angles beyond a half turn
    // from its start, which the angle of the point alone gives as negative.
    auto arcLength = [&](double px, double py) {
      const double s = std::atan2(px, R - py) * R;
      return s < -kWindowSlack ? s + geo::kTwoPi * R : s;
    };
    double px = (q * b - k * a) / D, py = R - (k * b + q * a) / D;
    double s = arcLength(px, py);
    if (s < elementLength * u1 - kWindowSlack || s > elementLength * u2 + kWindowSlack) {
      px = (-q * b - k * a) / D;
      py = R - (k * b - q * a) / D;
      s = arcLength(px, py);
    }
    length = s;
    CIRTRN(ce.radius, ce.frameX, ce.frameY, ce.frameAngle, px, py, s / R, 2, x, y, direction);
    return;
  }

  // A clothoid: Newton steps in the length s from the clothoid origin.
  const double A = ce.parameter;
  const double A2 = A * A;
  double lx = 0.0, ly = 0.0, lt = 0.0;
  ELMTRN(ce.code, ce.frameX, ce.frameY, ce.frameAngle, c.x, c.y, c.angle, 1, lx, ly, lt);
  double a = 0.0, b = 0.0, d = 0.0;
  LINPTA(lx, ly, steadyDirection(lt), a, b, d);
  const double L = ce.widening.length[0];
  const double s0 = A2 / ce.radiusAbs - L;
  double s = s0 + 0.5 * L;
  bool restarted = false;
  int32_t state = 1;
  for (int step = 0; step < kClothoidNewtonSteps && state != 2; ++step) {
    double cx = 0.0, cy = 0.0;
    CLTXY(s, A, cx, cy);
    const double tau = s * s / (2.0 * A2);
    state = NEWTST(s, a * cx + b * cy + d, a * std::cos(tau) + b * std::sin(tau));
    // Beyond a quarter turn the clothoid runs back; one restart from the far
    // end finds the branch the element lies on.
    if (std::cos(s * s / (2.0 * A2)) < 0.0 && !restarted) {
      restarted = true;
      s = s0 + L;
      state = 1;
    }
  }
  if (state != 2) {
    flag = 1;
    return;
  }
  double cx = 0.0, cy = 0.0;
  CLTXY(s, A, cx, cy);
  length = (tens == 4 || tens == 6) ? A2 / ce.radiusAbs - s : s - s0;
  ELMTRN(ce.code, ce.frameX, ce.frameY, ce.frameAngle, cx, cy, s * s / (2.0 * A2), 2, x, y, direction);
}

}  // namespace qx
