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
//
// Beyond those, every real of every PUT export is walked at the values
// beyond reach, one at a time, from a change the export takes: the drawing
// and output settings that never become cards (a paper of 1e300 or a DXF
// scale of 1e15 was stored and the DXF written with coordinates up to
// 1e307), the bridge-length input, the cross slopes, the haunch, the
// leveling concrete, the header grades and a line's base-point angle (1e15
// seconds was reduced to an arbitrary angle). The walk holds its table to
// the interface header, so that a PUT or a field that takes a real cannot be
// left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/leveling_fixture.h"
#include "exports/bridge_length_road.h"
#include "exports/export_records.h"
#include "qx420.h"
#include "store/data_areas.h"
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

// ---- Every real of every PUT -------------------------------------------------

// One real among a PUT's arguments: a double, a float, or a double kept in
// the eight bytes of two integer words (a curb's rise in a section record).
struct RealAt {
  void* at;
  bool single = false;  // a float
  void set(double v) const {
    if (single) {
      // A float takes the values beyond its range as infinities, and the
      // others as the nearest float of at least their magnitude (the float
      // nearest 1e15 lies below it).
      const float away = v < 0 ? -HUGE_VALF : HUGE_VALF;
      float f = std::fabs(v) > FLT_MAX ? away : float(v);
      if (std::fabs(double(f)) < std::fabs(v)) f = std::nextafter(f, away);
      *static_cast<float*>(at) = f;
    } else {
      std::memcpy(at, &v, sizeof v);
    }
  }
  double get() const {
    if (single) return *static_cast<const float*>(at);
    double v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
  }
};

// The reals of one parameter or record field that the change stores, named
// as the interface header names the parameter (a record's field as
// "field" or "field.subfield").
struct RealField {
  std::string name;
  std::vector<RealAt> reals;
};

RealField field(const std::string& name, double* values, std::size_t n) {
  RealField f{name, {}};
  for (std::size_t k = 0; k < n; ++k) f.reals.push_back({values + k});
  return f;
}
RealField field(const std::string& name, std::initializer_list<double*> values) {
  RealField f{name, {}};
  for (double* v : values) f.reals.push_back({v});
  return f;
}

// A PUT with the arguments of a change it takes, and the reals among them.
struct PutCall {
  std::function<int32_t()> put;
  std::vector<RealField> fields;
};

// One PUT export: the data set it works on and its change, made once that
// data set is loaded (from a GET where the data set holds the item).
struct PutCase {
  const char* put;
  std::function<void()> dataSet;
  std::function<PutCall()> base;
};

// The store's loader, for the data sets of the walk.
struct StoreCards : qxtest::StoreTest {
  using qxtest::StoreTest::loadStore;
};

// The data sets of the walk.
void haunchRoadData() {
  ASSERT_EQ(READFILE(QX_TEST_DATA "/haunch_road.qxa"), 0);
}
// haunch_road.qxa with girder line NG parallel to CL at 1.0, a line of one
// element.
void haunchRoadWithGirderLineData() {
  haunchRoadData();
  ASSERT_EQ(qxtest::GsetArgs::putParallelToCl(1.0), 0);
}
void levelingRoadData() {
  ASSERT_EQ(READFILE(QX_TEST_DATA "/leveling_road.qxa"), 0);
  ASSERT_EQ(USEBRIG("(@Z@)"), 0);
}
void bridgeLengthRoadData() {
  ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
  TERMDLL();
  ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  qx::areas().store.calculationStandIn = nullptr;
  StoreCards::loadStore(bridgeroad::road());
}

using qxtest::heightsWorkingSetChange;

// The buffers of the station exports: the station line of CL with a break
// at station 5 and a valid range from LL to RR.
struct StationArgs {
  explicit StationArgs(const qx::LimitCells& l)
      : kinds(std::size_t(l.maxst0)), startNumbers(kinds.size()), endNumbers(kinds.size()),
        startRemainders(kinds.size()), endRemainders(kinds.size()), rangeStartNumbers(std::size_t(l.maxst1)),
        rangeEndNumbers(rangeStartNumbers.size()), rangeStartRemainders(rangeStartNumbers.size()),
        rangeEndRemainders(rangeStartNumbers.size()), left(5 * rangeStartNumbers.size(), ' '), right(left) {}
  int32_t element = 0, number = 0, interval = 0, displayMode = 0, breakCount = 0, rangeCount = 0, mode = 1;
  double remainder = 0;
  std::vector<int32_t> kinds, startNumbers, endNumbers;
  std::vector<double> startRemainders, endRemainders;
  std::vector<int32_t> rangeStartNumbers, rangeEndNumbers;
  std::vector<double> rangeStartRemainders, rangeEndRemainders;
  std::string left, right;
  int32_t get() {
    return GETSTALALL("CL   ", &element, &number, &interval, &remainder, &displayMode, kinds.data(),
                      startNumbers.data(), startRemainders.data(), endNumbers.data(), endRemainders.data(),
                      &breakCount, left.data(), right.data(), rangeStartNumbers.data(), rangeStartRemainders.data(),
                      rangeEndNumbers.data(), rangeEndRemainders.data(), &rangeCount);
  }
  int32_t putAll() {
    return PUTSTALALL("CL   ", &element, &number, &interval, &remainder, &displayMode, kinds.data(),
                      startNumbers.data(), startRemainders.data(), endNumbers.data(), endRemainders.data(),
                      &breakCount, left.data(), right.data(), rangeStartNumbers.data(), rangeStartRemainders.data(),
                      rangeEndNumbers.data(), rangeEndRemainders.data(), &rangeCount, &mode);
  }
  int32_t putBreaksAndRanges() {
    return PUTFUKUSUSTAL1("CL   ", &displayMode, kinds.data(), startNumbers.data(), startRemainders.data(),
                          endNumbers.data(), endRemainders.data(), &breakCount, left.data(), right.data(),
                          rangeStartNumbers.data(), rangeStartRemainders.data(), rangeEndNumbers.data(),
                          rangeEndRemainders.data(), &rangeCount);
  }
  // CL's stations with a break at 5 + 0 / 5 + 10 and the range LL-RR from 1 + 2.5 to 20 + 0.
  static std::shared_ptr<StationArgs> withBreakAndRange() {
    auto s = std::make_shared<StationArgs>(qx::areas().limits);
    EXPECT_EQ(s->get(), 0);
    s->breakCount = 1;
    s->kinds[0] = 1;
    s->startNumbers[0] = s->endNumbers[0] = 5;
    s->startRemainders[0] = 0, s->endRemainders[0] = 10;
    s->rangeCount = 1;
    s->left.replace(0, 5, "LL   ");
    s->right.replace(0, 5, "RR   ");
    s->rangeStartNumbers[0] = 1, s->rangeStartRemainders[0] = 2.5;
    s->rangeEndNumbers[0] = 20, s->rangeEndRemainders[0] = 0;
    return s;
  }
  std::vector<RealField> breakAndRangeFields() {
    const std::size_t b = std::size_t(breakCount), r = std::size_t(rangeCount);
    return {field("breakStartRemainders", startRemainders.data(), b),
            field("breakEndRemainders", endRemainders.data(), b),
            field("rangeStartRemainders", rangeStartRemainders.data(), r),
            field("rangeEndRemainders", rangeEndRemainders.data(), r)};
  }
};

// The buffers of GETCGRD and PUTCGRD, of the limits' room.
struct CgrdArgs {
  explicit CgrdArgs(const qx::LimitCells& l)
      : maxcg(std::size_t(l.maxcg)), lineNames(5 * (maxcg + 1), ' '), rangeStations(2 * maxcg),
        rangeDistances(2 * maxcg), stations(maxcg * std::size_t(l.maxc1)), distances(stations.size()),
        slopes(stations.size()), lengths(stations.size()), transitions(stations.size()), rowCounts(maxcg),
        curbNames(5 * std::size_t(l.maxcl), ' '), curbRises(std::size_t(l.maxcl)), curbGradients(curbRises.size()) {}
  std::size_t maxcg;
  int32_t group = 1, segmentCount = 0, referenceVerticalLine = 0, referenceSegment = 0, left = 0, right = 0;
  std::string lineNames, referenceLine = "     ";
  std::vector<int32_t> rangeStations;
  std::vector<double> rangeDistances;
  std::vector<int32_t> stations;
  std::vector<double> distances, slopes, lengths;
  std::vector<int32_t> transitions, rowCounts;
  std::string curbNames;
  std::vector<double> curbRises, curbGradients;
  int32_t get() {
    return GETCGRD(&group, &segmentCount, lineNames.data(), referenceLine.data(), &referenceVerticalLine,
                   &referenceSegment, rangeStations.data(), rangeDistances.data(), stations.data(), distances.data(),
                   slopes.data(), lengths.data(), transitions.data(), rowCounts.data(), curbNames.data(),
                   curbRises.data(), curbGradients.data(), &left, &right);
  }
  int32_t put() {
    return PUTCGRD(&group, &segmentCount, lineNames.data(), referenceLine.data(), &referenceVerticalLine,
                   &referenceSegment, rangeStations.data(), rangeDistances.data(), stations.data(), distances.data(),
                   slopes.data(), lengths.data(), transitions.data(), rowCounts.data(), curbNames.data(),
                   curbRises.data(), curbGradients.data(), &left, &right);
  }
  // Segment k, end or row j (both from 1): entry (k - 1) + (j - 1) maxcg.
  std::size_t at(int32_t k, int32_t j) const { return std::size_t(k - 1) + std::size_t(j - 1) * maxcg; }
};

// The drawing entries of the DXF exports: CL with its label placed, P20 with
// its label not placed (the marker 1e30).
struct EntryArgs {
  explicit EntryArgs(std::size_t room)
      : names(5 * room, ' '), startStops(names), endStops(names), kinds(room), calcModes(room), colours(room),
        lineStyles(room), tableGroups(room), tableOrders(room), labelX(room), labelY(room) {}
  int32_t count = 2;
  std::string names, startStops, endStops;
  std::vector<int32_t> kinds, calcModes, colours, lineStyles, tableGroups, tableOrders;
  std::vector<double> labelX, labelY;
  static std::shared_ptr<EntryArgs> clAndP20() {
    auto e = std::make_shared<EntryArgs>(std::size_t(qx::areas().limits.maxln + qx::areas().limits.maxcr) + 20);
    e->names.replace(0, 10, "CL   P20  ");
    e->kinds[0] = 1, e->kinds[1] = 2;
    e->colours[0] = 255, e->lineStyles[0] = e->lineStyles[1] = 1;
    e->tableGroups[0] = e->tableGroups[1] = 1;
    e->labelX[0] = 10, e->labelY[0] = 20;
    e->labelX[1] = e->labelY[1] = 1e30;
    return e;
  }
  int32_t put250() {
    return PUTDXFINFO250(&count, names.data(), kinds.data(), startStops.data(), endStops.data(), calcModes.data(),
                         colours.data(), lineStyles.data(), labelX.data(), labelY.data(), tableGroups.data(),
                         tableOrders.data());
  }
  int32_t put() {
    return PUTDXFINFO(&count, names.data(), kinds.data(), startStops.data(), endStops.data(), colours.data(),
                      lineStyles.data(), labelX.data(), labelY.data(), tableGroups.data(), tableOrders.data());
  }
  std::vector<RealField> fields() {
    return {field("labelX", labelX.data(), std::size_t(count)), field("labelY", labelY.data(), std::size_t(count))};
  }
};

// Every PUT export that takes a real, each with a change it takes.
std::vector<PutCase> everyPutWithReals() {
  using std::make_shared;
  return {
      {"PUTLINITP", haunchRoadData,
       [] {
         // CL's points as a line NB placed by its LINIC card at (100, 50),
         // turned by -12 30' 15".
         auto r = make_shared<LiniTpRecord>();
         std::memset(r.get(), 0, sizeof *r);
         EXPECT_EQ(GETLINITP("CL   ", reinterpret_cast<char*>(r.get())), 0);
         std::memcpy(r->name, "NB   ", 5);
         std::memset(r->baseName, ' ', 5);
         r->method = 1;
         r->value1 = 100, r->value2 = 50;
         r->degrees = -12, r->minutes = -30, r->seconds = -15;
         const std::size_t n = std::size_t(r->count);
         return PutCall{[r] { return PUTLINITP("NB   ", reinterpret_cast<const char*>(r.get())); },
                        {field("x", r->x, n), field("y", r->y, n), field("radiusStart", r->radiusStart, n),
                         field("radiusEnd", r->radiusEnd, n), field("parameter", r->parameter, n),
                         field("length", r->length, n), field("distance", {&r->distance}),
                         field("value1", {&r->value1}), field("value2", {&r->value2}),
                         field("seconds", {&r->seconds})}};
       }},
      {"PUTLINI", haunchRoadData,
       [] {
         struct Args {
           std::vector<double> columns[6];
           int32_t count = 0;
         };
         auto a = make_shared<Args>();
         for (auto& c : a->columns) c.assign(std::size_t(qx::areas().limits.maxen) + 1, 0.0);
         auto& c = a->columns;
         EXPECT_EQ(GETLINI("CL   ", c[0].data(), c[1].data(), c[2].data(), c[3].data(), c[4].data(), c[5].data(),
                           &a->count),
                   0);
         const std::size_t n = std::size_t(a->count);
         return PutCall{[a] {
                          auto& c = a->columns;
                          return PUTLINI("CL   ", c[0].data(), c[1].data(), c[2].data(), c[3].data(), c[4].data(),
                                         c[5].data(), &a->count);
                        },
                        {field("x", c[0].data(), n), field("y", c[1].data(), n), field("radiusStart", c[2].data(), n),
                         field("radiusEnd", c[3].data(), n), field("parameter", c[4].data(), n),
                         field("length", c[5].data(), n)}};
       }},
      {"PUTLIIP", haunchRoadData,
       [] {
         // Three IPs with a curve of radius 300 at the middle one.
         struct Args {
           std::string names = std::string("IP1  IP2  IP3  ");
           double x[3] = {0, 200, 373.2}, y[3] = {0, 0, 100}, radius[3] = {0, 300, 0}, p1[3] = {}, p2[3] = {},
                  angles[3] = {};
           int32_t codes[3] = {}, count = 3;
         };
         auto a = make_shared<Args>();
         return PutCall{[a] {
                          return PUTLIIP("IPL  ", a->names.data(), a->x, a->y, a->codes, a->radius, a->p1, a->p2,
                                         a->angles, &a->count);
                        },
                        {field("x", a->x, 3), field("y", a->y, 3), field("radius", a->radius, 3),
                         field("parameter1", a->p1, 3), field("parameter2", a->p2, 3), field("angles", a->angles, 3)}};
       }},
      {"PUTLIND", haunchRoadData,
       [] {
         struct Args {
           int32_t elements[2] = {1, 1}, directions[2] = {0, 0}, kinds[2] = {0, 1}, count = 2;
           double distances[2] = {20, 80}, widenings[2] = {0, 3};
         };
         auto a = make_shared<Args>();
         return PutCall{[a] {
                          return PUTLIND("W1   ", "CL   ", a->elements, a->directions, a->distances, a->widenings,
                                         a->kinds, &a->count);
                        },
                        {field("distances", a->distances, 2), field("widenings", a->widenings, 2)}};
       }},
      {"PUTLIND1", haunchRoadData,
       [] {
         struct Args {
           int32_t steps[1] = {1}, elements[2] = {1, 1}, kinds[1] = {1}, count = 1;
           double shifts[2] = {10, 10}, widenings[2] = {0, 3};
         };
         auto a = make_shared<Args>();
         return PutCall{[a] {
                          return PUTLIND1("W2   ", "CL   ", a->steps, a->elements, a->shifts, a->widenings, a->kinds,
                                          &a->count);
                        },
                        {field("shifts", a->shifts, 2), field("widenings", a->widenings, 2)}};
       }},
      {"PUTSTALALL", haunchRoadData,
       [] {
         auto s = StationArgs::withBreakAndRange();
         std::vector<RealField> fields = s->breakAndRangeFields();
         fields.push_back(field("remainder", {&s->remainder}));
         return PutCall{[s] { return s->putAll(); }, fields};
       }},
      {"PUTSTAL", haunchRoadData,
       [] {
         auto s = make_shared<StationArgs>(qx::areas().limits);
         EXPECT_EQ(s->get(), 0);
         return PutCall{[s] { return PUTSTAL("CL   ", &s->element, &s->number, &s->interval, &s->remainder); },
                        {field("remainder", {&s->remainder})}};
       }},
      {"PUTFUKUSUSTAL1", haunchRoadData,
       [] {
         auto s = StationArgs::withBreakAndRange();
         return PutCall{[s] { return s->putBreaksAndRanges(); }, s->breakAndRangeFields()};
       }},
      {"PUTGENERALINFORMATION", haunchRoadData,
       [] {
         auto number = make_shared<double>(2.5);
         return PutCall{[number] {
                          int32_t kind = 1;
                          return PUTGENERALINFORMATION("NUMBR", &kind, number.get(), "               ");
                        },
                        {field("number", {number.get()})}};
       }},
      {"PUTGSET", haunchRoadData,
       [] {
         // NG parallel to CL at 1.0 (kind 3: the offset alone).
         auto g = make_shared<qxtest::GsetArgs>(qxtest::GsetArgs::parallelToCl(1.0));
         return PutCall{[g] { return g->put(); }, {field("values", g->values.data(), 1)}};
       }},
      {"PUTGSETELEMENT", haunchRoadWithGirderLineData,
       [] {
         // Element 1 of NG, moved to 2.0 from CL.
         auto g = make_shared<qxtest::GsetArgs>(qxtest::GsetArgs::parallelToCl(2.0));
         return PutCall{[g] { return g->putElement(1); }, {field("values", g->values.data(), 1)}};
       }},
      {"PUTCSET", haunchRoadData,
       [] {
         // NC through two points (kind 21: both points' X and Y).
         auto c = make_shared<qxtest::CsetArgs>();
         c->names.replace(0, 5, "NC   ");
         c->kind = 21;
         c->l1 = "CL   ";
         c->values = {50, -10, 50, 30};
         return PutCall{[c] { return c->put(); }, {field("values", c->values.data(), 4)}};
       }},
      {"PUTVGRD", haunchRoadData,
       [] {
         struct Args {
           double start = 0, end = 0;
           std::vector<int32_t> stations;
           std::vector<double> distances, heights, curves;
           int32_t count = 0;
         };
         auto a = make_shared<Args>();
         const std::size_t rows = std::size_t(qx::areas().limits.maxv1);
         a->stations.resize(rows), a->distances.resize(rows), a->heights.resize(rows), a->curves.resize(rows);
         EXPECT_EQ(GETVGRD("CL   ", &a->start, &a->end, a->stations.data(), a->distances.data(), a->heights.data(),
                           a->curves.data(), &a->count),
                   0);
         const std::size_t n = std::size_t(a->count);
         return PutCall{[a] {
                          return PUTVGRD("CL   ", &a->start, &a->end, a->stations.data(), a->distances.data(),
                                         a->heights.data(), a->curves.data(), &a->count);
                        },
                        {field("startGrade", {&a->start}), field("endGrade", {&a->end}),
                         field("distances", a->distances.data(), n), field("heights", a->heights.data(), n),
                         field("curveLengths", a->curves.data(), n)}};
       }},
      {"PUTVGRD3", haunchRoadData,
       [] {
         // A grade correction of LL from CL: two slope points.
         struct Args {
           explicit Args(std::size_t maxvg)
               : numbers(maxvg), rowCounts(maxvg), present(maxvg), stations(10 * maxvg), distances(10 * maxvg),
                 slopes(10 * maxvg), curves(10 * maxvg), bases(5 * maxvg, ' '), dependents(5 * maxvg, ' ') {}
           std::vector<int32_t> numbers, rowCounts, present, stations;
           std::vector<double> distances, slopes, curves;
           std::string bases, dependents;
         };
         const std::size_t maxvg = std::size_t(qx::areas().limits.maxvg);
         auto a = make_shared<Args>(maxvg);
         a->bases.replace(0, 2, "CL");
         a->dependents.replace(0, 2, "LL");
         a->numbers[0] = 1, a->present[0] = 1, a->rowCounts[0] = 2;
         a->stations[0] = 10, a->slopes[0] = 1, a->curves[0] = 20;
         a->stations[maxvg] = 30, a->distances[maxvg] = 5, a->slopes[maxvg] = 2;
         // Slot 1's rows 1 and 2: entries 0 and maxvg (the slot varies fastest).
         auto two = [maxvg](const char* name, std::vector<double>& v) {
           return field(name, {&v[0], &v[maxvg]});
         };
         return PutCall{[a] {
                          return PUTVGRD3(a->numbers.data(), a->bases.data(), a->dependents.data(),
                                          a->stations.data(), a->distances.data(), a->slopes.data(),
                                          a->curves.data(), a->rowCounts.data(), a->present.data());
                        },
                        {two("distances", a->distances), two("slopes", a->slopes), two("curveLengths", a->curves)}};
       }},
      {"PUTVGRDTP", haunchRoadData,
       [] {
         struct Args {
           VgrdNoTpEntry key{};
           VgrdTpRecord record{};
         };
         auto a = make_shared<Args>();
         std::memcpy(a->key.line, "CL   ", 5);
         heightsWorkingSetChange([a] { return GETVGRDTP(&a->key, &a->record); });
         VgrdTpRecord& r = a->record;
         const std::size_t n = std::size_t(r.rowCount);
         return PutCall{[a] { return heightsWorkingSetChange([a] { return PUTVGRDTP(&a->key, &a->record); }); },
                        {field("gradeStart", {&r.gradeStart}), field("gradeEnd", {&r.gradeEnd}),
                         field("distance", r.distance, n), field("height", r.height, n),
                         field("curveLength", r.curveLength, n)}};
       }},
      {"PUTCGRD", haunchRoadData,
       [] {
         // LL-CL at 2 %, CL-RR at -2 %, CL on vertical line 1, the curb SL left of LL.
         auto g = make_shared<CgrdArgs>(qx::areas().limits);
         g->segmentCount = 2;
         g->lineNames.replace(0, 15, "LL   CL   RR   ");
         g->referenceLine = "CL   ";
         g->referenceVerticalLine = g->referenceSegment = 1;
         g->rowCounts[0] = g->rowCounts[1] = 1;
         g->slopes[g->at(1, 1)] = 2.0;
         g->slopes[g->at(2, 1)] = -2.0;
         g->curbNames.replace(0, 5, "SL   ");
         g->curbRises[0] = 0.2, g->curbGradients[0] = 2.0;
         g->left = 1;
         RealField ranges{"rangeDistances", {}}, distances{"distances", {}}, slopes{"slopes", {}},
             lengths{"lengths", {}};
         for (int32_t k = 1; k <= g->segmentCount; ++k) {
           ranges.reals.push_back({&g->rangeDistances[g->at(k, 1)]});
           ranges.reals.push_back({&g->rangeDistances[g->at(k, 2)]});
           for (int32_t j = 1; j <= g->rowCounts[std::size_t(k - 1)]; ++j) {
             distances.reals.push_back({&g->distances[g->at(k, j)]});
             slopes.reals.push_back({&g->slopes[g->at(k, j)]});
             lengths.reals.push_back({&g->lengths[g->at(k, j)]});
           }
         }
         const std::size_t curbs = std::size_t(g->left + g->right);
         return PutCall{[g] { return g->put(); },
                        {ranges, distances, slopes, lengths, field("curbRises", g->curbRises.data(), curbs),
                         field("curbGradients", g->curbGradients.data(), curbs)}};
       }},
      {"PUTCGRDTP", haunchRoadData,
       [] {
         struct Args {
           CgrdNoTpEntry entry{};
           std::unique_ptr<CgrdTpRecord> record = std::make_unique<CgrdTpRecord>();
         };
         auto a = make_shared<Args>();
         a->entry.number = 1;
         std::memset(a->record.get(), 0, sizeof(CgrdTpRecord));
         heightsWorkingSetChange([a] { return GETCGRDTP(&a->entry, a->record.get()); });
         CgrdTpRecord& r = *a->record;
         RealField rise{"sections.word1", {}}, distance{"sections.distance", {}}, slope{"sections.slope", {}},
             value{"sections.value", {}}, rangeStart{"sections.rangeStartDistance", {}},
             rangeEnd{"sections.rangeEndDistance", {}};
         for (int32_t k = 1; k <= r.lineCount; ++k) {
           CgrdSection& s = r.sections[r.sectionKind[k]];
           if (s.type == 1 || s.type == 2) {
             // A curb: its gradient in slope 1 and its rise in the eight bytes of word1 and word2.
             rise.reals.push_back({&s.word1});
             slope.reals.push_back({&s.slope[0]});
           } else if (s.type == 3) {
             for (int32_t j = 0; j < s.rowCount; ++j) {
               distance.reals.push_back({&s.distance[j]});
               slope.reals.push_back({&s.slope[j]});
               value.reals.push_back({&s.value[j], true});
             }
             rangeStart.reals.push_back({&s.rangeStartDistance});
             rangeEnd.reals.push_back({&s.rangeEndDistance});
           }
         }
         EXPECT_FALSE(rise.reals.empty());
         return PutCall{[a] { return heightsWorkingSetChange([a] { return PUTCGRDTP(&a->entry, a->record.get()); }); },
                        {rise, distance, slope, value, rangeStart, rangeEnd}};
       }},
      {"PUTPITCH", haunchRoadData,
       [] {
         struct Args {
           int32_t form = 1, kinds = 0, count = 0, stations[2] = {0, 5};
           double remainders[2] = {0, 0}, pitch = 10;
           std::string names = std::string(10, ' ');
         };
         auto a = make_shared<Args>();
         return PutCall{[a] {
                          return PUTPITCH("CL   ", &a->form, &a->kinds, a->stations, a->remainders, &a->pitch,
                                          &a->count, a->names.data());
                        },
                        {field("remainders", a->remainders, 2), field("pitch", {&a->pitch})}};
       }},
      {"PUTIMAGEVIEWFLAGS", haunchRoadData,
       [] {
         struct Args {
           int32_t flags = 0;
           char prefixes[20];
           double sizes[3];
         };
         auto a = make_shared<Args>();
         EXPECT_EQ(GETIMAGEVIEWFLAGS(&a->flags, a->prefixes, a->sizes), 0);
         return PutCall{[a] { return PUTIMAGEVIEWFLAGS(&a->flags, a->prefixes, a->sizes); },
                        {field("sizes", a->sizes, 3)}};
       }},
      {"PUTDXFINFO250", haunchRoadData,
       [] {
         auto e = EntryArgs::clAndP20();
         return PutCall{[e] { return e->put250(); }, e->fields()};
       }},
      {"PUTDXFINFO", haunchRoadData,
       [] {
         auto e = EntryArgs::clAndP20();
         return PutCall{[e] { return e->put(); }, e->fields()};
       }},
      {"PUTDXFFIGINFO", haunchRoadData,
       [] {
         struct Args {
           char names[4][5];
           double scale = 0;
           int32_t heightSwitch = 0, planSwitch = 0;
         };
         auto a = make_shared<Args>();
         EXPECT_EQ(GETDXFFIGINFO(a->names[0], a->names[1], a->names[2], a->names[3], &a->scale, &a->heightSwitch,
                                 &a->planSwitch),
                   0);
         a->scale = 0.002;  // 1:500
         return PutCall{[a] {
                          return PUTDXFFIGINFO(a->names[0], a->names[1], a->names[2], a->names[3], &a->scale,
                                               &a->heightSwitch, &a->planSwitch);
                        },
                        {field("scale", {&a->scale})}};
       }},
      {"PUTDXFTBLINFO", haunchRoadData,
       [] {
         struct Args {
           int32_t groupCount = 0, itemCounts[5] = {}, items[55] = {}, tableForm = 0, afterTransform = 0,
                   decimals = 0, tableSwitch = 0;
           char heads[55];
           double cellSizes[5] = {}, textSizes[5] = {};
         };
         auto a = make_shared<Args>();
         EXPECT_EQ(GETDXFTBLINFO(&a->groupCount, a->itemCounts, a->items, a->heads, a->cellSizes, a->textSizes,
                                 &a->tableForm, &a->afterTransform, &a->decimals, &a->tableSwitch),
                   0);
         for (int k = 0; k < 5; ++k) a->cellSizes[k] = 10 + k, a->textSizes[k] = 1 + k;
         return PutCall{[a] {
                          return PUTDXFTBLINFO(&a->groupCount, a->itemCounts, a->items, a->heads, a->cellSizes,
                                               a->textSizes, &a->tableForm, &a->afterTransform, &a->decimals,
                                               &a->tableSwitch);
                        },
                        {field("cellSizes", a->cellSizes, 5), field("textSizes", a->textSizes, 5)}};
       }},
      {"PUTDXFLAYOUT", haunchRoadData,
       [] {
         struct Args {
           double viewX = 0, viewY = 0, modelX = 0, modelY = 0, angle = 0, width = 0, height = 0;
           std::vector<double> tableX, tableY;
         };
         auto a = make_shared<Args>();
         const std::size_t slots = std::size_t(qx::areas().limits.maxbg) + 1;
         a->tableX.assign(slots, 0), a->tableY.assign(slots, 0);
         EXPECT_EQ(GETDXFLAYOUT(&a->viewX, &a->viewY, &a->modelX, &a->modelY, &a->angle, a->tableX.data(),
                                a->tableY.data(), &a->width, &a->height),
                   0);
         a->tableX[0] = 20, a->tableY[0] = 30;
         int32_t count = 0;
         std::vector<char> names(5 * slots);
         std::vector<BlockRecord> records(slots);
         EXPECT_EQ(GETALLBRIG(&count, names.data(), records.data()), 0);
         const std::size_t blocks = std::size_t(count) + 1;
         return PutCall{[a] {
                          return PUTDXFLAYOUT(&a->viewX, &a->viewY, &a->modelX, &a->modelY, &a->angle,
                                              a->tableX.data(), a->tableY.data(), &a->width, &a->height);
                        },
                        {field("viewCentreX", {&a->viewX}), field("viewCentreY", {&a->viewY}),
                         field("modelCentreX", {&a->modelX}), field("modelCentreY", {&a->modelY}),
                         field("angle", {&a->angle}), field("tableX", a->tableX.data(), blocks),
                         field("tableY", a->tableY.data(), blocks), field("paperWidth", {&a->width}),
                         field("paperHeight", {&a->height})}};
       }},
      {"PUTINITDATA", haunchRoadData,
       [] {
         struct Args {
           double reals[10] = {10, 11, 12, 13, 14, 1, 2, 3, 4, 5};
           int32_t flags[2] = {0, 0};
         };
         auto a = make_shared<Args>();
         return PutCall{[a] { return PUTINITDATA(a->reals, a->flags); }, {field("reals", a->reals, 10)}};
       }},
      {"PUTCSVIEWPARAM", haunchRoadData,
       [] {
         struct Args {
           int32_t draw = 0, given = 0, tables = 0, preset = 0, mask = 0;
           double scale = 0;
         };
         auto a = make_shared<Args>();
         EXPECT_EQ(GETCSVIEWPARAM(&a->draw, &a->given, &a->scale, &a->tables, &a->preset, &a->mask), 0);
         a->given = 1, a->scale = 200;
         return PutCall{[a] { return PUTCSVIEWPARAM(&a->draw, &a->given, &a->scale, &a->tables, &a->preset, &a->mask); },
                        {field("scale", {&a->scale})}};
       }},
      {"PUTCHAN", haunchRoadData,
       [] {
         // By coordinates, the local coordinates of both points given.
         struct Args {
           int32_t switches = 2, method = 1;
           std::string names = std::string(10, ' ');
           double x[4] = {100, 300, 0, 200}, y[4] = {0, 0, 0, 0};
         };
         auto a = make_shared<Args>();
         return PutCall{[a] { return PUTCHAN(&a->switches, &a->method, a->names.data(), a->names.data(), a->x, a->y); },
                        {field("x", a->x, 4), field("y", a->y, 4)}};
       }},
      {"PUTHANC", haunchRoadData,
       [] {
         auto slab = make_shared<double>(0);
         EXPECT_EQ(GETHANC(slab.get()), 0);
         return PutCall{[slab] { return PUTHANC(slab.get()); }, {field("slab", {slab.get()})}};
       }},
      {"PUTHANC1", haunchRoadData,
       [] {
         struct Args {
           std::string first = "LL        ", last = "SL        ";
           double rise[2] = {0.2, 0}, gradient[2] = {2, 0}, offset[2] = {0, 0}, slab[2] = {0.2, 0};
         };
         auto a = make_shared<Args>();
         // The second slot is blank: its values are not stored.
         return PutCall{[a] { return PUTHANC1(a->first.data(), a->last.data(), a->rise, a->gradient, a->offset, a->slab); },
                        {field("rise", a->rise, 1), field("gradient", a->gradient, 1), field("offset", a->offset, 1),
                         field("sidewalkSlab", a->slab, 1)}};
       }},
      {"PUTHANC2", haunchRoadData,
       [] {
         struct Args {
           std::string lines, crosses;
           std::vector<double> haunches;
           std::vector<int32_t> counts;
           int32_t n = 0;
         };
         const qx::LimitCells& l = qx::areas().limits;
         const std::size_t maxln = std::size_t(l.maxln), cells = maxln * std::size_t(l.maxh2 + 1);
         auto a = make_shared<Args>();
         a->lines.assign(5 * maxln, ' '), a->crosses.assign(5 * cells, ' ');
         a->haunches.assign(cells, 0), a->counts.assign(maxln, 0);
         EXPECT_EQ(GETHANC2(a->lines.data(), a->crosses.data(), a->haunches.data(), &a->n, a->counts.data()), 0);
         RealField haunches{"haunches", {}};
         // Entry j (from 0) of line i (from 1) at j x maxln + i - 1.
         for (int32_t i = 1; i <= a->n; ++i)
           for (int32_t j = 0; j < a->counts[std::size_t(i - 1)]; ++j)
             haunches.reals.push_back({&a->haunches[std::size_t(j) * maxln + std::size_t(i - 1)]});
         EXPECT_FALSE(haunches.reals.empty());
         return PutCall{[a] {
                          return PUTHANC2(a->lines.data(), a->crosses.data(), a->haunches.data(), &a->n,
                                          a->counts.data());
                        },
                        {haunches}};
       }},
      {"PUTPLANE", levelingRoadData,
       [] {
         // Girder gradients 0.1 % along and 0 % across with a parabola camber of 0.02.
         auto r = make_shared<qxtest::PlaneRecord>(qxtest::PlaneRecord::road());
         r->condition(0, 3, {}, 0.0, 0.1);
         r->condition(1, 4, {}, 0.0, 0.0);
         r->camber(1, 1, {{"", 0.02}});
         const std::size_t ranges = std::size_t(r->rangeCount), conditions = std::size_t(r->conditionCount);
         return PutCall{[r] { return r->put(); },
                        {field("pavement", r->pavement, ranges), field("minimum", r->minimum, ranges),
                         field("values1", r->values1, conditions), field("values2", r->values2, conditions),
                         field("camberValues", r->camberValues, std::size_t(r->camberCount))}};
       }},
      {"PUTPATTERN", haunchRoadData,
       [] {
         // A line P1 from a template with a line, a cross and a real parameter;
         // only the real parameter's value is read.
         struct Args {
           std::string file = std::string("bridge.ptn") + std::string(1014, ' ');
           int32_t change = 0, count = 3, types[3] = {1, 1, -1}, flags[3] = {1, 0, 0}, lineCount = 2;
           std::string names = "P1   CL        ";
           double values[3] = {0, 0, 1.5};
           std::string lines = card("LINI P1   0.             30.") + card("LINI1     100.           30.");
           static std::string card(const std::string& text) { return (text + std::string(80, ' ')).substr(0, 80); }
         };
         auto a = make_shared<Args>();
         return PutCall{[a] {
                          return PUTPATTERN(&a->change, a->file.data(), &a->count, a->types, a->flags,
                                            a->names.data(), a->values, &a->lineCount, a->lines.data());
                        },
                        {field("values", {&a->values[2]})}};
       }},
      {"PUTPELUXTP", bridgeLengthRoadData,
       [] {
         auto r = make_shared<PeluxRecord>(bridgeroad::baseRecord());
         r->bridgeLengthUnit = 0.5, r->parapetStationUnit = 0.1, r->girderLengthUnit = 0.1;
         RealField footingSeconds{"footingAngle.sec", {}};
         for (DmsAngle& a : r->footingAngle) footingSeconds.reals.push_back({&a.sec});
         return PutCall{[r] { return PUTPELUXTP(r.get()); },
                        {field("abutStationRem", {&r->abutStationRem}), field("abutAngle.sec", {&r->abutAngle.sec}),
                         field("seatWidthA1", {&r->seatWidthA1}), field("seatWidthA2", {&r->seatWidthA2}),
                         field("parapetThickA1", {&r->parapetThickA1}), field("parapetThickA2", {&r->parapetThickA2}),
                         field("footingFrontA1", {&r->footingFrontA1}), field("footingFrontA2", {&r->footingFrontA2}),
                         field("footingDist", r->footingDist, 4), footingSeconds,
                         field("abutAngleA1.sec", {&r->abutAngleA1.sec}),
                         field("abutAngleA2.sec", {&r->abutAngleA2.sec}),
                         field("girderOffsetA1", {&r->girderOffsetA1}), field("girderOffsetA2", {&r->girderOffsetA2}),
                         field("girderStationRem", {&r->girderStationRem}),
                         field("girderAngle.sec", {&r->girderAngle.sec}),
                         field("bridgeLengthUnit", {&r->bridgeLengthUnit}),
                         field("parapetStationUnit", {&r->parapetStationUnit}),
                         field("girderLengthUnit", {&r->girderLengthUnit}),
                         field("roundStationRemA1", {&r->roundStationRemA1}),
                         field("roundStationRemA2", {&r->roundStationRemA2})}};
       }},
  };
}

// ---- What the interface header declares -----------------------------------

std::string withoutComments(std::string text) {
  return std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
}

// The members of every record the header lays out: (type, name) pairs.
std::map<std::string, std::vector<std::pair<std::string, std::string>>> headerRecords(const std::string& header) {
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> records;
  const std::regex record(R"(typedef struct (\w+) \{([^}]*)\} \w+;)");
  for (std::sregex_iterator it(header.begin(), header.end(), record), end; it != end; ++it) {
    std::stringstream body((*it)[2].str());
    std::string declaration;
    while (std::getline(body, declaration, ';')) {
      std::smatch m;
      const std::string d = std::regex_replace(declaration, std::regex(R"(\s+)"), " ");
      if (!std::regex_match(d, m, std::regex(R"( ?(?:const )?(\w+) (.+?) ?)"))) continue;
      std::stringstream names(m[2].str());
      std::string name;
      while (std::getline(names, name, ','))
        records[(*it)[1]].push_back({m[1], std::regex_replace(name, std::regex(R"(\s|\[[^\]]*\])"), "")});
    }
  }
  return records;
}

// The reals of a record, as "field" or "field.subfield".
void realsOf(const std::map<std::string, std::vector<std::pair<std::string, std::string>>>& records,
             const std::string& type, const std::string& prefix, std::set<std::string>& out) {
  for (const auto& [memberType, name] : records.at(type)) {
    if (memberType == "double" || memberType == "float") out.insert(prefix + name);
    else if (records.count(memberType)) realsOf(records, memberType, prefix + name + ".", out);
  }
}

// Per PUT export that takes a real: the names of its real parameters and of
// the real fields of the records it takes. PUTLINITP takes its LiniTpRecord
// as bytes, as the header says beside it.
std::map<std::string, std::set<std::string>> headerRealsOfEveryPut() {
  const std::string header = withoutComments(qxtest::fileBytes(QX_INTERFACE_HEADER));
  const auto records = headerRecords(header);
  std::map<std::string, std::set<std::string>> puts;
  const std::regex declaration(R"(QX420_API\s+[\w\s\*]*?\b(PUT\w*)\s*\(([^)]*)\);)");
  for (std::sregex_iterator it(header.begin(), header.end(), declaration), end; it != end; ++it) {
    const std::string name = (*it)[1];
    std::stringstream parameters((*it)[2].str());
    std::string parameter;
    std::set<std::string> reals;
    while (std::getline(parameters, parameter, ',')) {
      std::smatch m;
      if (!std::regex_search(parameter, m, std::regex(R"((\w+)\s*\*\s*(\w+)\s*$)"))) continue;
      const std::string type = m[1], argument = m[2];
      if (type == "double" || type == "float") reals.insert(argument);
      else if (records.count(type)) realsOf(records, type, "", reals);
    }
    if (name == "PUTLINITP") realsOf(records, "LiniTpRecord", "", reals);
    if (!reals.empty()) puts[name] = reals;
  }
  return puts;
}

// The library started afresh in the alignment program, for the next case.
void restart() {
  ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  TERMDLL();
  ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  qx::areas().store.calculationStandIn = nullptr;
}

TEST_F(ValuesBeyondReach, TheWalkNamesEveryRealOfEveryPut) {
  const std::map<std::string, std::set<std::string>> declared = headerRealsOfEveryPut();
  // The header is read at all: the records and the loose reals are found.
  ASSERT_TRUE(declared.count("PUTPELUXTP") && declared.count("PUTDXFLAYOUT") && declared.count("PUTLINITP"));
  EXPECT_TRUE(declared.at("PUTPELUXTP").count("footingAngle.sec"));
  EXPECT_TRUE(declared.at("PUTCGRDTP").count("sections.value"));
  std::map<std::string, std::set<std::string>> walked;
  for (const PutCase& c : everyPutWithReals()) {
    SCOPED_TRACE(c.put);
    c.dataSet();
    for (const RealField& f : c.base().fields) walked[c.put].insert(f.name);
    restart();
  }
  // A curb's rise crosses in the two integer words of its section.
  walked["PUTCGRDTP"].erase("sections.word1");
  EXPECT_EQ(walked, declared);
}

TEST_F(ValuesBeyondReach, EveryRealOfEveryPutRefusesThem) {
  const std::string saved = std::string(std::getenv("TMPDIR")) + "/every_put.qxa";
  const auto save = [&saved] {
    EXPECT_EQ(WRITEFILE(saved.c_str()), 0);
    return qxtest::fileBytes(saved);
  };
  for (const PutCase& c : everyPutWithReals()) {
    SCOPED_TRACE(c.put);
    c.dataSet();
    PutCall call = c.base();
    // The change is taken, and taken again after the walk.
    boxes_.clear();
    ASSERT_EQ(call.put(), 0);
    ASSERT_EQ(shown(), std::vector<std::string>{});
    const std::string before = save();
    for (const RealField& f : call.fields) {
      ASSERT_FALSE(f.reals.empty()) << f.name;
      for (std::size_t k = 0; k < f.reals.size(); ++k) {
        const double kept = f.reals[k].get();
        for (double far : {1e15, -1e15, 1e99, 1e300}) {
          SCOPED_TRACE(f.name + "[" + std::to_string(k) + "] = " + std::to_string(far));
          f.reals[k].set(far);
          boxes_.clear();
          EXPECT_EQ(call.put(), -1);
          EXPECT_EQ(shown(), std::vector<std::string>{kParameterMessage});
          EXPECT_EQ(save(), before);
        }
        f.reals[k].set(kept);
      }
    }
    boxes_.clear();
    EXPECT_EQ(call.put(), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    restart();
  }
}

// Values just inside the reach that a field of the data file writes onto it:
// the formatter keeps five digits of a positive value in 10 columns (from
// 9.99995e14 on it writes .10000E+16) and four of a negative one, ten and
// nine in 15 columns; a single-precision field holds 1e15 as 9.99999987e14.
const double kRoundedOntoTheReach[] = {9.9999951e14, -9.9995e14, 9.99999999996e14, -9.999999996e14, double(1e15f)};

// Whatever a PUT takes is saved as it will be read: every real of every PUT
// at a value just inside the reach that its field rounds onto it either
// saves, reads back into a fresh library and saves again to the same bytes,
// or is refused and changes nothing: with the parameter message, or with the
// PUT's own refusal where it refuses a plain 9e14 there too (a haunch height
// beyond its range, a cross that cannot be set so far off). Before, a pitch,
// a view size, the DXF layout, figure scale and labels and the table sizes
// took 9.9999951e14, the save wrote .10000E+16 and the next read dropped the
// line without a word; a section length that a cross-section record took as
// 9.99999987e14, and a grade or height that a vertical line's record took,
// was refused at every store of the working set, and a block's table
// position was taken with the box of the recalculation that refused it.
TEST_F(ValuesBeyondReach, EveryRealOfEveryPutSavesWhatItTakes) {
  const std::string saved = std::string(std::getenv("TMPDIR")) + "/every_put_taken.qxa";
  const auto save = [&saved] {
    EXPECT_EQ(WRITEFILE(saved.c_str()), 0);
    return qxtest::fileBytes(saved);
  };
  // The saved file read by the library started afresh in the same program,
  // as the next session reads it: nothing kept in memory fills a gap.
  const auto readAfresh = [&saved] {
    TERMDLL();
    EXPECT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    qx::areas().store.calculationStandIn = nullptr;
    return READFILE(saved.c_str());
  };
  for (const PutCase& c : everyPutWithReals()) {
    SCOPED_TRACE(c.put);
    c.dataSet();
    PutCall call = c.base();
    for (const RealField& f : call.fields) {
      for (std::size_t k = 0; k < f.reals.size(); ++k) {
        const double kept = f.reals[k].get();
        for (double near : kRoundedOntoTheReach) {
          SCOPED_TRACE(f.name + "[" + std::to_string(k) + "] = " + std::to_string(near));
          // The PUT's own refusal of a plain value of that size, if any.
          const std::string plain = save();
          f.reals[k].set(near < 0 ? -9e14 : 9e14);
          boxes_.clear();
          const bool plainRefused = call.put() != 0;
          std::vector<std::string> refusal = {kParameterMessage};
          if (plainRefused) {
            refusal = shown();
            EXPECT_EQ(save(), plain);
          }
          const std::string before = save();
          f.reals[k].set(near);
          boxes_.clear();
          const int32_t result = call.put();
          if (result == 0) {
            EXPECT_EQ(shown(), std::vector<std::string>{});
            const std::string first = save();
            boxes_.clear();
            EXPECT_EQ(readAfresh(), 0);
            EXPECT_EQ(shown(), std::vector<std::string>{});
            EXPECT_EQ(save(), first);
            c.dataSet();  // the case's data set again, its block current
          } else {
            EXPECT_EQ(result, -1);
            if (shown() != refusal) EXPECT_EQ(shown(), std::vector<std::string>{kParameterMessage});
            EXPECT_EQ(save(), before);
          }
        }
        f.reals[k].set(kept);
      }
    }
    restart();
  }
}

// The pitch row of the haunch road's CL at the edge of its 10-column field:
// the largest pitch that field writes below the reach is taken and comes back
// from the file; 9.9999951e14, which it writes as .10000E+16, is refused. A
// file that holds such a row (as the save wrote it before) reads without the
// row, and says so. Before, the pitch was taken and the row was gone, without
// a word, at the next open.
TEST_F(ValuesBeyondReach, APitchIsTakenAsItsLineHoldsIt) {
  haunchRoad();
  char name[6] = "CL   ", names[11] = "          ";
  int32_t form = 0, kinds = 0, count = 0, stations[2] = {};
  double remainders[2] = {}, pitch = 0;
  ASSERT_EQ(GETPITCH(name, &form, &kinds, stations, remainders, &pitch, &count, names), 0);
  const std::string saved = std::string(std::getenv("TMPDIR")) + "/pitch_at_the_edge.qxa";
  const auto pitchLine = [&saved] {
    EXPECT_EQ(WRITEFILE(saved.c_str()), 0);
    const std::string text = qxtest::fileBytes(saved);
    const std::size_t at = text.find("%PIT ");
    return at == std::string::npos ? std::string() : text.substr(at, text.find("\r\n", at) - at);
  };
  boxes_.clear();
  pitch = 9.99994e14;
  ASSERT_EQ(PUTPITCH(name, &form, &kinds, stations, remainders, &pitch, &count, names), 0);
  const std::string taken = pitchLine();
  EXPECT_EQ(taken, "%PIT CL       1    7-99990.0        99990.0       .99999E+15");
  pitch = 9.9999951e14;
  EXPECT_EQ(PUTPITCH(name, &form, &kinds, stations, remainders, &pitch, &count, names), -1);
  EXPECT_EQ(shown(), std::vector<std::string>{kParameterMessage});
  EXPECT_EQ(pitchLine(), taken);
  EXPECT_EQ(READFILE(saved.c_str()), 0);
  EXPECT_EQ(pitchLine(), taken);
  // The row as the save wrote it before: read without it, with a word.
  std::string text = qxtest::fileBytes(saved);
  text.replace(text.find(".99999E+15"), 10, ".10000E+16");
  boxes_.clear();
  EXPECT_EQ(readText(text), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{kParameterMessage});
  EXPECT_EQ(pitchLine(), "");
}

// The real fields of the attribute lines, by their first and last column:
// each line as the data file's writer lays it out, and the two older forms
// that are still read.
struct AttributeReals {
  const char* tag;  // columns 1-10 ("%ATRI" and "%PIT " in columns 1-5)
  std::vector<std::pair<int, int>> fields;
  bool older = false;  // read from a file of the older forms
};
const AttributeReals kAttributeReals[] = {
    {"%ATRI", {{36, 50}, {51, 65}}},
    {"%ATRB", {{36, 50}, {51, 65}}, true},
    {"%ATOTCULCL", {{11, 25}}},
    {"%ATOTCELSZ", {{11, 20}, {21, 30}, {31, 40}, {41, 50}, {51, 60}}},
    {"%ATOTTXTSZ", {{11, 20}, {21, 30}, {31, 40}, {41, 50}, {51, 60}}},
    {"%ATOTDIREC", {{31, 45}}},
    {"%ATOTLAYF1", {{21, 35}, {36, 50}}},
    {"%ATOTLAYF2", {{21, 35}, {36, 50}, {51, 65}}},
    {"%ATOTLAYTB", {{21, 35}, {36, 50}}},
    {"%ATOTPAPER", {{21, 35}, {36, 50}}},
    {"%ATOTLAYFG", {{21, 35}, {36, 50}, {51, 65}, {66, 80}, {81, 95}}, true},
    {"%ATOTIVF  ", {{41, 50}, {51, 60}, {61, 70}}},
    {"%PIT ", {{26, 35}, {41, 50}, {51, 60}}},
};

// Every real of every attribute line at the values beyond reach leaves its
// line unread, as the exports refuse the same values: the data set reads as
// it reads without that line. Before, a paper, layout, scale, mark size,
// label position or pitch of 1e300 was taken from the file and the DXF
// written with it.
TEST_F(ValuesBeyondReach, AttributeLinesLeaveThemUnread) {
  haunchRoad();
  // Settings that every attribute line carries: drawing entries (CL's label
  // placed, P20's not), a pitch row and table sizes.
  auto entries = EntryArgs::clAndP20();
  ASSERT_EQ(entries->put250(), 0);
  const int32_t form = 1, kinds = 0, count = 0, stations[2] = {0, 5};
  const double remainders[2] = {0.5, 2.5}, pitch = 10;
  ASSERT_EQ(PUTPITCH("CL   ", &form, &kinds, stations, remainders, &pitch, &count, "          "), 0);
  const double sizes[10] = {20, 10, 25, 8, 6, 2, 1, 3, 0.8, 1};
  const int32_t flags[2] = {0, 0};
  ASSERT_EQ(PUTINITDATA(sizes, flags), 0);
  const std::string saved = std::string(std::getenv("TMPDIR")) + "/attribute_lines.qxa";
  ASSERT_EQ(WRITEFILE(saved.c_str()), 0);
  std::vector<std::string> lines;
  {
    const std::string text = qxtest::fileBytes(saved);
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
  }
  // The same file in the older forms: entries without kind and table
  // columns, and the view and model centres in one line.
  std::vector<std::string> older;
  for (const std::string& l : lines) {
    if (l.starts_with("%ATRI")) {
      older.push_back("%ATRB" + l.substr(5, 15) + std::string(5, ' ') + l.substr(25, 40));
    } else if (l.starts_with("%ATOTLAYF1")) {
      older.push_back("%ATOTLAYFG          10.            20.            400.           300.           .1");
    } else if (!l.starts_with("%ATOTLAYF2")) {
      older.push_back(l);
    }
  }
  // A field of a line set to a text.
  const auto setField = [](std::string& l, int first, int last, const std::string& text) {
    l.resize(std::max(l.size(), std::size_t(last)), ' ');
    l.replace(std::size_t(first - 1), std::size_t(last - first + 1),
              (text + std::string(15, ' ')).substr(0, std::size_t(last - first + 1)));
  };
  // Every real of these lines within reach and apart from the defaults, so
  // that each line read shows in the save.
  for (const AttributeReals& a : kAttributeReals) {
    std::vector<std::string>& of = a.older ? older : lines;
    const auto line = std::find_if(of.begin(), of.end(), [&a](const std::string& l) { return l.starts_with(a.tag); });
    ASSERT_NE(line, of.end()) << a.tag;
    for (std::size_t k = 0; k < a.fields.size(); ++k)
      setField(*line, a.fields[k].first, a.fields[k].second, std::to_string(k + 3) + ".5");
  }
  const auto fileOf = [](const std::vector<std::string>& of) {
    std::string text;
    for (const std::string& l : of) text += l + "\r\n";
    return text;
  };
  // A file read and saved, over table sizes that its own differ from (the
  // reader keeps them where the file gives none).
  const auto readAndSave = [&](const std::string& text) {
    EXPECT_EQ(PUTINITDATA(sizes, flags), 0);
    EXPECT_EQ(readText(text), 0);
    EXPECT_EQ(WRITEFILE(saved.c_str()), 0);
    return qxtest::fileBytes(saved);
  };
  for (const AttributeReals& a : kAttributeReals) {
    SCOPED_TRACE(a.tag);
    const std::vector<std::string>& of = a.older ? older : lines;
    boxes_.clear();
    const std::string whole = readAndSave(fileOf(of));
    EXPECT_EQ(shown(), std::vector<std::string>{});
    const auto line = std::find_if(of.begin(), of.end(), [&a](const std::string& l) { return l.starts_with(a.tag); });
    ASSERT_NE(line, of.end());
    std::vector<std::string> without = of;
    without.erase(without.begin() + (line - of.begin()));
    const std::string unread = readAndSave(fileOf(without));
    // The line counts: without it, the data set reads otherwise.
    EXPECT_NE(unread, whole);
    for (const auto& [first, last] : a.fields) {
      for (const char* far : {"1.E15", "-1.E15", "1.E99", "1.E300"}) {
        SCOPED_TRACE(std::to_string(first) + "-" + std::to_string(last) + " " + far);
        std::vector<std::string> changed = of;
        setField(changed[std::size_t(line - of.begin())], first, last, far);
        boxes_.clear();
        EXPECT_EQ(readAndSave(fileOf(changed)), unread);
        // Not without a word: the message the cards give for such a field.
        EXPECT_EQ(shown(), std::vector<std::string>{kParameterMessage});
      }
    }
  }
}

// The markers that fields carry beside their values pass the rule, exactly
// those: a drawing label not placed (1e30 in both coordinates), and among
// the plan view's general-information numbers the extent of a plan without
// a line point (1e30 and -1e30, also as the float nearest them).
TEST_F(ValuesBeyondReach, TheMarkersThatFieldsCarryPass) {
  haunchRoad();
  auto entries = EntryArgs::clAndP20();
  boxes_.clear();
  EXPECT_EQ(entries->put250(), 0);
  EXPECT_EQ(entries->put(), 0);
  entries->labelX[1] = entries->labelY[1] = -1e30;
  EXPECT_EQ(entries->put250(), -1);
  entries->labelX[1] = entries->labelY[1] = 2e30;
  EXPECT_EQ(entries->put(), -1);
  EXPECT_EQ(shown(), (std::vector<std::string>{kParameterMessage, kParameterMessage}));
  boxes_.clear();
  int32_t kind = 1;
  for (double extent : {1e30, -1e30, double(1e30f), -double(1e30f)}) {
    EXPECT_EQ(PUTGENERALINFORMATION("5    ", &kind, &extent, "               "), 0) << extent;
    double back = 0;
    char text[15];
    EXPECT_EQ(GETGENERALINFORMATION("5    ", &kind, &back, text), 0);
    EXPECT_NEAR(back / extent, 1.0, 1e-8);  // kept as a card-field text of ten digits
  }
  EXPECT_EQ(shown(), std::vector<std::string>{});
  for (double beyond : {1e31, 2e30, -1e29}) {
    EXPECT_EQ(PUTGENERALINFORMATION("5    ", &kind, &beyond, "               "), -1) << beyond;
  }
}

}  // namespace
