// The skeleton rules of the result stage on the test road: GL, MAIN and GR
// (3.5 m left and right) as main girders between the end supports C150 and
// C225, run as chords where the sagitta stays within the SKLTB tolerance;
// the bridge frame of the local axes and the node flag.
//
// Expected values from the circle and the clothoid, independent of the
// library: on the arc R (296.5, 300, 303.5) a 25 m span of MAIN has the chord
// 2R sin(25 / 600) and the sagitta R (1 - cos(25 / 600)) (0.2573 to 0.2634);
// the clothoid span C150-C175 has sagittas 0.2149 to 0.2191.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bridge/skeleton_fixture.h"
#include "engine/engine_tables.h"
#include "engine/listing_control.h"
#include "steps/result_records.h"
#include "output/results_fixture.h"
#include "base/unit_files.h"

namespace {

using qxtest::besideMain;
using qxtest::normalCross;

constexpr double kLength = 1e-6;
constexpr int32_t kCrosses = 6;

std::vector<std::string> chordRoad(const std::string& bendCard, bool endSupports = true,
                                   const std::vector<std::string>& skeletonLines = {"SKLTLIG             GL   MAIN GR"}) {
  std::vector<std::string> cards = {normalCross("C150", "100."), normalCross("C175", "125."),
                                    normalCross("C200", "150."), normalCross("C225", "175."),
                                    normalCross("C350", "300."), besideMain("GL", "3.5"),
                                    besideMain("GR", "-3.5"),    "LPRT GL   MAIN GR",
                                    "CPRT C50  C150 C175 C200 C225 C350"};
  cards.insert(cards.end(), skeletonLines.begin(), skeletonLines.end());
  if (endSupports) cards.push_back("SKLTCECL            C150 C225");
  if (!bendCard.empty()) cards.push_back(bendCard);
  return cards;
}

using qxtest::sequentialResults;

class ChordsAndNodes : public qxtest::SkeletonRoad {
 protected:
  void calculate(const std::string& bendCard, bool endSupports = true) {
    loadRoad(chordRoad(bendCard, endSupports));
    ASSERT_EQ(qx::CALCCOORDINATE(), 0);
    sequential_ = sequentialResults();
    ASSERT_EQ(sequential_.size(), 18u);
  }
  // Record of print line i (GL, MAIN, GR) at print cross k.
  const qx::SequentialResults& at(int32_t i, int32_t k) const { return sequential_[std::size_t((k - 1) * 3 + i - 1)]; }
  static qx::ResultRecord record(int32_t i, int32_t k) {
    qx::ResultRecord r;
    EXPECT_TRUE(qx::readResultRecord((i - 1) * kCrosses + k, r));
    return r;
  }
  std::vector<qx::SequentialResults> sequential_;
};

struct SectionCase {
  const char* bendCard;
  double sections[3][kCrosses];  // GL, MAIN, GR at C50 ... C350
};

TEST_F(ChordsAndNodes, SpansWithinTheToleranceRunAsChords) {
  const double arcMain = 600 * std::sin(25.0 / 600);  // 24.992767
  const SectionCase cases[] = {
      {"SKLTB  300",
       {{0, 99.805556, 24.751957, 24.701185, 24.701185, 0},
        {0, 100, 24.994963, arcMain, arcMain, 125},
        {0, 100.194444, 25.237970, 25.284349, 25.284349, 0}}},
      // Only the clothoid span lies within 0.25 m.
      {"SKLTB  250", {{0, 99.805556, 24.751957, 0, 0, 0}, {0, 100, 24.994963, 25, 25, 125}, {0, 100.194444, 25.237970, 0, 0, 0}}},
      // A blank tolerance is 5 mm: no span is straight enough.
      {"SKLTB", {{0, 99.805556, 0, 0, 0, 0}, {0, 100, 25, 25, 25, 125}, {0, 100.194444, 0, 0, 0, 0}}},
      {"", {{0, 99.805556, 0, 0, 0, 0}, {0, 100, 25, 25, 25, 125}, {0, 100.194444, 0, 0, 0, 0}}},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(std::string("bend card '") + c.bendCard + "'");
    calculate(c.bendCard);
    for (int32_t i = 1; i <= 3; ++i) {
      double cumulative = 0;
      for (int32_t k = 1; k <= kCrosses; ++k) {
        // 0 stands for a length not checked (the offset lines off the chords).
        if (c.sections[i - 1][k - 1] == 0 && k != 1) {
          cumulative += at(i, k).sectionLength;
          continue;
        }
        EXPECT_NEAR(at(i, k).sectionLength, c.sections[i - 1][k - 1], kLength) << i << " " << k;
        cumulative += c.sections[i - 1][k - 1];
        EXPECT_NEAR(record(i, k).cumulative, cumulative, kLength) << i << " " << k;
      }
    }
  }
  // The cumulative lengths of MAIN with A 300 m from the independent values.
  calculate("SKLTB  300");
  const double cumulative[] = {124.994963, 149.987730, 174.980497, 299.980497};
  for (int32_t k = 3; k <= kCrosses; ++k) EXPECT_NEAR(record(2, k).cumulative, cumulative[k - 3], kLength) << k;
}

TEST_F(ChordsAndNodes, AChordGivesTheCrossingAngleOfTheSpanAfterTheCross) {
  calculate("SKLTB  300");
  // At C200 the chord to C225 turns by 25 / 600 from the tangent: 87-36-45.6.
  const double angle = M_PI / 2 - 1.0 / 24;
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_NEAR(at(i, 4).angles[0], angle, 1e-9) << i;
    EXPECT_NEAR(at(i, 4).angles[1], M_PI - angle, 1e-9) << i;
  }
  calculate("");
  EXPECT_NEAR(at(2, 4).angles[0], M_PI / 2, 1e-9);
}

TEST_F(ChordsAndNodes, LocalAxesInTheBridgeFrameAndTheNodeFlag) {
  calculate("SKLTB  300");
  struct {
    int32_t line, cross;
    double x, y;
  } const frame[] = {{2, 5, 74.816482, 0}, {1, 2, 0.393442, 3.477816}, {3, 6, 197.492795, 24.292073}, {2, 2, 0, 0}};
  for (const auto& f : frame) {
    const qx::ResultRecord r = record(f.line, f.cross);
    EXPECT_NEAR(r.localX, f.x, kLength) << f.line << " " << f.cross;
    EXPECT_NEAR(r.localY, f.y, kLength) << f.line << " " << f.cross;
  }
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t k = 1; k <= kCrosses; ++k) EXPECT_EQ(record(i, k).node, k == 2 || k == 5 ? 1 : 0) << i << " " << k;
}

TEST_F(ChordsAndNodes, TheGirderEndSwitchRunsTheEndChordsStraightOn) {
  calculate("SKLTB  300    1");
  // MAIN on the clothoid A 150 from 100: at 150 and 175 by the clothoid series.
  const double p150x = 149.984568, p150y = 0.925722, p175x = 174.882897, p175y = 3.121514;
  // Before C150 MAIN runs on along the chord C150-C175: at C50 (x = 50) below the line.
  const double slope = (p175y - p150y) / (p175x - p150x);
  const qx::ResultRecord atC50 = record(2, 1);
  EXPECT_NEAR(atC50.x, 50, 1e-5);
  EXPECT_NEAR(atC50.y, p150y + (50 - p150x) * slope, 1e-5);
  EXPECT_NEAR(at(2, 2).sectionLength, std::hypot(p150x - 50, p150y - atC50.y), 1e-5);
  EXPECT_NEAR(at(2, 1).angles[0], M_PI / 2 - std::atan(slope), 1e-6);
  // Beyond C225 it runs on along the chord C200-C225; C225 keeps the line's own direction.
  const qx::ResultRecord p200 = record(2, 4), p225 = record(2, 5), atC350 = record(2, 6);
  const double cross = (p225.x - p200.x) * (atC350.y - p200.y) - (p225.y - p200.y) * (atC350.x - p200.x);
  EXPECT_NEAR(cross / std::hypot(p225.x - p200.x, p225.y - p200.y), 0.0, 1e-6);
  EXPECT_NEAR(at(2, 6).sectionLength, std::hypot(atC350.x - p225.x, atC350.y - p225.y), 1e-6);
  EXPECT_NEAR(record(2, 6).cumulative, record(2, 5).cumulative + at(2, 6).sectionLength, 1e-6);
  EXPECT_NEAR(at(2, 5).angles[0], M_PI / 2, 1e-9);
}

TEST_F(ChordsAndNodes, WithoutEndSupportsEverySpanWithinTheToleranceIsAChord) {
  calculate("SKLTB  300", false);
  // The first span (straight and clothoid, 100 m) bends far more than 0.3 m.
  const double sections[] = {0, 100, 24.994963, 600 * std::sin(25.0 / 600), 600 * std::sin(25.0 / 600), 125};
  for (int32_t k = 1; k <= kCrosses; ++k) EXPECT_NEAR(at(2, k).sectionLength, sections[k - 1], kLength) << k;
  // No end supports: no node and no bridge frame.
  EXPECT_EQ(record(2, 2).node, 0);
  EXPECT_EQ(record(2, 2).localX, record(2, 2).x);
}

TEST_F(ChordsAndNodes, TheWebsOfABoxAreStraightTogetherOrNotAtAll) {
  // A tolerance of 0.262 m on the arc: GL (R 296.5, sagitta 0.2573) and MAIN
  // (0.2604) pass, GR (R 303.5, 0.2633) does not. As webs of one box the
  // larger sagitta of GL and GR decides for all three.
  const double chordGL = 593 * std::sin(24.708333 / 593), chordMain = 600 * std::sin(25.0 / 600);
  const struct {
    const char* what;
    std::vector<std::string> skeleton;
    double sections[3];  // GL, MAIN, GR from C175 to C200
  } cases[] = {
      {"main girders", {"SKLTLIG             GL   MAIN GR"}, {chordGL, chordMain, 25 * 303.5 / 300}},
      {"box webs",
       {"SKLTLWL             GL", "SKLTLBG             MAIN", "SKLTLWR             GR"},
       {25 * 296.5 / 300, 25, 25 * 303.5 / 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loadRoad(chordRoad("SKLTB  262", true, c.skeleton));
    ASSERT_EQ(qx::CALCCOORDINATE(), 0);
    sequential_ = sequentialResults();
    ASSERT_EQ(sequential_.size(), 18u);
    for (int32_t i = 1; i <= 3; ++i) EXPECT_NEAR(at(i, 4).sectionLength, c.sections[i - 1], 1e-5) << i;
    // The clothoid span is straight enough for all three either way.
    EXPECT_NEAR(at(1, 3).sectionLength, 24.751957, kLength);
    EXPECT_NEAR(at(3, 3).sectionLength, 25.237970, kLength);
  }
}

}  // namespace
