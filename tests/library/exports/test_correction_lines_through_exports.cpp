// Correction lines end to end: on the straight road of the heights file (CL
// along X with stations every 20 m, LL parallel 3.5 m to its left) the
// correction line K follows CL to No.10 (200 m), crosses to LL at No.12,
// follows LL to No.20 and returns to CL at No.22. Each connector is
// √(40² + 3.5²) = 40.152833 long, so K's length runs 200 + 40.152833 at
// No.12, + 160 at No.20, + 40.152833 at No.22, and beyond it 60.305666 more
// than CL's.
//
// The records read here are packed: a check takes its arguments by reference,
// and a reference to a field of a packed record may be misaligned, so fields
// are checked through a copy (unary +).
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "output/results_fixture.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/listing.h"

namespace {

constexpr char kCorrK[] = "CORR K    CL   LL      10        0.   12        0.   20        0.   22        0.";

std::string correctionRoad(const std::string& correctionCards, bool withStations = true) {
  std::ifstream in(std::string(QX_TEST_DATA) + "/heights.qxa", std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  // Straights across at 220 and 320 m.
  text.insert(text.find("LINI S0"),
              "LINI X220 220.           -20.\r\nLINI1     220.           20.\r\n"
              "LINI X320 320.           -20.\r\nLINI1     320.           20.\r\n");
  const std::size_t stations = text.find("STAL CL");
  const std::size_t afterStations = text.find("\r\n", stations) + 2;
  text.insert(afterStations, correctionCards);
  if (!withStations) {
    // Without the station line the heights go too: they need it as well.
    text.erase(text.find("VGRD "), text.find("LPRT") - text.find("VGRD "));
    text.erase(stations, afterStations - stations);
  }
  return text;
}

class CorrectionLines : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
  }
  int32_t read(const std::string& text) {
    const std::string file = testing::TempDir() + "/correction_" + std::to_string(getpid()) + ".qxa";
    qxtest::writeBytes(file, text);
    return READFILE(file.c_str());
  }
  std::string firstBox() const {
    if (boxes_.shown().empty()) return "";
    const std::string text = boxes_.shown().front().utf8();
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(CorrectionLines, FollowsTheBaseLineTheSubLineAndBack) {
  ASSERT_EQ(read(correctionRoad(std::string(kCorrK) + "\r\n")), 0) << firstBox();
  struct Case {
    const char* across;
    double x, y, length;
  } cases[] = {
      {"X220 ", 220.0, 1.75, 220.076417},  // half way along the first connector
      {"X320 ", 320.0, 3.5, 320.152833},   // on LL
      {"S25  ", 500.0, 0.0, 500.305666},   // back on CL
  };
  for (const Case& c : cases) {
    double x = 0.0, y = 0.0, result[3], item1[5], item2[5];
    char text1[192], text2[192];
    ASSERT_EQ(CALCKOTEN(&x, &y, "K    ", c.across, result, item1, item2, text1, text2), 0) << c.across;
    EXPECT_NEAR(result[0], c.x, 1e-6) << c.across;
    EXPECT_NEAR(result[1], c.y, 1e-6) << c.across;
    EXPECT_NEAR(item1[1], c.length, 1e-6) << c.across;
  }
}

TEST_F(CorrectionLines, RefusedCards) {
  std::string nine;
  for (const char* name : {"K1   ", "K2   ", "K3   ", "K4   ", "K5   ", "K6   ", "K7   ", "K8   ", "K9   "})
    nine += std::string("CORR ") + name + std::string(kCorrK).substr(10) + "\r\n";
  // The normal at No.12 runs parallel to the straight S20: no break point there.
  const std::string parallel =
      "CORR K    CL   S20     10        0.   12        0.   20        0.   22        0.\r\n";
  const std::string blankSub =
      "CORR K    CL           10        0.   12        0.   20        0.   22        0.\r\n";
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"a ninth CORR card", correctionRoad(nine), "CORR で設定したラインが宣言値を超えました。制限値:8"},
      {"a blank sub line", correctionRoad(blankSub), "基準ラインまた副ライン名を入力して下さい。"},
      {"a base line without a station line", correctionRoad(std::string(kCorrK) + "\r\n", false),
       "測点を持ったライン名を指定して下さい。"},
      {"a break station whose normal misses the sub line", correctionRoad(parallel),
       "基準ラインまた副ライン名を入力して下さい。"},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    EXPECT_EQ(read(c.text), -1) << c.what;
    EXPECT_EQ(firstBox(), c.message) << c.what;
  }
}

// A cross parallel to both lines of K (and beyond its connectors) is not
// reached: the result stage lists no point, as for any line that misses.
TEST_F(CorrectionLines, ACrossThatTheCorrectionLineMissesIsNotReached) {
  std::string text = correctionRoad(std::string(kCorrK) + "\r\n");
  text.insert(text.find("LPRT"),
              "CSET XH      21               S0\r\n"
              "CSET1     0.             10.            100.           10.\r\n"
              "CSET X1      21               CL\r\n"
              "CSET1     110.           0.             110.           10.\r\n");
  text.replace(text.find("LPRT\r\nCPRT"), 10, "LPRT K\r\nCPRT XH   X1");
  ASSERT_EQ(read(text), 0) << firstBox();
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::vector<qx::SequentialResults> records = qxtest::sequentialResults();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(+records[0].x, 999999.0);
  EXPECT_EQ(+records[0].y, 999999.0);
  EXPECT_EQ(+records[0].inRange, 0);
  EXPECT_EQ(+records[0].sectionLength, 999999.0);
  EXPECT_NEAR(records[1].x, 110.0, 1e-6);
  EXPECT_NEAR(records[1].y, 0.0, 1e-6);
  EXPECT_NE(+records[1].inRange, 0);
}

// DBG digit 4 traces the correction step: every line for 1, for any other
// digit only the four lines of the break points.
TEST_F(CorrectionLines, TheTraceByItsDigit) {
  struct Case {
    char digit;
    bool whole;
  } cases[] = {{'1', true}, {'2', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digit);
    std::string text = correctionRoad(std::string(kCorrK) + "\r\n");
    text.insert(text.find("LINI "), std::string("DBG       000") + c.digit + "\r\n");
    ASSERT_EQ(read(text), 0) << firstBox();
    std::size_t banners = 0, breakPoints = 0, slots = 0;
    for (const std::string& line : qxtest::listingLines()) {
      banners += line.find("CHECK  LCORR") != std::string::npos || line.find("LCORR SUB OUTPT") != std::string::npos;
      // Entry 1 of the station lines, CL (line 1), and the break station: 10, 12, 20, 22.
      breakPoints += line.rfind("     1    1", 0) == 0 && line.size() == 56;
      slots += line.find("SETTEI LINE=") != std::string::npos;
    }
    EXPECT_EQ(breakPoints, 4u);
    EXPECT_EQ(banners, c.whole ? 2u : 0u);
    EXPECT_EQ(slots, c.whole ? 1u : 0u);
  }
}

}  // namespace
