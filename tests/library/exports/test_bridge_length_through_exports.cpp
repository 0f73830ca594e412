// The bridge length of a block through its exports, in the bridge-length
// program: the input record stored as "$CROS" cards, the determination with
// its limits and rounding, the result record, the created lines, the listing
// and the marks of the plan plot file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/name_words.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/listing.h"

namespace {

std::string card(std::initializer_list<std::pair<int, std::string>> fields) {
  std::string text(80, ' ');
  for (const auto& [column, value] : fields) text.replace(std::size_t(column - 1), value.size(), value);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9f", v);
  return std::string(text).substr(0, 15);
}

// A straight line of one element from (x, y) in direction t (radians, mathematical
// axes); in survey axes the plan is mirrored: X and Y exchanged, t turned to pi/2 - t.
std::vector<std::string> straight(const std::string& name, double x, double y, double t, double length, bool survey) {
  if (survey) {
    std::swap(x, y);
    t = M_PI / 2 - t;
  }
  return {card({{1, "LINI "}, {6, name}, {11, number(x)}, {26, number(y)}, {41, number(t).substr(0, 10)}}),
          card({{1, "LINI1"}, {71, number(length).substr(0, 10)}})};
}

struct RoadOptions {
  bool riversReversed = false;  // R1 and R2 named the other way round
  bool edgesReversed = false;   // L1 and L2 named the other way round
  bool survey = false;          // survey axes, the plan mirrored
  bool riverStations = true;
};

// CL along y = 0 from x = 0 to 200 with L1 at y = +5 and L2 at y = -5; the
// river lines at 60 degrees through (90, 0), (100, 0) and (110, 0).
std::vector<std::string> road(const RoadOptions& o = {}) {
  std::vector<std::string> cards = {"CONT PELUX", o.survey ? "TITL     0" : "TITL     1"};
  const auto add = [&](const std::vector<std::string>& more) { cards.insert(cards.end(), more.begin(), more.end()); };
  const double t = M_PI / 3;
  add(straight("CL", 0, 0, 0, 200, o.survey));
  add(straight(o.edgesReversed ? "L2" : "L1", 0, 5, 0, 200, o.survey));
  add(straight(o.edgesReversed ? "L1" : "L2", 0, -5, 0, 200, o.survey));
  const char* rivers[] = {"R1", "RCL", "R2"};
  for (int k = 0; k < 3; ++k) {
    const double x = 90 + 10 * k;
    const std::string name = o.riversReversed && k != 1 ? rivers[2 - k] : rivers[k];
    add(straight(name, x - 20 * std::cos(t), -20 * std::sin(t), t, 40, o.survey));
  }
  cards.push_back("STAL CL       0    0        0.  100");
  if (o.riverStations) cards.push_back("STAL RCL      0    0        0.  100");
  cards.push_back("END");
  return cards;
}

const char* kSlotNames[23] = {"B1", "B2", "PB1", "A1", "K1", "F1", "F2", "K2", "A2", "PB2", "F1L", "F1R",
                              "F2L", "F2R", "G1", "G", "G2", "L1", "CL", "L2", "R1", "RCL", "R2"};

void setName(PeluxRecord& r, int slot, const char* name) {
  std::memset(r.lineNames[slot], ' ', 5);
  std::memcpy(r.lineNames[slot], name, std::strlen(name));
}

PeluxRecord baseRecord() {
  PeluxRecord r;
  std::memset(&r, 0x5a, sizeof r);
  CLEARPELUXDATA(&r);
  for (int k = 0; k < 23; ++k) setName(r, k, kSlotNames[k]);
  r.abutDirMode = 5;
  r.seatWidthA1 = r.seatWidthA2 = 1.5;
  r.girderDirMode = 2;
  return r;
}

class BridgeLengthThroughExports : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
    qxtest::StoreTest::SetUp();
    useEngine();
    loadStore(road());
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  static PeluxResult result() {
    PeluxResult r;
    std::memset(&r, 0, sizeof r);
    EXPECT_EQ(GETPELUXRESULT(&r), 0);
    return r;
  }
  static double station(int32_t no, double rem, double interval) { return no * interval + rem; }
  // The index and the first element of a line of the current calculation.
  static int32_t lineIndex(const char* name) {
    const qx::LineTable& lines = qx::areas().kernel.lines;
    const qx::NameWords w = qx::nameWords(name);
    for (int32_t l = 1; l <= qx::areas().limits.maxln; ++l)
      if (lines.lineName(1, l) == w.first && lines.lineName(2, l) == w.second) return l;
    return 0;
  }
};

// The five worked cases: CL lengths of A1 and A2, bridge length, clearances.
struct DeterminationCase {
  const char* what;
  int32_t abutDirMode, roundMode;
  double bridgeUnit, stationUnit;
  int32_t stationA1, stationA2;  // round mode 12: whole station numbers x 100 + remainder
  double remA1, remA2;
  double a1, a2, length, clearance1, clearance2;
};

const DeterminationCase kCases[] = {
    {"tightest", 5, 0, 0, 0, 0, 0, 0, 0, 85.613249, 114.386751, 28.773503, 0, 0},
    {"bridge length rounded to 5", 5, 1, 5, 0, 0, 0, 0, 0, 85.0, 115.0, 30.0, 0.613249, 0.613249},
    {"unit raised to the station unit 10", 5, 1, 5, 10, 0, 0, 0, 0, 80.0, 120.0, 40.0, 5.613249, 5.613249},
    {"stations given", 5, 12, 0, 0, 0, 1, 80, 10, 80.0, 110.0, 30.0, 5.613249, -4.386751},
    {"fronts along the river", 1, 0, 0, 0, 0, 0, 0, 0, 88.267949, 111.732051, 23.464102, 0, 0},
};

TEST_F(BridgeLengthThroughExports, DeterminesPositionsLimitsAndRounding) {
  for (const DeterminationCase& c : kCases) {
    SCOPED_TRACE(c.what);
    PeluxRecord r = baseRecord();
    r.abutDirMode = c.abutDirMode;
    r.roundMode = c.roundMode;
    r.bridgeLengthUnit = c.bridgeUnit;
    r.parapetStationUnit = c.stationUnit;
    r.roundStationNoA1 = c.stationA1;
    r.roundStationNoA2 = c.stationA2;
    r.roundStationRemA1 = c.remA1;
    r.roundStationRemA2 = c.remA2;
    ASSERT_EQ(PUTPELUXTP(&r), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    const PeluxResult res = result();
    EXPECT_NEAR(station(res.stationNoA1, res.stationRemA1, res.stationInterval), c.a1, 1e-6);
    EXPECT_NEAR(station(res.stationNoA2, res.stationRemA2, res.stationInterval), c.a2, 1e-6);
    EXPECT_NEAR(res.bridgeLength, c.length, 1e-6);
    EXPECT_NEAR(res.marginA1, c.clearance1, 1e-6);
    EXPECT_NEAR(res.marginA2, c.clearance2, 1e-6);
  }
}

}  // namespace
