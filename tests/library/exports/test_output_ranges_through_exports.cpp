// The output-range exports on a store of lines and crosses: the cards they
// write, what they read back, the merge of the per-name table values and
// what they refuse. The recalculation stands in as succeeding here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "export_records.h"
#include "qx420.h"
#include "steps/result_records.h"
#include "store/data_areas.h"
#include "store/data_file.h"
#include "store/store_fixture.h"

namespace {

using qxtest::name5;

std::string names(const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& n : list) text += name5(n);
  return text;
}

// Lines L1 to L16, crosses C1 and C2.
std::vector<std::string> baseCards() {
  std::vector<std::string> cards = {"CONT", "TITL     1"};
  for (int k = 1; k <= 16; ++k) cards.push_back("LINI L" + std::to_string(k));
  cards.push_back("CSET C1      1                L1");
  cards.push_back("CSET C2      1                L1");
  return cards;
}

class OutputRangeExports : public qxtest::StoreTest {
 protected:
  void load(std::vector<std::string> extra) {
    std::vector<std::string> cards = baseCards();
    cards.insert(cards.end(), extra.begin(), extra.end());
    cards.push_back("END");
    loadStore(cards);
  }
  // The output-range cards of the store, in store order.
  static std::vector<std::string> rangeCards() {
    std::vector<std::string> found;
    for (const std::string& c : storeCards()) {
      const std::string tag = c.substr(0, 4);
      if (tag == "LPRT" || tag == "CPRT" || tag == "XPRT" || tag[0] == '@' || tag == "$LPR") found.push_back(c);
    }
    return found;
  }
  // What GETLPRT gives, from buffers of the line limit's room.
  struct LineSelection {
    std::string names = std::string(5 * 100, 'x');
    std::string titles = std::string(32 * 100, 'x');
    std::vector<int32_t> switches = std::vector<int32_t>(100, -1);
    int32_t count = 7;
    int32_t result = 0;
  };
  static LineSelection getLines() {
    LineSelection s;
    s.result = GETLPRT(s.names.data(), s.titles.data(), s.switches.data(), &s.count);
    return s;
  }
  static int32_t putLines(const std::vector<std::string>& list, std::string titles = "") {
    const std::string n = names(list);
    titles.resize(32 * list.size(), ' ');
    std::vector<int32_t> switches(list.size(), 0);
    const int32_t count = int32_t(list.size());
    return PUTLPRT(n.data(), titles.data(), switches.data(), &count);
  }
};

TEST_F(OutputRangeExports, SixteenNamesOnTwoCards) {
  load({});
  std::vector<std::string> list;
  for (int k = 1; k <= 16; ++k) list.push_back("L" + std::to_string(k));
  ASSERT_EQ(putLines(list), 0);
  const std::vector<std::string> expected = {
      "LPRT L1   L2   L3   L4   L5   L6   L7   L8   L9   L10  L11  L12  L13  L14  L15",
      "LPRT L16",
      // New names: second table values numbered in list order.
      "@LTB2    1    2    3    4    5    6    7    8    9   10   11   12   13   14   15",
      "@LTB2   16",
  };
  EXPECT_EQ(rangeCards(), expected);

  const LineSelection got = getLines();
  ASSERT_EQ(got.result, 0);
  EXPECT_EQ(got.count, 16);
  EXPECT_EQ(got.names.substr(75, 5), "L16  ");
  EXPECT_EQ(got.switches[15], 0);
}

TEST_F(OutputRangeExports, TitleEqualToItsNameIsNotWritten) {
  load({});
  std::string titles = std::string("L1") + std::string(30, ' ') + "Second line" + std::string(21, ' ');
  ASSERT_EQ(putLines({"L1", "L2"}, titles), 0);
  const std::vector<std::string> expected = {"LPRT L1   L2", "@LTB2    1    2", "LPRTNL2   Second line"};
  EXPECT_EQ(rangeCards(), expected);
  const LineSelection got = getLines();
  ASSERT_EQ(got.result, 0);
  EXPECT_EQ(got.titles.substr(0, 32), std::string(32, ' '));
  EXPECT_EQ(got.titles.substr(32, 11), "Second line");
}

TEST_F(OutputRangeExports, OneSelectionPerSide) {
  load({"CPRT C1   C2"});
  const std::string points = names({"L3"});
  const std::string titles(32, ' ');
  const int32_t switches[1] = {0};
  const int32_t one = 1;
  ASSERT_EQ(PUTXPRT(points.data(), titles.data(), switches, &one), 0);
  EXPECT_EQ(rangeCards(), (std::vector<std::string>{"XPRT L3", "@XTB2    1"}));
  const std::string crosses = names({"C2"});
  ASSERT_EQ(PUTCPRT(crosses.data(), titles.data(), &one), 0);
  EXPECT_EQ(rangeCards(), (std::vector<std::string>{"CPRT C2", "@CTB2    1"}));
  ASSERT_EQ(putLines({"L1"}), 0);
  // The line side is another side: the cross selection stays.
  const std::vector<std::string> expected = {"@CTB2    1", "@LTB2    1", "CPRT C2", "LPRT L1"};
  std::vector<std::string> cards = rangeCards();
  std::sort(cards.begin(), cards.end());
  EXPECT_EQ(cards, expected);
}

// A selection stored again, changed or not, stands where the stored one
// stood (every store of the job's tables rewrites it): the data set's cards
// keep their order. One given back as it stands stores nothing at all.
TEST_F(OutputRangeExports, AStoredSelectionIsWrittenWhereItStands) {
  load({"LPRT L1   L2", "@LTB1    3    2", "@LTB2    1    2", "CPRT C1   C2", "@CTB2    1    2"});
  const std::vector<std::string> asLoaded = storeCards();
  ASSERT_EQ(asLoaded.back(), "END");
  ASSERT_EQ(putLines({"L1", "L2"}), 0);
  EXPECT_EQ(storeCards(), asLoaded);
  std::vector<std::string> before = asLoaded;
  before.pop_back();  // a store ends the data set without its END card
  ASSERT_EQ(putLines({"L2", "L1", "L5"}), 0);
  std::vector<std::string> expected = before;
  const auto at = std::find(expected.begin(), expected.end(), "LPRT L1   L2");
  ASSERT_NE(at, expected.end());
  *at = "LPRT L2   L1   L5";
  at[1] = "@LTB1    2    3    1";
  at[2] = "@LTB2    3    1    2";
  EXPECT_EQ(storeCards(), expected);
}

// Stored: L1 (table 2 value 1), L2 (3), L3 (5). New list L3, L1, L9, L2: L9
// follows L1 and takes its value; renumbered by value, equal values in list order.
TEST_F(OutputRangeExports, MergeKeepsEachNamesTableValues) {
  load({"LPRT L1   L2   L3", "@LTB1    4    5    6", "@LTB2    1    3    5"});
  ASSERT_EQ(putLines({"L3", "L1", "L9", "L2"}), 0);
  const std::vector<std::string> expected = {
      "LPRT L3   L1   L9   L2",
      "@LTB1    6    4    1    5",
      "@LTB2    4    1    2    3",
  };
  EXPECT_EQ(rangeCards(), expected);
}

TEST_F(OutputRangeExports, ReferenceLinesAndMissingSelections) {
  load({});
  char line[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(GETLPRTW(line), 0);
  EXPECT_EQ(std::string(line, 5), "     ");
  const LineSelection none = getLines();
  EXPECT_EQ(none.result, -1);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.names[0], 'x');

  ASSERT_EQ(putLines({"L1", "L2"}), 0);
  ASSERT_EQ(PUTLPRTW(name5("L2").c_str()), 0);
  EXPECT_EQ(rangeCards(), (std::vector<std::string>{"LPRT L1   L2", "LPRTWL2", "@LTB2    1    2"}));
  EXPECT_EQ(GETLPRTW(line), 0);
  EXPECT_EQ(std::string(line, 5), "L2   ");
  EXPECT_EQ(PUTXPRTW(name5("L4").c_str()), 0);
  EXPECT_EQ(GETXPRTW(line), 0);
  EXPECT_EQ(std::string(line, 5), "L4   ");
}

TEST_F(OutputRangeExports, CountsBeyondTheRoomAreRefused) {
  load({});
  const std::string many(5 * 301, ' ');
  const std::string titles(32 * 301, ' ');
  std::vector<int32_t> switches(301, 0);
  const int32_t lines = 101, crosses = 301, negative = -1;
  EXPECT_EQ(PUTLPRT(many.data(), titles.data(), switches.data(), &lines), -1);
  EXPECT_EQ(PUTXPRT(many.data(), titles.data(), switches.data(), &lines), -1);
  EXPECT_EQ(PUTCPRT(many.data(), titles.data(), &crosses), -1);
  EXPECT_EQ(PUTCPRT(many.data(), titles.data(), &negative), -1);
  EXPECT_TRUE(rangeCards().empty());
}

TEST_F(OutputRangeExports, BridgeLengthModeUsesItsLineLists) {
  load({"STAL L1", "$LPR1L1   L2"});
  qx::areas().frame.programMode = 2;
  const LineSelection got = getLines();
  ASSERT_EQ(got.result, 0);
  EXPECT_EQ(got.count, 2);
  EXPECT_EQ(got.names.substr(0, 10), "L1   L2   ");
  EXPECT_EQ(got.switches[0], 0);
  EXPECT_EQ(got.titles.substr(0, 32), std::string(32, ' '));
  qx::areas().frame.programMode = 1;
}

// The bridge-length program's card pass takes no table cards: its two line
// lists are written without them, a repeated name kept.
TEST_F(OutputRangeExports, BridgeLengthListsCarryNoTables) {
  load({"STAL L1", "STAL L3"});
  struct BridgeLengthMode {
    BridgeLengthMode() { qx::areas().frame.programMode = 2; }
    ~BridgeLengthMode() { qx::areas().frame.programMode = 1; }
  } mode;
  ASSERT_EQ(putLines({"L1", "L2", "L1", "L4"}), 0);
  const std::string crosses = names({"L3", "L5", "L3"}), titles(3 * 32, ' ');
  const int32_t three = 3;
  ASSERT_EQ(PUTCPRT(crosses.data(), titles.data(), &three), 0);
  EXPECT_EQ(rangeCards(), (std::vector<std::string>{"$LPR1L1   L2   L1   L4", "$LPR2L3   L5   L3"}));
  // Written again in another order: still no table cards.
  ASSERT_EQ(putLines({"L1", "L4", "L2"}), 0);
  EXPECT_EQ(rangeCards(), (std::vector<std::string>{"$LPR1L1   L4   L2", "$LPR2L3   L5   L3"}));
  const LineSelection got = getLines();
  EXPECT_EQ(got.count, 3);
  EXPECT_EQ(got.names.substr(0, 15), "L1   L4   L2   ");
}

}  // namespace

namespace {

// The test road through the exports: a new cross selection, then the result
// records of CALCCOORDINATE follow it.
class OutputRangesOfTheRoad : public qxtest::StoreTest {};

TEST_F(OutputRangesOfTheRoad, NewCrossSelectionIsCalculated) {
  useEngine();
  ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/results_road.qxa").c_str()), 0);
  const std::string crosses = names({"C350", "C150"});
  const std::string titles(64, ' ');
  const int32_t two = 2;
  ASSERT_EQ(PUTCPRT(crosses.data(), titles.data(), &two), 0);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  // GR x C150 is record (3 - 1) x 2 + 2.
  double reals[10] = {};
  int32_t node = 0, divisions = 0, error = 0;
  qx::RESRED(0, 3, 2, 3, 2, reals, node, divisions, error);
  EXPECT_EQ(error, 0);
  EXPECT_NEAR(reals[0], 150.178915, 1e-5);
  EXPECT_NEAR(reals[2], -2.568878, 1e-5);
}

}  // namespace
