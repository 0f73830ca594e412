// The cross-section group of each listed line, from the group cards of its
// output range, through a read and the calculation as the GUI reaches them.
// The road of group_switches.qxa (CL along X on its profile, LL 3.5 and G1
// 1.75 left of it, G2 and RR right) with two groups over LL-CL-RR: group 1
// falls 2 % from CL to each edge, group 2 3 %, so that a line given the
// other group lies 1 % x its offset from its own height at the cross KX
// (x 100, station 5 + 0, CL at 42.0).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "steps/point_projection.h"
#include "steps/result_records.h"
#include "steps/step_support.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"

namespace {

// The fixture with its output range replaced by the given cards.
std::string roadWithRange(const std::string& cards) {
  std::ifstream in(std::string(QX_TEST_DATA) + "/group_switches.qxa", std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  const std::size_t range = text.find("LPRT ");
  text.replace(range, text.find("FRMT") - range, cards);
  return text;
}

class GroupSwitches : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
  }
  void readRoad(const std::string& cards) {
    const std::string file = testing::TempDir() + "/group_switches_" + std::to_string(getpid()) + ".qxa";
    qxtest::writeBytes(file, roadWithRange(cards));
    ASSERT_EQ(READFILE(file.c_str()), 0);
  }
  // The group and height the calculation gives a line of the output range
  // (kind 0: the line list, 1: the cross lines) where it meets KX.
  struct Answer {
    int32_t group = -1;
    double height = 0.0;
  };
  static Answer projected(const char* line, int32_t kind) {
    const int32_t index = qx::LINNO(qx::nameWords(line));
    const int32_t cross = qx::CRSNO(qx::nameWords("KX"));
    const qx::steps::LinePoint p = qx::steps::crossingOf(index, cross);
    EXPECT_TRUE(p.found) << line;
    Answer a;
    double cosine = 0, sine = 0, underside = 0, gradient = 0, left = 0, right = 0;
    int32_t station = 0;
    qx::LNPROJ(index, cross, p.x, p.y, p.direction, kind, cosine, sine, a.height, underside, gradient, left, right,
               station, a.group);
    return a;
  }
};

// The height at KX of a line in a group: CL's 42.0 less the group's fall
// over the line's offset from CL.
double heightInGroup(std::size_t line, int32_t group) {
  const double offsets[] = {3.5, 1.75, 0.0, 1.75, 3.5};  // LL, G1, CL, G2, RR
  return 42.0 - (group == 2 ? 0.03 : 0.02) * offsets[line];
}

TEST_F(GroupSwitches, EachLineIsCalculatedWithItsOwnSwitch) {
  //                               6    11   16   21   26   31
  const char* const lines = "LL   G1   CL   G2   RR";
  struct Case {
    const char* what;
    const char* switches;         // columns 6 on of the group card
    std::vector<int32_t> groups;  // the group each line gets, LL to RR
  } cases[] = {
      {"every group given", "    1    2    1    1    1", {1, 2, 1, 1, 1}},
      {"a zero at the start", "    0    2    0    0    0", {1, 2, 1, 1, 1}},
      {"a zero in the middle", "    1    0    2    1    1", {1, 1, 2, 1, 1}},
      {"zeros at the end", "    0    0    0    2    0", {1, 1, 1, 2, 1}},
      {"blank fields", "         2", {1, 2, 1, 1, 1}},
  };
  const char* const names[] = {"LL", "G1", "CL", "G2", "RR"};
  for (const char* family : {"LPRT", "XPRT"}) {
    const bool crossLines = family[0] == 'X';
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(family) + ": " + c.what);
      // A line x line block lists the lines as cross lines, CL as its line.
      const std::string cards = crossLines ? std::string("LPRT CL\r\nXPRT ") + lines + "\r\nXPRT1" + c.switches + "\r\n"
                                           : std::string("LPRT ") + lines + "\r\nLPRT1" + c.switches + "\r\nCPRT KX\r\n";
      readRoad(cards);
      if (!crossLines) ASSERT_EQ(CALCCOORDINATE(), 0);
      for (std::size_t k = 0; k < 5; ++k) {
        const Answer a = projected(names[k], crossLines ? 1 : 0);
        EXPECT_EQ(a.group, c.groups[k]) << names[k];
        EXPECT_NEAR(a.height, heightInGroup(k, c.groups[k]), 1e-9) << names[k];
        // The result records of the lists: one cross, line k at record k.
        qx::ResultRecord r;
        if (!crossLines && qx::readResultRecord(int32_t(k) + 1, r))
          EXPECT_NEAR(r.height, heightInGroup(k, c.groups[k]), 1e-9) << names[k];
        else if (!crossLines)
          ADD_FAILURE() << "no result record of " << names[k];
      }
    }
  }
}

// A line inserted before the others with switch 0, as 出力範囲選択 › 挿入
// stores it: every line keeps the group it had and the new one takes the
// first.
TEST_F(GroupSwitches, AnInsertedLineKeepsTheOthersGroups) {
  readRoad("LPRT LL   G1   CL   G2   RR\r\nLPRT1    1    2    1    1    1\r\nCPRT KX\r\n");
  std::string names(5 * 100, ' '), titles(32 * 100, ' ');
  std::vector<int32_t> switches(100, 0);
  int32_t count = 0;
  ASSERT_EQ(GETLPRT(names.data(), titles.data(), switches.data(), &count), 0);
  ASSERT_EQ(count, 5);
  names = "SL   " + names.substr(0, 25);
  titles = std::string(32, ' ') + titles.substr(0, 5 * 32);
  switches.insert(switches.begin(), 0);
  count = 6;
  ASSERT_EQ(PUTLPRT(names.data(), titles.data(), switches.data(), &count), 0);
  bool stored = false;
  for (const std::string& card : storeCards()) stored = stored || card == "LPRT1    0    1    2    1    1    1";
  EXPECT_TRUE(stored);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  EXPECT_EQ(projected("SL", 0).group, 1);
  const char* const lines[] = {"LL", "G1", "CL", "G2", "RR"};
  const int32_t groups[] = {1, 2, 1, 1, 1};
  for (std::size_t k = 0; k < 5; ++k) {
    const Answer a = projected(lines[k], 0);
    EXPECT_EQ(a.group, groups[k]) << lines[k];
    EXPECT_NEAR(a.height, heightInGroup(k, groups[k]), 1e-9) << lines[k];
    qx::ResultRecord r;
    ASSERT_TRUE(qx::readResultRecord(int32_t(k) + 2, r)) << lines[k];
    EXPECT_NEAR(r.height, heightInGroup(k, groups[k]), 1e-9) << lines[k];
  }
}

}  // namespace

namespace {

// Pairs of line cards and group cards: a block's output range written by
// hand as several pairs, the pairs parted by the cards of the other side or
// one after the other. The lines P01 to P12 lie between LL and CL, 3.25 to
// 0.5 left of CL, so that a range of 16 lines fills a second card.
constexpr double kPairLineOffset = 0.25;

std::string pairLineName(int k) {
  std::string name = "P" + std::string(k < 10 ? "0" : "") + std::to_string(k);
  return name + std::string(5 - name.size(), ' ');
}

// The offset of a line from CL, whatever its side.
double offsetOf(const std::string& line) {
  if (line[0] == 'P') return 3.5 - kPairLineOffset * std::stoi(line.substr(1));
  const char* const names[] = {"LL", "G1", "CL", "G2", "RR"};
  const double offsets[] = {3.5, 1.75, 0.0, 1.75, 3.5};
  for (std::size_t k = 0; k < 5; ++k)
    if (line.rfind(names[k], 0) == 0) return offsets[k];
  ADD_FAILURE() << line;
  return 0.0;
}

// The road with the lines P01 to P12 and the given cards as its output range.
std::string roadOfPairs(const std::vector<std::string>& cards) {
  std::string range;
  for (const std::string& card : cards) range += card + "\r\n";
  std::string text = roadWithRange(range);
  std::string lines;
  for (int k = 1; k <= 12; ++k) {
    //                          11             26
    lines += "LINI " + pairLineName(k) + "0.             " + std::to_string(3.5 - kPairLineOffset * k) + "\r\n";
    lines += "LINI1                                   0.0       0.0       0.0       1200.\r\n";
  }
  text.insert(text.find("CSET KX"), lines);
  return text;
}

// A line with its switch, as GETLPRT gives them.
struct Listed {
  std::string name;
  int32_t group;
};

// The cards of a pair: the names on cards of 15, the groups on cards of 15.
std::vector<std::string> pairCards(const char* family, const std::vector<Listed>& lines) {
  std::vector<std::string> cards;
  for (std::size_t first = 0; first < lines.size(); first += 15) {
    std::string card = std::string(family) + " ";
    for (std::size_t k = first; k < std::min(lines.size(), first + 15); ++k)
      card += lines[k].name + std::string(5 - lines[k].name.size(), ' ');
    cards.push_back(card);
  }
  for (std::size_t first = 0; first < lines.size(); first += 15) {
    std::string card = std::string(family) + "1";
    for (std::size_t k = first; k < std::min(lines.size(), first + 15); ++k) {
      const std::string value = std::to_string(lines[k].group);
      card += std::string(5 - value.size(), ' ') + value;
    }
    cards.push_back(card);
  }
  return cards;
}

class RangePairs : public GroupSwitches {
 protected:
  struct Range {
    std::vector<Listed> lines;
    std::string names;
    std::string titles;
    std::vector<int32_t> switches;
    int32_t count = 0;
  };
  static Range get(bool crossLines) {
    Range r;
    r.names.assign(5 * 100, ' ');
    r.titles.assign(32 * 100, ' ');
    r.switches.assign(100, -1);
    const int32_t result = crossLines ? GETXPRT(r.names.data(), r.titles.data(), r.switches.data(), &r.count)
                                      : GETLPRT(r.names.data(), r.titles.data(), r.switches.data(), &r.count);
    EXPECT_EQ(result, 0);
    for (int32_t k = 0; k < r.count; ++k)
      r.lines.push_back({r.names.substr(std::size_t(5 * k), 5), r.switches[std::size_t(k)]});
    return r;
  }
  static int32_t put(bool crossLines, Range& r) {
    return crossLines ? PUTXPRT(r.names.data(), r.titles.data(), r.switches.data(), &r.count)
                      : PUTLPRT(r.names.data(), r.titles.data(), r.switches.data(), &r.count);
  }
  std::string save(const char* name) {
    const std::string file = testing::TempDir() + "/range_pairs_" + name + "_" + std::to_string(getpid()) + ".qxa";
    EXPECT_EQ(WRITEFILE(file.c_str()), 0);
    return qxtest::fileBytes(file);
  }
  // Each line of the list is calculated with its own group (0: the first),
  // in the projection and, for the lines of LPRT, in the result records
  // (line by line, `crosses` records each: KX listed as often as a CPRT
  // card names it).
  static void calculatedWithOwnGroups(bool crossLines, const std::vector<Listed>& lines, int32_t crosses) {
    if (!crossLines) ASSERT_EQ(CALCCOORDINATE(), 0);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string& name = lines[k].name;
      const int32_t group = lines[k].group == 0 ? 1 : lines[k].group;
      const double height = 42.0 - (group == 2 ? 0.03 : 0.02) * offsetOf(name);
      const Answer a = projected(name.c_str(), crossLines ? 1 : 0);
      EXPECT_EQ(a.group, group) << name;
      EXPECT_NEAR(a.height, height, 1e-9) << name;
      qx::ResultRecord r;
      if (crossLines) continue;
      ASSERT_TRUE(qx::readResultRecord(int32_t(k) * crosses + 1, r)) << name;
      EXPECT_NEAR(r.height, height, 1e-9) << name;
    }
  }
};

TEST_F(RangePairs, EveryPairKeepsItsLinesAndGroups) {
  // Lines with their groups, pair by pair; `parted` puts the cards of the
  // other side (CPRT KX, or LPRT CL for cross lines) between the pairs.
  struct Case {
    const char* what;
    std::vector<std::vector<Listed>> pairs;
    bool parted;
  };
  // Sixteen lines: names and groups on two cards each.
  std::vector<Listed> sixteen;
  for (int k = 1; k <= 11; ++k) sixteen.push_back({pairLineName(k), k % 3 == 0 ? 2 : k % 3 == 1 ? 0 : 1});
  for (const char* line : {"LL   ", "G1   ", "CL   ", "G2   ", "RR   "}) sixteen.push_back({line, 0});
  sixteen[15].group = 2;  // RR, on the second card of each kind
  const Case cases[] = {
      {"one pair", {{{"LL   ", 0}, {"G1   ", 2}, {"CL   ", 0}}}, true},
      {"two pairs parted",
       {{{"LL   ", 0}, {"G1   ", 2}, {"CL   ", 0}}, {{"G2   ", 2}, {"RR   ", 0}}},
       true},
      {"two pairs in a row",
       {{{"LL   ", 0}, {"G1   ", 2}, {"CL   ", 0}}, {{"G2   ", 2}, {"RR   ", 0}}},
       false},
      {"three pairs parted",
       {{{"LL   ", 2}, {"G1   ", 0}}, {{"CL   ", 2}}, {{"G2   ", 0}, {"RR   ", 2}, {"P04  ", 2}}},
       true},
      {"three pairs in a row",
       {{{"LL   ", 2}, {"G1   ", 0}}, {{"CL   ", 2}}, {{"G2   ", 0}, {"RR   ", 2}, {"P04  ", 2}}},
       false},
      {"a pair of two cards each after a pair", {{{"P12  ", 2}}, sixteen}, true},
      {"a pair of two cards each before a pair", {sixteen, {{"P12  ", 2}}}, false},
  };
  for (const char* family : {"LPRT", "XPRT"}) {
    const bool crossLines = family[0] == 'X';
    const std::string otherSide = crossLines ? "LPRT CL" : "CPRT KX";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(family) + ": " + c.what);
      std::vector<std::string> cards;
      std::vector<Listed> expected;
      for (std::size_t p = 0; p < c.pairs.size(); ++p) {
        if (p > 0 && c.parted) cards.push_back(otherSide);
        for (const std::string& card : pairCards(family, c.pairs[p])) cards.push_back(card);
        for (const Listed& line : c.pairs[p])
          if (std::none_of(expected.begin(), expected.end(), [&](const Listed& e) { return e.name == line.name; }))
            expected.push_back(line);
      }
      if (!c.parted || c.pairs.size() == 1) {
        if (crossLines)
          cards.insert(cards.begin(), otherSide);
        else
          cards.push_back(otherSide);
      }
      const int32_t crosses = int32_t(std::count(cards.begin(), cards.end(), otherSide));
      const std::string file = testing::TempDir() + "/range_pairs_" + std::to_string(getpid()) + ".qxa";
      qxtest::writeBytes(file, roadOfPairs(cards));
      ASSERT_EQ(READFILE(file.c_str()), 0);

      // The lists give every line of every pair with its own switch.
      Range range = get(crossLines);
      ASSERT_EQ(range.lines.size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(range.lines[k].name, expected[k].name) << k;
        EXPECT_EQ(range.lines[k].group, expected[k].group) << expected[k].name;
      }
      calculatedWithOwnGroups(crossLines, expected, crosses);

      // 確定 of what the lists gave leaves the data set as it was.
      const std::string before = save("before");
      ASSERT_EQ(put(crossLines, range), 0);
      EXPECT_EQ(save("after"), before);

      // A changed group keeps every line and every other group.
      range.switches[std::size_t(range.count - 1)] = expected.back().group == 2 ? 0 : 2;
      expected.back().group = range.switches[std::size_t(range.count - 1)];
      ASSERT_EQ(put(crossLines, range), 0);
      const Range changed = get(crossLines);
      ASSERT_EQ(changed.lines.size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(changed.lines[k].name, expected[k].name) << k;
        EXPECT_EQ(changed.lines[k].group, expected[k].group) << expected[k].name;
      }
      calculatedWithOwnGroups(crossLines, expected, crosses);
    }
  }
}

}  // namespace
