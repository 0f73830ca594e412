// Girder lines by crosses and lines (setting types 1 to 10) on straight lines
// whose results follow by hand.
#include <cmath>

#include "geometry/angles.h"
#include "steps/girder_lines.h"
#include "steps_fixture.h"

namespace {

using qxtest::kPi;

constexpr int32_t kItemLine = 8;  // line number of the item

// Puts the arguments into an item for line kItemLine. A line or cross given as 0 means that it is
// absent, which itself selects a variant: type 1 measures along the crosses without L2 and towards
// L2 with it.
qx::GsetWorkRecord lineGset(int32_t type, int32_t line1, int32_t line2, int32_t line3, int32_t c1, int32_t c2,
                            double v1, double v2 = 0.0, int32_t count = 0) {
  qx::GsetWorkRecord r;
  r.line = kItemLine;
  r.kind = type;
  r.line1 = line1;
  r.line2 = line2;
  r.line3 = line3;
  r.cross1 = c1;
  r.cross2 = c2;
  r.value1 = v1;
  r.value2 = v2;
  r.count = count;
  return r;
}

// A row that names a line of its own, for the type that builds several lines from one item.
qx::GsetRowRecord lineRow(int32_t line, int32_t member, int32_t cross, double v1 = 0.0, double v2 = 0.0) {
  qx::GsetRowRecord r;
  r.line = line;
  r.member = member;
  r.cross = cross;
  r.value1 = v1;
  r.value2 = v2;
  return r;
}

// The given lines are A on y = 0, B and R 10 to its left and right, V upright at x = 50, and S
// rising from (0, 10) by 0.1 a metre. C20 and C60 meet A at (20, 0) and (60, 0), and S at (20, 12)
// and (60, 16). PAR runs along A and B and so meets neither, which the error cases use. The tests
// pass a record with item, call SGSET and read the result from the line tables.
class GirderLines : public qxtest::StepsTest {
 protected:
  void SetUp() override {
    StepsTest::SetUp();
    straight(1, "A", 0, 0, 100, 0);
    straight(2, "B", 0, 10, 100, 10);
    straight(3, "R", 0, -10, 100, -10);
    straight(4, "V", 50, -50, 50, 50);
    straight(5, "S", 0, 10, 100, 20);
    cross(1, "C20", 20, 5, kPi / 2);
    cross(2, "C60", 60, 5, kPi / 2);
    cross(3, "PAR", 0, 5, 0);
    // The item's line has a name, which the error and trace texts repeat, but starts without
    // elements.
    openLine(kItemLine, "NEW", 0, 0, 0);
    lines().elementCount(kItemLine) = 0;
  }
  // Line l is one straight from (x1, y1) to (x2, y2).
  void expectStraight(int32_t l, double x1, double y1, double x2, double y2) {
    // The ends are compared to 1e-12, far finer than the allowance of 1e-6, so a caller must
    // include any allowance in the points it passes.
    EXPECT_EQ(lines().lineKind(l), 1) << l;
    ASSERT_EQ(lines().elementCount(l), 1) << l;
    EXPECT_EQ(elements().code(1, l), 10) << l;
    EXPECT_NEAR(elements().startX(1, l), x1, 1e-12) << l;
    EXPECT_NEAR(elements().startY(1, l), y1, 1e-12) << l;
    EXPECT_NEAR(elements().endX(1, l), x2, 1e-12) << l;
    EXPECT_NEAR(elements().endY(1, l), y2, 1e-12) << l;
    EXPECT_NEAR(elements().length(1, l), std::hypot(x2 - x1, y2 - y1), 1e-12) << l;
  }
};

TEST_F(GirderLines, StraightsThroughCrossings) {
  const struct {
    const char* what;
    qx::GsetWorkRecord r;
    double x1, y1, x2, y2;  // the two points, before the allowance of 1e-6 at each end
  } cases[] = {
      {"1 without L2: along the crosses by V1 and V2", lineGset(1, 1, 0, 0, 1, 2, 2, 3), 20, 2, 60, 3},
      {"2 with L2, 0.5: through the midpoints", lineGset(2, 1, 2, 0, 1, 2, 0.5, 0.5), 20, 5, 60, 5},
      {"type 0 as 2", lineGset(0, 1, 2, 0, 1, 2, 0.5, 0.5), 20, 5, 60, 5},
      {"1 with L2: distances towards L2", lineGset(1, 1, 2, 0, 1, 2, 2, 4), 20, 2, 60, 4},
      {"6: joining two crossings", lineGset(6, 1, 5, 0, 1, 2, 0), 20, 0, 60, 16},
      {"9, V1 0: the normal to C1 over L1's ends", lineGset(9, 1, 0, 0, 1, 0, 0), 0, 0, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    item(c.r);
    qx::SGSET();
    // The allowance runs along the line, so it is split by direction: for (20, 0) to (60, 16), d
    // is 43.08 and the ends move by about 0.93e-6 in x and 0.37e-6 in y.
    const double d = std::hypot(c.x2 - c.x1, c.y2 - c.y1), ux = (c.x2 - c.x1) / d * 1e-6, uy = (c.y2 - c.y1) / d * 1e-6;
    expectStraight(kItemLine, c.x1 - ux, c.y1 - uy, c.x2 + ux, c.y2 + uy);
  }
  EXPECT_EQ(errorCount(), 0);
}

TEST_F(GirderLines, NormalTurnedByV1CoversTheProjectionsOfL1) {
  item(lineGset(9, 1, 0, 0, 1, 0, 30.0));
  qx::SGSET();
  // The normal through (20, 0) at 30 degrees; the projections of (0, 0) and
  // (100, 0) on it lie 20 cos 30 behind and 80 cos 30 ahead of the crossing.
  const double t = qx::DMSRAD(30.0), c = std::cos(t), s = std::sin(t);
  // Both are signed distances from the crossing along the turned normal. Without the allowance
  // they are -17.32 and 69.28, which puts the ends at (5, -8.66) and (80, 34.64).
  const double back = -20 * c - 1e-6, ahead = 80 * c + 1e-6;
  expectStraight(kItemLine, 20 + back * c, back * s, 20 + ahead * c, ahead * s);
}

TEST_F(GirderLines, EqualDivisionReadsItsRows) {
  item(lineGset(8, 1, 2, 0, 1, 2, 0, 0, 4), lineRow(6, 0, 0), lineRow(7, 0, 0));
  qx::SGSET();
  expectStraight(kItemLine, 10, 2.5, 70, 2.5);
  expectStraight(6, 10, 5, 70, 5);
  expectStraight(7, 10, 7.5, 70, 7.5);
}

// The parallel and widened lines are stored as one section over the whole
// base line; the widening builder turns it into the line's elements.
TEST_F(GirderLines, OffsetLinesBySide) {
  // A positive width lies left of the base line. Type 4 puts a point 3 above A on C20, which is 7
  // below its base B, hence -7. Type 7 measures from A to the crossing of B, hence 10. For type 10
  // the gaps between A and S are 12 and 16 at the crosses; the count of 2 halves them to 6 and 8,
  // and that slope of 0.05 a metre carried over A gives 5 at x = 0 and 10 at x = 100.
  const struct {
    const char* what;
    qx::GsetWorkRecord r;
    int32_t base;
    double w0, w1;
  } cases[] = {
      {"3 without L2", lineGset(3, 1, 0, 0, 0, 0, 2), 1, 2, 2},
      {"3 with L2 on the left", lineGset(3, 1, 2, 0, 0, 0, 2), 1, 2, 2},
      {"3 with L2 on the right", lineGset(3, 1, 3, 0, 0, 0, 2), 1, -2, -2},
      {"3 with L2 meeting no normal of L1", lineGset(3, 1, 4, 0, 0, 0, 2), 1, 2, 2},
      {"3 with offset 0", lineGset(3, 1, 0, 0, 0, 0, 0), 1, 1e-10, 1e-10},
      {"4: V1 along C1, parallel to L3", lineGset(4, 1, 0, 2, 1, 0, 3), 2, -7, -7},
      {"5: ratio towards L2", lineGset(5, 1, 2, 1, 1, 0, 0.25), 1, 2.5, 2.5},
      {"7: through the crossing of L1", lineGset(7, 2, 1, 0, 1, 0, 0), 1, 10, 10},
      {"10: widths extrapolated over L3", lineGset(10, 1, 5, 1, 1, 2, 0, 0, 2), 1, 5, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    item(c.r);
    qx::SGSET();
    // Kind 1 is the plain straight that expectStraight requires; an offset line must not be stored
    // as one.
    EXPECT_EQ(lines().lineKind(kItemLine) != 1, true);
    EXPECT_EQ(elements().baseLine(1, kItemLine), c.base);
    EXPECT_NEAR(elements().widening1(1, kItemLine), c.w0, 1e-12);
  }
  EXPECT_EQ(errorCount(), 0);
}

TEST_F(GirderLines, MissingCrossingsAndDegenerateWidthsAreStepErrors) {
  const struct {
    const char* what;
    qx::GsetWorkRecord r;
  } cases[] = {
      {"6 with a cross parallel to L1", lineGset(6, 1, 2, 0, 3, 2, 0)},
      {"1 with C2 missing", lineGset(1, 1, 0, 0, 1, 0, 0)},
      {"10 with both crosses at one length", lineGset(10, 1, 5, 1, 1, 1, 0, 0, 2)},
  };
  // The listing and the count run on through the cases, so one more error is expected after each
  // item.
  int32_t errors = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    item(c.r);
    qx::SGSET();
    EXPECT_EQ(errorCount(), ++errors);
    EXPECT_EQ(listing().back(), "0**********  追加ラインデータ エラー  ライン名；NEW     設定に失敗しました");
  }
  // Three errors were listed but one box was shown: the message box belongs to the first step
  // error alone.
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "設定に失敗しました");
}

TEST_F(GirderLines, TraceLine) {
  // The switch must be on before SGSET runs. The item itself is valid, from (20, 0) to (60, 10),
  // so the trace is the single line listed.
  qx::areas().engine.switches.debug(12) = 1;
  item(lineGset(6, 1, 2, 0, 1, 2, 0));
  qx::SGSET();
  const std::vector<std::string> listed = listing();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], " " + std::string(20, 'G') + " SGSET OUTPT    8NEW");
}

}  // namespace
