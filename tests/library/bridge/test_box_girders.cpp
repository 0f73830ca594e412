// Box girders through the exports: two boxes of three lines beside MAIN,
// recognised across the fold cross F60 (60 degrees through MAIN at 50), the
// derived normal and gap crosses, the listed points on them and the outline
// record of LINER.25. Expected values from the plane geometry: a line y = c
// meets F60 at x = 50 + c / tan 60.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bridge/skeleton_fixture.h"
#include "bridge/skeleton_step.h"
#include "engine/engine_tables.h"
#include "engine/listing_control.h"
#include "steps/result_records.h"
#include "output/results_fixture.h"

namespace {

using qxtest::besideMain;
using qxtest::card50;
using qxtest::nameSlots;
using qxtest::normalCross;
using qxtest::skeletonEntry;

constexpr double kPoint = 1e-6;
constexpr double kBox1X = 52.598076;  // 50 + 4.5 / tan 60
constexpr double kBox2X = 47.401924;
const double kBoxLineY[] = {6, 4.5, 3, -3, -4.5, -6};

class BoxGirders : public qxtest::SkeletonRoad {
 protected:
  // The six lines, F60 at `angle` degrees and the box items put through the exports.
  void putBoxes(const char* angle, const std::vector<std::string>& normalLines = {"BG1", "BG2"},
                int32_t firstWebKind = 7) {
    loadRoad({card50("CSET F60     26C50            MAIN", angle), normalCross("C150", "100."),
              besideMain("W1L", "6."), besideMain("BG1", "4.5"), besideMain("W1R", "3."),
              besideMain("W2L", "-3."), besideMain("BG2", "-4.5"), besideMain("W2R", "-6."),
              "LPRT W1L  BG1  W1R  W2L  BG2  W2R", "CPRT F60  C150"});
    const SkeletonEntry lines[] = {skeletonEntry("W1L", firstWebKind), skeletonEntry("W2L", 7), skeletonEntry("BG1", 2),
                                   skeletonEntry("BG2", 2), skeletonEntry("W1R", 8), skeletonEntry("W2R", 8)};
    const int32_t six = 6, one = 1;
    ASSERT_EQ(PUTSKLTLTP(lines, &six), 0);
    const int32_t normals = int32_t(normalLines.size());
    ASSERT_EQ(PUTBOXL(nameSlots(normalLines).data(), &normals), 0);
    ASSERT_EQ(PUTBOXC(nameSlots({"F60"}).data(), &one), 0);
    ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  }
  static qx::ResultRecord record(int32_t i, int32_t k) {
    qx::ResultRecord r;
    EXPECT_TRUE(qx::readResultRecord((i - 1) * 2 + k, r));
    return r;
  }
  static int32_t f60() { return qx::areas().engine.printSelection.cross(1); }
};

TEST_F(BoxGirders, TwoBoxesAcrossTheFoldCrossEitherWayRound) {
  for (const char* angle : {"60.0000", "240.0000"}) {
    SCOPED_TRACE(angle);
    putBoxes(angle);
    const qx::EngineTables& t = qx::areas().engine;
    const qx::BoxGirder& box = t.boxGirder;
    ASSERT_EQ(box.normalLineCount, 2);
    const int32_t expected[3][3] = {{1, 2, 3}, {3, 0, 4}, {4, 5, 6}};
    for (int32_t e = 1; e <= 3; ++e)
      for (int32_t c = 1; c <= 3; ++c)
        if (e != 2 || c != 2) EXPECT_EQ(box.outline(c, e), expected[e - 1][c - 1]) << e << " " << c;

    // Every line of a box meets F60 on the box's normal cross.
    for (int32_t i = 1; i <= 6; ++i) {
      const qx::ResultRecord r = record(i, 1);
      EXPECT_NEAR(r.x, i <= 3 ? kBox1X : kBox2X, kPoint) << i;
      EXPECT_NEAR(r.y, kBoxLineY[i - 1], kPoint) << i;
    }

    // Centre distances from MAIN (on the gap piece) along the folded cross:
    // 3 along a box's normal cross to its inner web, sqrt(2.598076^2 + 3^2)
    // along the gap cross to MAIN; negative on the first line's side.
    const std::vector<qx::SequentialResults> sequential = qxtest::sequentialResults();
    const double gap = std::hypot(2.598076, 3.0);
    const double centre[] = {-(3 + gap), -(1.5 + gap), -gap, gap, 1.5 + gap, 3 + gap};
    for (int32_t i = 1; i <= 6; ++i) EXPECT_NEAR(sequential[std::size_t(i - 1)].centreDistance, centre[i - 1], kPoint) << i;

    // The outline record: left and right web of each box, zeros after them.
    EXPECT_EQ(t.pointTable.code(f60()), -1);
    qx::CrossOutline outline;
    ASSERT_TRUE(qx::readCrossOutline(f60(), outline));
    EXPECT_EQ(outline.count, 4);
    const double xs[] = {kBox1X, kBox1X, kBox2X, kBox2X}, ys[] = {6, 3, -3, -6};
    for (std::size_t p = 0; p < 4; ++p) {
      EXPECT_NEAR(outline.x[p], xs[p], kPoint) << p;
      EXPECT_NEAR(outline.y[p], ys[p], kPoint) << p;
    }
    for (std::size_t p = 4; p < outline.x.size(); ++p) EXPECT_EQ(outline.x[p] + outline.y[p], 0.0);

    // Derived crosses after the block's three: normal, gap, normal for F60.
    const int32_t own = t.blockTable.crossCount(0);
    ASSERT_EQ(own, 3);
    EXPECT_NEAR(t.pointTable.x(own + 1), kBox1X, kPoint);
    EXPECT_NEAR(t.pointTable.y(own + 1), 4.5, kPoint);
    EXPECT_NEAR(std::sin(t.pointTable.angle(own + 1)), 1.0, 1e-12);
    EXPECT_NEAR(t.pointTable.x(own + 2), kBox2X, kPoint);
    EXPECT_NEAR(t.pointTable.y(own + 2), -3, kPoint);
    EXPECT_NEAR(t.pointTable.angle(own + 2), 0.857072, kPoint);  // atan2(6, 2 x 2.598076)
    // C150 keeps its own point and direction in the first slot of its group.
    const int32_t c150 = t.printSelection.cross(2);
    EXPECT_EQ(t.pointTable.x(own + 4), t.pointTable.x(c150));
    EXPECT_EQ(t.pointTable.angle(own + 4), t.pointTable.angle(c150));
    EXPECT_EQ(t.pointTable.code(c150), 0);
  }
}

TEST_F(BoxGirders, AFailedRecognitionIsListedAndLeavesTheCrossesWhole) {
  const struct {
    std::vector<std::string> normalLines;
    int32_t firstWebKind;
    const char* message;
  } cases[] = {
      // BG1 has no left web before it.
      {{"BG1", "BG2"}, 1, "各箱桁に対し法線ライン一本を選んで下さい"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    putBoxes("60.0000", c.normalLines, c.firstWebKind);
    EXPECT_EQ(qx::areas().engine.boxGirder.normalLineCount, 0);
    EXPECT_EQ(qx::areas().engine.pointTable.code(f60()), 0);
    // Every line meets F60 itself.
    for (int32_t i = 1; i <= 6; ++i) EXPECT_NEAR(record(i, 1).x, 50 + kBoxLineY[i - 1] / std::tan(M_PI / 3), kPoint);
    const std::vector<std::string> listing = qxtest::listingLines();
    EXPECT_EQ(std::count(listing.begin(), listing.end(), std::string("0***  エラー  ***  ") + c.message), 1);
  }
}

// A normal line named twice in the list is one box: the lines of BG1's box
// meet F60 on its normal cross, and no failure is listed.
TEST_F(BoxGirders, ANormalLineNamedTwiceIsOneBox) {
  putBoxes("60.0000", {"BG1", "BG1"});
  const qx::BoxGirder& box = qx::areas().engine.boxGirder;
  ASSERT_EQ(box.normalLineCount, 1);
  for (int32_t c = 1; c <= 3; ++c) EXPECT_EQ(box.outline(c, 1), c);
  EXPECT_EQ(qx::areas().engine.pointTable.code(f60()), -1);
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_NEAR(record(i, 1).x, kBox1X, kPoint) << i;
    EXPECT_NEAR(record(i, 1).y, kBoxLineY[i - 1], kPoint) << i;
  }
  for (const std::string& line : qxtest::listingLines()) EXPECT_EQ(line.find("エラー  ***"), std::string::npos) << line;
}

// The fields of a plot record, split at the commas.
std::vector<double> plotNumbers(const std::string& record) {
  std::vector<double> values;
  std::stringstream in(record);
  std::string field;
  while (std::getline(in, field, ',')) values.push_back(std::strtod(field.c_str(), nullptr));
  return values;
}

TEST_F(BoxGirders, ThePlanPlotDrawsTheFoldCrossThroughTheWebs) {
  putBoxes("60.0000");
  const std::string path = std::string(std::getenv("TMPDIR")) + "/box_girders.lip";
  int32_t sign = 0, switches = 3;  // plan axes
  double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
  ASSERT_EQ(WRITEFILELIP(path.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches), 0);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> records;
  for (std::string r; std::getline(in, r);) records.push_back(r.substr(0, r.find('\r')));
  const auto header = std::find_if(records.begin(), records.end(),
                                   [](const std::string& r) { return r.rfind("    2,", 0) == 0 && r.substr(7, 5) == "F60  "; });
  ASSERT_NE(header, records.end());
  EXPECT_EQ(std::atoi(header->substr(14, 5).c_str()), 4);
  // Points: x, y, direction, length along the outline.
  const double gapLength = std::hypot(kBox1X - kBox2X, 6.0);
  const double expected[4][4] = {{kBox1X, 6, -M_PI / 2, 0},
                                 {kBox1X, 3, -M_PI / 2, 3},
                                 {kBox2X, -3, std::atan2(-6.0, kBox2X - kBox1X), 3 + gapLength},
                                 {kBox2X, -6, -M_PI / 2, 6 + gapLength}};
  for (int p = 0; p < 4; ++p) {
    const std::vector<double> v = plotNumbers(*(header + 2 + p));
    ASSERT_GE(v.size(), 4u);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(v[std::size_t(c)], expected[p][c], 1e-4) << p << " " << c;
  }
  std::remove(path.c_str());
}

TEST_F(BoxGirders, AFoldBelongsToItsBlock) {
  // Block 1 folds F60; block 2 lists the same lines and crosses without boxes.
  const std::vector<std::string> selection = {"LPRT W1L  BG1  W1R  W2L  BG2  W2R", "CPRT F60  C150"};
  std::vector<std::string> cards = {card50("CSET F60     26C50            MAIN", "60.0000"),
                                    normalCross("C150", "100."),
                                    besideMain("W1L", "6."),
                                    besideMain("BG1", "4.5"),
                                    besideMain("W1R", "3."),
                                    besideMain("W2L", "-3."),
                                    besideMain("BG2", "-4.5"),
                                    besideMain("W2R", "-6."),
                                    "BRIG 00001"};
  cards.insert(cards.end(), selection.begin(), selection.end());
  cards.insert(cards.end(), {"SKLTLWL             W1L  W2L", "SKLTLBG             BG1  BG2",
                             "SKLTLWR             W1R  W2R", "BOXL BG1  BG2", "BOXC F60", "BRIG 00002"});
  cards.insert(cards.end(), selection.begin(), selection.end());
  loadRoad(cards);
  for (const char* block : {"00001", "00002"}) {
    SCOPED_TRACE(block);
    ASSERT_EQ(USEBRIG(block), 0);
    ASSERT_EQ(qx::CALCCOORDINATE(), 0);
    const bool folded = std::string(block) == "00001";
    EXPECT_EQ(qx::areas().engine.pointTable.code(f60()), folded ? -1 : 0);
    EXPECT_EQ(qx::areas().engine.printSelection.lineCount, 6);
  }
}

}  // namespace
