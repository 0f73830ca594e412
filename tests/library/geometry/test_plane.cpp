/*
 * Checks small plane-geometry helpers and a few numeric utilities against values that can be
 * worked out by hand. Results come back through reference arguments, so several cases preset them
 * and then check that a refused case leaves them alone. Transforms are run out and back, with
 * separate cases that pin the sense of rotation or mirroring. Each test stands alone, but within a
 * test later calls often reuse the variables that earlier calls have set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/element_eval.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/kernel_util.h"
#include "geometry/plane.h"

namespace {

using qx::geo::kPi;

TEST(Plane, LineThroughTwoPointsAndCrossings) {
  double a, b, c;
  qx::LIN2PT(0, 0, 3, 4, a, b, c);
  EXPECT_DOUBLE_EQ(a * a + b * b, 1.0);
  EXPECT_NEAR(a * 3 + b * 4 + c, 0.0, 1e-15);
  // Coincident points define no direction, so all three coefficients come back as zero.
  qx::LIN2PT(2, 2, 2, 2, a, b, c);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  EXPECT_EQ(c, 0.0);

  // 7 and 8 are markers: status 1 must leave X and Y unwritten.
  double X = 7.0, Y = 8.0;
  EXPECT_EQ(qx::SOLV2(1, 0, -1, 2, 0, 5, X, Y), 1);  // x = 1 and x = -2.5: parallel
  EXPECT_EQ(X, 7.0);
  EXPECT_EQ(Y, 8.0);
  EXPECT_EQ(qx::SOLV2(1, 0, -1, 0, 1, -2, X, Y), 0);
  EXPECT_DOUBLE_EQ(X, 1.0);
  EXPECT_DOUBLE_EQ(Y, 2.0);

  // d is measured along the first direction from the first point: from (0,0) heading 0 to the line
  // x = 10 gives 10.
  double d = -1.0;
  EXPECT_EQ(qx::CROSPA(0, 0, 0.0, 10, 5, kPi / 2, X, Y, d), 0);
  EXPECT_NEAR(X, 10.0, 1e-12);
  EXPECT_NEAR(Y, 0.0, 1e-12);
  EXPECT_NEAR(d, 10.0, 1e-12);
  // Directions half a turn apart are parallel too, and the 99s must survive.
  X = Y = d = 99.0;
  EXPECT_EQ(qx::CROSPA(0, 0, 0.3, 10, 5, 0.3 + kPi, X, Y, d), 1);
  EXPECT_EQ(X, 99.0);
  EXPECT_EQ(d, 99.0);
  // Behind the first point the distance is negative.
  EXPECT_EQ(qx::CROSPA(5, 0, 0.0, 1, 1, kPi / 2, X, Y, d), 0);
  EXPECT_NEAR(d, -4.0, 1e-12);
}

TEST(Plane, FootOfThePerpendicular) {
  double X, Y;
  // At (3,3) the expression is 4; divided by a² + b² = 2 it gives two steps back along (1,1), to
  // (1,1). Skipping the division would overshoot to (-1,-1).
  qx::PERFT(1.0, 1.0, -2.0, 3.0, 3.0, X, Y);  // x + y = 2, not normalised
  EXPECT_NEAR(X, 1.0, 1e-15);
  EXPECT_NEAR(Y, 1.0, 1e-15);
  double a, b, c;
  // The divisor is the length of the first two values only, here 5, so c = 10 / 5 = 2.
  qx::VNORM3(3.0, 4.0, 10.0, a, b, c);
  EXPECT_DOUBLE_EQ(a, 0.6);
  EXPECT_DOUBLE_EQ(b, 0.8);
  EXPECT_DOUBLE_EQ(c, 2.0);
  qx::VNORM3(0.0, 0.0, 5.0, a, b, c);  // no normal: left as it is
  EXPECT_EQ(c, 5.0);
  qx::PERFT(0.0, 0.0, 5.0, 3.0, 4.0, X, Y);
  EXPECT_TRUE(std::isfinite(X) && std::isfinite(Y));
}

TEST(Plane, CircleThroughThreePoints) {
  qx::ArcThroughPoints arc;
  ASSERT_EQ(qx::CIR3PT(0, 0, 1, 1, 2, 0, 0.0, 0.0, arc), qx::kArcFound);
  EXPECT_NEAR(arc.centreX, 1.0, 1e-15);
  EXPECT_NEAR(arc.centreY, 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(arc.radius, -1.0);  // a clockwise turn
  EXPECT_DOUBLE_EQ(arc.totalAngle, -kPi);
  EXPECT_NEAR(arc.startX, 0.0, 1e-15);
  EXPECT_NEAR(arc.startY, 0.0, 1e-15);
  EXPECT_NEAR(arc.endX, 2.0, 1e-15);
  EXPECT_NEAR(arc.endY, 0.0, 1e-15);

  // The three points lie on the line y = x, so there is no circle and the preset radius must
  // remain.
  qx::ArcThroughPoints untouched;
  untouched.radius = 42.0;
  EXPECT_EQ(qx::CIR3PT(0, 0, 1, 1, 3, 3, 0.0, 0.0, untouched), qx::kArcNone);
  EXPECT_EQ(untouched.radius, 42.0);

  // Counter-clockwise quarter arcs of R 10 around the origin, extended by
  // 5 m at each end: the angle grows by 0.5 rad at each end.
  ASSERT_EQ(qx::CIR3PT(10, 0, 10 * std::cos(0.5), 10 * std::sin(0.5), 0, 10, 5.0, 5.0, arc), qx::kArcFound);
  EXPECT_DOUBLE_EQ(arc.radius, 10.0);
  EXPECT_NEAR(arc.totalAngle, kPi / 2 + 1.0, 1e-14);
  EXPECT_NEAR(arc.startX, 10 * std::cos(-0.5), 1e-12);
  EXPECT_NEAR(arc.startY, 10 * std::sin(-0.5), 1e-12);
  EXPECT_NEAR(arc.endX, 10 * std::cos(kPi / 2 + 0.5), 1e-12);
  // A middle point near the start: the second part is longer than half a circle.
  EXPECT_EQ(qx::CIR3PT(10, 0, 10 * std::cos(0.1), 10 * std::sin(0.1), -10 * std::cos(0.3),
                       -10 * std::sin(0.3), 0.0, 0.0, arc),
            qx::kArcOverHalfCircle);
  // The last point lies at pi + 0.3 and the middle one at 0.1, so the second part spans pi + 0.2.
  // The angle is filled in even with this status.
  EXPECT_NEAR(arc.totalAngle, kPi + 0.3, 1e-12);
}

TEST(Plane, FramesRoundTrip) {
  double x, y, X, Y, t, T;
  qx::ROTTRN(100.0, 50.0, 0.7, 3.0, -4.0, X, Y, 2);
  qx::ROTTRN(100.0, 50.0, 0.7, X, Y, x, y, 1);
  EXPECT_NEAR(x, 3.0, 1e-12);
  EXPECT_NEAR(y, -4.0, 1e-12);
  // A round trip would also pass with the rotation reversed in both modes; this case fixes mode 2
  // as counter-clockwise.
  qx::ROTTRN(0.0, 0.0, kPi / 2, 1.0, 0.0, X, Y, 2);
  EXPECT_NEAR(X, 0.0, 1e-15);
  EXPECT_NEAR(Y, 1.0, 1e-15);

  for (double R : {250.0, -250.0}) {
    qx::CIRTRN(R, 10.0, 20.0, 0.4, 5.0, 1.0, 0.2, 2, X, Y, T);
    qx::CIRTRN(R, 10.0, 20.0, 0.4, X, Y, T, 1, x, y, t);
    EXPECT_NEAR(x, 5.0, 1e-12);
    EXPECT_NEAR(y, 1.0, 1e-12);
    EXPECT_NEAR(t, 0.2, 1e-15);
  }
  qx::CIRTRN(-1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.3, 2, X, Y, T);  // negative radius: local Y reversed
  EXPECT_NEAR(Y, -1.0, 1e-15);
  EXPECT_NEAR(T, -0.3, 1e-15);

  for (int code : {31, 41, 32, 42, 51, 61, 52, 62, 20}) {
    qx::ELMTRN(code, 10.0, 20.0, 0.4, 5.0, 1.0, 0.2, 2, X, Y, T);
    qx::ELMTRN(code, 10.0, 20.0, 0.4, X, Y, T, 1, x, y, t);
    EXPECT_NEAR(x, 5.0, 1e-12) << code;
    EXPECT_NEAR(y, 1.0, 1e-12) << code;
    EXPECT_NEAR(t, 0.2, 1e-15) << code;
  }
  // Mode 2 of a clothoid point: the code's mirroring, then the frame.
  qx::ELMTRN(61, 0.0, 0.0, 0.0, 5.0, 1.0, 0.2, 2, X, Y, T);
  // With the frame at zero only the mirroring is left. Flipping x turns heading 0.2 into pi - 0.2,
  // and running the curve the other way makes it -0.2.
  EXPECT_DOUBLE_EQ(X, -5.0);
  EXPECT_DOUBLE_EQ(Y, 1.0);
  EXPECT_DOUBLE_EQ(T, -0.2);
  // Any other mode reflects the point in the element's frame.
  qx::ELMTRN(32, 0.0, 0.0, 0.0, 5.0, 1.0, 0.2, 3, X, Y, T);
  EXPECT_DOUBLE_EQ(X, 5.0);
  EXPECT_DOUBLE_EQ(Y, -1.0);
}

TEST(Plane, NormalFormOfALineThroughAPoint) {
  double a, b, c;
  qx::LINPTA(2.0, 3.0, kPi / 4, a, b, c);
  EXPECT_NEAR(a * 2 + b * 3 + c, 0.0, 1e-15);
  // (5,6) is (2,3) moved by (3,3), along the 45 degree direction.
  EXPECT_NEAR(a * 5 + b * 6 + c, 0.0, 1e-14);
  // Radius 0 gives curvature 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(qx::INVRAD(0.0), 0.0);
  EXPECT_DOUBLE_EQ(qx::INVRAD(-200.0), -0.005);
}

TEST(Plane, NarrowingASearchInterval) {
  // The end with the larger value moves inward by a tenth of the current width: p goes from 0 to
  // 1, then q from 10 to 10 - 0.9 = 9.1.
  double p = 0.0, q = 10.0;
  EXPECT_EQ(qx::NARROW(p, q, 5.0, 3.0), 1);  // larger value at p: p moves
  EXPECT_DOUBLE_EQ(p, 1.0);
  EXPECT_EQ(qx::NARROW(p, q, 3.0, 3.0), 2);  // a tie moves q
  EXPECT_DOUBLE_EQ(q, 9.1);
  p = 1.0;
  q = 1.0 + 0.5e-5;
  EXPECT_EQ(qx::NARROW(p, q, 1.0, 2.0), 3);
  EXPECT_EQ(p, 1.0);
}

TEST(Plane, PointBesideADirection) {
  double X, Y;
  qx::SIDPNT(1.0, 1.0, 0.0, 1, 10.0, 2.0, X, Y);  // left
  EXPECT_DOUBLE_EQ(X, 11.0);
  EXPECT_DOUBLE_EQ(Y, 3.0);
  qx::SIDPNT(1.0, 1.0, 0.0, 2, 10.0, 2.0, X, Y);  // right
  EXPECT_DOUBLE_EQ(Y, -1.0);
  qx::SIDPNT(1.0, 1.0, kPi / 2, 2, 0.0, 2.0, X, Y);  // no distance: sideways from the point itself
  EXPECT_NEAR(X, 3.0, 1e-15);
  EXPECT_NEAR(Y, 1.0, 1e-15);
}

TEST(KernelUtil, NewtonStepAndFills) {
  double x = 3.0;
  // A zero derivative allows no step, so x stays and the iteration is not reported as converged.
  EXPECT_EQ(qx::NEWTST(x, 1.0, 0.0), qx::kNewtonGoOn);
  EXPECT_EQ(x, 3.0);
  // The step is value over derivative: 3 - 1/2 = 2.5.
  EXPECT_EQ(qx::NEWTST(x, 1.0, 2.0), qx::kNewtonGoOn);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(qx::NEWTST(x, 1e-8, 1.0), qx::kNewtonConverged);
  int32_t words[4] = {1, 2, 3, 4};
  qx::IFILL(7, words, 3);
  EXPECT_EQ(words[2], 7);
  EXPECT_EQ(words[3], 4);
  // A count of zero, or a negative one as below, writes nothing.
  qx::IFILL(9, words, 0);
  EXPECT_EQ(words[0], 7);
  double reals[3] = {1, 2, 3};
  qx::DFILL(0.5, reals, 2);
  EXPECT_EQ(reals[1], 0.5);
  EXPECT_EQ(reals[2], 3.0);
  qx::DFILL(9.0, reals, -1);
  EXPECT_EQ(reals[0], 0.5);
}

}  // namespace
