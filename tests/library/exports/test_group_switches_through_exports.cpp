// The cross-section group of each listed line, from the group cards of its
// output range, through a read and the calculation as the GUI reaches them.
// The road of group_switches.qxa (CL along X on its profile, LL 3.5 and G1
// 1.75 left of it, G2 and RR right) with two groups over LL-CL-RR: group 1
// falls 2 % from CL to each edge, group 2 3 %, so that a line given the
// other group lies 1 % x its offset from its own height at the cross KX
// (x 100, station 5 + 0, CL at 42.0).
#include <gtest/gtest.h>
#include <unistd.h>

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
