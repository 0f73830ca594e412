// A cross typed at a station behind a station break, through a read and the
// calculation: CL runs 1000 m along X with stations of 20 from 0 + 0 at its
// start and the break 20 + 0 = 21 + 10 at 400 m (30 skipped); the cross K25
// is typed at 25 + 0, normal to CL. Read on the break's start side 25 + 0
// lies at 500 m, on its end side at 470 m; the lists print the station of
// where the cross lies, by the side of the break it lies on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "qx420.h"
#include "steps/result_records.h"
#include "store/store_fixture.h"
#include "support/cards.h"
#include "support/file_bytes.h"
#include "support/listing.h"

namespace {

class StationBreaksThroughExports : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
  }
  void readRoad(int kind) {
    using qxtest::trimmedCard;
    const std::string text =
        "CONT QUIMBLEX\r\n"
        "TITL     1STATION BREAKS\r\n"
        "LINI CL   0.             0.\r\n" +
        trimmedCard({{1, "LINI1"}, {76, "1000."}}) + "\r\n" +
        //          6    11   16   21        31   36
        "STAL CL       0    0        0.   20\r\n" +
        trimmedCard({{1, "STAL0"}, {19, "20"}, {28, "0."}, {34, "21"}, {42, "10."}, {50, std::to_string(kind)}}) +
        "\r\n"
        "CSET K25     23               CL\r\n" +
        trimmedCard({{1, "CSET1"}, {23, "25."}, {39, "0."}}) +
        "\r\n"
        "LPRT CL\r\n"
        "CPRT K25\r\n"
        "END\r\n";
    const std::string file = testing::TempDir() + "/station_breaks_" + std::to_string(getpid()) + ".qxa";
    qxtest::writeBytes(file, text);
    ASSERT_EQ(READFILE(file.c_str()), 0);
  }
};

TEST_F(StationBreaksThroughExports, ACrossTypedBehindTheBreakLiesOnTheSideItsKindReads) {
  const struct {
    int kind;
    double x;
    const char* printed;
  } cases[] = {
      {0, 470.0, "25  +0.0000"},  // 25 + 0 is past the end side's 21 + 10
      {1, 470.0, "25  +0.0000"},
      {2, 500.0, "26 +10.0000"},  // read on the start side: 100 m past 20 + 0
      {3, 470.0, "25  +0.0000"},  // read on the end side
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    readRoad(c.kind);
    ASSERT_EQ(CALCCOORDINATE(), 0);
    qx::ResultRecord r;
    ASSERT_TRUE(qx::readResultRecord(1, r));
    EXPECT_NEAR(r.x, c.x, 1e-6);
    int rows = 0;
    for (const std::string& line : qxtest::listingLines()) {
      // The crossing table's row of CL (behind the carriage-control column).
      if (line.rfind("   CL ", 0) != 0) continue;
      ++rows;
      EXPECT_NE(line.find(c.printed), std::string::npos) << line;
    }
    EXPECT_GE(rows, 1);
  }
}

}  // namespace
