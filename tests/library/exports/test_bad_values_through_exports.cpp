// Values that no card or attribute line can hold, given to the exports or met
// in a data file: refused with -1 and the data set unchanged, never stored
// as a different value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "qx420.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Line L1 of two elements with a station line (interval 20).
std::string startFile() { return qxtest::fileBytes(QX_TEST_DATA "/one_line_with_stations.qxa"); }

class BadValues : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    dir_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / ("badvalues-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    ASSERT_EQ(readText(startFile()), 0);
    before_ = storeCards();
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    fs::remove_all(dir_);
  }
  int32_t readText(const std::string& text) {
    const std::string file = path("in.qxa");
    qxtest::writeBytes(file, text);
    return READFILE(file.c_str());
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  int32_t putStal(int32_t element, int32_t number, int32_t interval, double remainder, const char* line = "L1   ") {
    return PUTSTAL(line, &element, &number, &interval, &remainder);
  }
  fs::path dir_;
  std::vector<std::string> before_;
};

TEST_F(BadValues, IntegersTooWideForTheirCardFieldAreRefused) {
  struct Case {
    int32_t element, number, interval;
    const char* what;
  } cases[] = {
      {100000, 0, 20, "element number of five columns"},
      {0, 123456, 20, "station number of five columns"},
      {0, 0, 100000, "interval of five columns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(putStal(c.element, c.number, c.interval, 0.0), -1);
    EXPECT_EQ(storeCards(), before_);
  }
  EXPECT_EQ(putStal(1, 3, 25, 0.5), 0);  // the same change with values that fit
}

TEST_F(BadValues, AsterisksInANumericCardFieldAreTheCardsInputError) {
  std::string text = startFile();
  text.replace(text.find("STAL L1       0"), 15, "STAL L1   *****");
  EXPECT_EQ(readText(text), -1);
  EXPECT_EQ(storeCards(), before_);
}

TEST_F(BadValues, NonFiniteRealsAreRefused) {
  for (double bad : {kInf, -kInf, kNaN}) {
    EXPECT_EQ(putStal(0, 0, 20, bad), -1);
    int32_t kind = 1;
    double number = bad;
    EXPECT_EQ(PUTGENERALINFORMATION("NUMBR", &kind, &number, "               "), -1);
    const double x[] = {0.0, bad}, y[] = {0.0, 50.0}, zero[] = {0.0, 0.0}, length[] = {0.0, 0.0};
    const int32_t two = 2;
    EXPECT_EQ(PUTLINI("L2   ", x, y, zero, zero, zero, length, &two), -1);
    EXPECT_EQ(storeCards(), before_);
  }
  // FORMND has no digits for them: a blank field, never a converted logarithm.
  char text[16] = {};
  double inf = kInf;
  FORM10D(&inf, text);
  EXPECT_EQ(std::string(text, 10), std::string(10, ' '));
}

TEST_F(BadValues, StationTextsThatCannotHoldTheNumberAreAsterisksAndFail) {
  for (double distance : {1e22, kInf, -kInf, kNaN}) {
    char text[17] = {};
    EXPECT_EQ(LENGTH2STATION(&distance, "L1   ", text), -1) << distance;
    EXPECT_EQ(std::string(text, 15), std::string(15, '*')) << distance;
  }
  double distance = 150.0;
  char text[17] = {};
  EXPECT_EQ(LENGTH2STATION(&distance, "L1   ", text), 0);
}

TEST_F(BadValues, LineEndsInStoredTextsAreRefused) {
  int32_t kind = 2;
  double number = 0.0;
  EXPECT_EQ(PUTGENERALINFORMATION("AUTH\n", &kind, &number, "TEXT           "), -1);
  EXPECT_EQ(PUTGENERALINFORMATION("AUTH ", &kind, &number, "AB\r\nLINI X     "), -1);
  EXPECT_EQ(PUTGENERALINFORMATION("AUTH ", &kind, &number, "AB\0CD          "), -1);
  // A card text: the name of a station line.
  EXPECT_EQ(putStal(0, 0, 20, 0.0, "L\n1  "), -1);
  EXPECT_EQ(storeCards(), before_);
  // The saved file still reads back.
  ASSERT_EQ(WRITEFILE(path("saved.qxa").c_str()), 0);
  EXPECT_EQ(READFILE(path("saved.qxa").c_str()), 0);
}

TEST_F(BadValues, AttributeLinesAfterTheEndLineAndBeyondTheTableAreKept) {
  std::string text = startFile();
  text += "%GIF LATE     2AFTER END\r\n";
  ASSERT_EQ(readText(text), 0);
  int32_t kind = 0;
  double number = 0.0;
  char value[16] = {};
  ASSERT_EQ(GETGENERALINFORMATION("LATE ", &kind, &number, value), 0);
  EXPECT_EQ(std::string(value, 9), "AFTER END");

  // 50 entries fill the table; the 51st line and the version line are not lost.
  text = startFile();
  text.erase(text.find("%END"));
  for (int k = 1; k <= 51; ++k) text += "%GIF K" + std::to_string(100 + k) + "     2V" + std::to_string(k) + "\r\n";
  text += "%END\r\n";
  ASSERT_EQ(readText(text), 0);
  ASSERT_EQ(WRITEFILE(path("saved.qxa").c_str()), 0);
  const std::string saved = qxtest::fileBytes(path("saved.qxa"));
  EXPECT_NE(saved.find("%GIF K151     2V51"), std::string::npos);
  EXPECT_NE(boxes_.shown().size(), 0u);  // the full table is reported: no version line
}

TEST_F(BadValues, ALineBlankInItsEightyColumnsIsNoCard) {
  std::string text = startFile();
  text.insert(text.find("LPRT"), std::string(80, ' ') + "X\r\n");
  ASSERT_EQ(readText(text), 0);
  EXPECT_EQ(storeCards(), before_);
}

}  // namespace
