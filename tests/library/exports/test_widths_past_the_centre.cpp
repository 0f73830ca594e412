// Constant widths beyond the radius of the arc beside them, on its inner
// side, read from data files as the GUI reads them: the line's points pass
// the arc's centre and lie on the circle of radius w - R on its far side,
// swept the same way round as the base (the line runs back against the
// base there). Every point the line gives (POINTLLIP, in plan coordinates
// through the plot file's frame) must lie at its width along the base's
// normal, the base point taken from the base line's own points, and every
// constructed point on the line; every element of positive length. A width
// as wide as the radius would lay the line on the centre: it is refused
// with a box that names the line and its section or change point. Before,
// the arc beside was the mirror arc (frame radius R - w turned the wrong
// way): POINTLLIP(W, 30) lay 18.55 m from where it should, and a width of
// the radius gave an element of length 0 without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/cards.h"
#include "support/chords.h"
#include "support/file_bytes.h"

namespace widths_past_the_centre {

using qxtest::card;

struct PlanPoint {
  double x = 0, y = 0;
};

// The base lines: a straight of 20, an arc of R 30 over 40 and a straight
// of 20, turning left (BL) and right (BR); the same arc between clothoids
// of 20 (BC) and between cubic transitions of 20 (BK).
std::vector<std::string> baseLines() {
  return {"LINI BL   0.             0.             0.",
          card({{1, "LINI1"}, {71, "20."}}),
          card({{1, "LINI1"}, {41, "30."}, {71, "40."}}),
          card({{1, "LINI1"}, {71, "20."}}),
          "LINI BR   0.             -200.          0.",
          card({{1, "LINI1"}, {71, "20."}}),
          card({{1, "LINI1"}, {41, "-30."}, {71, "40."}}),
          card({{1, "LINI1"}, {71, "20."}}),
          "LINI BC   200.           0.             0.",
          card({{1, "LINI1"}, {71, "20."}}),
          card({{1, "LINI1"}, {51, "30."}, {61, "24.4948974"}, {71, "20."}}),
          card({{1, "LINI1"}, {41, "30."}, {71, "40."}}),
          card({{1, "LINI1"}, {41, "30."}, {61, "24.4948974"}, {71, "20."}}),
          card({{1, "LINI1"}, {71, "20."}}),
          "LINI BK   200.           -200.          0.",
          card({{1, "LINI1"}, {71, "20."}}),
          card({{1, "LINI1"}, {6, "CUB"}, {51, "30."}, {61, "20."}, {71, "20."}}),
          card({{1, "LINI1"}, {41, "30."}, {71, "40."}}),
          card({{1, "LINI1"}, {6, "CUBTL"}, {41, "30."}, {61, "20."}, {71, "20."}}),
          card({{1, "LINI1"}, {71, "20."}})};
}

class WidthsPastTheCentre : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    useEngine();
    tmp_ = std::getenv("TMPDIR");
  }
  void TearDown() override {
    qx::areas().frame.programMode = 1;
    StoreTest::TearDown();
  }
  // The base lines and the widening cards as a data file of the program of
  // `control`, read: 0 or -1.
  int32_t read(const std::vector<std::string>& widenings, const char* control = "CONT QUIMBLEX") {
    std::vector<std::string> lines = {control, "TITL     1WIDTHS PAST THE CENTRE"};
    for (const std::string& c : baseLines()) lines.push_back(c);
    for (const std::string& c : widenings) lines.push_back(c);
    lines.push_back("END");
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    const std::string file = tmp_ + "/widths-past-the-centre.qxa";
    qxtest::writeBytes(file, text);
    const int32_t result = READFILE(file.c_str());
    std::remove(file.c_str());
    return result;
  }
  // The plan plot file's frame, for the point queries.
  void plot() {
    int32_t switches = 0x20;
    double twip = 0.17639, xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    const std::string path = tmp_ + "/widths-past-the-centre.lip";
    ASSERT_EQ(WRITEFILELIP(path.c_str(), &sign_, &x0_, &y0_, &angle_, &xmin, &ymin, &xmax, &ymax, &twip, &switches),
              0);
    std::remove(path.c_str());
  }
  // The point at `length` along the line, in plan coordinates, and its
  // direction there.
  bool pointAt(const char* name, double length, PlanPoint& p, double& direction) {
    const std::string line = (std::string(name) + "     ").substr(0, 5);
    double x = 0, y = 0, d = 0;
    if (POINTLLIP(line.c_str(), &length, &x, &y, &d) != 0) return false;
    const double c = std::cos(angle_), s = std::sin(angle_);
    p = {x0_ + x * c - sign_ * y * s, y0_ + x * s + sign_ * y * c};
    direction = angle_ + sign_ * d;
    return true;
  }
  // The length of the line `name`: the sum of its elements'.
  static double lengthOf(const char* name) {
    const int32_t l = qx::LINNO(qx::nameWords(name));
    double length = 0;
    for (int32_t e = 1; e <= elementsOf(name); ++e) length += qx::areas().kernel.elements.length(e, l);
    return length;
  }
  static int32_t elementsOf(const char* name) {
    return qx::areas().kernel.lines.elementCount(qx::LINNO(qx::nameWords(name)));
  }
  // Every element of the line of positive length.
  static void expectPositiveElements(const char* name) {
    const int32_t l = qx::LINNO(qx::nameWords(name));
    ASSERT_GT(elementsOf(name), 0) << name;
    for (int32_t e = 1; e <= elementsOf(name); ++e)
      EXPECT_GT(qx::areas().kernel.elements.length(e, l), 1e-6) << name << " element " << e;
  }
  // The lengths along `name` every `step` and at every joint (where a line
  // that runs back turns round), and its points there.
  struct Samples {
    std::vector<double> lengths;
    std::vector<PlanPoint> points;
  };
  Samples samplesOf(const char* name, double step) {
    Samples samples;
    const int32_t l = qx::LINNO(qx::nameWords(name));
    double joint = 0;
    for (int32_t e = 1; e <= elementsOf(name); ++e) {
      const double end = joint + qx::areas().kernel.elements.length(e, l);
      for (double s = joint; s < end; s += step) samples.lengths.push_back(s);
      joint = end;
    }
    samples.lengths.push_back(joint);
    for (const double s : samples.lengths) samples.points.push_back(pointAt(name, s));
    return samples;
  }
  PlanPoint pointAt(const char* name, double s) {
    PlanPoint p;
    double d = 0;
    EXPECT_TRUE(pointAt(name, s, p, d)) << name << " at " << s;
    return p;
  }
  // The line `name` and the construction both ways round, within 0.1 mm:
  // every point of the line (sampled every 2 cm and at its joints) on the
  // constructed line, unless `partOnly` (a line that runs on beyond the
  // construction's stretch), and every constructed point on the line. Where
  // the samples miss a constructed point (at the tip of a cusp within an
  // element, which the chords cut), the line is sampled every millimetre
  // round its nearest sample; a walked element's chords cut such a tip by
  // up to half a millimetre (its walk steps through the cusp), so that a
  // tip is held to a millimetre.
  void expectOnConstruction(const char* name, const std::vector<PlanPoint>& construction, bool partOnly) {
    constexpr double kTolerance = 1e-4, kTipTolerance = 1e-3;
    const Samples line = samplesOf(name, 0.02);
    const qxtest::ChordIndex<PlanPoint> constructed(construction, 1.0);
    double worst = 0, worstAt = 0;
    std::vector<PlanPoint> within;
    for (std::size_t k = 0; k < line.points.size(); ++k) {
      const double d = constructed.distance(line.points[k]);
      if (d < 1e-3) within.push_back(line.points[k]);
      if (!partOnly && d > worst) {
        worst = d;
        worstAt = line.lengths[k];
      }
    }
    EXPECT_LT(worst, kTolerance) << name << " at " << worstAt;
    ASSERT_GE(within.size(), 2u);
    const qxtest::ChordIndex<PlanPoint> onLine(within, 1.0);
    double missed = 0, missedTip = 0;
    for (const PlanPoint& c : construction) {
      const double d = onLine.distance(c);
      if (d > kTolerance) {
        std::size_t nearest = 0;
        for (std::size_t k = 1; k < line.points.size(); ++k)
          if (std::hypot(line.points[k].x - c.x, line.points[k].y - c.y) <
              std::hypot(line.points[nearest].x - c.x, line.points[nearest].y - c.y))
            nearest = k;
        std::vector<PlanPoint> fine;
        const double total = line.lengths.back();
        for (double s = std::max(0.0, line.lengths[nearest] - 0.04); s <= std::min(total, line.lengths[nearest] + 0.04);
             s += 0.001)
          fine.push_back(pointAt(name, s));
        missedTip = std::max(missedTip, std::min(d, qxtest::distanceToChords(c, fine)));
      } else {
        missed = std::max(missed, d);
      }
    }
    EXPECT_LT(missed, kTolerance) << name;
    EXPECT_LT(missedTip, kTipTolerance) << name;
  }
  // The construction: the base points every `step` of the base over
  // [from, to], each moved by width(x) along the base's normal (to the left
  // of the base's direction).
  template <typename Width>
  std::vector<PlanPoint> constructed(const char* base, double from, double to, Width width, double step) {
    std::vector<PlanPoint> points;
    const int count = int(std::ceil((to - from) / step));
    for (int k = 0; k <= count; ++k) {
      const double x = std::min(from + double(k) * step, to);
      PlanPoint p;
      double d = 0;
      EXPECT_TRUE(pointAt(base, x, p, d));
      const double w = width(x);
      points.push_back({p.x - w * std::sin(d), p.y + w * std::cos(d)});
    }
    return points;
  }
  std::string tmp_;
  int32_t sign_ = 0;
  double x0_ = 0, y0_ = 0, angle_ = 0;
};

// Each table row lays the line W (and, for a chain, V off it) beside one of
// the base lines at a constant width w over the stretch [from, to] of the
// base (the whole base line, or its arc only; a cubic transition given by
// its tangent length of 20 is 20.22 m long on R 30, so that BK is
// 120.22 m long in all); the line of the row must lie
// where the construction puts it both ways round, within 0.1 mm (the base
// sampled every 2 cm, the line every 2 cm and at its joints), in either program.
TEST_F(WidthsPastTheCentre, EveryPointLiesAtItsWidthAlongTheBasesNormal) {
  constexpr double kWholeBase = -1;  // `to`: the base line's end
  const struct {
    const char* what;
    std::vector<std::string> cards;
    const char* line;  // the line checked
    const char* base;  // its independent base line
    double from, to, width;
  } rows[] = {
      {"45 inside R 30, the issue's card", {"LIND W", "LIND1BL    1  345.       45.       0.        0."}, "W", "BL", 0,
       80, 45},
      {"45 over the arc only", {"LIND W", "LIND1BL    2  245.       45.       0.        0."}, "W", "BL", 20, 60, 45},
      {"31 inside R 30", {"LIND W", "LIND1BL    1  331.       31.       0.        0."}, "W", "BL", 0, 80, 31},
      {"29 inside R 30 (within the radius)", {"LIND W", "LIND1BL    1  329.       29.       0.        0."}, "W", "BL",
       0, 80, 29},
      {"-45 outside R 30", {"LIND W", "LIND1BL    1  3-45.      -45.      0.        0."}, "W", "BL", 0, 80, -45},
      {"-45 inside R -30 (a right turn)", {"LIND W", "LIND1BR    1  3-45.      -45.      0.        0."}, "W", "BR", 0,
       80, -45},
      {"by change points", {"LIND W", "LIND2BL    1       00.        45.", "LIND2BL    3       10.        45."}, "W",
       "BL", 0, 80, 45},
      {"by change points, a right turn",
       {"LIND W", "LIND2BR    1       00.        -60.", "LIND2BR    3       10.        -60."}, "W", "BR", 0, 80, -60},
      {"the arc between clothoids", {"LIND W", "LIND1BC    3  345.       45.       0.        0."}, "W", "BC", 40, 80, 45},
      {"the arc between cubic transitions", {"LIND W", "LIND1BK    3  345.       45.       0.        0."}, "W", "BK", 40,
       80, 45},
      {"45 over clothoids and the arc", {"LIND W", "LIND1BC    0  045.       45.       0.        0."}, "W", "BC", 0,
       120, 45},
      {"-45 over clothoids and the arc (outside)", {"LIND W", "LIND1BC    0  0-45.      -45.      0.        0."}, "W",
       "BC", 0, kWholeBase, -45},
      {"45 over cubic transitions and the arc", {"LIND W", "LIND1BK    0  045.       45.       0.        0."}, "W", "BK",
       0, kWholeBase, 45},
      {"-45 over cubic transitions and the arc (outside)",
       {"LIND W", "LIND1BK    0  0-45.      -45.      0.        0."}, "W", "BK", 0, kWholeBase, -45},
      {"31 over cubic transitions and the arc (the cusps beside the arc's ends)",
       {"LIND W", "LIND1BK    0  031.       31.       0.        0."}, "W", "BK", 0, kWholeBase, 31},
      {"V 15 off W 20 inside R 30",
       {"LIND W", "LIND1BL    1  320.       20.       0.        0.", "LIND V", "LIND2W     0       00.        15."}, "V",
       "BL", 0, 80, 35},
      {"V 10 off W 45 inside R 30 (W runs back)",
       {"LIND W", "LIND1BL    1  345.       45.       0.        0.", "LIND V", "LIND2W     0       00.        10."}, "V",
       "BL", 0, 80, 55},
      {"V -25 off W 45 inside R 30 (W runs back, V forward)",
       {"LIND W", "LIND1BL    1  345.       45.       0.        0.", "LIND V", "LIND2W     0       00.        -25."}, "V",
       "BL", 0, 80, 20},
      {"U 5 off V 15 off W 20 inside R 30",
       {"LIND W", "LIND1BL    1  320.       20.       0.        0.", "LIND V", "LIND2W     0       00.        15.",
        "LIND U", "LIND1V     0  05.        5.        0.        0."},
       "U", "BL", 0, 80, 40},
      {"V -35 off W 20 outside R -30 (a right turn, V past the centre)",
       {"LIND W", "LIND1BR    1  320.       20.       0.        0.", "LIND V", "LIND2W     0       00.        -70."}, "V",
       "BR", 0, 80, -50},
  };
  for (const char* control : {"CONT QUIMBLEX", "CONT PELUX"}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.what) + ", " + control);
      qx::areas().frame.programMode = std::string(control) == "CONT PELUX" ? 2 : 1;
      boxes_.clear();
      ASSERT_EQ(read(row.cards, control), 0);
      EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown().front().utf8();
      ASSERT_EQ(CALCCOORDINATE(), 0);
      ASSERT_NO_FATAL_FAILURE(plot());
      ASSERT_NO_FATAL_FAILURE(expectPositiveElements(row.line));
      const double w = row.width, to = row.to == kWholeBase ? lengthOf(row.base) : row.to;
      const std::vector<PlanPoint> construction = constructed(row.base, row.from, to, [w](double) { return w; }, 0.02);
      expectOnConstruction(row.line, construction, row.from != 0);
    }
  }
}

// The project's fixture of widenings wider than their arc's radius, read
// as a data file of the line program: every line at one width along its
// whole base line (straights and an arc of R 10, to the left and to the
// right, with clothoids into the arc on CZ and CW, every law), W12, 12.23
// up to 5 m into the arc, 11 from 10 m on and linear between, and W21 and
// W22, 12.23 to 14 linearly over the arc. Before, W7, W8, W31 and W33 lay
// 2.9 m off over the arc and W12 1.0 m; W31 and W33, walked now over their
// clothoids, ended those 0.81 m short, 0.4 m from where the line goes on.
TEST_F(WidthsPastTheCentre, TheFixtureReadAsADataFileOfTheLineProgram) {
  const std::string fixture = std::string(QX_TEST_DATA) + "/widening_beyond_the_radius.qxa";
  std::string text = qxtest::fileBytes(fixture);
  text.replace(0, text.find('\n'), "CONT QUIMBLEX");
  text.erase(text.find("STAL CL"), text.find("END") - text.find("STAL CL"));
  const std::string path = tmp_ + "/widening_beyond_the_radius.qxa";
  qxtest::writeBytes(path, text);
  ASSERT_EQ(READFILE(path.c_str()), 0);
  std::remove(path.c_str());
  ASSERT_EQ(CALCCOORDINATE(), 0);
  ASSERT_NO_FATAL_FAILURE(plot());
  const struct {
    const char* line;
    const char* base;
    double total;  // the base line's length
    std::function<double(double)> width;
  } rows[] = {
      {"W21", "CX", 215, [](double x) { return x <= 100 ? 12.23 : x >= 115 ? 14.0 : 12.23 + (x - 100) / 15 * 1.77; }},
      {"W22", "CY", 215, [](double x) { return x <= 100 ? -12.23 : x >= 115 ? -14.0 : -12.23 - (x - 100) / 15 * 1.77; }},
      {"W7", "CX", 215, [](double) { return 12.23; }},
      {"W8", "CY", 215, [](double) { return -12.23; }},
      {"W12", "CX", 215, [](double x) { return x <= 105 ? 12.23 : x >= 110 ? 11.0 : 12.23 - (x - 105) / 5 * 1.23; }},
      {"W31", "CZ", 270, [](double) { return 12.23; }},
      {"W33", "CW", 270, [](double) { return -12.23; }},
      {"W35", "CZ", 270, [](double) { return 12.23; }},
      {"W37", "CW", 270, [](double) { return -12.23; }},
      {"W39", "CZ", 270, [](double) { return 12.23; }},
      {"W41", "CW", 270, [](double) { return -12.23; }},
      {"W43", "CZ", 270, [](double) { return 12.23; }},
      {"W45", "CW", 270, [](double) { return -12.23; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ASSERT_NO_FATAL_FAILURE(expectPositiveElements(row.line));
    const std::vector<PlanPoint> construction = constructed(row.base, 0, row.total, row.width, 0.02);
    expectOnConstruction(row.line, construction, false);
  }
}

// The issue's case by the numbers: over the arc the line is 15/30 as long
// as its base, so that its point at 30 is the base point at 40 moved by 45
// along the normal: the circle about the arc's centre (0, 30) of radius 15
// on its far side. Its elements run 20, 20 and 20, the one over the arc
// back against the base, turning left.
TEST_F(WidthsPastTheCentre, TheIssuesLineByTheNumbers) {
  ASSERT_EQ(read({"LIND W", "LIND1BL    1  345.       45.       0.        0."}), 0);
  ASSERT_EQ(CALCCOORDINATE(), 0);
  ASSERT_NO_FATAL_FAILURE(plot());
  const int32_t l = qx::LINNO(qx::nameWords("W"));
  const qx::ElementTable& et = qx::areas().kernel.elements;
  ASSERT_EQ(elementsOf("W"), 3);
  for (int32_t e = 1; e <= 3; ++e) EXPECT_NEAR(et.length(e, l), 20.0, 1e-9) << e;
  EXPECT_NEAR(et.frameRadius(2, l), 15.0, 1e-9);
  EXPECT_NEAR(std::remainder(et.startAngle(2, l) - M_PI, 2 * M_PI), 0.0, 1e-12);
  const double a = 20.0 / 30.0;  // the arc's turn at base length 40
  PlanPoint p;
  double direction = 0;
  ASSERT_TRUE(pointAt("W", 30.0, p, direction));
  EXPECT_NEAR(p.x, 20.0 - 15.0 * std::sin(a), 1e-7);
  EXPECT_NEAR(p.y, 30.0 + 15.0 * std::cos(a), 1e-7);
  EXPECT_NEAR(std::remainder(direction - (a + M_PI), 2 * M_PI), 0.0, 1e-7);
}

// A constant width as wide as the radius (the line on the arc's centre, an
// element of no length) is refused with a box that names the line and the
// section or change point, in a data file of either program and through
// PUTLIND1 and PUTLIND; the data set stays as it was.
TEST_F(WidthsPastTheCentre, AWidthAsWideAsTheRadiusIsRefusedWithItsLineAndSection) {
  const struct {
    const char* what;
    std::vector<std::string> cards;
    const char* box;
  } rows[] = {
      {"30 inside R 30", {"LIND W", "LIND1BL    1  330.       30.       0.        0."},
       "ライン W    の変化区間  1 の拡幅量が円曲線の半径と同じです。"},
      {"the second section 30 over the arc",
       {"LIND W", "LIND1BL    1  12.        2.        0.        0.", "LIND1BL    2  230.       30.       0.        0."},
       "ライン W    の変化区間  2 の拡幅量が円曲線の半径と同じです。"},
      {"-30 inside R -30", {"LIND W", "LIND1BR    2  2-30.      -30.      0.        0."},
       "ライン W    の変化区間  1 の拡幅量が円曲線の半径と同じです。"},
      {"change points at 30",
       {"LIND W", "LIND2BL    1       10.        2.", "LIND2BL    1       10.        30.", "LIND2BL    2       10.        30."},
       "ライン W    の変化点  3 の拡幅量が円曲線の半径と同じです。"},
      {"V 10 off W 20 inside R 30",
       {"LIND W", "LIND1BL    1  320.       20.       0.        0.", "LIND V", "LIND2W     0       00.        10."},
       "ライン V    の変化点  1 の拡幅量が円曲線の半径と同じです。"},
      {"V -15 off W 45 inside R 30",
       {"LIND W", "LIND1BL    1  345.       45.       0.        0.", "LIND V", "LIND1W     0  0-15.      -15.      0.        0."},
       "ライン V    の変化区間  1 の拡幅量が円曲線の半径と同じです。"},
  };
  for (const char* control : {"CONT QUIMBLEX", "CONT PELUX"}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.what) + ", " + control);
      qx::areas().frame.programMode = std::string(control) == "CONT PELUX" ? 2 : 1;
      const std::vector<std::string> before = storeCards();
      boxes_.clear();
      EXPECT_EQ(read(row.cards, control), -1);
      ASSERT_FALSE(boxes_.shown().empty());
      EXPECT_EQ(boxes_.shown().front().utf8(), row.box);
      EXPECT_EQ(storeCards(), before);
    }
  }

  // Through the exports, as the dialogs put a line: onto the base lines.
  qx::areas().frame.programMode = 1;
  std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1"};
  for (const std::string& c : baseLines()) cards.push_back(c);
  cards.push_back("END");
  loadStore(cards);
  const std::vector<std::string> before = storeCards();
  const std::string dir = tmp_;
  ASSERT_EQ(WRITEFILE((dir + "/centre-before.qxa").c_str()), 0);
  boxes_.clear();
  {
    const int32_t stages[] = {0}, elements[] = {2, 2}, kinds[] = {1}, count = 1;
    const double shifts[] = {0, 0}, widenings[] = {30, 30};
    EXPECT_EQ(PUTLIND1("W    ", "BL   ", stages, elements, shifts, widenings, kinds, &count), -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown().front().utf8(), "ライン W    の変化区間  1 の拡幅量が円曲線の半径と同じです。");
  }
  boxes_.clear();
  {
    const int32_t elements[] = {1, 3}, directions[] = {0, 1}, kinds[] = {1, 1}, count = 2;
    const double distances[] = {0, 0}, widths[] = {-30, -30};
    EXPECT_EQ(PUTLIND("W    ", "BR   ", elements, directions, distances, widths, kinds, &count), -1);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown().front().utf8(), "ライン W    の変化点  2 の拡幅量が円曲線の半径と同じです。");
  }
  EXPECT_EQ(storeCards(), before);
  ASSERT_EQ(WRITEFILE((dir + "/centre-after.qxa").c_str()), 0);
  EXPECT_EQ(qxtest::fileBytes(dir + "/centre-after.qxa"), qxtest::fileBytes(dir + "/centre-before.qxa"));
}

}  // namespace widths_past_the_centre
