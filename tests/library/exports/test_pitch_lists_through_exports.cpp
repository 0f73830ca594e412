// The pitch table through GETPITCH and PUTPITCH and the lists of its rows
// through WRITEFILELST2 mode 2, as the GUI's pitch dialog uses them, on the
// test road (MAIN carries stations, GL and GR do not). MAIN: straight to 100,
// clothoid A 150 to R 300 until 175, circle until 225, clothoid back until
// 300, straight until 400; GL runs 3.5 to its left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "export_records.h"
#include "output/results_fixture.h"
#include "qx420.h"
#include "base/fixcol.h"
#include "support/cards.h"
#include "support/listing.h"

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

bool holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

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

TEST_F(PitchTableThroughExports, RowsTheTableOrTheDataFileCannotHoldAreRefused) {
  // The row has two name slots, and it is saved as a "%PIT " line of I5 fields.
  const auto changes = std::vector<void (*)(PitchArgs&)>{
      [](PitchArgs& a) { a.count = -1; },
      [](PitchArgs& a) { a.count = 3; },
      [](PitchArgs& a) { a.stations[0] = -10000; },
      [](PitchArgs& a) { a.stations[1] = 100000; },
      [](PitchArgs& a) { a.kinds = 123456; },
      [](PitchArgs& a) { a.pitch = std::nan(""); },
      [](PitchArgs& a) { a.remainders[1] = HUGE_VAL; },
      [](PitchArgs& a) { a.names[6] = '\n'; },
  };
  for (std::size_t k = 0; k < changes.size(); ++k) {
    PitchArgs a = offsetRow("MAIN", 2, "GL   GR   ");
    changes[k](a);
    EXPECT_EQ(a.put(), -1) << k;
  }
  PitchArgs back;
  EXPECT_EQ(back.get(""), -1);  // nothing was stored
  PitchArgs limits = offsetRow("MAIN", 2, "GL   GR   ");
  limits.stations[0] = -9999, limits.stations[1] = 99999;
  EXPECT_EQ(limits.put(), 0);
}

// The "%PIT " line holds the names one after the other and is read up to the
// first blank one: a blank slot is left out when the row is stored, so the
// row that GETPITCH gives is the one the data file gives back.
TEST_F(PitchTableThroughExports, BlankOffsetLinesAreLeftOutSoTheRowReadsBackFromTheDataFile) {
  struct Case {
    const char* line;
    int32_t count;
    const char* names;
    int32_t storedCount;
    const char* storedNames;
  } cases[] = {
      {"MAIN", 2, "     CL   ", 1, "CL        "},
      {"GL", 2, "CL        ", 1, "CL        "},
      {"GR", 2, "          ", 0, "          "},
      {"CL", 1, "     GL   ", 0, "          "},  // the slot beyond the count is not the row's
  };
  for (const Case& c : cases) ASSERT_EQ(offsetRow(c.line, c.count, c.names).put(), 0) << c.line;
  const std::string file = testing::TempDir() + "/pitch_rows_" + std::to_string(getpid()) + ".qxa";
  for (const char* when : {"stored", "read back from the data file"}) {
    SCOPED_TRACE(when);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      PitchArgs back;
      ASSERT_EQ(back.get(c.line), 0);
      EXPECT_EQ(back.count, c.storedCount);
      EXPECT_EQ(back.names, c.storedNames);
      EXPECT_EQ(back.pitch, 10.0);
    }
    ASSERT_EQ(WRITEFILE(file.c_str()), 0);
    ASSERT_EQ(READFILE(file.c_str()), 0);
  }
  std::remove(file.c_str());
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

// ---- the lists -------------------------------------------------------------

// A row of MAIN over the whole line with pitch 20.
PitchArgs mainRow(int32_t form, int32_t kinds = 7) {
  PitchArgs a;
  a.name = name5("MAIN");
  a.form = form, a.kinds = kinds;
  a.stations[0] = -9999, a.stations[1] = 9999;
  a.pitch = 20;
  return a;
}

int32_t listRow(PitchArgs row) {
  if (row.put() != 0) return -2;
  int32_t mode = 2;
  return WRITEFILELST2("     ", &mode);
}

// The point lines of a list: those with a station text (column 23 onwards
// for the pitch list and the vertical check).
std::vector<std::string> pointLines(const std::vector<std::string>& lines, std::size_t stationColumn = 22) {
  std::vector<std::string> points;
  for (std::size_t k = 8; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.size() > stationColumn + 15 && l[0] == ' ' && l.find('+', stationColumn) < stationColumn + 15) points.push_back(l);
  }
  return points;
}

class PitchLists : public qxtest::ResultsRoad {
 protected:
  void SetUp() override {
    qxtest::ResultsRoad::SetUp();
    ASSERT_EQ(CALCCOORDINATE(), 0);
    boxes_.clear();
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
};

TEST_F(PitchLists, ThePitchListOfTheWholeLineLabelsTheMainPoints) {
  ASSERT_EQ(listRow(mainRow(1)), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "1----------------");
  EXPECT_EQ(lines[1], "    ピッチ計算");
  EXPECT_EQ(lines[2], " ----------------");
  EXPECT_EQ(lines[3], "                                   RESULT RECORDS OF THE TEST ROAD");
  EXPECT_EQ(lines[4], "      ライン MAIN");
  EXPECT_EQ(lines[6], "                     測点距離         Ｘ座標           Ｙ座標         接線角      区間長         "
                      "弦長       弦方向角");
  const std::vector<std::string> points = pointLines(lines);
  ASSERT_EQ(points.size(), 23u);
  // Labels by station: BP 0, BTC 100, BC 175, EC 225, ETC 300, EP 400, the
  // other lines at the multiples of 20.
  const char* const labels[] = {"BP", "", "", "", "", "BTC", "", "", "", "BC", "", "", "", "EC", "", "", "", "ETC",
                                "", "", "", "", "EP"};
  for (std::size_t k = 0; k < points.size(); ++k)
    EXPECT_EQ(std::string(qx::fixcol::trimRight(points[k].substr(6, 8))), labels[k]) << k;
  EXPECT_EQ(points[9].substr(0, 31), "      BC             1 +75.0000");
  EXPECT_TRUE(holds(lines, "                     2  +0.0000         199.5293           7.2677   11-56-11.8"));
  EXPECT_TRUE(holds(lines, std::string(84, ' ') + " 5.0000       4.9999    7-38-22.0"));
  // The row at 50 rows per page: the list goes on on a second page.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("1", 0) == 0; }), 2);
}

TEST_F(PitchLists, TheColumnsFollowTheStationDisplayModeOfTheRun) {
  // The point at 200 (the circle's point 25 after its start, from the
  // clothoid's end by integrating its Fresnel integrals: 199.529345, 7.267717).
  struct Case {
    const char* mode;  // CONT option 10
    const char* line;
  };
  const Case cases[] = {
      {"    0", "                     2  +0.0000         199.5293           7.2677   11-56-11.8"},
      {"    3", "                      2  +0.000          199.529            7.268   11-56-11.8"},
      {"    6", "                   2  +0.000000       199.529345         7.267717   11-56-11.8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    loadRoadChanged({{"CONT QUIMBLEX", qxtest::card({{1, "CONT QUIMBLEX"}, {61, c.mode}})}});
    ASSERT_EQ(CALCCOORDINATE(), 0);
    ASSERT_EQ(listRow(mainRow(1)), 0);
    EXPECT_TRUE(holds(qxtest::listingLines(), c.line));
  }
}

TEST_F(PitchLists, ARangeFromTheLargerStationRunsBackwardsWithTheForwardLabels) {
  PitchArgs row = mainRow(1, 1);
  row.stations[0] = 3, row.stations[1] = 1;
  ASSERT_EQ(listRow(row), 0);
  const std::vector<std::string> points = pointLines(qxtest::listingLines());
  ASSERT_GE(points.size(), 2u);
  EXPECT_EQ(points.front().substr(0, 31), "      ETC            3  +0.0000");
  EXPECT_EQ(points.back().substr(0, 31), "      BTC            1  +0.0000");
  // The joints of the circle are met from their other side: still one row each.
  std::vector<std::string> labels;
  for (const std::string& p : points) labels.emplace_back(qx::fixcol::trimRight(p.substr(6, 8)));
  EXPECT_EQ(labels, (std::vector<std::string>{"ETC", "EC", "BC", "BTC"}));
}

TEST_F(PitchLists, TheOffsetListMeasuresOnTheNormal) {
  PitchArgs row = mainRow(2);
  row.count = 1, row.names = "GL        ";
  ASSERT_EQ(listRow(row), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "1--------------");
  EXPECT_EQ(lines[1], "    離れ計算");
  EXPECT_EQ(lines[2], " --------------");
  EXPECT_EQ(lines[3], "                                   RESULT RECORDS OF THE TEST ROAD");
  EXPECT_EQ(lines[5], "                              MAIN                         GL");
  EXPECT_EQ(lines[6], "               測点距離       Ｘ座標         Ｙ座標        離れ        Ｘ座標         Ｙ座標");
  const std::vector<std::string> points = pointLines(lines, 10);
  ASSERT_EQ(points.size(), 23u);
  for (const std::string& p : points) EXPECT_EQ(p.substr(55, 11), "     3.5000") << p;
  EXPECT_TRUE(holds(lines, "               2  +0.0000       199.5293         7.2677     3.5000       198.8054        10.6920"));
}

// Offsets are positive to the left of the line in either axes: with survey
// axes (X north, Y east) GL at Y + 3.5 lies to the right of MAIN.
TEST_F(PitchLists, SurveyAxesMeasureTheOffsetPositiveToTheLeft) {
  loadRoadChanged({{"TITL     1RESULT RECORDS OF THE TEST ROAD", "TITL     0RESULT RECORDS OF THE TEST ROAD"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  PitchArgs row = mainRow(2);
  row.count = 2, row.names = "GL   GR   ";
  ASSERT_EQ(listRow(row), 0);
  const std::vector<std::string> points = pointLines(qxtest::listingLines(), 10);
  ASSERT_EQ(points.size(), 23u);
  for (const std::string& p : points) {
    EXPECT_EQ(p.substr(55, 11), "    -3.5000") << p;
    EXPECT_EQ(p.substr(96, 11), "     3.5000") << p;
  }
  EXPECT_EQ(points[11], "               2  +0.0000       199.5293        -7.2677    -3.5000       200.2532        -3.8434"
                        "     3.5000       198.8054       -10.6920");
}

TEST_F(PitchLists, ANormalThatMissesTheOffsetLineGivesTheMarkerAndNoOffset) {
  loadRoadChanged({{"STAL MAIN     0    0        0.  100    0",
                    "LINI SHRT 0.             3.5            0.\r\n" + qxtest::card({{1, "LINI1"}, {71, "100."}}) +
                        "\r\nSTAL MAIN     0    0        0.  100    0"}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  PitchArgs row = mainRow(2, 4);
  row.count = 1, row.names = "SHRT      ";
  ASSERT_EQ(listRow(row), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  EXPECT_EQ(lines.size(), 8u + 21u);  // no notes of the missed crossings
  const std::vector<std::string> points = pointLines(lines, 10);
  ASSERT_EQ(points.size(), 21u);
  EXPECT_EQ(points[5], "               1  +0.0000       100.0000         0.0000     3.5000       100.0000         3.5000");
  EXPECT_EQ(points[6], "               1 +20.0000       119.9998         0.0593" + std::string(11, ' ') +
                           "  10000000.0000  10000000.0000");
}

TEST_F(PitchLists, TheVerticalCheckListsTheHeightsAtTheVerticalCurve) {
  ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/heights.qxa").c_str()), 0);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  PitchArgs row = mainRow(3, 8);
  row.name = name5("CL");
  row.stations[0] = 18, row.stations[1] = 29;  // 360 to 580 (interval 20)
  ASSERT_EQ(listRow(row), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[1], "    縦断チェック");
  const std::vector<std::string> points = pointLines(lines);
  ASSERT_EQ(points.size(), 5u);
  // Grades 2 % and -1.5 % meet at 467.5 (height 49.35) in a curve of 200:
  // 47.35 at its start, 49.35 - 0.035 x 200 / 8 in its middle, 47.85 at its end.
  const char* const expected[][2] = {{"", "47.2000"}, {"VCL-B", "47.3500"}, {"VCL-T", "48.4750"},
                                     {"VCL-E", "47.8500"}, {"", "47.6625"}};
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_EQ(std::string(qx::fixcol::trimRight(points[k].substr(6, 8))), expected[k][0]) << points[k];
    EXPECT_EQ(points[k].substr(65, 17), std::string(17 - std::strlen(expected[k][1]), ' ') + expected[k][1])
        << points[k];
  }
}

TEST_F(PitchLists, AStationBreakIsListedOnBothSides) {
  // At 250 the stations go back by 10: 2+50 becomes 2+40.
  loadRoadChanged({{"STAL MAIN     0    0        0.  100    0",
                    "STAL MAIN     0    0        0.  100    0\r\n" +
                        qxtest::card({{1, "STAL0"}, {20, "2"}, {28, "50."}, {35, "2"}, {43, "40."}, {50, "0"}})}});
  ASSERT_EQ(CALCCOORDINATE(), 0);
  ASSERT_EQ(listRow(mainRow(1, 2)), 0);
  // The point at 250 is the one of cross C250 of the result stage.
  const std::vector<std::string> expected = {
      "                     0  +0.0000           0.0000           0.0000    0-00- 0.0",
      "      ブレーキ       2 +50.0000         247.4019          21.5198   20-41-24.5",
      "      ブレーキ       2 +40.0000         247.4019          21.5198   20-41-24.5",
      "                     3 +90.0000         384.9289          81.3742   23-52-23.7",
  };
  EXPECT_EQ(pointLines(qxtest::listingLines()), expected);
}

TEST_F(PitchLists, RowsThatCannotBeListedGiveTheirMessage) {
  struct Case {
    const char* line;
    int32_t kinds;
    double pitch;
    int32_t count;
    const char* names;
    const char* message;  // "" lists
  };
  const Case cases[] = {
      {"MAIN", 7, 0.0, 0, "", "ピッチ間隔が不正です"},
      {"MAIN", 3, 0.0, 0, "", ""},
      {"MAIN", 4, -1.0, 0, "", "ピッチ間隔が不正です"},
      {"NOLN", 7, 20.0, 0, "", "ラインが定義されていません。NOLN"},
      {"MAIN", 7, 20.0, 2, "GL   NOOF ", "ラインが定義されていません。NOOF"},
      {"GL", 7, 20.0, 0, "", "ライン GL   は測線ではありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " " + c.message);
    ASSERT_EQ(listRow(mainRow(1)), 0);
    const std::vector<std::string> before = qxtest::listingLines();
    boxes_.clear();
    PitchArgs row = mainRow(2, c.kinds);
    row.name = name5(c.line);
    row.pitch = c.pitch;
    row.count = c.count;
    row.names = (std::string(c.names) + std::string(10, ' ')).substr(0, 10);
    const bool listed = std::string(c.message).empty();
    EXPECT_EQ(listRow(row), listed ? 0 : -1);
    if (listed) {
      EXPECT_TRUE(boxTexts().empty());
    } else {
      EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(qxtest::listingLines(), before);  // nothing written
    }
  }
}

TEST_F(PitchLists, ThreeThousandPointsAreListedAndOneMoreIsRefused) {
  PitchArgs row = mainRow(1, 4);
  row.pitch = 0.1;
  row.stations[0] = 0, row.remainders[0] = 0.0;
  row.stations[1] = 2, row.remainders[1] = 99.7;  // start, end and 2998 pitch points
  ASSERT_EQ(listRow(row), 0);
  EXPECT_TRUE(boxTexts().empty());
  EXPECT_EQ(pointLines(qxtest::listingLines()).size(), 2998u);
  row.remainders[1] = 99.8;
  EXPECT_EQ(listRow(row), -1);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"3000点以上のピッチ計算はできません。"});
}

}  // namespace
