// The leveling concrete of a road where the print line G5 (0.875 m left of
// CL, straight for 530 m, then turning away on an arc of radius 10 through
// 120 degrees) has no crossing with the print cross P28 (560 m): the list, the
// point queries and the tables of the GUI leave G5 x P28 out instead of
// taking the empty record there for a point of height 0.
//
// Plane of the three points G1 and G2 at P20 0.10, CL at P28 0.12 (as in the
// exports' tests): G(x) = 47.772578125 + 0.00040625 (x - 400). G5 lies
// 0.02 x 0.875 below CL (the fixture's road height formula).
#include "leveling_fixture.h"

#include <algorithm>
#include <climits>

#include "bridge/leveling.h"

namespace {

using qxtest::PlaneRecord;
using qxtest::PlaneResult;

constexpr double kG5 = 0.875;
double surface(double x) { return 47.772578125 + 0.00040625 * (x - 400.0); }

class LineShortOfACross : public qxtest::LevelingRoad {
 protected:
  void SetUp() override {
    LevelingRoad::SetUp();
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/leveling_short_line.qxa").c_str()), 0);
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
    PlaneRecord r = PlaneRecord::road();
    r.condition(0, 1, {"G1", "P20"}, 0.10, 0.0);
    r.condition(1, 1, {"G2", "P20"}, 0.10, 0.0);
    r.condition(2, 1, {"CL", "P28"}, 0.12, 0.0);
    ASSERT_EQ(r.put(), 0) << (texts().empty() ? "" : texts().front());
    boxes_.clear();
  }
};

// G5 is the third print line; P26 and P28 the fourth and fifth print cross.
TEST_F(LineShortOfACross, TablesMarkThePointThatIsNot) {
  PlaneResult p(maxln(), maxcr());
  ASSERT_EQ(p.calc(), 0) << (texts().empty() ? "" : texts().front());
  EXPECT_TRUE(texts().empty()) << texts().front();
  ASSERT_EQ(p.lines, 6);
  EXPECT_EQ(std::string(p.lineNames.data(), 30), "LL   G1   G5   CL   G2   RR   ");
  const double road520 = qxtest::roadHeight(520.0, kG5);
  struct Case {
    PlaneResult::Table table;
    double atP26;
  } const cases[] = {
      {PlaneResult::kRoadHeight, road520},
      {PlaneResult::kProvisionalThickness, road520 - surface(520.0)},
      {PlaneResult::kThickness, road520 - surface(520.0)},
      {PlaneResult::kProvisionalSurface, surface(520.0)},
      {PlaneResult::kSurface, surface(520.0)},
      {PlaneResult::kCamberCorrection, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.table));
    EXPECT_EQ(p.at(c.table, 3, 5), INT32_MIN);
    EXPECT_EQ(p.at(c.table, 3, 4), int32_t(std::lround(c.atP26 * 10000)));
    // The lines that reach P28 keep their values there.
    for (int i : {1, 2, 4, 5, 6}) EXPECT_NE(p.at(c.table, i, 5), INT32_MIN) << i;
  }
  // Every real adjusting thickness lies between the plane's 0.05 and 0.7 m.
  for (int i = 1; i <= p.lines; ++i)
    for (int j = 1; j <= p.crosses; ++j) {
      if (i == 3 && j == 5) continue;
      EXPECT_GE(p.at(PlaneResult::kThickness, i, j), 500) << i << ',' << j;
      EXPECT_LE(p.at(PlaneResult::kThickness, i, j), 7000) << i << ',' << j;
    }
}

// The queries give the point's place as the record holds it and no leveling
// heights; the point before it has them.
TEST_F(LineShortOfACross, QueriesGiveNoHeightsWhereTheLineEnds) {
  PlaneResult p(maxln(), maxcr());
  ASSERT_EQ(p.calc(), 0);
  qx::PlanePointValues missing{}, before{};
  ASSERT_EQ(qx::PLNQRY("G5   ", "P28  ", missing), 0);
  for (std::size_t n = 8; n < 13; ++n) EXPECT_EQ(missing[n], qx::kNoPlaneValue) << n;
  ASSERT_EQ(qx::PLNQRY("G5   ", "P26  ", before), 0);
  EXPECT_NEAR(before[8], qxtest::roadHeight(520.0, kG5) - surface(520.0), 1e-9);
  EXPECT_NEAR(before[10], surface(520.0), 1e-9);
}

// The list leaves G5 x P28 blank, takes G5's means over P20 to P26 (the
// trapezoid rule over 120 m: road 48.3055, thickness 0.5085, surface
// 47.7970) and keeps the columns of every other line. The range's area and
// volume are those of the road without G5: its cells towards P28 close up
// over the point.
TEST_F(LineShortOfACross, ListLeavesThePointOut) {
  const std::vector<std::string> list = qxtest::levelingList();
  // No field of asterisks: the one line with them says where the crossing is missing.
  for (const std::string& line : list) EXPECT_EQ(line.find("*********"), std::string::npos) << line;
  EXPECT_EQ(qxtest::listLine(list, "*** エラー ***"), "0*** エラー ***  G5    ラインと  P28   クロスの交点がありません");
  const auto g5 = std::find(list.begin(), list.end(), qxtest::listLine(list, "G5"));
  ASSERT_NE(g5, list.end());
  ASSERT_GE(std::distance(g5, list.end()), 3);
  EXPECT_EQ(*g5, "   G5       路面高        47.8901   48.3226   48.4751   48.3476             48.3055");
  EXPECT_EQ(*(g5 + 1), "            調整厚         0.1175    0.5337    0.6700    0.5262              0.5085");
  EXPECT_EQ(*(g5 + 2), "            桁面高        47.7726   47.7888   47.8051   47.8213             47.7970");
  EXPECT_EQ(qxtest::listLine(list, "LL"),
            "   LL       路面高        47.8376   48.2701   48.4226   48.2951   47.8876   48.2126");
  EXPECT_EQ(qxtest::listLine(list, "判断範囲"),
            "   判断範囲  ライン LL    ～ RR      クロス P20   ～ P28       面積 1120.000000     体積  495.600000"
            "     平均厚    0.4425");
}

}  // namespace
