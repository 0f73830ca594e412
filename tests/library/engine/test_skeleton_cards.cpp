// The skeleton and box-girder cards: their work stream records, the range
// walks, the box-girder tables and the echo, against the block's lists of
// lines L1-L3 and crosses C1-C5 (L4 and C6 exist but are not listed).
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "listed_names_fixture.h"

namespace {

using qxtest::deckBytes;
using Records = std::vector<std::vector<int32_t>>;

// The helpers are public because checkWalks, a free function, reads the records through them.
class SkeletonCards : public qxtest::ListedNamesTest {
 public:
  static std::vector<int32_t> streamWords() {
    const std::string bytes = streamBytes();
    std::vector<int32_t> words(bytes.size() / 4);
    // An empty vector's data() may be null, which memcpy must not get even for no bytes.
    if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
  }
  // The payload words of every record with `code` (the list records of these
  // decks hold only small indexes and zeros).
  static Records records(int32_t code, std::size_t words) {
    const std::vector<int32_t> all = streamWords();
    Records found;
    for (std::size_t n = 0; n < all.size(); ++n) {
      // The payload takes the words n + 1 to n + words, so n + words must itself be a valid index;
      // a code word too near the end is passed over.
      if (all[n] != code || n + words >= all.size()) continue;
      found.emplace_back(all.begin() + std::ptrdiff_t(n + 1), all.begin() + std::ptrdiff_t(n + 1 + words));
      // Skips the payload, so that a payload word equal to `code` does not start another record.
      // The loop's own step passes the code word.
      n += words;
    }
    return found;
  }
  static int32_t errorCount() { return qx::areas().engine.errors.count; }
};

struct WalkCase {
  const char* what;
  std::vector<std::string> cards;
  Records records;  // kind, range start, range end, item position
  bool fails;
};

template <std::size_t N>
void checkWalks(SkeletonCards& t, int32_t code, const WalkCase (&cases)[N]) {
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.what);
    const bool failed = t.runCards(c.cards).proc1 != 0;
    // The whole list is compared, so a missing, extra or reordered record fails the case as well
    // as a wrong word.
    EXPECT_EQ(SkeletonCards::records(code, 4), c.records);
    EXPECT_EQ(failed, c.fails);
  }
}

// Columns 11 and 16 hold the range, the names from column 21 the lines; all are written as
// positions in the block's lists, not as line numbers. A fault does not stop the card: L4 is
// passed over and L2 is still recorded. No range gives 0, 0, while a faulty one gives the whole
// list, 1 to 5.
TEST_F(SkeletonCards, LineKindsAndTheirCrossRanges) {
  //       6  11   16   21
  const WalkCase cases[] = {
      {"two lines over a range", {"SKLTLIG   C1   C3   L1   L2"}, {{1, 1, 3, 1}, {1, 1, 3, 2}}, false},
      {"webs written 21 and 22", {"SKLTLWL             L3", "SKLTLWR             L1"}, {{21, 0, 0, 3}, {22, 0, 0, 1}},
       false},
      {"one range end: the whole list, one error", {"SKLTLBG   C2        L1   L2"}, {{2, 1, 5, 1}, {2, 1, 5, 2}}, true},
      {"unknown kind written as 0", {"SKLTLXX             L2"}, {{0, 0, 0, 2}}, true},
      {"lower case is no kind", {"SKLTLig             L2"}, {{0, 0, 0, 2}}, true},
      {"a line not listed writes nothing", {"SKLTLIST            L4   L2"}, {{5, 0, 0, 2}}, true},
      {"a name that is no line writes nothing", {"SKLTLSPR            LX   L3"}, {{19, 0, 0, 3}}, true},
      {"a range cross not listed: the whole list", {"SKLTLCL   C1   C6   L1"}, {{11, 1, 5, 1}}, true},
  };
  checkWalks(*this, 28, cases);
}

TEST_F(SkeletonCards, OneRangeEndIsReportedOncePerCard) {
  // Three lines use the same faulty range, so a message given for each line would show up here
  // three times.
  runCards({"SKLTLIG   C2        L1   L2   L3"});
  EXPECT_EQ(listing(), std::vector<std::string>{errorLine("範囲のクロス名を両方共入力してください。")});
}

// A marker fills the positions after the last cross named on its own up to the next name. With C1
// ----- C3 ----- C4 both ranges start after C1, so 2 and 3 are written twice: 1, 2, 3, 2, 3, 4.
// That last cross survives into the next card, a pending marker does not. Unlike the line cards, a
// card with only one range end is accepted and keeps 0 for the other.
TEST_F(SkeletonCards, CrossKindsAndTheRangeWalk) {
  //        6  11   16   21   26   31   36   41
  const WalkCase cases[] = {
      {"a marker fills the range", {"SKLTCPIR  L1   L3   C1   -----C4"}, {{1, 1, 3, 1}, {1, 1, 3, 2}, {1, 1, 3, 3}, {1, 1, 3, 4}},
       false},
      {"a second range starts after the last cross named on its own",
       {"SKLTCGEN            C1   -----C3   -----C4"},
       {{2, 0, 0, 1}, {2, 0, 0, 2}, {2, 0, 0, 3}, {2, 0, 0, 2}, {2, 0, 0, 3}, {2, 0, 0, 4}},
       false},
      {"a first marker passes the next name over", {"SKLTCECL            -----C2   C3"}, {{3, 0, 0, 3}}, false},
      {"a backward range adds nothing", {"SKLTCCCL            C4   -----C2"}, {{5, 0, 0, 4}}, false},
      {"the last cross carries to the next card", {"SKLTCCL             C2", "SKLTCCL             -----C4"},
       {{4, 0, 0, 2}, {4, 0, 0, 3}, {4, 0, 0, 4}},
       false},
      {"a marker at the end of a card does not carry", {"SKLTCCL             C1   -----", "SKLTCCL             C3"},
       {{4, 0, 0, 1}, {4, 0, 0, 3}},
       false},
      {"blank names keep the marker", {"SKLTCCL             C1   -----     C3"}, {{4, 0, 0, 1}, {4, 0, 0, 2}, {4, 0, 0, 3}},
       false},
      {"virtual cross beams written -9", {"SKLTCDMY  L2        C5"}, {{-9, 2, 0, 5}}, false},
      {"a cross not listed writes nothing", {"SKLTCPIR            C6   C2"}, {{1, 0, 0, 2}}, true},
      {"a range end after a marker that is not listed", {"SKLTCPIR            C1   -----C6"}, {{1, 0, 0, 1}}, true},
      {"a range line not listed", {"SKLTCPIR  L4        C1"}, {{1, 0, 0, 1}}, true},
      {"unknown kind", {"SKLTCXYZ            C1"}, {{0, 0, 0, 1}}, true},
  };
  checkWalks(*this, 29, cases);
}

TEST_F(SkeletonCards, SkeletonEchoHasOneHeadingPerBlock) {
  // The echo shows the names as typed, marker included, and not the crosses the range walk adds.
  // An unknown kind is echoed with its text left blank and the error under it.
  runCards({"SKLTLIG   C1   C3   L1   L2", "SKLTCDMY  L1   L3   C1   -----C4", "SKLTLQQ             L1"}, true);
  const std::string blank4(4, ' ');
  const std::vector<std::string> expected = {
      "0骨組み認識...種類                範囲",
      "      ライン   主桁        " + blank4 + "C1    - C3   " + blank4 + "  L1     L2",
      "      クロス   仮想横桁    " + blank4 + "L1    - L3   " + blank4 + "  C1     -----  C4",
      "      ライン               " + blank4 + "      -      " + blank4 + "  L1",
      errorLine("正しい認識符号を入力して下さい。"),
  };
  EXPECT_EQ(handlerLines(), expected);
}

// The card gives millimetres: 12.7 is stored as 0.0127. A blank or negative value takes the
// default 0.005. The words after it are the flag from the card and twelve line positions; a name
// that is no line leaves its slot 0, so L2 after LX stays in the second slot.
TEST_F(SkeletonCards, BendToleranceInMetresWithItsDefault) {
  //                6    11   16   21
  const RunResult r = runCards({"SKLTB 12.7    1L1   L3", "SKLTB          L2", "SKLTB -3.", "SKLTB   1.    0LX   L2"},
                               true);
  EXPECT_EQ(r.proc1, -1);  // LX is no line
  const std::string bytes = streamBytes();
  std::vector<std::pair<double, std::vector<int32_t>>> found;
  // Bound and step both cover 64 bytes: the code (4), the tolerance (8) and thirteen words (52).
  // The step inside adds 60 and the loop the other 4.
  for (std::size_t n = 0; n + 4 + 8 + 4 + 48 <= bytes.size(); n += 4) {
    int32_t code;
    std::memcpy(&code, bytes.data() + n, 4);
    if (code != 23) continue;
    double a;
    std::vector<int32_t> words(13);
    std::memcpy(&a, bytes.data() + n + 4, 8);
    std::memcpy(words.data(), bytes.data() + n + 12, 52);
    found.emplace_back(a, words);
    n += 60;
  }
  ASSERT_EQ(found.size(), 4u);
  EXPECT_DOUBLE_EQ(found[0].first, 0.0127);
  EXPECT_EQ(found[0].second, (std::vector<int32_t>{1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(found[1].first, 0.005);  // blank
  EXPECT_EQ(found[1].second, (std::vector<int32_t>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(found[2].first, 0.005);  // not above 0; no names: every listed line
  EXPECT_EQ(found[2].second, std::vector<int32_t>(13, 0));
  EXPECT_DOUBLE_EQ(found[3].first, 0.001);
  EXPECT_EQ(found[3].second, (std::vector<int32_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(qx::areas().engine.skeleton.bendCardCount, 4);

  const std::string names = std::string(39, ' ');
  // The echo shows the typed value without its fraction and before the default is put in: 12.7
  // appears as 12, blank as 0 and -3. as -3, although both of the latter are recorded as 0.005.
  const std::vector<std::string> expected = {
      "",
      "          *P.BEND   A = 12(M/M)   G.END --> ENCHO",
      names + "L1     L3",
      "          *P.BEND   A =  0",
      names + "L2",
      "          *P.BEND   A = -3",
      "",
      "          *P.BEND   A =  1",
      names + "LX     L2",
      errorLine("処理対象ライン名を入力して下さい。"),
  };
  EXPECT_EQ(handlerLines(), expected);
}

// A tolerance too large for the echo's whole number stands there as
// asterisks; before, it was converted to a 32-bit integer, which for these
// values is undefined.
// A tolerance beyond reach is echoed as asterisks and refused with the
// parameter message under its card.
TEST_F(SkeletonCards, BendToleranceBeyondReachStandsAsAsterisksAndIsRefused) {
  //         6    11
  EXPECT_NE(runCards({"SKLTB1E+99", "SKLTB-1E99"}, true).proc1, 0);
  // Each card gives its echo, an empty line for the names and then the refusal. The sign makes no
  // difference: -1E99 is refused too, where -3. in the test above takes the default.
  const std::string refused = errorLine("正しいパラメータを入力して下さい。");
  const std::vector<std::string> expected = {"", "          *P.BEND   A =***", "", refused, "          *P.BEND   A =***",
                                             "", refused};
  EXPECT_EQ(handlerLines(), expected);
}

// The count goes up for every name, the list takes only the first two: L1 L2 L3 give count 3 with
// 1 and 2 stored, and the run fails. BOXL cards in a row form one group; another card between them
// makes the next BOXL start from nothing.
TEST_F(SkeletonCards, NormalLinesCountEveryNameAndStoreUpToTheLimit) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    int32_t count;
    std::vector<int32_t> stored;  // maxorl is 2: the record's entries
    bool fails;
  };
  //       6    11   16
  const Case cases[] = {
      {"two listed lines", {"BOXL L1   L3"}, 2, {1, 3}, false},
      {"a later group starts again", {"BOXL L1   L3", "LPRT L1", "BOXL L2"}, 1, {2, 0}, false},
      {"two cards of a group", {"BOXL L2", "BOXL L3"}, 2, {2, 3}, false},
      {"beyond the limit counted, not stored", {"BOXL L1   L2   L3"}, 3, {1, 2}, true},
      {"a name that is no line counts, stays 0", {"BOXL LX   L2"}, 2, {0, 2}, true},
      {"a line not listed", {"BOXL L4   L2"}, 2, {0, 2}, true},
      {"the fifteenth name is read", {"BOXL                                                                       L3"},
       1, {3, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = runCards(c.cards);
    EXPECT_EQ(r.proc1 != 0, c.fails);
    std::vector<int32_t> record = {c.count};
    record.insert(record.end(), c.stored.begin(), c.stored.end());
    // Takes the last record, the one that counts when a deck has two groups. back() needs at least
    // one, so the failing cases rely on the record being written too.
    EXPECT_EQ(records(53, 3).back(), record);
  }
}

TEST_F(SkeletonCards, TooManyNormalLinesFailWithoutAText) {
  const RunResult r = runCards({"BOXL L1   L2   L3"});
  EXPECT_EQ(r.proc1, -1);
  EXPECT_TRUE(listing().empty());
  // A failed card pass leaves the tables as the handler filled them.
  const qx::BoxGirder& box = qx::areas().engine.boxGirder;
  EXPECT_EQ(box.normalLineCount, 3);
  // Packs both stored lines into one value: 1 and 2 give 12.
  EXPECT_EQ(box.normalLine(1) * 10 + box.normalLine(2), 12);
}

// Each listed cross has a flag that single names and ranges set. The marker rules are stricter
// than on the skeleton cards: it needs a cross named just before it on the same card. After C1
// ----- C3 a second marker is refused and C5 is then taken on its own, giving 1 1 1 0 1. Flags
// already set stay when a card fails and from card to card within a group.
TEST_F(SkeletonCards, FoldCrossMarkers) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::vector<int32_t> flags;  // positions 1-5
    bool fails;
  };
  //       6    11   16   21   26
  const Case cases[] = {
      {"a range", {"BOXC C1   -----C4"}, {1, 1, 1, 1, 0}, false},
      {"a second marker after a range is refused",
       {"BOXC C1   -----C3   -----C5"},
       {1, 1, 1, 0, 1},
       true},
      {"a leading marker is refused, the next cross taken on its own", {"BOXC -----C2"}, {0, 1, 0, 0, 0}, true},
      {"a backward range sets only its start", {"BOXC C4   -----C2"}, {0, 0, 0, 1, 0}, false},
      {"two markers in a row", {"BOXC C1   ----------C3"}, {1, 0, 1, 0, 0}, true},
      {"the last cross stays from card to card", {"BOXC C2", "BOXC C4"}, {0, 1, 0, 1, 0}, false},
      {"a new card starts with no cross before a marker", {"BOXC C2", "BOXC -----C4"}, {0, 1, 0, 1, 0}, true},
      {"a cross not listed", {"BOXC C6   -----C2"}, {0, 1, 0, 0, 0}, true},
      {"a range end that is no cross", {"BOXC C1   -----CX   C3"}, {1, 0, 1, 0, 0}, true},
      {"a second group starts again", {"BOXC C1   C2", "LPRT L1", "BOXC C5"}, {0, 0, 0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = runCards(c.cards);
    EXPECT_EQ(r.proc1 != 0, c.fails);
    std::vector<int32_t> record = c.flags;
    // Only five crosses are listed, so the other five entries have to be 0.
    record.resize(10, 0);  // maxcr entries
    EXPECT_EQ(records(54, 10).back(), record);
  }
}

TEST_F(SkeletonCards, BoxEchoListsFifteenNames) {
  runCards({"BOXL L1   L2", "BOXC C1   -----C3"}, true);
  const std::vector<std::string> expected = {
      "0箱桁...   法線ライン -->  L1     L2",
      "0箱桁...   折れクロス -->  C1     -----  C3",
  };
  // The calculation pass lists its own lines after the echo.
  std::vector<std::string> echo = handlerLines();
  // Cuts the echo but never lengthens it, so an echo that is too short still fails the comparison.
  echo.resize(std::min(echo.size(), expected.size()));
  EXPECT_EQ(echo, expected);
}

}  // namespace
