// The clothoid far along its spiral: the asymptotic form that takes over
// from the quadrature must continue it without a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "geometry/clothoid.h"

namespace {

// An independent quadrature: Simpson's rule in long double on panels of a
// thousandth of a radian of the tangent, from the origin.
void simpson(long double L, long double A, long double& X, long double& Y) {
  const long double g = 1.0L / (2.0L * A * A);
  const long long panels = std::max(2LL, 2LL * (long long)(std::ceil(1000.0L * g * L * L)));
  const long double h = L / panels;
  X = Y = 0.0L;
  for (long long k = 0; k <= panels; ++k) {
    const long double s = k * h, w = (k == 0 || k == panels) ? 1.0L : (k % 2 ? 4.0L : 2.0L);
    X += w * std::cos(g * s * s);
    Y += w * std::sin(g * s * s);
  }
  X *= h / 3.0L;
  Y *= h / 3.0L;
}

// From forty radians on the series takes over: it agrees with a
// quadrature of its own to far below a millimetre of a kilometre.
TEST(ClothoidNearItsLimit, TheSeriesHoldsFromFortyRadians) {
  for (double A : {1.0, 67.0, 1000.0})
    for (double turn : {40.0, 41.5, 100.0, 250.0}) {
      const double L = A * std::sqrt(2.0 * turn);
      double x = 0, y = 0;
      qx::clothoidByQuadrature(L, A, x, y);
      long double X = 0, Y = 0;
      simpson(L, A, X, Y);
      EXPECT_NEAR(x, double(X), 1e-12 * A) << A << ' ' << turn;
      EXPECT_NEAR(y, double(Y), 1e-12 * A) << A << ' ' << turn;
    }
}

// An offset walk evaluates its base clothoid thousands of times: a
// thousand points wound from 40 to 1000 radians take milliseconds.
TEST(ClothoidNearItsLimit, AThousandPointsFarAlongTakeMilliseconds) {
  const auto start = std::chrono::steady_clock::now();
  double sum = 0.0;
  for (int k = 0; k < 1000; ++k) {
    double x = 0, y = 0;
    qx::clothoidByQuadrature(std::sqrt(2.0 * (40.0 + 0.96 * k)), 1.0, x, y);
    sum += x + y;
  }
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.2);
  EXPECT_NEAR(sum, 1000.0 * std::sqrt(M_PI), 20.0);
}

TEST(ClothoidNearItsLimit, ContinuesTheQuadratureAcrossTheSwitch) {
  for (double A : {1.0, 67.0, 1000.0}) {
    // Tangent angles just below and just above 40 rad (t = L^2 / (2 A^2)).
    const double below = A * std::sqrt(2.0 * (40.0 - 1e-6)), above = A * std::sqrt(2.0 * (40.0 + 1e-6));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    qx::clothoidByQuadrature(below, A, x0, y0);
    qx::clothoidByQuadrature(above, A, x1, y1);
    const double middle = (below + above) / 2.0, t = middle * middle / (2.0 * A * A);
    // Over so short a step the curve is its tangent.
    EXPECT_NEAR(x1 - x0, (above - below) * std::cos(t), 1e-11 * A) << A;
    EXPECT_NEAR(y1 - y0, (above - below) * std::sin(t), 1e-11 * A) << A;
    // The negative length mirrors the point.
    double xm = 0, ym = 0;
    qx::clothoidByQuadrature(-above, A, xm, ym);
    EXPECT_DOUBLE_EQ(xm, -x1);
    EXPECT_DOUBLE_EQ(ym, -y1);
  }
}

TEST(ClothoidNearItsLimit, AnyLengthTakesMicroseconds) {
  // A 5000 m clothoid of A 1 turns 12.5 million radians: 50 million panels
  // of the quadrature, a second or more. The series takes microseconds; the
  // bound leaves room for a loaded machine and still tells the two apart.
  const auto start = std::chrono::steady_clock::now();
  double x = 0, y = 0;
  qx::clothoidByQuadrature(5000.0, 1.0, x, y);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.2);
  EXPECT_NEAR(x, std::sqrt(M_PI) / 2.0, 1e-3);
  EXPECT_NEAR(y, std::sqrt(M_PI) / 2.0, 1e-3);
}

}  // namespace
