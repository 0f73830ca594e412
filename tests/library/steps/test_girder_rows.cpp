// Girder lines from rows: lines joined at crosses, polygonal lines and arcs
// through points on crosses, ratios between two lines, outlines.
#include <cmath>

#include "steps/girder_lines.h"
#include "steps_fixture.h"

namespace {

using qxtest::kPi;

// The tests place their given lines at 1 to 7, below this number.
constexpr int32_t kNew = 9;

// The third line and the second cross keep the record's defaults, since the types tested here take
// their further lines and crosses from rows.
qx::GsetWorkRecord gset(int32_t type, int32_t line1, int32_t line2, int32_t c1, int32_t count, double e1 = 0.0,
                        double e2 = 0.0) {
  qx::GsetWorkRecord r;
  r.line = kNew;
  r.kind = type;
  r.line1 = line1;
  r.line2 = line2;
  r.cross1 = c1;
  r.count = count;
  r.value1 = e1;
  r.value2 = e2;
  return r;
}

// The meaning of member depends on the type: the line to join for type 11, the line that carries
// the point for 12 and 14, and 0 for 13 and 15, whose two lines stand in the item. The line field
// is left at its default, as these rows add points or pieces to the item's own line.
qx::GsetRowRecord row(int32_t member, int32_t cross, double r1 = 0.0, double r2 = 0.0) {
  qx::GsetRowRecord r;
  r.member = member;
  r.cross = cross;
  r.value1 = r1;
  r.value2 = r2;
  return r;
}

// A and B are 10 apart and the crosses stand upright at x = 20, 40, 60, 80 and 0, so a row's
// crossing can be read off directly: cross 3 meets A at (60, 0) and B at (60, 10). Cross 5 stands
// at the very start of A, for the joint that leaves nothing of it. Each test sends its item and
// rows through run and then inspects line kNew.
class GirderRows : public qxtest::StepsTest {
 protected:
  void SetUp() override {
    StepsTest::SetUp();
    straight(1, "A", 0, 0, 100, 0);
    straight(2, "B", 0, 10, 100, 10);
    cross(1, "C20", 20, 5, kPi / 2);
    cross(2, "C40", 40, 5, kPi / 2);
    cross(3, "C60", 60, 5, kPi / 2);
    cross(4, "C80", 80, 5, kPi / 2);
    cross(5, "C0", 0, 5, kPi / 2);
    openLine(kNew, "NEW", 0, 0, 0);
  }
  // Writes the item followed by its rows to stream 12 and rewinds, so that SGSET reads from the
  // item on. The rows given must match what the type reads: for type 11 the item itself names the
  // first two lines, so N = 3 takes one row, while a type 12 item with N = 3 takes three.
  void run(const qx::GsetWorkRecord& r, const std::vector<qx::GsetRowRecord>& rows) {
    qx::IW_REWIND(12);
    qx::StreamWriter w;
    w.put(r);
    for (const auto& x : rows) w.put(x);
    ASSERT_TRUE(w.write());
    qx::IW_REWIND(12);
    qx::SGSET();
    // The item's rows were all read.
    int32_t more = 0;
    // A row left behind would make this read succeed, so the check also holds for items that end
    // in an error.
    EXPECT_FALSE(qx::StreamReader().get(more).ok());
  }
  // An empty listing gives an empty string, so a missing message shows up as a failed comparison
  // instead of a call of back on an empty vector.
  std::string lastListed() {
    const std::vector<std::string> listed = listing();
    return listed.empty() ? std::string() : listed.back();
  }
  // The name in the text is the one SetUp gives to line kNew.
  static std::string errorLine(const std::string& message) {
    return "0**********  追加ラインデータ エラー  ライン名；NEW     " + message;
  }
};

// K1 is 80 long and K3 is 100, being hypot(60, 80), which gives 180 when they meet end to start.
// KC starts 2 beyond K1 on the same line, so the gap becomes an element of its own: 80 + 2 + 100.
// D passes through (0, 0), where cross 5 meets the start of A, so what remains is D from there to
// (10, 10).
TEST_F(GirderRows, JoinedLines) {
  straight(3, "K1", 0, -20, 80, -20);
  straight(4, "K3", 80, -20, 140, 60);
  straight(5, "KC", 82, -20, 182, -20);
  straight(6, "KP", 82, -18, 182, -18);
  straight(7, "D", -10, -10, 10, 10);
  const struct {
    const char* what;
    qx::GsetWorkRecord r;
    int32_t elements;
    double length;
    const char* error;
  } cases[] = {
      {"end to start: no connecting element", gset(11, 3, 4, 0, 2), 2, 180, nullptr},
      {"collinear, 2 m beyond: a connecting straight", gset(11, 3, 5, 0, 2), 3, 182, nullptr},
      {"parallel, 2 m aside: no joint", gset(11, 3, 6, 0, 2), 0, 0, "結合点が計算できません"},
      {"joint cross at L1's start: nothing of L1", gset(11, 1, 7, 5, 2), 1, std::hypot(10, 10), nullptr},
      {"N 1: nothing built, nothing reported", gset(11, 3, 4, 0, 1), 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one line, and two of them expect it to stay without elements; a count left
    // by the case before could hide that.
    lines().elementCount(kNew) = 0;
    // Taken anew for each case, because one case adds an error and the others must add none.
    const int32_t errors = errorCount();
    run(c.r, {});
    EXPECT_EQ(lines().elementCount(kNew), c.elements);
    EXPECT_NEAR(lineLength(kNew), c.length, 1e-9);
    if (c.elements > 0) {
      EXPECT_EQ(lines().lineKind(kNew), 2);
    }
    EXPECT_EQ(errorCount(), errors + (c.error ? 1 : 0));
    if (c.error) {
      EXPECT_EQ(lastListed(), errorLine(c.error));
    }
  }
}

TEST_F(GirderRows, JoinsOnRowsContinueTheLineBuilt) {
  straight(3, "K1", 0, -20, 80, -20);
  straight(4, "K3", 80, -20, 140, 60);
  straight(5, "K4", 140, 60, 140, 100);
  run(gset(11, 3, 4, 0, 3), {row(5, 0)});
  EXPECT_EQ(lines().elementCount(kNew), 3);
  EXPECT_NEAR(lineLength(kNew), 220, 1e-9);
  EXPECT_NEAR(elements().endY(3, kNew), 100, 1e-9);
}

// The first value of a type 12 row moves the point along the cross and the second across it: from
// (20, 0), 3 and 1 lead to (21, 3), and on B at cross 4, -2 leads from (80, 10) to (80, 8). For
// type 15 the value is the share of the way from L1 to L2, so 0.25 of 10 gives 2.5.
TEST_F(GirderRows, PolygonalLinesThroughPointsOnCrosses) {
  const struct {
    const char* what;
    qx::GsetWorkRecord r;
    std::vector<qx::GsetRowRecord> rows;
    std::vector<double> xs, ys;  // the points, before the extensions
  } cases[] = {
      {"12: moved along and across the crosses", gset(12, 0, 0, 0, 3),
       {row(1, 1, 3, 1), row(1, 3, 3), row(2, 4, -2)}, {21, 60, 80}, {3, 3, 8}},
      {"12: a repeated point is dropped", gset(12, 0, 0, 0, 3), {row(1, 1, 3), row(1, 3, 3), row(1, 3, 3)},
       {20, 60}, {3, 3}},
      {"14 on a straight: a polygon", gset(14, 0, 0, 0, 3), {row(1, 1), row(1, 2), row(1, 3)}, {20, 40, 60},
       {0, 0, 0}},
      {"15: ratios from L1 to L2", gset(15, 1, 2, 0, 3), {row(0, 1, 0.5), row(0, 3, 0.25), row(0, 4, 1)},
       {20, 60, 80}, {5, 2.5, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.r, c.rows);
    // The expected points are those left after repeats are dropped, so three rows with one repeat
    // give a single element.
    const int32_t n = int32_t(c.xs.size()) - 1;
    ASSERT_EQ(lines().elementCount(kNew), n);
    EXPECT_EQ(lines().lineKind(kNew), 1);
    for (int32_t e = 1; e <= n; ++e) {
      EXPECT_EQ(elements().code(e, kNew), 10);
      // Inner joints exactly; the two ends moved out by 1e-7 along their element.
      const double ext1 = e == 1 ? 1e-7 : 0.0, ext2 = e == n ? 1e-7 : 0.0;
      // Elements count from 1 and the points from 0, so element e runs from point e - 1 to point
      // e. A line of one element is both first and last and is extended at both ends.
      const double t = std::atan2(c.ys[e] - c.ys[e - 1], c.xs[e] - c.xs[e - 1]);
      EXPECT_NEAR(elements().startX(e, kNew), c.xs[e - 1] - ext1 * std::cos(t), 1e-12);
      EXPECT_NEAR(elements().startY(e, kNew), c.ys[e - 1] - ext1 * std::sin(t), 1e-12);
      EXPECT_NEAR(elements().endX(e, kNew), c.xs[e] + ext2 * std::cos(t), 1e-12);
      EXPECT_NEAR(elements().endY(e, kNew), c.ys[e] + ext2 * std::sin(t), 1e-12);
    }
  }
  EXPECT_EQ(errorCount(), 0);
}

// Under survey axes the side of a move along the cross is mirrored with the axes.
TEST_F(GirderRows, SurveyAxesMirrorTheMoveAlongTheCross) {
  // The flag must be changed before run. The move of 1 across the cross keeps its sign, so the
  // first point still has x = 21 while its y turns from 3 to -3.
  qx::areas().engine.switches.axisFlag = 0;
  run(gset(12, 0, 0, 0, 3), {row(1, 1, 3, 1), row(1, 3, 3), row(1, 4, 3)});
  // (21, -3), (60, -3), (80, -3): the moves of the mathematical axes mirrored.
  ASSERT_EQ(lines().elementCount(kNew), 2);
  EXPECT_NEAR(elements().startX(1, kNew), 21 - 1e-7, 1e-12);
  EXPECT_NEAR(elements().startY(1, kNew), -3, 1e-12);
  EXPECT_NEAR(elements().endX(1, kNew), 60, 1e-12);
  EXPECT_NEAR(elements().endY(2, kNew), -3, 1e-12);
  EXPECT_NEAR(elements().endX(2, kNew), 80 + 1e-7, 1e-12);
}

TEST_F(GirderRows, CrossingLinesPutTheRatioPointOnL1) {
  // D follows y = x - 20 and crosses A exactly at cross 1, where the gap is zero and any ratio
  // gives (20, 0). At cross 3 D is at y = 40, so half the way gives (60, 20).
  straight(3, "D", 0, -20, 100, 80);
  run(gset(15, 1, 3, 0, 2), {row(0, 1, 0.5), row(0, 3, 0.5)});
  ASSERT_EQ(lines().elementCount(kNew), 1);
  // The extension is taken back along the direction of the line, 20 up over 40, to compare with
  // the bare points.
  EXPECT_NEAR(elements().startX(1, kNew) + 1e-7 * std::cos(std::atan2(20, 40)), 20, 1e-12);
  EXPECT_NEAR(elements().endY(1, kNew) - 1e-7 * std::sin(std::atan2(20, 40)), 20, 1e-12);
}

TEST_F(GirderRows, ArcsThroughThreePoints) {
  // (20, 0), (40, 10), (60, 0): centre (40, -15), radius 25, turning right.
  run(gset(14, 0, 0, 0, 3), {row(1, 1), row(1, 2, 10), row(1, 3)});
  ASSERT_EQ(lines().elementCount(kNew), 1);
  EXPECT_EQ(elements().code(1, kNew), 20);
  // The arc runs towards +x and bulges up, a right turn, which the negative radius expresses.
  EXPECT_NEAR(elements().radiusStart(1, kNew), -25, 1e-9);
  // Half the chord of 40 over the radius of 25 is 0.8, so the arc turns through 2 asin(0.8) =
  // 1.8546 and is 46.365 long; 2e-7 is the extension at both ends.
  EXPECT_NEAR(elements().length(1, kNew), 25 * 2 * std::asin(0.8) + 2e-7, 1e-9);
  // (20, 0), (40, 20), (60, 0): a half circle, built as two arcs.
  run(gset(14, 0, 0, 0, 3), {row(1, 1), row(1, 2, 20), row(1, 3)});
  // Here the centre is (40, 0) and the radius 20. The two arcs meet at the given middle point, and
  // together they measure half the circumference, 20 pi.
  ASSERT_EQ(lines().elementCount(kNew), 2);
  EXPECT_NEAR(elements().endX(1, kNew), 40, 1e-9);
  EXPECT_NEAR(elements().endY(1, kNew), 20, 1e-9);
  EXPECT_NEAR(lineLength(kNew), 20 * kPi + 2e-7, 1e-9);
  EXPECT_EQ(errorCount(), 0);
}

TEST_F(GirderRows, RowErrors) {
  std::vector<qx::GsetRowRecord> many;
  // The points alternate between x = 20 and x = 60 and rise by 1 after each pair, so no two
  // neighbours coincide and none is dropped: 14 points make the 13 elements that the message
  // reports.
  for (int k = 0; k < 14; ++k) many.push_back(row(1, k % 2 == 0 ? 1 : 3, k / 2));
  cross(6, "PAR", 0, 5, 0);
  const struct {
    const char* what;
    qx::GsetWorkRecord r;
    std::vector<qx::GsetRowRecord> rows;
    const char* message;
  } cases[] = {
      {"more elements than the limit", gset(12, 0, 0, 0, 14), many, "要素数オーバーです。要素数： 13"},
      {"N below 3: no rows, no elements", gset(12, 0, 0, 0, 2), {}, "要素数 0 です。"},
      {"a row without its crossing", gset(12, 0, 0, 0, 3), {row(1, 1), row(1, 3), row(1, 6)}, "設定に失敗しました"},
      {"the first row without its crossing", gset(12, 0, 0, 0, 3), {row(1, 6), row(1, 1), row(1, 3)},
       "要素数 0 です。"},
      {"an arc of four points", gset(14, 0, 0, 0, 4), {row(1, 1), row(1, 2, 5), row(1, 3), row(1, 4, 5)},
       "円弧を構成できる3点が認識できません"},
  };
  int32_t errors = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Since run checks the stream, an item whose first row already fails must still read its other
    // two rows.
    run(c.r, c.rows);
    EXPECT_EQ(errorCount(), ++errors);
    EXPECT_EQ(lastListed(), errorLine(c.message));
  }
}

// The outline of an arc between crosses: each chord pushed out to touch the
// arc on the side away from the inner line.
TEST_F(GirderRows, OutlineTouchesTheLine) {
  // An arc of radius 100 from (0, 0) to (100, 0), bulging up: centre (50, -86.6).
  openLine(3, "ARC", 0, 0, kPi / 6);
  // Starting at 30 degrees and turning right through 60, a radius of 100 covers a chord of 2 * 100
  // * sin 30 = 100 and so ends back on y = 0.
  addElement(3, 20, -100, 0, 0, 0, 100, 0);
  complete(3);
  // The inner line lies below the arc, on the side of its centre, so the outline has to go above.
  straight(4, "IN", 0, -10, 100, -10);
  cross(6, "C10", 10, 0, kPi / 2);
  cross(7, "C50", 50, 0, kPi / 2);
  cross(8, "C90", 90, 0, kPi / 2);
  // Three crosses bound two chords, hence two elements.
  run(gset(13, 3, 4, 0, 3), {row(0, 6), row(0, 7), row(0, 8)});
  ASSERT_EQ(lines().elementCount(kNew), 2);
  const double cx = 50, cy = -100 * std::cos(kPi / 6);
  for (int32_t e = 1; e <= 2; ++e) {
    const double x1 = elements().startX(e, kNew), y1 = elements().startY(e, kNew);
    const double x2 = elements().endX(e, kNew), y2 = elements().endY(e, kNew);
    // The distance of the centre from the line through the element, as a cross product over the
    // length. It equals the radius just when the line touches the circle; the chord between x = 10
    // and x = 50 itself would give about 97.9.
    const double reach = std::abs((x2 - x1) * (cy - y1) - (y2 - y1) * (cx - x1)) / std::hypot(x2 - x1, y2 - y1);
    EXPECT_NEAR(reach, 100, 1e-6) << e;
  }
  // After being pushed out, the two pieces still have to meet on the middle cross at x = 50.
  EXPECT_NEAR(elements().endX(1, kNew), 50, 1e-9);
  EXPECT_NEAR(elements().startX(2, kNew), 50, 1e-9);
  EXPECT_EQ(errorCount(), 0);
}

}  // namespace
