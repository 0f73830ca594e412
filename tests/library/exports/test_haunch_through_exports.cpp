// The haunch item through its nine exports on the haunch road (crosses P20
// to P28, print lines LL, G1, CL, G2, RR): what is stored as cards, read
// back, recalculated, deleted, and the refusals that leave the data set as
// it was.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "output/haunch_fixture.h"
#include "steps/result_records.h"
#include "qx420.h"
#include "store/data_areas.h"

namespace {

// Drives the haunch exports against a real road: each test stores cards, calls a PUT, GET or DEL
// export through small array wrappers, then checks the stored card text, the values read back, the
// calculated records or the message boxes. The road comes in either through a file read and
// USEBRIG, or as raw cards placed straight in the store when the cards themselves are under test.
// The tests share the current block and the list of shown boxes, so the boxes must be cleared
// between loading and the call whose messages are compared.
constexpr int32_t kMaxln = 100;  // the standard limits of the tests
// A line takes up to maxh2 + 1 entries, here 7, which is why the arrays below are sized with
// kMaxh2 + 1.
constexpr int32_t kMaxh2 = 6;
// These must repeat the haunch cards of haunch_road.qxa exactly and in order, because loadRoad
// looks for them as one text following the CPRT card. Tests pick them by index: 0 the slab, 1 the
// line G1, 2 the line with a blank name, 3 the row for G2.
constexpr const char* kHaunchCards[] = {"HANC      0.300",
                                        "HANC2G1   P20  0.1000.020P24  0.150    0P28  0.100",
                                        "HANC2          0.080", "HANC3G2   0.1000.1200.1400.1200.100"};

// The column-major arrays of GETHANC2 and PUTHANC2.
struct HaunchLines {
  // Names are five characters, padded with blanks and without a terminator, so the character
  // arrays start out blank and not zero.
  std::vector<char> lines = std::vector<char>(5 * kMaxln, ' ');
  std::vector<char> crosses = std::vector<char>(5 * kMaxln * (kMaxh2 + 1), ' ');
  std::vector<double> haunches = std::vector<double>(std::size_t(kMaxln) * (kMaxh2 + 1), 0.0);
  std::vector<int32_t> counts = std::vector<int32_t>(kMaxln, 0);
  int32_t n = 0;

  static std::size_t at(int32_t j, int32_t i) { return std::size_t(j) * kMaxln + std::size_t(i - 1); }
  // Line i (from 1) with its entries (cross, haunch).
  void set(int32_t i, const char* line, std::vector<std::pair<const char*, double>> entries) {
    // Copies only the characters given and relies on the blanks already there for padding. Names
    // may have at most five characters, and setting a line again with a shorter name would leave
    // the tail of the old one.
    std::memcpy(lines.data() + 5 * (i - 1), line, std::strlen(line));
    counts[std::size_t(i - 1)] = int32_t(entries.size());
    for (std::size_t j = 0; j < entries.size(); ++j) {
      std::memcpy(crosses.data() + 5 * at(int32_t(j), i), entries[j].first, std::strlen(entries[j].first));
      haunches[at(int32_t(j), i)] = entries[j].second;
    }
    // Lines may be set in any order; the count follows the highest one, so a line skipped below it
    // is passed on with a count of 0.
    n = std::max(n, i);
  }
  std::string line(int32_t i) const { return std::string(lines.data() + 5 * (i - 1), 5); }
  std::string cross(int32_t j, int32_t i) const { return std::string(crosses.data() + 5 * at(j, i), 5); }
  double haunch(int32_t j, int32_t i) const { return haunches[at(j, i)]; }
  // Hands over the arrays and counts unchecked, so a test can alter n or counts after set() to
  // pass sizes that the arrays do not hold.
  int32_t put() { return PUTHANC2(lines.data(), crosses.data(), haunches.data(), &n, counts.data()); }
  int32_t get() { return GETHANC2(lines.data(), crosses.data(), haunches.data(), &n, counts.data()); }
};

struct Sidewalks {
  // Two slots of five characters each: the name of the second slot starts at byte 5, and its
  // numbers are at index 1 of the arrays below.
  std::array<char, 10> first, last;
  std::array<double, 2> rise{}, gradient{}, offset{}, slab{};
  Sidewalks() {
    first.fill(' ');
    last.fill(' ');
  }
  int32_t put() const {
    return PUTHANC1(first.data(), last.data(), rise.data(), gradient.data(), offset.data(), slab.data());
  }
  int32_t get() {
    return GETHANC1(first.data(), last.data(), rise.data(), gradient.data(), offset.data(), slab.data());
  }
};

class HaunchThroughExports : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
  }
  // The haunch road with `cards` in place of its haunch cards.
  void loadRoad(const std::vector<std::string>& cards = {}) {
    // Search text and replacement both begin with the CPRT card, so the new cards land directly
    // behind it, and an empty list still leaves that card in place.
    std::string joined = "CPRT P20  P22  P24  P26  P28";
    for (const std::string& c : cards) joined += "\r\n" + c;
    std::string original = "CPRT P20  P22  P24  P26  P28";
    for (const char* c : kHaunchCards) original += std::string("\r\n") + c;
    qxtest::readFileChanged("haunch_road.qxa", {{original, joined}});
    // A failed ASSERT here only leaves this helper; the calling test goes on with whatever block
    // is current.
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
    // Drops boxes shown while loading, so that messages() holds only what the exports under test
    // report.
    boxes_.clear();
  }
  // The cards of the haunch road, not calculated, with `cards` in place of
  // its haunch cards.
  static void storeRoad(const std::vector<std::string>& cards) {
    std::ifstream in(std::string(QX_TEST_DATA) + "/haunch_road.qxa", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> deck;
    for (std::size_t from = 0; from < text.size();) {
      std::size_t end = text.find("\r\n", from);
      if (end == std::string::npos) end = text.size();
      const std::string card = text.substr(from, end - from);
      from = end + 2;
      // Drops cards by their prefix alone. A continuation card starts with blanks and would stay,
      // so this suits a file whose haunch cards have none.
      if (card.rfind("HANC", 0) == 0 || card.rfind("%", 0) == 0) continue;
      deck.push_back(card);
      if (card.rfind("CPRT", 0) == 0) deck.insert(deck.end(), cards.begin(), cards.end());
    }
    // The END card is added last, after the cards of the file, to close the deck handed to the
    // store.
    deck.push_back("END");
    loadStore(deck);
  }
  // The haunch item's cards as stored.
  static std::vector<std::string> haunchCards() {
    std::vector<std::string> found;
    bool on = false;
    for (const std::string& c : storeCards()) {
      // The item opens only at a card with a blank fifth column, "HANC ". HANC1, HANC2 and HANC3
      // cards and blank-led continuations are taken while it is open, and the first other card
      // closes it. Parts without a HANC card before them would therefore not be found.
      if (c.rfind("HANC ", 0) == 0) on = true;
      else if (on && c.rfind("HANC", 0) != 0 && c.rfind("     ", 0) != 0) on = false;
      if (on) found.push_back(c);
    }
    return found;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
  static qx::ResultRecord record(int32_t i, int32_t k) {
    qx::ResultRecord r;
    EXPECT_TRUE(qx::readResultRecord((i - 1) * 5 + k, r));
    return r;
  }
};

TEST_F(HaunchThroughExports, ABlockWithoutHaunchReadsEmpty) {
  loadRoad();
  // The arguments start with values other than the expected ones, so a GET that left them
  // untouched would fail here.
  double slab = 7.0;
  EXPECT_EQ(GETHANC(&slab), 0);
  EXPECT_EQ(slab, 0.0);
  Sidewalks s;
  s.first.fill('x');
  s.rise = {5.0, 5.0};
  EXPECT_EQ(s.get(), 0);
  EXPECT_EQ(std::string(s.first.data(), 10), std::string(10, ' '));
  EXPECT_EQ(s.rise, (std::array<double, 2>{0.0, 0.0}));
  HaunchLines h;
  h.n = 9;
  EXPECT_EQ(h.get(), 0);
  EXPECT_EQ(h.n, 0);
}

TEST_F(HaunchThroughExports, SlabAndHaunchLinesAreStoredCalculatedAndReadBack) {
  loadRoad();
  double slab = 0.300;
  ASSERT_EQ(PUTHANC(&slab), 0);
  HaunchLines put;
  put.set(1, "G1", {{"P20", 0.100}, {"P24", 0.150}, {"P28", 0.100}});
  put.set(2, "", {{"", 0.080}});
  ASSERT_EQ(put.put(), 0);
  // Haunches are written with four implied decimals: 0.100 becomes 1000 and 0.080 becomes 800. The
  // 0 after a haunch is the adjusting height of the interval that follows, so the last point has
  // none.
  EXPECT_EQ(haunchCards(), (std::vector<std::string>{"HANC .30", "HANC2G1   P20   1000    0P24   1500    0P28   1000",
                                                     "HANC2            800"}));
  EXPECT_TRUE(messages().empty());

  HaunchLines got;
  ASSERT_EQ(got.get(), 0);
  ASSERT_EQ(got.n, 2);
  EXPECT_EQ(got.line(1), "G1   ");
  EXPECT_EQ(got.counts[0], 3);
  EXPECT_EQ(got.cross(2, 1), "P28  ");
  EXPECT_DOUBLE_EQ(got.haunch(1, 1), 0.150);
  EXPECT_EQ(got.line(2), "     ");
  EXPECT_EQ(got.counts[1], 1);
  EXPECT_DOUBLE_EQ(got.haunch(0, 2), 0.080);

  // The data set was recalculated with them: G1 at P24, CL at P22.
  EXPECT_NEAR(record(2, 3).haunch, 0.150, 1e-9);
  // CL has no haunch line of its own, so it takes the 0.080 of the line stored with a blank name.
  EXPECT_NEAR(record(3, 2).haunch, 0.080, 1e-9);
  // The 0.380 is the slab of 0.300 plus the haunch of 0.080, so this fails if either of the two
  // puts missed the calculation.
  EXPECT_NEAR(record(3, 2).girderTop, qxtest::roadHeight(440.0, 0.0) - 0.380, 1e-6);
  EXPECT_EQ(qx::areas().engine.haunch.haunchFlag, 1);
}

// A line stored again keeps the adjusting height of every interval it still
// has between the same two crosses; a new interval gets 0. A value given
// back unchanged keeps its text.
TEST_F(HaunchThroughExports, StoredLinesKeepTheAdjustingHeightsOfTheirIntervals) {
  // In the first case P20 to P24 survives and keeps 0.020, while only the changed P28 gets new
  // text. In the second, P22 splits that interval and both halves get 0. There 0.150 also moves
  // from the second place to the third and is written as 1500, while the 0.100 that stays first
  // keeps its text.
  const struct {
    std::vector<std::pair<const char*, double>> points;
    const char* card;
  } cases[] = {
      {{{"P20", 0.100}, {"P24", 0.150}, {"P28", 0.120}}, "HANC2G1   P20  0.1000.020P24  0.150    0P28   1200"},
      {{{"P20", 0.100}, {"P22", 0.130}, {"P24", 0.150}}, "HANC2G1   P20  0.100    0P22   1300    0P24   1500"},
  };
  for (const auto& c : cases) {
    loadRoad({kHaunchCards[0], kHaunchCards[1]});
    HaunchLines put;
    put.set(1, "G1", c.points);
    ASSERT_EQ(put.put(), 0);
    EXPECT_EQ(haunchCards()[1], c.card);
  }
}

TEST_F(HaunchThroughExports, HaunchesSurviveAnyNumberOfRewrites) {
  loadRoad({"HANC      0.300"});
  HaunchLines put;
  put.set(1, "G1", {{"P20", 0.015}, {"P28", -0.5}});
  ASSERT_EQ(put.put(), 0);
  EXPECT_EQ(haunchCards()[1], "HANC2G1   P20    150    0P28  -5000");
  // Each slab put has to carry the haunch line along. A haunch scaled wrongly on reading or
  // writing would drift further with every round, so ten rounds must leave 150 and -5000 as they
  // were.
  for (int n = 0; n < 10; ++n) {
    double slab = 0.300 + 0.001 * n;
    ASSERT_EQ(PUTHANC(&slab), 0);
  }
  EXPECT_EQ(haunchCards()[1], "HANC2G1   P20    150    0P28  -5000");
  HaunchLines got;
  ASSERT_EQ(got.get(), 0);
  EXPECT_DOUBLE_EQ(got.haunch(0, 1), 0.015);
  EXPECT_DOUBLE_EQ(got.haunch(1, 1), -0.5);
}

TEST_F(HaunchThroughExports, SidewalkSlotsCloseUpAndDeletesKeepTheOtherGroups) {
  loadRoad({"HANC      0.300"});
  Sidewalks put;
  // Fills the second slot and leaves the first blank; the part must come back in the first slot,
  // with the second empty.
  std::memcpy(put.first.data() + 5, "LL", 2);
  put.rise[1] = 0.20;
  put.gradient[1] = 2.0;
  put.offset[1] = 0.50;
  put.slab[1] = 0.35;
  ASSERT_EQ(put.put(), 0);
  EXPECT_EQ(haunchCards(),
            (std::vector<std::string>{"HANC      0.300", "HANC1LL        .20       2.0       .50       .35"}));
  Sidewalks got;
  ASSERT_EQ(got.get(), 0);
  EXPECT_EQ(std::string(got.first.data(), 10), "LL        ");
  EXPECT_EQ(got.rise, (std::array<double, 2>{0.20, 0.0}));
  EXPECT_EQ(got.slab, (std::array<double, 2>{0.35, 0.0}));

  // The slab goes, the sidewalk part stays behind a HANC card of 0.
  ASSERT_EQ(DELHANC(), 0);
  EXPECT_EQ(haunchCards(), (std::vector<std::string>{"HANC 0.0", "HANC1LL        .20       2.0       .50       .35"}));
  // With the slab already 0 and no haunch lines or rows, the sidewalk part was the last content,
  // so the HANC card of 0 goes with it and the flag falls back to 0.
  ASSERT_EQ(DELHANC1(), 0);
  EXPECT_TRUE(haunchCards().empty());
  EXPECT_EQ(qx::areas().engine.haunch.haunchFlag, 0);
}

TEST_F(HaunchThroughExports, HaunchLinesGoWithDelhanc2OrAnEmptyPut) {
  // Both ways must end in the same cards. A put with a line count of 0 is accepted as a removal,
  // unlike the negative count refused in the next test.
  for (const auto& remove : std::vector<std::function<int32_t()>>{DELHANC2, [] {
         HaunchLines none;
         return none.put();
       }}) {
    // Loaded afresh in each pass, because the previous removal has already taken the lines away.
    loadRoad({kHaunchCards[0], kHaunchCards[1], kHaunchCards[2]});
    ASSERT_EQ(remove(), 0);
    EXPECT_EQ(haunchCards(), std::vector<std::string>{"HANC      0.300"});
    EXPECT_TRUE(messages().empty());
  }
}

TEST_F(HaunchThroughExports, RefusalsLeaveTheDataSetAsItWas) {
  loadRoad({kHaunchCards[0], kHaunchCards[1], kHaunchCards[3]});
  const std::vector<std::string> before = storeCards();
  struct Case {
    const char* what;
    std::function<int32_t()> put;
    const char* message;
  };
  // Says that the haunch height must lie strictly between -0.9 and +9.9.
  const char* kRange = "ハンチ高hは -0.9 < h < +9.9 にしてください。";
  // Says that there are too many lines or crosses; the same text answers a negative line count and
  // a line with no entries.
  const char* kSize = "設定ライン数またはクロス数が多すぎます";
  const Case cases[] = {
      {"a haunch of 10.0",
       [] {
         HaunchLines h;
         // The first entry is valid, so this also shows that one bad value refuses the whole put.
         h.set(1, "G1", {{"P20", 0.1}, {"P24", 10.0}});
         return h.put();
       },
       kRange},
      {"a haunch of -1.0",
       [] {
         HaunchLines h;
         h.set(1, "G1", {{"P20", -1.0}});
         return h.put();
       },
       kRange},
      {"more lines than maxln",
       [] {
         HaunchLines h;
         h.set(1, "G1", {{"P20", 0.1}});
         // A count of 101 goes past the 100 lines the arrays hold, so it has to be refused before
         // the entries are read.
         h.n = kMaxln + 1;
         return h.put();
       },
       kSize},
      {"a negative line count",
       [] {
         HaunchLines h;
         h.n = -1;
         return h.put();
       },
       kSize},
      {"a line without entries",
       [] {
         HaunchLines h;
         // An empty list still counts the line: n becomes 1 while its entry count is 0.
         h.set(1, "G1", {});
         return h.put();
       },
       kSize},
      {"more entries than maxh2 + 1",
       [] {
         HaunchLines h;
         h.set(1, "G1", {{"P20", 0.1}});
         // Claims 8 entries where the arrays have room for 7 per line.
         h.counts[0] = kMaxh2 + 2;
         return h.put();
       },
       kSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    EXPECT_EQ(c.put(), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(storeCards(), before);
  }
}

TEST_F(HaunchThroughExports, AnOutOfRangeRowValueIsRefusedOnTheNextPut) {
  loadRoad({"HANC      0.300", "HANC3G2   0.100 10.0"});
  const std::vector<std::string> before = storeCards();
  double slab = 0.250;
  // The slab of 0.250 is acceptable; the put fails over the 10.0 in the stored G2 row, since the
  // rest of the item is checked along with the new part.
  EXPECT_EQ(PUTHANC(&slab), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"ハンチ高hは -0.9 < h < +9.9 にしてください。"});
  EXPECT_EQ(storeCards(), before);
}

TEST_F(HaunchThroughExports, ABlockWithoutOutputRangesTakesNoHaunch) {
  loadRoad();
  // A block of its own with no output ranges.
  const std::vector<std::string> cards = storeCards();
  std::vector<std::string> withBlock;
  for (const std::string& c : cards) {
    // Placed just before END, the new block has no cards of its own, and the cards of the road's
    // block stay as they are.
    if (c == "END") withBlock.push_back("BRIG 00001");
    withBlock.push_back(c);
  }
  loadStore(withBlock);
  // Makes the empty block current, so that the put is aimed at it and not at the road's block.
  ASSERT_EQ(USEBRIG("00001"), 0);
  const std::vector<std::string> before = storeCards();
  double slab = 0.300;
  EXPECT_EQ(PUTHANC(&slab), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"定義の順番に矛盾があります。"});
  EXPECT_EQ(storeCards(), before);
}

TEST_F(HaunchThroughExports, StoredCardsReadAsTheWriterMeantThem) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::vector<std::pair<std::string, double>> line1;  // cross, haunch of the first haunch line
  };
  //                   6    11   16   21   26   31   36   41   46   51   56   61   66   71   76
  const Case cases[] = {
      {"a continuation's blank group is passed over",
       {"HANC      0.300", "HANC2G1   P20   1000    0P22   2000    0P24   3000",
        "              0P25   5000    0      9999    0P27   6000    0P28   7000"},
       {{"P20  ", 0.1}, {"P22  ", 0.2}, {"P24  ", 0.3}, {"P25  ", 0.5}, {"P27  ", 0.6}, {"P28  ", 0.7}}},
      {"a written point wins over the implied decimals",
       {"HANC      0.300", "HANC2G1   P20  0.100    0P24   .15"}, {{"P20  ", 0.1}, {"P24  ", 0.15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    storeRoad(c.cards);
    HaunchLines got;
    ASSERT_EQ(got.get(), 0);
    // The loop below indexes by the expected points, so the count must agree first.
    ASSERT_EQ(got.counts[0], int32_t(c.line1.size()));
    for (std::size_t j = 0; j < c.line1.size(); ++j) {
      EXPECT_EQ(got.cross(int32_t(j), 1), c.line1[j].first) << j;
      EXPECT_DOUBLE_EQ(got.haunch(int32_t(j), 1), c.line1[j].second) << j;
    }
  }
}

TEST_F(HaunchThroughExports, RowsReadToTheirFirstBlankFieldAndAreWrittenFourteenACard) {
  // Fields 1 to 3, field 4 blank, field 5 filled: three values.
  loadRoad({"HANC      0.300", "HANC3G2    1000 1200 1400      9999", "HANC3RR    100  200  300  400  500  600"});
  // The same slab as stored: the put changes no value but writes the item anew, which drops the
  // 9999 behind the blank field of G2.
  double slab = 0.300;
  ASSERT_EQ(PUTHANC(&slab), 0);
  // Fourteen fields a card, one per print cross, as the calculation reads them.
  // Values given back unchanged keep their text.
  EXPECT_EQ(haunchCards(), (std::vector<std::string>{"HANC      0.300", "HANC3G2    1000 1200 1400",
                                                     "HANC3RR    100  200  300  400  500  600"}));
  const qx::HaunchTable& t = qx::areas().bridge.haunchTable;
  // RR is the second row; its sixth value, 600, reads as 0.06 although the road has only five
  // print crosses.
  EXPECT_EQ(t.rowValueCount(2), 6);
  EXPECT_FLOAT_EQ(t.rowValues(6, 2), 0.06f);
  // Crosses 5 and 6 of the row get theirs: P28 is print cross 5.
  EXPECT_NEAR(record(5, 5).haunch, 0.05, 1e-7);
}

TEST_F(HaunchThroughExports, ItemsThatCannotBeReadAreReported) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    const char* message;
  };
  // The sidewalk part must come before the haunch lines, and there may be two of them, as many as
  // the export has slots. The last case has 5 + 3 = 8 points, one more than the 7 allowed; the
  // fifth group fills its card to column 80, so its adjusting height opens the continuation.
  const Case cases[] = {
      {"a sidewalk part after a haunch line", {"HANC      0.300", "HANC2G1        0.100", "HANC1LL   RR         0.2"},
       "HANC1レコードの位置が不正です。"},
      {"a third sidewalk part",
       {"HANC      0.300", "HANC1LL             0.1", "HANC1RR             0.1", "HANC1CL             0.1"},
       "HANC1レコードが多すぎます。"},
      {"too many change points",
       {"HANC      0.300", "HANC2G1   P20   1000    0P22   1000    0P24   1000    0P26   1000    0P28   1000",
        "              0P20   1000    0P22   1000    0P24   1000"},
       "HANC2レコードのハンチ高変化点数が多すぎます。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    storeRoad(c.cards);
    boxes_.clear();
    const std::vector<std::string> before = storeCards();
    double slab = 0.0;
    // Asking for the slab alone fails too, because the fault lies in another part of the item. The
    // put fails the same way, hence the same message twice and an unchanged store.
    EXPECT_EQ(GETHANC(&slab), -1);
    EXPECT_EQ(PUTHANC(&slab), -1);
    EXPECT_EQ(messages(), (std::vector<std::string>{c.message, c.message}));
    EXPECT_EQ(storeCards(), before);
  }
}

}  // namespace
