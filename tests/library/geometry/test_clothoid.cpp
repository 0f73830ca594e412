#include <gtest/gtest.h>

#include <cmath>

#include "geometry/clothoid.h"
#include "geometry/element_eval.h"
#include "geometry/fresnel_reference.h"
#include "geometry/kernel_constants.h"

namespace {

struct ClothoidCase {
  double u;  // L / A
  double A;
};
// u up to 2 (a tangent angle of 2 rad) for three parameters of road size.
constexpr ClothoidCase kCases[] = {
    {0.01, 60.0}, {0.1, 60.0},  {0.3, 150.0}, {0.5, 150.0}, {0.8, 400.0}, {1.0, 60.0},
    {1.2, 150.0}, {1.5, 400.0}, {1.8, 60.0},  {1.9, 150.0}, {2.0, 400.0}, {2.0, 60.0},
};

double relative(double value, long double reference) {
  return double(std::fabs((value - reference) / reference));
}

// The series keeps the terms to u^24 (n = 0 to 6): 1e-9 relative up to
// u = 1.8; at u = 2 its first omitted term, 2^14 / (29 * 14!) of L, is about
// 1e-8 of X. The integration carries one term more (n = 7) and stays below
// 1e-9 up to u = 2.
double seriesBound(double u) { return u <= 1.8 ? 1e-9 : 1.2e-8; }

// The cosine and sine series of the tangent stop at t^12 and t^13: their
// error is below the first omitted terms t^14/14! and t^15/15!.
double tangentBound(double t) { return 1.1 * std::pow(t, 14) / 87178291200.0 + 1e-15; }

// The tangent of the clothoid by integration, summed to t^14 and t^15, lies
// within the first omitted terms of cos t and sin t.
double integrationTangentBound(double t) { return 1.1 * std::pow(t, 16) / 20922789888000.0 + 1e-15; }

TEST(Clothoid, SeriesAgreesWithTheFresnelIntegrals) {
  for (const ClothoidCase& c : kCases) {
    const double L = c.u * c.A;
    const fresnel::Point ref = fresnel::clothoid(L, c.A);
    double X, Y;
    qx::CLTXY(L, c.A, X, Y);
    EXPECT_LE(relative(X, ref.x), seriesBound(c.u)) << "u=" << c.u << " A=" << c.A;
    EXPECT_LE(relative(Y, ref.y), seriesBound(c.u)) << "u=" << c.u << " A=" << c.A;
    double cosT, sinT;
    qx::CLTCS(L, c.A, cosT, sinT);
    const double t = L * L / (2 * c.A * c.A);
    EXPECT_NEAR(cosT, std::cos(t), tangentBound(t)) << c.u;
    EXPECT_NEAR(sinT, std::sin(t), tangentBound(t)) << c.u;
    if (c.u <= 1.5) {
      EXPECT_NEAR(cosT, std::cos(t), 1e-10) << c.u;
      EXPECT_NEAR(sinT, std::sin(t), 1e-10) << c.u;
    }
  }
}

TEST(Clothoid, IntegrationAgreesWithTheFresnelIntegrals) {
  for (const ClothoidCase& c : kCases) {
    const double L = c.u * c.A;
    const fresnel::Point ref = fresnel::clothoid(L, c.A);
    // A "CLT" clothoid from a straight: frame parameter = length from the origin.
    qx::CurvePoint p;
    ASSERT_EQ(qx::TRNEVL(151, L, 0.0, c.A * c.A / L, c.A, p), qx::kElementOk);
    EXPECT_LE(relative(p.x, ref.x), 1e-9) << "u=" << c.u << " A=" << c.A;
    EXPECT_LE(relative(p.y, ref.y), 1e-9) << "u=" << c.u << " A=" << c.A;
    const double t = L * L / (2 * c.A * c.A);
    const fresnel::Tangent series = fresnel::truncatedTangent(t);
    EXPECT_NEAR(p.dx, series.cosine, 1e-15) << c.u;
    EXPECT_NEAR(p.dy, series.sine, 1e-15) << c.u;
    EXPECT_NEAR(p.ddy, L / (c.A * c.A) * series.cosine, 1e-15);  // curvature L/A^2 along the normal
    EXPECT_NEAR(p.dx, std::cos(t), integrationTangentBound(t)) << c.u;
    EXPECT_NEAR(p.dy, std::sin(t), integrationTangentBound(t)) << c.u;
  }
}

TEST(Clothoid, SeriesAndIntegrationAgreeWhereBothApply) {
  for (const ClothoidCase& c : kCases) {
    if (c.u > 1.5) continue;
    const double L = c.u * c.A;
    double X, Y, tx, ty;
    ASSERT_EQ(qx::ELMEVL(31, 0.0, 0.0, L, c.A, X, Y, tx, ty), qx::kElementOk);
    qx::CurvePoint p;
    qx::TRNEVL(131, L, 0.0, 0.0, c.A, p);
    EXPECT_LE(std::abs(X - p.x), 1e-11 * L) << c.u;
    EXPECT_LE(std::abs(Y - p.y), 1e-11 * L) << c.u;
    EXPECT_NEAR(tx, p.dx, 1e-10);
    EXPECT_NEAR(ty, p.dy, 1e-10);
  }
}

TEST(Clothoid, BetweenTwoRadiiTheIntegrationStartsAtTheRadiusOfTheStart) {
  // From R 400 to R 200 with A 200: the element starts A^2/400 = 100 from the
  // origin, so frame parameter s is the point at length 100 + s.
  const double A = 200.0;
  for (double s : {0.0, 25.0, 100.0}) {
    qx::CurvePoint p;
    qx::TRNEVL(151, s, 400.0, 200.0, A, p);
    const fresnel::Point ref = fresnel::clothoid(100.0 + s, A);
    EXPECT_LE(relative(p.x, ref.x), 1e-12) << s;
    EXPECT_LE(relative(p.y, ref.y), 1e-12) << s;
  }
}

TEST(Clothoid, BeforeItsOriginWithoutSignChangeItRunsAlongTheTangent) {
  qx::CurvePoint p;
  qx::TRNEVL(131, 0.0, 0.0, 300.0, 150.0, p);
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.y, 0.0);
  EXPECT_EQ(p.dx, 1.0);
  EXPECT_EQ(p.dy, 0.0);
  qx::TRNEVL(131, -12.0, 0.0, 300.0, 150.0, p);
  EXPECT_EQ(p.x, -12.0);
  EXPECT_EQ(p.y, 0.0);
  EXPECT_EQ(p.dx, 1.0);
  EXPECT_EQ(p.ddy, 0.0);
}

TEST(Clothoid, ParameterZero) {
  double X, Y;
  qx::CLTXY(0.0, 0.0, X, Y);
  EXPECT_EQ(X, 0.0);
  EXPECT_EQ(Y, 0.0);
  qx::CLTXY(5.0, 0.0, X, Y);
  EXPECT_EQ(X, 1e30);
  EXPECT_EQ(Y, 1e30);
}

TEST(Clothoid, TangentAngleIsSignedByTheOrientationOfTheCode) {
  struct Case {
    int code;
    double sx, sy, st;
  } cases[] = {{31, 1, 1, 1}, {51, 1, 1, 1}, {41, -1, 1, -1}, {61, -1, 1, -1},
               {32, 1, -1, -1}, {52, 1, -1, -1}, {42, -1, -1, 1}, {62, -1, -1, 1}};
  double X0, Y0;
  qx::CLTXY(80.0, 120.0, X0, Y0);
  const double t0 = 80.0 * 80.0 / (2 * 120.0 * 120.0);
  for (const Case& c : cases) {
    double X, Y, t;
    qx::CLTTAU(c.code, 120.0, 80.0, X, Y, t);
    EXPECT_EQ(X, c.sx * X0) << c.code;
    EXPECT_EQ(Y, c.sy * Y0) << c.code;
    EXPECT_DOUBLE_EQ(t, c.st * t0) << c.code;
  }
}

TEST(Clothoid, LengthBetweenTwoRadiiIsAsquaredTimesTheCurvatureChange) {
  struct Case {
    int code;
    double r1, r2, A, expected;
  } cases[] = {
      {31, 0.0, 300.0, 150.0, 150.0 * 150.0 / 300.0},
      {41, 300.0, 0.0, 150.0, 75.0},
      {51, 600.0, 200.0, 240.0, 240.0 * 240.0 * (1 / 200.0 - 1 / 600.0)},
      {62, -200.0, -600.0, 240.0, -240.0 * 240.0 * (1 / 200.0 - 1 / 600.0)},  // units digit 2: negative
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(qx::ELMLEN(c.code, c.r1, c.r2, c.A), c.expected, 1e-9 * std::abs(c.expected)) << c.code;
  }
}

// Beyond the reach of the series (u = L/A above 1.8, 2.1 for the clothoid
// by integration) the point is integrated numerically: it agrees with the
// independent quadrature to 1e-9 and the tangent is cos t, sin t. The
// series alone would be 5e-6 off at u = 2.5 and 1.4e-3 at u = 3.
TEST(Clothoid, BeyondTheSeriesThePointIsTheExactClothoid) {
  for (double u : {1.85, 2.5, 3.0, -3.0, 4.0}) {
    for (double A : {60.0, 150.0, 400.0}) {
      const double L = u * A;
      const fresnel::Point ref = fresnel::clothoid(L, A);
      const double t = L * L / (2 * A * A);
      double X, Y, tx, ty;
      qx::CLTXY(L, A, X, Y);
      EXPECT_LE(relative(X, ref.x), 1e-9) << "u=" << u << " A=" << A;
      EXPECT_LE(relative(Y, ref.y), 1e-9) << "u=" << u << " A=" << A;
      ASSERT_EQ(qx::ELMEVL(31, 0.0, 0.0, L, A, X, Y, tx, ty), qx::kElementOk);
      EXPECT_LE(relative(X, ref.x), 1e-9) << "u=" << u << " A=" << A;
      EXPECT_LE(relative(Y, ref.y), 1e-9) << "u=" << u << " A=" << A;
      EXPECT_NEAR(tx, std::cos(t), 1e-12) << u;
      EXPECT_NEAR(ty, std::sin(t), 1e-12) << u;
      if (u < 0) continue;  // the clothoid by integration runs from its origin onwards
      qx::CurvePoint p;
      ASSERT_EQ(qx::TRNEVL(151, L, 0.0, A * A / L, A, p), qx::kElementOk);
      EXPECT_LE(relative(p.x, ref.x), 1e-9) << "u=" << u << " A=" << A;
      EXPECT_LE(relative(p.y, ref.y), 1e-9) << "u=" << u << " A=" << A;
      if (u <= 2.1) continue;  // its eight terms still give the tangent
      EXPECT_NEAR(p.dx, std::cos(t), 1e-12) << u;
      EXPECT_NEAR(p.dy, std::sin(t), 1e-12) << u;
    }
  }
}

// A walk in steps of 0.1 carries the integrated point on from the last one:
// at every step it is CLTXY's point (integrated from the origin) within
// 1e-12 of L (checked at every 37th step and the last), over the series, the whole integrated stretch (turns of 1.62
// to 40 rad) and on into the asymptotic series, forwards and backwards, on
// either side of the origin, and after a change of the parameter.
TEST(Clothoid, AWalkCarriesThePointOnAsCLTXYGivesIt) {
  struct WalkCase {
    double A, from, to;
  };
  constexpr WalkCase kWalks[] = {
      {150.0, 0.0, 1400.0},     {150.0, 1400.0, 200.0}, {150.0, -150.0, -1400.0},
      {60.0, -600.0, 600.0},    {400.0, 600.0, 1000.0}, {20.0, 30.0, 200.0},
  };
  for (const WalkCase& w : kWalks) {
    qx::ClothoidWalk walk;
    const double step = w.to > w.from ? 0.1 : -0.1;
    const long steps = std::lround((w.to - w.from) / step);
    double worst = 0.0;
    for (long i = 0; i <= steps; ++i) {
      const double L = w.from + i * step;
      double X, Y, refX, refY;
      walk.point(L, w.A, X, Y);
      if (i % 37 != 0 && i != steps) continue;  // the whole integral only now and then
      qx::CLTXY(L, w.A, refX, refY);
      worst = std::max(worst, std::hypot(X - refX, Y - refY) / std::max(1.0, std::abs(L)));
    }
    EXPECT_LE(worst, 1e-12) << "A=" << w.A << " from " << w.from << " to " << w.to;
  }
  // Another parameter starts afresh.
  qx::ClothoidWalk walk;
  double X, Y, refX, refY;
  walk.point(400.0, 150.0, X, Y);
  walk.point(400.1, 160.0, X, Y);
  qx::CLTXY(400.1, 160.0, refX, refY);
  EXPECT_EQ(X, refX);
  EXPECT_EQ(Y, refY);
}

// The series evaluated in Horner's order against the same series written
// term by term with powers and divisions: the two orders agree to the last
// few bits everywhere the series is used.
TEST(Clothoid, HornerOrderAgreesWithTheSeriesWrittenTermByTerm) {
  for (int k = 1; k <= 180; ++k) {
    const double u = k * 0.01, A = 150.0, L = u * A;
    const double u2 = u * u, u4 = u2 * u2, u8 = u4 * u4, u12 = u8 * u4, u16 = u8 * u8, u20 = u16 * u4,
                 u24 = u12 * u12;
    const double X = L * (1.0 - u4 / 40.0 + u8 / 3456.0 - u12 / 599040.0 + u16 / 175472640.0 -
                          u20 / 78033715200.0 + u24 / 49049763840000.0);
    const double Y = L * u2 / 6.0 *
                     (1.0 - u4 / 56.0 + u8 / 7040.0 - u12 / 1612800.0 + u16 / 588349440.0 -
                      u20 / 313373491200.0 + u24 / 229552894771200.0);
    const double c = 1.0 - u4 / 8.0 + u8 / 384.0 - u12 / 46080.0 + u16 / 10321920.0 - u20 / 3715891200.0 +
                     u24 / 1961990553600.0;
    const double s = u2 * (1.0 / 2.0 - u4 / 48.0 + u8 / 3840.0 - u12 / 645120.0 + u16 / 185794560.0 -
                           u20 / 81749606400.0 + u24 / 51011754393600.0);
    double x, y, tx, ty;
    qx::clothoidPointAndTangent(L, A, x, y, tx, ty);
    EXPECT_NEAR(x, X, 1e-14 * L) << u;
    EXPECT_NEAR(y, Y, 1e-14 * L) << u;
    EXPECT_NEAR(tx, c, 1e-14) << u;
    EXPECT_NEAR(ty, s, 1e-14) << u;
    double cx, cy, cc, cs;
    qx::CLTXY(L, A, cx, cy);
    qx::CLTCS(L, A, cc, cs);
    EXPECT_EQ(cx, x);
    EXPECT_EQ(cy, y);
    EXPECT_EQ(cc, tx);
    EXPECT_EQ(cs, ty);
  }
}

}  // namespace
