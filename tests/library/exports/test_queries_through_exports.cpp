// Stations and crossings end to end, as the GUI reaches them: lines and
// station definitions put through their exports, answers read from the last
// calculation.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "export_records.h"
#include "qx420.h"
#include "store/independent_lines.h"
#include "store/line_queries.h"
#include "store/station_queries.h"
#include "store/store_fixture.h"
#include "base/unit_files.h"
#include "support/file_bytes.h"
#include "support/listing.h"

namespace {

using qx::LiniTpRecord;
using qxtest::putStraight;

class QueriesThroughExports : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    loadStore({"CONT", "TITL     1", "END"});
  }
  // Stations from the line's start, every `interval`, with at most one break
  // from `breakNumber` + 0 (start side) to `breakNumber` + `breakGap` (end side).
  static void putStations(const char* name, int32_t interval, int32_t breakNumber = 0, double breakGap = 0.0) {
    int32_t element = 0, number = 0, displayMode = 0, breakCount = breakGap != 0.0 ? 1 : 0, rangeCount = 0,
            mode = 1;
    double remainder = 0.0;
    int32_t kinds[1] = {0}, startNumbers[1] = {breakNumber}, endNumbers[1] = {breakNumber};
    double startRemainders[1] = {0.0}, endRemainders[1] = {breakGap};
    char left[5], right[5];
    std::memset(left, ' ', sizeof left);
    std::memset(right, ' ', sizeof right);
    int32_t rangeStart[1] = {0}, rangeEnd[1] = {0};
    double rangeStartRem[1] = {0}, rangeEndRem[1] = {0};
    ASSERT_EQ(PUTSTALALL(name, &element, &number, &interval, &remainder, &displayMode, kinds, startNumbers,
                         startRemainders, endNumbers, endRemainders, &breakCount, left, right, rangeStart,
                         rangeStartRem, rangeEnd, rangeEndRem, &rangeCount, &mode),
              0)
        << name;
  }
};

TEST_F(QueriesThroughExports, StationsOfADistanceWithABreak) {
  putStraight("MAIN ", 0, 0, 1000, 0);
  // Unit 100 from the start; a break from 5 + 0 (start side) to 5 + 20 (end side).
  putStations("MAIN ", 100, 5, 20.0);

  struct Case {
    double distance;
    const char* text;
    double number, remainder;
  } cases[] = {
      {250.0, "     2 +50.0000 ", 2, 50},
      {600.0, "     6 +20.0000 ", 6, 20},  // 20 more after the break at 500
  };
  for (const Case& c : cases) {
    double distance = c.distance, n = -1, r = -1;
    char text[16];
    ASSERT_EQ(LENGTH2STATION(&distance, "MAIN ", text), 0);
    EXPECT_EQ(std::string(text, 16), c.text);
    ASSERT_EQ(LENGTH2STATION2(&distance, "MAIN ", &n, &r), 0);
    EXPECT_EQ(n, c.number);
    EXPECT_NEAR(r, c.remainder, 1e-9);
  }
}

TEST_F(QueriesThroughExports, CrossingOfTwoLinesAtRightAngles) {
  putStraight("A    ", 0, 0, 100, 0);
  putStraight("B    ", 50, -50, 50, 50);
  double x = 49.0, y = 1.0, result[3], item1[5], item2[5];
  char text1[192], text2[192];
  ASSERT_EQ(CALCKOTEN(&x, &y, "A    ", "B    ", result, item1, item2, text1, text2), 0);
  EXPECT_NEAR(result[0], 50.0, 1e-6);
  EXPECT_NEAR(result[1], 0.0, 1e-6);
  EXPECT_NEAR(result[2], 90.0, 1e-9);  // 90.0000
  EXPECT_NEAR(item1[1], 50.0, 1e-6);
  EXPECT_NEAR(item2[1], 50.0, 1e-6);
  EXPECT_TRUE(boxes_.shown().empty());
}

// A station line on C, far from the crossing of A and B: the station lookups
// of CALCKOTEN warn that the crossing has no foot on C. Those warnings belong
// to the query's own listing (unit 47); the listing of the last calculation
// (unit 46), read to its end as the GUI does, is left as it was.
TEST_F(QueriesThroughExports, CrossingQueryLeavesTheResultListingAlone) {
  putStraight("A    ", 0, 0, 100, 0);
  putStraight("B    ", 50, -50, 50, 50);
  putStraight("C    ", 0, 100, 10, 100);
  putStations("C    ", 20);

  const std::vector<std::string> before = qxtest::listingLines();  // leaves unit 46 at its end
  const std::string bytesBefore = qxtest::fileBytes(qx::unitPath(46));
  double x = 50.0, y = 0.0, result[3], item1[5], item2[5];
  char text1[192], text2[192];
  ASSERT_EQ(CALCKOTEN(&x, &y, "A    ", "B    ", result, item1, item2, text1, text2), 0);
  EXPECT_EQ(qxtest::fileBytes(qx::unitPath(46)), bytesBefore);
  EXPECT_EQ(qxtest::listingLines(), before);

  qx::IW_REWIND(47);
  std::string record, queryListing;
  while (qx::IWF_READ(47, record) == 0) queryListing += qx::utf8FromCp932(record);
  EXPECT_NE(queryListing.find("*** 注意 ***"), std::string::npos) << queryListing;
}

// A name argument that the caller cleared with zeros names the same line as
// one padded with blanks, as in every other export that takes a name.
TEST_F(QueriesThroughExports, CrossingQueryNamesPaddedWithZeros) {
  putStraight("A    ", 0, 0, 100, 0);
  putStraight("B    ", 50, -50, 50, 50);
  int32_t kind = 1;  // a line
  ASSERT_EQ(LNCHK("A\0\0\0\0", &kind), 0);
  double x = 49.0, y = 1.0, result[3], item1[5], item2[5];
  char text1[192], text2[192];
  ASSERT_EQ(CALCKOTEN(&x, &y, "A\0\0\0\0", "B\0\0\0\0", result, item1, item2, text1, text2), 0);
  EXPECT_NEAR(result[0], 50.0, 1e-6);
  EXPECT_NEAR(result[1], 0.0, 1e-6);
}

}  // namespace
