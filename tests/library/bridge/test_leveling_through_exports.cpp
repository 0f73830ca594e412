// The leveling concrete of the straight road through the exports, as the GUI
// reaches it: conditions put and read back, the plane and its heights.
#include "leveling_fixture.h"

#include <algorithm>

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


// The list of the same plane: the gradients, the range with its area (7 m by
// 160 m), its volume (the 2-D trapezoid rule over the adjusting thickness,
// exact as every cell top is planar) and the means along LL and CL.
TEST_F(LevelingExports, ListOfThePlane) {
  PlaneRecord r = PlaneRecord::road();
  r.condition(0, 1, {"G1", "P20"}, 0.10, 0.0);
  r.condition(1, 1, {"G2", "P20"}, 0.10, 0.0);
  r.condition(2, 1, {"CL", "P28"}, 0.12, 0.0);
  ASSERT_EQ(r.put(), 0);
  const std::vector<std::string> list = qxtest::levelingList();
  EXPECT_EQ(qxtest::listLine(list, "桁天端面縦断勾配"),
            "0  桁天端面縦断勾配   0.040625 %     桁天端面横断勾配   0.000000 %");
  EXPECT_EQ(qxtest::listLine(list, "判断範囲"),
            "   判断範囲  ライン LL    ～ RR      クロス P20   ～ P28       面積 1120.000000     体積  495.600000"
            "     平均厚    0.4425");
  EXPECT_EQ(qxtest::listLine(list, "クロス -->"),
            "              クロス -->    P20       P22       P24       P26       P28        平均");
  // Without a camber formula the list holds road height, adjusting thickness
  // and girder surface only.
  EXPECT_EQ(qxtest::listLine(list, "LL"), "   LL       路面高        47.8376   48.2701   48.4226   48.2951   47.8876   48.2126");
  const auto ll = std::find(list.begin(), list.end(), qxtest::listLine(list, "LL"));
  ASSERT_NE(ll, list.end());
  EXPECT_EQ(*(ll + 1), "            調整厚         0.0650    0.4812    0.6175    0.4737    0.0500    0.4075");
  EXPECT_EQ(*(ll + 2), "            桁面高        47.7726   47.7888   47.8051   47.8213   47.8376   47.8051");
  EXPECT_EQ(*(ll + 3), "");
  const auto cl = std::find(list.begin(), list.end(), qxtest::listLine(list, "CL"));
  ASSERT_NE(cl, list.end());
  EXPECT_EQ(*(cl + 1), "            調整厚         0.1350    0.5512    0.6875    0.5437    0.1200    0.4775");
  EXPECT_EQ(qxtest::listLine(list, "キャンバタイプ"), "");
}

// Girder gradients 0.1 % along and 0 % across, the parabola of one camber
// value 0.02 (0 midway, 0.02 at P20 and P28), the surface including it:
// raised until LL and RR at P28 hold the minimum 0.05.
TEST_F(LevelingExports, GirderGradientsWithCamber) {
  for (int32_t formula : {1, 2}) {
    SCOPED_TRACE(formula);
    PlaneRecord r = PlaneRecord::road();
    r.condition(0, 3, {}, 0.0, 0.1);
    r.condition(1, 4, {}, 0.0, 0.0);
    r.camber(formula, 1, {{"", 0.02}});
    r.switches[3] = 1;  // the camber correction listed too
    ASSERT_EQ(r.put(), 0) << (texts().empty() ? "" : texts().front());

    PlaneResult p(maxln(), maxcr());
    ASSERT_EQ(p.calc(), 0);
    EXPECT_NEAR(p.gradients[0], 0.1, 1e-9);
    EXPECT_NEAR(p.gradients[1], 0.0, 1e-9);
    EXPECT_EQ(p.row(PlaneResult::kThickness, 1), (std::vector<int32_t>{1600, 5375, 6450, 4825, 500}));
    EXPECT_EQ(p.row(PlaneResult::kCamberCorrection, 1), (std::vector<int32_t>{200, 50, 0, 50, 200}));
    EXPECT_EQ(p.row(PlaneResult::kSurface, 1), (std::vector<int32_t>{476776, 477326, 477776, 478126, 478376}));
    EXPECT_EQ(p.at(PlaneResult::kThickness, 5, 5), 500);

    const std::vector<std::string> list = qxtest::levelingList();
    if (formula == 1) {
      EXPECT_EQ(qxtest::listLine(list, "キャンバタイプ"),
                "   キャンバタイプ    ２次放物線      ２乗の項の係数  0.000003125");
    } else {
      EXPECT_EQ(qxtest::listLine(list, "キャンバタイプ"),
                "   キャンバタイプ    円曲線          半径           160000.0100");
    }
    EXPECT_NE(qxtest::listLine(list, "判断範囲").find("体積  534.800000     平均厚    0.4775"), std::string::npos)
        << qxtest::listLine(list, "判断範囲");
    EXPECT_EQ(qxtest::listLine(list, "ｷｬﾝﾊﾞ補正厚"),
              "            ｷｬﾝﾊﾞ補正厚    0.0200    0.0050    0.0000    0.0050    0.0200    0.0075");
  }
}

// Mean girder gradients: the least-squares slopes of the road over the range
// (0.03125 % along, 0 across), raised to the minimum at the range's ends.
TEST_F(LevelingExports, MeanGradients) {
  PlaneRecord r = PlaneRecord::road();
  r.condition(0, 5, {}, 0.0, 0.0);
  r.condition(1, 6, {}, 0.0, 0.0);
  ASSERT_EQ(r.put(), 0);
  PlaneResult p(maxln(), maxcr());
  ASSERT_EQ(p.calc(), 0);
  EXPECT_NEAR(p.gradients[0], 0.03125, 1e-9);
  EXPECT_NEAR(p.gradients[1], 0.0, 1e-9);
  EXPECT_EQ(p.row(PlaneResult::kThickness, 1), (std::vector<int32_t>{500, 4700, 6100, 4700, 500}));
}

// Conditions 7, 7, 8: the surface runs straight across each section from
// LL less 0.10 to RR less 0.10; no plane, no gradients.
TEST_F(LevelingExports, SpecialMethod) {
  PlaneRecord r = PlaneRecord::road();
  r.condition(0, 7, {"LL"}, 0.10, 0.0);
  r.condition(1, 7, {"RR"}, 0.10, 0.0);
  r.condition(2, 8, {"CL"}, 0.0, 0.0);
  ASSERT_EQ(r.put(), 0) << (texts().empty() ? "" : texts().front());
  PlaneResult p(maxln(), maxcr());
  ASSERT_EQ(p.calc(), 0);
  EXPECT_EQ(p.gradients[0], 0.0);
  EXPECT_EQ(p.gradients[1], 0.0);
  EXPECT_EQ(p.row(PlaneResult::kThickness, 1), std::vector<int32_t>(5, 1000));
  EXPECT_EQ(p.row(PlaneResult::kThickness, 2), std::vector<int32_t>(5, 1350));
  EXPECT_EQ(p.row(PlaneResult::kThickness, 3), std::vector<int32_t>(5, 1700));
  EXPECT_EQ(p.row(PlaneResult::kThickness, 5), std::vector<int32_t>(5, 1000));
  const std::vector<std::string> list = qxtest::levelingList();
  EXPECT_NE(qxtest::listLine(list, "判断範囲").find("体積  151.200000"), std::string::npos)
      << qxtest::listLine(list, "判断範囲");
  EXPECT_EQ(qxtest::listLine(list, "桁天端面縦断勾配"), "");
}

}  // namespace

namespace {

// The road with more crosses P30, P32, ... after P28 in its output range.
class WiderRoad : public qxtest::LevelingRoad {
 protected:
  void useCrosses(int more) {
    std::vector<std::string> cards = storeCards();
    std::string text;
    for (const std::string& c : cards) {
      if (c.rfind("CPRT", 0) == 0) {
        std::string cprt = "CPRT P20  P22  P24  P26  P28";
        for (int k = 0; k < more; ++k) {
          const std::string name = "P" + std::to_string(30 + 2 * k);
          text += "CSET " + name + "     23               CL\r\n";
          text += "CSET1" + std::string(18 - (name.size() - 1), ' ') + name.substr(1) + "." +
                  std::string(13, ' ') + "0.\r\n";
          cprt += "  " + name;
        }
        text += cprt + "\r\n";
        continue;
      }
      text += c + "\r\n";
    }
    const std::string file = testing::TempDir() + "/wider_road_" + std::to_string(getpid()) + ".qxa";
    qxtest::writeBytes(file, text);
    ASSERT_EQ(READFILE(file.c_str()), 0) << (texts().empty() ? "" : texts().front());
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  }
};

// Ten columns to a group: 9 crosses and the mean fill one group, 10 crosses
// leave the mean column to a second group with its own page. A cross
// outside judgement range 1 lists the road height alone.
TEST_F(WiderRoad, ColumnGroups) {
  for (int crosses : {9, 10}) {
    SCOPED_TRACE(crosses);
    useCrosses(crosses - 5);
    PlaneRecord r = PlaneRecord::road();
    PlaneRecord::set(r.rangeCrosses, 0, "P22");
    PlaneRecord::set(r.rangeCrosses, 1, "P26");
    r.condition(0, 5, {}, 0.0, 0.0);
    r.condition(1, 6, {}, 0.0, 0.0);
    ASSERT_EQ(r.put(), 0) << (texts().empty() ? "" : texts().front());
    const std::vector<std::string> list = qxtest::levelingList();
    std::vector<std::string> heads;
    for (const std::string& l : list)
      if (l.find("クロス -->") != std::string::npos) heads.push_back(l.substr(l.find("-->") + 3));
    if (crosses == 9) {
      EXPECT_EQ(heads, std::vector<std::string>{"    P20       P22       P24       P26       P28       P30       P32"
                                                "       P34       P36        平均"});
    } else {
      EXPECT_EQ(heads, (std::vector<std::string>{"    P20       P22       P24       P26       P28       P30       P32"
                                                 "       P34       P36       P38",
                                                 "     平均"}));
    }
    const std::string ll = qxtest::listLine(list, "LL");
    ASSERT_GE(ll.size(), 34u);
    // P20 (outside the range) holds the road height, its adjusting
    // thickness is blank.
    const auto at = std::find(list.begin(), list.end(), ll);
    ASSERT_NE(at, list.end());
    const std::string item = "            調整厚";
    ASSERT_EQ((at + 1)->rfind(item, 0), 0u);
    EXPECT_EQ((at + 1)->substr(item.size(), 16), std::string(16, ' '));
    EXPECT_EQ((at + 1)->substr(item.size() + 16, 5), "   0.");
  }
}

}  // namespace

namespace {

// A second judgement range of one cell, G1 to CL by P22 to P24: its own line
// with the cell's area (1.75 m by 40 m) and volume (its top is planar: the
// area times the mean of the corner thicknesses 0.51625, 0.55125, 0.6525 and
// 0.6875); the mean column still belongs to range 1.
TEST_F(LevelingExports, SecondRangeOfOneCell) {
  PlaneRecord r = PlaneRecord::road();
  r.rangeCount = 2;
  PlaneRecord::set(r.rangeLines, 2, "G1");
  PlaneRecord::set(r.rangeLines, 3, "CL");
  PlaneRecord::set(r.rangeCrosses, 2, "P22");
  PlaneRecord::set(r.rangeCrosses, 3, "P24");
  r.pavement[1] = 0.08;
  r.minimum[1] = 0.05;
  r.condition(0, 1, {"G1", "P20"}, 0.10, 0.0);
  r.condition(1, 1, {"G2", "P20"}, 0.10, 0.0);
  r.condition(2, 1, {"CL", "P28"}, 0.12, 0.0);
  ASSERT_EQ(r.put(), 0);
  const std::vector<std::string> list = qxtest::levelingList();
  std::vector<std::string> ranges;
  for (const std::string& l : list)
    if (l.find("判断範囲") != std::string::npos) ranges.push_back(l);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_NE(ranges[0].find("面積 1120.000000     体積  495.600000"), std::string::npos) << ranges[0];
  EXPECT_EQ(ranges[1],
            "   判断範囲  ライン G1    ～ CL      クロス P22   ～ P24       面積   70.000000     体積   42.131250"
            "     平均厚    0.6019");
  EXPECT_NE(qxtest::listLine(list, "LL").find("48.2126"), std::string::npos);
}

}  // namespace

namespace {

// Survey axes (X north, Y east): heading along X, RR (Y -3.5) lies on the
// left. With the range's sides named so, the plane of the mean gradients is
// the one of the mathematical axes; the transverse gradient is measured with
// the axes' sign.
TEST_F(LevelingExports, SurveyAxes) {
  std::string text = qxtest::fileBytes(std::string(QX_TEST_DATA) + "/leveling_road.qxa");
  const std::size_t titl = text.find("TITL     1");
  ASSERT_NE(titl, std::string::npos);
  text[titl + 9] = '0';
  const std::string file = testing::TempDir() + "/survey_road_" + std::to_string(getpid()) + ".qxa";
  qxtest::writeBytes(file, text);
  ASSERT_EQ(READFILE(file.c_str()), 0);
  ASSERT_EQ(USEBRIG("(@Z@)"), 0);

  PlaneRecord r = PlaneRecord::road();
  PlaneRecord::set(r.rangeLines, 0, "RR");
  PlaneRecord::set(r.rangeLines, 1, "LL");
  r.condition(0, 5, {}, 0.0, 0.0);
  r.condition(1, 4, {}, 0.0, 1.0);
  ASSERT_EQ(r.put(), 0);
  PlaneResult p(maxln(), maxcr());
  ASSERT_EQ(p.calc(), 0) << (texts().empty() ? "" : texts().front());
  EXPECT_NEAR(p.gradients[0], 0.03125, 1e-9);
  EXPECT_NEAR(p.gradients[1], 1.0, 1e-9);
  // A transverse gradient of 1 % falls towards the left in either axes: here
  // towards RR, whose thickness grows by 7 m x 1 %; LL governs the raise.
  EXPECT_EQ(p.at(PlaneResult::kThickness, 1, 1), 500);
  EXPECT_EQ(p.at(PlaneResult::kThickness, 5, 1) - p.at(PlaneResult::kThickness, 1, 1), 700);
}

}  // namespace

namespace {

// At 20 rows a page: page head 4, gradients 2, range 1 and column head 4
// lines leave room for two lines of 4 rows (road height, adjusting
// thickness, girder surface, blank); the third line starts a page that
// repeats the page head and the column head only, and fills it exactly.
TEST_F(LevelingExports, PageBreaksInsideAGroup) {
  PlaneRecord r = PlaneRecord::road();
  r.condition(0, 5, {}, 0.0, 0.0);
  r.condition(1, 6, {}, 0.0, 0.0);
  ASSERT_EQ(r.put(), 0);
  const std::vector<std::string> list = qxtest::levelingList(20);
  int pages = 0, columnHeads = 0, gradients = 0, ranges = 0;
  for (const std::string& l : list) {
    pages += l == "       均しコンクリート" ? 1 : 0;
    columnHeads += l.find("クロス -->") != std::string::npos ? 1 : 0;
    gradients += l.find("桁天端面縦断勾配") != std::string::npos ? 1 : 0;
    ranges += l.find("判断範囲") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(columnHeads, 2);
  EXPECT_EQ(gradients, 1);
  EXPECT_EQ(ranges, 1);
}

}  // namespace

namespace {

// A level girder plane lists its gradients without a sign: the gradients of
// a symmetric road come out of the plane's fit as rounding noise of either
// sign, and a gradient of nothing reads "0.000000 %", never "-0.000000 %".
TEST_F(LevelingExports, LevelGradientsHaveNoSign) {
  struct Case {
    const char* what;
    int32_t kind1, kind2;
    double gradient1, gradient2;
  };
  const Case cases[] = {
      {"mean gradients", 5, 6, 0.0, 0.0},
      {"girder gradients of nothing", 3, 4, 0.0, 0.0},
      {"mean along, level across", 5, 4, 0.0, 0.0},
      {"level along, mean across", 3, 6, 0.0, 0.0},
      {"a gradient below the last digit", 3, 4, -0.0000004, -0.0000004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaneRecord r = PlaneRecord::road();
    r.condition(0, c.kind1, {}, 0.0, c.gradient1);
    r.condition(1, c.kind2, {}, 0.0, c.gradient2);
    ASSERT_EQ(r.put(), 0) << (texts().empty() ? "" : texts().front());
    const std::string line = qxtest::listLine(qxtest::levelingList(), "桁天端面縦断勾配");
    EXPECT_EQ(line.find("-0.000000"), std::string::npos) << line;
    EXPECT_NE(line.find("桁天端面横断勾配   0.000000 %"), std::string::npos) << line;
  }
}

}  // namespace
