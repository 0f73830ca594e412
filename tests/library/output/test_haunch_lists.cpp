// The girder-top list and the haunch list of the haunch road, as the copy of
// the result listing shows them. The values are those of the haunch step's
// worked road (haunch_fixture.h): girder tops at P22 of 47.8901 (LL),
// 47.7601 (G1), 47.9601 (CL), 47.8851 (G2) and 47.8901 (RR), 1.75 m apart.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "haunch_fixture.h"
#include "qx420.h"
#include "support/file_bytes.h"
#include "support/text_lines.h"

namespace {

class HaunchLists : public qxtest::HaunchRoad {
 protected:
  static std::size_t count(const std::vector<std::string>& lines, const std::string& part) {
    return std::size_t(std::count_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  // The line after the first that holds `part`, and the lines that follow.
  static std::vector<std::string> after(const std::vector<std::string>& lines, const std::string& part, int n) {
    auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    EXPECT_NE(at, lines.end()) << part;
    std::vector<std::string> out;
    for (int k = 0; k < n && at != lines.end(); ++k, ++at) out.push_back(*at);
    return out;
  }
};

TEST_F(HaunchLists, HaunchThicknessAndGirderTopOfEveryHaunchedLine) {
  loadRoad();
  const std::vector<std::string> lines = listingCopy();
  EXPECT_EQ(after(lines, "              クロス -->", 1)[0],
            "              クロス -->    P20       P22       P24       P26       P28");
  const std::vector<std::string> expected = {
      "   LL       ハンチ厚       0.0800    0.0800    0.0800    0.0800    0.0800",
      "            桁天端高      47.4576   47.8901   48.0426   47.9151   47.5076",
      "",
      "   G1       ハンチ厚       0.1000    0.2450    0.1500    0.2650    0.1000",
      "            桁天端高      47.4726   47.7601   48.0076   47.7651   47.5226",
      "",
      "   CL       ハンチ厚       0.0800    0.0800    0.0800    0.0800    0.0800",
      "            桁天端高      47.5276   47.9601   48.1126   47.9851   47.5776",
      "",
      "   G2       ハンチ厚       0.1000    0.1200    0.1400    0.1200    0.1000",
      "            桁天端高      47.4726   47.8851   48.0176   47.9101   47.5226",
      "",
      "   RR       ハンチ厚       0.0800    0.0800    0.0800    0.0800    0.0800",
      "            桁天端高      47.4576   47.8901   48.0426   47.9151   47.5076",
  };
  EXPECT_EQ(after(lines, "   LL       ハンチ厚", int(expected.size())), expected);
  EXPECT_EQ(count(lines, "ハンチ厚、桁天端高"), 1u);
}

TEST_F(HaunchLists, GirderTopsAcrossEachCrossWithTheSectionOnce) {
  loadRoad();
  const std::vector<std::string> lines = listingCopy();
  EXPECT_EQ(after(lines, "主桁 -->", 1)[0], "0              主桁 --> LL      G1      CL      G2      RR");
  EXPECT_EQ(after(lines, "P22   横断区間長", 2),
            (std::vector<std::string>{"0  P22   横断区間長      1.7500  1.7500  1.7500  1.7500",
                                      "         横断差         -0.1300  0.2000 -0.0750  0.0050"}));
  EXPECT_EQ(count(lines, "横断区間長"), 5u);
  EXPECT_EQ(count(lines, "舗装厚+床版厚 =  300   (mm)"), 1u);
  // Every run starts with the section not yet printed.
  EXPECT_EQ(count(listingCopy(), "舗装厚+床版厚 =  300   (mm)"), 1u);
}

TEST_F(HaunchLists, GroupsOfTwelveLinesShareTheirLastLine) {
  // LL G1 CL G2 RR and eight lines between them, all with the all-lines haunch.
  std::string cards;
  const char* extra[] = {"H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8"};
  const double y[] = {3.0, 2.5, 2.0, 1.0, 0.5, -0.5, -1.0, -2.0};
  for (int n = 0; n < 8; ++n) {
    char card[200];
    std::snprintf(card, sizeof card, "LINI %-5s0.             %-15.2f\r\nLINI1                                   0.0       0.0       0.0       1200.\r\n",
                  extra[n], y[n]);
    cards += card;
  }
  struct Case {
    const char* lprt;
    std::size_t groups;
    const char* firstHeader;
    const char* lastHeader;
  };
  const Case cases[] = {
      {"LPRT LL   G1   CL   G2   RR   H1   H2   H3   H4   H5   H6   H7", 1,
       "0              主桁 --> LL      G1      CL      G2      RR      H1      H2      H3      H4      H5      H6      H7",
       nullptr},
      {"LPRT LL   G1   CL   G2   RR   H1   H2   H3   H4   H5   H6   H7   H8", 2,
       "0              主桁 --> LL      G1      CL      G2      RR      H1      H2      H3      H4      H5      H6      H7",
       "0              主桁 --> H7      H8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lprt);
    loadRoad({{"LPRT LL   G1   CL   G2   RR", cards + c.lprt}});
    const std::vector<std::string> lines = listingCopy();
    std::vector<std::string> headers;
    for (const std::string& l : lines)
      if (l.find("主桁 -->") != std::string::npos) headers.push_back(l);
    ASSERT_EQ(headers.size(), c.groups);
    EXPECT_EQ(headers.front(), c.firstHeader);
    if (c.lastHeader) EXPECT_EQ(headers.back(), c.lastHeader);
    EXPECT_EQ(count(lines, "横断区間長"), 5u * c.groups);
  }
}

TEST_F(HaunchLists, TheSectionOfAllBlocksIsPrintedOnceWithTheLastThickness) {
  loadRoad({{"FRMT          4   20",
             "BRIG 00001\r\nLPRT LL   CL   RR\r\nCPRT P20  P24\r\nHANC      0.250\r\nHANC2          0.050\r\n"
             "FRMT          4   20"}});
  ASSERT_EQ(USEBRIG("(@A@)"), 0);
  const std::vector<std::string> lines = listingCopy();
  EXPECT_EQ(count(lines, "舗装厚+床版厚 ="), 1u);
  EXPECT_EQ(count(lines, "舗装厚+床版厚 =  250   (mm)"), 1u);
  EXPECT_EQ(count(lines, "ハンチ厚、桁天端高"), 2u);
  // The second block's own slab: CL at P24 under 0.250 and 0.050.
  EXPECT_EQ(count(lines, "   CL       ハンチ厚       0.0500    0.0500"), 1u);
}

TEST_F(HaunchLists, ABlockWithoutHaunchedCrossesListsNothing) {
  // A row of a line that is not listed: the step passes it over.
  loadRoad({{"HANC2G1   P20  0.1000.020P24  0.150    0P28  0.100\r\nHANC2          0.080\r\n"
             "HANC3G2   0.1000.1200.1400.1200.100",
             "HANC3SL   0.100"}});
  const std::vector<std::string> lines = listingCopy();
  EXPECT_EQ(count(lines, "ハンチ厚、桁天端高"), 0u);
  EXPECT_EQ(count(lines, "クロス上での桁天端高"), 0u);
  EXPECT_EQ(count(lines, "舗装厚+床版厚 ="), 0u);
}

// Thicknesses too large for the integer fields of the lists stand there as
// asterisks, as any value too wide for its field: before, the millimetres of
// the section figure and the ten-thousandths of the BRAMOS file were
// converted to 32-bit integers, which for these values is undefined.
TEST_F(HaunchLists, ThicknessesBeyondTheirIntegerFieldsStandAsAsterisks) {
  const std::string bramos = std::string(std::getenv("TMPDIR")) + "/haunch_bramos.txt";
  // The section figure's thickness line.
  auto figure = [] {
    const std::vector<std::string> lines = listingCopy();
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.find("舗装厚+床版厚 =") != std::string::npos; });
    return at == lines.end() ? std::string() : *at;
  };
  // The haunch field of G1 at P24 in the BRAMOS file.
  auto bramosHaunch = [&] {
    int32_t switches = 0;
    EXPECT_EQ(WRITEFILEBRAMOSBRIDGE(bramos.c_str(), &switches), 0);
    const std::vector<std::string> f = qxtest::crlfRecords(bramos);
    return f.size() > 17 && f[17].size() >= 85 ? f[17].substr(80, 5) : std::string();
  };
  const std::string stars = "                                   舗装厚+床版厚 =*****   (mm)";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> cards;
    double put;  // PUTHANC's slab when not 0
    std::function<std::string()> field;
    std::string expected;
  } cases[] = {
      {"PUTHANC 9.99e14 (the export refuses 1e15 and more)", {}, 9.99e14, figure, stars},
      {"PUTHANC 2147483.648 (2^31 mm)", {}, 2147483.648, figure, stars},
      {"the worked road", {}, 0.0, figure, "                                   舗装厚+床版厚 =  300   (mm)"},
      {"the worked road's G1 at P24 in the BRAMOS file", {}, 0.0, bramosHaunch, " 1500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loadRoad(c.cards);
    if (c.put != 0.0) {
      double slab = c.put;
      ASSERT_EQ(PUTHANC(&slab), 0);
    }
    EXPECT_EQ(c.field(), c.expected);
  }
  // The haunch cards take no thickness beyond reach: the data file and
  // PUTHANC are refused with the parameter message (before, the figure and
  // the BRAMOS file showed the thickness as asterisks).
  loadRoad();
  boxes_.clear();
  double farSlab = 1e99;
  EXPECT_EQ(PUTHANC(&farSlab), -1);
  ASSERT_FALSE(boxes_.shown().empty());
  EXPECT_EQ(boxes_.shown().front().utf8(), "正しいパラメータを入力して下さい。");
  EXPECT_EQ(figure(), "                                   舗装厚+床版厚 =  300   (mm)");
  const std::string road = qxtest::fileBytes(QX_TEST_DATA "/haunch_road.qxa");
  const std::pair<std::string, std::string> refused[] = {
      {"HANC      0.300", "HANC     1.E+99"},
      {"HANC      0.300", "HANC    -1.E+99"},
      {"HANC2G1   P20  0.1000.020P24  0.150    0P28  0.100", "HANC2G1   P20  0.1000.020P24  1E+99    0P28  0.100"},
  };
  for (const auto& [card, changed] : refused) {
    SCOPED_TRACE(changed);
    std::string text = road;
    text.replace(text.find(card), card.size(), changed);
    const std::string copy = std::string(std::getenv("TMPDIR")) + "/haunch_beyond_reach.qxa";
    qxtest::writeBytes(copy, text);
    boxes_.clear();
    EXPECT_EQ(READFILE(copy.c_str()), -1);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().front().utf8(), "正しいパラメータを入力して下さい。");
  }
}

}  // namespace
