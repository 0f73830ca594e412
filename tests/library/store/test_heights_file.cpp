// Heights end to end: a hand-written data file with a centre line, its
// vertical profile and one cross-slope group is read and recalculated, and
// the heights come back through the crossing-point query as the GUI reads
// them.
//
// The profile of CL: tangents of +2 % and -1.5 % meeting at 467.5 (No.23 +
// 7.5, height 49.35) with a vertical curve of 200 m: between 367.5 and 567.5
// the parabola 47.35 + 0.02 x - 0.0000875 x^2, x = s - 367.5. Group 1: LL-CL
// with a 2 % slope referred to CL, a curb piece to SL (rise 0.20, 2 %), and
// CL-RR with -2 %.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "store/data_file.h"
#include "store/library_frame.h"
#include "store/line_queries.h"
#include "store_fixture.h"

namespace {

constexpr double kNotGiven = 1e100;

class HeightsFile : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
  }
  static std::string fixture() {
    std::ifstream in(std::string(QX_TEST_DATA) + "/heights.qxa", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Reads a data file of this text and recalculates it.
  void read(const std::string& text) {
    // One file per process: the tests of this file run at the same time.
    const std::string path = testing::TempDir() + "/heights_case_" + std::to_string(getpid()) + ".qxa";
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_EQ(READFILE(path.c_str()), 0);
    ASSERT_EQ(GETSTATUS(), 0);
  }
  // Height (item 3) and gradient (item 4) of `line` where it crosses `across`.
  static void heightAt(const char* line, const char* across, double& height, double& gradient) {
    double x = 0.0, y = 0.0, result[3], item1[5], item2[5];
    char text1[192], text2[192];
    // The two lines cross once: the query finds that crossing from the origin.
    ASSERT_EQ(CALCKOTEN(&x, &y, line, across, result, item1, item2, text1, text2), 0) << line << across;
    height = item1[2];
    gradient = item1[3];
  }
};

TEST_F(HeightsFile, ProfileOfTheCentreLine) {
  read(fixture());
  struct Case {
    const char* across;
    double height;
  } cases[] = {
      {"S0   ", 40.000000},  {"S18H ", 47.350000}, {"S20  ", 47.907578}, {"S22H ", 48.404453},
      {"S23H ", 48.475000},  {"S25  ", 48.463828}, {"S27H ", 48.085703}, {"S28H ", 47.850000},
      {"S40  ", 44.362500},  {"S55  ", 39.862500},
  };
  for (const Case& c : cases) {
    double height = 0.0, gradient = -1.0;
    heightAt("CL   ", c.across, height, gradient);
    EXPECT_NEAR(height, c.height, 1e-6) << c.across;
    EXPECT_EQ(gradient, 0.0) << c.across;
  }
}

TEST_F(HeightsFile, CrossSlopesAndCurbAtNo25) {
  read(fixture());
  struct Case {
    const char* line;
    double height;
  } cases[] = {
      {"G1   ", 48.428828}, {"G2   ", 48.428828}, {"LL   ", 48.393828},
      {"RR   ", 48.393828}, {"SL   ", 48.633828},  // rise 0.20 plus 2 % over 2 m above LL
  };
  for (const Case& c : cases) {
    double height = 0.0, gradient = 0.0;
    heightAt(c.line, "S25  ", height, gradient);
    EXPECT_NEAR(height, c.height, 1e-6) << c.line;
  }
}

TEST_F(HeightsFile, NoHeightsWithoutCrossSlopes) {
  std::string text = fixture();
  // Drop the five cross-slope cards.
  const std::size_t from = text.find("CGRD ");
  const std::size_t to = text.find("LPRT");
  text.erase(from, to - from);
  read(text);
  double height = 0.0, gradient = 0.0;
  heightAt("CL   ", "S25  ", height, gradient);
  EXPECT_EQ(height, kNotGiven);
  EXPECT_EQ(gradient, kNotGiven);
}

TEST_F(HeightsFile, TrapezoidCorrection) {
  std::string text = fixture();
  // DH 0.25 rising from No.30 to No.32, held to No.36, falling to No.38.
  text.insert(text.find("CGRD "),
              "VGRD2    1     0.250   30        0.   32        0.   36        0.   38        0.\r\n");
  read(text);
  struct Case {
    const char* across;
    double height;
  } cases[] = {
      {"S30  ", 47.362500},  // nothing yet
      {"S31  ", 47.187500},
      {"S35  ", 46.112500},
      {"S37  ", 45.387500},
      {"S38  ", 44.962500},  // nothing from there on
  };
  for (const Case& c : cases) {
    double height = 0.0, gradient = 0.0;
    heightAt("CL   ", c.across, height, gradient);
    EXPECT_NEAR(height, c.height, 1e-6) << c.across;
  }
}

}  // namespace
