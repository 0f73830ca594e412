// Composite lines: chains of single straights joined at their crossings.
#include <cmath>

#include "steps/composite_line.h"
#include "steps_fixture.h"

namespace {

constexpr int32_t kComposite = 10;

class CompositeLine : public qxtest::StepsTest {
 protected:
  void SetUp() override {
    StepsTest::SetUp();
    // K3 starts where K1 ends. K2 has slope 1 and, drawn back from (110, -10), meets the straight
    // of K1 at (100, -20). BACK and REV lie on that same straight 120 m further on, BACK in K1's
    // direction and REV against it.
    straight(1, "K1", 0, -20, 80, -20);
    straight(2, "K2", 110, -10, 200, 80);
    straight(3, "K3", 80, -20, 140, 60);
    straight(4, "BACK", 200, -20, 300, -20);
    straight(5, "REV", 300, -20, 200, -20);
    openLine(6, "TWO", 0, 0, 0);
    addElement(6, 10, 0, 0, 0, 10);
    addElement(6, 10, 0, 0, 0, 10);
    complete(6);
    openLine(7, "ARC", 0, 0, 0);
    addElement(7, 20, 50, 0, 0, 20);
    complete(7);
    openLine(kComposite, "CMP", 0, 0, 0);
  }
  // The status goes in as the result of the steps before and comes back as this step's own. A
  // check in here must be an EXPECT, since ASSERT cannot be used in a function that returns a
  // value.
  int32_t run(std::vector<int32_t> components, int32_t status = 0) {
    qx::CmpsWorkRecord r;
    r.line = kComposite;
    r.count = int32_t(components.size());
    r.components = components;
    qx::IW_REWIND(12);
    qx::StreamWriter w;
    qx::putCmpsWorkRecord(w, r, qx::areas().limits.maxen);
    EXPECT_TRUE(w.write());
    qx::IW_REWIND(12);
    qx::SCMPS(status);
    return status;
  }
  // A chain of n elements is given by n + 1 points, so the list needs at least one point; a single
  // point stands for a line without elements.
  void expectPoints(const std::vector<std::array<double, 2>>& points) {
    const int32_t n = int32_t(points.size()) - 1;
    // This stops the check before elements are read that were not set.
    ASSERT_EQ(lines().elementCount(kComposite), n);
    EXPECT_EQ(lines().lineKind(kComposite), 1);
    for (int32_t e = 1; e <= n; ++e) {
      EXPECT_NEAR(elements().startX(e, kComposite), points[e - 1][0], 1e-9) << e;
      EXPECT_NEAR(elements().startY(e, kComposite), points[e - 1][1], 1e-9) << e;
      EXPECT_NEAR(elements().endX(e, kComposite), points[e][0], 1e-9) << e;
      EXPECT_NEAR(elements().endY(e, kComposite), points[e][1], 1e-9) << e;
      EXPECT_EQ(elements().code(e, kComposite), 10) << e;
    }
  }
};

TEST_F(CompositeLine, ChainsOfStraights) {
  const struct {
    const char* what;
    std::vector<int32_t> components;
    std::vector<std::array<double, 2>> points;
  } cases[] = {
      {"one component: a copy", {1}, {{0, -20}, {80, -20}}},
      {"touching end to start", {1, 3}, {{0, -20}, {80, -20}, {140, 60}}},
      {"a gap: extended to the crossing", {1, 2}, {{0, -20}, {100, -20}, {200, 80}}},
      {"one straight in one direction: one element", {1, 4}, {{0, -20}, {300, -20}}},
      {"no components: no elements", {}, {{0, 0}}},
  };
  // The cases share one composite line that is not cleared between them, so each run must replace
  // the count of the one before. The empty chain comes last because the length check after the
  // loop relies on it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.components), 0);
    expectPoints(c.points);
  }
  EXPECT_NEAR(lineLength(kComposite), 0, 1e-12);
  run({1, 2});
  // K1 is lengthened from 80 to 100, and K2 from its new start (100, -20) to (200, 80) measures
  // 100 * sqrt(2).
  EXPECT_NEAR(lineLength(kComposite), 100 + 100 * std::sqrt(2.0), 1e-9);
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(CompositeLine, FailuresStopThePass) {
  const struct {
    const char* what;
    std::vector<int32_t> components;
    std::string message;
  } cases[] = {
      {"a component of two elements", {1, 6}, "ライン:TWO   合成できるのは単要素のラインだけです"},
      {"a circular component", {7}, "ライン:ARC   合成できるのは直線だけです"},
      {"one straight in opposite directions", {1, 5}, "ライン K1   とライン REV  には交点がありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Boxes and listing are emptied for each case, so the one box counted below belongs to this
    // failure.
    boxes_.clear();
    qx::IW_REWIND(46);
    // No case could produce 99 elements, so finding it again shows that the failed step did not
    // touch the count.
    lines().elementCount(kComposite) = 99;
    EXPECT_EQ(run(c.components), -1);
    // The count and the kind of the line are left as they were.
    EXPECT_EQ(lines().elementCount(kComposite), 99);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].utf8(), c.message);
    const std::vector<std::string> listed = listing();
    ASSERT_FALSE(listed.empty());
    // The start and the last six characters are compared separately, which leaves the blanks
    // between message and closing stars open.
    EXPECT_EQ(listed.back().rfind(" ***** " + c.message, 0), 0u) << listed.back();
    EXPECT_EQ(listed.back().substr(listed.back().size() - 6), " *****");
  }
}

TEST_F(CompositeLine, NothingIsDoneAfterAFailedStep) {
  lines().elementCount(kComposite) = 5;
  // The component alone would give one element, so a count still at 5 shows that the incoming -1
  // stopped the step.
  EXPECT_EQ(run({1}, -1), -1);
  EXPECT_EQ(lines().elementCount(kComposite), 5);
}

}  // namespace
