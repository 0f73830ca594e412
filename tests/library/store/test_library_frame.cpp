/*
 * Starts and ends the library through INITDLL250, INITDLL and TERMDLL and checks what a start
 * leaves: unit names, the empty data set, limits, return codes and open units. The fixture points
 * TMPDIR at a folder, and the library puts its work files there. A successful start has to be
 * ended before the next one, so tests that start repeatedly call TERMDLL in between. Caller kind 1
 * gets generated file names that vanish at the end, kind 0 fixed names that remain. Those fixed
 * names are what a second process runs into, which one test shows by running this program again as
 * a child.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "qx420.h"
#include "store/data_areas.h"
#include "store/library_frame.h"
#include "base/unit_files.h"
#include "support/limits.h"
#include "support/message_recorder.h"
#include "support/file_bytes.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the child
// inherits TMPDIR and the second-copy variable.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// Set just around the spawn. Its presence tells the fixture and SecondCopyChild that they run in
// the child process.
constexpr const char* kSecondCopyEnv = "QX_TEST_SECOND_COPY";

using qxtest::fileBytes;

// Every test gets a temporary folder of its own, so that fixed names and
// generated files of parallel tests never meet.
class LibraryFrame : public testing::Test {
 protected:
  void SetUp() override {
    // The child keeps the inherited TMPDIR, because it must meet the fixed-name files of its
    // parent. Its base_ then stays empty.
    if (std::getenv(kSecondCopyEnv) == nullptr) {
      // Copied into a string at once, since the setenv below may invalidate the pointer that
      // getenv returned.
      if (const char* given = std::getenv("TMPDIR")) givenTmpdir_ = given;
      base_ = fs::path(givenTmpdir_.value_or("/tmp")) / ("frame-" + std::to_string(::getpid()));
      fs::create_directories(base_);
      ::setenv("TMPDIR", base_.c_str(), 1);
    }
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  // The library is ended before its folder is removed, also for tests that have already called
  // TERMDLL, as a second call does nothing. In the child base_ is empty, so the parent's folder
  // survives.
  void TearDown() override {
    qx::TERMDLL();
    if (!base_.empty()) fs::remove_all(base_);
    // The tests after this one in the same process use the folder they were given.
    if (!base_.empty()) {
      // Without this the next SetUp would take the removed folder as the given one and nest its
      // own folder inside it.
      if (givenTmpdir_) ::setenv("TMPDIR", givenTmpdir_->c_str(), 1);
      else ::unsetenv("TMPDIR");
    }
  }
  // Sorted because a directory iterator has no fixed order and the tests compare with whole lists.
  std::vector<std::string> workFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(qx::temporaryFolder())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path base_;
  // Empty when TMPDIR was not set, so that TearDown can unset it again instead of leaving it set
  // to some value.
  std::optional<std::string> givenTmpdir_;
  qxtest::MessageRecorder boxes_;
};

TEST_F(LibraryFrame, VersionTextIsTheVersionAndBlanksTo255Bytes) {
  // One byte more than the 255 that are written; the last one stays zero and shows a write past
  // the end.
  char text[256];
  std::memset(text, 0, sizeof text);
  GETDLLVERSION(text);
  EXPECT_EQ(std::string(text, 255), "4.20.0002" + std::string(246, ' '));
  EXPECT_EQ(text[255], '\0');  // nothing written beyond the 255 bytes
}

TEST_F(LibraryFrame, InteractiveStartUsesGeneratedNamesAndTermdllLeavesNothing) {
  qx::LimitRecord limits = qxtest::standardLimits(1);
  ASSERT_EQ(INITDLL250(limits.fields.data()), 0);
  EXPECT_EQ(GETSTATUS(), 0);
  int32_t five = 5;
  EXPECT_EQ(PUTSTATUS(&five), 5);
  EXPECT_EQ(GETSTATUS(), 5);
  const std::string folder = qx::temporaryFolder();
  std::vector<std::string> paths;
  // The paths are collected while the library runs, to look for the same files after TERMDLL.
  for (int32_t unit : {41, 42, 46, 47, 11, 12, 13, 21, 24, 25}) {
    paths.push_back(qx::unitPath(unit));
    // rfind from position 0 is a prefix test: it can match at the start and nowhere else.
    EXPECT_EQ(paths.back().rfind(folder + "QXa", 0), 0u) << unit << " " << paths.back();
  }
  EXPECT_EQ(qx::unitRecordLength(25), 32 * 3 + 4);
  EXPECT_FALSE(fs::exists(folder + "qxprcdt1.TMP"));
  EXPECT_FALSE(fs::exists(folder + "qxprclst.TMP"));
  // The empty data set, in the generation that the commit made current.
  EXPECT_EQ(fileBytes(qx::unitPath(qx::areas().store.currentUnit)), "CONT QUIMBLEX" + std::string(52, ' ') +
                                             "10000\r\nTITL     1\r\nLPRT\r\nCPRT\r\nEND\r\n");
  EXPECT_EQ(qx::areas().writers.listSwitches, (std::array<int32_t, 11>{0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0}));

  TERMDLL();
  EXPECT_EQ(qx::IW_COUNTOPEN(), 0);
  for (const std::string& p : paths) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_TRUE(workFiles().empty());
  EXPECT_FALSE(qx::areas().writers.dxfInfo.name.exists());
  TERMDLL();  // twice: nothing more to do
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(LibraryFrame, RoadOrRailIsReadFromVersion4000000On) {
  struct Case {
    int32_t version;
    const char* options;
  } cases[] = {{4000000, "11100"}, {3999999, "10000"}};
  for (const Case& c : cases) {
    qx::LimitRecord limits = qxtest::standardLimits(1);
    // Both versions get field 19 set to 1. At 4000000 it turns the second and third option digits
    // on, giving 11100; at 3999999 it is ignored and the digits stay 10000.
    limits.field(1) = c.version;
    limits.field(19) = 1;
    ASSERT_EQ(qx::INITDLL250(limits), 0);
    const std::string cont = fileBytes(qx::unitPath(qx::areas().store.currentUnit)).substr(0, 70);
    // The five option digits follow the 13 characters of "CONT QUIMBLEX" and 52 blanks, hence
    // offset 65.
    EXPECT_EQ(cont.substr(65, 5), c.options) << c.version;
    qx::TERMDLL();
  }
}

TEST_F(LibraryFrame, OldRecordsStartAsCallerKindZeroWithFixedNamesThatSurviveTermdll) {
  qx::LimitRecord limits = qxtest::standardLimits(1);  // field 16 says 1 ...
  limits.field(1) = 2500000;                            // ... but this version does not carry it
  // Values unlike the 10 and 1 expected below, so a start that took them from an old record would
  // show.
  limits.field(17) = 40;
  limits.field(18) = 7;
  ASSERT_EQ(qx::INITDLL250(limits), 0);
  EXPECT_EQ(qx::areas().frame.callerKind, 0);
  EXPECT_EQ(qx::areas().limits.maxbg, 10);
  EXPECT_EQ(qx::areas().limits.maxst0, 1);
  const std::string folder = qx::temporaryFolder();
  EXPECT_EQ(qx::unitPath(46), folder + "qxprclst.TMP");
  qx::TERMDLL();
  EXPECT_EQ(workFiles(), (std::vector<std::string>{"qxprcdt1.TMP", "qxprcdt2.TMP", "qxprclst.TMP"}));
}

TEST_F(LibraryFrame, InitdllPassesItsThirteenFieldsOnAsAnOldRecord) {
  int32_t fields[13] = {100, 100, 300, 10, 30, 10, 8, 10, 15, 10, 4, 2000, 3};
  ASSERT_EQ(INITDLL(fields), 0);
  const qx::LimitCells& cells = qx::areas().limits;
  // 6 is not among the thirteen values passed, so this limit does not come straight from the
  // caller. The 2000 and 3 below are the last two fields.
  EXPECT_EQ(cells.maxh2, 6);
  EXPECT_EQ(cells.maxnp, 2000);
  EXPECT_EQ(cells.maxorl, 3);
  EXPECT_EQ(cells.maxbg, 10);
  EXPECT_EQ(qx::areas().frame.callerKind, 0);
}

TEST_F(LibraryFrame, BridgeLengthProgramWritesItsOwnEmptyDataSetAndNames) {
  ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
  // The mode is read from the environment, so the variable has to be set before the start. It
  // stays set afterwards; the next SetUp clears it.
  ASSERT_EQ(qx::INITDLL250(qxtest::standardLimits(0)), 0);
  EXPECT_EQ(qx::areas().frame.programMode, 2);
  EXPECT_EQ(qx::unitPath(46), qx::temporaryFolder() + "pxprclst.TMP");
  EXPECT_EQ(fileBytes(qx::unitPath(qx::areas().store.currentUnit)), "CONT PELUX\r\nTITL     1\r\nEND\r\n");  // current after the commit
}

TEST_F(LibraryFrame, StartWithoutEndIsRefusedAndUnworkableLimitsGiveNoMemory) {
  ASSERT_EQ(qx::INITDLL250(qxtest::standardLimits(1)), 0);
  EXPECT_EQ(qx::INITDLL250(qxtest::standardLimits(1)), qx::kStillStarted);
  qx::TERMDLL();

  qx::LimitRecord tooLarge = qxtest::standardLimits(1);
  tooLarge.field(3) = 2000000000;
  // No TERMDLL follows the failed starts. The next start still does not answer kStillStarted, so a
  // failed start must leave the library not started, with no unit open.
  EXPECT_EQ(qx::INITDLL250(tooLarge), qx::kNoMemory);
  EXPECT_EQ(qx::IW_COUNTOPEN(), 0);
  qx::areas().frame.areaFailAfter = 10;  // memory runs out half-way
  EXPECT_EQ(qx::INITDLL250(qxtest::standardLimits(1)), qx::kNoMemory);
  EXPECT_EQ(qx::IW_COUNTOPEN(), 0);
  EXPECT_FALSE(qx::areas().heights.verticalLineName.exists());
  // A negative count switches the forced failure off; otherwise the last start would fail too.
  qx::areas().frame.areaFailAfter = -1;
  EXPECT_EQ(qx::INITDLL250(qxtest::standardLimits(1)), 0);  // the standard limits start again
}

// Run by the test below in a process of its own: a second copy with caller kind 0.
TEST_F(LibraryFrame, SecondCopyChild) {
  // In an ordinary run there is no first copy to collide with, so the test skips itself.
  if (std::getenv(kSecondCopyEnv) == nullptr) GTEST_SKIP() << "started by SecondCopyIsRefused only";
  EXPECT_EQ(qx::INITDLL250(qxtest::standardLimits(0)), qx::kStartRefused);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].title, "QUIMBLEX");
  EXPECT_EQ(boxes_.shown()[0].utf8(), "複数の QUIMBLEX を同時に実行することはできません。");
  EXPECT_EQ(boxes_.shown()[0].icon, int(qx::MessageIcon::Exclamation));
}

TEST_F(LibraryFrame, SecondCopyIsRefusedAndTheFirstKeepsItsFiles) {
  ASSERT_EQ(qx::INITDLL250(qxtest::standardLimits(0)), 0);
  ::setenv(kSecondCopyEnv, "1", 1);
  char exe[] = "/proc/self/exe";
  // Limits the child to one test. Without the filter it would run the whole program, including the
  // test that spawns it.
  char filter[] = "--gtest_filter=LibraryFrame.SecondCopyChild";
  char* argv[] = {exe, filter, nullptr};
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ), 0);
  ::unsetenv(kSecondCopyEnv);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A gtest program exits with 0 when no test failed, so the child's expectations reach the parent
  // through its exit status.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy was not refused as expected";
  qx::TERMDLL();
  // The child has also run its TearDown by now, so this shows that neither the refused start nor
  // its TERMDLL removed the first copy's files.
  EXPECT_EQ(workFiles(), (std::vector<std::string>{"qxprcdt1.TMP", "qxprcdt2.TMP", "qxprclst.TMP"}));
}

}  // namespace
