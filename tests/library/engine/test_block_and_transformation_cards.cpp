// The BRIG, CHAN1-CHAN3, CHANC, PATN and YOBI cards through whole runs: the
// blocks and their crosses, the transformation that ZCHAN leaves, the cards
// passed over and the listing of the spare calculation.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine_fixture.h"
#include "geometry/name_words.h"
#include "support/cards.h"

namespace {

using qxtest::deckBytes;

using qxtest::trimmedCard;

// A straight line from (x, y) in direction `angle` (dd.mmss) over `length`.
std::vector<std::string> straight(const std::string& name, const std::string& x, const std::string& y,
                                  const std::string& angle, const std::string& length) {
  // Two cards make one line: LINI holds the name, the start point and the direction, LINI1 the
  // length of its single element from column 71.
  return {trimmedCard({{1, "LINI "}, {6, name}, {11, x}, {26, y}, {41, angle}}),
          trimmedCard({{1, "LINI1"}, {71, length}})};
}

// A cross through two points, on line L1.
std::vector<std::string> cross(const std::string& name, const std::string& x1, const std::string& y1,
                               const std::string& x2, const std::string& y2) {
  // The two points only fix the direction of the cross, which counts as a line without ends: C1
  // through (110, 0) and (110, 10) meets L1 at (110, 250).
  return {trimmedCard({{1, "CSET "}, {6, name}, {11, "   21"}, {31, "L1"}}),
          trimmedCard({{1, "CSET1"}, {11, x1}, {26, y1}, {41, x2}, {56, y2}})};
}

// L1 along y = 250, L2 along x = 110, L3 along y = 300; they meet at (110, 250).
std::vector<std::string> deck(const std::vector<std::string>& tail) {
  std::vector<std::string> cards = {"CONT", "TITL     1"};
  // L2 gets its direction as 1.570796327, a quarter turn in radians, and so runs along +Y. The
  // three lines come before the tail, so the cards under test can name them.
  for (const auto& part : {straight("L1", "0.", "250.", "0.", "400."), straight("L2", "110.", "0.", "1.570796327", "400."),
                           straight("L3", "0.", "300.", "0.", "400.")})
    cards.insert(cards.end(), part.begin(), part.end());
  cards.insert(cards.end(), tail.begin(), tail.end());
  cards.push_back("END");
  return cards;
}

// Appends the parts in the order given. A part may be any container of strings, which lets a
// single card be passed as a vector of one.
template <class... Parts>
std::vector<std::string> join(const Parts&... parts) {
  std::vector<std::string> cards;
  (cards.insert(cards.end(), parts.begin(), parts.end()), ...);
  return cards;
}

bool listed(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
// Counts lines, not occurrences: a line that holds the text twice counts once.
int countOf(const std::vector<std::string>& lines, const std::string& text) {
  return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

class BlockAndTransformationCards : public qxtest::EngineTest {};

TEST_F(BlockAndTransformationCards, EveryBlockStartsWithTheCrossesOfBlockZero) {
  // The position of a CSET card decides its block: C1 to C3 stand before the first BRIG and belong
  // to block 0, while C4 and C5 follow BRIG 00001 and belong to block 1.
  useDeck(deckBytes(
      deck(join(cross("C1", "110.", "0.", "110.", "10."), cross("C2", "200.", "0.", "200.", "10."),
                cross("C3", "300.", "0.", "300.", "10."),
                std::vector<std::string>{trimmedCard({{1, "BRIG "}, {6, "00001"}, {11, "    1"}, {16, "FIRST"}})},
                cross("C4", "50.", "0.", "50.", "10."), cross("C5", "60.", "0.", "60.", "10."),
                std::vector<std::string>{trimmedCard({{1, "BRIG "}, {6, "00002"}, {16, "SECOND"}})}))));
  const RunResult r = run();
  ASSERT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  const qx::BlockTable& b = qx::areas().engine.blockTable;
  EXPECT_EQ(b.blockCount, 2);
  // Block 1 starts with the three crosses of block 0 and adds two, giving 5. Block 2 starts from
  // block 0 again and not from block 1, so it has 3.
  EXPECT_EQ(b.crossCount(0), 3);
  EXPECT_EQ(b.crossCount(1), 5);
  EXPECT_EQ(b.crossCount(2), 3);
  const char* names[] = {"C1", "C2", "C3", "C4", "C5"};
  for (int j = 1; j <= 5; ++j)
    EXPECT_EQ(qx::nameText({b.crossName(1, j, 1), b.crossName(2, j, 1)}), qx::fixcol::padText(names[j - 1], 5));
  for (int j = 1; j <= 3; ++j)
    EXPECT_EQ(qx::nameText({b.crossName(1, j, 2), b.crossName(2, j, 2)}), qx::fixcol::padText(names[j - 1], 5));
  EXPECT_EQ(qx::nameText({b.blockName(1, 1), b.blockName(2, 1)}), "00001");
  // The option stands in columns 11 to 15; the second card leaves them blank, which reads as 0.
  EXPECT_EQ(b.blockOption(1), 1);
  EXPECT_EQ(b.blockOption(2), 0);
  // Two title words hold five characters, so SECOND reads SECON here, while the listing line below
  // shows the title in full.
  EXPECT_EQ(qx::nameText({b.blockTitle(1, 2), b.blockTitle(2, 2)}), "SECON");
  const auto lines = listing();
  EXPECT_TRUE(listed(lines, "ブロック...   00002      SECOND"));
}

TEST_F(BlockAndTransformationCards, OneBlockMoreThanTheLimitFailsTheRun) {
  std::vector<std::string> blocks;
  // The limit comes from smallLimits, where it is 3, so four BRIG cards are written. The names
  // fill their five columns as long as k has one digit.
  const int32_t maxbg = qx::areas().limits.maxbg;
  for (int k = 1; k <= maxbg + 1; ++k) blocks.push_back(trimmedCard({{1, "BRIG "}, {6, "0000" + std::to_string(k)}}));
  useDeck(deckBytes(deck(blocks)));
  const RunResult r = run();
  EXPECT_EQ(r.proc1, -1);
  const auto lines = listing();
  EXPECT_EQ(countOf(lines, "出力範囲選択ブロック数が制限値を超えています。"), 1);
  // The refused card does not move the current block past the end of the tables; it stays at the
  // last one that fits.
  EXPECT_EQ(qx::areas().engine.blockTable.currentBlock, maxbg);

  // With one card less the count equals the limit, which is still accepted.
  blocks.pop_back();
  useDeck(deckBytes(deck(blocks)));
  EXPECT_EQ(run().proc1, 0);
}

// One deck tail and the transformation it must leave. `state` is 1 when a transformation is set
// and 2 when CHAN1 asks for nothing; the next test covers 0, switched off. `mode` is 1 for a
// mirrored system. The angle is in radians.
struct TransformationCase {
  const char* what;
  std::vector<std::string> cards;
  int32_t state;
  int32_t mode;
  double originX, originY, angle;
};

TEST_F(BlockAndTransformationCards, ZchanSetsTheTransformationOfTheBlock) {
  const double pi = std::numbers::pi;
  // The direction point lies 100 above the base point (100, 200), so the new axis points along +Y
  // and the angle is pi / 2.
  const std::string chan1 = trimmedCard({{1, "CHAN1"}, {11, "100."}, {26, "200."}, {41, "100."}, {56, "300."}});
  // Differs from the card above only by the 1 in column 10, which turns mirroring on.
  const std::string chan1Mirrored =
      trimmedCard({{1, "CHAN1"}, {10, "1"}, {11, "100."}, {26, "200."}, {41, "100."}, {56, "300."}});
  // CHANC gives the coordinates that the two points of CHAN1 must have afterwards, so it needs a
  // CHAN1 before it.
  const std::string chanc = trimmedCard({{1, "CHANC"}, {11, "1000."}, {26, "500."}, {41, "1000."}, {56, "600."}});
  const auto crosses = join(cross("C1", "110.", "0.", "110.", "10."), cross("C2", "200.", "0.", "200.", "10."));
  // For CHANC after CHAN1, 100 - (-900) = 1000 and 200 - (-300) = 500. In the mirrored case the
  // origin is (1100, -300): the differences -1000 and 500 turn by pi into 1000 and -500, and
  // mirroring makes the second 500. CHAN2 finds (110, 250) and (200, 250) on L1, hence angle 0.
  // CHAN3 finds (110, 250) and (110, 300) on L2, hence pi / 2.
  const std::vector<TransformationCase> cases = {
      {"CHAN1 by coordinates", {chan1}, 1, 0, 100, 200, pi / 2},
      {"CHAN1 switch 2 reads 0",
       {trimmedCard({{1, "CHAN1"}, {10, "2"}, {11, "100."}, {26, "200."}, {41, "100."}, {56, "300."}})},
       1, 0, 100, 200, pi / 2},
      {"CHAN1 asking nothing", {trimmedCard({{1, "CHAN1"}})}, 2, 0, 0, 0, 0},
      {"CHAN1 switch 1 at zero", {trimmedCard({{1, "CHAN1"}, {10, "1"}})}, 1, 1, 0, 0, 3 * pi / 2},
      // The base point must read (1000, 500) and the direction point (1000, 600).
      {"CHANC after CHAN1", {chan1, chanc}, 1, 0, -900, -300, 0},
      {"CHANC after a mirrored CHAN1", {chan1Mirrored, chanc}, 1, 1, 1100, -300, pi},
      {"CHANC without a direction",
       {chan1, trimmedCard({{1, "CHANC"}, {11, "5."}, {41, "5."}, {56, "0.00000001"}})},
       1, 0, 100, 200, pi / 2},
      {"CHAN2 lines meeting crosses",
       join(crosses,
            std::vector<std::string>{trimmedCard({{1, "CHAN2"}, {6, "L1"}, {11, "C1"}, {16, "L1"}, {21, "C2"}})}),
       1, 0, 110, 250, 0},
      {"CHAN3 crossing lines",
       {trimmedCard({{1, "CHAN3"}, {6, "L2"}, {11, "L1"}, {16, "L3"}, {21, "L2"}, {30, "1"}})},
       1, 1, 110, 250, pi / 2},
  };
  for (const TransformationCase& c : cases) {
    SCOPED_TRACE(c.what);
    useDeck(deckBytes(deck(c.cards)));
    const RunResult r = run();
    ASSERT_EQ(r.proc1, 0);
    // The transformation is read only after the calculation pass has succeeded, since that pass
    // works it out from the lines and crosses.
    ASSERT_EQ(r.proc2, 0);
    const qx::Transformation& z = qx::areas().engine.transformation;
    EXPECT_EQ(z.state, c.state);
    EXPECT_EQ(z.mode, c.mode);
    EXPECT_NEAR(z.originX, c.originX, 1e-5);
    EXPECT_NEAR(z.originY, c.originY, 1e-5);
    // Angles that differ by whole turns are equal here: remainder brings -pi / 2 against 3 pi / 2
    // to 0. The margin also covers the rounded direction of L2, about 2e-10 from pi / 2.
    EXPECT_NEAR(std::remainder(z.angle - c.angle, 2 * pi), 0.0, 1e-8);
  }
}

TEST_F(BlockAndTransformationCards, PointsThatCannotBeFoundSwitchTheTransformationOff) {
  const auto crosses = join(cross("C1", "110.", "0.", "110.", "10."), cross("C2", "200.", "0.", "200.", "10."));
  // In the first deck a usable CHAN1 comes before the failing CHAN3, and the state must still end
  // at 0: the earlier transformation is dropped as well. In the second the base point exists at
  // (110, 250), but L3 at y = 300 and C3 at y = 100 never meet, so the direction is missing.
  const std::vector<std::vector<std::string>> decks = {
      // L1 and L3 are parallel.
      {trimmedCard({{1, "CHAN1"}, {11, "1."}, {41, "2."}}),
       trimmedCard({{1, "CHAN3"}, {6, "L1"}, {11, "L3"}, {16, "L1"}, {21, "L2"}})},
      // L3 runs along the cross C3.
      join(crosses, cross("C3", "0.", "100.", "10.", "100."),
           std::vector<std::string>{trimmedCard({{1, "CHAN2"}, {6, "L1"}, {11, "C1"}, {16, "L3"}, {21, "C3"}})}),
  };
  for (const auto& cards : decks) {
    // The last card of each deck is the one that fails, which makes it a fitting label.
    SCOPED_TRACE(cards.back());
    useDeck(deckBytes(deck(cards)));
    const RunResult r = run();
    ASSERT_EQ(r.proc1, 0);
    // Such a card costs only the transformation; the run itself still succeeds.
    EXPECT_EQ(r.proc2, 0);
    EXPECT_EQ(qx::areas().engine.transformation.state, 0);
    EXPECT_EQ(countOf(listing(), "原点又は方向が求まらないため座標変換データを無視します。"), 1);
  }
}

TEST_F(BlockAndTransformationCards, TraceSixteenFramesTheStep) {
  // Trace digits from column 11.
  std::string dbg = "DBG       " + std::string(50, '0');
  // The digits start at index 10, so digit n stands at 10 + n - 1; for switch 16 that is index 25.
  dbg[10 + 15] = '1';
  useDeck(deckBytes(deck({dbg, trimmedCard({{1, "CHAN1"}, {11, "100."}, {26, "200."}, {41, "100."}, {56, "300."}}),
                          trimmedCard({{1, "CHANC"}, {11, "1."}, {41, "2."}}), trimmedCard({{1, "CHAN1"}}),
                          trimmedCard({{1, "CHAN3"}, {6, "L1"}, {11, "L3"}, {16, "L1"}, {21, "L2"}})})));
  const RunResult r = run();
  ASSERT_EQ(r.proc2, 0);
  const auto lines = listing();
  // One INPUT frame for each of the four cards CHAN1, CHANC, CHAN1 and CHAN3.
  EXPECT_EQ(countOf(lines, "ZCZC  ZCHAN SUB INPUT"), 4);
  // The CHAN3 card whose lines do not cross ends without it.
  EXPECT_EQ(countOf(lines, "ZCZC  ZCHAN SUB OUTPT"), 3);
  EXPECT_TRUE(listed(lines, " **********         100.0000       200.0000         1.5708"));
  EXPECT_EQ(countOf(lines, " **********  "), 2);
}

TEST_F(BlockAndTransformationCards, TransformationCardsEchoAndCheckTheirNames) {
  // Three correct cards come before the faulty CHAN2, and its names ZZ and YY are unknown. All
  // four must be echoed all the same, so a wrong name does not suppress the echo of its own card.
  useDeck(deckBytes(
      deck(join(cross("C1", "110.", "0.", "110.", "10."),
                std::vector<std::string>{
                    trimmedCard({{1, "CHAN1"}, {10, "1"}, {11, "100."}, {26, "200."}, {41, "100."}, {56, "300."}}),
                    trimmedCard({{1, "CHANC"}, {11, "1."}, {26, "2."}, {41, "3."}, {56, "4."}}),
                    trimmedCard({{1, "CHAN3"}, {6, "L1"}, {11, "L2"}, {16, "L1"}, {21, "L3"}, {30, "1"}}),
                    // Two unknown names: one error.
                    trimmedCard({{1, "CHAN2"}, {6, "L1"}, {11, "ZZ"}, {16, "YY"}, {21, "C1"}, {30, "1"}})}))));
  const RunResult r = run();
  // The unknown names fail the card pass, so run() leaves out the calculation pass and the lines
  // below come from reading the cards alone.
  EXPECT_EQ(r.proc1, -1);
  const auto lines = listing();
  EXPECT_TRUE(listed(lines, "0座標変換...   座標系変更     基準点  X1=       100.0000  Y1=       200.0000   "
                            "方向  X2=       100.0000  Y2=       300.0000"));
  EXPECT_TRUE(listed(lines, "                  変換後基準点座標  x1=         1.0000  y1=         2.0000   "
                            "方向  x2=         3.0000  y2=         4.0000"));
  EXPECT_TRUE(listed(lines, "0座標変換...   基準点  ライン L1      ライン L2      方向  ライン L1      ライン L3  "
                            "     系左右変更"));
  EXPECT_TRUE(listed(lines, "0座標変換...   基準点  ライン L1      クロス ZZ      方向  ライン YY      クロス C1  "
                            "    CO-SYS-CHANG"));
  // The check reports once for a card, however many of its names are unknown.
  EXPECT_EQ(countOf(lines, "各ライン名、クロス名を入力して下さい。"), 1);
}

TEST_F(BlockAndTransformationCards, PatternCardsArePassedOverAndTheirGeneratedCardsRead) {
  // The LINI pair for L9 stands between the first PATN group and the next PATN card. It must be
  // read as ordinary cards, while the PATN and PATN1 cards around it have no effect.
  useDeck(deckBytes(
      deck({trimmedCard({{1, "PATN "}, {11, "    2"}, {21, "bridge.ptn"}}),
            trimmedCard({{1, "PATN1"}, {11, "LINE"}, {15, "S"}, {16, "L9"}}), trimmedCard({{1, "PATN1"}}),
            trimmedCard({{1, "LINI "}, {6, "L9"}, {11, "0."}, {26, "0."}, {41, "0."}}),
            trimmedCard({{1, "LINI1"}, {71, "10."}}), trimmedCard({{1, "PATN "}}), trimmedCard({{1, "PATN1"}})})));
  const RunResult r = run();
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(r.proc2, 0);
  // The three lines of deck() and L9.
  EXPECT_EQ(qx::areas().kernel.lines.lineCount, 4);
}

TEST_F(BlockAndTransformationCards, SpareCalculationListsPointsAtLengths) {
  // The 2 in column 10 of YOBI asks for points at given lengths. For S1 the first LINI1 fixes the
  // direction towards (150, 200) and the next one asks for length 25. K1 has a clothoid parameter
  // of 50 and a length of 30, with points wanted at 10 and 20; K0 has no parameter.
  useDeck(deckBytes({"CONT", "TITL     1", trimmedCard({{1, "YOBI "}, {10, "2"}}),
                     trimmedCard({{1, "LINI "}, {6, "S1"}, {11, "100."}, {26, "200."}, {41, "0."}}),
                     trimmedCard({{1, "LINI1"}, {11, "150."}, {26, "200."}}), trimmedCard({{1, "LINI1"}, {11, "25."}}),
                     trimmedCard({{1, "LINI "}, {6, "K1"}, {11, "0"}, {26, "0"}}),
                     trimmedCard({{1, "LINI1"}, {11, "0"}, {26, "0"}, {61, "50."}, {71, "30."}}),
                     trimmedCard({{1, "LINI1"}, {11, "10."}}), trimmedCard({{1, "LINI1"}, {11, "20."}}),
                     trimmedCard({{1, "LINI "}, {6, "K0"}, {11, "0"}, {26, "0"}}),
                     trimmedCard({{1, "LINI1"}, {11, "0"}, {26, "0"}, {71, "30."}}),
                     trimmedCard({{1, "LINI1"}, {11, "10."}}), "END"}));
  const RunResult r = run();
  ASSERT_EQ(r.proc1, 0);
  // A YOBI switch other than 0 makes run() stop after the card pass, so SYOBI has to be called
  // here.
  EXPECT_FALSE(r.proc2Ran);
  qx::SYOBI();
  const auto lines = listing();
  const auto at = std::find(lines.begin(), lines.end(), "0 S1");
  ASSERT_NE(at, lines.end());
  // S1 runs along +X from (100, 200), so 25 m gives (125, 200). For K1 at 10 m the clothoid series
  // gives x = 10 - 10^5 / (40 * 50^4) = 9.9996 and y close to 10^3 / (6 * 50^2) = 0.0667. K0 gets
  // its heading but no points.
  const std::vector<std::string> expected = {
      "0 S1",
      "                    25.0000000                        125.0000000         200.0000000",
      "0 K1",
      "                    10.0000000                          9.9996000           0.0666648",
      "                    20.0000000                         19.9872038           0.5330896",
      "0 K0",
  };
  // The comparison runs to the end of the listing, so nothing may follow the heading of K0.
  EXPECT_EQ(std::vector<std::string>(at, lines.end()), expected);
  EXPECT_TRUE(listed(lines, "          ++++++++++  YOBI-KEISAN (YOSO-JYO NI LENGTH OATAETA TEN-ZAHYO)"));
  // S1 keeps its first element; the clothoid tables K1 and K0 have no
  // geometry and keep none, so that the plan and the DXF after the run do
  // not walk their card values (K1's 30 m) as an element.
  EXPECT_EQ(qx::areas().kernel.lines.elementCount(1), 1);
  for (int32_t line = 2; line <= 3; ++line) EXPECT_EQ(qx::areas().kernel.lines.elementCount(line), 0);
}

TEST_F(BlockAndTransformationCards, SpareCalculationListsLengthsOfPointsOrNothing) {
  // The same deck with another YOBI switch: 1 asks for the length at a given point, 3 lists
  // nothing.
  const auto cards = [](const char* yobi) {
    return deckBytes({"CONT", "TITL     1", trimmedCard({{1, "YOBI "}, {10, yobi}}),
                      trimmedCard({{1, "LINI "}, {6, "S1"}, {11, "100."}, {26, "200."}, {41, "0."}}),
                      trimmedCard({{1, "LINI1"}, {11, "150."}, {26, "200."}}),
                      trimmedCard({{1, "LINI1"}, {11, "130."}, {26, "205."}}), "END"});
  };
  useDeck(cards("1"));
  ASSERT_EQ(run().proc1, 0);
  qx::SYOBI();
  auto lines = listing();
  auto at = std::find(lines.begin(), lines.end(), "0 S1");
  ASSERT_NE(at, lines.end());
  // Makes sure that a line follows the heading before at[1] reads it.
  ASSERT_NE(at + 1, lines.end());
  // The point (130, 205) is projected onto S1: its foot is (130, 200), 30 m from the start at
  // (100, 200).
  EXPECT_EQ(at[1], "          1        130.00000000   205.00000000    30.00000000   130.00000000   200.00000000"
                   "     0.00000000");

  useDeck(cards("3"));
  ASSERT_EQ(run().proc1, 0);
  // Taken after the run, because the card pass writes to the listing too; only lines added by
  // SYOBI would change the count.
  const std::size_t before = listing().size();
  qx::SYOBI();
  EXPECT_EQ(listing().size(), before);
}

}  // namespace
