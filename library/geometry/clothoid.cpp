#include "geometry/clothoid.h"

#include "geometry/frame.h"
#include "geometry/kernel_constants.h"

namespace qx {
namespace {

// Below this value of u^4 = (L/A)^4 the terms of the 16th to 24th power are
// under 1e-20 of the leading term and are left out.
constexpr double kShortSeries = 1e-10;

// The powers u^4 ... u^24 the series need.
struct SeriesPowers {
  double u2, u4, u8, u12, u16, u20, u24;
  explicit SeriesPowers(double u) {
    u2 = integerPower(u, 2);
    u4 = integerPower(u, 4);
    u8 = integerPower(u, 8);
    u12 = integerPower(u, 12);
    if (u4 <= kShortSeries) {
      u16 = u20 = u24 = 0.0;
    } else {
      u16 = integerPower(u, 16);
      u20 = integerPower(u, 20);
      u24 = integerPower(u, 24);
    }
  }
};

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

// Terms n = 0 to 6 of the Fresnel series X = L sum (-1)^n t^2n / ((4n+1)(2n)!),
// Y = L sum (-1)^n t^(2n+1) / ((4n+3)(2n+1)!) with t = u^2/2. The first
// omitted term is below 1e-10 of the result for u <= 1.5 and about 1e-8 at
// u = 2 (a tangent angle of 2 rad), beyond any clothoid of a road.
void CLTXY(double L, double A, double& X, double& Y) {
  if (A == 0.0) {
    X = Y = (L != 0.0) ? geo::kNotFound : 0.0;
    return;
  }
  const SeriesPowers p(L / A);
  X = L * (1.0 - p.u4 / 40.0 + p.u8 / 3456.0 - p.u12 / 599040.0 + p.u16 / 175472640.0 -
           p.u20 / 78033715200.0 + p.u24 / 49049763840000.0);
  Y = L * p.u2 / 6.0 *
      (1.0 - p.u4 / 56.0 + p.u8 / 7040.0 - p.u12 / 1612800.0 + p.u16 / 588349440.0 -
       p.u20 / 313373491200.0 + p.u24 / 229552894771200.0);
}

// cos and sin of t = u^2/2 by their power series in t, to t^12 and t^13.
void CLTCS(double L, double A, double& cosT, double& sinT) {
  const SeriesPowers p(L / A);
  cosT = 1.0 - p.u4 / 8.0 + p.u8 / 384.0 - p.u12 / 46080.0 + p.u16 / 10321920.0 - p.u20 / 3715891200.0 +
         p.u24 / 1961990553600.0;
  sinT = p.u2 * (1.0 / 2.0 - p.u4 / 48.0 + p.u8 / 3840.0 - p.u12 / 645120.0 + p.u16 / 185794560.0 -
                 p.u20 / 81749606400.0 + p.u24 / 51011754393600.0);
}

void CLTTAU(int32_t code, double A, double L, double& X, double& Y, double& t) {
  t = L * L / (A * A + A * A);
  CLTXY(L, A, X, Y);
  mirrorByCode(code, X, Y, t);
}

}  // namespace qx
