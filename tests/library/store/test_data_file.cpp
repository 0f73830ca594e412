// The data file through the exports, as the GUI uses them.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qx420.h"
#include "store/data_file.h"
#include "base/file_save.h"
#include "base/unit_files.h"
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
    "%ATOTCULCL10.\r\n"
    "%ATOTCELSZ0.0       0.0       0.0       0.0       0.0\r\n"
    "%ATOTTXTSZ0.0       0.0       0.0       0.0       0.0\r\n"
    "%ATOTCELKD    1    3    1    2    3\r\n"
    "%ATOTCELKD    2    5    1    2    3    4    6\r\n"
    "%ATOTCELKD    3    5    1    2    3    5    7\r\n"
    "%ATOTCELLB          X    Y    Z    HT   AT   WT   WT        HT   T1   T2\r\n"
    "%ATOTTBLIF    1    0    0    0    4\r\n"
    "%ATOTDIREC                    .000001\r\n"
    "%ATOTLAYF1          0.0            0.0\r\n"
    "%ATOTLAYF2          420.           297.           0.0\r\n"
    "%ATOTLAYTB          0.0            0.0\r\n"
    "%ATOTPAPER          840.           594.\r\n"
    // The prefixes "ライン" and "クロス" in CP932, each padded to 10 bytes.
    "%ATOTIVF    00017033\x83\x89\x83\x43\x83\x93    \x83\x4E\x83\x8D\x83\x58    2.0       1.0       50.\r\n"
    "%GIF AUTH     2QX\r\n"
    "%GIF DLLVR    24.20.0002\r\n"
    "%END\r\n";

// The user that the tests of saving as an ordinary user run as when the tests
// themselves run as root (root may write into any folder and any file).
constexpr uid_t kNobody = 65534;

bool giveUpRoot() {
  return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
         setresuid(kNobody, kNobody, kNobody) == 0;
}

// A folder of its own under the system's temporary folder for the scenarios
// of an ordinary user, with the temporary folder that the library uses there
// (the tests' TMPDIR may lie where that user cannot enter, as in a clone in
// root's home folder); removed with all it holds.
class OrdinaryUserFolder {
 public:
  OrdinaryUserFolder() {
    std::string pattern = std::string(P_tmpdir) + "/datafile-user-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    fs::permissions(path_, fs::perms(0755));
    fs::create_directory(libraryTemporary());
    if (geteuid() == 0 && chown(libraryTemporary().c_str(), kNobody, kNobody) != 0) path_.clear();
  }
  ~OrdinaryUserFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path_, ignored))
      if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms(0755), ignored);
    fs::remove_all(path_, ignored);
  }
  OrdinaryUserFolder(const OrdinaryUserFolder&) = delete;
  OrdinaryUserFolder& operator=(const OrdinaryUserFolder&) = delete;
  // Empty when the folder could not be made.
  const fs::path& path() const { return path_; }
  fs::path libraryTemporary() const { return path_ / "tmp"; }

 private:
  fs::path path_;
};

// Empty when scenarios can run as an ordinary user in the folder; otherwise why not.
std::string ordinaryUserUnavailable(const OrdinaryUserFolder& folder) {
  if (folder.path().empty()) return "no folder of its own under " + std::string(P_tmpdir);
  if (geteuid() != 0) return "";
  const pid_t child = fork();
  if (child == 0) _exit(!giveUpRoot() ? 1 : access(folder.libraryTemporary().c_str(), W_OK | X_OK) != 0 ? 2 : 0);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 1)
    return "the tests run as root, and root cannot become the nobody user here";
  if (WEXITSTATUS(status) != 0) return "the nobody user cannot reach " + folder.path().string();
  return "";
}

// Runs the scenario as an ordinary user: directly when the tests run as one,
// else in a child process that has given up root for the nobody user, with
// the folder's temporary folder for the library's work files. The scenario
// returns what went wrong, empty when nothing did.
void asOrdinaryUser(const OrdinaryUserFolder& folder, const std::function<std::string()>& scenario) {
  if (geteuid() != 0) {
    EXPECT_EQ(scenario(), "");
    return;
  }
  EXPECT_EXIT(
      {
        const bool ordinary = giveUpRoot() && setenv("TMPDIR", folder.libraryTemporary().c_str(), 1) == 0;
        const std::string failure = ordinary ? scenario() : "cannot give up root";
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Hands a file or folder made by root to the user the scenarios run as.
void giveToOrdinaryUser(const fs::path& path) {
  if (geteuid() == 0) {
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
  }
}

// Limits the size of the files this process writes (the writes beyond fail).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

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

// Every data file of the tests saved without a change: each attribute line
// it holds comes back byte for byte (the writer adds the lines a file lacks,
// and the version entry names this library), and the saved file saves
// again as it is.
TEST_F(DataFile, EveryTestDataFileKeepsItsAttributeLinesWhenSaved) {
  const auto lines = [](const std::string& bytes) {
    std::vector<std::string> found;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      found.push_back(line);
    }
    return found;
  };
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(QX_TEST_DATA)) {
    if (entry.path().extension() != ".qxa") continue;
    const std::string source = entry.path().string();
    SCOPED_TRACE(source);
    if (READFILE(source.c_str()) != 0) continue;  // a file of faults the reader refuses
    ++checked;
    const std::string first = path("first.qxa"), second = path("second.qxa");
    ASSERT_EQ(WRITEFILE(first.c_str()), 0);
    const std::vector<std::string> saved = lines(fileBytes(first));
    for (const std::string& line : lines(fileBytes(source))) {
      if (line.empty() || line[0] != '%' || line.compare(0, 4, "%END") == 0 || line.compare(0, 10, "%GIF DLLVR") == 0)
        continue;
      EXPECT_NE(std::find(saved.begin(), saved.end(), line), saved.end()) << line;
    }
    ASSERT_EQ(READFILE(first.c_str()), 0);
    ASSERT_EQ(WRITEFILE(second.c_str()), 0);
    EXPECT_EQ(fileBytes(second), fileBytes(first));
  }
  EXPECT_GE(checked, 20);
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

// A hand-written file of a blank control card and one IP line, without the
// title, output-range and END cards: once its line is deleted, the data set
// is the control card alone, and what is saved of it opens again.
TEST_F(DataFile, ControlCardAloneIsSavedSoThatItOpensAgain) {
  ASSERT_EQ(READFILE(testData("bare_control_ip_line.qxa").c_str()), 0);
  ASSERT_EQ(DELLINITP("CMP  "), 0);
  EXPECT_EQ(storeCards(), std::vector<std::string>{"CONT"});
  const std::string first = path("first.qxa"), second = path("second.qxa");
  ASSERT_EQ(WRITEFILE(first.c_str()), 0);
  EXPECT_EQ(fileBytes(first).substr(0, 33), "CONT\r\nEND\r\nFRMT          4   20\r\n");
  ASSERT_EQ(READFILE(first.c_str()), 0);
  EXPECT_EQ(storeCards(), (std::vector<std::string>{"CONT", "END"}));
  ASSERT_EQ(WRITEFILE(second.c_str()), 0);
  EXPECT_EQ(fileBytes(second), fileBytes(first));
  EXPECT_TRUE(boxes_.shown().empty());
}

// The line by its elements put back as GETLINITP gives it.
int32_t putIndependentLineBackUnchanged(const char* line) {
  LiniTpRecord record{};
  if (GETLINITP(line, reinterpret_cast<char*>(&record)) != 0) return -2;
  return PUTLINITP(line, reinterpret_cast<const char*>(&record));
}

// The line by its IP points put back as GETLIIP gives it.
int32_t putIpLineBackUnchanged(const char* line) {
  std::vector<char> names(5000);
  std::vector<double> x(1000), y(1000), radius(1000), first(1000), second(1000), angles(1000);
  std::vector<int32_t> codes(1000);
  int32_t n = 0;
  if (GETLIIP(line, names.data(), x.data(), y.data(), codes.data(), radius.data(), first.data(), second.data(),
              angles.data(), &n) != 0)
    return -2;
  return PUTLIIP(line, names.data(), x.data(), y.data(), codes.data(), radius.data(), first.data(), second.data(),
                 angles.data(), &n);
}

// Files written by hand without the control card that the library's own
// files begin with. Every line refers to that card and stands after it in
// the store: without it the data set read would calculate, but its line
// could not be put back (the order message) and, once deleted, left nothing
// to save. The card is put in front of the file's cards, so the data set
// behaves like any other afterwards.
TEST_F(DataFile, AFileWithoutAControlCardIsReadWithOneAndBehavesLikeAnyOther) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> cards;  // of the file
    const char* line;
    int32_t (*putBackUnchanged)(const char* line);
  } cases[] = {
      {"a line by its IP points, with a format card and a setting",
       testData("ip_line_without_control_card.qxa"),
       {"LIIP CMP", "LIIP1IP1  0.             0.", "LIIP1IP2  300.           0.", "LIIP2     100.",
        "LIIP1IP3  473.205080757  100."},
       "CMP  ",
       putIpLineBackUnchanged},
      {"a line by its elements and a title card", "",
       {"TITL     1BY HAND", "LINI A    0.             0.             0.",
        "LINI1                                                                 100.",
        "LINI1                                   300.                          50."},
       "A    ",
       putIndependentLineBackUnchanged},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file.empty()) {
      c.file = path("by_hand.qxa");
      std::string bytes;
      for (const std::string& card : c.cards) bytes += card + "\r\n";
      writeBytes(c.file, bytes);
    }
    boxes_.clear();
    ASSERT_EQ(READFILE(c.file.c_str()), 0);
    std::vector<std::string> expected = {"CONT"};
    expected.insert(expected.end(), c.cards.begin(), c.cards.end());
    EXPECT_EQ(storeCards(), expected);
    EXPECT_EQ(c.putBackUnchanged(c.line), 0);
    ASSERT_EQ(DELLINITP(c.line), 0);
    // What is left is the control item: its card and the title card.
    std::vector<std::string> rest;
    for (const std::string& card : expected)
      if (card.starts_with("CONT") || card.starts_with("TITL ")) rest.push_back(card);
    EXPECT_EQ(storeCards(), rest);
    const std::string first = path("first.qxa"), second = path("second.qxa");
    ASSERT_EQ(WRITEFILE(first.c_str()), 0);
    ASSERT_EQ(READFILE(first.c_str()), 0);
    ASSERT_EQ(WRITEFILE(second.c_str()), 0);
    EXPECT_EQ(fileBytes(second), fileBytes(first));
    EXPECT_TRUE(boxes_.shown().empty());
  }
  // A file of one card is still no data set, whichever card it is.
  const std::string file = path("one_card.qxa");
  writeBytes(file, "LIIP CMP\r\n");
  EXPECT_EQ(READFILE(file.c_str()), -1);
  EXPECT_TRUE(boxes_.shown().empty());
}

// The cards of a file as lines ended by CR LF.
std::string cardLines(const std::vector<std::string>& cards) {
  std::string bytes;
  for (const std::string& card : cards) bytes += card + "\r\n";
  return bytes;
}

// The tags of the cards before the END card.
std::vector<std::string> tagsBeforeEnd(const std::vector<std::string>& cards) {
  std::vector<std::string> tags;
  for (const std::string& card : cards) {
    if (card == "END") break;
    tags.push_back(card.substr(0, 5));
  }
  return tags;
}

const std::string kLineA = "LINI A    0.             0.";
const std::string kLineAEnd = "LINI1     200.           0.";
const std::string kCrossK50 = "CSET K50     21               A";
const std::string kCrossK50Points = "CSET1                 50.           -10.            50.            30.";

// A file whose control card stands after a line that a cross, a station line
// or an output list uses: every line refers to the control card and must
// stand after it, so that the line can be put back without the order
// message. The control item (the card and its title cards) of such a file is
// read in front of its other cards, which keep their order; the data set
// then behaves like one that begins with it.
TEST_F(DataFile, AControlCardAfterLinesThatOthersUseIsReadInFrontOfThem) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;   // of the file
    std::vector<std::string> stored;  // as the store holds them
    const char* line;
    int32_t (*putBackUnchanged)(const char* line);
  } cases[] = {
      {"a line that a cross uses",
       {kLineA, kLineAEnd, kCrossK50, kCrossK50Points, "CONT", "END"},
       {"CONT", kLineA, kLineAEnd, kCrossK50, kCrossK50Points, "END"},
       "A    ",
       putIndependentLineBackUnchanged},
      {"a line by its IP points with its stations, and the title card of the control item",
       {"LIIP CMP", "LIIP1IP1  0.             0.", "LIIP1IP2  300.           0.", "LIIP1IP3  473.205080757  100.",
        "STAL CMP      0    0        0.  100", "CONT", "TITL     1LATE", "LPRT CMP", "END"},
       {"CONT", "TITL     1LATE", "LIIP CMP", "LIIP1IP1  0.             0.", "LIIP1IP2  300.           0.",
        "LIIP1IP3  473.205080757  100.", "STAL CMP      0    0        0.  100", "LPRT CMP", "END"},
       "CMP  ",
       putIpLineBackUnchanged},
      // An output list before the control card refers to no control card:
      // the cards keep their order, as the library's own files may hold them.
      {"an output list before the control card and the line after it",
       {"LPRT", "CONT", kLineA, kLineAEnd, kCrossK50, kCrossK50Points, "END"},
       {"LPRT", "CONT", kLineA, kLineAEnd, kCrossK50, kCrossK50Points, "END"},
       "A    ",
       putIndependentLineBackUnchanged},
      // Cards after the END card are no part of the data set: a control card
      // among them is not taken, and the data set gets a blank one.
      {"a control card after the end card",
       {kLineA, kLineAEnd, kCrossK50, kCrossK50Points, "END", "CONT"},
       {"CONT", kLineA, kLineAEnd, kCrossK50, kCrossK50Points, "END", "CONT"},
       "A    ",
       putIndependentLineBackUnchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = path("late_control_card.qxa");
    writeBytes(file, cardLines(c.cards));
    boxes_.clear();
    ASSERT_EQ(READFILE(file.c_str()), 0);
    EXPECT_EQ(storeCards(), c.stored);
    EXPECT_EQ(c.putBackUnchanged(c.line), 0);
    // The line is written as the library writes its cards, in its place; a
    // change copies the data set up to its END card.
    EXPECT_EQ(tagsBeforeEnd(storeCards()), tagsBeforeEnd(c.stored));
    const std::string first = path("first.qxa"), second = path("second.qxa");
    ASSERT_EQ(WRITEFILE(first.c_str()), 0);
    ASSERT_EQ(READFILE(first.c_str()), 0);
    EXPECT_EQ(tagsBeforeEnd(storeCards()), tagsBeforeEnd(c.stored));
    ASSERT_EQ(WRITEFILE(second.c_str()), 0);
    EXPECT_EQ(fileBytes(second), fileBytes(first));
    EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().utf8();
  }
}

// Reading may put a control card in front of the file's cards, its own or a
// blank one: the card numbers of the input messages and of the card echo in
// the listing still count the file's own cards, and a card that reading
// added is not echoed.
TEST_F(DataFile, CardNumbersCountTheFilesOwnCards) {
  const std::string lineEnd = "LINI1                                                                 100.";
  const std::string line = "LINI L1   0.             0.";
  struct Refused {
    const char* what;
    std::vector<std::string> cards;
    std::vector<std::string> messages;
  } refused[] = {
      {"without a control card", {line, lineEnd, "ZZZZ"}, {"認識できないカードがあります。カード番号 :    3"}},
      {"with a control card after the line", {line, lineEnd, "ZZZZ", "CONT"}, {"認識できないカードがあります。カード番号 :    3"}},
      {"with a control card after the line and an unknown card after it",
       {line, lineEnd, "CONT", "ZZZZ"},
       {"認識できないカードがあります。カード番号 :    4"}},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.what);
    const std::string file = path("unknown_card.qxa");
    writeBytes(file, cardLines(c.cards));
    boxes_.clear();
    EXPECT_EQ(READFILE(file.c_str()), -1);
    std::vector<std::string> shown;
    for (const auto& box : boxes_.shown()) shown.push_back(box.utf8());
    EXPECT_EQ(shown, c.messages);
  }

  // The echo line of a card: (' ',13X,A4,2X,A80,I10).
  const auto echo = [](const std::string& card, int number) {
    const std::string n = std::to_string(number);
    return std::string(20, ' ') + card + std::string(80 - card.size(), ' ') + std::string(10 - n.size(), ' ') + n;
  };
  struct Read {
    const char* what;
    std::vector<std::string> cards;
    std::vector<std::string> echoed;  // in the order of the listing
  } read[] = {
      {"without a control card", {line, lineEnd, "END"}, {echo(line, 1), echo(lineEnd, 2), echo("END", 3)}},
      {"with a control card after the line",
       {line, lineEnd, "CONT", "TITL     1LATE", "END"},
       {echo("CONT", 3), echo("TITL     1LATE", 4), echo(line, 1), echo(lineEnd, 2), echo("END", 5)}},
  };
  for (const Read& c : read) {
    SCOPED_TRACE(c.what);
    const std::string file = path("echoed.qxa"), listed = path("echoed.lst");
    writeBytes(file, cardLines(c.cards));
    ASSERT_EQ(READFILE(file.c_str()), 0);
    int32_t rows = 0, every = 0;
    ASSERT_EQ(WRITEFILELIST(listed.c_str(), &rows, &every), 0);
    std::vector<std::string> echoed;
    std::istringstream listing(fileBytes(listed));
    for (std::string text; std::getline(listing, text);) {
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (text.size() == 110 && text.starts_with(std::string(20, ' '))) echoed.push_back(text);
    }
    EXPECT_EQ(echoed, c.echoed);
  }
}

// Another hand's change of the listing as the list run that wrote it ends,
// before the listing is copied (a box of the run may be open then): the
// stand-in runs the calculation once and applies the change after it.
void (*listingChangeAfterRun)(const std::string& file) = nullptr;
int32_t runThenChangeListing(int32_t newUnit, int32_t oldUnit) {
  qx::areas().store.calculationStandIn = nullptr;
  int32_t result = 0;
  qx::drecalc(newUnit, oldUnit, result);
  listingChangeAfterRun(qx::unitPath(46));
  return result;
}

// The outputs that copy a work file of the library (the save copies the store
// generation in use, the listing copy the listing of its run) copy what the
// library wrote there, never what another hand has made of the file since:
// with no change between two outputs, both are the same bytes.
TEST_F(DataFile, OutputsNeverCopyAWorkFileChangedByAnotherHand) {
  struct Output {
    const char* what;
    int32_t (*workUnit)();
    int32_t (*write)(const char* path);
    bool changedAfterRun;  // the listing changed as its run ends, not before the output
  } outputs[] = {
      {"data file", [] { return qx::areas().store.currentUnit; }, [](const char* file) { return WRITEFILE(file); },
       false},
      {"listing copy", [] { return int32_t(46); }, [](const char* file) {
         int32_t rows = 0, n = 0;
         return WRITEFILELIST(file, &rows, &n);
       }, false},
      {"listing copy, listing changed after its run", [] { return int32_t(46); }, [](const char* file) {
         int32_t rows = 0, n = 0;
         return WRITEFILELIST(file, &rows, &n);
       }, true},
  };
  struct Tampering {
    const char* what;
    void (*apply)(const std::string& file);
  } tamperings[] = {
      {"grown", [](const std::string& file) { std::ofstream(file, std::ios::binary | std::ios::app) << "LINI X\r\n"; }},
      {"overwritten",
       [](const std::string& file) {
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f << "CPRT\r\n";
       }},
      {"cut short", [](const std::string& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
  };
  for (const Output& output : outputs) {
    for (const Tampering& tampering : tamperings) {
      SCOPED_TRACE(std::string(output.what) + ", work file " + tampering.what);
      ASSERT_EQ(READFILE(testData("ip_fitting_road.qxa").c_str()), 0);
      const std::string first = path("first.out"), second = path("second.out");
      ASSERT_EQ(output.write(first.c_str()), 0);
      if (output.changedAfterRun) {
        listingChangeAfterRun = tampering.apply;
        qx::areas().store.calculationStandIn = &runThenChangeListing;
      } else {
        tampering.apply(qx::unitPath(output.workUnit()));
      }
      ASSERT_EQ(output.write(second.c_str()), 0);
      EXPECT_EQ(fileBytes(second), fileBytes(first));
      // The data set itself is as it was.
      ASSERT_EQ(WRITEFILE(second.c_str()), 0);
      ASSERT_EQ(READFILE(second.c_str()), 0);
    }
  }
  EXPECT_TRUE(boxes_.shown().empty());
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
  int32_t result = 0;
  {
    const FileSizeLimit limit(100);
    result = WRITEFILE(file.c_str());
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(fileBytes(file), "OLD CONTENT\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "ファイルに書き込めません。");
}

// A data set written into the private temporary folder is a work file (an
// undo step's, read at once and removed): saved whole without waiting for
// the disk, and still refused with the old file kept when the writes fail.
// A save anywhere else waits for the disk; so does a name that only passes
// through the temporary folder's name on its way elsewhere.
TEST_F(DataFile, AWorkFileInTheTemporaryFolderIsSavedWithoutWaitingForTheDisk) {
  const std::string work = qx::temporaryFolder() + "step-" + std::to_string(getpid()) + ".qxa";
  ASSERT_FALSE(qx::temporaryFolder().empty());
  const struct {
    std::string target;
    bool handedOver, waits;
  } cases[] = {
      {path("saved.qxa"), false, true},
      {work, false, false},
      {path("handed.qxa"), true, false},
      {qx::temporaryFolder() + "../" + dir_.filename().string() + "/beside.qxa", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    qx::FileSave save;
    ASSERT_TRUE(save.open(7, c.target, 80));
    if (c.handedOver) save.handOver();
    EXPECT_EQ(save.waitsForDisk(), c.waits);
    save.abandon();
  }
  ASSERT_EQ(READFILE(testData("small.qxa").c_str()), 0);
  ASSERT_EQ(WRITEFILE(path("saved.qxa").c_str()), 0);
  int32_t keep = 1;
  ASSERT_EQ(WRITEFILEEX(work.c_str(), &keep), 0);
  EXPECT_EQ(fileBytes(work), fileBytes(path("saved.qxa")));
  ASSERT_EQ(READFILE(work.c_str()), 0);
  // The writes fail (the file size limit): refused, the old bytes kept.
  writeBytes(work, "OLD CONTENT\r\n");
  int32_t result = 0;
  {
    const FileSizeLimit limit(100);
    result = WRITEFILEEX(work.c_str(), &keep);
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(fileBytes(work), "OLD CONTENT\r\n");
  fs::remove(work);
}

// Saving as an ordinary user: beside the target where the folder allows a new
// file, in place where it does not. A save whose writes fail (the file size
// limit) leaves the old bytes in either case, also an old file longer than
// the limit, and nothing else in the folder.
TEST_F(DataFile, SavingAsAUserBesideTheTargetOrInPlace) {
  const OrdinaryUserFolder user;
  if (const std::string reason = ordinaryUserUnavailable(user); !reason.empty()) GTEST_SKIP() << reason;
  ASSERT_EQ(READFILE(testData("small.qxa").c_str()), 0);
  const std::string shortFile = "OLD CONTENT\r\n";
  const std::string longFile = std::string(2315, 'O') + "\r\n";
  struct Case {
    const char* what;
    bool folderWritable;
    bool writesFail;
    const std::string& old;
  } cases[] = {
      {"writable folder", true, false, shortFile},
      {"read-only folder", false, false, shortFile},
      {"writable folder, writes fail", true, true, shortFile},
      {"read-only folder, writes fail", false, true, shortFile},
      {"read-only folder, writes fail, an old file longer than the limit", false, true, longFile},
  };
  for (const Case& c : cases) {
    const std::string& old = c.old;
    SCOPED_TRACE(c.what);
    const fs::path folder = user.path() / "user";
    fs::create_directory(folder);
    const std::string file = (folder / "data.qxa").string();
    writeBytes(file, old);
    giveToOrdinaryUser(folder);
    giveToOrdinaryUser(file);
    fs::permissions(folder, c.folderWritable ? fs::perms(0755) : fs::perms(0555));
    asOrdinaryUser(user, [&]() -> std::string {
      boxes_.clear();
      int32_t result = 0;
      {
        const FileSizeLimit limit(c.writesFail ? 100 : RLIM_INFINITY);
        result = WRITEFILE(file.c_str());
      }
      const std::string expected = c.writesFail ? old : kSmallWritten;
      if (result != (c.writesFail ? -1 : 0)) return "result " + std::to_string(result);
      if (fileBytes(file) != expected) return "file holds:\n" + fileBytes(file);
      const auto entries = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
      if (entries != 1) return std::to_string(entries) + " files in the folder";
      if (c.writesFail && (boxes_.shown().empty() || boxes_.shown().back().utf8() != "ファイルに書き込めません。"))
        return "no write failure box";
      return "";
    });
    fs::permissions(folder, fs::perms(0755));
    fs::remove_all(folder);
  }
}

// A file the user may not write is not replaced; the box names the file as
// the caller gave it, not a temporary file beside it.
TEST_F(DataFile, ReadOnlyFileIsNotSavedAndTheBoxNamesIt) {
  const OrdinaryUserFolder user;
  if (const std::string reason = ordinaryUserUnavailable(user); !reason.empty()) GTEST_SKIP() << reason;
  ASSERT_EQ(READFILE(testData("small.qxa").c_str()), 0);
  const fs::path folder = user.path() / "user";
  fs::create_directory(folder);
  const std::string file = (folder / "kept.qxa").string();
  writeBytes(file, "OLD CONTENT\r\n");
  giveToOrdinaryUser(folder);
  giveToOrdinaryUser(file);
  fs::permissions(file, fs::perms(0444));
  asOrdinaryUser(user, [&]() -> std::string {
    boxes_.clear();
    if (WRITEFILE(file.c_str()) != -1) return "saved";
    if (fileBytes(file) != "OLD CONTENT\r\n") return "file changed";
    const std::vector<std::string> expected = {"ファイル " + file + " が開けません。ErrorCode: 13",
                                               "ファイルが開けません。"};
    std::vector<std::string> shown;
    for (const auto& box : boxes_.shown()) shown.push_back(box.utf8());
    if (shown != expected) {
      std::string all = "boxes:";
      for (const std::string& text : shown) all += "\n" + text;
      return all;
    }
    if (std::distance(fs::directory_iterator(folder), fs::directory_iterator()) != 1) return "files left beside it";
    return "";
  });
}

TEST_F(DataFile, EmptyStoreIsNotSaved) {
  // The generation emptied by the library's own unit (a file emptied by
  // another hand is written again from the cards in memory).
  const int32_t current = qx::areas().store.currentUnit;
  ASSERT_EQ(qx::IW_REWIND(current), 0);
  ASSERT_EQ(qx::IW_ENDFILE(current), 0);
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
