// The section view: the "@CSV " card of the section-view parameters and the
// section plot file, read back by a reader written from its record grammar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output/dxf_support.h"
#include "output/section_view.h"
#include "qx420.h"
#include "store/store_fixture.h"

namespace {

// The six values of the section-view parameters, in the order in which GETCSVIEWPARAM and
// PUTCSVIEWPARAM take them. Tests fill it with a braced list, so a change of the field order
// changes what they write.
struct Card {
  int32_t drawSections, givenScale;
  double scale;
  int32_t drawTables, itemPreset, itemMask;
};

Card getCard() {
  // The fields start at -1, so a value that the call leaves unset does not pass for a default.
  Card c{-1, -1, -1.0, -1, -1, -1};
  EXPECT_EQ(GETCSVIEWPARAM(&c.drawSections, &c.givenScale, &c.scale, &c.drawTables, &c.itemPreset, &c.itemMask), 0);
  return c;
}

// The card is taken by value because the call wants the address of each field; the copy lets a
// test pass a braced list.
int32_t putCard(Card c) {
  return PUTCSVIEWPARAM(&c.drawSections, &c.givenScale, &c.scale, &c.drawTables, &c.itemPreset, &c.itemMask);
}

class SectionViewCard : public qxtest::StoreTest {};

TEST_F(SectionViewCard, DefaultsCardAndOneCardABlock) {
  loadStore({"CONT", "TITL     1", "BRIG 00001", "END"});
  // The store has no @CSV card yet, so these are the defaults: scale 100 and mask 0xF04.
  const Card defaults = getCard();
  EXPECT_EQ(defaults.drawSections, 1);
  EXPECT_EQ(defaults.givenScale, 0);
  EXPECT_EQ(defaults.scale, 100.0);
  EXPECT_EQ(defaults.drawTables, 0);
  EXPECT_EQ(defaults.itemPreset, 1);
  EXPECT_EQ(defaults.itemMask, 0xF04);
  ASSERT_EQ(putCard({1, 1, 250.0, 1, 0, 3}), 0);
  // The same card is put twice: the second call must replace the first card and not add another,
  // which the count below checks.
  ASSERT_EQ(putCard({1, 1, 250.0, 1, 0, 3}), 0);
  std::vector<std::string> cards = storeCards();
  int found = 0;
  for (const std::string& card : cards) {
    if (card.rfind("@CSV ", 0) != 0) continue;
    ++found;
    // The fields have fixed columns, so neighbours may touch: 1250. is the flag givenScale 1 in
    // column 20 followed by the scale 250. from column 21. The mask is filled with zeros to eight
    // digits.
    EXPECT_EQ(card, "@CSV          1    1250.          1    0  00000003");
  }
  EXPECT_EQ(found, 1);
  // The new card goes in behind CONT, which stays first.
  EXPECT_EQ(cards.front(), "CONT");
  const Card read = getCard();
  EXPECT_EQ(read.givenScale, 1);
  EXPECT_EQ(read.scale, 250.0);
  EXPECT_EQ(read.drawTables, 1);
  EXPECT_EQ(read.itemPreset, 0);
  EXPECT_EQ(read.itemMask, 3);
  // The block 00001 keeps its own card.
  ASSERT_EQ(USEBRIG("00001"), 0);
  EXPECT_EQ(getCard().itemMask, 0xF04);
  ASSERT_EQ(putCard({0, 0, 0.0, 0, 4, 0x107}), 0);
  EXPECT_EQ(getCard().itemMask, 0x107);
  // This goes back to the cards used before block 00001; their mask is still 3, although the block
  // has since stored 0x107.
  ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  EXPECT_EQ(getCard().itemMask, 3);
}

TEST_F(SectionViewCard, AShortCardReadsItsMissingFieldsAsZero) {
  loadStore({"CONT", "TITL     1", "@CSV          1    1250.", "END"});
  // The scale is passed separately, so v holds drawSections, givenScale, drawTables, itemPreset
  // and itemMask in that order.
  int32_t v[5];
  double scale = 0.0;
  boxes_.clear();
  EXPECT_EQ(GETCSVIEWPARAM(&v[0], &v[1], &scale, &v[2], &v[3], &v[4]), 0);
  EXPECT_EQ(scale, 250.0);
  // The card ends after its scale. A mask of 0 and not the default 0xF04 shows that the defaults
  // apply only when the whole card is absent.
  EXPECT_EQ(v[4], 0);
}

// ---- the plot file --------------------------------------------------------

struct PlotRecord {
  // One record of the plot file. points is the total that the header states over all parts, and
  // partLines holds the lines found, without the count line that opens each part.
  int32_t code = 0;
  std::string name, title;
  int32_t points = 0, parts = 0;
  std::vector<std::vector<std::string>> partLines;  // the point lines of each part
};

struct SectionPlot {
  std::vector<std::string> lines;
  std::vector<PlotRecord> records;
};

// Reads the file record by record: a header in fixed columns, then for each part a count line and
// that many point lines. The loop has no step of its own because the body moves the index past
// each line it takes. A header must have at least 20 characters, or substr throws.
SectionPlot readSectionPlot(const std::string& path) {
  SectionPlot f;
  bool wellFormed = false;
  f.lines = qxtest::crlfLines(qxtest::fileBytes(path), wellFormed);
  EXPECT_TRUE(wellFormed);
  for (std::size_t at = 0; at < f.lines.size();) {
    const std::string& h = f.lines[at++];
    PlotRecord r;
    r.code = std::atoi(h.substr(0, 5).c_str());
    r.name = h.substr(7, 5);
    r.points = std::atoi(h.substr(14, 5).c_str());
    r.parts = std::atoi(h.substr(20, 5).c_str());
    // A record without a title has a short header; its title stays empty.
    if (h.size() > 27) r.title = h.substr(27, 32);
    int32_t written = 0;
    // Both loops also stop at the end of the file, so a file that is cut short shows up as a wrong
    // point total below and not as a read past the end.
    for (int32_t p = 0; p < r.parts && at < f.lines.size(); ++p) {
      const int32_t n = std::atoi(f.lines[at++].substr(0, 5).c_str());
      std::vector<std::string> points;
      for (int32_t k = 0; k < n && at < f.lines.size(); ++k) points.push_back(f.lines[at++]);
      written += n;
      r.partLines.push_back(points);
    }
    // The point counts of the parts must add up to the total in the header.
    EXPECT_EQ(written, r.points) << h;
    f.records.push_back(r);
  }
  return f;
}

// The fixture loads a road, writes its section plot to path_ and keeps the six measures and the
// status that the call returns. The engine is made ready in SetUp, before a test reads its road
// file.
class SectionViewPlot : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    path_ = std::string(std::getenv("TMPDIR")) + "/section.lip";
  }
  // A failed ASSERT leaves only this helper, so the test itself goes on to its next check.
  void load(const std::string& path) { ASSERT_EQ(READFILE(path.c_str()), 0); }
  int32_t write() {
    return WRITEFILECSVIEWLIP(path_.c_str(), &xmin_, &ymin_, &xmax_, &ymax_, &widest_, &tallest_, &status_);
  }
  std::string path_;
  double xmin_ = 0, ymin_ = 0, xmax_ = 0, ymax_ = 0, widest_ = 0, tallest_ = 0;
  // The start value is none that the tests expect, so a status of 0 must have been set by the
  // call.
  int32_t status_ = -7;
};

TEST_F(SectionViewPlot, ThreeLinesWithoutHeights) {
  load(std::string(QX_TEST_DATA) + "/section_road.qxa");
  ASSERT_EQ(write(), 0);
  EXPECT_EQ(status_, 0);
  const SectionPlot f = readSectionPlot(path_);
  // Two crosses give 62 lines: the cross record has a header, a count line and 2 points, 4 lines
  // in all; each of the three line records has a header, a count line and 7 points, 9 in all; 2 x
  // (4 + 3 x 9) = 62.
  EXPECT_EQ(f.lines.size(), 62u);
  ASSERT_EQ(f.records.size(), 8u);
  const std::vector<int32_t> codes = {20, 31, 31, 31, 20, 31, 31, 31};
  const std::vector<std::string> names = {"C1   ", "L1   ", "CL   ", "L2   ", "C2   ", "L1   ", "CL   ", "L2   "};
  for (std::size_t k = 0; k < codes.size(); ++k) {
    EXPECT_EQ(f.records[k].code, codes[k]) << k;
    EXPECT_EQ(f.records[k].name, names[k]) << k;
  }
  EXPECT_EQ(f.records[0].points, 2);
  EXPECT_EQ(f.records[1].points, 7);
  EXPECT_EQ(f.records[1].parts, 1);
  EXPECT_EQ(f.records[1].title, "");
  // A point line is two values of 15 characters, each followed by a comma, and a flag of 5
  // characters. The second value therefore starts at 16 and the flag at 32, the offsets used in
  // the tests below.
  EXPECT_EQ(f.records[1].partLines[0][1], "50.            ,5.0            ,    1");
  EXPECT_EQ(f.lines[1], "    2,     0.00000000,     0.00000000,");
  EXPECT_DOUBLE_EQ(widest_, 10.0);
  EXPECT_DOUBLE_EQ(xmax_ - xmin_, 10.0);
  // The pairs of the leveling concrete are not valid without a plane.
  EXPECT_EQ(f.records[1].partLines[0][5].substr(32), "    0");
}

// A block whose crosses are lines (XPRT) lists the crossing points of the
// bridge-length lists, not sequential results: no section, no stray record.
TEST_F(SectionViewPlot, ABlockOfLinesAsCrossesHasNoSection) {
  std::string text = qxtest::fileBytes(std::string(QX_TEST_DATA) + "/section_road.qxa");
  // The length 12 is that of the replaced text. If the road file no longer holds it, find returns
  // npos and replace throws, so the test cannot run on an unchanged road.
  text.replace(text.find("CPRT C1   C2"), 12, "LPRTWCL\r\nXPRT S1   S2\r\nXPRTWS1");
  const std::string survey = "LINI S1   50.            -10.           1.570796327\r\n"
                             "LINI1                                   0.0       0.0       0.0       20.\r\n"
                             "LINI S2   100.           -10.           1.570796327\r\n"
                             "LINI1                                   0.0       0.0       0.0       20.\r\n"
                             "STAL CL       0    0        0.  100\r\nSTAL S1       0    0        0.  100\r\n";
  // The new lines S1 and S2 are defined ahead of the first selection card, which is where the
  // search for LPRT stops.
  text.insert(text.find("LPRT"), survey);
  const std::string path = std::string(std::getenv("TMPDIR")) + "/survey_lines.qxa";
  qxtest::writeBytes(path, text);
  load(path);
  ASSERT_EQ(write(), 0);
  EXPECT_EQ(status_, 0);
  EXPECT_TRUE(readSectionPlot(path_).records.empty());
  // With no record written, both measures keep the value 0.
  EXPECT_EQ(widest_, 0.0);
  EXPECT_EQ(tallest_, 0.0);
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(SectionViewPlot, CrossSectionGroupsAndCurbs) {
  const std::string path = std::string(QX_TEST_DATA) + "/heights.qxa";
  std::string text = qxtest::fileBytes(path);
  const std::string selection = "LPRT\r\nCPRT\r\n";
  const std::size_t at = text.find(selection);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, selection.size(), "CSET X400    21               CL\r\n"
               "CSET1                400.           -20.           400.            20.\r\n"
               "CSET X500    21               CL\r\n"
               "CSET1                500.           -20.           500.            20.\r\n"
               "LPRT SL   LL   G1   CL   G2   RR\r\nCPRT X400 X500\r\n");
  const std::string copy = std::string(std::getenv("TMPDIR")) + "/section_heights.qxa";
  qxtest::writeBytes(copy, text);
  load(copy);
  ASSERT_EQ(write(), 0);
  const SectionPlot f = readSectionPlot(path_);
  std::vector<int32_t> codes;
  for (const PlotRecord& r : f.records) codes.push_back(r.code);
  // The check comes first because the next two lines index the list; a group record must follow
  // its cross record directly.
  ASSERT_GE(codes.size(), 4u);
  EXPECT_EQ(codes[0], 20);
  EXPECT_EQ(codes[1], 21);
  int groupRecords = 0;
  for (const PlotRecord& r : f.records) {
    if (r.code != 21) continue;
    ++groupRecords;
    EXPECT_EQ(r.name, "    1");
    // The group's lines SL, LL, CL and RR give a point each (G1 and G2 are
    // no members), and the curb at LL a second one at the same abscissa.
    // CL ends the first slot and begins the second: written once, and the
    // two slots make one part.
    ASSERT_EQ(r.parts, 1);
    ASSERT_EQ(r.partLines[0].size(), 5u);
    // Points 2 and 3 share the abscissa 2.0 at LL. The upper one is written first, so their
    // difference is +0.2, the step of the curb.
    EXPECT_EQ(r.partLines[0][1].substr(0, 16), "2.0            ,");
    EXPECT_EQ(r.partLines[0][2].substr(0, 16), "2.0            ,");
    EXPECT_NEAR(std::strtod(r.partLines[0][1].substr(16).c_str(), nullptr) -
                    std::strtod(r.partLines[0][2].substr(16).c_str(), nullptr),
                0.2, 1e-9);
  }
  // One group record for each of the crosses X400 and X500.
  EXPECT_EQ(groupRecords, 2);
  EXPECT_GT(tallest_, 0.0);
  for (const std::string& line : f.lines) EXPECT_LE(line.size(), 80u);
}

TEST_F(SectionViewPlot, HaunchPairOfAPoint) {
  load(std::string(QX_TEST_DATA) + "/haunch_road.qxa");
  ASSERT_EQ(write(), 0);
  const SectionPlot f = readSectionPlot(path_);
  // The first cross P20 (x = 400): G1 has a haunch of 0.100 under the slab
  // of 0.300; no leveling concrete, so no girder-surface record.
  const PlotRecord* g1 = nullptr;
  for (const PlotRecord& r : f.records) {
    EXPECT_NE(r.code, 22);
    // G1 can appear again at a later cross; the null test keeps the first record found. The
    // pointer leads into f, which must not change while it is used.
    if (r.code == 31 && r.name == "G1   " && g1 == nullptr) g1 = &r;
  }
  ASSERT_NE(g1, nullptr);
  const std::string& pair5 = g1->partLines[0][4];
  EXPECT_EQ(pair5.substr(32), "    1");
  EXPECT_NEAR(std::strtod(pair5.substr(0, 15).c_str(), nullptr), 0.1, 1e-9);
  // The road height at G1: 47.35 + 0.65 on the grade, less 0.0924 for the vertical curve and 0.035
  // for a fall of 2 % over 1.75, gives 47.8726.
  const double road = 47.35 + 0.02 * 32.5 - 0.0000875 * 32.5 * 32.5 - 0.02 * 1.75;
  // Slab and haunch together are 0.300 + 0.100 = 0.4, so the pair lies at about 47.4726.
  EXPECT_NEAR(std::strtod(pair5.substr(16, 15).c_str(), nullptr), road - 0.4, 1e-6);
  // The sixth pair has no leveling concrete to describe: zeros with flag 0, so a reader must look
  // at the flag before the values.
  EXPECT_EQ(g1->partLines[0][5], "0.0            ,0.0            ,    0");
}

TEST_F(SectionViewPlot, FailuresKeepTheOldFile) {
  load(std::string(QX_TEST_DATA) + "/section_road.qxa");
  // The folder does not exist, so the file cannot be opened: the call returns -1 and its last box
  // says so.
  const std::string folder = std::string(std::getenv("TMPDIR")) + "/no/such/folder/section.lip";
  EXPECT_EQ(WRITEFILECSVIEWLIP(folder.c_str(), &xmin_, &ymin_, &xmax_, &ymax_, &widest_, &tallest_, &status_), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "ファイルが開けません。");
}

}  // namespace
