// The line file of the girder grid: the skeleton road (MAIN, its girder GR
// 3.5 m to the right and the side girder GX 7 m to the left; normal crosses
// C50 ... C200) classified by SKLTL/SKLTC cards, appended to a text file.
#include <gtest/gtest.h>

#include "support/text_lines.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridge/skeleton_fixture.h"

namespace {

// Builds the cards shared by the tests on the three-girder grid, with the caller's SKLT cards
// last. C50 and MAIN are named in LPRT and CPRT but not made here, so the fixture's road has to
// supply them.
std::vector<std::string> lineDeck(const std::vector<std::string>& skeleton) {
  std::vector<std::string> cards = {qxtest::normalCross("C100", "50."), qxtest::normalCross("C150", "100."),
                                    qxtest::normalCross("C200", "150."), qxtest::besideMain("GR", "-3.5"),
                                    qxtest::besideMain("GX", "7."), "LPRT MAIN GR   GX",
                                    "CPRT C50  C100 C150 C200"};
  cards.insert(cards.end(), skeleton.begin(), skeleton.end());
  return cards;
}

class LineFile : public qxtest::SkeletonRoad {
 protected:
  void SetUp() override {
    SkeletonRoad::SetUp();
    path_ = std::string(std::getenv("TMPDIR")) + "/grid.txt";
    // The export appends, so a file left by an earlier test would add its records to the ones
    // counted here.
    std::remove(path_.c_str());
  }
  std::string fileText() const {
    // Binary mode keeps each CR LF as written, so comparisons are byte for byte. A file that can't
    // be opened reads as an empty string.
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> fileLines() const { return qxtest::crlfRecords(path_); }
  // Keeps the file's order. Searching backwards from position 0 matches only at the start of a
  // line, so rows that open with blanks are dropped.
  static std::vector<std::string> withTag(const std::vector<std::string>& lines, const std::string& tag) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind(tag, 0) == 0) out.push_back(l);
    return out;
  }
  std::string path_;
};

// Members from C50 to C200 and across from GX to GR.
const std::vector<std::string> kGrid = {"SKLTLIG   C50  C200 MAIN GR", "SKLTLBS   C50  C200 GX",
                                        "SKLTCCL   GX   GR   C50  C150", "SKLTCECL  GX   GR   C100",
                                        "SKLTCGEN  GX   GR   C200"};

TEST_F(LineFile, NodeNumbersOfTheGirders) {
  loadRoad(lineDeck(kGrid));
  ASSERT_EQ(WRITEFILELINE(path_.c_str()), 0);
  const std::vector<std::string> lines = fileLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "*LINE");
  EXPECT_EQ(withTag(lines, "LINE0").size(), 3u);
  EXPECT_EQ(withTag(lines, "LINE0")[0], "LINE0         0");
  EXPECT_EQ(withTag(lines, "LINE1"),
            (std::vector<std::string>{"LINE1     MAIN GI", "LINE1     GR   GI", "LINE1     GX   BS"}));
  const std::vector<std::string> points = withTag(lines, "LINE2");
  // Three girders by four crosses, in LPRT order: MAIN is 0 to 3, GR 4 to 7, GX 8 to 11. The
  // indexing below relies on this count.
  ASSERT_EQ(points.size(), 12u);
  // MAIN: grid crosses C50, C100, C150 are nodes 101, 102, 103; C200 is "GE".
  EXPECT_EQ(points[0], "LINE2            101       10150.       0.0       0.0       0.0");
  // The second node number ends in column 30 and the next field starts in column 31 without a gap:
  // "102100." is 102 followed by 100., as "10150." above is 101 followed by 50.
  EXPECT_EQ(points[1], "LINE2     SH     102    1  102100.      0.0       0.0       0.0");
  EXPECT_EQ(points[3].substr(0, 30), "LINE2     GE                  ");
  EXPECT_EQ(points[4].substr(0, 30), "LINE2            201       201");
  // On the curve the radius of the line at the point, positive turning left.
  EXPECT_NEAR(std::stod(points[2].substr(50, 10)), 449.955, 1e-3);
  // The side girder GX takes number 3 but shows it only in columns 26-30.
  EXPECT_EQ(points[8].substr(0, 30), "LINE2                      301");
  EXPECT_EQ(points[9].substr(0, 30), "LINE2     SH            1  302");
  // C200 has no row, and GX's 301 to 303 do not appear in the others.
  EXPECT_EQ(withTag(lines, "LINE3"),
            (std::vector<std::string>{"LINE3     C50    101  201", "LINE3     C100   102  202",
                                      "LINE3     C150   103  203"}));
}

TEST_F(LineFile, FourteenGirdersAtAGridCrossTakeAContinuationRow) {
  std::vector<std::string> cards;
  // Twelve names of five columns after the 20 of the prefix fill an 80-column card, so B13 and B14
  // go on a second one.
  std::string lprt = "LPRT ", first = "SKLTLIG   C50  C200 ", second = "SKLTLIG   C50  C200 ";
  for (int n = 1; n <= 14; ++n) {
    const std::string name = "B" + std::to_string(n);
    cards.push_back(qxtest::besideMain(name, std::to_string(n) + "."));
    lprt += name + std::string(5 - name.size(), ' ');
    (n <= 12 ? first : second) += name + std::string(5 - name.size(), ' ');
  }
  cards.insert(cards.end(), {qxtest::normalCross("C200", "150."), lprt, "CPRT C50  C200", first, second,
                             "SKLTCCL   B1   B14  C50"});
  loadRoad(cards);
  ASSERT_EQ(WRITEFILELINE(path_.c_str()), 0);
  std::string row = "LINE3     C50  ";
  // Each number is the girder times 100 plus 1 and takes five columns: "  101" for B1, " 1301" for
  // B13. With the 15 of the prefix, thirteen reach column 80.
  for (int g = 1; g <= 13; ++g) row += (g < 10 ? "  " : " ") + std::to_string(g) + "01";
  EXPECT_EQ(withTag(fileLines(), "LINE3"), std::vector<std::string>{row});
  const std::vector<std::string> lines = fileLines();
  ASSERT_FALSE(lines.empty());
  // The fourteenth number moves to a row with a blank prefix, which withTag cannot find, so it is
  // looked up as the last line.
  EXPECT_EQ(lines.back(), std::string(15, ' ') + " 1401");
}

TEST_F(LineFile, TwoExportsAppendTwoCompleteCopies) {
  loadRoad(lineDeck(kGrid));
  ASSERT_EQ(WRITEFILELINE(path_.c_str()), 0);
  const std::string once = fileText();
  ASSERT_EQ(WRITEFILELINE(path_.c_str()), 0);
  // The second export must repeat everything, the "*LINE" heading included, and leave the first
  // copy unchanged.
  EXPECT_EQ(fileText(), once + once);
}

TEST_F(LineFile, RefusalsLeaveTheFileAlone) {
  loadRoad(lineDeck(kGrid));
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the first export.
  std::ofstream(path_, std::ios::binary) << "kept\r\n";
  USEBRIG("NOBRG");
  EXPECT_EQ(WRITEFILELINE(path_.c_str()), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().back().utf8(), "対象ブロックがありません in writefileline");
  // Selects a block that exists again, so that the next refusal comes from the path and not from
  // the block.
  USEBRIG("(@Z@)");
  // Nothing creates this folder, and opening a file does not make one.
  const std::string folder = path_ + ".none/grid.txt";
  EXPECT_EQ(WRITEFILELINE(folder.c_str()), -1);
  EXPECT_EQ(boxes_.shown().back().utf8(), "出力先ファイルが開けません。");
  EXPECT_EQ(fileText(), "kept\r\n");
}

}  // namespace
