// The bridge length of a block through its exports, in the bridge-length
// program: the input record stored as "$CROS" cards, the determination with
// its limits and rounding, the result record, the created lines, the listing
// and the marks of the plan plot file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridge_length_road.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/listing.h"

namespace {

using bridgeroad::baseRecord;
using bridgeroad::kSlotNames;
using bridgeroad::road;
using bridgeroad::RoadOptions;
using bridgeroad::setName;
using bridgeroad::straight;
using qxtest::trimmedCard;

// Each test starts in bridge-length mode with the plain road loaded and no input record stored.
// PUTPELUXTP stores a record and determines in one call, and result() then reads what it decided.
class BridgeLengthThroughExports : public qxtest::StoreTest {
 protected:
  // The mode has to be set before the base SetUp, and the road can be loaded once the engine is in
  // use.
  void SetUp() override {
    ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
    qxtest::StoreTest::SetUp();
    useEngine();
    loadStore(road());
  }
  // The variable outlives the base TearDown and is then removed, so later tests of the process do
  // not inherit it.
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  // The record is zeroed first, so a refused read gives zeros instead of stray memory. The refusal
  // is reported as a non-fatal failure, because a function that returns a value cannot use ASSERT.
  static PeluxResult result() {
    PeluxResult r;
    std::memset(&r, 0, sizeof r);
    EXPECT_EQ(GETPELUXRESULT(&r), 0);
    return r;
  }
  // Turns a station number and remainder into a length along CL: number 1 with remainder 20 at
  // interval 100 is 120.
  static double station(int32_t no, double rem, double interval) { return no * interval + rem; }
  // Two calculations of the record and one after a fresh start list the same lines.
  void expectSameListings(PeluxRecord& r);
  // The index and the first element of a line of the current calculation.
  static int32_t lineIndex(const char* name) {
    // A name is held as two words and both must match. The search runs to the table's limit and
    // not to the line count, and 0 means not found, since lines count from 1.
    const qx::LineTable& lines = qx::areas().kernel.lines;
    const qx::NameWords w = qx::nameWords(name);
    for (int32_t l = 1; l <= qx::areas().limits.maxln; ++l)
      if (lines.lineName(1, l) == w.first && lines.lineName(2, l) == w.second) return l;
    return 0;
  }
};

// The five worked cases: CL lengths of A1 and A2, bridge length, clearances.
struct DeterminationCase {
  // Names the row in the failure trace. The fields are filled by position in kCases, so a new
  // field must be added to each row at the same place.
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
    {"fronts square to the girder direction", 4, 0, 0, 0, 0, 0, 0, 0, 85.613249, 114.386751, 28.773503, 0, 0},
};

// The rows run one after another on the same road without a reload, so each store also has to
// replace the record and the result of the row before.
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
    // The last box explains a refusal. It is looked at only if one was shown, since back() on an
    // empty list is undefined.
    ASSERT_EQ(PUTPELUXTP(&r), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    const PeluxResult res = result();
    EXPECT_NEAR(station(res.stationNoA1, res.stationRemA1, res.stationInterval), c.a1, 1e-6);
    EXPECT_NEAR(station(res.stationNoA2, res.stationRemA2, res.stationInterval), c.a2, 1e-6);
    EXPECT_NEAR(res.bridgeLength, c.length, 1e-6);
    // A clearance is the distance from the decided position to the tightest one. With given
    // stations A2 stands at 110, so it is 110 - 114.386751 = -4.386751.
    EXPECT_NEAR(res.marginA1, c.clearance1, 1e-6);
    EXPECT_NEAR(res.marginA2, c.clearance2, 1e-6);
  }
}

// The third worked case: rounded to 10 by the station unit.
PeluxRecord stationRounded() {
  PeluxRecord r = baseRecord();
  r.roundMode = 1;
  // The unit 5 alone would give a length of 30. The station unit below takes it to 40, with A1 at
  // 80 and A2 at 120.
  r.bridgeLengthUnit = 5;
  r.parapetStationUnit = 10;
  return r;
}

struct Mark {
  std::string name;
  // The direction is in radians, as the comparison with M_PI / 3 needs.
  double x, y, direction;
};

// The kind-3 records of a plan plot file: name, point and the part's direction.
std::vector<Mark> plotMarks(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> records;
  for (std::string line; std::getline(in, line);) records.push_back(line);
  std::vector<Mark> marks;
  // A mark takes three lines: name, direction and point. Adding 2 to k, instead of taking 2 from
  // the size, keeps the unsigned comparison right for files shorter than that, and a mark cut off
  // at the end is skipped.
  for (std::size_t k = 0; k + 2 < records.size(); ++k) {
    if (records[k].rfind("    3,\"", 0) != 0) continue;
    Mark m;
    // The matched prefix is seven characters long, so the name starts right behind the quote.
    m.name = records[k].substr(7, 5);
    m.direction = std::stod(records[k + 1].substr(6, 15));
    m.x = std::stod(records[k + 2].substr(0, 12));
    // The y field starts at 13 because one separator character follows the twelve of x.
    m.y = std::stod(records[k + 2].substr(13, 12));
    marks.push_back(m);
  }
  return marks;
}

TEST_F(BridgeLengthThroughExports, TheResultRecordLinesMarksAndListing) {
  PeluxRecord r = stationRounded();
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  const PeluxResult res = result();
  EXPECT_NEAR(res.bridgeLength, 40.0, 1e-6);
  EXPECT_NEAR(res.girderLength, 40.0, 1e-6);
  EXPECT_EQ(res.stationInterval, 100.0);
  EXPECT_EQ(res.stationNoA1, 0);
  EXPECT_NEAR(res.stationRemA1, 80.0, 1e-6);
  EXPECT_EQ(res.stationNoA2, 1);
  EXPECT_NEAR(res.stationRemA2, 20.0, 1e-6);
  for (const DmsAngle& a : {res.angleCLA1, res.angleCLA2, res.angleGA1, res.angleGA2}) {
    EXPECT_EQ(a.deg, 90);
    EXPECT_EQ(a.min, 0);
    EXPECT_NEAR(a.sec, 0.0, 1e-9);
  }
  EXPECT_EQ(res.seatWidthA1, 1.5);
  EXPECT_EQ(res.seatWidthA2, 1.5);
  // Measured from the seat fronts at 81.5 and 118.5 to the river edges. For A1 the edge is at
  // 92.886751, 87.113249 and 90 for y 5, -5 and 0, which gives 11.386751, 5.613249 and 8.5. A2 has
  // the same values with the sides exchanged.
  const double wall[6] = {11.386751, 5.613249, 8.5, 8.5, 5.613249, 11.386751};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(res.wallToRiver[k], wall[k], 1e-6) << k;
  const double overhang[5] = {0, 5, 5, 0, 0};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(res.placingWidth[k], 0.0, 1e-6) << k;
    EXPECT_NEAR(res.overhang[k], overhang[k], 1e-6) << k;
  }
  EXPECT_EQ(res.pointCount, 12);
  // Four runs of three points, each with A1, the river and A2. The river passes (100, 0) at 60
  // degrees, so at y 5 it is at 100 + 5 / tan 60 = 102.886751 and at y -5 at 97.113249.
  const double px[12] = {80, 100, 120, 80, 100, 120, 80, 102.886751, 120, 80, 97.113249, 120};
  const double py[12] = {0, 0, 0, 0, 0, 0, 5, 5, 5, -5, -5, -5};
  for (int k = 0; k < 12; ++k) {
    EXPECT_NEAR(res.pointX[k], px[k], 1e-6) << k;
    EXPECT_NEAR(res.pointY[k], py[k], 1e-6) << k;
  }

  // A1 is one straight element, lengthened by 1e-5 at each end.
  const int32_t a1 = lineIndex("A1");
  // An index of 0 means the line was not created, and the tables below count from 1, so the test
  // must stop here.
  ASSERT_GT(a1, 0);
  const qx::ElementTable& e = qx::areas().kernel.elements;
  EXPECT_EQ(qx::areas().kernel.lines.elementCount(a1), 1);
  EXPECT_NEAR(e.startX(1, a1), 80.0, 1e-9);
  EXPECT_NEAR(e.startY(1, a1), -5.00001, 1e-9);
  EXPECT_NEAR(e.endX(1, a1), 80.0, 1e-9);
  EXPECT_NEAR(e.endY(1, a1), 5.00001, 1e-9);
  for (int slot = 0; slot < 17; ++slot) {
    const int32_t l = lineIndex(kSlotNames[slot]);
    ASSERT_GT(l, 0) << kSlotNames[slot];
    EXPECT_EQ(qx::areas().kernel.lines.elementCount(l), 1) << kSlotNames[slot];
    // The stored length has to agree with the stored end points, including the small lengthening
    // at both ends.
    const double length = std::hypot(e.endX(1, l) - e.startX(1, l), e.endY(1, l) - e.startY(1, l));
    EXPECT_NEAR(e.length(1, l), length, 1e-9) << kSlotNames[slot];
  }

  // The marks, in the table and in the plan plot file.
  const std::string path = std::string(std::getenv("TMPDIR")) + "/bridge_marks.lip";
  int32_t sign = 0, switches = 0;
  double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
  ASSERT_EQ(WRITEFILELIP(path.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches), 0);
  const std::vector<Mark> marks = plotMarks(path);
  // The two slanted marks lie on the river edges: 97.113249 - 10 at y -5 and 102.886751 + 10 at y
  // 5. The others lie on the abutments at y 5 and -5.
  const Mark expected[] = {{"BLS12", 87.113249, -5, M_PI / 3}, {"BLS21", 112.886751, 5, M_PI / 3},
                           {"BLS31", 80, 5, 0},                {"BLS32", 120, 5, 0},
                           {"BLS41", 80, -5, 0},               {"BLS42", 120, -5, 0}};
  // A fatal check, because the loop below indexes six marks.
  ASSERT_EQ(marks.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(marks[k].name, expected[k].name);
    // The points come back from twelve-character text fields, so they are compared less closely
    // than the values of the result record.
    EXPECT_NEAR(marks[k].x, expected[k].x, 1e-4);
    EXPECT_NEAR(marks[k].y, expected[k].y, 1e-4);
    EXPECT_NEAR(marks[k].direction, expected[k].direction, 1e-7);
  }

  // The listing ends with the decided length and shows the clearances.
  const std::vector<std::string> lines = qxtest::listingLines();
  // The loop keeps the last line holding each text. An index left at 0 stands for not found: for
  // the decided length the assertion stops the test, for the clearances the first line then fails
  // the comparison.
  std::size_t decided = 0, clearances = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find("決定橋長") != std::string::npos) decided = k;
    if (lines[k].find("余裕距離") != std::string::npos) clearances = k;
  }
  ASSERT_GT(decided, 0u);
  EXPECT_NE(lines[decided].find("40.0000"), std::string::npos) << lines[decided];
  EXPECT_NE(lines[clearances].find("5.6132           5.6132"), std::string::npos) << lines[clearances];
  EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
              return l.find("橋長決定計算") != std::string::npos;
            }), lines.end());
}

TEST_F(BridgeLengthThroughExports, GivenStationsShowANegativeClearance) {
  PeluxRecord r = baseRecord();
  r.roundMode = 12;
  r.roundStationNoA1 = 0, r.roundStationRemA1 = 80;
  // A2 at 1 * 100 + 10 = 110 falls short of the tightest 114.386751. Given stations are still
  // accepted, and the listing has to show the shortfall with its sign.
  r.roundStationNoA2 = 1, r.roundStationRemA2 = 10;
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  std::string clearances;
  for (const std::string& line : qxtest::listingLines())
    if (line.find("余裕距離") != std::string::npos) clearances = line;
  EXPECT_NE(clearances.find("5.6132          -4.3868"), std::string::npos) << clearances;
}

// Station numbers beyond the result record's 32-bit integer: a single
// distance of ±3,000,000,000 m on CL's station card, one metre a station. Each
// stands as the nearest number the record holds, not as one of the other sign.
TEST_F(BridgeLengthThroughExports, StationNumbersBeyondTheRecordStandAsTheNearestItHolds) {
  // At one metre a station the numbers are about 3,000,000,000 in size, beyond the 2,147,483,647
  // that an int32_t holds. The last row is the ordinary card as a control.
  const struct {
    const char* stationCard;
    int32_t number;
  } cases[] = {
      {"STAL CL       0    0   3.E+09    1", INT32_MAX},
      {"STAL CL       0    0  -3.E+09    1", INT32_MIN},
      {"STAL CL       0    0        0.  100", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stationCard);
    std::vector<std::string> cards = road();
    // Exchanges the road's own station card, so CL does not end up with two.
    for (std::string& card : cards)
      if (card.rfind("STAL CL", 0) == 0) card = c.stationCard;
    loadStore(cards);
    PeluxRecord r = baseRecord();
    ASSERT_EQ(PUTPELUXTP(&r), 0);
    const PeluxResult res = result();
    EXPECT_EQ(res.stationNoA1, c.number);
    // On the ordinary card A1 at 85.6 has number 0 and A2 at 114.4 has number 1. At the limits
    // both ends show the same number.
    EXPECT_EQ(res.stationNoA2, c.number == 0 ? 1 : c.number);
    // The length must stay that of the unrounded case, however far off the station numbers are.
    EXPECT_NEAR(res.bridgeLength, 28.773503, 1e-6);
  }
}

// The same plan in another form gives the same positions.
TEST_F(BridgeLengthThroughExports, LineOrderAndAxesDoNotChangeTheResult) {
  // Each of the three changes by itself, then all of them together.
  const RoadOptions variants[] = {{true, false, false, true}, {false, true, false, true}, {false, false, true, true},
                                  {true, true, true, true}};
  for (const RoadOptions& o : variants) {
    SCOPED_TRACE(std::to_string(o.riversReversed) + std::to_string(o.edgesReversed) + std::to_string(o.survey));
    loadStore(road(o));
    PeluxRecord r = stationRounded();
    ASSERT_EQ(PUTPELUXTP(&r), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    const PeluxResult res = result();
    EXPECT_NEAR(station(res.stationNoA1, res.stationRemA1, res.stationInterval), 80.0, 1e-6);
    EXPECT_NEAR(station(res.stationNoA2, res.stationRemA2, res.stationInterval), 120.0, 1e-6);
    EXPECT_NEAR(res.bridgeLength, 40.0, 1e-6);
    EXPECT_NEAR(res.marginA1, 5.613249, 1e-6);
    EXPECT_NEAR(res.marginA2, 5.613249, 1e-6);
    // A tolerance of 0 makes this an exact comparison.
    EXPECT_NEAR(res.angleCLA1.deg, 90, 0);
    // L1 lies left of the road in either axes: its A2 point is the crossing with R2 side.
    EXPECT_NEAR(o.survey ? res.pointY[7] : res.pointX[7], 102.886751, 1e-6);
  }
}

// Also with the fronts square to the girder direction, which rests on the
// directions of the fronts themselves.
TEST_F(BridgeLengthThroughExports, RecalculationsGiveTheSameListing) {
  for (const int32_t mode : {5, 4}) {
    SCOPED_TRACE(mode);
    // Starts the library afresh for each mode, so that mode 4 does not build on what mode 5 left
    // behind.
    TERMDLL();
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    loadStore(road());
    PeluxRecord r = stationRounded();
    r.abutDirMode = mode;
    expectSameListings(r);
  }
}

// The second store must replace the first listing and not add to it or drift from it. The third
// one follows a restart, which needs the road loaded again, and shows that nothing carried over
// shaped the first two.
void BridgeLengthThroughExports::expectSameListings(PeluxRecord& r) {
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  const std::vector<std::string> first = qxtest::listingLines();
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  EXPECT_EQ(qxtest::listingLines(), first);
  TERMDLL();
  ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  loadStore(road());
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  EXPECT_EQ(qxtest::listingLines(), first);
  EXPECT_NEAR(result().bridgeLength, 40.0, 1e-6);
}

TEST_F(BridgeLengthThroughExports, TheRecordReadsBackFromItsCards) {
  PeluxRecord r = stationRounded();
  // Degrees and minutes each carry their own sign, and the card packs them as degrees.minutes: -10
  // and -30 become -10.3.
  r.footingAngle[0] = {-10, -30, 0.0};
  r.footingMode[3] = 1;
  r.footingDist[1] = 2.5;
  // The 59.96 seconds round up to a full minute, so the card holds 10.01 and the record reads back
  // as 10 degrees 1 minute 0 seconds.
  r.girderAngle = {10, 0, 59.96};
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  const std::vector<std::string> cards = storeCards();
  const auto item = std::find_if(cards.begin(), cards.end(), [](const std::string& c) { return c.rfind("$CROS", 0) == 0; });
  ASSERT_NE(item, cards.end());
  const char* tags[] = {"$CROS", "$CRO1", "$CRO2", "$CRO3", "$CRO4", "$CRO5", "$CRO6"};
  // The seven cards have to stand next to each other in this order, as they are reached by
  // counting on from the first.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(item[k].substr(0, 5), tags[k]);
  EXPECT_EQ(item[5].substr(50, 10).find("-10.3"), 0u) << item[5];
  EXPECT_EQ(item[2].substr(70, 10).find("10.01"), 0u) << item[2];

  PeluxRecord back;
  // Filled with a pattern, so a field that GETPELUXTP leaves out shows up as a wrong value and not
  // as a chance zero.
  std::memset(&back, 0x5a, sizeof back);
  ASSERT_EQ(GETPELUXTP(&back), 0);
  // The names are five characters without a terminator, hence the given length.
  for (int k = 0; k < 23; ++k) EXPECT_EQ(std::string(back.lineNames[k], 5), std::string(r.lineNames[k], 5));
  EXPECT_EQ(back.abutDirMode, 5);
  EXPECT_EQ(back.riverLineSide, 2);
  EXPECT_EQ(back.seatWidthA1, 1.5);
  EXPECT_EQ(back.footingAngle[0].deg, -10);
  EXPECT_EQ(back.footingAngle[0].min, -30);
  EXPECT_EQ(back.footingAngle[0].sec, 0.0);
  EXPECT_EQ(back.footingAngle[1].deg, 90);
  EXPECT_EQ(back.girderAngle.deg, 10);
  EXPECT_EQ(back.girderAngle.min, 1);
  EXPECT_NEAR(back.girderAngle.sec, 0.0, 1e-9);
  EXPECT_EQ(back.footingMode[3], 1);
  EXPECT_EQ(back.footingDist[1], 2.5);
  EXPECT_EQ(back.footingDist[0], 5.0);
  EXPECT_EQ(back.roundMode, 1);
  EXPECT_EQ(back.bridgeLengthUnit, 5.0);
  EXPECT_EQ(back.parapetStationUnit, 10.0);
  EXPECT_EQ(back.girderDirMode, 2);
  EXPECT_EQ(back.girderDirAux, 2);
}

TEST_F(BridgeLengthThroughExports, AngleForms) {
  struct Case {
    double d, m, s, packed;
  };
  // The parts are added with their own signs: -10 degrees and +30 minutes are -9 degrees 30
  // minutes, packed as -9.3. Full turns drop out, so 400 gives 40, and 10 degrees 30 minutes 36
  // seconds gives 10.3036.
  const Case cases[] = {{0, 0, 0, 0.0}, {-10, -30, 0, -10.3}, {-10, 30, 0, -9.3}, {10, 0, 59.96, 10.01},
                        {400, 0, 0, 40.0}, {10, 30, 36, 10.3036}};
  // The case is taken by value because dmspack gets the addresses of its parts and the table is
  // const.
  for (Case c : cases) EXPECT_NEAR(dmspack(&c.d, &c.m, &c.s), c.packed, 1e-12) << c.d << " " << c.m << " " << c.s;
}

TEST_F(BridgeLengthThroughExports, RemovingTheInput) {
  PeluxRecord r = stationRounded();
  EXPECT_EQ(DELPELUXTP(), -1);  // nothing to remove
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  PeluxRecord empty;
  CLEARPELUXDATA(&empty);
  // The road's own lines are put back into the cleared record. It still has to count as empty, so
  // storing it removes the input.
  for (int k = 17; k < 23; ++k) std::memcpy(empty.lineNames[k], r.lineNames[k], 5);
  // The second pass finds nothing left to remove and still returns 0, unlike DELPELUXTP, which
  // returns -1 when there is no input.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(PUTPELUXTP(&empty), 0);
    // Starts as a copy of r, so a write by the refused read would show in the comparison.
    PeluxRecord back = r;
    EXPECT_EQ(GETPELUXTP(&back), -1);
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);  // untouched
  }
  // The four-character prefix covers "$CROS" and its continuation cards alike.
  for (const std::string& c : storeCards()) EXPECT_NE(c.rfind("$CRO", 0), 0u) << c;
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  EXPECT_EQ(DELPELUXTP(), 0);
  EXPECT_EQ(GETPELUXTP(&r), -1);
  // The refusals above are told by the return value alone, without a box.
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(BridgeLengthThroughExports, ACardOutOfPlace) {
  std::vector<std::string> cards = road();
  // "$CRO3" follows "$CROS" directly, with the first two continuation cards left out. Loading
  // accepts this, and the fault is reported when the record is read.
  cards.insert(cards.end() - 1, {trimmedCard({{1, "$CROS"}, {6, "B1"}}), "$CRO3"});
  loadStore(cards);
  PeluxRecord r;
  // The pattern makes a partly filled record visible: on refusal the caller's bytes have to stay
  // as they were.
  std::memset(&r, 0x11, sizeof r);
  const PeluxRecord before = r;
  EXPECT_EQ(GETPELUXTP(&r), -1);
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(), "$CRO3レコードの位置が不正です。");
}

TEST_F(BridgeLengthThroughExports, Refusals) {
  struct Case {
    const char* what;
    bool riverStations;
    void (*change)(PeluxRecord&);
    const char* message;
  };
  // Each row changes one thing in a record that otherwise determines, so the message belongs to
  // that change.
  const Case cases[] = {
      {"RCL without stations", false, [](PeluxRecord&) {}, "河川中心線に測点ありません(DRCROS)"},
      {"a road line that does not exist", true, [](PeluxRecord& r) { setName(r, 17, "XX"); },
       "定義の順番に矛盾があります。"},
      {"a footing edge parallel to the river line", true,
       [](PeluxRecord& r) {
         // The footing limits A1 here. An edge parallel to the river line has no crossing with it,
         // so no limiting position can be found.
         r.decideModeA1 = 1;
         r.footingAngle[0] = r.footingAngle[2] = {30, 0, 0.0};
       },
       "制限位置が求められません(DRCROS)"},
      {"a bridge-length unit 0 in its mode", true,
       [](PeluxRecord& r) {
         // Mode 1 with a unit of 0 is refused, whereas mode 2 without a girder unit counts as no
         // rounding.
         r.roundMode = 1;
         r.bridgeLengthUnit = 0;
       },
       "制限位置が求められません(DRCROS)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadOptions o;
    o.riverStations = c.riverStations;
    loadStore(road(o));
    // Taken after loading, so the comparison below shows that a refused store puts the cards back.
    const std::vector<std::string> before = storeCards();
    boxes_.clear();
    PeluxRecord r = baseRecord();
    c.change(r);
    EXPECT_EQ(PUTPELUXTP(&r), -1);
    EXPECT_EQ(storeCards(), before);
    ASSERT_FALSE(boxes_.shown().empty());
    // The first box is compared, which leaves room for further ones behind it.
    EXPECT_EQ(boxes_.shown().front().utf8(), c.message);
    PeluxResult res;
    std::memset(&res, 0x22, sizeof res);
    const PeluxResult untouched = res;
    // After a refusal there is no result to read, and the caller's record must stay untouched.
    EXPECT_EQ(GETPELUXRESULT(&res), -1);
    EXPECT_EQ(std::memcmp(&res, &untouched, sizeof res), 0);
  }
}

TEST_F(BridgeLengthThroughExports, GirderRoundingWithoutAUnitIsNoRounding) {
  PeluxRecord r = baseRecord();
  r.roundMode = 2;
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  EXPECT_NEAR(result().bridgeLength, 28.773503, 1e-6);
  // The same record with a unit: 28.773503 goes up to 30, and what is over is shared equally, so
  // the two clearances agree.
  r.girderLengthUnit = 5;
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  const PeluxResult res = result();
  EXPECT_NEAR(res.girderLength, 30.0, 1e-6);
  EXPECT_NEAR(res.marginA1, res.marginA2, 1e-6);
}

// In a block the created lines are the block's additional lines, and the
// basic block knows nothing of the block's input.
TEST_F(BridgeLengthThroughExports, AnInputOfABlock) {
  std::vector<std::string> cards = road();
  // The block card goes in ahead of the last card, and USEBRIG then makes the block the current
  // one before the input is stored.
  cards.insert(cards.end() - 1, trimmedCard({{1, "BRIG "}, {6, "BLK1"}}));
  loadStore(cards);
  ASSERT_EQ(USEBRIG("BLK1 "), 0);
  PeluxRecord r = stationRounded();
  ASSERT_EQ(PUTPELUXTP(&r), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
  EXPECT_NEAR(result().bridgeLength, 40.0, 1e-6);
  const qx::BlockTable& b = qx::areas().engine.blockTable;
  ASSERT_EQ(b.blockCount, 1);
  EXPECT_EQ(b.addLineCount(1), 17);
  // The block's additional lines are numbered on from the basic block's lines, so the first
  // created line has the index base + 1.
  const int32_t base = qx::areas().kernel.lines.lineCount;
  EXPECT_EQ(qx::nameText({b.addLineName(1, base + 1, 1), b.addLineName(2, base + 1, 1)}), "B1   ");
  BlockRecord block;
  ASSERT_EQ(GETBRIG("BLK1 ", &block), 0);
  // Once the block has its input, bit 0x80 of its flag is set.
  EXPECT_NE(block.flag & 0x80, 0);
  PeluxRecord back;
  EXPECT_EQ(GETPELUXTP(&back), 0);
  ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  EXPECT_EQ(GETPELUXTP(&back), -1);
}

// A block added in this program (the block dialog's kinds, and the
// bridge-length output bit with them) is stored in cards that this program
// reads: the calculation goes on giving its result, and the saved file opens
// again here.
TEST_F(BridgeLengthThroughExports, ANewBlockKeepsTheDataSetCalculatingAndItsFileOpening) {
  struct Case {
    int32_t flag;
    // The cards the store must end with after the block is added.
    std::vector<std::string> blockCards;
  } cases[] = {
      {0x400, {"BRIG NEW B"}},                     // ラインとクロス
      {0x800, {"BRIG NEW B"}},                     // 縦断ラインと横断ライン
      {0x400 | 0x2000, {"BRIG NEW B", "$LPR2"}},  // with the bridge-length output bit
  };
  const std::string file = std::string(std::getenv("TMPDIR")) + "/new_block.qxa";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    loadStore(road());
    PeluxRecord r = stationRounded();
    ASSERT_EQ(PUTPELUXTP(&r), 0);
    BlockRecord block{};
    // The title is a fixed field filled with blanks, not with the zeros of the initializer.
    std::memset(block.title, ' ', sizeof block.title);
    block.flag = c.flag;
    ASSERT_EQ(PUTBRIG("NEW B", &block), 0);
    std::vector<std::string> cards = storeCards();
    // Without this check the iterator below could point ahead of the first card.
    ASSERT_GE(cards.size(), c.blockCards.size());
    EXPECT_EQ(std::vector<std::string>(cards.end() - std::ptrdiff_t(c.blockCards.size()), cards.end()), c.blockCards);

    // The input was stored in the basic block, so that block is made current again before it is
    // stored and calculated anew.
    ASSERT_EQ(USEBRIG("(@Z@)"), 0);
    r = stationRounded();
    EXPECT_EQ(PUTPELUXTP(&r), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    int32_t recomputeAll = 0;
    EXPECT_EQ(CALCLINECATEGORY(&recomputeAll), 0);
    EXPECT_EQ(CALCCOORDINATE(), 0);
    EXPECT_NEAR(result().bridgeLength, 40.0, 1e-6);

    // Taken again after the recalculation, as the state that saving and reading must give back.
    cards = storeCards();
    ASSERT_EQ(WRITEFILE(file.c_str()), 0);
    // Cleared so that a failure message shows a box from the reading and not an older one.
    boxes_.clear();
    EXPECT_EQ(READFILE(file.c_str()), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    EXPECT_EQ(storeCards(), cards);
    std::remove(file.c_str());
  }
}

// Every combination of the orientations, rounding modes and deciding fronts
// either determines finite values or is refused with the data set unchanged
// (a changed store ends without its END card, which the reader adds).
TEST_F(BridgeLengthThroughExports, EveryModeCombinationEndsSoundly) {
  const auto cards = [] {
    std::vector<std::string> c = storeCards();
    if (!c.empty() && c.back() == "END") c.pop_back();
    return c;
  };
  const std::vector<std::string> before = cards();
  int determined = 0;
  // Both orientations run from 0 to 6, one value beyond each end of 1 to 5, so refused modes are
  // met too. With four roundings and two deciding fronts that makes 7 * 7 * 4 * 2 = 392 records.
  for (int32_t abut = 0; abut <= 6; ++abut) {
    for (int32_t girder = 0; girder <= 6; ++girder) {
      for (const int32_t round : {0, 1, 2, 12}) {
        for (const int32_t decide : {0, 1}) {
          SCOPED_TRACE(std::to_string(abut) + " " + std::to_string(girder) + " " + std::to_string(round) + " " +
                       std::to_string(decide));
          PeluxRecord r = baseRecord();
          r.abutDirMode = abut;
          // Takes the values 1 to 3 in turn without another loop: orientations 2 and 3 give 1 + 5
          // % 3 = 3.
          r.riverLineSide = 1 + (abut + girder) % 3;
          r.abutAngle = {75, 0, 0.0};
          r.abutAngleA1 = {80, 0, 0.0};
          r.girderDirMode = girder;
          r.girderAngle = {85, 0, 0.0};
          r.girderStationNo = 1;
          r.roundMode = round;
          r.bridgeLengthUnit = 5;
          r.parapetStationUnit = 2;
          r.girderLengthUnit = 5;
          r.roundStationRemA1 = 70;
          // Used by mode 12, which takes A2 at 1 * 100 + 30 = 130 as given.
          r.roundStationNoA2 = 1, r.roundStationRemA2 = 30;
          r.decideModeA1 = r.decideModeA2 = decide;
          r.footingFrontA1 = r.footingFrontA2 = 2;
          r.parapetThickA1 = r.parapetThickA2 = 0.5;
          r.footingMode[1] = r.footingMode[2] = 1;
          boxes_.clear();
          const int32_t put = PUTPELUXTP(&r);
          // A refusal is a valid end here, provided it returns -1, leaves the cards as they were
          // before the loops and gives no result.
          if (put != 0) {
            ASSERT_EQ(put, -1);
            EXPECT_EQ(cards(), before);
            PeluxResult res;
            EXPECT_EQ(GETPELUXRESULT(&res), -1);
            continue;
          }
          const PeluxResult res = result();
          EXPECT_TRUE(std::isfinite(res.bridgeLength) && res.bridgeLength > 0);
          EXPECT_TRUE(std::isfinite(res.marginA1) && std::isfinite(res.marginA2));
          EXPECT_TRUE(std::isfinite(res.girderLength));
          // Takes the input out again, so the next refusal can be compared with the same starting
          // cards and no earlier result is left to read.
          ASSERT_EQ(DELPELUXTP(), 0);
          // Counted so that a run in which nearly everything is refused cannot pass.
          ++determined;
        }
      }
    }
  }
  // Orientations 1 to 5 of both, less the refused pairs and modes.
  EXPECT_GT(determined, 100);
}

// With trace switch 41 the listing shows each trial of the positions.
TEST_F(BridgeLengthThroughExports, TraceLinesOfTheTrials) {
  std::vector<std::string> cards = road();
  // Three letters and seven blanks fill columns 1 to 10. Forty zeros follow, so the 1 is switch 41
  // and stands in column 51.
  cards.insert(cards.begin() + 2, "DBG       " + std::string(40, '0') + "1");  // switches from column 11
  loadStore(cards);
  PeluxRecord r = stationRounded();
  ASSERT_EQ(PUTPELUXTP(&r), 0);
  const std::vector<std::string> lines = qxtest::listingLines();
  const auto has = [&lines](const std::string& text) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }) !=
           lines.end();
  };
  // The three headings follow the stages of the determination: the tightest positions, the rounded
  // length, then the rounded stations.
  EXPECT_TRUE(has(" 余り無しの橋長制限位置の計算"));
  EXPECT_TRUE(has(" 丸め橋長による制限位置の計算"));
  EXPECT_TRUE(has(" 丸め測点による制限位置の計算"));
  // The last trial: A1 at 0 + 80, A2 at 1 + 20, both clearances 5.6132.
  EXPECT_TRUE(has("橋長 40.000000"));
  // These are the clearances after the station rounding. The length rounding alone would leave
  // 0.613249 at each end.
  EXPECT_TRUE(has("余り              5.613249              5.613249"));
  EXPECT_NEAR(result().bridgeLength, 40.0, 1e-6);
}

}  // namespace
