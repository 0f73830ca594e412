// The pier steps on a straight road: CL along y = 0 from x = 0 to 200 with
// L1 5 m to its left, mathematical axes. The piers are tied to the crosses
// P1 ... of the block by PRIN1/PRIN2 and read back from the result records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "steps/result_records.h"
#include "store/store_fixture.h"
#include "support/cards.h"
#include "support/listing.h"

namespace {

using qxtest::card;

// Builds a whole deck: the road, the caller's pier cards, then the ties. For each k up to `tied`,
// the same five-column field of PRIN1 and PRIN2 holds the pier number and the cross name: k = 2
// adds "    2" and "P2   ". `tied` is also the number of print crosses, so record() must be given
// the same value.
std::vector<std::string> pierRoad(const std::vector<std::string>& piers, int tied = 3) {
  std::vector<std::string> deck = {
      "CONT QUIMBLEX", "TITL     1PIERS",
      card({{1, "LINI "}, {6, "CL"}, {11, "0."}, {26, "0."}, {41, "0."}}), card({{1, "LINI1"}, {71, "200."}}),
      card({{1, "LINI "}, {6, "L1"}, {11, "0."}, {26, "5."}, {41, "0."}}), card({{1, "LINI1"}, {71, "200."}}),
      "STAL CL       0    0        0.  100    0"};
  deck.insert(deck.end(), piers.begin(), piers.end());
  // "CPRT " carries a blank because the tag fills five columns; the names start in column 6 on all
  // three cards.
  std::string numbers = "PRIN1", names = "PRIN2", selected = "CPRT ";
  for (int k = 1; k <= tied; ++k) {
    const std::string n = std::to_string(k), name = "P" + n;
    numbers += std::string(5 - n.size(), ' ') + n;
    names += name + std::string(5 - name.size(), ' ');
    selected += name + std::string(5 - name.size(), ' ');
  }
  // LPRT puts CL before L1, which gives the line indices 1 and 2 that record() takes.
  deck.insert(deck.end(), {numbers, names, "LPRT CL   L1", selected, "END"});
  return deck;
}

// The start columns are worked out from the text lengths so that both fields end in a fixed
// column. For "3" and "20." the count stands in column 12 and the span in columns 18 to 20.
std::string pier1(const std::string& count, const std::string& span) {
  return card({{1, "PIER1"}, {6, "CL"}, {11 + 2 - int(count.size()), count}, {21 - int(span.size()), span}});
}

// PIER3: type, pier, base pier, line, value 1.
std::string pier3(int type, int pier, int base, const std::string& line, const std::string& value) {
  // Right-aligns a number in five columns; it must not be longer than that.
  auto i5 = [](int v) { const std::string s = std::to_string(v); return std::string(5 - s.size(), ' ') + s; };
  return "PIER3" + i5(type) + i5(pier) + i5(base) + line + std::string(5 - line.size(), ' ') +
         std::string(10 - value.size(), ' ') + value;
}

class PierSteps : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
  }
  // Record of print line i (CL 1, L1 2) at print cross k.
  static qx::ResultRecord record(int32_t i, int32_t k, int32_t crosses) {
    // Records run line by line with the crosses of one line together: with three crosses, L1 at
    // cross 2 is (2 - 1) * 3 + 2 = 5. For CL the first term is zero, so the cross count matters
    // only from the second line on.
    qx::ResultRecord r;
    EXPECT_TRUE(qx::readResultRecord((i - 1) * crosses + k, r));
    return r;
  }
  static bool listed(const std::string& text) {
    for (const std::string& line : qxtest::listingLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(PierSteps, SpansPlacePiersAlongTheLineAtRightAngles) {
  // One card places three piers, each 20 m beyond the last and the first 20 m from the start of
  // CL: x = 20, 40 and 60. Most of the tests below correct these three.
  loadStore(pierRoad({pier1("3", "20.")}));
  ASSERT_EQ(CALCCOORDINATE(), 0);
  for (int k = 1; k <= 3; ++k) {
    const qx::ResultRecord onCL = record(1, k, 3);
    EXPECT_NEAR(onCL.x, 20.0 * k, 1e-9) << k;
    EXPECT_NEAR(onCL.y, 0.0, 1e-9) << k;
  }
  // The pier stands at right angles to CL, so it meets L1 at the same x = 40, 5 m to the left.
  const qx::ResultRecord onL1 = record(2, 2, 3);
  EXPECT_NEAR(onL1.x, 40.0, 1e-9);
  EXPECT_NEAR(onL1.y, 5.0, 1e-9);
}

struct PierCase {
  const char* what;
  std::vector<std::string> cards;
  int tied;
  int pier;      // the pier (= print cross) looked at
  double x, y;   // its crossing with CL
};

TEST_F(PierSteps, PlacementsAndCorrections) {
  // The expected x follows from piers at 20, 40 and 60: type 1 gives 40 + 10 = 50, type 5 gives 20
  // + 35 = 55 and 60 - 5 = 55, type 7 gives 20 + 25 = 45 and 60 - 12.5 = 47.5.
  const PierCase cases[] = {
      {"a second card on the same line continues", {pier1("3", "20."), pier1("1", "20.")}, 4, 4, 80.0, 0.0},
      {"type 1 moves the base pier to its right", {pier1("3", "20."), pier3(1, 2, 2, "", "10.")}, 3, 2, 50.0, 0.0},
      {"type 5 measures along the line from the base pier", {pier1("3", "20."), pier3(5, 3, 1, "CL", "35.")}, 3, 3,
       55.0, 0.0},
      {"type 5 adds a pier", {pier1("3", "20."), pier3(5, 4, 3, "CL", "-5.")}, 4, 4, 55.0, 0.0},
      {"type 7 on a straight is the exact distance", {pier1("3", "20."), pier3(7, 3, 1, "CL", "25.")}, 3, 3, 45.0,
       0.0},
      {"type 7 backwards", {pier1("3", "20."), pier3(7, 1, 3, "CL", "-12.5")}, 3, 1, 47.5, 0.0},
      {"PIER2 by one point: the foot on the line",
       {card({{1, "PIER2"}, {6, "CL"}, {11, "33."}, {26, "7."}})}, 1, 1, 33.0, 0.0},
      {"PIER2 by two points: the crossing with the line",
       {card({{1, "PIER2"}, {6, "CL"}, {11, "10."}, {26, "-10."}, {41, "30."}, {56, "10."}})}, 1, 1, 20.0, 0.0},
      {"PIER at a station", {card({{1, "PIER "}, {6, "CL"}, {15, "0"}, {22, "75."}})}, 1, 1, 75.0, 0.0},
  };
  for (const PierCase& c : cases) {
    SCOPED_TRACE(c.what);
    loadStore(pierRoad(c.cards, c.tied));
    ASSERT_EQ(CALCCOORDINATE(), 0);
    const qx::ResultRecord r = record(1, c.pier, c.tied);
    EXPECT_NEAR(r.x, c.x, 1e-7);
    EXPECT_NEAR(r.y, c.y, 1e-7);
  }
}

TEST_F(PierSteps, TwoPointsGiveTheDirectionOfThePier) {
  // Through (10, -10) and (30, 10): 45 degrees, so L1 is met 5 m further on.
  loadStore(pierRoad({card({{1, "PIER2"}, {6, "CL"}, {11, "10."}, {26, "-10."}, {41, "30."}, {56, "10."}})}, 1));
  ASSERT_EQ(CALCCOORDINATE(), 0);
  // The pier crosses CL at x = 20 and rises one for one, so at y = 5 it is at x = 25; a pier at
  // right angles would give 20.
  EXPECT_NEAR(record(2, 1, 1).x, 25.0, 1e-7);
  EXPECT_NEAR(record(2, 1, 1).y, 5.0, 1e-7);
}

TEST_F(PierSteps, EqualLengthsOfTypeFourZeroThePierWithTheErrorLine) {
  loadStore(pierRoad({pier1("3", "20."), pier3(4, 2, 2, "CL", "90.")}));
  // Only the listing line is checked here, not the return value.
  CALCCOORDINATE();
  EXPECT_TRUE(listed("0********** ピアの設定データ(PIER3) エラー    4    2    2CL             90.0000  (WORK DATA ---> 0.0)"));
}

TEST_F(PierSteps, AChordThatCannotBeReachedLeavesThePier) {
  // 500 m from pier 1 on a line of 200 m: the point leaves the line.
  loadStore(pierRoad({pier1("3", "20."), pier3(7, 3, 1, "CL", "500.")}));
  // A refused correction does not fail the run: the result stays 0 and pier 3 keeps its place at
  // 60.
  ASSERT_EQ(CALCCOORDINATE(), 0);
  EXPECT_NEAR(record(1, 3, 3).x, 60.0, 1e-9);
  EXPECT_TRUE(listed("0********** ピアの設定データ(PIER3) エラー    7    3    1CL            500.0000"));
  // The WORK DATA ending belongs to the error line of a zeroed pier, so its absence tells the two
  // outcomes apart.
  EXPECT_FALSE(listed("500.0000  (WORK DATA"));
}

TEST_F(PierSteps, APierNumberBeyondThePlacedPiersIsListedAndSkipped) {
  loadStore(pierRoad({pier1("3", "20."), pier3(1, 9, 0, "", "10.")}));
  ASSERT_EQ(CALCCOORDINATE(), 0);
  EXPECT_TRUE(listed("0********** ピアの設定データ(PIER3) エラー    1    9    0               10.0000"));
  EXPECT_NEAR(record(1, 3, 3).x, 60.0, 1e-9);
}

TEST_F(PierSteps, ABlockTiesItsCrossToAPierOfTheBasicBlock) {
  std::vector<std::string> deck = pierRoad({pier1("3", "20.")});
  // pierRoad closes the deck with END; the block's cards have to come before it, so it is taken
  // off and added again behind them.
  deck.pop_back();  // END
  deck.insert(deck.end(), {"BRIG B1", "PRIN1    2", "PRIN2Q2", "LPRT CL   L1", "CPRT Q2", "END"});
  loadStore(deck);
  ASSERT_EQ(USEBRIG("B1   "), 0);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const qx::BlockTable& b = qx::areas().engine.blockTable;
  ASSERT_EQ(b.blockCount, 1);
  qx::ResultRecord r;
  // The block has two lines and one cross, so L1 at Q2 is its second record, counted from the
  // block's own offset.
  ASSERT_TRUE(qx::readResultRecord(b.resultRecordOffset(1) + 2, r));  // L1 at Q2
  EXPECT_NEAR(r.x, 40.0, 1e-9);
  EXPECT_NEAR(r.y, 5.0, 1e-9);
}

TEST_F(PierSteps, TracesOfTheDebugSwitches) {
  // Type 1 with a shift of 0 puts pier 2 on its base pier 1. The PIER trace therefore still shows
  // 40, and the PIER3 output trace shows 20.
  std::vector<std::string> deck = pierRoad({card({{1, "PIER "}, {6, "CL"}, {15, "0"}, {22, "20."}, {30, "0"}, {37, "40."}}), pier3(1, 2, 1, "", "0.")}, 2);
  // Index 2 is the place after CONT and TITL; the second run overwrites the same card. This one
  // sets switch 9 alone, the later one switches 9 and 10.
  deck.insert(deck.begin() + 2, "DBG       000000001");
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  EXPECT_TRUE(listed(" PIER DATA     1    1    1        20.0000         0.0000         1.5708"));
  EXPECT_TRUE(listed(" PIER DATA     2    1    1        40.0000         0.0000         1.5708"));
  EXPECT_FALSE(listed("PIER3 SUB INPUT"));

  deck[2] = "DBG       0000000011";
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::string pis = [] { std::string s; for (int k = 0; k < 45; ++k) s += "PI"; return s; }();
  EXPECT_TRUE(listed(pis + "  PIER3 SUB INPUT"));
  EXPECT_TRUE(listed(pis.substr(0, 30) + "  PIER3-DATA I      1    2    1    0         0.0000"));
  EXPECT_TRUE(listed(pis.substr(0, 30) + "  PIER3-DATA O      2        20.0000         0.0000         1.5708"));
  EXPECT_TRUE(listed(pis + "  PIER3 SUB OUTPT"));
}

}  // namespace
