#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <vector>

#include "qx420.h"
#include "base/cp932.h"
#include "base/file_save.h"
#include "store/store_fixture.h"
#include "base/fixcol.h"
#include "base/unit_files.h"
#include "support/file_bytes.h"
#include "support/message_recorder.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kPlain = 0;

using qxtest::fileBytes;
using qxtest::writeBytes;

class UnitFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
           ("units-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    for (int32_t unit = 1; unit <= 99; ++unit) {
      if (!qx::unitPath(unit).empty()) qx::IW_CLOSE(unit, 0);
    }
    fs::remove_all(dir_);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
  qxtest::MessageRecorder boxes_;
};

TEST_F(UnitFiles, WritesTrimmedRecordsWithCrLfAndReadsThemBlankPadded) {
  const std::string file = path("card.txt");
  ASSERT_EQ(qx::IWF_OPEN(1, file, kPlain, 80), 0);
  EXPECT_EQ(qx::IWF_WRITE(1, "ABC" + std::string(77, ' ')), 0);
  EXPECT_EQ(qx::IWF_WRITE(1, std::string(80, ' ')), 0);  // all blank: an empty line
  ASSERT_EQ(qx::IW_REWIND(1), 0);
  EXPECT_EQ(fileBytes(file), "ABC\r\n\r\n");
  std::string record;
  EXPECT_EQ(qx::IWF_READ(1, record), 0);
  EXPECT_EQ(record, "ABC" + std::string(77, ' '));
  EXPECT_EQ(qx::IWF_READ(1, record), 0);
  EXPECT_EQ(record, std::string(80, ' '));
  EXPECT_EQ(qx::IWF_READ(1, record), -1);  // end of file
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(UnitFiles, ReadAcceptsEveryLineEndAndFlagsAnUnendedLastLine) {
  const std::string file = path("ends.txt");
  writeBytes(file, "A\r\nB\rC\nD\r\n\r\nE");
  ASSERT_EQ(qx::IWF_OPEN(2, file, kPlain, 4), 0);
  struct Expect {
    const char* record;
    int32_t result;
  } expected[] = {{"A   ", 0}, {"B   ", 0}, {"C   ", 0}, {"D   ", 0}, {"    ", 0}, {"E   ", -1}};
  std::string record;
  for (const Expect& e : expected) {
    EXPECT_EQ(qx::IWF_READ(2, record), e.result) << e.record;
    EXPECT_EQ(record, e.record);
  }
}

TEST_F(UnitFiles, LongLineEndsAfter260BytesAndItsRestIsTheNextRecord) {
  std::string line;
  for (int i = 0; i < 300; ++i) line.push_back(char('A' + i % 26));
  const std::string file = path("long.txt");
  writeBytes(file, line + "\r\n");
  ASSERT_EQ(qx::IWF_OPEN(3, file, kPlain, 80), 0);
  std::string record;
  EXPECT_EQ(qx::IWF_READ(3, record), 0);
  EXPECT_EQ(record, line.substr(0, 80));
  EXPECT_EQ(qx::IWF_READ(3, record), 0);
  EXPECT_EQ(record, line.substr(260) + std::string(40, ' '));
}

TEST_F(UnitFiles, RewriteFromTheStartCutsTheOldTailAtRewindAndClose) {
  const std::string file = path("cut.txt");
  ASSERT_EQ(qx::IWF_OPEN(4, file, kPlain, 80), 0);
  for (int i = 0; i < 10; ++i) qx::IWF_WRITE(4, "RECORD" + std::to_string(i));
  qx::IW_REWIND(4);
  for (int i = 0; i < 3; ++i) qx::IWF_WRITE(4, "NEW" + std::to_string(i));
  qx::IW_REWIND(4);
  EXPECT_EQ(fileBytes(file), "NEW0\r\nNEW1\r\nNEW2\r\n");
  // Reading does not cut; a write after reading does, at close.
  std::string record;
  qx::IWF_READ(4, record);
  qx::IWF_WRITE(4, "LAST");
  EXPECT_EQ(qx::IW_CLOSE(4, 0), 0);
  EXPECT_EQ(fileBytes(file), "NEW0\r\nLAST\r\n");
}

// The content state tells a changed file from an unchanged one: every write
// renews the stamp, a cut changes the size only, a reopened file has a stamp
// not seen before.
TEST_F(UnitFiles, ContentStateTellsWritesAndCutsApart) {
  const std::string file = path("state.txt");
  ASSERT_EQ(qx::IWF_OPEN(4, file, kPlain, 80), 0);
  const qx::UnitContentState opened = qx::unitContentState(4);
  EXPECT_NE(opened.stamp, 0u);
  EXPECT_EQ(opened.size, 0);
  for (int i = 0; i < 3; ++i) qx::IWF_WRITE(4, "RECORD" + std::to_string(i));
  const qx::UnitContentState written = qx::unitContentState(4);
  EXPECT_NE(written.stamp, opened.stamp);
  EXPECT_EQ(written.size, 3 * 9);  // buffered writes count
  EXPECT_EQ(written.position, written.size);
  qx::IW_REWIND(4);
  std::string record;
  qx::IWF_READ(4, record);
  const qx::UnitContentState read = qx::unitContentState(4);
  EXPECT_EQ(read.stamp, written.stamp);
  EXPECT_EQ(read.size, written.size);
  qx::IW_REWIND(4);
  qx::IWF_WRITE(4, "NEW");
  const qx::UnitContentState rewritten = qx::unitContentState(4);
  EXPECT_NE(rewritten.stamp, written.stamp);
  EXPECT_EQ(rewritten.size, written.size);  // the old tail is still there
  EXPECT_EQ(rewritten.position, 5);
  qx::IW_ENDFILE(4);
  const qx::UnitContentState cut = qx::unitContentState(4);
  EXPECT_EQ(cut.stamp, rewritten.stamp);
  EXPECT_EQ(cut.size, 5);
  qx::IW_CLOSE(4, 0);
  EXPECT_EQ(qx::unitContentState(4).stamp, 0u);
  ASSERT_EQ(qx::IWF_OPEN(4, file, kPlain, 80), 0);
  const qx::UnitContentState reopened = qx::unitContentState(4);
  EXPECT_GT(reopened.stamp, cut.stamp);
  EXPECT_EQ(reopened.size, 5);
}

// Records of a file of several pages for the rewrites below: record k is
// "RECORD k" and a filler, so that a file of them crosses many page and
// buffer boundaries.
std::vector<std::string> pagesOfRecords(int count) {
  std::vector<std::string> records;
  for (int k = 0; k < count; ++k) records.push_back("RECORD " + std::to_string(k) + std::string(40 + k % 17, '.'));
  return records;
}

// What a text unit of record length 144 makes of the records.
std::string fileOf(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& r : records) bytes += r + "\r\n";
  return bytes;
}

// Writes the records over the unit's file from its start and ends the file there.
int32_t rewriteRecords(int32_t unit, const std::vector<std::string>& records) {
  int32_t result = qx::IW_REWIND(unit);
  for (const std::string& r : records)
    if (qx::IWF_WRITE(unit, r) != 0) result = -1;
  if (qx::IW_ENDFILE(unit) != 0) result = -1;
  return qx::IW_REWIND(unit) == 0 ? result : -1;
}

// A rewrite from the start leaves the file with the new records only,
// whatever it held: the same bytes, a record changed in the first or last
// page or in the middle, a longer record that moves the rest, fewer records
// (the file is cut), more records, none. Each is written after the base
// file and the base file after it again.
TEST_F(UnitFiles, ARewriteLeavesExactlyTheNewRecords) {
  const std::vector<std::string> base = pagesOfRecords(2500);  // about 130 KB
  auto changed = [&](std::initializer_list<std::pair<int, std::string>> edits) {
    std::vector<std::string> records = base;
    for (const auto& [at, text] : edits) records[std::size_t(at)] = text;
    return records;
  };
  struct Rewrite {
    const char* what;
    std::vector<std::string> records;
  };
  const Rewrite rewrites[] = {
      {"the same records", base},
      {"one record in the middle", changed({{1250, "RECORD 1250 CHANGED" + std::string(27, '.')}})},
      {"one byte inside a record", changed({{1250, std::string(base[1250]).replace(30, 1, "X")}})},
      {"the first and the last record", changed({{0, "FIRST"}, {2499, "LAST"}})},
      {"a longer record moving the rest", changed({{700, base[700] + "MORE"}})},
      {"fewer records", std::vector<std::string>(base.begin(), base.begin() + 1800)},
      {"a record less at the end", std::vector<std::string>(base.begin(), base.end() - 1)},
      {"more records", pagesOfRecords(3000)},
      {"no record", {}},
  };
  const std::string file = path("rewrite.txt");
  ASSERT_EQ(qx::IWF_OPEN(4, file, kPlain, 144), 0);
  ASSERT_EQ(rewriteRecords(4, base), 0);
  for (const Rewrite& r : rewrites) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(rewriteRecords(4, r.records), 0);
    EXPECT_EQ(fileBytes(file), fileOf(r.records));
    // Read back through the unit as well.
    std::string record;
    int count = 0;
    while (qx::IWF_READ(4, record) == 0) ++count;
    EXPECT_EQ(count, int(r.records.size()));
    ASSERT_EQ(rewriteRecords(4, base), 0);
    EXPECT_EQ(fileBytes(file), fileOf(base));
  }
  EXPECT_EQ(qx::IW_CLOSE(4, 0), 0);
  EXPECT_EQ(fileBytes(file), fileOf(base));
}

// A rewrite of the bytes the file holds makes no system write, one record
// changed in place makes one; a write that fails is reported, and the next
// rewrite writes the file whole again.
TEST_F(UnitFiles, ARewriteWritesOnlyWhatDiffersAndReportsAFailedWrite) {
  const std::vector<std::string> base = pagesOfRecords(2500);
  std::vector<std::string> edited = base;
  edited[1250].replace(0, 6, "CHANGE");  // the length as before: the records after it stay where they are
  const std::string file = path("writes.txt");
  ASSERT_EQ(qx::IWF_OPEN(4, file, kPlain, 144), 0);
  ASSERT_EQ(rewriteRecords(4, base), 0);

  qx::failUnitTransfers(1, 0);
  EXPECT_EQ(rewriteRecords(4, base), 0);
  EXPECT_TRUE(qx::unitFailurePending());  // no write was made
  qx::failUnitTransfers(2, 0);
  EXPECT_EQ(rewriteRecords(4, edited), 0);
  EXPECT_TRUE(qx::unitFailurePending());  // one write
  qx::failUnitTransfers(0, 0);
  EXPECT_EQ(fileBytes(file), fileOf(edited));

  qx::failUnitTransfers(1, 0);
  EXPECT_EQ(rewriteRecords(4, base), -1);
  EXPECT_FALSE(qx::unitFailurePending());
  EXPECT_TRUE(qx::unitWriteFailed(4));
  EXPECT_NE(fileBytes(file), fileOf(base));
  EXPECT_EQ(rewriteRecords(4, base), 0);
  EXPECT_EQ(fileBytes(file), fileOf(base));
  EXPECT_EQ(qx::IW_CLOSE(4, 0), 0);
  EXPECT_EQ(fileBytes(file), fileOf(base));
}

// A file that another hand changed, cut, lengthened, wrote anew or removed
// since the unit last wrote it holds exactly what the next rewrite writes,
// also when the unit writes the very bytes it wrote before.
TEST_F(UnitFiles, AFileChangedBehindTheUnitsBackIsWrittenWhole) {
  const std::vector<std::string> base = pagesOfRecords(2500);
  const std::string bytes = fileOf(base);
  struct Tampering {
    const char* what;
    std::function<void(const std::string&)> apply;
  };
  const Tampering tamperings[] = {
      {"bytes overwritten in place",
       [&](const std::string& file) {
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(std::streamoff(bytes.size() / 2));
         f << "XXXXXXXX";
       }},
      {"cut short", [&](const std::string& file) { fs::resize_file(file, bytes.size() / 3); }},
      {"lengthened", [&](const std::string& file) { std::ofstream(file, std::ios::binary | std::ios::app) << "TAIL\r\n"; }},
      {"written anew", [&](const std::string& file) { writeBytes(file, std::string(bytes.size(), 'Z')); }},
      {"emptied", [&](const std::string& file) { writeBytes(file, ""); }},
      {"removed", [&](const std::string& file) { fs::remove(file); }},
  };
  for (const Tampering& t : tamperings) {
    SCOPED_TRACE(t.what);
    const std::string file = path("tampered.txt");
    ASSERT_EQ(qx::IWF_OPEN(4, file, kPlain, 144), 0);
    ASSERT_EQ(rewriteRecords(4, base), 0);
    ASSERT_EQ(rewriteRecords(4, base), 0);  // the bytes are known now
    t.apply(file);
    ASSERT_EQ(rewriteRecords(4, base), 0);
    // What the unit reads back is what it wrote.
    std::string read;
    std::string record;
    while (qx::IWF_READ(4, record) == 0) read += std::string(qx::fixcol::trimRight(record)) + "\r\n";
    EXPECT_EQ(read, bytes);
    if (fs::exists(file)) {
      EXPECT_EQ(fileBytes(file), bytes);
    }
    EXPECT_EQ(qx::IW_CLOSE(4, 0), 0);
    fs::remove(file);
  }
}

// Every box that names a file shows the name as the user typed it: in CP932
// where it has a CP932 form, else escaped, never as bytes of UTF-8.
TEST_F(UnitFiles, BoxesShowAFileNameInCp932OrEscaped) {
  struct Name {
    const char* what;
    std::string name;   // as the file system holds it
    std::string shown;  // CP932 bytes
  } names[] = {
      {"Japanese", "日本語フォルダ・データ.qxa", qx::cp932("日本語フォルダ・データ.qxa")},
      {"without a CP932 form or not UTF-8", "caf\xC3\xA9\xFF\xF0\x9F\x98\x80\x01.qxa",
       "caf\\u00E9\\xFF\\U0001F600\\x01.qxa"},
  };
  struct Site {
    const char* what;
    const char* message;  // the box's text around the name
    std::function<void(const std::string&)> fail;
  } sites[] = {
      {"a unit's open", "ファイル %s が開けません。ErrorCode: 2",
       [](const std::string& missing) { EXPECT_EQ(qx::IWF_OPEN(7, missing, kPlain, 80), -1); }},
      {"a save's open", "ファイル %s が開けません。ErrorCode: 2",
       [](const std::string& missing) {
         qx::FileSave save;
         EXPECT_FALSE(save.open(7, missing, 80));
       }},
      {"a unit's delete", "ファイル %s は消去できませんでした",
       [](const std::string& missing) {
         ASSERT_EQ(qx::IWF_OPEN(7, missing, kPlain, 80), 0);
         fs::remove(missing);
         EXPECT_EQ(qx::IW_CLOSE(7, 1), -1);
       }},
  };
  for (const Site& site : sites) {
    for (const Name& n : names) {
      SCOPED_TRACE(std::string(site.what) + ", " + n.what);
      boxes_.clear();
      // The delete fails for a file removed after the open; the opens for a
      // file in a folder that does not exist.
      const bool opened = std::string(site.what) == "a unit's delete";
      const std::string folder = opened ? dir_.string() + "/" : dir_.string() + "/none/";
      site.fail(folder + n.name);
      const std::string message = site.message;
      const std::size_t place = message.find("%s");
      ASSERT_EQ(boxes_.shown().size(), 1u);
      EXPECT_EQ(boxes_.shown()[0].title, "FIO");
      EXPECT_EQ(boxes_.shown()[0].text,
                qx::cp932(message.substr(0, place)) + folder + n.shown + qx::cp932(message.substr(place + 2)));
    }
  }
}

TEST_F(UnitFiles, AppendOpensAtTheEnd) {
  const std::string file = path("append.txt");
  writeBytes(file, "OLD\r\n");
  ASSERT_EQ(qx::IWF_OPEN(5, file, qx::kUnitAppend, 80), 0);
  qx::IWF_WRITE(5, "NEW");
  qx::IW_CLOSE(5, 0);
  EXPECT_EQ(fileBytes(file), "OLD\r\nNEW\r\n");
}

TEST_F(UnitFiles, GeneratedNameIsAQXaFileInThePrivateFolderAndDeleteRemovesIt) {
  const std::string folder = qx::temporaryFolder();
  ASSERT_FALSE(folder.empty());
  struct stat info {};
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_NE(folder.find("/quimblex-" + std::to_string(::getuid()) + "/"), std::string::npos);

  ASSERT_EQ(qx::IWF_OPEN(11, "LINER.11", 0x81, 144), 0);
  const std::string generated = qx::unitPath(11);
  EXPECT_EQ(generated.rfind(folder + "QXa", 0), 0u) << generated;
  EXPECT_TRUE(fs::exists(generated));
  EXPECT_FALSE(fs::exists(folder + "LINER.11"));
  EXPECT_FALSE(fs::exists("LINER.11"));
  EXPECT_EQ(qx::IW_CLOSE(11, 1), 0);
  EXPECT_FALSE(fs::exists(generated));
  EXPECT_EQ(qx::IW_COUNTOPEN(), 0);
}

TEST_F(UnitFiles, ExclusiveOpenRefusesASecondOpenSilentlyWhenAsked) {
  const std::string name = "excl" + std::to_string(::getpid()) + ".TMP";
  ASSERT_EQ(qx::IWF_OPEN(46, name, 0x86, 144), 0);
  // A second open file description conflicts like a second process would.
  EXPECT_EQ(qx::IWF_OPEN(47, name, 0x86, 144), -1);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].title, "FIO");
  EXPECT_EQ(boxes_.shown()[0].utf8().rfind("ファイル " + qx::temporaryFolder() + name + " が開けません。", 0), 0u);
  EXPECT_EQ(qx::IWF_OPEN(47, name, 0x8E, 144), -1);
  EXPECT_EQ(boxes_.shown().size(), 1u);  // silent
  const std::string file = qx::unitPath(46);
  qx::IW_CLOSE(46, 1);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(UnitFiles, FixedNameInTheTemporaryFolderIsNeverFollowedThroughALink) {
  const std::string target = path("victim.txt");
  writeBytes(target, "KEEP");
  const std::string link = qx::temporaryFolder() + "link" + std::to_string(::getpid()) + ".TMP";
  fs::create_symlink(target, link);
  EXPECT_EQ(qx::IWF_OPEN(6, fs::path(link).filename().string(), 0x0A, 80), -1);
  EXPECT_EQ(fileBytes(target), "KEEP");
  fs::remove(link);
}

TEST_F(UnitFiles, TwentyFilesAtOnceAndUnitChecks) {
  for (int32_t unit = 1; unit <= 20; ++unit) ASSERT_EQ(qx::IWF_OPEN(unit, "", 0x81, 80), 0) << unit;
  EXPECT_EQ(qx::IW_COUNTOPEN(), 20);
  EXPECT_EQ(qx::IWF_OPEN(21, "", 0x81, 80), -1);
  EXPECT_EQ(qx::IWF_OPEN(1, "", 0x81, 80), -1);
  EXPECT_EQ(qx::IW_REWIND(22), -1);
  EXPECT_EQ(qx::IW_REWIND(0), -1);    // out of range: no box
  EXPECT_EQ(qx::IWF_OPEN(100, "", 0x81, 80), -1);
  const char* texts[] = {"同時に開くファイルが多すぎます", "ユニット 1 は既に開かれています",
                         "ユニット 22 は開かれていません"};
  ASSERT_EQ(boxes_.shown().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(boxes_.shown()[std::size_t(i)].utf8(), texts[i]);
    EXPECT_EQ(boxes_.shown()[std::size_t(i)].title, "FIO");
  }
  const std::string folder = qx::temporaryFolder();
  std::vector<std::string> paths;
  for (int32_t unit = 1; unit <= 20; ++unit) paths.push_back(qx::unitPath(unit));
  for (int32_t unit = 1; unit <= 20; ++unit) qx::IW_CLOSE(unit, 1);
  for (const std::string& p : paths) EXPECT_FALSE(fs::exists(p));
}

TEST_F(UnitFiles, BinaryTransfersSequentialAndDirect) {
  ASSERT_EQ(qx::IWF_OPEN(24, "", 0x41, 16), 0);
  double values[4] = {1.5, 2.5, 3.5, 4.5};
  int32_t counts[2] = {7, 9};
  // Record 2: elements 3..4 of the reals; record 1: both integers and elements 1..1.
  EXPECT_EQ(qx::IWD_WRITE(24, 2, {{8, values, 3, 4}, {0, nullptr, 0, 0}}), 0);
  EXPECT_EQ(qx::IWD_WRITE(24, 1, {{4, counts, 1, 2}, {8, values, 1, 1}}), 0);
  double back[2] = {};
  int32_t backCounts[2] = {};
  EXPECT_EQ(qx::IWD_READ(24, 2, {{8, back, 1, 2}}), 0);
  EXPECT_EQ(back[0], 3.5);
  EXPECT_EQ(back[1], 4.5);
  EXPECT_EQ(qx::IWD_READ(24, 1, {{4, backCounts, 1, 2}}), 0);
  EXPECT_EQ(backCounts[1], 9);
  EXPECT_EQ(qx::IWD_READ(24, 3, {{8, back, 1, 1}}), -1);  // beyond the end
  EXPECT_EQ(qx::IWD_READ(24, 0, {{8, back, 1, 1}}), -1);  // no record 0

  ASSERT_EQ(qx::IWF_OPEN(12, "", 0x81, 144), 0);
  EXPECT_EQ(qx::IWB_WRITE(12, {{8, values, 1, 4}}), 0);
  qx::IW_REWIND(12);
  double seq[4] = {};
  EXPECT_EQ(qx::IWB_READ(12, {{8, seq, 1, 2}, {8, seq, 3, 4}}), 0);
  EXPECT_EQ(seq[3], 4.5);
  EXPECT_EQ(qx::IWB_READ(12, {{8, seq, 1, 1}}), -1);  // short read at the end
  qx::IW_CLOSE(12, 1);
  qx::IW_CLOSE(24, 1);
}

TEST_F(UnitFiles, ExportsTakeBlankPaddedNamesAndNulEndedRecords) {
  const std::string file = path("export.txt");
  std::string padded = file + "     ";
  int32_t unit = 43, length = int32_t(padded.size()), flags = 0, recordLength = 10;
  ASSERT_EQ(IWF_OPEN(&unit, padded.c_str(), &length, &flags, &recordLength), 0);
  EXPECT_EQ(qx::unitPath(43), file);
  EXPECT_EQ(IWF_WRITE(&unit, "0123456789ABC"), 0);  // cut at the record length
  EXPECT_EQ(IWF_WRITE(&unit, "SHORT"), 0);          // ended by its NUL
  EXPECT_EQ(IW_REWIND(&unit), 0);
  char buffer[10];
  EXPECT_EQ(IWF_READ(&unit, buffer), 0);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  int32_t keep = 0;
  EXPECT_EQ(IW_CLOSE(&unit, &keep), 0);
  EXPECT_EQ(fileBytes(file), "0123456789\r\nSHORT\r\n");

  int32_t count = 7;
  EXPECT_EQ(ERR_MESSAGE("Text   tail", &count), 0);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].title, "QUIMBLEX");
  EXPECT_EQ(boxes_.shown()[0].text, "Text");
  EXPECT_EQ(boxes_.shown()[0].icon, int(qx::MessageIcon::Exclamation));
}

TEST(UnitFileHelpers, StreqComparesTheFirstCountCharacters) {
  EXPECT_TRUE(qx::IW_STREQ("ABCDEX", "ABCDEY", 5));
  EXPECT_FALSE(qx::IW_STREQ("ABCDEX", "ABCDEY", 6));
  EXPECT_TRUE(qx::IW_STREQ("A", "B", 0));
  EXPECT_TRUE(qx::IW_STREQ("AB", "AB   ", 5));
}

}  // namespace

namespace {

// The units the library holds for the data set: its two store generations,
// the calculation's work files and the listings.
class HeldUnits : public qxtest::StoreTest {};

TEST_F(HeldUnits, CallersMayReadAndRewindThemAndWriteTheListingsButNeverOpenOrCloseThem) {
  useEngine();
  const std::string file = (fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                            ("held-" + std::to_string(::getpid()) + ".qxa"))
                               .string();
  writeBytes(file, fileBytes(QX_TEST_DATA "/one_line_with_stations.qxa"));
  ASSERT_EQ(READFILE(file.c_str()), 0);
  const std::vector<std::string> before = storeCards();
  for (int32_t unit : {11, 12, 13, 21, 24, 25, 41, 42, 46, 47}) {
    SCOPED_TRACE(unit);
    const bool listing = unit == 46 || unit == 47;
    int32_t u = unit, remove = 1, length = 5, flags = 0, recordLength = 80;
    boxes_.clear();
    EXPECT_EQ(IW_CLOSE(&u, &remove), -1);
    EXPECT_EQ(IWF_OPEN(&u, "x.txt", &length, &flags, &recordLength), -1);
    // The listings take a caller's lines: they hold no data.
    if (!listing) {
      EXPECT_EQ(IWF_WRITE(&u, "END"), -1);
    }
    ASSERT_EQ(boxes_.shown().size(), listing ? 2u : 3u);
    EXPECT_EQ(boxes_.shown()[0].title, "FIO");
    EXPECT_EQ(boxes_.shown()[0].utf8(), "ユニット " + std::to_string(unit) + " はライブラリが使用しています");
  }
  // A caller writes the listing from its start and reads it back, as the
  // GUI reads it.
  int32_t listing = 46;
  EXPECT_EQ(IW_REWIND(&listing), 0);
  EXPECT_EQ(IWF_WRITE(&listing, "1 FIRST PAGE"), 0);
  EXPECT_EQ(IWF_WRITE(&listing, "  SECOND LINE"), 0);
  EXPECT_EQ(IW_REWIND(&listing), 0);
  char line[145] = {};
  EXPECT_EQ(IWF_READ(&listing, line), 0);
  EXPECT_EQ(std::string(line, 12), "1 FIRST PAGE");
  EXPECT_EQ(IWF_READ(&listing, line), 0);
  EXPECT_EQ(std::string(line, 13), "  SECOND LINE");
  EXPECT_EQ(IWF_READ(&listing, line), -1);
  // The data set still changes, saves and reads back.
  int32_t element = 1, number = 3, interval = 25;
  double remainder = 0.5;
  EXPECT_EQ(PUTSTAL("L1   ", &element, &number, &interval, &remainder), 0);
  EXPECT_NE(storeCards(), before);
  ASSERT_EQ(WRITEFILE(file.c_str()), 0);
  EXPECT_EQ(READFILE(file.c_str()), 0);
  fs::remove(file);
}

}  // namespace
