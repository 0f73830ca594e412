// The crossing-point list of the test road: page arithmetic, headers and rows
// compared as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "output/results_fixture.h"
#include "store/record_store.h"
#include "support/listing.h"

namespace {

using qxtest::ResultsRoad;

// The lines of the listing from the first page header of the list on.
std::vector<std::string> crossingList() {
  const std::vector<std::string> all = qxtest::listingLines();
  for (std::size_t n = 0; n + 1 < all.size(); ++n)
    if (all[n].rfind("1---", 0) == 0 && all[n + 1].find("交点計算結果") != std::string::npos)
      return std::vector<std::string>(all.begin() + std::ptrdiff_t(n), all.end());
  return {};
}

std::size_t countOf(const std::vector<std::string>& lines, const std::string& text) {
  std::size_t n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

TEST_F(ResultsRoad, PagesByRowsPerPage) {
  struct Case {
    int32_t rows;
    std::size_t pages;
  } cases[] = {{20, 4}, {50, 2}, {1000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    ASSERT_EQ(qx::PUTWRITEFILELSTROWS(c.rows), 0);
    ASSERT_EQ(qx::CALCCOORDINATE(), 0);
    const std::vector<std::string> list = crossingList();
    EXPECT_EQ(countOf(list, "交点計算結果"), c.pages);
    EXPECT_EQ(countOf(list, "クロス   "), 4u);
    EXPECT_EQ(countOf(list, "   MAIN "), 4u);
  }
}

TEST_F(ResultsRoad, FirstCrossAsText) {
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const std::vector<std::string> list = crossingList();
  const std::vector<std::string> expected = {
      "1--------------------------------",
      "           交点計算結果",
      " --------------------------------",
      "                                   RESULT RECORDS OF THE TEST ROAD",
      "0",
      "",
      "",
      "                      クロス   1  C50               方位角 =  90- 0- 0.0",
      "",
      "   ライン        X            Y           Z      勾配(%)      区間長      累加長  中心距離差    中心距離"
      "       交角          測点距離",
      "",
      "   MAIN        50.0000       0.0000      0.0000   0.0000      0.0000      0.0000      0.0000      0.0000"
      "    90- 0- 0.0     0 +50.0000",
      "",
      "   GL          50.0000       3.5000      0.0000   0.0000      0.0000      0.0000      3.5000     -3.5000"
      "    90- 0- 0.0     0 +50.0000",
      "",
      "   GR          50.0000      -3.5000      0.0000   0.0000      0.0000      0.0000     -7.0000      3.5000"
      "    90- 0- 0.0     0 +50.0000",
      "",
  };
  ASSERT_GE(list.size(), expected.size());
  for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(list[n], expected[n]) << n;
}

// Five lines at 20 rows: four points fit a page, so the fifth point of every
// cross goes on after a page header with the cross header repeated.
TEST_F(ResultsRoad, CrossGoesOnAfterAPageHeader) {
  ASSERT_EQ(qx::PUTWRITEFILELSTROWS(20), 0);
  loadRoadWith(
      "GSET G7       3MAIN                            7.\r\n"
      "GSET G7R      3MAIN                           -7.\r\n"
      "LPRT MAIN GL   GR   G7   G7R");
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const std::vector<std::string> list = crossingList();
  EXPECT_EQ(countOf(list, "交点計算結果"), 8u);
  EXPECT_EQ(countOf(list, "クロス   1"), 2u);
  // The second page: its header, then the cross header of cross 1 again and G7R.
  std::size_t second = 0;
  for (std::size_t n = 1; n < list.size() && second == 0; ++n)
    if (list[n].rfind("1---", 0) == 0) second = n;
  ASSERT_NE(second, 0u);
  ASSERT_GT(list.size(), second + 12);
  EXPECT_NE(list[second + 7].find("クロス   1"), std::string::npos);
  EXPECT_EQ(list[second + 11].substr(0, 8), "   G7R  ");
}

// Print names (option 11 tens digit), the order along the cross (ten-thousands
// digit) and a width reference line: GL is the centre of the distances, the
// lines are listed as they lie along the cross (GR, MAIN, GL against the
// reference direction from MAIN to GR), with the differences in that order.
TEST_F(ResultsRoad, PrintNamesOrderAlongTheCrossAndWidthReference) {
  const std::string cont = "CONT QUIMBLEX" + std::string(52, ' ') + "10010";
  loadRoadChanged({{"CONT QUIMBLEX", cont},
                   {"LPRT MAIN GL   GR", "LPRT MAIN GL   GR\r\nLPRTNGL   Left girder\r\nLPRTWGL"},
                   {"CPRT C50  C150 C250 C350", "CPRT C50  C150 C250 C350\r\nCPRTNC50  Cross at fifty metres and more"}});
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const std::vector<std::string> list = crossingList();
  ASSERT_GT(list.size(), 18u);
  EXPECT_EQ(list[7], "                      クロス   1  Cross at fifty m  方位角 =  90- 0- 0.0");
  EXPECT_EQ(list[8], std::string(34, ' ') + "etres and more");
  EXPECT_EQ(list[9],
            " ライン                  X            Y           Z      勾配(%)      区間長      累加長  中心距離差    中心距離"
            "     交角        測点距離");
  // The station text of the long-name layout gives up two leading blanks.
  EXPECT_EQ(list[11],
            " GR                    50.0000      -3.5000      0.0000   0.0000      0.0000      0.0000      0.0000"
            "      7.0000  90- 0- 0.0   0 +50.0000");
  EXPECT_EQ(list[13],
            " MAIN                  50.0000       0.0000      0.0000   0.0000      0.0000      0.0000      3.5000"
            "      0.0000  90- 0- 0.0   0 +50.0000");
  EXPECT_EQ(list[15],
            " Left girder           50.0000       3.5000      0.0000   0.0000      0.0000      0.0000      3.5000"
            "      0.0000  90- 0- 0.0   0 +50.0000");
}

}  // namespace

namespace {

// A transformation by MAIN x C50 (origin) and MAIN x C150 (direction): the
// list gets its local pass, whose page header gives the transformation.
TEST_F(ResultsRoad, LocalPassUnderATransformation) {
  loadRoadChanged({{"LPRT MAIN GL   GR", "LPRT MAIN GL   GR\r\nCHAN2MAIN C50  MAIN C150     0"}});
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  ASSERT_EQ(qx::areas().engine.transformation.state, 1);
  const std::vector<std::string> list = crossingList();
  EXPECT_EQ(countOf(list, "クロス   1"), 2u);
  std::size_t header = 0;
  for (std::size_t n = 0; n < list.size() && header == 0; ++n)
    if (list[n].find("座標変換 原点") != std::string::npos) header = n;
  ASSERT_NE(header, 0u);
  EXPECT_EQ(list[header], "0         ( 座標変換 原点 XO=       50.0000  YO=        0.0000  回転角=   0-31-49.7 )");
  // MAIN at C50 is the local origin.
  EXPECT_EQ(list[header + 7].substr(0, 40), "   MAIN         0.0000       0.0000     ");
}

// Block 1 of the list heads its pages with the block's title.
TEST_F(ResultsRoad, PageHeaderOfABlock) {
  loadRoadChanged({{"CPRT C50  C150 C250 C350", "CPRT C50  C150 C250 C350\r\nBRIG B1       0SECOND BLOCK\r\nLPRT GL\r\nCPRT C50"}});
  qx::useBlock("B1   ");
  ASSERT_EQ(qx::CALCCOORDINATE(), 0);
  const std::vector<std::string> list = crossingList();
  ASSERT_GT(list.size(), 5u);
  EXPECT_EQ(list[4], "0         ブロック     SECOND BLOCK");
}

}  // namespace
