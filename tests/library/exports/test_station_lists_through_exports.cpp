// The station-line lists through WRITEFILELST2, as the GUI makes them: the
// IP-fitting list of an IP-method line (mode 1) and the pitch, offset and
// vertical-check lists of a pitch-table row (mode 2), read back from the
// result listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "export_records.h"
#include "qx420.h"
#include "output/ip_fitting_list.h"
#include "output/station_list_text.h"
#include "engine/engine_tables.h"
#include "store/data_areas.h"
#include "base/unit_files.h"
#include "store/store_fixture.h"
#include "support/cards.h"
#include "support/listing.h"

namespace {

using qxtest::name5;

// The number of rows each numeric buffer of IpRows holds. row() indexes the vectors without a
// bounds check, so a test may add at most 100 rows.
constexpr int32_t kMaxen = 100;

// The rows of PUTLIIP with buffers of the GUI's size.
struct IpRows {
  // Names stand back to back, five characters a row with no separator, so 1000 blanks hold 200
  // names, more than the kMaxen rows of the other buffers.
  std::string names = std::string(1000, ' ');
  // Members are initialised in the order they are declared, so x has to come first: the others
  // start as copies of its 100 zeros.
  std::vector<double> x = std::vector<double>(kMaxen), y = x, radius = x, parameter1 = x, parameter2 = x, angles = x;
  std::vector<int32_t> codes = std::vector<int32_t>(kMaxen);
  int32_t count = 0;

  // Adds one row and returns the object itself, so that a test can chain a whole line of points.
  // With the defaults a row carries a bare point: code, radius and both parameters zero.
  IpRows& row(const std::string& name, double px, double py, int32_t code = 0, double R = 0, double a1 = 0,
              double a2 = 0) {
    const std::size_t r = std::size_t(count++);
    // Row 2, for example, takes characters 10 to 14. The replacement must be exactly five
    // characters long, otherwise the names of all later rows would shift.
    names.replace(5 * r, 5, name5(name));
    x[r] = px, y[r] = py, codes[r] = code, radius[r] = R, parameter1[r] = a1, parameter2[r] = a2;
    return *this;
  }
  // Passes the buffers by address, the row count included. The string made by name5 lives until
  // the call has returned, so its pointer holds for the whole call. No row() fills angles, which
  // goes in as zeros.
  int32_t put(const std::string& name) {
    return PUTLIIP(name5(name).c_str(), names.data(), x.data(), y.data(), codes.data(), radius.data(),
                   parameter1.data(), parameter2.data(), angles.data(), &count);
  }
};

// Gives the line stations of 100 from 0 + 0 at its start. The export takes addresses, hence the
// locals. The lists below print by this: a point 181.925547 along the line stands as 1 +81.925547.
int32_t putStations(const std::string& line) {
  int32_t element = 0, number = 0, interval = 100;
  double remainder = 0.0;
  return PUTSTAL(name5(line).c_str(), &element, &number, &interval, &remainder);
}

int32_t listOf(const std::string& line, int32_t mode) { return WRITEFILELST2(name5(line).c_str(), &mode); }

class IpFittingList : public qxtest::StoreTest {
 protected:
  // The base fixture is set up first, then the engine, and only then is the store loaded. The
  // tests start with a control card and a title and add their lines themselves.
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    loadStore({"CONT", "TITL     1IP FITTING", "END"});
  }
  // Stores IPL with its middle point turning by 30 degrees: the second leg runs 173.205080757 in X
  // and 100 in Y, a length of 200. With a1 and a2 zero the curve is a simple circle. An ASSERT
  // failing in here leaves only this helper, and the calling test goes on.
  void putLine(double radius, double a1, double a2) {
    IpRows rows;
    rows.row("IP1", 0, 0).row("IP2", 300, 0, 2, radius, a1, a2).row("IP3", 473.205080757, 100);
    ASSERT_EQ(rows.put("IPL"), 0);
    ASSERT_EQ(putStations("IPL"), 0);
  }
};

// The lines of the listing that start with `prefix`.
std::vector<std::string> linesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  // A search backwards from position 0 can match only at the start of the line, so the comparison
  // is a test for the prefix.
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) found.push_back(l);
  return found;
}

// Compares whole lines, so an expected text has to carry every blank, the full-width ones at the
// end of a column included.
bool stationListHolds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Control option 10 as the engine holds it now. The tests read it before and after a list, because
// making the list must leave it unchanged.
int32_t displayMode() { return qx::areas().engine.switches.contOption(10); }

// Worked example: A 150 into R 300 at an IP turning by 30 degrees (Fresnel
// integrals of the clothoid: tangent length 118.074453, X 74.882897).
TEST_F(IpFittingList, SymmetricClothoidsGiveTheIpTableAndOneFittingPage) {
  // The expected lengths follow from these values. Each clothoid is 150 * 150 / 300 = 75 long and
  // turns by 0.125 rad, which leaves 300 * (0.523599 - 0.25) = 82.079633 for the circle and 75 +
  // 82.079633 + 75 = 232.079633 for the curve. It begins at X 300 - 118.074453 = 181.925547.
  putLine(300, 150, 150);
  const int32_t mode = displayMode();
  ASSERT_EQ(listOf("IPL", 1), 0);
  EXPECT_EQ(displayMode(), mode);
  const std::vector<std::string> lines = qxtest::listingLines();
  EXPECT_EQ(linesStarting(lines, "1").size(), 2u);  // the table and one fitting page
  const char* const expected[] = {
      "      IP1          0.000000        0.000000",
      "                                                                                                                300.000000    0-00- 0.000",
      "      IP2        300.000000        0.000000   30-00- 0.000  クロソイド   150.000000   300.000000   150.000000",
      "      IP3        473.205081      100.000000",
      "      ライン IPL            点名 IP2",
      "        ＩＰ座標                      300.000000         0.000000   30-00- 0.000",
      "        BTC        1 +81.925547       181.925547         0.000000    0-00- 0.000",
      "        BC         2 +56.925547       256.808444         3.121514    7-09-43.101",
      "        円弧中点   2 +97.965363       297.051737        11.003066   15-00- 0.000       219.406024       300.780814",
      "        ETC        4 +14.005179       402.255476        59.037227   30-00- 0.000",
      "           法線長　　      Nc =        11.391212",
      "           曲線長　　      CL =       232.079633",
      "           円曲線長　      Lc =        82.079633",
      "           接線長　　      Tc =       118.074453     W  =        80.593976",
      "0     クロソイド諸量",
      "           A  =       150.000000     R  =       300.000000     L  =        75.000000",
      "           τ =      7-09-43.101",
      "           X  =        74.882897     Y  =         3.121514     XM =        37.480477     ΔR=         0.780814",
      "           N  =         3.146061     Tk =        25.037262     U  =        24.841913     TL =        50.040984",
      "           V  =         0.392234     T  =        75.275132",
  };
  for (const char* line : expected) EXPECT_TRUE(stationListHolds(lines, line)) << line;
}

// A list that has nothing to show fails: the previous listing is never
// passed off as its result.
TEST_F(IpFittingList, AListWithNothingToShowFails) {
  putLine(300, 150, 150);
  qxtest::putStraight("ST   ", 0, 50, 400, 50);
  struct Case {
    const char* what;
    std::function<int32_t()> list;
  } cases[] = {
      {"an independent line not entered by IP", [] { return listOf("ST", 1); }},
      {"a pitch row of list form 4",
       [] {
         // The row itself must be accepted, so that the -1 the case expects comes from listing a
         // row of form 4 and not from a failed store.
         const int32_t form = 4, kinds = 0, count = 0, stations[] = {0, 3};
         const double remainders[] = {0, 0}, pitch = 20;
         const std::string names(50, ' ');
         EXPECT_EQ(PUTPITCH("IPL  ", &form, &kinds, stations, remainders, &pitch, &count, names.data()), 0);
         return listOf("IPL", 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a list that succeeded, so there is a previous listing that a wrong
    // return of 0 would pass off as the new one.
    ASSERT_EQ(listOf("IPL", 1), 0);
    EXPECT_EQ(c.list(), -1);
  }
}

TEST_F(IpFittingList, ASimpleCircleListsRadiusNormalCurveAndTangentLength) {
  // For a turn of 30 degrees: curve 300 * 0.523599 = 157.079633, tangent 300 * tan(15) =
  // 80.384758, normal 300 / cos(15) - 300 = 10.582854.
  putLine(300, 0, 0);
  ASSERT_EQ(listOf("IPL", 1), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  EXPECT_TRUE(stationListHolds(lines, "      IP2        300.000000        0.000000   30-00- 0.000  単円　　　                300.000000"));
  for (const char* line : {"           半径　　　      R  =       300.000000",
                           "           法線長　　      Nc =        10.582854",
                           "           曲線長　　      CL =       157.079633",
                           "           接線長　　      Tc =        80.384758"})
    EXPECT_TRUE(stationListHolds(lines, line)) << line;
  // With both parameters zero the page has no clothoid block at all.
  EXPECT_TRUE(linesStarting(lines, "0     クロソイド").empty());
}

TEST_F(IpFittingList, TheSecondLabelSetLeavesOutTheTangentQuantities) {
  // The control card differs from the fixture's by the text in columns 66 to 70, which puts a 1 in
  // column 68; that choice selects the other labels.
  loadStore({qxtest::card({{1, "CONT"}, {66, "  100"}}), "TITL     1IP FITTING", "END"});
  putLine(300, 150, 150);
  ASSERT_EQ(listOf("IPL", 1), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  EXPECT_EQ(linesStarting(lines, "        BCC ").size(), 1u);
  EXPECT_EQ(linesStarting(lines, "        ECC ").size(), 1u);
  // The values are those of the first label set for the same line; only the labels change, here
  // CCL for Lc.
  EXPECT_TRUE(stationListHolds(lines, "           円曲線長　      CCL=        82.079633"));
  EXPECT_TRUE(stationListHolds(lines, "           法線長　　      SL =        11.391212"));
  EXPECT_TRUE(stationListHolds(lines, "           接線長　　      TL =       118.074453     W  =        80.593976"));
  EXPECT_TRUE(linesStarting(lines, "           N  =").empty());
  EXPECT_TRUE(linesStarting(lines, "           V  =").empty());
}

TEST_F(IpFittingList, AnIpWithoutRadiusGetsHeaderAndCoordinateTableOnly) {
  IpRows rows;
  rows.row("IP1", 0, 0).row("IP2", 300, 0).row("IP3", 473.205080757, 100);
  ASSERT_EQ(rows.put("IPL"), 0);
  ASSERT_EQ(putStations("IPL"), 0);
  const int32_t mode = displayMode();
  ASSERT_EQ(listOf("IPL", 1), 0);
  EXPECT_EQ(displayMode(), mode);
  const std::vector<std::string> lines = qxtest::listingLines();
  EXPECT_TRUE(stationListHolds(lines, "      IP2        300.000000        0.000000   30-00- 0.000  　　　　　"));
  ASSERT_EQ(linesStarting(lines, "1").size(), 2u);
  // The coordinate row is the last line of the whole listing: without a radius no curve point and
  // no curve length may follow it.
  EXPECT_EQ(lines.back(), "        ＩＰ座標                      300.000000         0.000000   30-00- 0.000");
}

TEST_F(IpFittingList, ACompositeCurveOfThreeCirclesPrintsTwoCompositeBlocks) {
  using qxtest::card;
  loadStore({"CONT", "TITL     1IP FITTING", "LIIP CMP",
             card({{1, "LIIP1"}, {6, "IP1"}, {11, "0."}, {26, "0."}}),
             card({{1, "LIIP1"}, {6, "IP2"}, {11, "300."}, {26, "0."}}),
             card({{1, "LIIP2"}, {11, "400."}, {26, "150."}, {41, "100."}}),
             card({{1, "LIIP3"}, {11, "300."}, {26, "100."}, {41, "10."}, {51, "10."}}),
             card({{1, "LIIP3"}, {11, "400."}, {26, "150."}, {41, "10."}}),
             card({{1, "LIIP1"}, {6, "IP3"}, {11, "473.205080757"}, {26, "100."}}),
             "STAL CMP      0    0        0.  100    0", "END"});
  int32_t echo = 1;
  ASSERT_EQ(WRITEFILELST(&echo), 0);
  ASSERT_EQ(listOf("CMP", 1), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  EXPECT_EQ(linesStarting(lines, "0       複合").size(), 2u);
  EXPECT_EQ(linesStarting(lines, "0       起点側").size(), 1u);
  EXPECT_EQ(linesStarting(lines, "0       終点側").size(), 1u);
  // Between the circles: A^2 (1/300 - 1/400) = 8.333333.
  EXPECT_TRUE(stationListHolds(lines, "           A  =       100.000000     R1 =       400.000000     R2 =       300.000000     L  =         8.333333"));
  // Each circle takes 10 degrees of the turn. The outer ones give 400 * 0.174533 = 69.813170 less
  // 28.125 for the clothoid of 150 * 150 / 400 = 56.25 at their outer end. The middle one gives
  // 52.359878 less 7.291667 for each of its two neighbours of 8.333333.
  EXPECT_TRUE(stationListHolds(lines, "           円曲線長　      Lc1=        41.688170     Lc2=        37.776544     Lc3=        41.688170"));
  // The sum of all seven pieces: 2 * 56.25 + 2 * 8.333333 + 2 * 41.688170 + 37.776544.
  EXPECT_TRUE(stationListHolds(lines, "           曲線長　　      CL =       250.319551"));
  // These rows repeat the coordinates of IP2 with a blank name column and a turn of 10 degrees.
  EXPECT_EQ(linesStarting(lines, "                 300.000000        0.000000   10-00- 0.000  （複合）　").size(), 2u);
}

TEST_F(IpFittingList, LinesThatHaveNoListLeaveTheListingAsItWas) {
  putLine(300, 150, 150);
  ASSERT_EQ(listOf("IPL", 1), 0);
  const std::vector<std::string> before = qxtest::listingLines();
  qxtest::GsetArgs g;
  g.names.replace(0, 5, name5("DEP"));
  g.kind = 3;
  g.l1 = name5("IPL");
  g.values[0] = 3.5;
  g.count = 1;
  ASSERT_EQ(g.put(), 0);
  ASSERT_EQ(listOf("IPL", 1), 0);
  // The reference is taken after DEP is stored, so the comparisons below see only what the refused
  // calls do.
  const std::vector<std::string> listed = qxtest::listingLines();
  struct Case {
    const char* name;
    int32_t mode;
  };
  // In turn: a line defined from another line, a name that is not stored, two modes other than 1
  // and 2, and mode 2 for a line without a pitch row.
  for (const Case& c : {Case{"DEP", 1}, Case{"NONE", 1}, Case{"IPL", 3}, Case{"IPL", 0}, Case{"IPL", 2}}) {
    EXPECT_EQ(listOf(c.name, c.mode), -1) << c.name << " " << c.mode;
    EXPECT_EQ(qxtest::listingLines(), listed) << c.name << " " << c.mode;
  }
}

TEST_F(IpFittingList, AStreamThatDoesNotEndGivesTheProgramErrorLine) {
  // The line has to be stored first: without it the list would be refused with -1 before the
  // stream mattered.
  putLine(300, 150, 150);
  // 100000 pairs of another line before the line's own: one entry each
  // (header of three integers, a body of 104 bytes).
  qx::IW_REWIND(qx::kIpElementUnit);
  std::array<int32_t, 3> header = {0, 1, 1};
  std::array<char, 104> body{};
  for (int pair = 0; pair < 100000; ++pair) {
    ASSERT_EQ(qx::IWB_WRITE(qx::kIpElementUnit, {{4, header.data(), 1, 3}}), 0);
    ASSERT_EQ(qx::IWB_WRITE(qx::kIpElementUnit, {{1, body.data(), 1, int32_t(body.size())}}), 0);
  }
  // The list still returns 0 here; the error shows only in the listing, where it is the one line.
  ASSERT_EQ(listOf("IPL", 1), 0);
  EXPECT_EQ(qxtest::listingLines(), std::vector<std::string>{" *********プログラムエラー in outip1()"});
}

TEST(IpTangents, NoTurnGivesNoTangentLengthsInsteadOfInfinities) {
  // The second argument is the turning angle, zero here. The results become NaN, which realText
  // prints as a field full of asterisks.
  const qx::IpTangents t = qx::IPTANG(0, 0.0, 300.0, 150.0, 100.0);
  EXPECT_TRUE(std::isnan(t.T1));
  EXPECT_TRUE(std::isnan(t.E));
  EXPECT_EQ(qx::realText(t.T1, 17, 6), std::string(17, '*'));
  // The simple circle: R tan(I/2), R I, R / cos(I/2) - R.
  const double I = 0.5;
  // Both parameters zero make it a plain circle. With I = 0.5 the tangent length is about 76.6026,
  // the curve 150 and E about 9.6255.
  const qx::IpTangents c = qx::IPTANG(0, I, 300.0, 0.0, 0.0);
  EXPECT_NEAR(c.T1, 300.0 * std::tan(I / 2), 1e-9);
  EXPECT_NEAR(c.CL, 300.0 * I, 1e-9);
  EXPECT_NEAR(c.E, 300.0 / std::cos(I / 2) - 300.0, 1e-9);
}

}  // namespace
