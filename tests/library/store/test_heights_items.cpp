// The heights working set against the record store: loading the heights
// item card by card (position rules, limits, group list and names), storing
// it back (card order, pruning of unused vertical lines, deleting the item),
// and the refusals of the single-item and record routines. Every
// recalculation succeeds here; the calculated heights are tested through the
// exports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/frame_state.h"
#include "store/cross_section_groups.h"
#include "store/data_areas.h"
#include "store/heights_items.h"
#include "store/vertical_lines.h"
#include "store_fixture.h"
#include "support/cards.h"

namespace {

using qxtest::StoreTest;

using qxtest::card;

// Lines A to F, station definitions of A, B and C, then the given cards and END.
std::vector<std::string> store(const std::vector<std::string>& heights) {
  // Every vertical line and segment edge in the tests names one of these lines, except where a
  // test wants an unknown name such as Z. The heights cards must go in before END, so the helper
  // adds END last and callers leave it out.
  std::vector<std::string> cards = {"CONT",   "LINI A", "LINI B", "LINI C", "LINI D",
                                    "LINI E", "LINI F", "STAL A", "STAL B", "STAL C"};
  cards.insert(cards.end(), heights.begin(), heights.end());
  cards.push_back("END");
  return cards;
}

// An integer right-aligned to end in a column.
std::pair<int, std::string> endingAt(int column, int value) {
  // The text is placed by its last column: 11 ending at column 40 has two characters and so starts
  // at 40 - 2 + 1 = 39. A minus sign counts as a character too.
  const std::string text = std::to_string(value);
  return {column - int(text.size()) + 1, text};
}

// Builds one segment card. The names start at columns 6 and 16, the vertical line numbers end at
// 15 and 25 and the group number ends at 40, so cgrd("A", 1, "B", 0, 2) gives "CGRD A        1B
// 0         0    2". A vertical line number of 0 means that this edge refers to none.
std::string cgrd(const char* left, int leftV, const char* right, int rightV, int group) {
  return card({{1, "CGRD "}, {6, left}, endingAt(15, leftV), {16, right}, endingAt(25, rightV), {35, "0"},
               endingAt(40, group)});
}

// Expected cards built with card() are compared with stored cards as whole strings, so trailing
// blanks have to go first. An all-blank text gives an empty one: find_last_not_of returns npos,
// and npos + 1 wraps to 0.
std::string trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// Returns a reference to the live working set, not a copy, so a test can read what a load left
// there and also edit it before a store.
qx::VgcgWorkArea& heights() { return qx::areas().heights; }

// The heights cards of the current generation.
std::vector<std::string> heightsCards(const std::vector<std::string>& cards) {
  // Keeps the order of the cards, because several tests check positions in the result. The match
  // is on the first four characters, so row, correction, curb and name cards are kept together
  // with the VGRD and CGRD cards they follow.
  std::vector<std::string> out;
  for (const std::string& c : cards)
    if (c.rfind("VGRD", 0) == 0 || c.rfind("CGRD", 0) == 0) out.push_back(c);
  return out;
}

// Base of the fixtures for groups below; it adds access to the message texts, which the tests
// compare as complete lists.
class HeightsItems : public StoreTest {
 protected:
  // Lists the texts of the recorded boxes, oldest first. Comparing the whole list proves that a
  // refusal shows exactly one message and a success shows none, which is why loops clear boxes_
  // before each case.
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& box : boxes_.shown()) t.push_back(box.utf8());
    return t;
  }
};

// One set of heights cards and the outcome of loading it. A message means that the load must
// return -1 and show just that text.
struct LoadCase {
  const char* what;
  std::vector<std::string> cards;
  const char* message;  // nullptr: loaded
};

// The first set shows an order that the loader takes: VGRD and its rows, VGRD2, VGRD3 and its
// rows, then CGRD with CGRD1, left curbs, right curbs and the name card. The sets after it break
// one rule each, about position, vertical line number or limit.
TEST_F(HeightsItems, LoadRefusesCardsOutOfPlaceOrBeyondTheLimits) {
  std::vector<std::string> elevenLines;
  // Repeating the name A is enough here, as the limit counts VGRD cards and not different names.
  // Eleven is one more than maxvg, which is 10 in these tests.
  for (int i = 0; i < 11; ++i) elevenLines.push_back("VGRD A");
  std::vector<std::string> tooManyRows = {"VGRD A"};
  for (int i = 0; i < 31; ++i) tooManyRows.push_back("VGRD1");
  const std::vector<LoadCase> cases = {
      {"a whole set", {"VGRD A", "VGRD1", "VGRD2    1", "VGRD3    1B    C", "VGRD4", cgrd("A", 1, "B", 0, 2),
                       "CGRD1", "CGRDLC", "CGRDRD", "CGRDN    2"}, nullptr},
      {"a right curb right after CGRD", {"VGRD A", "VGRD1", cgrd("A", 1, "B", 0, 1), "CGRDRC"},
       "CGRDRレコードの位置が不正です。"},
      {"a left curb after a right one", {"VGRD A", "VGRD1", cgrd("A", 1, "B", 0, 1), "CGRD1", "CGRDRC", "CGRDLD"},
       "CGRDLレコードの位置が不正です。"},
      {"a grade point after a correction card", {"VGRD A", "VGRD2    1", "VGRD1"}, "VGRD1レコードの位置が不正です。"},
      {"a correction row without VGRD3", {"VGRD A", "VGRD1", "VGRD4"}, "VGRD4レコードの位置が不正です。"},
      {"a slope row without CGRD", {"VGRD A", "VGRD1", "CGRDN    1", "CGRD1"}, "CGRD1レコードの位置が不正です。"},
      {"VGRD2 of a vertical line that does not exist", {"VGRD A", "VGRD2    2"}, "VGRD2レコードの縦断番号が不正です。"},
      {"VGRD3 of a vertical line that does not exist", {"VGRD A", "VGRD3    3B    C"},
       "VGRD3レコードの縦断番号が不正です。"},
      {"more vertical lines than maxvg", elevenLines, "VGRDレコードが多すぎます。"},
      {"more profile rows than maxv1", tooManyRows, "VGRD1レコードが多すぎます。"},
      {"a group number beyond maxgr", {"VGRD A", cgrd("A", 1, "B", 0, 11)},
       "CGRDレコードのグループ番号が大きすぎます。"},
      {"a name card beyond maxgr", {"VGRD A", card({{1, "CGRDN"}, {9, "11"}})},
       "CGRDNレコードのグループ番号が大きすぎます。"},
  };
  for (const LoadCase& c : cases) {
    boxes_.clear();
    loadStore(store(c.cards));
    EXPECT_EQ(qx::GETALLVGCG(), c.message ? -1 : 0) << c.what;
    // An exact comparison: a loader that went on after the first bad card and reported a second
    // one would fail here, even with the right return value.
    EXPECT_EQ(texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.what;
  }
}

// A card with nothing after its type still counts as a row, and its blank fields read as 0. This
// matters for pruning, where a line with one row of zeros is not an empty line.
TEST_F(HeightsItems, BareRowCardsComeBackAsZeroRows) {
  loadStore(store({"VGRD A", "VGRD1", cgrd("A", 1, "B", 0, 1), "CGRD1"}));
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  EXPECT_EQ(heights().verticalLineCount, 1);
  EXPECT_EQ(heights().profileRowCount(1), 1);
  EXPECT_EQ(heights().profileHeight(1, 1), 0.0);
  EXPECT_EQ(heights().segmentCount(1), 1);
  EXPECT_EQ(heights().varyingRowCount(1, 1), 1);
  // Group 0 on a card is group 1.
  loadStore(store({"VGRD A", "VGRD1", cgrd("A", 1, "B", 0, 0), "CGRD1"}));
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  EXPECT_EQ(heights().groupList(1), 1);
}

// The list follows the first appearance of each group in the cards, not its number, so group 2
// comes before group 1. The working set is indexed from 1.
TEST_F(HeightsItems, GroupListNamesAndCardOrder) {
  // Group 2 in three segments, then group 1, then group 2 again: group 2 is
  // listed once, named by its card, and written together.
  loadStore(store({"VGRD A", "VGRD1", cgrd("A", 1, "B", 0, 2), "CGRD1", cgrd("B", 0, "C", 0, 2), "CGRD1",
                   cgrd("D", 0, "E", 1, 1), "CGRD1", cgrd("C", 0, "D", 0, 2), "CGRD1",
                   card({{1, "CGRDN"}, {10, "2"}, {11, "ROAD"}, {80, "7"}})}));
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  ASSERT_EQ(heights().groupListCount, 2);
  EXPECT_EQ(heights().groupList(1), 2);
  EXPECT_EQ(heights().groupList(2), 1);
  // The segments A-B, B-C and C-D are gathered under group 2 although a card of group 1 stands
  // between the last two.
  EXPECT_EQ(heights().segmentCount(2), 3);
  // Names are blank-padded to 32 characters: 4 for ROAD and 28 blanks. The name card holds the
  // group number up to column 10, the name from column 11 and the trailing number at column 80.
  EXPECT_EQ(heights().groupName(2).str(), std::string("ROAD") + std::string(28, ' '));
  EXPECT_EQ(heights().trailingNumber(2), 7);
  // Group 1 has no name card: "D ～ E" in CP932.
  EXPECT_EQ(heights().groupName(1).str().substr(0, 10), "D \x81\x60 E    ");

  // Storing writes the groups in list order, each with its segments first and its name card after
  // them. Group 1 gets no name card, because its name was derived from its lines and not loaded.
  ASSERT_EQ(qx::PUTALLVGCG(), 0);
  const std::vector<std::string> written = heightsCards(storeCards());
  // The cards as loaded, group 2 together: values given back unchanged keep
  // their text (a bare row card stays bare).
  const std::vector<std::string> expected = {
      "VGRD A",
      "VGRD1",
      "CGRD A        1B        0         0    2",
      "CGRD1",
      "CGRD B        0C        0         0    2",
      "CGRD1",
      "CGRD C        0D        0         0    2",
      "CGRD1",
      trimmed(card({{1, "CGRDN    2ROAD"}, {80, "7"}})),
      "CGRD D        0E        1         0    1",
      "CGRD1",
  };
  EXPECT_EQ(written, expected);
}

// A group that no "CGRDN" card names keeps its name unwritten through a
// store, as the data file had it, until the name is changed; the name the
// user gives it, also one its trailing number comes with, is written.
TEST_F(HeightsItems, ADerivedGroupNameIsWrittenOnlyOnceChanged) {
  const std::vector<std::string> given = {"VGRD A", "VGRD1", cgrd("A", 1, "B", 0, 1), "CGRD1",
                                          cgrd("B", 0, "C", 0, 1), "CGRD1"};
  loadStore(store(given));
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  // The derived name spans the whole group, from the left line of its first segment to the right
  // line of its last: A-B and B-C give A to C. The ten bytes compared are A, a blank, the two-byte
  // mark, a blank, C and four blanks.
  EXPECT_EQ(heights().groupName(1).str().substr(0, 10), "A \x81\x60 C    ");
  ASSERT_EQ(qx::PUTALLVGCG(), 0);
  std::vector<std::string> expected;
  for (const std::string& c : given) expected.push_back(trimmed(c));
  EXPECT_EQ(heightsCards(storeCards()), expected);

  // The name put back as it is (the group list's 確定) writes nothing either.
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  // Reads the list and puts the same entries back. A put that took every name it receives as a
  // user's name would add a CGRDN card here, so the routine has to compare it with the name
  // already held.
  std::vector<qx::GroupListEntry> entries;
  ASSERT_EQ(qx::GETCGRDNOTP(entries), 0);
  ASSERT_EQ(qx::PUTCGRDNOTP(entries, int32_t(entries.size())), 0);
  ASSERT_EQ(qx::PUTALLVGCG(), 0);
  EXPECT_EQ(heightsCards(storeCards()), expected);

  // Renamed: the card is written.
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  ASSERT_EQ(qx::GETCGRDNOTP(entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  // Only the name changes; the entry keeps its group number, by which the put finds the group. The
  // card then appears after the segments of group 1, which end the heights cards here.
  entries[0].name = qx::Text32("ROAD");
  ASSERT_EQ(qx::PUTCGRDNOTP(entries, 1), 0);
  ASSERT_EQ(qx::PUTALLVGCG(), 0);
  expected.push_back("CGRDN    1ROAD");
  EXPECT_EQ(heightsCards(storeCards()), expected);
}

// Pruning shifts the numbers of the lines that stay, so the references in the segments have to
// shift with them. A line survives if it has rows or if something refers to it.
TEST_F(HeightsItems, StoringPrunesUnusedVerticalLinesAndRenumbers) {
  // B has no rows and nothing uses it; C has no rows but the segment uses it as number 3.
  loadStore(store({"VGRD A", "VGRD1    1", "VGRD B", "VGRD1", "VGRD C", "VGRD1", cgrd("D", 3, "E", 0, 1), "CGRD1"}));
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  // The loaded bare cards are rows of zeros: empty them as an editor would.
  heights().profileRowCount(2) = heights().profileRowCount(3) = 0;
  ASSERT_EQ(qx::PUTALLVGCG(), 0);
  const std::vector<std::string> written = heightsCards(storeCards());
  // Six cards remain: A with its row, C with one bare VGRD1 card although it has no rows, and the
  // segment with its CGRD1 card.
  ASSERT_EQ(written.size(), 6u) << testing::PrintToString(written);
  EXPECT_EQ(written[0], "VGRD A");
  EXPECT_EQ(written[2], "VGRD C");
  EXPECT_EQ(written[3], "VGRD1");
  // C was number 3 and moves up to 2 when B goes, so the segment must now name 2 at column 15. The
  // first 25 characters reach to the end of the right vertical line number.
  EXPECT_EQ(written[4].substr(0, 25), "CGRD D        2E        0");
}

// Vertical lines have to outlive the groups, so the order of deletion matters: the last line can
// go only after the last group has gone.
TEST_F(HeightsItems, AStoreThatLeavesGroupsWithoutVerticalLinesIsRefused) {
  // The segment names no vertical line: removing the last one would drop the group.
  const std::vector<std::string> cards = store({"VGRD A", "VGRD1    1", cgrd("B", 0, "C", 0, 1), "CGRD1"});
  loadStore(cards);
  EXPECT_EQ(qx::DELVGRD(qx::Text5("A")), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{"横断グループがあるため縦断ラインをすべて削除することはできません。"});
  // The four cards are VGRD, VGRD1, CGRD and CGRD1, so the refused call removed nothing.
  EXPECT_EQ(heightsCards(storeCards()).size(), 4u);
  // With the group gone the heights item goes as well.
  const int32_t one = 1;
  ASSERT_EQ(qx::DELCGRD(one), 0);
  ASSERT_EQ(qx::DELVGRD(qx::Text5("A")), 0);
  EXPECT_TRUE(heightsCards(storeCards()).empty());
  // A data set without a heights item is no error for the loader: it returns 0 and leaves a
  // working set with no vertical lines.
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  EXPECT_EQ(heights().verticalLineCount, 0);
}

// These routines are called without GETALLVGCG or LOCKVGCG before them, unlike the record routines
// further down. Each refusal must return -1, show one message and leave every card as it was.
TEST_F(HeightsItems, SingleItemRefusalsLeaveTheStore) {
  loadStore(store({"VGRD A", "VGRD1    1", "VGRD2    1", cgrd("B", 0, "C", 0, 1), "CGRD1"}));
  const std::vector<std::string> before = storeCards();
  qx::VerticalProfile rows;
  // The buffer really holds 31 rows, so the first case is refused for the limit and not for a
  // count that exceeds the data passed in.
  rows.resize(31);
  struct Case {
    const char* what;
    std::function<int32_t()> call;
    const char* message;
  } cases[] = {
      {"rows beyond maxv1", [&] { return qx::PUTVGRD(qx::Text5("B"), rows, 31); }, "VGRD1レコードが多すぎます。"},
      {"a negative row count", [&] { return qx::PUTVGRD(qx::Text5("B"), rows, -1); },
       "縦断データの行数が正しくありません。"},
      {"a line with a grade correction", [&] { return qx::DELVGRD(qx::Text5("A")); },
       "縦断修正データがありますので消せません。"},
      {"an unknown vertical line", [&] { return qx::DELVGRD(qx::Text5("Z")); }, "縦断ラインZ    ありません。"},
      {"an unknown profile", [&] { return qx::GETVGRD(qx::Text5("Z"), rows); }, "ラインZ    の縦断データはありません。"},
      {"correction data that is not there", [&] { return qx::DELVGRD3(1); }, "縦断修正データはありません。"},
      {"a group number 0", [&] { return qx::DELCGRD(0); }, "横断グループがありません。"},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    EXPECT_EQ(c.call(), -1) << c.what;
    EXPECT_EQ(texts(), std::vector<std::string>{c.message}) << c.what;
    // Compares all cards of the data set, not only the heights, so a change to any other item
    // would show as well.
    EXPECT_EQ(storeCards(), before) << c.what;
  }
}

// Ten vertical lines are accepted, and D would be the eleventh. The same name may stand on several
// VGRD cards here, which lets three line names fill the limit.
TEST_F(HeightsItems, VerticalLinesBeyondMaxvg) {
  std::vector<std::string> ten;
  for (const char* name : {"A", "B", "C", "A", "B", "C", "A", "B", "C", "A"}) {
    ten.push_back(std::string("VGRD ") + name);
    ten.push_back("VGRD1    1");
  }
  loadStore(store(ten));
  qx::VerticalProfile profile;
  profile.resize(1);
  EXPECT_EQ(qx::PUTVGRD(qx::Text5("D"), profile, 1), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{"縦断ラインが多すぎます。"});
  std::vector<qx::Text5> names;
  int32_t count = 0;
  ASSERT_EQ(qx::GETVGRDNO(names, count), 0);
  // The count is still 10 after the refusal, so the new line was not added in part.
  EXPECT_EQ(count, 10);
}

// A put with a row count of 0 acts as a deletion. B is free to go because no segment names number
// 2; the segment names number 3, which is C.
TEST_F(HeightsItems, PuttingNoRowsRemovesAnUnusedLine) {
  loadStore(store({"VGRD A", "VGRD1    1", "VGRD B", "VGRD1    2", "VGRD C", "VGRD1    3", cgrd("D", 3, "E", 0, 1),
                   "CGRD1"}));
  qx::VerticalProfile none;
  ASSERT_EQ(qx::PUTVGRD(qx::Text5("B"), none, 0), 0);
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  EXPECT_EQ(heights().verticalLineCount, 2);
  EXPECT_EQ(heights().verticalLineName(2), qx::Text5("C"));
  // C has moved from number 3 to number 2, and the segment's reference has followed it. The
  // arguments of the segment accessors are the segment and then the group, both counted from 1.
  EXPECT_EQ(heights().leftVerticalLine(1, 1), 2);
}

TEST_F(HeightsItems, CorrectionSlots) {
  loadStore(store({"VGRD A", "VGRD1    1", "VGRD B", "VGRD1    1", "VGRD3    2A    C",
                   card({{1, "VGRD4"}, {10, "5"}, {11, "2.5"}})}));
  const int32_t maxvg = qx::areas().limits.maxvg;
  qx::CorrectionSlots slots;
  // The caller sizes the arrays before the call: maxvg slots, and ten rows in each slot for the
  // row fields. The chained assignments copy the sized arrays, so the fields do not share storage.
  slots.numbers.assign(std::size_t(maxvg), 0);
  slots.rowCounts = slots.present = slots.numbers;
  slots.baseLines.assign(std::size_t(maxvg), qx::Text5());
  slots.dependentLines = slots.baseLines;
  slots.stations.assign(std::size_t(maxvg), std::vector<int32_t>(10));
  for (auto* t : {&slots.distances, &slots.slopes, &slots.curveLengths})
    t->assign(std::size_t(maxvg), std::vector<double>(10));
  ASSERT_EQ(qx::GETVGRD3(slots), 0);
  EXPECT_EQ(slots.present, (std::vector<int32_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Numbers are filled in for the empty slots as well, so a number alone does not tell that a slot
  // holds data; present does.
  EXPECT_EQ(slots.numbers, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(slots.baseLines[1], qx::Text5("A"));
  EXPECT_EQ(slots.stations[1][0], 5);
  EXPECT_EQ(slots.distances[1][0], 2.5);

  // A present slot naming no vertical line is refused; slot 2 moved to line 1 is taken.
  slots.numbers[1] = 0;
  EXPECT_EQ(qx::PUTVGRD3(slots), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{"VGRD3レコードの縦断番号が不正です。"});
  slots.numbers[1] = 1;
  ASSERT_EQ(qx::PUTVGRD3(slots), 0);
  ASSERT_EQ(qx::DELVGRD3(2), 0);  // line 2 keeps its own rows until deleted
  const std::vector<std::string> written = heightsCards(storeCards());
  EXPECT_EQ(written[4].substr(0, 20), "VGRD3    1A    C");
  EXPECT_EQ(written.size(), 6u);
  // A number outside the vertical lines stores the heights as they are.
  EXPECT_EQ(qx::DELVGRD3(0), 0);
}

// The sequence for editing with the record routines is lock, load, change records, store, unlock.
// Changes stay in the working set until PUTALLVGCG, which also does the pruning.
TEST_F(HeightsItems, RecordRoutinesInTheLockedState) {
  loadStore(store({"VGRD A", "VGRD1    1", "VGRD B", "VGRD1    1"}));
  ASSERT_EQ(qx::LOCKVGCG(), 0);
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  ASSERT_EQ(qx::DELVGRDTP(qx::Text5("A")), 0);
  EXPECT_EQ(qx::GETVGCGCHANGEFLAG(), 1);
  std::vector<qx::Text5> names;
  qx::GETVGRDNOTP(names);
  // Deleting the record only empties the rows of A. The line keeps its place in the list, so the
  // numbers that refer to lines stay valid until the store.
  EXPECT_EQ(names.size(), 2u);
  qx::VerticalProfile profile;
  int32_t number = 0;
  ASSERT_EQ(qx::GETVGRDTP(qx::Text5("A"), profile, number), 0);
  // A can still be read back after its deletion: the call succeeds and gives no rows.
  EXPECT_EQ(profile.rowCount(), 0);
  profile.resize(61);
  EXPECT_EQ(qx::PUTVGRDTP(qx::Text5("B"), profile, 61), -1);
  EXPECT_EQ(texts(), std::vector<std::string>{"VGRD1レコードが多すぎます。"});
  ASSERT_EQ(qx::PUTALLVGCG(), 0);
  qx::GETVGRDNOTP(names);
  // The store has dropped A, now without rows and unused, and the working set shows the shortened
  // list without another load.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], qx::Text5("B"));
  EXPECT_EQ(qx::UNLOCKVGCG(), 0);
}

// A store of a changed working set that the data set does not take leaves
// the working set changed and the data set as it was, whatever refuses it:
// the bridge-length program, which keeps no heights (whether the item finds
// its place or names a line that no item defines), or a calculation that
// fails. A store that the data set takes leaves it unchanged.
TEST_F(HeightsItems, OnlyAStoreTakenLeavesTheWorkingSetUnchanged) {
  // Both cases of the bridge-length program expect this one text, so the refusal of the program
  // must come before any complaint about the undefined line Z.
  const std::string refusedHere = "このデータは線形計算プログラムで設定します。橋長決定プログラムでは保存できません。";
  struct Case {
    const char* what;
    const char* line;  // of the vertical line loaded and changed
    int32_t programMode;
    int32_t (*calculation)(int32_t, int32_t);
    std::vector<std::string> boxes;
    int32_t result;
  } cases[] = {
      {"the bridge-length program", "A", 2, [](int32_t, int32_t) { return 0; }, {refusedHere}, -1},
      {"the bridge-length program, a line no item defines", "Z", 2, [](int32_t, int32_t) { return 0; },
       {refusedHere}, -1},
      {"a calculation that fails", "A", 1, [](int32_t, int32_t) { return -1; }, {}, -1},
      {"a store taken", "A", 1, [](int32_t, int32_t) { return 0; }, {}, 0},
  };
  for (const Case& c : cases) {
    const std::string line = c.line;
    loadStore(store({"VGRD " + line, "VGRD1    1"}));
    const std::vector<std::string> before = storeCards();
    ASSERT_EQ(qx::LOCKVGCG(), 0) << c.what;
    ASSERT_EQ(qx::GETALLVGCG(), 0) << c.what;
    qx::VerticalProfile profile;
    // Two rows replace the single one loaded, so the working set differs from the data set and a
    // store that is taken must alter the cards.
    profile.resize(2);
    ASSERT_EQ(qx::PUTVGRDTP(qx::Text5(c.line), profile, 2), 0) << c.what;
    ASSERT_EQ(qx::GETVGCGCHANGEFLAG(), 1) << c.what;
    // The mode and the calculation are switched only now, after loading and editing have
    // succeeded, so that PUTALLVGCG is the only call that meets them.
    qx::frameState().programMode = c.programMode;
    qx::areas().store.calculationStandIn = c.calculation;
    boxes_.clear();
    EXPECT_EQ(qx::PUTALLVGCG(), c.result) << c.what;
    // Both settings go back straight after the call and before the checks, because the next case
    // loads its store with them and needs mode 1 and a calculation that succeeds.
    qx::frameState().programMode = 1;
    qx::areas().store.calculationStandIn = [](int32_t, int32_t) { return 0; };
    EXPECT_EQ(texts(), c.boxes) << c.what;
    // The flag is cleared only by a store that succeeds; after a refusal it stays 1, so the
    // changes still count as unsaved and the store can be tried again.
    EXPECT_EQ(qx::GETVGCGCHANGEFLAG(), c.result == 0 ? 0 : 1) << c.what;
    if (c.result != 0) EXPECT_EQ(storeCards(), before) << c.what;
    if (c.result == 0) EXPECT_NE(storeCards(), before) << c.what;
    EXPECT_EQ(qx::UNLOCKVGCG(), 0) << c.what;
  }
}

// The list is refused for a repeated group number, for a number above 10 and for a count outside
// the possible groups. The count is passed apart from the entries, so 11 and -1 are refused
// although the vector holds two.
TEST_F(HeightsItems, GroupListRecordRefusals) {
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  const std::vector<qx::GroupListEntry> twice = {{1, qx::Text32("X")}, {1, qx::Text32("Y")}};
  const std::vector<qx::GroupListEntry> outside = {{11, qx::Text32("X")}};
  struct Case {
    const std::vector<qx::GroupListEntry>* entries;
    int32_t count;
  } cases[] = {{&twice, 2}, {&outside, 1}, {&twice, 11}, {&twice, -1}};
  for (const Case& c : cases) {
    boxes_.clear();
    EXPECT_EQ(qx::PUTCGRDNOTP(*c.entries, c.count), -1);
    EXPECT_EQ(texts(), std::vector<std::string>{"正しい横断グループ番号を指定してください。"});
  }
  EXPECT_EQ(heights().groupListCount, 0);
  // The flag reads 1 after these refused calls although the list is still empty, so it does not
  // prove that an entry was taken.
  EXPECT_EQ(qx::GETVGCGCHANGEFLAG(), 1);
}

// --- one group as loose arrays -------------------------------------------------

class GroupArrays : public HeightsItems {
 protected:
  // The arrays must be sized before they are passed on, here by maxcl, the limit for curbs. The
  // type is written with qx:: because the fixture has the same name.
  qx::GroupArrays arrays() const {
    qx::GroupArrays a;
    a.size(qx::areas().limits.maxcl);
    return a;
  }
};

// A content error does not stop the read: GETCGRD returns -1 with one message, yet the arrays hold
// the group, so a caller can still show the faulty data.
TEST_F(GroupArrays, GetReportsTheFirstContentErrorAndFillsEverything) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    const char* message;
  } cases[] = {
      {"segments that do not join", {cgrd("A", 1, "B", 0, 1), "CGRD1", cgrd("C", 0, "D", 0, 1), "CGRD1"},
       "横断左右のライン名が不連続です。"},
      {"two vertical lines", {cgrd("A", 1, "B", 0, 1), "CGRD1", cgrd("B", 0, "C", 1, 1), "CGRD1"},
       "横断定義レコード中の縦断ラインが複数あります。"},
      {"no vertical line", {cgrd("A", 0, "B", 0, 1), "CGRD1"}, "横断定義レコード中の縦断ラインが未定義です。"},
      {"a right curb on the first of two", {cgrd("A", 1, "B", 0, 1), "CGRD1", "CGRDRE", cgrd("B", 0, "C", 0, 1),
                                            "CGRD1"}, "地覆高欄のデータに矛盾があります。"},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    std::vector<std::string> cards = {"VGRD A", "VGRD1    1"};
    cards.insert(cards.end(), c.cards.begin(), c.cards.end());
    loadStore(store(cards));
    qx::GroupArrays a = arrays();
    EXPECT_EQ(qx::GETCGRD(1, a), -1) << c.what;
    EXPECT_EQ(texts(), std::vector<std::string>{c.message}) << c.what;
    // The case with two cards has a single segment; the cases with four or five cards have two.
    EXPECT_EQ(a.segmentCount, int32_t(c.cards.size() > 2 ? 2 : 1)) << c.what;
    EXPECT_EQ(a.lineNames[1], qx::Text5("B")) << c.what;
  }
}

TEST_F(GroupArrays, PutChecksBeforeItChanges) {
  loadStore(store({"VGRD A", "VGRD1    1"}));
  const std::vector<std::string> before = storeCards();
  const auto twoSegments = [this] {
    qx::GroupArrays a = arrays();
    a.segmentCount = 2;
    a.lineNames = {qx::Text5("B"), qx::Text5("C"), qx::Text5("D")};
    a.referenceLine = qx::Text5("C");
    a.referenceVerticalLine = 1;
    a.referenceSegment = 1;
    return a;
  };
  struct Case {
    const char* what;
    std::function<void(qx::GroupArrays&)> change;
    int32_t group;
    const char* message;
  } cases[] = {
      {"group 0", [](qx::GroupArrays&) {}, 0, "正しい横断グループ番号を指定してください。"},
      {"maxcg + 1 segments", [](qx::GroupArrays& a) { a.segmentCount = 9; }, 1, "CGRDレコードが多すぎます。"},
      {"maxc1 + 1 rows", [](qx::GroupArrays& a) { a.rowCounts[1] = 11; }, 1, "CGRD1レコードが多すぎます。"},
      {"vertical line 2 of 1", [](qx::GroupArrays& a) { a.referenceVerticalLine = 2; }, 1,
       "正しい縦断番号を指定してください。"},
      {"reference segment 3 of 2", [](qx::GroupArrays& a) { a.referenceSegment = 3; }, 1,
       "正しい横断グループ番号を指定してください。"},
      {"8 left and 8 right curbs", [](qx::GroupArrays& a) { a.leftCurbCount = a.rightCurbCount = 8; }, 1,
       "CGRDL,CGRDRレコードが多すぎます。"},
  };
  // The limits are met from just above: 9 segments, 11 rows, and 8 + 8 = 16 curbs. Left and right
  // curbs count together, since neither side alone exceeds the 15 accepted further down.
  for (const Case& c : cases) {
    boxes_.clear();
    qx::GroupArrays a = twoSegments();
    c.change(a);
    EXPECT_EQ(qx::PUTCGRD(c.group, a), -1) << c.what;
    EXPECT_EQ(texts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(storeCards(), before) << c.what;
  }
  // 15 curbs on the left are within maxcl; a reference line that is neither
  // edge becomes the segment's inner reference line.
  qx::GroupArrays a = twoSegments();
  a.leftCurbCount = 15;
  a.referenceLine = qx::Text5("E");
  for (int i = 0; i < 15; ++i) a.curbNames[std::size_t(i)] = qx::Text5("F");
  // Group 3 can be put although groups 1 and 2 do not exist: group numbers may have gaps, unlike
  // vertical line numbers, which are closed up.
  ASSERT_EQ(qx::PUTCGRD(3, a), 0);
  ASSERT_EQ(qx::GETALLVGCG(), 0);
  EXPECT_EQ(heights().innerLine(1, 3), qx::Text5("E"));
  EXPECT_EQ(heights().innerVerticalLine(1, 3), 1);
  EXPECT_EQ(heights().curbRowCount(1, 3), 15);
  std::vector<int32_t> numbers;
  int32_t highest = 0;
  ASSERT_EQ(qx::GETCGRDNO(numbers, highest), 0);
  EXPECT_EQ(highest, 3);
  // The result has one element for each possible group, holding the group's own number at its
  // position and 0 where there is none. With gaps the highest number, 3, is not the count of
  // groups, which is 1.
  EXPECT_EQ(numbers, (std::vector<int32_t>{0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
}

// --- one group as the editor's picture --------------------------------------------

class GroupPictures : public HeightsItems {
 protected:
  // The given cards must belong to group 1, as that is the group read back. A function that
  // returns a value cannot use ASSERT, so failures are recorded with EXPECT and the picture is
  // returned regardless.
  qx::GroupPicture picture(const std::vector<std::string>& groupCards) {
    std::vector<std::string> cards = {"VGRD A", "VGRD1    1"};
    cards.insert(cards.end(), groupCards.begin(), groupCards.end());
    loadStore(store(cards));
    EXPECT_EQ(qx::GETALLVGCG(), 0);
    qx::GroupPicture p;
    EXPECT_EQ(qx::GETCGRDTP(1, p), 0);
    return p;
  }
  // Writes each slot as line/vertical line and a blank. Sections lie between slots, so n sections
  // have n + 1 slots, and both are counted from 1.
  static std::string slots(const qx::GroupPicture& p) {
    std::string s;
    for (int k = 1; k <= p.sectionCount + 1; ++k)
      s += std::string(qx::fixcol::trimRight(p.slotLine[std::size_t(k)].view())) + "/" +
           std::string(qx::fixcol::trimRight(p.slotVerticalLine[std::size_t(k)].view())) + " ";
    return s;
  }
  // Goes through order, which holds the index of the section record at each place from left to
  // right. Reading the records by their own index would miss a changed sequence. Types are 1 left
  // curb, 2 right curb, 3 carriageway and 4 separator.
  static std::vector<int32_t> types(const qx::GroupPicture& p) {
    std::vector<int32_t> t;
    for (int k = 1; k <= p.sectionCount; ++k) t.push_back(p.sections[std::size_t(p.order[std::size_t(k)])].type);
    return t;
  }
};

// In the last case the curb E ends the first segment, so C is needed twice: B-C carriageway, C-E
// curb, E-C separator, C-D carriageway. That is four sections on five slots, although the two
// segments join in the cards.
TEST_F(GroupPictures, LayoutOfSlotsAndSections) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::string slots;
    std::vector<int32_t> types;
  } cases[] = {
      {"joined segments share a slot", {cgrd("B", 1, "C", 0, 1), "CGRD1", cgrd("C", 0, "D", 0, 1), "CGRD1"},
       "B/A C/ D/ ", {3, 3}},
      {"segments apart get a separator",
       {cgrd("B", 1, "C", 0, 1), "CGRD1", cgrd("D", 0, "E", 0, 1), "CGRD1"}, "B/A C/ D/ E/ ", {3, 4, 3}},
      {"two left curbs, the first next to the carriageway",
       {cgrd("B", 1, "C", 0, 1), "CGRD1", "CGRDLE", "CGRDLF"}, "F/ E/ B/A C/ ", {1, 1, 3}},
      {"a right curb on the first of two joined segments",
       {cgrd("B", 1, "C", 0, 1), "CGRD1", "CGRDRE", cgrd("C", 0, "D", 0, 1), "CGRD1"}, "B/A C/ E/ C/ D/ ",
       {3, 2, 4, 3}},
  };
  for (const Case& c : cases) {
    const qx::GroupPicture p = picture(c.cards);
    EXPECT_EQ(slots(p), c.slots) << c.what;
    EXPECT_EQ(types(p), c.types) << c.what;
  }
  // Both carriageways of a run carry the run's vertical line.
  const qx::GroupPicture joined = picture(cases[0].cards);
  // Only the slot of B shows the vertical line, yet the second carriageway, C-D, names A as well.
  EXPECT_EQ(joined.sections[2].verticalLine, qx::Text5("A"));
  // Curb gradients are turned into the rising-to-the-right sense on the left.
  const qx::GroupPicture curbs = picture({cgrd("B", 1, "C", 0, 1), "CGRD1", card({{1, "CGRDL"}, {6, "E"}, {21, "2."}})});
  EXPECT_EQ(curbs.sections[1].slopes[0], -2.0);
}

TEST_F(GroupPictures, PutTakesTheSectionOrder) {
  // The sections are B-C, a separator and D-E, on slots 1 to 4. The slopes 1 and 2 mark the two
  // carriageways, so the test can tell whether the rows moved along with the names.
  qx::GroupPicture p =
      picture({cgrd("B", 1, "C", 0, 1), card({{1, "CGRD1"}, {30, "1."}}), cgrd("D", 0, "E", 0, 1),
               card({{1, "CGRD1"}, {30, "2."}})});
  // The carriageway records listed in reverse: segment 1 is now D-E.
  std::swap(p.order[1], p.order[3]);
  std::swap(p.slotLine[1], p.slotLine[3]);
  std::swap(p.slotLine[2], p.slotLine[4]);
  std::swap(p.slotVerticalLine[1], p.slotVerticalLine[3]);
  ASSERT_EQ(qx::PUTCGRDTP(1, p), 0);
  EXPECT_EQ(heights().segmentCount(1), 2);
  EXPECT_EQ(heights().leftLine(1, 1), qx::Text5("D"));
  // The slope 2 now belongs to segment 1, so the put followed order and did not take the records
  // by index. The vertical line name A has become number 1 on the segment that starts at B.
  EXPECT_EQ(heights().varyingSlope(1, 1, 1), 2.0);
  EXPECT_EQ(heights().leftLine(2, 1), qx::Text5("B"));
  EXPECT_EQ(heights().leftVerticalLine(2, 1), 1);
}

TEST_F(GroupPictures, PutRefusesRecordsItCannotTake) {
  // A picture that the put would take: left curb E-B, carriageway B-C, right curb C-F. Each case
  // changes a copy of it, so a refusal comes from that one change.
  const qx::GroupPicture good = picture({cgrd("B", 1, "C", 0, 1), "CGRD1", "CGRDLE", "CGRDRF"});
  struct Case {
    const char* what;
    std::function<void(qx::GroupPicture&)> change;
    const char* message;
  } cases[] = {
      {"a vertical line that does not exist", [](qx::GroupPicture& p) { p.slotVerticalLine[2] = qx::Text5("Z"); },
       "縦断ライン 'Z    ' はありません。"},
      {"32 sections", [](qx::GroupPicture& p) { p.sectionCount = 32; }, "横断グループの構成が正しくありません。"},
      {"a section listed twice", [](qx::GroupPicture& p) { p.order[2] = 1; }, "横断グループの構成が正しくありません。"},
      {"an order element 0", [](qx::GroupPicture& p) { p.order[3] = 0; }, "横断グループの構成が正しくありません。"},
      {"a right curb first", [](qx::GroupPicture& p) { std::swap(p.order[1], p.order[3]); },
       "横断グループの構成が正しくありません。"},
      // Types 1 to 4 only (a left curb before a type of none crashed the put).
      {"a left curb and a type 5", [](qx::GroupPicture& p) { p.sections[2].type = 5, p.sectionCount = 2; },
       "横断グループの構成が正しくありません。"},
      {"a left curb and a type 7", [](qx::GroupPicture& p) { p.sections[2].type = 7, p.sectionCount = 2; },
       "横断グループの構成が正しくありません。"},
      {"a left curb before a type -1", [](qx::GroupPicture& p) { p.sections[2].type = -1; },
       "横断グループの構成が正しくありません。"},
      {"a type 9 after the carriageway", [](qx::GroupPicture& p) { p.sections[3].type = 9; },
       "横断グループの構成が正しくありません。"},
      {"rows beyond maxc1", [](qx::GroupPicture& p) { p.sections[2].rowCount = 11; }, "CGRD1レコードが多すぎます。"},
      {"16 curbs", [](qx::GroupPicture& p) {
         // Sections 4 to 17 add 14 right curbs to the two curbs already there. That makes 16 curbs
         // and one carriageway, one curb above the limit, while the order itself stays valid.
         p.sectionCount = 17;
         for (int k = 4; k <= 17; ++k) {
           p.order[std::size_t(k)] = k;
           p.sections[std::size_t(k)].type = qx::kRightCurb;
         }
       }, "地覆高欄設定数が上限値を越えました。"},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    qx::GroupPicture p = good;
    c.change(p);
    EXPECT_EQ(qx::PUTCGRDTP(1, p), -1) << c.what;
    EXPECT_EQ(texts(), std::vector<std::string>{c.message}) << c.what;
    // The group stays as it was.
    qx::GroupPicture after;
    // Reads the group from the working set, with no reload between the cases. A put that had
    // changed something before refusing would show here.
    ASSERT_EQ(qx::GETCGRDTP(1, after), 0);
    EXPECT_EQ(slots(after), slots(good)) << c.what;
    EXPECT_EQ(types(after), types(good)) << c.what;
  }
}

}  // namespace
