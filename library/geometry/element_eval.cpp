#include "geometry/element_eval.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/clothoid.h"
#include "geometry/divisions.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/offset_curves.h"

namespace qx {
namespace {

// Radii whose sum is below this count as opposite and equal: the mean
// curvature term of the sine transition is then taken as 0 (E = 1e30).
constexpr double kOppositeRadii = 1e-10;
// Simpson panels of ELMLEN: chord deviation 0.01, a single-precision constant.
constexpr double kLengthTolerance = double(0.01f);
// TRNLEN: iterations, the tolerance that ends them, and the one that still
// accepts the last value.
constexpr int kLengthIterations = 20;
constexpr double kLengthConverged = 1e-7;
constexpr double kLengthAccepted = 1e-5;

bool isCurvatureForm(int32_t code) { return code >= 201 && code <= 399; }

// Coefficients of the Fresnel integrals as power series in T = t^2:
// C(n) = (-1)^n / ((2n)! (4n+1)) for x and S(n) = (-1)^n / ((2n+1)! (4n+3)) for y / t.
constexpr int kFresnelTerms = 8;  // n = 0 to 7: t^14 in the cosine, t^15 in the sine series
constexpr double factorial(int n) { return n <= 1 ? 1.0 : n * factorial(n - 1); }
constexpr double fresnelCos(int n) { return (n % 2 ? -1.0 : 1.0) / (factorial(2 * n) * (4 * n + 1)); }
constexpr double fresnelSin(int n) { return (n % 2 ? -1.0 : 1.0) / (factorial(2 * n + 1) * (4 * n + 3)); }
// The tangent of the integrated clothoid uses the same eight terms of the
// cosine and sine series (1/(2n)! and 1/(2n+1)!), not the exact functions:
// results stored from this evaluation follow the truncated series (3e-9 off
// at t = 2 rad).
constexpr double cosineTerm(int n) { return (n % 2 ? -1.0 : 1.0) / factorial(2 * n); }
constexpr double sineTerm(int n) { return (n % 2 ? -1.0 : 1.0) / factorial(2 * n + 1); }
// The four coefficient tables, worked out by the compiler.
using Coefficients = std::array<double, kFresnelTerms>;
constexpr Coefficients coefficients(double (*term)(int)) {
  Coefficients c{};
  for (int n = 0; n < kFresnelTerms; ++n) c[std::size_t(n)] = term(n);
  return c;
}
constexpr Coefficients kPointCos = coefficients(fresnelCos), kPointSin = coefficients(fresnelSin);
constexpr Coefficients kTangentCos = coefficients(cosineTerm), kTangentSin = coefficients(sineTerm);

// The eight terms stay within 6e-10 of the length of the exact point up to
// K / P = 2.1 (a tangent angle of 2.2 rad); beyond it they part from the
// clothoid quickly, and the point is integrated numerically instead, the
// tangent taken from cos t and sin t.
constexpr double kIntegratedSeriesLimit = 2.1;

// A series of the eight terms in T by Horner's rule, from its last term.
double series(const Coefficients& terms, double T) {
  double sum = terms[kFresnelTerms - 1];
  for (std::size_t n = kFresnelTerms - 1; n-- > 0;) sum = sum * T + terms[n];
  return sum;
}

// The point of the clothoid by integration: curve length K from the
// clothoid's origin, parameter P. The eight terms reach 1e-10 relative at a
// tangent angle of 2 rad.
void clothoidPointByIntegration(double K, double P, double& x, double& y) {
  const double g = 1.0 / (2.0 * P * P);
  const double t = g * K * K;
  if (std::abs(K / P) > kIntegratedSeriesLimit) {
    clothoidByQuadrature(K, P, x, y);
    return;
  }
  const double T = t * t;
  x = K * series(kPointCos, T);
  y = K * t * series(kPointSin, T);
}

// The clothoid by integration with its derivatives.
void clothoidByIntegration(double K, double P, CurvePoint& out) {
  clothoidPointByIntegration(K, P, out.x, out.y);
  const double g = 1.0 / (2.0 * P * P);
  const double t = g * K * K;
  if (std::abs(K / P) > kIntegratedSeriesLimit) {
    out.dx = std::cos(t);
    out.dy = std::sin(t);
  } else {
    const double T = t * t;
    out.dx = series(kTangentCos, T);
    out.dy = series(kTangentSin, T) * t;
  }
  out.ddx = -2.0 * g * K * out.dy;
  out.ddy = 2.0 * g * K * out.dx;
}

void straightAt(double s, CurvePoint& out) { out = CurvePoint{s, 0.0, 1.0, 0.0, 0.0, 0.0}; }

}  // namespace

double INVRAD(double R) { return R == 0.0 ? 0.0 : 1.0 / R; }

double finiteRadius(double R) {
  if (std::abs(R) >= geo::kZeroRadius) return R;
  return std::signbit(R) ? -geo::kInfiniteRadius : geo::kInfiniteRadius;
}

int32_t transitionInputError(int32_t code, double R1, double R2) {
  if (!isCurvatureForm(code)) return 0;
  // Both forms in which the routines take the curvatures: with 0 for a
  // straight, and with a straight as a radius of 1e30.
  const bool flat = INVRAD(R1) == INVRAD(R2) || 1.0 / finiteRadius(R1) == 1.0 / finiteRadius(R2);
  return flat ? kFlatTransitionInputError : 0;
}

bool clothoidBeyondSeries(double R1, double R2, double P) {
  const double k1 = std::abs(INVRAD(R1)), k2 = std::abs(INVRAD(R2));
  // The clothoid parameter u = K / P at the sharper end, K = P^2 k.
  return !(std::abs(P) * std::max(k1, k2) <= kIntegratedSeriesLimit);
}

bool clothoidRunsBeyondSeries(double R1, double R2, double P, double L) {
  const double k = std::max(std::abs(INVRAD(R1)), std::abs(INVRAD(R2)));
  // The curve length from the origin to the sharper end, and back to the other.
  const double toSharper = P * P * k;
  return !(std::abs(toSharper - std::abs(L)) <= kIntegratedSeriesLimit * std::abs(P));
}

bool walkBeyondClothoidSeries(int32_t code, double s, double R1, double P) {
  if (!((code >= 30 && code <= 99) || (code >= 130 && code <= 199))) return false;
  const double K = INVRAD(R1) * P * P + s;  // as TRNEVL takes it
  return !(std::abs(K) <= 2.0 * kIntegratedSeriesLimit * std::abs(P));
}

int32_t integratedTransitionInputError(double R1, double R2, double P) {
  constexpr int32_t kBeyondSeries = 80, kBeyondWalk = 89;
  if (clothoidBeyondSeries(R1, R2, P)) return kBeyondSeries;
  if (!(P * P * std::abs(INVRAD(R2) - INVRAD(R1)) <= offsetWalkReach())) return kBeyondWalk;
  return 0;
}

int32_t ELMCOD(int32_t code, double R1, double R2) {
  const double k1 = INVRAD(R1), k2 = INVRAD(R2);
  int32_t tens;
  double k;
  if (std::abs(k1) >= std::abs(k2)) {
    tens = 6;
    k = k1;
  } else {
    tens = 5;
    k = k2;
  }
  const int32_t units = k > 0.0 ? 1 : 2;
  return (code / 100) * 100 + tens * 10 + units;
}

int32_t ELMEVL(int32_t code, double R1, double R2, double L, double P, double& x, double& y, double& tx,
               double& ty) {
  if (code >= 30 && code <= 198) {
    const double A = P;
    if (A == 0.0) {
      x = y = (L != 0.0) ? geo::kNotFound : 0.0;
      tx = ty = 0.0;
      return kElementOk;
    }
    clothoidPointAndTangent(L, A, x, y, tx, ty);
    return kElementOk;
  }
  if (code < 201 || code > 398) return kElementOk;

  // Curvature form: the curvature runs from 1/v at abscissa 0 to 1/w at the
  // tangent length X, linearly (cubic) or as half a cosine wave (sine).
  R1 = finiteRadius(R1);
  R2 = finiteRadius(R2);
  if (code % 100 == 30 || code % 100 == 80) code = ELMCOD(code, R1, R2);
  double v, w;
  switch (code % 100) {
    case 51: v = R1; w = R2; break;
    case 61: v = R2; w = R1; break;
    case 52: v = -R1; w = -R2; break;
    case 62: v = -R2; w = -R1; break;
    default: return kElementOk;
  }
  const double curvatureChange = 1.0 / w - 1.0 / v;
  if (curvatureChange == 0.0) return kFlatTransition;
  const double D = 1.0 / curvatureChange;
  const double E = std::abs(v + w) < kOppositeRadii ? geo::kInfiniteRadius : 1.0 / (1.0 / w + 1.0 / v);
  const double X = P;
  const double a = x;
  double yy, slope;
  if (code < 299) {
    yy = a * a * a / (6.0 * D * X) + a * a / (2.0 * v);
    slope = a * a / (2.0 * D * X) + a / v;
  } else {
    const double pi = geo::kPi;
    yy = a * a / (4.0 * E) - X * X / (2.0 * pi * pi * D) * (1.0 - std::cos(pi * a / X));
    slope = a / (2.0 * E) - X / (2.0 * pi * D) * std::sin(pi * a / X);
  }
  double xx = a;
  mirrorByCode(code, xx, yy, slope);  // the slope turns like a direction
  x = xx;
  y = yy;
  tx = 1.0;
  ty = slope;
  return kElementOk;
}

TransitionCurve::TransitionCurve(int32_t code, double R1, double R2, double P)
    : P_(P), k1_(INVRAD(R1)), k2_(INVRAD(R2)) {
  signChange_ = k1_ * k2_ < 0.0;
  if (code == 10 || code == 110) {
    kind_ = Kind::straight;
  } else if (code == 20 || code == 120) {
    kind_ = k1_ == 0.0 ? Kind::straight : Kind::arc;
  } else if ((code >= 30 && code <= 99) || (code >= 130 && code <= 199)) {
    kind_ = Kind::clothoid;
    originLength_ = k1_ * P * P;
  } else if ((code >= 201 && code <= 299) || (code >= 301 && code <= 399)) {
    if (k2_ - k1_ == 0.0) {
      kind_ = Kind::flat;
      return;
    }
    const double D = 1.0 / (k2_ - k1_);
    const double X = P;
    D_ = D;
    if (code <= 299) {
      kind_ = Kind::cubic;
      // Each constant as the formulas below group it, so that every point is
      // the same to the last bit however often it is evaluated.
      zeroCurvatureAt_ = -k1_ * D * X;
      DX_ = D * X;
      twoDX_ = 2.0 * D * X;
      threeDX_ = 3.0 * D * X;
      tangentSlope_ = -D * X * k1_ * k1_ / 2.0;
      tangentOrdinate_ = k1_ * D * X / 3.0;
    } else {
      kind_ = Kind::sine;
      const double pi = geo::kPi;
      E_ = std::abs(R1 + R2) < kOppositeRadii ? geo::kInfiniteRadius : 1.0 / (k2_ + k1_);
      fourE_ = 4.0 * E_;
      twoE_ = 2.0 * E_;
      meanCurvature_ = 1.0 / (2.0 * E_);
      twoD_ = 2.0 * D;
      ordinateScale_ = X * X / (2.0 * pi * pi * D);
      slopeScale_ = X / (2.0 * pi * D);
    }
  }
}

double TransitionCurve::sineOrdinate(double a) const {
  const double pi = geo::kPi;
  return a * a / fourE_ - ordinateScale_ * (1.0 - std::cos(pi * a / P_));
}

double TransitionCurve::sineSlope(double a) const {
  const double pi = geo::kPi;
  return a / twoE_ - slopeScale_ * std::sin(pi * a / P_);
}

bool TransitionCurve::sineTangentBefore(double s, double& h) const {
  if (signChange_ || s > 0.0) return false;
  const double pi = geo::kPi;
  const double q = std::clamp(D_ / E_, -1.0, 1.0);
  h = -(P_ / pi) * std::acos(q);  // point of zero curvature
  return s <= h;
}

int32_t TransitionCurve::evaluate(double s, CurvePoint& out) const {
  switch (kind_) {
    case Kind::straight:
      straightAt(s, out);
      return kElementOk;
    case Kind::arc: {
      const double a = k1_ * s;
      const double c = std::cos(a), sn = std::sin(a);
      out = CurvePoint{sn / k1_, (1.0 - c) / k1_, c, sn, -k1_ * sn, k1_ * c};
      return kElementOk;
    }
    case Kind::clothoid: {
      const double K = originLength_ + s;  // curve length from the clothoid's origin
      if (signChange_ || K > 0.0) {
        clothoidByIntegration(K, P_, out);
      } else {
        // Before the origin the clothoid continues as its tangent there.
        straightAt(K, out);
      }
      return kElementOk;
    }
    case Kind::flat:
      out = CurvePoint{};
      return kFlatTransition;
    case Kind::cubic:
      // Cubic: curvature k1 + s/(D X), zero at x0 = -k1 D X. Before that point
      // (without a sign change) the curve continues along its tangent there.
      if (!signChange_ && s <= zeroCurvatureAt_) {
        out = CurvePoint{s, tangentSlope_ * (s + tangentOrdinate_), 1.0, tangentSlope_, 0.0, 0.0};
      } else {
        out = CurvePoint{s, s * s * (k1_ + s / threeDX_) / 2.0, 1.0, s * (k1_ + s / twoDX_), 0.0, k1_ + s / DX_};
      }
      return kElementOk;
    case Kind::sine: {
      double h = 0.0;
      if (sineTangentBefore(s, h)) {
        const double m = sineSlope(h);
        out = CurvePoint{s, (s - h) * m + sineOrdinate(h), 1.0, m, 0.0, 0.0};
        return kElementOk;
      }
      const double pi = geo::kPi;
      out = CurvePoint{s, sineOrdinate(s), 1.0, sineSlope(s), 0.0, meanCurvature_ - std::cos(pi * s / P_) / twoD_};
      return kElementOk;
    }
    case Kind::none:
      break;
  }
  out = CurvePoint{};
  return kElementOk;
}

void TransitionCurve::point(double s, double& x, double& y) const {
  switch (kind_) {
    case Kind::clothoid: {
      const double K = originLength_ + s;
      if (signChange_ || K > 0.0) {
        clothoidPointByIntegration(K, P_, x, y);
      } else {
        x = K;
        y = 0.0;
      }
      return;
    }
    case Kind::cubic:
      if (!signChange_ && s <= zeroCurvatureAt_) {
        x = s;
        y = tangentSlope_ * (s + tangentOrdinate_);
      } else {
        x = s;
        y = s * s * (k1_ + s / threeDX_) / 2.0;
      }
      return;
    case Kind::sine: {
      double h = 0.0;
      if (sineTangentBefore(s, h)) break;
      // The ordinate takes the cosine alone, the same as the one sincos gives.
      x = s;
      y = sineOrdinate(s);
      return;
    }
    default:
      break;
  }
  CurvePoint out;
  evaluate(s, out);
  x = out.x;
  y = out.y;
}

int32_t TRNEVL(int32_t code, double s, double R1, double R2, double P, CurvePoint& out) {
  return TransitionCurve(code, R1, R2, P).evaluate(s, out);
}

void TRNPRM(int32_t code, double R1, double R2, double P, double& start, double& end) {
  start = 0.0;
  end = code > 200 ? P : P * P * (INVRAD(R2) - INVRAD(R1));
}

double ELMLEN(int32_t code, double R1, double R2, double P) {
  if (transitionInputError(code, R1, R2) != 0) return 0.0;
  double from, delta;           // interval of the length or abscissa argument
  double x1 = 0, y1 = 0, t1 = 0, x2 = 0, y2 = 0, t2 = 0;  // end points and tangent angles for the panel count
  if (code < 200) {
    const double A = P;
    const double a1 = std::abs(finiteRadius(R1)), a2 = std::abs(finiteRadius(R2));
    const double rMax = std::max(a1, a2), rMin = std::min(a1, a2);
    const double L1 = A * A / rMax, L2 = A * A / rMin;
    t1 = L1 / (2.0 * rMax);
    t2 = L2 / (2.0 * rMin);
    from = L1;
    delta = L2 - L1;
    if (code % 10 == 2) delta = -delta;
    CLTXY(L1, A, x1, y1);
    CLTXY(L2, A, x2, y2);
  } else {
    from = 0.0;
    delta = P;
    double tx = 1.0, ty = 0.0;
    x1 = 0.0;
    ELMEVL(code, R1, R2, 0.0, P, x1, y1, tx, ty);
    t1 = std::atan(ty / tx);
    x2 = P;
    ELMEVL(code, R1, R2, 0.0, P, x2, y2, tx, ty);
    t2 = std::atan(ty / tx);
  }
  const int32_t n = DIVCNT(x1, y1, t1, x2, y2, t2, std::abs(delta), 2, kLengthTolerance);
  const double h = delta / (2.0 * n);
  // Integrand: the norm of the tangent vector (1 on a clothoid, sqrt(1 + y'^2) on a transition).
  auto speed = [&](int i) {
    double x = (code < 200) ? 0.0 : i * h, y = 0.0, tx = 1.0, ty = 0.0;
    ELMEVL(code, R1, R2, from + i * h, P, x, y, tx, ty);
    return std::sqrt(tx * tx + ty * ty);
  };
  double sum = 0.0;
  double left = speed(0);
  for (int k = 0; k < n; ++k) {
    const double middle = speed(2 * k + 1), right = speed(2 * k + 2);
    sum += left + 4.0 * middle + right;
    left = right;
  }
  return h / 3.0 * sum;
}

double ELMLNW(int32_t code, double R1, double R2, double P) { return ELMLEN(code, R1, R2, P); }

double TRNLEN(int32_t code, int32_t mode, double R1, double R2, double target) {
  if (transitionInputError(code, R1, R2) != 0) return 0.0;
  const double k1 = INVRAD(R1), k2 = INVRAD(R2);
  const int32_t family = code / 10;
  const bool clothoid = (family >= 3 && family <= 6) || (family >= 13 && family <= 16);
  double P;
  if (clothoid) {
    // A^2 (k2 - k1) is the clothoid's length: without a growing curvature no
    // parameter gives the target.
    if (!(k2 - k1 > 0.0)) return 0.0;
    P = std::sqrt(std::abs(target) / (k2 - k1));
  } else {
    P = std::abs(target);
  }
  double a = 0.0;
  for (int iteration = 0; iteration < kLengthIterations; ++iteration) {
    if (mode == 1) {
      a = ELMLEN(code, R1, R2, P);
    } else {
      double start, end;
      TRNPRM(code, R1, R2, P, start, end);
      CurvePoint p0, p1;
      TRNEVL(code, start, R1, R2, P, p0);
      TRNEVL(code, end, R1, R2, P, p1);
      a = std::hypot(p1.x - p0.x, p1.y - p0.y);
    }
    if (std::abs(a - target) < kLengthConverged) return P;
    if (a != 0.0) P = target * P / a;
  }
  return std::abs(a - target) <= kLengthAccepted ? P : 0.0;
}

}  // namespace qx
