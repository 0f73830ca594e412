// The lines of the alignment data file written from the bridge-length
// program: read back and calculated in the alignment program, every line
// lies where it lay, over every transition kind and widening kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/fixcol.h"
#include "geometry/line_points.h"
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

// A line as points at even lengths along it, from its start to its end.
struct LinePoints {
  double length = 0.0;
  std::vector<double> x, y;
};

// Points along lines this far apart at most (and 20 to every element).
constexpr double kSampleSpacing = 2.0;

// Every line of the last calculation as points along it, by line name.
std::map<std::string, LinePoints> pointsAlongLines() {
  const qx::KernelTables& k = qx::areas().kernel;
  std::map<std::string, LinePoints> lines;
  for (int32_t l = 1; l <= k.lines.lineCount; ++l) {
    const qx::NameWords name{k.lines.lineName(1, l), k.lines.lineName(2, l)};
    LinePoints& p = lines[std::string(qx::fixcol::trimRight(qx::nameText(name)))];
    const int32_t elements = k.lines.elementCount(l);
    for (int32_t e = 1; e <= elements; ++e) p.length += k.elements.length(e, l);
    const int32_t steps = std::max(20 * elements, int32_t(std::ceil(p.length / kSampleSpacing)));
    for (int32_t i = 0; elements > 0 && i <= steps; ++i) {
      int32_t element = 0, flag = 0;
      double x = 0, y = 0, direction = 0;
      qx::LENXY(l, element, p.length * i / steps, x, y, direction, flag);
      p.x.push_back(x);
      p.y.push_back(y);
    }
  }
  return lines;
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
};

// A data file with its TITL card's axis flag set, as a copy in TMPDIR.
std::string inAxes(const std::string& file, char axisFlag) {
  std::ifstream in(std::string(QX_TEST_DATA) + "/" + file, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  const std::size_t title = text.find("TITL     ");
  text[title + 9] = axisFlag;
  const std::string copy = std::string(std::getenv("TMPDIR")) + "/in_axes_" + file;
  std::ofstream(copy, std::ios::binary) << text;
  return copy;
}

// Every line of a data file, calculated in the bridge-length program,
// written as an alignment data file and read back in the alignment program,
// lies on the points the bridge-length program computed, within 1 mm at
// every 2 m (and at 20 points of each element). The data files:
// - widenings_on_transition_kinds.qxa: CL with a clothoid by the series and
//   one integrated (CLT), cubic transitions by their curve length (CUB) and
//   by their tangent length (CUBTL), sine transitions likewise (SIN,
//   SINTL), arcs to the left and to the right; linear, quartic, reverse
//   quartic and sine widenings to the left and to the right over each
//   integrated, cubic and sine transition and over sections of five
//   elements (quartic and sine laws over several pieces), composite
//   widenings on each and over the long sections, change points over long
//   sections, and lines beside a widening line at a constant width and
//   stepping from one width to another; flat arcs of -12000 and 150000;
//   lines by the IP method with cubic and sine transitions by either
//   length, turning left and right;
// - widenings_on_left_and_right_turns.qxa: every widening kind on the
//   clothoids and arcs of a left and a right turn, by change sections, by
//   change points and on two base lines.
// In survey axes (flag 0) every turn turns the other way.
TEST_F(BridgeLengthWideningCards, EveryLineReadBackLiesWhereItWas) {
  struct Case {
    const char* file;
    char axisFlag;
    std::size_t lines;
  };
  const Case cases[] = {
      {"widenings_on_transition_kinds.qxa", '1', 91u},
      {"widenings_on_transition_kinds.qxa", '0', 91u},
      {"widenings_on_left_and_right_turns.qxa", '1', 96u},
      {"widenings_on_left_and_right_turns.qxa", '0', 96u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " axes " + c.axisFlag);
    const bool transitions = std::string(c.file) == "widenings_on_transition_kinds.qxa";
    ASSERT_NO_FATAL_FAILURE(restart(true));
    ASSERT_EQ(READFILE(inAxes(c.file, c.axisFlag).c_str()), 0);
    ASSERT_EQ(CALCCOORDINATE(), 0);
    const std::map<std::string, LinePoints> before = pointsAlongLines();
    ASSERT_EQ(before.size(), c.lines);
    ASSERT_NO_FATAL_FAILURE(writeAndReadBack());
    const std::map<std::string, LinePoints> after = pointsAlongLines();
    for (const auto& [name, was] : before) {
      SCOPED_TRACE(name);
      const auto found = after.find(name);
      ASSERT_NE(found, after.end());
      const LinePoints& is = found->second;
      ASSERT_GT(was.length, 0.0);
      EXPECT_NEAR(is.length, was.length, 1e-3);
      ASSERT_EQ(is.x.size(), was.x.size());
      double farthest = 0.0;
      std::size_t at = 0;
      for (std::size_t i = 0; i < was.x.size(); ++i) {
        const double off = std::hypot(is.x[i] - was.x[i], is.y[i] - was.y[i]);
        if (off > farthest) farthest = off, at = i;
      }
      EXPECT_LE(farthest, 1e-3) << "at " << was.length * double(at) / double(was.x.size() - 1) << " of "
                                << was.length << " m";
    }
    // The store reads the kinds of CL's elements as the data file gave
    // them, a cubic or sine transition by its tangent length: 1 CLT, 3
    // CUBTL, 5 SINTL.
    if (transitions) {
      auto record = std::make_unique<LiniTpRecord>();
      ASSERT_EQ(GETLINITP("CL   ", reinterpret_cast<char*>(record.get())), 0);
      ASSERT_EQ(record->count, 14);
      EXPECT_EQ(std::vector<int32_t>(record->transition + 1, record->transition + 14),
                (std::vector<int32_t>{0, 0, 0, 1, 0, 3, 0, 3, 0, 5, 0, 5, 0}));
    }
  }
}

// A line that no cards of the file give as it is (here a quartic widening
// line whose cards the run does not hold, as a line a step builds): the box
// names it, nothing is written and the old file stays.
TEST_F(BridgeLengthWideningCards, ALineThatCannotBeWrittenIsNamedAndNothingIsWritten) {
  ASSERT_NO_FATAL_FAILURE(restart(true));
  loadStore({
      "CONT QUIMBLEX",
      "TITL     1",
      "LINI CL   0.             0.             0.",
      "LINI1                                                                 100.",
      "LINI1                                   300.                          50.",
      "LIND Q",
      "LIND1CL    1  2-5.       -6.5      10.       10.           4    1",
      "END",
  });
  ASSERT_EQ(CALCCOORDINATE(), 0);
  qx::areas().engine.wideningCards.clear();
  const std::string path = std::string(std::getenv("TMPDIR")) + "/kept.qxa";
  std::ofstream(path, std::ios::binary) << "old\r\n";
  boxes_.clear();
  EXPECT_EQ(WRITEFILEQXA(path.c_str()), -1);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown().back().utf8(), "ライン Q は同じラインとして書き出せないため、ファイルを作成しません。");
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\r\n");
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
