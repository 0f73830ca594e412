// The widening lines of the alignment data file written from the bridge-length
// program: read back and calculated in the alignment program, every widening
// line lies where it lay, on curves that turn left and right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/fixcol.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"

namespace {

struct Ends {
  double xb, yb, xe, ye;
};

// Start and end point of every element of every line, by line name.
std::map<std::string, std::vector<Ends>> elementEnds() {
  const qx::KernelTables& k = qx::areas().kernel;
  std::map<std::string, std::vector<Ends>> ends;
  for (int32_t l = 1; l <= k.lines.lineCount; ++l) {
    const qx::NameWords name{k.lines.lineName(1, l), k.lines.lineName(2, l)};
    const std::string text = qx::nameText(name);
    std::vector<Ends>& line = ends[std::string(qx::fixcol::trimRight(text))];
    for (int32_t e = 1; e <= k.lines.elementCount(l); ++e)
      line.push_back({k.elements.startX(e, l), k.elements.startY(e, l), k.elements.endX(e, l), k.elements.endY(e, l)});
  }
  return ends;
}

// The widths of each widening line's cards in the store, in card order: one
// of a LIND2 card, the start and the end width of a LIND1 card.
std::map<std::string, std::vector<double>> storedWidths(const std::vector<std::string>& cards) {
  std::map<std::string, std::vector<double>> widths;
  std::string line;
  for (const std::string& card : cards) {
    if (card.rfind("LIND ", 0) == 0) line = qx::fixcol::trimRight(std::string_view(card).substr(5));
    if (card.rfind("LIND2", 0) == 0 || card.rfind("LIND1", 0) == 0) {
      const std::string padded = card + std::string(80, ' ');
      widths[line].push_back(qx::fixcol::readRealField(padded.substr(card[4] == '2' ? 30 : 15, 10)));
      if (card[4] == '1') widths[line].push_back(qx::fixcol::readRealField(padded.substr(25, 10)));
    }
  }
  return widths;
}

class BridgeLengthWideningCards : public qxtest::StoreTest {
 protected:
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  // Ends the library and starts it afresh, as the bridge-length program or
  // as the alignment program.
  void restart(bool bridgeLength) {
    TERMDLL();
    if (bridgeLength) {
      ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
    } else {
      ::unsetenv("QUIMBLEX_PROGRAM_MODE");
    }
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    useEngine();
  }
  // Writes the alignment data file of the last calculation and reads it
  // into the alignment program, calculated.
  void writeAndReadBack() {
    const std::string path = std::string(std::getenv("TMPDIR")) + "/written_from_bridge_length.qxa";
    ASSERT_EQ(WRITEFILEQXA(path.c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(restart(false));
    ASSERT_EQ(READFILE(path.c_str()), 0);
    ASSERT_EQ(CALCCOORDINATE(), 0);
  }
  // The test file with its TITL card replaced, as a copy in TMPDIR.
  static std::string withTitle(const std::string& title) {
    std::ifstream in(std::string(QX_TEST_DATA) + "/widenings_on_left_and_right_turns.qxa", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string old = "TITL     1WIDENINGS ON LEFT AND RIGHT TURNS";
    text.replace(text.find(old), old.size(), title);
    const std::string copy = std::string(std::getenv("TMPDIR")) + "/widenings_titled.qxa";
    std::ofstream(copy, std::ios::binary) << text;
    return copy;
  }
};

// tests/data/widenings_on_left_and_right_turns.qxa: linear, quartic, reverse
// quartic, sine and composite widenings to the left and to the right on the
// transitions and arcs of a left and a right turn of CL, given by change
// sections, by change points (Z...) and on two base lines (Y..., written
// element by element as LIND1 cards). The file keeps the widths of every line
// before and after its change; each element comes back between the same
// points, in both axis systems.
TEST_F(BridgeLengthWideningCards, WideningLinesReadBackToTheSamePoints) {
  for (const char* title :
       {"TITL     1WIDENINGS ON LEFT AND RIGHT TURNS", "TITL     0WIDENINGS ON LEFT AND RIGHT TURNS"}) {
    SCOPED_TRACE(std::string(title, 10));
    ASSERT_NO_FATAL_FAILURE(restart(true));
    ASSERT_EQ(READFILE(withTitle(title).c_str()), 0);
    ASSERT_EQ(CALCCOORDINATE(), 0);
    const std::map<std::string, std::vector<Ends>> original = elementEnds();
    const std::map<std::string, std::vector<double>> given = storedWidths(storeCards());
    ASSERT_NO_FATAL_FAILURE(writeAndReadBack());
    const std::map<std::string, std::vector<Ends>> again = elementEnds();
    const std::map<std::string, std::vector<double>> read = storedWidths(storeCards());

    ASSERT_EQ(given.size(), 94u);
    for (const auto& [name, widths] : given) {
      SCOPED_TRACE(name);
      // The widths before and after the change: a composite line adds its
      // sine stage (1 to 0.5) to the quartic one.
      const bool composite = name[0] == 'C' || name.substr(0, 2) == "YC";
      const double start = widths[0] + (composite ? 1.0 : 0.0), end = widths[1] + (composite ? 0.5 : 0.0);
      const auto found = read.find(name);
      ASSERT_NE(found, read.end());
      if (name[0] != 'Y') {
        EXPECT_EQ(found->second, (std::vector<double>{start, end}));
      }
      for (const double w : found->second) EXPECT_TRUE(w == start || w == end) << w;

      // A line on one base line is written by its change points and comes
      // back element by element; one on two base lines is written element
      // by element, and each of its elements comes back.
      const std::vector<Ends>& before = original.at(name);
      const std::vector<Ends>& after = again.at(name);
      if (name[0] != 'Y') {
        EXPECT_EQ(after.size(), before.size());
      }
      const auto near = [](const Ends& a, const Ends& b) {
        return std::abs(a.xb - b.xb) <= 1e-5 && std::abs(a.yb - b.yb) <= 1e-5 && std::abs(a.xe - b.xe) <= 1e-5 &&
               std::abs(a.ye - b.ye) <= 1e-5;
      };
      for (std::size_t e = 0; e < before.size(); ++e)
        EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const Ends& a) { return near(a, before[e]); }))
            << "element " << e + 1 << " from " << before[e].xb << ", " << before[e].yb << " to " << before[e].xe << ", "
            << before[e].ye;
    }
  }
}

// A line at a constant width beside a widening line is written as a parallel
// line (GSET kind 3) on the side that the first width of the widening line
// gives: here WR, 5 m to the right of a right-turning arc by a sine widening
// of constant width, and WP 2 m to the left of WR. Both come back with their
// ends where they were (the elements of WR, written by its one width, may
// be cut otherwise).
TEST_F(BridgeLengthWideningCards, ParallelBesideAWideningOnARightTurn) {
  ASSERT_NO_FATAL_FAILURE(restart(true));
  loadStore({
      "CONT QUIMBLEX",
      "TITL     1",
      "LINI CR   0.             0.             0.",
      "LINI1                                   -250.                         60.",
      "LINI1                                                                 100.",
      "LIND WR",
      "LIND1CR    1  1-5.       -5.       0.        10.           7    1",
      "LIND WP",
      "LIND2WR                       2.",
      "END",
  });
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::map<std::string, std::vector<Ends>> original = elementEnds();
  ASSERT_NO_FATAL_FAILURE(writeAndReadBack());
  const std::map<std::string, std::vector<Ends>> again = elementEnds();
  for (const char* name : {"WR", "WP"}) {
    SCOPED_TRACE(name);
    const std::vector<Ends>& before = original.at(name);
    const std::vector<Ends>& after = again.at(name);
    ASSERT_FALSE(after.empty());
    EXPECT_NEAR(after.front().xb, before.front().xb, 1e-5);
    EXPECT_NEAR(after.front().yb, before.front().yb, 1e-5);
    EXPECT_NEAR(after.back().xe, before.back().xe, 1e-5);
    EXPECT_NEAR(after.back().ye, before.back().ye, 1e-5);
  }
}

}  // namespace
