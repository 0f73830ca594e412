// Profile heights, cross slopes and the height at a point, on the straight
// road of the height tests: CL along X with stations every 20 m, the profile
// of CL rising 1 % from 40.0 at No.0 (s = 0) to 50.0 at No.50 (1000 m), and
// the parallel straights LL +3.5, G1 +1.75, G2 -1.75, RR -3.5, SL +5.5.
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/height_deck.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "steps/height_steps.h"
#include "steps/point_projection.h"

namespace {

using qxtest::heights::cgrd;
using qxtest::heights::cgrd1;
using qxtest::heights::curb;
using qxtest::heights::road;
using qxtest::heights::vgrd;
using qxtest::heights::vgrd1;
using qxtest::heights::vgrd2;
using qxtest::heights::vgrd3;
using qxtest::heights::vgrd4;

constexpr double kTolerance = 1e-9;

// Height of CL's profile at length s.
double profileAt(double s) { return 40.0 + 0.01 * s; }

struct Answer {
  double height = 0, underside = 0, gradient = 0, cosine = 0, sine = 0, leftRise = 0, rightRise = 0;
  int32_t station = 0, group = 0;
};

class PointHeights : public qxtest::EngineTest {
 protected:
  void runRoad(const std::vector<std::string>& cards) {
    std::vector<std::string> all = {vgrd("CL", 1, 1), vgrd1(0, 0, 40, 0), vgrd1(50, 0, 50, 0)};
    all.insert(all.end(), cards.begin(), cards.end());
    useDeck(qxtest::deckBytes(road(all)));
    const RunResult r = run();
    ASSERT_EQ(r.proc1, 0);
    ASSERT_EQ(r.proc2, 0);
  }
  static int32_t line(const char* name) { return qx::LINNO(qx::nameWords(name)); }
  // The height at (x, y) of a line (0: a point of no line, taken as a cross
  // that no print list names), the section normal to the reference line.
  static Answer at(double x, double y, const char* name = nullptr) {
    Answer a;
    qx::LNPROJ(name ? line(name) : 0, 0, x, y, 0.0, name ? 0 : 1, a.cosine, a.sine, a.height, a.underside, a.gradient,
               a.leftRise, a.rightRise, a.station, a.group);
    return a;
  }
};

TEST_F(PointHeights, ProfileHeights) {
  // Grade points without vertical curves are a polyline; the start and end
  // grades hold before the first and beyond the last point. A trapezoid of
  // 0.25 rises over No.5-6, holds to No.8 and falls to No.9; a second one is a
  // step at No.20 (no rising ramp).
  useDeck(qxtest::deckBytes(road({vgrd("CL", 2, -3), vgrd1(0, 0, 40, 0), vgrd1(50, 0, 50, 0),
                                  vgrd2(1, 0.25, 5, 6, 8, 9), vgrd2(1, 0.5, 20, 20, 21, 22)})));
  ASSERT_EQ(run().proc2, 0);
  struct Case {
    double s, height;
  } cases[] = {
      {-100, 38.0},                    // start grade 2 %
      {50, 40.5},                      // on the polyline
      {100, 41.0},                     // the trapezoid starts: nothing yet
      {110, 41.1 + 0.125},             // half way up
      {150, 41.5 + 0.25},              // between its second and third point
      {170, 41.7 + 0.125},             // half way down
      {180, 41.8},                     // from its fourth point on: nothing
      {400, 44.0 + 0.5},               // the step
      {1100, 50.0 - 3.0},              // end grade -3 %
  };
  for (const Case& c : cases) {
    double h = 0.0;
    qx::PRFHGT(1, c.s, h);
    EXPECT_NEAR(h, c.height, kTolerance) << c.s;
  }
}

TEST_F(PointHeights, ProfileHeightLeavesTheCutWithoutVgrd3) {
  runRoad({});
  qx::areas().engine.cutLine = {1.0, 2.0, 3.0};
  double h = 0.0;
  qx::PRFHGT(1, 100.0, h);
  EXPECT_EQ(qx::areas().engine.cutLine.x, 1.0);
  EXPECT_EQ(qx::areas().engine.cutLine.angle, 3.0);
}

TEST_F(PointHeights, CrossSlopeCorrectionOfAProfile) {
  // VGRD3 between LL and RR (7 m apart across the cut): 2 % up to No.10, then
  // 4 % from No.20; between them the slope changes linearly.
  runRoad({vgrd3(1, "LL", "RR"), vgrd4(10, 0, 2, 0), vgrd4(20, 0, 4, 0)});
  struct Case {
    double x, correction;
  } cases[] = {{100, 0.14}, {300, 7 * 0.03}, {500, 0.28}};
  for (const Case& c : cases) {
    const Answer a = at(c.x, 0.0, "CL");
    EXPECT_NEAR(a.height, profileAt(c.x) + c.correction, kTolerance) << c.x;
  }
}

TEST_F(PointHeights, SlopeShapesAlongTheStation) {
  // Parabola 1 at No.0, straight at No.10, hyperbola at No.20: between them the
  // straight point blends the two shapes.
  runRoad({cgrd({.left = "CL", .leftV = 1, .right = "RR"}), cgrd1(0, -2.0, 0, 1), cgrd1(10, -2.0, 0, 0),
           cgrd1(20, -2.0, 0, 3), cgrd1(30, -2.0, 0, 3, 0.0)});
  struct Case {
    double s;
    int32_t shape, shape1, shape2;
    double weight;
  } cases[] = {
      {0, 2, 2, 2, 0},      // exactly at a point: that point's shape
      {100, 5, 2, 4, 0.5},  // the blend
      {200, 5, 2, 4, 1.0},  // at the straight point: all of the later shape
      {300, 4, 4, 4, 0},
  };
  for (const Case& c : cases) {
    double slope = 0, weight = 0;
    int32_t shape = 0, shape1 = 0, shape2 = 0;
    qx::SLPAT(1, 1, c.s, slope, shape, shape1, shape2, weight);
    EXPECT_NEAR(slope, -0.02, kTolerance) << c.s;
    EXPECT_EQ(shape, c.shape) << c.s;
    EXPECT_EQ(shape1, c.shape1) << c.s;
    EXPECT_EQ(shape2, c.shape2) << c.s;
    EXPECT_NEAR(weight, c.weight, kTolerance) << c.s;
  }
}

TEST_F(PointHeights, StraightSlopesEitherSideOfTheReference) {
  // +2 % referred to CL: 3 m to the right 0.06 higher, 3 m to the left 0.06
  // lower; the curb piece to SL adds its rise and 2 % over 2 m.
  runRoad({cgrd({.left = "LL", .right = "CL", .rightV = 1}), cgrd1(0, 2.0), curb("CGRDL", "SL", 0.2, 2.0),
           cgrd({.left = "CL", .leftV = 1, .right = "RR"}), cgrd1(0, 2.0)});
  const double H = profileAt(500);
  struct Case {
    const char* what;
    double y;
    const char* line;
    double height, gradient;
  } cases[] = {
      {"3 m right", -3.0, nullptr, H + 0.06, 2.0},
      {"3 m left", 3.0, nullptr, H - 0.06, -2.0},
      {"on the left line", 3.5, "LL", H - 0.07, -2.0},
      {"on the curb line", 5.5, "SL", H - 0.07 + 0.2 + 0.04, 2.0},
      {"between LL and SL", 4.5, nullptr, H - 0.07 + 0.2 + 0.02, 2.0},
      {"right of every member", -5.0, nullptr, H + 0.10, 2.0},
      {"on the profile line", 0.0, "CL", H, 0.0},
  };
  for (const Case& c : cases) {
    const Answer a = at(500, c.y, c.line);
    EXPECT_NEAR(a.height, c.height, kTolerance) << c.what;
    EXPECT_NEAR(a.gradient, c.gradient, kTolerance) << c.what;
    EXPECT_EQ(a.group, 1) << c.what;
    EXPECT_EQ(a.station, 1) << c.what;
  }
  // The underside follows the carriageway, not the curb.
  EXPECT_NEAR(at(500, 5.5, "SL").underside, H - 0.11, kTolerance);
  EXPECT_NEAR(at(500, 3.5, "LL").leftRise, 0.2, kTolerance);
  // The cross direction runs from the outer right line to the outer left line.
  EXPECT_NEAR(at(500, 1.0).sine, 1.0, kTolerance);
}

TEST_F(PointHeights, FallsOfTheMembersOnTheWayToTheReference) {
  // LL-G1 has no profile: its reference is its neighbour G1-CL. A point of it
  // 0.75 m left of G1 falls 4 % over 0.75 m and 2 % over G1-CL's 1.75 m.
  runRoad({cgrd({.left = "LL", .right = "G1"}), cgrd1(0, 4.0), cgrd({.left = "G1", .right = "CL", .rightV = 1}),
           cgrd1(0, 2.0), cgrd({.left = "CL", .leftV = 1, .right = "RR"}), cgrd1(0, -2.0)});
  const Answer a = at(500, 2.5);
  EXPECT_NEAR(a.height, profileAt(500) - 0.04 * 0.75 - 0.02 * 1.75, kTolerance);
  EXPECT_NEAR(a.gradient, -4.0, kTolerance);
  EXPECT_NEAR(at(500, -2.0).height, profileAt(500) - 0.04, kTolerance);
}

TEST_F(PointHeights, ShapesAcrossAMember) {
  // -2 % over CL-RR (W = 3.5, D = -0.07) with x from CL.
  struct Case {
    const char* what;
    int shape;
    double y, fall, gradient;
  } cases[] = {
      // On the reference line the point counts as on its left: the slope is reversed.
      {"hyperbola at x = 0", 3, 0.0, 0.0, 2.0},
      {"hyperbola at x = W", 3, -3.5, -0.07, -2.0},
      {"hyperbola in the middle", 3, -1.75, -0.07 * 6.0 / 16.0, -2.0},  // sqrt(120 + 49) = 13
      {"parabola 1 in the middle", 1, -1.75, -0.07 * 0.25, -2.0},
      {"parabola 2 in the middle", 2, -1.75, -0.07 * (0.125 + 0.25), -2.0},
      {"outside the member: straight", 3, -5.0, -0.10, -2.0},
  };
  for (const Case& c : cases) {
    runRoad({cgrd({.left = "CL", .leftV = 1, .right = "RR"}), cgrd1(0, -2.0, 0, c.shape)});
    const Answer a = at(500, c.y);
    EXPECT_NEAR(a.height, profileAt(500) + c.fall, kTolerance) << c.what;
    EXPECT_NEAR(a.gradient, c.gradient, kTolerance) << c.what;
  }
}

TEST_F(PointHeights, BothEdgesCarryProfiles) {
  // LL carries a profile 0.35 above CL's: the member between them is the
  // straight from edge to edge; on an edge line the gradient is 0.
  runRoad({"STAL LL       0    0        0.   20", vgrd("LL", 1, 1), vgrd1(0, 0, 40.35, 0), vgrd1(50, 0, 50.35, 0),
           cgrd({.left = "LL", .leftV = 2, .right = "CL", .rightV = 1}), cgrd1(0, 0.0)});
  const double H = profileAt(500);
  EXPECT_NEAR(at(500, 1.75).height, H + 0.175, kTolerance);
  EXPECT_NEAR(at(500, 1.75).gradient, -10.0, kTolerance);
  EXPECT_NEAR(at(500, 1.75, "G1").gradient, -10.0, kTolerance);
  EXPECT_NEAR(at(500, 3.5, "LL").height, H + 0.35, kTolerance);
}

TEST_F(PointHeights, FlatGapBetweenMembersSharingAProfile) {
  runRoad({cgrd({.left = "LL", .right = "G1", .rightV = 1}), cgrd1(0, 2.0),
           cgrd({.left = "G2", .leftV = 1, .right = "RR"}), cgrd1(0, -2.0)});
  const Answer a = at(500, 0.5);
  EXPECT_NEAR(a.height, profileAt(500), kTolerance);
  EXPECT_EQ(a.gradient, 0.0);
}

TEST_F(PointHeights, GroupsByTheirStationRanges) {
  // Group 1 up to No.25, group 2 from No.26: a point at No.30 is answered by
  // group 2 although group 1 is tried first.
  runRoad({cgrd({.left = "CL", .leftV = 1, .right = "RR", .group = 1, .endNumber = 25}), cgrd1(0, 2.0),
           cgrd({.left = "CL", .leftV = 1, .right = "RR", .group = 2, .startNumber = 26}), cgrd1(0, -3.0)});
  Answer a = at(600, -1.0);
  EXPECT_EQ(a.group, 2);
  EXPECT_NEAR(a.height, profileAt(600) - 0.03, kTolerance);
  a = at(400, -1.0);
  EXPECT_EQ(a.group, 1);
  EXPECT_NEAR(a.height, profileAt(400) + 0.02, kTolerance);
  // Between the two ranges no group holds the point.
  a = at(510, -1.0);
  EXPECT_EQ(a.group, 0);
  EXPECT_EQ(a.height, qx::kNoHeight);
  EXPECT_EQ(a.gradient, qx::kNoHeight);
}

TEST_F(PointHeights, NoHeightWithoutAGroupOrAProfile) {
  runRoad({});
  EXPECT_EQ(at(500, 1.0, "G1").height, qx::kNoHeight);
  EXPECT_EQ(at(500, 1.0, "G1").group, 0);
  // A member whose reference reaches no profile holds no point.
  runRoad({cgrd({.left = "LL", .right = "RR"}), cgrd1(0, 2.0)});
  EXPECT_EQ(qx::areas().engine.crossSlopeTable.memberStationLine(1, 1), 0);
  EXPECT_EQ(at(500, 1.0, "G1").height, qx::kNoHeight);
  EXPECT_EQ(at(500, 1.0, "G1").group, 0);
}

TEST_F(PointHeights, CutsKeptAndLeft) {
  runRoad({cgrd({.left = "CL", .leftV = 1, .right = "RR"}), cgrd1(0, 2.0)});
  qx::CutLine& cut = qx::areas().engine.cutLine;
  // Cut -1: the section is the current cut, restored on return.
  cut = {500.0, 0.0, 1.5 * 3.141592653589793};
  double cosine, sine, height, underside, gradient, leftRise, rightRise;
  int32_t station, group;
  qx::LNPROJ(line("G2"), -1, 500.0, -1.75, 0.0, 0, cosine, sine, height, underside, gradient, leftRise, rightRise,
             station, group);
  EXPECT_NEAR(height, profileAt(500) + 0.035, kTolerance);
  EXPECT_EQ(cut.x, 500.0);
  EXPECT_EQ(cut.angle, 1.5 * 3.141592653589793);
  // HNCHGT keeps the caller's cut too.
  qx::HNCHGT(line("G2"), 500.0, -1.75, 0.0, height, underside);
  EXPECT_NEAR(height, profileAt(500) + 0.035, kTolerance);
  EXPECT_NEAR(underside, height, kTolerance);  // no haunch data: no slab
  EXPECT_EQ(cut.angle, 1.5 * 3.141592653589793);
}

}  // namespace
