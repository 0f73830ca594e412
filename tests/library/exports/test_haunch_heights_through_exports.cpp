// The haunch height query through CALCHANC, as the GUI's haunch height
// result calls it: the recalculation with every list, the lines and crosses
// with haunch results of the current block, and their values from the
// block's own result records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/haunch_fixture.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "support/listing.h"

namespace {

// The GUI's buffers: 1600 and 15000 bytes of names, maxln x (cross limit) values.
struct HaunchArgs {
  std::string lines = std::string(1600, '#'), crosses = std::string(15000, '#');
  std::vector<float> haunch, top;
  int32_t lineCount = -7, crossCount = -7;
  HaunchArgs() {
    const auto& l = qx::areas().limits;
    haunch.assign(std::size_t(l.maxln) * std::size_t(l.maxcr), -1.0f);
    top = haunch;
  }
  int32_t call() {
    return CALCHANC(lines.data(), crosses.data(), haunch.data(), top.data(), &lineCount, &crossCount);
  }
  float haunchAt(int32_t k, int32_t m) const { return haunch[index(k, m)]; }
  float topAt(int32_t k, int32_t m) const { return top[index(k, m)]; }
  static std::size_t index(int32_t k, int32_t m) {
    return std::size_t(m - 1) * std::size_t(qx::areas().limits.maxln) + std::size_t(k - 1);
  }
};

// The block after the basic block: its own selection of the five lines and
// two crosses, with haunch data on G2 only.
const char* const kBlockCards =
    "HANC3G2   0.1000.1200.1400.1200.100\r\n"
    "BRIG 00001\r\n"
    "LPRT LL   G1   CL   G2   RR\r\n"
    "CPRT P22  P26\r\n"
    "HANC      0.300\r\n"
    "HANC3G2   0.1300.170";

class HaunchHeights : public qxtest::HaunchRoad {};

TEST_F(HaunchHeights, OnlyTheLinesWithHaunchResultsAreGivenWithTheValuesOfTheirRecords) {
  loadRoad({{"HANC2          0.080", ""}});  // haunch on G1 and G2 only
  HaunchArgs a;
  ASSERT_EQ(a.call(), 0);
  ASSERT_EQ(a.lineCount, 2);
  ASSERT_EQ(a.crossCount, 5);
  EXPECT_EQ(a.lines.substr(0, 11), "G1   G2   #");
  EXPECT_EQ(a.crosses.substr(0, 26), "P20  P22  P24  P26  P28  #");
  const int32_t positions[] = {2, 4};  // G1 and G2 in the selection
  for (int32_t k = 1; k <= 2; ++k)
    for (int32_t m = 1; m <= 5; ++m) {
      const qx::ResultRecord r = record(positions[k - 1], m);
      EXPECT_EQ(a.haunchAt(k, m), float(r.haunch)) << k << " " << m;
      EXPECT_EQ(a.topAt(k, m), float(r.girderTop)) << k << " " << m;
    }
  EXPECT_NEAR(a.haunchAt(2, 3), 0.140f, 1e-6);
  EXPECT_EQ(a.haunchAt(3, 1), -1.0f);  // nothing written beyond the lines
  EXPECT_EQ(GETSTATUS(), 0);           // a query, not a change
}

TEST_F(HaunchHeights, ABlockReadsItsOwnRecordsAfterThoseOfTheBlocksBefore) {
  loadRoad({{"HANC3G2   0.1000.1200.1400.1200.100", kBlockCards}});
  ASSERT_EQ(USEBRIG("00001"), 0);
  HaunchArgs a;
  ASSERT_EQ(a.call(), 0);
  ASSERT_EQ(a.lineCount, 1);
  ASSERT_EQ(a.crossCount, 2);
  EXPECT_EQ(a.lines.substr(0, 6), "G2   #");
  EXPECT_EQ(a.crosses.substr(0, 11), "P22  P26  #");
  // Block 1 starts after the 5 x 5 records of the basic block: G2 (position
  // 4) at its second cross is record 25 + 3 x 2 + 2.
  qx::ResultRecord r;
  ASSERT_TRUE(qx::readResultRecord(25 + 3 * 2 + 2, r));
  EXPECT_EQ(a.haunchAt(1, 2), float(r.haunch));
  EXPECT_EQ(a.topAt(1, 2), float(r.girderTop));
  EXPECT_NEAR(a.haunchAt(1, 1), 0.130f, 1e-6);
  EXPECT_NEAR(a.haunchAt(1, 2), 0.170f, 1e-6);
}

TEST_F(HaunchHeights, ABlockWithoutHaunchDataGivesNoLines) {
  loadRoad({{"HANC3G2   0.1000.1200.1400.1200.100",
             "HANC3G2   0.1000.1200.1400.1200.100\r\nBRIG 00001\r\nLPRT LL   G1   CL   G2   RR\r\nCPRT P22  P26"}});
  ASSERT_EQ(USEBRIG("00001"), 0);
  HaunchArgs a;
  ASSERT_EQ(a.call(), 0);
  EXPECT_EQ(a.lineCount, 0);
  EXPECT_EQ(a.crossCount, 0);
  EXPECT_EQ(a.lines.substr(0, 1), "#");
}

TEST_F(HaunchHeights, AnUnknownBlockIsRefusedWithoutACalculation) {
  loadRoad();
  ASSERT_EQ(CALCCOORDINATE(), 0);
  // The listing holds a pitch list, which no calculation writes.
  int32_t form = 1, kinds = 4, count = 0, stations[2] = {20, 22}, listMode = 2, changed = 1;
  double remainders[2] = {}, pitch = 20;
  ASSERT_EQ(PUTPITCH("CL   ", &form, &kinds, stations, remainders, &pitch, &count, "          "), 0);
  ASSERT_EQ(WRITEFILELST2("     ", &listMode), 0);
  PUTSTATUS(&changed);
  const std::vector<std::string> listing = qxtest::listingLines();
  ASSERT_EQ(listing.at(1), "    ピッチ計算");
  ASSERT_EQ(USEBRIG("00009"), 0);
  HaunchArgs a;
  EXPECT_EQ(a.call(), -1);
  EXPECT_EQ(a.lineCount, -7);
  EXPECT_EQ(a.lines.substr(0, 1), "#");
  EXPECT_EQ(qxtest::listingLines(), listing);
  EXPECT_EQ(GETSTATUS(), 1);
}

}  // namespace
