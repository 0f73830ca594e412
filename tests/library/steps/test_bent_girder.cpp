// Elements of bent girders: one straight element per GSET item with a GSET1 card.
#include <cmath>

#include "steps/girder_lines.h"
#include "steps_fixture.h"

namespace {

using qxtest::kPi;

constexpr int32_t kBent = 9;

// A start or end of 0 means that the range is not given, so the cuts fall back to C1 and C2. The
// flag is set for every item here, so each one has to be written with a GSET1 record behind it.
qx::GsetWorkRecord bent(int32_t type, int32_t line1, int32_t line2, int32_t c1, int32_t c2, int32_t start = 0,
                        int32_t end = 0, int32_t count = 0) {
  qx::GsetWorkRecord r;
  r.line = kBent;
  r.kind = type;
  r.line1 = line1;
  r.line2 = line2;
  r.cross1 = c1;
  r.cross2 = c2;
  r.count = count;
  // The card handler puts C1 and C2 where the card leaves the range blank.
  r.startCross = start != 0 ? start : c1;
  r.endCross = end != 0 ? end : c2;
  r.gset1Flag = 1;
  return r;
}

// k is the number of the element to set in the girder line. e2 picks one element of L2, and 0
// picks none, which type 7 accepts only for a line of a single element.
qx::Gset1WorkRecord element(int32_t k, int32_t e1 = 0, int32_t e2 = 0, int32_t e3 = 0) { return {k, e1, e2, e3}; }

class BentGirder : public qxtest::StepsTest {
 protected:
  void SetUp() override {
    StepsTest::SetUp();
    straight(1, "A", 0, 0, 100, 0);
    straight(2, "B", 0, 10, 100, 10);
    openLine(3, "TWO", 0, 20, 0);
    addElement(3, 10, 0, 0, 0, 50);
    // The first element ends at (50, 20), so this one runs from there to (100, 30) with slope 10 /
    // 50 = 0.2.
    addElement(3, 10, 0, 0, 0, 50, 100, 30);
    complete(3);
    cross(1, "C20", 20, 5, kPi / 2);
    cross(2, "C60", 60, 5, kPi / 2);
    cross(3, "C80", 80, 5, kPi / 2);
    openLine(kBent, "BENT", 0, 0, 0);
  }
  // Length and angle are worked out from the expected end points, so an element whose stored
  // length or direction does not fit its ends fails too.
  void expectElement(int32_t l, int32_t k, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(elements().startX(k, l), x1, 1e-9);
    EXPECT_NEAR(elements().startY(k, l), y1, 1e-9);
    EXPECT_NEAR(elements().endX(k, l), x2, 1e-9);
    EXPECT_NEAR(elements().endY(k, l), y2, 1e-9);
    EXPECT_NEAR(elements().length(k, l), std::hypot(x2 - x1, y2 - y1), 1e-9);
    EXPECT_NEAR(elements().startAngle(k, l), std::atan2(y2 - y1, x2 - x1), 1e-12);
    EXPECT_EQ(elements().code(k, l), 10);
  }
};

TEST_F(BentGirder, ElementsOfOneLine) {
  // Type 6 joins L1 at C1 to L2 at C2: A at C20 is (20, 0) and B at C60 is (60, 10). The next item
  // swaps the lines and so starts where this one ended.
  item(bent(6, 1, 2, 1, 2), element(1));
  qx::SGSET();
  expectElement(kBent, 1, 20, 0, 60, 10);
  EXPECT_EQ(lines().elementCount(kBent), 1);
  item(bent(6, 2, 1, 2, 3), element(2));
  qx::SGSET();
  expectElement(kBent, 2, 60, 10, 80, 0);
  EXPECT_EQ(lines().elementCount(kBent), 2);
  EXPECT_EQ(lines().lineKind(kBent), 1);
  // An element further on sets the count and leaves the others as they were.
  item(bent(7, 1, 1, 2, 3), element(4));
  qx::SGSET();
  expectElement(kBent, 4, 60, 0, 80, 0);
  expectElement(kBent, 2, 60, 10, 80, 0);
  EXPECT_EQ(lines().elementCount(kBent), 4);
  EXPECT_EQ(errorCount(), 0);
}

TEST_F(BentGirder, ElementsOfSingleElementsOfLines) {
  // Type 7 parallel to element 2 of TWO, through the crossing of A with C20,
  // cut at C60 and C80.
  item(bent(7, 1, 3, 1, 2, 2, 3), element(1, 0, 2));
  qx::SGSET();
  // The parallel leaves A at (20, 0) with slope 0.2, so it has risen 40 * 0.2 = 8 at C60 and 60 *
  // 0.2 = 12 at C80.
  expectElement(kBent, 1, 60, 40 * 0.2, 80, 60 * 0.2);
  EXPECT_EQ(errorCount(), 0);
}

TEST_F(BentGirder, EqualDivisionSetsOneElementOfEachLine) {
  item(bent(8, 1, 2, 1, 2, 0, 0, 4), element(1), qx::GsetRowRecord{6, 0, 0, 0, 0}, qx::GsetRowRecord{7, 0, 0, 0, 0});
  qx::SGSET();
  expectElement(kBent, 1, 20, 2.5, 60, 2.5);
  expectElement(6, 1, 20, 5, 60, 5);
  expectElement(7, 1, 20, 7.5, 60, 7.5);
  int32_t more = 0;
  // A failing read shows that the step took both row records and left nothing for a following one.
  EXPECT_FALSE(qx::StreamReader().get(more).ok());
}

TEST_F(BentGirder, DirectionsThatAreNoStraightAreStepErrors) {
  const struct {
    const char* what;
    qx::GsetWorkRecord r;
    qx::Gset1WorkRecord g;
    bool parallelLine;
  } cases[] = {
      {"7 on a line of two elements", bent(7, 1, 3, 1, 2, 2, 3), element(1), true},
      {"7 on an element beyond the line's count", bent(7, 1, 3, 1, 2, 2, 3), element(1, 0, 5), false},
  };
  // The error count runs on through the cases, while the listing is rewound for each.
  int32_t errors = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qx::IW_REWIND(46);
    lines().elementCount(kBent) = 0;
    item(c.r, c.g);
    qx::SGSET();
    EXPECT_EQ(errorCount(), ++errors);
    EXPECT_EQ(lines().elementCount(kBent), 0);
    std::vector<std::string> expected;
    if (c.parallelLine) expected.push_back("0********** 追加ライン データエラー  BENT  ライン  平行設定 エラー");
    expected.push_back("0**********  追加ラインデータ エラー  ライン名；BENT    設定に失敗しました");
    EXPECT_EQ(listing(), expected);
  }
}

TEST_F(BentGirder, TraceLine) {
  qx::areas().engine.switches.debug(30) = 1;
  item(bent(6, 1, 2, 1, 2), element(1));
  qx::SGSET();
  const std::vector<std::string> listed = listing();
  // The last figure is the direction of the element, atan2(10, 40) = 0.244978663.
  ASSERT_EQ(listed.size(), 1u);
  // The control blank, then " GSET1 ".
  EXPECT_EQ(listed[0], "  GSET1     9  BENT     1   20.000000000    0.000000000   60.000000000   10.000000000    0.244978663");
}

}  // namespace
