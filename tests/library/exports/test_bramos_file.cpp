// The BRAMOS file of the haunch road: lines LL, G1, CL, G2, RR by crosses
// P20 ... P28, with the haunch of G1 rising to 0.150 at P24.
#include <gtest/gtest.h>

#include "support/text_lines.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output/haunch_fixture.h"
#include "store/data_areas.h"

namespace {

class BramosFile : public qxtest::HaunchRoad {
 protected:
  void SetUp() override {
    HaunchRoad::SetUp();
    path_ = std::string(std::getenv("TMPDIR")) + "/bramos.txt";
    std::remove(path_.c_str());
  }
  int32_t write(int32_t switches) { return WRITEFILEBRAMOSBRIDGE(path_.c_str(), &switches); }
  std::vector<std::string> lines() const { return qxtest::crlfRecords(path_); }
  // The point record of line i at cross j (5 lines, one name row each).
  static std::size_t pointAt(int i, int j) { return 3 + std::size_t(j - 1) * 6 + std::size_t(i); }
  std::string path_;
};

TEST_F(BramosFile, TitleNamesCrossesAndPoints) {
  loadRoad();
  ASSERT_EQ(write(0), 0);
  const std::vector<std::string> f = lines();
  ASSERT_EQ(f.size(), 3u + 5u * 6u);
  EXPECT_EQ(f[0], "    1    5    5HEIGHTS OF A STRAIGHT ROAD");
  EXPECT_EQ(f[1], "LL        G1        CL        G2        RR");
  EXPECT_EQ(f[2], "P20       P22       P24       P26       P28");
  EXPECT_EQ(f[3].substr(0, 10), "    1P20  ");
  // P24 stands at station 24 of 20 m: x 480.
  EXPECT_EQ(f[pointAt(3, 3)].substr(0, 35), "CL        480.000000       0.000000");
  // G1 at P24: haunch 0.150 as 1500; nothing after it without switch bit 2.
  const std::string g1 = f[pointAt(2, 3)];
  ASSERT_EQ(g1.size(), 85u);
  EXPECT_EQ(g1.substr(0, 5), "G1   ");
  EXPECT_EQ(g1.substr(50, 15), " 1.570796326795");
  EXPECT_EQ(g1.substr(80, 5), " 1500");
}

TEST_F(BramosFile, OptionalTexts) {
  loadRoad();
  ASSERT_EQ(write(2), 0);
  const std::string cl = lines()[pointAt(3, 3)];
  ASSERT_GE(cl.size(), 105u);
  EXPECT_EQ(cl.substr(90, 15), "     480.000000");  // the station length
  EXPECT_EQ(cl.size(), 120u);                        // no leveling concrete: texts 3 and 4 blank
}

TEST_F(BramosFile, YSignOfSurveyAxesAndAMirroringTransformation) {
  // Survey axes with a transformation that changes the axis system.
  loadRoad({{"TITL     1HEIGHTS OF A STRAIGHT ROAD", "TITL     0HEIGHTS OF A STRAIGHT ROAD"},
            {"LPRT LL   G1   CL   G2   RR",
             "CHAN1    1             10.             0.           100.             0.\r\nLPRT LL   G1   CL   G2   RR"}});
  ASSERT_EQ(qx::areas().engine.transformation.mode == 0, false) << "the transformation mirrors";
  ASSERT_EQ(write(3), 0);
  EXPECT_EQ(lines()[0].substr(0, 5), "    1");
  ASSERT_EQ(write(0), 0);
  EXPECT_EQ(lines()[0].substr(0, 5), "   -1");
}

TEST_F(BramosFile, TransformedCoordinatesWithoutATransformationAreRefused) {
  loadRoad();
  std::ofstream(path_, std::ios::binary) << "old\r\n";
  EXPECT_EQ(write(1), -1);
  EXPECT_EQ(boxes_.shown().back().utf8(), "座標変換前後スイッチが間違っている in writefilebramosbridge");
  EXPECT_EQ(lines(), std::vector<std::string>{"old"});
}

TEST_F(BramosFile, NineLinesGiveTwoNameRows) {
  loadRoad({{"LPRT LL   G1   CL   G2   RR",
             "LINI X1   0.             -6.\r\nLINI1                                   0.0       0.0       0.0       "
             "1200.\r\nLINI X2   0.             -7.\r\nLINI1                                   0.0       0.0       0.0"
             "       1200.\r\nLINI X3   0.             -8.\r\nLINI1                                   0.0       0.0  "
             "     0.0       1200.\r\nLINI X4   0.             -9.\r\nLINI1                                   0.0    "
             "   0.0       0.0       1200.\r\nLPRT LL   G1   CL   G2   RR   X1   X2   X3   X4"}});
  ASSERT_EQ(write(0), 0);
  const std::vector<std::string> f = lines();
  ASSERT_GE(f.size(), 4u);
  EXPECT_EQ(f[1], "LL        G1        CL        G2        RR        X1        X2        X3");
  EXPECT_EQ(f[2], "X4");
  EXPECT_EQ(f[3], "P20       P22       P24       P26       P28");
}

TEST_F(BramosFile, AnUnknownBlockWritesNothing) {
  loadRoad();
  USEBRIG("NOBRG");
  EXPECT_EQ(write(0), -1);
  EXPECT_EQ(boxes_.shown().back().utf8(), "対象ブロックがありません in writefilebramosbridge");
  EXPECT_FALSE(std::ifstream(path_).good());
}

}  // namespace
