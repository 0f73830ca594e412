// The leveling concrete of the straight road through the exports, as the GUI
// reaches it: conditions put and read back, the plane and its heights.
#include "leveling_fixture.h"

namespace {

using qxtest::PlaneRecord;
using qxtest::PlaneResult;

class LevelingExports : public qxtest::LevelingRoad {};

// Three required thicknesses: G1 and G2 at P20 0.10, CL at P28 0.12. The
// plane rises (0.12 - 0.10 + 0.035 - 0.035 ... ) 0.065 m over 160 m:
// 0.040625 % along the axis, level across it.
TEST_F(LevelingExports, ThreePointsFixThePlane) {
  PlaneRecord r = PlaneRecord::road();
  r.condition(0, 1, {"G1", "P20"}, 0.10, 0.0);
  r.condition(1, 1, {"G2", "P20"}, 0.10, 0.0);
  r.condition(2, 1, {"CL", "P28"}, 0.12, 0.0);
  ASSERT_EQ(r.put(), 0) << (texts().empty() ? "" : texts().front());

  PlaneResult p(maxln(), maxcr());
  ASSERT_EQ(p.calc(), 0) << (texts().empty() ? "" : texts().front());
  EXPECT_NEAR(p.gradients[0], 0.040625, 1e-9);
  EXPECT_NEAR(p.gradients[1], 0.0, 1e-9);
  ASSERT_EQ(p.lines, 5);
  ASSERT_EQ(p.crosses, 5);
  EXPECT_EQ(std::string(p.lineNames.data(), 25), "LL   G1   CL   G2   RR   ");
  EXPECT_EQ(std::string(p.crossNames.data(), 25), "P20  P22  P24  P26  P28  ");
  EXPECT_EQ(p.at(PlaneResult::kProvisionalThickness, 1, 1), 650);
  EXPECT_EQ(p.at(PlaneResult::kProvisionalThickness, 2, 1), 1000);
  EXPECT_EQ(p.at(PlaneResult::kProvisionalThickness, 3, 1), 1350);
  EXPECT_EQ(p.at(PlaneResult::kProvisionalThickness, 1, 3), 6175);
  EXPECT_EQ(p.at(PlaneResult::kProvisionalThickness, 2, 3), 6525);
  EXPECT_EQ(p.at(PlaneResult::kProvisionalThickness, 3, 3), 6875);
  EXPECT_EQ(p.at(PlaneResult::kProvisionalThickness, 1, 5), 500);
  EXPECT_EQ(p.at(PlaneResult::kProvisionalThickness, 2, 5), 850);
  EXPECT_EQ(p.at(PlaneResult::kProvisionalThickness, 3, 5), 1200);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(p.at(PlaneResult::kProvisionalSurface, i, 3), 478051) << i;
    EXPECT_EQ(p.at(PlaneResult::kSurface, i, 3), 478051) << i;
    EXPECT_EQ(p.at(PlaneResult::kCamberCorrection, i, 3), 0) << i;
    EXPECT_EQ(p.at(PlaneResult::kRoadHeight, i, 3),
              int32_t(std::lround(qxtest::roadHeight(480.0, qxtest::kLineY[std::size_t(i - 1)]) * 10000)));
  }
  EXPECT_TRUE(texts().empty()) << texts().front();
}

}  // namespace
