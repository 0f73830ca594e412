// Crosses moved along lines and crosses from points, stations and angles, on
// straight lines whose results follow by hand.
#include <cmath>
#include <tuple>

#include "steps/cross_lines.h"
#include "steps_fixture.h"

namespace {

using qxtest::kPi;

// The result goes to cross 9 in every item. The types that work from points or stations take r1 to
// r4 instead, which the tests set on the returned record.
qx::CsetWorkRecord cset(int32_t type, int32_t line1, int32_t line2, int32_t c1, int32_t c2, int32_t c3, double v1,
                        double v2 = 0.0, int32_t count = 0) {
  qx::CsetWorkRecord r;
  r.cross = 9;
  r.kind = type;
  r.line1 = line1;
  r.line2 = line2;
  r.cross1 = c1;
  r.cross2 = c2;
  r.cross3 = c3;
  r.value1 = v1;
  r.value2 = v2;
  r.count = count;
  return r;
}

class CrossLines : public qxtest::StepsTest {
 protected:
  void SetUp() override {
    StepsTest::SetUp();
    // A runs along the X axis, with B 10 m to its left, R 10 m to its right and V square across it
    // at x = 50. The crosses C10, C20 and C60 are set at y = 5, off every line, so a result at y =
    // 0 has really been brought onto A. PAR has A's direction and never meets it.
    straight(1, "A", 0, 0, 100, 0);
    straight(2, "B", 0, 10, 100, 10);
    straight(3, "R", 0, -10, 100, -10);
    straight(4, "V", 50, -50, 50, 50);
    cross(1, "C20", 20, 5, kPi / 2);
    cross(2, "C60", 60, 5, kPi / 2);
    cross(3, "C10", 10, 5, kPi / 2);
    cross(4, "SLANT", 0, 0, 1.0);
    cross(8, "PAR", 0, 5, 0);
    cross(9, "NEW", 0, 0, 0);
  }
  void expectCross(int32_t k, double x, double y, double angle) {
    EXPECT_NEAR(points().x(k), x, 1e-9) << k;
    EXPECT_NEAR(points().y(k), y, 1e-9) << k;
    EXPECT_NEAR(points().angle(k), angle, 1e-9) << k;
  }
};

TEST_F(CrossLines, OneCrossMovedAlongLinesAndCrosses) {
  // In type 3, P1 is 20 + 5 = 25 on A and P2 is 20 + 15 = 35 on L2. With B the direction from P1
  // to P2 is atan2(10, 10) = pi / 4; with R it is taken from P2 to P1, atan2(10, -10) = 3 pi / 4.
  // Type 4 takes 20 + 0.25 * 40 = 30 on A and 20 + 0.5 * 40 = 40 on B. Types 25 and 26 agree here
  // only because A lies along the X axis.
  const struct {
    const char* what;
    qx::CsetWorkRecord r;
    double x, y, angle;
  } cases[] = {
      {"1 without C2: forward along L1", cset(1, 1, 0, 1, 0, 0, 5), 25, 0, kPi / 2},
      {"1 with C2 before C1: backwards", cset(1, 1, 0, 1, 3, 0, 5), 15, 0, kPi / 2},
      {"1 with C3's direction", cset(1, 1, 0, 1, 0, 4, 5), 25, 0, 1.0},
      {"2: halfway from C1 to C2", cset(2, 1, 0, 1, 2, 0, 0.5), 40, 0, kPi / 2},
      {"type outside the range as 1", cset(99, 1, 0, 1, 0, 0, 5), 25, 0, kPi / 2},
      {"3 with L2 on the left: P1 to P2", cset(3, 1, 2, 1, 0, 0, 5, 15), 25, 0, kPi / 4},
      {"3 with L2 on the right: P2 to P1", cset(3, 1, 3, 1, 0, 0, 5, 15), 25, 0, 3 * kPi / 4},
      {"4: ratios of C1 to C2 on both lines", cset(4, 1, 2, 1, 2, 0, 0.25, 0.5), 30, 0, std::atan2(10, 10)},
      {"5 without C2: along L2's direction", cset(5, 1, 2, 1, 0, 0, 5), 25, 0, kPi / 2},
      {"5 with C2 behind the foot", cset(5, 1, 2, 1, 3, 0, 5), 15, 0, kPi / 2},
      {"6 without C2: to the left of C1", cset(6, 0, 0, 1, 0, 0, 5), 15, 5, kPi / 2},
      {"6 towards C2", cset(6, 0, 0, 1, 2, 0, 5), 25, 5, kPi / 2},
      {"10: C1 moved to the crossing of L1 and L2", cset(10, 1, 4, 1, 0, 0, 0), 50, 0, kPi / 2},
      {"25: L1's direction turned by 30 degrees", cset(25, 1, 0, 1, 0, 0, 30.0), 20, 0, kPi / 6},
      {"26: 30 degrees from the X axis", cset(26, 1, 0, 1, 0, 0, 30.0), 20, 0, kPi / 6},
      {"27: C3's direction", cset(27, 1, 0, 1, 0, 4, 0), 20, 0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The mark of -1 keeps a case that stores nothing from passing on the values of the case
    // before.
    points().x(9) = points().y(9) = points().angle(9) = -1;
    item(c.r);
    qx::YGSET();
    expectCross(9, c.x, c.y, c.angle);
  }
  EXPECT_EQ(errorCount(), 0);
}

TEST_F(CrossLines, SurveyAxesTurnTheOtherWay) {
  // The fixture sets this flag to 1. With 0 a positive angle turns clockwise, so 30 degrees gives
  // -pi / 6, and the sideways shift of type 6 goes to x = 25 where it went to 15 before.
  qx::areas().engine.switches.axisFlag = 0;
  item(cset(26, 1, 0, 1, 0, 0, 30.0));
  qx::YGSET();
  expectCross(9, 20, 0, -kPi / 6);
  item(cset(6, 0, 0, 1, 0, 0, 5));
  qx::YGSET();
  expectCross(9, 25, 5, kPi / 2);
}

TEST_F(CrossLines, SeveralCrossesOnOneOrTwoLines) {
  // Crosses 5 and 6 take the second and third result; the first goes to cross 9 of the main
  // record.
  cross(5, "D1", 0, 0, 0);
  cross(6, "D2", 0, 0, 0);
  // From C20 to C60 is 40 m. Type 7 with N 4 cuts it into parts of 10 m, which gives three crosses
  // between the ends. Type 8 with N 2 lays two gaps of 10 m about the middle at 40, also three
  // crosses. Type 9 with N 2 gives the one halfway cross and so has no name records.
  const struct {
    const char* what;
    qx::CsetWorkRecord r;
    std::vector<int32_t> names;
    std::vector<double> xs;
  } cases[] = {
      {"7, N 4: quarters", cset(7, 1, 0, 1, 2, 0, 0, 0, 4), {5, 6}, {30, 40, 50}},
      {"8, N 2, V1 10: 10 apart, centred", cset(8, 1, 0, 1, 2, 0, 10, 0, 2), {5, 6}, {30, 40, 50}},
      {"9, N 2: halfway on both lines", cset(9, 1, 2, 1, 2, 0, 0, 0, 2), {}, {40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qx::IW_REWIND(12);
    // The records are put one by one because the number of names differs from case to case, while
    // item() takes a fixed list of records.
    qx::StreamWriter w;
    w.put(c.r);
    for (int32_t k : c.names) w.put(qx::CsetNameRecord{k});
    ASSERT_TRUE(w.write());
    qx::IW_REWIND(12);
    qx::YGSET();
    const int32_t numbers[] = {9, 5, 6};
    for (std::size_t i = 0; i < c.xs.size(); ++i) expectCross(numbers[i], c.xs[i], 0, kPi / 2);
    // The whole item was read: the stream is at its end.
    int32_t more = 0;
    EXPECT_FALSE(qx::StreamReader().get(more).ok());
  }
}

TEST_F(CrossLines, CrossesFromPointsAndChords) {
  // The points (30, -5) and (40, 5) give a straight at 45 degrees that cuts A at x = 35.
  qx::CsetWorkRecord twoPoints = cset(21, 1, 0, 0, 0, 0, 0);
  twoPoints.r1 = 30, twoPoints.r2 = -5, twoPoints.r3 = 40, twoPoints.r4 = 5;
  // The foot of (70, 3) on B is (70, 10), with the normal at pi / 2; an r3 of 90 degrees turns
  // that on to pi.
  qx::CsetWorkRecord foot = cset(22, 2, 0, 0, 0, 0, 0);
  foot.r1 = 70, foot.r2 = 3;
  qx::CsetWorkRecord footTurned = foot;
  footTurned.r3 = 90.0;
  const struct {
    const char* what;
    qx::CsetWorkRecord r;
    double x, y, angle;
  } cases[] = {
      {"21: through two points", twoPoints, 35, 0, kPi / 4},
      {"22: normal at the foot", foot, 70, 10, kPi / 2},
      {"22 turned by 90 degrees: the tangent reversed", footTurned, 70, 10, kPi},
      {"24: a chord on a straight is its length", cset(24, 1, 0, 1, 0, 0, 12.5), 32.5, 0, kPi / 2},
      {"24 towards a C2 behind C1", cset(24, 1, 0, 1, 3, 0, 12.5), 7.5, 0, kPi / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    item(c.r);
    qx::YGSET();
    expectCross(9, c.x, c.y, c.angle);
  }
  EXPECT_EQ(errorCount(), 0);
}

// A station beyond a chainage break lies the break's amount closer to the origin.
TEST_F(CrossLines, StationThroughAChainageBreak) {
  qx::StationLineTable& st = qx::areas().engine.stationLineTable;
  st.count = 1;
  st.line(1) = 1;
  st.realParam(1, 3) = 20;  // origin at A's start, station 0 + 0, interval 20
  // At length 30 (station 1 + 10) the stations jump by 10 to 2 + 0.
  st.breakCount(1) = 1;
  // The break holds its length on the line, the jump, and the station distance after it: 30 + 10 =
  // 40, which is 2 + 0 at an interval of 20.
  st.breakData(1, 1, 1) = 30;
  st.breakData(1, 1, 2) = 10;
  st.breakData(1, 1, 3) = 40;
  qx::CsetWorkRecord r = cset(23, 1, 0, 0, 0, 0, 0);
  // Station 1 + 5 lies before the break at 20 + 5 = 25. Station 2 + 10 would lie at 50 and comes
  // back by the jump of 10 to 40.
  for (const auto& [number, remainder, x] : {std::tuple{1.0, 5.0, 25.0}, std::tuple{2.0, 10.0, 40.0}}) {
    r.r1 = number, r.r2 = remainder;
    item(r);
    qx::YGSET();
    expectCross(9, x, 0, kPi / 2);
  }
  EXPECT_EQ(errorCount(), 0);
}

// On a circular line the chord is met by the iteration, not by the arc length.
TEST_F(CrossLines, ChordOnACircle) {
  openLine(5, "CIRC", 0, 0, 0);
  // The arc of 30 m is long enough to hold the answer, which lies 10 * 2 asin(0.75), about 16.96
  // m, along it. Going 15 m along the arc instead would give a chord of only about 13.63 m.
  addElement(5, 20, 10, 0, 0, 30);
  complete(5);
  cross(7, "C0", 0, 0, kPi / 2);
  item(cset(24, 5, 0, 7, 0, 0, 15));
  qx::YGSET();
  EXPECT_EQ(errorCount(), 0);
  // Chord 15 on radius 10: the point at angle 2 asin(0.75) round the centre
  // (0, 10), to the chord tolerance of the iteration.
  const double phi = 2 * std::asin(0.75);
  EXPECT_NEAR(points().x(9), 10 * std::sin(phi), 1e-7);
  EXPECT_NEAR(points().y(9), 10 - 10 * std::cos(phi), 1e-7);
  // The chord is held to a closer tolerance than the coordinates, as it is the quantity the
  // iteration works to.
  EXPECT_NEAR(std::hypot(points().x(9), points().y(9)), 15, 1e-8);
}

TEST_F(CrossLines, StepErrorsStoreNothing) {
  // Both points have y = 5, so the straight through them is parallel to A and has no crossing with
  // it.
  qx::CsetWorkRecord parallelPoints = cset(21, 1, 0, 0, 0, 0, 0);
  parallelPoints.r1 = 0, parallelPoints.r2 = 5, parallelPoints.r3 = 10, parallelPoints.r4 = 5;
  const struct {
    const char* what;
    qx::CsetWorkRecord r;
    std::vector<std::string> lines;
  } cases[] = {
      {"10 with parallel lines", cset(10, 1, 2, 1, 0, 0, 0), {" エラー  次のラインを作成できません"}},
      {"21 with the points parallel to L1", parallelPoints, {" エラー  交点がありません , L1"}},
      {"27 without C3", cset(27, 1, 0, 1, 0, 0, 0), {}},
      {"23 on a line without stations", cset(23, 2, 0, 0, 0, 0, 0), {}},
      {"1 with a cross parallel to L1", cset(1, 1, 0, 8, 0, 0, 5), {" エラー  交点がありません , L1"}},
  };
  // Every case must add exactly one error, and the count is not reset between them.
  int32_t expectedErrors = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // These marks differ from each other and from any result, so a partly stored cross would show
    // in the checks below.
    points().x(9) = 7, points().y(9) = 8, points().angle(9) = 9;
    qx::IW_REWIND(46);
    item(c.r);
    qx::YGSET();
    EXPECT_EQ(errorCount(), ++expectedErrors);
    EXPECT_EQ(points().x(9), 7);
    EXPECT_EQ(points().y(9), 8);
    EXPECT_EQ(points().angle(9), 9);
    const std::vector<std::string> listed = listing();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.back(), "0**********  クロス データエラー  クロス；NEW  クロスを設定できません");
    // The closing message must come last, while the messages with the cause may stand anywhere
    // before it. A case with an empty list asks for the closing message alone.
    for (const std::string& line : c.lines) EXPECT_NE(std::find(listed.begin(), listed.end(), line), listed.end()) << line;
  }
  // Only the run's first step error is shown in a box.
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "クロスを設定できません");
}

TEST_F(CrossLines, TraceLineOfTheStoredCross) {
  qx::areas().engine.switches.debug(13) = 1;
  item(cset(1, 1, 0, 1, 0, 0, 5));
  qx::YGSET();
  const std::vector<std::string> listed = listing();
  ASSERT_EQ(listed.size(), 1u);
  // The stored cross is A at 20 + 5 = 25, and its angle pi / 2 is listed to four decimals as
  // 1.5708.
  EXPECT_EQ(listed[0], " " + std::string(20, 'C') + " YGSET OUTPTNEW          25.0000         0.0000         1.5708");
}

}  // namespace
