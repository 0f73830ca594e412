// A loop ramp: an arc placed by its length past its half circle (R 32.4
// over 110 m, the half circle is 101.79 m), between two straights, with a
// line 3 m inside it. Read as each program reads it, written by each writer
// of a data file and read back, the arc keeps its length and its tangents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bridge_length_road.h"
#include "geometry/crossing.h"
#include "geometry/kernel_tables.h"
#include "geometry/run_tables.h"
#include "geometry/line_points.h"
#include "qx420.h"
#include "store/store_fixture.h"
#include "support/kernel_lines.h"
#include "support/cards.h"
#include "support/file_bytes.h"

namespace {

using qxtest::trimmedCard;

constexpr double kRadius = 32.4, kArc = 110.0, kLead = 20.0, kWidth = 3.0;

// The loop and the line beside it: the straight from (0, 0) along x, the
// arc turning left, the straight after it.
// An element placed by its length: a straight, or an arc of that radius.
std::string lini1(double radius, double length) {
  return trimmedCard({{1, "LINI1"}, {41, radius != 0.0 ? bridgeroad::number(radius).substr(0, 10) : ""},
                      {71, bridgeroad::number(length).substr(0, 10)}});
}

std::vector<std::string> loopCards() {
  return {trimmedCard({{1, "LINI "}, {6, "LOOP"}, {11, "0."}, {26, "0."}, {41, "0."}}),
          lini1(0.0, kLead),
          lini1(kRadius, kArc),
          lini1(0.0, kLead),
          "LIND W1",
          trimmedCard({{1, "LIND1"}, {6, "LOOP"}, {16, "3."}, {26, "3."}, {56, "    1"}})};
}

// Hand construction of the loop at station s: point and direction.
struct Pose {
  double x, y, t;
};
// The same for a loop of another radius and arc.
Pose loopAt(double s, double radius, double arc) {
  if (s <= kLead) return {s, 0.0, 0.0};
  if (s <= kLead + arc) {
    const double t = (s - kLead) / radius;
    return {kLead + radius * std::sin(t), radius - radius * std::cos(t), t};
  }
  const Pose end = loopAt(kLead + arc, radius, arc);
  const double u = s - kLead - arc;
  return {end.x + u * std::cos(end.t), end.y + u * std::sin(end.t), end.t};
}
Pose loopAt(double s) { return loopAt(s, kRadius, kArc); }

using qxtest::lineIndex;
using qxtest::lineLength;

// The station on the line beside the loop (inside the turn) abreast of
// station s of the loop.
double besideStation(double s) {
  if (s <= kLead) return s;
  const double inside = (kRadius - kWidth) / kRadius;
  if (s <= kLead + kArc) return kLead + (s - kLead) * inside;
  return s - kArc * (1.0 - inside);
}

// The calculated loop against the hand construction: its arc, points along
// it, and the points of the line beside it 3 m to the left. Six decimals of
// the coordinates that a writer gives move the points by micrometres.
void expectTheLoop() {
  constexpr double kPoint = 1e-5, kDirection = 1e-7;
  const int32_t loop = lineIndex("LOOP "), beside = lineIndex("W1   ");
  ASSERT_GT(loop, 0);
  ASSERT_GT(beside, 0);
  const qx::KernelTables& k = qx::areas().kernel;
  ASSERT_EQ(k.lines.elementCount(loop), 3);
  EXPECT_NEAR(k.elements.length(2, loop), kArc, kPoint);
  EXPECT_NEAR(lineLength(loop), 2 * kLead + kArc, kPoint);
  EXPECT_NEAR(lineLength(beside), besideStation(2 * kLead + kArc), kPoint);
  for (const double s : {10.0, 40.0, 75.0, 100.0, 125.0, 140.0}) {
    const Pose want = loopAt(s);
    int32_t element = 0, flag = -2;
    double x = 0, y = 0, t = 0;
    qx::LENXY(loop, element, s, x, y, t, flag);
    EXPECT_EQ(flag, 0) << s;
    EXPECT_NEAR(x, want.x, kPoint) << s;
    EXPECT_NEAR(y, want.y, kPoint) << s;
    EXPECT_NEAR(std::remainder(t - want.t, 2 * M_PI), 0.0, kDirection) << s;
    element = 0;
    flag = -2;
    qx::LENXY(beside, element, besideStation(s), x, y, t, flag);
    EXPECT_EQ(flag, 0) << s;
    EXPECT_NEAR(x, want.x - kWidth * std::sin(want.t), kPoint) << s;
    EXPECT_NEAR(y, want.y + kWidth * std::cos(want.t), kPoint) << s;
  }
}

class LoopArcs : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    folder_ = std::string(std::getenv("TMPDIR"));
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  // Starts the library anew as the program of that mode (1 the alignment
  // program, 2 the bridge-length program).
  void restart(const char* mode) {
    TERMDLL();
    ::setenv("QUIMBLEX_PROGRAM_MODE", mode, 1);
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    useEngine();
  }
  // The cards (control card, title, then the lines) with END after them,
  // read as a data file of that name and calculated.
  void readCards(std::vector<std::string> cards, const std::string& name) {
    cards.push_back("END");
    std::string text;
    for (const std::string& card : cards) text += card + "\r\n";
    const std::string path = folder_ + "/" + name;
    qxtest::writeBytes(path, text);
    ASSERT_EQ(READFILE(path.c_str()), 0);
    ASSERT_EQ(CALCCOORDINATE(), 0);
  }
  std::string folder_;
};

// Each writer of a data file: the program that writes it (with the control
// card that program reads), and its export.
TEST_F(LoopArcs, EveryWriterGivesTheLoopBack) {
  struct Case {
    const char* writer;
    const char* mode;
    std::vector<std::string> head;
    int32_t (*write)(const char*);
  } cases[] = {
      {"alignment data file", "1", {"CONT QUIMBLEX", "TITL     1LOOP"}, WRITEFILE},
      {"bridge-length program's alignment data file", "2", {"CONT PELUX", "TITL     1LOOP"}, WRITEFILEQXA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    restart(c.mode);
    std::vector<std::string> cards = c.head;
    for (const std::string& card : loopCards()) cards.push_back(card);
    ASSERT_NO_FATAL_FAILURE(readCards(cards, "loop.qxa"));
    const std::string written = folder_ + "/loop-written.qxa";
    expectTheLoop();
    ASSERT_EQ(c.write(written.c_str()), 0);
    restart("1");
    ASSERT_EQ(READFILE(written.c_str()), 0);
    ASSERT_EQ(CALCCOORDINATE(), 0);
    expectTheLoop();
  }
}

// A cross through a point of the loop meets it there, wherever the point
// lies on the arc: before its half circle, past it and at its end, where the
// normal also meets the arc on the far side of its centre. The same for the
// line beside it. Before, a cross past the half circle met the arc at its
// far-side crossing, and a line laid off the loop by a normal at the arc's
// end took the far side of the road for its own.
TEST_F(LoopArcs, CrossesMeetTheLoopWhereTheyCrossIt) {
  restart("1");
  std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1LOOP"};
  for (const std::string& card : loopCards()) cards.push_back(card);
  ASSERT_NO_FATAL_FAILURE(readCards(cards, "loop.qxa"));
  struct Line {
    const char* name;
    double offset;
    double (*station)(double);
  } lines[] = {{"LOOP ", 0.0, [](double s) { return s; }}, {"W1   ", kWidth, besideStation}};
  for (const Line& line : lines) {
    SCOPED_TRACE(line.name);
    const int32_t index = lineIndex(line.name);
    ASSERT_GT(index, 0);
    for (double s = 5.0; s <= 2 * kLead + kArc - 5.0; s += 2.5) {
      for (const double skew : {0.0, 0.4}) {
        SCOPED_TRACE("at " + std::to_string(s) + ", skew " + std::to_string(skew));
        const Pose at = loopAt(s);
        const double x = at.x - line.offset * std::sin(at.t), y = at.y + line.offset * std::cos(at.t);
        qx::runTables().cutLine = {x, y, at.t + M_PI / 2 + skew};
        int32_t element = 0, flag = -2;
        double length = 0, fx = 0, fy = 0, direction = 0;
        qx::point(index, element, qx::kCutLineCross, length, fx, fy, direction, flag);
        ASSERT_EQ(flag, 0);
        EXPECT_NEAR(length, line.station(s), 1e-5);
        EXPECT_NEAR(fx, x, 1e-5);
        EXPECT_NEAR(fy, y, 1e-5);
      }
    }
  }
}

// Arcs towards and past their half circle, far from the origin, written by
// the bridge-length program's writer and read back in the alignment
// program: each keeps its length and the line its end. Near the half circle
// the chord hardly grows with the arc (at 0.99 of it a micrometre of the
// chord is 64 of the length), and the file gives the ends to five decimals
// where the coordinates run to tens of millions: before, the arc came back
// a tenth to more than half a millimetre off and moved every line laid off
// it, and an arc of a half circle placed by its length was refused, its
// chord no shorter than its diameter. Every reader of the card it writes
// (ends and length) has the same arc: the store (its element as the line
// dialog reads it), the listing's echo of the element, the calculation, and
// the alignment program's own save read again.
TEST_F(LoopArcs, ArcsNearTheirHalfCircleKeepTheirLengthThroughTheFile) {
  const double radius = 87.0;
  for (const double share : {0.5, 0.85, 0.95, 0.99, 1.0, 1.01, 1.04, 1.5}) {
    for (const double sign : {1.0, -1.0}) {
      SCOPED_TRACE("share " + std::to_string(share) + ", sign " + std::to_string(sign));
      const double arc = share * M_PI * radius;
      restart("2");
      ASSERT_NO_FATAL_FAILURE(readCards(
          {"CONT PELUX", "TITL     1LOOP",
           trimmedCard({{1, "LINI "}, {6, "FAR"}, {11, "-48271.3157"}, {26, "-60003251.24"}, {41, "0.3"}}),
           lini1(0.0, kLead), lini1(sign * radius, arc), lini1(0.0, kLead)},
          "far.qxa"));
      const int32_t before = lineIndex("FAR  ");
      ASSERT_GT(before, 0);
      const double total = lineLength(before), given = qx::areas().kernel.elements.length(2, before);
      int32_t element = 0, flag = -2;
      double endX = 0, endY = 0, endT = 0;
      qx::LENXY(before, element, total, endX, endY, endT, flag);
      const std::string written = folder_ + "/far-written.qxa", saved = folder_ + "/far-saved.qxa";
      ASSERT_EQ(WRITEFILEQXA(written.c_str()), 0);
      // The alignment program reads the file, saves it and reads its save.
      for (const std::string& file : {written, saved}) {
        SCOPED_TRACE(file);
        restart("1");
        ASSERT_EQ(READFILE(file.c_str()), 0);
        // The store: the element's ends and, from 0.8 of a half circle on,
        // its length beside them, as the file gives them.
        LiniTpRecord record{};
        ASSERT_EQ(GETLINITP("FAR  ", reinterpret_cast<char*>(&record)), 0);
        ASSERT_EQ(record.count, 4);
        EXPECT_EQ(record.radiusStart[2], sign * radius);
        EXPECT_NE(record.given[2], 0);
        if (share >= 0.8) EXPECT_NEAR(record.length[2], given, 1e-6);
        ASSERT_EQ(CALCCOORDINATE(), 0);
        const int32_t after = lineIndex("FAR  ");
        ASSERT_GT(after, 0);
        EXPECT_NEAR(qx::areas().kernel.elements.length(2, after), given, 2e-5);
        EXPECT_NEAR(lineLength(after), total, 3e-5);
        double x = 0, y = 0, t = 0;
        element = 0;
        flag = -2;
        qx::LENXY(after, element, total, x, y, t, flag);
        EXPECT_NEAR(x, endX, 3e-5);
        EXPECT_NEAR(y, endY, 3e-5);
        // The listing's echo of the arc: its curve length.
        const std::string list = folder_ + "/far.lst";
        int32_t rows = 0, lists = 0;
        ASSERT_EQ(WRITEFILELIST(list.c_str(), &rows, &lists), 0);
        const std::string text = qxtest::fileBytes(list);
        bool echoed = false;
        for (std::size_t at = text.find("C.L :"); at != std::string::npos; at = text.find("C.L :", at + 1))
          echoed = echoed || std::fabs(std::atof(text.c_str() + at + 5) - given) <= 1.5e-4;
        EXPECT_TRUE(echoed) << "no C.L of " << given;
        if (file == written) ASSERT_EQ(WRITEFILE(saved.c_str()), 0);
      }
    }
  }
}

// A line that starts with its loop, and lines widened over it: a cross
// through the start of each meets it there, though it meets the loop again
// on the far side of its centre. Before, the widened loop's crossing was
// solved from the middle of the arc and could land on the far side: a
// parallel line (GSET kind 3) laid off such a line took the other side.
TEST_F(LoopArcs, ACrossThroughTheStartOfAWidenedLoopMeetsItThere) {
  restart("1");
  std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1RING",
                                    trimmedCard({{1, "LINI "}, {6, "RING"}, {11, "0."}, {26, "0."}, {41, "0."}}),
                                    lini1(kRadius, kArc), lini1(0.0, kLead)};
  struct Widening {
    const char *start, *end, *kind;
  } widenings[] = {{"1.5", "1.5", "    1"}, {"2.", "4.5", "    4"}, {"-1.", "-2.5", "   -4"}, {"3.", "1.", "    7"}};
  std::vector<std::string> names;
  for (const Widening& w : widenings) {
    names.push_back("W" + std::to_string(names.size() + 1) + "   ");
    cards.push_back("LIND " + names.back());
    cards.push_back(trimmedCard({{1, "LIND1"}, {6, "RING"}, {16, w.start}, {26, w.end}, {56, w.kind}}));
  }
  ASSERT_NO_FATAL_FAILURE(readCards(cards, "ring.qxa"));
  const qx::KernelTables& k = qx::areas().kernel;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const int32_t index = lineIndex(name.c_str());
    ASSERT_GT(index, 0);
    const double x = k.elements.startX(1, index), y = k.elements.startY(1, index);
    for (const double skew : {0.0, 0.3, -0.3}) {
      SCOPED_TRACE("skew " + std::to_string(skew));
      qx::runTables().cutLine = {x, y, k.elements.startAngle(1, index) + M_PI / 2 + skew};
      int32_t element = 0, flag = -2;
      double length = -1, fx = 0, fy = 0, direction = 0;
      qx::point(index, element, qx::kCutLineCross, length, fx, fy, direction, flag);
      ASSERT_EQ(flag, 0);
      EXPECT_NEAR(length, 0.0, 1e-5);
      EXPECT_NEAR(fx, x, 1e-5);
      EXPECT_NEAR(fy, y, 1e-5);
    }
  }
}

// The foot of the perpendicular from a point beside a loop lies where the
// point is square to it, on the arc before, at and past its half circle
// and on the normals at its ends, for points outside the loop and inside it
// (short of its centre). Before, a point near the start of an arc past its
// half circle had its foot across the loop, and one square to such an arc
// beside its middle was not found on it at all: a line laid off the loop
// took its widths from the far side of the road.
TEST_F(LoopArcs, FeetOnTheLoopLieWhereThePointsAreSquareToIt) {
  restart("1");
  constexpr double kWide = 20.0, kWideArc = 100.0;  // 1.59 half circles
  std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1LOOPS"};
  for (const std::string& card : loopCards()) cards.push_back(card);
  for (const std::string& card : {trimmedCard({{1, "LINI "}, {6, "WIDE"}, {11, "0."}, {26, "0."}, {41, "0."}}),
                                  lini1(0.0, kLead), lini1(kWide, kWideArc), lini1(0.0, kLead)})
    cards.push_back(card);
  ASSERT_NO_FATAL_FAILURE(readCards(cards, "loops.qxa"));
  struct Line {
    const char* name;
    double radius, arc, offset;
    double (*station)(double);
    double first, last;  // the stretch tested
  } lines[] = {{"LOOP ", kRadius, kArc, 0.0, [](double s) { return s; }, 2.5, 2 * kLead + kArc - 2.5},
               {"W1   ", kRadius, kArc, kWidth, besideStation, 2.5, 2 * kLead + kArc - 2.5},
               // Its straights cross each other: the arc and the normals at its ends.
               {"WIDE ", kWide, kWideArc, 0.0, [](double s) { return s; }, kLead, kLead + kWideArc}};
  for (const Line& line : lines) {
    SCOPED_TRACE(line.name);
    const int32_t index = lineIndex(line.name);
    ASSERT_GT(index, 0);
    for (double s = line.first; s <= line.last + 1e-9; s += 2.5) {
      const Pose at = loopAt(s, line.radius, line.arc);
      const double ox = at.x - line.offset * std::sin(at.t), oy = at.y + line.offset * std::cos(at.t);
      for (const double beside : {-3.0, 3.0, 12.0}) {
        SCOPED_TRACE("at " + std::to_string(s) + ", " + std::to_string(beside) + " m to the left");
        const double x = ox - beside * std::sin(at.t), y = oy + beside * std::cos(at.t);
        int32_t element = 0, flag = -2;
        double length = -1, fx = 0, fy = 0, direction = 0;
        qx::PERLIN(index, element, x, y, length, fx, fy, direction, flag);
        ASSERT_EQ(flag, 0);
        EXPECT_NEAR(length, line.station(s), 1e-5);
        EXPECT_NEAR(fx, ox, 1e-5);
        EXPECT_NEAR(fy, oy, 1e-5);
      }
    }
  }
  // The arc carried on beyond its ends, where the joints of lines laid off
  // it are repaired: a point a little before its start or after its end has
  // its foot on the circle there, not on the arc across the loop.
  for (const Line& line : lines) {
    if (line.offset != 0.0) continue;
    SCOPED_TRACE(line.name);
    const int32_t index = lineIndex(line.name);
    for (const double beyond : {-1.5, -0.4, line.arc + 0.4, line.arc + 1.5}) {
      for (const double beside : {-3.0, 3.0, 12.0}) {
        SCOPED_TRACE(std::to_string(beyond) + " along the arc, " + std::to_string(beside) + " m to the left");
        const double angle = beyond / line.radius, r = line.radius - beside;
        const double x = kLead + r * std::sin(angle), y = line.radius - r * std::cos(angle);
        int32_t flag = -2;
        double length = -1, fx = 0, fy = 0, direction = 0;
        qx::ELMPRJ(index, 2, x, y, length, fx, fy, direction, flag);
        EXPECT_NEAR(length, beyond, 1e-6);
        EXPECT_NEAR(fx, kLead + line.radius * std::sin(angle), 1e-6);
        EXPECT_NEAR(fy, line.radius - line.radius * std::cos(angle), 1e-6);
      }
    }
  }
}

// The same for a line widened along the loop from 3 m to 6 m over the whole
// of it, linearly and by the quartic law: its arc is no arc, and its foot
// is searched for along it. Before, the search ran from the middle of the
// element and, on an arc turning this far, found no foot or one across the
// loop for points beside either end: a line laid off it, refitted at a
// joint there, was left apart from its neighbour.
TEST_F(LoopArcs, FeetOnAWidenedLoopLieWhereThePointsAreSquareToIt) {
  restart("1");
  constexpr double kFrom = 3.0, kTo = 6.0, kTotal = 2 * kLead + kArc;
  std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1LOOP"};
  for (const std::string& card : loopCards()) cards.push_back(card);
  struct Law {
    const char *name, *kind;
    double (*share)(double);  // of the widening at u along the line
  } laws[] = {{"W2   ", "    1", [](double u) { return u; }},
              {"W3   ", "    4", [](double u) { return u * u * u * (4.0 - 3.0 * u); }}};
  for (const Law& law : laws) {
    cards.push_back(std::string("LIND ") + law.name);
    cards.push_back(trimmedCard({{1, "LIND1"}, {6, "LOOP"}, {16, "3."}, {26, "6."}, {56, law.kind}}));
  }
  ASSERT_NO_FATAL_FAILURE(readCards(cards, "widened.qxa"));
  for (const Law& law : laws) {
    SCOPED_TRACE(law.name);
    const int32_t index = lineIndex(law.name);
    ASSERT_GT(index, 0);
    auto widened = [&](double s) {
      const Pose at = loopAt(s);
      const double w = kFrom + (kTo - kFrom) * law.share(s / kTotal);
      return Pose{at.x - w * std::sin(at.t), at.y + w * std::cos(at.t), 0.0};
    };
    // Its ends turn a corner (the widening's rate runs along the arc's own
    // length there): the arc between them.
    for (double s = kLead + 2.5; s <= kLead + kArc - 2.5 + 1e-9; s += 2.5) {
      const Pose on = widened(s), ahead = widened(s + 1e-4), behind = widened(s - 1e-4);
      const double t = std::atan2(ahead.y - behind.y, ahead.x - behind.x);
      for (const double beside : {-3.0, 3.0, 12.0}) {
        SCOPED_TRACE("at " + std::to_string(s) + ", " + std::to_string(beside) + " m to the left");
        const double x = on.x - beside * std::sin(t), y = on.y + beside * std::cos(t);
        int32_t element = 0, flag = -2;
        double length = -1, fx = 0, fy = 0, direction = 0;
        qx::PERLIN(index, element, x, y, length, fx, fy, direction, flag);
        ASSERT_EQ(flag, 0);
        EXPECT_NEAR(fx, on.x, 1e-5);
        EXPECT_NEAR(fy, on.y, 1e-5);
      }
    }
  }
}

// The loop ramp of tests/data/loop_ramp_crosses.qxa: LP runs straight,
// along a clothoid into an arc of R 50 over 240 degrees, out along a
// clothoid and straight on; WLP lies 1 to 4.5 m outside it, linearly from
// 2 m to 4.5 m over the arc less 20 m and 30 m at its ends (a turn of 183
// degrees), by the quartic law before and the half cosine after, 1 m
// beside the straights. Crosses
// stand square to LP at stations along the arc. The construction here:
// LP's points (LP itself is held by tests of its own) moved by the width
// along LP's normal, every 2 cm of LP, and a cross's crossing with a line
// the crossing of its points nearest the cross point. The coordinate list
// gives each cross's crossing with each line there, though each cross
// meets WLP's arc again across the loop. Before, most crosses met WLP
// there, about 100 m off, or at a point on no line.
TEST_F(LoopArcs, CrossesOnAWidenedLoopMeetItsLinesNearestTheirPoints) {
  restart("1");
  ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/loop_ramp_crosses.qxa").c_str()), 0);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const int32_t lp = lineIndex("LP   ");
  ASSERT_GT(lp, 0);
  constexpr double kStart = 40.0, kSpiral = 50.0, kArcLength = 209.43951, kEnd = kStart + 2 * kSpiral + kArcLength;
  // The widths of WLP along LP (to the left), as its three sections give them.
  const auto width = [&](double x) {
    const double arcStart = kStart + kSpiral, arcEnd = arcStart + kArcLength;
    if (x <= kStart || x >= arcEnd + kSpiral) return -1.0;
    if (x <= arcStart) {
      const double u = (x - kStart) / kSpiral;
      return -1.0 - 1.0 * u * u * u * (4.0 - 3.0 * u);
    }
    if (x <= arcStart + 20.0) return -2.0;
    if (x <= arcEnd - 30.0) return -2.0 - 2.5 * (x - arcStart - 20.0) / (kArcLength - 50.0);
    if (x <= arcEnd) return -4.5;
    const double u = (x - arcEnd) / kSpiral;
    return -4.5 + 3.5 * (1.0 - std::cos(M_PI * u)) / 2.0;
  };
  struct Sample {
    double x, y;
  };
  struct Line {
    const char* name;
    double from, to;
    bool widened;
  } lines[] = {{"LP   ", 0.0, kEnd + 60.0, false}, {"WLP  ", 0.0, kEnd + 60.0, true}};
  const auto pointOfLp = [&](double s, double& x, double& y, double& t) {
    int32_t element = 0, flag = -2;
    qx::LENXY(lp, element, s, x, y, t, flag);
    ASSERT_EQ(flag, 0) << s;
  };
  std::vector<std::vector<Sample>> built;
  for (const Line& line : lines) {
    std::vector<Sample> points;
    const int n = int(std::ceil((line.to - line.from) / 0.02));
    for (int i = 0; i <= n; ++i) {
      const double s = line.from + (line.to - line.from) * i / n;
      double x = 0, y = 0, t = 0;
      ASSERT_NO_FATAL_FAILURE(pointOfLp(s, x, y, t));
      const double w = line.widened ? width(s) : 0.0;
      points.push_back({x - w * std::sin(t), y + w * std::cos(t)});
    }
    built.push_back(std::move(points));
  }

  int32_t sign = 0, switches = 0x20;
  double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
  const std::string lip = folder_ + "/loop.lip";
  ASSERT_EQ(WRITEFILELIP(lip.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches), 0);
  const auto toPlan = [&](double x, double y, double& X, double& Y) {
    X = x0 + x * std::cos(angle) - sign * y * std::sin(angle);
    Y = y0 + x * std::sin(angle) + sign * y * std::cos(angle);
  };
  struct Cross {
    const char* name;
    double station;  // along LP: 20 m a station
  } crosses[] = {{"Q7   ", 115.0}, {"Q6   ", 265.0}, {"Q5   ", 250.0},
                 {"Q3   ", 200.0}, {"Q1   ", 120.0}, {"K4   ", 260.0}};
  for (const Cross& cross : crosses) {
    double cx = 0, cy = 0, ct = 0;
    ASSERT_NO_FATAL_FAILURE(pointOfLp(cross.station, cx, cy, ct));
    const double ux = -std::sin(ct), uy = std::cos(ct);  // along the cross
    for (std::size_t k = 0; k < std::size(lines); ++k) {
      SCOPED_TRACE(std::string(cross.name) + " on " + lines[k].name);
      // The crossing of the constructed line nearest the cross point.
      const std::vector<Sample>& points = built[k];
      bool found = false;
      double wantX = 0, wantY = 0, nearest = 1e300;
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Sample &a = points[i], &b = points[i + 1];
        const double ga = (a.x - cx) * uy - (a.y - cy) * ux, gb = (b.x - cx) * uy - (b.y - cy) * ux;
        if (ga * gb > 0.0 || ga == gb) continue;
        const double r = ga / (ga - gb), x = a.x + r * (b.x - a.x), y = a.y + r * (b.y - a.y);
        const double d = std::hypot(x - cx, y - cy);
        if (d < nearest) nearest = d, found = true, wantX = x, wantY = y;
      }
      ASSERT_TRUE(found);
      double x = 0, y = 0, direction = 0, length = 0;
      ASSERT_EQ(POINTLIP(lines[k].name, cross.name, &x, &y, &direction, &length), 0);
      double X = 0, Y = 0;
      toPlan(x, y, X, Y);
      EXPECT_NEAR(X, wantX, 1e-4);
      EXPECT_NEAR(Y, wantY, 1e-4);
      // The length given leads to the point given.
      double atX = 0, atY = 0, atDirection = 0;
      ASSERT_EQ(POINTLLIP(lines[k].name, &length, &atX, &atY, &atDirection), 0);
      EXPECT_NEAR(atX, x, 1e-4);
      EXPECT_NEAR(atY, y, 1e-4);
      EXPECT_LT(nearest, 4.5);
    }
  }
}

}  // namespace
