// Crossings of crosses with lines (point, PNTELM, ELMINV), contact points
// (CONTCT), crossings of two lines (LINLIN) and point sequences (PNTSEQ).
#include <cmath>
#include <string>
#include <vector>

#include "geometry/crossing.h"
#include "geometry/kernel_constants.h"
#include "geometry/divisions.h"
#include "geometry/line_builders.h"
#include "geometry/line_crossing.h"
#include "geometry/line_points.h"
#include "geometry/point_sequence.h"
#include "geometry/station.h"
#include "lines_fixture.h"
#include "support/message_recorder.h"

namespace {

using qx::geo::kPi;

class Crossing : public LineServicesTest {
 protected:
  void SetUp() override {
    LineServicesTest::SetUp();
    qx::areas().engine.switches.contOption(7) = 0;  // list warnings and errors
    qx::areas().limits.maxnp = 2000;                // point sequences of LINLIN and CONTCT
  }
  static void build(int32_t line) {
    int32_t status = 0;
    qx::ELMCHN(line, status);
    ASSERT_EQ(status, 0);
    qx::LINSET(line);
  }
  // Line 1: a straight (0,0)-(100,0).
  static void straightLine(int32_t l = 1, const char* name = "L1", double x0 = 0, double y0 = 0, double x1 = 100,
                           double y1 = 0) {
    openLine(l, name, x0, y0, std::atan2(y1 - y0, x1 - x0));
    addElement(l, 10, x1, y1, 0, 0, 0, 0);
    build(l);
  }
  // An arc of radius 100 turning left over 150 degrees from (0,0), direction 0:
  // it ends at (50, 100 + 50 sqrt 3).
  static void arcLine(int32_t l = 1) {
    openLine(l, "ARC", 0, 0, 0);
    const double turn = 150.0 * kPi / 180.0;
    addElement(l, 20, 100.0 * std::sin(turn), 100.0 * (1.0 - std::cos(turn)), 100, 0, 0, 0);
    build(l);
  }
  static void cut(double x, double y, double angle) { qx::areas().engine.cutLine = {x, y, angle}; }
  // Empties the listing (a rewind alone keeps what a longer earlier run wrote).
  static void clearListing() {
    qx::IW_CLOSE(46, 1);
    ASSERT_EQ(qx::IWF_OPEN(46, "", qx::kUnitGeneratedName, 144), 0);
  }
  struct Hit {
    int32_t element = 0, flag = 0;
    double length = 0, x = 0, y = 0, direction = 0;
  };
  static Hit cross(int32_t line) {
    Hit h;
    qx::point(line, h.element, qx::kCutLineCross, h.length, h.x, h.y, h.direction, h.flag);
    return h;
  }
  qxtest::MessageRecorder boxes_;
};

TEST_F(Crossing, CrossWithAStraight) {
  // Expectations: the crossing of x = c with the X axis, length c.
  struct Case {
    const char* what;
    double cx, cy, angle;
    int32_t flag;
    double length;
    bool warned;
  } cases[] = {
      {"on the line", 30, 10, kPi / 2, 0, 30, false},
      {"before the start: negative length and the warning", -5, 10, kPi / 2, 0, -5, true},
      {"exactly through the start: no warning", 0, 10, kPi / 2, 0, 0, false},
      {"beyond the end: total plus the overshoot", 104, -3, kPi / 2, 0, 104, true},
  };
  for (const Case& c : cases) {
    straightLine();
    clearListing();
    cut(c.cx, c.cy, c.angle);
    const Hit h = cross(1);
    EXPECT_EQ(h.flag, c.flag) << c.what;
    EXPECT_NEAR(h.length, c.length, 1e-9) << c.what;
    EXPECT_NEAR(h.x, c.length, 1e-9) << c.what;
    EXPECT_NEAR(h.y, 0.0, 1e-9) << c.what;
    EXPECT_NEAR(h.direction, 0.0, 1e-12) << c.what;
    const std::vector<std::string> lines = listing();
    const bool warned = !lines.empty() && lines[0].find("*** 注意 ***") != std::string::npos;
    EXPECT_EQ(warned, c.warned) << c.what;
  }
}

TEST_F(Crossing, ExtensionWarningLines) {
  straightLine();
  cut(-5, 10, kPi / 2);
  cross(1);
  const std::vector<std::string> lines = listing();
  ASSERT_GE(lines.size(), 2u);
  const std::string head = " *** 注意 ***  L1     ラインと  *****  クロス (X = ";
  EXPECT_EQ(lines[0].substr(0, head.size()), head);
  EXPECT_NE(lines[0].find("の交点がありません"), std::string::npos);
  EXPECT_EQ(lines[1].substr(0, 22), std::string(20, ' ') + " 1");
  EXPECT_NE(lines[1].find("要素延長上  L = "), std::string::npos);
}

TEST_F(Crossing, ParallelCrossIsNotFound) {
  straightLine();
  cut(10, 5, 0.0);
  Hit h;
  h.length = 77.0;
  qx::point(1, h.element, qx::kCutLineCross, h.length, h.x, h.y, h.direction, h.flag);
  EXPECT_EQ(h.flag, -1);
  EXPECT_EQ(h.element, qx::kNoCrossingElement);
  EXPECT_EQ(h.length, 77.0);  // left unchanged
  const std::vector<std::string> lines = listing();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "0*** エラー ***  L1    ラインと  ***** クロスの交点がありません");
  // Quiet level 2 keeps the error out of the listing.
  clearListing();
  qx::areas().engine.switches.contOption(7) = 2;
  cross(1);
  EXPECT_TRUE(listing().empty());
}

TEST_F(Crossing, JointOfTwoStraightsTakesTheFollowingDirection) {
  openLine(1, "L1", 0, 0, 0);
  addElement(1, 10, 100, 0, 0, 0, 0, 0);
  addElement(1, 10, 200, 100, 0, 0, 0, 0);
  build(1);
  cut(100, -20, kPi / 2);
  const Hit h = cross(1);
  EXPECT_EQ(h.flag, 0);
  EXPECT_NEAR(h.x, 100.0, 1e-9);
  EXPECT_NEAR(h.length, 100.0, 1e-9);
  EXPECT_NEAR(h.direction, kPi / 4, 1e-12);
}

TEST_F(Crossing, ArcMetTwiceGivesTheCrossingNearTheCrossPoint) {
  // x = 80 meets the arc where sin(theta) = 0.8: theta = asin 0.8 (y = 40) and
  // pi - asin 0.8 (y = 160); the lengths are 100 theta.
  arcLine();
  const double first = 100.0 * std::asin(0.8), second = 100.0 * (kPi - std::asin(0.8));
  cut(80, 0, kPi / 2);
  Hit h = cross(1);
  EXPECT_EQ(h.flag, 0);
  EXPECT_NEAR(h.length, first, 1e-6);
  EXPECT_NEAR(h.y, 40.0, 1e-6);
  EXPECT_NEAR(h.direction, std::asin(0.8), 1e-9);
  cut(80, 200, -kPi / 2);
  h = cross(1);
  EXPECT_EQ(h.flag, 0);
  EXPECT_NEAR(h.length, second, 1e-6);
  EXPECT_NEAR(h.y, 160.0, 1e-6);
}

TEST_F(Crossing, CrossWithAClothoid) {
  // Straight 100, then a clothoid A 150 into R 300: the cross x = 110 meets
  // the clothoid near 10 m into it; the point must lie on the cross and at the
  // length LENXY gives.
  openLine(1, "CL", 0, 0, 0);
  addElement(1, 10, kNo, kNo, 0, 0, 0, 100);
  addElement(1, 30, kNo, kNo, 0, 300, 150, 75);
  build(1);
  cut(110, -5, kPi / 2);
  const Hit h = cross(1);
  ASSERT_EQ(h.flag, 0);
  EXPECT_NEAR(h.x, 110.0, 1e-6);
  int32_t element = 0, flag = 0;
  double x = 0, y = 0, t = 0;
  qx::LENXY(1, element, h.length, x, y, t, flag);
  EXPECT_NEAR(x, h.x, 1e-6);
  EXPECT_NEAR(y, h.y, 1e-6);
  EXPECT_NEAR(t, h.direction, 1e-9);
}

TEST_F(Crossing, ContactPointOfAnArcIsItsMiddleForTheChordDirection) {
  arcLine();
  int32_t flag = -2;
  double length = 0, x = 0, y = 0;
  const double total = 100.0 * 150.0 * kPi / 180.0;
  qx::CONTCT(1, 0, 0.0, total, 75.0 * kPi / 180.0, length, x, y, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(length, total / 2, 1e-6);
  EXPECT_NEAR(x, 100.0 * std::sin(75.0 * kPi / 180.0), 1e-6);
  EXPECT_NEAR(y, 100.0 * (1.0 - std::cos(75.0 * kPi / 180.0)), 1e-6);
}

TEST_F(Crossing, NoContactPointOnAStraight) {
  straightLine();
  int32_t flag = 0;
  double length = 0, x = 0, y = 0;
  qx::CONTCT(1, 0, 0.0, 100.0, kPi / 4, length, x, y, flag);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(length, 1e30);
  EXPECT_EQ(x, 1e30);
  EXPECT_EQ(y, 1e30);
}

struct LineHit {
  int32_t e1 = 0, e2 = 0, flag = 0;
  double x = 0, y = 0, t1 = 0, t2 = 0, l1 = 0, l2 = 0;
};
LineHit crossLines(int32_t a, int32_t b, double gx = qx::kNoGuess, double gy = 0) {
  LineHit h;
  qx::LINLIN(a, b, gx, gy, h.e1, h.e2, h.x, h.y, h.t1, h.t2, h.l1, h.l2, h.flag);
  return h;
}

TEST_F(Crossing, TwoStraightsAtRightAngles) {
  straightLine(1, "A", 0, 0, 100, 0);
  straightLine(2, "B", 50, -50, 50, 50);
  const LineHit h = crossLines(1, 2);
  EXPECT_EQ(h.flag, 0);
  EXPECT_NEAR(h.x, 50.0, 1e-6);
  EXPECT_NEAR(h.y, 0.0, 1e-6);
  EXPECT_NEAR(h.l1, 50.0, 1e-6);
  EXPECT_NEAR(h.l2, 50.0, 1e-6);
  EXPECT_NEAR(h.t1, 0.0, 1e-12);
  EXPECT_NEAR(h.t2, kPi / 2, 1e-12);
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(Crossing, StraightsCrossingOnAnExtension) {
  straightLine(1, "A", 0, 0, 100, 0);
  straightLine(2, "B", 105, 5, 105, 50);
  const LineHit h = crossLines(1, 2);
  EXPECT_EQ(h.flag, 0);
  EXPECT_NEAR(h.x, 105.0, 1e-6);
  EXPECT_NEAR(h.l1, 105.0, 1e-6);
  EXPECT_NEAR(h.l2, -5.0, 1e-6);
}

TEST_F(Crossing, ArcCrossedTwiceByAStraight) {
  arcLine(1);
  straightLine(2, "B", 80, -50, 80, 250);
  const LineHit nearFirst = crossLines(1, 2, 80, 35);
  EXPECT_EQ(nearFirst.flag, 0);
  EXPECT_NEAR(nearFirst.y, 40.0, 1e-6);
  EXPECT_NEAR(nearFirst.l1, 100.0 * std::asin(0.8), 1e-6);
  EXPECT_NEAR(nearFirst.l2, 90.0, 1e-6);
  const LineHit nearSecond = crossLines(1, 2, 80, 170);
  EXPECT_EQ(nearSecond.flag, 0);
  EXPECT_NEAR(nearSecond.y, 160.0, 1e-6);
  EXPECT_NEAR(nearSecond.l2, 210.0, 1e-6);
  // Without a guess the bracketing finds one of the two; the settling stops
  // once the two feet are within 1e-5 of each other.
  const LineHit free = crossLines(1, 2);
  EXPECT_EQ(free.flag, 0);
  EXPECT_TRUE(std::fabs(free.y - 40.0) < 1e-5 || std::fabs(free.y - 160.0) < 1e-5);
}

TEST_F(Crossing, ParallelStraightsDoNotCross) {
  straightLine(1, "A", 0, 0, 100, 0);
  straightLine(2, "B", 0, 10, 100, 10);
  LineHit h;
  h.x = 5.0;
  qx::LINLIN(1, 2, qx::kNoGuess, 0, h.e1, h.e2, h.x, h.y, h.t1, h.t2, h.l1, h.l2, h.flag);
  EXPECT_EQ(h.flag, -1);
  EXPECT_EQ(h.x, 5.0);
  const std::vector<std::string> lines = listing();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().substr(0, 45), " ERROR in linlin A      B      x0,y0,xn,yn,dd");
}

// At a pitch of 0.0001 degree an arc turning 38 degrees takes 382,000
// divisions in one pass, far beyond any walk the capacity asks for: the
// sequence is refused at once with its box instead of walked point by point.
TEST_F(Crossing, APointSequenceOfMoreDivisionsThanAWalkTakesIsRefused) {
  openLine(1, "W", 0, 0, 0);
  addElement(1, 20, kNo, kNo, 300, 0, 0, 200);
  build(1);
  qx::PointBuffer points(2000);
  std::vector<int32_t> runStarts(4), runFlags(4);
  int32_t count = -1, runs = 0;
  qx::PNTSEQ(1, 2000, 0.0001, 0, 0.0, 0.0, points.arrays(), count, runs, runStarts.data(), runFlags.data());
  EXPECT_EQ(count, 0);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  const std::string text = boxes_.shown()[0].utf8();
  EXPECT_EQ(text.substr(0, text.find("の点列が") + 12), "ラインW    の点列が");
  EXPECT_NE(text.find(" 2000 点を大きく超えるため、このラインは扱えません。"), std::string::npos) << text;
  // At the pitch of a drawing the same arc is walked as ever.
  boxes_.clear();
  qx::PNTSEQ(1, 2000, 0.1, 0, 0.0, 0.0, points.arrays(), count, runs, runStarts.data(), runFlags.data());
  EXPECT_GT(count, 300);
  EXPECT_TRUE(boxes_.shown().empty());
}

// A straight along the X axis and an arc of R 100 whose lowest point lies
// 0.01 above it: they never meet, so the settling runs all 20 steps and fails.
// Every step, the last one too, forms the crossing of the two tangents; the
// failure line shows the 20th of them and its distance from the 20th foot on
// the straight. The guesses follow from the closed forms of both feet.
TEST_F(Crossing, SettlingWithoutACrossingShowsItsLastTangentCrossing) {
  constexpr double R = 100.0, cx = 100.0, cy = R + 0.01, startGuess = 103.0;
  straightLine(1, "A", 0, 0, 200, 0);
  const double a0 = -0.5, a1 = 0.5;
  openLine(2, "B", cx + R * std::sin(a0), cy - R * std::cos(a0), a0);
  addElement(2, 20, cx + R * std::sin(a1), cy - R * std::cos(a1), R, 0, 0, 0);
  build(2);
  // Each guess lies on the X axis: the foot on the straight is the guess
  // itself, the foot on the circle lies towards the guess from its centre.
  std::vector<double> guesses{startGuess};
  for (int step = 1; step <= 20; ++step) {
    const double dx = guesses.back() - cx, dy = -cy, d = std::hypot(dx, dy);
    const double fx = cx + R * dx / d, fy = cy + R * dy / d;
    const double tangent = std::atan2(dy, dx) + kPi / 2;
    guesses.push_back(fx - fy / std::tan(tangent));
  }
  const LineHit h = crossLines(1, 2, startGuess, 0.0);
  EXPECT_EQ(h.flag, -1);
  const std::vector<std::string> lines = listing();
  ASSERT_FALSE(lines.empty());
  const std::string& failure = lines.back();
  ASSERT_EQ(failure.substr(0, 45), " ERROR in linlin A      B      x0,y0,xn,yn,dd") << failure;
  // Five reals of 15 columns after the text.
  const double last = std::stod(failure.substr(45 + 2 * 15, 15));
  const double distance = std::stod(failure.substr(45 + 4 * 15, 15));
  EXPECT_NEAR(last, guesses[20], 1e-3) << failure;
  EXPECT_NEAR(distance, guesses[20] - guesses[19], 1e-4) << failure;
}

// The same straight and arc with the arc's lowest point `delta` above the
// straight, less than the 0.1 mm within which the feet of the last step may
// settle: the settling runs all 20 steps, chasing the crossing back and
// forth beneath the arc, and the crossing is the step whose feet came
// closest, on the straight below the arc. Before, it was the last step's,
// wherever the chase had left it: for delta 0.02 mm 8.7 cm aside of the
// arc's lowest point, where the closest step's lies 1.9 mm from it. The
// steps and their feet follow from the closed forms as above.
TEST_F(Crossing, SettlingWithoutACrossingWithinATenthOfAMillimetreTakesTheClosestStep) {
  constexpr double R = 100.0, cx = 100.0, startGuess = 103.0;
  for (const double delta : {0.00002, 0.00008}) {
    SCOPED_TRACE(delta);
    const double cy = R + delta;
    straightLine(1, "A", 0, 0, 200, 0);
    const double a0 = -0.5, a1 = 0.5;
    openLine(2, "B", cx + R * std::sin(a0), cy - R * std::cos(a0), a0);
    addElement(2, 20, cx + R * std::sin(a1), cy - R * std::cos(a1), R, 0, 0, 0);
    build(2);
    double guess = startGuess, closestGuess = 0.0, closest = HUGE_VAL;
    for (int step = 1; step <= 20; ++step) {
      const double dx = guess - cx, dy = -cy, d = std::hypot(dx, dy);
      const double fx = cx + R * dx / d, fy = cy + R * dy / d;
      if (std::hypot(fx - guess, fy) < closest) closest = std::hypot(fx - guess, fy), closestGuess = guess;
      guess = fx - fy / std::tan(std::atan2(dy, dx) + kPi / 2);
    }
    const LineHit h = crossLines(1, 2, startGuess, 0.0);
    EXPECT_EQ(h.flag, 0);
    EXPECT_NEAR(h.x, closestGuess, 1e-6);
    EXPECT_NEAR(h.y, 0.0, 1e-9);
    EXPECT_NEAR(h.l1, closestGuess, 1e-6);
  }
}

TEST_F(Crossing, PointSequenceOfAClothoidLineFollowsTheDivisionRule) {
  // Straight 100, clothoid A 150 to R 300, arc R 300 over 50, clothoid back,
  // straight 100: within each element the points are Li/m apart, m being the
  // division count of the element.
  qx::areas().limits.maxnp = 2000;
  openLine(1, "CL", 0, 0, 0);
  addElement(1, 10, kNo, kNo, 0, 0, 0, 100);
  addElement(1, 30, kNo, kNo, 0, 300, 150, 75);
  addElement(1, 20, kNo, kNo, 300, 0, 0, 50);
  addElement(1, 30, kNo, kNo, 300, 0, 150, 75);
  addElement(1, 10, kNo, kNo, 0, 0, 0, 100);
  build(1);
  const int32_t capacity = 2000;
  qx::PointBuffer points(capacity);
  std::vector<int32_t> runStarts(20), runFlags(20);
  int32_t count = 0, runs = 0;
  const double pitch = 0.5;  // degrees of turn per division
  qx::PNTSEQ(1, capacity, pitch, 0, 0.0, 0.0, points.arrays(), count, runs, runStarts.data(), runFlags.data());
  const qx::ElementTable& et = qx::areas().kernel.elements;
  double start = 0.0;
  int32_t at = 0;
  for (int32_t e = 1; e <= 5; ++e) {
    const double L = et.length(e, 1);
    const int32_t m = qx::DIVCNT(et.startX(e, 1), et.startY(e, 1), et.startAngle(e, 1), et.endX(e, 1),
                                 et.endY(e, 1), et.endAngle(e, 1), L, 1, pitch);
    for (int32_t j = 0; j <= m; ++j) {
      if (j == 0 && e > 1) continue;  // the joint is listed once, as the previous element's end
      ASSERT_LT(at, count);
      EXPECT_NEAR(points.length[std::size_t(at)], start + j * L / m, 1e-9) << "element " << e << " point " << j;
      ++at;
    }
    start += L;
  }
  EXPECT_EQ(at, count);
  EXPECT_EQ(runStarts[0], 1);
  EXPECT_EQ(runStarts[std::size_t(runs)], count + 1);
  EXPECT_EQ(runFlags[0] & qx::kElementStart, qx::kElementStart);
}

TEST_F(Crossing, PointSequenceOverCapacityShowsTheBox) {
  // Three arcs with every joint listed twice: even one division per element
  // (the coarsest the second pass can reach) gives 6 points.
  openLine(1, "CL", 0, 0, 0);
  addElement(1, 20, kNo, kNo, 300, 0, 0, 200);
  addElement(1, 20, kNo, kNo, -300, 0, 0, 200);
  addElement(1, 20, kNo, kNo, 300, 0, 0, 200);
  build(1);
  const int32_t capacity = 5;
  qx::PointBuffer points(capacity);
  std::vector<int32_t> runStarts(8), runFlags(8);
  int32_t count = 0, runs = 0;
  qx::PNTSEQ(1, capacity, 0.01, qx::kEveryJoint, 0.0, 0.0, points.arrays(), count, runs, runStarts.data(),
             runFlags.data());
  EXPECT_EQ(count, capacity);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  const std::string text = boxes_.shown()[0].utf8();
  EXPECT_EQ(text.substr(0, text.find("の点列が") + 12), "ラインCL   の点列が");
  EXPECT_NE(text.find("    6 >    5となりました。    5 点を超えた部分は表示しません。"), std::string::npos);
}

}  // namespace

namespace {

class CrossingMore : public Crossing {
 protected:
  // Cross j of block 0 through (x, y) in direction angle.
  static void blockCross(int32_t j, double x, double y, double angle) {
    qx::BlockTable& b = qx::areas().engine.blockTable;
    b.crossCount(0) = std::max(b.crossCount(0), j);
    qx::PointTable& p = qx::areas().engine.pointTable;
    p.x(j) = x;
    p.y(j) = y;
    p.angle(j) = angle;
  }
};

TEST_F(CrossingMore, PointSequenceWithCrossingsAndStationMarks) {
  // Two straights (0,0)-(50,0)-(50,50); crosses at x = 30 and through the
  // joint; station marks every 40 from the start. A crossing at the joint
  // shares the element end (8 + 16); the mark at 0 shares the start (4 + 32).
  openLine(1, "L1", 0, 0, 0);
  addElement(1, 10, 50, 0, 0, 0, 0, 0);
  addElement(1, 10, 50, 50, 0, 0, 0, 0);
  build(1);
  blockCross(1, 30, -5, kPi / 2);
  blockCross(2, 40, -10, kPi / 4);
  qx::StationLineTable& st = qx::areas().engine.stationLineTable;
  st.count = 1;
  st.line(1) = 1;
  st.realParam(1, 3) = 40.0;
  qx::PointBuffer points(20);
  std::vector<int32_t> runStarts(5), runFlags(5);
  int32_t count = 0, runs = 0;
  qx::PNTSEQ(1, 20, 1.0, qx::kWithCrossings | qx::kWithStations, 0.0, 0.0, points.arrays(), count, runs,
             runStarts.data(), runFlags.data());
  const double lengths[] = {0, 30, 40, 50, 80, 100};
  const int32_t flags[] = {4 + 32, 16, 32, 8 + 16, 32, 8};
  ASSERT_EQ(count, 6);
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(points.length[std::size_t(k)], lengths[k], 1e-9) << k;
    EXPECT_EQ(points.flags[std::size_t(k)], flags[k]) << k;
  }
  EXPECT_NEAR(points.x[4], 50.0, 1e-9);
  EXPECT_NEAR(points.y[4], 30.0, 1e-9);
}

TEST_F(CrossingMore, CorrectionLinePrefersASteepCrossing) {
  // Base line y = 0, sub line y = 20; the correction line leaves the base at
  // 100 by a connector straight up to the sub line, runs along it to x = 200
  // and returns by a connector straight down (T1 100, T2 120, T3 220, T4 240).
  straightLine(1, "BASE", 0, 0, 300, 0);
  straightLine(2, "SUB", 0, 20, 300, 20);
  qx::CorrectionLines& corr = qx::areas().engine.correctionLines;
  corr.slotOfLine(3) = 1;
  corr.baseLine(1) = 1;
  corr.subLine(1) = 2;
  corr.RLA1(1) = 100, corr.RLA2(1) = 200, corr.RLB1(1) = 100, corr.RLB2(1) = 200;
  corr.RLTL(1, 1) = 120, corr.RLTL(1, 2) = 220, corr.RLTL(1, 3) = 240;
  const double cornerX[] = {100, 100, 200, 200}, cornerY[] = {0, 20, 20, 0};
  for (int k = 1; k <= 4; ++k) corr.RCOX(1, k) = cornerX[k - 1], corr.RCOY(1, k) = cornerY[k - 1];

  // A cross at 10 degrees through (90, 0): the base line (10 degrees, flat) is
  // met at the cross point itself, the first connector at 80 degrees 10 tan 10
  // above its start: the steep one wins.
  cut(90, 0, 10.0 * kPi / 180.0);
  int32_t element = -7;
  Hit h;
  qx::point(3, element, qx::kCutLineCross, h.length, h.x, h.y, h.direction, h.flag);
  EXPECT_EQ(h.flag, 0);
  EXPECT_NEAR(h.x, 100.0, 1e-9);
  EXPECT_NEAR(h.y, 10.0 * std::tan(10.0 * kPi / 180.0), 1e-9);
  EXPECT_NEAR(h.length, 100.0 + h.y, 1e-9);
  EXPECT_NEAR(h.direction, kPi / 2, 1e-12);
  EXPECT_EQ(element, -7);  // not written for a correction line

  // A steep cross at x = 150 meets only the sub line: length 150 - 100 + 120.
  cut(150, 50, -kPi / 2);
  h = cross(3);
  EXPECT_EQ(h.flag, 0);
  EXPECT_NEAR(h.length, 170.0, 1e-9);
  EXPECT_NEAR(h.y, 20.0, 1e-9);
  // Beyond the second connector the base line again: 250 - 200 + 240.
  cut(250, 50, -kPi / 2);
  EXPECT_NEAR(cross(3).length, 290.0, 1e-9);
}

TEST_F(CrossingMore, StationLineOfAPointByItsRanges) {
  // Station lines on y = 0 (line 1) and y = 100 (line 2); line 1's range is
  // bounded by y = 60 and y = 40 (lines 4, 5), line 2's by y = 110 and y = 40
  // (lines 6, 5). A point takes the first station line whose range holds it
  // between its boundaries, else the one with the nearest boundary.
  straightLine(1, "S1", -100, 0, 100, 0);
  straightLine(2, "S2", -100, 100, 100, 100);
  straightLine(3, "P", -100, 50, 100, 50);
  straightLine(4, "B1", -100, 60, 100, 60);
  straightLine(5, "B2", -100, 40, 100, 40);
  straightLine(6, "B3", -100, 110, 100, 110);
  qx::StationLineTable& st = qx::areas().engine.stationLineTable;
  st.count = 2;
  for (int32_t j = 1; j <= 2; ++j) {
    st.line(j) = j;
    st.realParam(j, 3) = 20.0;
    st.rangeCount(j) = 1;
    st.rangeLength(j, 1, 1) = 0.0;
    st.rangeLength(j, 1, 2) = 200.0;
  }
  st.rangeLine(1, 1, 1) = 4, st.rangeLine(1, 1, 2) = 5;
  st.rangeLine(2, 1, 1) = 6, st.rangeLine(2, 1, 2) = 5;
  struct Case {
    const char* what;
    int32_t line;
    double x, y;
    int32_t choice;
  } cases[] = {
      {"between the boundaries of station line 1", 3, 0, 50, 1},
      {"a boundary line of station line 2", 6, 0, 110, 2},
      {"the line carries station line 2", 2, 0, 100, qx::areas().limits.maxst + 2},
      {"a boundary line of station line 1", 4, 0, 60, 1},
      {"outside both ranges: the nearest boundary (y = 110, 5 away)", 3, 0, 115, 2},
  };
  for (const Case& c : cases) {
    int32_t choice = -1;
    qx::STAPNT(c.line, c.x, c.y, choice);
    EXPECT_EQ(choice, c.choice) << c.what;
  }
}

}  // namespace

namespace {

// A widened straight element set up directly: frame at the origin along X,
// length 100, linear widening from 0 to 10, with a parallel offset h.
class WidenedElement : public Crossing {
 protected:
  static void widenedStraight(double h) {
    openLine(1, "W", 0, 0, 0);
    qx::ElementTable& et = qx::areas().kernel.elements;
    qx::areas().kernel.lines.elementCount(1) = 1;
    et.code(1, 1) = 11;
    et.frameLength(1, 1) = 100.0;
    et.length(1, 1) = 100.0 / std::cos(std::atan(0.1));
    et.wideningType(1, 1) = 1;
    et.wideningStart(1, 1) = 0.0;
    et.wideningChange(1, 1) = 10.0;
    et.parallelOffset(1, 1) = h;
    et.startX(1, 1) = 0.0, et.startY(1, 1) = 0.0;
    et.endX(1, 1) = 100.0, et.endY(1, 1) = 10.0;
    et.startAngle(1, 1) = et.endAngle(1, 1) = std::atan(0.1);
  }
};

TEST_F(WidenedElement, CrossingOfAStraightWithLinearWidening) {
  // Without offset (Newton): the widened straight runs from (0,0) to
  // (100,10); x = 50 is met at (50, 5), 50 / cos(atan 0.1) along it. With an
  // offset of 2 along the widened normal (halving search) the point moves by
  // 2 (-sin p, cos p), p = atan 0.1.
  const double p = std::atan(0.1);
  struct Case {
    double h, x, y;
  } cases[] = {
      {0.0, 50.0, 5.0},
      {2.0, 50.0, 0.1 * (50.0 + 2.0 * std::sin(p)) + 2.0 * std::cos(p)},
  };
  for (const Case& c : cases) {
    widenedStraight(c.h);
    cut(50, -20, kPi / 2);
    double length = 0, x = 0, y = 0, direction = 0;
    int32_t flag = -1;
    qx::ELMINV(1, 1, 0.0, 1.0, qx::kCutLineCross, length, x, y, direction, flag);
    EXPECT_EQ(flag, 0) << c.h;
    EXPECT_NEAR(x, c.x, 1e-6) << c.h;
    EXPECT_NEAR(y, c.y, 1e-6) << c.h;
    EXPECT_NEAR(direction, p, 1e-9) << c.h;
    EXPECT_NEAR(length, (c.x + c.h * std::sin(p)) / std::cos(p), 1e-6) << c.h;
  }
}

TEST_F(WidenedElement, HalvingSearchThatFindsNothingEnds) {
  // A cross parallel to the widened straight: both ends lie equally far from
  // it and the search reports no crossing at once; a cross beyond the element
  // drives the halving search to its smallest step.
  widenedStraight(2.0);
  const double p = std::atan(0.1);
  double length = 0, x = 0, y = 0, direction = 0;
  int32_t flag = 0;
  cut(0, 50, p);
  qx::ELMINV(1, 1, 0.0, 1.0, qx::kCutLineCross, length, x, y, direction, flag);
  EXPECT_EQ(flag, 1);
  cut(500, 0, kPi / 2);
  flag = 0;
  qx::ELMINV(1, 1, 0.0, 1.0, qx::kCutLineCross, length, x, y, direction, flag);
  EXPECT_EQ(flag, 1);
}

}  // namespace

namespace {

class PointSequenceJoints : public Crossing {
 protected:
  struct Point {
    double length;
    int32_t flags;
  };
  // Straights (0,0)-(50,0)-(50,50).
  static std::vector<Point> sequence(double start, int32_t options, double& startDirection) {
    openLine(1, "L1", 0, 0, 0);
    addElement(1, 10, 50, 0, 0, 0, 0, 0);
    addElement(1, 10, 50, 50, 0, 0, 0, 0);
    build(1);
    qx::PointBuffer points(10);
    std::vector<int32_t> runStarts(5), runFlags(5);
    int32_t count = 0, runs = 0;
    qx::PNTSEQ(1, 10, 1.0, options, start, 0.0, points.arrays(), count, runs, runStarts.data(), runFlags.data());
    std::vector<Point> out;
    for (int32_t k = 0; k < count; ++k) out.push_back({points.length[std::size_t(k)], points.flags[std::size_t(k)]});
    startDirection = count > 0 ? points.direction[0] : 0.0;
    return out;
  }
};

TEST_F(PointSequenceJoints, JointsOnceOrTwiceAndASnappedStart) {
  double direction = 0.0;
  // Without option 2 the joint is listed once, as the end of the first element.
  std::vector<Point> p = sequence(0.0, 0, direction);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].length, 50.0);
  EXPECT_EQ(p[1].flags, qx::kElementEnd);
  // With option 2 it is listed twice: end (8) and start (4).
  p = sequence(0.0, qx::kEveryJoint, direction);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[1].flags, qx::kElementEnd);
  EXPECT_EQ(p[2].flags, qx::kElementStart);
  EXPECT_EQ(p[2].length, 50.0);
  // A start within 1e-5 of the joint takes the joint: length 50, flag 4 and
  // the direction of the second element.
  p = sequence(50.0 - 5e-6, 0, direction);
  ASSERT_GE(p.size(), 2u);
  EXPECT_EQ(p.back().length, 100.0);
  EXPECT_EQ(p[0].length, 50.0);
  EXPECT_EQ(p[0].flags, qx::kElementStart);
  EXPECT_NEAR(direction, kPi / 2, 1e-12);
}

}  // namespace
