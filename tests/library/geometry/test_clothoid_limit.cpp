// The clothoid far along its spiral: the asymptotic form that takes over
// from the quadrature must continue it without a step.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "geometry/clothoid.h"

namespace {

TEST(ClothoidNearItsLimit, ContinuesTheQuadratureAcrossTheSwitch) {
  for (double A : {1.0, 67.0, 1000.0}) {
    // Tangent angles just below and just above 1000 rad (t = L^2 / (2 A^2)).
    const double below = A * std::sqrt(2.0 * (1000.0 - 1e-6)), above = A * std::sqrt(2.0 * (1000.0 + 1e-6));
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
