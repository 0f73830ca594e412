// Completing lines and resolving element chains.
#include <cmath>

#include "geometry/clothoid.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_builders.h"
#include "geometry/line_points.h"
#include "fresnel_reference.h"
#include "lines_fixture.h"

namespace {

using qx::geo::kPi;

// LINSET on single elements given by both end points (worked examples of the
// element completion): length, code and directions.
TEST_F(LineServicesTest, LinsetCompletesSingleElements) {
  struct Case {
    int32_t code;
    double ex, ey, rb, re, a;
    int32_t expectCode;
    double expectLength, expectStartDir;
  } cases[] = {
      // straight (0,0)-(3,4): length 5, direction of the chord
      {10, 3, 4, 0, 0, 0, 10, 5.0, std::atan2(4.0, 3.0)},
      // arc R 10 over a chord of 10: half angle 30 degrees, length 10 pi / 3
      {20, 10, 0, 10, 0, 0, 20, 10.0 * kPi / 3.0, -kPi / 6.0},
      // the same arc turning right starts 30 degrees left of the chord
      {20, 10, 0, -10, 0, 0, 20, 10.0 * kPi / 3.0, kPi / 6.0},
      // a chord longer than the diameter: degenerate arc of length 0 along the chord
      {20, 10, 0, 4, 0, 0, 20, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    openLine(1, "L1", 0, 0, 0);
    addElement(1, c.code, c.ex, c.ey, c.rb, c.re, c.a, 0);
    qx::ElementTable& et = qx::areas().kernel.elements;
    et.startX(1, 1) = 0;
    et.startY(1, 1) = 0;
    qx::LINSET(1);
    EXPECT_EQ(et.code(1, 1), c.expectCode);
    EXPECT_NEAR(et.length(1, 1), c.expectLength, 1e-12);
    EXPECT_NEAR(et.startAngle(1, 1), c.expectStartDir, 1e-12);
  }
}

TEST_F(LineServicesTest, LinsetCodesTransitions) {
  qx::ElementTable& et = qx::areas().kernel.elements;
  // A clothoid from a straight into R -200 turns right: code 32, origin at its start.
  openLine(1, "L1", 0, 0, 0);
  double x = 0, y = 0;
  qx::CLTXY(100.0 * 100.0 / 200.0, 100.0, x, y);
  addElement(1, 30, x, -y, 0, -200, 100, 0);
  qx::LINSET(1);
  EXPECT_EQ(et.code(1, 1), 32);
  EXPECT_NEAR(et.frameX(1, 1), 0.0, 1e-12);
  EXPECT_NEAR(et.length(1, 1), 50.0, 1e-12);
  EXPECT_NEAR(et.endAngle(1, 1), -50.0 * 50.0 / (2.0 * 100.0 * 100.0), 1e-9);
  // A "CLT" element from a straight into R 100 with A 50: code 151, frame end A^2/R = 25.
  openLine(2, "L2", 0, 0, 0);
  qx::CLTXY(25.0, 50.0, x, y);
  addElement(2, 130, x, y, 0, 100, 50, 0);
  qx::LINSET(2);
  EXPECT_EQ(et.code(1, 2), 151);
  EXPECT_NEAR(et.frameEnd(1, 2), 25.0, 1e-12);
  EXPECT_NEAR(et.length(1, 2), 25.0, 1e-6);
  // Completing twice gives the same tables.
  const double length = et.length(1, 2), frameX = et.frameX(1, 2), dir = et.endAngle(1, 2);
  qx::LINSET(2);
  EXPECT_EQ(et.code(1, 2), 151);
  EXPECT_DOUBLE_EQ(et.length(1, 2), length);
  EXPECT_DOUBLE_EQ(et.frameX(1, 2), frameX);
  EXPECT_DOUBLE_EQ(et.endAngle(1, 2), dir);
}

// Independent reference of a clothoid arc: the tangent direction runs as
// theta(u) = theta0 + k0 u + (k1 - k0) u^2 / (2 L); the point is the integral
// of the unit tangent, by adaptive Simpson quadrature in long double.
struct Pose {
  long double x, y, dir;
};
Pose integrateSpiral(Pose start, double k0, double k1, double L, double upTo) {
  auto theta = [&](long double u) { return start.dir + k0 * u + (k1 - k0) * u * u / (2.0L * L); };
  const long double tol = 1e-17L * (upTo + 1);
  return {start.x + fresnel::integrate([&](long double u) { return std::cos(theta(u)); }, 0.0L, upTo, tol),
          start.y + fresnel::integrate([&](long double u) { return std::sin(theta(u)); }, 0.0L, upTo, tol),
          theta(upTo)};
}

// The test line: straight 100, clothoid A 150 into R 300, arc R 300 over 50,
// clothoid A 150 back to a straight, straight 100; every element placed by
// length from the start point (0, 0) in direction 0.
void buildTestLine(int32_t l) {
  LineServicesTest::openLine(l, "MAIN", 0, 0, 0);
  LineServicesTest::addElement(l, 10, LineServicesTest::kNo, LineServicesTest::kNo, 0, 0, 0, 100);
  LineServicesTest::addElement(l, 30, LineServicesTest::kNo, LineServicesTest::kNo, 0, 300, 150, 75);
  LineServicesTest::addElement(l, 20, LineServicesTest::kNo, LineServicesTest::kNo, 300, 0, 0, 50);
  LineServicesTest::addElement(l, 30, LineServicesTest::kNo, LineServicesTest::kNo, 300, 0, 150, 75);
  LineServicesTest::addElement(l, 10, LineServicesTest::kNo, LineServicesTest::kNo, 0, 0, 0, 100);
}

Pose referencePoint(double s) {
  const double k = 1.0 / 300.0;
  if (s <= 100) return {s, 0, 0};
  const Pose p1 = integrateSpiral({100, 0, 0}, 0, k, 75, 75);
  if (s <= 175) return integrateSpiral({100, 0, 0}, 0, k, 75, s - 100);
  // Arc: centre 300 to the left of the clothoid's end.
  const long double cx = p1.x - 300 * std::sin(p1.dir), cy = p1.y + 300 * std::cos(p1.dir);
  auto arc = [&](double a) {
    const long double t = p1.dir + a / 300.0L;
    return Pose{cx + 300 * std::sin(t), cy - 300 * std::cos(t), t};
  };
  if (s <= 225) return arc(s - 175);
  const Pose p2 = arc(50);
  if (s <= 300) return integrateSpiral(p2, k, 0, 75, s - 225);
  const Pose p3 = integrateSpiral(p2, k, 0, 75, 75);
  return {p3.x + (s - 300) * std::cos(p3.dir), p3.y + (s - 300) * std::sin(p3.dir), p3.dir};
}

TEST_F(LineServicesTest, ChainOfLengthsGivesTheIndependentPoints) {
  buildTestLine(1);
  int32_t status = -2;
  qx::ELMCHN(1, status);
  ASSERT_EQ(status, 0);
  qx::LINSET(1);
  const qx::ElementTable& et = qx::areas().kernel.elements;
  double total = 0;
  for (int e = 1; e <= 5; ++e) total += et.length(e, 1);
  EXPECT_NEAR(total, 400.0, 1e-6);
  for (double s : {0.0, 50.0, 100.0, 120.0, 175.0, 250.0, 400.0}) {
    int32_t element = 0, flag = -2;
    double x = 0, y = 0, dir = 0;
    qx::LENXY(1, element, s, x, y, dir, flag);
    const Pose ref = referencePoint(s);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(x, double(ref.x), 1e-6) << s;
    EXPECT_NEAR(y, double(ref.y), 1e-6) << s;
    EXPECT_NEAR(dir, double(ref.dir), 1e-8) << s;
    // The foot of the perpendicular from a point 5 m beside the line gives s back.
    for (double side : {5.0, -5.0}) {
      double len = 0, fx = 0, fy = 0, fdir = 0;
      int32_t fe = 0, fflag = -2;
      qx::PERLIN(1, fe, x - side * std::sin(dir), y + side * std::cos(dir), len, fx, fy, fdir, fflag);
      EXPECT_EQ(fflag, 0) << s;
      EXPECT_NEAR(len, s, 1e-6) << s << " side " << side;
      EXPECT_NEAR(fx, x, 1e-6);
      EXPECT_NEAR(fy, y, 1e-6);
    }
  }
  EXPECT_TRUE(listing().empty());
}

TEST_F(LineServicesTest, LengthsOutsideTheLineLieOnItsExtensions) {
  buildTestLine(1);
  int32_t status = 0;
  qx::ELMCHN(1, status);
  qx::LINSET(1);
  const qx::ElementTable& et = qx::areas().kernel.elements;
  int32_t element = 0, flag = -2;
  double x = 0, y = 0, dir = 0;
  qx::LENXY(1, element, 402.0, x, y, dir, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(element, 5);
  EXPECT_NEAR(x, et.endX(5, 1) + 2 * std::cos(et.endAngle(5, 1)), 1e-9);
  element = 0;
  qx::LENXY(1, element, -3.0, x, y, dir, flag);
  EXPECT_NEAR(x, -3.0, 1e-12);
  EXPECT_NEAR(y, 0.0, 1e-12);
  const auto lines = listing();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], " *** 注意 ***  MAIN   ライン上に         402.0000  長さがとれません");
  // A point before the start: negative length on the extension, flag 1 and a warning.
  double len = 0, fx = 0, fy = 0, fdir = 0;
  int32_t fe = 0, fflag = 0;
  qx::PERLIN(1, fe, -10.0, 3.0, len, fx, fy, fdir, fflag);
  EXPECT_EQ(fflag, 1);
  EXPECT_NEAR(len, -10.0, 1e-12);
  EXPECT_EQ(listing().size(), 6u);
  // With the nearest-foot switch the extension foot is taken without a warning.
  qx::areas().engine.switches.nearestFoot = 1;
  qx::PERLIN(1, fe, -10.0, 3.0, len, fx, fy, fdir, fflag);
  EXPECT_EQ(fflag, 1);
  EXPECT_EQ(listing().size(), 6u);
}

// A line without elements is a valid row: a point at a length on it cannot
// be reached, and nothing of another line's elements may stand in for it.
TEST_F(LineServicesTest, LengthOnALineWithoutElementsIsNotReachable) {
  buildTestLine(1);
  int32_t status = 0;
  qx::ELMCHN(1, status);
  qx::LINSET(1);
  openLine(2, "EMPTY", 0.0, 0.0, 0.0);
  for (const double s : {-5.0, 0.0, 12.5}) {
    int32_t element = 0, flag = 0;
    double x = 77.0, y = 88.0, dir = 99.0;
    qx::LENXY(2, element, s, x, y, dir, flag);
    EXPECT_EQ(flag, -1) << s;
    EXPECT_EQ(x, 77.0) << s;
    EXPECT_EQ(y, 88.0) << s;
    EXPECT_EQ(dir, 99.0) << s;
  }
}

TEST_F(LineServicesTest, ChainPlacesBackwardsFromAGivenPoint) {
  // Element 1 by length with a blank start, points 1 and 2 given: the
  // direction at point 1 comes from element 2, the start is found backwards.
  openLine(1, "L1", kNo, kNo, 0);
  addElement(1, 10, 10, 0, 0, 0, 0, 10);
  addElement(1, 10, 20, 10, 0, 0, 0, 0);
  int32_t status = -2;
  qx::ELMCHN(1, status);
  EXPECT_EQ(status, 0);
  const qx::ElementTable& et = qx::areas().kernel.elements;
  EXPECT_NEAR(et.startX(1, 1), 10.0 - 10.0 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(et.startY(1, 1), -10.0 / std::sqrt(2.0), 1e-9);
}

// An arc placed by its length turns by length / R, past a half circle too
// (a loop ramp): forwards from a given start, backwards from a given end
// whose direction the straight after it gives, and between its given ends
// with its length given too (as the bridge-length program writes such an
// arc), the straight after it placed by length. Hand reference: the centre C
// lies |R| to the inside of the tangent, and the point of the arc where its
// tangent has the direction t is C + R (sin t, -cos t). An arc of more than
// a full circle keeps its tangents and drops the whole turns.
TEST_F(LineServicesTest, ArcsPlacedByTheirLengthTurnByLengthOverRadius) {
  struct Placement {
    const char* name;
    bool startGiven, endGiven;
  };
  const double halfCircles[] = {0.9, 1.1, 1.5, 1.9, 3.5};
  const double sx = 10.0, sy = 20.0, startDir = 0.3;
  auto sameAngle = [](double a, double b) { return std::abs(std::remainder(a - b, 2.0 * kPi)) < 1e-9; };
  for (const double h : halfCircles) {
    for (const double R : {32.4, -32.4}) {
      for (const Placement p : {Placement{"forwards", true, false}, Placement{"backwards", false, true},
                                Placement{"between its ends", true, true}}) {
        const double L = h * kPi * std::abs(R), endDir = startDir + L / R;
        const double kept = std::fmod(L, 2.0 * kPi * std::abs(R));
        const double cx = sx - R * std::sin(startDir), cy = sy + R * std::cos(startDir);
        auto onArc = [&](double t, double& x, double& y) {
          x = cx + R * std::sin(t);
          y = cy - R * std::cos(t);
        };
        double ex = 0, ey = 0;
        onArc(endDir, ex, ey);
        const double afterX = ex + 10.0 * std::cos(endDir), afterY = ey + 10.0 * std::sin(endDir);
        openLine(1, "L1", p.startGiven ? sx : kNo, p.startGiven ? sy : kNo, p.startGiven ? startDir : 0);
        addElement(1, 20, p.endGiven ? ex : kNo, p.endGiven ? ey : kNo, R, 0, 0, L);
        // Without a start, the straight after the arc gives the direction at its end.
        if (p.startGiven) addElement(1, 10, kNo, kNo, 0, 0, 0, 10);
        else addElement(1, 10, afterX, afterY, 0, 0, 0, 0);
        SCOPED_TRACE(testing::Message() << h << " half circles, R " << R << ", " << p.name);
        int32_t status = -2;
        qx::ELMCHN(1, status);
        ASSERT_EQ(status, 0);
        qx::LINSET(1);
        const qx::ElementTable& et = qx::areas().kernel.elements;
        EXPECT_NEAR(et.length(1, 1), kept, 1e-9);
        EXPECT_NEAR(et.startX(1, 1), sx, 1e-9);
        EXPECT_NEAR(et.startY(1, 1), sy, 1e-9);
        EXPECT_NEAR(et.endX(1, 1), ex, 1e-9);
        EXPECT_NEAR(et.endY(1, 1), ey, 1e-9);
        EXPECT_TRUE(sameAngle(et.startAngle(1, 1), startDir)) << et.startAngle(1, 1);
        EXPECT_TRUE(sameAngle(et.endAngle(1, 1), endDir)) << et.endAngle(1, 1);
        EXPECT_TRUE(sameAngle(et.startAngle(2, 1), endDir)) << et.startAngle(2, 1);
        // Stations along the line: the arc's midpoint, and the straight after it.
        for (const double s : {kept / 2.0, kept + 10.0}) {
          int32_t element = 0, flag = -2;
          double x = 0, y = 0, dir = 0, wantX = 0, wantY = 0;
          if (s < kept) {
            onArc(startDir + s / R, wantX, wantY);
          } else {
            wantX = afterX;
            wantY = afterY;
          }
          qx::LENXY(1, element, s, x, y, dir, flag);
          EXPECT_EQ(flag, 0) << s;
          EXPECT_NEAR(x, wantX, 1e-9) << s;
          EXPECT_NEAR(y, wantY, 1e-9) << s;
        }
      }
    }
  }
  EXPECT_TRUE(listing().empty());
}

TEST_F(LineServicesTest, ChainChecksListTheirErrors) {
  // Points exactly a diameter apart are refused (the limit is 2|R| - 1e-6);
  // a clothoid end 0.002 off is refused, 0.0005 off is fitted silently.
  double x = 0, y = 0;
  qx::CLTXY(100.0 * 100.0 / 200.0, 100.0, x, y);
  struct Case {
    int32_t code;
    double ex, ey, rb, re, a;
    int32_t status;
    const char* message;
  } cases[] = {
      {20, 20, 0, 10, 0, 0, -1,
       " *** エラー ***  番号    1 の円要素は始終点距離が直径を超えています  始終点距離；      20.000000   直径；      20.000000"},
      {20, 19.9999985, 0, 10, 0, 0, 0, nullptr},
      {30, x + 0.002, y, 0, 200, 100, -1,
       nullptr},
      {30, x + 0.0005, y, 0, 200, 100, 0, nullptr},
  };
  int expectedLines = 0;
  for (const Case& c : cases) {
    openLine(1, "L1", 1e-300, 1e-300, 0);
    addElement(1, c.code, c.ex, c.ey, c.rb, c.re, c.a, 0);
    int32_t status = -2;
    qx::ELMCHN(1, status);
    EXPECT_EQ(status, c.status) << c.ex;
    if (c.status != 0) ++expectedLines;
    const auto lines = listing();
    ASSERT_EQ(int(lines.size()), expectedLines);
    if (c.message) {
      EXPECT_EQ(lines.back(), c.message);
    }
  }
  EXPECT_NE(qx::areas().kernel.elements.parameter(1, 1), 100.0);  // the last case scaled A
}

}  // namespace
