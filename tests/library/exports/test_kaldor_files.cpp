// The six KALDOR files of the skeleton road: twelve lines beside MAIN
// classified as girders, stringers, the centre line and the boundaries, and
// the crosses C50 ... C200 as cross beam, supports and an unclassified cross.
#include <gtest/gtest.h>

#include "support/text_lines.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridge/skeleton_fixture.h"
#include "engine/height_deck.h"
#include "support/listing.h"

namespace {

struct Beside {
  const char* name;
  const char* offset;
};
// Selection order; offsets to the left of MAIN.
const Beside kLines[] = {{"O1", "6."},  {"G1", "3."},  {"G2", "-3."}, {"S1", "-1."}, {"S2", "-2."}, {"O2", "-4."},
                         {"GL", "5."},  {"GR", "-5."}, {"C1", "4.5"}, {"X1", "-6."}, {"X2", "-7."}};

std::vector<std::string> kaldorDeck(bool leftBoundary, bool centreLine = true) {
  std::vector<std::string> cards = {qxtest::normalCross("C100", "50."), qxtest::normalCross("C150", "100."),
                                    qxtest::normalCross("C200", "150.")};
  for (const Beside& b : kLines) cards.push_back(qxtest::besideMain(b.name, b.offset));
  cards.insert(cards.end(),
               {"LPRT O1   G1   G2   S1   S2   O2   GL   MAIN GR   C1   X1   X2", "CPRT C50  C100 C150 C200",
                "SKLTLOST  C50  C200 O1   O2", "SKLTLIG   C50  C200 G1", "SKLTLIG   C50  C100 G2",
                "SKLTLIST  C50  C200 S1   S2", "SKLTLRWR  C50  C200 GR", "SKLTLCIL  C50  C200 C1",
                "SKLTCCL   O1   X2   C50", "SKLTCECL  O1   X2   C100", "SKLTCCCL  O1   X2   C150"});
  if (leftBoundary) cards.push_back("SKLTLRWL  C50  C200 GL");
  if (centreLine) cards.push_back("SKLTLCL   C50  C200 MAIN");
  return cards;
}

class KaldorFiles : public qxtest::SkeletonRoad {
 protected:
  void SetUp() override {
    SkeletonRoad::SetUp();
    for (int n = 0; n < 6; ++n) {
      paths_[std::size_t(n)] = std::string(std::getenv("TMPDIR")) + "/kaldor" + std::to_string(n + 1) + ".txt";
      std::remove(paths_[std::size_t(n)].c_str());
    }
  }
  int32_t write() {
    std::string fields(6 * 255, ' ');
    for (std::size_t n = 0; n < 6; ++n) fields.replace(n * 255, paths_[n].size(), paths_[n]);
    return WRITEFILEKALDOR(fields.c_str(), nullptr);
  }
  std::vector<std::string> lines(int path) const { return qxtest::crlfRecords(paths_[std::size_t(path - 1)]); }
  bool exists(int path) const { return std::ifstream(paths_[std::size_t(path - 1)]).good(); }
  std::array<std::string, 6> paths_;
};

TEST_F(KaldorFiles, HeaderCodesAndNameRows) {
  loadRoad(kaldorDeck(true));
  ASSERT_EQ(write(), 0);
  EXPECT_EQ(lines(1), std::vector<std::string>{"    1"});
  EXPECT_EQ(lines(2), std::vector<std::string>{"QUIMBLEX"});
  const std::vector<std::string> h = lines(4);
  ASSERT_EQ(h.size(), 2u + 2u + 3u + 1u + 12u + 4u);
  EXPECT_EQ(h[0], "SKELETON");
  EXPECT_EQ(h[1], "");  // the basic block has no title
  EXPECT_EQ(h[2], "     1     1");
  EXPECT_EQ(h[3], "    12     4");
  EXPECT_EQ(h[4], "        O1        G1        G2        S1        S2");
  EXPECT_EQ(h[6], "        X1        X2");
  EXPECT_EQ(h[7], "       C50      C100      C150      C200");
  const std::vector<std::string> codes(h.begin() + 8, h.begin() + 20);
  EXPECT_EQ(codes, (std::vector<std::string>{"    1    1  411", "    2    1    1", "    3    1    2", "    4    1  321",
                                             "    5    1  322", "    6    1  421", "    7    1  913", "    8    1  930",
                                             "    9    1  923", "   10    1  912", "   11    0", "   12    0"}));
  EXPECT_EQ(h[20], "    1    1    2");
  EXPECT_EQ(h[21], "    2    1    1");
  EXPECT_EQ(h[23], "    4    0");
}

TEST_F(KaldorFiles, WithoutALeftBoundaryTheFirstInnerCurbTakesIt) {
  loadRoad(kaldorDeck(false));
  ASSERT_EQ(write(), 0);
  EXPECT_EQ(lines(4)[8 + 9], "   10    2  912  913");
}

TEST_F(KaldorFiles, PointFilesAndAMissingSupportPoint) {
  loadRoad(kaldorDeck(true));
  ASSERT_EQ(write(), 0);
  const std::vector<std::string> points = lines(5), transformed = lines(6);
  ASSERT_EQ(points.size(), 1u + 48u);
  EXPECT_EQ(points[0], "   12    4");
  EXPECT_EQ(transformed, points);  // no transformation: the same coordinates
  for (const std::string& p : points) EXPECT_TRUE(p.size() == 10 || p.size() == 277) << p.size();
  // G2 (line 3) at C150 (cross 3): no crossing point at a support.
  EXPECT_EQ(points[1 + 2 * 12 + 2].substr(275, 2), " 0");
  EXPECT_EQ(points[1 + 2 * 12 + 1].substr(275, 2), " 1");
  EXPECT_EQ(points[1 + 2 * 12 + 2].substr(154, 11), " G2        ");
  const std::vector<std::string> girders = lines(3);
  ASSERT_EQ(girders.size(), 1u + 4u * 2u);
  EXPECT_EQ(girders[0], "    2     4    0");
  const std::string missing = girders[1 + 2 * 2 + 1];
  EXPECT_EQ(missing.substr(0, 18), "     3     2     1");
  EXPECT_NE(missing.find("0.1000000E+51"), std::string::npos);
  EXPECT_EQ(girders[1].substr(0, 18), "     1     1     2");
  EXPECT_EQ(girders[1].find("E+51", 0) != std::string::npos, true);  // the 1e50 of a point that exists
  // Every girder record has the eleven reals of the format, the missing one too.
  for (std::size_t k = 1; k < girders.size(); ++k) EXPECT_EQ(girders[k].size(), girders[1].size()) << k;
  EXPECT_EQ(missing.substr(missing.size() - 48), "    0.000000       0.1000000E+51   0.1000000E+51");
}

// The rise of a boundary comes from the cross-section group of the point,
// found by its number, and so does the group's name in the crossing list: a
// data set whose only group is numbered 2 gets them as one numbered 1 does.
TEST_F(KaldorFiles, TheRiseAndNameOfAGroupByItsNumber) {
  namespace h = qxtest::heights;
  for (int group : {1, 2}) {
    SCOPED_TRACE(group);
    std::vector<std::string> deck = kaldorDeck(true);
    const std::vector<std::string> heights = {
        h::vgrd("MAIN", 0.0, 0.0), h::vgrd1(0, 0.0, 40.0, 0.0), h::vgrd1(4, 0.0, 40.0, 0.0),
        h::cgrd({.left = "C1", .right = "MAIN", .rightV = 1, .group = group}), h::cgrd1(0, 2.0),
        h::curb("CGRDL", "GL", 0.25, 2.0),
        h::cgrd({.left = "MAIN", .leftV = 1, .right = "X1", .group = group}), h::cgrd1(0, 2.0),
        h::curb("CGRDR", "GR", 0.25, 2.0), h::cgrdn(group, "SIDEWALK GROUP", 0)};

    deck.insert(std::find_if(deck.begin(), deck.end(), [](const std::string& c) { return c.rfind("LPRT", 0) == 0; }),
                heights.begin(), heights.end());
    // CONT option 11: the crossing list names the groups of its lines.
    std::vector<std::string> road = qxtest::testRoad();
    road[0] = qx::fixcol::padText("CONT QUIMBLEX      1", 65) + "    1";  // no echo of the cards
    road.insert(road.end(), deck.begin(), deck.end());
    road.push_back("END");
    loadStore(road);
    ASSERT_EQ(write(), 0);
    const std::vector<std::string> points = lines(5);
    // GL is line 7 of the selection; its point at C50 (cross 1).
    const std::string gl = points[1 + 6];
    ASSERT_EQ(gl.substr(154, 5), " GL  ");
    const double z = std::stod(gl.substr(32, 13)), p = std::stod(gl.substr(248, 13));
    EXPECT_NEAR(p - z, 0.25, 1e-6);
    std::size_t named = 0;
    for (const std::string& line : qxtest::listingLines()) named += line.find("SIDEWALK GROUP") != std::string::npos;
    EXPECT_GT(named, 0u);
  }
}

TEST_F(KaldorFiles, WithoutBoundariesNoFileIsWritten) {
  loadRoad(kaldorDeck(true, false));
  EXPECT_EQ(write(), -3);
  EXPECT_EQ(boxes_.shown().back().utf8(), "左右の歩車道境界と道路中心線の認識データを確認して下さい。");
  for (int path = 1; path <= 6; ++path) EXPECT_FALSE(exists(path)) << path;
}

TEST_F(KaldorFiles, AnUnwritableFileChangesNoFile) {
  loadRoad(kaldorDeck(true));
  std::ofstream(paths_[0], std::ios::binary) << "old\r\n";
  paths_[3] = paths_[3] + ".none/header.txt";
  EXPECT_EQ(write(), -8);
  EXPECT_EQ(boxes_.shown().back().utf8(), "出力先ファイルが開けません。");
  EXPECT_EQ(lines(1), std::vector<std::string>{"old"});
  EXPECT_FALSE(exists(2));
}

}  // namespace
