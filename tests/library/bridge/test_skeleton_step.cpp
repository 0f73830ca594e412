// The skeleton step and the polygonal-bend step on the test road: kinds and
// ranges as the steps leave them for the result stage, the completion of
// open ranges, the traces and the listing lines of SKLTB records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/skeleton_fixture.h"
#include "engine/engine_tables.h"
#include "engine/listing_control.h"

namespace {

using qxtest::besideMain;
using qxtest::normalCross;

// K1: a straight 20 m right of MAIN from 0 to 80, met by C100 and C150 only
// on its extension. Print lines K1, MAIN, GR; print crosses C50 ... C200.
std::vector<std::string> branchRoad(const std::vector<std::string>& skeleton) {
  std::vector<std::string> cards = {normalCross("C100", "50."),
                                    normalCross("C150", "100."),
                                    normalCross("C200", "150."),
                                    "LINI K1   0.             -20.",
                                    "LINI1     80.            -20.",
                                    besideMain("GR", "-3.5"),
                                    besideMain("GX", "7."),
                                    "LPRT K1   MAIN GR",
                                    "CPRT C50  C100 C150 C200"};
  // The order of LPRT and CPRT above gives the indices used below: K1, MAIN, GR are 1 to 3 and C50
  // to C200 are 1 to 4. GX is on the road but not in LPRT, which makes it the unlisted line of the
  // bend test.
  cards.insert(cards.end(), skeleton.begin(), skeleton.end());
  return cards;
}

// A DBG card with switch n on.
std::string dbg(int n) { return "DBG       " + std::string(std::size_t(n - 1), '0') + "1"; }

// Keeps the listing order, so a comparison with an expected vector also checks the sequence and
// that no further line with this head exists.
std::vector<std::string> listingWith(const std::string& head) {
  std::vector<std::string> found;
  for (const std::string& line : qxtest::listingLines())
    if (line.rfind(head, 0) == 0) found.push_back(line);
  return found;
}

class SkeletonStep : public qxtest::SkeletonRoad {
 protected:
  // Returns void because ASSERT_EQ can only be used in a function without a result. Each call
  // loads a new road and replaces what line() and cross() read.
  void calculate(const std::vector<std::string>& skeleton) {
    loadRoad(branchRoad(skeleton));
    ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  }
  static const qx::Skeleton& skeleton() { return qx::areas().engine.skeleton; }
  // Kind, range start and range end of print line p (or print cross q).
  static std::vector<int32_t> line(int32_t p) {
    // Kind and range are returned together so that one comparison covers all three; {0, 0, 0}
    // means that no skeleton card set the line.
    return {skeleton().lineWork(p), skeleton().lineRange(1, p), skeleton().lineRange(2, p)};
  }
  static std::vector<int32_t> cross(int32_t q) {
    return {skeleton().crossWork(q), skeleton().crossRange(1, q), skeleton().crossRange(2, q)};
  }
};

TEST_F(SkeletonStep, OpenRangesAreCompleted) {
  using V = std::vector<int32_t>;
  const struct {
    const char* what;
    std::vector<std::string> cards;
    V k1, main, c150, c200;
  } cases[] = {
      {"no girder end: a line spans every cross; a pier every line",
       {"SKLTLBS   C50  C100 K1", "SKLTLIG             MAIN", "SKLTCCL             C150",
        "SKLTCPIR            C200"},
       {6, 1, 2}, {1, 1, 4}, {4, 2, 2}, {1, 1, 3}},
      {"girder ends bound the open lines; a branch girder reaches C150, not C200",
       {"SKLTLBS   C50  C150 K1", "SKLTLWL             MAIN", "SKLTCGEN            C100 C200",
        "SKLTCCL             C150"},
       {6, 1, 3}, {21, 2, 4}, {4, 1, 2}, {2, 2, 2}},
      {"a given range stands",
       {"SKLTLBS   C50  C100 K1", "SKLTLIST  C200 C100 MAIN", "SKLTCDMY  GR   MAIN C150"},
       {6, 1, 2}, {5, 4, 2}, {-9, 3, 2}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calculate(c.cards);
    EXPECT_EQ(line(1), c.k1);
    EXPECT_EQ(line(2), c.main);
    // No case has a card for GR, so it must stay empty even where a pier spans it.
    EXPECT_EQ(line(3), (V{0, 0, 0}));
    EXPECT_EQ(cross(3), c.c150);
    EXPECT_EQ(cross(4), c.c200);
  }
}

TEST_F(SkeletonStep, TheTraceListsEveryRecordAndEveryCompletedRange) {
  const std::vector<std::string> cards = {"SKLTLBS   C50  C100 K1", "SKLTLIG             MAIN",
                                          "SKLTCCL             C150"};
  // The switch goes into a copy, so that the same cards can run once more without it at the end of
  // the test.
  std::vector<std::string> traced = cards;
  traced.insert(traced.begin(), dbg(14));
  calculate(traced);
  // Three lines as the records are read, then the same three after completion. MAIN goes from 0 0
  // to 1 4 and C150 from 0 0 to 2 2; K1 had its range on the card and does not change.
  EXPECT_EQ(listingWith(" HONE"), (std::vector<std::string>{
                                      " HONE  LINE  K1       6    1    2",
                                      " HONE  LINE  MAIN     1    0    0",
                                      " HONE  CROSS C150     4    0    0",
                                      " HONE  LINE  K1       6    1    2",
                                      " HONE  LINE  MAIN     1    1    4",
                                      " HONE  CROSS C150     4    2    2",
                                  }));
  calculate(cards);
  EXPECT_TRUE(listingWith(" HONE").empty());
}

TEST_F(SkeletonStep, BendTolerancesGoToListedLinesWithAKind) {
  // K1 becomes a branch girder and MAIN a line with a kind, while GR gets no card: one line for
  // each outcome of the bend step.
  const std::vector<std::string> skeletonCards = {"SKLTLBS             K1", "SKLTLIG             MAIN"};
  auto with = [&](std::vector<std::string> bends) {
    std::vector<std::string> cards = skeletonCards;
    cards.insert(cards.end(), bends.begin(), bends.end());
    return cards;
  };
  const std::string notListed = " **********  多角折れデータ ライン指定エラー";
  const std::string notRecognised = " ********** 多角折れデータ エラー  認識されていないラインがあります (未処理)";
  // Tolerances are written in millimetres and kept in metres, so 10 gives 0.010. The starred lines
  // follow the names on the card: GX is not listed, K1 and GR are refused, and MAIN is still set
  // after them.
  const struct {
    const char* what;
    std::vector<std::string> cards;
    std::vector<double> tolerance;  // K1, MAIN, GR
    std::vector<int32_t> endSwitch;
    std::vector<std::string> starred;
  } cases[] = {
      {"no names: every line with a kind but the branch girder", with({"SKLTB   10    1"}), {0, 0.010, 0},
       {0, 1, 0}, {}},
      {"a line not listed, a branch girder, a line without a kind", with({"SKLTB   10    0GX   K1   GR   MAIN"}),
       {0, 0.010, 0}, {0, 0, 0}, {notListed, notRecognised, notRecognised}},
      {"the later record stands", with({"SKLTB   10    1MAIN", "SKLTB   20    0MAIN"}), {0, 0.020, 0}, {0, 0, 0}, {}},
      {"a blank tolerance is 5 mm", with({"SKLTB          MAIN"}), {0, 0.005, 0}, {0, 0, 0}, {}},
      {"12.7 mm reads as written", with({"SKLTB 12.7"}), {0, 0.0127, 0}, {0, 0, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calculate(c.cards);
    for (int32_t p = 1; p <= 3; ++p) {
      // The print lines count from 1 and the expected vectors from 0. The margin of 1e-15 is tight
      // enough to show a 12.7 that went through single precision.
      EXPECT_NEAR(skeleton().BENLS(p), c.tolerance[std::size_t(p - 1)], 1e-15) << p;
      EXPECT_EQ(skeleton().IBENE(p), c.endSwitch[std::size_t(p - 1)]) << p;
    }
    // Both messages begin with this head, so an empty vector also proves that no error was listed.
    EXPECT_EQ(listingWith(" *****"), c.starred);
  }
}

TEST_F(SkeletonStep, TheBendTraceListsTheRecordAndTheTolerances) {
  // Only MAIN has a kind here. It is the second name of LPRT, hence line number 2 in the trace.
  calculate({dbg(15), "SKLTLIG             MAIN", "SKLTB   10    1"});
  const std::string dots(20, '.');
  const std::vector<std::string> expected = {" " + dots + "  GBSET INPUT  " + dots,
                                             " LINE NO. =     2     BENLS =  0.0100     IBENE = 1"};
  const std::vector<std::string> listing = qxtest::listingLines();
  // Each line must appear exactly once; other listing lines may stand between them.
  for (const std::string& line : expected)
    EXPECT_EQ(std::count(listing.begin(), listing.end(), line), 1) << line;
}

}  // namespace
