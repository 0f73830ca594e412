#include <gtest/gtest.h>

#include <cmath>

#include "geometry/kernel_constants.h"
#include "geometry/widening.h"

namespace {

qx::WideningSections section(int type, int reverse, double L, double w0, double dw, double x0) {
  qx::WideningSections s;
  s.type[0] = type;
  s.reverse[0] = reverse;
  s.length[0] = L;
  s.start[0] = w0;
  s.change[0] = dw;
  s.offset[0] = x0;
  return s;
}

double widthAt(const qx::WideningSections& s, double x, int count = 0) {
  double w, slope;
  qx::WIDFN(s, x, count, w, slope);
  return w;
}

TEST(Widening, SectionLawsAtStartMiddleAndEnd) {
  // Section from x0 = 10 over L = 40: w0 = 1.5, dw = 2 (the end width for type 1).
  struct Case {
    int type, reverse;
    double atStart, atMiddle, atEnd;
  } cases[] = {
      {1, 0, 1.5, 1.75, 2.0},                          // linear to the end width 2
      {4, 0, 1.5, 1.5 + 2 * 0.125 * 2.5, 3.5},         // u^3 (4 - 3u) at u = 1/2 is 5/16
      {4, 1, 1.5, 1.5 + 2 * (1 - 0.125 * 2.5), 3.5},   // the same law from the end backwards
      {7, 0, 1.5, 2.5, 3.5},                           // half a cosine wave
      {0, 0, 0.0, 0.0, 0.0},
      {9, 0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const qx::WideningSections s = section(c.type, c.reverse, 40.0, 1.5, 2.0, 10.0);
    EXPECT_NEAR(widthAt(s, 10.0), c.atStart, 1e-15) << c.type << "/" << c.reverse;
    EXPECT_NEAR(widthAt(s, 30.0), c.atMiddle, 1e-15) << c.type << "/" << c.reverse;
    EXPECT_NEAR(widthAt(s, 50.0), c.atEnd, 1e-15) << c.type << "/" << c.reverse;
    // The slope is the derivative of the width.
    for (double x : {12.0, 25.0, 41.0}) {
      double w, slope;
      qx::WIDFN(s, x, 0, w, slope);
      const double h = 1e-5;
      EXPECT_NEAR(slope, (widthAt(s, x + h) - widthAt(s, x - h)) / (2 * h), 1e-9) << c.type << " x=" << x;
    }
  }
}

TEST(Widening, CompositeWideningIsTheSumOfItsComponents) {
  qx::WideningSections s = section(10007, 0, 50.0, 9.0, 9.0, 0.0);  // component 1 is not added
  s.type[1] = 1;
  s.length[1] = 20.0;
  s.start[1] = 1.0;
  s.change[1] = 3.0;
  s.offset[1] = 0.0;
  s.type[2] = 4;
  s.length[2] = 30.0;
  s.start[2] = 0.0;
  s.change[2] = 0.5;
  s.offset[2] = 20.0;
  double w, slope;
  qx::WIDFN(s, 10.0, 2, w, slope);
  EXPECT_NEAR(w, 2.0 + 0.5 * (-1.0 / 27.0 * 5.0), 1e-15);  // linear at u = 1/2, quartic at u = -1/3
  qx::WIDFN(s, 50.0, 2, w, slope);
  EXPECT_NEAR(w, 1.0 + 2.0 * 2.5 + 0.5, 1e-15);
  qx::WIDFN(s, 50.0, 1, w, slope);  // only component 2
  EXPECT_NEAR(w, 6.0, 1e-15);
  EXPECT_NEAR(slope, 0.1, 1e-15);
}

// A widening section of length 0 is a step: the start width before it, the
// end width from it on, and no slope, where the laws would divide by 0.
TEST(Widening, ZeroLengthSectionIsAStepNotADivisionByZero) {
  for (int type : {1, 4, 7}) {
    for (int reverse : {0, 1}) {
      const qx::WideningSections s = section(type, reverse, 0.0, 1.0, type == 1 ? 4.0 : 3.0, 5.0);
      for (double x : {4.0, 5.0, 6.0}) {
        double w, slope;
        qx::WIDFN(s, x, 0, w, slope);
        EXPECT_TRUE(std::isfinite(w) && std::isfinite(slope)) << type;
        EXPECT_EQ(slope, 0.0);
        EXPECT_EQ(w, x < 5.0 ? 1.0 : 4.0) << type << "/" << reverse << " x=" << x;
      }
    }
  }
  double X, Y, d2;
  qx::WARCPT(0.0, d2, 0.0, 0.0, X, Y, 4, 20, 0, 0.0, 100.0, 0.0, 1.0, 2.0, 0.5);
  EXPECT_TRUE(std::isfinite(X) && std::isfinite(Y) && std::isfinite(d2));
  EXPECT_TRUE(std::isfinite(qx::ELMDIR(4, 20, 0, 0.0, 0.0, 100.0, 0.0, 1.0, 2.0, 0.0)));
  EXPECT_TRUE(std::isfinite(qx::ELMDIR(1, 10, 1, 0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 0.0)));
}

TEST(Widening, OffsetPointOfAStraightAndAnArc) {
  double X, Y, dir;
  // Straight along X: widening 2 and offset 1 to the left, no slope.
  qx::OFFPNT(10.0, 0.0, 1.0, 0.0, 0.0, 0.0, 2.0, 0.0, 1.0, X, Y, dir);
  EXPECT_DOUBLE_EQ(X, 10.0);
  EXPECT_DOUBLE_EQ(Y, 3.0);
  EXPECT_DOUBLE_EQ(dir, 0.0);
  // With a slope the widened curve turns by atan(w').
  qx::OFFPNT(10.0, 0.0, 1.0, 0.0, 0.0, 0.0, 2.0, 0.1, 0.0, X, Y, dir);
  EXPECT_DOUBLE_EQ(dir, std::atan(0.1));
  // Arc of R 100 turning left, at angle a: the widened point lies on radius 100 - w.
  const double R = 100.0, a = 0.3, w = 4.0, h = 1.5;
  qx::OFFPNT(R * std::sin(a), R * (1 - std::cos(a)), std::cos(a), std::sin(a), -std::sin(a) / R,
             std::cos(a) / R, w, 0.0, h, X, Y, dir);
  EXPECT_NEAR(std::hypot(X, Y - R), R - w - h, 1e-12);
  EXPECT_NEAR(dir, a, 1e-15);
}

TEST(Widening, QuarticWidenedArcPoint) {
  const double R = 200.0, L = 60.0, w0 = 1.0, dw = 2.0;
  for (double s : {0.0, 30.0, 60.0}) {
    double X, Y, d2;
    qx::WARCPT(s, d2, 0.0, 0.0, X, Y, 4, 20, 0, L, R, 0.0, w0, dw, 0.0);
    const double u = s / L;
    const double W = w0 + dw * (4 * u * u * u - 3 * u * u * u * u);
    EXPECT_NEAR(std::hypot(X, Y - R), R - W, 1e-12) << s;
    EXPECT_NEAR(std::atan2(X, R - Y), s / R, 1e-14) << s;
    EXPECT_NEAR(d2, X * X + Y * Y, 1e-9);
  }
  // The parallel offset is laid along the widened normal.
  double X0, Y0, X1, Y1, d2;
  qx::WARCPT(30.0, d2, 0.0, 0.0, X0, Y0, 4, 20, 0, L, R, 0.0, w0, dw, 0.0);
  qx::WARCPT(30.0, d2, 0.0, 0.0, X1, Y1, 4, 20, 0, L, R, 0.0, w0, dw, 1.0);
  const double phi = qx::ELMDIR(4, 20, 0, 30.0, L, R, 0.0, w0, dw, 1.0);
  EXPECT_NEAR(X1 - X0, -std::sin(phi), 1e-12);
  EXPECT_NEAR(Y1 - Y0, std::cos(phi), 1e-12);
}

TEST(Widening, DirectionOfTheWidenedTangent) {
  // Straight (any family other than arc and clothoid): atan of the slope.
  EXPECT_DOUBLE_EQ(qx::ELMDIR(1, 10, 0, 5.0, 50.0, 0.0, 0.0, 1.0, 3.0, 0.0), std::atan(2.0 / 50.0));
  // Arc without widening: the turn s/|R|.
  EXPECT_NEAR(qx::ELMDIR(4, 20, 0, 30.0, 60.0, 150.0, 0.0, 0.0, 0.0, 0.0), 0.2, 1e-15);
  // Clothoid without widening: the tangent angle l^2/(2 A^2) at l = A^2/|R| - L + s.
  const double A = 120.0, R = 300.0, L = 48.0, s = 20.0, l = A * A / R - L + s;
  EXPECT_NEAR(qx::ELMDIR(4, 31, 0, s, L, R, A, 0.0, 0.0, 0.0), l * l / (2 * A * A), 1e-15);
  // Reversed quartic: the slope changes sign.
  const double forward = qx::ELMDIR(4, 10, 0, 15.0, 60.0, 0.0, 0.0, 1.0, 2.0, 0.0);
  const double backward = qx::ELMDIR(4, 10, 1, 45.0, 60.0, 0.0, 0.0, 1.0, 2.0, 0.0);
  EXPECT_NEAR(forward, -backward, 1e-15);
}

}  // namespace
