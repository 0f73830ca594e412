// A line laid off a widening line: a LIND2 line WW at a constant width h
// over the whole of the widening line W, itself beside the independent line
// BA (straight, curve, straight). Over every shape of W (laws of every kind
// over arcs and transitions, on left and right turns, with the width after
// the curve moving to or away from W's side, stages added, a step) every
// point of WW must lie at |h| from W: W is sampled densely element by
// element and each point of WW is measured against the element of W it is
// laid off. Where two elements of W meet at an angle (a linear widening
// leaves its base tangent), the offsets of both are carried to their
// crossing on the outer side, whose corner lies h (1/cos(d/2) - 1) farther.
// The length of WW is that of W less h times the turn of W, the length of a
// parallel curve (the corners add 2 h tan(d/2), which is h d to 1e-5).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/kernel_tables.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "support/chords.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/kernel_lines.h"
#include "support/cards.h"
#include "support/file_bytes.h"

namespace widenings_off_widenings {

namespace fs = std::filesystem;
using qxtest::trimmedCard;

// A real as a card field holds it: the shortest text that reads back, with
// its decimal point.
std::string real(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  std::string s = text;
  if (s.find('.') == std::string::npos) s += '.';
  return s;
}

// The curve between the two straights of 100 of BA, turning left (turn 1)
// or right (turn -1).
enum class Curve { kArc, kClothoids, kEggClothoid, kIntegratedClothoid, kCubic, kSine };

std::vector<std::string> curveCards(Curve curve, int turn) {
  const auto r = [turn](double radius) { return real(turn * radius); };
  switch (curve) {
    case Curve::kArc:
      return {trimmedCard({{1, "LINI1"}, {41, r(150)}, {71, "60."}})};
    case Curve::kClothoids:  // series clothoids in and out of an arc
      return {trimmedCard({{1, "LINI1"}, {51, r(300)}, {61, "150."}, {71, "75."}}),
              trimmedCard({{1, "LINI1"}, {41, r(300)}, {71, "50."}}),
              trimmedCard({{1, "LINI1"}, {41, r(300)}, {61, "150."}, {71, "75."}})};
    case Curve::kEggClothoid:  // an arc, then a clothoid between two radii
      return {trimmedCard({{1, "LINI1"}, {41, r(300)}, {71, "40."}}),
              trimmedCard({{1, "LINI1"}, {41, r(300)}, {51, r(150)}, {61, "150."}, {71, "75."}})};
    case Curve::kIntegratedClothoid:
      return {trimmedCard({{1, "LINI1"}, {51, r(300)}, {61, "150."}, {71, "75."}}),
              trimmedCard({{1, "LINI1"}, {41, r(300)}, {71, "50."}}),
              trimmedCard({{1, "LINI1CLT"}, {41, r(300)}, {61, "150."}, {71, "75."}})};
    case Curve::kCubic:
      return {trimmedCard({{1, "LINI1CUB"}, {51, r(250)}, {61, "60."}, {71, "60."}}),
              trimmedCard({{1, "LINI1"}, {41, r(250)}, {71, "60."}}),
              trimmedCard({{1, "LINI1CUBTL"}, {41, r(250)}, {61, "60."}, {71, "60."}})};
    case Curve::kSine:
      return {trimmedCard({{1, "LINI1SIN"}, {51, r(250)}, {61, "60."}, {71, "60."}}),
              trimmedCard({{1, "LINI1"}, {41, r(250)}, {71, "40."}}),
              trimmedCard({{1, "LINI1SINTL"}, {41, r(250)}, {61, "60."}, {71, "60."}})};
  }
  return {};
}

// The length of the curve's first element.
double firstLength(Curve c) {
  static const double lengths[] = {60, 75, 40, 75, 60, 60};
  return lengths[int(c)];
}

const char* curveName(Curve c) {
  static const char* names[] = {"arc", "clothoids", "egg clothoid", "integrated clothoids", "cubic", "sine"};
  return names[int(c)];
}

// The widening of W over the curve, from 5 on the first straight to 2 at the
// curve's end (on W's side: -5 to -2 on the right).
enum class SectionLaw {
  kQuartic,            // one section over the whole curve, 4
  kReverseQuartic,     // the same, -4
  kSine,               // the same, 7
  kLinear,             // the same, linear
  kQuarticEach,        // one quartic section over each element of the curve
  kReverseQuarticEach, // one reverse quartic over each element
  kTwoStages,          // the quartic in stage 1, a constant 1 over BA in stage 2
  kStep,               // a step of 1 within the curve's first element, then the quartic
};

const char* lawName(SectionLaw l) {
  static const char* names[] = {"quartic", "reverse quartic", "sine", "linear", "quartic each",
                                "reverse quartic each", "two stages", "step"};
  return names[int(l)];
}

std::string sectionCard(int first, int last, double w1, double w2, double startShift, double endShift, int kind,
                    int stage) {
  return trimmedCard({{1, "LIND1BA"},
                      {11, (first < 10 ? " " : "") + std::to_string(first)},
                      {14, (last < 10 ? " " : "") + std::to_string(last)},
                      {16, real(w1)},
                      {26, real(w2)},
                      {36, real(startShift)},
                      {46, real(endShift)},
                      {60 - int(std::to_string(kind).size()) + 1, std::to_string(kind)},
                      {65, std::to_string(stage)}});
}

// The sections of W: side 1 left, -1 right; the width after the curve runs
// from 2 to 3.5 (towards W's side) or to 0.5 (away from it).
std::vector<std::string> sections(SectionLaw law, Curve curve, int curveElements, int side, bool towards) {
  const int last = curveElements + 2, curveEnd = last - 1;
  const double w0 = 5 * side, w1 = 2 * side, after = (towards ? 3.5 : 0.5) * side;
  std::vector<std::string> cards = {sectionCard(1, 1, w0, w0, 0, 0, 1, 1)};
  switch (law) {
    case SectionLaw::kQuartic: cards.push_back(sectionCard(2, curveEnd, w0, w1, 0, 0, 4, 1)); break;
    case SectionLaw::kReverseQuartic: cards.push_back(sectionCard(2, curveEnd, w0, w1, 0, 0, -4, 1)); break;
    case SectionLaw::kSine: cards.push_back(sectionCard(2, curveEnd, w0, w1, 0, 0, 7, 1)); break;
    case SectionLaw::kLinear: cards.push_back(sectionCard(2, curveEnd, w0, w1, 0, 0, 1, 1)); break;
    case SectionLaw::kQuarticEach:
    case SectionLaw::kReverseQuarticEach:
      for (int i = 0; i < curveElements; ++i) {
        const double a = w0 + (w1 - w0) * i / curveElements, b = w0 + (w1 - w0) * (i + 1) / curveElements;
        cards.push_back(sectionCard(2 + i, 2 + i, a, b, 0, 0, law == SectionLaw::kQuarticEach ? 4 : -4, 1));
      }
      break;
    case SectionLaw::kTwoStages:
      cards.push_back(sectionCard(2, curveEnd, w0, w1, 0, 0, 4, 1));
      cards.push_back(sectionCard(1, last, side, side, 0, 0, 1, 2));
      break;
    case SectionLaw::kStep:
      // The first element of the curve holds W at 5 up to 10 before its end,
      // where W steps to 3 and runs to 2 by a quartic.
      cards.push_back(sectionCard(2, 2, w0, w0, 0, 10, 1, 1));
      cards.push_back(sectionCard(2, curveEnd, w1 + side, w1, firstLength(curve) - 10, 0, 4, 1));
      break;
  }
  cards.push_back(sectionCard(last, last, w1, after, 0, 0, 1, 1));
  return cards;
}

struct Point {
  double x = 0, y = 0;
};

using qxtest::lineIndex;
using qxtest::lineLength;

// W is taken as the chords between its points this far apart: a chord
// lies within spacing^2 / (8 r) = 3e-6 of the curve of W, whose radius r is
// 100 at the least.
constexpr double kSpacing = 0.05;
// Points of WW at most this far apart, and beside every element end.
constexpr double kPitch = 0.5;

class WideningsOffWidenings : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    dir_ = fs::path(std::getenv("TMPDIR")) / "widenings-off-widenings";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    fs::remove_all(dir_);
  }
  int32_t read(const std::vector<std::string>& cards) {
    std::string text;
    for (const std::string& c : cards) text += c + "\r\n";
    const std::string file = (dir_ / "in.qxa").string();
    qxtest::writeBytes(file, text);
    return READFILE(file.c_str());
  }

  // Every element of W as points kSpacing apart along it.
  static std::vector<std::vector<Point>> elementSamples(int32_t line) {
    const qx::KernelTables& k = qx::areas().kernel;
    std::vector<std::vector<Point>> samples(std::size_t(k.lines.elementCount(line)) + 1);
    for (int32_t e = 1; e <= k.lines.elementCount(line); ++e) {
      const double length = k.elements.length(e, line);
      const int n = std::max(2, int(std::ceil(length / kSpacing)));
      for (int i = 0; i <= n; ++i) {
        int32_t element = e, flag = 0;
        Point p;
        double direction = 0;
        qx::LENXY2(line, element, length * i / n, p.x, p.y, direction, flag);
        samples[std::size_t(e)].push_back(p);
      }
    }
    return samples;
  }
  static double direction(const Point& a, const Point& b) { return std::atan2(b.y - a.y, b.x - a.x); }
  // The point at length s along element `element` of `line`; a lookup that
  // fails fails the test.
  static Point pointAlong(int32_t line, int32_t element, double s) {
    int32_t e = element, flag = 0;
    Point p;
    double heading = 0;
    qx::LENXY2(line, e, s, p.x, p.y, heading, flag);
    EXPECT_EQ(flag, 0) << "at " << s << " along element " << element;
    return p;
  }
  static double distanceToChords(const Point& p, const std::vector<Point>& points) {
    return qxtest::distanceToChords(p, points);
  }

  // Checks WW against W as the header says.
  void checkOffset(const std::string& what, double h) {
    SCOPED_TRACE(what);
    const int32_t W = lineIndex("W    "), WW = lineIndex("WW   ");
    const qx::KernelTables& k = qx::areas().kernel;
    ASSERT_EQ(k.lines.lineKind(WW), 3);
    const int32_t n = k.lines.elementCount(W);
    ASSERT_EQ(k.lines.elementCount(WW), n);
    const std::vector<std::vector<Point>> w = elementSamples(W);

    // The angle of W at each joint, and the allowance of the corners beside
    // each element.
    std::vector<double> allowance(std::size_t(n) + 1, 0.0);
    for (int32_t e = 1; e < n; ++e) {
      const std::vector<Point>& a = w[std::size_t(e)];
      const std::vector<Point>& b = w[std::size_t(e) + 1];
      const double d = std::remainder(direction(b[0], b[1]) - direction(a[a.size() - 2], a.back()), 2 * std::numbers::pi);
      const double corner = std::abs(h) * (1.0 / std::cos(d / 2.0) - 1.0);
      allowance[std::size_t(e)] = std::max(allowance[std::size_t(e)], corner);
      allowance[std::size_t(e) + 1] = corner;
    }

    std::vector<double> at;
    const double total = lineLength(WW);
    for (double s = 0; s < total; s += kPitch) at.push_back(s);
    double end = 0;
    for (int32_t e = 1; e <= n; ++e) {
      end += k.elements.length(e, WW);
      for (double d : {-0.01, -0.001, -0.0001, 0.0001, 0.001, 0.01})
        if (end + d > 0 && end + d < total) at.push_back(end + d);
    }
    at.push_back(total);
    double worst = 0, worstAt = 0;
    for (double s : at) {
      int32_t element = 0, flag = 0;
      Point p;
      double dir = 0;
      qx::LENXY2(WW, element, s, p.x, p.y, dir, flag);
      ASSERT_EQ(flag, 0) << s;
      ASSERT_TRUE(element >= 1 && element <= n) << s;
      const double nearest = distanceToChords(p, w[std::size_t(element)]);
      const double off = std::abs(nearest - std::abs(h)) - allowance[std::size_t(element)];
      if (off > worst) worst = off, worstAt = s;
    }
    EXPECT_LT(worst, 2e-5) << "at " << worstAt << " along WW";

    // Across each joint WW runs on as W does: a tenth of a millimetre on
    // either side of it lie two tenths apart, and at a step of W as far
    // apart as W's elements lie across it.
    end = 0;
    for (int32_t e = 1; e < n; ++e) {
      end += k.elements.length(e, WW);
      const std::vector<Point>& a = w[std::size_t(e)];
      const std::vector<Point>& b = w[std::size_t(e) + 1];
      const double step = std::hypot(b[0].x - a.back().x, b[0].y - a.back().y);
      Point before, after;
      int32_t element = 0, flag = 0;
      double dir = 0;
      qx::LENXY2(WW, element, end - 0.0001, before.x, before.y, dir, flag);
      element = 0;
      qx::LENXY2(WW, element, end + 0.0001, after.x, after.y, dir, flag);
      EXPECT_NEAR(std::hypot(after.x - before.x, after.y - before.y), std::hypot(0.0002, step), 1e-4) << "joint " << e;
    }

    // W starts and ends on BA's straights: its turn is that of their chords.
    const std::vector<Point>& first = w[1];
    const std::vector<Point>& last = w[std::size_t(n)];
    const double turn =
        std::remainder(direction(last[last.size() - 2], last.back()) - direction(first[0], first[1]), 2 * std::numbers::pi);
    EXPECT_NEAR(total, lineLength(W) - h * turn, 1e-4);
  }

  fs::path dir_;
};

// The data set of the report: W 3 m off, over an arc after which the width
// moves towards W's side. The element of WW over the arc took the arc for a
// straight once the joint after it was closed: 60.08 long where the moved
// curve is 57.6, its points up to 11.9 m from W moved by 3 m.
TEST_F(WideningsOffWidenings, TheLineOffAQuarticOverAnArcLiesAtItsWidth) {
  ASSERT_EQ(READFILE(QX_TEST_DATA "/widening_off_a_quartic_over_an_arc.qxa"), 0);
  checkOffset("the data set of the report", 3.0);
  const int32_t WW = lineIndex("WW   ");
  // The parallel of W's element over the arc, which turns by 60/150, cut
  // where it meets the parallel of W's straight after it: that straight
  // runs from a width of 2 to 3.5 over 100, turned left by atan(0.015).
  const int32_t W = lineIndex("W    ");
  const double kink = std::atan(1.5 / 100.0);
  EXPECT_NEAR(qx::areas().kernel.elements.length(2, WW),
              qx::areas().kernel.elements.length(2, W) - 3.0 * 60.0 / 150.0 - 3.0 * std::tan(kink / 2.0), 1e-5);
}

TEST_F(WideningsOffWidenings, EveryPointOfALineOffAWideningLineLiesAtItsWidth) {
  struct Combination {
    int turn, side;
    bool towards;
    double h;
  };
  // Left and right turns, W on either side, the width after the curve moving
  // to W's side and away from it, WW on either side of W.
  const Combination combinations[] = {{1, 1, true, 3}, {-1, -1, false, 3}, {1, -1, true, -3}, {-1, 1, false, -3}};
  for (Curve curve : {Curve::kArc, Curve::kClothoids, Curve::kEggClothoid, Curve::kIntegratedClothoid,
                      Curve::kCubic, Curve::kSine}) {
    for (SectionLaw law : {SectionLaw::kQuartic, SectionLaw::kReverseQuartic, SectionLaw::kSine, SectionLaw::kLinear, SectionLaw::kQuarticEach,
                    SectionLaw::kReverseQuarticEach, SectionLaw::kTwoStages, SectionLaw::kStep}) {
      for (const Combination& c : combinations) {
        const std::vector<std::string> curveElements = curveCards(curve, c.turn);
        std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1WIDENING OFF A WIDENING",
                                          "LINI BA   0.             0.             0.",
                                          trimmedCard({{1, "LINI1"}, {71, "100."}})};
        cards.insert(cards.end(), curveElements.begin(), curveElements.end());
        cards.push_back(trimmedCard({{1, "LINI1"}, {71, "100."}}));
        cards.push_back("LIND W");
        const std::vector<std::string> w = sections(law, curve, int(curveElements.size()), c.side, c.towards);
        cards.insert(cards.end(), w.begin(), w.end());
        cards.push_back("LIND WW");
        cards.push_back(trimmedCard({{1, "LIND2W"}, {12, "1"}, {20, "0"}, {21, "0."}, {31, real(c.h)}}));
        cards.push_back("END");
        const std::string what = std::string(curveName(curve)) + ", " + lawName(law) + ", turn " +
                                 std::to_string(c.turn) + ", W on side " + std::to_string(c.side) +
                                 (c.towards ? ", width after towards it" : ", width after away from it") +
                                 ", WW at " + real(c.h);
        ASSERT_EQ(read(cards), 0) << what;
        checkOffset(what, c.h);
      }
    }
  }
}

}  // namespace widenings_off_widenings

namespace widenings_off_widenings {

// A line laid off a widening line beside a corner of it sharper than the
// element before the corner is long: the two neighbours of that element,
// moved, cross before it starts. The joint carried to that crossing would
// leave the element running backwards (before, elements of -1.14 and
// -2.28 m); it stays open instead, every element keeps its length and lies
// at its distance from the element it is laid off, and the other joints
// close as before.
// Where the swallowed element is a tenth of a millimetre of W before a
// joint of the base, the element after it, laid off W beyond that joint,
// is refitted from its own start: the foot of that start on W's element
// lies at the element's start, 3.84 m square to it, and it lay square, too,
// to W carried on beyond the corner at its old width, 1.3 m away, where
// the search for it leapt over the corner. The element was carried back
// round the corner onto it: its first 7.4 m ran back along the element
// before the corner and its points lay up to 2.6 m from where they belong.
TEST_F(WideningsOffWidenings, AnElementThatACornerSwallowsKeepsItsLength) {
  struct Expected {
    int32_t element;
    bool end;  // its end point, else its start point
    Point at;
  };
  // The lengths `from` to `to` along V's element `element` lie on `line`.
  struct Along {
    int32_t element;
    double from, to;
    std::function<std::vector<Point>()> line;
  };
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::vector<Expected> points;
    std::vector<std::pair<int32_t, double>> lengths;
    int32_t elements = 4;
    int32_t open = 2;  // the joint after this element stays open
    std::vector<Along> along = {};
  };
  // On the straight: W at 5 to 41, down to 2 over 41 to 43 (its direction
  // (2, -3) / sqrt 13, its left normal (3, 2) / sqrt 13), at 2 on. V lies
  // 4 to the right. W turns right at (41, 5): moved, its sides there cross
  // 4 tan(atan(1.5) / 2) = 2.14 back, before the element of 40 to 41
  // starts. The element over 41 to 43 starts 4 off W's corner, and runs on
  // to y = -2, where it meets the element after it (W turns left there).
  const double r13 = std::sqrt(13.0);
  const Point slantStart{41.0 - 4.0 * 3.0 / r13, 5.0 - 4.0 * 2.0 / r13};
  const double slantRun = (slantStart.y + 2.0) * r13 / 3.0;  // along (2, -3) / sqrt 13 to y = -2
  const Point slantEnd{slantStart.x + 2.0 * slantRun / r13, -2.0};
  // On the arc of radius 100 about (30, 100) after a straight of 30: W at 3
  // over the straight and the arc's first half metre, up to 6 over the next
  // 2 m (turning left by atan(1.5 / 0.97) against the base), at 6 on. V
  // lies 5 to the left: the corner at the start of the widening cuts back
  // 5 tan(0.5) = 2.73, farther than the half metre before it.
  const double turn = 0.005 + std::atan2(1.5, 1.0 - 3.0 / 100.0);
  const Point wideningStart{30.0 + 97.0 * std::sin(0.005), 100.0 - 97.0 * std::cos(0.005)};
  // W's point at x along BA over its linear change from 11.258 at 26.9999
  // to -2.965 at 31.4993, moved 3.84 to the right along W's own normal: W's
  // direction is BA's turned by atan(w' / (1 - k w)), k BA's curvature.
  const auto movedLinear = [](double x) {
    const int32_t BA = lineIndex("BA   ");
    const auto base = [BA](double at, Point& p) {
      int32_t element = 0, flag = 0;
      double direction = 0;
      qx::LENXY2(BA, element, at, p.x, p.y, direction, flag);
      return direction;
    };
    Point b, unused;
    const double theta = base(x, b);
    const double k = std::remainder(base(x + 0.05, unused) - base(x - 0.05, unused), 2 * std::numbers::pi) / 0.1;
    const double slope = (-2.965 - 11.258) / (31.4993 - 26.9999), w = 11.258 + (x - 26.9999) * slope;
    const double phi = theta + std::atan2(slope, 1.0 - k * w), h = -3.84;
    return Point{b.x - w * std::sin(theta) - h * std::sin(phi), b.y + w * std::cos(theta) + h * std::cos(phi)};
  };
  const Case cases[] = {
      {"straight",
       {"CONT QUIMBLEX", "TITL     1", "LINI BA   0.             0.             0.",
        trimmedCard({{1, "LINI1"}, {71, "100."}}), "LIND W", sectionCard(1, 1, 5, 5, 0, 60, 0, 0),
        sectionCard(1, 1, 5, 5, 40, 59, 0, 0), sectionCard(1, 1, 5, 2, 41, 57, 0, 0),
        sectionCard(1, 1, 2, 2, 43, 0, 0, 0), "LIND V", trimmedCard({{1, "LIND2W"}, {20, "0"}, {21, "0."}, {31, "-4."}}),
        "END"},
       {{1, false, {0, 1}},
        {1, true, {40, 1}},
        {2, false, {40, 1}},
        {2, true, {41, 1}},
        {3, false, slantStart},
        {3, true, slantEnd},
        {4, false, slantEnd},
        {4, true, {100, -2}}},
       {{1, 40.0}, {2, 1.0}, {3, slantRun}, {4, 100.0 - slantEnd.x}}},
      {"arc",
       {"CONT QUIMBLEX", "TITL     1", "LINI BA   0.             0.             0.",
        trimmedCard({{1, "LINI1"}, {71, "30."}}), trimmedCard({{1, "LINI1"}, {41, "100."}, {71, "60."}}), "LIND W",
        sectionCard(1, 1, 3, 3, 0, 0, 0, 0), sectionCard(2, 2, 3, 3, 0, 59.5, 0, 0),
        sectionCard(2, 2, 3, 6, 0.5, 57.5, 0, 0), sectionCard(2, 2, 6, 6, 2.5, 0, 0, 0), "LIND V",
        trimmedCard({{1, "LIND2W"}, {20, "0"}, {21, "0."}, {31, "5."}}), "END"},
       {{1, false, {0, 8}},
        {1, true, {30, 8}},
        {2, false, {30, 8}},
        {2, true, {30.0 + 92.0 * std::sin(0.005), 100.0 - 92.0 * std::cos(0.005)}},
        {3, false, {wideningStart.x - 5.0 * std::sin(turn), wideningStart.y + 5.0 * std::cos(turn)}},
        {4, true, {30.0 + 89.0 * std::sin(0.6), 100.0 - 89.0 * std::cos(0.6)}}},
       {{1, 30.0}, {2, 0.46}}},
      {"a tenth of a millimetre before a joint of two sine transitions",
       {"CONT QUIMBLEX", "TITL     1", "LINI BA   0.             0.             0.",
        "LINI1SIN                                          -65.07    27.       27.",
        "LINI1SIN                                -65.07              29.7      29.7", "LIND W",
        "LIND2BA    1       026.9999   11.258", "LIND2BA    2       04.4993    -2.965",
        "LIND2BA    2       05.1948    -.3           7", "LIND V", "LIND2W     0       00.        -3.84", "END"},
       {},
       {},
       5,
       1,
       {{3, 0.01, 10.0, [&] {
           // W's linear change from its corner at 26.9999 (where W turns
           // right by 1.22 rad) to 31.4993, moved 3.84 to the right: beyond
           // the first 10 m along the element lie the corner at its end
           // and the crossing there. (The element starts within a
           // millimetre of it: the direction W has at the joint of the
           // base lies 3e-4 rad off on either side.)
           std::vector<Point> line;
           for (int i = 0; i <= 9000; ++i) line.push_back(movedLinear(26.9999 + 4.4994 * i / 9000));
           return line;
         }}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(read(c.cards), 0);
    const qx::KernelTables& k = qx::areas().kernel;
    const int32_t V = lineIndex("V    ");
    ASSERT_EQ(k.lines.elementCount(V), c.elements);
    for (int32_t e = 1; e <= c.elements; ++e) EXPECT_GT(k.elements.length(e, V), 0.0) << "element " << e;
    for (const Expected& p : c.points) {
      const double x = p.end ? k.elements.endX(p.element, V) : k.elements.startX(p.element, V);
      const double y = p.end ? k.elements.endY(p.element, V) : k.elements.startY(p.element, V);
      EXPECT_NEAR(std::hypot(x - p.at.x, y - p.at.y), 0.0, 1e-3)
          << "element " << p.element << (p.end ? " end" : " start") << " (" << x << ", " << y << ")";
    }
    for (const auto& [e, length] : c.lengths) EXPECT_NEAR(k.elements.length(e, V), length, 1e-4) << "element " << e;
    for (const Along& a : c.along) {
      const std::vector<Point> line = a.line();
      double worst = 0, worstAt = 0;
      for (double s = a.from; s <= a.to; s += 0.25) {
        const double off = distanceToChords(pointAlong(V, a.element, s), line);
        if (off > worst) worst = off, worstAt = s;
      }
      EXPECT_LT(worst, 1e-3) << "at " << worstAt << " along element " << a.element;
    }
    // The joint the corner leaves open (before the swallowed element's
    // successor, or before the swallowed element) stays open; the joint
    // 3 - 4 closes.
    const int32_t o = c.open;
    EXPECT_GT(std::hypot(k.elements.startX(o + 1, V) - k.elements.endX(o, V),
                         k.elements.startY(o + 1, V) - k.elements.endY(o, V)),
              1.0);
    EXPECT_LT(std::hypot(k.elements.startX(4, V) - k.elements.endX(3, V), k.elements.startY(4, V) - k.elements.endY(3, V)),
              1e-5);
  }
}

}  // namespace widenings_off_widenings

namespace widenings_off_widenings {

// A line laid off a near-step (a section of a few millimetres to decimetres
// whose width changes by metres): W turns nearly a right angle across and
// back, and the line V laid off it at h sweeps round each turn at its whole
// distance (on the outer side round an arc of radius |h|, on the inner side
// back in a cusp and on). V's element over the near-step is as long as that
// sweep, every point of it lies on it, and the point at its whole length is
// its end. Before, a step of the walks over an end of the section (or ending
// on it) was measured by chords across the turns, or by one: the element of
// V laid 5.36 m off a sine of 0.33 m on an arc was 22.41 m where the sweep
// is 23.57, its points at the last metres of its length lay past the
// section on the line run on, and where the walk was resumed from another
// point the lengths came out otherwise again.
TEST_F(WideningsOffWidenings, ALineOffANearStepSweepsRoundItsTurnsAtItsDistance) {
  struct Case {
    double radius;  // of the base, 0 a straight; turning left
    double x0, length, w0, w1;
    int kind;  // 4 quartic, 7 sine
    double h;
  };
  const Case cases[] = {
      {0, 50, 0.002, 2, 4, 4, 5.0},      {0, 50, 0.002, 2, 4, 4, -5.0},   {0, 50, 0.0017, 2, 4, 4, 10.49},
      {0, 50, 0.02, 2, 4, 7, 3.0},       {0, 50, 0.3, 2, 4, 4, -4.0},     {0, 50, 0.0037, 8.4, 5.7, 7, -4.55},
      {0, 50, 0.0001, 2, 7, 4, 5.6},     {243, 40.3932, 0.3332, 3.976, 12, 7, 5.36},
      {243, 40.3932, 0.3332, 3.976, 12, 7, -5.36}};
  for (const Case& c : cases) {
    SCOPED_TRACE("near-step of " + real(c.length) + " m from " + real(c.w0) + " to " + real(c.w1) + ", law " +
                 std::to_string(c.kind) + (c.radius > 0 ? ", on an arc" : ", on a straight") + ", laid off at " +
                 real(c.h));
    const double end = c.x0 + c.length, total = 100;
    const std::vector<std::string> cards = {
        "CONT QUIMBLEX", "TITL     1", "LINI BA   0.             0.             0.",
        trimmedCard({{1, "LINI1"}, {41, c.radius > 0 ? real(c.radius) : ""}, {71, real(total)}}), "LIND W",
        sectionCard(1, 1, c.w0, c.w0, 0, total - c.x0, 1, 0), sectionCard(1, 1, c.w0, c.w1, c.x0, total - end, c.kind, 0),
        sectionCard(1, 1, c.w1, c.w1, end, 0, 1, 0), "LIND V",
        trimmedCard({{1, "LIND2W"}, {20, "0"}, {21, "0."}, {31, real(c.h)}}), "END"};
    ASSERT_EQ(read(cards), 0);
    // The sweep: W's points over the near-step, the base point plus the
    // width along the base normal, moved by h along W's own normal; taken
    // so close (closest at the ends, where W turns fastest) that the chords
    // lie on it within a few micrometres.
    const double dw = c.w1 - c.w0;
    const auto sweepAt = [&](double u) {
      const double x = c.x0 + c.length * u;
      const double w = c.kind == 4 ? c.w0 + dw * u * u * u * (4 - 3 * u)
                                   : c.w0 + dw / 2 * (1 - std::cos(std::numbers::pi * u));
      const double slope = c.kind == 4 ? 12 * dw * u * u * (1 - u) / c.length
                                       : dw / 2 * std::numbers::pi * std::sin(std::numbers::pi * u) / c.length;
      const double theta = c.radius > 0 ? x / c.radius : 0.0;
      const Point b = c.radius > 0 ? Point{c.radius * std::sin(theta), c.radius * (1 - std::cos(theta))} : Point{x, 0};
      const double phi = theta + std::atan2(slope, c.radius > 0 ? 1 - w / c.radius : 1.0);
      return Point{b.x - w * std::sin(theta) - c.h * std::sin(phi), b.y + w * std::cos(theta) + c.h * std::cos(phi)};
    };
    std::vector<Point> sweep = {sweepAt(0.0)};
    double sweepLength = 0;
    Point last = sweep.front();
    const int n = 400000;
    for (int i = 1; i <= n; ++i) {
      const Point p = sweepAt((1 - std::cos(std::numbers::pi * i / n)) / 2);
      sweepLength += std::hypot(p.x - last.x, p.y - last.y);
      last = p;
      if (i % 4 == 0) sweep.push_back(p);
    }
    const qx::KernelTables& k = qx::areas().kernel;
    const int32_t V = lineIndex("V    ");
    ASSERT_EQ(k.lines.elementCount(V), 3);
    const double length = k.elements.length(2, V);
    EXPECT_NEAR(length, sweepLength, 1e-3);
    const Point start = sweep.front(), finish = sweep.back();
    EXPECT_NEAR(std::hypot(k.elements.startX(2, V) - start.x, k.elements.startY(2, V) - start.y), 0.0, 1e-3);
    EXPECT_NEAR(std::hypot(k.elements.endX(2, V) - finish.x, k.elements.endY(2, V) - finish.y), 0.0, 1e-3);
    // Its points, looked up from its start and back from its end (the walks
    // resumed from either side).
    for (const bool back : {false, true}) {
      double worst = 0, worstAt = 0;
      for (int i = 0; i <= 200; ++i) {
        const double s = length * (back ? 200 - i : i) / 200;
        const Point p = pointAlong(V, 2, s);
        const double nearest = distanceToChords(p, sweep);
        if (nearest > worst) worst = nearest, worstAt = s;
        if (i == (back ? 0 : 200)) {
          EXPECT_NEAR(std::hypot(p.x - finish.x, p.y - finish.y), 0.0, 1e-3) << "the point at its whole length";
        }
      }
      EXPECT_LT(worst, 1e-3) << "at " << worstAt << " of " << length << (back ? ", looked up backwards" : "");
    }
  }
}

// A widened element whose section ends inside its base element ends where
// the law does. The lengths summed along a long curved base fall short of
// its length by a micrometre or so, and the base lengths of a step are
// shared out in proportion to the frame parameter within 1e-8 m; measured
// from the base element's end, or shared out so, the element ended there
// short of its section, where a near-step still turns by a radian: W's end
// direction was off by 0.88 and 0.33 rad and the line laid off it ended
// 3.89 m and 0.64 m from where it belongs (a sine of 3.7 mm at the start of
// a clothoid of 83 m, one of 1.3 mm on a cubic transition).
TEST_F(WideningsOffWidenings, AnElementEndsWhereItsNearStepEnds) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    double sectionEnd;  // from the base end
    double width, h;
  };
  const Case cases[] = {
      {"clothoid",
       {"CONT QUIMBLEX", "TITL     1", "LINI BA   926.5502       -721.5261      .557805",
        "LINI1                                             -94.9     88.735    82.97", "LIND W",
        "LIND1BA    1  18.4       5.7       27.8427   55.1240976    7", "LIND V",
        "LIND2W     0       00.        -4.55", "END"},
       55.1240976,
       5.7,
       -4.55},
      {"cubic transition",
       {"CONT QUIMBLEX", "TITL     1", "LINI BA   -988.8359      -331.3536      -1.62172",
        "LINI1CUB                                          137.18    69.068    69.068", "LIND W",
        "LIND1BA    1  13.41      .3        17.5503   51.5163985    7", "LIND V",
        "LIND1W     0  0-1.94     -1.94     0.        0.           -4", "END"},
       51.5163985,
       0.3,
       -1.94},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(read(c.cards), 0);
    const qx::KernelTables& k = qx::areas().kernel;
    const int32_t BA = lineIndex("BA   "), W = lineIndex("W    "), V = lineIndex("V    ");
    ASSERT_EQ(k.lines.elementCount(W), 1);
    ASSERT_EQ(k.lines.elementCount(V), 1);
    // The base point where the section ends: the sine ends along the base.
    int32_t element = 1, flag = 0;
    Point b;
    double theta = 0;
    qx::LENXY2(BA, element, k.elements.length(1, BA) - c.sectionEnd, b.x, b.y, theta, flag);
    ASSERT_EQ(flag, 0);
    EXPECT_NEAR(std::remainder(k.elements.endAngle(1, W) - theta, 2 * std::numbers::pi), 0.0, 1e-4);
    const Point wEnd{b.x - c.width * std::sin(theta), b.y + c.width * std::cos(theta)};
    EXPECT_NEAR(std::hypot(k.elements.endX(1, W) - wEnd.x, k.elements.endY(1, W) - wEnd.y), 0.0, 1e-4);
    const Point vEnd{wEnd.x - c.h * std::sin(theta), wEnd.y + c.h * std::cos(theta)};
    EXPECT_NEAR(std::hypot(k.elements.endX(1, V) - vEnd.x, k.elements.endY(1, V) - vEnd.y), 0.0, 1e-3);
  }
}

// A line laid off a linear near-step: W runs straight across the near-step
// (a section of 0.13 mm whose width falls by 1.831 m, on an arc of radius
// 175 after a straight of 20), turning a right angle at either end. The
// element of V over it is that straight moved along its normal, from the
// near-step's start moved (the corner before it, on V's inner side, stays
// open), carried on until it meets the element after it: the arc of W at
// 0.3 moved, carried back along its own curve (the circle about the base's
// centre of radius 175.3 - |h|), not along its tangent. U lies off V as V
// off W. Both elements are straight and end where the circle crosses them
// (at h = -4.98: V at 6.883 and U at 12.772, where the moved tangents
// cross at 6.811 and 12.430).
TEST_F(WideningsOffWidenings, ALineOffALinearNearStepMeetsTheArcAfterItCarriedBack) {
  struct Case {
    int turn;  // of the base: -1 right, 1 left (all mirrored)
    double h;  // of V off W on the right turn; U lies as far off V again
  };
  const Case cases[] = {{-1, -4.98}, {1, -4.98}, {-1, -2.5}};
  const double radius = 175, x0 = 24.1375, x1 = 24.1376319, w0 = 2.131, w1 = 0.3;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.turn > 0 ? "left" : "right") + " turn, laid off at " + real(-c.turn * c.h));
    const int t = c.turn, m = -t;
    const std::vector<std::string> cards = {
        "CONT QUIMBLEX", "TITL     1", "LINI BA   0.             0.             0.",
        trimmedCard({{1, "LINI1"}, {71, "20."}}), trimmedCard({{1, "LINI1"}, {41, real(t * radius)}, {71, "60."}}),
        "LIND W", sectionCard(2, 2, m * w0, m * w0, 0, 60 - x0, 1, 0),
        sectionCard(2, 2, m * w0, m * w1, x0, 60 - x1, 1, 0), sectionCard(2, 2, m * w1, m * w1, x1, 0, 1, 0),
        "LIND V", trimmedCard({{1, "LIND2W"}, {20, "0"}, {21, "0."}, {31, real(m * c.h)}}),
        "LIND U", trimmedCard({{1, "LIND2V"}, {20, "0"}, {21, "0."}, {31, real(m * c.h)}}), "END"};
    ASSERT_EQ(read(cards), 0);
    // Worked out on the right turn and mirrored: the base's centre at
    // (20, -175), W at width w and base length x at radius 175 + w.
    const auto mirrored = [t](Point p) { return Point{p.x, t > 0 ? -p.y : p.y}; };
    const auto onW = [&](double x, double w) {
      const double a = (x - 20) / radius;
      return Point{20 + (radius + w) * std::sin(a), -radius + (radius + w) * std::cos(a)};
    };
    const Point a = onW(20 + x0, w0), b = onW(20 + x1, w1);
    const double across = std::hypot(b.x - a.x, b.y - a.y), ux = (b.x - a.x) / across, uy = (b.y - a.y) / across;
    const qx::KernelTables& k = qx::areas().kernel;
    for (const auto& [name, h] : {std::pair{"V    ", c.h}, std::pair{"U    ", 2 * c.h}}) {
      SCOPED_TRACE(name);
      const int32_t line = lineIndex(name);
      ASSERT_EQ(k.lines.elementCount(line), 3);
      const Point start{a.x - h * uy, a.y + h * ux};
      const double r = radius + w1 + h, px = start.x - 20, py = start.y + radius, along = px * ux + py * uy;
      const double length = -along - std::sqrt(along * along - (px * px + py * py - r * r));
      const Point from = mirrored(start), end = mirrored({start.x + length * ux, start.y + length * uy});
      EXPECT_NEAR(k.elements.length(2, line), length, 1e-4);
      EXPECT_NEAR(std::hypot(k.elements.startX(2, line) - from.x, k.elements.startY(2, line) - from.y), 0.0, 1e-4);
      EXPECT_NEAR(std::hypot(k.elements.endX(2, line) - end.x, k.elements.endY(2, line) - end.y), 0.0, 1e-4);
      EXPECT_NEAR(std::hypot(k.elements.startX(3, line) - end.x, k.elements.startY(3, line) - end.y), 0.0, 1e-4);
      // Its points on the straight, up to its end.
      for (double s : {0.25, 0.5, 0.9, 0.995, 1.0}) {
        int32_t element = 2, flag = 0;
        Point p;
        double direction = 0;
        qx::LENXY2(line, element, s * length, p.x, p.y, direction, flag);
        ASSERT_EQ(flag, 0);
        const Point q = mirrored({start.x + s * length * ux, start.y + s * length * uy});
        EXPECT_NEAR(std::hypot(p.x - q.x, p.y - q.y), 0.0, 1e-4) << "at " << s * length;
      }
    }
  }
}

// A line laid off a line laid off a widening line, beside the corner of W
// where a linear change ends and W runs on at its end width: V, on the
// corner's outer side, has its joint there closed where its two elements
// carried on cross (the change carried on along its slope); U, laid off V
// towards W, lies off W as far as both together and meets where W's two
// elements moved that far cross. U's elements were W's moved, over their
// stretches before V's joint was closed: the one before the corner stopped
// short of the crossing and the one after it, carried back with V's, started
// past it, some 5 cm apart, and the repair of U's joints could not close
// them (a line 1.64 off one 4.24 off a change of 1.143 m over 9.7 m on a
// cubic transition, its point there 8.4 mm off W moved). On the transition
// (the generated data set; W's elements there are walked) U's joint closes;
// on a straight, W at 1.443 falling by 1.143 over 10 m from 40 and at 0.3
// from 50, it lies where W's elements moved cross, worked out by hand.
TEST_F(WideningsOffWidenings, ALineOffALineMeetsWhereThatLinesJointWasClosed) {
  struct Case {
    const char* what;
    std::vector<std::string> base;
    double hV, hU;
  };
  const std::vector<std::string> straight = {"LINI BA   0.             0.             0.",
                                             trimmedCard({{1, "LINI1"}, {71, "100."}})};
  const std::vector<std::string> transition = {"LINI BA   331.7612       480.4854       1.311509",
                                               "LINI1CUB                                          -95.3     22.598    22.598"};
  const Case cases[] = {{"straight", straight, -4.24, 1.64},
                        {"straight, farther", straight, -6.0, 3.0},
                        {"straight, mirrored", straight, 4.24, -1.64},
                        {"cubic transition", transition, -4.24, 1.64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool onStraight = c.base == straight;
    const double m = c.hV > 0 ? -1 : 1;  // the mirrored case: W on the right
    std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1"};
    cards.insert(cards.end(), c.base.begin(), c.base.end());
    cards.push_back("LIND W");
    if (onStraight) {
      cards.push_back(sectionCard(1, 1, m * 0.6, m * 0.6, 0, 60, 1, 1));
      cards.push_back(sectionCard(1, 1, m * 1.443, m * 0.3, 40, 50, 1, 1));
    } else {
      cards.push_back("LIND1BA    1  1.6        .6        0.        10.0681994    1    1");
      cards.push_back("LIND1BA    1  11.443     .3        12.5298   .3711994           1");
    }
    cards.insert(cards.end(), {"LIND V", trimmedCard({{1, "LIND2W"}, {20, "0"}, {21, "0."}, {31, real(c.hV)}}),
                               "LIND U", trimmedCard({{1, "LIND2V"}, {20, "0"}, {21, "0."}, {31, real(c.hU)}}), "END"});
    ASSERT_EQ(read(cards), 0);
    const qx::KernelTables& k = qx::areas().kernel;
    const int32_t U = lineIndex("U    ");
    ASSERT_EQ(k.lines.elementCount(U), 3);
    const Point end{k.elements.endX(2, U), k.elements.endY(2, U)};
    const Point start{k.elements.startX(3, U), k.elements.startY(3, U)};
    EXPECT_NEAR(std::hypot(end.x - start.x, end.y - start.y), 0.0, 1e-4) << "the joint closed";
    if (!onStraight) continue;
    // W's change y = m (1.443 + slope (x - 40)), moved by h along its
    // normal, crosses W's end width m 0.3 moved by h.
    const double h = c.hV + c.hU, slope = (0.3 - 1.443) / 10, stretch = std::sqrt(1 + slope * slope);
    const double x = 40 + (m * 0.3 + h - m * 1.443 - h * stretch) / (m * slope);
    const Point crossing{x, m * 0.3 + h};
    EXPECT_NEAR(std::hypot(end.x - crossing.x, end.y - crossing.y), 0.0, 1e-4)
        << "end (" << end.x << ", " << end.y << ") against (" << crossing.x << ", " << crossing.y << ")";
  }
}

}  // namespace widenings_off_widenings


namespace widenings_off_widenings {

// A line laid off a widening line starts and ends beside that line's first
// and last elements, along their own normals. W over a straight of 100 m on
// the x axis, V laid off it. Two steps at one point of W's start (or end)
// are its first two (or last two) elements, in the order of their cards:
// V starts beside the first step's start, which need not be the widest
// width there (the step across moved along the base), and ends beside the
// last step's end. Pieces of a composite widening no longer than 0.1 mm
// are none: W, whose last (or first) section ends (or starts) 0.03 mm
// short of the base's end (or start), ends (or starts) there with its
// linear change of 2 m over 0.49997 m, and V beside it along that
// change's normal, not the base's.
TEST_F(WideningsOffWidenings, ALineLaidOffALineStartsAndEndsBesideItsEnds) {
  struct Case {
    const char* what;
    std::vector<std::string> sections;
    double h;
    Point start, end;  // of V, worked out by hand
  };
  // The linear change: its direction turns from the base's by atan(2 /
  // 0.49997) (left where it widens).
  const double turn = std::atan2(2.0, 0.49997);
  const Case cases[] = {
      {"a step from 6 to 1, then one from 10 to 4, then a sine to 2",
       {sectionCard(1, 1, 6, 1, 0, 100, 1, 0), sectionCard(1, 1, 10, 4, 0, 100, 1, 0),
        sectionCard(1, 1, 4, 2, 0, 0, 7, 0)}, 3.0, {3, 6}, {100, 5}},
      {"a step from 2 to 5, then one from 8 to 4, then a quartic to 2",
       {sectionCard(1, 1, 2, 5, 0, 100, 1, 0), sectionCard(1, 1, 8, 4, 0, 100, 1, 0),
        sectionCard(1, 1, 4, 2, 0, 0, 4, 0)}, 3.0, {-3, 2}, {100, 5}},
      {"a sine from 2 to 4, then a step from 4 to 9 and one from 1 to 7 at the end",
       {sectionCard(1, 1, 2, 4, 0, 0, 7, 0), sectionCard(1, 1, 4, 9, 100, 0, 1, 0),
        sectionCard(1, 1, 1, 7, 100, 0, 1, 0)}, 3.0, {0, 5}, {97, 7}},
      {"-7 in stage 1, 2 in stage 2 up to 99.5, then to 4 up to 0.03 mm before the end",
       {sectionCard(1, 1, -7, -7, 0, 0, 1, 1), "LIND1BA    1  12.        4.        99.5      .00003        1    2"}, 2.0, {0, -3},
       {99.99997 - 2 * std::sin(turn), -3 + 2 * std::cos(turn)}},
      {"7 in stage 1, 4 in stage 2 from 0.03 mm after the start, to 2 at 0.5",
       {sectionCard(1, 1, 7, 7, 0, 0, 1, 1), "LIND1BA    1  14.        2.        .00003    99.5          1    2"}, -2.0,
       {0.00003 - 2 * std::sin(turn), 11 - 2 * std::cos(turn)}, {100, 7}},
  };
  // (0.03 mm written out: a card field takes no exponent.)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1", "LINI BA   0.             0.             0.",
                                      trimmedCard({{1, "LINI1"}, {71, "100."}}), "LIND W"};
    cards.insert(cards.end(), c.sections.begin(), c.sections.end());
    cards.insert(cards.end(), {"LIND V", trimmedCard({{1, "LIND2W"}, {20, "0"}, {21, "0."}, {31, real(c.h)}}), "END"});
    ASSERT_EQ(read(cards), 0);
    const qx::KernelTables& k = qx::areas().kernel;
    const int32_t V = lineIndex("V    ");
    const int32_t n = k.lines.elementCount(V);
    ASSERT_GE(n, 1);
    EXPECT_NEAR(std::hypot(k.elements.startX(1, V) - c.start.x, k.elements.startY(1, V) - c.start.y), 0.0, 1e-5)
        << "start (" << k.elements.startX(1, V) << ", " << k.elements.startY(1, V) << ")";
    EXPECT_NEAR(std::hypot(k.elements.endX(n, V) - c.end.x, k.elements.endY(n, V) - c.end.y), 0.0, 1e-5)
        << "end (" << k.elements.endX(n, V) << ", " << k.elements.endY(n, V) << ")";
  }
}

}  // namespace widenings_off_widenings

namespace widenings_off_widenings {

// A line laid off a near-step that ends an element of W (the base element
// of BA ends with a section of micrometres whose width changes by metres,
// and W steps back or runs on after it): W runs straight across the
// near-step, from W0 (the base point at the section's start moved by its
// start width along the base's normal) to W1 (the base element's end moved
// by the end width), turning a right angle at either end within a few
// nanometres of the base. The element of V laid off it is that straight
// moved along its normal, swept round W's turns at |h| from W0 and W1
// (back into the near-step round the first, on V's inner side): every
// point of it lies at |h| from the chord W0 W1 or from W0 or W1, none
// beyond W1 along the base, up to its end, which lies at h beside W1 along
// the base's normal there. (Its points at lengths near its end ran on past
// it along the base, up to 2.2 m on the sine transition.)
TEST_F(WideningsOffWidenings, ALineOffANearStepEndingAnElementEndsWithIt) {
  struct Case {
    const char* what;
    std::vector<std::string> sections;  // of W, on element 2 of BA
    std::string baseElement;            // the card of element 2 of BA
    double x0, w0, w1, h;               // the near-step's start within element 2, its widths, V's distance
  };
  const Case cases[] = {
      {"a half cosine over 1.8 micrometres ending a sine transition, a step back after it",
       {"LIND2BA    2       097.7728   4.02          7", "LIND2BA    2       10.        6.7           7",
        "LIND2BA    2       10.        4.            4"},
       "LINI1SINTL                                        -272.4    97.491    97.491",
       97.7728, 4.02, 6.7, 1.52},
      {"a quartic over 2.7 micrometres ending an arc",
       {"LIND2BA    2       0125.8793  7.457         4", "LIND2BA    2       10.        12.           4"},
       trimmedCard({{1, "LINI1"}, {41, "194."}, {71, "125.8793027"}}), 125.8793, 7.457, 12, 2.38},
      {"a reverse quartic over 58 micrometres ending a clothoid, on the right",
       {"LIND2BA    2       039.1913   -6.728        1", "LIND2BA    2       10.        -12.         -4"},
       trimmedCard({{1, "LINI1"}, {51, "127."}, {61, "70.55"}, {71, "39.1913579"}}), 39.1913, -6.728, -12, -2.69},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1", "LINI BA   0.             0.             0.",
                                      trimmedCard({{1, "LINI1"}, {71, "20."}}), c.baseElement,
                                      trimmedCard({{1, "LINI1"}, {71, "20."}}), "LIND W"};
    cards.insert(cards.end(), c.sections.begin(), c.sections.end());
    cards.push_back("LIND V");
    cards.push_back(trimmedCard({{1, "LIND2W"}, {20, "0"}, {21, "0."}, {31, real(c.h)}}));
    cards.push_back("END");
    ASSERT_EQ(read(cards), 0);
    const qx::KernelTables& k = qx::areas().kernel;
    // W0 and W1 off the base line's own points.
    const auto beside = [](int32_t line, int32_t element, double s, double w) {
      int32_t e = element, flag = 0;
      Point p;
      double direction = 0;
      qx::LENXY2(line, e, s, p.x, p.y, direction, flag);
      return Point{p.x - w * std::sin(direction), p.y + w * std::cos(direction)};
    };
    const int32_t BA = lineIndex("BA   "), V = lineIndex("V    ");
    const double baseEnd = k.elements.length(2, BA);
    const Point w0 = beside(BA, 2, c.x0, c.w0), w1 = beside(BA, 2, baseEnd, c.w1);
    const Point end = beside(BA, 2, baseEnd, c.w1 + c.h);
    // The base's tangent at W1: no point of the element lies beyond W1 along it.
    const Point right = beside(BA, 2, baseEnd, -1.0), onBase = beside(BA, 2, baseEnd, 0.0);
    const double tx = onBase.y - right.y, ty = right.x - onBase.x;  // (the normal turned back)
    const auto offChord = [&](const Point& p) {
      const double dx = w1.x - w0.x, dy = w1.y - w0.y;
      const double t = std::clamp(((p.x - w0.x) * dx + (p.y - w0.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      return std::hypot(p.x - w0.x - t * dx, p.y - w0.y - t * dy);
    };
    ASSERT_EQ(k.lines.elementCount(V), 4);
    EXPECT_NEAR(std::hypot(k.elements.endX(3, V) - end.x, k.elements.endY(3, V) - end.y), 0.0, 1e-4);
    const double length = k.elements.length(3, V);
    // (The points are looked up as a drawing takes them, each element in
    // 400 steps, W's and V's elements before this one first: the walks of
    // a lookup resume from where those before it left them.)
    for (const auto& [line, last] : {std::pair{lineIndex("W    "), 4}, std::pair{V, 2}})
      for (int32_t e = 1; e <= last; ++e)
        for (int i = 1; i < 400; ++i) {
          int32_t element = e, flag = 0;
          Point p;
          double direction = 0;
          qx::LENXY2(line, element, k.elements.length(e, line) * i / 400, p.x, p.y, direction, flag);
        }
    std::vector<double> at;
    for (int i = 1; i < 400; ++i) at.push_back(length * i / 400);
    for (double d : {1e-2, 1e-3, 1e-4, 0.0}) at.push_back(length - d);
    for (double s : at) {
      int32_t element = 3, flag = 0;
      Point p;
      double direction = 0;
      qx::LENXY2(V, element, s, p.x, p.y, direction, flag);
      ASSERT_EQ(flag, 0);
      const double r = std::abs(c.h);
      EXPECT_NEAR(std::min({std::abs(offChord(p) - r), std::abs(std::hypot(p.x - w0.x, p.y - w0.y) - r),
                            std::abs(std::hypot(p.x - w1.x, p.y - w1.y) - r)}),
                  0.0, 1e-4)
          << "at " << s << " of " << length;
      EXPECT_LE((p.x - w1.x) * tx + (p.y - w1.y) * ty, 1e-4) << "at " << s << " of " << length;
    }
  }
}

}  // namespace widenings_off_widenings

namespace widenings_off_widenings {

// Two layers of constant widths (stages 1 and 2) laid off a widening line
// W0 that runs 2 m to the right of BA, in both programs, over every kind of
// curve: the line X0 lies at the sum of its layers from W0, that is at -2
// plus that sum from BA, a line laid off X0 (Y0) and two layers laid off Y0
// (Z0) at their sums on. BA is smooth, so each lies at its distance from BA
// all along (the parallel of a parallel), and is as long as BA less its
// distance times BA's turn. The layers cover W0 whole or in part (the rest
// filled at their widths). Before, the element of X0 beside an arc was a
// chord of no length (100 / 0 / 60 over a straight, an arc of 40 and a
// straight), and beside a transition the element was laid off BA by the
// layers' sum alone, metres off.
TEST_F(WideningsOffWidenings, LayersLaidOffAWideningLineLieAtTheirSumFromIt) {
  struct Layers {
    const char* what;
    // The LIND1 cards of X0 on W0 over its curve of `curveElements`
    // elements, and the sum of their layers.
    std::function<std::vector<std::string>(int last)> cards;
    double sum;
  };
  const auto layer = [](const char* base, int first, int last, double w, int stage) {
    return trimmedCard({{1, std::string("LIND1") + base},
                        {11, (first < 10 ? " " : "") + std::to_string(first)},
                        {14, (last < 10 ? " " : "") + std::to_string(last)},
                        {16, real(w)},
                        {26, real(w)},
                        {36, "0."},
                        {46, "0."},
                        {65, std::to_string(stage)}});
  };
  const Layers layers[] = {
      // The report's: stage 1 over the last element, stage 2 from the curve on.
      {"-5 over the last element, -1 from the curve on",
       [&](int last) { return std::vector<std::string>{layer("W0", last, last, -5, 1), layer("W0", 2, last, -1, 2)}; },
       -6},
      {"-5 and 1.5 over the whole line",
       [&](int) { return std::vector<std::string>{layer("W0", 0, 0, -5, 1), layer("W0", 0, 0, 1.5, 2)}; }, -3.5},
      {"3 over the curve's first element, 1 over the straight after the curve",
       [&](int last) { return std::vector<std::string>{layer("W0", 2, 2, 3, 1), layer("W0", last, last, 1, 2)}; },
       4},
  };
  constexpr double kSpacing = 0.05;  // BA's chords lie within 2e-6 of it
  for (const bool bridgeLength : {false, true}) {
    for (Curve curve : {Curve::kArc, Curve::kClothoids, Curve::kEggClothoid, Curve::kIntegratedClothoid,
                        Curve::kCubic, Curve::kSine}) {
      for (const int turn : {1, -1}) {
        for (const Layers& l : layers) {
          const std::vector<std::string> curveElements = curveCards(curve, turn);
          const int last = int(curveElements.size()) + 2;
          std::vector<std::string> cards = {bridgeLength ? "CONT PELUX" : "CONT QUIMBLEX",
                                            "TITL     1LAYERS OFF A WIDENING LINE",
                                            "LINI BA   0.             0.             0.",
                                            trimmedCard({{1, "LINI1"}, {71, "100."}})};
          cards.insert(cards.end(), curveElements.begin(), curveElements.end());
          cards.push_back(trimmedCard({{1, "LINI1"}, {71, "60."}}));
          cards.push_back("LIND W0");
          cards.push_back(trimmedCard({{1, "LIND2BA"}, {12, "0"}, {20, "0"}, {21, "0."}, {31, "-2."}}));
          cards.push_back("LIND X0");
          for (const std::string& c : l.cards(last)) cards.push_back(c);
          cards.push_back("LIND Y0");
          cards.push_back(trimmedCard({{1, "LIND2X0"}, {12, "0"}, {20, "0"}, {21, "0."}, {31, "1.5"}}));
          cards.push_back("LIND Z0");
          cards.push_back(layer("Y0", 0, 0, 0.5, 1));
          cards.push_back(layer("Y0", 1, 1, -1, 2));
          cards.push_back("END");
          const std::string what = std::string(bridgeLength ? "bridge-length program, " : "") + curveName(curve) +
                                   (turn > 0 ? " turning left, " : " turning right, ") + l.what;
          SCOPED_TRACE(what);
          TERMDLL();
          if (bridgeLength) ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
          else ::unsetenv("QUIMBLEX_PROGRAM_MODE");
          ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
          useEngine();
          ASSERT_EQ(read(cards), 0);
          ::unsetenv("QUIMBLEX_PROGRAM_MODE");

          // BA as chords kSpacing apart, and its turn.
          const int32_t BA = lineIndex("BA   ");
          std::vector<Point> ba;
          const double baLength = lineLength(BA);
          for (int i = 0, n = int(std::ceil(baLength / kSpacing)); i <= n; ++i) {
            int32_t element = 0, flag = 0;
            Point p;
            double heading = 0;
            qx::LENXY2(BA, element, baLength * i / n, p.x, p.y, heading, flag);
            ba.push_back(p);
          }
          const double baTurn = std::remainder(
              direction(ba[ba.size() - 2], ba.back()) - direction(ba[0], ba[1]), 2 * std::numbers::pi);

          // Points through the plan plot file's frame, as the window asks
          // for them.
          int32_t sign = 0, switches = 0x10;
          double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
          const std::string lip = (dir_ / "layers.lip").string();
          ASSERT_EQ(WRITEFILELIP(lip.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches),
                    0);
          const qx::KernelTables& k = qx::areas().kernel;
          for (const auto& [name, distance] : std::vector<std::pair<const char*, double>>{
                   {"X0   ", -2 + l.sum}, {"Y0   ", -2 + l.sum + 1.5}, {"Z0   ", -2 + l.sum + 1.5 - 0.5}}) {
            SCOPED_TRACE(name);
            const int32_t line = lineIndex(name);
            ASSERT_GT(line, 0);
            ASSERT_GT(k.lines.elementCount(line), 0);
            for (int32_t e = 1; e <= k.lines.elementCount(line); ++e)
              EXPECT_GT(k.elements.length(e, line), 1e-3) << "element " << e;
            const double total = lineLength(line);
            EXPECT_NEAR(total, baLength - distance * baTurn, 1e-4);
            double worst = 0, worstAt = 0;
            for (double s = 0; s <= total; s += 0.5) {
              double length = s, x = 0, y = 0, heading = 0;
              ASSERT_EQ(POINTLLIP(name, &length, &x, &y, &heading), 0) << s;
              const Point p{x0 + x * std::cos(angle) - sign * y * std::sin(angle),
                            y0 + x * std::sin(angle) + sign * y * std::cos(angle)};
              // The signed distance from BA's nearest chord, to the left.
              double nearest = 1e300, side = 0;
              for (std::size_t i = 0; i + 1 < ba.size(); ++i) {
                const double dx = ba[i + 1].x - ba[i].x, dy = ba[i + 1].y - ba[i].y, chord = dx * dx + dy * dy;
                const double t = std::clamp(((p.x - ba[i].x) * dx + (p.y - ba[i].y) * dy) / chord, 0.0, 1.0);
                const double d = std::hypot(p.x - ba[i].x - t * dx, p.y - ba[i].y - t * dy);
                if (d < nearest) nearest = d, side = dx * (p.y - ba[i].y) - dy * (p.x - ba[i].x) < 0 ? -1 : 1;
              }
              const double off = std::abs(side * nearest - distance);
              if (off > worst) worst = off, worstAt = s;
            }
            EXPECT_LT(worst, 1e-4) << "at " << worstAt << " along " << name;
          }
        }
      }
    }
  }
}

}  // namespace widenings_off_widenings
