// Element chains of independent lines: which points are fixed, how points
// placed by an element length are carried forward and backward, and whether
// the given coordinates agree with the radii and parameters.
#include <cmath>
#include <string>
#include <vector>

#include "geometry/line_builders.h"
#include "geometry/widened_element.h"
#include "geometry/angles.h"
#include "geometry/clothoid.h"
#include "geometry/element_eval.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/widening.h"
#include "base/cp932.h"
#include "geometry/element_loader.h"
#include "geometry/kernel_util.h"
#include "geometry/plane.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {

namespace {

// Flags of a chain point.
constexpr int kLengthAfter = 1;   // the element after the point is placed by length
constexpr int kLengthBefore = 2;  // the element before the point is placed by length
constexpr int kFixed = 4;

// Given coordinates may differ from what the radii and parameter give by less
// than this; differences above kSilentFit are absorbed by scaling the parameter.
constexpr double kChordTolerance = 0.001;
constexpr double kSilentFit = 1e-5;
// An arc's chord must stay this much below its diameter.
constexpr double kDiameterMargin = 1e-6;
// A clothoid end this close to its origin lies at the origin.
constexpr double kOriginLength = 1e-6;

double sign1(double v) { return v < 0.0 ? -1.0 : 1.0; }

std::string errorMark() { return " " + cp932("*** エラー ***  "); }

// Code of a "CLT", cubic or sine element for the local frame of ELMANG and
// CLTSLV: family, tens 5 or 6 by which end is sharper, units by the signs.
int32_t localTransitionCode(int32_t family, double r1, double r2, bool equalIsFive) {
  const bool five = r1 == 0.0 || (r2 != 0.0 && (equalIsFive ? std::abs(r2) <= std::abs(r1)
                                                            : std::abs(r2) < std::abs(r1)));
  const int32_t units = (r1 < 0.0 || r2 < 0.0) ? 2 : 1;
  return family * 100 + (five ? 50 : 60) + units;
}

// Chord of a series clothoid between the points of the two radii on it.
double clothoidChord(double RB, double RE, double A) {
  double xb = 0, yb = 0, xe = 0, ye = 0;
  if (RB != 0.0) CLTXY(A * A / std::abs(RB), A, xb, yb);
  if (RE != 0.0) CLTXY(A * A / std::abs(RE), A, xe, ye);
  return std::hypot(xe - xb, ye - yb);
}

// Chord of a cubic or sine transition: its local end point at abscissa X.
double transitionChord(int32_t code, double RB, double RE, double X) {
  double x = X, y = 0, tx = 0, ty = 0;
  ELMEVL(code, RB, RE, 0.0, X, x, y, tx, ty);
  return std::hypot(x, y);
}

// Directions at the two ends of a clothoid run from curvature length Lb to Le
// whose chord has the direction alpha: the local tangents turned by the
// chord's local azimuth.
void clothoidEndDirections(int32_t local, double A, double Lb, double Le, double alpha, double& startDirection,
                           double& endDirection) {
  double xb = 0, yb = 0, tb = 0, xe = 0, ye = 0, te = 0;
  CLTTAU(local, A, Lb, xb, yb, tb);
  CLTTAU(local, A, Le, xe, ye, te);
  const double gamma = AZIMTH(xb, yb, xe, ye);
  startDirection = alpha - gamma + tb;
  endDirection = alpha - gamma + te;
}

}  // namespace

void ELMANG(double x0, double y0, double x1, double y1, double startRadius, double endRadius,
            double parameter, double& startDirection, double& endDirection, int32_t code,
            double givenLength) {
  const double RB = startRadius, RE = endRadius, A = parameter;
  double alpha = 0.0;
  alpha = AZIMTH(x0, y0, x1, y1);
  const int32_t units = (RB < 0.0 || RE < 0.0) ? 2 : 1;
  if (code < 100) {
    if (RB == 0.0 && RE == 0.0) {
      startDirection = endDirection = alpha;
    } else if (A != 0.0) {
      int32_t tens = 0;
      if (RB == 0.0) tens = 3;
      else if (RE == 0.0) tens = 4;
      else if (std::abs(RB) >= std::abs(RE)) tens = 5;
      else tens = 6;
      const int32_t local = tens * 10 + units;
      const double Lb = RB == 0.0 ? 0.0 : std::abs(A * A / RB);
      const double Le = RE == 0.0 ? 0.0 : std::abs(A * A / RE);
      clothoidEndDirections(local, A, Lb, Le, alpha, startDirection, endDirection);
    } else {
      const double beta = arcHalfAngle(RB, std::hypot(x1 - x0, y1 - y0), givenLength);
      startDirection = alpha - beta;
      endDirection = alpha + beta;
    }
    return;
  }
  if (code < 200) {
    const int32_t local = localTransitionCode(1, RB, RE, true);
    const double Lb = RB == 0.0 ? 0.0 : std::abs(ELMLEN(local, RB, 0.0, A));
    const double Le = RE == 0.0 ? 0.0 : std::abs(ELMLEN(local, 0.0, RE, A));
    clothoidEndDirections(local, A, Lb, Le, alpha, startDirection, endDirection);
    return;
  }
  const int32_t family = code < 300 ? 2 : 3;
  const int32_t local = localTransitionCode(family, RB, RE, false);
  double x = A, y = 0, tx = 0, ty = 0;
  ELMEVL(local, RB, RE, 0.0, A, x, y, tx, ty);
  const double tau = std::atan(ty / tx);
  const double gamma = std::atan(y / x);
  if (std::abs(1.0 / (RE == 0.0 ? 1e30 : RE)) <= std::abs(1.0 / (RB == 0.0 ? 1e30 : RB))) {
    startDirection = alpha - gamma + tau;
    endDirection = alpha - gamma;
  } else {
    startDirection = alpha - gamma;
    endDirection = alpha - gamma + tau;
  }
}

void CLTSLV(int32_t mode, double startRadius, double endRadius, double parameter, double& length,
            int32_t& code, double fixedX, double fixedY, double fixedDirection, double& otherX,
            double& otherY, double& otherDirection) {
  const double pi = geo::kPi;
  const bool backwards = mode == 1;
  const double R1 = backwards ? -endRadius : startRadius;
  const double R2 = backwards ? -startRadius : endRadius;
  const double theta = backwards ? fixedDirection + pi : fixedDirection;
  const double A = parameter;
  double dir = theta;

  // Places a clothoid between the points of lengths L1 and L2 from its origin.
  auto placeClothoid = [&](double L1, double L2, double tau1, double tau2) {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    CLTXY(L1, A, X1, Y1);
    if (std::abs(L2) <= kOriginLength) {
      tau2 = 0.0;
    } else {
      CLTXY(L2, A, X2, Y2);
    }
    const double g = sign1(L2 - L1);
    length = std::abs(L2 - L1);
    const double t = theta - g * tau1;
    double ox = 0, oy = 0;
    ROTTRN(fixedX, fixedY, t, -g * X1, -Y1, ox, oy, 2);
    ROTTRN(ox, oy, t, g * X2, Y2, otherX, otherY, 2);
    dir = theta + g * (tau2 - tau1);
  };

  if (code < 100) {
    if (R1 == 0.0 && R2 == 0.0) {
      ROTTRN(fixedX, fixedY, theta, length, 0.0, otherX, otherY, 2);
    } else if (A == 0.0) {
      const double R = R1 != 0.0 ? R1 : R2;
      const double phi = length / R;
      ROTTRN(fixedX, fixedY, theta, R * std::sin(phi), R * (1.0 - std::cos(phi)), otherX, otherY, 2);
      dir = theta + phi;
    } else {
      const double L1 = R1 == 0.0 ? 0.0 : A * A / R1;
      const double L2 = R2 == 0.0 ? 0.0 : A * A / R2;
      const double tau1 = R1 == 0.0 ? 0.0 : L1 / (2.0 * R1);
      const double tau2 = R2 == 0.0 ? 0.0 : L2 / (2.0 * R2);
      placeClothoid(L1, L2, tau1, tau2);
    }
  } else if (code < 200) {
    const int32_t local = localTransitionCode(1, R1, R2, true);
    const double L1 = R1 == 0.0 ? 0.0 : ELMLEN(local, R1, 0.0, A);
    const double L2 = R2 == 0.0 ? 0.0 : ELMLEN(local, 0.0, R2, A);
    const double tau1 = R1 == 0.0 ? 0.0 : L1 / (2.0 * R1);
    const double tau2 = L2 * L2 / (2.0 * A * A);
    placeClothoid(L1, L2, tau1, tau2);
  } else {
    const int32_t family = code < 300 ? 2 : 3;
    code = localTransitionCode(family, startRadius, endRadius, false);
    double x = A, y = 0, tx = 0, ty = 0;
    ELMEVL(code, R1, R2, 0.0, A, x, y, tx, ty);
    const double tau = std::atan(ty / tx);
    if ((code % 100) / 10 == 5) {
      ROTTRN(fixedX, fixedY, theta, x, y, otherX, otherY, 2);
      dir = theta + tau;
    } else {
      ROTTRN(fixedX, fixedY, theta - tau, -x, -y, otherX, otherY, 2);
      dir = theta - tau;
    }
  }
  otherDirection = backwards ? dir - pi : dir;
}

void ELMCHN(int32_t line, int32_t& status) {
  ElementTable& et = kernelTables().elements;
  const double noValue = geo::kNoValue;
  const int32_t n = kernelTables().lines.elementCount(line);
  status = 0;

  std::vector<double> px(n + 1), py(n + 1), pdir(n + 1, 0.0);
  std::vector<int> flags(n + 1, 0);
  px[0] = et.startX(1, line);
  py[0] = et.startY(1, line);
  pdir[0] = et.startAngle(1, line);
  for (int32_t e = 1; e <= n; ++e) {
    px[e] = et.endX(e, line);
    py[e] = et.endY(e, line);
    if (et.length(e, line) != 0.0) {
      flags[e - 1] |= kLengthAfter;
      flags[e] |= kLengthBefore;
    }
  }
  auto isFixed = [&](int p) { return (flags[p] & kFixed) != 0; };
  for (int p = 0; p <= n; ++p) {
    const bool given = px[p] != noValue && !(px[p] == 0.0 && py[p] == 0.0);
    const bool zeroAlone = px[p] == 0.0 && py[p] == 0.0 && (flags[p] & (kLengthAfter | kLengthBefore)) == 0;
    if (given || zeroAlone) flags[p] |= kFixed;
  }

  // A run of elements placed by length with no fixed point is anchored at its
  // first point (or its last) when that has coordinates, so that a chain may
  // start at a given (0, 0).
  int runStart = -1;
  for (int p = 0; p <= n; ++p) {
    const int f = flags[p] & (kLengthAfter | kLengthBefore);
    if (f == kLengthAfter || (runStart < 0 && (f & kLengthAfter))) runStart = p;
    if (f == kLengthBefore && runStart >= 0) {
      bool anyFixed = false;
      for (int q = runStart; q <= p; ++q) anyFixed = anyFixed || isFixed(q);
      if (!anyFixed) {
        if (px[runStart] != noValue) flags[runStart] |= kFixed;
        else if (px[p] != noValue) flags[p] |= kFixed;
      }
      runStart = -1;
    }
  }

  for (int32_t e = 1; e <= n; ++e) {
    if (isFixed(e - 1) && isFixed(e)) {
      ELMANG(px[e - 1], py[e - 1], px[e], py[e], et.radiusStart(e, line), et.radiusEnd(e, line),
             et.parameter(e, line), pdir[e - 1], pdir[e], et.code(e, line), et.length(e, line));
    }
  }
  for (int32_t e = 1; e <= n; ++e) {
    if (!isFixed(e) && (flags[e] & kLengthBefore) && isFixed(e - 1)) {
      CLTSLV(2, et.radiusStart(e, line), et.radiusEnd(e, line), et.parameter(e, line), et.length(e, line),
             et.code(e, line), px[e - 1], py[e - 1], pdir[e - 1], px[e], py[e], pdir[e]);
      flags[e] |= kFixed;
    }
  }
  for (int32_t e = n; e >= 1; --e) {
    if (!isFixed(e - 1) && isFixed(e) && (flags[e] & kLengthBefore)) {
      CLTSLV(1, et.radiusStart(e, line), et.radiusEnd(e, line), et.parameter(e, line), et.length(e, line),
             et.code(e, line), px[e], py[e], pdir[e], px[e - 1], py[e - 1], pdir[e - 1]);
      flags[e - 1] |= kFixed;
    }
  }

  for (int p = 0; p <= n; ++p) {
    if (!isFixed(p)) {
      listLine((fixcol::Writer("(A,A,I5,A)") << errorMark() << cp932("番号") << p
                                            << cp932(" の座標を定義して下さい"))
                   .str());
      status = -1;
      continue;
    }
    if (p == 0 || !isFixed(p - 1)) continue;
    const double d = std::hypot(px[p] - px[p - 1], py[p] - py[p - 1]);
    const int32_t code = et.code(p, line);
    const double RB = et.radiusStart(p, line), RE = et.radiusEnd(p, line);
    if (code == 20) {
      if (2.0 * std::abs(RB) - kDiameterMargin < d && !arcHeldByItsLength(RB, d, et.length(p, line))) {
        listLine((fixcol::Writer("(A,A,I5,A,A,F15.6,3X,A,F15.6)")
                     << errorMark() << cp932("番号") << p
                     << cp932(" の円要素は始終点距離が直径を超えています  ") << cp932("始終点距離；") << d
                     << cp932("直径；") << 2.0 * std::abs(RB))
                     .str());
        status = -1;
      }
    } else if (code == 30 || (code >= 201 && code <= 399)) {
      const bool clothoid = code == 30;
      double& param = et.parameter(p, line);
      const double chord = clothoid ? clothoidChord(RB, RE, param) : transitionChord(code, RB, RE, param);
      const double diff = std::abs(chord - d);
      // Given ends that coincide (or all but) leave no parameter to fit the
      // chord to: scaled to one of no length, the element would turn by
      // 0 / 0 (a clothoid's A squared, a transition's tangent length), and
      // its line and every line widened over it would have no point that
      // is a number. It disagrees with its coordinates as a longer chord does.
      const bool fitting = diff > kSilentFit && chord != 0.0;
      const double fitted = !fitting ? param : clothoid ? param * std::sqrt(d / chord) : param * (d / chord);
      if (diff >= kChordTolerance || (fitting && (clothoid ? fitted * fitted : fitted) == 0.0)) {
        listLine((fixcol::Writer("(A,A,I3,A,A,F15.6,1X,A,F15.6)")
                     << errorMark() << cp932("番号") << p
                     << cp932(clothoid ? " のクロソイド要素の座標は不正確です  " : " の要素の座標は不正確です  ")
                     << cp932("入力座標による距離；") << d << cp932("半径パラメータによる距離；") << chord)
                     .str());
        status = -1;
      } else if (fitting) {
        // A clothoid's chord grows with A squared, a cubic or sine
        // transition's with its tangent length.
        param = fitted;
      }
    }
  }

  for (int p = 0; p <= n; ++p) {
    if (!isFixed(p)) continue;
    if (p < n) {
      et.startX(p + 1, line) = px[p];
      et.startY(p + 1, line) = py[p];
    }
    if (p > 0) {
      et.endX(p, line) = px[p];
      et.endY(p, line) = py[p];
    }
  }
}

}  // namespace qx
