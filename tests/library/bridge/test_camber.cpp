// The camber curve at points where its formulas leave their range: beyond
// the camber circle and where the skew map of the reference crosses has no
// divisor. Neither gives a NaN.
#include <cmath>

#include "bridge/leveling.h"
#include "engine/engine_fixture.h"

namespace {

class Camber : public qxtest::EngineTest {
 protected:
  // Axis along X from the origin, mathematical axes; camber fields
  // s1, alpha1, alpha2, L, xc, yc, r, a2, a1, a0.
  static qx::PlaneArea& area(int32_t formula, std::initializer_list<double> camber) {
    qx::PlaneArea& pa = qx::areas().engine.planeArea;
    pa.x0 = pa.y0 = pa.angle = 0.0;
    pa.sign = 1;
    pa.conditions.camberFormula = formula;
    int n = 1;
    for (double v : camber) pa.camber(n++) = v;
    return pa;
  }
};

TEST_F(Camber, BeyondTheCircle) {
  // The circle of radius 100 centred 100 below the axis at x = 50: the upper
  // arc passes through (50, 0).
  area(2, {0.0, M_PI / 2, M_PI / 2, 100.0, 50.0, -100.0, 100.0, 0, 0, 0});
  int32_t flag = 9;
  EXPECT_NEAR(qx::CMBVAL(50.0, 3.0, flag), 0.0, 1e-12);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(qx::CMBVAL(110.0, 0.0, flag), -100.0 + std::sqrt(100.0 * 100.0 - 60.0 * 60.0), 1e-9);
  EXPECT_EQ(flag, 0);
  const double beyond = qx::CMBVAL(200.0, 0.0, flag);
  EXPECT_EQ(beyond, -100.0);
  EXPECT_EQ(flag, -1);
}

TEST_F(Camber, SkewWithoutDivisor) {
  // Reference crosses at 45 and 135 degrees to the axis, 10 apart: at v = 5
  // the divisor L + v (k2 - k1) = 10 + 5 (-1 - 1) is 0, and x is taken as u.
  area(1, {0.0, M_PI / 4, 3 * M_PI / 4, 10.0, 0, 0, 0, 1.0, 0.0, 0.0});
  int32_t flag = 9;
  EXPECT_NEAR(qx::CMBVAL(3.0, 5.0, flag), 9.0, 1e-9);
  EXPECT_EQ(flag, 0);
  // On the axis the skew does nothing: x = u.
  EXPECT_NEAR(qx::CMBVAL(4.0, 0.0, flag), 16.0, 1e-9);
  // On the first reference cross x = s1 whatever the offset.
  EXPECT_NEAR(qx::CMBVAL(2.0, 2.0, flag), 0.0, 1e-9);
  EXPECT_EQ(qx::CMBVAL(1.0, 1.0, flag), qx::CMBVAL(1.0, 1.0, flag));
}

TEST_F(Camber, UnknownFormula) {
  area(5, {});
  int32_t flag = 0;
  EXPECT_EQ(qx::CMBVAL(1.0, 1.0, flag), 0.0);
  EXPECT_EQ(flag, -1);
  area(0, {});
  EXPECT_EQ(qx::CMBVAL(1.0, 1.0, flag), 0.0);
  EXPECT_EQ(flag, 0);
}

}  // namespace

namespace {

TEST(PlaneTableValue, TenThousandthsRoundedHalfAwayFromZero) {
  struct Case {
    double value;
    bool fits;
    int32_t expected;
  };
  const Case cases[] = {{0.03125, true, 313},  {-0.03125, true, -313}, {2.5, true, 25000},
                        {47.8051, true, 478051}, {0.0, true, 0},        {214748.3647, true, 2147483647},
                        {214748.3648, false, 0},  {-1e30, false, 0},     {NAN, false, 0}};
  for (const Case& c : cases) {
    int32_t out = 0;
    EXPECT_EQ(qx::planeTableValue(c.value, out), c.fits) << c.value;
    if (c.fits) EXPECT_EQ(out, c.expected) << c.value;
  }
}

}  // namespace
