// The station line cards STAL, STAL0 and STAL1 through a card pass.
#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "geometry/station.h"

namespace {

class StationCards : public qxtest::EngineTest {
 protected:
  // The control cards, then the given cards. The station cards name the line
  // "MAIN", which this deck does not define: the entries are stored all the
  // same (error 18 fails the run).
  void runDeck(const std::vector<std::string>& cards, bool echo = false) {
    std::vector<std::string> deck = {echo ? "CONT QUIMBLEX" : "CONT QUIMBLEX      1", "TITL     1T"};
    deck.insert(deck.end(), cards.begin(), cards.end());
    deck.push_back("END");
    useDeck(qxtest::deckBytes(deck));
    result_ = run();
  }
  static std::string stal(int element, int number, const char* remainder, int interval, int mode = 0) {
    return (qx::fixcol::Writer("(A,A5,2I5,A10,2I5)")
            << std::string_view("STAL ") << std::string_view("MAIN ") << element << number
            << std::string_view(remainder) << interval << mode)
        .str();
  }
  static std::string stal0(int n1, const char* r1, int n2, const char* r2, int kind) {
    return (qx::fixcol::Writer("(A,10X,I5,A10,I5,A10,I5)") << std::string_view("STAL0") << n1 << std::string_view(r1)
                                                           << n2 << std::string_view(r2) << kind)
        .str();
  }
  static std::string stal1(const char* left, const char* right, int n1, const char* r1, int n2, const char* r2) {
    return (qx::fixcol::Writer("(A,2A5,I5,A10,I5,A10)") << std::string_view("STAL1") << std::string_view(left)
                                                         << std::string_view(right) << n1 << std::string_view(r1)
                                                         << n2 << std::string_view(r2))
        .str();
  }
  static const qx::StationLineTable& table() { return qx::areas().engine.stationLineTable; }
  bool listed(const std::string& text) {
    for (const std::string& line : listing())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  RunResult result_;
};

TEST_F(StationCards, StationLineEntries) {
  // Origin value |d| N + r; the origin length is the end of element e.
  struct Case {
    const char* what;
    int element, number;
    const char* remainder;
    int interval;
    double originLength, originStation;
  } cases[] = {
      {"start of the line, counting up", 0, 0, "        0.", 20, 0.0, 0.0},
      {"3 + 5.5, counting down", 0, 3, "       5.5", -20, 0.0, 65.5},
  };
  for (const Case& c : cases) {
    runDeck({stal(c.element, c.number, c.remainder, c.interval)});
    ASSERT_EQ(table().count, 1) << c.what;
    EXPECT_EQ(table().line(1), 0) << c.what;
    EXPECT_EQ(table().intParam(1, 1), c.element) << c.what;
    EXPECT_DOUBLE_EQ(table().realParam(1, 1), c.originLength) << c.what;
    EXPECT_DOUBLE_EQ(table().realParam(1, 2), c.originStation) << c.what;
    EXPECT_DOUBLE_EQ(table().realParam(1, 3), double(c.interval)) << c.what;
  }
}

TEST_F(StationCards, EchoLines) {
  runDeck({stal(0, 0, "        0.", 20)}, true);
  EXPECT_TRUE(listed("0測点距離..."));
  EXPECT_TRUE(listed("          ライン MAIN    要素番号  0   測点番号   0 +   0.0000   区間距離     20"));
}

TEST_F(StationCards, BreakRoundTripsThroughTheStations) {
  // With interval 20, 25 + 0 on the start side is station value 500 and
  // 26 + 0 on the end side 520: lengths after 500 read 20 more.
  runDeck({stal(0, 0, "        0.", 20), stal0(25, "        0.", 26, "        0.", 0)});
  ASSERT_EQ(table().breakCount(1), 1);
  EXPECT_DOUBLE_EQ(table().breakData(1, 1, 1), 500.0);
  EXPECT_DOUBLE_EQ(table().breakData(1, 1, 2), 20.0);
  EXPECT_NEAR(table().breakData(1, 1, 3), 520.0, 1e-8);
  double length = 250.0, number = 0, remainder = 0;
  qx::LENSTA(1, length, number, remainder, qx::kLengthToStationDistance);
  EXPECT_NEAR(remainder, 250.0, 1e-9);  // before the break: unchanged
  length = 600.0;
  qx::LENSTA(1, length, number, remainder, qx::kLengthToStationDistance);
  EXPECT_NEAR(remainder, 620.0, 1e-9);
  double back = 0.0, n = 0.0, r = 620.0;
  qx::LENSTA(1, back, n, r, qx::kStationToLength);
  EXPECT_NEAR(back, 600.0, 1e-9);
}

TEST_F(StationCards, RangesAndTheirSequence) {
  // Both stations blank: open at both ends, the whole line.
  runDeck({stal(0, 0, "        0.", 20), stal1("     ", "     ", 0, "        0.", 0, "        0.")});
  ASSERT_EQ(table().rangeCount(1), 1);
  EXPECT_EQ(table().rangeFlag, 1);
  EXPECT_EQ(table().rangeLine(1, 1, 1), 0);
  EXPECT_DOUBLE_EQ(table().rangeLength(1, 1, 1), -9999.0 * 20.0);
  EXPECT_DOUBLE_EQ(table().rangeLength(1, 1, 2), 9999.0 * 20.0);

  // A second range with an open start after one with an open end: error 93.
  runDeck({stal(0, 0, "        0.", 20), stal1("     ", "     ", 0, "        0.", 0, "        0."),
           stal1("     ", "     ", 0, "        0.", 2, "        0.")});
  EXPECT_EQ(table().rangeCount(1), 1);
  EXPECT_TRUE(listed("測点範囲データを終点側の入力後再び入力がありました。"));

  // STAL0 between STAL and STAL1 is accepted; a second STAL1 group is refused.
  runDeck({stal(0, 0, "        0.", 20), stal0(25, "        0.", 26, "        0.", 0),
           stal1("     ", "     ", 1, "        0.", 2, "        0."), "TITL     1T",
           stal1("     ", "     ", 3, "        0.", 4, "        0.")});
  EXPECT_EQ(table().rangeCount(1), 1);
  EXPECT_TRUE(listed("STAL0,STAL1 は STAL に続けて入力して下さい。"));
}

TEST_F(StationCards, CardErrors) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    const char* message;
  } cases[] = {
      {"unknown line", {"STAL XXXXX    0    0        0.   20"}, "測線名を入力して下さい。"},
      {"interval 0", {stal(0, 0, "        0.", 0)}, "区間距離を入力して下さい。"},
      {"break without a station line", {stal0(1, "        0.", 2, "        0.", 0)},
       "STAL0,STAL1 は STAL に続けて入力して下さい。"},
      {"range line unknown", {stal(0, 0, "        0.", 20), stal1("ZZZZZ", "     ", 1, "        0.", 2, "        0.")},
       "有効範囲ライン名を入力して下さい。"},
      {"more station lines than maxst",
       std::vector<std::string>(11, stal(0, 0, "        0.", 20)),
       "測線数が制限値を超えました。制限値 :"},
      {"more breaks than maxst0",
       {stal(0, 0, "        0.", 20), stal0(1, "        0.", 2, "        0.", 0), stal0(3, "        0.", 4, "        0.", 0),
        stal0(5, "        0.", 6, "        0.", 0)},
       "ブレーキの数が超過しています。制限値 :"},
  };
  for (const Case& c : cases) {
    runDeck(c.cards);
    EXPECT_TRUE(listed(c.message)) << c.what;
    EXPECT_NE(qx::areas().engine.errors.flag, 0) << c.what;
  }
}

// Errors that a card gets on top of another one: every STAL0 card counts
// against maxst0 (2 here), with or without a station line before it, and a
// range after one with an open end is refused also when it is beyond maxst1
// (2 here). Each message counted over the listing.
TEST_F(StationCards, ErrorsOnTopOfOthers) {
  const std::string tooManyBreaks = "ブレーキの数が超過しています。制限値 :";
  const std::string outOfSequence = "STAL0,STAL1 は STAL に続けて入力して下さい。";
  const std::string tooManyRanges = "測線の範囲指定データ数が制限値を超えました。制限値 :";
  const std::string afterOpenEnd = "測点範囲データを終点側の入力後再び入力がありました。";
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::vector<std::pair<std::string, int>> counts;
  } cases[] = {
      {"three breaks without a station line",
       {stal0(1, "        0.", 2, "        0.", 0), stal0(3, "        0.", 4, "        0.", 0),
        stal0(5, "        0.", 6, "        0.", 0)},
       {{outOfSequence, 3}, {tooManyBreaks, 1}}},
      {"a third range after an open end",
       {stal(0, 0, "        0.", 20), stal1("     ", "     ", 1, "        0.", 2, "        0."),
        stal1("     ", "     ", 0, "        0.", 0, "        0."),
        stal1("     ", "     ", 0, "        0.", 5, "        0.")},
       {{tooManyRanges, 1}, {afterOpenEnd, 1}}},
  };
  for (const Case& c : cases) {
    runDeck(c.cards);
    const std::vector<std::string> lines = listing();
    for (const auto& [message, expected] : c.counts) {
      const auto count = std::count_if(lines.begin(), lines.end(),
                                       [&](const std::string& line) { return line.find(message) != std::string::npos; });
      EXPECT_EQ(count, expected) << c.what << ": " << message;
    }
  }
}

}  // namespace

namespace {

class StationCardsOnALine : public qxtest::EngineTest {};

TEST_F(StationCardsOnALine, OriginAtTheEndOfAnElement) {
  // MAIN: straights of 300 and 200. STAL e = 1: the origin is at length 300
  // with station 10 + 0 (unit 100); a range between MAIN and SUB.
  useDeck(qxtest::deckBytes({"CONT QUIMBLEX      1", "TITL     1T",
                             "LINI MAIN 0.             0.             0.",
                             "LINI1" + std::string(65, ' ') + "      300.",
                             "LINI1" + std::string(65, ' ') + "      200.",
                             "LINI SUB  0.             10.            0.",
                             "LINI1" + std::string(65, ' ') + "      500.",
                             "STAL MAIN    1   10        0.  100",
                             "STAL1MAIN SUB     11        0.   12       50.", "END"}));
  const RunResult r = run();
  EXPECT_EQ(r.proc1, 0);
  EXPECT_EQ(qx::areas().engine.errors.flag, 0);
  const qx::StationLineTable& st = qx::areas().engine.stationLineTable;
  ASSERT_EQ(st.count, 1);
  EXPECT_EQ(st.line(1), 1);
  EXPECT_DOUBLE_EQ(st.realParam(1, 1), 300.0);
  EXPECT_DOUBLE_EQ(st.realParam(1, 2), 1000.0);
  ASSERT_EQ(st.rangeCount(1), 1);
  EXPECT_EQ(st.rangeLine(1, 1, 1), 1);
  EXPECT_EQ(st.rangeLine(1, 1, 2), 2);
  EXPECT_DOUBLE_EQ(st.rangeLength(1, 1, 1), 400.0);  // 11 + 0: 100 past the origin
  EXPECT_DOUBLE_EQ(st.rangeLength(1, 1, 2), 550.0);  // 12 + 50
  double length = 250.0, number = 0, remainder = 0;
  qx::LENSTA(1, length, number, remainder, qx::kLengthToStation);
  EXPECT_EQ(number, 9.0);  // 50 before the origin
  EXPECT_NEAR(remainder, 50.0, 1e-9);
}

}  // namespace

namespace {

// Breaks of every kind on MAIN, two straights of 500 along X: the station
// typed on a card read as a length along the line, and the length printed
// back as the lists print its station. Unit 20; the origin at the line's
// start (element 0) or at its middle (element 1, so that breaks lie on both
// sides of it); with a negative unit the stations fall along the line.
//
// A break S = E at length p (S on the start side, E on the end side, jump
// E - S) reads a station D, with a rising unit, at p + (D - S) when D counts
// from its start side and at p + (D - E) when it counts from its end side
// (falling: p + (S - D) and p + (E - D)). Kinds 0 and 1 choose the side by
// D against S and E, kind 2 reads every station from the start side and
// kind 3 every one from the end side, up to the origin or the next break
// on the origin's side.
class StationBreakKinds : public qxtest::EngineTest {
 protected:
  static std::string stal0(int n1, int r1, int n2, int r2, int kind) {
    return (qx::fixcol::Writer("(A,10X,I5,F10.0,I5,F10.0,I5)")
            << std::string_view("STAL0") << n1 << double(r1) << n2 << double(r2) << kind)
        .str();
  }
  void runStations(int element, int number, int interval, const std::vector<std::string>& breaks) {
    std::vector<std::string> deck = {"CONT QUIMBLEX      1", "TITL     1T",
                                     "LINI MAIN 0.             0.             0.",
                                     "LINI1" + std::string(65, ' ') + "      500.",
                                     "LINI1" + std::string(65, ' ') + "      500."};
    deck.push_back((qx::fixcol::Writer("(A,A5,2I5,F10.0,2I5)") << std::string_view("STAL ") << std::string_view("MAIN ")
                                                                << element << number << 0.0 << interval << 0)
                       .str());
    deck.insert(deck.end(), breaks.begin(), breaks.end());
    deck.push_back("END");
    useDeck(qxtest::deckBytes(deck));
    const RunResult r = run();
    EXPECT_EQ(r.proc1, 0);
    EXPECT_EQ(qx::areas().engine.errors.flag, 0);
  }
  static double lengthOf(int number, double remainder) {
    double length = 0.0, n = number, r = remainder;
    qx::LENSTA(1, length, n, r, qx::kStationToLength);
    return length;
  }
  static std::string printed(double length) {
    std::string text;
    qx::STATXT(1, length, text);
    return text;
  }
};

TEST_F(StationBreakKinds, StationsReadOnTheSideTheKindSays) {
  struct Station {
    int number;
    double remainder, length;
  };
  struct Case {
    const char* what;
    int element, number, interval;
    std::vector<std::string> breaks;
    std::vector<Station> stations;
  };
  // One break 20 + 0 = 21 + 10 at 400 m after the origin 0 + 0 at the start.
  const std::string ahead[] = {stal0(20, 0, 21, 10, 0), stal0(20, 0, 21, 10, 1), stal0(20, 0, 21, 10, 2),
                               stal0(20, 0, 21, 10, 3)};
  // One break 10 + 0 = 11 + 10 at 230 m before the origin 25 + 0 at 500 m.
  const std::string behind[] = {stal0(10, 0, 11, 10, 0), stal0(10, 0, 11, 10, 1), stal0(10, 0, 11, 10, 2),
                                stal0(10, 0, 11, 10, 3)};
  const Case cases[] = {
      {"ahead, kind 0", 0, 0, 20, {ahead[0]}, {{25, 0, 470}, {10, 0, 200}, {20, 15, 415}}},
      {"ahead, kind 1", 0, 0, 20, {ahead[1]}, {{25, 0, 470}, {10, 0, 200}, {20, 15, 385}}},
      {"ahead, kind 2", 0, 0, 20, {ahead[2]}, {{25, 0, 500}, {10, 0, 200}, {20, 15, 415}}},
      {"ahead, kind 3", 0, 0, 20, {ahead[3]}, {{25, 0, 470}, {10, 0, 170}, {20, 15, 385}, {0, 0, 0}}},
      {"behind, kind 0", 1, 25, 20, {behind[0]}, {{3, 10, 100}, {20, 0, 400}, {10, 15, 245}}},
      {"behind, kind 1", 1, 25, 20, {behind[1]}, {{3, 10, 100}, {20, 0, 400}, {10, 15, 215}}},
      {"behind, kind 2", 1, 25, 20, {behind[2]}, {{3, 10, 100}, {20, 0, 430}, {10, 15, 245}, {25, 0, 500}}},
      {"behind, kind 3", 1, 25, 20, {behind[3]}, {{3, 10, 70}, {20, 0, 400}, {10, 15, 215}}},
      // Falling: 30 + 0 at the start; 18 + 10 = 20 + 0 at 200 m, where the
      // stations go from 400 on the origin's side to 370 on the side of
      // the lower stations.
      {"falling, kind 0", 0, 30, -20, {stal0(18, 10, 20, 0, 0)}, {{10, 0, 370}, {25, 0, 100}, {19, 10, 180}}},
      {"falling, kind 1", 0, 30, -20, {stal0(18, 10, 20, 0, 1)}, {{10, 0, 370}, {25, 0, 100}, {19, 10, 210}}},
      {"falling, kind 2", 0, 30, -20, {stal0(18, 10, 20, 0, 2)}, {{10, 0, 370}, {25, 0, 70}, {30, 0, 0}}},
      {"falling, kind 3", 0, 30, -20, {stal0(18, 10, 20, 0, 3)}, {{10, 0, 400}, {25, 0, 100}, {19, 10, 210}}},
      // Two falling breaks: 13 + 10 = 15 + 0 further on, at 270 m (where
      // the first break's lower side reads 300).
      {"falling, kind 0 then kind 2", 0, 30, -20, {stal0(18, 10, 20, 0, 0), stal0(13, 10, 15, 0, 2)},
       {{10, 0, 340}, {16, 0, 220}, {25, 0, 100}}},
      {"falling, kind 2 then kind 2", 0, 30, -20, {stal0(18, 10, 20, 0, 2), stal0(13, 10, 15, 0, 2)},
       {{10, 0, 340}, {16, 0, 220}, {25, 0, 40}}},
      // Two breaks ahead: 20 + 0 = 21 + 10 at 400 m, 40 + 0 = 42 + 0 at 770 m.
      {"kind 0 then kind 3", 0, 0, 20, {stal0(20, 0, 21, 10, 0), stal0(40, 0, 42, 0, 3)},
       {{45, 0, 830}, {30, 0, 530}, {15, 0, 300}}},
      {"kind 3 then kind 3", 0, 0, 20, {stal0(20, 0, 21, 10, 3), stal0(40, 0, 42, 0, 3)},
       {{45, 0, 830}, {30, 0, 530}, {15, 0, 230}}},
      {"kind 3 then kind 0", 0, 0, 20, {stal0(20, 0, 21, 10, 3), stal0(40, 0, 42, 0, 0)},
       {{45, 0, 830}, {30, 0, 570}, {15, 0, 270}}},
      {"kind 2 then kind 0", 0, 0, 20, {stal0(20, 0, 21, 10, 2), stal0(40, 0, 42, 0, 0)},
       {{45, 0, 860}, {30, 0, 600}, {15, 0, 300}}},
      // One break on each side of the origin 25 + 0 at 500 m.
      {"kind 2 behind, kind 3 ahead", 1, 25, 20, {stal0(10, 0, 11, 10, 2), stal0(40, 0, 41, 10, 3)},
       {{3, 10, 100}, {20, 0, 430}, {45, 0, 870}, {30, 0, 570}, {25, 0, 500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runStations(c.element, c.number, c.interval, c.breaks);
    for (const Station& s : c.stations) {
      const double length = lengthOf(s.number, s.remainder);
      EXPECT_NEAR(length, s.length, 1e-6) << s.number << " + " << s.remainder;
    }
  }
}

}  // namespace

namespace {

// The lists print the station of a length the same whichever kind the break
// has: the side of the break the length lies on numbers it. A cross typed at
// 25 + 0 with a break of kind 3 (20 + 0 = 21 + 10 at 400 m) lies at 470 m and
// is printed as 25 + 0 again.
class StationBreakPrinted : public StationBreakKinds {};

TEST_F(StationBreakPrinted, TheListsPrintTheSideTheLengthLiesOn) {
  struct Printed {
    double length;
    int number;
    double remainder;
  };
  const struct {
    int number, interval;
    std::string breakCard;
    std::vector<Printed> lengths;
  } lines[] = {
      {0, 20, stal0(20, 0, 21, 10, 0), {{470, 25, 0}, {170, 8, 10}, {400, 20, 0}, {401, 21, 11}}},
      {30, -20, stal0(18, 10, 20, 0, 0), {{370, 10, 0}, {100, 25, 0}, {199, 20, 1}, {200, 18, 10}}},
  };
  for (const auto& line : lines)
    for (int kind = 0; kind <= 3; ++kind) {
      std::string card = line.breakCard;
      card.back() = char('0' + kind);
      SCOPED_TRACE(card);
      runStations(0, line.number, line.interval, {card});
      for (const Printed& p : line.lengths) {
        double length = p.length, number = 0.0, remainder = 0.0;
        qx::LENSTA(1, length, number, remainder, qx::kLengthToStation);
        EXPECT_EQ(number, p.number) << p.length;
        EXPECT_NEAR(remainder, p.remainder, 1e-9) << p.length;
      }
    }
  // The cross typed at 25 + 0, through the station text of the lists.
  runStations(0, 0, 20, {stal0(20, 0, 21, 10, 3)});
  const double typed = lengthOf(25, 0.0);
  EXPECT_NEAR(typed, 470.0, 1e-9);
  EXPECT_EQ(printed(typed), "    25  +0.0000");
}

}  // namespace
