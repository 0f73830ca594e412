// Joint repair of built lines.
#include <cmath>

#include "geometry/line_builders.h"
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

}  // namespace
