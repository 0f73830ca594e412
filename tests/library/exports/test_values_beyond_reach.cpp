// Values beyond the reach of a line card's points (1e15 and more) where a
// widening line, a line or cross placed by a distance, offset, point or
// angle, a coordinate transformation, a station line or its breaks, or a
// vertical alignment takes them: refused where they enter, by the export and
// by the data file's cards alike, with the line cards' parameter message, and
// the data set unchanged. Before, a widening, a parallel offset or a cross's
// move of 1e99 was stored and failed the plan plot, a cross at 1e15 or 1e99
// was drawn far off, a transformation from a base point of 1e15 moved every
// result by 6 cm, a cross turned by 1e300 or a break ending at 5 + 1e99
// failed every plan plot, and a vertical curve of 1e15 left every height of
// the profile as asterisks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "exports/export_records.h"
#include "qx420.h"
#include "store/store_fixture.h"
#include "support/cards.h"
#include "support/file_bytes.h"

namespace {

constexpr const char* kParameterMessage = "正しいパラメータを入力して下さい。";

class ValuesBeyondReach : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
  }
  static void haunchRoad() { ASSERT_EQ(READFILE(QX_TEST_DATA "/haunch_road.qxa"), 0); }
  std::vector<std::string> shown() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.shown()) texts.push_back(b.utf8());
    return texts;
  }
  // The haunch road's cards with `cards` after its crosses, read as a data
  // file.
  static int32_t readWith(const std::string& cards) {
    std::string text = qxtest::fileBytes(QX_TEST_DATA "/haunch_road.qxa");
    text.insert(text.find("LPRT "), cards);
    return readText(text);
  }
  // The haunch road with one card changed, read as a data file.
  static int32_t readChanging(const std::string& card, const std::string& changed) {
    std::string text = qxtest::fileBytes(QX_TEST_DATA "/haunch_road.qxa");
    const std::size_t at = text.find(card);
    EXPECT_NE(at, std::string::npos) << card;
    if (at != std::string::npos) text.replace(at, card.size(), changed);
    return readText(text);
  }
  static int32_t readText(const std::string& text) {
    const std::string file = std::string(std::getenv("TMPDIR")) + "/beyond_reach.qxa";
    qxtest::writeBytes(file, text);
    return READFILE(file.c_str());
  }
};

// Changes of the haunch road, each with the values given.
int32_t putChangePoint(double distance, double widening) {
  const int32_t elements[] = {1, 1}, directions[] = {0, 0}, kinds[] = {0, 1}, two = 2;
  const double distances[] = {20, distance}, widenings[] = {0, widening};
  return PUTLIND("W1   ", "CL   ", elements, directions, distances, widenings, kinds, &two);
}
int32_t putChangeSection(double startShift, double startWidening, double endWidening) {
  const int32_t steps[] = {1}, elements[] = {1, 1}, kinds[] = {1}, one = 1;
  const double shifts[] = {startShift, 10}, widenings[] = {startWidening, endWidening};
  return PUTLIND1("W2   ", "CL   ", steps, elements, shifts, widenings, kinds, &one);
}
int32_t putCross(int32_t kind, const char* baseCross, const std::array<double, 4>& values) {
  qxtest::CsetArgs c;
  c.names.replace(0, 5, "NC   ");
  c.kind = kind;
  c.c1 = qxtest::name5(baseCross);
  c.l1 = "CL   ";
  std::copy(values.begin(), values.end(), c.values.begin());
  return c.put();
}
// One break of CL's stations at station 5, of the kind that gives the end
// side priority, with the remainders given on both sides.
int32_t putBreak(double startRemainder, double endRemainder) {
  const std::size_t maxst0 = std::size_t(qx::areas().limits.maxst0), maxst1 = std::size_t(qx::areas().limits.maxst1);
  std::vector<int32_t> kinds(maxst0), startNumbers(maxst0), endNumbers(maxst0);
  std::vector<double> startRemainders(maxst0), endRemainders(maxst0);
  std::vector<int32_t> rangeStartNumbers(maxst1), rangeEndNumbers(maxst1);
  std::vector<double> rangeStartRemainders(maxst1), rangeEndRemainders(maxst1);
  std::string left(5 * maxst1, ' '), right(5 * maxst1, ' ');
  int32_t displayMode = 0, breakCount = 1, rangeCount = 0;
  kinds[0] = 1;
  startNumbers[0] = endNumbers[0] = 5;
  startRemainders[0] = startRemainder;
  endRemainders[0] = endRemainder;
  return PUTFUKUSUSTAL1("CL   ", &displayMode, kinds.data(), startNumbers.data(), startRemainders.data(),
                        endNumbers.data(), endRemainders.data(), &breakCount, left.data(), right.data(),
                        rangeStartNumbers.data(), rangeStartRemainders.data(), rangeEndNumbers.data(),
                        rangeEndRemainders.data(), &rangeCount);
}
// CL's vertical alignment with its grade point at station 23 + 7.5 (remainder,
// height, vertical curve length) as given.
int32_t putGradePoint(double remainder, double height, double curve) {
  const double start = 2.0, end = -1.5, distances[] = {0, remainder, 0}, heights[] = {40, height, 41.3625},
               curves[] = {0, curve, 0};
  const int32_t stations[] = {0, 23, 50}, rows = 3;
  return PUTVGRD("CL   ", &start, &end, stations, distances, heights, curves, &rows);
}
// A grade correction of LL from CL: one slope point at station 10 (remainder,
// slope, vertical curve length) as given.
int32_t putCorrection(double remainder, double slope, double curve) {
  const std::size_t maxvg = std::size_t(qx::areas().limits.maxvg);
  std::vector<int32_t> numbers(maxvg), rowCounts(maxvg), present(maxvg), stations(10 * maxvg);
  std::vector<double> distances(10 * maxvg), slopes(10 * maxvg), curves(10 * maxvg);
  std::string bases(5 * maxvg, ' '), dependents(5 * maxvg, ' ');
  bases.replace(0, 2, "CL");
  dependents.replace(0, 2, "LL");
  numbers[0] = 1, present[0] = 1, rowCounts[0] = 1;
  stations[0] = 10, distances[0] = remainder, slopes[0] = slope, curves[0] = curve;
  return PUTVGRD3(numbers.data(), bases.data(), dependents.data(), stations.data(), distances.data(), slopes.data(),
                  curves.data(), rowCounts.data(), present.data());
}
int32_t putTransformation(int32_t switches, const std::array<double, 4>& x, const std::array<double, 4>& y) {
  const int32_t method = 1;
  const std::string names(10, ' ');
  return PUTCHAN(&switches, &method, names.data(), names.data(), x.data(), y.data());
}

TEST_F(ValuesBeyondReach, ExportsRefuseThem) {
  struct Case {
    const char* what;
    std::function<int32_t(double)> put;  // the change with one real set
    double within;                       // a value the change takes
  };
  const Case cases[] = {
      {"PUTLIND distance", [](double v) { return putChangePoint(v, 3); }, 80.0},
      {"PUTLIND widening", [](double v) { return putChangePoint(80, v); }, 3.0},
      {"PUTLIND1 shift", [](double v) { return putChangeSection(v, 0, 3); }, 10.0},
      {"PUTLIND1 widening at the start", [](double v) { return putChangeSection(10, v, 3); }, 1.0},
      {"PUTLIND1 widening at the end", [](double v) { return putChangeSection(10, 0, v); }, 3.0},
      {"PUTCSET by two points, the second point's y", [](double v) { return putCross(21, "", {50, -10, 50, v}); },
       30.0},
      {"PUTCSET by two points, the first point's x", [](double v) { return putCross(21, "", {v, -10, 50, 30}); },
       50.0},
      {"PUTCSET by a point and an angle", [](double v) { return putCross(22, "", {50, v, 0, 0}); }, 1.0},
      {"PUTCSET by a point and an angle, its angle", [](double v) { return putCross(22, "", {50, -10, v, 0}); },
       30.0},
      {"PUTCSET by a station, its remainder", [](double v) { return putCross(23, "", {1, v, 0, 0}); }, 5.0},
      {"PUTCSET by a station, its angle", [](double v) { return putCross(23, "", {20, 0, v, 0}); }, 30.0},
      {"PUTCSET move along a line", [](double v) { return putCross(1, "P20", {v, 0, 0, 0}); }, 5.0},
      {"PUTGSET parallel offset",
       qxtest::GsetArgs::putParallelToCl,
       1.0},
      {"PUTCHAN base point", [](double v) { return putTransformation(0, {v, 300, 0, 0}, {0, 0, 0, 0}); }, 100.0},
      {"PUTCHAN direction point", [](double v) { return putTransformation(0, {100, 300, 0, 0}, {0, v, 0, 0}); },
       20.0},
      {"PUTCHAN local coordinates", [](double v) { return putTransformation(2, {100, 300, v, 200}, {0, 0, 0, 0}); },
       1000.0},
      {"PUTSTAL remainder",
       [](double v) {
         int32_t element = 0, number = 0, interval = 20;
         return PUTSTAL("CL   ", &element, &number, &interval, &v);
       },
       0.5},
      {"PUTFUKUSUSTAL1 break, its remainder on the start side", [](double v) { return putBreak(v, 10); }, 0.0},
      {"PUTFUKUSUSTAL1 break, its remainder on the end side", [](double v) { return putBreak(0, v); }, 10.0},
      {"PUTVGRD vertical curve length", [](double v) { return putGradePoint(7.5, 49.35, v); }, 100.0},
      {"PUTVGRD remainder", [](double v) { return putGradePoint(v, 49.35, 200); }, 5.0},
      {"PUTVGRD height", [](double v) { return putGradePoint(7.5, v, 200); }, 50.0},
      {"PUTVGRD3 vertical curve length", [](double v) { return putCorrection(0, 1, v); }, 20.0},
      {"PUTVGRD3 slope", [](double v) { return putCorrection(0, v, 20); }, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    haunchRoad();
    const std::vector<std::string> before = storeCards();
    for (double far : {1e15, -1e15, 1e99, 1e300}) {
      boxes_.clear();
      EXPECT_EQ(c.put(far), -1) << far;
      EXPECT_EQ(storeCards(), before) << far;
      EXPECT_EQ(shown(), std::vector<std::string>{kParameterMessage}) << far;
    }
    boxes_.clear();
    EXPECT_EQ(c.put(c.within), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{});
  }
}

using qxtest::trimmedCard;

// LIND1: base line, first and last element, widenings at both ends, the shift on the start side.
std::string section(const char* startWidening, const char* endWidening, const char* startShift = "") {
  return trimmedCard({{1, "LIND1CL"}, {12, "1"}, {15, "1"}, {16, startWidening}, {26, endWidening}, {36, startShift}}) +
         "\r\n";
}
// LIND2: base line, element, distance from its start and widening.
std::string changePoint(const char* distance, const char* widening) {
  return trimmedCard({{1, "LIND2CL"}, {12, "1"}, {21, distance}, {31, widening}}) + "\r\n";
}
// A cross of kind 21, 22 or 23 on CL and its CSET1 card: two points, a point
// and an angle, or a station and an angle.
std::string crossByPoints(const char* kind, const char* x1, const char* y1, const char* x2 = "", const char* y2 = "") {
  return trimmedCard({{1, "CSET NC"}, {14, kind}, {31, "CL"}}) + "\r\n" +
         trimmedCard({{1, "CSET1"}, {11, x1}, {26, y1}, {41, x2}, {56, y2}}) + "\r\n";
}
std::string transformation(const char* x1, const char* localX1 = nullptr) {
  std::string cards = trimmedCard({{1, "CHAN1"}, {10, "0"}, {11, x1}, {26, "0."}, {41, "300."}, {56, "0."}}) + "\r\n";
  if (localX1 != nullptr) cards += trimmedCard({{1, "CHANC"}, {11, localX1}, {26, "0."}, {41, "200."}, {56, "0."}}) + "\r\n";
  return cards;
}
std::string stationLine(const char* remainder, const char* number = "0", const char* interval = "20.") {
  return trimmedCard({{1, "STAL LL"}, {15, "0"}, {20, number}, {21, remainder}, {31, interval}}) + "\r\n";
}
// A break of LL's stations at station 5 (a STAL0 card), the end side given priority.
std::string stationBreak(const char* startRemainder, const char* endRemainder) {
  return stationLine("0.") +
         trimmedCard({{1, "STAL0"}, {20, "5"}, {21, startRemainder}, {35, "5"}, {36, endRemainder}, {50, "1"}}) +
         "\r\n";
}
// The haunch road's grade point at station 23 + 7.5: remainder, height and
// vertical curve in columns 16-25, 26-35 and 36-45 of its VGRD1 card.
constexpr const char* kGradePoint = "VGRD1   23       7.5    49.350      200.";
constexpr const char* kLastGradePoint = "VGRD1   50        0.   41.3625        0.";
// A grade correction of LL from CL (VGRD3) with a slope point (VGRD4:
// station, remainder, slope in percent, vertical curve).
std::string correction(const char* remainder, const char* slope, const char* curve) {
  return trimmedCard({{1, "VGRD3"}, {10, "1"}, {11, "CL"}, {16, "LL"}}) + "\r\n" +
         trimmedCard({{1, "VGRD4"}, {9, "10"}, {11, remainder}, {21, slope}, {31, curve}}) + "\r\n";
}

TEST_F(ValuesBeyondReach, DataFileCardsRefuseThem) {
  const struct {
    const char* what;
    std::string cards;
  } cases[] = {
      {"a change section's widenings of 1.E99", "LIND W1\r\n" + section("1.E99", "1.E99")},
      {"a change section's end widening of 1.E15", "LIND W1\r\n" + section("0.", "1.E15")},
      {"a change section's shift of 1.E300", "LIND W1\r\n" + section("0.", "3.", "1.E300")},
      {"a change point's widening of 1.E99", "LIND W1\r\n" + changePoint("20.", "1.E99")},
      {"a change point's distance of -1.E15", "LIND W1\r\n" + changePoint("-1.E15", "3.")},
      {"a cross through a point of 1.E15", crossByPoints("21", "50.", "-10.", "1.E15", "30.")},
      {"a cross through a point of 1.E99", crossByPoints("21", "1.E99", "-10.", "50.", "30.")},
      {"a cross at a point of 1.E99 and an angle", crossByPoints("22", "50.", "1.E99")},
      {"a transformation from a base point of 1.E15", transformation("1.E15")},
      {"a transformation to local coordinates of 1.E99", transformation("100.", "1.E99")},
      {"a station line from a remainder of 1.E15", stationLine("1.E15")},
      {"a station line from station 1 of an interval of 1E99", stationLine("0.", "1", "1E99")},
      {"a break from 5 + 1.E15", stationBreak("1.E15", "10.")},
      {"a break from 5 - 1.E15", stationBreak("-1.E15", "10.")},
      {"a break to 5 + 1.E99", stationBreak("0.", "1.E99")},
      {"a break to 5 + 1.E300", stationBreak("0.", "1.E300")},
      {"a break to 5 + 1.E99 with a cross at station 20",
       stationBreak("0.", "1.E99") + trimmedCard({{1, "CSET NC"}, {14, "23"}, {31, "LL"}}) + "\r\n" +
           trimmedCard({{1, "CSET1"}, {11, "20."}, {26, "0."}}) + "\r\n"},
      {"a cross at a point turned by 1.E300", crossByPoints("22", "50.", "-10.", "1.E300")},
      {"a cross at station 20 turned by 1.E300", crossByPoints("23", "20.", "0.", "1.E300")},
      {"a cross at station 20 turned by -1.E15", crossByPoints("23", "20.", "0.", "-1.E15")},
      {"a line parallel at 1.E99", trimmedCard({{1, "GSET NG"}, {15, "3"}, {16, "CL"}, {41, "1.E99"}}) + "\r\n"},
      {"a cross moved by 1.E15 along its line",
       trimmedCard({{1, "CSET NC"}, {15, "1"}, {16, "P20"}, {31, "CL"}, {41, "1.E15"}}) + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    haunchRoad();
    boxes_.clear();
    EXPECT_EQ(readWith(c.cards), -1);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().front().utf8(), kParameterMessage);
  }
  // The grade points of the haunch road's own alignment, and a grade
  // correction behind them.
  const struct {
    const char* what;
    const char* card;
    std::string changed;
  } gradePoints[] = {
      {"a vertical curve of 1.E15", kGradePoint, "VGRD1   23       7.5    49.350.10000E+16"},
      {"a grade point at 23 + 1.E99", kGradePoint, "VGRD1   23     1.E99    49.350      200."},
      {"a grade point at a height of -1.E15", kGradePoint, "VGRD1   23       7.5   -1.E15      200."},
      {"a corrected slope point's vertical curve of 1.E99", kLastGradePoint,
       std::string(kLastGradePoint) + "\r\n" + correction("0.", "1.", "1.E99")},
      {"a corrected slope of 1.E15 %", kLastGradePoint,
       std::string(kLastGradePoint) + "\r\n" + correction("0.", "1.E15", "20.")},
      {"a corrected slope point at 10 + 1.E300", kLastGradePoint,
       std::string(kLastGradePoint) + "\r\n" + correction("1.E300", "1.", "20.")},
  };
  for (const auto& c : gradePoints) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    EXPECT_EQ(readChanging(c.card, c.changed), -1);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().front().utf8(), kParameterMessage);
  }
  // The same cards within reach are taken.
  boxes_.clear();
  EXPECT_EQ(readWith("LIND W1\r\n" + section("1.", "3.") + "LIND W2\r\n" + changePoint("20.", "3.") +
                     crossByPoints("21", "50.", "-10.", "50.", "30.") + transformation("100.", "1000.") +
                     stationLine("5.")),
            0);
  for (const std::string& cards : {stationBreak("0.", "10."), crossByPoints("22", "50.", "-10.", "30."),
                                   crossByPoints("23", "20.", "0.", "-30.")})
    EXPECT_EQ(readWith(cards), 0) << cards;
  EXPECT_EQ(readChanging(kGradePoint, "VGRD1   23       7.5    49.350      100."), 0);
  EXPECT_EQ(readChanging(kLastGradePoint, std::string(kLastGradePoint) + "\r\n" + correction("0.", "1.", "20.")), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{});
}

}  // namespace
