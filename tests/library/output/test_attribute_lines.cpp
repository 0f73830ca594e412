// The attribute lines of the data file: the defaults as written, a round
// trip through write, read and write, and what the reader accepts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output/drawing_settings.h"
#include "qx420.h"
#include "output/writer_settings.h"
#include "store/data_areas.h"
#include "store/drawing_table_items.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "support/limits.h"

namespace {

class AttributeLines : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    const std::string source = std::string(QX_TEST_DATA) + "/plan_road.qxa";
    std::ifstream in(source, std::ios::binary);
    cards_ = std::string(std::istreambuf_iterator<char>(in), {});
    cards_.erase(cards_.find("%END"));
  }
  // A file of this test's own (tests run in parallel in one folder).
  static std::string temp(const char* name) {
    return std::string(std::getenv("TMPDIR")) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() +
           "_" + name;
  }
  // Reads the test road followed by the attribute lines (CR LF added).
  void readWith(const std::vector<std::string>& lines) {
    std::string text = cards_;
    for (const std::string& line : lines) text += line + "\r\n";
    qxtest::writeBytes(temp("attributes.qxa"), text);
    ASSERT_EQ(READFILE(temp("attributes.qxa").c_str()), 0);
  }
  // The attribute lines of a saved file.
  static std::vector<std::string> written() {
    EXPECT_EQ(WRITEFILE(temp("saved.qxa").c_str()), 0);
    const std::string bytes = qxtest::fileBytes(temp("saved.qxa"));
    std::vector<std::string> lines;
    for (std::size_t at = bytes.find("\r\n%"); at != std::string::npos; at = bytes.find("\r\n%", at + 2)) {
      const std::size_t end = bytes.find("\r\n", at + 2);
      lines.push_back(bytes.substr(at + 2, end - at - 2));
    }
    return lines;
  }
  static const qx::DrawingSettings& settings() { return qx::areas().writers.drawing; }
  std::string cards_;
};

std::vector<std::string> withTag(const std::vector<std::string>& lines, const std::string& tag) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.compare(0, tag.size(), tag) == 0) found.push_back(line);
  return found;
}

TEST_F(AttributeLines, DefaultsAreWrittenInOrder) {
  readWith({});
  const std::vector<std::string> lines = written();
  const std::vector<std::string> tags = {"%ATOTDISMD", "%ATOTCULCL", "%ATOTCELSZ", "%ATOTTXTSZ", "%ATOTCELKD",
                                         "%ATOTCELKD", "%ATOTCELKD", "%ATOTCELLB", "%ATOTTBLIF", "%ATOTDIREC",
                                         "%ATOTLAYF1", "%ATOTLAYF2", "%ATOTLAYTB", "%ATOTPAPER", "%ATOTIVF  "};
  ASSERT_GE(lines.size(), tags.size() + 1);
  for (std::size_t k = 0; k < tags.size(); ++k) EXPECT_EQ(lines[k].substr(0, 10), tags[k]) << k;
  EXPECT_EQ(lines[0], "%ATOTDISMD    0    0");
  EXPECT_EQ(lines[4], "%ATOTCELKD    1    3    1    2    3");
  EXPECT_EQ(lines[5], "%ATOTCELKD    2    5    1    2    3    4    6");
  EXPECT_EQ(lines[7], "%ATOTCELLB          X    Y    Z    HT   AT   WT   WT        HT   T1   T2");
  EXPECT_EQ(lines[8], "%ATOTTBLIF    1    0    0    0    4");
  EXPECT_EQ(lines[14].substr(0, 20), "%ATOTIVF    00017033");
  EXPECT_EQ(lines.back(), "%END");
}

TEST_F(AttributeLines, WriteReadWriteIsByteIdentical) {
  readWith({"%ATRIMAIN C1   C2    11  000000FF 2100.5          -20.5              2    3",
            "%ATRIC1   MAIN       22  00FF0000-31.E+30         1.E+30             1    0",
            "%ATOTDISMD    1    1", "%ATOTCULCL25.", "%ATOTCELSZ1.5       2.5       3.5       4.5       5.5",
            "%ATOTCELKD    4    2   11    8", "%ATOTTBLIF    0    1    1    1    3",
            "%ATOTDIREC MAIN C1   MAIN C2   .001               1", "%ATOTPAPER          420.           297.",
            "%PIT MAIN     1    2    0       0.0    4      50.       20.  GL   GR",
            "%GIF KEY01    1123.5", "%END"});
  EXPECT_EQ(settings().crossHalfLength, 25.0);
  EXPECT_EQ(settings().table.groupCount, 4);
  EXPECT_EQ(settings().table.decimals, 3);
  EXPECT_EQ(qx::areas().writers.dxfInfo.count, 2);
  EXPECT_EQ(qx::areas().writers.dxfInfo.colour(1), 255);
  EXPECT_EQ(qx::areas().writers.pitchTable.rowCount, 1);
  EXPECT_EQ(qx::areas().writers.pitchTable.offsetLineCount(1), 2);
  // Kinds are renewed by the display stops: the road has no cross C1.
  EXPECT_EQ(qx::areas().writers.dxfInfo.kind(1), 1);
  EXPECT_EQ(qx::areas().writers.dxfInfo.kind(2), 0);
  const std::string first = qxtest::fileBytes((written(), temp("saved.qxa")));
  const std::vector<std::string> lines = withTag(written(), "%ATRI");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(20, 13), " 11        FF");
  EXPECT_EQ(lines[1].substr(20, 13), " 02    FF0000");
  ASSERT_EQ(READFILE(temp("saved.qxa").c_str()), 0);
  EXPECT_EQ(qxtest::fileBytes((written(), temp("saved.qxa"))), first);
}

// The table pair a GET hands out is renewed from the current block's output
// ranges (without any, group 1 and order 0 for every entry); the saved file
// keeps the pair as it was read, however often the data set is asked, so a
// data set read back from its undo snapshot saves as it was.
TEST_F(AttributeLines, TablePairsAreSavedAsReadAfterEveryRefresh) {
  readWith({"%ATRIMAIN C1   C2    11  000000FF 2100.5          -20.5              0    0",
            "%ATRIC1   MAIN       22  00FF0000-31.E+30         1.E+30             2    3", "%END"});
  const std::string first = qxtest::fileBytes((written(), temp("saved.qxa")));
  const std::vector<std::string> lines = withTag(written(), "%ATRI");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 10), "    0    0");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 10), "    2    3");
  const std::vector<qx::DrawingEntry> entries = qx::GETDXFINFO250();
  ASSERT_EQ(entries.size(), 2u);
  for (const qx::DrawingEntry& e : entries) {
    EXPECT_EQ(e.tableGroup, 1);
    EXPECT_EQ(e.tableOrder, 0);
  }
  std::vector<double> tableX, tableY;
  qx::GETDXFLAYOUT(tableX, tableY);
  EXPECT_EQ(qxtest::fileBytes((written(), temp("saved.qxa"))), first);
  ASSERT_EQ(READFILE(temp("saved.qxa").c_str()), 0);
  qx::GETDXFINFO250();
  EXPECT_EQ(qxtest::fileBytes((written(), temp("saved.qxa"))), first);
}

TEST_F(AttributeLines, WhatTheReaderAccepts) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int32_t groupCount, itemCount2, decimals, entries, lastOrder;
    double halfLength;
  } cases[] = {
      {"nothing", {}, 3, 5, 4, 0, 0, 10.0},
      {"set 2 replaced", {"%ATOTCELKD    2    2    5    6"}, 3, 2, 4, 0, 0, 10.0},
      {"fourteen items keep eleven", {"%ATOTCELKD    2   14    1    2    3    4    5    6    7    8    9   10   11"},
       3, 11, 4, 0, 0, 10.0},
      {"set outside 1 to 5", {"%ATOTCELKD    6    1    1"}, 3, 5, 4, 0, 0, 10.0},
      {"item outside 1 to 11", {"%ATOTCELKD    2    2   12    1"}, 3, 5, 4, 0, 0, 10.0},
      {"decimals 5 read as 4", {"%ATOTTBLIF    1    0    0    0    5"}, 3, 5, 4, 0, 0, 10.0},
      {"a half-length that is not a number", {"%ATOTCULCLten"}, 3, 5, 4, 0, 0, 10.0},
      {"an old entry takes its position as order",
       {"%ATRIA    B    C     0          1 11.E+30         1.E+30             1    0",
        "%ATRIB    B    C     0          1 11.E+30         1.E+30             1    0",
        "%ATRBC    B    C                1 1"},
       3, 5, 4, 3, 3, 10.0},
      {"a colour that is not hexadecimal", {"%ATRIA    B    C     0     XYZW01 11.E+30         1.E+30             1    0"},
       3, 5, 4, 0, 0, 10.0},
      // The data-file reader passes on what follows the file's own end line.
      {"lines after the file's end line", {"%END", "%ATOTCULCL30."}, 3, 5, 4, 0, 0, 30.0},
      {"unknown lines", {"%ATOTWHAT 1", "%XYZ"}, 3, 5, 4, 0, 0, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    readWith(c.lines);
    EXPECT_EQ(settings().table.groupCount, c.groupCount);
    EXPECT_EQ(settings().table.itemCount[1], c.itemCount2);
    EXPECT_EQ(settings().table.decimals, c.decimals);
    EXPECT_EQ(settings().crossHalfLength, c.halfLength);
    EXPECT_EQ(qx::areas().writers.dxfInfo.count, c.entries);
    if (c.entries > 0) EXPECT_EQ(qx::areas().writers.dxfInfo.tableOrder(c.entries), c.lastOrder);
  }
}

TEST_F(AttributeLines, GeneralInformationKeepsFileOrder) {
  readWith({"%GIF AUTH     2QX", "%GIF KEY01    2FIRST", "%GIF KEY01    2SECOND"});
  const auto& slots = qx::areas().writers.generalInformation;
  EXPECT_EQ(slots[1].key, "AUTH ");
  EXPECT_EQ(slots[2].value.substr(0, 5), "FIRST");
  EXPECT_EQ(slots[3].value.substr(0, 6), "SECOND");
  int32_t kind = 0;
  double number = 0;
  char text[15];
  ASSERT_EQ(GETGENERALINFORMATION("KEY01", &kind, &number, text), 0);
  EXPECT_EQ(std::string(text, 5), "FIRST");
}

// Every setting a data file carries goes with its data set: a file read
// after one that set it, or a new data set begun after it, has the default
// (the sizes of the DXF initial data where the file gives none). Before, the
// cell and text sizes of the coordinate table stayed from the file read
// before, in the next one's save and DXF.
TEST_F(AttributeLines, EverySettingOfAFileGoesWithItsDataSet) {
  const double initial[10] = {11.0, 12.0, 13.0, 14.0, 15.0, 2.5, 0.8, 3.5, 0.9, 1.0};
  const int32_t flags[2] = {0, 0};
  ASSERT_EQ(PUTINITDATA(initial, flags), 0);
  const std::string plan = std::string(QX_DXF_TEMPLATES) + "/plan_template.dxf";
  const auto dxf = [&plan] {
    EXPECT_EQ(WRITEFILEDXF(temp("plan.dxf").c_str(), plan.c_str(), nullptr), 0);
    return qxtest::fileBytes(temp("plan.dxf"));
  };
  const auto saved = [] { return qxtest::fileBytes((written(), temp("saved.qxa"))); };
  const auto restart = [] {
    TERMDLL();
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  };
  // The data set without settings, read first, and a new one begun.
  readWith({});
  const std::string withoutSave = saved(), withoutDxf = dxf();
  restart();
  const std::string newSave = saved();
  const std::vector<std::string> lines = {
      "%ATRIMAIN C1   C2    11  000000FF 2100.5          -20.5              2    3",
      "%ATRBMAIN C1   C2        000000FF 2100.5          -20.5",
      "%ATOTDISMD    1    1",
      "%ATOTCULCL25.",
      "%ATOTCELSZ1.5       2.5       3.5       4.5       5.5",
      "%ATOTTXTSZ1.5       0.5       3.5       0.7       5.5",
      "%ATOTCELKD    1    5    1    2    3    4    5",
      "%ATOTCELKD    4    2   11    8",
      "%ATOTCELLB          A    B    C    D    E    F    G    H    I    J    K",
      "%ATOTTBLIF    0    1    1    1    3",
      "%ATOTDIREC MAIN C1   MAIN C2   .001               1",
      "%ATOTLAYF1          10.            20.",
      "%ATOTLAYF2          100.           200.           30.",
      "%ATOTLAYFG          10.            20.            100.           200.           30.",
      "%ATOTLAYTB          5.             6.",
      "%ATOTPAPER          420.           297.",
      "%ATOTIVF    00011033ABC       DEF       3.        4.        5.",
      "%PIT MAIN     1    2    0       0.0    4      50.       20.  GL   GR",
      "%GIF KEY01    1123.5",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    readWith({line});
    EXPECT_NE(saved(), withoutSave);
    readWith({});
    EXPECT_EQ(saved(), withoutSave);
    EXPECT_EQ(dxf(), withoutDxf);
    readWith({line});
    restart();
    EXPECT_EQ(saved(), newSave);
  }
}

}  // namespace
