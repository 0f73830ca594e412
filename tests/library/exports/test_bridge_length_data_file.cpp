// The alignment data file written from a bridge-length result, and the same
// file read back and calculated in the alignment program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bridge_length_road.h"
#include "steps/result_records.h"
#include "qx420.h"
#include "store/store_fixture.h"

namespace {

using bridgeroad::baseRecord;
using bridgeroad::road;
using qxtest::trimmedCard;

// Binary mode keeps the "\r" in the text, so the CRLF ending of a record can be checked. A line
// without it fails the expectation but is still returned, and a file that cannot be opened gives
// an empty list with no failure here.
std::vector<std::string> fileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // The empty test comes first because back() on an empty string is undefined. A blank record
    // passes, as it arrives as a lone "\r".
    EXPECT_FALSE(line.empty() || line.back() != '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A plain prefix comparison, so blanks in the tag count: "LINI " leaves out LINI1 cards, while
// "CSET" takes both CSET and CSET1.
std::vector<std::string> withTag(const std::vector<std::string>& lines, const std::string& tag) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(tag, 0) == 0) out.push_back(l);
  return out;
}

class BridgeLengthDataFile : public qxtest::StoreTest {
 protected:
  // The mode variable goes in ahead of the base SetUp, so it is already in force for whatever the
  // base starts.
  void SetUp() override {
    ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
    qxtest::StoreTest::SetUp();
    useEngine();
    path_ = std::string(std::getenv("TMPDIR")) + "/bridge_length.qxa";
    // Drops the file of an earlier run, so that what a test reads was written by that test.
    std::remove(path_.c_str());
  }
  // The base is taken down while the mode is still set. The variable is then removed so that it
  // does not reach later tests of the same process.
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  // The road with option word 11 on its CONT card, determined as the third
  // worked case (A1 at 80, A2 at 120).
  void determine(bool withResult = true) {
    std::vector<std::string> cards = road();
    // Word 11 takes five columns from column 66, right-aligned. The file must give it back at
    // substr(65, 5), which counts from 0.
    cards[0] = trimmedCard({{1, "CONT PELUX"}, {66, "   10"}});
    loadStore(cards);
    // Without a result the road is calculated but no determination is stored. An ASSERT here
    // leaves just this helper, and the calling test goes on.
    if (!withResult) {
      ASSERT_EQ(CALCCOORDINATE(), 0);
      return;
    }
    PeluxRecord r = baseRecord();
    r.roundMode = 1;
    r.bridgeLengthUnit = 5;
    r.parapetStationUnit = 10;
    ASSERT_EQ(PUTPELUXTP(&r), 0);
  }
  std::string path_;
};

TEST_F(BridgeLengthDataFile, CardsOfTheDetermination) {
  determine();
  ASSERT_EQ(WRITEFILEQXA(path_.c_str()), 0);
  const std::vector<std::string> lines = fileLines(path_);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 13), "CONT PELUX   ");
  ASSERT_EQ(lines[0].size(), 70u);
  EXPECT_EQ(lines[0].substr(65, 5), "   10");
  EXPECT_EQ(lines[1], "TITL     1");
  EXPECT_EQ(withTag(lines, "LINI CL").size(), 1u);
  EXPECT_EQ(withTag(lines, "LINI CL")[0], "LINI CL          0.000000       0.000000");
  // The determination's own lines must not come out as line cards. A1 and K1 are written as
  // crosses further down instead.
  for (const char* created : {"LINI A1", "LINI K1", "LINI B1", "LINI B2", "LINI PB1", "LINI F1 ", "CSET B1", "CSET B2"})
    EXPECT_TRUE(withTag(lines, created).empty()) << created;
  for (const char* girder : {"LINI G1", "LINI G ", "LINI G2"}) EXPECT_EQ(withTag(lines, girder).size(), 1u) << girder;
  EXPECT_EQ(withTag(lines, "STAL "), std::vector<std::string>{"STAL CL       0    0   0.00000  100"});

  const std::vector<std::string> crosses = withTag(lines, "CSET");
  // The prefix counts continuation cards too: A1, A2 and the four crosses from index 6 take two
  // cards each, K1 and K2 one each, so 12 + 2 = 14.
  ASSERT_EQ(crosses.size(), 14u);
  EXPECT_EQ(crosses[0], "CSET A1      21               CL");
  EXPECT_EQ(crosses[1], "CSET1           80.000000       5.000000      80.000000      -5.000000");
  EXPECT_EQ(crosses[2], "CSET A2      21               CL");
  EXPECT_EQ(crosses[3], "CSET1          120.000000       5.000000     120.000000      -5.000000");
  // K1 is set off from A1 with A2 as its second line, K2 the other way round. Read back, they
  // stand at 80 + 1.5 = 81.5 and 120 - 1.5 = 118.5 on CL.
  EXPECT_EQ(crosses[4], "CSET K1       6A1   A2                     1.50000");
  EXPECT_EQ(crosses[5], "CSET K2       6A2   A1                     1.50000");
  // Steps of two land on the head card of each pair. The cut from column 11 skips tag and name and
  // compares kind and base line.
  for (std::size_t n : {6u, 8u, 10u, 12u}) EXPECT_EQ(crosses[n].substr(10, 30), "   21               CL") << n;
  EXPECT_EQ(crosses[6].substr(0, 10), "CSET PB1  ");
  EXPECT_EQ(crosses[12].substr(0, 10), "CSET PB2  ");
  EXPECT_EQ(withTag(lines, "LPRT "), std::vector<std::string>{"LPRT L1   G1   CL   G    G2   L2"});
  EXPECT_EQ(withTag(lines, "CPRT "), std::vector<std::string>{"CPRT A1   K1   K2   A2"});
}

TEST_F(BridgeLengthDataFile, TheFileCalculatesInTheAlignmentProgram) {
  determine();
  ASSERT_EQ(WRITEFILEQXA(path_.c_str()), 0);
  // The library is closed and started again without the mode variable, so the points below come
  // from the file and not from the determination made above.
  TERMDLL();
  ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
  useEngine();
  ASSERT_EQ(READFILE(path_.c_str()), 0);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  // Lines L1 G1 CL G G2 L2 by crosses A1 K1 K2 A2.
  auto record = [](int32_t i, int32_t k) {
    // Records run line by line with four crosses to a line. CL is the third line, so its K2 is
    // record (3 - 1) * 4 + 3 = 11.
    qx::ResultRecord r;
    EXPECT_TRUE(qx::readResultRecord((i - 1) * 4 + k, r));
    return r;
  };
  const double onCL[] = {80.0, 81.5, 118.5, 120.0};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(record(3, k).x, onCL[k - 1], 1e-5) << k;
    EXPECT_NEAR(record(3, k).y, 0.0, 1e-5) << k;
  }
  EXPECT_NEAR(record(1, 2).x, 81.5, 1e-5);
  EXPECT_NEAR(record(1, 2).y, 5.0, 1e-5);
}

TEST_F(BridgeLengthDataFile, WithoutAResultOnlyTheLinesAndStations) {
  determine(false);
  ASSERT_EQ(WRITEFILEQXA(path_.c_str()), 0);
  const std::vector<std::string> lines = fileLines(path_);
  EXPECT_TRUE(withTag(lines, "CSET").empty());
  EXPECT_TRUE(withTag(lines, "LPRT").empty());
  EXPECT_TRUE(withTag(lines, "CPRT").empty());
  EXPECT_EQ(withTag(lines, "STAL").size(), 0u);  // no determination: no station entry of CL
  // The blank in the tag keeps LINI1 continuation cards out of the count.
  EXPECT_EQ(withTag(lines, "LINI ").size(), 6u);
}

TEST_F(BridgeLengthDataFile, AnUnwritableTargetKeepsTheOldFile) {
  determine();
  std::ofstream(path_, std::ios::binary) << "old\r\n";
  // The folder does not exist, so the target cannot be opened for writing.
  const std::string folder = path_ + ".missing/none.qxa";
  EXPECT_EQ(WRITEFILEQXA(folder.c_str()), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "出力先ファイルが開けません。");
  EXPECT_EQ(fileLines(path_), std::vector<std::string>{"old"});
}

TEST_F(BridgeLengthDataFile, DependentLines) {
  std::vector<std::string> cards = road();
  // Goes in ahead of the last card, which has to stay at the end. Columns 21 to 30 are left blank
  // and come back as 0.00000, with the offset 3 in columns 31 to 40.
  cards.insert(cards.end() - 1, {"LIND W1", trimmedCard({{1, "LIND2"}, {6, "CL"}, {31, "3."}})});
  loadStore(cards);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  ASSERT_EQ(WRITEFILEQXA(path_.c_str()), 0);
  const std::vector<std::string> lines = fileLines(path_);
  EXPECT_EQ(withTag(lines, "LIND "), std::vector<std::string>{"LIND W1"});
  EXPECT_EQ(withTag(lines, "LIND2"), std::vector<std::string>{"LIND2CL                0.00000   3.00000"});
  EXPECT_TRUE(withTag(lines, "LIND1").empty());
}

}  // namespace
