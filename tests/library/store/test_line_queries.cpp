// The pick queries of the plan view: GETLN, GETLN2 and CALCKOTEN, and the
// station line that serves a point (STAPNT).
#include <cmath>
#include <string>

#include "geometry/line_builders.h"
#include "geometry/lines_fixture.h"
#include "geometry/name_words.h"
#include "geometry/station.h"
#include "qx420.h"
#include "store/line_queries.h"
#include "support/message_recorder.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Builds lines and crosses straight into the engine tables, without a data file or a calculation,
// and then calls the queries on them.
class LineQueries : public LineServicesTest {
 protected:
  void SetUp() override {
    LineServicesTest::SetUp();
    qx::areas().limits.maxnp = 2000;
    // A plain frame makes the picked coordinates plan coordinates. It is reset here because
    // PickUsesThePlotFrame changes this shared area.
    qx::areas().writers.lipFrame = {};
    // No real start takes place, so the fixture opens unit 47 itself, and TearDown has to close
    // it.
    ASSERT_EQ(qx::IWF_OPEN(47, "", qx::kUnitGeneratedName, 144), 0);
    // The tables made here stand in for a start: the exports refuse without one.
    qx::areas().frame.started = true;
  }
  void TearDown() override {
    // The flag lies in a shared area; left set, it would let later tests in this process pass for
    // started.
    qx::areas().frame.started = false;
    qx::IW_CLOSE(47, 1);
    LineServicesTest::TearDown();
  }
  // Makes line l a single straight element from the first point to the second. The start direction
  // comes from the two points, so they must differ. The same l can be built again, as PickRule
  // does in its loop. A failing ASSERT_EQ leaves this helper but not the test that called it.
  static void straight(int32_t l, const char* name, double x0, double y0, double x1, double y1) {
    openLine(l, name, x0, y0, std::atan2(y1 - y0, x1 - x0));
    addElement(l, 10, x1, y1, 0, 0, 0, 0);
    int32_t status = 0;
    qx::ELMCHN(l, status);
    ASSERT_EQ(status, 0);
    qx::LINSET(l);
  }
  // Cross j of block 0 through (x, y) in direction angle.
  static void cross(int32_t j, const char* name, double x, double y, double angle) {
    qx::BlockTable& b = qx::areas().engine.blockTable;
    // The count is raised and never lowered, so crosses can be set in any order and set again.
    b.crossCount(0) = std::max(b.crossCount(0), j);
    const qx::NameWords w = qx::nameWords(name);
    b.crossName(1, j, 0) = w.first;
    b.crossName(2, j, 0) = w.second;
    qx::PointTable& p = qx::areas().engine.pointTable;
    p.x(j) = x;
    p.y(j) = y;
    p.angle(j) = angle;
  }
  // GETLN fills twelve names of five bytes without a terminator, so the string is made with an
  // explicit length.
  static std::string picked(float x, float y, int32_t& count) {
    char names[12 * 5];
    count = GETLN(&x, &y, names);
    return std::string(names, sizeof names);
  }
  qxtest::MessageRecorder boxes_;
};

TEST_F(LineQueries, PickRule) {
  // Entries within 1 of the nearest distance d1, or within 2 d1, stay.
  struct Case {
    const char* what;
    double y1, y2, crossX;
    int32_t count;
    std::string names;
  } cases[] = {
      {"0.4 and 1.3 stay, the cross at 5 not", 0.4, -1.3, 5.0, 2, "L1   L2   "},
      {"3 and 5.5: 5.5 is within twice 3", 3.0, -5.5, 50.0, 2, "L1   L2   "},
      {"3 and 7: only the first", 3.0, -7.0, 50.0, 1, "L1   "},
  };
  // The wider of the two limits decides. With d1 = 0.4 they are 1.4 and 0.8, so 1.3 stays and the
  // cross at 5 goes. With d1 = 3 they are 4 and 6, so 5.5 stays and 7 goes. The second line lies
  // on the other side of the point, so distances count without sign.
  for (const Case& c : cases) {
    straight(1, "L1", -100, c.y1, 100, c.y1);
    straight(2, "L2", -100, c.y2, 100, c.y2);
    cross(1, "C1", c.crossX, 0.0, kPi / 2);
    int32_t count = 0;
    const std::string names = picked(0.0f, 0.0f, count);
    EXPECT_EQ(count, c.count) << c.what;
    // Unused name slots are blank, up to the full 60 bytes.
    EXPECT_EQ(names, c.names + std::string(60 - c.names.size(), ' ')) << c.what;
  }
}

TEST_F(LineQueries, NothingNearPicksNothing) {
  straight(1, "L1", -100, 0, 100, 0);
  cross(1, "C1", 5, 0, kPi / 2);
  // Starts at -1 so that the 0 below must have been written by the call.
  int32_t count = -1;
  EXPECT_EQ(picked(1000.0f, 1000.0f, count), std::string(60, ' '));
  EXPECT_EQ(count, 0);
}

TEST_F(LineQueries, PickUsesThePlotFrame) {
  // Frame origin (100, 200), turned by 90 degrees: local (0.4, 0) is plan (100, 200.4).
  straight(1, "L1", 0, 200, 200, 200);
  // Taken as plan coordinates, the picked point would be 200 away from L1; through the frame it is
  // 0.4 away.
  qx::areas().writers.lipFrame = {100.0, 200.0, kPi / 2, 1};
  int32_t count = 0;
  EXPECT_EQ(picked(0.4f, 0.0f, count).substr(0, 5), "L1   ");
  EXPECT_EQ(count, 1);
}

TEST_F(LineQueries, CrossingsNearThePoint) {
  straight(1, "L1", -100, 0.4, 100, 0.4);
  straight(2, "L2", -100, -1.3, 100, -1.3);
  cross(1, "C1", 5, 0, kPi / 2);
  // Picked at (5, 0): C1 (0), L1 (0.4); L2 (1.3) is cut. One crossing, the
  // line named first.
  float x = 5.0f, y = 0.0f;
  char names1[60], names2[60];
  // The nearest distance is 0 here, so twice that admits nothing more and the fixed limit of 1
  // decides. The result counts crossings, not lines; the blank second slot confirms there is one.
  EXPECT_EQ(GETLN2(&x, &y, names1, names2), 1);
  EXPECT_EQ(std::string(names1, 10), "L1        ");
  EXPECT_EQ(std::string(names2, 10), "C1        ");
}

TEST_F(LineQueries, CalckotenOfTwoLinesAtRightAngles) {
  straight(1, "A", 0, 0, 100, 0);
  straight(2, "B", 50, -50, 50, 50);
  // The point given is just near the crossing. The result is the crossing itself, (50, 0).
  double x = 49.0, y = 1.0, result[3], item1[5], item2[5];
  char text1[192], text2[192];
  ASSERT_EQ(CALCKOTEN(&x, &y, "A    ", "B    ", result, item1, item2, text1, text2), 0);
  EXPECT_NEAR(result[0], 50.0, 1e-6);
  EXPECT_NEAR(result[1], 0.0, 1e-6);
  EXPECT_NEAR(result[2], 90.0, 1e-9);  // 90 degrees packed dd.mmss
  EXPECT_NEAR(item1[0], 0.0, 1e-9);
  // Lengths run from the start of each line: 50 from (0, 0) on A, and 50 from (50, -50) on B.
  // 1e100 marks a value that does not exist.
  EXPECT_NEAR(item1[1], 50.0, 1e-6);
  EXPECT_EQ(item1[2], 1e100);  // no cross-section group
  EXPECT_EQ(item1[3], 1e100);
  EXPECT_EQ(item1[4], 1e100);  // no station line
  EXPECT_NEAR(item2[0], 90.0, 1e-9);
  EXPECT_NEAR(item2[1], 50.0, 1e-6);
  EXPECT_EQ(std::string(text1, 192), std::string(192, ' '));
}

TEST_F(LineQueries, CalckotenDescribesTheLineFirst) {
  straight(1, "L1", -100, 0, 100, 0);
  cross(1, "C1", 5, 0, kPi / 4);
  double x = 5.0, y = 0.0, result[3], item1[5], item2[5];
  char text1[192], text2[192];
  // The cross is named first, yet the first item describes the line: its length 105 is from x =
  // -100 to x = 5. The cross position is 0 at the cross's own point.
  ASSERT_EQ(CALCKOTEN(&x, &y, "C1   ", "L1   ", result, item1, item2, text1, text2), 0);
  EXPECT_NEAR(item1[1], 105.0, 1e-6);  // length along the line
  EXPECT_NEAR(item2[1], 0.0, 1e-6);    // position on the cross
  EXPECT_NEAR(item2[0], 45.0, 1e-9);
  EXPECT_NEAR(result[2], 45.0, 1e-9);
}

TEST_F(LineQueries, CalckotenWithoutACrossing) {
  straight(1, "L1", -100, 0, 100, 0);
  cross(1, "C1", 5, 0, kPi / 2);
  cross(2, "C2", 8, 0, kPi / 2);
  // The 7s show that a failed call leaves the result as it was.
  double x = 5.0, y = 0.0, result[3] = {7, 7, 7}, item1[5], item2[5];
  char text1[192], text2[192];
  EXPECT_EQ(CALCKOTEN(&x, &y, "C1   ", "C2   ", result, item1, item2, text1, text2), -1);  // parallel
  EXPECT_EQ(CALCKOTEN(&x, &y, "C1   ", "NONE ", result, item1, item2, text1, text2), -1);  // unknown
  EXPECT_EQ(result[0], 7.0);
}

// STAPNT answers in three ways: 0 when there are no station lines, the number of a station line,
// or maxst + 1 when the line asked about has its own.
TEST_F(LineQueries, StationLineOfAPoint) {
  straight(1, "L1", -100, 0, 100, 0);
  straight(2, "L2", -100, 10, 100, 10);
  qx::StationLineTable& st = qx::areas().engine.stationLineTable;
  int32_t choice = -1;
  qx::STAPNT(2, 0, 10, choice);
  EXPECT_EQ(choice, 0);  // no station lines
  st.count = 1;
  st.line(1) = 1;
  st.realParam(1, 3) = 100.0;
  qx::STAPNT(1, 0, 0, choice);
  // One past the highest station line number, so it cannot be mistaken for one.
  EXPECT_EQ(choice, qx::areas().limits.maxst + 1);  // the line carries it
  qx::STAPNT(2, 0, 10, choice);
  EXPECT_EQ(choice, 1);
}

}  // namespace
