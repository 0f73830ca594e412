// The result stage on the test road: points, lengths, stations and angles of
// three lines on four crosses, as the result records and the sequential
// results hold them after CALCCOORDINATE. The expected points were computed
// independently of the library (Fresnel integrals and the circle).
//
// The records read here are packed: a check takes its arguments by reference,
// and a reference to a field of a packed record may be misaligned, so fields
// are checked through a copy (unary +).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/engine_tables.h"
#include "output/results_fixture.h"
#include "steps/result_stage.h"
#include "store/record_store.h"
#include "base/unit_files.h"
#include "support/listing.h"

namespace {

constexpr double kPoint = 1e-6;
constexpr double kOffset = 1e-5;  // offsets of the clothoids
constexpr double kPi = 3.141592653589793;

using qxtest::ResultsRoad;

using qxtest::sequentialResults;

struct PointCase {
  int32_t line, cross;
  double x, y, section;
};

TEST_F(ResultsRoad, PointsAndSectionLengthsOfEveryLineAndCross) {
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const PointCase cases[] = {
      {1, 1, 50, 0, 0},           {1, 2, 149.984570, 0.925722, 100},   {1, 3, 247.401919, 21.519815, 100},
      {1, 4, 339.206769, 61.138507, 100},
      {2, 1, 50, 3.5, 0},         {2, 2, 149.790226, 4.420322, 99.805556}, {2, 3, 246.165320, 24.794082, 98.930556},
      {2, 4, 337.790268, 64.339058, 99.805556},
      {3, 1, 50, -3.5, 0},        {3, 2, 150.178915, -2.568878, 100.194444},
      {3, 3, 248.638518, 18.245549, 101.069444}, {3, 4, 340.623270, 57.937957, 100.194444},
  };
  const std::vector<qx::SequentialResults> sequential = sequentialResults();
  ASSERT_EQ(sequential.size(), 12u);
  double cumulative[4] = {};
  for (const PointCase& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " cross " + std::to_string(c.cross));
    const qx::ResultRecord r = record(c.line, c.cross);
    EXPECT_NEAR(r.x, c.x, kOffset);
    EXPECT_NEAR(r.y, c.y, kOffset);
    EXPECT_EQ(r.localX, r.x);
    EXPECT_EQ(r.localY, r.y);
    cumulative[c.line] += c.section;
    EXPECT_NEAR(r.cumulative, cumulative[c.line], kOffset);
    // Cross-major: the lines of cross 1, then of cross 2, ...
    const qx::SequentialResults& s = sequential[std::size_t((c.cross - 1) * 3 + c.line - 1)];
    EXPECT_EQ(+s.crossOrdinal, c.cross);
    EXPECT_EQ(+s.lineOrdinal, c.line);
    EXPECT_NEAR(s.sectionLength, c.section, kOffset);
    EXPECT_NEAR(s.cumulativeLength, r.cumulative, 1e-12);
    EXPECT_EQ(+s.inRange, -1);
    EXPECT_NEAR(s.angles[0], kPi / 2, 1e-6);
    const double centre[] = {0, 0, -3.5, 3.5};
    EXPECT_NEAR(s.centreDistance, centre[c.line], kOffset);
    EXPECT_EQ(+s.stationNumber, c.cross - 1);
    EXPECT_NEAR(s.stationPlus, 50, kPoint);
    EXPECT_EQ(+s.stationInterval, 100);
    EXPECT_EQ(+s.divisions, r.divisions);
    EXPECT_EQ(+s.group, 0);
    EXPECT_EQ(+s.height, 0);
  }
}

TEST_F(ResultsRoad, TangentsAndDivisionsOfTheCentreLine) {
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const double tangents[] = {0, 0.055613, 0.377672, 0.442580};
  const int32_t divisions[] = {1, 20, 20, 1};
  for (int32_t k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const qx::ResultRecord r = record(1, k);
    EXPECT_NEAR(r.tangent, tangents[k - 1], kPoint);
    EXPECT_EQ(r.divisions, divisions[k - 1]);
    EXPECT_EQ(r.node, 0);
  }
  // MAIN x C150 is record 2, GR x C350 record 12.
  qx::ResultRecord r;
  ASSERT_TRUE(qx::readResultRecord(2, r));
  EXPECT_NEAR(r.x, 149.984570, kPoint);
  ASSERT_TRUE(qx::readResultRecord(12, r));
  EXPECT_NEAR(r.x, 340.623270, kOffset);
}

TEST_F(ResultsRoad, HaunchFieldsSurviveTheResultStage) {
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  qx::ResultRecord r = record(2, 3);
  r.haunch = 0.25;
  r.girderTop = 12.5;
  r.x = 0.0;
  ASSERT_TRUE(qx::writeResultRecord(7, r));
  qx::IW_REWIND(qx::kSequentialUnit);
  qx::SFOUT();
  const qx::ResultRecord after = record(2, 3);
  EXPECT_EQ(after.haunch, 0.25);
  EXPECT_EQ(after.girderTop, 12.5);
  EXPECT_NEAR(after.x, 246.165320, kOffset);
}

TEST_F(ResultsRoad, TraceReaderRefusesBadArguments) {
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  struct Case {
    int32_t base, nL, nC, i, k, error;
  } cases[] = {
      {0, 3, 4, 1, 2, 0}, {54001, 3, 4, 1, 1, 1}, {54000, 3, 4, 1, 1, 0}, {0, 0, 4, 1, 1, 1}, {0, 3, 0, 1, 1, 1},
      {0, 3, 4, 0, 1, 1}, {0, 3, 4, 1, 0, 1},     {0, 3, 4, 4, 1, 1},     {0, 3, 4, 1, 5, 1},
  };
  for (const Case& c : cases) {
    double reals[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t node = -1, divisions = -1, error = -1;
    qx::RESRED(c.base, c.nL, c.nC, c.i, c.k, reals, node, divisions, error);
    EXPECT_EQ(error, c.error) << c.base << " " << c.i << " " << c.k;
    if (c.error == 1) {
      EXPECT_EQ(reals[0], -1);
    }
  }
  double reals[10] = {};
  int32_t node = 0, divisions = 0, error = 0;
  qx::RESRED(0, 3, 4, 1, 2, reals, node, divisions, error);
  EXPECT_NEAR(reals[0], 149.984570, kPoint);
  EXPECT_EQ(divisions, 20);
}

// A line parallel to C50 misses it: its point there is not reached, out of
// range and takes no part in the distances of the cross; the line's lengths
// start at the first cross it reaches. Along the Y axis its tangent is 9e10.
TEST_F(ResultsRoad, LineThatMissesACross) {
  loadRoadWith(
      "LINI PAR  60.            -20.\r\n"
      "LINI1     60.            20.\r\n"
      "LPRT MAIN PAR  GR");
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const std::vector<qx::SequentialResults> sequential = sequentialResults();
  ASSERT_EQ(sequential.size(), 12u);
  const qx::SequentialResults& missed = sequential[1];
  EXPECT_EQ(+missed.lineOrdinal, 2);
  EXPECT_EQ(+missed.x, 999999.0);
  EXPECT_EQ(+missed.y, 999999.0);
  EXPECT_EQ(+missed.inRange, 0);
  EXPECT_EQ(+missed.sectionLength, 999999.0);
  // GR after the missed point: its difference is taken from MAIN.
  EXPECT_NEAR(sequential[2].centreDifference, -3.5, kPoint);
  const qx::ResultRecord atC150 = record(2, 2);
  EXPECT_EQ(atC150.tangent, qx::kNoTangent);
  EXPECT_EQ(+sequential[4].sectionLength, 0.0);
  EXPECT_EQ(+sequential[4].cumulativeLength, 0.0);
}

}  // namespace

namespace {

// Block 0 lists MAIN on the four crosses (records 1-4); block 1 lists GL and
// GR on C150 and C250 (records 5-8); block 2 selects lines only and takes no
// records; block 3 lists GL on C50 right after block 1's records.
TEST_F(ResultsRoad, BlocksFollowOneAnotherInTheResultRecords) {
  loadRoadChanged({{"LPRT MAIN GL   GR", "LPRT MAIN"},
                   {"CPRT C50  C150 C250 C350",
                    "CPRT C50  C150 C250 C350\r\n"
                    "BRIG B1       0GIRDERS\r\nLPRT GL   GR\r\nCPRT C150 C250\r\n"
                    "BRIG B2       0LINES ONLY\r\nLPRT GL\r\n"
                    "BRIG B3       0LEFT GIRDER\r\nLPRT GL\r\nCPRT C50"}});
  qx::useBlock("(@A@)");
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const qx::BlockTable& b = qx::areas().engine.blockTable;
  EXPECT_EQ(b.resultRecordOffset(1), 4);
  EXPECT_EQ(b.resultRecordOffset(2), 8);
  EXPECT_EQ(b.resultRecordOffset(3), 8);
  struct Case {
    int32_t record;
    double x, y;
  } cases[] = {{2, 149.984570, 0.925722},  {5, 149.790226, 4.420322}, {6, 246.165320, 24.794082},
               {8, 248.638518, 18.245549}, {9, 50, 3.5}};
  for (const Case& c : cases) {
    qx::ResultRecord r;
    ASSERT_TRUE(qx::readResultRecord(c.record, r)) << c.record;
    EXPECT_NEAR(r.x, c.x, kOffset) << c.record;
    EXPECT_NEAR(r.y, c.y, kOffset) << c.record;
  }
}

}  // namespace

namespace {

// The straight road of the heights data with a cross at 400 m: the centre
// line's height comes from its profile (grades 2 % and -1.5 %, a vertical
// curve of 200 m from 367.5 m: 40 + 0.02 x 400 - 0.035 / 400 x 32.5^2).
class ResultHeights : public qxtest::StoreTest {};

TEST_F(ResultHeights, HeightsGroupAndStationOfAPoint) {
  useEngine();
  const std::string path = std::string(QX_TEST_DATA) + "/heights.qxa";
  std::ifstream in(path, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  const std::string selection = "LPRT\r\nCPRT\r\n";
  const std::size_t at = text.find(selection);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, selection.size(),
               "CSET X400    21               CL\r\n"
               "CSET1                400.           -20.           400.            20.\r\n"
               "LPRT CL   LL\r\nCPRT X400\r\n");
  const std::string copy = std::string(std::getenv("TMPDIR")) + "/heights_road.qxa";
  std::ofstream(copy, std::ios::binary) << text;
  ASSERT_EQ(READFILE(copy.c_str()), 0);
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const std::vector<qx::SequentialResults> points = sequentialResults();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].height, 40 + 0.02 * 400 - 0.035 / 400 * 32.5 * 32.5, 1e-6);
  EXPECT_NE(+points[0].group, 0);
  EXPECT_NE(+points[1].group, 0);
  EXPECT_NE(+points[1].height, +points[0].height);
  EXPECT_EQ(+points[0].stationNumber, 20);
  EXPECT_NEAR(points[0].stationPlus, 0, 1e-9);
  EXPECT_EQ(+points[0].stationInterval, 20);
  qx::ResultRecord r;
  ASSERT_TRUE(qx::readResultRecord(1, r));
  EXPECT_EQ(r.height, +points[0].height);
}

// The output trace of the result stage (DBG switch 17) lists every record.
TEST_F(ResultsRoad, OutputTraceListsTheRecords) {
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  qx::areas().engine.switches.debug(17) = 1;
  qx::IW_REWIND(qx::kSequentialUnit);
  qx::IW_REWIND(46);
  qx::IW_ENDFILE(46);
  qx::SFOUT();
  const std::vector<std::string> lines = qxtest::listingLines();
  ASSERT_EQ(lines.size(), 2u + 3u * (1 + 2 * 4));
  EXPECT_EQ(lines[0].substr(0, 7), " SFOUT ");
  EXPECT_EQ(lines[1].substr(91), "  SFOUT SUB OUTPT");
  EXPECT_EQ(lines[2], "      LINE   MAIN");
  EXPECT_EQ(lines[5], "           CROSS  C150             149.9846       149.9846         0.9257         0.9257         0.0000");
  EXPECT_EQ(lines[6], "                                     0.0000         0.0000         0.0556         0.0556       100.0000    0   20");
}

}  // namespace

namespace {

// Girder lines as the coordinate-point selection: default labels from their
// names, XPRTN at its position in the list, and the block's output kind 1.
TEST_F(ResultsRoad, GirderLinesAsCoordinatePoints) {
  // The lists of output kind 1 measure on the survey lines of both selections.
  loadRoadChanged({{"CPRT C50  C150 C250 C350", "XPRT GL   GR\r\nXPRTNGR   Right girder\r\nLPRTWMAIN\r\nXPRTWMAIN"}});
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const qx::PrintSelection& ps = qx::areas().engine.printSelection;
  EXPECT_EQ(ps.outputKind, 1);
  ASSERT_EQ(ps.crossCount, 2);
  auto label = [&](int32_t row) {
    std::string text(32, ' ');
    for (int w = 1; w <= 8; ++w) {
      const int32_t word = ps.crossLabel(w, row);
      std::memcpy(text.data() + 4 * (w - 1), &word, 4);
    }
    return text;
  };
  EXPECT_EQ(label(1), "GL" + std::string(30, ' '));
  EXPECT_EQ(label(2), "Right girder" + std::string(20, ' '));
}

// Survey axes: the same road mirrored by its axes; the girder line at +3.5
// lies on the other side of MAIN, the outer side of the curve.
TEST_F(ResultsRoad, SurveyAxes) {
  loadRoadChanged({{"TITL     1RESULT RECORDS OF THE TEST ROAD", "TITL     0RESULT RECORDS OF THE TEST ROAD"}});
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const std::vector<qx::SequentialResults> points = sequentialResults();
  ASSERT_EQ(points.size(), 12u);
  EXPECT_NEAR(points[3].sectionLength, 100, kOffset);
  EXPECT_NEAR(points[4].sectionLength, 100.194444, kOffset);
  EXPECT_NEAR(points[3].angles[0], kPi / 2, 1e-6);
  EXPECT_NEAR(std::abs(points[4].centreDistance), 3.5, kOffset);
}

}  // namespace

namespace {

// A result file that cannot be written fails the calculation.
TEST_F(ResultsRoad, UnwritableSequentialResultsFailTheRun) {
  ASSERT_EQ(qx::IW_CLOSE(qx::kSequentialUnit, 1), 0);
  boxes_.clear();
  EXPECT_EQ(qx::CALCCOORDINATE(), -1);
  bool reported = false;
  for (const auto& box : boxes_.shown()) reported = reported || box.utf8() == "作業ファイルの読み書きに失敗しました。";
  EXPECT_TRUE(reported);
}

}  // namespace
