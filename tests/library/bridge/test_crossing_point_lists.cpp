// The crossing-point lists of output kind 1 on straight lines in mathematical
// axes: CL, L1, L2 along y = 0, +5, -5 from x = 0 to 200 (stations on CL),
// the transverse line T1 at x = 50 (with stations) and T2 at 60 degrees
// through (100, 0). Selected by LPRT/XPRT in the alignment program and by
// "$LPR1"/"$LPR2" in the bridge-length program.
//
// The records read here are packed: a check takes its arguments by reference,
// and a reference to a field of a packed record may be misaligned, so fields
// are checked through a copy (unary +).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/crossing_point_lists.h"
#include "engine/engine_tables.h"
#include "base/cp932.h"
#include "store/store_fixture.h"
#include "support/cards.h"
#include "support/listing.h"

namespace {

using qxtest::card;

// Writes v with nine decimals and cuts the text to the card field, so digits are dropped, not
// rounded: M_PI / 3 in ten columns becomes 1.04719755. The loss stays under 1e-8, which is why
// angles are checked to 1e-7. The integer part must fit in width, or the cut would change the size
// of the number.
std::string number(double v, std::size_t width) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9f", v);
  return std::string(text).substr(0, width);
}

// In survey axes the plan is mirrored: X and Y exchanged, t turned to pi/2 - t.
bool gSurvey = false;

// Gives the two cards of one straight line: the first holds the name, start point and direction,
// the second the length. With gSurvey set, T1 from (50, -20) at pi/2 is written as (-20, 50) at 0.
// The length is the same in both systems.
std::vector<std::string> straight(const std::string& name, double x, double y, double t, double length) {
  if (gSurvey) {
    std::swap(x, y);
    t = M_PI / 2 - t;
  }
  return {card({{1, "LINI "}, {6, name}, {11, number(x, 15)}, {26, number(y, 15)}, {41, number(t, 10)}}),
          card({{1, "LINI1"}, {71, number(length, 10)}})};
}

// The extra lines E1, E2, ... lie parallel to CL at y = 11, 12, ..., clear of L1 at 5. Only CL and
// T1 get station cards, so only these two can serve as reference lines for stations; a test below
// relies on L1 having none.
std::vector<std::string> lines(int extraLines = 0) {
  std::vector<std::string> cards;
  const auto add = [&](const std::vector<std::string>& more) { cards.insert(cards.end(), more.begin(), more.end()); };
  add(straight("CL", 0, 0, 0, 200));
  add(straight("L1", 0, 5, 0, 200));
  add(straight("L2", 0, -5, 0, 200));
  for (int n = 1; n <= extraLines; ++n) add(straight("E" + std::to_string(n), 0, 10 + n, 0, 200));
  add(straight("T1", 50, -20, M_PI / 2, 40));
  // The start is 20 back from (100, 0) along 60 degrees: 100 - 20 cos 60 = 90 and -20 sin 60 =
  // -17.320508. With length 40 the line has CL at its middle.
  add(straight("T2", 90, -17.320508, M_PI / 3, 40));
  cards.push_back("STAL CL       0    0        0.  100");
  cards.push_back("STAL T1       0    0        0.  100");
  return cards;
}

// Tests change this deck by position: element 0 is the CONT card, element 1 the TITL card, and END
// stays last so that further cards go in just before it. The W cards name CL and T1 as the lines
// that stations and offsets refer to.
std::vector<std::string> alignmentDeck(const std::string& lprt = "LPRT L1   CL   L2") {
  std::vector<std::string> deck = {"CONT QUIMBLEX", "TITL     1LISTS"};
  const std::vector<std::string> l = lines();
  deck.insert(deck.end(), l.begin(), l.end());
  deck.insert(deck.end(), {lprt, "LPRTWCL", "XPRT T1   T2", "XPRTWT1", "END"});
  return deck;
}

// Each test loads a deck, runs CALCCOORDINATE and then reads the outcome twice over: as records
// from the sequential unit and as text from the listing. Tests start in the alignment program;
// those for the "$LPR" cards call bridgeLengthProgram before they load their deck.
class CrossingPointLists : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
  }
  // The program mode is an environment variable of the whole process, so it is removed after each
  // test; otherwise a following test would start in the bridge-length program.
  void TearDown() override {
    StoreTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  // Restarts the library in the bridge-length program.
  void bridgeLengthProgram() {
    // The library is shut down first, and the variable is set before INITDLL250, so that the new
    // start finds the mode. useEngine is then called again for the restarted library, as SetUp did
    // for the first one.
    TERMDLL();
    ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    useEngine();
  }
  // Rewinds the unit first, so the result holds the records from the beginning wherever the unit
  // stands, and reads until no further record comes. An empty result means that no record was
  // written.
  static std::vector<qx::BridgeListRecord> records() {
    std::vector<qx::BridgeListRecord> all;
    qx::IW_REWIND(qx::kSequentialUnit);
    qx::BridgeListRecord r;
    while (qx::readBridgeListRecord(r)) all.push_back(r);
    return all;
  }
  // The listing from the first page of the crossing-point lists on.
  static std::vector<std::string> listLines() {
    // The result begins one line before the title, with the line that starts the page, so that
    // counting the "1---" lines includes the first page. That is why the search starts at index 1.
    // Without a title the result is empty.
    const std::vector<std::string> all = qxtest::listingLines();
    for (std::size_t n = 1; n < all.size(); ++n)
      if (all[n].find("交点計算結果") != std::string::npos) return {all.begin() + long(n - 1), all.end()};
    return {};
  }
  // Counts the lines that contain the text, not its occurrences: a line holding it twice counts
  // once.
  static std::size_t countOf(const std::vector<std::string>& lines, const std::string& text) {
    std::size_t n = 0;
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
};

// The steps are differences to a neighbour: lengthStep to the previous transverse line along the
// same line, offsetStep to the previous point on the same transverse line. The first of each has
// step 0.
struct Expected {
  const char* name;
  double x, y, lengthStep, lengthTotal, offsetStep, offset;
};

// The records run through the lines within each transverse line, so indices 0 to 2 belong to T1
// and 3 to 5 to T2. At L1, x = 100 + 5 / tan 60 = 102.886751, the length from T1 is 102.886751 -
// 50 = 52.886751, and the offset from CL along T2 is 5 / sin 60 = 5.773503.
void expectTransverseLineT2(const std::vector<qx::BridgeListRecord>& all) {
  ASSERT_EQ(all.size(), 6u);
  const Expected t2[] = {{"L1", 102.886751, 5, 52.886751, 52.886751, 0, 5.773503},
                         {"CL", 100, 0, 50, 50, -5.773503, 0},
                         {"L2", 97.113249, -5, 47.113249, 47.113249, -5.773503, -5.773503}};
  for (int i = 0; i < 3; ++i) {
    const qx::BridgeListRecord& r = all[std::size_t(3 + i)];
    SCOPED_TRACE(t2[i].name);
    EXPECT_EQ(+r.k, 2);
    EXPECT_EQ(+r.i, i + 1);
    EXPECT_EQ(+r.found, -1);
    EXPECT_EQ(+r.side, -1);
    EXPECT_NEAR(r.x, t2[i].x, 1e-5);
    EXPECT_NEAR(r.y, t2[i].y, 1e-5);
    EXPECT_NEAR(r.localX, t2[i].x, 1e-5);
    EXPECT_NEAR(r.lengthStep, t2[i].lengthStep, 1e-5);
    EXPECT_NEAR(r.lengthTotal, t2[i].lengthTotal, 1e-5);
    EXPECT_NEAR(r.offsetStep, t2[i].offsetStep, 1e-5);
    EXPECT_NEAR(r.offset, t2[i].offset, 1e-5);
    EXPECT_NEAR(r.angle, M_PI / 3, 1e-7);
    EXPECT_EQ(+r.angleAgain, +r.angle);
  }
  // T1: the first transverse line is the reference of the lengths.
  EXPECT_EQ(+all[0].lengthStep, 0.0);
  EXPECT_NEAR(all[0].lengthTotal, 0.0, 1e-9);
  EXPECT_NEAR(all[0].angle, M_PI / 2, 1e-7);
}

TEST_F(CrossingPointLists, RecordsOfTheAlignmentSelection) {
  loadStore(alignmentDeck());
  ASSERT_EQ(CALCCOORDINATE(), 0);
  EXPECT_EQ(qx::areas().engine.printSelection.outputKind, 1);
  expectTransverseLineT2(records());
  const std::vector<std::string> list = listLines();
  EXPECT_EQ(countOf(list, "横断ライン   1  T1"), 1u);
  EXPECT_EQ(countOf(list, "横断ライン   2  T2"), 1u);
  EXPECT_EQ(countOf(list, " 60- 0- 0.0"), 3u);
  EXPECT_EQ(countOf(list, " 90- 0- 0.0"), 3u);
}

// gSurvey is on only while the cards are built, because every later call of straight reads it. The
// 0 in the TITL card then selects the matching axes for the calculation.
TEST_F(CrossingPointLists, SurveyAxesGiveTheSameAnglesAndSide) {
  gSurvey = true;
  std::vector<std::string> deck = alignmentDeck();
  gSurvey = false;
  deck[1] = "TITL     0LISTS";
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::vector<qx::BridgeListRecord> all = records();
  ASSERT_EQ(all.size(), 6u);
  for (const qx::BridgeListRecord& r : all) {
    EXPECT_NEAR(r.angle, r.k == 1 ? M_PI / 2 : M_PI / 3, 1e-7) << +r.k << " " << +r.i;
    EXPECT_EQ(+r.side, -1);
  }
  const std::vector<std::string> list = listLines();
  EXPECT_EQ(countOf(list, " 60- 0- 0.0"), 3u);
  EXPECT_EQ(countOf(list, " 90- 0- 0.0"), 3u);
}

TEST_F(CrossingPointLists, TheLineListCardsGiveTheSameLists) {
  loadStore(alignmentDeck());
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::vector<std::string> alignment = listLines();

  // The alignment listing is held in a local before the restart, so the two programs can be
  // compared line by line. On the "$LPR" cards the first name is the reference line and the list
  // follows it, hence CL and T1 appear twice.
  bridgeLengthProgram();
  std::vector<std::string> deck = {"CONT QUIMBLEX", "TITL     1LISTS"};
  const std::vector<std::string> l = lines();
  deck.insert(deck.end(), l.begin(), l.end());
  deck.insert(deck.end(), {"$LPR1CL   L1   CL   L2", "$LPR2T1   T1   T2", "END"});
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  EXPECT_EQ(qx::areas().engine.printSelection.outputKind, 1);
  expectTransverseLineT2(records());
  EXPECT_EQ(listLines(), alignment);

  // "$LPR1" alone leaves the output kind as it is.
  deck.erase(deck.end() - 2);
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  EXPECT_EQ(qx::areas().engine.printSelection.outputKind, 0);
}

// L1 comes from the first card and L2 from the second, which names no reference line again. Two
// lines across two transverse lines give the four records.
TEST_F(CrossingPointLists, ASecondLineCardOfTheGroupCountsOnce) {
  bridgeLengthProgram();
  std::vector<std::string> deck = {"CONT QUIMBLEX", "TITL     1LISTS"};
  const std::vector<std::string> l = lines();
  deck.insert(deck.end(), l.begin(), l.end());
  deck.insert(deck.end(), {"$LPR1CL   L1", "$LPR1L2", "$LPR2T1   T1   T2", "END"});
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  EXPECT_EQ(qx::areas().engine.printSelection.lineCount, 2);
  EXPECT_EQ(records().size(), 4u);

  // A second group replaces the list of the first.
  deck.insert(deck.end() - 1, "$LPR1CL   L2");
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  EXPECT_EQ(qx::areas().engine.printSelection.lineCount, 1);
  const std::vector<qx::BridgeListRecord> all = records();
  // Only L2 is left, once for each transverse line; y = -5 shows that it is the new list and not
  // L1 from the old one.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_NEAR(all[0].y, -5.0, 1e-9);
}

// L1 has no station card and XX is defined nowhere. Both messages are expected from one run, so
// the check of the first card must not keep the second from being reported.
TEST_F(CrossingPointLists, AGroupWithoutStationsOnItsFirstLineIsRefused) {
  bridgeLengthProgram();
  std::vector<std::string> deck = {"CONT QUIMBLEX", "TITL     1LISTS"};
  const std::vector<std::string> l = lines();
  deck.insert(deck.end(), l.begin(), l.end());
  deck.insert(deck.end(), {"$LPR1L1   CL", "$LPR2T1   T2   XX", "END"});
  loadStore(deck);
  EXPECT_NE(CALCCOORDINATE(), 0);
  const std::vector<std::string> listing = qxtest::listingLines();
  std::size_t stations = 0, unknown = 0;
  for (const std::string& line : listing) {
    if (line.find("測線名を入力して下さい。") != std::string::npos) ++stations;
    if (line.find("定義していないラインがあります。") != std::string::npos) ++unknown;
  }
  EXPECT_GE(stations, 1u);
  EXPECT_GE(unknown, 1u);
}

TEST_F(CrossingPointLists, OnlyTheSurveyLineWritesNoRecord) {
  loadStore(alignmentDeck("LPRT CL"));
  ASSERT_EQ(CALCCOORDINATE(), 0);
  // LPRT CL with LPRTW CL: the list has CL; without it only the survey line.
  EXPECT_EQ(records().size(), 2u);

  bridgeLengthProgram();
  std::vector<std::string> deck = {"CONT QUIMBLEX", "TITL     1LISTS"};
  const std::vector<std::string> l = lines();
  deck.insert(deck.end(), l.begin(), l.end());
  deck.insert(deck.end(), {"$LPR1CL", "$LPR2T1   T1   T2", "END"});
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  // CL is named only as the reference here, so the list itself is empty. The title page still
  // appears, but no transverse line gets a heading.
  EXPECT_TRUE(records().empty());
  const std::vector<std::string> list = listLines();
  EXPECT_EQ(countOf(list, "交点計算結果"), 1u);
  EXPECT_EQ(countOf(list, "横断ライン"), 0u);
}

TEST_F(CrossingPointLists, ALongTransverseLineRunsOverAPage) {
  int32_t rows = 50;
  ASSERT_EQ(PUTWRITEFILELSTROWS(&rows), 0);
  std::vector<std::string> deck = {"CONT QUIMBLEX", "TITL     1LISTS"};
  // Ten extra lines with L1, CL and L2 make 13 points, one more than a page takes.
  const std::vector<std::string> l = lines(10);
  deck.insert(deck.end(), l.begin(), l.end());
  deck.insert(deck.end(), {"LPRT L1   CL   L2   E1   E2   E3   E4   E5   E6   E7   E8   E9   E10", "LPRTWCL",
                           "XPRT T1   T2", "XPRTWT1", "END"});
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::vector<std::string> list = listLines();
  // (50 - 12) / 3 = 12 points under a heading: T1 takes two pages, T2 starts a third.
  EXPECT_EQ(countOf(list, "交点計算結果"), 4u);
  EXPECT_EQ(countOf(list, "横断ライン   1"), 2u);
  EXPECT_EQ(countOf(list, "横断ライン   2"), 2u);
  // secondT1 is overwritten at each T1 heading and ends as the page of the last one, while firstT2
  // keeps the page of the first T2 heading.
  std::size_t pages = 0, secondT1 = 0, firstT2 = 0;
  for (std::size_t n = 0; n < list.size(); ++n) {
    if (list[n].rfind("1---", 0) == 0) ++pages;
    if (list[n].find("横断ライン   1") != std::string::npos) secondT1 = pages;
    if (list[n].find("横断ライン   2") != std::string::npos && firstT2 == 0) firstT2 = pages;
  }
  EXPECT_EQ(secondT1, 2u);
  EXPECT_EQ(firstT2, 3u);
}

TEST_F(CrossingPointLists, RowsByStationDisplayModeAndLabels) {
  loadStore(alignmentDeck("LPRT L1"));
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::vector<std::string> list = listLines();
  // The station on CL is x = 102.8868, shown as 1 and +2.8868 with stations 100 apart. The second
  // row measures y = 5 from T1's start at -20, giving 25; along T2 itself it would be 25.7735. The
  // offset 5.7735 still counts from CL, although CL is not in the list.
  const std::vector<std::string> expected = {
      "                        横断ライン   2  T2",
      "",
      "   縦断ライン    X            Y           Z      勾配(%)      区間長      累加長  中心距離差    中心距離       交角"
      "          測点距離",
      "",
      "   L1         102.8868       5.0000      0.0000   0.0000     52.8868     52.8868      0.0000      5.7735    60- 0- "
      "0.0     1  +2.8868",
      "                                         0.0000   0.0000                                                         "
      "          0 +25.0000",
  };
  std::size_t at = 0;
  for (std::size_t n = 0; n < list.size(); ++n)
    if (list[n].find("横断ライン   2") != std::string::npos) at = n;
  ASSERT_NE(at, 0u);
  ASSERT_GE(list.size(), at + expected.size());
  for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(list[at + n], expected[n]) << n;
}

TEST_F(CrossingPointLists, TitleHalvesEndOnACharacterBoundary) {
  std::vector<std::string> deck = alignmentDeck("LPRT L1");
  deck[0] = card({{1, "CONT QUIMBLEX"}, {66, "   10"}});
  // The 15 letters leave one byte of a 16-byte half, and the next character takes two in CP932. It
  // must move whole to the second half, with a blank filling the first.
  deck.insert(deck.end() - 1, qx::cp932("LPRTNL1   ABCDEFGHIJKLMNO橋梁の左端"));
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::vector<std::string> list = listLines();
  std::size_t at = 0;
  for (std::size_t n = 0; n < list.size(); ++n)
    if (list[n].rfind(" ABCDEFGHIJKLMNO ", 0) == 0) at = n;
  ASSERT_NE(at, 0u);
  // The listing is compared as UTF-8, where a blank and five characters of three bytes make 16
  // bytes.
  EXPECT_EQ(list[at + 1].substr(0, 16), " 橋梁の左端");
}

// Sorted across the transverse line, the points given in the opposite order
// are listed as in their order along it, with the same offset steps.
TEST_F(CrossingPointLists, SortedAcrossGivesTheOrderAlongTheTransverseLine) {
  const auto fromFirstHeading = [](const std::vector<std::string>& list) {
    for (std::size_t n = 0; n < list.size(); ++n)
      if (list[n].find("横断ライン   1") != std::string::npos) return std::vector<std::string>(list.begin() + long(n), list.end());
    return std::vector<std::string>{};
  };
  loadStore(alignmentDeck());
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::vector<std::string> along = fromFirstHeading(listLines());
  // Two empty lists would compare equal, so the first must be shown to hold something.
  ASSERT_FALSE(along.empty());

  // Unsorted, this order would begin with L2 and give offset steps of the opposite sign.
  std::vector<std::string> deck = alignmentDeck("LPRT L2   CL   L1");
  deck[0] = card({{1, "CONT QUIMBLEX"}, {66, "10000"}});
  loadStore(deck);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::vector<std::string> sorted = fromFirstHeading(listLines());
  EXPECT_EQ(sorted, along);
}

// A line parallel to T1 does not cross it: it is left out of T1's list,
// sorted or not, and the points after it keep their offset steps and order.
TEST_F(CrossingPointLists, ALineThatDoesNotCrossLeavesTheOthersAsTheyAre) {
  // Stops at T2's heading, because SH is parallel to T1 only and the comparison is meant for T1's
  // points alone.
  const auto firstTransverseLine = [](const std::vector<std::string>& list) {
    std::vector<std::string> part;
    bool on = false;
    for (const std::string& line : list) {
      if (line.find("横断ライン   2") != std::string::npos) break;
      on = on || line.find("横断ライン   1") != std::string::npos;
      if (on) part.push_back(line);
    }
    return part;
  };
  const auto deckWith = [](const std::string& lprt, bool sorted) {
    std::vector<std::string> deck = alignmentDeck(lprt);
    const std::vector<std::string> parallel = straight("SH", 30, -20, M_PI / 2, 40);
    deck.insert(deck.begin() + 2, parallel.begin(), parallel.end());
    if (sorted) deck[0] = card({{1, "CONT QUIMBLEX"}, {66, "10000"}});
    return deck;
  };
  loadStore(deckWith("LPRT L1   CL   L2", false));
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::vector<std::string> along = firstTransverseLine(listLines());
  ASSERT_EQ(along.size(), 15u);  // the heading block and three points of three lines each, blank lines between
  // SH stands in the middle, first and last. In first place it must not take the zero offset step
  // from L1, and between two points it must not break the step from one to the next.
  struct Case {
    const char* lprt;
    bool sorted;
  } cases[] = {{"LPRT L1   SH   CL   L2", false}, {"LPRT SH   L1   CL   L2", false},
               {"LPRT L2   SH   CL   L1", true},  {"LPRT L2   CL   L1   SH", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lprt);
    loadStore(deckWith(c.lprt, c.sorted));
    ASSERT_EQ(CALCCOORDINATE(), 0);
    EXPECT_EQ(firstTransverseLine(listLines()), along);
  }
}

}  // namespace
