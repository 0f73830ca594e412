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

#include <random>

#include "engine/engine_tables.h"

namespace {

// Output ranges of every shape their cards allow, drawn from a fixed seed:
// one to four runs of line cards, each with or without group cards after it
// (some over two cards, some a second time after the other side's card),
// group cards before any line card, a line named twice, blank fields,
// titles, the reference line and the layout card, the runs parted by the
// other side's card or one after the other. Each is read, checked against
// what its cards mean to the calculation (worked out here card by card),
// and then edited as 出力範囲選択 edits it: a line inserted, deleted or
// moved, a group changed, or 確定 as opened. After each edit the lists,
// the calculation and a save read back into a fresh library give the list
// as edited.
class GeneratedRanges : public RangePairs {
 protected:
  struct Line {
    std::string name;
    int32_t group = 0;
    std::string title = std::string(32, ' ');
  };
  // A switch of the first group is what no switch gives.
  static int32_t shown(int32_t group) { return group == 1 ? 0 : group; }

  static std::string field(int32_t value) {
    const std::string v = std::to_string(value);
    return std::string(5 - std::min<std::size_t>(v.size(), 5), ' ') + v;
  }
  static std::vector<std::string> valueCards(const std::string& tag, const std::vector<int32_t>& values) {
    std::vector<std::string> cards;
    for (std::size_t first = 0; first < values.size(); first += 15) {
      std::string card = tag;
      for (std::size_t k = first; k < std::min(values.size(), first + 15); ++k) card += field(values[k]);
      cards.push_back(card);
    }
    return cards;
  }

  // The selection the cards mean: the calculation's list (a line named
  // twice stands twice, the first entry with a group gives the line its
  // group), titles by the last title card of a name.
  static std::vector<Line> meaning(const std::vector<std::string>& cards, const std::string& family) {
    std::vector<std::string> entries;
    std::vector<int32_t> groups(400, 0);
    int32_t groupCount = 0, last = -1;
    std::vector<std::pair<std::string, std::string>> titles;
    for (std::size_t c = 0; c < cards.size();) {
      const std::string tag = cards[c].substr(0, 5);
      std::size_t end = c;
      while (end < cards.size() && cards[end].substr(0, 5) == tag) ++end;
      for (std::size_t d = c; d < end; ++d) {
        std::string card = cards[d] + std::string(80, ' ');
        if (tag == family + " ") {
          if (d == c) groupCount = int32_t(entries.size());
          for (int k = 0; k < 15; ++k) {
            const std::string name = card.substr(std::size_t(5 + 5 * k), 5);
            if (name != "     ") entries.push_back(name);
          }
          last = int32_t(entries.size());
        } else if (tag == family + "1") {
          for (int k = 0; k < 15; ++k) {
            const std::string f = card.substr(std::size_t(5 + 5 * k), 5);
            const int32_t value = f == "     " ? 0 : std::stoi(f);
            ++groupCount;
            if (groupCount <= (last < 0 ? 300 : last)) groups[std::size_t(groupCount)] = value;
          }
        } else if (tag == family + "N") {
          titles.emplace_back(card.substr(5, 5), card.substr(10, 32));
        }
      }
      c = end;
    }
    std::vector<Line> lines;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      auto at = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.name == entries[e]; });
      if (at == lines.end()) {
        lines.push_back({entries[e], 0});
        at = lines.end() - 1;
      }
      if (at->group == 0) at->group = groups[e + 1];
    }
    for (const auto& [name, title] : titles)
      for (Line& l : lines)
        if (l.name == name) l.title = title;
    return lines;
  }

  // The lists, the calculation and the titles give the expected selection.
  static void holds(bool crossLines, const std::vector<Line>& expected, const std::string& what) {
    SCOPED_TRACE(what);
    const Range r = get(crossLines);
    ASSERT_EQ(r.lines.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(r.lines[k].name, expected[k].name) << k;
      EXPECT_EQ(shown(r.lines[k].group), shown(expected[k].group)) << expected[k].name;
      EXPECT_EQ(r.titles.substr(32 * k, 32), expected[k].title) << expected[k].name;
    }
    if (!crossLines) ASSERT_EQ(CALCCOORDINATE(), 0);
    const qx::PrintSelection& ps = qx::engineTables().printSelection;
    std::vector<int32_t> listed;
    for (int32_t k = 1; k <= (crossLines ? ps.crossCount : ps.lineCount); ++k)
      listed.push_back(crossLines ? ps.cross(k) : ps.line(k));
    for (const Line& l : expected) {
      const int32_t index = qx::LINNO(qx::nameWords(l.name.c_str()));
      EXPECT_NE(std::find(listed.begin(), listed.end(), index), listed.end()) << l.name << " not listed";
      const int32_t group = shown(l.group) == 0 ? 1 : l.group;
      const Answer a = projected(l.name.c_str(), crossLines ? 1 : 0);
      EXPECT_EQ(a.group, group) << l.name;
      EXPECT_NEAR(a.height, 42.0 - (group == 2 ? 0.03 : 0.02) * offsetOf(l.name), 1e-9) << l.name;
    }
  }

  static void put(bool crossLines, const std::vector<Line>& lines) {
    Range r;
    r.count = int32_t(lines.size());
    for (const Line& l : lines) {
      r.names += l.name;
      r.titles += l.title;
      r.switches.push_back(l.group);
    }
    ASSERT_EQ(RangePairs::put(crossLines, r), 0);
  }

  std::string saveAs(const std::string& name) {
    const std::string file = testing::TempDir() + "/generated_ranges_" + name + "_" + std::to_string(getpid()) + ".qxa";
    EXPECT_EQ(WRITEFILE(file.c_str()), 0);
    return file;
  }
};

// Shapes the generator found lists and calculation reading apart: a line
// named twice whose second entry has the group, and group cards that stand
// alone, before any line card or parted from theirs by the other side's
// card. Each is read, then its first line moved to the end.
TEST_F(GeneratedRanges, LinesNamedTwiceAndLooseGroupCards) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
  } cases[] = {
      //                  6    11   16   21
      {"named twice", {"LPRT LL   G1", "CPRT KX", "LPRT G2   LL", "LPRT1    0    2"}},
      {"group cards first", {"LPRT1    2    0    2", "LPRT LL   G1   CL", "CPRT KX"}},
      {"parted group cards", {"LPRT LL   G1   CL", "CPRT KX", "LPRT1    0    2"}},
      {"two parted group cards", {"LPRT LL   G1", "CPRT KX", "LPRT1    2", "LPRTWCL", "LPRT1    0    2"}},
      {"cross lines parted", {"LPRT CL", "XPRT LL   G1", "LPRTWCL", "XPRT1    0    2"}},
      //                                                 11
      {"parted title and reference line", {"LPRT LL   G1   CL", "CPRT KX", "LPRTNG1   TITLE OF G1", "LPRTWG1"}},
      {"cross lines' parted title and reference line",
       {"LPRT CL", "XPRT LL   G1", "LPRTWCL", "XPRTNLL   TITLE OF LL", "XPRTWG1"}},
  };
  // The reference line is the last card's, wherever it stands in the block.
  auto referenceLine = [](const std::vector<std::string>& cards, const std::string& tag) {
    std::string line = "     ";
    for (const std::string& card : cards)
      if (card.rfind(tag, 0) == 0) line = (card + "     ").substr(5, 5);
    return line;
  };
  auto stored = [](bool crossLines) {
    std::string line(5, '#');
    EXPECT_EQ(crossLines ? GETXPRTW(line.data()) : GETLPRTW(line.data()), 0);
    return line;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool crossLines = c.cards[1].rfind("XPRT", 0) == 0;
    const std::string family = crossLines ? "XPRT" : "LPRT";
    const std::string file = testing::TempDir() + "/generated_ranges_" + std::to_string(getpid()) + ".qxa";
    qxtest::writeBytes(file, roadOfPairs(c.cards));
    ASSERT_EQ(READFILE(file.c_str()), 0);
    std::vector<Line> expected = meaning(c.cards, family);
    holds(crossLines, expected, "as read");
    const std::string reference = referenceLine(c.cards, family + "W");
    EXPECT_EQ(stored(crossLines), reference);
    const std::string before = qxtest::fileBytes(saveAs("before"));
    put(crossLines, expected);
    EXPECT_EQ(qxtest::fileBytes(saveAs("unchanged")), before);
    std::rotate(expected.begin(), expected.begin() + 1, expected.end());
    put(crossLines, expected);
    holds(crossLines, expected, "first line moved to the end");
    EXPECT_EQ(stored(crossLines), reference);
    // Read back in a fresh library, the range keeps its reference line.
    const std::string saved = saveAs("moved");
    TERMDLL();
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    ASSERT_EQ(READFILE(saved.c_str()), 0);
    holds(crossLines, expected, "read back");
    EXPECT_EQ(stored(crossLines), reference);
    if (crossLines) EXPECT_EQ(stored(false), referenceLine(c.cards, "LPRTW"));
  }
}

TEST_F(GeneratedRanges, EveryShapeKeepsItsSelectionThroughEdits) {
  std::mt19937 random(20261217);
  auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
  std::vector<std::string> pool = {"LL   ", "G1   ", "CL   ", "G2   ", "RR   "};
  for (int k = 1; k <= 12; ++k) pool.push_back(pairLineName(k));
  const int32_t groupsDrawn[] = {0, 0, 1, 2, 2};
  for (int c = 0; c < 48; ++c) {
    const bool crossLines = c % 4 == 3;
    const std::string family = crossLines ? "XPRT" : "LPRT";
    const std::string otherSide = crossLines ? "LPRT CL" : "CPRT KX";
    std::vector<std::string> cards;
    std::vector<std::string> named;
    if (pick(5) == 0) {
      std::vector<int32_t> early;
      for (int k = 1 + pick(6); k > 0; --k) early.push_back(groupsDrawn[pick(5)]);
      for (const std::string& card : valueCards(family + "1", early)) cards.push_back(card);
    }
    bool sidePlaced = false;
    for (int runs = 1 + pick(4); runs > 0; --runs) {
      std::vector<std::string> run;
      for (int k = 1 + (pick(3) == 0 ? 14 + pick(6) : pick(6)); k > 0; --k) {
        if (!named.empty() && pick(8) == 0) {
          run.push_back(named[std::size_t(pick(int(named.size())))]);
        } else {
          run.push_back(pool[std::size_t(pick(int(pool.size())))]);
        }
        named.push_back(run.back());
        if (pick(12) == 0) run.push_back("     ");
      }
      for (std::size_t first = 0; first < run.size(); first += 15) {
        std::string card = family + " ";
        for (std::size_t k = first; k < std::min(run.size(), first + 15); ++k) card += run[k];
        cards.push_back(card);
      }
      auto groupRun = [&] {
        std::vector<int32_t> values;
        for (int k = 1 + pick(int(run.size()) + 1); k > 0; --k) values.push_back(groupsDrawn[pick(5)]);
        for (const std::string& card : valueCards(family + "1", values)) cards.push_back(card);
      };
      if (pick(10) < 7) groupRun();
      if (pick(4) == 0) {
        //                                   11
        cards.push_back(family + "N" + run[std::size_t(pick(int(run.size())))] + "TITLE " + std::to_string(c));
        if (cards.back().substr(5, 5) == "     ") cards.pop_back();
      }
      if (pick(6) == 0) cards.push_back(family + "W" + pool[std::size_t(pick(5))]);
      if (!crossLines && pick(6) == 0) cards.push_back("@LTB0     " + std::string("12.5           ") + "3.             " + "    2");
      if (pick(2) == 0 || runs == 1) {
        if (!sidePlaced || pick(2) == 0) cards.push_back(otherSide);
        sidePlaced = true;
        if (pick(7) == 0) groupRun();
      }
    }
    if (crossLines) {
      // A line x line block: the line card before the cross lines.
      cards.erase(std::remove(cards.begin(), cards.end(), otherSide), cards.end());
      cards.insert(cards.begin(), otherSide);
    }
    std::string shape;
    for (const std::string& card : cards) shape += card + "\n";
    SCOPED_TRACE("case " + std::to_string(c) + ":\n" + shape);
    const std::string file = testing::TempDir() + "/generated_ranges_" + std::to_string(getpid()) + ".qxa";
    qxtest::writeBytes(file, roadOfPairs(cards));
    ASSERT_EQ(READFILE(file.c_str()), 0);
    std::vector<Line> expected = meaning(cards, family);
    holds(crossLines, expected, "as read");
    if (HasFailure()) return;

    for (int edit = 0; edit < 3; ++edit) {
      const int what = pick(5);
      const std::string before = qxtest::fileBytes(saveAs("before"));
      std::vector<Line> edited = expected;
      if (what == 1) {
        std::vector<std::string> free;
        for (const std::string& name : pool)
          if (std::none_of(edited.begin(), edited.end(), [&](const Line& l) { return l.name == name; }))
            free.push_back(name);
        if (!free.empty())
          edited.insert(edited.begin() + pick(int(edited.size()) + 1),
                        Line{free[std::size_t(pick(int(free.size())))], groupsDrawn[pick(5)]});
      } else if (what == 2 && edited.size() > 1) {
        edited.erase(edited.begin() + pick(int(edited.size())));
      } else if (what == 3 && edited.size() > 1) {
        const Line moved = edited[std::size_t(pick(int(edited.size())))];
        edited.erase(std::find_if(edited.begin(), edited.end(), [&](const Line& l) { return l.name == moved.name; }));
        edited.insert(edited.begin() + pick(int(edited.size()) + 1), moved);
      } else if (what == 4) {
        Line& l = edited[std::size_t(pick(int(edited.size())))];
        l.group = shown(l.group) == 2 ? 0 : 2;
      }
      const std::string trace = "edit " + std::to_string(edit) + " kind " + std::to_string(what);
      SCOPED_TRACE(trace);
      put(crossLines, edited);
      expected = edited;
      holds(crossLines, expected, "after the edit");
      if (what == 0) EXPECT_EQ(qxtest::fileBytes(saveAs("unchanged")), before);
      const std::string saved = saveAs("saved");
      const std::string bytes = qxtest::fileBytes(saved);
      TERMDLL();
      ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
      ASSERT_EQ(READFILE(saved.c_str()), 0);
      holds(crossLines, expected, "read back");
      EXPECT_EQ(qxtest::fileBytes(saveAs("again")), bytes);
      if (HasFailure()) return;
    }
  }
}

}  // namespace

namespace {

// Loose group cards belong to the block they stand in: a change in one block
// drops its own and keeps those of the other block as they stand.
TEST_F(GeneratedRanges, LooseGroupCardsStayInTheirBlock) {
  const std::vector<std::string> cards = {"LPRT LL   G1",    "CPRT KX", "LPRT1    0    2", "BRIG     1    0BLOCK ONE",
                                          "LPRT1    2",      "LPRT G2   RR", "CPRT KX"};
  const std::string file = testing::TempDir() + "/generated_ranges_" + std::to_string(getpid()) + ".qxa";
  qxtest::writeBytes(file, roadOfPairs(cards));
  ASSERT_EQ(READFILE(file.c_str()), 0);
  auto listed = [] {
    std::vector<std::string> lines;
    for (const Listed& l : get(false).lines) lines.push_back(l.name + std::to_string(l.group));
    return lines;
  };
  ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  const std::vector<std::string> basic = {"LL   0", "G1   2"};
  EXPECT_EQ(listed(), basic);
  ASSERT_EQ(USEBRIG("    1"), 0);
  EXPECT_EQ(listed(), (std::vector<std::string>{"G2   2", "RR   0"}));
  put(false, {Line{"RR   ", 0}, Line{"G2   ", 2}});
  EXPECT_EQ(listed(), (std::vector<std::string>{"RR   0", "G2   2"}));
  ASSERT_EQ(USEBRIG("(@Z@)"), 0);
  EXPECT_EQ(listed(), basic);
  const std::string saved = qxtest::fileBytes(saveAs("blocks"));
  const std::size_t block = saved.find("BRIG     1");
  ASSERT_NE(block, std::string::npos);
  EXPECT_NE(saved.substr(0, block).find("LPRT1    0    2"), std::string::npos);
  // The block's own group card went with its change: one is left there.
  const std::string after = saved.substr(block);
  std::size_t groupCards = 0;
  for (std::size_t at = after.find("LPRT1"); at != std::string::npos; at = after.find("LPRT1", at + 1)) ++groupCards;
  EXPECT_EQ(groupCards, 1u);
}

}  // namespace
