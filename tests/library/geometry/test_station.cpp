// Station conversion: lengths to stations and back, and the station text of
// the result lists.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_fixture.h"
#include "geometry/station.h"

namespace {

class Station : public qxtest::EngineTest {
 protected:
  void SetUp() override {
    qxtest::EngineTest::SetUp();
    resetEngine();
  }
  // Station line 1 on line 1: origin length, origin station distance, signed unit.
  static void stationLine(double originLength, double originStation, double unit, int32_t displayKind = 0) {
    qx::StationLineTable& st = qx::areas().engine.stationLineTable;
    st.count = 1;
    st.line(1) = 1;
    st.realParam(1, 1) = originLength;
    st.realParam(1, 2) = originStation;
    st.realParam(1, 3) = unit;
    st.displayMode(1) = displayKind;
  }
  // A break at a length with its jump; the threshold as the STAL0 card of
  // kind 0 stores it for an increasing jump (end-side station less a hair).
  static void addBreak(double at, double jump, double threshold) {
    qx::StationLineTable& st = qx::areas().engine.stationLineTable;
    const int32_t k = ++st.breakCount(1);
    st.breakData(1, k, 1) = at;
    st.breakData(1, k, 2) = jump;
    st.breakData(1, k, 3) = threshold;
  }
  static void digits(int32_t option10, int32_t option11 = 0) {
    qx::areas().engine.switches.contOption(10) = option10;
    qx::areas().engine.switches.contOption(11) = option11;
  }
  static void toStation(double length, double& number, double& remainder, int32_t mode = qx::kLengthToStation) {
    qx::LENSTA(1, length, number, remainder, mode);
  }
  static double toLength(double number, double remainder) {
    double length = 0.0;
    qx::LENSTA(1, length, number, remainder, qx::kStationToLength);
    return length;
  }
  static std::string text(double length) {
    std::string t;
    qx::STATXT(1, length, t);
    return t;
  }
};

TEST_F(Station, LengthToStationAndBack) {
  // Expectations from D = (L - L0) s + S0 + the jumps between origin and L,
  // N = D / |U| cut towards zero, r = the rest.
  struct Case {
    const char* what;
    double originLength, originStation, unit;
    bool withBreak;
    double length, number, remainder;
  } cases[] = {
      {"unit 100, origin 0: 250 is 2 + 50", 0, 0, 100, false, 250, 2, 50},
      {"origin at length 30 with station 1 + 10", 30, 110, 100, false, 250, 3, 30},
      {"decreasing stations: 3 + 5.5 at the start, unit 20", 0, 65.5, -20, false, 10, 2, 15.5},
      {"break of +20 at 500: after it 20 more", 0, 0, 100, true, 600, 6, 20},
      {"break of +20 at 500: before it unchanged", 0, 0, 100, true, 400, 4, 0},
      {"a length exactly at the break counts before it", 0, 0, 100, true, 500, 5, 0},
  };
  digits(4);
  for (const Case& c : cases) {
    stationLine(c.originLength, c.originStation, c.unit);
    qx::areas().engine.stationLineTable.breakCount(1) = 0;
    if (c.withBreak) addBreak(500.0, 20.0, 520.0 - 1e-9);
    double number = -1.0, remainder = -1.0;
    toStation(c.length, number, remainder);
    EXPECT_EQ(number, c.number) << c.what;
    EXPECT_NEAR(remainder, c.remainder, 1e-9) << c.what;
    if (!(c.withBreak && c.length == 500.0)) {
      EXPECT_NEAR(toLength(number, remainder), c.length, 1e-9) << c.what;
    }
  }
}

TEST_F(Station, StationDistanceMode) {
  stationLine(0, 0, 100);
  addBreak(500.0, 20.0, 520.0 - 1e-9);
  double number = -1.0, distance = 0.0;
  toStation(600.0, number, distance, qx::kLengthToStationDistance);
  EXPECT_EQ(number, 0.0);
  EXPECT_NEAR(distance, 620.0, 1e-9);
}

TEST_F(Station, RemainderJustBelowAUnitShowsTheNextStation) {
  // 5.01e-7 in display mode 1: 99.9999999 is shown as the next station + 0.
  stationLine(0, 0, 100);
  digits(1);
  double number = 0.0, remainder = 0.0;
  toStation(199.9999999, number, remainder);
  EXPECT_EQ(number, 2.0);
  EXPECT_EQ(remainder, 0.0);
  // Four decimals (display mode 4) snap within 5.0001e-5 only.
  digits(4);
  toStation(199.9999, number, remainder);
  EXPECT_EQ(number, 1.0);
  EXPECT_NEAR(remainder, 99.9999, 1e-9);
}

TEST_F(Station, StationTexts) {
  struct Case {
    const char* what;
    int32_t option10, option11, displayKind;
    double length;
    const char* text;
  } cases[] = {
      // 12 in six columns, +3.4560 right-aligned in nine.
      {"number and remainder, four decimals", 4, 0, 0, 1203.456, "    12  +3.4560"},
      {"six decimals (I4,F11.6)", 1, 0, 0, 1203.456, "  12  +3.456000"},
      {"three decimals (I7,F8.3)", 3, 0, 0, 1203.456, "     12  +3.456"},
      {"remainder 0 keeps its sign", 4, 0, 0, 1200.0, "    12  +0.0000"},
      {"station distance alone (F15.4)", 4, 0, 1, 1203.456, "      1203.4560"},
      // 1234.5678: kilometre 1, metres 234, decimals 5678.
      {"kilometre form", 4, 100, 0, 1234.5678, "     1k234m5678"},
      {"kilometre form, six decimals", 1, 100, 0, 1234.5678, "   1k234m567800"},
      {"kilometre form below zero shows -0", 4, 100, 0, -234.5, "    -0k234m5000"},
      {"long names: two leading blanks dropped", 4, 10, 0, 1203.456, "  12  +3.4560  "},
      {"long names: lost digits marked", 4, 10, 0, 12345603.456, " **6  +3.4560  "},
  };
  for (const Case& c : cases) {
    stationLine(0, 0, 100, c.displayKind);
    digits(c.option10, c.option11);
    EXPECT_EQ(text(c.length), c.text) << c.what;
  }
}

// A wider text (the labels of the plan plot take 50 columns and drop the
// blanks) shows what the lists' 15 columns show, and holds the stations
// that they can only mark with asterisks.
TEST_F(Station, WiderTextsHoldWhatTheListsCannot) {
  struct Case {
    const char* what;
    int32_t option10, option11, displayKind;
    double unit, length;
    const char* listed;  // the 15 columns, blanks removed
    const char* wide;    // 50 columns, blanks removed
  } cases[] = {
      {"number and remainder", 4, 0, 0, 100, 1203.456, "12+3.4560", "12+3.4560"},
      {"six decimals", 1, 0, 0, 100, 1203.456, "12+3.456000", "12+3.456000"},
      {"three decimals", 3, 0, 0, 100, 1203.456, "12+3.456", "12+3.456"},
      {"station distance alone", 4, 0, 1, 100, 1203.456, "1203.4560", "1203.4560"},
      {"kilometre form", 4, 100, 0, 100, 1234.5678, "1k234m5678", "1k234m5678"},
      {"kilometre form, three decimals", 3, 100, 0, 100, 1234.5678, "1k234m568", "1k234m568"},
      {"kilometre form below zero", 4, 100, 0, 100, -234.5, "-0k234m5000", "-0k234m5000"},
      {"kilometre form below zero, six decimals", 1, 100, 0, 100, -1234.5, "-1k234m500000", "-1k234m500000"},
      {"long names", 4, 10, 0, 100, 1203.456, "12+3.4560", "12+3.4560"},
      // The end of a straight of 1e9 m: 50,000,000 stations of 20 m.
      {"a station number beyond six columns", 4, 0, 0, 20, 1e9, "******+0.0000", "50000000+0.0000"},
      {"a station distance beyond 15 columns", 4, 0, 1, 20, 1e14, "***************", "100000000000000.0000"},
      {"kilometres beyond their columns", 4, 100, 0, 20, 1e9, "******k0m0000", "1000000k0m0000"},
      {"a remainder beyond its columns", 4, 0, 0, 1e12, 1e11, "***************", "0+100000000000.0000"},
      // A line of 1e14 m in steps of 1e-5 m: 1e19 stations, past any integer
      // the lists count.
      {"a station number past 64 bits", 4, 0, 0, 1e-5, 1e14, "***************", "10000000000000000000+0.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stationLine(0, 0, c.unit, c.displayKind);
    digits(c.option10, c.option11);
    const auto withoutBlanks = [](std::string t) {
      std::erase(t, ' ');
      return t;
    };
    std::string wide;
    const bool fits = qx::STATXT(1, c.length, wide, 50);
    EXPECT_EQ(wide.size(), 50u);
    EXPECT_TRUE(fits);
    EXPECT_EQ(withoutBlanks(wide), c.wide);
    EXPECT_EQ(withoutBlanks(text(c.length)), c.listed);
  }
}

TEST_F(Station, TextOfAnUnknownStationLineIsBlank) {
  stationLine(0, 0, 100);
  std::string t = "x";
  qx::STATXT(0, 250.0, t);
  EXPECT_EQ(t, std::string(15, ' '));
  qx::STATXT(2, 250.0, t);
  EXPECT_EQ(t, std::string(15, ' '));
}

TEST_F(Station, NoConversionWithoutAStationLine) {
  stationLine(0, 0, 100);
  for (int32_t index : {0, 2, -1}) {
    double length = 250.0, number = 7.0, remainder = 8.0;
    EXPECT_FALSE(qx::LENSTA(index, length, number, remainder, qx::kLengthToStation));
    EXPECT_FALSE(qx::LENSTA(index, length, number, remainder, qx::kStationToLength));
    EXPECT_EQ(length, 250.0);
    EXPECT_EQ(number, 7.0);
    EXPECT_EQ(remainder, 8.0);
  }
}

TEST_F(Station, StationLineOfALine) {
  stationLine(0, 0, 100);
  EXPECT_EQ(qx::stationLineOf(1), 1);
  EXPECT_EQ(qx::stationLineOf(2), 0);
  // A station line whose card named an unknown line carries no line.
  qx::areas().engine.stationLineTable.line(1) = 0;
  EXPECT_EQ(qx::stationLineOf(0), 0);
}

}  // namespace
