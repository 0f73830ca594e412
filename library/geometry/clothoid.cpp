#include "geometry/clothoid.h"

#include <algorithm>
#include <cmath>

#include "geometry/frame.h"
#include "geometry/kernel_constants.h"

namespace qx {
namespace {

// The series of the program in w = u^4 = (L/A)^4, terms n = 0 to 6:
// X / L = sum (-1)^n t^2n / ((4n+1)(2n)!) and Y / (L u^2) = sum (-1)^n
// t^2n / (2 (4n+3)(2n+1)!) with t = u^2/2, and cos t, sin t / u^2 to t^12
// and t^13. Horner's rule on the reciprocals of the coefficients.
constexpr double kPointX[7] = {1.0,           -1.0 / 40.0,          1.0 / 3456.0,         -1.0 / 599040.0,
                               1.0 / 175472640.0, -1.0 / 78033715200.0, 1.0 / 49049763840000.0};
constexpr double kPointY[7] = {1.0 / 6.0,            -1.0 / 336.0,            1.0 / 42240.0,
                               -1.0 / 9676800.0,     1.0 / 3530096640.0,      -1.0 / 1880240947200.0,
                               1.0 / 1377317368627200.0};
constexpr double kCosine[7] = {1.0,           -1.0 / 8.0,           1.0 / 384.0,          -1.0 / 46080.0,
                               1.0 / 10321920.0, -1.0 / 3715891200.0, 1.0 / 1961990553600.0};
constexpr double kSine[7] = {1.0 / 2.0,        -1.0 / 48.0,          1.0 / 3840.0,          -1.0 / 645120.0,
                             1.0 / 185794560.0, -1.0 / 81749606400.0, 1.0 / 51011754393600.0};

template <std::size_t N>
double horner(const double (&c)[N], double w) {
  double sum = c[N - 1];
  for (std::size_t n = N - 1; n-- > 0;) sum = sum * w + c[n];
  return sum;
}

// Gauss-Legendre rule of 8 points on [-1, 1]: nodes and weights of the
// positive half.
constexpr long double kNodes[4] = {0.1834346424956498049394761L, 0.5255324099163289858177390L,
                                   0.7966664774136267395915539L, 0.9602898564975362316835609L};
constexpr long double kWeights[4] = {0.3626837833783619829651504L, 0.3137066458778872873379622L,
                                     0.2223810344533744705443560L, 0.1012285362903762591525314L};

// Beyond this tangent angle the panels of the quadrature (four a radian,
// each of sixteen long-double sines and cosines) would cost more than the
// point is worth: an offset walk evaluates its base clothoid thousands of
// times. The clothoid has wound itself close to its limit point, and the
// asymptotic series below holds it to far below the last bit of a double:
// its terms shrink by (2n - 1) / (2 t) down to about n = t, where, from
// 40 rad on, the term is below 1e-18 of the point. From 1000 rad eight
// terms take it below the last bit of a long double.
constexpr long double kAsymptoticTurn = 40.0L;
constexpr long double kFewTermsTurn = 1000.0L;
constexpr int kAsymptoticTerms = 8;
// Nearer, the terms are summed until they no longer count (or no longer
// shrink, which from 40 rad is beyond 1e-18 of the point).
constexpr long double kNegligibleTerm = 1e-22L;
constexpr int kMostAsymptoticTerms = 64;

// X + iY = (A sqrt(pi) / 2)(1 + i) - int_L^inf exp(i g s^2) ds, and by
// repeated integration by parts the tail is exp(i t) sum a_n with
// a_0 = i / (2 g L), a_n = a_(n-1) (2n - 1) / (i 2 g L^2), t = g L^2.
void clothoidNearItsLimit(double L, double A, double& X, double& Y) {
  const long double g = 1.0L / (2.0L * A * A), length = std::fabs(static_cast<long double>(L));
  const long double t = g * length * length;
  const long double ratio = 1.0L / (2.0L * g * length * length);  // 1 / (2t)
  long double re = 0.0L, im = 1.0L / (2.0L * g * length);         // a_0 = i / (2 g L)
  long double sumRe = re, sumIm = im;
  const bool few = t > kFewTermsTurn;
  const long double negligible = kNegligibleTerm * std::fabs(static_cast<long double>(A));
  for (int n = 1; n < (few ? kAsymptoticTerms : kMostAsymptoticTerms); ++n) {
    // a_n = a_(n-1) (2n - 1) ratio / i = a_(n-1) (2n - 1) ratio (-i)
    const long double factor = (2 * n - 1) * ratio;
    if (!few && (factor >= 1.0L || std::fabs(re) + std::fabs(im) <= negligible)) break;
    const long double nextRe = im * factor, nextIm = -re * factor;
    re = nextRe;
    im = nextIm;
    sumRe += re;
    sumIm += im;
  }
  const long double c = std::cos(t), s = std::sin(t);
  const long double tailRe = c * sumRe - s * sumIm, tailIm = s * sumRe + c * sumIm;
  const long double limit = std::fabs(static_cast<long double>(A)) * std::sqrt(3.14159265358979323846264338L) / 2.0L;
  // The clothoid is odd in L: a negative length mirrors the point.
  const long double sign = L < 0.0 ? -1.0L : 1.0L;
  X = double(sign * (limit - tailRe));
  Y = double(sign * (limit - tailIm));
}

// Adds int cos(g s^2) ds and int sin(g s^2) ds from `from` to `to` to the
// sums, by the 8-point rule on panels over which the tangent turns by at
// most a quarter of a radian (`turn` is the turn between the ends).
void addPanels(long double from, long double to, long double g, long double turn, long double& sumX,
               long double& sumY) {
  const int panels = std::max(1, int(std::ceil(4.0L * turn)));
  const long double width = (to - from) / panels;
  for (int k = 0; k < panels; ++k) {
    const long double middle = from + (k + 0.5L) * width, half = width / 2;
    for (int i = 0; i < 4; ++i) {
      for (const long double s : {middle - half * kNodes[i], middle + half * kNodes[i]}) {
        const long double phase = g * s * s;
        sumX += kWeights[i] * half * std::cos(phase);
        sumY += kWeights[i] * half * std::sin(phase);
      }
    }
  }
}

}  // namespace

double integerPower(double u, int n) {
  double result = 1.0;
  double square = u;
  for (; n > 0; n >>= 1) {
    if (n & 1) result *= square;
    square *= square;
  }
  return result;
}

// X = int_0^L cos(s^2 / (2 A^2)) ds and Y the same with sin, by the 8-point
// Gauss-Legendre rule on panels over which the tangent turns by at most half
// a radian: the rule is then exact to far below 1e-12 of the panel, and long
// double keeps the sum of many panels at that accuracy.
void clothoidByQuadrature(double L, double A, double& X, double& Y) {
  const long double g = 1.0L / (2.0L * A * A);
  const long double turn = g * L * L;  // the tangent angle at L
  if (turn > kAsymptoticTurn) {
    clothoidNearItsLimit(L, A, X, Y);
    return;
  }
  long double sumX = 0.0L, sumY = 0.0L;
  addPanels(0.0L, L, g, turn, sumX, sumY);
  X = double(sumX);
  Y = double(sumY);
}

bool integratedByQuadrature(double L, double A) {
  if (A == 0.0 || !(std::abs(L / A) > kSeriesLimit)) return false;
  const long double g = 1.0L / (2.0L * A * A);
  return g * L * L <= kAsymptoticTurn;
}

void ClothoidWalk::point(double L, double A, double& X, double& Y) {
  const bool integrated = integratedByQuadrature(L, A);
  if (integrated && carried_ && A == parameter_ && (L < 0.0) == (length_ < 0.0)) {
    // Only the piece from the last point on is new: its turn is that
    // between its ends, so one panel or a few hold it as the whole integral
    // holds its panels.
    const long double g = 1.0L / (2.0L * A * A);
    const long double turn = std::fabs(g * (static_cast<long double>(L) * L - static_cast<long double>(length_) * length_));
    addPanels(length_, L, g, turn, sumX_, sumY_);
    X = double(sumX_);
    Y = double(sumY_);
  } else {
    CLTXY(L, A, X, Y);
    sumX_ = X;
    sumY_ = Y;
  }
  carried_ = integrated;
  parameter_ = A;
  length_ = L;
}

void CLTXY(double L, double A, double& X, double& Y) {
  if (A == 0.0) {
    X = Y = (L != 0.0) ? geo::kNotFound : 0.0;
    return;
  }
  const double u = L / A;
  if (std::abs(u) > kSeriesLimit) {
    clothoidByQuadrature(L, A, X, Y);
    return;
  }
  const double u2 = u * u, w = u2 * u2;
  X = L * horner(kPointX, w);
  Y = L * u2 * horner(kPointY, w);
}

void CLTCS(double L, double A, double& cosT, double& sinT) {
  const double u = L / A, u2 = u * u;
  if (std::abs(u) > kSeriesLimit) {
    cosT = std::cos(u2 / 2);
    sinT = std::sin(u2 / 2);
    return;
  }
  const double w = u2 * u2;
  cosT = horner(kCosine, w);
  sinT = u2 * horner(kSine, w);
}

void clothoidPointAndTangent(double L, double A, double& X, double& Y, double& cosT, double& sinT) {
  const double u = L / A;
  if (std::abs(u) > kSeriesLimit) {
    clothoidByQuadrature(L, A, X, Y);
    CLTCS(L, A, cosT, sinT);
    return;
  }
  const double u2 = u * u, w = u2 * u2;
  X = L * horner(kPointX, w);
  Y = L * u2 * horner(kPointY, w);
  cosT = horner(kCosine, w);
  sinT = u2 * horner(kSine, w);
}

void CLTTAU(int32_t code, double A, double L, double& X, double& Y, double& t) {
  t = L * L / (A * A + A * A);
  CLTXY(L, A, X, Y);
  mirrorByCode(code, X, Y, t);
}

}  // namespace qx
