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
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/fixcol.h"
#include "bridge_length_road.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "steps/step_support.h"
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
  std::string name;
  double length = 0.0;
  int32_t elements = 0;
  std::vector<double> x, y;
  // Where a line steps, the point at the step is the end of the one element
  // or the start of the next, as the lengths of its elements fall: the
  // points a hair's breadth (a micrometre) before and after each point.
  std::vector<double> xBefore, yBefore, xAfter, yAfter;
  // The length along the line at the start of each element, and at its end.
  std::vector<double> elementStarts;
  // Elements whose points do not lie at their lengths along their path, by
  // index from 0: their points every 2 cm of their own length.
  std::map<std::size_t, std::vector<std::pair<double, double>>> paths;
};

// A hair's breadth along a line: where the line runs on, its points move by
// no more; at a step they lie on either side of it.
constexpr double kHairsBreadth = 1e-6;

// Points along lines this far apart at most (and 20 to every element).
constexpr double kSampleSpacing = 2.0;

// The path of an element whose own length does not follow it is taken at a
// point every kPathSpacing of its own length.
constexpr double kPathSpacing = 0.02;

// The point of line `l` at `length` along it.
std::pair<double, double> linePointAt(int32_t l, double length) {
  int32_t element = 0, flag = 0;
  double x = 0, y = 0, direction = 0;
  qx::LENXY(l, element, length, x, y, direction, flag);
  return {x, y};
}

// Every line of the last calculation as points along it, by line name; as
// many along each as along the line of that name in `like`, where given,
// and the paths of the elements whose paths `like` holds.
std::map<std::string, LinePoints> pointsAlongLines(const std::map<std::string, LinePoints>* like = nullptr) {
  const qx::KernelTables& k = qx::areas().kernel;
  std::map<std::string, LinePoints> lines;
  for (int32_t l = 1; l <= k.lines.lineCount; ++l) {
    const qx::NameWords name{k.lines.lineName(1, l), k.lines.lineName(2, l)};
    const std::string text(qx::fixcol::trimRight(qx::nameText(name)));
    LinePoints& p = lines[text];
    p.name = text;
    const int32_t elements = k.lines.elementCount(l);
    p.elements = elements;
    const LinePoints* was = like != nullptr && like->count(p.name) != 0 ? &like->at(p.name) : nullptr;
    for (int32_t e = 1; e <= elements; ++e) {
      p.elementStarts.push_back(p.length);
      p.length += k.elements.length(e, l);
    }
    p.elementStarts.push_back(p.length);
    int32_t steps = std::max(20 * elements, int32_t(std::ceil(p.length / kSampleSpacing)));
    if (was != nullptr && !was->x.empty()) steps = int32_t(was->x.size()) - 1;
    for (int32_t i = 0; elements > 0 && i <= steps; ++i) {
      int32_t element = 0, flag = 0;
      double x = 0, y = 0, direction = 0;
      qx::LENXY(l, element, p.length * i / steps, x, y, direction, flag);
      p.x.push_back(x);
      p.y.push_back(y);
      if (like == nullptr) continue;
      for (const double off : {-kHairsBreadth, kHairsBreadth}) {
        element = 0, flag = 0;
        qx::LENXY(l, element, std::clamp(p.length * i / steps + off, 0.0, p.length), x, y, direction, flag);
        (off < 0 ? p.xBefore : p.xAfter).push_back(x);
        (off < 0 ? p.yBefore : p.yAfter).push_back(y);
      }
    }
    // Along a path no two points lie farther apart than the path between
    // them. Round the turns of a near-step of a widening line (a section
    // whose width changes by far more than its length) a line laid off it
    // at a width far beyond their radius runs tens of metres over a few
    // micrometres of its base, and the point at a length along such an
    // element need not lie that far along its path: it runs half a metre
    // ahead of it and falls back (generated road 319), or runs back and
    // forth, the path of its points metres longer than its own length
    // (road 1773). Two points along an element that lie farther apart than
    // their lengths along it tell such an element, whose path is kept.
    for (std::size_t e = 0; e + 1 < p.elementStarts.size() && !p.x.empty(); ++e) {
      const double from = p.elementStarts[e], to = p.elementStarts[e + 1];
      bool leaves = was != nullptr && was->paths.count(e) != 0;
      double along = 0.0, apart = 0.0;
      for (std::size_t i = 1; was == nullptr && !leaves && i < p.x.size(); ++i) {
        const double a = p.length * double(i - 1) / double(p.x.size() - 1), b = p.length * double(i) / double(p.x.size() - 1);
        if (!(a > from && b < to)) continue;
        const double gap = std::hypot(p.x[i] - p.x[i - 1], p.y[i] - p.y[i - 1]);
        leaves = gap > b - a + 1e-3;
        along += b - a;
        apart += gap;
      }
      if (was != nullptr && !leaves) continue;
      // The same between points a few centimetres apart: where the points
      // run ahead and fall back within the spacing of the points above, the
      // path through them is longer than the element; where they fall
      // behind their lengths, the points above lie closer together than
      // their lengths along it, and the path is shorter than the element
      // (chords of a few centimetres fall short of a curve of a radius of
      // metres by far less than a micrometre a metre). Generated roads
      // 2190, 2709 and 2820: points at one length read back 1.3 to 2.5 mm
      // apart on the same path.
      std::vector<std::pair<double, double>> path;
      const int points = int(std::ceil((to - from) / kPathSpacing));
      double pathLength = 0.0;
      for (int i = 0; i <= points; ++i) {
        path.push_back(linePointAt(l, from + (to - from) * i / points));
        if (i > 0) pathLength += std::hypot(path[i].first - path[i - 1].first, path[i].second - path[i - 1].second);
      }
      const bool behind = apart < along - 1e-3 && pathLength < to - from - 1e-3;
      if (!leaves && !behind && pathLength <= to - from + 1e-3) continue;
      p.paths[e] = std::move(path);
    }
  }
  return lines;
}

// How far the point (x, y) lies from a path.
double distanceToPath(const std::vector<std::pair<double, double>>& path, double x, double y) {
  double nearest = std::hypot(path.front().first - x, path.front().second - y);
  for (std::size_t j = 1; j < path.size(); ++j) {
    const double ax = path[j - 1].first, ay = path[j - 1].second;
    const double dx = path[j].first - ax, dy = path[j].second - ay, span = dx * dx + dy * dy;
    const double t = span > 0.0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / span, 0.0, 1.0) : 0.0;
    nearest = std::min(nearest, std::hypot(ax + t * dx - x, ay + t * dy - y));
  }
  return nearest;
}

// Every line of `before` in `after`, of the same length and as many
// elements, within 1 mm at each of its points (at a step, within 1 mm of
// the point on either side of it). On an element whose points do not lie
// at their lengths along its path (see pointsAlongLines) the points at one
// length along it may lie millimetres apart on the same path: the file
// gives the base lines to six decimals or seven digits, a base element of
// the near-step under it reads back a fraction of a micrometre longer or
// shorter, and where the line runs tens of metres over a few micrometres
// of its base, that fraction moves its points at one length by
// millimetres along it. There the line is compared as the path it is:
// each of its points within 1 mm of the other's path, both ways.
void expectLinesAsBefore(const std::map<std::string, LinePoints>& before,
                         const std::map<std::string, LinePoints>& after) {
  for (const auto& [name, was] : before) {
    SCOPED_TRACE(name);
    const auto found = after.find(name);
    ASSERT_NE(found, after.end());
    const LinePoints& is = found->second;
    ASSERT_GT(was.length, 0.0);
    EXPECT_NEAR(is.length, was.length, 1e-3);
    // Its elements one by one: the cards that name them hold.
    EXPECT_EQ(is.elements, was.elements);
    ASSERT_EQ(is.x.size(), was.x.size());
    double farthest = 0.0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < was.x.size(); ++i) {
      double off = std::hypot(is.x[i] - was.x[i], is.y[i] - was.y[i]);
      if (is.xBefore.size() == is.x.size())
        off = std::min({off, std::hypot(is.xBefore[i] - was.x[i], is.yBefore[i] - was.y[i]),
                        std::hypot(is.xAfter[i] - was.x[i], is.yAfter[i] - was.y[i])});
      const double along = was.length * double(i) / double(was.x.size() - 1);
      for (const auto& [e, path] : was.paths) {
        const auto other = is.paths.find(e);
        if (off <= 1e-3 || other == is.paths.end() || along < was.elementStarts[e] - kHairsBreadth ||
            along > was.elementStarts[e + 1] + kHairsBreadth)
          continue;
        off = std::max(distanceToPath(path, is.x[i], is.y[i]), distanceToPath(other->second, was.x[i], was.y[i]));
      }
      if (off > farthest) farthest = off, at = i;
    }
    EXPECT_LE(farthest, 1e-3) << "at " << was.length * double(at) / double(was.x.size() - 1) << " of "
                              << was.length << " m";
  }
}

// The roads of the generator below as it draws them now, or as it drew
// them before roads that pass their bridge again and near-steps were drawn,
// or before that, arcs about their half circle too.
enum class Drawn { BeforeHalfCircles, BeforeReturns, AsNow };

class BridgeLengthWideningCards : public qxtest::StoreTest {
 protected:
  // Ends the library and starts it afresh, as the bridge-length program or
  // as the alignment program.
  void restart(bool bridgeLength) { restartAs(bridgeLength); }
  // 計算開始 on `block` with its bridge-length input `record` (the block
  // chosen, its input stored, the lists and the plan calculated), then the
  // block calculated again, as the program does before it writes the file.
  void calculateBlock(const char* block, PeluxRecord record) {
    ASSERT_EQ(USEBRIG(block), 0);
    ASSERT_EQ(PUTPELUXTP(&record), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    // The rows of a page as the program holds them (a page length of its
    // own would outlast the test).
    int32_t rows = 0, mode = 0;
    GETWRITEFILELSTROWS(&rows);
    ASSERT_EQ(PUTWRITEFILELSTROWS(&rows), 0);
    ASSERT_EQ(CALCLINECATEGORY(&mode), 0);
    ASSERT_GE(CALCCOORDINATE(), 0);
    ASSERT_EQ(USEBRIG(block), 0);
    ASSERT_EQ(CALCCOORDINATE(), 0);
  }
  void writeGeneratedRoads(int suiteCases, bool wider);
  // Roads refused with the widths of their lines laid off widening lines
  // as drawn (GeneratedRoad::withChangingWidths).
  int refusedChanging_ = 0;
  static constexpr const char* kWidthMustStay =
      "従属ラインからの拡幅ラインの拡幅量は始点と終点で同じでなければなりません。";
  // The roads of these seeds, each written and read back or refused; counts
  // the data sets taken and the files written.
  // `drawn` gives the roads as the generator drew them at one time.
  void writeRoads(const std::vector<int>& seeds, bool wider, int& taken, int& written, Drawn drawn = Drawn::AsNow);
  // The road of one seed, written and read back or refused.
  void writeRoad(int seed, bool wider, int& taken, int& written, Drawn drawn);
  // The file is refused with the box that names `line` (a UTF-8 name), and
  // the old file stays as it was.
  void expectRefusedNaming(const std::string& line) {
    const std::string path = std::string(std::getenv("TMPDIR")) + "/refused.qxa";
    std::ofstream(path, std::ios::binary) << "old\r\n";
    boxes_.clear();
    EXPECT_EQ(WRITEFILEQXA(path.c_str()), -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown().back().utf8(), "ライン " + line + " は同じラインとして書き出せないため、ファイルを作成しません。");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\r\n");
  }
  // The road of generatedRoad with `lines` before its station cards, its
  // block calculated, written and read back in the alignment program: every
  // line lies on the points it had.
  // `with`, where given, is a line that must have elements.
  void expectWrittenAsTheyLay(const std::vector<std::string>& lines, const char* with = nullptr);
  // The road of generatedRoad with `lines` before its station cards, its
  // block calculated.
  void calculateWith(const std::vector<std::string>& lines);
  // Writes the alignment data file of the last calculation and reads it
  // into the alignment program, calculated.
  void writeAndReadBack() {
    const std::string path = std::string(std::getenv("TMPDIR")) + "/written_from_bridge_length.qxa";
    ASSERT_EQ(WRITEFILEQXA(path.c_str()), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    ASSERT_NO_FATAL_FAILURE(restart(false));
    ASSERT_EQ(READFILE(path.c_str()), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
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
    expectLinesAsBefore(before, pointsAlongLines(&before));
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
  expectRefusedNaming("Q");
}

// WR, 5 m to the right of a right-turning arc by a sine widening of
// constant width, and WP 2 m to the left of WR; then `more` cards.
std::vector<std::string> besideAWideningOnARightTurn(const std::vector<std::string>& more) {
  std::vector<std::string> cards = {
      "CONT QUIMBLEX",
      "TITL     1",
      "LINI CR   0.             0.             0.",
      "LINI1                                   -250.                         60.",
      "LINI1                                                                 100.",
      "LIND WR",
      "LIND1CR    1  1-5.       -5.       0.        10.           7    1",
      "LIND WP",
      "LIND2WR                       2.",
  };
  cards.insert(cards.end(), more.begin(), more.end());
  cards.push_back("END");
  return cards;
}

// A line at a constant width beside a widening line is written as a parallel
// line (GSET kind 3) on the side that the first width of the widening line
// gives: here WR, 5 m to the right of a right-turning arc by a sine widening
// of constant width, and WP 2 m to the left of WR. Both come back with their
// ends where they were (the elements of WR, written by its one width, may
// be cut otherwise).
TEST_F(BridgeLengthWideningCards, ParallelBesideAWideningOnARightTurn) {
  ASSERT_NO_FATAL_FAILURE(restart(true));
  loadStore(besideAWideningOnARightTurn({}));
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

// A line at a constant width beside a widening line that another line is
// laid off keeps its own cards: as a parallel line (GSET kind 3) it would
// have no elements in the alignment program, which refuses a line laid off
// it. Here WQ laid off WP, by a change point or by a quartic section: WR,
// WP and WQ come back where they were.
TEST_F(BridgeLengthWideningCards, AParallelThatALineIsLaidOffKeepsItsCards) {
  const std::string byChangePoint = "LIND2WP    1       1        0.        3.";
  const std::string bySection = qxtest::trimmedCard(
      {{1, "LIND1WP"}, {11, " 1"}, {14, " 1"}, {16, ".5"}, {26, ".5"}, {36, "0."}, {46, "0."}, {56, "    4"}});
  for (const std::string& laidOff : {byChangePoint, bySection}) {
    SCOPED_TRACE(laidOff);
    ASSERT_NO_FATAL_FAILURE(restart(true));
    loadStore(besideAWideningOnARightTurn({"LIND WQ", laidOff}));
    ASSERT_EQ(CALCCOORDINATE(), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    const std::map<std::string, LinePoints> before = pointsAlongLines();
    ASSERT_EQ(before.size(), 4u);
    ASSERT_NO_FATAL_FAILURE(writeAndReadBack());
    expectLinesAsBefore(before, pointsAlongLines(&before));
  }
}

// ---- Roads written as the program writes them: the block calculated ----

using qxtest::trimmedCard;

std::string real(double v) { return bridgeroad::number(v).substr(0, 10); }
std::string fixcol2(int v) { return qx::fixcol::formatInt(v, 2); }

// A LIND1 card: base line, base elements e1 to e2, widths, shift lengths,
// kind and stage.
std::string lind1(const char* base, int e1, int e2, double w1, double w2, double s1, double s2, int kind, int stage) {
  return trimmedCard({{1, "LIND1"}, {6, base}, {11, fixcol2(e1)}, {14, fixcol2(e2)}, {16, real(w1)}, {26, real(w2)},
                      {36, real(s1)}, {46, real(s2)}, {56, qx::fixcol::formatInt(kind, 5)},
                      {61, qx::fixcol::formatInt(stage, 5)}});
}

// A LIND2 card: base line, base element, reference end, distance, width.
std::string lind2(const char* base, int element, int end, double distance, double width) {
  return trimmedCard({{1, "LIND2"}, {6, base}, {11, fixcol2(element)}, {20, std::to_string(end)},
                      {21, real(distance)}, {31, real(width)}});
}

// The station cards of CL, at an interval of 20 unless given: the origin at the end of
// element e with station number n + remainder r; a break from station
// n1 + r1 to n2 + r2 of a kind; a valid range between two lines.
std::string stal(int e, int n, double r, const char* interval = "   20") {
  return trimmedCard({{1, "STAL "}, {6, "CL"}, {11, qx::fixcol::formatInt(e, 5)}, {16, qx::fixcol::formatInt(n, 5)},
                      {21, real(r)}, {31, interval}});
}
std::string stal0(int n1, double r1, int n2, double r2, int kind) {
  return trimmedCard({{1, "STAL0"}, {16, qx::fixcol::formatInt(n1, 5)}, {21, real(r1)},
                      {31, qx::fixcol::formatInt(n2, 5)}, {36, real(r2)}, {46, qx::fixcol::formatInt(kind, 5)}});
}
std::string stal1(const char* left, const char* right, int n1, double r1, int n2, double r2) {
  return trimmedCard({{1, "STAL1"}, {6, left}, {11, right}, {16, qx::fixcol::formatInt(n1, 5)}, {21, real(r1)},
                      {31, qx::fixcol::formatInt(n2, 5)}, {36, real(r2)}});
}

// A road for the determination at (x0, y0): CL a straight of 150 m, an arc
// of 300 m radius over 60 m and a straight of 100 m (elements 1 to 3); L1
// and L2 5 m either side of its first straight, the river lines across it
// at 60 degrees; widening lines on CL and on those lines, and the station
// cards of CL given.
std::vector<std::string> generatedRoad(double x0, double y0, const std::vector<std::string>& stations) {
  std::vector<std::string> cards = {"CONT PELUX", "TITL     1"};
  const auto add = [&](const std::vector<std::string>& more) { cards.insert(cards.end(), more.begin(), more.end()); };
  add(bridgeroad::straight("CL", x0, y0, 0, 150, false));
  add({trimmedCard({{1, "LINI1"}, {41, "300."}, {71, "60."}}), trimmedCard({{1, "LINI1"}, {71, "100."}})});
  add(bridgeroad::straight("L1", x0, y0 + 5, 0, 200, false));
  add(bridgeroad::straight("L2", x0, y0 - 5, 0, 200, false));
  const char* rivers[] = {"R1", "RCL", "R2"};
  for (int k = 0; k < 3; ++k) {
    const double x = x0 + 90 + 10 * k, t = M_PI / 3;
    add(bridgeroad::straight(rivers[k], x - 20 * std::cos(t), y0 - 20 * std::sin(t), t, 40, false));
  }
  add({
      // A step at the joint of elements 1 and 2, into a linear widening over the arc.
      "LIND WJ", lind1("CL", 1, 1, -8, -8, 0, 0, 1, 1), lind1("CL", 2, 3, -1.5, -6.5, 0, 0, 1, 1),
      // A step within element 1, at 100 m.
      "LIND WS", lind1("CL", 1, 1, 3, 3, 0, 50, 1, 1), lind1("CL", 1, 2, 6, 6, 100, 0, 1, 1),
      // A section whose shift lengths fill its element: a step at 40 m of element 3.
      "LIND WF", lind1("CL", 3, 3, 3.5, 6.5, 40, 60, 1, 1),
      // Two sections of one width meeting within element 1, at 110 m.
      "LIND WM", lind1("CL", 1, 1, 2, 2, 0, 40, 1, 1), lind1("CL", 1, 3, 2, 2, 110, 0, 1, 1),
      // Change points: a step at 30 m, a stretch of one width, a ramp to 1 m.
      "LIND WP", lind2("CL", 1, 0, 30, 2), lind2("CL", 1, 0, 30, 4), lind2("CL", 2, 0, 20, 4), lind2("CL", 3, 1, 50, 1),
      // A width of ten thousand metres, whose field has no room for five decimals.
      "LIND WE", lind2("CL", 2, 0, 20, -9999.5),
      // Widenings over widenings: beside element 2 of WM only, and beside the whole of WP.
      "LIND VM", lind1("WM", 2, 2, 1, 1, 0, 0, 1, 0),
      "LIND VP", lind2("WP", 0, 0, 0, 1.5),
  });
  add(stations);
  add({"STAL RCL      0    0        0.  100", "BRIG BLK1", "END"});
  return cards;
}

// The station of every half metre of CL (and of both ends): station
// number and remainder.
std::vector<std::pair<double, double>> stationsAlongCL() {
  std::vector<std::pair<double, double>> stations;
  for (double length = 0.0; length <= 310.0; length += 0.5) {
    double at = length, number = 0.0, remainder = 0.0;
    EXPECT_EQ(LENGTH2STATION2(&at, "CL   ", &number, &remainder), 0);
    stations.emplace_back(number, remainder);
  }
  return stations;
}

// Every line of a road written after its block is calculated (as the
// bridge-length input's 計算開始 leaves it, then the file's own call), read
// back and calculated in the alignment program, lies where it lay with its
// elements, and every half metre of CL has the station it had: a step at a
// joint of base elements, one within an element, a section whose shift
// lengths fill its element, sections of one width meeting within an
// element, change points at one place, widenings over widenings, breaks of
// every kind (one at the origin, whose station the break moved), valid
// ranges, an interval of 12.5, an origin whose station number has no room
// in five columns, a width of ten thousand metres and a road
// 1e8 m out, whose values need every column of their fields.
TEST_F(BridgeLengthWideningCards, RoadsWrittenAfterTheirBlockIsCalculated) {
  struct Case {
    const char* what;
    double x0, y0;
    std::vector<std::string> stations;
  };
  const Case cases[] = {
      {"breaks of every kind and ranges", 0, 0,
       {stal(0, 0, 0), stal0(3, 0, 3, 10, 0), stal0(6, 0, 5, 15, 1), stal0(9, 0, 10, 0, 2), stal0(12, 0, 13, 5, 3),
        stal1("L1", "L2", 0, 0, 5, 0), stal1("L2", "L1", 5, 0, 0, 0)}},
      {"40+0 = 41+5 of kind 3", 0, 0, {stal(0, 38, 0), stal0(40, 0, 41, 5, 3)}},
      {"a break of kind 2 at the origin", 0, 0, {stal(1, 7, 10), stal0(7, 0, 7, 10, 2)}},
      {"a break of kind 3 at the origin", 0, 0, {stal(1, 7, 10), stal0(7, 0, 7, 10, 3)}},
      {"a break of kind 0 at the origin", 0, 0, {stal(1, 7, 10), stal0(7, 0, 7, 10, 0)}},
      {"an interval of 12.5", 0, 0, {stal(0, 3, 2.5, " 12.5"), stal0(10, 0, 11, 5, 0)}},
      {"a station number beyond five columns", 0, 0, {stal(0, 0, 9999999, "    1")}},
      {"a road 1e8 m out", 99999900.0, -99999900.0, {stal(0, 0, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(restart(true));
    loadStore(generatedRoad(c.x0, c.y0, c.stations));
    // 計算開始: the block chosen, its input stored, the lists and the plan calculated.
    PeluxRecord record = bridgeroad::baseRecord();
    record.roundMode = 1;
    record.bridgeLengthUnit = 5;
    record.parapetStationUnit = 10;
    ASSERT_NO_FATAL_FAILURE(calculateBlock("BLK1 ", record));
    PeluxResult result{};
    ASSERT_EQ(GETPELUXRESULT(&result), 0);
    const std::map<std::string, LinePoints> before = pointsAlongLines();
    const std::vector<std::pair<double, double>> stations = stationsAlongCL();
    ASSERT_NO_FATAL_FAILURE(writeAndReadBack());
    expectLinesAsBefore(before, pointsAlongLines(&before));
    const std::vector<std::pair<double, double>> again = stationsAlongCL();
    ASSERT_EQ(again.size(), stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
      ASSERT_EQ(again[i].first, stations[i].first) << "at " << 0.5 * double(i) << " m of CL";
      ASSERT_NEAR(again[i].second, stations[i].second, 1e-5) << "at " << 0.5 * double(i) << " m of CL";
    }
  }
}

// Coordinates that no fifteen columns hold to a millimetre: the box names
// the first line that has them, nothing is written and the old file stays.
// A road 2e11 m out with its widening lines, its block calculated; and an
// arc of 1e13 m whose end lies as far.
TEST_F(BridgeLengthWideningCards, CoordinatesNoFieldHoldsAreNamedAndNothingIsWritten) {
  for (const bool road : {true, false}) {
    SCOPED_TRACE(road ? "road" : "arc_beyond_the_point_limit.qxa");
    ASSERT_NO_FATAL_FAILURE(restart(true));
    if (road) {
      loadStore(generatedRoad(2e11, 0.0, {stal(0, 0, 0)}));
      ASSERT_EQ(USEBRIG("BLK1 "), 0);
      PeluxRecord record = bridgeroad::baseRecord();
      ASSERT_EQ(PUTPELUXTP(&record), 0);
    } else {
      ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/arc_beyond_the_point_limit.qxa").c_str()), 0);
    }
    CALCCOORDINATE();
    expectRefusedNaming("CL");
  }
}

// Sections that meet within a base element give the end of the first from
// the element's end and the start of the second from its start. 67 million
// metres out the LINI1 fields hold five decimals, and the arc of CL (its
// element 2) reads back a few micrometres longer or shorter than it is:
// where it is longer, the second section starts before the first ends, and
// the alignment program refuses the file. A line whose sections meet so is
// named, nothing is written and the old file stays; by change sections
// whose widths run straight (written by the widths at its element ends) or
// by a quartic law (written by its cards). Sections that meet within the
// first straight of CL, whose ends the fields hold, are written as before.
TEST_F(BridgeLengthWideningCards, SectionsMeetingWithinAnElementTheFileMovesAreNamed) {
  const struct {
    const char* line;
    std::vector<std::string> cards;
    bool written;
  } cases[] = {
      {"WK", {"LIND WK", lind1("CL", 2, 2, 1, 2, 0, 25.5, 1, 0), lind1("CL", 2, 3, 2, 3, 34.5, 0, 1, 0)}, false},
      {"WK", {"LIND WK", lind1("CL", 2, 2, 1, 2, 0, 25.5, 4, 0), lind1("CL", 2, 3, 2, 3, 34.5, 0, 4, 0)}, false},
      {"WK", {"LIND WK", lind1("CL", 1, 1, 1, 2, 0, 25.5, 4, 0), lind1("CL", 1, 3, 2, 3, 124.5, 0, 4, 0)}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards[1] + (c.written ? " written" : " refused"));
    ASSERT_NO_FATAL_FAILURE(restart(true));
    std::vector<std::string> cards = generatedRoad(-67370801.85617, -15704067.09487, {stal(0, 0, 0)});
    cards.insert(std::find_if(cards.begin(), cards.end(), [](const std::string& k) { return k.rfind("STAL ", 0) == 0; }),
                 c.cards.begin(), c.cards.end());
    loadStore(cards);
    ASSERT_EQ(USEBRIG("BLK1 "), 0);
    PeluxRecord record = bridgeroad::baseRecord();
    ASSERT_EQ(PUTPELUXTP(&record), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    ASSERT_EQ(CALCCOORDINATE(), 0);
    if (!c.written) {
      expectRefusedNaming(c.line);
      continue;
    }
    const std::map<std::string, LinePoints> before = pointsAlongLines();
    ASSERT_NO_FATAL_FAILURE(writeAndReadBack());
    expectLinesAsBefore(before, pointsAlongLines(&before));
  }
}

// Change points given from the two ends of one base element that meet there
// make no section between them: the width steps from the one to the next.
// The file gives the base line BQ by the coordinates of its element ends,
// six decimals, and a straight of 30.1 m at 0.1 rad reads back 0.36
// micrometres shorter: the two points lay a section between them there,
// which stepped WQ across from -6.43 to -7.35 (an element of 0.92 m that
// the line did not have). Such a line is named, nothing is written and the
// old file stays. At 1.1 rad the straight reads back 0.3 micrometres longer,
// the points pass each other by less than the card pass lets them meet, and
// at 0 rad it reads back as it is: both are written and read back as they lay.
TEST_F(BridgeLengthWideningCards, ChangePointsMeetingWithinAnElementTheFileMovesAreNamed) {
  const auto point = [](int element, int end, double distance, double width, int kind) {
    return lind2("BQ", element, end, distance, width).substr(0, 40) + qx::fixcol::formatInt(kind, 5);
  };
  const std::vector<std::string> wq = {"LIND WQ", lind2("BQ", 1, 0, 10, -5), point(1, 1, 0.01, -6.43, 4),
                                       point(1, 0, 30.09, -7.35, 4), lind2("BQ", 2, 1, 0, -7.35)};
  const struct {
    double direction;
    bool written;
  } cases[] = {{0.1, false}, {1.1, true}, {0.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("BQ at " + std::to_string(c.direction) + (c.written ? " written" : " refused"));
    std::vector<std::string> lines = bridgeroad::straight("BQ", 0.0, -50.0, c.direction, 30.1, false);
    lines.push_back(trimmedCard({{1, "LINI1"}, {71, "40."}}));
    lines.insert(lines.end(), wq.begin(), wq.end());
    if (c.written) {
      ASSERT_NO_FATAL_FAILURE(expectWrittenAsTheyLay(lines, "WQ"));
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(calculateWith(lines));
    expectRefusedNaming("WQ");
  }
}

// The road of generatedRoad with an IP-method line IQ whose two arcs (R 150
// at B turning left by 45 degrees, at C turning back) need 62 m each of
// the 85 m leg between them: the arc at C starts 39 m behind the end of the
// arc at B, and the line jumps back there (no straight between them, and no
// error). IW lies 2 m beside the whole of IQ, IS beside its arcs only, by sections
// with shift lengths and without. In survey axes (TITL flag 0) where asked.
std::vector<std::string> roadWithOverlappingCurves(bool survey) {
  std::vector<std::string> cards = generatedRoad(0.0, 0.0, {stal(0, 0, 0)});
  if (survey) cards[1] = "TITL     0";
  const auto ip = [](const char* name, double x, double y) {
    return trimmedCard({{1, "LIIP1"}, {6, name}, {11, bridgeroad::number(x)}, {26, bridgeroad::number(y)}});
  };
  const std::string arc = trimmedCard({{1, "LIIP2"}, {11, real(150.0)}});
  const std::vector<std::string> ipLine = {
      "LIIP IQ", ip("A", 0, -300), ip("B", 200, -300), arc, ip("C", 260, -240), arc, ip("D", 460, -240),
      "LIND IW", lind2("IQ", 0, 0, 0, 2.0),
      "LIND IS", lind1("IQ", 2, 2, -1.5, -2.5, 5, 5, 1, 0), lind1("IQ", 3, 3, -2.5, -2.5, 0, 0, 1, 0),
  };
  cards.insert(std::find_if(cards.begin(), cards.end(), [](const std::string& c) { return c.rfind("STAL ", 0) == 0; }),
               ipLine.begin(), ipLine.end());
  return cards;
}

// An IP-method line whose curves overlap on a leg jumps back between them,
// which no chain of LINI1 cards gives (each element starts where the one
// before it ends): the file gives it by the IP cards it was read from, and
// it reads back, with the lines laid off it, on the points it had. Without
// those cards the box names it, nothing is written and the old file stays.
TEST_F(BridgeLengthWideningCards, AnIpLineWhoseCurvesOverlapIsWrittenByItsIpCards) {
  for (const bool survey : {false, true}) {
    SCOPED_TRACE(survey ? "survey axes" : "mathematical axes");
    const auto calculated = [&] {
      ASSERT_NO_FATAL_FAILURE(restart(true));
      loadStore(roadWithOverlappingCurves(survey));
      ASSERT_EQ(USEBRIG("BLK1 "), 0);
      PeluxRecord record = bridgeroad::baseRecord();
      ASSERT_EQ(PUTPELUXTP(&record), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
      ASSERT_EQ(USEBRIG("BLK1 "), 0);
      ASSERT_EQ(CALCCOORDINATE(), 0);
      // The arc at C starts well behind the end of the arc at B.
      const std::vector<Ends> iq = elementEnds().at("IQ");
      ASSERT_EQ(iq.size(), 4u);
      ASSERT_GT(std::hypot(iq[2].xb - iq[1].xe, iq[2].yb - iq[1].ye), 30.0);
    };
    ASSERT_NO_FATAL_FAILURE(calculated());
    const std::map<std::string, LinePoints> before = pointsAlongLines();
    ASSERT_NO_FATAL_FAILURE(writeAndReadBack());
    expectLinesAsBefore(before, pointsAlongLines(&before));

    ASSERT_NO_FATAL_FAILURE(calculated());
    qx::areas().engine.ipLineCards.clear();
    expectRefusedNaming("IQ");
  }
}

// Lines at a constant width beside the whole of a widening line, each read
// back in the alignment program on the points it had:
// - beside a widening line on a hairpin: IU runs east, turns back by two
//   arcs of R 80 and runs west 200 m north of where it started; UW lies
//   150 m south of its westbound leg (50 m north of the eastbound one), UP
//   7.3 m north of UW. Where the perpendiculars of UW meet IU, the
//   alignment program takes the eastbound leg, south of UW, and turns the
//   offset of a parallel line (GSET kind 3) of UP that way;
// - a composite widening (two stages) beside a widening line: its widths
//   are no one offset.
TEST_F(BridgeLengthWideningCards, LinesAtOneWidthBesideAWideningLineReadBackWhereTheyWere) {
  const auto ip = [](const char* name, double x, double y) {
    return trimmedCard({{1, "LIIP1"}, {6, name}, {11, bridgeroad::number(x)}, {26, bridgeroad::number(y)}});
  };
  const std::string arc = trimmedCard({{1, "LIIP2"}, {11, real(80.0)}});
  const std::vector<std::string> hairpin = {
      "LIIP IU", ip("A", 0, -400), ip("B", 600, -400), arc, ip("C", 600, -200), arc, ip("D", 0, -200),
      "LIND UW", lind1("IU", 5, 5, 150, 150, 100, 0, 1, 0),
      "LIND UP", lind1("UW", 0, 0, -7.3, -7.3, 0, 0, 1, 0),
  };
  const std::vector<std::string> composite = {
      "LIND CW", lind2("L1", 1, 1, 195.03, -8.413).substr(0, 40) + "    7",
      "LIND CC", lind1("CW", 2, 2, -9, -9, 0, 0, 7, 2), lind1("CW", 2, 2, 2.0, 2.0, 0, 0, 0, 1),
  };
  // Each in mathematical axes, then in survey axes (TITL flag 0).
  for (int round = 0; round < 4; ++round) {
    const std::vector<std::string>& lines = round % 2 == 0 ? hairpin : composite;
    SCOPED_TRACE(lines[0] + (round >= 2 ? " in survey axes" : ""));
    std::vector<std::string> cards = generatedRoad(0.0, 0.0, {stal(0, 0, 0)});
    if (round >= 2) cards[1] = "TITL     0";
    cards.insert(std::find_if(cards.begin(), cards.end(), [](const std::string& c) { return c.rfind("STAL ", 0) == 0; }),
                 lines.begin(), lines.end());
    ASSERT_NO_FATAL_FAILURE(restart(true));
    loadStore(cards);
    ASSERT_EQ(USEBRIG("BLK1 "), 0);
    PeluxRecord record = bridgeroad::baseRecord();
    ASSERT_EQ(PUTPELUXTP(&record), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    ASSERT_EQ(USEBRIG("BLK1 "), 0);
    ASSERT_EQ(CALCCOORDINATE(), 0);
    const std::map<std::string, LinePoints> before = pointsAlongLines();
    ASSERT_NO_FATAL_FAILURE(writeAndReadBack());
    expectLinesAsBefore(before, pointsAlongLines(&before));
  }
}

// Widening lines wider than the radius of the arc they run beside, on its
// inner side (they pass its centre and turn back): the bridge-length
// program, its block calculated, and the alignment program, reading the
// same line cards, give each of them the same elements and points, every
// element of positive length. Base lines CX and CY: a straight, an arc of
// radius 10 (to the left, to the right) and a straight; CZ and CW the same
// with clothoids between the straights and the arc. Widths of 12.23 and 14
// by change points, linear, quartic, reverse quartic and sine, constant
// over the arc and changing on it.
TEST_F(BridgeLengthWideningCards, WideningsWiderThanTheirArcsRadiusAreTheSameInBothPrograms) {
  const std::string fixture = std::string(QX_TEST_DATA) + "/widening_beyond_the_radius.qxa";
  ASSERT_NO_FATAL_FAILURE(restart(true));
  ASSERT_EQ(READFILE(fixture.c_str()), 0);
  ASSERT_EQ(USEBRIG("BLK1 "), 0);
  PeluxRecord record = bridgeroad::baseRecord();
  ASSERT_EQ(PUTPELUXTP(&record), 0);
  ASSERT_EQ(USEBRIG("BLK1 "), 0);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::map<std::string, LinePoints> bridge = pointsAlongLines();
  const qx::KernelTables& k = qx::areas().kernel;
  int widenings = 0;
  for (int32_t l = 1; l <= k.lines.lineCount; ++l) {
    const qx::NameWords name{k.lines.lineName(1, l), k.lines.lineName(2, l)};
    SCOPED_TRACE(qx::nameText(name));
    widenings += k.lines.lineKind(l) != 1;
    ASSERT_GT(k.lines.elementCount(l), 0);
    for (int32_t e = 1; e <= k.lines.elementCount(l); ++e) EXPECT_GT(k.elements.length(e, l), 0.0) << "element " << e;
  }
  EXPECT_EQ(widenings, 38);

  // The alignment program, the same line cards.
  ASSERT_NO_FATAL_FAILURE(restart(false));
  std::ifstream in(fixture, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  text.replace(0, text.find('\n'), "CONT QUIMBLEX");
  text.erase(text.find("STAL CL"), text.find("END") - text.find("STAL CL"));
  const std::string path = std::string(std::getenv("TMPDIR")) + "/widening_beyond_the_radius.qxa";
  std::ofstream(path, std::ios::binary) << text;
  ASSERT_EQ(READFILE(path.c_str()), 0);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  const std::map<std::string, LinePoints> alignment = pointsAlongLines(&bridge);
  EXPECT_EQ(alignment.size(), bridge.size());
  expectLinesAsBefore(bridge, alignment);
}

// ---- Generated roads ----

// Bridge-length data sets of every shape the line cards allow, drawn from a
// seeded generator: CL a straight of 150 m (the bridge is there), then
// straights, arcs to the left and to the right (loop ramps' arcs past a
// half circle among them) and transitions of every kind to and from them,
// or a road that comes back past its bridge a few metres beside it;
// a second line CX of the same kinds, an IP-method
// line; widening lines by sections (every kind and stage, composites, jumps
// between sections, sections meeting within an element, near-steps and
// kinks of a millimetre to a few centimetres) and by change
// points on CL, CX and L1, widenings laid off widenings, and the station
// cards of CL with breaks of every kind on either side of its origin, valid
// ranges and odd intervals.
class GeneratedRoad {
 public:
  explicit GeneratedRoad(uint32_t seed, bool wider = false, Drawn drawn = Drawn::AsNow)
      : random_(seed), loops_(seed ^ 0x2545f491u), halves_(seed ^ 0x6b43a9b5u), layers_(seed ^ 0x1b873593u),
        returns_(seed ^ 0x3c6ef372u), nearSteps_(seed ^ 0x1b873593u), wider_(wider),
        aboutHalfCircles_(drawn != Drawn::BeforeHalfCircles), returnsAndNearSteps_(drawn == Drawn::AsNow) {}

  // The cards of the independent lines; `lengths` of CL's elements after
  // the first calculation are asked for by `rest`.
  std::vector<std::string> lines() {
    std::vector<std::string> cards = {"CONT PELUX", chance(0.25) ? "TITL     0" : "TITL     1"};
    const auto add = [&](const std::vector<std::string>& more) { cards.insert(cards.end(), more.begin(), more.end()); };
    x0_ = chance(0.1) ? uniform(-9e7, 9e7) : uniform(-5000, 5000);
    y0_ = chance(0.1) ? uniform(-9e7, 9e7) : uniform(-5000, 5000);
    add(bridgeroad::straight("CL", x0_, y0_, 0, 150, false));
    if (const std::vector<std::string> back = pastTheBridgeAgain(); !back.empty()) {
      add(back);
      add(elements(int(integer(0, 2)), true));
    } else {
      add(elements(int(integer(1, 6)), true));
    }
    add(bridgeroad::straight("L1", x0_, y0_ + 5, 0, 200, false));
    add(bridgeroad::straight("L2", x0_, y0_ - 5, 0, 200, false));
    const char* rivers[] = {"R1", "RCL", "R2"};
    for (int k = 0; k < 3; ++k) {
      const double x = x0_ + 90 + 10 * k, t = M_PI / 3;
      add(bridgeroad::straight(rivers[k], x - 20 * std::cos(t), y0_ - 20 * std::sin(t), t, 40, false));
    }
    cards.push_back(trimmedCard({{1, "LINI "}, {6, "CX"}, {11, bridgeroad::number(x0_ + uniform(-500, 500))},
                                 {26, bridgeroad::number(y0_ + uniform(300, 900))},
                                 {41, bridgeroad::number(uniform(-3, 3)).substr(0, 10)}}));
    add(elements(int(integer(1, 5)), false));
    add(ipLine());
    return cards;
  }

  // The cards of the lines laid off widening lines as drawn, their widths
  // changing along sections where the cards that the road gives keep each
  // section's start width (as `rest` and `offWidenings` give them, with a
  // step of the width at the next section or change point): a data set that
  // is refused with the box of a width that changes along a line laid off a
  // dependent line. Empty where every section kept its width as drawn.
  std::vector<std::string> withChangingWidths(std::vector<std::string> cards) const {
    if (changing_.empty()) return {};
    for (const auto& [kept, drawn] : changing_) std::replace(cards.begin(), cards.end(), kept, drawn);
    std::vector<std::string> changed;
    for (const std::string& c : cards)
      if (c != kDropped) changed.push_back(c);
    return changed;
  }

  // Lines X1 to X3 laid off the widening lines, over the element counts of
  // the widening lines as calculated: sections of whole elements (a line laid
  // off a dependent line takes no distances along it) of every kind, change
  // points at element ends, and two layers (stages 1 and 2) of constant
  // widths. A line laid off a dependent line keeps one width along each
  // section: each section keeps the width it starts with, and change points
  // step from one width to the next where they lie (the widths as drawn are
  // kept for withChangingWidths).
  std::vector<std::string> offWidenings(const std::map<std::string, std::vector<double>>& lengths) {
    std::vector<std::string> bases, cards;
    for (const auto& [name, elements] : lengths)
      if (name[0] == 'W' && !elements.empty()) bases.push_back(name);
    if (bases.empty()) return cards;
    const int count = int(integer(1, 3));
    for (int k = 0; k < count; ++k) {
      const std::string name = "X" + std::to_string(k + 1);
      const std::string& base = bases[std::size_t(integer(0, int64_t(bases.size()) - 1))];
      const int m = int(lengths.at(base).size());
      cards.push_back("LIND " + name);
      if (layersDrawn_ && layerDraw() < 0.3) {
        // Two layers of constant widths, each over a run of whole elements
        // (filled at its width before and after it).
        const double side = layerDraw() < 0.5 ? -1 : 1;
        for (const int stage : {1, 2}) {
          const int e1 = layerDraw() < 0.5 ? 1 : 1 + int((m - 1) * layerDraw());
          const int e2 = layerDraw() < 0.5 ? m : e1;
          const double w = typed(side * (stage == 1 ? 0.5 + 3 * layerDraw() : 0.2 + 1.5 * layerDraw()), 2);
          cards.push_back(lind1(base.c_str(), e1, e2, w, w, 0, 0, kind(), stage));
        }
        continue;
      }
      int e = int(integer(1, m));
      const bool byPoints = chance(0.4);
      double w = width();
      std::optional<double> pointWidth;
      for (int n = int(integer(1, 4)); n > 0 && e <= m; --n) {
        const int e2 = int(std::min<int64_t>(m, e + integer(0, 3)));
        const double w2 = chance(0.3) ? w : typed(w + uniform(-3, 3), 2);
        if (byPoints) {
          const int end = int(integer(0, 1));
          if (pointWidth && *pointWidth != w) {
            // The width before the point up to it, then the step.
            const std::string step = lind2(base.c_str(), e, end, 0, *pointWidth);
            cards.push_back(step);
            changing_.emplace_back(step, kDropped);
          }
          cards.push_back(lind2(base.c_str(), e, end, 0, w));
          pointWidth = w;
        } else {
          const int law = kind(), stage = chance(0.3) ? 1 : 0;
          cards.push_back(lind1(base.c_str(), e, e2, w, w, 0, 0, law, stage));
          if (w2 != w) changing_.emplace_back(cards.back(), lind1(base.c_str(), e, e2, w, w2, 0, 0, law, stage));
        }
        w = w2;
        e = e2 + int(integer(1, 2));
      }
    }
    return cards;
  }

  // The widening lines and the station cards, over the element lengths of
  // CL, CX and L1 (and the IP-method line) as calculated.
  std::vector<std::string> rest(const std::map<std::string, std::vector<double>>& lengths) {
    std::vector<std::string> cards;
    const auto add = [&](const std::vector<std::string>& more) { cards.insert(cards.end(), more.begin(), more.end()); };
    const int count = int(integer(2, 7));
    std::vector<std::string> widenings;
    for (int k = 0; k < count; ++k) {
      const std::string name = "W" + std::to_string(k + 1);
      if (!widenings.empty() && chance(0.3)) {
        add(overWidening(name, widenings[std::size_t(integer(0, int64_t(widenings.size()) - 1))]));
      } else {
        const char* base = wider_ && chance(0.3) ? "IP" : chance(0.6) ? "CL" : chance(0.5) ? "CX" : "L1";
        add(chance(0.5) ? sections(name, base, lengths.at(base)) : changePoints(name, base, lengths.at(base)));
      }
      widenings.push_back(name);
    }
    add(stations(lengths.at("CL"), widenings));
    add({"STAL RCL      0    0        0.  100", "BRIG BLK1", "END"});
    return cards;
  }

 private:
  std::mt19937 random_;
  // The cards kept at one width and the cards as drawn (kDropped: none).
  std::vector<std::pair<std::string, std::string>> changing_;
  static constexpr const char* kDropped = "";
  // Loop arcs come from a generator of their own, so that a road without
  // one is the road its seed gave before they were drawn.
  std::mt19937 loops_, halves_;
  // Lines of two layers laid off the widening lines come from a generator
  // of their own (QX_GENERATED_LAYERS=0 draws none), so that the roads
  // without them stay the roads their seeds gave before.
  std::mt19937 layers_;
  bool layersDrawn_ = [] {
    const char* v = std::getenv("QX_GENERATED_LAYERS");
    return v == nullptr || std::string(v) != "0";
  }();
  double layerDraw() { return std::uniform_real_distribution<double>(0, 1)(layers_); }
  // So do the roads that pass their bridge again and the near-steps.
  std::mt19937 returns_, nearSteps_;
  bool wider_ = false;  // widenings on the IP-method line as well
  bool aboutHalfCircles_ = true;
  bool returnsAndNearSteps_ = true;
  double x0_ = 0, y0_ = 0;

  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }
  int64_t integer(int64_t a, int64_t b) { return std::uniform_int_distribution<int64_t>(a, b)(random_); }
  // A value rounded to `places` decimals, as a user types it.
  static double typed(double v, int places) { return std::round(v * std::pow(10, places)) / std::pow(10, places); }
  double radius() {
    const double r = chance(0.1) ? uniform(5000, 90000) : uniform(120, 2500);
    return typed(chance(0.5) ? -r : r, int(integer(0, 2)));
  }

  static std::string lini1(const std::string& kind, double rb, double re, double parameter, double length) {
    return trimmedCard({{1, "LINI1"},
                        {6, kind},
                        {41, rb != 0 ? real(rb) : ""},
                        {51, re != 0 ? real(re) : ""},
                        {61, parameter != 0 ? real(parameter) : ""},
                        {71, real(length)}});
  }

  // Elements of a line: straights, arcs and transitions between a straight
  // and an arc (or two arcs turning one way, for the clothoids), each kind
  // at random.
  std::vector<std::string> elements(int count, bool fromStraight) {
    std::vector<std::string> cards;
    double r = fromStraight ? 0.0 : (chance(0.5) ? 0.0 : radius());
    if (!fromStraight) {
      // The first element of CX: a straight or an arc.
      const double length = typed(uniform(20, 120), 1);
      cards.push_back(lini1("", r, 0, 0, length));
    }
    for (int k = 0; k < count; ++k) {
      if (const std::string loop = loopArc(); !loop.empty()) cards.push_back(loop);
      const double length = typed(uniform(25, 120), int(integer(0, 3)));
      if (chance(0.35)) {
        cards.push_back(lini1("", r, 0, 0, length));
        continue;
      }
      const double to = r == 0.0 ? radius() : chance(0.2) ? typed(r * uniform(0.5, 0.9), 1) : 0.0;
      static const char* const kinds[] = {"", "CLT", "CUB", "CUBTL", "SIN", "SINTL"};
      const std::string kind = kinds[integer(0, 5)];
      if (to != 0.0 && r != 0.0 && (kind != "" && kind != "CLT")) {
        cards.push_back(lini1("", r, 0, 0, length));
        continue;
      }
      if (kind.empty() || kind == "CLT") {
        // A by the radius at the arc's end: A^2 = R L for a clothoid from a straight.
        const double big = std::max(std::fabs(r), std::fabs(to)), small = std::min(std::fabs(r), std::fabs(to));
        const double a = small == 0 ? std::sqrt(big * length) : std::sqrt(length / (1 / small - 1 / big));
        cards.push_back(lini1(kind, r, to, typed(a, 3), length));
      } else {
        cards.push_back(lini1(kind, r, to, length, length));
      }
      r = to;
    }
    return cards;
  }

  // Now and then a loop ramp's arc, placed by its length: R 25 to 90 turning
  // past a half circle, most of them short of a whole one, some past it.
  // With `aboutHalfCircles`, a third of them are arcs about their half
  // circle instead (from 0.75 of it to 1.05, or the half circle itself to
  // the card's digits), where the length a file gives beside the ends takes
  // over from the chord; they come from a generator of their own, so that
  // the other roads stay the roads their seeds gave before.
  std::string loopArc() {
    const auto draw = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(loops_); };
    if (draw(0, 1) >= 0.1) return {};
    const double r = typed(draw(25, 90), 1) * (draw(0, 1) < 0.5 ? -1 : 1);
    const double halfCircles = draw(0, 1) < 0.15 ? draw(2.05, 3.9) : draw(1.02, 1.95);
    const auto aboutHalf = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(halves_); };
    if (aboutHalfCircles_ && aboutHalf(0, 1) < 1.0 / 3) {
      if (aboutHalf(0, 1) < 0.15) return lini1("", r, 0, 0, typed(std::fabs(r) * M_PI, 6));
      return lini1("", r, 0, 0, typed(std::fabs(r) * M_PI * aboutHalf(0.75, 1.05), 2));
    }
    return lini1("", r, 0, 0, typed(std::fabs(r) * M_PI * halfCircles, 2));
  }

  // Now and then CL comes back past its bridge a few metres beside it, as
  // a loop ramp's road does: on from the bridge's straight, a half circle
  // (R 25 to 90, or a little more or less than half a circle), a reverse
  // curve that brings it to 5.5 to 14 m beside the bridge's straight on the
  // side it turned to, and a straight back along the bridge and past it.
  // Both the straight of the far side of L1 or L2 and the crosses across
  // the road meet it there.
  std::vector<std::string> pastTheBridgeAgain() {
    const auto draw = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(returns_); };
    if (!returnsAndNearSteps_ || draw(0, 1) >= 0.15) return {};
    std::vector<std::string> cards;
    const double turn = draw(0, 1) < 0.5 ? -1.0 : 1.0;
    const double on = typed(draw(0, 80), 2);
    if (on >= 1.0) cards.push_back(lini1("", 0, 0, 0, on));
    const double R = typed(draw(25, 90), 1);
    // An arc of a half circle by its length to the card's digits, or one
    // that leaves the road coming back at a slight angle.
    const double skew = draw(0, 1) < 0.5 ? 0.0 : draw(-0.02, 0.02);
    cards.push_back(lini1("", turn * R, 0, 0, typed(R * (M_PI + skew), skew == 0.0 ? 6 : 3)));
    const double between = typed(draw(0, 20), 2);
    if (between >= 1.0) cards.push_back(lini1("", 0, 0, 0, between));
    const double beside = draw(5.5, 14.0);
    const double shift = 2.0 * R - beside;
    const double R2 = typed(draw(std::max(30.0, 0.6 * shift), 250.0), 1);
    const double phi = std::acos(1.0 - shift / (2.0 * R2));
    cards.push_back(lini1("", turn * R2, 0, 0, typed(R2 * phi, 4)));
    cards.push_back(lini1("", -turn * R2, 0, 0, typed(R2 * phi, 4)));
    // Where the reverse curve ends, along the bridge's straight from its start.
    const double at = 150.0 + (on >= 1.0 ? on : 0.0) - (between >= 1.0 ? between : 0.0) - 2.0 * R2 * std::sin(phi);
    cards.push_back(lini1("", 0, 0, 0, typed(std::max(20.0, at - 40.0 + draw(0, 120)), 2)));
    return cards;
  }

  // Now and then a section is a near-step: its width changes by a few
  // millimetres (a near-step) or by metres (a kink) over a millimetre to a
  // few centimetres, within one base element or across the joint of two.
  // False where the section is drawn as before; `end` is where the
  // near-step ends along element e, or -1 where it runs into the next.
  bool nearStep(const char* base, const std::vector<double>& lengths, int e, std::vector<std::string>& cards,
                double& end) {
    const auto draw = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(nearSteps_); };
    const int m = int(lengths.size());
    if (!returnsAndNearSteps_ || draw(0, 1) >= 0.25 || e > m) return false;
    const double length = lengths[std::size_t(e - 1)];
    const double shortest = draw(0, 1) < 0.3 ? 0.001 : 0.005;
    const double run = typed(draw(shortest, draw(0, 1) < 0.5 ? 0.01 : 0.05), 3);
    const double w1 = typed((draw(0, 1) < 0.5 ? -1 : 1) * draw(0.5, 9), 3);
    const double change = draw(0, 1) < 0.6 ? (draw(0, 1) < 0.5 ? -1 : 1) * draw(0.001, 0.01)
                                            : (draw(0, 1) < 0.5 ? -1 : 1) * draw(0.5, 3);
    const double w2 = typed(w1 + change, 3);
    static const int laws[] = {1, 4, -4, 7};
    const int law = laws[int(draw(0, 3.999))];
    const int stage = draw(0, 1) < 0.3 ? 1 : 0;
    if (e < m && draw(0, 1) < 0.3) {
      // Across the joint of elements e and e + 1.
      const double before = typed(draw(0, run), 4);
      cards.push_back(lind1(base, e, e + 1, w1, w2, typed(length - before, 5),
                            typed(lengths[std::size_t(e)] - (run - before), 5), law, stage));
      end = -1.0;
      return true;
    }
    if (length < 3.0) return false;
    const double from = typed(draw(1.0, length - 2.0), 2);
    cards.push_back(lind1(base, e, e, w1, w2, from, typed(length - from - run, 5), law, stage));
    end = from + run;
    return true;
  }

  std::vector<std::string> ipLine() {
    static const char* const kinds[] = {"", "CLT", "CUB", "CUBTL", "SIN", "SINTL"};
    const std::string kind = kinds[integer(0, 5)];
    const double x = x0_ + uniform(-300, 300), y = y0_ - uniform(600, 1200);
    const double turn = (chance(0.5) ? 1 : -1) * uniform(400, 900);
    const double r = typed(uniform(300, 900), 0);
    const double p1 = kind.empty() || kind == "CLT" ? typed(uniform(100, 200), 0) : typed(uniform(30, 70), 0);
    const double p2 = kind.empty() || kind == "CLT" ? typed(uniform(100, 200), 0) : typed(uniform(30, 70), 0);
    const auto ip = [](const char* name, double px, double py) {
      return trimmedCard({{1, "LIIP1"}, {6, name}, {11, bridgeroad::number(px)}, {26, bridgeroad::number(py)}});
    };
    if (!wider_) {
      return {"LIIP IP",
              ip("A", x, y),
              ip("B", x + 1500, y),
              trimmedCard({{1, "LIIP2"}, {11, real(r)}, {26, real(p1)}, {41, real(p2)}, {71, kind}}),
              ip("C", x + 3000, y + turn)};
    }
    // Two to four curves of every kind, turning either way, on legs long
    // and short (curves that overlap on a leg make the line jump back).
    std::vector<std::string> cards = {"LIIP IP", ip("A", x, y)};
    double px = x, py = y, heading = 0.0;
    static const char* const names[] = {"B", "C", "D", "E"};
    for (int k = 0, curves = int(integer(2, 4)); k < curves; ++k) {
      const double leg = uniform(150, 1500);
      px += leg * std::cos(heading), py += leg * std::sin(heading);
      cards.push_back(ip(names[k], px, py));
      const std::string law = kinds[integer(0, 5)];
      const bool clothoid = law.empty() || law == "CLT";
      const double radius = typed(uniform(150, 900), 0);
      cards.push_back(trimmedCard({{1, "LIIP2"},
                                   {11, real(radius)},
                                   {26, real(clothoid ? typed(uniform(80, 200), 0) : typed(uniform(20, 70), 0))},
                                   {41, real(clothoid ? typed(uniform(80, 200), 0) : typed(uniform(20, 70), 0))},
                                   {71, law}}));
      heading += (chance(0.5) ? 1 : -1) * uniform(0.2, 0.9);
    }
    const double last = uniform(300, 1500);
    cards.push_back(ip("Z", px + last * std::cos(heading), py + last * std::sin(heading)));
    return cards;
  }

  // A width, up to ten thousand metres beside a straight (beside an arc a
  // width beyond its radius passes its centre).
  double width(bool straightBase = false) {
    const double w = straightBase && chance(0.3) ? uniform(100, 9999) : uniform(0.5, 15);
    return typed(chance(0.5) ? -w : w, int(integer(0, 3)));
  }
  int kind() {
    static const int kinds[] = {1, 4, -4, 7, 0, 2};
    return kinds[integer(0, 5)];
  }

  // Sections of LIND1 cards over elements of the base line, one after
  // another with gaps or meeting, some within one element, and composites.
  std::vector<std::string> sections(const std::string& name, const char* base, const std::vector<double>& lengths) {
    std::vector<std::string> cards{"LIND " + name};
    if (chance(0.1)) return {cards[0], lind1(base, 0, 0, width(), width(), 0, 0, kind(), 0)};
    const int m = int(lengths.size());
    int e = int(integer(1, m));
    double from = 0.0;  // the start of the next section along element e
    const int count = int(integer(1, 4));
    for (int k = 0; k < count && e <= m; ++k) {
      if (double end = 0.0; from == 0.0 && nearStep(base, lengths, e, cards, end)) {
        // The next section on from the next element, or meeting the
        // near-step where it ends.
        if (end > 0.0 && chance(0.5)) {
          from = end;
        } else {
          e += end > 0.0 ? 1 : 2;
          from = 0.0;
        }
        continue;
      }
      const int e2 = int(std::min<int64_t>(m, e + integer(0, 2)));
      double s1 = chance(0.5) ? from : typed(from + uniform(0, 0.5) * (lengths[std::size_t(e - 1)] - from), 2);
      if (e2 == e) s1 = std::min(s1, lengths[std::size_t(e - 1)] - 2.0);
      s1 = std::max(s1, from);
      double s2 = 0.0;
      if (chance(0.5)) {
        const double room = e2 == e ? lengths[std::size_t(e - 1)] - s1 - 1.0 : lengths[std::size_t(e2 - 1)] - 1.0;
        s2 = typed(uniform(0, 0.8) * std::max(room, 0.0), 2);
      }
      const double w1 = width(std::string(base) == "L1"), w2 = chance(0.3) ? w1 : typed(w1 + (w1 > 0 ? 1 : -1) * uniform(-0.4, 3), 2);
      const int stage = chance(0.2) ? int(integer(0, 2)) : 0;
      cards.push_back(lind1(base, e, e2, w1, w2, s1, s2, kind(), stage));
      if (chance(0.15)) cards.push_back(lind1(base, e, e2, typed(uniform(0.5, 2), 1), typed(uniform(0.2, 1), 1), s1, s2,
                                              kind(), 2));
      if (s2 > 0 && chance(0.5)) {
        e = e2;
        from = lengths[std::size_t(e2 - 1)] - s2 + (chance(0.5) ? 0.0 : typed(uniform(0, s2 / 2), 2));
        if (from >= lengths[std::size_t(e2 - 1)] - 2.0) ++e, from = 0.0;
      } else {
        e = e2 + int(integer(1, 2));
        from = 0.0;
      }
    }
    return cards;
  }

  // Change points along the base line, in order, some at one place.
  std::vector<std::string> changePoints(const std::string& name, const char* base, const std::vector<double>& lengths) {
    std::vector<std::string> cards{"LIND " + name};
    const bool straight = std::string(base) == "L1";
    if (chance(0.1)) return {cards[0], lind2(base, 0, 0, 0, width(straight))};
    const int m = int(lengths.size());
    int e = int(integer(1, m));
    double at = 0.0;
    const int count = int(integer(1, 5));
    double w = width(straight);
    for (int k = 0; k < count && e <= m; ++k) {
      const double length = lengths[std::size_t(e - 1)];
      at = typed(at + uniform(0, 1) * (length - at), 2);
      const int end = int(integer(0, 1));
      const double distance = end == 0 ? at : typed(length - at, 2);
      if (distance < 0) break;
      const std::string card = lind2(base, e, end, distance, w);
      const int law = kind();
      cards.push_back(card.substr(0, 40) + (law == 1 ? "" : qx::fixcol::formatInt(law, 5)));
      if (chance(0.3)) {
        w = typed(w + uniform(-3, 3), 2);
        cards.push_back(lind2(base, e, end, distance, w));
      } else {
        w = typed(w + uniform(-3, 3), 2);
      }
      if (chance(0.6)) e += int(integer(1, 2)), at = 0.0;
    }
    return cards;
  }

  // A widening laid off another: over the whole of it at one width, by a
  // law over its whole length, or by change points at its element joints.
  std::vector<std::string> overWidening(const std::string& name, const std::string& base) {
    const double w = width();
    switch (integer(0, 3)) {
      case 0: return {"LIND " + name, lind2(base.c_str(), 0, 0, 0, w)};
      case 1: return {"LIND " + name, lind1(base.c_str(), 0, 0, w, w, 0, 0, 1, 0)};
      case 2: {
        // One width along it (the width as drawn kept for withChangingWidths).
        const double w2 = typed(w + uniform(-2, 2), 2);
        const int law = kind();
        const std::string kept = lind1(base.c_str(), 1, 1, w, w, 0, 0, law, 0);
        if (w2 != w) changing_.emplace_back(kept, lind1(base.c_str(), 1, 1, w, w2, 0, 0, law, 0));
        return {"LIND " + name, kept};
      }
      default: return {"LIND " + name, lind2(base.c_str(), 1, 1, 0, w)};
    }
  }

  // The station cards of CL: its origin, breaks of every kind on either
  // side of it, valid ranges between the road lines and widening lines.
  std::vector<std::string> stations(const std::vector<double>& lengths, const std::vector<std::string>& widenings) {
    static const char* const intervals[] = {"   20", " 12.5", "   10", "   25", "    7", "  100", "  1.5", "33.33",
                                            " .125"};
    const char* interval = intervals[integer(0, 8)];
    const double step = qx::fixcol::readReal(interval);
    const int m = int(lengths.size());
    const int element = int(integer(0, m));
    const int number = chance(0.05) ? int(integer(90000, 99999)) : int(integer(0, 60));
    const double remainder = typed(uniform(0, step), 2);
    std::vector<std::string> cards{stal(element, number, std::min(remainder, step - 0.01), interval)};
    double total = 0;
    for (double l : lengths) total += l;
    // The station of the origin and of the line's ends, in metres.
    double origin = 0;
    for (int e = 0; e < element; ++e) origin += lengths[std::size_t(e)];
    const double atOrigin = number * step + remainder;
    double s = atOrigin - origin;
    // A break whose far side is the origin's station, so that the break
    // moves the origin's station to its near side.
    if (chance(0.2) && remainder >= 0.5) {
      const double back = typed(uniform(0.1, remainder), 2);
      cards.push_back(stal0(number, remainder - back, number, std::min(remainder, step - 0.01), int(integer(0, 3))));
    }
    const int breaks = int(integer(0, 3));
    for (int k = 0; k < breaks; ++k) {
      s += uniform(5, total / (breaks + 1));
      const double jump = chance(0.5) ? uniform(1, 40) : -uniform(1, 15);
      const int kindOfBreak = int(integer(0, 3));
      const auto station = [&](double metres, int& n, double& r) {
        n = int(std::floor(metres / step));
        r = typed(metres - n * step, 2);
        if (r >= step) ++n, r = 0;
      };
      int n1, n2;
      double r1, r2;
      station(s, n1, r1);
      station(s + jump, n2, r2);
      if (n1 < 0 || n2 < 0) continue;
      cards.push_back(stal0(n1, r1, n2, r2, kindOfBreak));
      s = std::max(s, s + jump);
    }
    if (chance(0.5)) {
      const std::string other = chance(0.5) ? "L2" : widenings[std::size_t(integer(0, int64_t(widenings.size()) - 1))];
      const int split = int(atOrigin / step) + int(integer(1, 5));
      cards.push_back(stal1("L1", other.c_str(), 0, 0, split, 0));
      cards.push_back(stal1(other.c_str(), "L1", split, 0, 0, 0));
    }
    return cards;
  }
};


// The element lengths of every line of the last calculation, by name.
std::map<std::string, std::vector<double>> elementLengths() {
  const qx::KernelTables& k = qx::areas().kernel;
  std::map<std::string, std::vector<double>> lengths;
  for (int32_t l = 1; l <= k.lines.lineCount; ++l) {
    const qx::NameWords name{k.lines.lineName(1, l), k.lines.lineName(2, l)};
    std::vector<double>& line = lengths[std::string(qx::fixcol::trimRight(qx::nameText(name)))];
    for (int32_t e = 1; e <= k.lines.elementCount(l); ++e) line.push_back(k.elements.length(e, l));
  }
  return lengths;
}


// The station of CL every metre and at its end: station number and remainder.
std::vector<std::pair<double, double>> stationsAlong(double total) {
  std::vector<std::pair<double, double>> stations;
  for (double length = 0.0;; length = std::min(length + 1.0, total)) {
    double at = length, number = 0.0, remainder = 0.0;
    EXPECT_EQ(LENGTH2STATION2(&at, "CL   ", &number, &remainder), 0);
    stations.emplace_back(number, remainder);
    if (length == total) break;
  }
  return stations;
}

// Where the lines that the determination created cross CL, by name (the
// crosses of the alignment data file): of the crossings of each line's
// straight with CL, taken from points of CL every 0.25 m and halved down
// to 1e-9 m of CL, the one nearest the point the determination laid the
// line through (for A1 and A2 their points on CL, where the result sheet
// gives their stations).
struct PointOnCL {
  double x = 0, y = 0, length = 0;
};
std::map<std::string, PointOnCL> createdLinesOnCL() {
  const qx::KernelTables& k = qx::areas().kernel;
  const qx::BridgeLengthState& s = qx::areas().engine.bridgeLength;
  std::map<std::string, PointOnCL> on;
  const int32_t cl = s.in.roadLine[qx::kCL];
  if (cl < 1 || cl > k.lines.lineCount) return on;
  double total = 0.0;
  for (int32_t e = 1; e <= k.lines.elementCount(cl); ++e) total += k.elements.length(e, cl);
  const std::pair<int32_t, qx::BridgeRay> created[] = {
      {s.in.parapetFrontA1, s.detLine[qx::kDetA1]},      {s.in.seatFrontA1, s.detLine[qx::kDetK1]},
      {s.in.seatFrontA2, s.detLine[qx::kDetK2]},         {s.in.parapetFrontA2, s.detLine[qx::kDetA2]},
      {s.in2.parapetBackA1, s.footingLine[qx::kFootPB1]}, {s.in2.footingFrontLineA1, s.footingLine[qx::kFootF1]},
      {s.in2.footingFrontLineA2, s.footingLine[qx::kFootF2]}, {s.in2.parapetBackA2, s.footingLine[qx::kFootPB2]}};
  for (const auto& [l, ray] : created) {
    if (l < 1 || k.lines.elementCount(l) < 1) continue;
    const std::string name(qx::fixcol::trimRight(qx::steps::lineName(l)));
    const double sx = k.elements.startX(1, l), sy = k.elements.startY(1, l);
    const double ex = k.elements.endX(1, l), ey = k.elements.endY(1, l);
    const auto side = [&](double length) {
      const auto [x, y] = linePointAt(cl, length);
      return (ex - sx) * (y - sy) - (ey - sy) * (x - sx);
    };
    double best = 1e30;
    const int steps = int(std::ceil(total / 0.25));
    double previous = side(0.0);
    for (int i = 1; i <= steps; ++i) {
      double a = total * (i - 1) / steps, b = total * i / steps;
      const double value = side(b);
      double va = previous;
      previous = value;
      if ((va < 0) == (value < 0)) continue;
      while (b - a > 1e-9) {
        const double m = (a + b) / 2, vm = side(m);
        if ((vm < 0) == (va < 0)) {
          a = m, va = vm;
        } else {
          b = m;
        }
      }
      const auto [x, y] = linePointAt(cl, a);
      if (std::hypot(x - ray.x, y - ray.y) < best) best = std::hypot(x - ray.x, y - ray.y), on[name] = {x, y, a};
    }
  }
  return on;
}

// Every cross of the file read back lies on CL where the bridge-length
// program had its line: the crossing of CL and the cross in the alignment
// program within 1 mm of it, at the same length along CL.
void expectCrossesOnCL(const std::map<std::string, PointOnCL>& before) {
  const int32_t cl = qx::LINNO(qx::nameWords("CL   "));
  ASSERT_GE(cl, 1);
  for (const auto& [name, was] : before) {
    SCOPED_TRACE("cross " + name);
    const int32_t cross = qx::CRSNO(qx::nameWords(qx::fixcol::padText(name, 5)));
    if (cross < 1) continue;
    const qx::steps::LinePoint p = qx::steps::crossingOf(cl, cross);
    ASSERT_TRUE(p.found);
    EXPECT_LE(std::hypot(p.x - was.x, p.y - was.y), 1e-3)
        << "at " << p.length << " m of CL instead of " << was.length;
    EXPECT_NEAR(p.length, was.length, 1e-3);
  }
}

// Every generated road, its block calculated as the program calculates it,
// is either written as an alignment data file that the alignment program
// reads and calculates without a fault, with every line on the points it
// had, of as many elements, and every metre of CL at the station it had;
// or refused with the box that names what cannot be written, the old file
// kept. Data sets that the bridge-length program itself refuses are not
// counted; most are taken. With `wider`, widening lines lie on the IP-method
// line too, and further lines are laid off the widening lines by sections
// and change points over their elements as calculated.
// QX_GENERATED_ROADS sets how many seeds run (`cases` unless set), and
// QX_GENERATED_ROADS_FROM the first of them (1 unless set).
void BridgeLengthWideningCards::writeGeneratedRoads(int suiteCases, bool wider) {
  const auto asked = [](const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : otherwise;
  };
  const int cases = asked("QX_GENERATED_ROADS", suiteCases), first = asked("QX_GENERATED_ROADS_FROM", 1);
  std::vector<int> seeds(std::size_t(std::max(cases, 0)));
  std::iota(seeds.begin(), seeds.end(), first);
  int taken = 0, written = 0;
  ASSERT_NO_FATAL_FAILURE(writeRoads(seeds, wider, taken, written));
  EXPECT_GE(taken, cases / 2);
  EXPECT_GE(written, taken / 2);
  if (wider) EXPECT_GT(refusedChanging_, 0);
  std::printf("roads %d, taken %d, written %d, refused with their widths as drawn %d\n", cases, taken, written,
              refusedChanging_);
}

// With QX_GENERATED_ROADS_ON set, a road that misses is listed ("missed
// road N") and the run goes on to the next, so that a long run counts its
// misses; otherwise the run stops at the first.
void BridgeLengthWideningCards::writeRoads(const std::vector<int>& seeds, bool wider, int& taken, int& written,
                                           Drawn drawn) {
  const bool goOn = std::getenv("QX_GENERATED_ROADS_ON") != nullptr;
  int missed = 0;
  for (const int seed : seeds) {
    const int failures = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    writeRoad(seed, wider, taken, written, drawn);
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() == failures) continue;
    ++missed;
    std::printf("missed road %d\n", seed);
    if (!goOn) break;
  }
  std::printf("roads %zu: taken %d, written %d, refused %d, missed %d\n", seeds.size(), taken, written,
              taken - written, missed);
}

void BridgeLengthWideningCards::writeRoad(int seed, bool wider, int& taken, int& written, Drawn drawn) {
  const auto failures = [] { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); };
  const int failuresBefore = failures();
  {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GeneratedRoad road{uint32_t(seed), wider, drawn};
    ASSERT_NO_FATAL_FAILURE(restart(true));
    std::vector<std::string> cards = road.lines();
    cards.push_back("END");
    loadStore(cards);
    if (CALCCOORDINATE() != 0) return;
    const std::map<std::string, std::vector<double>> lengths = elementLengths();
    cards.pop_back();
    const std::vector<std::string> more = road.rest(lengths);
    cards.insert(cards.end(), more.begin(), more.end());
    ASSERT_NO_FATAL_FAILURE(restart(true));
    loadStore(cards);
    if (CALCCOORDINATE() != 0) return;
    if (wider) {
      // Lines laid off the widening lines, before the station cards.
      const std::vector<std::string> off = road.offWidenings(elementLengths());
      cards.insert(std::find_if(cards.begin(), cards.end(), [](const std::string& c) { return c.rfind("STAL ", 0) == 0; }),
                   off.begin(), off.end());
      ASSERT_NO_FATAL_FAILURE(restart(true));
      loadStore(cards);
      if (CALCCOORDINATE() != 0) return;
    }
    // The same road with the widths of the lines laid off widening lines as
    // drawn, changing along sections: refused with the box of such a width.
    if (const std::vector<std::string> changing = road.withChangingWidths(cards); !changing.empty()) {
      ASSERT_NO_FATAL_FAILURE(restart(true));
      loadStore(changing);
      boxes_.clear();
      if (CALCCOORDINATE() != 0) {
        ++refusedChanging_;
        EXPECT_TRUE(!boxes_.shown().empty() && boxes_.shown().front().utf8() == kWidthMustStay)
            << (boxes_.shown().empty() ? std::string("no box") : boxes_.shown().front().utf8());
      }
      ASSERT_NO_FATAL_FAILURE(restart(true));
      loadStore(cards);
      if (CALCCOORDINATE() != 0) return;
    }
    // 計算開始: the block chosen, its input stored, the lists and the plan calculated.
    if (USEBRIG("BLK1 ") != 0) return;
    PeluxRecord record = bridgeroad::baseRecord();
    if (PUTPELUXTP(&record) != 0) return;
    int32_t rows = 0, mode = 0;
    GETWRITEFILELSTROWS(&rows);
    ASSERT_EQ(PUTWRITEFILELSTROWS(&rows), 0);
    if (CALCLINECATEGORY(&mode) != 0 || CALCCOORDINATE() < 0) return;
    // The file: its block calculated again, then written.
    ASSERT_EQ(USEBRIG("BLK1 "), 0);
    if (CALCCOORDINATE() != 0) return;
    std::string text;
    for (const std::string& card : cards) text += card + "\n";
    SCOPED_TRACE(text);
    double total = 0;
    for (double l : lengths.at("CL")) total += l;
    // A line of sections of the layers alone has no element: no card gives it.
    std::map<std::string, LinePoints> before = pointsAlongLines();
    std::erase_if(before, [](const auto& line) { return line.second.elements == 0; });
    // Widths that reach past the centre of an arc turn a line back on itself:
    // such a data set is no road.
    if (std::any_of(before.begin(), before.end(), [](const auto& line) { return line.second.length <= 0.0; }))
      return;
    ++taken;
    // QX_GENERATED_ROADS_DUMP names a folder that takes each road's cards
    // (without END), as the fuzz seeds of the bridge-length program are kept.
    if (const char* dump = std::getenv("QX_GENERATED_ROADS_DUMP"); dump != nullptr) {
      std::ofstream out(std::string(dump) + "/road-" + std::to_string(seed) + (wider ? "-wider" : ""), std::ios::binary);
      for (const std::string& card : cards)
        if (card != "END") out << card << "\n";
    }
    const std::map<std::string, PointOnCL> crosses = createdLinesOnCL();
    const std::vector<std::pair<double, double>> stations = stationsAlong(total);
    const std::string path = std::string(std::getenv("TMPDIR")) + "/generated.qxa";
    std::ofstream(path, std::ios::binary) << "old\r\n";
    boxes_.clear();
    if (WRITEFILEQXA(path.c_str()) != 0) {
      ASSERT_EQ(boxes_.shown().size(), 1u);
      const std::string box = boxes_.shown().back().utf8();
      EXPECT_NE(box.find("書き出せないため、ファイルを作成しません。"), std::string::npos) << box;
      std::ifstream in(path, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\r\n");
      return;
    }
    ++written;
    std::string file;
    {
      std::ifstream in(path, std::ios::binary);
      file.assign(std::istreambuf_iterator<char>(in), {});
    }
    SCOPED_TRACE(file);
    ASSERT_NO_FATAL_FAILURE(restart(false));
    ASSERT_EQ(READFILE(path.c_str()), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    ASSERT_EQ(CALCCOORDINATE(), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    expectLinesAsBefore(before, pointsAlongLines(&before));
    expectCrossesOnCL(crosses);
    if (failures() != failuresBefore) return;
    const std::vector<std::pair<double, double>> again = stationsAlong(total);
    ASSERT_EQ(again.size(), stations.size());
    // The end of CL as read back: a transition by its parameter may give it
    // a length a fraction of a micrometre off, and a break at its end gives
    // the far side's station just past it.
    const std::map<std::string, std::vector<double>> lengthsAgain = elementLengths();
    double totalAgain = 0;
    for (double l : lengthsAgain.at("CL")) totalAgain += l;
    for (std::size_t i = 0; i < stations.size(); ++i) {
      const double length = i + 1 == stations.size() ? totalAgain : std::min(double(i), total);
      // A point at a break has the stations of both its sides: the line
      // read back may end, or reach the break, a hair's breadth off.
      bool found = false;
      for (const double off : {0.0, -1e-4, 1e-4}) {
        double at = length + off, number = 0.0, remainder = 0.0;
        LENGTH2STATION2(&at, "CL   ", &number, &remainder);
        found = found || (number == stations[i].first && std::fabs(remainder - stations[i].second) <= 1e-5 + std::fabs(off));
      }
      ASSERT_TRUE(found) << "at " << length << " m of CL: " << stations[i].first << " + " << stations[i].second
                         << " is " << again[i].first << " + " << again[i].second;
    }
  }
}

TEST_F(BridgeLengthWideningCards, GeneratedRoadsAreWrittenAsTheyWereOrRefused) { writeGeneratedRoads(120, false); }

// Before, seed 7 read back with X3, laid off W1 over its elements 1 and 3,
// 228 m short, seed 68 with X1 0.12 m off and seed 1023 with X3 0.53 m
// shorter than the bridge-length program had it, which was wrong (see
// LinesLaidOffALineOfStraightWidthsReadBackAsTheyLay); seed 3583 with W4,
// laid off the corner of W2, 1.74 m off within its jump there (the same),
// and seed 4878 with W2 1.18 mm short over a sine law changing its width
// by its length (see LinesOfStraightWidthsReadBackAsTheyLay).
TEST_F(BridgeLengthWideningCards, GeneratedRoadsWithLinesOffWideningsAndIpLines) {
  writeGeneratedRoads(120, true);
}

// Roads with loop ramps (arcs past their half circle) that were not read
// back as they were. Lines laid off a widening line over a loop by a
// parallel (GSET kind 3) took the other side of the road where the
// normal at their start met the loop on its far side too (the crossing
// solved to the far side, or a lap round); arcs of 0.8 to 1.1 half circles
// came back tens of micrometres off and moved lines laid off them by
// millimetres to metres; and sections that meet within an arc read by its
// chord at coordinates of tens of millions of metres passed each other by
// micrometres, so that the alignment program refused the file. Road 19801,
// drawn with arcs about their half circle, has a half circle under a
// quartic widening: a line laid off it was refitted at the joint before the
// arc in one program and left apart from its neighbour there (3.7 cm) in
// the other, where the search for the foot on the widened half circle, run
// from its middle, found none.
TEST_F(BridgeLengthWideningCards, LoopRoadsAreWrittenAsTheyWereOrRefused) {
  int taken = 0, written = 0;
  writeRoads({62,    2388,  2722,  3204,  3275,  4677,  5140,  5687,  6042,  6256,  7008,  8252,  9355,
              11213, 11257, 11259, 12109, 14369, 14573, 14959, 15142, 15522, 16174, 16409, 17404, 19355,
              19648, 21564, 21683, 23149, 23532, 24001, 24644, 25424, 27398, 27968, 28989, 28995, 29414},
             false, taken, written, Drawn::BeforeHalfCircles);
  if (HasFailure()) return;
  writeRoads({682,   1113,  3739,  4823,  5568,  5765,  5861,  5871,  6034,  6042,  6256,  6372,  7735,
              8252,  8339,  9230,  9838,  11391, 12164, 12199, 12323, 12408, 13549, 14614, 16379, 16699,
              16944, 17111, 17158, 17597, 17896, 18007, 18708, 20264, 21819, 22283},
             true, taken, written, Drawn::BeforeHalfCircles);
  if (HasFailure()) return;
  writeRoads({19801}, false, taken, written, Drawn::BeforeReturns);
  EXPECT_GE(written, 41);
}

// The roads of the seeds below as they were drawn when they were kept:
// without the lines of two layers, which their own generator added later
// (QX_GENERATED_LAYERS=0 while the object lives).
class RoadsWithoutLayers {
 public:
  RoadsWithoutLayers() {
    if (const char* v = std::getenv("QX_GENERATED_LAYERS")) before_ = v;
    ::setenv("QX_GENERATED_LAYERS", "0", 1);
  }
  ~RoadsWithoutLayers() {
    if (before_) ::setenv("QX_GENERATED_LAYERS", before_->c_str(), 1);
    else ::unsetenv("QX_GENERATED_LAYERS");
  }
  RoadsWithoutLayers(const RoadsWithoutLayers&) = delete;
  RoadsWithoutLayers& operator=(const RoadsWithoutLayers&) = delete;

 private:
  std::optional<std::string> before_;
};

// Generated roads with lines laid off near-steps of widening lines (widths
// changing by millimetres or metres over a millimetre to a few centimetres)
// that read back 1 mm to 3.8 cm off, before such lines were refused: a line
// beside an element of a widening line shorter than a thousandth of its
// width from it, or one whose joint stays open where the repair's search
// started a hair's breadth off meets.
TEST_F(BridgeLengthWideningCards, RoadsBesideNearStepsAreWrittenAsTheyWereOrRefused) {
  const RoadsWithoutLayers asKept;
  int taken = 0, written = 0;
  writeRoads({376, 1267}, false, taken, written);
  if (HasFailure()) return;
  // Road 1724, drawn with one width per section, read back 3 to 12 mm off
  // where W1's near-step across a joint of CL ended past the arc's walked
  // end in one program and at it in the other (see
  // RoadsBesideNearStepsAcrossJointsReadBackOnThem); X2 now keeps a joint
  // open beside it that a search a hair's breadth off closes, and is refused.
  writeRoads({500, 676, 714, 1115, 1655, 1724, 1825, 1857, 1983, 2390}, true, taken, written);
  EXPECT_EQ(taken, 12);
}

// Generated roads with lines laid off near-steps of widening lines that read
// back 3.6 to 8.3 mm off:
// - road 1498: W1's sine near-step of 5 mm over 1.9 cm runs across the
//   joint of an arc of 226 m on R 80.3 and a clothoid. Its piece on the arc
//   ends with the arc, the sums of the lengths before it leaving 3e-14 m
//   after it in one program and before it in the other: the one ended the
//   piece where the walk of the arc ends, the other 15 micrometres further
//   on (the chords' shortfall over the arc), which turned W1's joint by
//   0.45 mrad and moved W3, W4, W7 and X1, laid off it 3 to 10 m away, by
//   1.4 to 4.6 mm.
// - road 1258 (drawn without the lines of two layers): X2 lies 4.69 m off
//   W1's reverse quartic near-step of 2.5 m over 7 mm, and sweeps round its
//   start. Its point at 1.99 m lay at either end of a chord of 3.8 mm of
//   that sweep, taken for a jump, as the share of the chord it fell at lay
//   on either side of its middle (0.51 and 0.47). Road 1333, without lines
//   laid off widening lines, the same: its W4 1.6 mm off at 1.07 m.
// - road 2179, which read back 8.3 mm off before the merges, reads back on
//   this main too.
TEST_F(BridgeLengthWideningCards, RoadsBesideNearStepsAcrossJointsReadBackOnThem) {
  int taken = 0, written = 0;
  writeRoads({1333}, false, taken, written);
  if (HasFailure()) return;
  writeRoads({1498, 2179}, true, taken, written);
  if (HasFailure()) return;
  {
    const RoadsWithoutLayers asKept;
    writeRoads({1258, 1498}, true, taken, written);
  }
  EXPECT_EQ(written, 5);
}

// Generated roads with lines laid off near-steps and corners of widening
// lines, whose points at one length along an element read back 1.3 to 2.5
// mm apart on the same path: the points along those elements run ahead of
// their lengths and fall back, or fall behind them, between the points
// every two metres, which showed no such element; the test held them to
// their lengths.
TEST_F(BridgeLengthWideningCards, RoadsWhosePointsSlideAlongTheirPathsReadBackOnThem) {
  const RoadsWithoutLayers asKept;
  int taken = 0, written = 0;
  writeRoads({2190, 2820}, false, taken, written);
  if (HasFailure()) return;
  writeRoads({2709}, true, taken, written);
  EXPECT_EQ(written, 3);
}

// Bridge-length data files whose block is calculated as the program does
// (the block chosen, its input stored, the lists and the plan calculated,
// then the block again) and written as an alignment data file: read back in
// the alignment program every line lies on the points it had and every
// cross on CL where the determination had its line, or the file is refused
// with the box that names what cannot be written and the old file stays.
// - road_back_past_its_bridge.qxa: CL comes back 10 m beside its bridge
//   after a half circle. The straight through the crossings of A1 with L1
//   and L2 meets CL's other pass nearer the first of them than the bridge:
//   before, the alignment program placed A1 there, at 587.05 m of CL
//   instead of 75.93 m.
// - line_off_a_near_step_beside_a_bridge.qxa: X2 laid off W0, whose
//   sections change its width by 1 mm over no length and by 2 mm over 1 cm.
//   The joint of X2's elements 2 and 3 at the first near-step stays open
//   in the bridge-length program, where the repair finds no point at which
//   they meet; over CL read back from the file (its coordinates to six
//   decimals) the same repair closed it, and X2 read back 3.7 cm shorter,
//   its element 2 1.920 m long instead of 1.895 m. The file is refused.
TEST_F(BridgeLengthWideningCards, DataFilesOfTheBridgeLengthProgramReadBackOrAreRefused) {
  struct Case {
    const char* file;
    const char* refused;  // the line the box names, null where the file is written
  };
  const Case cases[] = {
      {"road_back_past_its_bridge.qxa", nullptr},
      {"line_off_a_near_step_beside_a_bridge.qxa", "X2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_NO_FATAL_FAILURE(restart(true));
    ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/" + c.file).c_str()), 0);
    ASSERT_EQ(USEBRIG("    1"), 0);
    PeluxRecord record;
    ASSERT_EQ(GETPELUXTP(&record), 0);
    ASSERT_NO_FATAL_FAILURE(calculateBlock("    1", record));
    const std::map<std::string, LinePoints> before = pointsAlongLines();
    const std::map<std::string, PointOnCL> crosses = createdLinesOnCL();
    ASSERT_EQ(crosses.size(), 8u);
    const std::string path = std::string(std::getenv("TMPDIR")) + "/from_the_bridge_length_program.qxa";
    std::ofstream(path, std::ios::binary) << "old\r\n";
    boxes_.clear();
    const int32_t result = WRITEFILEQXA(path.c_str());
    if (c.refused != nullptr) {
      EXPECT_EQ(result, -1);
      ASSERT_EQ(boxes_.shown().size(), 1u);
      EXPECT_EQ(boxes_.shown().back().utf8(),
                "ライン " + std::string(c.refused) + " は同じラインとして書き出せないため、ファイルを作成しません。");
      std::ifstream in(path, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\r\n");
      continue;
    }
    ASSERT_EQ(result, 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    ASSERT_NO_FATAL_FAILURE(restart(false));
    ASSERT_EQ(READFILE(path.c_str()), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
    ASSERT_EQ(CALCCOORDINATE(), 0);
    expectLinesAsBefore(before, pointsAlongLines(&before));
    expectCrossesOnCL(crosses);
  }
}

// road_back_past_its_abutment.qxa (generated road 92): CL crosses the river
// lines at 90 and 110 m and comes back past the A1 side about 400 m on. The
// limit line B1, through its limit point on R1, meets CL's other pass nearer
// that point than the bridge's pass; the search for the tightest positions
// moved A1 by the distance between the crossings of K1 and B1 with CL onto
// the other pass (to 510.99 m as the road was generated, the girder running
// across from there; with this file's input the determination then failed).
// A1 stands where its parapet front meets CL first, walking CL back
// from its crossing with R1 (a walk by the points of CL, square to the front,
// that knows nothing of the crossing routines), and the bridge is the length
// along CL between the fronts.
TEST_F(BridgeLengthWideningCards, AnAbutmentStaysOnThePassOfTheRoadOverTheRiver) {
  ASSERT_NO_FATAL_FAILURE(restart(true));
  ASSERT_EQ(READFILE((std::string(QX_TEST_DATA) + "/road_back_past_its_abutment.qxa").c_str()), 0);
  ASSERT_EQ(USEBRIG("    1"), 0);
  PeluxRecord record;
  ASSERT_EQ(GETPELUXTP(&record), 0);
  ASSERT_NO_FATAL_FAILURE(calculateBlock("    1", record));
  const qx::BridgeLengthState& s = qx::areas().engine.bridgeLength;
  const int32_t cl = s.in.roadLine[qx::kCL];
  const double atR1 = s.gridRoadLength[qx::kCL][qx::kR1];
  EXPECT_NEAR(atR1, 90.0, 1e-3);
  for (const int det : {qx::kDetA1, qx::kDetA2}) {
    SCOPED_TRACE(det == qx::kDetA1 ? "A1" : "A2");
    const qx::BridgeRay& front = s.detLine[det];
    const auto side = [&](double length) {
      const auto [x, y] = linePointAt(cl, length);
      return -std::sin(front.direction) * (x - front.x) + std::cos(front.direction) * (y - front.y);
    };
    // From the crossing with R1 back to CL's start (A1), or on towards the
    // crossing with R2 and past it (A2), by 5 cm; then halved to 1e-7 m.
    const double step = det == qx::kDetA1 ? -0.05 : 0.05;
    double a = atR1, b = atR1 + step;
    while (side(a) * side(b) > 0.0 && b > 0.0 && b < atR1 + 100.0) a = b, b += step;
    ASSERT_LE(side(a) * side(b), 0.0);
    while (std::fabs(b - a) > 1e-7) {
      const double m = (a + b) / 2.0;
      (side(a) * side(m) <= 0.0 ? b : a) = m;
    }
    EXPECT_NEAR(s.detClLength[det], a, 1e-4);
  }
  EXPECT_NEAR(s.bridgeLength, s.detClLength[qx::kDetA2] - s.detClLength[qx::kDetA1], 1e-4);
}

// A widening line of straight widths (linear sections over several base
// elements, or change points) with a line laid off it: the line laid off it
// is built over the sections of its base line's elements, which carry it on
// across a gap between its own sections and at its joints. The file gives
// the widening line by the cards it was read from, so that its elements
// keep their sections and the line laid off it reads back where it lay.
// Before, the widening line was written by the widths at its element ends,
// a section of its own for each element: XG, over elements 1 and 3 of WG,
// read back 228 m short and 197 m off across the gap over element 2.
TEST_F(BridgeLengthWideningCards, LinesLaidOffALineOfStraightWidthsReadBackAsTheyLay) {
  // IQ: an IP-method line of four curves, 4,625 m; WG by change points
  // on its cubic transition at D (element 6 of IQ), -5.62 m to 2.56 m
  // before its end, -5.70 m at 1.98 m before it by a linear section of
  // 0.58 m, then a step to -6.51 m; XG `width` beside the whole of WG.
  const auto offCorner = [](double width) {
    return std::vector<std::string>{
        "LIIP IQ", "LIIP1A    -3131.5807562521691.550890525", "LIIP1B    -2650.8333560321691.550890525",
        "LIIP2     256.000000     21.0000000     33.0000000                    SINTL",
        "LIIP1C    -1490.7707203301934.479536890",
        "LIIP2     398.000000     34.0000000     63.0000000                    CUB",
        "LIIP1D    -566.328652268 1218.838905541",
        "LIIP2     458.000000     183.000000     125.000000                    CLT",
        "LIIP1E    -30.804715240  203.968307427",
        "LIIP2     752.000000     39.0000000     29.0000000                    CUBTL",
        "LIIP1Z    -283.255525690 -495.443713307", "LIND WG", "LIND2IQ    4       05.31      -2.3          4",
        "LIND2IQ    4       05.31      -4.12", "LIND2IQ    6       020.96     -4.12          0",
        "LIND2IQ    6       020.96     -5.62", "LIND2IQ    6       12.56      -5.62", "LIND2IQ    6       11.98      -5.7",
        "LIND2IQ    6       11.98      -6.51", "LIND XG", lind1("WG", 0, 0, width, width, 0, 0, 1, 0)};
  };
  const struct {
    const char* what;
    std::vector<std::string> lines;
    double beside = 0.0;  // where not 0: XG lies this far beside the whole of WG
  } cases[] = {
      // BZ: an arc of R 700, a clothoid out of it, a straight of 228 m, a
      // cubic transition into an arc of R 650.
      {"sections over elements 1 and 3 of a linear section over a clothoid, a straight and a cubic transition",
       {"LINI BZ   0.             -400.          0.", trimmedCard({{1, "LINI1"}, {41, "700."}, {71, "50."}}),
        trimmedCard({{1, "LINI1"}, {6, "CLT"}, {41, "700."}, {61, "301.66"}, {71, "130."}}),
        trimmedCard({{1, "LINI1"}, {71, "228."}}),
        trimmedCard({{1, "LINI1"}, {6, "CUB"}, {51, "650."}, {61, "42."}, {71, "42."}}),
        trimmedCard({{1, "LINI1"}, {41, "650."}, {71, "50."}}), "LIND WG",
        lind1("BZ", 2, 4, -10.095, -11.27, 0, 21.62, 0, 0), "LIND XG", lind1("WG", 1, 1, 5, 5, 0, 0, 1, 0),
        lind1("WG", 3, 3, 5, 5, 0, 0, 7, 0)}},
      // IQ: an IP line of a cubic transition by its tangent length and a cubic
      // transition; WG by change points from the end of element 2 on, XG by
      // change points at the ends of WG's elements. Before, XG read back
      // 0.12 m off.
      {"change points at the ends of the elements of a line of change points",
       {"LIIP IQ", "LIIP1A    0.             -600.", "LIIP1B    955.486662     -600.",
        "LIIP2     164.           27.            52.                           CUBTL",
        "LIIP1C    1844.035423    -372.568267", "LIIP2     799.           50.            21.                           CUB",
        "LIIP1Z    2192.870724    -42.735753", "LIND WG", "LIND2IQ    2       122.93     -7.8",
        "LIND2IQ    4       050.97     -5.98", "LIND2IQ    4       11.03      -6.11", "LIND XG",
        "LIND2WG    5       00.        -8.101", "LIND2WG    6       00.        -8.101",
        "LIND2WG    7       10.        -8.101", "LIND2WG    7       10.        -9.22",
        "LIND2WG   10       00.        -9.22"}},
      // BZ: an arc of R 589 and a cubic transition out of it (tangent length
      // 41); WG by one linear section from 83.84 m along the arc to the end
      // of the transition, -9 to -9.64 (its direction 0.00946 rad off the
      // base's); UG 11.69 m beside the whole of WG, VG 11.976 m beside UG,
      // and XG 15 m beside VG by one change point: 38.666 m beside WG.
      // Before, the joint of XG's two elements, 10 micrometres open, was
      // repaired, and the feet of XG's end, found again on the elements
      // below it, lay 0.37 m beyond the end of the section, where WG carried
      // on has no slope: XG's last element ran 0.37 m of its base farther
      // and was 40.525 m long between ends 39.991 m apart.
      {"a line laid off the lines laid off a linear section over an arc and a cubic transition",
       {"LINI BZ   0.             -400.          0.", trimmedCard({{1, "LINI1"}, {41, "589."}, {71, "110.5"}}),
        trimmedCard({{1, "LINI1"}, {6, "CUBTL"}, {41, "589."}, {61, "41."}, {71, "41."}}),
        trimmedCard({{1, "LINI1"}, {71, "100."}}), "LIND WG", lind1("BZ", 1, 2, -9, -9.64, 83.84, 0, 0, 0),
        "LIND UG", lind2("WG", 0, 0, 0, 11.69), "LIND VG", lind2("UG", 0, 0, 0, 11.976), "LIND XG",
        lind2("VG", 2, 0, 0, 15)},
       38.666},
      // XG 12.576 m beside the whole of WG (see offCorner). The section's
      // start is a corner of WG, turning right by 0.1389 rad: XG, on its
      // inner side, jumps back there by 12.576 m times that turn (a chord
      // of 1.745 m, which its length counts), and a point at a length
      // within the jump lies at its start up to half its length, at its
      // end from there on; on its outer side XG jumps forward by as much. IQ read back from the
      // coordinates of its elements puts the corner 2.5e-8 m further back
      // along its element; before, the points of XG at one length within the
      // jump lay on the one side of it or the other as the corner fell, and
      // XG read back 1.74 m off at 1,499.65 m (generated road 3583).
      {"a line laid off a corner of change points on an IP-method line, on its inner side", offCorner(-12.576)},
      {"the same on its outer side", offCorner(12.576)},
      // BZ: a straight of 150 m, a clothoid into R 190.19 (55.8 m) and a
      // sine transition out of it (70.4 m). WG by change points, 12.63 m
      // beside the transition, 9.78 m at 0.82 m before its end, 8.32 m at
      // 0.51 m: a near-step, turning WG right by 1.29 rad at 0.82 m. XG
      // 3.369 m right of WG, 2.36 m from its element 5 on, on the inner side of
      // that corner. The joint of XG's elements 5 and 6 lies where its
      // element 5, carried on, meets its element 6 carried back beyond the
      // corner (by 0.0942 m), and element 6 counts that stretch: 4.5575 m.
      // Before, the foot of the joint on WG's element 6, searched for again
      // from the corner, settled on the corner itself (the point 0.09 m off
      // square to it there) or went on to the foot beyond it, as the last
      // bits of BZ fell: element 6 was 4.4633 m long in the bridge-length
      // program, and XG read back 94 mm longer (generated road 28471).
      {"a line laid off the inner side of a near-step's corner, carried back beyond it",
       {"LINI BZ   2690.430787474 -466.298783606 0.00000000",
        "LINI1                                                                 150.000000",
        "LINI1                                             -190.19000103.01700055.8000000",
        "LINI1SIN                                -190.19000          70.400000070.4000000", "LIND WG",
        "LIND2BZ    2       122.650000014.8580000    2", "LIND2BZ    2       122.650000012.6300000",
        "LIND2BZ    3       033.940000012.6300000    4", "LIND2BZ    3       069.58000009.78000000",
        "LIND2BZ    3       069.89000008.32000000    2", "LIND2BZ    3       10.320000007.82000000",
        "LIND2BZ    3       10.320000006.48000000", "LIND XG", "LIND2WG    1       00.00000000-3.3690000",
        "LIND2WG    5       00.00000000-3.3690000", "LIND2WG    5       00.00000000-2.3600000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.beside != 0.0) {
      // XG's last element is the curve c.beside from WG's: as long as WG's
      // less c.beside times the angle WG's turns by over it, 0.034645 rad
      // (the cubic's atan(41 / 1178) = 0.034791, less the 0.000146 by which
      // the widening's angle to the base, atan(w' / (1 - w / R)), changes).
      ASSERT_NO_FATAL_FAILURE(calculateWith(c.lines));
      const std::map<std::string, std::vector<double>> lengths = elementLengths();
      EXPECT_NEAR(lengths.at("XG").back(), lengths.at("WG").back() - c.beside * 0.034645, 1e-3);
    }
    ASSERT_NO_FATAL_FAILURE(expectWrittenAsTheyLay(c.lines, "XG"));
  }
}

void BridgeLengthWideningCards::calculateWith(const std::vector<std::string>& lines) {
  ASSERT_NO_FATAL_FAILURE(restart(true));
  std::vector<std::string> cards = generatedRoad(0.0, 0.0, {stal(0, 0, 0)});
  cards.insert(std::find_if(cards.begin(), cards.end(), [](const std::string& k) { return k.rfind("STAL ", 0) == 0; }),
               lines.begin(), lines.end());
  loadStore(cards);
  ASSERT_EQ(USEBRIG("BLK1 "), 0);
  PeluxRecord record = bridgeroad::baseRecord();
  ASSERT_EQ(PUTPELUXTP(&record), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
  ASSERT_EQ(CALCCOORDINATE(), 0) << (boxes_.shown().empty() ? "" : boxes_.shown().back().utf8());
}

void BridgeLengthWideningCards::expectWrittenAsTheyLay(const std::vector<std::string>& lines, const char* with) {
  ASSERT_NO_FATAL_FAILURE(calculateWith(lines));
  const std::map<std::string, LinePoints> before = pointsAlongLines();
  if (with != nullptr) ASSERT_GT(before.at(with).elements, 0);
  ASSERT_NO_FATAL_FAILURE(writeAndReadBack());
  expectLinesAsBefore(before, pointsAlongLines(&before));
}

// Lines the file gives by the widths at their element ends, each read back
// in the alignment program on the points it had (see
// expectWrittenAsTheyLay). BQ: straights of 61.1234532 m and 40 m.
// - Two sections meeting within a base element at 51.2634532 m: written to
//   five decimals, the second started 3.2 micrometres before the first
//   ended, and the alignment program refused the file ("ライン WQ   の変化区間
//   2 の始点が変化区間  1 の終点より起点側にあります。").
TEST_F(BridgeLengthWideningCards, LinesOfStraightWidthsReadBackAsTheyLay) {
  const std::vector<std::string> bq = {"LINI BQ   0.             -50.", trimmedCard({{1, "LINI1"}, {71, "61.1234532"}}),
                                       trimmedCard({{1, "LINI1"}, {71, "40."}})};
  // IQ: an IP-method line whose arc of R 150 (its element 2) is 115.973640426
  // m long, between tangent points whose coordinates, written to six
  // decimals, lie 0.89 micrometres farther apart than they are.
  const auto ip = [](const char* name, double x, double y) {
    return trimmedCard({{1, "LIIP1"}, {6, name}, {11, bridgeroad::number(x)}, {26, bridgeroad::number(y)}});
  };
  const std::vector<std::string> iq = {"LIIP IQ", ip("A", 0, -300), ip("B", 200, -300),
                                       trimmedCard({{1, "LIIP2"}, {11, real(150.0)}}),
                                       ip("C", 261.5185211, -239.9693828)};
  const std::vector<std::string> bs = bridgeroad::straight("BS", -263.549358991, 3159.355799762, 0, 200, false);
  // BN: a straight of 30.1 m at 0.1 rad, which reads back 0.36 micrometres
  // shorter, and a straight of 40 m.
  std::vector<std::string> bn = bridgeroad::straight("BN", 0.0, -50.0, 0.1, 30.1, false);
  bn.push_back(trimmedCard({{1, "LINI1"}, {71, "40."}}));
  const auto point = [](const char* base, int element, int end, double distance, double width, int kind) {
    return lind2(base, element, end, distance, width).substr(0, 40) + qx::fixcol::formatInt(kind, 5);
  };
  // BR: a straight of 150 m, a cubic transition into an arc of R 1244 and
  // arcs of 36.3 m, 74.2 m, 41.76 m and 46.6 m, from a point the file gives to six
  // decimals (generated road 649).
  const std::vector<std::string> br = {
      "LINI BR   4206.233355893 2304.193233694 0.00000000",
      trimmedCard({{1, "LINI1"}, {71, "150."}}),
      trimmedCard({{1, "LINI1"}, {6, "CUB"}, {51, "1244."}, {61, "52."}, {71, "52."}}),
      trimmedCard({{1, "LINI1"}, {41, "1244."}, {71, "36.3"}}),
      trimmedCard({{1, "LINI1"}, {41, "1244."}, {71, "74.2"}}),
      trimmedCard({{1, "LINI1"}, {41, "1244."}, {71, "41.76"}}),
      trimmedCard({{1, "LINI1"}, {41, "1244."}, {71, "46.6"}})};
  // BC: a straight of 78.5 m, a cubic transition of 46.757 m into an arc of
  // R 762.74 and one out of it of 99 m, a straight of 79 m and a sine
  // transition of 89.81 m (generated road 4535). The file gives the cubic
  // by its tangent length to six decimals, and it reads back 0.04
  // micrometres shorter.
  const std::vector<std::string> bc = {
      "LINI BC   3440.017574747 -1141.323087094-2.1363709",
      trimmedCard({{1, "LINI1"}, {71, "78.5"}}),
      trimmedCard({{1, "LINI1"}, {6, "CUB"}, {51, "762.74"}, {61, "46.757"}, {71, "46.757"}}),
      trimmedCard({{1, "LINI1"}, {6, "CUBTL"}, {41, "762.74"}, {61, "99."}, {71, "99."}}),
      trimmedCard({{1, "LINI1"}, {71, "79."}}),
      trimmedCard({{1, "LINI1"}, {6, "SINTL"}, {51, "-2477.39"}, {61, "89.81"}, {71, "89.81"}})};
  // BD: straights of 150 m and 119.679 m, a cubic transition into an arc
  // of R -828.7 and a sine one out of it, a cubic one into an arc of R 2332
  // (its element 5, 35.8 m) and a sine one out of it (generated road 4878).
  const std::vector<std::string> bd = {
      "LINI BD   3582.607353163 1079.411665725 0.00000000", trimmedCard({{1, "LINI1"}, {71, "150."}}),
      trimmedCard({{1, "LINI1"}, {71, "119.679"}}),
      trimmedCard({{1, "LINI1"}, {6, "CUB"}, {51, "-828.7"}, {61, "59."}, {71, "59."}}),
      trimmedCard({{1, "LINI1"}, {6, "SIN"}, {41, "-828.7"}, {61, "61.3"}, {71, "61.3"}}),
      trimmedCard({{1, "LINI1"}, {6, "CUB"}, {51, "2332."}, {61, "35.8"}, {71, "35.8"}}),
      trimmedCard({{1, "LINI1"}, {6, "SINTL"}, {41, "2332."}, {61, "28.3"}, {71, "28.3"}})};
  // WD on element 5 of BD: -10.98 m at 32.63 m, -13.58 m at 35.23 m by law
  // `law`, a step to -14.1 m there, on to element 6.
  const auto steepAsLong = [&](int law) {
    return std::vector<std::string>{"LIND WD", lind2("BD", 5, 0, 32.63, -10.98),
                                    law == 1 ? lind2("BD", 5, 0, 35.23, -13.58) : point("BD", 5, 0, 35.23, -13.58, law),
                                    lind2("BD", 5, 0, 35.23, -14.1), lind2("BD", 6, 0, 25.86, -14.1)};
  };
  // BE: a straight of 44.8 m, a cubic transition of 71 m out of an arc of
  // R 1593.4 and a clothoid of A 303.632 and 61 m into one of R 1511.35
  // (generated road 18719). The file gives BE by the coordinates of its
  // element ends, and its straight reads back 3.4 micrometres shorter.
  const std::vector<std::string> be = {
      "LINI BE   -11680764.324261733.260669525 2.62024395",
      trimmedCard({{1, "LINI1"}, {41, "1593.4"}, {71, "44.8"}}),
      trimmedCard({{1, "LINI1"}, {6, "CUBTL"}, {41, "1593.4"}, {61, "71."}, {71, "71."}}),
      trimmedCard({{1, "LINI1"}, {6, "CLT"}, {51, "1511.35"}, {61, "303.632"}, {71, "61."}})};
  // BF: an arc of R -201.9 and 24.4 m, a clothoid of A 148.586 and 109.35 m
  // out of it, a straight of 95 m, which the file gives 0.07 micrometres
  // longer, and a clothoid of A 183.796 and 50.009 m into an arc of R
  // -675.5 (generated road 23478).
  const std::vector<std::string> bf = {
      "LINI BF   -4373.859708980-1487.9882489751.83029034",
      trimmedCard({{1, "LINI1"}, {41, "-201.9"}, {71, "24.4"}}),
      trimmedCard({{1, "LINI1"}, {41, "-201.9"}, {61, "148.586"}, {71, "109.35"}}),
      trimmedCard({{1, "LINI1"}, {71, "95."}}),
      trimmedCard({{1, "LINI1"}, {6, "CLT"}, {51, "-675.5"}, {61, "183.796"}, {71, "50.009"}})};
  const struct {
    const char* what;
    const std::vector<std::string>& base;
    std::vector<std::string> lines;
    // Where not 0: the point of XR this far along it, looked up first after
    // the calculation, in each program, is the one looked up after every
    // point along the line before it.
    double lookedUp = 0.0;
  } cases[] = {
      {"sections meeting within an element where five decimals do not hold the place", bq,
       {"LIND WQ", lind1("BQ", 1, 1, 2, 2, 5, 9.86, 1, 0), lind1("BQ", 1, 2, 3, 3.5, 51.2634532, 0, 1, 0)}},
      // The second section starts 0.43 micrometres before the first ends,
      // which the card pass lets meet. Written by its elements, IQ read
      // back 0.89 micrometres longer there, and the alignment program
      // refused the file ("ライン WI   の変化区間  2 の始点が変化区間  1 の終点より起点側にあります。");
      // the IP cards it was read from give it as it is.
      {"sections meeting within the arc of an IP-method line that its coordinates give longer", iq,
       {"LIND WI", lind1("IQ", 2, 2, 1, 2, 0, 20, 4, 0), lind1("IQ", 2, 3, 2, 3, 95.97364, 0, 4, 0)}},
      {"the same by sections of straight widths", iq,
       {"LIND WI", lind1("IQ", 2, 2, 1, 2, 0, 20, 1, 0), lind1("IQ", 2, 3, 2, 3, 95.97364, 0, 1, 0)}},
      // A step by two change points at 60 m of a straight of 200 m, on one of
      // the points along the line: it is the end of the first element or the
      // start of the second, as the lengths of the elements fall (a point
      // 1.68 m to the one side or the other).
      {"a step by change points on a point along the line", bs,
       {"LIND WT", lind2("BS", 1, 1, 140, -4), lind2("BS", 1, 1, 140, -2.32)}},
      // A near-step of 2.64 m over 0.02 m by a quartic law, between change
      // points given from the two ends of element 1 of BN, and WB 13.413 m
      // beside the whole of WN: round the near-step's turns WB runs 44 m
      // over 0.02 m of BN, and its points there do not lie at their lengths
      // along its path. BN's element 1 reads back 0.36 micrometres shorter,
      // WB's element over the near-step 5 micrometres shorter, on the path it
      // had; before, the points at one length along it lay up to 2 mm
      // apart, and the test counted that as a line moved (generated roads
      // 319 and 1773).
      {"a line beside a near-step, its points off their lengths along its path", bn,
       {"LIND WN", lind2("BN", 1, 0, 10, -5), point("BN", 1, 1, 6.05, -7.14, 4), lind2("BN", 1, 1, 0.11, -9.12),
        point("BN", 1, 0, 30.01, -11.76, 4), lind2("BN", 2, 1, 0, -11.76), "LIND WB", lind2("WN", 0, 0, 0, 13.413)}},
      // WR 14 m beside BR, then 16.4 m by a quartic over 2.99 m of the arc
      // of 74.2 m from 51.31 m along it, stepping back to 14.78 m at its end
      // (54.3 m: a whole number of steps of the walks from the arc's start),
      // and XR 6 m beside the whole of WR. The quartic turns WR by a radius
      // of 1.7 m: XR, on its inner side, runs back between two cusps, its
      // element over the quartic 11.23 m long. The lengths summed along BR
      // reach the quartic's end a hair short of 54.3 m in the bridge-length
      // program and a hair beyond it as the file gives BR, so that the step
      // before that end held it in the one and not in the other; the point
      // at a length there was found in that step by the chord's share in the
      // one and where the walk measures the length in the other. And the
      // walk to the start of XR's element was resumed from where the walks
      // before it stopped, its steps over the first cusp measured by chords
      // taken elsewhere: the point at 9.8 m along that element looked up
      // first after the calculation lay 7.5 mm from the one looked up after
      // the points along the line, in either program. Before, XR read back
      // 37.5 mm off there (generated road 649).
      {"a line beside a quartic on an arc, its cusps within the walks' steps and its end on one", br,
       {"LIND WR", point("BR", 4, 1, 22.89, 14.0, 2), point("BR", 4, 1, 19.9, 16.4, 4),
        lind2("BR", 4, 1, 19.9, 14.78), "LIND XR", lind2("WR", 3, 1, 0, 6)},
       297.605348},
      // WC widens from 3 m to 4.69 m by a sine law over 1.963 m of the
      // cubic, then linearly to 4.77 m over 5.787 m; XC lies 9.46 m beside
      // the whole of WC. XC's element beside the sine (17.8 m over the
      // sine's 2.67 m, round its turns) ends running along the next one,
      // 0.04 to 1.5 mm beside it over 16 cm without meeting it: the repair
      // of that joint chases a crossing that is not there and runs out of
      // trials. The joint went where the last trial left it, 7.5 cm past
      // where the two come closest, and 1.3 mm farther as the file gives
      // BC: XC read back 2.6 mm short and 1.8 mm off (generated road 4535).
      // It goes where the trials found the two closest.
      {"a line beside a sine near-step whose joint runs along the next element without meeting it", bc,
       {"LIND WC", lind2("BC", 2, 1, 11.78, 3.0), point("BC", 2, 0, 36.94, 4.69, 7), point("BC", 2, 1, 4.03, 4.77, 2),
        "LIND XC", lind2("WC", 0, 0, 0.0, -9.46)}},
      // WD by change points on element 5 of BD: from -10.98 m at 32.63 m
      // to -13.58 m at 35.23 m by a law, its width changing by its length.
      // That length, taken from the base lengths along the element, was
      // 3.4e-14 m short of 2.6 m in the bridge-length program and 2.3e-14 m
      // beyond it as the file gives BD. The walks measured a section whose
      // width changes by more than its length by its turns, one that
      // changes by less by their plain chords, which over a sine or quartic
      // law that steep fall short: the sine's element 3.814918 m long in
      // the one, as an independent sum of its points' chords gives it, and
      // 1.18 mm shorter in the other (the quartic's 1.59 mm), and WD read
      // back that much shorter (generated road 4878). The straight law's
      // chords measure it as it is either way.
      {"a sine law changing its width by its length", bd, steepAsLong(7)},
      {"a quartic law changing its width by its length", bd, steepAsLong(4)},
      {"a reverse quartic law changing its width by its length", bd, steepAsLong(-4)},
      {"a straight width changing by its length", bd, steepAsLong(1)},
      // WK by change points on the clothoid of BE: from 10.39 m at 57.74 m
      // to 12.72 m at 60.07 m by a quartic, its width changing by its
      // length, then a step to 11.7 m. Its length, taken from the base
      // lengths summed along BE (its straight read back a few micrometres
      // shorter), lands a few units of the last bit on either side of its
      // change in the two programs; the quartic's element is 3.463020 m long as the integral of
      // sqrt((1 - w/R)^2 + w'^2) along the clothoid gives it, and WK read
      // back 1.64 mm shorter when the one program measured it by chords
      // (generated road 18719).
      {"a quartic law changing its width by its length on a clothoid", be,
       {"LIND WK", point("BE", 3, 0, 6.62, 11.35, -4), point("BE", 3, 0, 57.74, 10.39, 4),
        point("BE", 3, 0, 60.07, 12.72, 4), lind2("BE", 3, 0, 60.07, 11.7)}},
      // WH by change points on the straight of BF: a sine from -13.83 m at
      // 84.4 m to -14.64 m 9.6000001 m before its end, a hair short of a
      // metre on, then a step to -13.81 m. That length, taken from the
      // straight's end, was short of a metre in the bridge-length program
      // and 0.26 micrometres beyond it as the file gives BF (generated road
      // 23478, the same a metre as the cards give it); the walks measured
      // the sine's element by its turns in the one, 1.327460 m as the
      // integral of sqrt(1 + w'^2) gives it, and by their plain chords in
      // the other, and WH read back 2.27 mm shorter.
      {"a sine law of a metre", bf,
       {"LIND WH", lind2("BF", 2, 1, 63.96, -13.0), point("BF", 3, 0, 73.22, -13.43, 7), lind2("BF", 3, 0, 84.4, -13.83),
        point("BF", 3, 1, 9.6000001, -14.64, 7), lind2("BF", 3, 1, 9.6000001, -13.81)}},
  };
  // The point of the line named `name` at `length` along it.
  const auto pointOf = [](const char* name, double length) {
    const qx::KernelTables& k = qx::areas().kernel;
    for (int32_t l = 1; l <= k.lines.lineCount; ++l) {
      const qx::NameWords words{k.lines.lineName(1, l), k.lines.lineName(2, l)};
      if (qx::fixcol::trimRight(qx::nameText(words)) == name) return linePointAt(l, length);
    }
    ADD_FAILURE() << name;
    return std::pair<double, double>{};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = c.base;
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    if (c.lookedUp != 0.0) {
      ASSERT_NO_FATAL_FAILURE(calculateWith(lines));
      for (int program = 0; program < 2; ++program) {
        SCOPED_TRACE(program == 0 ? "bridge-length program" : "alignment program");
        const std::pair<double, double> first = pointOf("XR", c.lookedUp);
        pointsAlongLines();
        const std::pair<double, double> after = pointOf("XR", c.lookedUp);
        EXPECT_LE(std::hypot(first.first - after.first, first.second - after.second), 1e-6);
        if (program == 0) ASSERT_NO_FATAL_FAILURE(writeAndReadBack());
      }
    }
    ASSERT_NO_FATAL_FAILURE(expectWrittenAsTheyLay(lines));
  }
}

}  // namespace
