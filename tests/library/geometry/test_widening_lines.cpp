// Widening lines in the kernel: sections stored as the card handlers store
// them, cut into pieces by WIDLIN, and the elements it builds from them.
#include <numbers>
#include <array>
#include <bit>
#include <limits>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/engine_run.h"
#include "geometry/element_eval.h"
#include "geometry/line_builders.h"
#include "geometry/offset_curves.h"
#include "geometry/widening.h"
#include "geometry/widening_lines.h"
#include "lines_fixture.h"

namespace {

class WideningLines : public LineServicesTest {
 protected:
  void SetUp() override {
    LineServicesTest::SetUp();
    qx::SETCON();
    qx::CLRALL();  // every element slot of its own kind, no composite record
    qx::areas().engine.switches.axisFlag = 1;
    qx::areas().engine.listing.unit = 46;
  }

  // A base line of straights along +X with the given lengths.
  static void straightBase(int32_t l, const char* name, std::initializer_list<double> lengths) {
    openLine(l, name, 0, 0, 0);
    double x = 0;
    qx::ElementTable& et = qx::areas().kernel.elements;
    for (double length : lengths) {
      addElement(l, 10, x + length, 0, 0, 0, 0, 0);
      const int32_t e = qx::areas().kernel.lines.elementCount(l);
      et.startX(e, l) = x;
      et.startY(e, l) = 0;
      x += length;
    }
    qx::LINSET(l);
  }

  // Line l as a dependent line without sections.
  static void dependentLine(int32_t l, const char* name) {
    openLine(l, name, 0, 0, 0);
    qx::areas().kernel.lines.lineKind(l) = 2;
  }

  // One section as the card handlers store it: stage, kind, base line, base
  // elements, widths at both ends, shifts at both ends.
  static void section(int32_t l, int32_t stage, int32_t kind, int32_t base, int32_t first, int32_t last, double w0,
                      double w1, double startShift, double endShift) {
    qx::ElementTable& et = qx::areas().kernel.elements;
    const int32_t n = ++qx::areas().kernel.lines.elementCount(l);
    et.code(n, l) = stage;
    et.wideningType(n, l) = kind;
    et.baseLine(n, l) = base;
    et.baseRange(n, l) = last * kElements + first - 1;
    et.widening1(n, l) = w0;
    et.widening2(n, l) = w1;
    et.widening3(n, l) = startShift;
    et.widening4(n, l) = endShift;
  }

  // A composite widening of two constant components, 1 and 2 over 100: a
  // parallel at 3.
  static qx::WideningSections parallelAtThree() {
    qx::WideningSections w;
    w.type = {10001, 1, 1};
    w.length = {0, 100, 100};
    w.start = {0, 1, 2};
    w.change = {0, 1, 2};
    return w;
  }

  static const qx::ElementTable& et() { return qx::areas().kernel.elements; }
  static int32_t count(int32_t l) { return qx::areas().kernel.lines.elementCount(l); }
};

// Base line of 150, 150, 200; one stage-1 section from 100 to 200, widths 1 to 3.
TEST_F(WideningLines, FillersAndCutsOfALayer) {
  straightBase(1, "B", {150, 150, 200});
  dependentLine(2, "W");
  section(2, 1, 1, 1, 1, 2, 1, 3, 100, 100);
  qx::WIDLIN(2);
  struct Piece {
    int32_t baseElement;
    double from, to, w0, w1;
  } pieces[] = {{1, 0, 100, 1, 1}, {1, 100, 150, 1, 2}, {2, 0, 50, 2, 3}, {2, 50, 150, 3, 3}, {3, 0, 200, 3, 3}};
  ASSERT_EQ(count(2), 5);
  for (int32_t n = 1; n <= 5; ++n) {
    const Piece& p = pieces[n - 1];
    EXPECT_EQ(et().baseRange(n, 2), p.baseElement) << n;
    EXPECT_NEAR(et().widening3(n, 2), p.from, 1e-9) << n;
    EXPECT_NEAR(et().length(p.baseElement, 1) - et().widening4(n, 2), p.to, 1e-9) << n;
    EXPECT_NEAR(et().widening1(n, 2), p.w0, 1e-9) << n;
    EXPECT_NEAR(et().widening2(n, 2), p.w1, 1e-9) << n;
    EXPECT_NEAR(et().startY(n, 2), p.w0, 1e-6) << n;
    EXPECT_NEAR(et().endY(n, 2), p.w1, 1e-6) << n;
    EXPECT_EQ(et().elementFlag(n, 2), 2) << n;
  }
  // Stage 0 is not filled: the line covers its section only.
  dependentLine(3, "V");
  section(3, 0, 1, 1, 1, 2, 1, 3, 100, 100);
  qx::WIDLIN(3);
  EXPECT_EQ(count(3), 2);
  EXPECT_NEAR(et().startX(1, 3), 100, 1e-9);
  EXPECT_NEAR(et().endX(2, 3), 200, 1e-9);
}

TEST_F(WideningLines, TwoLayersAddUpInCompositeRecords) {
  straightBase(1, "B", {300});
  dependentLine(2, "W");
  section(2, 1, 1, 1, 1, 1, 1, 1, 0, 200);
  section(2, 1, 1, 1, 1, 1, 1, 3, 100, 0);
  section(2, 2, 4, 1, 1, 1, 2, 4, 0, 0);
  qx::WIDLIN(2);
  ASSERT_EQ(count(2), 2);
  ASSERT_EQ(et().compositeCount, 2);
  for (int32_t n = 1; n <= 2; ++n) {
    EXPECT_EQ(et().elementFlag(n, 2), 1001) << n;
    EXPECT_EQ(et().wideningType(n, 2), 10000 + n) << n;
  }
  // Record 2: stage 1's section from 100 to 300 (1 to 3), stage 2's quartic
  // over the whole 300 (2 plus 2), both seen from the start of the element.
  const qx::CompositeWidening& c = et().composite(2);
  EXPECT_EQ(c.type2, 1);
  EXPECT_EQ(c.type3, 4);
  EXPECT_DOUBLE_EQ(c.offset2, 100);
  EXPECT_DOUBLE_EQ(c.length2, 200);
  EXPECT_DOUBLE_EQ(c.start2, 1);
  EXPECT_DOUBLE_EQ(c.change2, 3);
  EXPECT_DOUBLE_EQ(c.length3, 300);
  EXPECT_DOUBLE_EQ(c.start3, 2);
  EXPECT_DOUBLE_EQ(c.change3, 2);
  // At 100: 1 and the quartic at u = 1/3, 2 + 2 (4u^3 - 3u^4).
  EXPECT_NEAR(et().startY(2, 2), 1 + 2 + 2 * (4.0 / 27 - 3.0 / 81), 1e-6);
  EXPECT_NEAR(et().endY(2, 2), 3 + 4, 1e-6);
}

TEST_F(WideningLines, ALayerWithoutWidthGivesASingleWidening) {
  straightBase(1, "B", {300});
  dependentLine(2, "W");
  section(2, 1, 1, 1, 1, 1, 1, 1, 0, 0);
  section(2, 2, 1, 1, 1, 1, 0, 0, 0, 200);
  section(2, 2, 1, 1, 1, 1, 2, 2, 100, 0);
  qx::WIDLIN(2);
  ASSERT_EQ(count(2), 2);
  EXPECT_EQ(et().elementFlag(1, 2), 2);
  EXPECT_EQ(et().elementFlag(2, 2), 1001);
  EXPECT_EQ(et().compositeCount, 1);
  EXPECT_NEAR(et().startY(1, 2), 1, 1e-9);
  EXPECT_NEAR(et().endY(2, 2), 3, 1e-6);
}

TEST_F(WideningLines, QuarticDirectionAndSimpleElements) {
  straightBase(1, "B", {50, 50});
  struct Case {
    int32_t kind;
    double w0, w1, startShift;
    int32_t reverse, code;
  } cases[] = {
      {4, 3, 1, 0, 1, 12},    // shrinking: runs backwards
      {4, 1, 3, 0, 0, 12},    // growing
      {-4, 1, 3, 0, 1, 12},   // given as reverse: stays reverse
      {4, 1, 3, 10, 0, 110},  // part of the element only: not simple
      {7, 1, 3, 0, 0, 110},   // a sine is never simple
  };
  int32_t l = 2;
  for (const Case& c : cases) {
    dependentLine(l, "W");
    section(l, 0, c.kind, 1, 1, 1, c.w0, c.w1, c.startShift, 0);
    qx::WIDLIN(l);
    ASSERT_EQ(count(l), 1) << c.kind;
    EXPECT_EQ(et().wideningReverse(1, l), c.reverse) << c.kind << " " << c.w0;
    EXPECT_EQ(et().code(1, l), c.code) << c.kind << " " << c.startShift;
    EXPECT_NEAR(et().startY(1, l), c.w0, 1e-6) << c.kind;
    EXPECT_NEAR(et().endY(1, l), c.w1, 1e-6) << c.kind;
    EXPECT_NEAR(et().startX(1, l), c.startShift, 1e-6) << c.kind;
    EXPECT_NEAR(et().endX(1, l), 50, 1e-6) << c.kind;
    qx::areas().kernel.lines.lineCount = 1;
  }
}

TEST_F(WideningLines, StraightsAndArcsOfSimpleWidenings) {
  straightBase(1, "S", {50});
  openLine(2, "L", 0, 0, 0);
  addElement(2, 20, 100, 100, 100, 0, 0, 0);  // left quarter circle of R 100
  qx::LINSET(2);
  openLine(3, "R", 0, 0, 0);
  addElement(3, 20, 100, -100, -100, 0, 0, 0);  // right quarter circle of R -100
  qx::LINSET(3);
  struct Case {
    int32_t base;
    double w0, w1, radius, length, direction;
  } cases[] = {
      {1, 2, 2, 0, 50, 0},
      {1, 0, 2, 0, std::sqrt(50.0 * 50.0 + 4.0), std::atan2(2.0, 50.0)},
      {2, 2, 2, 98, 0.98 * 50 * M_PI, 0},
      {3, 2, 2, -102, 1.02 * 50 * M_PI, 0},
  };
  for (const Case& c : cases) {
    dependentLine(4, "W");
    section(4, 0, 1, c.base, 1, 1, c.w0, c.w1, 0, 0);
    qx::WIDLIN(4);
    ASSERT_EQ(count(4), 1);
    EXPECT_EQ(et().wideningType(1, 4), 0) << c.base;
    EXPECT_NEAR(et().length(1, 4), c.length, 1e-9) << c.base;
    if (c.base == 1) EXPECT_NEAR(et().startAngle(1, 4), c.direction, 1e-12);
    else EXPECT_NEAR(et().frameRadius(1, 4), c.radius, 1e-9) << c.base;
    qx::areas().kernel.lines.lineCount = 3;
  }
}

TEST_F(WideningLines, PiecesOfNoLengthLeaveTheLayersOnly) {
  straightBase(1, "B", {300});
  dependentLine(2, "W");
  section(2, 1, 1, 1, 1, 1, 1, 1, 100, 200 - 0.00005);
  qx::WIDLIN(2);
  EXPECT_EQ(count(2), 2);  // 0-100 and 100.00005-300
  dependentLine(3, "V");
  section(3, 0, 1, 1, 1, 1, 1, 1, 100, 200 - 0.00005);
  qx::WIDLIN(3);
  EXPECT_EQ(count(3), 1);
  EXPECT_NEAR(et().length(1, 3), 0.00005, 1e-9);
  // A stage-0 piece of length 0 that changes the width is a step: one
  // straight across, from the base point at the one width to the base point
  // at the other, whatever its law (a straight's normal here is +Y).
  for (const int32_t kind : {1, 4, -4, 7}) {
    SCOPED_TRACE(kind);
    dependentLine(4, "U");
    qx::areas().kernel.lines.elementCount(4) = 0;
    section(4, 0, kind, 1, 1, 1, 1, 2, 100, 200);
    qx::WIDLIN(4);
    ASSERT_EQ(count(4), 1);
    EXPECT_EQ(et().code(1, 4), 10);
    EXPECT_NEAR(et().length(1, 4), 1.0, 1e-12);
    EXPECT_NEAR(et().startX(1, 4), 100.0, 1e-12);
    EXPECT_NEAR(et().startY(1, 4), 1.0, 1e-12);
    EXPECT_NEAR(et().endX(1, 4), 100.0, 1e-12);
    EXPECT_NEAR(et().endY(1, 4), 2.0, 1e-12);
    EXPECT_NEAR(et().startAngle(1, 4), std::numbers::pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(et().widening1(1, 4), 1.0);
    EXPECT_DOUBLE_EQ(et().widening2(1, 4), 2.0);
  }
  // Between two sections: the elements keep their numbers, one a piece.
  dependentLine(5, "T");
  section(5, 0, 1, 1, 1, 1, 1, 1, 0, 200);
  section(5, 0, 4, 1, 1, 1, 1, 2, 100, 200);
  section(5, 0, 1, 1, 1, 1, 2, 2, 100, 0);
  qx::WIDLIN(5);
  ASSERT_EQ(count(5), 3);
  const double lengths[] = {100.0, 1.0, 200.0};
  for (int32_t e = 1; e <= 3; ++e) EXPECT_NEAR(et().length(e, 5), lengths[e - 1], 1e-12) << e;
  EXPECT_DOUBLE_EQ(et().endY(1, 5), 1.0);
  EXPECT_DOUBLE_EQ(et().startY(2, 5), 1.0);
  EXPECT_DOUBLE_EQ(et().endY(2, 5), 2.0);
  EXPECT_DOUBLE_EQ(et().startY(3, 5), 2.0);
}

TEST_F(WideningLines, CutsAreMadeOutsideTheSinglePrecisionMargin) {
  qx::WideningStages st;
  st.room = 4;
  qx::WideningPiece p;
  p.baseLine = 1;
  p.pieceStart = 0;
  p.pieceEnd = 10;
  st.insert(1, 0, p);
  qx::WIDCUT(-1, st, 1, 9.99999e-7);  // inside the margin of 9.99999997e-07
  qx::WIDCUT(-1, st, 1, 10 - 9.99999e-7);
  qx::WIDCUT(-1, st, 2, 5);  // another base line
  qx::WIDCUT(1, st, 1, 5);   // the stage skipped
  EXPECT_EQ(st.count[1], 1);
  qx::WIDCUT(-1, st, 1, 1e-6);  // the double 1e-6 lies beyond the single-precision one
  qx::WIDCUT(-1, st, 1, 5);
  ASSERT_EQ(st.count[1], 3);
  EXPECT_EQ(st.pieces[1][0].pieceEnd, 1e-6);
  EXPECT_EQ(st.pieces[1][1].pieceStart, 1e-6);
  EXPECT_EQ(st.pieces[1][1].pieceEnd, 5);
  EXPECT_EQ(st.pieces[1][2].pieceStart, 5);
  // A full stage counts the pieces it has no room for and keeps the first ones.
  qx::WIDCUT(-1, st, 1, 7);
  qx::WIDCUT(-1, st, 1, 8);
  EXPECT_EQ(st.count[1], 5);
  ASSERT_EQ(st.pieces[1].size(), 4u);
  EXPECT_EQ(st.pieces[1][3].pieceStart, 7);
}

TEST_F(WideningLines, Messages) {
  straightBase(1, "B", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
  straightBase(2, "C", {300});
  straightBase(3, "D", {300});
  const std::string head = " ******* ";
  struct Case {
    const char* what;
    std::function<void(int32_t)> sections;
    std::string message;
    int32_t elements;
  } cases[] = {
      {"stages 0 and 1",
       [](int32_t l) {
         section(l, 0, 1, 2, 1, 1, 1, 1, 0, 0);
         section(l, 1, 1, 2, 1, 1, 2, 2, 0, 0);
       },
       "0段と1～ 2段の両方の入力があります。1～ 2段を無視します。", 1},
      {"more pieces than maxen",
       [](int32_t l) {
         section(l, 0, 1, 1, 1, 12, 1, 1, 0, 0);
         section(l, 0, 1, 2, 1, 1, 1, 1, 0, 0);
       },
       "区間数が上限を超えました。超過分は無視します。段数,区間数,上限    0   13   12", 12},
      {"stage 2 alone", [](int32_t l) { section(l, 2, 1, 2, 1, 1, 1, 1, 0, 0); },
       "各段の区間数が異なるので  2段目を無視します。区間数：    0    1", 0},
      {"layers on two base lines",
       [](int32_t l) {
         section(l, 1, 1, 2, 1, 1, 1, 1, 0, 0);
         section(l, 2, 1, 3, 1, 1, 1, 1, 0, 0);
       },
       "  2段は  1段と区間区切り位置または基準ラインが異なります。無視します。", 1},
      {"a piece before the base line", [](int32_t l) { section(l, 0, 1, 2, 1, 1, 1, 1, -10, 0); },
       "基準点を基準ライン起点から基準要素起点に変更不能     0    1", 0},
  };
  for (const Case& c : cases) {
    qx::IW_REWIND(46);
    dependentLine(4, "W");
    c.sections(4);
    qx::WIDLIN(4);
    const std::vector<std::string> lines = listing();
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_EQ(lines[0], head + c.message) << c.what;
    EXPECT_EQ(count(4), c.elements) << c.what;
    qx::areas().kernel.lines.lineCount = 3;
  }
}

TEST_F(WideningLines, CompositeElementsPastTheLastRecordKeepTheirOwnWidening) {
  straightBase(1, "B", {300});
  qx::areas().kernel.elements.compositeCount = 10 * kElements;
  dependentLine(2, "W");
  section(2, 1, 1, 1, 1, 1, 1, 1, 0, 0);
  section(2, 2, 1, 1, 1, 1, 2, 2, 0, 0);
  qx::WIDLIN(2);
  const std::vector<std::string> lines = listing();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], " ******* 複合拡幅要素数が上限を超えました。上限：  120");
  ASSERT_EQ(count(2), 1);
  EXPECT_EQ(et().elementFlag(1, 2), 2);
  EXPECT_EQ(et().wideningType(1, 2), 0);  // the constant width of stage 1 as a parallel straight
  EXPECT_NEAR(et().startY(1, 2), 1, 1e-9);
}

TEST_F(WideningLines, TraceOfTheElements) {
  straightBase(1, "B", {100});
  dependentLine(2, "V");
  section(2, 0, 1, 1, 1, 1, 3, 3, 0, 0);
  qx::WIDLIN(2);
  qx::areas().engine.switches.debug(2) = 1;
  qx::areas().engine.switches.debug(3) = 1;
  dependentLine(3, "W");
  section(3, 0, 1, 2, 1, 1, 2, 2, 0, 0);
  qx::WIDLIN(3);
  const std::vector<std::string> lines = listing();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], " ++++++++++++++++++++CHECK  ELMT2W  (JYUZOKU-LINE WORK DATA)++++++++++++++++++++");
  EXPECT_EQ(lines[1], "     IL,KENT=    3    1");
  EXPECT_EQ(lines[2], "     GO ELMT3, IE=    1");
  EXPECT_EQ(lines[3], " ++++++++++++++++++++CHECK  ELMT3W  (JYUZOKU KARA HEIKOU-LINE WORK DATA)++++++++++++++++++++");
  EXPECT_EQ(lines[4].rfind("     W       ELEMENT -     1", 0), 0u) << lines[4];
  EXPECT_EQ(qx::areas().kernel.lines.lineKind(3), 3);
  EXPECT_NEAR(et().startY(1, 3), 5, 1e-9);
}

// Composite records are rewritten in place while lines are built: a walk
// resumed on a changed component would continue another curve.
TEST_F(WideningLines, OffsetWalksDoNotResumeOnAChangedComponent) {
  qx::WideningSections w = parallelAtThree();
  double x = 0, y = 0, d = 0, length = 0;
  qx::OFFWLK(120, 20.0, 0, 0, 0, w, 2, 0.0, x, y, d, length);
  w.start[2] = w.change[2] = 5;
  qx::OFFWLK(120, 40.0, 0, 0, 0, w, 2, 0.0, x, y, d, length);
  EXPECT_NEAR(y, 6.0, 1e-12);  // 1 + 5 all along, not a walk that went on from 1 + 2
  EXPECT_NEAR(length, 40.0, 1e-9);
}

// A walk to a frame parameter before the frame origin gives the length of
// the curve back to there as a negative length, the target OFFINV takes for
// that point: an element carried back beyond its base element's start by the
// repair of a joint is measured from there. Before, the length came back
// positive, and such an element was short by twice the stretch it was
// carried back (5 cm on a line 3 m off a widening into a cubic transition).
// A parallel of width 1 + 2 along a straight, and an arc of radius 100 with
// the widths inside it (the parallel at 97 is 0.97 as long).
TEST_F(WideningLines, OffsetWalksBeforeTheFrameOriginGiveNegativeLengths) {
  qx::WideningSections w = parallelAtThree();
  const struct {
    int32_t code;
    double radius, scale;
  } curves[] = {{120, 0.0, 1.0}, {120, 100.0, 0.97}};
  for (const auto& c : curves) {
    for (double target : {-0.05, -2.0, -7.35}) {
      qx::areas().kernel.offwlkCache = qx::OffsetWalkCache{};
      qx::areas().kernel.offinvCache = qx::OffsetWalkCache{};
      double x = 0, y = 0, d = 0, length = 0, p = 0;
      qx::OFFWLK(c.code, target, c.radius, c.radius, 0, w, 2, 0.0, x, y, d, length);
      EXPECT_NEAR(length, c.scale * target, 1e-6) << c.radius << " at " << target;
      qx::OFFINV(c.code, length, c.radius, c.radius, 0, w, 2, 0.0, x, y, d, p);
      EXPECT_NEAR(p, target, 1e-6) << c.radius << " at " << target;
    }
  }
}

// The walk gives up after the steps of 0.1 of its reach (15 km) past where
// it starts (fresh from 0, resumed from the last target): a target beyond
// them is not found (all outputs 0) and counts as a miss, one within them is
// found (12 km too, where the walk stopped at 10 km), whether the walk goes
// there or sees at once that it cannot. A parallel of width 1 + 2 along a
// straight.
TEST_F(WideningLines, OffsetWalksFindTargetsWithinTheirStepsOnly) {
  qx::WideningSections w = parallelAtThree();
  struct Case {
    double from;  // the target walked to before (0: a fresh walk)
    double target;
    bool found;
  };
  const double reach = qx::offsetWalkReach();
  ASSERT_EQ(reach, 15000.0);
  const Case cases[] = {
      {0.0, 12000.0, true},           {0.0, reach - 0.5, true},          {0.0, reach + 0.05, false},
      {0.0, reach + 0.5, false},      {0.0, -(reach + 0.5), false},      {5000.0, 5000.0 + reach - 0.5, true},
      {5000.0, 5000.0 + reach + 0.05, false}, {5000.0, 5000.0 + reach + 0.5, false},
  };
  for (const Case& c : cases) {
    qx::areas().kernel.offwlkCache = qx::OffsetWalkCache{};
    double x = 0, y = 0, d = 0, length = 0;
    if (c.from != 0.0) {
      qx::OFFWLK(120, c.from, 0, 0, 0, w, 2, 0.0, x, y, d, length);
      ASSERT_NEAR(length, c.from, 1e-6);
    }
    x = y = d = length = -1.0;
    const unsigned long misses = qx::areas().kernel.offsetWalkMisses;
    qx::OFFWLK(120, c.target, 0, 0, 0, w, 2, 0.0, x, y, d, length);
    EXPECT_EQ(qx::areas().kernel.offsetWalkMisses - misses, c.found ? 0u : 1u) << c.from << " to " << c.target;
    if (c.found) {
      EXPECT_NEAR(x, c.target, 1e-6) << c.from << " to " << c.target;
      EXPECT_NEAR(y, 3.0, 1e-12) << c.from << " to " << c.target;
      EXPECT_NEAR(length, c.target, 1e-6) << c.from << " to " << c.target;
    } else {
      EXPECT_EQ(x, 0.0) << c.from << " to " << c.target;
      EXPECT_EQ(y, 0.0) << c.from << " to " << c.target;
      EXPECT_EQ(d, 0.0) << c.from << " to " << c.target;
      EXPECT_EQ(length, 0.0) << c.from << " to " << c.target;
    }
  }
}

// The length of a widened curve summed by steps (a parallel offset takes
// that way) stops at the reach of the offset walk (15 km): a length within
// it is summed (12 km too, which gave 0 when the reach was 10 km), one beyond
// it (a clothoid of 9e7) gives the 0 of a walk that does not reach its
// target at once, where it summed 9e8 steps, and counts as a miss.
TEST_F(WideningLines, OffsetLengthsBySteps) {
  struct Case {
    double s;
    bool summed;
  };
  const double reach = qx::offsetWalkReach();
  const Case cases[] = {{9999.5, true},       {12000.0, true}, {reach - 0.5, true}, {reach, true},
                        {reach + 0.5, false}, {9e7, false},    {1e300, false}};
  for (const Case& c : cases) {
    double length = -1.0;
    const unsigned long misses = qx::areas().kernel.offsetWalkMisses;
    qx::OFFLEN(4, 10, 0, c.s, 100.0, 300.0, 150.0, 1.0, 0.0, 1.0, length);  // a width of 1 and 1 beside it
    EXPECT_EQ(qx::areas().kernel.offsetWalkMisses - misses, c.summed ? 0u : 1u) << c.s;
    if (c.summed) EXPECT_NEAR(length, c.s, 1e-6 * c.s) << c.s;
    else EXPECT_EQ(length, 0.0) << c.s;
  }
}

// The curves the walk tests take in turn: straights, cubic transitions
// both ways and a clothoid whose walk ends past its series, under a
// composite widening of a linear and a quartic component.
struct WalkedCurve {
  int32_t code;
  double r1, r2, parameter;
};
constexpr WalkedCurve kWalkedCurves[] = {
    {120, 0, 0, 0}, {120, 0, 0, 0.5}, {251, 300, 0, 75}, {261, 0, 300, 75}, {31, 1e30, 200, 100}};

qx::WideningSections walkedWidening() {
  qx::WideningSections w;
  w.type = {10001, 1, 4};
  w.length = {0, 100, 60};
  w.start = {0, 1, 2};
  w.change = {0, 3, 2};
  return w;
}

// A line laid off a widened curve beyond a section's end or before its
// start (round the outer side of a corner there, or carried back by the
// repair of a joint) runs on over the law as it ends: a quartic either way
// or a half cosine held at its end width (it ends flat), a linear law on
// its straight. Each was taken on within a step of the walk and held beyond
// it: the widened curve turned back there by the slope gained (some 0.06
// for a quartic, 0.72 for a linear law, changing the width by nearly the
// section's length) and the line laid off it jumped back along itself by
// its distance times that turn, so that the walks measured it by the chord
// across the jump where their steps fell: a walk resumed back from beyond
// the end measured 0.151 more than fresh walks (a line 3.43 off a quartic
// over a clothoid of 172.633, whose points then lay 4.5 mm off), one
// resumed forward another length. Over a straight, an arc and a clothoid,
// each law, the line on either side: the line is continuous (its points
// 1 mm apart no farther apart than the curve carries it), and the fresh
// walks, the walk resumed back and the walk resumed forward measure the
// stretch as the chords between its points 1 mm apart do.
TEST_F(WideningLines, OffsetWalksResumedEitherWayBeyondASectionMeasureAsFreshWalks) {
  const WalkedCurve curves[] = {{120, 0, 0, 0}, {120, 265.52, 265.52, 0}, {131, 0, 265.52, 172.633}};
  const double x0 = 64.7157077, L = 18.9589;
  struct Stretch {
    double from, to;
  };
  const Stretch stretches[] = {{x0 + L - 10.0, x0 + L + 0.59}, {x0 - 0.59, x0 + 10.0}};
  auto& k = qx::areas().kernel;
  for (const WalkedCurve& c : curves) {
    for (const std::array<int32_t, 2> law : {std::array<int32_t, 2>{1, 0}, {4, 0}, {4, 1}, {7, 0}}) {
      for (double h : {3.43, -3.43}) {
        for (const Stretch& st : stretches) {
          // (A quartic turns by a radius of 1.8 m at the end of it that runs
          // steepest, its end and a reversed one's start: a line 3.43 off on
          // the inner side runs back there in a cusp, which the chords of
          // the walk's steps cut short by some 5 cm.)
          const bool cusp = law[0] == 4 && (law[1] == 1 ? h > 0.0 && st.from < x0 : h < 0.0 && st.to > x0 + L);
          if (cusp) continue;
          SCOPED_TRACE("code " + std::to_string(c.code) + " radius " + std::to_string(c.r2) + " law " +
                       std::to_string(law[0]) + (law[1] == 1 ? " reversed" : "") + " h " + std::to_string(h) +
                       " from " + std::to_string(st.from) + " to " + std::to_string(st.to));
          qx::WideningSections w;
          w.type = {law[0], 0, 0};
          w.reverse = {law[1], 0, 0};
          w.length = {L, 0, 0};
          w.start = {-11.6, 0, 0};
          w.change = {law[0] == 1 ? 5.178 : 16.778, 0, 0};
          w.offset = {x0, 0, 0};
          std::array<double, 3> out{};
          const auto walk = [&](double s, bool fresh) {
            if (fresh) k.offwlkCache = qx::OffsetWalkCache{};
            double length = 0;
            qx::OFFWLK(c.code, s, c.r1, c.r2, c.parameter, w, 2, h, out[0], out[1], out[2], length);
            return length;
          };
          const double freshTo = walk(st.to, true), freshFrom = walk(st.from, true);
          const double back = freshTo - walk(st.from, false);
          walk(st.from, true);
          const double forward = walk(st.to, false) - freshFrom;
          // The stretch's points 1 mm apart.
          const int n = int(std::ceil((st.to - st.from) / 0.001));
          double chords = 0, widest = 0;
          std::array<double, 2> last{};
          for (int i = 0; i <= n; ++i) {
            walk(st.from + (st.to - st.from) * i / n, true);
            if (i > 0) {
              const double chord = std::hypot(out[0] - last[0], out[1] - last[1]);
              chords += chord;
              widest = std::max(widest, chord);
            }
            last = {out[0], out[1]};
          }
          // The line laid off turns by some 0.6 a metre at most: a step of
          // 1 mm carries it some 5 mm.
          EXPECT_LE(widest, 0.005);
          EXPECT_NEAR(freshTo - freshFrom, chords, 1e-3);
          EXPECT_NEAR(back, freshTo - freshFrom, 1e-4);
          EXPECT_NEAR(forward, freshTo - freshFrom, 1e-4);
        }
      }
    }
  }
}

// A fresh walk takes the points before its target from the walks before it
// on the same curve (kept for a few curves): each point, reached by walks to
// targets in any order on five curves in turn, is the one a walk from the
// start with nothing kept gives, to the last bit, and so is what it is not
// found at (a target beyond the walk's steps, or one past the series of an
// integrated clothoid).
// A second widening beside the same curves: a half sine without a parallel
// offset (the widening lines beside one element share its base curve).
qx::WideningSections sineWidening() {
  qx::WideningSections w;
  w.type = {7, 0, 0};
  w.length = {80, 0, 0};
  w.start = {-1.5, 0, 0};
  w.change = {4, 0, 0};
  w.offset = {10, 0, 0};
  return w;
}

// The point and length `walks` leave in out, walked with the points kept
// from the walks before (moved into the library and back out) or with
// nothing kept.
template <class Walks>
std::array<double, 4> walkedWith(qx::OffsetWalkPointStore& kept, bool withKept, Walks walks) {
  qx::KernelTables& kernel = qx::areas().kernel;
  kernel.offwlkCache = qx::OffsetWalkCache{};
  kernel.offwlkPoints = withKept ? std::move(kept) : qx::OffsetWalkPointStore{};
  std::array<double, 4> out{-1, -1, -1, -1};
  walks(out);
  if (withKept) kept = std::move(kernel.offwlkPoints);
  return out;
}

TEST_F(WideningLines, FreshOffsetWalksAreTheSameWithTheirPointsKept) {
  const qx::WideningSections widenings[] = {walkedWidening(), sineWidening()};
  const double offsets[] = {0.25, 0.0};
  std::vector<WalkedCurve> curves(std::begin(kWalkedCurves), std::end(kWalkedCurves));
  curves.push_back(kWalkedCurves[0]);  // the first once more, after the others
  const double reach = qx::offsetWalkReach();
  const double targets[] = {455.149, -3764.74, 37.5, 0.0, 455.149 + 1e-6, 12.3, -0.05, reach - 0.05, reach + 0.05,
                            -12.0,   37.2753,  880.0, 2.5, 100.0};
  // The points kept from the walks before (in the library for a walk that
  // takes them, aside for one with nothing kept).
  qx::OffsetWalkPointStore kept;
  auto walk = [&](const WalkedCurve& c, int k, double s, bool withKept) {
    return walkedWith(kept, withKept, [&](std::array<double, 4>& out) {
      qx::OFFWLK(c.code, s, c.r1, c.r2, c.parameter, widenings[k], 2, offsets[k], out[0], out[1], out[2], out[3]);
    });
  };
  for (int round = 0; round < 2; ++round) {
    for (double s : targets) {
      for (const WalkedCurve& c : curves) {
        for (int k = 0; k < 2; ++k) {
          const std::array<double, 4> withKept = walk(c, k, round == 0 ? s : -s, true);
          const std::array<double, 4> afresh = walk(c, k, round == 0 ? s : -s, false);
          EXPECT_EQ(withKept, afresh) << "code " << c.code << " parameter " << c.parameter << " widening " << k << " to "
                                  << (round == 0 ? s : -s);
        }
      }
    }
  }
}

// A search that asks the walk for its point alone (offsetWalkPoint) gets
// the point OFFWLK gives, and every OFFWLK after it the point and length it
// gives after OFFWLK in its place, to the last bit: Newton-like runs of
// targets near and far, forwards and backwards, a walk that fails and one
// that starts afresh among them, and a run of more point walks than the
// walk state leaves unevaluated, on the five curves under both widenings;
// the same again with the resumed walks kept from the run before (as a
// calculation finds those of the one before it).
TEST_F(WideningLines, WalksForTheirPointAloneLeaveEveryLengthAsItWas) {
  const qx::WideningSections widenings[] = {walkedWidening(), sineWidening()};
  const double offsets[] = {0.25, 0.0};
  std::vector<double> targets = {3750.0, 3750.000001, 3749.999999, 7400.0, 7400.000001, 7399.999999, 7505.5,
                                 7505.4, 20.0,        20.000001,   15.0,   0.0,         6.5,         6.500001,
                                 -30.0,  -30.000001,  -12.0,       99.0,   1e9,         500.0,       501.0};
  for (int k = 0; k < 5000; ++k) targets.push_back(510.0 + 0.05 * k);  // small steps, one point each
  targets.push_back(260.0);
  for (int k = 0; k < 8; ++k) targets.push_back(700.0 + 300.0 * k);
  qx::KernelTables& kernel = qx::areas().kernel;
  for (const WalkedCurve& c : kWalkedCurves) {
    for (int k = 0; k < 2; ++k) {
      // Every OFFWLK, then every third target a point alone (and every
      // fifth in the long run), with nothing kept and with the walks of that
      // run kept.
      for (int pass = 0; pass < 3; ++pass) {
        kernel.offwlkCache = qx::OffsetWalkCache{};
        if (pass < 2) kernel.offwlkPoints = qx::OffsetWalkPointStore{};
        std::vector<std::array<double, 4>> out;
        for (std::size_t n = 0; n < targets.size(); ++n) {
          std::array<double, 4> o{-1, -1, -1, -1};
          const bool pointAlone = pass > 0 && n % (n < 21 ? 3 : 5) != 0;
          if (pointAlone) {
            qx::offsetWalkPoint(c.code, targets[n], c.r1, c.r2, c.parameter, widenings[k], 2, offsets[k], o[0], o[1],
                                o[2]);
          } else {
            qx::OFFWLK(c.code, targets[n], c.r1, c.r2, c.parameter, widenings[k], 2, offsets[k], o[0], o[1], o[2],
                       o[3]);
          }
          out.push_back(o);
        }
        static std::vector<std::array<double, 4>> everyLength;
        if (pass == 0) {
          everyLength = out;
          continue;
        }
        for (std::size_t n = 0; n < targets.size(); ++n) {
          std::array<double, 4> expected = everyLength[n];
          if (out[n][3] == -1) expected[3] = -1;  // a point alone gives no length
          ASSERT_EQ(out[n], expected) << "code " << c.code << " parameter " << c.parameter << " widening " << k
                                      << " target " << n << " at " << targets[n] << " pass " << pass;
        }
      }
    }
  }
}

// The walks for their point alone from one walk state take the base steps
// of those before them from the same state (the widenings beside one element
// share them): each reaches its target as a walk with nothing kept does,
// under either widening, short of the steps kept, beyond them, between their
// marks and back the other way, on every curve and on a sine transition.
TEST_F(WideningLines, WalksForTheirPointAloneFromOneStateShareTheirBaseSteps) {
  const qx::WideningSections widenings[] = {walkedWidening(), sineWidening()};
  const double offsets[] = {0.25, 0.0};
  std::vector<WalkedCurve> curves(std::begin(kWalkedCurves), std::end(kWalkedCurves));
  curves.push_back({351, 0, 300, 7505});
  const double targets[] = {7400.0, 5000.05, 3758.0, 7499.93, 3000.0, 3756.5, 6123.4567, 7400.0, 2.5};
  qx::OffsetWalkPointStore kept;
  auto walk = [&](const WalkedCurve& c, int k, double s, bool withKept) {
    return walkedWith(kept, withKept, [&](std::array<double, 4>& out) {
      // The state: a fresh walk to the middle, as a foot's search begins.
      qx::OFFWLK(c.code, 3750.0, c.r1, c.r2, c.parameter, widenings[k], 2, offsets[k], out[0], out[1], out[2],
                 out[3]);
      qx::offsetWalkPoint(c.code, s, c.r1, c.r2, c.parameter, widenings[k], 2, offsets[k], out[0], out[1], out[2]);
    });
  };
  for (const WalkedCurve& c : curves) {
    for (double s : targets) {
      for (int k = 0; k < 2; ++k) {
        const std::array<double, 4> withKept = walk(c, k, s, true);
        EXPECT_EQ(withKept, walk(c, k, s, false))
            << "code " << c.code << " parameter " << c.parameter << " widening " << k << " to " << s;
      }
    }
  }
}

// A walk resumed from one state to other targets, or from the same target
// at another state, reaches each as a walk with nothing kept does.
TEST_F(WideningLines, ResumedWalksKeptAreTakenForTheirOwnStateAndTarget) {
  const qx::WideningSections w = walkedWidening();
  qx::KernelTables& kernel = qx::areas().kernel;
  const WalkedCurve& c = kWalkedCurves[2];
  const std::array<double, 2> runs[] = {{100.0, 150.0}, {100.0, 160.0}, {100.0, 40.0}, {120.0, 160.0},
                                        {100.0, 150.0}, {-50.0, -90.0}, {100.0, 160.0}};
  auto run = [&](const std::array<double, 2>& targets) {
    kernel.offwlkCache = qx::OffsetWalkCache{};
    std::array<double, 4> o{-1, -1, -1, -1};
    for (double s : targets) qx::OFFWLK(c.code, s, c.r1, c.r2, c.parameter, w, 2, 0.25, o[0], o[1], o[2], o[3]);
    return o;
  };
  std::vector<std::array<double, 4>> kept;
  kernel.offwlkPoints = qx::OffsetWalkPointStore{};
  for (const auto& targets : runs) kept.push_back(run(targets));
  for (std::size_t k = 0; k < std::size(runs); ++k) {
    kernel.offwlkPoints = qx::OffsetWalkPointStore{};
    EXPECT_EQ(kept[k], run(runs[k])) << runs[k][0] << " then " << runs[k][1];
  }
}

// OFFPNT in its two parts gives its point bit for bit, the sign of a zero
// included, with and without a parallel offset, also where the point's place
// alone is asked for.
TEST_F(WideningLines, OffsetPointsKeepEveryBitOfTheirCoordinates) {
  const struct {
    double x, y, dx, dy, ddx, ddy, w, slope, h;
  } cases[] = {
      {10.0, 5.0, 1.0, 0.2, 0.0, 0.01, 1.5, 0.1, 0.0},   {0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      {-0.0, -0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},   {0.0, -0.0, 1.0, 0.0, 0.0, 0.0, -0.0, 0.0, -0.0},
      {1.5, -2.0, 0.0, 1.0, 0.0, 0.0, 1.5, 0.0, 0.0},    {3.0, 4.0, 0.6, 0.8, -0.1, 0.2, -2.0, 0.3, 0.25},
      {1e300, 1e-300, 1.0, 1e-5, 0.0, 1e-3, 5.0, 1.0, 0.0}, {2.0, 3.0, 1.0, 0.5, 0.0, 0.0, std::nan(""), 0.0, 0.0},
      {2.0, 3.0, 1.0, 0.5, 0.0, 0.0, 1.0, std::numeric_limits<double>::infinity(), 0.0},
  };
  for (const auto& c : cases) {
    double X = 0, Y = 0, direction = 0;
    qx::OFFPNT(c.x, c.y, c.dx, c.dy, c.ddx, c.ddy, c.w, c.slope, c.h, X, Y, direction);
    // OFFPNT as one expression.
    const double curvature = (c.dx * c.ddy - c.dy * c.ddx) / std::pow(c.dx * c.dx + c.dy * c.dy, 1.5);
    const double theta = std::atan2(c.dy, c.dx);
    const double phi = theta + std::atan2(c.slope, 1.0 - curvature * c.w);
    const double eX = c.x - c.w * std::sin(theta) - c.h * std::sin(phi);
    const double eY = c.y + c.w * std::cos(theta) + c.h * std::cos(phi);
    EXPECT_EQ(std::bit_cast<uint64_t>(X), std::bit_cast<uint64_t>(eX)) << c.x << " " << c.w << " " << c.h;
    EXPECT_EQ(std::bit_cast<uint64_t>(Y), std::bit_cast<uint64_t>(eY)) << c.y << " " << c.w << " " << c.h;
    EXPECT_EQ(std::bit_cast<uint64_t>(direction), std::bit_cast<uint64_t>(phi));
    // The place alone (the points of a walk between its ends): the same bits.
    double pX = 0, pY = 0, pDirection = 0;
    qx::offsetFrom(qx::offsetBase(c.x, c.y, c.dx, c.dy, c.ddx, c.ddy), c.w, c.slope, c.h, pX, pY, pDirection, false);
    EXPECT_EQ(std::bit_cast<uint64_t>(pX), std::bit_cast<uint64_t>(eX)) << c.x << " " << c.w << " " << c.h;
    EXPECT_EQ(std::bit_cast<uint64_t>(pY), std::bit_cast<uint64_t>(eY)) << c.y << " " << c.w << " " << c.h;
  }
}

// The inverse walk as it steps by 0.1 of frame parameter from the start, or
// from the state its cache holds (resumed when the target lies nearer the
// cached one than 0), with nothing kept: the crossing of each target.
struct ReferenceInverse {
  struct State {
    double p = 0, baseX = 0, baseY = 0, baseLength = 0, offsetX = 0, offsetY = 0, offsetLength = 0;
  };
  int32_t code;
  double r1, r2, parameter, h;
  const qx::WideningSections& w;

  State point(const State* previous, double p, double d) const {
    State s;
    s.p = p;
    qx::CurvePoint b;
    qx::TRNEVL(code, p, r1, r2, parameter, b);
    s.baseX = b.x;
    s.baseY = b.y;
    if (previous) s.baseLength = previous->baseLength + d * std::hypot(b.x - previous->baseX, b.y - previous->baseY);
    double width = 0, slope = 0, direction = 0;
    qx::walkWidth(w, s.baseLength, 2, width, slope);  // the law as the walks take it
    qx::OFFPNT(b.x, b.y, b.dx, b.dy, b.ddx, b.ddy, width, slope, h, s.offsetX, s.offsetY, direction);
    if (previous)
      s.offsetLength = previous->offsetLength + d * std::hypot(s.offsetX - previous->offsetX, s.offsetY - previous->offsetY);
    return s;
  }

  // x, y, frame parameter of the crossing (1e30 where there is none), and
  // the state a resumed walk goes on from.
  std::array<double, 3> walk(double T, const State* resumed, State& kept) const {
    const int points = int(std::lround(qx::offsetWalkReach() / 0.1)) + 1;
    State previous = resumed ? *resumed : State{};
    double p = previous.p;
    const double d = T <= (resumed ? previous.offsetLength : 0.0) ? -1.0 : 1.0;
    if (resumed) p += d * 0.1;
    bool first = resumed == nullptr;
    for (int n = 0; n < (resumed ? points - 1 : points); ++n) {
      if (qx::walkBeyondClothoidSeries(code, p, r1, parameter)) break;
      const State current = point(first ? nullptr : &previous, p, d);
      if (!first && d * current.offsetLength > d * T) {
        const double pT = previous.p + (T - previous.offsetLength) * d * 0.1 / (current.offsetLength - previous.offsetLength);
        const State at = point(&previous, pT, d);
        kept = previous;
        return {at.offsetX, at.offsetY, pT};
      }
      first = false;
      previous = current;
      p += d * 0.1;
    }
    return {0, 0, 1e30};
  }
};

// An inverse walk from the start, or resumed from a step of one, finds its
// crossing among the points kept from the walks before it on the same curve
// (and from calculations before: they are kept until the library stops):
// each crossing, for targets forwards, backwards, far apart, at 0, beyond
// the walk's reach and past the series of an integrated clothoid, on five
// curves with their points kept, dropped or kept from a first round, is the
// one a walk step by step with nothing kept gives, to the last bit.
TEST_F(WideningLines, InverseWalksAreTheSameWithTheirPointsKept) {
  const qx::WideningSections w = walkedWidening();
  const double reach = qx::offsetWalkReach();
  std::vector<double> targets = {12.5,  40.0,   40.05, 39.0,   455.149, 100.0, 0.0,    -37.0,         -40.0,
                                 880.0, 2.99,   3.0,   2400.0, 2399.9,  -0.05, 1700.0, reach + 10.0, 7.0,
                                 6.95,  1000.0, 999.0, 1001.0, -12.0,   -11.0};
  for (int k = 1; k <= 60; ++k) targets.push_back(std::fmod(k * 791.937, 2600.0) - 300.0);  // scattered
  qx::KernelTables& kernel = qx::areas().kernel;
  kernel.offwlkPoints = qx::OffsetWalkPointStore{};
  for (int round = 0; round < 3; ++round) {
    for (const WalkedCurve& c : kWalkedCurves) {
      const ReferenceInverse reference{c.code, c.r1, c.r2, c.parameter, 0.25, w};
      kernel.offinvCache = qx::OffsetWalkCache{};
      bool resumable = false;
      ReferenceInverse::State state;
      double lastTarget = 0;
      for (double T : targets) {
        if (round == 1) kernel.offwlkPoints = qx::OffsetWalkPointStore{};
        const bool resume = resumable && std::abs(T) > std::abs(T - lastTarget);
        ReferenceInverse::State next;
        const std::array<double, 3> expected = reference.walk(T, resume ? &state : nullptr, next);
        double x = -1, y = -1, direction = -1, p = -1;
        qx::OFFINV(c.code, T, c.r1, c.r2, c.parameter, w, 2, 0.25, x, y, direction, p);
        EXPECT_EQ((std::array<double, 3>{x, y, p}), expected)
            << "round " << round << " code " << c.code << " parameter " << c.parameter << " to " << T
            << (resume ? " resumed" : " afresh");
        resumable = expected[2] != 1e30;
        state = next;
        lastTarget = T;
      }
    }
  }
}

}  // namespace
