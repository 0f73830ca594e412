#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "geometry/divisions.h"
#include "geometry/element_eval.h"
#include "geometry/fresnel_reference.h"
#include "geometry/kernel_constants.h"

namespace {

using qx::geo::kPi;

TEST(ElementCode, FamilyTensAndUnitsFromTheRadii) {
  struct Case {
    int code;
    double r1, r2;
    int expected;
  } cases[] = {
      {230, 300.0, 300.0, 261},   // equal curvatures count as shrinking
      {230, 0.0, -200.0, 252},    // growing, turning negative
      {280, 0.0, 200.0, 251},
      {330, 200.0, 0.0, 361},
      {380, -150.0, 400.0, 362},  // the larger curvature is negative
      {130, 0.0, 0.0, 162},       // two straights: tens 6, units 2
      {30, 500.0, 250.0, 51},
  };
  for (const Case& c : cases) EXPECT_EQ(qx::ELMCOD(c.code, c.r1, c.r2), c.expected) << c.code;
}

// Cubic and sine transitions: the curvature runs from 1/R1 at abscissa 0 to
// 1/R2 at the tangent length X, linearly in the abscissa (cubic) or as half
// a cosine wave (sine); y' is the slope and y'' the curvature of the curve
// y(x) of the frame.
struct TransitionCase {
  int code;
  double r1, r2, X;
};
constexpr TransitionCase kTransitions[] = {
    {251, 0.0, 300.0, 60.0},   {251, 800.0, 250.0, 80.0}, {252, -900.0, -200.0, 50.0},
    {351, 0.0, 300.0, 60.0},   {351, 800.0, 250.0, 80.0}, {352, -900.0, -200.0, 50.0},
    {251, -500.0, 400.0, 70.0}, {351, -500.0, 400.0, 70.0},  // curvature changes sign
};

double curvatureAt(const TransitionCase& c, double s) {
  const double k1 = c.r1 == 0 ? 0 : 1 / c.r1, k2 = c.r2 == 0 ? 0 : 1 / c.r2;
  if (c.code < 300) return k1 + (k2 - k1) * s / c.X;
  return k1 + (k2 - k1) * (1 - std::cos(kPi * s / c.X)) / 2;
}

TEST(Transition, CurvatureRunsFromStartToEndRadius) {
  for (const TransitionCase& c : kTransitions) {
    for (double f : {0.001, 0.25, 0.5, 1.0}) {
      const double s = f * c.X;
      qx::CurvePoint p;
      ASSERT_EQ(qx::TRNEVL(c.code, s, c.r1, c.r2, c.X, p), qx::kElementOk);
      EXPECT_NEAR(p.ddy, curvatureAt(c, s), 1e-15) << c.code << " s=" << s;
      EXPECT_EQ(p.x, s);
      EXPECT_EQ(p.dx, 1.0);
      // Slope and height against central differences of the frame curve.
      const double h = 1e-4;
      qx::CurvePoint a, b;
      qx::TRNEVL(c.code, s - h, c.r1, c.r2, c.X, a);
      qx::TRNEVL(c.code, s + h, c.r1, c.r2, c.X, b);
      EXPECT_NEAR(p.dy, (b.y - a.y) / (2 * h), 1e-9) << c.code << " s=" << s;
      if (s > h) {
        EXPECT_NEAR(p.ddy, (b.dy - a.dy) / (2 * h), 1e-9) << c.code << " s=" << s;
      }
    }
    qx::CurvePoint origin;
    qx::TRNEVL(c.code, 0.0, c.r1, c.r2, c.X, origin);
    EXPECT_EQ(origin.y, 0.0);
    EXPECT_NEAR(origin.dy, 0.0, 1e-18);
  }
}

TEST(Transition, CurvatureFormOfElmevlMatchesTheFrameCurve) {
  for (const TransitionCase& c : kTransitions) {
    for (double f : {0.1, 0.6, 1.0}) {
      double x = f * c.X, y, tx, ty;
      ASSERT_EQ(qx::ELMEVL(c.code, c.r1, c.r2, 0.0, c.X, x, y, tx, ty), qx::kElementOk);
      qx::CurvePoint p;
      qx::TRNEVL(c.code, f * c.X, c.r1, c.r2, c.X, p);
      // Units 2 takes the radii negated and mirrors the result back: the
      // same curve as the signed curvatures give.
      EXPECT_NEAR(x, f * c.X, 1e-12);
      EXPECT_NEAR(y, p.y, 1e-9) << c.code;
      EXPECT_EQ(tx, 1.0);
      EXPECT_NEAR(ty, p.dy, 1e-12) << c.code;
    }
  }
}

TEST(Transition, InputCodesAreCodedBeforeTheyAreEvaluated) {
  // 230 with a growing curvature becomes 251: same curve as the coded element.
  double x1 = 40.0, y1, tx1, ty1, x2 = 40.0, y2, tx2, ty2;
  qx::ELMEVL(230, 0.0, 300.0, 0.0, 60.0, x1, y1, tx1, ty1);
  qx::ELMEVL(251, 0.0, 300.0, 0.0, 60.0, x2, y2, tx2, ty2);
  EXPECT_NEAR(y1, y2, 1e-20);
  EXPECT_NEAR(ty1, ty2, 1e-20);
  // 330 with a shrinking curvature becomes 361: the abscissa runs from the end.
  double x3 = 20.0, y3, tx3, ty3;
  qx::ELMEVL(330, 300.0, 0.0, 0.0, 60.0, x3, y3, tx3, ty3);
  EXPECT_EQ(x3, -20.0);
}

TEST(Transition, CubicBeforeItsZeroCurvatureRunsAlongItsTangent) {
  // Curvature from 1/800 to 1/250 over 80: zero curvature at x0 = -k1 D X.
  const double k1 = 1 / 800.0, k2 = 1 / 250.0, X = 80.0, D = 1 / (k2 - k1);
  const double x0 = -k1 * D * X;
  qx::CurvePoint atZero, before;
  qx::TRNEVL(251, x0, 800.0, 250.0, X, atZero);
  qx::TRNEVL(251, x0 - 30.0, 800.0, 250.0, X, before);
  EXPECT_NEAR(before.dy, atZero.dy, 1e-15);
  EXPECT_NEAR(before.y, atZero.y - 30.0 * atZero.dy, 1e-9);
  EXPECT_EQ(before.ddy, 0.0);
  // The inner formula at x0 meets the tangent.
  qx::CurvePoint inner;
  qx::TRNEVL(251, x0 + 1e-9, 800.0, 250.0, X, inner);
  EXPECT_NEAR(inner.y, atZero.y, 1e-9);
  EXPECT_NEAR(inner.dy, atZero.dy, 1e-12);
}

TEST(Transition, SineBeforeItsTurningPointRunsAlongItsTangent) {
  // Curvature shrinking from 1/250 to 1/800 over 80: q = D/E is below -1,
  // clamped, so the tangent is taken at h = -(X/pi) acos(-1) = -X.
  const double X = 80.0;
  qx::CurvePoint far, near, atH, inner;
  qx::TRNEVL(351, -150.0, 250.0, 800.0, X, far);
  qx::TRNEVL(351, -100.0, 250.0, 800.0, X, near);
  qx::TRNEVL(351, -X, 250.0, 800.0, X, atH);
  qx::TRNEVL(351, -X + 1e-9, 250.0, 800.0, X, inner);
  EXPECT_EQ(far.ddy, 0.0);
  EXPECT_NEAR(far.dy, near.dy, 1e-15);
  EXPECT_NEAR(near.y - far.y, 50.0 * far.dy, 1e-9);
  EXPECT_NEAR(inner.y, atH.y, 1e-9);
  EXPECT_NEAR(inner.dy, atH.dy, 1e-11);  // the curvature jumps there, the slope does not
  EXPECT_NE(inner.ddy, 0.0);
}

// The point alone of a frame curve is TRNEVL's point bit for bit, on every
// kind and on both sides of each change of formula: a straight, arcs either
// way, a clothoid by its series, by quadrature beyond them and before its
// origin, a cubic and a sine before and after their points of zero
// curvature, a flat transition and a code of none of them.
TEST(Transition, ThePointAloneIsTheFullPointToTheLastBit) {
  const struct {
    int32_t code;
    double r1, r2, P;
  } curves[] = {{10, 0, 0, 0},          {20, 300, 300, 0},     {120, -250, -250, 0},  {20, 0, 0, 0},
                {31, 1e30, 200, 100},   {31, 1e30, 20, 100},   {62, 400, 1e30, 80},   {251, 800, 250, 120},
                {261, 0, 300, 75},      {351, 250, 800, 150},  {351, 0, 300, 7505},   {362, -400, 900, 60},
                {251, 300, 300, 75},    {200, 300, 100, 75}};
  for (const auto& c : curves) {
    const qx::TransitionCurve curve(c.code, c.r1, c.r2, c.P);
    const double end = std::max(400.0, 1.05 * c.P);
    for (double s = -400.0; s <= end; s += s < 400.0 ? 0.37 : 13.1) {
      qx::CurvePoint full;
      const int32_t result = qx::TRNEVL(c.code, s, c.r1, c.r2, c.P, full);
      qx::CurvePoint again;
      EXPECT_EQ(curve.evaluate(s, again), result);
      double x = -1, y = -1;
      curve.point(s, x, y);
      ASSERT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(full.x)) << c.code << " " << c.r1 << " at " << s;
      ASSERT_EQ(std::bit_cast<uint64_t>(y), std::bit_cast<uint64_t>(full.y)) << c.code << " " << c.r1 << " at " << s;
    }
  }
}

// Curve length of a transition by independent quadrature of sqrt(1 + y'^2).
long double referenceLength(const TransitionCase& c) {
  return fresnel::integrate(
      [&](long double s) {
        qx::CurvePoint p;
        qx::TRNEVL(c.code, double(s), c.r1, c.r2, c.X, p);
        return std::sqrt(1.0L + (long double)p.dy * p.dy);
      },
      0.0L, c.X, 1e-14L);
}

TEST(Transition, CurveLengthBySimpsonsRule) {
  for (const TransitionCase& c : kTransitions) {
    const double length = qx::ELMLEN(c.code, c.r1, c.r2, c.X);
    EXPECT_NEAR(length, double(referenceLength(c)), 1e-7 * c.X) << c.code;
    EXPECT_GT(length, c.X);
  }
}

TEST(Transition, ParameterForATargetLength) {
  // A clothoid from a straight to R 200 of length 50 has A = sqrt(50 * 200) = 100.
  EXPECT_NEAR(qx::TRNLEN(31, 1, 0.0, 200.0, 50.0), 100.0, 1e-6);
  // A shrinking curvature gives no start value: 0.
  EXPECT_EQ(qx::TRNLEN(41, 1, 200.0, 0.0, 50.0), 0.0);
  // A cubic transition whose curve length is 60.
  const double X = qx::TRNLEN(251, 1, 0.0, 150.0, 60.0);
  ASSERT_GT(X, 0.0);
  EXPECT_NEAR(qx::ELMLEN(251, 0.0, 150.0, X), 60.0, 1e-5);
  EXPECT_LT(X, 60.0);
  // By chord: the straight distance of the frame's end points.
  const double Xc = qx::TRNLEN(351, 2, 0.0, 150.0, 55.0);
  ASSERT_GT(Xc, 0.0);
  qx::CurvePoint end;
  qx::TRNEVL(351, Xc, 0.0, 150.0, Xc, end);
  EXPECT_NEAR(std::hypot(end.x, end.y), 55.0, 1e-5);
}

TEST(Transition, FrameParameterInterval) {
  double s0, s1;
  qx::TRNPRM(251, 0.0, 300.0, 60.0, s0, s1);
  EXPECT_EQ(s0, 0.0);
  EXPECT_EQ(s1, 60.0);
  qx::TRNPRM(151, 600.0, 200.0, 240.0, s0, s1);
  EXPECT_NEAR(s1, 240.0 * 240.0 * (1 / 200.0 - 1 / 600.0), 1e-12);
  qx::TRNPRM(161, 200.0, 600.0, 240.0, s0, s1);
  EXPECT_LT(s1, 0.0);  // signed
}

// A cubic or sine transition between equal radii has no change of curvature
// to run along: it is refused with the card pass's error for a bad
// transition, and nothing inf or NaN comes out.
TEST(Transition, EqualRadiiAreABadTransitionNotInfiniteGeometry) {
  struct Case {
    int code;
    double r;
  } cases[] = {{230, 300.0}, {280, -300.0}, {330, 300.0}, {380, 0.0}, {251, 500.0}, {362, -250.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(qx::transitionInputError(c.code, c.r, c.r), qx::kFlatTransitionInputError) << c.code;
    EXPECT_EQ(qx::kFlatTransitionInputError, 80);
    double x = 30.0, y = 0.0, tx = 0.0, ty = 0.0;
    EXPECT_EQ(qx::ELMEVL(c.code, c.r, c.r, 0.0, 60.0, x, y, tx, ty), qx::kFlatTransition) << c.code;
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(tx) && std::isfinite(ty));
    for (double s : {-100.0, 0.0, 30.0}) {
      qx::CurvePoint p;
      EXPECT_EQ(qx::TRNEVL(c.code, s, c.r, c.r, 60.0, p), qx::kFlatTransition) << c.code;
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.dy) && std::isfinite(p.ddy));
    }
    EXPECT_EQ(qx::ELMLEN(c.code, c.r, c.r, 60.0), 0.0);
    EXPECT_EQ(qx::TRNLEN(c.code, 1, c.r, c.r, 60.0), 0.0);
  }
  // Transitions with a change of curvature and other elements pass.
  EXPECT_EQ(qx::transitionInputError(230, 0.0, 300.0), 0);
  EXPECT_EQ(qx::transitionInputError(330, 300.0, -300.0), 0);
  EXPECT_EQ(qx::transitionInputError(30, 300.0, 300.0), 0);
  EXPECT_EQ(qx::transitionInputError(20, 300.0, 300.0), 0);
}

TEST(Transition, StraightsArcsAndUnknownCodes) {
  qx::CurvePoint p;
  qx::TRNEVL(110, 12.5, 0.0, 0.0, 0.0, p);
  EXPECT_EQ(p.x, 12.5);
  EXPECT_EQ(p.y, 0.0);
  EXPECT_EQ(p.dx, 1.0);
  qx::TRNEVL(20, 100.0 * kPi / 2, 100.0, 0.0, 0.0, p);  // a quarter circle of R 100
  EXPECT_NEAR(p.x, 100.0, 1e-12);
  EXPECT_NEAR(p.y, 100.0, 1e-12);
  EXPECT_NEAR(p.dx, 0.0, 1e-15);
  EXPECT_NEAR(p.ddx, -0.01, 1e-15);
  for (int code : {15, 105, 200, 300, 400}) {
    p = qx::CurvePoint{1, 1, 1, 1, 1, 1};
    qx::TRNEVL(code, 5.0, 100.0, 200.0, 50.0, p);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.dx, 0.0);
    EXPECT_EQ(p.ddy, 0.0);
  }
}

TEST(Divisions, CountsOfTheAngleAndDeviationRules) {
  const double deg = qx::geo::kDegree;
  // Mode 1, 5 degrees: a turn of 12 degrees gives int(12/5 + 0.5) = 2; no turn 1.
  EXPECT_EQ(qx::DIVCNT(0, 0, 0.0, 10, 0, 12 * deg, 20.0, 1, 5.0), 2);
  EXPECT_EQ(qx::DIVCNT(0, 0, 0.3, 10, 0, 0.3, 20.0, 1, 5.0), 1);
  // Mode 2: a straight is one piece, a curve at least three.
  EXPECT_EQ(qx::DIVCNT(0, 0, 0.0, 100, 0, 0.0, 100.0, 2, 0.01), 1);
  const double R = 100.0, a = 0.5;  // an arc of R 100 turning 0.5 rad
  const double x2 = R * std::sin(a), y2 = R * (1 - std::cos(a));
  EXPECT_EQ(qx::DIVCNT(0, 0, 0.0, x2, y2, a, R * a, 2, 1e30), 3);
  // Deviation 0.01 on R 100: chord step 2 R acos(1 - 0.01/R) = 2.8284...
  const double step = 2 * R * std::acos(1 - 0.01 / R);
  EXPECT_EQ(qx::DIVCNT(0, 0, 0.0, x2, y2, a, R * a, 2, 0.01), int(R * a / step + 0.5));
  // A chord of length 0 is one piece.
  EXPECT_EQ(qx::DIVCNT(5, 5, 0.0, 5, 5, 1.0, 0.0, 2, 0.01), 1);
  // Absurd lengths stay finite counts.
  EXPECT_EQ(qx::DIVCNT(0, 0, 0.0, x2, y2, a, 1e300, 2, 0.01), 10000000);
  EXPECT_EQ(qx::DIVCNT(0, 0, 0.0, x2, y2, a, std::nan(""), 2, 0.01), 3);
}

}  // namespace
