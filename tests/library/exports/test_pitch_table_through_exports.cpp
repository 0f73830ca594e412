// The pitch table through GETPITCH and PUTPITCH, as the GUI's pitch dialog
// uses it, on the test road (MAIN carries stations, GL and GR do not).
#include <gtest/gtest.h>

#include <string>

#include "export_records.h"
#include "output/results_fixture.h"
#include "qx420.h"

namespace {

using qxtest::name5;

// The eight arguments of the two exports.
struct PitchArgs {
  std::string name = "     ";
  int32_t form = 0, kinds = 0, count = 0;
  int32_t stations[2] = {};
  double remainders[2] = {}, pitch = 0;
  std::string names = std::string(10, ' ');

  int32_t get(const std::string& line) {
    name = name5(line);
    return GETPITCH(name.data(), &form, &kinds, stations, remainders, &pitch, &count, names.data());
  }
  int32_t put() { return PUTPITCH(name.c_str(), &form, &kinds, stations, remainders, &pitch, &count, names.c_str()); }
};

PitchArgs offsetRow(const std::string& line, int32_t count, const std::string& names) {
  PitchArgs a;
  a.name = name5(line);
  a.form = 2, a.kinds = 5, a.count = count;
  a.stations[0] = 1, a.stations[1] = 3;
  a.remainders[0] = 10.5, a.remainders[1] = 0.25;
  a.pitch = 10;
  a.names = (names + std::string(10, ' ')).substr(0, 10);
  return a;
}

class PitchTableThroughExports : public qxtest::ResultsRoad {};

TEST_F(PitchTableThroughExports, BlankNameBeforeAnyRowFailsAndUnknownLinesGetTheDefaults) {
  PitchArgs a;
  EXPECT_EQ(a.get(""), -1);
  ASSERT_EQ(a.get("NOLN"), 0);
  EXPECT_EQ(a.name, "NOLN ");
  EXPECT_EQ(a.form, 1);
  EXPECT_EQ(a.kinds, 7);
  EXPECT_EQ(a.stations[0], -9999);
  EXPECT_EQ(a.stations[1], 9999);
  EXPECT_EQ(a.remainders[0], 0.0);
  EXPECT_EQ(a.remainders[1], 0.0);
  EXPECT_EQ(a.pitch, 20.0);
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.names, std::string(10, ' '));
}

TEST_F(PitchTableThroughExports, RowsAreStoredAndTheLastStoredAnswersABlankName) {
  PitchArgs main = offsetRow("MAIN", 1, "GL   XX   ");
  ASSERT_EQ(main.put(), 0);
  PitchArgs gl = offsetRow("GL", 2, "MAIN GR   ");
  ASSERT_EQ(gl.put(), 0);

  PitchArgs back;
  ASSERT_EQ(back.get("MAIN"), 0);
  EXPECT_EQ(back.form, 2);
  EXPECT_EQ(back.kinds, 5);
  EXPECT_EQ(back.stations[0], 1);
  EXPECT_EQ(back.stations[1], 3);
  EXPECT_EQ(back.remainders[0], 10.5);
  EXPECT_EQ(back.remainders[1], 0.25);
  EXPECT_EQ(back.pitch, 10.0);
  EXPECT_EQ(back.count, 1);
  EXPECT_EQ(back.names, "GL        ");  // the slot beyond the count is blank

  ASSERT_EQ(back.get(""), 0);
  EXPECT_EQ(back.name, "GL   ");
  EXPECT_EQ(back.names, "MAIN GR   ");

  // Storing a line again replaces its row and makes it the current one.
  main.pitch = 25;
  ASSERT_EQ(main.put(), 0);
  ASSERT_EQ(back.get(""), 0);
  EXPECT_EQ(back.name, "MAIN ");
  EXPECT_EQ(back.pitch, 25.0);
}

TEST_F(PitchTableThroughExports, AnOffsetLineCountOutsideTheTwoSlotsIsRefused) {
  for (int32_t count : {-1, 3}) {
    PitchArgs a = offsetRow("MAIN", count, "GL   GR   ");
    EXPECT_EQ(a.put(), -1) << count;
  }
  PitchArgs back;
  EXPECT_EQ(back.get(""), -1);  // nothing was stored
}

class SmallPitchTable : public qxtest::ResultsRoad {
 protected:
  void SetUp() override {
    qxtest::ResultsRoad::SetUp();
    TERMDLL();
    qx::LimitRecord limits = qxtest::standardLimits(1);
    limits.field(11) = 2;  // maxst
    ASSERT_EQ(INITDLL250(limits.fields.data()), 0);
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/results_road.qxa").c_str()), 0);
  }
};

TEST_F(SmallPitchTable, AFullTableGivesUpTheRowOfALineWithoutStationsFirst) {
  ASSERT_EQ(offsetRow("MAIN", 0, "").put(), 0);  // row 1, a station line
  ASSERT_EQ(offsetRow("GL", 0, "").put(), 0);    // row 2, no stations: current
  PitchArgs gr = offsetRow("GR", 0, "");
  gr.pitch = 7;
  ASSERT_EQ(gr.put(), 0);  // the walk starts at row 1 (MAIN, live) and takes row 2

  PitchArgs back;
  ASSERT_EQ(back.get("MAIN"), 0);
  EXPECT_EQ(back.pitch, 10.0);  // kept
  ASSERT_EQ(back.get("GL"), 0);
  EXPECT_EQ(back.pitch, 20.0);  // given up: the defaults
  ASSERT_EQ(back.get("GR"), 0);
  EXPECT_EQ(back.pitch, 7.0);
}

}  // namespace
