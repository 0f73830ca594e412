// The girder camber: a curve along the bridge axis through the camber
// conditions (a cross and the correction thickness there), a parabola with
// its vertex on the axis line or a circle touching it, and its value at any
// point once the skew of the reference crosses is taken out.
#include <algorithm>
#include <cmath>

#include "bridge/leveling.h"
#include "geometry/angles.h"
#include "geometry/leveling_kernels.h"
#include "geometry/plane.h"
#include "steps/step_support.h"
#include "engine/engine_tables.h"
#include "base/message_hook.h"

namespace qx {
namespace {

// Positions in PlaneArea.camber.
enum CamberField { kS1 = 1, kAlpha1, kAlpha2, kLength, kXc, kYc, kRadius, kA2, kA1, kA0 };

constexpr int32_t kFormulaNone = 0;
constexpr int32_t kFormulaParabola = 1;
constexpr int32_t kFormulaCircle = 2;
// Two crossings (or two values) closer than this count as one.
constexpr double kSameTolerance = 1e-6;
// Relative size of a skew-map divisor that counts as 0: the cotangents of the
// skew angles carry rounding of about 1e-16 each.
constexpr double kSkewDivisorTolerance = 1e-9;

// The fixing point and direction of the cross at a print-cross position.
bool crossAt(int32_t position, steps::CrossPoint& cross) {
  const PrintSelection& ps = engineTables().printSelection;
  if (position < 1 || position > ps.crossCount) return false;
  const int32_t number = ps.cross(position);
  if (!steps::validCross(number) || number < 1) return false;
  cross = steps::crossPoint(number);
  return true;
}

// Distance along the bridge axis from its origin to where the cross at a
// print-cross position meets it; false when they are parallel.
bool axisCrossing(const PlaneArea& pa, int32_t position, double& distance, double* crossAngle = nullptr) {
  steps::CrossPoint cross;
  if (!crossAt(position, cross)) return false;
  double x = 0.0, y = 0.0;
  if (CROSPA(pa.x0, pa.y0, pa.angle, cross.x, cross.y, cross.angle, x, y, distance) != 0) return false;
  if (crossAngle) *crossAngle = cross.angle;
  return true;
}

// Skew of a reference cross against the axis, in [0, pi].
double skewAngle(const PlaneArea& pa, double crossAngle) {
  double alpha = crossAngle - pa.angle;
  if (pa.sign < 0) alpha = -alpha;
  alpha = ANGNRM(alpha);
  if (alpha > M_PI) alpha -= M_PI;
  return alpha;
}

int32_t camberFail(const char* message) {
  warningBox(message);
  return -1;
}

// Two conditions: the parabola with its vertex value 0, or the circle
// touching y = 0, through (x1, y1) and (x2, y2).
int32_t twoPointCurve(PlaneArea& pa, double x1, double y1, double x2, double y2) {
  if (std::abs(x1 - x2) < kSameTolerance) return camberFail("キャンバ設定条件X1=X2となってます。");
  if (y1 * y2 < 0.0) return camberFail("キャンバ設定条件Y1,Y2の符号が一致しません。");
  if (pa.conditions.camberFormula == kFormulaParabola) {
    const double sigma = (y1 < 0.0 || y2 < 0.0) ? -1.0 : 1.0;
    const double q = std::sqrt(4.0 * y1 * y2);
    const double d2 = (x1 - x2) * (x1 - x2);
    pa.camber(kA2) = (y1 + y2 + sigma * q) / d2;
    pa.camber(kA1) = (-2.0 * x1 * y2 - 2.0 * x2 * y1 - (x1 + x2) * sigma * q) / d2;
    pa.camber(kA0) = (x1 * x1 * y2 + x2 * x2 * y1 + sigma * x1 * x2 * q) / d2;
    return 0;
  }
  double xc = 0.0, R = 0.0;
  if (std::abs(y1 - y2) < kSameTolerance) {
    const double h = (y1 + y2) / 2.0;
    if (std::abs(h) < kSameTolerance) return camberFail("キャンバ設定条件Y1=Y2=0となっています。");
    const double d = x2 - x1;
    xc = (x1 + x2) / 2.0;
    R = h / 2.0 + d * d / (8.0 * h);
  } else {
    const double d = x2 - x1, e = y2 - y1;
    const double D = d * d + e * e;
    const double sigma = d >= 0.0 ? 1.0 : -1.0;
    const double q = std::sqrt(D * y1 * y2);
    xc = (x1 * y2 - x2 * y1 - sigma * q) / e;
    R = ((y1 + y2) * D + 2.0 * sigma * d * q) / (2.0 * e * e);
  }
  pa.camber(kXc) = xc;
  pa.camber(kYc) = R;
  pa.camber(kRadius) = -R;
  return 0;
}

int32_t threePointCurve(PlaneArea& pa, const double x[3], const double y[3]) {
  if (pa.conditions.camberFormula == kFormulaParabola) {
    // Rows (x^2, x, 1) stored by columns.
    double m[9], b[3] = {y[0], y[1], y[2]}, work[3];
    int32_t permutation[3];
    for (int i = 0; i < 3; ++i) {
      m[i] = x[i] * x[i];
      m[3 + i] = x[i];
      m[6 + i] = 1.0;
    }
    if (LSSOLV(m, 3, 3, b, 1, work, permutation) != 0) return camberFail("３条件を満たす放物線は無いか、複数あります。");
    pa.camber(kA2) = b[0];
    pa.camber(kA1) = b[1];
    pa.camber(kA0) = b[2];
    return 0;
  }
  const double twiceArea = x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1]);
  if (std::abs(twiceArea) <= kSameTolerance) return camberFail("３条件を満たす円曲線はありません。");
  const double s0 = x[0] * x[0] + y[0] * y[0], s1 = x[1] * x[1] + y[1] * y[1], s2 = x[2] * x[2] + y[2] * y[2];
  const double xc = (s0 * (y[1] - y[2]) + s1 * (y[2] - y[0]) + s2 * (y[0] - y[1])) / (2.0 * twiceArea);
  const double yc = (s0 * (x[2] - x[1]) + s1 * (x[0] - x[2]) + s2 * (x[1] - x[0])) / (2.0 * twiceArea);
  pa.camber(kXc) = xc;
  pa.camber(kYc) = yc;
  pa.camber(kRadius) = std::hypot(x[0] - xc, y[0] - yc);
  return 0;
}

}  // namespace

int32_t CMBSET() {
  PlaneArea& pa = engineTables().planeArea;
  const PlaneConditions& c = pa.conditions;
  if (c.camberFormula == kFormulaNone) return 0;

  // The conditions used: one value stands at both ends of judgement range 1.
  int32_t used = 0;
  int32_t crosses[3] = {c.camberCross[0], c.camberCross[1], c.camberCross[2]};
  double values[3] = {c.camberValue[0], c.camberValue[1], c.camberValue[2]};
  if (c.camberCount == 1) {
    used = 2;
    crosses[0] = c.rangeCross[0][0];
    crosses[1] = c.rangeCross[0][1];
    values[1] = values[0];
  } else if (c.camberCount == 2 || c.camberCount == 3) {
    used = c.camberCount;
  } else {
    return camberFail("キャンバ設定条件数が不正です。");
  }

  // Reference crosses: they fix the skew of the camber coordinate.
  const int32_t reference[2] = {used == 2 ? crosses[0] : c.rangeCross[0][0],
                                used == 2 ? crosses[1] : c.rangeCross[0][1]};
  double distance[2] = {0.0, 0.0}, angle[2] = {0.0, 0.0};
  for (int n = 0; n < 2; ++n)
    if (!axisCrossing(pa, reference[n], distance[n], &angle[n])) return camberFail("キャンバ設定クロスが桁方向と平行です。");
  const double length = distance[1] - distance[0];
  if (std::abs(length) < kSameTolerance) return camberFail("キャンバ設定条件クロスが近すぎます。");

  double x[3] = {0.0, 0.0, 0.0}, y[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < used; ++i) {
    if (!axisCrossing(pa, crosses[i], x[i])) return camberFail("キャンバ設定条件クロスが桁方向と平行です。");
    y[i] = -values[i];  // a positive correction puts the girder top below the surface
  }
  const int32_t status = used == 2 ? twoPointCurve(pa, x[0], y[0], x[1], y[1]) : threePointCurve(pa, x, y);
  if (status != 0) return status;
  pa.camber(kS1) = distance[0];
  pa.camber(kAlpha1) = skewAngle(pa, angle[0]);
  pa.camber(kAlpha2) = skewAngle(pa, angle[1]);
  pa.camber(kLength) = length;
  return 0;
}

double CMBVAL(double X, double Y, int32_t& flag) {
  const PlaneArea& pa = engineTables().planeArea;
  flag = 0;
  const int32_t formula = pa.conditions.camberFormula;
  if (formula == kFormulaNone) return 0.0;
  if (formula != kFormulaParabola && formula != kFormulaCircle) {
    flag = -1;
    return 0.0;
  }
  const double c = std::cos(pa.angle), s = std::sin(pa.angle);
  const double u = (X - pa.x0) * c + (Y - pa.y0) * s;
  const double v = pa.sign * (-(X - pa.x0) * s + (Y - pa.y0) * c);

  // Position along the axis with the skew taken out: on the axis x = u, on
  // the reference crosses s1 and s1 + L, the skew changing linearly between.
  const double s1 = pa.camber(kS1), L = pa.camber(kLength);
  const double k1 = std::tan(M_PI / 2.0 - pa.camber(kAlpha1));
  const double k2 = std::tan(M_PI / 2.0 - pa.camber(kAlpha2));
  // Where the two skews meet (the divisor vanishes, to rounding) the map has
  // no value: the point is taken at its own u.
  const double divisor = L + v * (k2 - k1);
  const double x = std::abs(divisor) > kSkewDivisorTolerance * std::max(std::abs(L), 1.0)
                       ? s1 + L * (u - s1 - v * k1) / divisor
                       : u;

  if (formula == kFormulaParabola) return (pa.camber(kA2) * x + pa.camber(kA1)) * x + pa.camber(kA0);
  const double xc = pa.camber(kXc), yc = pa.camber(kYc), r = pa.camber(kRadius);
  // Beyond the circle there is no arc: the point gets the centre ordinate's
  // side of the circle's widest point.
  double rho = 0.0;
  if (std::abs(x - xc) <= std::abs(r)) {
    rho = std::sqrt(r * r - (x - xc) * (x - xc));
  } else {
    flag = -1;
  }
  return yc < 0.0 ? yc + rho : yc - rho;
}

}  // namespace qx
