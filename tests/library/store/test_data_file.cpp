// The data file through the exports, as the GUI uses them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/data_file.h"
#include "store/unit_files.h"
#include "support/file_bytes.h"
#include "store_fixture.h"

namespace fs = std::filesystem;

namespace {

using qxtest::fileBytes;
using qxtest::writeBytes;

std::string testData(const char* name) { return std::string(QX_TEST_DATA) + "/" + name; }

// The file that WRITEFILE makes of small.qxa: the cards, the format card of
// this library, the attribute lines in their order and the general
// information with this library's version, all ended by CR LF.
const std::string kSmallWritten =
    "CONT QUIMBLEX                                                     10000\r\n"
    "TITL     1SMALL TEST DATA\r\n"
    "LPRT\r\n"
    "CPRT\r\n"
    "END\r\n"
    "FRMT          4   20\r\n"
    "%ATOTDISMD    0    0\r\n"
    "%ATOTCELKD    1    3    1    2    3\r\n"
    "%GIF AUTH     2QX\r\n"
    "%GIF DLLVR    24.20.0002\r\n"
    "%END\r\n";

class DataFile : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    dir_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / ("datafile-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    fs::remove_all(dir_);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(DataFile, ReadWriteReadWriteGivesTheSameFileWithCrLf) {
  for (const char* source : {"small.qxa", "small_lf.qxa"}) {
    SCOPED_TRACE(source);
    ASSERT_EQ(READFILE(testData(source).c_str()), 0);
    EXPECT_EQ(GETSTATUS(), 0);
    const std::string first = path("first.qxa"), second = path("second.qxa");
    ASSERT_EQ(WRITEFILE(first.c_str()), 0);
    EXPECT_EQ(fileBytes(first), kSmallWritten);
    ASSERT_EQ(READFILE(first.c_str()), 0);
    ASSERT_EQ(WRITEFILE(second.c_str()), 0);
    EXPECT_EQ(fileBytes(second), fileBytes(first));
  }
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(DataFile, FormatVersionOfTheFile) {
  struct Case {
    const char* what;
    std::string formatLine;
    int32_t result;
    int32_t major, minor;
  } cases[] = {
      {"no format card: an older file", "", 0, 3, 40},
      {"format 4.10 loads", "FRMT          4   10", 0, 4, 10},
      // A refused file leaves the version of the data set in memory.
      {"format 4.30 is newer than the library", "FRMT          4   30", -1, 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    const std::string file = path("version.qxa");
    writeBytes(file, "CONT QUIMBLEX\r\nTITL     1\r\nLPRT\r\nCPRT\r\nEND\r\n" + c.formatLine + "\r\n");
    EXPECT_EQ(READFILE(file.c_str()), c.result);
    EXPECT_EQ(qx::areas().store.dataFormatMajor, c.major);
    EXPECT_EQ(qx::areas().store.dataFormatMinor, c.minor);
  }
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(),
            "お使いのQUIMBLEXはデータバージョン 4.30 のデータを処理できません。"
            "このデータバージョンに対応したQUIMBLEXをお使いください。");
  EXPECT_EQ(boxes_.shown()[0].text.size(), 122u);
}

TEST_F(DataFile, RefusedFileLeavesTheDataSetAndItsStatus) {
  ASSERT_EQ(READFILE(testData("small.qxa").c_str()), 0);
  int32_t status = 1;
  PUTSTATUS(&status);
  EXPECT_EQ(READFILE(testData("newer.qxa").c_str()), -1);
  EXPECT_EQ(GETSTATUS(), 1);
  const std::string file = path("one_card.qxa");
  writeBytes(file, "CONT\r\n");
  EXPECT_EQ(READFILE(file.c_str()), -1);  // fewer than two cards, no message
  EXPECT_EQ(READFILE(path("missing.qxa").c_str()), -1);
  EXPECT_EQ(boxes_.shown().back().utf8(), "ファイルが開けません。");
  const std::string written = path("written.qxa");
  int32_t keep = 1;
  ASSERT_EQ(WRITEFILEEX(written.c_str(), &keep), 0);
  EXPECT_EQ(fileBytes(written), kSmallWritten);
  EXPECT_EQ(GETSTATUS(), 1);
  ASSERT_EQ(WRITEFILE(written.c_str()), 0);
  EXPECT_EQ(GETSTATUS(), 0);
}

TEST_F(DataFile, LongCardLinesAreCutToEightyColumns) {
  const std::string file = path("long.dat");
  const std::string title = "TITL     1" + std::string(60, 'T') + std::string(30, 'X');
  writeBytes(file, "CONT\nLPRT\n" + title + "\n");  // and no line end after the last line
  ASSERT_EQ(READFILE(file.c_str()), 0);
  EXPECT_EQ(storeCards(), (std::vector<std::string>{"CONT", "LPRT", title.substr(0, 80)}));
}

TEST_F(DataFile, SavingOverALongerFileLeavesNoOldTail) {
  const std::string file = path("target.qxa");
  writeBytes(file, std::string(5000, 'x') + "\r\n");
  ASSERT_EQ(READFILE(testData("small.qxa").c_str()), 0);
  ASSERT_EQ(WRITEFILE(file.c_str()), 0);
  EXPECT_EQ(fileBytes(file), kSmallWritten);
  // Nothing but the saved file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A save that cannot be written completely reports failure and leaves the
// old file as it was (the file size limit makes the writes fail).
TEST_F(DataFile, FailedSaveKeepsTheOldFile) {
  const std::string file = path("kept.qxa");
  writeBytes(file, "OLD CONTENT\r\n");
  ASSERT_EQ(READFILE(testData("small.qxa").c_str()), 0);
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit saved = limit;
  limit.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const int32_t result = WRITEFILE(file.c_str());
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(fileBytes(file), "OLD CONTENT\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "ファイルに書き込めません。");
}

TEST_F(DataFile, EmptyStoreIsNotSaved) {
  ASSERT_EQ(truncate(qx::unitPath(qx::areas().store.currentUnit).c_str(), 0), 0);
  EXPECT_EQ(WRITEFILE(path("empty.qxa").c_str()), -1);
  EXPECT_FALSE(fs::exists(path("empty.qxa")));
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].utf8(),
            std::string("なんらかの理由でデータを保存できません。問題を解決するため、データ保存の前に行った操作を書き留め、"
                        "QUIMBLEXサポートにお問い合わせ下さい。 E-mail : ") +
                QX_TEST_SUPPORT_MAIL);
}

TEST(DiagnosticLog, LineIsDateTimeStarText) {
  EXPECT_EQ(qx::logLine("TEXT", 2024, 3, 7, 9, 5, 4, 12), "2024/03/07 09:05:04.012*TEXT");
}

}  // namespace
