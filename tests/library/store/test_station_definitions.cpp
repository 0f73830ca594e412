// Station definitions of lines through their exports: the "STAL " item with
// its breaks ("STAL0") and ranges ("STAL1").
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/name_words.h"
#include "geometry/station.h"
#include "qx420.h"
#include "store/station_queries.h"
#include "store_fixture.h"

namespace {

// The station item of a line as the exports pass it: arrays of maxst0 breaks
// and maxst1 ranges (4 each in the standard limits), with one guard slot.
struct Stations {
  // These four and the remainder are the station reference of the item. putRanges leaves them out,
  // so its export cannot supply them.
  int32_t element = 0, number = 0, interval = 0, displayMode = 0;
  double remainder = 0.0;
  // The slots have indices 0 to 4, and index 4 is the guard: the library is given arrays of four,
  // so a changed value there means a write past the limit.
  std::array<int32_t, 5> kinds{}, startNumbers{}, endNumbers{};
  std::array<double, 5> startRemainders{}, endRemainders{};
  int32_t breakCount = 0;
  // The names are packed five characters apiece without terminators: name k occupies bytes 5k to
  // 5k+4. The four ranges fill bytes 0 to 19, and bytes 20 to 24 are the guard.
  char left[25], right[25];
  std::array<int32_t, 5> rangeStartNumbers{}, rangeEndNumbers{};
  std::array<double, 5> rangeStartRemainders{}, rangeEndRemainders{};
  int32_t rangeCount = 0;
  // The fill is 'g' and not blank because the exports clear names to blanks; a byte still 'g'
  // after a call was not written.
  Stations() {
    std::memset(left, 'g', sizeof left);
    std::memset(right, 'g', sizeof right);
  }
  // Sets range k, counted from 0. Both names must be padded to five characters, since exactly five
  // bytes are copied. The remainders and rangeCount are left to the test.
  void range(int k, const char* l, const char* r, int32_t n1, int32_t n2) {
    std::memcpy(left + 5 * k, l, 5);
    std::memcpy(right + 5 * k, r, 5);
    rangeStartNumbers[std::size_t(k)] = n1;
    rangeEndNumbers[std::size_t(k)] = n2;
  }
  // The members themselves are the output arguments, so whatever the export does not write keeps
  // its earlier value. The tests rely on this to tell cleared fields from untouched ones. The
  // result is 0 for an item read, -1 for a line without one and -2 when the breaks exceed the
  // arrays.
  int32_t get(const char* line) {
    return GETSTALALL(line, &element, &number, &interval, &remainder, &displayMode, kinds.data(), startNumbers.data(),
                      startRemainders.data(), endNumbers.data(), endRemainders.data(), &breakCount, left, right,
                      rangeStartNumbers.data(), rangeStartRemainders.data(), rangeEndNumbers.data(),
                      rangeEndRemainders.data(), &rangeCount);
  }
  // Writes the whole item, creating it when the line has none. The mode is passed by address like
  // the other numbers, hence the parameter's own storage.
  int32_t put(const char* line, int32_t mode = 1) {
    return PUTSTALALL(line, &element, &number, &interval, &remainder, &displayMode, kinds.data(), startNumbers.data(),
                      startRemainders.data(), endNumbers.data(), endRemainders.data(), &breakCount, left, right,
                      rangeStartNumbers.data(), rangeStartRemainders.data(), rangeEndNumbers.data(),
                      rangeEndRemainders.data(), &rangeCount, &mode);
  }
  // Replaces the display mode, breaks and ranges of an item that already exists; without one the
  // export returns -1.
  int32_t putRanges(const char* line) {
    return PUTFUKUSUSTAL1(line, &displayMode, kinds.data(), startNumbers.data(), startRemainders.data(),
                          endNumbers.data(), endRemainders.data(), &breakCount, left, right,
                          rangeStartNumbers.data(), rangeStartRemainders.data(), rangeEndNumbers.data(),
                          rangeEndRemainders.data(), &rangeCount);
  }
};

// Lines A and B exist but have no stations. A range may therefore name A or B, while any other
// name is undefined.
const std::vector<std::string> kLines = {"CONT", "TITL     1", "LINI A", "LINI B", "END"};

class StationDefinitions : public qxtest::StoreTest {
 protected:
  // The prefix matches the station card as well as its STAL0 and STAL1 cards, so the size is one
  // per item plus its breaks and ranges, over the lines of the whole store.
  static std::vector<std::string> stationCards() {
    std::vector<std::string> cards;
    for (const std::string& c : storeCards())
      if (c.rfind("STAL", 0) == 0) cards.push_back(c);
    return cards;
  }
};

TEST_F(StationDefinitions, PutstalCreatesAStationItemWithoutBreaksOrRanges) {
  loadStore(kLines);
  int32_t element = 1, number = 2, interval = 20;
  double remainder = 5.5;
  ASSERT_EQ(PUTSTAL("A    ", &element, &number, &interval, &remainder), 0);
  // Display mode 0 is written blank: the card ends with the section distance.
  ASSERT_EQ(stationCards().size(), 1u);
  // Columns 1-5 hold the tag, 6-10 the line name, 11-15 the element and 16-20 the number. The
  // remainder takes 21-30 and the section distance 31-35, which gives the length of 35 below.
  EXPECT_EQ(stationCards()[0].substr(0, 20), "STAL A        1    2");
  EXPECT_EQ(stationCards()[0].size(), 35u);
  Stations s;
  EXPECT_EQ(s.get("A    "), 0);
  EXPECT_EQ(s.element, 1);
  EXPECT_EQ(s.number, 2);
  EXPECT_EQ(s.interval, 20);
  EXPECT_DOUBLE_EQ(s.remainder, 5.5);
  EXPECT_EQ(s.breakCount, 0);
  EXPECT_EQ(s.rangeCount, 0);
  // The result is a truth value and not an error code: -1 means the line has stations, 0 that it
  // has none.
  EXPECT_EQ(ISSTAL("A    "), -1);
  EXPECT_EQ(ISSTAL("B    "), 0);
}

TEST_F(StationDefinitions, RailwayDisplayGivesANewItemDisplayModeOne) {
  loadStore(kLines);
  // PUTSTAL has no argument for the display mode, so a new item takes it from this option. It is
  // set after the store is loaded and before the item is created.
  qx::areas().engine.switches.contOption(11) = 100;
  int32_t element = 0, number = 0, interval = 100;
  double remainder = 0.0;
  ASSERT_EQ(PUTSTAL("A    ", &element, &number, &interval, &remainder), 0);
  Stations s;
  ASSERT_EQ(s.get("A    "), 0);
  EXPECT_EQ(s.displayMode, 1);
}

TEST_F(StationDefinitions, BreaksAndRangesRoundTrip) {
  loadStore(kLines);
  Stations s;
  s.interval = 100;
  s.breakCount = 2;
  s.kinds[0] = 0;
  // The first break goes from 5+0 to 5+20; the second, from 9 to 8, shows that a number may also
  // run backwards.
  s.startNumbers[0] = 5;
  s.endNumbers[0] = 5;
  s.endRemainders[0] = 20.0;
  s.kinds[1] = 3;
  s.startNumbers[1] = 9;
  s.endNumbers[1] = 8;
  s.rangeCount = 2;
  s.range(0, "A    ", "B    ", 1, 3);
  s.range(1, "     ", "     ", 4, 6);  // no names: not written
  ASSERT_EQ(s.put("A    "), 0);
  const std::vector<std::string> cards = stationCards();
  // One station card, two breaks and one range: the range without names was counted in rangeCount
  // but gets no card.
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_LE(cards[1].size(), 45u);  // break kind 0 stays blank (columns 46-50)
  EXPECT_EQ(cards[2].substr(45, 5), "    3");

  Stations back;
  ASSERT_EQ(back.get("A    "), 0);
  EXPECT_EQ(back.breakCount, 2);
  EXPECT_EQ(back.kinds[0], 0);
  EXPECT_DOUBLE_EQ(back.endRemainders[0], 20.0);
  EXPECT_EQ(back.kinds[1], 3);
  EXPECT_EQ(back.rangeCount, 1);
  // Ten bytes cover two ranges: the name that was stored and the second slot, which must come back
  // blank and not as the 'g' fill.
  EXPECT_EQ(std::string(back.left, 10), "A         ");
  EXPECT_EQ(std::string(back.right, 10), "B         ");
  EXPECT_EQ(back.rangeStartNumbers[0], 1);
  EXPECT_EQ(back.rangeEndNumbers[0], 3);
  EXPECT_EQ(back.rangeStartNumbers[1], 0);  // cleared
  EXPECT_EQ(std::string(back.left + 20, 5), "ggggg");  // nothing written past maxst1

  // PUTSTAL keeps breaks and ranges; DELFUKUSUSTAL1 removes only the ranges.
  int32_t element = 0, number = 7, interval = 100;
  double remainder = 0.0;
  ASSERT_EQ(PUTSTAL("A    ", &element, &number, &interval, &remainder), 0);
  EXPECT_EQ(stationCards().size(), 4u);
  // Of the four cards the single STAL1 card goes, leaving the station card and its two breaks.
  ASSERT_EQ(DELFUKUSUSTAL1("A    "), 0);
  EXPECT_EQ(stationCards().size(), 3u);
  ASSERT_EQ(back.get("A    "), 0);
  EXPECT_EQ(back.number, 7);
  EXPECT_EQ(back.breakCount, 2);
  EXPECT_EQ(back.rangeCount, 0);
  // Deleting the stations takes the break cards along with the station card, so no STAL card is
  // left.
  ASSERT_EQ(DELSTAL("A    "), 0);
  EXPECT_TRUE(stationCards().empty());
}

TEST_F(StationDefinitions, SinglePurposeExportsRoundTrip) {
  loadStore(kLines);
  int32_t element = 2, number = 3, interval = -20;
  double remainder = 5.5;
  // The item has to exist before putRanges can add to it, so the reference is written first. The
  // negative section distance must keep its sign.
  ASSERT_EQ(PUTSTAL("A    ", &element, &number, &interval, &remainder), 0);
  Stations s;
  s.displayMode = 1;
  s.breakCount = 1;
  s.kinds[0] = 2;
  s.startNumbers[0] = 4;
  s.startRemainders[0] = 1.25;
  s.endNumbers[0] = 5;
  // A value this small checks that the card text keeps three decimals.
  s.endRemainders[0] = 0.001;
  s.rangeCount = 2;
  // One name is enough for a range to be stored; it is dropped only when both are blank, as in the
  // round trip above.
  s.range(0, "     ", "B    ", 0, 0);  // open at both ends
  s.range(1, "A    ", "     ", 1, 2);
  s.rangeStartRemainders[1] = 0.5;
  s.rangeEndRemainders[1] = 9.75;
  ASSERT_EQ(s.putRanges("A    "), 0);

  Stations back;
  // This export does not return the station reference, which is read separately with GETSTAL
  // below.
  ASSERT_EQ(GETFUKUSUSTAL1("A    ", &back.displayMode, back.kinds.data(), back.startNumbers.data(),
                           back.startRemainders.data(), back.endNumbers.data(), back.endRemainders.data(),
                           &back.breakCount, back.left, back.right, back.rangeStartNumbers.data(),
                           back.rangeStartRemainders.data(), back.rangeEndNumbers.data(),
                           back.rangeEndRemainders.data(), &back.rangeCount),
            0);
  EXPECT_EQ(back.displayMode, 1);
  ASSERT_EQ(back.breakCount, 1);
  EXPECT_EQ(back.kinds[0], 2);
  EXPECT_EQ(back.startNumbers[0], 4);
  EXPECT_DOUBLE_EQ(back.startRemainders[0], 1.25);
  EXPECT_EQ(back.endNumbers[0], 5);
  EXPECT_DOUBLE_EQ(back.endRemainders[0], 0.001);
  ASSERT_EQ(back.rangeCount, 2);
  EXPECT_EQ(std::string(back.left, 10), "     A    ");
  EXPECT_EQ(std::string(back.right, 10), "B         ");
  EXPECT_EQ(back.rangeStartNumbers[1], 1);
  EXPECT_DOUBLE_EQ(back.rangeStartRemainders[1], 0.5);
  EXPECT_EQ(back.rangeEndNumbers[1], 2);
  EXPECT_DOUBLE_EQ(back.rangeEndRemainders[1], 9.75);

  // The station reference stayed as PUTSTAL gave it.
  int32_t e = 0, n = 0, d = 0;
  double r = 0.0;
  ASSERT_EQ(GETSTAL("A    ", &e, &n, &d, &r), 0);
  EXPECT_EQ(e, 2);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(d, -20);
  EXPECT_DOUBLE_EQ(r, 5.5);
}

TEST_F(StationDefinitions, RangeExportsNeedAStationItem) {
  loadStore(kLines);
  Stations s;
  s.rangeCount = 1;
  s.range(0, "A    ", "B    ", 1, 2);
  // PUTSTALALL would create the item here, but the range export does not. The two deletions
  // likewise report -1 when there is nothing to delete.
  EXPECT_EQ(s.putRanges("A    "), -1);
  EXPECT_EQ(DELFUKUSUSTAL1("A    "), -1);
  EXPECT_EQ(DELSTAL("A    "), -1);
  EXPECT_TRUE(stationCards().empty());
}

TEST_F(StationDefinitions, ALineWithoutStationsGetsClearedRanges) {
  loadStore(kLines);
  Stations s;
  // Nonzero values go into the guard slot too, so the checks can tell the four cleared slots from
  // the fifth, which must keep its 7.
  s.rangeStartNumbers.fill(7);
  s.rangeEndRemainders.fill(7.5);
  s.element = 9;
  EXPECT_EQ(s.get("B    "), -1);
  // The ranges are cleared before the search, the rest is left alone.
  EXPECT_EQ(std::string(s.left, 20), std::string(20, ' '));
  EXPECT_EQ(std::string(s.right, 20), std::string(20, ' '));
  EXPECT_EQ(std::string(s.left + 20, 5), "ggggg");
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.rangeStartNumbers[std::size_t(k)], 0);
    EXPECT_EQ(s.rangeEndRemainders[std::size_t(k)], 0.0);
  }
  EXPECT_EQ(s.rangeStartNumbers[4], 7);
  EXPECT_EQ(s.element, 9);
}

TEST_F(StationDefinitions, CountsBeyondTheArraysAreRefused) {
  loadStore(kLines);
  Stations s;
  s.interval = 100;
  // Five is one over the limit yet still within the five slots of the test's arrays. Each count is
  // tried with the other in range, so each limit is tested by itself.
  s.breakCount = 5;  // maxst0 is 4
  EXPECT_EQ(s.put("A    "), -1);
  s.breakCount = 0;
  s.rangeCount = 5;  // maxst1 is 4
  EXPECT_EQ(s.put("A    "), -1);
  EXPECT_TRUE(stationCards().empty());
}

TEST_F(StationDefinitions, MoreBreakCardsThanMaxst0) {
  // PUTSTALALL refuses such counts, so the oversized item is written as cards: five breaks and six
  // ranges where four of each fit.
  std::vector<std::string> store = {"CONT", "TITL     1", "LINI A", "STAL A            0         0  100"};
  for (int k = 0; k < 5; ++k) store.push_back("STAL0");
  for (int k = 0; k < 6; ++k) store.push_back("STAL1A    A        1        0.    2        0.");
  store.push_back("END");
  loadStore(store);
  Stations s;
  EXPECT_EQ(s.get("A    "), -2);
  // The break count is reported as found, 5, while the range count stops at the 4 that fit.
  EXPECT_EQ(s.breakCount, 5);
  EXPECT_EQ(s.rangeCount, 4);
  EXPECT_EQ(std::string(s.left + 20, 5), "ggggg");
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "ブレーキが数超");
  // An item with too many breaks counts as no stations here, although its cards are in the store.
  EXPECT_EQ(ISSTAL("A    "), 0);
  // PUTSTAL does not rewrite an item whose breaks it cannot hold.
  int32_t element = 0, number = 0, interval = 20;
  double remainder = 0.0;
  EXPECT_EQ(PUTSTAL("A    ", &element, &number, &interval, &remainder), -2);
  // One station card, five breaks and six ranges: the refused change left them as they were.
  EXPECT_EQ(stationCards().size(), 12u);
}

TEST_F(StationDefinitions, ARangeLineThatNothingDefinesIsRefused) {
  loadStore(kLines);
  Stations s;
  s.interval = 100;
  s.rangeCount = 1;
  // B is defined but Q is not, and one undefined name refuses the whole item, station card
  // included.
  s.range(0, "Q    ", "B    ", 1, 2);
  EXPECT_EQ(s.put("A    "), -1);
  EXPECT_TRUE(stationCards().empty());
}

}  // namespace

namespace {

// The station of a distance in the last calculation: a line "MAIN" carrying
// station line 1 with unit 100 from its start, and a break of +20 at 500.
class StationOfDistance : public qxtest::StoreTest {
 protected:
  // Fills the tables directly instead of running a calculation; the conversions read them as the
  // last result. The base SetUp has to come first.
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    qx::LineTable& lines = qx::areas().kernel.lines;
    lines.lineCount = 2;
    // A name is held as two words, stored in rows 1 and 2 of the line's column.
    const qx::NameWords main = qx::nameWords("MAIN"), other = qx::nameWords("OTHER");
    lines.lineName(1, 1) = main.first;
    lines.lineName(2, 1) = main.second;
    lines.lineName(1, 2) = other.first;
    lines.lineName(2, 2) = other.second;
    qx::StationLineTable& st = qx::areas().engine.stationLineTable;
    st.count = 1;
    st.line(1) = 1;
    st.realParam(1, 1) = 0.0;
    st.realParam(1, 2) = 0.0;
    st.realParam(1, 3) = 100.0;
    st.displayMode(1) = 0;
    st.breakCount(1) = 1;
    st.breakData(1, 1, 1) = 500.0;
    st.breakData(1, 1, 2) = 20.0;
    // The third value is the distance of the break plus its jump, 500 + 20, less a tiny margin.
    st.breakData(1, 1, 3) = 520.0 - 1e-9;
    qx::areas().engine.switches.contOption(10) = 4;
    qx::areas().engine.switches.contOption(11) = 0;
  }
};

TEST_F(StationOfDistance, TextAndNumberOfADistance) {
  // At 600 the break at 500 has been passed: 600 + 20 = 620, which is 6 x 100 + 20. The last case
  // lies 1e-8 below 500 and must read 5 +0.0000, not 4 +100.0000, and without the jump.
  struct Case {
    double distance;
    const char* text;
    double number, remainder;
  } cases[] = {
      {250.0, "     2 +50.0000 ", 2, 50},  // 250 = 2 x 100 + 50
      {600.0, "     6 +20.0000 ", 6, 20},  // 600 + the jump of 20
      {499.99999999, "     5  +0.0000 ", 5, 0},  // just below a full station: the next one
  };
  for (const Case& c : cases) {
    double distance = c.distance, number = -1, remainder = -1;
    char text[16];
    EXPECT_EQ(LENGTH2STATION(&distance, "MAIN ", text), 0);
    // The text is 16 characters without a terminator, so its length is given explicitly.
    EXPECT_EQ(std::string(text, 16), c.text) << c.distance;
    EXPECT_EQ(LENGTH2STATION2(&distance, "MAIN ", &number, &remainder), 0);
    EXPECT_EQ(number, c.number) << c.distance;
    EXPECT_NEAR(remainder, c.remainder, 1e-6) << c.distance;
    // And back: the station gives the distance again.
    double back = 0.0;
    // The way back uses the number and remainder just returned. In the last case 5+0 gives about
    // 500, which is within the tolerance of the distance started from.
    qx::LENSTA(1, back, number, remainder, qx::kStationToLength);
    EXPECT_NEAR(back, c.distance, 1e-6) << c.distance;
  }
  EXPECT_EQ(qx::areas().engine.switches.contOption(10), 4);  // restored
}

TEST_F(StationOfDistance, ALineWithoutStationsHasNone) {
  double distance = 10.0, number = 0, remainder = 0;
  char text[16] = "unchanged";
  // OTHER is in the line table but has no stations, while NONE is not in the table at all. Both
  // give -1, and the text buffer is not touched.
  EXPECT_EQ(LENGTH2STATION(&distance, "OTHER", text), -1);
  EXPECT_STREQ(text, "unchanged");
  EXPECT_EQ(LENGTH2STATION2(&distance, "NONE ", &number, &remainder), -1);
  // A station line whose card named an unknown line (line index 0) serves no line.
  qx::areas().engine.stationLineTable.line(1) = 0;
  // If an unknown name were looked up as index 0, it would match this entry; the result must still
  // be -1.
  EXPECT_EQ(LENGTH2STATION(&distance, "NONE ", text), -1);
}

}  // namespace

// A section distance written by hand with a point, or anywhere in its five
// columns, reads as the calculation counts the stations by.
TEST_F(StationDefinitions, TheSectionDistanceReadsAsTheCalculationReadsIt) {
  // Each text is exactly five characters, so the card ends at column 35. The same 20 is written
  // right-aligned, with a point and left-aligned; 100.0 fills the field and a blank field reads as
  // 0.
  struct Case {
    const char* columns31to35;
    int32_t interval;
  } cases[] = {{"   20", 20}, {"  20.", 20}, {"20.  ", 20}, {" -20.", -20}, {"100.0", 100}, {"     ", 0}};
  for (const Case& c : cases) {
    loadStore({"CONT", "TITL     1", "LINI A", std::string("STAL A        1    2        5.") + c.columns31to35, "END"});
    // The distance starts at -1 so that the 0 of the blank field is seen to be written. The number
    // and remainder are checked too, because they must not depend on how the distance is written.
    int32_t e = 0, n = 0, d = -1;
    double r = 0.0;
    ASSERT_EQ(GETSTAL("A    ", &e, &n, &d, &r), 0) << c.columns31to35;
    EXPECT_EQ(d, c.interval) << c.columns31to35;
    EXPECT_EQ(n, 2) << c.columns31to35;
    EXPECT_DOUBLE_EQ(r, 5.0) << c.columns31to35;
  }
}
