// What a recalculation keeps from the one before (the lines built by the card
// pass, the element listing, the plan plot file's line blocks) against a
// fresh process: one input is changed at a time (each field of an
// independent line's record, a line a dependent line stands on, a cross, the
// control data, a trace switch), and after each change the result listing
// and the plan plot file equal, byte for byte, those of another copy of this
// program that starts the library and reads the data file saved then. The
// changes of the store (puts, replaces, deletes, renames, refusals) are each
// made here and, in the fresh copy, on the data file saved before it: the
// data files saved after it equal too.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "qx420.h"
#include "base/farray.h"
#include "base/unit_files.h"
#include "geometry/kernel_tables.h"
#include "support/file_bytes.h"
#include "support/limits.h"
#include "support/message_recorder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The fresh copy reads the data file this names and writes its outputs
// beside it.
constexpr const char* kFreshCopyEnv = "QX_KEPT_BUILDS_FRESH_DATA";
// The number of the store change that the fresh copy makes after reading.
constexpr const char* kFreshStepEnv = "QX_KEPT_BUILDS_FRESH_STEP";

// Three independent lines (one with a cubic transition), a widening line on
// MAIN, a station line and a cross.
//                             1         2         3         4         5         6         7         8
//                    12345678901234567890123456789012345678901234567890123456789012345678901234567890
const char* const kKeptBuildsData =
    "CONT QUIMBLEX\r\n"
    "TITL     1KEPT LINE BUILDS\r\n"
    "LINI MAIN 0.             0.             0.\r\n"
    "LINI1                                                                  100.\r\n"
    "LINI1                                                   300.      150.      75.\r\n"
    "LINI1                                        300.                          50.\r\n"
    "LINI1                                        300.                150.      75.\r\n"
    "LINI1                                                                  100.\r\n"
    "LINI SIDE 0.             50.            0.\r\n"
    "LINI1                                                                  200.\r\n"
    "LINI EDGE 0.             -60.           0.\r\n"
    "LINI1                                                                   80.\r\n"
    "LINI1CUB                                            400.       60.       60.\r\n"
    "LINI1                                       400.                           40.\r\n"
    "LIND W    \r\n"
    "LIND1MAIN  1  5    5.0000    5.0000    0.0000    0.0000    1    0\r\n"
    "STAL MAIN     0    0        0.  100    0\r\n"
    "CSET C50     21               MAIN\r\n"
    "CSET1                 50.           -10.            50.            10.\r\n"
    "END\r\n"
    "FRMT          4   20\r\n"
    "%END\r\n";

const char* const kSideCards =
    "LINI SIDE 0.             50.            0.\r\n"
    "LINI1                                                                  200.\r\n";

// Forty independent lines L01 ... L40 of MAIN's five elements, 10 apart: a
// listing of many pages, so that a change of one line leaves most of the
// listing's and the work files' blocks as they were.
std::string manyLinesData() {
  std::string text = "CONT QUIMBLEX\r\nTITL     1MANY LINES\r\n";
  const std::string mainElements = [] {
    const std::string data = kKeptBuildsData;
    const std::size_t from = data.find("LINI1"), to = data.find("LINI SIDE");
    return data.substr(from, to - from);
  }();
  for (int k = 1; k <= 40; ++k) {
    char card[64];
    std::snprintf(card, sizeof card, "LINI L%02d  0.             %-15s0.\r\n", k, (std::to_string(10 * k) + ".").c_str());
    text += card + mainElements;
  }
  return text + "END\r\n";
}

struct KeptBuildsOutputs {
  int32_t listed = 0, plotted = 0;
  std::string listing, plot;
};

// The result listing (every list) and the plan plot file (lines, labels and
// crosses) of the data set in the library, written beside `stem`.
KeptBuildsOutputs writeKeptBuildsOutputs(const std::string& stem) {
  KeptBuildsOutputs out;
  const std::string listPath = stem + ".lst", plotPath = stem + ".lip";
  int32_t rows = 0, every = 0;
  out.listed = WRITEFILELIST(listPath.c_str(), &rows, &every);
  int32_t sign = 1, switches = 1 | 0x30;
  double x0 = 0.0, y0 = 0.0, angle = 0.0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
  out.plotted = WRITEFILELIP(plotPath.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches);
  out.listing = qxtest::fileBytes(listPath);
  out.plot = qxtest::fileBytes(plotPath);
  return out;
}

// The texts of the boxes shown, one to a line.
std::string shownTexts(const qxtest::MessageRecorder& boxes) {
  std::string texts;
  for (const qxtest::ShownBox& box : boxes.shown()) texts += box.utf8() + "\n";
  return texts;
}

// A change of the store through the exports: 0, or what refused it.
struct StoreChangeStep {
  const char* what;
  std::function<int32_t()> apply;
};

// The record of line `name` changed by `change` and put as line `newName`.
int32_t putLineFrom(const char* name, const char* newName, const std::function<void(LiniTpRecord&)>& change) {
  auto record = std::make_unique<LiniTpRecord>();
  if (GETLINITP(name, reinterpret_cast<char*>(record.get())) != 0) return -2;
  change(*record);
  return PUTLINITP(newName, reinterpret_cast<const char*>(record.get()));
}

// The change sections of widening line W with `change` made to them, put back.
int32_t changeWidening(const std::function<void(std::string& bases, std::vector<double>& widenings)>& change) {
  constexpr std::size_t kRoom = 4096;
  std::string bases(5 * kRoom, ' ');
  std::vector<int32_t> steps(kRoom), elements(2 * kRoom), kinds(kRoom);
  std::vector<double> shifts(2 * kRoom), widenings(2 * kRoom);
  int32_t count = 0;
  if (GETLIND1("W    ", bases.data(), steps.data(), elements.data(), shifts.data(), widenings.data(), kinds.data(),
               &count) != 0)
    return -2;
  change(bases, widenings);
  return PUTLIND1("W    ", bases.data(), steps.data(), elements.data(), shifts.data(), widenings.data(), kinds.data(),
                  &count);
}

int32_t rename(int32_t kind, const char* from, const char* to) { return RENAMELINECROS(&kind, from, to); }

int32_t putEcho(int32_t off) {
  int32_t options[13] = {0}, axes = 1;
  char title[56], program[64];
  if (GETCONT(options, &axes, title, program) != 0) return -2;
  options[0] = off;
  return PUTCONT(options, &axes, title, "QUIMBLEX");
}

// Made one after another on kKeptBuildsData.
const std::vector<StoreChangeStep>& storeChanges() {
  static const std::vector<StoreChangeStep> changes = {
      {"MAIN changed", [] { return putLineFrom("MAIN ", "MAIN ", [](LiniTpRecord& r) { r.length[1] = 120.0; }); }},
      {"a new line", [] { return putLineFrom("SIDE ", "NEW  ", [](LiniTpRecord& r) { r.y[0] = 20.0; }); }},
      {"SIDE renamed", [] { return rename(1, "SIDE ", "SID2 "); }},
      {"the widening line changed", [] { return changeWidening([](std::string&, std::vector<double>& w) { w[0] += 1.0; }); }},
      {"the widening line on a line that nothing defines",
       [] { return changeWidening([](std::string& bases, std::vector<double>&) { bases.replace(0, 5, "NONE "); }); }},
      {"a change whose recalculation fails",
       [] { return putLineFrom("MAIN ", "MAIN ", [](LiniTpRecord& r) { r.parameter[2] = -100.0; }); }},
      {"the new line put again unchanged", [] { return putLineFrom("NEW  ", "NEW  ", [](LiniTpRecord&) {}); }},
      {"the cross renamed", [] { return rename(2, "C50  ", "C55  "); }},
      {"EDGE deleted", [] { return DELLINITP("EDGE "); }},
      {"MAIN deleted while others stand on it", [] { return DELLINITP("MAIN "); }},
      {"the echo switched off", [] { return putEcho(1); }},
      {"the cross deleted", [] { return DELCSET("C55  "); }},
      {"a line put behind all others",
       [] { return putLineFrom("SID2 ", "LAST ", [](LiniTpRecord& r) { r.x[0] = 7.0; }); }},
      {"SID2 changed", [] { return putLineFrom("SID2 ", "SID2 ", [](LiniTpRecord& r) { r.length[1] = 150.0; }); }},
      {"the echo switched on", [] { return putEcho(0); }},
  };
  return changes;
}

class KeptLineBuilds : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv(kFreshCopyEnv) != nullptr) return;
    dir_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "kept_line_builds";
    fs::create_directories(dir_);
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  }
  void TearDown() override {
    TERMDLL();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Saves the data set and checks the outputs of this process against those
  // of a fresh one that reads the saved file.
  void expectAsFresh(const std::string& step) {
    SCOPED_TRACE(step);
    const std::string stem = (dir_ / ("step" + std::to_string(++steps_))).string();
    ASSERT_EQ(WRITEFILE((stem + ".qxa").c_str()), 0);
    const KeptBuildsOutputs kept = writeKeptBuildsOutputs(stem + "_kept");
    ASSERT_FALSE(kept.listing.empty());
    KeptBuildsOutputs fresh;
    ASSERT_NO_FATAL_FAILURE(runFreshCopy(stem, -1, fresh));
    EXPECT_EQ(kept.listed, fresh.listed);
    EXPECT_EQ(kept.plotted, fresh.plotted);
    EXPECT_EQ(kept.listing, fresh.listing);
    EXPECT_EQ(kept.plot, fresh.plot);
  }

  // Starts a copy of this program that reads `stem`.qxa, makes store change
  // `change` of storeChanges() when it is one, and writes its outputs and
  // the data file to `stem`_fresh.*; `fresh` takes what it wrote (the
  // change's result as `listed` when a change was made).
  void runFreshCopy(const std::string& stem, int change, KeptBuildsOutputs& fresh, std::string* saved = nullptr) {
    // The copy works in a folder of its own: one library to a folder.
    const fs::path freshFolder = dir_ / ("fresh" + std::to_string(steps_));
    fs::create_directories(freshFolder);
    const std::string data = stem + ".qxa", folder = freshFolder.string();
    ::setenv(kFreshCopyEnv, data.c_str(), 1);
    ::setenv(kFreshStepEnv, std::to_string(change).c_str(), 1);
    const std::string tmpdir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", folder.c_str(), 1);
    char exe[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=KeptLineBuilds.FreshCopyWritesItsOutputs";
    char* argv[] = {exe, filter, nullptr};
    // The copy's own report is of no interest here: its outputs are.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, "/proc/self/exe", &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    ::unsetenv(kFreshCopyEnv);
    ::unsetenv(kFreshStepEnv);
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    fresh.listing = qxtest::fileBytes(stem + "_fresh.lst");
    fresh.plot = qxtest::fileBytes(stem + "_fresh.lip");
    const std::string codes = qxtest::fileBytes(stem + "_fresh.codes");
    ASSERT_GE(codes.size(), 5u);
    fresh.listed = std::stoi(codes.substr(0, 4));
    fresh.plotted = std::stoi(codes.substr(4));
    if (saved != nullptr) *saved = qxtest::fileBytes(stem + "_fresh.qxa");
  }

  // Reads the data set given as text.
  void read(const std::string& text) {
    const std::string path = (dir_ / "data.qxa").string();
    qxtest::writeBytes(path, text);
    ASSERT_EQ(READFILE(path.c_str()), 0);
  }

  // The record of the line `name` (5 bytes) changed by `change`, put back: 0
  // or -1 as PUTLINITP returns.
  static int32_t changeLine(const char* name, const std::function<void(LiniTpRecord&)>& change) {
    auto record = std::make_unique<LiniTpRecord>();
    if (GETLINITP(name, reinterpret_cast<char*>(record.get())) != 0) return -2;
    change(*record);
    return PUTLINITP(name, reinterpret_cast<const char*>(record.get()));
  }
  static int32_t changeMain(const std::function<void(LiniTpRecord&)>& change) { return changeLine("MAIN ", change); }

  fs::path dir_;
  int steps_ = 0;
  qxtest::MessageRecorder boxes_;
};

// Started by expectAsFresh only: the data file read in a new process.
TEST_F(KeptLineBuilds, FreshCopyWritesItsOutputs) {
  const char* data = std::getenv(kFreshCopyEnv);
  if (data == nullptr) GTEST_SKIP() << "started by the tests of kept line builds only";
  ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  const std::string path(data);
  const std::string stem = path.substr(0, path.size() - 4);
  READFILE(path.c_str());
  const char* change = std::getenv(kFreshStepEnv);
  const int number = change != nullptr ? std::atoi(change) : -1;
  int32_t changed = 0;
  if (number >= 0 && std::size_t(number) < storeChanges().size()) {
    boxes_.clear();
    changed = storeChanges()[std::size_t(number)].apply();
    qxtest::writeBytes(stem + "_fresh.msgs", shownTexts(boxes_));
    ASSERT_EQ(WRITEFILE((stem + "_fresh.qxa").c_str()), 0);
  }
  KeptBuildsOutputs out = writeKeptBuildsOutputs(stem + "_fresh");
  if (number >= 0) out.listed = changed;
  char codes[32];
  std::snprintf(codes, sizeof codes, "%4d%d", int(out.listed), int(out.plotted));
  qxtest::writeBytes(stem + "_fresh.codes", codes);
}

TEST_F(KeptLineBuilds, EachFieldOfALineRecordChangedAlone) {
  read(kKeptBuildsData);
  expectAsFresh("read");
  // Row 0 is the start point, row k the end of element k.
  struct FieldChange {
    const char* what;
    std::function<void(LiniTpRecord&)> change;
  };
  const FieldChange changes[] = {
      {"the start's x", [](LiniTpRecord& r) { r.x[0] = 5.0; }},
      {"the start's y", [](LiniTpRecord& r) { r.y[0] = -3.0; }},
      {"the start direction", [](LiniTpRecord& r) { r.degrees = 10; }},
      {"a length", [](LiniTpRecord& r) { r.length[1] = 120.0; }},
      {"a start radius", [](LiniTpRecord& r) { r.radiusStart[3] = 280.0; }},
      {"an end radius", [](LiniTpRecord& r) { r.radiusEnd[2] = 280.0; }},
      {"a parameter", [](LiniTpRecord& r) { r.parameter[2] = 160.0; }},
      {"the transition kind", [](LiniTpRecord& r) { r.transition[4] = 1; }},
      {"an end point given",
       [](LiniTpRecord& r) {
         r.given[1] = 1;
         r.x[1] = 120.0;
         r.y[1] = 0.0;
         r.length[1] = 0.0;
       }},
      {"an element fewer", [](LiniTpRecord& r) { r.count -= 1; }},
      {"an element more",
       [](LiniTpRecord& r) {
         r.length[r.count] = 30.0;
         r.count += 1;
       }},
      {"the base-point method", [](LiniTpRecord& r) { r.method = 1; }},
  };
  for (const FieldChange& c : changes) {
    const int32_t result = changeMain(c.change);
    EXPECT_TRUE(result == 0 || result == -1) << c.what;
    expectAsFresh(c.what);
    // Back as it was: every kept build of the first reading is met again.
    read(kKeptBuildsData);
    expectAsFresh(std::string(c.what) + ", then the data set read again");
  }
}

TEST_F(KeptLineBuilds, EachSharedInputChangedAlone) {
  const std::string base = kKeptBuildsData;
  auto replaced = [&base](const std::string& from, const std::string& to) {
    std::string text = base;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct SharedChange {
    const char* what;
    std::string text;
  };
  const SharedChange changes[] = {
      {"the line a widening line stands on",
       replaced("LINI1                                                                  100.\r\nLINI1    ",
                "LINI1                                                                  110.\r\nLINI1    ")},
      {"the widening line", replaced("    5.0000    5.0000", "    6.0000    5.0000")},
      {"a cross", replaced("CSET1                 50.", "CSET1                 60.")},
      {"the axes", replaced("TITL     1", "TITL     0")},
      // CONT: options 1 and 2 end in columns 20 and 25.
      {"the echo switch", replaced("CONT QUIMBLEX\r\n", "CONT QUIMBLEX      1\r\n")},
      {"the element listing switch", replaced("CONT QUIMBLEX\r\n", "CONT QUIMBLEX           2\r\n")},
      {"no element listing", replaced("CONT QUIMBLEX\r\n", "CONT QUIMBLEX           1\r\n")},
      {"the trace switch", replaced("CSET C50", "DBG  1\r\nCSET C50")},
      {"a line renamed", replaced("LINI SIDE", "LINI SID2")},
      {"the lines in another order", replaced("LIND W", std::string(kSideCards) + "LIND W").replace(
                                          base.find(kSideCards), std::string(kSideCards).size(), "")},
  };
  read(base);
  expectAsFresh("read");
  for (const SharedChange& c : changes) {
    read(c.text);
    expectAsFresh(c.what);
    read(base);
    expectAsFresh(std::string(c.what) + ", then the data set read again");
  }
}

// A line near the start, in the middle and at the end of a long data set,
// each field change alone: the listing and the work files are written over
// where they differ only, and end where the new outputs end (an element fewer
// makes them shorter, one more longer).
TEST_F(KeptLineBuilds, OneLineOfManyChangedAtATime) {
  read(manyLinesData());
  expectAsFresh("read");
  struct LineChange {
    const char* line;
    const char* what;
    std::function<void(LiniTpRecord&)> change;
  };
  const LineChange changes[] = {
      {"L01  ", "a length of the first line", [](LiniTpRecord& r) { r.length[1] = 120.0; }},
      {"L20  ", "a radius of a middle line", [](LiniTpRecord& r) { r.radiusStart[3] = 280.0; }},
      {"L40  ", "the start of the last line", [](LiniTpRecord& r) { r.x[0] = 5.0; }},
      {"L20  ", "an element fewer in a middle line", [](LiniTpRecord& r) { r.count -= 1; }},
      {"L20  ", "an element more in a middle line",
       [](LiniTpRecord& r) {
         r.length[r.count] = 30.0;
         r.count += 1;
       }},
      {"L20  ", "a middle line put again unchanged", [](LiniTpRecord&) {}},
  };
  for (const LineChange& c : changes) {
    ASSERT_EQ(changeLine(c.line, c.change), 0) << c.what;
    expectAsFresh(c.what);
  }
  read(manyLinesData());
  expectAsFresh("the data set read again");
}

// The library's work files (the listing, both store generations, the card
// work file) overwritten in place, cut short or removed by another hand
// between two changes: the next change writes each of them whole again, so
// that its outputs are those of a fresh process, also when the change
// writes the very bytes the files held.
TEST_F(KeptLineBuilds, WorkFilesChangedBehindTheLibrarysBack) {
  read(manyLinesData());
  expectAsFresh("read");
  constexpr int32_t kListing = 46, kStoreA = 41, kStoreB = 42, kCardWork = 11;
  struct Tampering {
    const char* what;
    std::function<void(const std::string&)> apply;
  };
  const Tampering tamperings[] = {
      {"overwritten in place",
       [](const std::string& file) {
         const auto size = fs::file_size(file);
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(std::streamoff(size / 2));
         f << std::string(std::min<std::uintmax_t>(size / 2, 64), '#');
       }},
      {"cut short", [](const std::string& file) { fs::resize_file(file, fs::file_size(file) / 3); }},
      {"removed", [](const std::string& file) { fs::remove(file); }},
  };
  for (const Tampering& t : tamperings) {
    for (const int32_t unit : {kListing, kStoreA, kStoreB, kCardWork}) {
      const std::string file = qx::unitPath(unit);
      ASSERT_FALSE(file.empty()) << unit;
      if (!fs::exists(file)) continue;
      t.apply(file);
    }
    ASSERT_EQ(changeLine("L20  ", [](LiniTpRecord&) {}), 0) << t.what;
    expectAsFresh(std::string(t.what) + ", then a line put again unchanged");
    ASSERT_EQ(changeLine("L20  ", [](LiniTpRecord& r) { r.length[1] += 1.0; }), 0) << t.what;
    expectAsFresh(std::string(t.what) + ", then a line changed");
  }
}

// Through the change path: the control data put, and a line changed twice
// to the same cards.
TEST_F(KeptLineBuilds, ChangesThroughTheStore) {
  read(kKeptBuildsData);
  int32_t options[13] = {0}, axes = 1;
  char title[56], program[64];
  ASSERT_EQ(GETCONT(options, &axes, title, program), 0);
  options[0] = 1;  // no echo
  ASSERT_EQ(PUTCONT(options, &axes, title, "QUIMBLEX"), 0);
  expectAsFresh("echo off");
  options[0] = 0;
  axes = 0;
  ASSERT_EQ(PUTCONT(options, &axes, title, "QUIMBLEX"), 0);
  expectAsFresh("survey axes");
  ASSERT_EQ(changeMain([](LiniTpRecord& r) { r.length[5] = 90.0; }), 0);
  expectAsFresh("MAIN shortened");
  ASSERT_EQ(changeMain([](LiniTpRecord&) {}), 0);
  expectAsFresh("MAIN put again unchanged");
}

// A line whose build fails is built (and its message shown) again at every
// run: a failed build is never kept.
TEST_F(KeptLineBuilds, AFailedBuildShowsItsMessageEveryTime) {
  read(kKeptBuildsData);
  auto bad = [](LiniTpRecord& r) { r.parameter[2] = -100.0; };
  boxes_.clear();
  EXPECT_EQ(changeMain(bad), -1);
  const std::size_t shownOnce = boxes_.shown().size();
  EXPECT_GE(shownOnce, 1u);
  EXPECT_EQ(changeMain(bad), -1);
  EXPECT_EQ(boxes_.shown().size(), 2 * shownOnce);
  expectAsFresh("after two failed changes");
}

// The library ended and started again (as the program does at every open
// of a data file) takes the pages of the areas it had: a data set read then
// gives what a fresh process gives, both one that reaches fewer of the
// tables than the run before the end and, read next, one that reaches more.
// A start with other limits takes none of them.
TEST_F(KeptLineBuilds, AStartAfterAnEndTakesTheAreasAsNew) {
  const std::string base = kKeptBuildsData;
  std::string fewer = base;
  fewer.erase(fewer.find("LINI SIDE"), fewer.find("LINI EDGE") - fewer.find("LINI SIDE"));
  read(base);
  TERMDLL();
  EXPECT_GT(qx::detail::keptAreaPages().count, 0u);
  ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  EXPECT_EQ(qx::detail::keptAreaPages().count, 0u);
  // The start's run takes the element tables as made: every slot holds the
  // value a run starts with, none what the data set before the end left.
  std::size_t otherSlots = 0;
  qx::forEachElementArray(
      qx::kernelTables().elements,
      [&](const qx::FArray<int32_t>& a, int32_t start) {
        otherSlots += std::size_t(std::count_if(a.data(), a.data() + a.size(), [&](int32_t v) { return v != start; }));
      },
      [&](const qx::FArray<double>& a) {
        otherSlots += std::size_t(std::count_if(a.data(), a.data() + a.size(),
                                                [](double v) { return v != 0.0 || std::signbit(v); }));
      });
  const auto& ipNames = qx::kernelTables().elements.ipName;
  otherSlots += std::size_t(std::count_if(ipNames.data(), ipNames.data() + ipNames.size(),
                                          [](const qx::NameWords& w) { return !(w == qx::NameWords{}); }));
  EXPECT_EQ(otherSlots, 0u);
  read(fewer);
  expectAsFresh("fewer lines after a restart");
  read(base);
  expectAsFresh("every line again");

  TERMDLL();
  qx::LimitRecord other = qxtest::standardLimits(1);
  other.field(2) = 120;  // maxln: other sizes of the line tables
  ASSERT_EQ(INITDLL250(other.fields.data()), 0);
  EXPECT_EQ(qx::detail::keptAreaPages().count, 0u);
  read(base);
  TERMDLL();
  ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  read(base);
  expectAsFresh("after a start with other limits");

  // A start that refuses its limits keeps nothing either.
  TERMDLL();
  EXPECT_GT(qx::detail::keptAreaPages().count, 0u);
  qx::LimitRecord refused = qxtest::standardLimits(1);
  refused.field(3) = 2000000000;  // maxen
  EXPECT_NE(INITDLL250(refused.fields.data()), 0);
  EXPECT_EQ(qx::detail::keptAreaPages().count, 0u);
  ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  read(base);
  expectAsFresh("after a refused start");
}

// Each change of the store against the same change made by a fresh process
// on the data file saved before it: its result, the data file saved after
// it, the messages it showed, the listing and the plot file equal. A refused
// change leaves the store as it was, so that the next change equals the
// fresh one too.
TEST_F(KeptLineBuilds, EachStoreChangeAsAFreshProcessMakesIt) {
  read(kKeptBuildsData);
  const std::vector<StoreChangeStep>& changes = storeChanges();
  int refused = 0;
  for (std::size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE(changes[k].what);
    const std::string stem = (dir_ / ("change" + std::to_string(++steps_))).string();
    ASSERT_EQ(WRITEFILE((stem + ".qxa").c_str()), 0);
    boxes_.clear();
    const int32_t result = changes[k].apply();
    const std::string shown = shownTexts(boxes_);
    refused += result != 0 ? 1 : 0;
    ASSERT_EQ(WRITEFILE((stem + "_kept.qxa").c_str()), 0);
    const KeptBuildsOutputs kept = writeKeptBuildsOutputs(stem + "_kept");
    KeptBuildsOutputs fresh;
    std::string saved;
    ASSERT_NO_FATAL_FAILURE(runFreshCopy(stem, int(k), fresh, &saved));
    EXPECT_EQ(result, fresh.listed);
    EXPECT_EQ(shown, qxtest::fileBytes(stem + "_fresh.msgs"));
    EXPECT_EQ(qxtest::fileBytes(stem + "_kept.qxa"), saved);
    EXPECT_EQ(kept.plotted, fresh.plotted);
    EXPECT_EQ(kept.listing, fresh.listing);
    EXPECT_EQ(kept.plot, fresh.plot);
  }
  // The refusals: the base nothing defines, the failed recalculation, the
  // delete of MAIN.
  EXPECT_EQ(refused, 3);
}

}  // namespace
