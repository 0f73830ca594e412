// Joint repair of built lines.
#include <cmath>
#include <utility>

#include "geometry/line_builders.h"
#include "geometry/line_points.h"
#include "lines_fixture.h"

namespace {

void twoStraights(double gapX, double offsetY) {
  LineServicesTest::openLine(1, "L1", 0, 0, 0);
  LineServicesTest::addElement(1, 10, 50, 0, 0, 0, 0, 0);
  LineServicesTest::addElement(1, 10, 100, offsetY, 0, 0, 0, 0);
  qx::ElementTable& et = qx::areas().kernel.elements;
  et.startX(1, 1) = 0;
  et.startY(1, 1) = 0;
  et.startX(2, 1) = 50 + gapX;
  et.startY(2, 1) = offsetY;
  qx::LINSET(1);
}

TEST_F(LineServicesTest, SmallGapIsClosedAtTheProjectedMidpoint) {
  twoStraights(0.01, 0.0);
  qx::elmjnt(1);
  const qx::ElementTable& et = qx::areas().kernel.elements;
  EXPECT_NEAR(et.endX(1, 1), 50.005, 1e-12);
  EXPECT_NEAR(et.startX(2, 1), 50.005, 1e-12);
  EXPECT_NEAR(et.length(1, 1), 50.005, 1e-12);
  EXPECT_NEAR(et.length(2, 1), 49.995, 1e-12);
  EXPECT_NEAR(et.frameX(2, 1), 50.005, 1e-12);
  EXPECT_TRUE(listing().empty());
}

TEST_F(LineServicesTest, ClosedJointsAreLeftAlone) {
  twoStraights(0.000001, 0.0);
  qx::elmjnt(1);
  EXPECT_DOUBLE_EQ(qx::areas().kernel.elements.startX(2, 1), 50.000001);
  EXPECT_TRUE(listing().empty());
}

TEST_F(LineServicesTest, ParallelTangentsAtTheFeetAreListed) {
  twoStraights(0.0, 1.0);
  qx::elmjnt(1);
  const auto lines = listing();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(" *** 注意 *** ライン名；L1     接合部の修正失敗  要素番号；  1 -  2  試行回数；  1  重なりまたは開き；", 0), 0u)
      << lines[0];
  EXPECT_NE(lines[0].find("0.1000000E+01"), std::string::npos) << lines[0];
  EXPECT_DOUBLE_EQ(qx::areas().kernel.elements.startY(2, 1), 1.0);
  // Under quiet level 1 nothing is listed.
  qx::areas().engine.switches.contOption(7) = 1;
  qx::elmjnt(1);
  EXPECT_EQ(listing().size(), 1u);
}

// Two arcs of R 100 on one circle (centre (0, 100)) with 1 m of it missing
// between them: the joint moves to the middle of the gap, on the circle, and
// the second arc, now starting there, turns from its new start direction.
TEST_F(LineServicesTest, RepairedArcStaysOnItsCircle) {
  constexpr double R = 100.0;
  auto onCircle = [](double s, double& x, double& y) {
    x = R * std::sin(s / R);
    y = R - R * std::cos(s / R);
  };
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  onCircle(50.0, x1, y1);
  onCircle(51.0, x2, y2);
  onCircle(101.0, x3, y3);
  openLine(1, "L1", 0, 0, 0);
  addElement(1, 20, x1, y1, R, R, 0, 0);
  addElement(1, 20, x3, y3, R, R, 0, 0);
  qx::ElementTable& et = qx::areas().kernel.elements;
  et.startX(2, 1) = x2;
  et.startY(2, 1) = y2;
  qx::LINSET(1);
  qx::elmjnt(1);
  EXPECT_TRUE(listing().empty());

  double jx = 0, jy = 0;
  onCircle(50.5, jx, jy);
  EXPECT_NEAR(et.startX(2, 1), jx, 1e-6);
  EXPECT_NEAR(et.startY(2, 1), jy, 1e-6);
  EXPECT_NEAR(et.length(2, 1), 50.5, 1e-6);
  for (int32_t element = 1; element <= 2; ++element) {
    const double length = et.length(element, 1);
    for (double at : {0.0, 0.5 * length, length}) {
      int32_t e = element, flag = 0;
      double x = 0, y = 0, direction = 0;
      qx::LENXY(1, e, at, x, y, direction, flag);
      ASSERT_EQ(flag, 0);
      EXPECT_NEAR(std::hypot(x, y - R), R, 1e-6) << "element " << element << " at " << at;
    }
    int32_t e = element, flag = 0;
    double x = 0, y = 0, direction = 0;
    qx::LENXY(1, e, length, x, y, direction, flag);
    EXPECT_NEAR(x, et.endX(element, 1), 1e-6) << "element " << element;
    EXPECT_NEAR(y, et.endY(element, 1), 1e-6) << "element " << element;
  }
}

// Line L1: a straight from (0, 0) to (64, 0) and an arc of R 100 from 2 m
// before to 29.6 m past its bottom, which lies `delta` above the straight
// at x = 58 (the straight overlaps the arc's start by 8 m). Returns the
// arc's start.
constexpr double kArcRadius = 100.0, kArcBottomX = 58.0;

std::pair<double, double> straightUnderArc(double delta) {
  auto onArc = [&](double angle) {
    return std::pair{kArcBottomX + kArcRadius * std::sin(angle), delta + kArcRadius - kArcRadius * std::cos(angle)};
  };
  const auto [sx, sy] = onArc(-0.02);
  const auto [ex, ey] = onArc(0.3);
  LineServicesTest::openLine(1, "L1", 0, 0, 0);
  qx::areas().kernel.lines.elementCount(1) = 0;
  LineServicesTest::addElement(1, 10, 64, 0, 0, 0, 0, 0);
  LineServicesTest::addElement(1, 20, ex, ey, kArcRadius, kArcRadius, 0, 0);
  qx::ElementTable& et = qx::areas().kernel.elements;
  et.startX(2, 1) = sx;
  et.startY(2, 1) = sy;
  qx::LINSET(1);
  return {sx, sy};
}

// A straight and an arc that come within `delta` of each other without
// meeting: the trials chase a crossing that is not there, the feet never come
// closer than delta, and sooner or later a tangent crossing lands more than
// twice the gap away. This delta (found by a scan, in the middle of its run of
// like values) makes that happen on the 20th trial, which must still form and
// test its crossing: code 5 with 20 trials, not the count exhausted (21).
TEST_F(LineServicesTest, FarCrossingOnTheLastTrialIsListedWithItsTrial) {
  const double sx = straightUnderArc(0.0060204015).first;
  qx::elmjnt(1);
  const auto lines = listing();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("  試行回数； 20  "), std::string::npos) << lines[0];
  const qx::ElementTable& et = qx::areas().kernel.elements;
  EXPECT_DOUBLE_EQ(et.startX(2, 1), sx);
  EXPECT_DOUBLE_EQ(et.endX(1, 1), 64.0);
}

// A straight and an arc whose bottom lies `delta` above it, less than the
// millimetre within which the feet of the last trial may end: the trials
// chase a crossing that is not there, back and forth along the stretch
// where the two run side by side, and run out. The joint goes where the
// feet came closest: the two lie delta + d^2 / (2 R) apart at d from the
// arc's bottom, and the trials, which straddle it, come within a few
// centimetres of it. Before, the joint went where the last trial left it:
// 0.23 m past the bottom, its feet 0.77 mm apart, for delta 0.5 mm.
TEST_F(LineServicesTest, ElementsPassingWithoutMeetingJoinWhereTheyComeClosest) {
  constexpr double nearBottom = 0.05;
  for (const double delta : {0.0002, 0.0005}) {
    SCOPED_TRACE(delta);
    straightUnderArc(delta);
    const std::size_t before = listing().size();
    qx::elmjnt(1);
    EXPECT_EQ(listing().size(), before);
    const qx::ElementTable& et = qx::areas().kernel.elements;
    EXPECT_NEAR(et.endX(1, 1), kArcBottomX, nearBottom);
    EXPECT_NEAR(et.length(1, 1), et.endX(1, 1), 1e-9);
    EXPECT_NEAR(et.startX(2, 1), kArcBottomX, nearBottom);
    EXPECT_LE(std::hypot(et.startX(2, 1) - et.endX(1, 1), et.startY(2, 1) - et.endY(1, 1)),
              delta + nearBottom * nearBottom / (2.0 * kArcRadius));
  }
}

// Three straights whose middle one lies wholly beyond the crossing of its
// joint with a neighbour (as an element of a line laid off another does
// beside a corner sharper than the element is long): carried to that
// crossing, the joint would leave the middle element running backwards.
// It stays as it was and is listed; the elements keep their lengths.
TEST_F(LineServicesTest, AJointThatWouldLeaveAnElementWithoutLengthStaysOpen) {
  struct Straight {
    double x0, y0, x1, y1;
  };
  struct Case {
    const char* what;
    Straight elements[3];
    int32_t joint;  // the joint left open: after this element
    const char* listed;
  };
  const Case cases[] = {
      // The third leaves (8, 1) at -45 degrees and crosses the middle one's
      // line at x = 9, before the middle one starts (10).
      {"the element before the joint", {{0, 0, 10, 0}, {10, 0, 11, 0}, {8, 1, 12, -3}}, 2, "  2 -  3"},
      // The middle one, from (12, 1) to (12.5, 0.5), meets the first one's
      // line at x = 13, beyond its own end.
      {"the element after the joint", {{0, 0, 10, 0}, {12, 1, 12.5, 0.5}, {12.5, 0.5, 20, 0.5}}, 1, "  1 -  2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openLine(1, "L1", c.elements[0].x0, c.elements[0].y0, 0);
    qx::areas().kernel.lines.elementCount(1) = 0;
    for (const Straight& e : c.elements) addElement(1, 10, e.x1, e.y1, 0, 0, 0, 0);
    qx::ElementTable& et = qx::areas().kernel.elements;
    for (int32_t e = 2; e <= 3; ++e) {
      et.startX(e, 1) = c.elements[e - 1].x0;
      et.startY(e, 1) = c.elements[e - 1].y0;
    }
    qx::LINSET(1);
    const std::size_t before = listing().size();
    qx::elmjnt(1);
    const auto lines = listing();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().find(std::string("接合部の修正失敗  要素番号；") + c.listed), std::string::npos)
        << lines.back();
    for (int32_t e = 1; e <= 3; ++e) {
      const Straight& s = c.elements[e - 1];
      EXPECT_NEAR(et.length(e, 1), std::hypot(s.x1 - s.x0, s.y1 - s.y0), 1e-9) << "element " << e;
      EXPECT_NEAR(et.startX(e, 1), s.x0, 1e-9) << "element " << e;
      EXPECT_NEAR(et.endX(e, 1), s.x1, 1e-9) << "element " << e;
    }
  }
}

}  // namespace
