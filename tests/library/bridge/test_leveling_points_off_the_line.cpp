// The leveling concrete takes no point where a print line does not meet a
// print cross within its length: neither the point of leveling_short_line.qxa
// where G5 has turned away before P28, nor the points of
// leveling_extension.qxa on the straight extensions of the lines (P65 at
// 1300 m on lines that end at 1200 m, G3 that starts at 450 m at P20 and
// P22). Such a point takes part in no plane, raise, area or volume; a range
// bounded by it runs along the points there are; a condition on it is
// refused with a box that names it.
//
// The expectations come from the same road built so that every point
// exists: G5 straight to 1200 m, the lines to 1400 m and G3 from 0 m. Where
// the missing points do not govern (they lie between the lines that do), the
// plane of every method is the same on both, and so is every height of every
// point there is.
#include "leveling_fixture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "bridge/leveling.h"

namespace {

using qxtest::PlaneRecord;
using qxtest::PlaneResult;

using qxtest::fixtureText;
using qxtest::replaced;
using qxtest::wholeG5;
using qxtest::writtenFile;

// leveling_extension.qxa with the lines to 1400 m and G3 from 0 m.
std::string wholeLines() {
  std::string text = replaced(fixtureText("leveling_extension.qxa"), "       1200.", "       1400.");
  text = replaced(text, "LINI G3   450.           -0.875", "LINI G3   0.             -0.875");
  return writtenFile(replaced(text, "       750.", "       1400."), "leveling_whole_lines.qxa");
}

// The ten condition-setting methods as the dialog stores them.
struct Method {
  const char* name;
  void (*conditions)(PlaneRecord&);
};
const Method kMethods[] = {
    {"最小厚と平均縦横断勾配",
     [](PlaneRecord& r) {
       r.condition(0, 5, {}, 0.0, 0.0);
       r.condition(1, 6, {}, 0.0, 0.0);
     }},
    {"最小厚、平均縦断勾配と桁横断勾配",
     [](PlaneRecord& r) {
       r.condition(0, 5, {}, 0.0, 0.0);
       r.condition(1, 4, {}, 0.0, -2.0);
     }},
    {"最小厚、平均横断勾配と桁縦断勾配",
     [](PlaneRecord& r) {
       r.condition(0, 3, {}, 0.0, 1.0);
       r.condition(1, 6, {}, 0.0, 0.0);
     }},
    {"最小厚と桁縦横断勾配",
     [](PlaneRecord& r) {
       r.condition(0, 3, {}, 0.0, 1.0);
       r.condition(1, 4, {}, 0.0, -2.0);
     }},
    {"3点入力",
     [](PlaneRecord& r) {
       r.condition(0, 1, {"G1", "P20"}, 0.10, 0.0);
       r.condition(1, 1, {"G2", "P20"}, 0.10, 0.0);
       r.condition(2, 1, {"CL", "P28"}, 0.12, 0.0);
     }},
    {"2点と桁縦断勾配",
     [](PlaneRecord& r) {
       r.condition(0, 1, {"G1", "P20"}, 0.10, 0.0);
       r.condition(1, 1, {"G2", "P28"}, 0.12, 0.0);
       r.condition(2, 3, {}, 0.0, 1.0);
     }},
    {"2点と桁横断勾配",
     [](PlaneRecord& r) {
       r.condition(0, 1, {"G1", "P20"}, 0.10, 0.0);
       r.condition(1, 1, {"CL", "P28"}, 0.12, 0.0);
       r.condition(2, 4, {}, 0.0, -2.0);
     }},
    {"1点と桁縦横断勾配",
     [](PlaneRecord& r) {
       r.condition(0, 1, {"CL", "P20"}, 0.10, 0.0);
       r.condition(1, 3, {}, 0.0, 1.0);
       r.condition(2, 4, {}, 0.0, -2.0);
     }},
    {"1点と任意方向勾配､桁縦断勾配",
     [](PlaneRecord& r) {
       r.condition(0, 1, {"CL", "P20"}, 0.10, 0.0);
       r.condition(1, 2, {"LL", "P24", "RR", "P24"}, 0.0, -2.0);
       r.condition(2, 3, {}, 0.0, 1.0);
     }},
    {"2ﾗｲﾝ入力",
     [](PlaneRecord& r) {
       r.condition(0, 7, {"LL"}, 0.10, 0.0);
       r.condition(1, 7, {"RR"}, 0.10, 0.0);
       r.condition(2, 8, {"CL"}, 0.0, 0.0);
     }},
};

using qxtest::expectNoFieldOfAsterisks;
using qxtest::RangeFigures;
using qxtest::rangeFigures;

class PointsOffTheLine : public qxtest::LevelingRoad {
 protected:
  // Reads `path`, stores `record` for the basic block and calculates.
  int32_t calculate(const std::string& path, const PlaneRecord& record, PlaneResult& result) {
    if (READFILE(path.c_str()) != 0 || USEBRIG("(@Z@)") != 0) return -100;
    const int32_t put = record.put();
    if (put != 0) return put;
    return result.calc();
  }
  std::string firstBox() const { return texts().empty() ? "" : texts().front(); }

  // Every table of `missing` is that of `whole`, but where `absent` says the
  // point is not there.
  void expectTheSameHeights(const PlaneResult& missing, const PlaneResult& whole,
                            bool (*absent)(int line, int cross)) {
    ASSERT_EQ(missing.lines, whole.lines);
    ASSERT_EQ(missing.crosses, whole.crosses);
    EXPECT_NEAR(missing.gradients[0], whole.gradients[0], 1e-9);
    EXPECT_NEAR(missing.gradients[1], whole.gradients[1], 1e-9);
    for (int t = 0; t < 6; ++t)
      for (int i = 1; i <= missing.lines; ++i)
        for (int j = 1; j <= missing.crosses; ++j) {
          const auto table = PlaneResult::Table(t);
          if (absent(i, j)) {
            EXPECT_EQ(missing.at(table, i, j), INT32_MIN) << t << ": " << i << ',' << j;
          } else {
            EXPECT_NEAR(missing.at(table, i, j), whole.at(table, i, j), 1) << t << ": " << i << ',' << j;
          }
        }
  }
};

// G5 is the third print line, P28 the fifth print cross. Each method gives
// on the short line the plane and the heights it gives on the whole one.
TEST_F(PointsOffTheLine, EveryMethodLeavesOutThePointWhereTheLineHasTurnedAway) {
  const std::string short5 = std::string(QX_TEST_DATA) + "/leveling_short_line.qxa", whole5 = wholeG5();
  for (const Method& m : kMethods) {
    SCOPED_TRACE(m.name);
    PlaneRecord r = PlaneRecord::road();
    m.conditions(r);
    PlaneResult missing(maxln(), maxcr()), whole(maxln(), maxcr());
    ASSERT_EQ(calculate(short5, r, missing), 0) << firstBox();
    const std::vector<std::string> list = qxtest::levelingList();
    ASSERT_EQ(calculate(whole5, r, whole), 0) << firstBox();
    EXPECT_TRUE(texts().empty()) << firstBox();
    expectTheSameHeights(missing, whole, [](int i, int j) { return i == 3 && j == 5; });
    expectNoFieldOfAsterisks(list);
    boxes_.clear();
  }
}

// The lines of leveling_extension.qxa end at 1200 m, before P65; G3 (the
// fourth print line) starts at 450 m, after P20 and P22. Over LL ～ RR,
// P20 ～ P28 each method gives the plane of the whole lines, and the points
// on the extensions have no heights. Over P20 ～ P65 the range runs along
// the points there are, which are those of P20 ～ P28: the same plane.
TEST_F(PointsOffTheLine, EveryMethodLeavesOutThePointsOnTheExtensions) {
  const std::string extension = std::string(QX_TEST_DATA) + "/leveling_extension.qxa", whole = wholeLines();
  auto offTheLine = [](int i, int j) { return j == 6 || (i == 4 && j <= 2); };
  for (const Method& m : kMethods) {
    SCOPED_TRACE(m.name);
    PlaneRecord r = PlaneRecord::road();
    m.conditions(r);
    PlaneResult short28(maxln(), maxcr()), whole28(maxln(), maxcr()), short65(maxln(), maxcr());
    ASSERT_EQ(calculate(extension, r, short28), 0) << firstBox();
    const std::vector<RangeFigures> range28 = rangeFigures(qxtest::levelingList());
    ASSERT_EQ(calculate(whole, r, whole28), 0) << firstBox();
    PlaneRecord::set(r.rangeCrosses, 1, "P65");
    ASSERT_EQ(calculate(extension, r, short65), 0) << firstBox();
    const std::vector<std::string> list = qxtest::levelingList();
    EXPECT_TRUE(texts().empty()) << firstBox();
    expectTheSameHeights(short28, whole28, offTheLine);
    expectTheSameHeights(short65, whole28, offTheLine);
    expectNoFieldOfAsterisks(list);
    // Both ranges cover LL ～ RR over P20 ～ P28, 7 m by 160 m.
    const std::vector<RangeFigures> range65 = rangeFigures(list);
    ASSERT_EQ(range28.size(), 1u);
    ASSERT_EQ(range65.size(), 1u);
    EXPECT_NEAR(range28[0].area, 1120.0, 1e-6);
    EXPECT_NEAR(range65[0].area, 1120.0, 1e-6);
    EXPECT_NEAR(range65[0].volume, range28[0].volume, 1e-6);
    boxes_.clear();
  }
}

// A condition or the bridge axis on a point that is not there is refused
// with a box that names the line and the cross; the stored conditions stay.
TEST_F(PointsOffTheLine, AConditionOnAPointThatIsNotThereIsRefused) {
  struct Case {
    const char* file;
    void (*conditions)(PlaneRecord&);
    const char* box;
  } const cases[] = {
      {"leveling_short_line.qxa",
       [](PlaneRecord& r) {
         kMethods[4].conditions(r);
         r.condition(2, 1, {"G5", "P28"}, 0.12, 0.0);
       },
       "ライン G5 とクロス P28 の交点がありません。条件には交点のある点を入力してください。"},
      {"leveling_short_line.qxa",
       [](PlaneRecord& r) {
         kMethods[8].conditions(r);
         r.condition(1, 2, {"RR", "P28", "G5", "P28"}, 0.0, -2.0);
       },
       "ライン G5 とクロス P28 の交点がありません。条件には交点のある点を入力してください。"},
      {"leveling_short_line.qxa",
       [](PlaneRecord& r) {
         kMethods[3].conditions(r);
         PlaneRecord::set(r.axisLines, 1, "G5");
       },
       "ライン G5 とクロス P28 の交点がありません。条件には交点のある点を入力してください。"},
      {"leveling_extension.qxa",
       [](PlaneRecord& r) {
         kMethods[7].conditions(r);
         r.condition(0, 1, {"G3", "P20"}, 0.10, 0.0);
       },
       "ライン G3 とクロス P20 の交点がありません。条件には交点のある点を入力してください。"},
      {"leveling_extension.qxa",
       [](PlaneRecord& r) {
         kMethods[5].conditions(r);
         r.condition(1, 1, {"LL", "P65"}, 0.12, 0.0);
       },
       "ライン LL とクロス P65 の交点がありません。条件には交点のある点を入力してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    PlaneRecord r = PlaneRecord::road();
    c.conditions(r);
    PlaneResult result(maxln(), maxcr());
    EXPECT_EQ(calculate(std::string(QX_TEST_DATA) + "/" + c.file, r, result), -1);
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().front(), c.box);
    EXPECT_EQ(result.lines, 0);
    PlaneRecord stored;
    ASSERT_EQ(stored.get(), 0);
    EXPECT_EQ(std::memcmp(stored.names, r.names, sizeof r.names), 0);
    EXPECT_EQ(std::memcmp(stored.axisLines, r.axisLines, sizeof r.axisLines), 0);
    boxes_.clear();
  }
}

// A range bounded by G5, which misses P28, runs along the points there are:
// G5 from P20 to P26, then straight to CL at P28. Its area and volume are
// those of CL ～ RR over P20 ～ P28 and G5 ～ CL over P20 ～ P26 together with
// the triangle G5:P26, CL:P26, CL:P28 (0.875 m by 40 m), whose volume is its
// area times the mean adjusting thickness at its corners. The point and
// gradient conditions fix the plane whatever the ranges.
TEST_F(PointsOffTheLine, ARangeBoundedByTheShortLineRunsAlongThePointsThereAre) {
  PlaneRecord r = PlaneRecord::road();
  kMethods[7].conditions(r);
  r.rangeCount = 3;
  PlaneRecord::set(r.rangeLines, 0, "G5");
  const char* ranges[3][4] = {{"G5", "RR", "P20", "P28"}, {"CL", "RR", "P20", "P28"}, {"G5", "CL", "P20", "P26"}};
  for (int k = 0; k < 3; ++k) {
    for (int end = 0; end < 2; ++end) {
      PlaneRecord::set(r.rangeLines, 2 * k + end, ranges[k][end]);
      PlaneRecord::set(r.rangeCrosses, 2 * k + end, ranges[k][2 + end]);
    }
    r.minimum[k] = 0.05;
  }
  PlaneResult p(maxln(), maxcr());
  ASSERT_EQ(calculate(std::string(QX_TEST_DATA) + "/leveling_short_line.qxa", r, p), 0) << firstBox();
  const std::vector<std::string> list = qxtest::levelingList();
  EXPECT_EQ(qxtest::listLine(list, "avrarvr"), "");
  const std::vector<RangeFigures> f = rangeFigures(list);
  ASSERT_EQ(f.size(), 3u);
  constexpr double kTriangle = 0.5 * 0.875 * 40.0;
  EXPECT_NEAR(f[0].area, 4.375 * 160.0 - kTriangle, 2e-6);
  EXPECT_NEAR(f[0].area, f[1].area + f[2].area + kTriangle, 3e-6);
  const double corners = (p.at(PlaneResult::kThickness, 3, 4) + p.at(PlaneResult::kThickness, 4, 4) +
                          p.at(PlaneResult::kThickness, 4, 5)) / 3.0 / 10000.0;
  EXPECT_NEAR(f[0].volume, f[1].volume + f[2].volume + kTriangle * corners, 2e-3);
  EXPECT_EQ(f[0].mean.find('*'), std::string::npos) << f[0].mean;
}

// The default method over the range G5 ～ RR raises the plane to the minimum
// over the points there are: the least adjusting thickness among them is
// the 0.05 m asked for.
TEST_F(PointsOffTheLine, TheDefaultMethodOverARangeBoundedByTheShortLineKeepsTheMinimum) {
  PlaneRecord r = PlaneRecord::road();
  kMethods[0].conditions(r);
  PlaneRecord::set(r.rangeLines, 0, "G5");
  PlaneResult p(maxln(), maxcr());
  ASSERT_EQ(calculate(std::string(QX_TEST_DATA) + "/leveling_short_line.qxa", r, p), 0) << firstBox();
  EXPECT_TRUE(texts().empty()) << firstBox();
  int32_t least = INT32_MAX;
  for (int i = 3; i <= 6; ++i)
    for (int j = 1; j <= 5; ++j)
      if (!(i == 3 && j == 5)) least = std::min(least, p.at(PlaneResult::kThickness, i, j));
  EXPECT_EQ(least, 500);
  EXPECT_EQ(p.at(PlaneResult::kThickness, 3, 5), INT32_MIN);
}

}  // namespace

namespace {

using qxtest::PlaneRecord;
using qxtest::PlaneResult;

// leveling_girders_short_of_the_road.qxa: the road's lines W (+5 m), CL and
// W2 (-5 m) run the whole road; the girder lines GL (+2.5 m), GC (-0.5 m)
// and GR (-3.5 m) run from 380 m to 580 m. They meet the abutment crosses
// A1P (400 m) and A2P (560 m) and P1 to P3 between them, 40 m apart, but not
// C0 (360 m) and C9 (600 m), which the road's lines cross. Print lines W GL
// CL GC GR W2, print crosses C0 A1P P1 P2 P3 A2P C9; the bridge axis runs
// along CL from A1P to A2P, and the judgement range is GL ～ GR over
// A1P ～ A2P with a minimum of 0.05 m.
class GirdersShortOfTheRoad : public qxtest::LevelingRoad {
 protected:
  static constexpr int kLines = 6, kCrosses = 7;
  static constexpr const char* kLineNames[kLines] = {"W", "GL", "CL", "GC", "GR", "W2"};
  static bool girder(int i) { return i == 2 || i == 4 || i == 5; }
  static bool beyondTheGirders(int j) { return j == 1 || j == kCrosses; }

  void SetUp() override {
    LevelingRoad::SetUp();
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/leveling_girders_short_of_the_road.qxa").c_str()), 0);
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  }
  static PlaneRecord record() {
    PlaneRecord r = PlaneRecord::road();
    PlaneRecord::set(r.axisCrosses, 0, "A1P");
    PlaneRecord::set(r.axisCrosses, 1, "A2P");
    PlaneRecord::set(r.rangeLines, 0, "GL");
    PlaneRecord::set(r.rangeLines, 1, "GR");
    PlaneRecord::set(r.rangeCrosses, 0, "A1P");
    PlaneRecord::set(r.rangeCrosses, 1, "A2P");
    return r;
  }
  std::string firstBox() const { return texts().empty() ? "" : texts().front(); }
};

// The list gives, of the one calculation that the tables of the result
// window hold, the road height of every point there is and the values below
// it on the crosses of judgement range 1, A1P to A2P, on every line; on C0
// and C9 the road height alone, though the tables give the heights of the
// plane there too (where W, CL and W2 cross them, beyond the girders), and
// the means along each line run over range 1, A1P to A2P. Where a value is
// listed, it is the tables' value. The two-line method places no girder
// surface on C0 and C9, which GL and GR do not reach: the tables give the
// road height there and no value below it, as the list does.
TEST_F(GirdersShortOfTheRoad, TheListAndTheTablesGiveOneAnswer) {
  struct Case {
    const char* method;
    void (*conditions)(PlaneRecord&);
    bool surfaceBeyond;  // the girder surface is placed on C0 and C9
  } const cases[] = {
      {"最小厚と平均縦横断勾配",
       [](PlaneRecord& r) {
         r.condition(0, 5, {}, 0.0, 0.0);
         r.condition(1, 6, {}, 0.0, 0.0);
       },
       true},
      {"3点入力",
       [](PlaneRecord& r) {
         r.condition(0, 1, {"GL", "A1P"}, 0.10, 0.0);
         r.condition(1, 1, {"GR", "A1P"}, 0.10, 0.0);
         r.condition(2, 1, {"GC", "A2P"}, 0.12, 0.0);
       },
       true},
      {"2ﾗｲﾝ入力",
       [](PlaneRecord& r) {
         r.condition(0, 7, {"GL"}, 0.10, 0.0);
         r.condition(1, 7, {"GR"}, 0.10, 0.0);
         r.condition(2, 8, {"CL"}, 0.0, 0.0);
       },
       false},
  };
  struct Item {
    const char* name;
    PlaneResult::Table table;
  } const items[] = {{"路面高", PlaneResult::kRoadHeight},
                     {"調整厚", PlaneResult::kThickness},
                     {"桁面高", PlaneResult::kSurface}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    PlaneRecord r = record();
    c.conditions(r);
    ASSERT_EQ(r.put(), 0) << firstBox();
    PlaneResult p(maxln(), maxcr());
    ASSERT_EQ(p.calc(), 0) << firstBox();
    const std::vector<std::string> list = qxtest::levelingList();
    // The sections through C0 and C9, which GL and GR do not reach, are read
    // quietly.
    qxtest::expectNoCrossingNoteOfItsOwn();
    EXPECT_TRUE(texts().empty()) << firstBox();
    ASSERT_EQ(p.lines, kLines);
    ASSERT_EQ(p.crosses, kCrosses);
    for (int i = 1; i <= kLines; ++i)
      for (const Item& item : items) {
        SCOPED_TRACE(std::string(kLineNames[i - 1]) + " " + item.name);
        const std::vector<std::string> fields = qxtest::listFields(list, kLineNames[i - 1], item.name, kCrosses + 1);
        ASSERT_EQ(fields.size(), std::size_t(kCrosses + 1));
        for (int j = 1; j <= kCrosses; ++j) {
          SCOPED_TRACE(j);
          const int32_t value = p.at(item.table, i, j);
          // The point is there exactly where the line reaches the cross, and
          // the girder surface where the method places it.
          const bool there = !(girder(i) && beyondTheGirders(j));
          const bool placed = there && (c.surfaceBeyond || !beyondTheGirders(j));
          EXPECT_EQ(value != INT32_MIN, item.table == PlaneResult::kRoadHeight ? there : placed);
          const bool listed = value != INT32_MIN && (item.table == PlaneResult::kRoadHeight || !beyondTheGirders(j));
          const std::string& field = fields[std::size_t(j - 1)];
          if (!listed) {
            EXPECT_EQ(field, std::string(9, ' '));
            continue;
          }
          ASSERT_NE(field, std::string(9, ' '));
          EXPECT_NEAR(std::atof(field.c_str()), value / 10000.0, 1.000001e-4);
        }
        // The mean over A1P to A2P, 40 m apart: the trapezoidal rule.
        double mean = 0.0;
        for (int j = 2; j <= 6; ++j) mean += p.at(item.table, i, j) / 10000.0 * (j == 2 || j == 6 ? 0.5 : 1.0) / 4.0;
        EXPECT_NEAR(std::atof(fields[kCrosses].c_str()), mean, 1.5e-4);
      }
  }
}

// The leveling list holds no crossing note of its own with any method,
// where the lines of its judgement range, LL ～ RR over P20 ～ P65 on
// leveling_extension.qxa, end before P65 and G3 starts after P20.
TEST_F(PointsOffTheLine, TheLevelingListHoldsNoCrossingNoteOfItsOwn) {
  const std::string extension = std::string(QX_TEST_DATA) + "/leveling_extension.qxa";
  for (const Method& m : kMethods) {
    SCOPED_TRACE(m.name);
    PlaneRecord r = PlaneRecord::road();
    m.conditions(r);
    PlaneRecord::set(r.rangeCrosses, 1, "P65");
    PlaneResult result(maxln(), maxcr());
    ASSERT_EQ(calculate(extension, r, result), 0) << firstBox();
    // The road has notes of its points: those of G3 before P20 and P22 and
    // of every line beyond its end at P65.
    ASSERT_FALSE(qxtest::listOpening(qxtest::levelingList()).empty());
    qxtest::expectNoCrossingNoteOfItsOwn();
    EXPECT_TRUE(texts().empty()) << firstBox();
    boxes_.clear();
  }
}

}  // namespace
