// Generated widening lines held to a construction of their own: for each
// seed a base line (a LINI line of every element kind, or a line of the IP
// method with every transition), one to three widening lines over it drawn
// by widening_generator.h, and now and then a line laid off one of them,
// another laid off that and a third laid off that, each at one width or of
// two layers (stages 1 and 2) of constant widths. The test builds every
// widening line itself from its cards' values, as the rules of the
// sections give it, and not through the library's widening routines: the
// base point at base length x plus
// w(x) along the base's normal (positive to the left), w(x) the law of the
// section that holds x (linear, quartic u^3 (4 - 3u), reverse quartic, a
// half cosine), a quartic of a shrinking section run the other way, the
// stretches before, between and after the sections of stages 1 and 2
// filled linearly from width to width, the two stages added; stage 0 and
// change points not filled. A line laid off a line is the line it is laid
// off moved along its own normal.
//
// The line the library builds must
// - have every element of positive length,
// - pass within kTolerance of the constructed point at every metre of the
//   base and at every end of a section, piece and base element (on both
//   sides of a jump),
// - lie with every point (sampled along each of its elements) within
//   kTolerance of the constructed line or of the jump between two of its
//   pieces (a jump may be an element across, or a gap);
// a line laid off a line lies on the constructed line moved by its
// distance (at a corner it may run on to the crossing of the moved
// tangents, along a tangent or along a stretch carried on by its laws or
// with each law held at its end widths beyond its section, over the base
// line or, past an end of the stretch's base element, over that element's
// own curve carried on (there also with each law carried on as it ends: a
// linear one along its slope, the others held), and a tangent on to where
// it meets such a neighbour carried on, moved, or such a stretch on to where
// it meets its neighbour carried on, both moved; a jump, moved either way,
// may run on as far, at least by the distance, or round its ends at the
// distance from them, on the distance's side) and starts and ends beside
// it.
// A data set with a section whose shift lengths overlap, with two sections
// of one stage that overlap, or with change points going back, must be
// refused with a box naming the line; one whose sections or change points
// pass each other by less than kOverlap (but more than the cards' 1e-6 m)
// may be refused with the box of their order; a line whose sections reach
// past its base line's start or end loses those stages, and one laid off a
// line left without elements must be refused with the box of a base line
// that has none; every other data set must be read.
// Every base line must run on through its joints without a corner: the
// constructions lay their widths along a smooth line.
// Eight crosses at random points of the base line, square to it or
// skewed, must meet every line of a data set read where the line's own
// points (held above) cross them nearest the cross point, and the length
// given must lead back to the point given (see checkCrossings).
// A failure names what lies under the worst point (a step, a near-step, a
// jump, a gap between sections of stage 0), so that misses sort by kind.
//
// Widths past the centre come from a stream of their own: a line laid off
// a line whose width changes along a section (refused with the box of such
// a width), a line at one width over the whole base line from 0 to past the
// tightest radius on either side (held as every widening line is) with a
// line laid off it whose sum may pass the centre, and a line at exactly an
// arc's radius on its inner side (refused with the box naming it).
//
// QX_GENERATED_SEEDS sets the number of seeds (300 by default),
// QX_GENERATED_SEEDS_FROM the first of them (1 by default);
// the base lines have loop ramps' arcs and IP lines loop ramps' bends
// (see BaseLineGenerator::drawLoops and ipLine) unless QX_GENERATED_LOOPS
// is 0, which gives each seed's data set as it was drawn before there were
// any;
// unless QX_GENERATED_LAYERS is 0, the chains laid off the widening lines
// have lines of two layers and a third line;
// QX_GENERATED_REPORT names a file to which the misses are written by kind,
// each with its seed and cards. A failure prints the seed and the cards:
// each is a data file of the line program as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/crossing.h"
#include "geometry/kernel_tables.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"
#include "geometry/run_tables.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/file_bytes.h"
#include "widening_generator.h"

namespace generated_widenings {

namespace fs = std::filesystem;

// How far a point of a line may lie from where it belongs.
constexpr double kTolerance = 1e-3;
// Positions closer than this are one (the cards' own tolerance).
constexpr double kSamePosition = 1e-6;
// A base line turns no corner sharper than this at its joints (the
// directions its completion takes from the chords agree to 1e-8 there).
constexpr double kCorner = 1e-6;
// Sections that overlap by more than this must be refused.
constexpr double kOverlap = 1e-5;
// A stretch of the layers no longer than this lays nothing: the library
// drops such pieces from both layers alike (two layers' ends this close are
// one end), and the line jumps across it.
constexpr double kSliver = 1e-4;

struct Point {
  double x = 0, y = 0;
};

// ---- The construction ----

// A widening law over a section: start x0, length, widths at its ends and
// kind (1 linear, 4 quartic, -4 reverse quartic, 7 sine).
struct Law {
  double x0 = 0, length = 0, w0 = 0, w1 = 0;
  int kind = 1;
};

// How a law runs past its section's ends (as a joint carries an element on
// to meet its neighbour): held at the width there, carried on, or carried on
// as it ends (a linear law on along its slope, a quartic or sine, which ends
// flat, held at its end width).
enum Beyond : int { kHeld = 0, kCarried = 1, kAsItEnds = 2 };

// The parameter u of x in the law, as it runs beyond its section.
double lawParameter(const Law& law, double x, int beyond) {
  const double t = (x - law.x0) / law.length;
  return beyond == kCarried || (beyond == kAsItEnds && law.kind == 1) ? t : std::clamp(t, 0.0, 1.0);
}

double widthAt(const Law& law, double x, int beyond = kHeld) {
  if (law.length <= 0) return law.w0;
  const double u = lawParameter(law, x, beyond), dw = law.w1 - law.w0;
  switch (law.kind) {
    case 4: return law.w0 + dw * u * u * u * (4 - 3 * u);
    case -4: {
      const double v = 1 - u;
      return law.w0 + dw * (1 - v * v * v * (4 - 3 * v));
    }
    case 7: return law.w0 + dw / 2 * (1 - std::cos(std::numbers::pi * u));
    default: return law.w0 + dw * u;
  }
}

// The slope of the width along the base, dw/dx.
double widthSlope(const Law& law, double x, int beyond = kHeld) {
  if (law.length <= 0) return 0;
  const double u = lawParameter(law, x, beyond), dw = law.w1 - law.w0;
  switch (law.kind) {
    case 4: return 12 * dw * u * u * (1 - u) / law.length;
    case -4: return 12 * dw * (1 - u) * (1 - u) * u / law.length;
    case 7: return dw / 2 * std::numbers::pi * std::sin(std::numbers::pi * u) / law.length;
    default: return dw / law.length;
  }
}

// The law a section's card gives: a blank kind is linear, and a quartic
// whose width shrinks (in magnitude) runs from its end, so that the narrow
// end is the gentle one.
Law lawOf(double x0, double x1, double w0, double w1, int kind) {
  Law law{x0, x1 - x0, w0, w1, kind == 4 || kind == -4 || kind == 7 ? kind : 1};
  if ((law.kind == 4 || law.kind == -4) && std::fabs(w1) < std::fabs(w0)) law.kind = -law.kind;
  return law;
}

// A piece of one stage over base positions a to b (a = b: a step).
struct Piece {
  double a = 0, b = 0;
  Law law;
  bool filler = false;
};

const char* kindName(int kind) {
  switch (kind) {
    case 4: return "quartic";
    case -4: return "reverse quartic";
    case 7: return "sine";
    default: return "linear";
  }
}

// A stretch of the line between two consecutive breakpoints: the law of
// each stage over it (none: no line there).
struct Stretch {
  double p = 0, q = 0;
  std::vector<Law> laws;
};

// The base line as the library evaluates it (an independent line, held
// by tests of its own): point and direction at a length along it.
struct BaseLine {
  int32_t index = 0;
  std::vector<double> starts;  // the position of each joint, 0 to the total
  std::vector<int32_t> codes;

  void at(double x, Point& p, double& direction) const {
    int32_t element = 0, flag = 0;
    qx::LENXY2(index, element, x, p.x, p.y, direction, flag);
  }
  // The same along element e (from 1) carried on past its ends by its own
  // curve; false where it cannot be carried so far.
  bool on(int32_t e, double x, Point& p, double& direction) const {
    int32_t element = e, flag = 0;
    qx::LENXY2(index, element, x - starts[std::size_t(e - 1)], p.x, p.y, direction, flag);
    return flag == 0 && std::isfinite(p.x) && std::isfinite(p.y);
  }
  // The line's point and direction at x, on element e's side of a joint
  // at x: the line takes a joint on the side of the element before it, and
  // where the base turns there the element after starts across another
  // normal. On e's side its end as the line holds it (a sine or cubic
  // transition evaluated at its length lies micrometres off it).
  void beside(int32_t e, double x, Point& p, double& direction) const {
    int32_t element = 0, flag = 0;
    qx::LENXY2(index, element, x, p.x, p.y, direction, flag);
    if (element == e) return;
    const qx::ElementTable& et = qx::areas().kernel.elements;
    if (std::fabs(x - starts[std::size_t(e - 1)]) <= kSamePosition)
      p = {et.startX(e, index), et.startY(e, index)}, direction = et.startAngle(e, index);
    else if (std::fabs(x - starts[std::size_t(e)]) <= kSamePosition)
      p = {et.endX(e, index), et.endY(e, index)}, direction = et.endAngle(e, index);
    else
      on(e, x, p, direction);
  }
  // The element that holds x, the one before a joint at x when `before`.
  int32_t elementAt(double x, bool before) const {
    int32_t e = 1;
    while (std::size_t(e) + 1 < starts.size() &&
           (before ? starts[std::size_t(e)] < x : starts[std::size_t(e)] <= x))
      ++e;
    return e;
  }
  double total() const { return starts.back(); }
};

// Segments with an index of the cells they pass, for the nearest of them
// to a point.
class SegmentSet {
 public:
  struct Segment {
    Point a, b;
    double xa = 0, xb = 0;  // base positions of the ends (for the reports)
    bool cornerA = false, cornerB = false;  // an end at a corner of the line
    int element = 0;
  };
  struct Nearest {
    double distance = 1e300;
    const Segment* segment = nullptr;
    double t = 0;  // where along it, 0 to 1
    double side = 0;  // the cross product of its direction and the point
  };

  void add(const Segment& s) {
    segments_.push_back(s);
    const int index = int(segments_.size()) - 1;
    insert(index, s.a, s.b, 0);
  }
  bool empty() const { return segments_.empty(); }
  const std::vector<Segment>& segments() const { return segments_; }

  // The nearest segment within `radius` of p (none: distance 1e300).
  Nearest nearest(const Point& p, double radius) const {
    Nearest best;
    const long cx0 = cell(p.x - radius), cx1 = cell(p.x + radius), cy0 = cell(p.y - radius), cy1 = cell(p.y + radius);
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 40000) return everywhere(p);
    for (long cx = cx0; cx <= cx1; ++cx)
      for (long cy = cy0; cy <= cy1; ++cy) {
        const auto found = cells_.find(key(cx, cy));
        if (found == cells_.end()) continue;
        for (const int i : found->second) measure(p, segments_[std::size_t(i)], best);
      }
    return best.distance <= radius ? best : Nearest{};
  }
  Nearest everywhere(const Point& p) const {
    Nearest best;
    for (const Segment& s : segments_) measure(p, s, best);
    return best;
  }
  // The segments within `radius` of p, nearest first, with their distances.
  std::vector<std::pair<double, const Segment*>> within(const Point& p, double radius) const {
    std::vector<std::pair<double, const Segment*>> found;
    for (const Segment& s : segments_) {
      Nearest n;
      measure(p, s, n);
      if (n.distance <= radius) found.emplace_back(n.distance, &s);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return found;
  }

 private:
  static constexpr double kCell = 0.5;
  static long cell(double v) { return long(std::floor(v / kCell)); }
  static int64_t key(long cx, long cy) { return (int64_t(cx) << 32) ^ int64_t(uint32_t(cy)); }
  void insert(int index, const Point& a, const Point& b, int depth) {
    // A segment of a line kilometres off is found by everywhere() alone.
    if (std::hypot(b.x - a.x, b.y - a.y) > 1000.0 || !std::isfinite(a.x + a.y + b.x + b.y)) return;
    const long cx0 = cell(std::min(a.x, b.x)), cx1 = cell(std::max(a.x, b.x));
    const long cy0 = cell(std::min(a.y, b.y)), cy1 = cell(std::max(a.y, b.y));
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 64 && depth < 40) {
      const Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
      insert(index, a, m, depth + 1);
      insert(index, m, b, depth + 1);
      return;
    }
    for (long cx = cx0; cx <= cx1; ++cx)
      for (long cy = cy0; cy <= cy1; ++cy) {
        std::vector<int>& list = cells_[key(cx, cy)];
        if (list.empty() || list.back() != index) list.push_back(index);
      }
  }
  static void measure(const Point& p, const Segment& s, Nearest& best) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, chord = dx * dx + dy * dy;
    const double t = chord == 0 ? 0.0 : std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / chord, 0.0, 1.0);
    const double d = std::hypot(p.x - s.a.x - t * dx, p.y - s.a.y - t * dy);
    if (d < best.distance) best = {d, &s, t, dx * (p.y - s.a.y) - dy * (p.x - s.a.x)};
  }
  std::vector<Segment> segments_;
  std::unordered_map<int64_t, std::vector<int>> cells_;
};

// A widening line as the test builds it.
struct Construction {
  std::string name;
  std::vector<Piece> stages[3];
  bool used[3] = {false, false, false};
  std::vector<Stretch> stretches;
  SegmentSet set;                            // the line and its jumps
  std::vector<std::pair<Point, double>> checks;  // points it must pass, with their base positions
  // Each stretch as points with the line's direction there, and each jump
  // as the segment across it, for the lines laid off this one.
  struct Sample {
    Point p;
    double direction = 0, x = 0;
  };
  std::vector<std::vector<Sample>> curves;
  std::vector<std::pair<std::vector<Sample>, std::vector<Sample>>> onward;  // each stretch carried on, back and on
  std::vector<std::pair<std::vector<Sample>, std::vector<Sample>>> held;    // the same, each law held beyond its section
  // The same along the base element's own curve past its ends: carried
  // on back and on, then held back and on, then carried on as the laws end
  // back and on.
  std::vector<std::array<std::vector<Sample>, 6>> carried;
  std::vector<std::pair<Point, Point>> jumps;
  // For each jump, the points across it at which an element of the line
  // may end: every width a stage reaches there (the ends of its steps, its
  // sides), the stages added.
  std::vector<std::vector<Point>> jumpStops;
  Point start, end;                          // its ends, and its directions there
  double startDirection = 0, endDirection = 0;
  bool refused = false;
  std::string refusal;                       // why it must be refused
  // Why it may be refused: sections or change points that pass each other
  // by more than the cards' own tolerance but not by kOverlap (a point
  // written to four decimals, rounded down, where the one before lies at
  // its element's end). Taken or refused with the box of their order, both
  // are right.
  std::string mayRefuse;
  bool missed = false;                       // the library's line misses it

  // What lies over base positions a to b, for a report.
  std::string around(double a, double b) const {
    std::ostringstream text;
    for (int s = 0; s < 3; ++s)
      for (const Piece& piece : stages[s]) {
        if (piece.b < a - 1e-3 || piece.a > b + 1e-3) continue;
        text << "  stage " << s << (piece.filler ? " filler" : " section") << " " << piece.a << " to " << piece.b
             << " (" << piece.b - piece.a << " m) " << kindName(piece.law.kind) << " " << piece.law.w0 << " to "
             << piece.law.w1 << "\n";
      }
    return text.str();
  }
  // Whether stage 0 leaves a stretch of the base uncovered between two of
  // its sections (steps included).
  bool gaps() const {
    std::vector<Piece> pieces = stages[0];
    std::sort(pieces.begin(), pieces.end(), [](const Piece& u, const Piece& v) { return u.a < v.a; });
    for (std::size_t i = 1; i < pieces.size(); ++i)
      if (pieces[i].a - pieces[i - 1].b > kSamePosition) return true;
    return false;
  }
  // What of the line a line laid off it runs beside, for the kind of a miss.
  std::string shape() const {
    std::string whole = tag(-1e300, 1e300, 0);
    if (whole.find("step") != std::string::npos) return "over a step or near-step";
    if (whole.find("jump") != std::string::npos) return "over a jump";
    if (gaps()) return "over a gap";
    return "over a smooth line";
  }
  // The kind of fault a miss over base positions a to b looks like; `at`:
  // the base position of the construction nearest to the point missed.
  std::string tag(double a, double b, double at) const {
    if (gaps() && (at < a - 0.5 || at > b + 0.5)) return "an element stretched over a gap between sections of stage 0";
    bool stepQuartic = false, step = false, nearQuartic = false, near = false, composite = used[1] && used[2];
    int jumps = 0;
    for (int s = 0; s < 3; ++s)
      for (const Piece& piece : stages[s]) {
        if (piece.b < a - 1e-3 || piece.a > b + 1e-3) continue;
        const double length = piece.b - piece.a;
        const bool quartic = std::abs(piece.law.kind) == 4;
        // A step; a near-step: short, or steeper than two across to one along.
        if (length <= kSamePosition) (quartic ? stepQuartic : step) = true;
        else if (length < 0.5 || std::fabs(piece.law.w1 - piece.law.w0) > 2 * length) (quartic ? nearQuartic : near) = true;
      }
    for (std::size_t i = 0; i + 1 < stretches.size(); ++i) {
      const Stretch& l = stretches[i];
      const Stretch& r = stretches[i + 1];
      if (l.q < a - 1e-3 || l.q > b + 1e-3 || r.p - l.q > kSamePosition) continue;
      double wl = 0, wr = 0;
      for (const Law& law : l.laws) wl += widthAt(law, l.q);
      for (const Law& law : r.laws) wr += widthAt(law, r.p);
      if (std::fabs(wl - wr) > kTolerance) ++jumps;
    }
    bool gap = false;
    for (std::size_t i = 0; i + 1 < stretches.size(); ++i)
      if (stretches[i + 1].p - stretches[i].q > kSamePosition && stretches[i].q <= b + 1e-3 && stretches[i + 1].p >= a - 1e-3)
        gap = true;
    if (stepQuartic) return "step of a quartic law";
    if (nearQuartic) return "near-step of a quartic law";
    if (step) return "step of a linear or sine law";
    if (near) return "near-step of a linear or sine law";
    if (gap) return "beside a gap between sections of stage 0";
    if (gaps()) return "in a line with gaps between sections of stage 0";
    if (jumps > 0) return composite ? "beside a jump, composite" : "beside a jump";
    return composite ? "composite, no jump" : "smooth";
  }
};

// ---- The data sets ----

std::string text(const std::vector<std::string>& cards) {
  std::string t;
  for (const std::string& c : cards) t += c + "\n";
  return t;
}

struct Miss {
  std::string kind, detail;
};

class GeneratedWidenings : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    useEngine();
    dir_ = fs::path(std::getenv("TMPDIR")) / "generated-widenings";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    fs::remove_all(dir_);
  }
  int32_t read(const std::vector<std::string>& cards) {
    std::string t;
    for (const std::string& c : cards) t += c + "\r\n";
    const std::string file = (dir_ / "generated.qxa").string();
    qxtest::writeBytes(file, t);
    boxes_.clear();
    return READFILE(file.c_str());
  }
  // The widening lines of the data set held to the construction (lines
  // laid off widening lines are not built); each miss a failure.
  void checkDataSet(const std::vector<std::string>& cards);
  // Each set of cards after the cards of `road`, then "END", so held.
  void checkOnRoad(const std::vector<std::string>& road,
                   const std::vector<std::pair<const char*, std::vector<std::string>>>& sets) {
    for (const auto& [what, lines] : sets) {
      SCOPED_TRACE(what);
      std::vector<std::string> cards = road;
      cards.insert(cards.end(), lines.begin(), lines.end());
      cards.push_back("END");
      checkDataSet(cards);
    }
  }
  fs::path dir_;
};

int32_t lineIndex(const std::string& name) {
  std::string padded = name;
  padded.resize(5, ' ');
  return qx::LINNO(qx::nameWords(padded.c_str()));
}

BaseLine baseLine(const std::string& name) {
  const qx::KernelTables& k = qx::areas().kernel;
  BaseLine base;
  base.index = lineIndex(name);
  base.starts.push_back(0);
  for (int32_t e = 1; base.index > 0 && e <= k.lines.elementCount(base.index); ++e) {
    base.starts.push_back(base.starts.back() + k.elements.length(e, base.index));
    base.codes.push_back(k.elements.code(e, base.index));
  }
  return base;
}

// The base line's sharpest turn at a joint of its elements (0 for one
// element), and the element it ends: the constructions lay their widths
// along a line without corners.
std::pair<double, int32_t> sharpestCorner(const BaseLine& base) {
  const qx::KernelTables& k = qx::areas().kernel;
  std::pair<double, int32_t> sharpest{0.0, 0};
  for (int32_t e = 1; std::size_t(e) < base.codes.size(); ++e) {
    const double turn = std::remainder(k.elements.startAngle(e + 1, base.index) - k.elements.endAngle(e, base.index),
                                       2 * std::numbers::pi);
    if (std::fabs(turn) > std::fabs(sharpest.first)) sharpest = {turn, e};
  }
  return sharpest;
}

// The smallest radius of the base line's elements.
double tightestRadius(int32_t line) {
  const qx::KernelTables& k = qx::areas().kernel;
  double tightest = 1e30;
  for (int32_t e = 1; e <= k.lines.elementCount(line); ++e)
    for (const double r : {k.elements.radiusStart(e, line), k.elements.radiusEnd(e, line)})
      if (std::fabs(r) > 1e-9) tightest = std::min(tightest, std::fabs(r));
  return tightest;
}

// The pieces of each stage, from the cards' values over the base line.
void collectPieces(const widegen::WideningLine& line, const BaseLine& base, Construction& c) {
  const std::vector<double>& starts = base.starts;
  const double total = base.total();
  if (line.byPoints) {
    // Change points: from the base start at the first point's width, from
    // point to point by the law of the later one, and on at the last width
    // to the base end; points at one place leave a jump.
    c.used[0] = true;
    double from = 0, width = line.points.front().width;
    int number = 0;
    for (const widegen::ChangePoint& p : line.points) {
      ++number;
      const double length = starts[std::size_t(p.element)] - starts[std::size_t(p.element - 1)];
      const double at = starts[std::size_t(p.element - 1)] + (p.end == 0 ? p.distance : length - p.distance);
      if (at < from - kOverlap) {
        c.refused = true;
        c.refusal = "change point " + std::to_string(number) + " lies before the one before it";
      } else if (at < from - kSamePosition) {
        c.mayRefuse = "change point " + std::to_string(number) + " lies " + std::to_string(from - at) +
                      " m before the one before it";
      }
      if (at - from > 1e-8) c.stages[0].push_back({from, at, lawOf(from, at, width, p.width, p.kind)});
      from = at;
      width = p.width;
    }
    if (total - from > 1e-8) c.stages[0].push_back({from, total, lawOf(from, total, width, width, 1)});
    return;
  }
  std::vector<Piece> given[3];
  int number = 0;
  for (const widegen::Section& s : line.sections) {
    ++number;
    const double x0 = starts[std::size_t(s.first - 1)] + s.s1, x1 = starts[std::size_t(s.last)] - s.s2;
    if (x1 < x0 - kSamePosition) {
      c.refused = true;
      c.refusal = "section " + std::to_string(number) + ": its shift lengths overlap by " + std::to_string(x0 - x1);
    }
    given[s.stage].push_back({x0, std::max(x0, x1), lawOf(x0, std::max(x0, x1), s.w0, s.w1, s.kind)});
    c.used[s.stage] = true;
  }
  for (int s = 0; s < 3; ++s) {
    std::vector<Piece>& pieces = given[s];
    // Each section starts where those before it end, or after.
    double reached = -1e300;
    for (std::size_t j = 0; j < pieces.size(); ++j) {
      if (pieces[j].a < reached - kOverlap) {
        c.refused = true;
        c.refusal = "stage " + std::to_string(s) + ": section " + std::to_string(j + 1) +
                    " starts before the one before it ends";
      } else if (pieces[j].a < reached - kSamePosition) {
        c.mayRefuse = "stage " + std::to_string(s) + ": section " + std::to_string(j + 1) + " starts " +
                      std::to_string(reached - pieces[j].a) + " m before the one before it ends";
      }
      reached = std::max(reached, pieces[j].b);
    }
    if (s == 0 || pieces.empty()) {
      c.stages[s] = pieces;
      continue;
    }
    // Stages 1 and 2: filled from the base start to the first section at
    // its start width, between sections linearly, and after the last at
    // its end width to the base end.
    std::vector<Piece> filled;
    double at = 0, width = pieces.front().law.w0;
    for (const Piece& p : pieces) {
      if (p.a - at > kSamePosition) filled.push_back({at, p.a, lawOf(at, p.a, width, p.law.w0, 1), true});
      filled.push_back(p);
      at = p.b;
      width = p.law.w1;
    }
    if (total - at > kSamePosition) filled.push_back({at, total, lawOf(at, total, width, width, 1), true});
    c.stages[s] = filled;
  }
  // Stage 2 over nothing of stage 1 is no composite: it takes no part.
  if (!c.used[1]) c.used[2] = false, c.stages[2].clear();
}

// A section that reaches past the base line's start or end by more than
// the cards' tolerance leaves a piece beyond it in no base element: its
// stage is dropped (stage 1 takes stage 2 with it, whose pieces then have
// nothing to lie over), and a line left with no stage builds no element.
// In stages 1 and 2 a piece beyond the end no longer than kSliver is no
// piece (the layers drop it), so only a section past by more than that
// costs them their stage. Whether the line lost every stage.
bool dropStagesPastTheBase(const widegen::WideningLine& line, const BaseLine& base, Construction& c) {
  if (line.byPoints) return false;
  bool past[3] = {false, false, false};
  for (const widegen::Section& s : line.sections) {
    const double x0 = base.starts[std::size_t(s.first - 1)] + s.s1, x1 = base.starts[std::size_t(s.last)] - s.s2;
    const double reach = s.stage == 0 ? kSamePosition : kSliver;
    if (x0 < -reach || x1 > base.total() + reach) past[s.stage] = true;
  }
  if (past[1]) past[2] = true;
  bool any = false;
  for (int s = 0; s < 3; ++s) {
    if (!past[s] || !c.used[s]) continue;
    c.used[s] = false;
    c.stages[s].clear();
    any = true;
  }
  return any && !c.used[0] && !c.used[1];
}

// Whether a line lays nothing over the base: stage 2 alone, or sections of
// no length that change no width (points; a step lays an element across).
bool laysNothing(const widegen::WideningLine& line, const BaseLine& base) {
  Construction c;
  collectPieces(line, base, c);
  for (int s = 0; s < 3; ++s)
    for (const Piece& p : c.stages[s])
      if (c.used[s] && (p.b - p.a > kSamePosition || std::fabs(p.law.w1 - p.law.w0) > kSamePosition)) return false;
  return true;
}

// The stretches between breakpoints, the points to pass and the line's set.
void construct(const BaseLine& base, Construction& c, double curvature) {
  std::vector<double> breaks(base.starts);
  for (int s = 0; s < 3; ++s)
    for (const Piece& p : c.stages[s]) breaks.insert(breaks.end(), {p.a, p.b});
  std::sort(breaks.begin(), breaks.end());
  std::vector<double> unique;
  for (double b : breaks)
    if (unique.empty() || b - unique.back() > kSamePosition) unique.push_back(b);
  std::vector<std::pair<double, double>> slivers;
  for (std::size_t i = 0; i + 1 < unique.size(); ++i) {
    const double p = unique[i], q = unique[i + 1], mid = (p + q) / 2;
    if (!c.used[0] && !(q - p > kSliver)) {
      slivers.emplace_back(p, q);
      continue;
    }
    Stretch stretch{p, q, {}};
    bool covered = true;
    for (int s = 0; s < 3; ++s) {
      if (!c.used[s]) continue;
      const Piece* holder = nullptr;
      for (const Piece& piece : c.stages[s])
        if (piece.b - piece.a > kSamePosition && piece.a <= mid && mid <= piece.b) holder = &piece;
      if (holder == nullptr) covered = false;
      else stretch.laws.push_back(holder->law);
    }
    if (covered && !stretch.laws.empty()) c.stretches.push_back(stretch);
  }
  // Where a law is taken at x of a stretch: a stretch that starts or ends
  // within the cards' tolerance of an end of the law (at a breakpoint of
  // another section or base element a hair off) is laid onto the law's own
  // ends, so that a law of a few millimetres (a near-step), which may turn
  // by a tenth of a radian within that hair, is followed to its ends.
  const auto onLaw = [](const Stretch& s, const Law& law, double x) {
    const double a = std::fabs(law.x0 - s.p) <= kSamePosition ? law.x0 : s.p;
    const double b = std::fabs(law.x0 + law.length - s.q) <= kSamePosition ? law.x0 + law.length : s.q;
    if (x < s.p) return x + a - s.p;
    if (x > s.q || !(s.q > s.p)) return x + b - s.q;
    return a + (x - s.p) * (b - a) / (s.q - s.p);
  };
  // (element: the base element whose curve is carried on past its ends,
  // else the base line; `side`: the base line on that element's side of a
  // joint at x.)
  const auto baseAt = [&](double x, Point& p, double& t, int32_t element, bool side = false) {
    if (side) base.beside(element, x, p, t);
    else if (element > 0) base.on(element, x, p, t);
    else base.at(x, p, t);
  };
  const auto pointAt = [&](const Stretch& s, double x, int beyond = kHeld, int32_t element = 0, bool side = false) {
    Point b;
    double t = 0;
    baseAt(x, b, t, element, side);
    double w = 0;
    for (const Law& law : s.laws) w += widthAt(law, onLaw(s, law, x), beyond);
    return Point{b.x - w * std::sin(t), b.y + w * std::cos(t)};
  };
  // The line's direction at x: B + w n has the derivative t (1 - k w) + w' n
  // along the base, t and n its tangent and normal, k its curvature (here
  // from its directions a millimetre apart within the stretch).
  const auto directionAt = [&](const Stretch& s, double x, int beyond = kHeld, int32_t element = 0,
                               bool side = false) {
    Point p;
    double t = 0, before = 0, after = 0;
    baseAt(x, p, t, element, side);
    const double d = std::min(1e-3, (s.q - s.p) / 4);
    // (Its curvature from within the stretch, or, carried on beyond it,
    // from where it is carried.)
    // (The base line's own curvature: at its ends from within it.)
    const bool outside = element > 0 || x < s.p || x > s.q;
    double x0 = outside ? x - d : std::max(s.p, x - d), x1 = outside ? x + d : std::min(s.q, x + d);
    if (element == 0) x0 = std::max(x0, 0.0), x1 = std::min(x1, base.total());
    baseAt(x0, p, before, element);
    baseAt(x1, p, after, element);
    const double k = x1 > x0 ? std::remainder(after - before, 2 * std::numbers::pi) / (x1 - x0) : 0.0;
    double w = 0, slope = 0;
    for (const Law& law : s.laws)
      w += widthAt(law, onLaw(s, law, x), beyond), slope += widthSlope(law, onLaw(s, law, x), beyond);
    return t + std::atan2(slope, 1 - k * w);
  };
  // A stretch of a composite line no longer than kSliver is no piece of
  // it (pieces of stages 1 and 2 so short are dropped): the line starts
  // and ends with the stretches beside such stretches at its ends, in the
  // directions these leave it.
  const auto dropped = [&](const Stretch& s) { return (c.used[1] || c.used[2]) && s.q - s.p <= kSliver; };
  std::size_t first = 0, last = c.stretches.empty() ? 0 : c.stretches.size() - 1;
  while (first < last && dropped(c.stretches[first])) ++first;
  while (last > first && dropped(c.stretches[last])) --last;
  for (std::size_t i = 0; i < c.stretches.size(); ++i) {
    const Stretch& s = c.stretches[i];
    // The finest change of slope over the stretch, for a spacing at which
    // the chords lie within a tenth of a millimetre of the line.
    double bend = curvature, jerk = 0;
    for (const Law& law : s.laws)
      if (law.length > 0) {
        bend += 12 * std::fabs(law.w1 - law.w0) / (law.length * law.length);
        if (law.kind != 1) jerk += 24 * std::fabs(law.w1 - law.w0) / (law.length * law.length * law.length);
      }
    // Where the curvature changes fast, the line moved by more than its
    // radius turns back in a cusp, whose tip two points a spacing d apart
    // about it cut by h k' d^2 / 2: within a tenth of a millimetre for h up
    // to 20 m.
    const double cusps = jerk > 0 ? std::sqrt(1e-5 / jerk) : 0.1;
    const double spacing = std::min({0.1, std::sqrt(8e-4 / bend), (s.q - s.p) / 20, cusps});
    const int n = std::min(200000, std::max(20, int(std::ceil((s.q - s.p) / spacing))));
    // More points where the line turns fast (at a near-step): a hundredth
    // of a radian between two, so that the line moved by 12 m stays within
    // 0.15 mm of its chords too.
    std::vector<Construction::Sample> curve;
    const std::function<void(const Construction::Sample&, const Construction::Sample&, int)> between =
        [&](const Construction::Sample& a, const Construction::Sample& b, int depth) {
          if (depth < 16 && std::fabs(std::remainder(b.direction - a.direction, 2 * std::numbers::pi)) > 0.01) {
            const double x = (a.x + b.x) / 2;
            const Construction::Sample m{pointAt(s, x), directionAt(s, x), x};
            between(a, m, depth + 1);
            between(m, b, depth + 1);
            return;
          }
          curve.push_back(b);
        };
    // Its ends on the base element it lies over: where an arc placed by its
    // length turns by more than half a circle, the base line takes the
    // shorter arc between its ends and turns at the joint (the line's
    // elements there stand across their own base elements).
    const int32_t firstElement = base.elementAt(s.p, false), lastElement = base.elementAt(s.q, true);
    for (int k = 0; k <= n; ++k) {
      const double x = k == n ? s.q : s.p + (s.q - s.p) * k / n;
      const int32_t own = k == 0 ? firstElement : k == n ? lastElement : 0;
      const Construction::Sample next{pointAt(s, x, kHeld, own, own > 0), directionAt(s, x, kHeld, own, own > 0), x};
      if (k == 0) curve.push_back(next);
      else between(curve.back(), next, 0);
    }
    for (std::size_t k = 1; k < curve.size(); ++k)
      c.set.add({curve[k - 1].p, curve[k].p, curve[k - 1].x, curve[k].x, k == 1, k + 1 == curve.size()});
    c.checks.emplace_back(curve.front().p, s.p);
    for (double x = std::ceil(s.p); x < s.q; x += 1.0)
      if (x > s.p) c.checks.emplace_back(pointAt(s, x), x);
    // A short stretch (a near-step) is passed at ten points inside.
    if (s.q - s.p < 1.0)
      for (int k = 1; k < 10; ++k) c.checks.emplace_back(pointAt(s, s.p + (s.q - s.p) * k / 10), s.p + (s.q - s.p) * k / 10);
    c.checks.emplace_back(curve.back().p, s.q);
    if (i == first) c.start = curve.front().p, c.startDirection = curve.front().direction;
    if (i == last) c.end = curve.back().p, c.endDirection = curve.back().direction;
    // The stretch carried on past both ends by its laws, over up to 15 m
    // of line (within the base line), for the corners of a line laid off it.
    const auto onward = [&](double from, const Construction::Sample& end, const Construction::Sample& inner, double sign) {
      std::vector<Construction::Sample> more;
      const double speed = std::hypot(end.p.x - inner.p.x, end.p.y - inner.p.y) / std::max(1e-300, std::fabs(end.x - inner.x));
      const double room = sign > 0 ? base.total() - from : from;
      // Within a section's length of the end: a law carried on much farther
      // (a quartic to the fourth power) leaves any road; a linear one keeps
      // its slope.
      double shortest = 15.0;
      for (const Law& law : s.laws)
        if (law.length > 0 && law.kind != 1) shortest = std::min(shortest, law.length);
      const double reach = std::min({room, 15.0 / std::max(1.0, speed), shortest});
      if (reach <= kSamePosition) return more;
      for (int k = 0; k <= 60; ++k) {
        const double x = from + sign * reach * k / 60;
        more.push_back({pointAt(s, x, kCarried), directionAt(s, x, kCarried), x});
      }
      return more;
    };
    c.onward.push_back({onward(s.p, curve.front(), curve[1], -1), onward(s.q, curve.back(), curve[curve.size() - 2], 1)});
    // The stretch carried on with each law held at its end widths beyond
    // its section (as a section's widths hold beyond it), over up to 15 m
    // of base, the base carried on along its tangent beyond its ends (where
    // a line that ends with an element across, at the end of its base, is
    // carried on to meet the element across moved).
    // Where a law ends on the way (one that runs on past the stretch's end)
    // the line turns a corner: it is taken there with the direction it
    // comes in with and again with the one it leaves with, so that no chord
    // cuts the corner.
    const auto atEndWidths = [&](double from, double sign) {
      std::vector<Construction::Sample> more;
      const double reach = 15.0, d = std::min(1e-4, reach / 120);
      // (Its direction from the point a little farther out, or in: at the
      // end the one it leaves with.)
      const auto sample = [&](double x, double towards) {
        const Point p = pointAt(s, x), other = pointAt(s, x + towards * d);
        const double direction = std::atan2(towards * (other.y - p.y), towards * (other.x - p.x));
        more.push_back({p, direction, x});
      };
      std::vector<double> corners;
      for (const Law& law : s.laws)
        for (const double end : {law.x0, law.x0 + law.length})
          if (law.length > 0 && sign * (end - from) > kSamePosition && sign * (end - from) < reach) corners.push_back(end);
      std::sort(corners.begin(), corners.end(), [sign](double a, double b) { return sign * a < sign * b; });
      std::size_t next = 0;
      for (int k = 0; k <= 60; ++k) {
        const double x = from + sign * reach * k / 60;
        for (; next < corners.size() && sign * (corners[next] - x) < 0; ++next) {
          sample(corners[next], -sign);
          sample(corners[next], sign);
        }
        sample(x, sign);
      }
      return more;
    };
    c.held.push_back({atEndWidths(s.p, -1), atEndWidths(s.q, 1)});
    // The stretch carried on past an end of its base element, within 15 m
    // of it, by that element's own curve (as a joint carries the element on
    // to meet its neighbour), its laws carried on, each held at its end
    // widths, or each carried on as it ends: from the element's end on (up
    // to it the base line is the element, as above).
    const auto alongElement = [&](double from, const Construction::Sample& end, const Construction::Sample& inner,
                                  double sign, int beyond) {
      std::vector<Construction::Sample> more;
      const int32_t e = base.elementAt(from, sign > 0);
      const double elementEnd = sign > 0 ? base.starts[std::size_t(e)] : base.starts[std::size_t(e - 1)];
      if (std::fabs(elementEnd - from) >= 15.0) return more;
      double reach = 15.0;
      if (beyond != kHeld) {
        const double speed =
            std::hypot(end.p.x - inner.p.x, end.p.y - inner.p.y) / std::max(1e-300, std::fabs(end.x - inner.x));
        reach = 15.0 / std::max(1.0, speed);
        for (const Law& law : s.laws)
          if (beyond == kCarried && law.length > 0 && law.kind != 1) reach = std::min(reach, law.length);
      }
      const double past = reach - std::fabs(elementEnd - from);
      if (past <= kSamePosition) return more;
      for (int k = 0; k <= 40; ++k) {
        const double x = elementEnd + sign * past * k / 40;
        Point p;
        double t = 0;
        if (!base.on(e, x, p, t)) break;
        more.push_back({pointAt(s, x, beyond, e), directionAt(s, x, beyond, e), x});
      }
      return more;
    };
    c.carried.push_back({alongElement(s.p, curve.front(), curve[1], -1, kCarried),
                         alongElement(s.q, curve.back(), curve[curve.size() - 2], 1, kCarried),
                         alongElement(s.p, curve.front(), curve[1], -1, kHeld),
                         alongElement(s.q, curve.back(), curve[curve.size() - 2], 1, kHeld),
                         alongElement(s.p, curve.front(), curve[1], -1, kAsItEnds),
                         alongElement(s.q, curve.back(), curve[curve.size() - 2], 1, kAsItEnds)});
    c.curves.push_back(std::move(curve));
  }
  // Across each sliver the layers drop: the jump from the end of the
  // stretch before it to the start of the one after it.
  for (const auto& [p, q] : slivers) {
    const Construction::Sample *before = nullptr, *after = nullptr;
    for (std::size_t i = 0; i < c.stretches.size(); ++i) {
      if (c.stretches[i].q == p) before = &c.curves[i].back();
      if (c.stretches[i].p == q) after = &c.curves[i].front();
    }
    if (before == nullptr || after == nullptr) continue;
    c.set.add({before->p, after->p, p, q, true, true});
    c.jumps.emplace_back(before->p, after->p);
  }
  // Across each breakpoint: the jump, from the least to the greatest width
  // the stages reach there (their two sides and their steps). A piece
  // that ends within the cards' tolerance of the breakpoint reaches it
  // with its width at its own end, as its stretch ends there (onLaw): a
  // near-step's width a hair inside its section lies micrometres off that
  // end, and the jump would start beside the line's end, not at it.
  for (std::size_t b = 0; b < unique.size(); ++b) {
    const double x = unique[b];
    double low = 0, high = 0;
    bool any = false;
    std::vector<double> sums = {0.0};
    for (int s = 0; s < 3; ++s) {
      if (!c.used[s]) continue;
      std::vector<double> values;
      for (const Piece& piece : c.stages[s]) {
        if (piece.b - piece.a <= kSamePosition) {
          if (std::fabs(piece.a - x) <= kSamePosition) values.insert(values.end(), {piece.law.w0, piece.law.w1});
        } else if (std::fabs(piece.a - x) <= kSamePosition || std::fabs(piece.b - x) <= kSamePosition) {
          values.push_back(widthAt(piece.law, std::fabs(piece.a - x) <= std::fabs(piece.b - x) ? piece.a : piece.b));
        }
      }
      if (values.empty()) continue;
      any = true;
      low += *std::min_element(values.begin(), values.end());
      high += *std::max_element(values.begin(), values.end());
      std::vector<double> more;
      for (double sum : sums)
        for (double v : values) more.push_back(sum + v);
      sums = std::move(more);
    }
    if (!any || high - low <= kSamePosition) continue;
    Point p;
    double t = 0;
    base.at(x, p, t);
    const auto across = [&](double w) { return Point{p.x - w * std::sin(t), p.y + w * std::cos(t)}; };
    const Point a = across(low), z = across(high);
    c.set.add({a, z, x, x, true, true});
    c.jumps.emplace_back(a, z);
    std::vector<Point> stops;
    for (double w : sums) stops.push_back(across(w));
    c.jumpStops.push_back(std::move(stops));
  }
}

// The construction moved along its own normal by h: each stretch moved,
// each carried on along its tangents at both ends far enough to meet its
// neighbour's, or its neighbour carried on past its end (the corner its
// joint gets), and each jump moved either way
// and carried on as far at its ends, or turned about them (a jump is the
// line turning across and back on the spot: moved along its own normal,
// its ends run round at |h| from them).
SegmentSet moved(const Construction& c, double h) {
  SegmentSet set;
  const auto shifted = [h](const Construction::Sample& s) {
    return Point{s.p.x - h * std::sin(s.direction), s.p.y + h * std::cos(s.direction)};
  };
  const double pi = std::numbers::pi;
  // How far each jump moved runs on beyond its ends: |h|, or on to where
  // the tangent of a stretch that ends beside it, moved, crosses it (where
  // the stretch meets the jump at more than a right angle), as far as that
  // tangent runs on.
  std::vector<std::array<double, 2>> jumpReach(c.jumps.size(), {std::fabs(h), std::fabs(h)});
  const auto meetJumps = [&](const Construction::Sample& end, double forward, double& run) {
    for (std::size_t j = 0; j < c.jumps.size(); ++j) {
      const auto& [a, z] = c.jumps[j];
      const double length = std::hypot(z.x - a.x, z.y - a.y), across = std::atan2(z.y - a.y, z.x - a.x);
      const double vx = std::cos(across), vy = std::sin(across);
      const double ux = std::cos(end.direction), uy = std::sin(end.direction), cross = ux * vy - uy * vx;
      if (std::fabs(cross) < 1e-9) continue;
      for (int side = 0; side < 2; ++side) {
        const Point& e = side == 0 ? a : z;
        if (std::hypot(e.x - end.p.x, e.y - end.p.y) > 1e-6) continue;
        const Point t = shifted(end);
        for (const double sign : {1.0, -1.0}) {
          const double dx = a.x - sign * h * vy - t.x, dy = a.y + sign * h * vx - t.y;
          const double s = (dx * vy - dy * vx) / cross, r = (dx * uy - dy * ux) / cross;
          const double beyond = side == 0 ? -r : r - length;
          if (s * forward <= 0 || std::fabs(s) >= 15.0 || beyond <= 0 || beyond >= 15.0) continue;
          run = std::max(run, std::fabs(s) + kTolerance);
          jumpReach[j][std::size_t(side)] = std::max(jumpReach[j][std::size_t(side)], beyond + kTolerance);
        }
      }
    }
  };
  // The same for a stretch that ends on a jump (beside a step of it): its
  // joint with the element across carries the stretch on along its own
  // curve (by its laws, at its end widths, or along its base element's
  // curve), moved, to where it meets the jump moved, carried on past its
  // end if need be. The stretch carried on is followed as far.
  using Carried = std::vector<Construction::Sample>;
  const auto meetJumpsCarried = [&](const Construction::Sample& end, std::initializer_list<const Carried*> curves,
                                    double& run) {
    for (std::size_t j = 0; j < c.jumps.size(); ++j) {
      const auto& [a, z] = c.jumps[j];
      const double length = std::hypot(z.x - a.x, z.y - a.y);
      if (length <= 0) continue;
      const double vx = (z.x - a.x) / length, vy = (z.y - a.y) / length;
      const double along = (end.p.x - a.x) * vx + (end.p.y - a.y) * vy;
      if (std::fabs((end.p.y - a.y) * vx - (end.p.x - a.x) * vy) > 1e-6 || along < -1e-6 || along > length + 1e-6)
        continue;
      const Point from = shifted(end);
      for (const Carried* more : curves) {
        if (more->empty()) continue;
        double walked = std::hypot(shifted(more->front()).x - from.x, shifted(more->front()).y - from.y);
        bool met = false;
        for (std::size_t k = 1; k < more->size() && walked < 15.0 && !met; ++k) {
          const Point u = shifted((*more)[k - 1]), w = shifted((*more)[k]);
          const double wx = w.x - u.x, wy = w.y - u.y, chord = std::hypot(wx, wy), cross = wx * vy - wy * vx;
          if (chord > 1.0) break;
          for (const double sign : {1.0, -1.0}) {
            if (std::fabs(cross) < 1e-12) break;
            // The jump moved: through a + sign h n along v.
            const double dx = a.x - sign * h * vy - u.x, dy = a.y + sign * h * vx - u.y;
            const double t = (dx * vy - dy * vx) / cross, r = (dx * wy - dy * wx) / cross;
            if (t < 0 || t > 1) continue;
            const double beyond = r < 0 ? -r : r - length;
            if (beyond >= 15.0) continue;
            run = std::max(run, walked + t * chord + kTolerance);
            if (beyond > 0) {
              const std::size_t side = r < 0 ? 0 : 1;
              jumpReach[j][side] = std::max(jumpReach[j][side], beyond + kTolerance);
            }
            met = true;
            break;
          }
          walked += chord;
        }
      }
    }
  };
  for (std::size_t i = 0; i < c.curves.size(); ++i) {
    const std::vector<Construction::Sample>& curve = c.curves[i];
    for (std::size_t k = 1; k < curve.size(); ++k)
      set.add({shifted(curve[k - 1]), shifted(curve[k]), curve[k - 1].x, curve[k].x});
    // How far the tangents run on: to the crossing with the neighbour's, up
    // to |h| where the neighbour turns a right angle or has a gap or jump.
    const auto reach = [&](const Construction::Sample& end, const Construction::Sample* other) {
      if (other == nullptr || std::hypot(other->p.x - end.p.x, other->p.y - end.p.y) > 1e-6) return std::fabs(h);
      const double turn = std::fabs(std::remainder(other->direction - end.direction, 2 * pi));
      return std::fabs(h) * std::min(1.0, std::tan(turn / 2)) + kTolerance;
    };
    // Beside a neighbour at the same base position (a joint or a jump),
    // on to where the two tangents moved cross (past a jump narrower than
    // |h|, which the moved line leaves out): up to 15 m on, and however far
    // that is where the crossing lies within twice the gap of its midpoint,
    // where the repair of the joint meets the two elements (beside a sharp
    // corner, turning by 144 degrees at the end of a near-step, the tangents
    // of a line 8.57 m off it cross 26 m on).
    const auto crossing = [&](const Construction::Sample& end, const Construction::Sample& next, double& on,
                              double& back) {
      if (std::fabs(next.x - end.x) > kSamePosition) return;
      const Point a = shifted(end), b = shifted(next);
      const double ux = std::cos(end.direction), uy = std::sin(end.direction);
      const double vx = std::cos(next.direction), vy = std::sin(next.direction);
      const double across = ux * vy - uy * vx;
      if (std::fabs(across) < 1e-9) return;
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double s = (dx * vy - dy * vx) / across, r = (dx * uy - dy * ux) / across;
      const double gap = std::hypot(dx, dy);
      const bool repaired = std::hypot(a.x + s * ux - (a.x + b.x) / 2, a.y + s * uy - (a.y + b.y) / 2) <= 2 * gap;
      if (s > 0 && (s < 15.0 || repaired)) on = std::max(on, s + kTolerance);
      if (r < 0 && (r > -15.0 || repaired)) back = std::max(back, -r + kTolerance);
    };
    // A curve carried on along its base element's curve past the element's
    // end (the last three of a list) starts at that end: up to it the
    // stretch runs on by its laws or at its end widths over the element
    // (the first two of the list), which are followed as far and joined to
    // it there (beyond the element's end they run over the base line,
    // whose curvature may jump there and turn a widened stretch's normal).
    const auto followWithin = [&](std::initializer_list<const Carried*> curves, const Carried* chosen, double from) {
      if (std::find(curves.begin(), curves.end(), chosen) - curves.begin() < 2 || chosen->empty()) return;
      const double reach = std::fabs(chosen->front().x - from);
      for (auto within = curves.begin(); within != curves.begin() + 2; ++within) {
        const Carried& more = **within;
        std::size_t m = 1;
        for (; m < more.size() && std::fabs(more[m].x - from) <= reach; ++m)
          set.add({shifted(more[m - 1]), shifted(more[m]), more[m - 1].x, more[m].x});
        if (m - 1 < more.size())
          set.add({shifted(more[m - 1]), shifted(chosen->front()), more[m - 1].x, chosen->front().x});
      }
    };
    // Beside a neighbour at the same base position, on to where the
    // tangent moved crosses the neighbour carried on past its end (by its
    // laws, at its end widths, or along its base element's curve), moved:
    // the joint carries both elements on along their own curves until they
    // meet, within twice their gap of its midpoint. The neighbour carried
    // on is followed as far.
    const auto meetCarried = [&](const Construction::Sample& end, double forward, const Construction::Sample& next,
                                 std::initializer_list<const Carried*> curves, double& run) {
      if (std::fabs(next.x - end.x) > kSamePosition) return;
      const Point a = shifted(end), o = shifted(next);
      const Point middle{(a.x + o.x) / 2, (a.y + o.y) / 2};
      const double gap = std::hypot(o.x - a.x, o.y - a.y);
      const double ux = forward * std::cos(end.direction), uy = forward * std::sin(end.direction);
      for (const Carried* more : curves) {
        for (std::size_t k = 1; k < more->size(); ++k) {
          const Point u = shifted((*more)[k - 1]), v = shifted((*more)[k]);
          const double wx = v.x - u.x, wy = v.y - u.y, across = ux * wy - uy * wx;
          if (std::hypot(wx, wy) > 1.0) break;
          if (std::fabs(across) < 1e-12) continue;
          const double dx = u.x - a.x, dy = u.y - a.y;
          const double s = (dx * wy - dy * wx) / across, r = (dx * uy - dy * ux) / across;
          if (r < 0 || r > 1 || s <= 0 || s >= 15.0) continue;
          if (std::hypot(a.x + s * ux - middle.x, a.y + s * uy - middle.y) > 2 * gap) continue;
          run = std::max(run, s + kTolerance);
          for (std::size_t m = 1; m <= k; ++m)
            set.add({shifted((*more)[m - 1]), shifted((*more)[m]), (*more)[m - 1].x, (*more)[m].x});
          followWithin(curves, more, next.x);
          break;
        }
      }
    };
    // Beside a neighbour at the same base position, both carried on past
    // their ends (each by its laws, at its end widths, or along its base
    // element's curve), moved, to where the two cross: the joint carries
    // both elements on along their own curves until they meet, within twice
    // their gap of its midpoint. Each is followed as far.
    const auto meetEachOther = [&](const Construction::Sample& end, const Construction::Sample& next,
                                   std::initializer_list<const Carried*> ours,
                                   std::initializer_list<const Carried*> theirs) {
      if (std::fabs(next.x - end.x) > kSamePosition) return;
      const Point a = shifted(end), o = shifted(next);
      const Point middle{(a.x + o.x) / 2, (a.y + o.y) / 2};
      const double gap = std::hypot(o.x - a.x, o.y - a.y);
      if (gap <= kTolerance) return;
      // The chords of a curve carried on, moved, that pass within twice the
      // gap of its midpoint (by the index of their end), over up to 15 m.
      const auto nearMiddle = [&](const Carried& more, const Point& from) {
        std::vector<std::size_t> chords;
        if (more.empty()) return chords;
        double walked = std::hypot(shifted(more.front()).x - from.x, shifted(more.front()).y - from.y);
        for (std::size_t k = 1; k < more.size() && walked < 15.0; ++k) {
          const Point u = shifted(more[k - 1]), v = shifted(more[k]);
          const double chord = std::hypot(v.x - u.x, v.y - u.y);
          if (chord > 1.0) break;
          if (std::min(std::hypot(u.x - middle.x, u.y - middle.y), std::hypot(v.x - middle.x, v.y - middle.y)) <=
              2 * gap + chord)
            chords.push_back(k);
          walked += chord;
        }
        return chords;
      };
      const auto follow = [&](const Carried& more, std::size_t to) {
        for (std::size_t m = 1; m <= to; ++m)
          set.add({shifted(more[m - 1]), shifted(more[m]), more[m - 1].x, more[m].x});
      };
      for (const Carried* mine : ours)
        for (const Carried* other : theirs) {
          const std::vector<std::size_t> these = nearMiddle(*mine, a), those = nearMiddle(*other, o);
          bool met = false;
          for (std::size_t ka : these) {
            const Point u = shifted((*mine)[ka - 1]), v = shifted((*mine)[ka]);
            for (std::size_t kb : those) {
              const Point p = shifted((*other)[kb - 1]), q = shifted((*other)[kb]);
              const double ux = v.x - u.x, uy = v.y - u.y, wx = q.x - p.x, wy = q.y - p.y;
              const double across = ux * wy - uy * wx;
              if (std::fabs(across) < 1e-12) continue;
              const double dx = p.x - u.x, dy = p.y - u.y;
              const double s = (dx * wy - dy * wx) / across, r = (dx * uy - dy * ux) / across;
              if (s < 0 || s > 1 || r < 0 || r > 1) continue;
              if (std::hypot(u.x + s * ux - middle.x, u.y + s * uy - middle.y) > 2 * gap) continue;
              follow(*mine, ka);
              follow(*other, kb);
              followWithin(ours, mine, end.x);
              followWithin(theirs, other, next.x);
              met = true;
              break;
            }
            if (met) break;
          }
        }
    };
    const Construction::Sample& first = curve.front();
    const Construction::Sample& last = curve.back();
    double back = reach(first, i > 0 ? &c.curves[i - 1].back() : nullptr);
    double on = reach(last, i + 1 < c.curves.size() ? &c.curves[i + 1].front() : nullptr);
    double unused = 0;
    if (i > 0) crossing(c.curves[i - 1].back(), first, unused, back);
    if (i + 1 < c.curves.size()) crossing(last, c.curves[i + 1].front(), on, unused);
    meetJumps(first, -1, back);
    meetJumps(last, 1, on);
    meetJumpsCarried(first, {&c.onward[i].first, &c.held[i].first, &c.carried[i][0], &c.carried[i][2], &c.carried[i][4]},
                     back);
    meetJumpsCarried(last, {&c.onward[i].second, &c.held[i].second, &c.carried[i][1], &c.carried[i][3], &c.carried[i][5]},
                     on);
    // (The tangents alone run on to the neighbours carried on.)
    double tangentBack = back, tangentOn = on;
    if (i > 0)
      meetCarried(first, -1, c.curves[i - 1].back(),
                  {&c.onward[i - 1].second, &c.held[i - 1].second, &c.carried[i - 1][1], &c.carried[i - 1][3],
                   &c.carried[i - 1][5]},
                  tangentBack);
    if (i + 1 < c.curves.size())
      meetCarried(last, 1, c.curves[i + 1].front(),
                  {&c.onward[i + 1].first, &c.held[i + 1].first, &c.carried[i + 1][0], &c.carried[i + 1][2],
                   &c.carried[i + 1][4]},
                  tangentOn);
    if (i + 1 < c.curves.size())
      meetEachOther(last, c.curves[i + 1].front(),
                    {&c.onward[i].second, &c.held[i].second, &c.carried[i][1], &c.carried[i][3], &c.carried[i][5]},
                    {&c.onward[i + 1].first, &c.held[i + 1].first, &c.carried[i + 1][0], &c.carried[i + 1][2],
                     &c.carried[i + 1][4]});
    const Point a = shifted(first), b = shifted(last);
    set.add({a, {a.x - tangentBack * std::cos(first.direction), a.y - tangentBack * std::sin(first.direction)},
             first.x, first.x});
    // The same along the stretch carried on by its laws, or at its end
    // widths, as far.
    for (const auto& [more, limit] : {std::pair{&c.onward[i].first, back}, std::pair{&c.onward[i].second, on},
                                      std::pair{&c.held[i].first, back}, std::pair{&c.held[i].second, on},
                                      std::pair{&c.carried[i][0], back}, std::pair{&c.carried[i][1], on},
                                      std::pair{&c.carried[i][2], back}, std::pair{&c.carried[i][3], on},
                                      std::pair{&c.carried[i][4], back}, std::pair{&c.carried[i][5], on}}) {
      // (What is carried on along the base element starts at its end: as
      // far along as that from the stretch's end.)
      const bool carried = more >= &c.carried[i].front() && more <= &c.carried[i].back();
      const bool backwards = more == &c.carried[i][0] || more == &c.carried[i][2] || more == &c.carried[i][4];
      const Point from = shifted(backwards ? first : last);
      double along = carried && !more->empty()
                         ? std::hypot(shifted(more->front()).x - from.x, shifted(more->front()).y - from.y)
                         : 0.0;
      for (std::size_t k = 1; k < more->size() && along <= limit; ++k) {
        const Point u = shifted((*more)[k - 1]), v = shifted((*more)[k]);
        if (std::hypot(v.x - u.x, v.y - u.y) > 1.0) break;
        set.add({u, v, (*more)[k - 1].x, (*more)[k].x});
        along += std::hypot(v.x - u.x, v.y - u.y);
      }
    }
    set.add({b, {b.x + tangentOn * std::cos(last.direction), b.y + tangentOn * std::sin(last.direction)}, last.x,
             last.x});
  }
  for (std::size_t j = 0; j < c.jumps.size(); ++j) {
    const auto& [a, z] = c.jumps[j];
    const double across = std::atan2(z.y - a.y, z.x - a.x);
    const double ax = jumpReach[j][0] * std::cos(across), ay = jumpReach[j][0] * std::sin(across);
    const double zx = jumpReach[j][1] * std::cos(across), zy = jumpReach[j][1] * std::sin(across);
    for (const double sign : {1.0, -1.0}) {
      const double dx = -sign * h * std::sin(across), dy = sign * h * std::cos(across);
      set.add({{a.x + dx - ax, a.y + dy - ay}, {z.x + dx + zx, z.y + dy + zy}});
    }
    // Round its ends: the half circles of radius |h| about them on the
    // side of h, from along the base one way to the other (a jump runs from
    // its lower width to its higher: along the base's normal).
    const double towardsH = h > 0 ? across : across + pi;
    for (const Point& e : {a, z}) {
      Point previous{};
      for (int k = 0; k <= 90; ++k) {
        const double theta = towardsH - pi / 2 + pi * k / 90;
        const Point p{e.x + std::fabs(h) * std::cos(theta), e.y + std::fabs(h) * std::sin(theta)};
        if (k > 0) set.add({previous, p});
        previous = p;
      }
    }
  }
  return set;
}

// A line of the library as points along each of its elements.
struct Sampled {
  SegmentSet set;  // its chords, with the lengths along their element (in xa, xb)
  std::vector<std::pair<Point, std::pair<int, double>>> points;  // with element and length within it
  std::vector<double> lengths;
};

Sampled sample(int32_t line) {
  const qx::KernelTables& k = qx::areas().kernel;
  Sampled s;
  for (int32_t e = 1; e <= k.lines.elementCount(line); ++e) {
    const double length = k.elements.length(e, line);
    s.lengths.push_back(length);
    if (!(length > 0)) continue;
    const int n = std::clamp(int(std::ceil(length / 0.1)), 400, 5000);
    Point previous{k.elements.startX(e, line), k.elements.startY(e, line)};
    s.points.push_back({previous, {e, 0.0}});
    for (int i = 1; i <= n; ++i) {
      Point p;
      double along = length * i / n, direction = 0;
      if (i == n) {
        p = {k.elements.endX(e, line), k.elements.endY(e, line)};
      } else {
        int32_t element = e, flag = 0;
        qx::LENXY2(line, element, along, p.x, p.y, direction, flag);
      }
      s.points.push_back({p, {e, along}});
      s.set.add({previous, p, length * (i - 1) / n, along, false, false, e});
      previous = p;
    }
  }
  return s;
}

// The distance from p to the library's line, `n` its nearest chord: where
// that lies beyond the tolerance, the element is walked a hundred times
// finer about each chord that may hold a nearer point of it, so that a
// chord cutting a sharp turn is no miss. (The line between two samples
// runs no farther from them than its length between them: a chord that
// cuts the tip of a cusp off, where the line turns back on itself past the
// centre of its base's curve, lies farther from a point at the tip than
// the chord of the line running back beside it, and a chord holds a nearer
// point only where it lies within the distance found and its own length.)
double distanceToLine(int32_t line, const Point& p, const SegmentSet& chords, const SegmentSet::Nearest& n) {
  if (n.segment == nullptr || n.distance <= kTolerance) return n.distance;
  const qx::KernelTables& k = qx::areas().kernel;
  double nearest = n.distance;
  const auto walk = [&](const SegmentSet::Segment& chord) {
    const double step = chord.xb - chord.xa, length = k.elements.length(chord.element, line);
    for (int i = 0; i <= 300; ++i) {
      const double along = std::clamp(chord.xa - step + 3 * step * i / 300, 0.0, length);
      int32_t element = chord.element, flag = 0;
      Point q;
      double direction = 0;
      qx::LENXY2(line, element, along, q.x, q.y, direction, flag);
      nearest = std::min(nearest, std::hypot(q.x - p.x, q.y - p.y));
    }
  };
  walk(*n.segment);
  double longest = 0;
  for (const SegmentSet::Segment& chord : chords.segments()) longest = std::max(longest, chord.xb - chord.xa);
  for (const auto& [distance, chord] : chords.within(p, n.distance + longest))
    if (nearest > kTolerance && chord != n.segment && distance < nearest + (chord->xb - chord->xa)) walk(*chord);
  return nearest;
}

std::string where(const Point& p) {
  std::ostringstream text;
  text.precision(10);
  text << "(" << p.x << ", " << p.y << ")";
  return text.str();
}

// The base positions the library's element e of a widening line was built over.
std::pair<double, double> elementRange(int32_t line, int32_t e, const BaseLine& base) {
  const qx::KernelTables& k = qx::areas().kernel;
  const int32_t be = k.elements.baseRange(e, line);
  if (be < 1 || std::size_t(be) >= base.starts.size()) return {0, base.total()};
  return {base.starts[std::size_t(be - 1)] + k.elements.widening3(e, line),
          base.starts[std::size_t(be)] - k.elements.widening4(e, line)};
}

// Holds a widening line of the library to its construction.
void checkLine(const Construction& c, const BaseLine& base, std::vector<Miss>& misses) {
  const int32_t line = lineIndex(c.name);
  const Sampled lib = sample(line);
  const qx::KernelTables& k = qx::areas().kernel;
  for (std::size_t e = 0; e < lib.lengths.size(); ++e)
    if (!(lib.lengths[e] > 0)) {
      const auto range = elementRange(line, int32_t(e + 1), base);
      misses.push_back({"element of no or negative length: " + c.tag(range.first, range.second, (range.first + range.second) / 2),
                        c.name + " element " + std::to_string(e + 1) + " of " + std::to_string(lib.lengths[e]) +
                            " m over base " + std::to_string(range.first) + " to " + std::to_string(range.second) +
                            "\n" + c.around(range.first, range.second)});
    }
  if (c.set.empty()) {
    if (k.lines.elementCount(line) != 0)
      misses.push_back({"a line where none belongs", c.name + " has " + std::to_string(k.lines.elementCount(line)) +
                                                         " elements"});
    return;
  }
  // Every point of the library's line on the construction.
  double worst = 0;
  std::size_t worstAt = 0;
  for (std::size_t i = 0; i < lib.points.size(); ++i) {
    const SegmentSet::Nearest n = c.set.nearest(lib.points[i].first, 0.05);
    const double d = n.segment ? n.distance : c.set.everywhere(lib.points[i].first).distance;
    if (d > worst) worst = d, worstAt = i;
  }
  if (worst > kTolerance) {
    const auto& [p, at] = lib.points[worstAt];
    const auto range = elementRange(line, at.first, base);
    const SegmentSet::Nearest n = c.set.everywhere(p);
    std::ostringstream detail;
    detail << c.name << " element " << at.first << " (base " << range.first << " to " << range.second << ") at "
           << at.second << " of " << lib.lengths[std::size_t(at.first - 1)] << " m: " << where(p) << " lies " << worst
           << " m off the construction (nearest at base " << n.segment->xa << ")\n"
           << c.around(range.first, range.second);
    misses.push_back({"a point off the line: " + c.tag(range.first, range.second, n.segment->xa), detail.str()});
  }
  // Every constructed point on the library's line.
  worst = 0;
  worstAt = 0;
  for (std::size_t i = 0; i < c.checks.size(); ++i) {
    SegmentSet::Nearest n = lib.set.nearest(c.checks[i].first, 0.05);
    if (n.segment == nullptr && !lib.set.empty()) n = lib.set.everywhere(c.checks[i].first);
    const double d = n.segment ? distanceToLine(line, c.checks[i].first, lib.set, n) : 1e300;
    if (d > worst) worst = d, worstAt = i;
  }
  if (worst > kTolerance) {
    const auto& [p, x] = c.checks[worstAt];
    std::ostringstream detail;
    detail << c.name << " misses the point at base " << x << " " << where(p) << " by " << worst << " m\n"
           << c.around(x - 0.5, x + 0.5);
    misses.push_back({"a point of the construction missed: " + c.tag(x - 0.5, x + 0.5, x), detail.str()});
  }
}

// Holds a line laid off a widening line, at `offset` in all from the
// construction of that widening line: every point of it on the
// construction moved by the offset, and its ends beside the construction's.
void checkLaidOff(const std::string& name, const Construction& root, double offset, std::vector<Miss>& misses,
                  bool rootMissed) {
  const int32_t line = lineIndex(name);
  const Sampled lib = sample(line);
  const std::string prefix =
      (rootMissed ? "laid off a line that misses, " : "laid off a line, ") + root.shape() + ": ";
  for (std::size_t e = 0; e < lib.lengths.size(); ++e)
    if (!(lib.lengths[e] > 0))
      misses.push_back({prefix + "element of no or negative length",
                        name + " element " + std::to_string(e + 1) + " of " + std::to_string(lib.lengths[e]) + " m"});
  if (root.set.empty()) return;
  const SegmentSet target = moved(root, offset);
  double worst = 0;
  std::string worstText;
  for (const auto& [p, at] : lib.points) {
    SegmentSet::Nearest n = target.nearest(p, 0.05);
    if (!n.segment) n = target.everywhere(p);
    if (n.distance > worst) {
      worst = n.distance;
      std::ostringstream text;
      text << name << " element " << at.first << " at " << at.second << ": " << where(p) << " lies " << n.distance
           << " m off " << root.name << " built and moved by " << offset << " (nearest at base " << n.segment->xa
           << ")";
      worstText = text.str();
    }
  }
  if (worst > kTolerance) misses.push_back({prefix + "a point off its distance", worstText});
  const qx::KernelTables& k = qx::areas().kernel;
  const int32_t n = k.lines.elementCount(line);
  if (n < 1) {
    misses.push_back({prefix + "no elements", name});
    return;
  }
  const Point start{root.start.x - offset * std::sin(root.startDirection), root.start.y + offset * std::cos(root.startDirection)};
  const Point end{root.end.x - offset * std::sin(root.endDirection), root.end.y + offset * std::cos(root.endDirection)};
  // (A line that starts or ends with a jump starts or ends across it; a
  // line of steps alone, all jumps, has no other start or end.)
  if (root.curves.empty()) return;
  const auto jumpAt = [&](const Point& p) {
    return std::any_of(root.jumps.begin(), root.jumps.end(), [&](const auto& j) {
      return std::hypot(j.first.x - p.x, j.first.y - p.y) < 1e-6 || std::hypot(j.second.x - p.x, j.second.y - p.y) < 1e-6;
    });
  };
  // (A line whose first or last piece is a step of stage 0 beyond a gap
  // starts or ends with the element across it, away from its stretches.)
  const auto stepBeyond = [&](bool before) {
    if (!root.used[0]) return false;
    const double first = root.curves.front().front().x, last = root.curves.back().back().x;
    return std::any_of(root.stages[0].begin(), root.stages[0].end(), [&](const Piece& p) {
      return p.b - p.a <= kSamePosition && std::fabs(p.law.w1 - p.law.w0) > kSamePosition &&
             (before ? p.a < first - kSamePosition : p.a > last + kSamePosition);
    });
  };
  // (A line whose first or last stretch starts or ends inside the widths
  // of a jump there, a step reaching past the stretch's width, starts or
  // ends with a step: beside an end of one of the steps there (the first
  // of them, or the last, in the order of the cards, which need not reach
  // farthest), moved either way along the base.)
  const auto offEnd = [&](const Point& p, const Point& moved, double x, double y) {
    double off = std::hypot(x - moved.x, y - moved.y);
    for (std::size_t j = 0; j < root.jumps.size(); ++j) {
      const auto& [j0, j1] = root.jumps[j];
      const double dx = j1.x - j0.x, dy = j1.y - j0.y, length = std::hypot(dx, dy);
      const double along = ((p.x - j0.x) * dx + (p.y - j0.y) * dy) / length;
      if (std::fabs((p.y - j0.y) * dx - (p.x - j0.x) * dy) / length > 1e-6 || along < 0 || along > length) continue;
      for (const Point& q : root.jumpStops[j])
        for (double h : {offset, -offset})
          off = std::min(off, std::hypot(x - (q.x - h * dy / length), y - (q.y + h * dx / length)));
    }
    return off;
  };
  const double a = jumpAt(root.start) || stepBeyond(true)
                       ? 0
                       : offEnd(root.start, start, k.elements.startX(1, line), k.elements.startY(1, line));
  const double b = jumpAt(root.end) || stepBeyond(false)
                       ? 0
                       : offEnd(root.end, end, k.elements.endX(n, line), k.elements.endY(n, line));
  if (a > kTolerance || b > kTolerance)
    misses.push_back({prefix + "its ends off", name + " starts " + std::to_string(a) + " m and ends " +
                                                   std::to_string(b) + " m off"});
}

// Crosses at random positions along the base line, square to it or
// skewed, against every line of the data set: the crossing the library
// gives (the coordinate list's) must be the crossing of the line's own
// points nearest the cross point, on the line where the cross meets it
// there at all; the line's points are those the checks above hold to the
// construction, sampled densely and the crossing settled between two of
// them. The length given must lead to the point given.
void checkCrossings(const std::vector<std::string>& names, const BaseLine& base, std::mt19937& random,
                    std::vector<Miss>& misses) {
  const qx::KernelTables& k = qx::areas().kernel;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  struct Line {
    std::string name;
    int32_t index;
    Sampled points;
  };
  std::vector<Line> lines;
  for (const std::string& name : names) {
    const int32_t index = lineIndex(name);
    if (index > 0 && k.lines.elementCount(index) > 0) lines.push_back({name, index, sample(index)});
  }
  constexpr int kCrosses = 8;
  for (int n = 0; n < kCrosses; ++n) {
    const double at = base.total() * unit(random);
    const double skew = unit(random) < 0.5 ? 0.0 : (unit(random) - 0.5) * 1.2;
    Point c;
    double t = 0;
    base.at(at, c, t);
    const double angle = t + std::numbers::pi / 2 + skew, ux = std::cos(angle), uy = std::sin(angle);
    const auto across = [&](const Point& p) { return (p.x - c.x) * uy - (p.y - c.y) * ux; };
    qx::runTables().cutLine = {c.x, c.y, angle};
    for (const Line& line : lines) {
      // The nearest crossing of the line's points, settled by halving
      // between the two samples it lies between.
      double nearest = 1e300;
      Point want;
      for (const SegmentSet::Segment& s : line.points.set.segments()) {
        const double ga = across(s.a), gb = across(s.b);
        if (ga * gb > 0.0 || ga == gb) continue;
        double lo = s.xa, hi = s.xb, glo = ga;
        Point p = ga == 0.0 ? s.a : s.b;
        for (int step = 0; step < 60 && hi - lo > 1e-11 && ga != 0.0 && gb != 0.0; ++step) {
          const double mid = 0.5 * (lo + hi);
          int32_t element = s.element, flag = 0;
          double direction = 0;
          qx::LENXY2(line.index, element, mid, p.x, p.y, direction, flag);
          const double g = across(p);
          if ((g > 0.0) == (glo > 0.0)) lo = mid, glo = g;
          else hi = mid;
        }
        // A change of side that closes on no point of the cross is a jump
        // of the line (a step of its width left open), not a crossing.
        if (std::fabs(across(p)) > 1e-6) continue;
        const double d = std::hypot(p.x - c.x, p.y - c.y);
        if (d < nearest) nearest = d, want = p;
      }
      if (nearest == 1e300) continue;  // the cross meets the line on no point of it
      int32_t element = 0, flag = -2;
      double length = 0, direction = 0;
      Point got;
      qx::point(line.index, element, qx::kCutLineCross, length, got.x, got.y, direction, flag);
      Point there;
      int32_t atElement = 0, atFlag = 0;
      double atDirection = 0;
      if (flag == 0) qx::LENXY(line.index, atElement, length, there.x, there.y, atDirection, atFlag);
      double total = 0;
      for (const double l : line.points.lengths) total += l;
      const bool onLine = flag == 0 && length >= -1e-6 && length <= total + 1e-6;
      const double off = flag == 0 ? std::hypot(got.x - want.x, got.y - want.y) : 1e300;
      const double gotDistance = flag == 0 ? std::hypot(got.x - c.x, got.y - c.y) : 1e300;
      const double lengthMiss = flag == 0 ? std::hypot(there.x - got.x, there.y - got.y) : 1e300;
      // Of two crossings equally near the cross point either is right. One
      // nearer than any the samples show, on the cross and at the line's
      // own point at its length, is a crossing the samples pass over (two
      // crossings round a cusp between two samples show no change of side).
      if (onLine && off <= kTolerance && lengthMiss <= kTolerance) continue;
      if (onLine && gotDistance - nearest <= 1e-6 && std::fabs(across(got)) <= 1e-6 && lengthMiss <= kTolerance)
        continue;
      std::ostringstream detail;
      detail.precision(10);
      detail << "cross at base " << at << " skew " << skew << " through " << where(c) << " direction " << angle
             << ": " << line.name << " crossed at " << (flag == 0 ? where(got) : std::string("none"))
             << " length " << length << " (" << gotDistance << " from the cross point), its point at that length "
             << where(there) << "; the nearest crossing of its points " << where(want) << " (" << nearest
             << " from the cross point)";
      misses.push_back({flag != 0 ? "a cross that meets a line finds no crossing"
                        : !onLine ? "a cross that meets a line crosses its extension"
                        : off > kTolerance && lengthMiss <= kTolerance ? "a cross meets a line at a crossing not the nearest"
                                                                       : "a crossing's length leads elsewhere",
                        detail.str()});
    }
  }
}

// The crosses the generator draws for a seed.
std::mt19937 crossesOfSeed(uint32_t seed) { return std::mt19937(seed * 40503u + 11u); }

// A kept data set of the generated ones, read: its lines crossed by the
// crosses drawn for its seed, each at the crossing nearest the cross point.
// The first name is the base line's.
void expectTheCrossingsOfSeed(uint32_t seed, const std::vector<std::string>& names) {
  std::mt19937 crossRandom = crossesOfSeed(seed);
  std::vector<Miss> misses;
  checkCrossings(names, baseLine(names.front()), crossRandom, misses);
  for (const Miss& m : misses) ADD_FAILURE() << "[" << m.kind << "] " << m.detail;
}

int seedCount() {
  const char* v = std::getenv("QX_GENERATED_SEEDS");
  return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : 300;
}

// Chains with lines of two layers and a third line, unless
// QX_GENERATED_LAYERS is 0.
bool layeredChains() {
  const char* v = std::getenv("QX_GENERATED_LAYERS");
  return v == nullptr || std::string(v) != "0";
}

int firstSeed() {
  const char* v = std::getenv("QX_GENERATED_SEEDS_FROM");
  return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : 1;
}

TEST_F(GeneratedWidenings, EveryLineLiesAtItsWidthOrTheDataSetIsRefused) {
  const int seeds = seedCount();
  std::map<std::string, int> counts;
  std::ofstream report;
  if (const char* file = std::getenv("QX_GENERATED_REPORT")) report.open(file);
  int taken = 0, refused = 0, lines = 0, baseRefused = 0, crosses = 0, refusedPast = 0, heldPast = 0;
  for (int seed = firstSeed(); seed < firstSeed() + seeds; ++seed) {
    std::mt19937 random(uint32_t(seed) * 2654435761u);
    widegen::BaseLineGenerator baseGenerator(random, 60);
    std::mt19937 loops(uint32_t(seed) * 2246822519u + 7u);
    if (const char* asked = std::getenv("QX_GENERATED_LOOPS"); asked == nullptr || std::string(asked) != "0")
      baseGenerator.drawLoops(loops);
    const bool ip = baseGenerator.chance(0.3);
    const std::string baseName = ip ? "IP" : "BA";
    std::vector<std::string> cards = {"CONT QUIMBLEX", "TITL     1GENERATED WIDENINGS"};
    const double x = baseGenerator.uniform(-1000, 1000), y = baseGenerator.uniform(-1000, 1000);
    const double t = baseGenerator.uniform(-3.1, 3.1);
    const std::vector<std::string> baseCards =
        ip ? baseGenerator.ipLine(baseName, x, y, t) : baseGenerator.line(baseName, x, y, t, int(baseGenerator.integer(1, 5)));
    cards.insert(cards.end(), baseCards.begin(), baseCards.end());
    cards.push_back("END");
    // A base line the library refuses is no widening's business.
    if (read(cards) != 0) {
      ++baseRefused;
      continue;
    }
    const BaseLine first = baseLine(baseName);
    ASSERT_GT(first.codes.size(), 0u) << "seed " << seed;
    const double widest = std::min(12.0, 0.4 * tightestRadius(first.index));
    std::vector<double> lengths;
    for (std::size_t e = 1; e < first.starts.size(); ++e) lengths.push_back(first.starts[e] - first.starts[e - 1]);

    // The widening lines, and now and then a chain laid off one of them.
    widegen::WideningGenerator generator(random, widest);
    std::vector<widegen::WideningLine> widenings;
    const int count = int(generator.integer(1, 3));
    for (int k = 0; k < count; ++k) {
      const std::string name = "W" + std::to_string(k + 1);
      widenings.push_back(generator.chance(0.7) ? generator.bySections(name, baseName, lengths)
                                                : generator.byChangePoints(name, baseName, lengths));
    }
    std::vector<widegen::WideningLine> chain;
    const widegen::WideningLine& rootLine = widenings[std::size_t(generator.integer(0, count - 1))];
    // (A line of stage 2 alone, or of sections of no length that change no
    // width, has no element: no line can be laid off it.)
    // The chain runs to three lines, each at one width or of two layers of
    // constant widths; the layers and the third line come from a generator
    // of their own, so that a chain without them is the chain its seed
    // gave before.
    if (generator.chance(0.4) && !laysNothing(rootLine, first)) {
      std::mt19937 layersRandom(uint32_t(seed) * 3266489917u + 11u);
      widegen::WideningGenerator layers(layersRandom, widest);
      const bool drawLayers = layeredChains();
      const auto next = [&](const std::string& name, const std::string& base) {
        return drawLayers && layers.chance(0.35) ? layers.layersOff(name, base) : generator.laidOff(name, base);
      };
      const std::string root = rootLine.name;
      chain.push_back(next("V" + root.substr(1), root));
      if (generator.chance(0.4)) {
        chain.push_back(next("U" + root.substr(1), chain.back().name));
        if (drawLayers && layers.chance(0.4)) chain.push_back(next("T" + root.substr(1), chain.back().name));
      }
    }
    // Widths past the centre, drawn from a stream of their own (a seed
    // that draws none is the data set it was): now and then the first line
    // of the chain changes its width along a section of any law (refused
    // with the box of such a width); or a line W9 at one width over the
    // whole base line, from 0 to past the tightest radius on either side,
    // with now and then V9 laid off it at one width, their sum past the
    // centre or not; or W9 over one arc at exactly its radius on its inner
    // side (refused with the box that names W9 and its section).
    std::mt19937 pastRandom(uint32_t(seed) * 3266489917u + 13u);
    widegen::Draw past(pastRandom);
    const double tightest = tightestRadius(first.index);
    std::string expectedBox;  // the box a data set drawn so must be refused with
    std::optional<widegen::WideningLine> besideWide;
    if (!chain.empty() && past.chance(0.15)) {
      widegen::WideningLine& v = chain.front();
      static const int kLaws[] = {1, 4, -4, 7};
      const double change = (past.chance(0.5) ? -1 : 1) * widegen::fitted(past.uniform(0.01, 3), 2);
      v.sections.clear();
      v.points.clear();
      if (past.chance(0.5)) {
        v.byPoints = false;
        v.sections.push_back({0, 0, v.offset, v.offset + change, 0, 0, kLaws[past.integer(0, 3)],
                              int(past.integer(0, 1))});
      } else {
        v.byPoints = true;
        v.points.push_back({1, 0, 0.0, v.offset, 0});
        v.points.push_back({1, 1, 0.0, v.offset + change, kLaws[past.integer(0, 3)]});
      }
      v.shapes.push_back("a width that changes along a line laid off a line");
      expectedBox = "従属ラインからの拡幅ラインの拡幅量は始点と終点で同じでなければなりません。";
    } else if (tightest < 1e29 && past.chance(0.3)) {
      widegen::WideningLine w9{"W9", baseName};
      const double w = widegen::fitted((past.chance(0.5) ? -1 : 1) * past.uniform(0, 1.6) * tightest, 2);
      static const int kLaws[] = {1, 0, 4, -4, 7};
      w9.sections.push_back({1, int(first.codes.size()), w, w, 0, 0, kLaws[past.integer(0, 4)], 0});
      w9.shapes.push_back(std::fabs(w) > tightest ? "one width past the tightest radius" : "one width");
      widenings.push_back(w9);
      // A line laid off it where it keeps within the radius (its own normal
      // the base's), at a distance that may take it past the centre.
      if (std::fabs(w) < tightest && past.chance(0.5)) {
        besideWide = widegen::WideningLine{"V9", "W9"};
        besideWide->laidOff = true;
        besideWide->offset = widegen::fitted((past.chance(0.5) ? -1 : 1) * past.uniform(0, 1.6) * tightest, 2);
        besideWide->sections.push_back({0, 0, besideWide->offset, besideWide->offset, 0, 0, 1, 0});
        besideWide->shapes.push_back(std::fabs(w + besideWide->offset) > tightest ? "a sum past the tightest radius"
                                                                                  : "a sum within it");
      }
    } else if (past.chance(0.1)) {
      const qx::KernelTables& k = qx::areas().kernel;
      for (int32_t e = 1; e <= k.lines.elementCount(first.index); ++e) {
        if (k.elements.code(e, first.index) / 10 != 2) continue;
        widegen::WideningLine w9{"W9", baseName};
        const double R = k.elements.frameRadius(e, first.index);
        w9.sections.push_back({e, e, R, R, 0, 0, 1, 0});
        w9.shapes.push_back("one width as wide as an arc's radius");
        widenings.push_back(w9);
        expectedBox = "ライン W9   の変化区間  1 の拡幅量が円曲線の半径と同じです。";
        break;
      }
    }
    if (besideWide) chain.push_back(*besideWide);

    cards.pop_back();
    for (const auto* group : {&widenings, &chain})
      for (const widegen::WideningLine& w : *group) {
        const std::vector<std::string> more = w.cards();
        cards.insert(cards.end(), more.begin(), more.end());
      }
    cards.push_back("END");

    // The construction of each line, and whether the data set must be refused.
    std::vector<Construction> built;
    bool mustRefuse = false;
    std::string refusal;
    std::vector<std::string> mayRefuse;  // the lines that may be refused for their order
    bool rootBuildsNothing = false;      // the line the chain is laid off lost its sections
    for (const widegen::WideningLine& w : widenings) {
      Construction c;
      c.name = w.name;
      collectPieces(w, first, c);
      if (dropStagesPastTheBase(w, first, c) && !chain.empty() && w.name == rootLine.name) rootBuildsNothing = true;
      if (c.refused) mustRefuse = true, refusal += w.name + ": " + c.refusal + "\n";
      if (!c.mayRefuse.empty()) mayRefuse.push_back(w.name);
      built.push_back(std::move(c));
    }

    std::vector<Miss> misses;
    if (const auto [turn, joint] = sharpestCorner(first); std::fabs(turn) > kCorner)
      misses.push_back({"a base line turning a corner", baseName + " turns " + std::to_string(turn) +
                                                            " rad at the end of element " + std::to_string(joint)});
    const int32_t result = read(cards);
    const std::string box = boxes_.shown().empty() ? "" : boxes_.shown().back().utf8();
    if (!expectedBox.empty() && !mustRefuse && !rootBuildsNothing) {
      ++refused;
      ++refusedPast;
      if (result == 0 || box != expectedBox)
        misses.push_back({"not refused with its box: " + expectedBox,
                          "READFILE " + std::to_string(result) + (box.empty() ? "" : ", box: " + box)});
    } else if (!expectedBox.empty()) {
      ++refused;
      if (result == 0) misses.push_back({"not refused: " + expectedBox, "READFILE 0"});
    } else if (mustRefuse) {
      ++refused;
      const bool named = std::any_of(widenings.begin(), widenings.end(), [&](const widegen::WideningLine& w) {
        return box.find("ライン " + w.name) != std::string::npos;
      });
      if (result == 0 || !named) {
        const bool shifts = refusal.find("shift lengths") != std::string::npos;
        const bool back = refusal.find("change point") != std::string::npos;
        const std::string kind = result != 0 ? "refused, but not for its overlap: " + box
                                 : shifts ? "not refused: overlapping shift lengths"
                                 : back   ? "not refused: change points going back"
                                          : "not refused: overlapping sections";
        misses.push_back({kind, refusal + "READFILE " + std::to_string(result) + (box.empty() ? "" : ", box: " + box)});
      }
    } else if (rootBuildsNothing) {
      // A line laid off a line without elements is refused with the box of
      // a base line that has none.
      ++refused;
      if (result == 0 || box != "GSETで設定したラインは基準ラインにできません。")
        misses.push_back({"not refused: a line laid off a line without elements",
                          "READFILE " + std::to_string(result) + (box.empty() ? "" : ", box: " + box)});
    } else if (result != 0) {
      const bool forItsOrder =
          box.find("より起点側にあります。") != std::string::npos &&
          std::any_of(mayRefuse.begin(), mayRefuse.end(),
                      [&](const std::string& name) { return box.find("ライン " + name) != std::string::npos; });
      if (forItsOrder) ++refused;
      else misses.push_back({"a sound data set refused: " + box, "READFILE " + std::to_string(result)});
    } else {
      ++taken;
      const BaseLine base = baseLine(baseName);
      const double curvature = 1 / tightestRadius(base.index);
      std::map<std::string, const Construction*> byName;
      for (Construction& c : built) {
        construct(base, c, curvature);
        const std::size_t before = misses.size();
        checkLine(c, base, misses);
        byName[c.name] = &c;
        ++lines;
        c.missed = misses.size() != before;
      }
      for (const widegen::WideningLine& w : widenings)
        if (w.name == "W9" && w.shapes.back() == "one width past the tightest radius") ++heldPast;
      if (besideWide && besideWide->shapes.back() == "a sum past the tightest radius") ++heldPast;
      double offset = 0;
      for (const widegen::WideningLine& w : chain) {
        if (w.name == "V9") {
          checkLaidOff(w.name, *byName["W9"], w.offset, misses, byName["W9"]->missed);
          ++lines;
          continue;
        }
        offset += w.offset;
        std::string root = w.base;
        while (!byName.count(root)) root = "W" + root.substr(1);
        checkLaidOff(w.name, *byName[root], offset, misses, byName[root]->missed);
        ++lines;
      }
      std::vector<std::string> names = {baseName};
      for (const auto* group : {&widenings, &chain})
        for (const widegen::WideningLine& w : *group) names.push_back(w.name);
      std::mt19937 crossRandom = crossesOfSeed(uint32_t(seed));
      checkCrossings(names, base, crossRandom, misses);
      crosses += 8 * int(names.size());
    }
    if (misses.empty()) continue;
    std::ostringstream failure;
    failure << "seed " << seed << "\n";
    for (const Miss& m : misses) {
      failure << "[" << m.kind << "] " << m.detail << "\n";
      ++counts[m.kind];
    }
    failure << text(cards);
    ADD_FAILURE() << failure.str();
    if (report.is_open()) report << failure.str() << "\n";
  }
  std::ostringstream summary;
  summary << seeds << " seeds: " << taken << " data sets read, " << lines << " lines held, " << refused
          << " to be refused (" << refusedPast << " with the box of a width that changes along a line laid off a "
          << "line or of a width as wide as an arc's radius), " << baseRefused << " base lines refused, " << heldPast
          << " lines held at one width past the tightest radius or laid off one within it past it, " << crosses
          << " crossings of a cross with a line tried\n";
  for (const auto& [kind, n] : counts) summary << "  " << n << "  " << kind << "\n";
  std::cout << summary.str();
  if (report.is_open()) report << summary.str();
  EXPECT_GT(taken, seeds / 2);
}

void GeneratedWidenings::checkDataSet(const std::vector<std::string>& cards) {
  const auto trimmed = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  // Widths are to the left in mathematical axes (TITL flag 1), to the
  // right in survey axes.
  double side = -1;
  std::vector<widegen::WideningLine> lines;
  for (const std::string& card : cards) {
    const std::string padded = card + std::string(80, ' ');
    if (card.rfind("TITL ", 0) == 0) {
      int32_t flag = 0;
      qx::fixcol::Reader(padded.substr(5), "(I5)") >> flag;
      side = flag == 1 ? 1 : -1;
    } else if (card.rfind("LIND ", 0) == 0) {
      lines.push_back({});
      lines.back().name = trimmed(padded.substr(5, 5));
    } else if (card.rfind("LIND1", 0) == 0 && !lines.empty()) {
      std::string name;
      widegen::Section s;
      qx::fixcol::Reader(padded.substr(5), "(A5,I2,1X,I2,4F10.0,2I5)") >> name >> s.first >> s.last >> s.w0 >> s.w1 >>
          s.s1 >> s.s2 >> s.kind >> s.stage;
      s.w0 *= side, s.w1 *= side;
      lines.back().base = trimmed(name);
      lines.back().sections.push_back(s);
    } else if (card.rfind("LIND2", 0) == 0 && !lines.empty()) {
      std::string name;
      widegen::ChangePoint p;
      qx::fixcol::Reader(padded.substr(5), "(A5,I2,7X,I1,2F10.0,I5)") >> name >> p.element >> p.end >> p.distance >>
          p.width >> p.kind;
      p.width *= side;
      lines.back().base = trimmed(name);
      lines.back().byPoints = true;
      lines.back().points.push_back(p);
    }
  }
  ASSERT_EQ(read(cards), 0);
  std::vector<Miss> misses;
  // The constructions of the lines over the base line, and for each line
  // laid off a line the one at the foot of its chain and its offset from it.
  std::map<std::string, Construction> built;
  std::map<std::string, std::pair<std::string, double>> laidOff;
  for (const widegen::WideningLine& w : lines) {
    const bool offALine = std::any_of(lines.begin(), lines.end(), [&](const auto& o) { return o.name == w.base; });
    if (offALine) {
      // One width, or two layers of one width each: their sum.
      double own = 0;
      if (w.byPoints) {
        own = w.points.front().width;
      } else {
        std::array<bool, 3> stageSeen{};
        for (const widegen::Section& s : w.sections)
          if (s.stage >= 0 && s.stage <= 2 && !stageSeen[std::size_t(s.stage)])
            stageSeen[std::size_t(s.stage)] = true, own += s.w0;
      }
      const auto [root, below] = laidOff.count(w.base) ? laidOff.at(w.base) : std::pair{w.base, 0.0};
      laidOff[w.name] = {root, below + own};
      if (!built.count(root)) continue;
      const std::size_t before = misses.size();
      checkLaidOff(w.name, built.at(root), below + own, misses, built.at(root).missed);
      std::cout << w.name << (misses.size() == before ? " lies at its distance\n" : " misses\n");
      continue;
    }
    if (w.base.empty()) continue;
    for (widegen::Section& s : const_cast<widegen::WideningLine&>(w).sections) {
      const int32_t m = int32_t(baseLine(w.base).codes.size());
      if (s.first == 0 && s.last == 0) s.first = 1, s.last = m;
      else if (s.first == 0) s.first = s.last;
      else if (s.last == 0) s.last = s.first;
    }
    const BaseLine base = baseLine(w.base);
    Construction& c = built[w.name];
    c.name = w.name;
    collectPieces(w, base, c);
    construct(base, c, 1 / tightestRadius(base.index));
    const std::size_t before = misses.size();
    checkLine(c, base, misses);
    c.missed = misses.size() != before;
    std::cout << w.name << (misses.size() == before ? " lies at its width\n" : " misses\n");
  }
  for (const Miss& m : misses) ADD_FAILURE() << "[" << m.kind << "] " << m.detail;
}

// Seed 1024 of the generated data sets: V1 lies 6 m off W1, whose quartic
// change from 5.58 m to 0.3 m over 8 m turns it round a cusp, so that V1
// curls round a small loop near the end of its first element. A cross
// square to the base 7.9 m along meets that loop 6.26 m from its point,
// and the element again 6.59 m from it: the nearer crossing was passed
// over between two points of the element (so also U1, 2.94 m off V1).
TEST_F(GeneratedWidenings, CrossesMeetTheLoopRoundACusp) {
  const std::vector<std::string> cards = {
      "CONT QUIMBLEX",
      "TITL     1GENERATED WIDENINGS",
      "LINI BA   -400.3169      595.8219       1.578225",
      "LINI1                                                                 25.3",
      "LINI1                                                                 21.788",
      "LIND W1",
      "LIND1BA    1  15.58      .3        0.        17.2566       4    1",
      "LIND W2",
      "LIND1BA    1  2-3.5      -.3       11.2309   .5932        -4    1",
      "LIND1BA    1  1-2.583    2.252     0.        25.3         -4    2",
      "LIND V1",
      "LIND1W1    0  06.        6.        0.        0.            1",
      "LIND U1",
      "LIND2V1    0       00.        2.94",
      "END"};
  ASSERT_EQ(read(cards), 0);
  expectTheCrossingsOfSeed(1024, {"BA", "W1", "W2", "V1", "U1"});
}

// Seed 235 of the generated data sets: W9 lies 50.18 m beside a sine
// transition to R 92 and V9 70.26 m off W9, past the centre of the curve
// W9 turns on near the transition's end, so that V9 curls round a cusp
// 0.69 m before the end of its 41 m element and runs back from there: too
// short a stretch for the element's chord to show the curl. Crosses square
// to the base 111 m and 113 m along meet V9 before the cusp and again in
// the stretch run back, within 1.6 cm: the further crossing was taken.
TEST_F(GeneratedWidenings, CrossesMeetALineCurledPastTheCentre) {
  const std::vector<std::string> cards = {
      "CONT QUIMBLEX",
      "TITL     1GENERATED WIDENINGS",
      "LINI BA   -574.9333      141.6275       -1.205122",
      "LINI1                                                                 19.",
      "LINI1SIN                                          92.       99.333    99.333",
      "LIND W1",
      "LIND1BA    2  210.566    10.566    0.        98.8704981    4",
      "LIND W9",
      "LIND1BA    1  250.18     50.18     0.        0.            1",
      "LIND V1",
      "LIND1W1    0  0-4.31     -4.31     0.        0.            4",
      "LIND U1",
      "LIND2V1    0       00.        2.01",
      "LIND T1",
      "LIND1U1    0  0-5.64     -5.64     0.        0.           -4",
      "LIND V9",
      "LIND1W9    0  070.26     70.26     0.        0.            1",
      "END"};
  ASSERT_EQ(read(cards), 0);
  expectTheCrossingsOfSeed(235, {"BA", "W1", "W9", "V1", "U1", "T1", "V9"});
}

// Seeds 1377, 1984, 2527, 2670 and 2685 of the generated data sets: W9 at
// one width past the tightest radius of its base beside a cubic
// transition, a sine transition, a clothoid by integration and the
// transitions of an IP line, where the line turns back in a cusp. The
// points at the tips lie on the line (within 0.07 mm), but the chord of
// the samples across a tip cuts it off by up to 19 mm, and the chord of the
// line running back beside the tip, or of the element after it, lay
// nearer: walking the line finer round that chord alone missed the tip.
TEST_F(GeneratedWidenings, TipsOfCuspsPastTheTightestRadius) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> sets = {
      {"seed 1377: 201.67 beside a cubic transition into R 180 and a sine transition",
       {"CONT QUIMBLEX", "TITL     1GENERATED WIDENINGS",
        "LINI BA   -359.9533      465.1766       .593558",
        "LINI1CUB                                          180.      70.8      70.8",
        "LINI1SIN                                180.                16.3217   16.3217",
        "LINI1                                                                 94.5111",
        "LINI1                                                                 25.6517",
        "LINI1CUBTL                                        437.3     53.96     53.96",
        "LIND W9",
        "LIND1BA    1  5201.67    201.67    0.        0.",
        "END"}},
      {"seed 1984: -201.01 beside the transitions of an IP line into R -197 and R -180",
       {"CONT QUIMBLEX", "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   78.4313        335.937",
        "LIIP1P1   89.9257        654.7329",
        "LIIP2     197.           95.25          82.28",
        "LIIP1P2   229.3962       871.6705",
        "LIIP2     180.           77.07          78.42",
        "LIIP1P3   506.3866       957.2166",
        "LIND W9",
        "LIND1IP    1  9-201.01   -201.01   0.        0.           -4",
        "END"}},
      {"seed 2527: 165.47 beside clothoids by integration into R 159.1",
       {"CONT QUIMBLEX", "TITL     1GENERATED WIDENINGS",
        "LINI BA   -395.48        -897.2404      3.077393",
        "LINI1                                   205.51                        92.3",
        "LINI1                                   205.51                        20.92",
        "LINI1                                   205.51                        31.",
        "LINI1CLT                                205.51    159.1     193.208   52.9855",
        "LINI1CLT                                159.1               99.76     62.552",
        "LIND W9",
        "LIND1BA    1  5165.47    165.47    0.        0.           -4",
        "END"}},
      {"seed 2670: -520.07 beside a cubic transition into R -435",
       {"CONT QUIMBLEX", "TITL     1GENERATED WIDENINGS",
        "LINI BA   -556.741       -412.1004      -2.887984",
        "LINI1CUBTL                                        -435.     15.372    15.372",
        "LINI1                                   -435.               81.467    15.257",
        "LIND W9",
        "LIND1BA    1  2-520.07   -520.07   0.        0.            1",
        "END"}},
      {"seed 2685: 131.6 beside a sine transition into R 121.19 and cubic transitions",
       {"CONT QUIMBLEX", "TITL     1GENERATED WIDENINGS",
        "LINI BA   -441.6808      559.1569       -2.074098",
        "LINI1                                                                 113.2",
        "LINI1SINTL                                        121.19    43.9349   43.9349",
        "LINI1CUBTL                              121.19              66.68     66.68",
        "LINI1CUB                                          202.6     61.2284   61.2284",
        "LIND W9",
        "LIND1BA    1  4131.6     131.6     0.        0.",
        "END"}},
  };
  for (const auto& [what, cards] : sets) {
    SCOPED_TRACE(what);
    checkDataSet(cards);
  }
}

// Seed 4616 of the generated data sets, drawn without layers, its W3 and
// V3: W3's change points step its width by 3.9 m over 0.1 mm at the end of
// the clothoid that ends the base line, and V3 lies 2.31 m off W3.
const std::vector<std::string> nearStepAtTheEndOfTheClothoid = {
    "CONT QUIMBLEX",
    "TITL     1GENERATED WIDENINGS",
    "LINI BA   178.2404       -680.1626      -.598245",
    "LINI1                                                                 54.6",
    "LINI1CLT                                          -281.46   91.662    29.8513",
    "LIND W3",
    "LIND2BA    2       18.1969    8.08          4",
    "LIND2BA    2       029.6228   8.08          1",
    "LIND2BA    2       029.6228   8.08          7",
    "LIND2BA    2       029.797    8.08",
    "LIND2BA    2       1.0541     12.          -4",
    "LIND2BA    2       1.0541     12.          -4",
    "LIND2BA    2       029.8512   12.           1",
    "LIND2BA    2       029.8512   12.          -4",
    "LIND V3",
    "LIND1W3    0  02.31      2.31      0.        0.            1",
    "END"};

// Data sets of the generated ones whose crosses met a line elsewhere than
// at its crossing nearest the cross point, or at a length that led
// elsewhere, each crossed by the crosses drawn for its seed:
// - seed 427: V9 lies 15,584.48 m right of the base (W9 28.92 m left, V9
//   15,613.4 m off it), past the centre of the arc of R 13,751 that a cubic
//   transition leads to. Beside the transition it runs back in a cusp
//   where the radius falls below that width, 0.8 m before its element's
//   end, and its direction there stays the transition's: the cusp went
//   unseen and the element was left to its solver, which found both its
//   ends on one side of a cross square to the base 140.2 m along. The
//   cross met V9 past the cusp of the sine transition instead, 1.6 cm
//   further along the cross.
// - seed 967: W1, of sections over the first leg of an IP line that make
//   a near-step: the point at the length given for a skewed cross 92.2 m
//   along lay 1.1 mm off the crossing, while the walk of a near-step's
//   bend did not follow its long chords in chords again.
// - seed 1366: T1, laid off U1, V1 and a near-step of W1 12 m away in all,
//   curls along an element of 36.8 m over 0.58 m of the base, whose points
//   run up to 2.6 times as fast as its lengths. A cross skewed 123.9 m
//   along meets it 5.7 m into that element, 6.48 m from the cross point,
//   where the piece of 1.15 m that holds the crossing started 1.17 m from
//   the cross: the piece was passed over as too short to reach the cross,
//   though its end lay across it, and the cross met T1 21.8 m further on,
//   9.09 m from the cross point.
// - seed 4616 (nearStepAtTheEndOfTheClothoid): V3 runs 10.9 m beside
//   W3's near-step, where a cross skewed 82.8 m along meets it 0.8 m and
//   2.0 m into the element. From the element's start, 2.42 m from the
//   cross, the walk leapt 1.21 m and landed across it: the nearer
//   crossing, 8.52 m from the cross point, was leapt over and the cross
//   met V3 at 8.98 m.
TEST_F(GeneratedWidenings, CrossesMeetTheLinesOfGeneratedDataSetsNearestTheirPoints) {
  struct Case {
    uint32_t seed;
    std::vector<std::string> cards;
    std::vector<std::string> names;  // the base line first
  };
  const std::vector<Case> cases = {
      {427,
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -872.1707      107.2673       -.613364",
        "LINI1                                                                 56.2",
        "LINI1CUBTL                                        -13751.   103.      103.",
        "LINI1                                   -13751.                       25.",
        "LINI1                                   -13751.                       20.03",
        "LINI1SIN                                -13751.             17.       17.",
        "LIND W1",
        "LIND1BA    3  51.02      .3        8.9314    14.3829006    4",
        "LIND1BA    5  5-10.2     -9.38     15.1516   .5326006      7",
        "LIND W9",
        "LIND1BA    1  528.92     28.92     0.        0.           -4",
        "LIND V9",
        "LIND1W9    0  0-15613.4  -15613.4  0.        0.            1",
        "END"},
       {"BA", "W1", "W9", "V9"}},
      {967,
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   811.991        195.7577",
        "LIIP1P1   825.6156       643.6601",
        "LIIP2     305.           78.64          95.32                         CLT",
        "LIIP1P2   686.0789       954.0615",
        "LIND W1",
        "LIND1IP    1  1-3.4      -7.64     0.        309.987444    1",
        "LIND1IP    1  1-7.64     3.61      78.095    289.446244    4",
        "LIND1IP    1  1-1.83     -6.3      91.6716   275.861444    4",
        "LIND W2",
        "LIND1IP    3  5-.63      -.3       56.5683   246.482241",
        "LIND W3",
        "LIND2IP    4       119.4544   -.5",
        "LIND2IP    5       0154.9985  -4.3          7",
        "END"},
       {"IP", "W1", "W2", "W3"}},
      {1366,
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   941.5348       401.2091       -2.291281",
        "LINI1                                             -267.     170.838   109.31",
        "LINI1CLT                                -267.     -149.8    78.81     18.2",
        "LIND W1",
        "LIND1BA    1  2-.6       .182      102.0074  0.           -4    1",
        "LIND1BA    1  1-4.5      -2.58     0.        109.308147    1    2",
        "LIND1BA    1  2-2.58     -.98      23.5821   1.6663239    -4    2",
        "LIND1BA    2  2-4.75     -4.75     16.5335   .6163239      7    2",
        "LIND1BA    2  2-4.8      -1.08     17.5835   .0405239     -4    2",
        "LIND W2",
        "LIND2BA    1       127.4951   5.9",
        "LIND V1",
        "LIND1W1    1  13.84      3.84      0.        0.            7    1",
        "LIND1W1    1  1.77       .77       0.        0.            7    2",
        "LIND U1",
        "LIND1V1    1  12.24      2.24      0.        0.            4    1",
        "LIND1V1    0  01.15      1.15      0.        0.           -4    2",
        "LIND T1",
        "LIND1U1    0  03.4       3.4       0.        0.            4    1",
        "LIND1U1    0  0.58       .58       0.        0.           -4    2",
        "END"},
       {"BA", "W1", "W2", "V1", "U1", "T1"}},
      {4616, nearStepAtTheEndOfTheClothoid, {"BA", "W3", "V3"}},
      // W1 steps from 12 to 10.189 at the end of BA's third element and
      // U1 and T1 are laid off V1 and U1 over the step: the element of each
      // over it starts apart from its first points (U1's by 2.4 m). The cross
      // 247.41 along BA changes side across that jump, and the start 0.32 m
      // off the cross was taken; the cross meets both in their next element.
      {5755,
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   731.5724       293.5213       .803295",
        "LINI1                                                                 52.",
        "LINI1                                                                 75.862",
        "LINI1CUBTL                                        -425.     119.      119.",
        "LINI1CUBTL                              -425.               79.16     79.16",
        "LINI1                                                                 23.",
        "LIND W1",
        "LIND2BA    1       047.027    8.2           7",
        "LIND2BA    3       0119.2326  8.2",
        "LIND2BA    3       10.        12.           7",
        "LIND2BA    3       10.        10.189        1",
        "LIND2BA    4       078.0395   10.189        4",
        "LIND W2",
        "LIND1BA    2  2-9.6      -12.      0.        75.5945       1",
        "LIND1BA    2  32.2       .3        .2675     96.4734092    1",
        "LIND1BA    3  32.989     .3        22.7592   0.           -4",
        "LIND W9",
        "LIND1BA    1  553.08     53.08     0.        0.",
        "LIND V1",
        "LIND2W1    0       00.        3.52",
        "LIND U1",
        "LIND2V1    0       00.        -5.23",
        "LIND T1",
        "LIND1U1    1  1-3.27     -3.27     0.        0.                 1",
        "LIND1U1    0  0-.21      -.21      0.        0.           -4    2",
        "LIND V9",
        "LIND1W9    0  0515.07    515.07    0.        0.            1",
        "END"},
       {"BA", "W1", "W2", "W9", "V1", "U1", "T1", "V9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    ASSERT_EQ(read(c.cards), 0);
    expectTheCrossingsOfSeed(c.seed, c.names);
  }
}

// Seed 2912 of the generated data sets: W9 lies 343.13 m beside an IP line
// whose second curve, of R 234, has cubic transitions, past the centre of
// the transition near its end, where W9 turns back in a cusp 681.4 + 10.51
// m along. The point at a length was put where the walk measures it only
// where the share of the walk's step missed by more than ten micrometres:
// a millimetre past the cusp, where the miss passed ten micrometres, the
// points at lengths a micrometre apart lay 10 micrometres and 2.4
// microradians apart, and a cross square to the base met W9 on that jump,
// 3.6 micrometres off the cross. The points now run on along the element:
// a hundredth of a millimetre of length apart, they lie that far apart
// along a line that turns evenly, and every cross of the seed meets every
// line on the cross at the crossing nearest its point.
TEST_F(GeneratedWidenings, PointsAtLengthsRunOnPastACusp) {
  const std::vector<std::string> cards = {
      "CONT QUIMBLEX",
      "TITL     1GENERATED WIDENINGS",
      "LIIP IP",
      "LIIP1P0   -840.8752      977.0381",
      "LIIP1P1   -1092.7445     1337.436",
      "LIIP2     258.           79.36          93.86",
      "LIIP1P2   -1476.1816     1527.6861",
      "LIIP2     234.           30.82          33.06                         CUB",
      "LIIP1P3   -1866.4445     1489.7206",
      "LIND W1",
      "LIND1IP    5  5-2.648    -5.703    175.0719  87.6140557    1    1",
      "LIND1IP    5  5-7.893    -12.      175.0744  79.9282557   -4    1",
      "LIND W9",
      "LIND1IP    1  9343.13    343.13    0.        0.",
      "END"};
  ASSERT_EQ(read(cards), 0);
  const int32_t w9 = lineIndex("W9");
  // Two millimetres after the cusp, in steps of a hundredth of a millimetre:
  // each step as long as its length, and the direction turning by as much
  // as at the step before, to within what the points' lengths are settled
  // to (a tenth of a micrometre).
  constexpr double kFrom = 691.889, kStep = 1e-5;
  Point previous;
  double previousDirection = 0, previousTurn = 0;
  for (int i = 0; i <= 200; ++i) {
    const double length = kFrom + kStep * i;
    int32_t element = 0, flag = 0;
    Point p;
    double direction = 0;
    qx::LENXY2(w9, element, length, p.x, p.y, direction, flag);
    ASSERT_EQ(flag, 0) << length;
    ASSERT_EQ(element, 6) << length;
    const double turn = std::remainder(direction - previousDirection, 2 * std::numbers::pi);
    if (i > 0) EXPECT_NEAR(std::hypot(p.x - previous.x, p.y - previous.y), kStep, 5e-7) << "at " << length;
    if (i > 1) EXPECT_NEAR(turn, previousTurn, 2e-7) << "at " << length;
    previous = p, previousDirection = direction, previousTurn = turn;
  }
  expectTheCrossingsOfSeed(2912, {"IP", "W1", "W9"});
}

// Data sets of the generated roads whose widening line starts or ends with
// a step that reaches past the width its first or last stretch starts or
// ends at (the line runs across the step, then back into it): the lines
// laid off it start or end with the step moved, beside one of its ends
// (of the first step of several there, which need not reach farthest). A
// composite line whose last stretch is shorter than a piece ends with the
// stretch before it, in its direction, and so do the lines laid off it.
// A step 0.06 micrometres before the end of a linear near-step is one with
// that end: the jump there starts at the near-step's end width, where the
// line's last stretch ends (seed 57418: taken 0.06 micrometres inside the
// near-step, it started 1.1 micrometres beside that end, and the ends of
// the lines laid off were held to the stretch's end moved, 0.11 and 0.43 m
// from the step's end moved, where they end).
// A reverse quartic near-step of 1.8 m over 0.47 m at the start of an arc
// of 405 m ends where its section does: the walk's chords over that arc
// fall 8 micrometres short, and laid from the element's far end it ended
// that much early, where it still turned by 0.8 mrad, so that the line laid
// off it at 4.78 m ended 3.7 mm off (seed 37734).
TEST_F(GeneratedWidenings, LinesLaidOffAStepAtTheirEnds) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> sets = {
      {"a linear near-step ending an IP line's last element, a step 0.06 micrometres before its end",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   969.4703       871.1129",
        "LIIP1P1   687.9365       956.7684",
        "LIIP2     172.           82.35          73.69                         CLT",
        "LIIP1P2   528.6644       1190.6105",
        "LIIP2     154.           25.46          32.67                         SIN",
        "LIIP1P3   210.1544       1237.5575",
        "LIND W1",
        "LIND1IP    7  85.4       -2.128    0.        0.            4",
        "LIND1IP    9  9-3.383    -8.6      0.        122.171881    7",
        "LIND1IP    9  9-10.1     -5.384    115.8578  121.913781",
        "LIND1IP    9  9-6.732    -5.6      116.1159  121.913781",
        "LIND V1",
        "LIND2W1    0       00.        -1.88",
        "LIND U1",
        "LIND2V1    0       00.        5.77",
        "END"}},
      {"a quartic step at the end of an element of an IP line, the next section starting inside it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   -599.0304      519.8635",
        "LIIP1P1   -1019.6153     500.3317",
        "LIIP2     175.           75.86          70.38",
        "LIIP1P2   -1295.1116     227.575",
        "LIIP2     356.           49.2           47.53                         SINTL",
        "LIIP1P3   -1418.9067     4.6312",
        "LIND W2",
        "LIND1IP    7  7.6        3.        0.        52.6391863   -4",
        "LIND1IP    7  81.8       5.09      0.        0.            4",
        "LIND1IP    9  91.782     10.373    2.6886    0.            1",
        "LIND V2",
        "LIND1W2    0  05.63      5.63      0.        0.           -4",
        "END"}},
      {"a quartic step before a sine transition of an IP line, two lines laid off it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   32.9997        -546.3241",
        "LIIP1P1   179.1903       -785.1242",
        "LIIP2     480.           116.12         120.22                        CLT",
        "LIIP1P2   325.7373       -1151.0363",
        "LIIP2     458.           33.79          47.64                         SIN",
        "LIIP1P3   372.431        -1453.578",
        "LIND W2",
        "LIND1IP    8  8-6.3      -.3       0.        47.6400002    4",
        "LIND1IP    8  8-1.01     -.3       0.        4.0799002    -4",
        "LIND1IP    8  9-1.972    -.3       43.5601   0.            7",
        "LIND V2",
        "LIND2W2    0       00.        5.24",
        "LIND U2",
        "LIND1V2    0  05.06      5.06      0.        0.",
        "END"}},
      {"a step ending a line after a quartic near-step inside a cubic transition",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -423.3998      968.0331       2.114759",
        "LINI1SIN                                          181.      107.893   107.893",
        "LINI1SINTL                              181.                42.61     42.61",
        "LINI1CLT                                          -264.2    67.716    17.356",
        "LINI1CUBTL                              -264.2              15.61     15.61",
        "LINI1CUB                                          -328.1    21.2      21.2",
        "LIND W1",
        "LIND1BA    1  2-6.575    -.3       44.1038   0.           -4",
        "LIND1BA    4  4-.3       -8.5      3.6986    11.5543621    4",
        "LIND1BA    4  4-11.391   3.948     4.057     11.5543621    4",
        "LIND V1",
        "LIND2W1    0       00.        3.26",
        "LIND U1",
        "LIND1V1    0  0-.8       -.8       0.        0.            4",
        "END"}},
      // (Seeds 6745 and 61481: the end of the line's last stretch, taken
      // along the transition's own curve, lay micrometres beside the step's
      // end, taken as the base line holds the transition's end; the line
      // was not seen to end with the step, and the lines laid off it were
      // held to its last stretch moved, 5.0 to 7.6 m away.)
      {"a step at the end of a base line that ends with a sine transition, two lines laid off it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   731.3846       615.4614       -2.985546",
        "LINI1SINTL                                        71.       118.11    118.11",
        "LINI1                                   71.                 52.89     39.4",
        "LINI1                                                                 35.058",
        "LIND W1",
        "LIND1BA    1  11.578     1.578     0.        124.440954    4",
        "LIND1BA    1  11.578     1.578     .4819     124.435354    7",
        "LIND1BA    1  1-4.55     -4.9      .4875     0.            4",
        "LIND1BA    2  2-4.9      -12.      0.        39.3993254    4",
        "LIND V1",
        "LIND1W1    0  0-3.57     -3.57     0.        0.            1",
        "LIND U1",
        "LIND2V1    0       00.        4.1",
        "END"}},
      {"a step at the start of a cubic transition of an IP line",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   869.9543       218.7174",
        "LIIP1P1   1211.5833      287.4046",
        "LIIP2     126.           23.58          42.75                         CUB",
        "LIIP1P2   1344.1601      520.394",
        "LIND W3",
        "LIND1IP    4  4-8.8      -12.      0.        42.7499993",
        "LIND1IP    4  4-12.      -12.      0.        0.            1",
        "LIND V3",
        "LIND2W3    0       00.        5.63",
        "END"}},
      {"a quartic step inside a straight, a reverse quartic starting inside it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   144.7091       701.4498       -.72667",
        "LINI1                                                                 96.43",
        "LINI1                                                                 72.6",
        "LINI1SIN                                          270.      48.072    48.072",
        "LIND W3",
        "LIND1BA    1  1-1.98     -.3       36.4276   60.0024       4",
        "LIND1BA    1  1-1.54     -.3       36.4276   51.989       -4",
        "LIND V3",
        "LIND2W3    0       00.        5.8",
        "END"}},
      // (Seed 9619: a line laid off it 3.08 m from the jump's ends.)
      {"two steps at the start, the first inside the second's widths",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 100.",
        "LIND W1",
        "LIND1BA    1  16.        1.        0.        100.",
        "LIND1BA    1  110.       4.        0.        100.",
        "LIND1BA    1  14.        2.        0.        0.            7",
        "LIND V1",
        "LIND2W1    0       00.        3.",
        "END"}},
      // (Seed 14769: a line laid off it 3.04 m from the end taken along
      // the base's normal.)
      {"a composite line whose last stretch, of 0.03 mm, is no piece",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 100.",
        "LIND W1",
        "LIND1BA    1  1-7.       -7.       0.        0.            1    1",
        "LIND1BA    1  12.        4.        99.5      .00003        1    2",
        "LIND V1",
        "LIND2W1    0       00.        2.",
        "END"}},
      {"two steps at the end, the last inside the first's widths",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 100.",
        "LIND W1",
        "LIND1BA    1  12.        4.        0.        0.            7",
        "LIND1BA    1  14.        9.        100.      0.",
        "LIND1BA    1  11.        7.        100.      0.",
        "LIND V1",
        "LIND2W1    0       00.        3.",
        "END"}},
      {"a composite line whose first stretch, of 0.03 mm, is no piece",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 100.",
        "LIND W1",
        "LIND1BA    1  17.        7.        0.        0.            1    1",
        "LIND1BA    1  14.        2.        .00003    99.5          1    2",
        "LIND V1",
        "LIND2W1    0       00.        -2.",
        "END"}},
      {"a reverse quartic near-step at the start of a loop's long arc, a line laid off it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   953.2218       -40.4875       2.599212",
        "LINI1                                   143.9                         405.64",
        "LINI1CUB                                          198.9     62.5      62.5",
        "LINI1SIN                                198.9               24.2      24.2",
        "LINI1CUB                                          105.      79.675    79.675",
        "LIND W2",
        "LIND1BA    1  1-7.236    -7.236    0.        405.64",
        "LIND1BA    1  1-8.145    -6.32     0.        405.1696     -4",
        "LIND V2",
        "LIND2W2    0       00.        4.78",
        "END"}},
  };
  for (const auto& [what, cards] : sets) {
    SCOPED_TRACE(what);
    checkDataSet(cards);
  }
}

// Data sets of the generated roads whose lines laid off a widening line
// run round a corner as the repair of their joints carries their elements
// on: along the base element's own curve past its end (not along the base
// line's next element or its tangent), and along the moved tangent of a
// stretch that meets a step at more than a right angle, on to the step
// moved, farther than the distance beyond the step's end; and along the
// moved tangent of a linear near-step on an arc, on past the moved
// tangents' crossing to the arc after it, moved and carried back along its
// own curve (the near-step's end turns a right angle: 73 mm on for a line
// 4.98 m off it, 0.34 m for one 10.6 m off). A line laid off a line laid
// off W meets, beside a joint of the first line that its repair closed
// where a linear change carried on along its slope crosses the element
// after it, where W's elements moved cross: it stopped short of there
// before (a gap of 5 and 11 cm, its points 8.4 and 98 mm off). And along
// its base element's curve carried back before its start with a sine held
// at its end width and a linear change of stage 2 carried on along its
// slope (1.96 mm beside either law carried on or held alike). But a joint
// of the first line closed against an element not taken off W in W's own
// form, or where two such elements cross (beside jumps between changes),
// lies where the first line meets there, not where the second, at its other
// distance, does: the second is built off W moved there, as before (its
// points were 38 and 158 mm off when it followed the first line's joint).
// So is a constant width of the first line on a transition, which takes
// its offset into its width, beside a corner of W: the first line's repair
// carried it on (or cut it back) for its own distance, and the second,
// copying it as it lay, ran 0.18 m of base past its own crossing on the
// outside of a turn, 13 to 31 mm off W moved and apart from the element
// after it by as much; a third line laid off the second as well.
// A line 9.32 m inside a linear near-step on an arc meets the arc after it
// where the near-step carried on along its slope crosses the arc carried
// back along its own curve, 4 m back (the construction followed each only
// to the other's tangent, 9 mm short). An element of a line laid off a line
// laid off W, refitted to its repaired joint, takes its frame from the feet
// of its ends on W's element, off which it is built, not on the first
// line's: 2.56 m off W beside a quartic near-step the first line loops, and
// the foot on it lay on the quartic held before its start, 0.31 m back, so
// that the element's points started there, 32 mm off, and its start point
// lay at the joint.
// A line 5.48 m off a linear change on a sine transition that ends with
// steps meets the first step moved where the change, carried on along the
// transition, crosses it 6.3 m on (the construction followed the change
// only to where its tangent crosses the step, 0.38 m short).
// A line 5.07 m off a linear change that ends 0.93 m before the end of a
// loop's arc runs on along the change, carried over the arc's own curve
// past its end, to meet the next stretch moved (the construction followed
// the change there over the base line, whose curvature jumps at the arc's
// end, and its chord across that end cut the corner by 1.1 mm; seed 35285).
// Lines 4.1 m and 8.57 m off the end of a near-step of 1.63 m over 0.1 mm
// (after a jump of change points), where the widening line turns 144
// degrees into a linear change, run on along both tangents moved to where
// they cross, 13 m and 27 m from the corner: the repair of the joint meets
// them there, within twice their gap of its midpoint (the construction
// followed the tangents 15 m at most; seed 3749).
TEST_F(GeneratedWidenings, LinesLaidOffRoundCornersAsTheirJointsCarryThem) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> sets = {
      {"a linear near-step starting a clothoid after a straight, the line off its corner on the clothoid carried back",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   574.2904       -203.1359      -.878281",
        "LINI1                                                                 59.",
        "LINI1                                             348.2     83.451    20.",
        "LINI1                                   348.2                         91.",
        "LINI1                                   348.2               103.759   30.919",
        "LINI1                                                                 42.",
        "LIND W1",
        "LIND1BA    2  2-1.36     -.3       0.        19.9457993",
        "LIND1BA    2  3-.3       -.3       .0544     88.177",
        "LIND V1",
        "LIND1W1    0  04.93      4.93      0.        0.",
        "END"}},
      {"a linear near-step on the arc that starts the base line, the lines off it on the arc carried back",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   115.4551       -368.9404      -.67372",
        "LINI1                                   358.                          26.",
        "LINI1CLT                                358.      186.2     206.168   109.5475",
        "LINI1CUBTL                              186.2               78.09     78.09",
        "LINI1                                                                 42.4083",
        "LIND W3",
        "LIND1BA    1  14.054     7.4       0.        25.5811            1",
        "LIND1BA    2  2-2.48     -11.61    0.        23.4948256         1",
        "LIND V3",
        "LIND1W3    0  02.11      2.11      0.        0.            7",
        "LIND U3",
        "LIND1V3    0  03.05      3.05      0.        0.            4",
        "END"}},
      {"a linear change ending 0.89 m before the arc that ends the base line ends, the line off it on the arc carried on",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -925.3641      -872.6058      -2.510925",
        "LINI1                                                                 23.9",
        "LINI1                                                                 53.864",
        "LINI1                                                                 119.9",
        "LINI1SIN                                          100.1     52.4106   52.4106",
        "LINI1                                   100.1                         26.362",
        "LIND W2",
        "LIND1BA    4  411.56     12.       10.5538   0.                 1",
        "LIND1BA    5  512.       3.236     0.        12.2252       7    1",
        "LIND1BA    5  53.869     9.44      14.1368   .8877              1",
        "LIND V2",
        "LIND2W2    0       00.        4.8",
        "END"}},
      {"a near-step at the end of the clothoid that ends the base line",
       nearStepAtTheEndOfTheClothoid},
      {"a step met at more than a right angle by a linear change on a straight of an IP line, the lines off it beyond it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   -128.4866      -126.6876",
        "LIIP1P1   -391.3369      -206.3849",
        "LIIP2     303.           31.23          43.63                         CUB",
        "LIIP1P2   -648.597       -407.0132",
        "LIIP2     480.           23.57          30.18                         SIN",
        "LIIP1P3   -893.4527      -673.3907",
        "LIND W2",
        "LIND2IP    2       021.7327   -8.8         -4",
        "LIND2IP    4       012.0742   -12.",
        "LIND2IP    5       10.        -8.354",
        "LIND2IP    5       10.        -8.354       -4",
        "LIND2IP    6       123.57     -12.         -4",
        "LIND V2",
        "LIND1W2    0  05.62      5.62      0.        0.",
        "LIND U2",
        "LIND1V2    0  0-4.08     -4.08     0.        0.           -4",
        "END"}},
      {"a linear near-step on an arc, the lines off it meeting the arc after it carried back",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 20.",
        "LINI1                                   -175.                         60.",
        "LIND W",
        "LIND1BA    2  22.131     2.131     0.        35.8625       1    0",
        "LIND1BA    2  22.131     .3        24.1375   35.8623681    1    0",
        "LIND1BA    2  2.3        .3        24.13763190.            1    0",
        "LIND V",
        "LIND2W             00.        -4.98",
        "LIND U",
        "LIND2V             00.        -5.62",
        "END"}},
      {"a line off a line off a linear change on a cubic transition that ends at its end width, the first line's joint there closed",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   331.7612       480.4854       1.311509",
        "LINI1CUB                                          -95.3     22.598    22.598",
        "LIND W1",
        "LIND1BA    1  1.6        .6        0.        10.0681994    1    1",
        "LIND1BA    1  11.443     .3        12.5298   .3711994           1",
        "LIND W2",
        "LIND1BA    1  12.        .3        14.447    0.            4",
        "LIND W3",
        "LIND2BA    1       15.5668    -8.584        7",
        "LIND2BA    1       022.5979   -8.584       -4",
        "LIND2BA    1       022.5979   -12.          7",
        "LIND V1",
        "LIND2W1    0       00.        -4.24",
        "LIND U1",
        "LIND1V1    0  01.64      1.64      0.        0.",
        "END"}},
      {"a line off a line off a linear change of stage 2 on a cubic transition that ends at its end width, the first line's joint there closed",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -157.0359      -119.3749      .735391",
        "LINI1                                                                 76.0656",
        "LINI1                                                                 95.615",
        "LINI1SIN                                          68.6      85.9      85.9",
        "LINI1CLT                                68.6                87.262    111.",
        "LINI1CUBTL                                        -441.     97.189    97.189",
        "LIND W1",
        "LIND2BA    4       141.9532   -7.93",
        "LIND2BA    4       0100.9222  6.105        -4",
        "LIND2BA    5       016.4117   -1.905",
        "LIND W2",
        "LIND1BA    5  5.5        .5        4.1292    34.2896105    4",
        "LIND1BA    5  52.556     4.15      63.0172   0.            4",
        "LIND W3",
        "LIND2BA    3       140.8954   7.05",
        "LIND2BA    4       10.        .36",
        "LIND2BA    4       10.        .5            7",
        "LIND V1",
        "LIND2W1    0       00.        -4.75",
        "LIND U1",
        "LIND2V1    0       00.        2.27",
        "END"}},
      {"a line off a line off a sine and a linear change of stage 2 on a sine transition, carried back past its start",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -671.1813      -250.2125      -2.773971",
        "LINI1                                   -92.8                         18.99",
        "LINI1SINTL                              -92.8               117.779   117.779",
        "LINI1                                                                 47.3825",
        "LINI1SIN                                          -187.7    45.       45.",
        "LINI1CLT                                -187.7    -103.8    148.61    95.1031",
        "LIND W1",
        "LIND1BA    1  14.19      7.2       0.        18.9249      -4    1",
        "LIND1BA    2  2-.5       -2.8      0.        0.            7    1",
        "LIND1BA    2  2-2.758    1.587     0.        80.5878427         2",
        "LIND1BA    3  31.587     2.375     0.        47.3825      -4    2",
        "LIND W2",
        "LIND1BA    1  2-7.318    -12.      0.        0.                 1",
        "LIND1BA    4  5-12.      -12.      0.        0.                 1",
        "LIND V1",
        "LIND1W1    0  0-4.27     -4.27     0.        0.",
        "LIND U1",
        "LIND2V1    0       00.        -4.09",
        "END"}},
      {"a line off a line off a widening line over arcs, a sine transition and a clothoid, the first line's joints with its clothoid moved where the second's are not",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   753.3893       626.5731       -.139442",
        "LINI1                                   162.6                         55.7784",
        "LINI1                                   162.6               107.887   71.5845",
        "LINI1SINTL                                        -197.4    94.455    94.455",
        "LINI1CLT                                -197.4    -138.9    178.526   68.",
        "LIND W1",
        "LIND2BA    2       126.7107   9.443         4",
        "LIND2BA    2       14.4876    5.            1",
        "LIND2BA    4       00.        8.053         7",
        "LIND W2",
        "LIND1BA    1  1-3.38     -7.2      0.        8.015         4    1",
        "LIND1BA    1  3-7.2      -5.6      47.7634   0.            1    1",
        "LIND1BA    4  4-5.6      -7.01     27.128    0.            1    1",
        "LIND1BA    2  2-1.01     .257      12.0535   0.            1    2",
        "LIND V1",
        "LIND2W1    0       00.        -3.3",
        "LIND U1",
        "LIND1V1    0  01.98      1.98      0.        0.           -4",
        "END"}},
      {"a line off a line off linear changes with jumps between them on a cubic transition, the first line's joints closed where its elements cross, the second's apart",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -991.2045      529.0196       .231087",
        "LINI1CUBTL                              -128.               37.33     37.33",
        "LIND W1",
        "LIND1BA    1  1-6.5      -3.173    3.4273    30.7760439    4    1",
        "LIND1BA    1  1-2.2      -.879     9.0184    0.            4    1",
        "LIND1BA    1  1-2.41     -2.41     0.        19.8184439   -4    2",
        "LIND V1",
        "LIND1W1    0  0-2.76     -2.76     0.        0.            4",
        "LIND U1",
        "LIND2V1    0       00.        2.67",
        "END"}},
      {"a line off a linear change on a sine transition that ends with steps, its joint with the first step carried on along the transition to meet it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -823.1507      301.5774       1.409072",
        "LINI1CLT                                232.72    128.      165.073   95.7937",
        "LINI1SINTL                              128.                26.       26.",
        "LIND W2",
        "LIND1BA    1  210.2      -3.775    21.1652   6.8322823     1",
        "LIND1BA    2  2-3.775    -.3       19.192    6.8322823     1",
        "LIND1BA    2  2-.623     -9.73     19.192    6.8322823",
        "LIND1BA    2  2-6.596    -6.596    19.192    1.5018823     7",
        "LIND V2",
        "LIND1W2    0  0-5.48     -5.48     0.        0.            7",
        "END"}},
      {"a line 9.32 m inside a linear change of 7.2 m over 0.31 m on an arc, the change carried on meeting the arc carried back",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -696.3658      343.318        -1.762829",
        "LINI1                                   -314.19             76.856    18.8",
        "LINI1SIN                                          382.      74.5      74.5",
        "LINI1                                   382.                          68.253",
        "LINI1CUBTL                              382.                52.7186   52.7186",
        "LINI1                                                                 65.5277",
        "LIND W1",
        "LIND1BA    3  34.795     4.795     0.        68.253        7    1",
        "LIND1BA    3  34.795     12.       29.0941   38.8505       1    1",
        "LIND V1",
        "LIND1W1    0  05.37      5.37      0.        0.            4",
        "LIND U1",
        "LIND1V1    0  03.95      3.95      0.        0.            7",
        "END"}},
      {"a line 0.07 m off a quartic near-step after a linear change of 7.3 m, laid off a line 2.56 m off it that loops there",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   -804.9         -47.0289",
        "LIIP1P1   -455.3518      174.6074",
        "LIIP2     480.           146.69         105.66",
        "LIIP1P2   -77.2567       316.1006",
        "LIND W3",
        "LIND1IP    5  5-5.17     -.3       126.4895  150.344589   -4    1",
        "LIND1IP    5  57.        7.2       198.7777  142.611589    4    1",
        "LIND1IP    4  5-4.6      -4.8      0.        256.007389    7    2",
        "LIND V3",
        "LIND1W3    0  02.56      2.56      0.        0.            1",
        "LIND U3",
        "LIND1V3    0  0-2.63     -2.63     0.        0.            1",
        "END"}},
      {"a line off a line off a linear change on a clothoid after a constant width, the first line's joint there carried on",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -657.139       -432.5348      -2.616976",
        "LINI1                                             -147.4    123.21    102.99",
        "LINI1                                   -147.4              123.156   102.9",
        "LINI1CUBTL                                        -448.1    83.9      83.9",
        "LIND W1",
        "LIND2BA    2       011.6049   -7.95         1",
        "LIND2BA    2       011.6049   -7.95        -4",
        "LIND2BA    3       02.7169    3.073",
        "LIND V1",
        "LIND1W1    0  0-5.17     -5.17     0.        0.            1",
        "LIND U1",
        "LIND2V1    0       00.        2.66",
        "LIND T1",
        "LIND2U1    0       00.        1.3",
        "END"}},
      {"a line off a line off a linear change between constant widths on a clothoid, before a half cosine near-step",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -984.5771      851.5388       -1.869086",
        "LINI1CLT                                          400.      203.961   104.",
        "LIND W2",
        "LIND1BA    1  14.279     9.443     62.999    5.1956237          1",
        "LIND1BA    1  19.443     -9.327    98.8046   .0831237      7    1",
        "LIND V2",
        "LIND1W2    0  01.96      1.96      0.        0.            4",
        "LIND U2",
        "LIND2V2    0       00.        -1.16",
        "END"}},
      // A half cosine ending 0.75 m before the end of the base, carried on
      // past its end by the joint of the line laid off it: carried on to the
      // base's end, where the curvature of the base is its own.
      {"a line off a half cosine of 6.4 m changing 4.6 m near the end of an arc, its joint carried on to the base's end",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   993.5369       -411.4186      1.5759",
        "LINI1                                                                 108.",
        "LINI1CLT                                          320.      99.551    30.97",
        "LINI1CLT                                320.      248.6     181.89    29.6937",
        "LINI1                                   248.6                         100.",
        "LIND W1",
        "LIND2BA    4       092.8577   -8.6          4",
        "LIND2BA    4       092.8577   -9.           7",
        "LIND2BA    4       1.7496     -4.4          1",
        "LIND V1",
        "LIND2W1    0       00.        4.31",
        "END"}},
      // The joint at a step carries the element after it back with the
      // quartic held at its start width, over a linear change that starts
      // 1.1 m before the step and is held before that: the line carried
      // back bends where that change starts.
      {"a line off a step of a quartic, its joint carrying the element after it back to near where a linear change starts",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   757.6611       875.179        2.191867",
        "LINI1CLT                                          -285.39   140.886   69.55",
        "LINI1CLT                                -285.39   -187.7    162.304   48.04",
        "LINI1                                   -187.7                        49.0219",
        "LINI1CLT                                -187.7              136.743   99.62",
        "LIND W1",
        "LIND1BA    1  1-5.02     -5.72     0.        16.1455666    4    1",
        "LIND1BA    1  1-5.169    -7.2      54.7228   0.            4    1",
        "LIND1BA    2  23.444     2.375     0.        10.6130798         1",
        "LIND1BA    1  1-4.6      2.617     0.        15.9358666   -4    2",
        "LIND1BA    2  31.9       1.9       0.        32.8242            2",
        "LIND V1",
        "LIND1W1    0  05.39      5.39      0.        0.           -4",
        "END"}},
      {"a linear change ending just before the end of a loop's arc, the line off its corner carried on past the arc's end",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -468.4267      322.6836       .821245",
        "LINI1                                   149.5                         838.55",
        "LINI1CLT                                          -328.18   152.646   71.",
        "LINI1CLT                                -328.18   -242.5    318.189   109.",
        "LIND W2",
        "LIND2BA    1       146.0682   6.82          1",
        "LIND2BA    1       0833.1776  6.82          1",
        "LIND2BA    1       1.9253     8.6",
        "LIND V2",
        "LIND1W2    0  05.07      5.07      0.        0.           -4",
        "LIND U2",
        "LIND2V2    0       00.        -2.02",
        "END"}},
      {"a near-step after a jump of change points turning 144 degrees into a linear change, lines of two layers off its corner",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   782.3157       853.9612       1.683406",
        "LINI1                                                                 55.45",
        "LINI1                                                                 23.048",
        "LIND W1",
        "LIND2BA    1       047.9142   7.535        -4",
        "LIND2BA    1       047.9142   3.91          1",
        "LIND2BA    1       17.5357    5.54",
        "LIND2BA    1       10.        -4.871",
        "LIND2BA    1       10.        -.3",
        "LIND2BA    1       10.        -.3",
        "LIND V1",
        "LIND1W1    1  12.74      2.74      0.        0.                 1",
        "LIND1W1    1  11.36      1.36      0.        0.            1    2",
        "LIND U1",
        "LIND1V1    0  03.56      3.56      0.        0.            1    1",
        "LIND1V1    1  1.91       .91       0.        0.            7    2",
        "END"}},
  };
  for (const auto& [what, cards] : sets) {
    SCOPED_TRACE(what);
    checkDataSet(cards);
  }
}

// The widening lines of one data file held to the construction, for a data
// file that changed its lines: QX_CONSTRUCT_FILE names the file. Lines laid
// off widening lines are held to the construction of the line at the foot
// of their chain, moved.
TEST_F(GeneratedWidenings, DISABLED_TheLinesOfADataFile) {
  const char* file = std::getenv("QX_CONSTRUCT_FILE");
  if (file == nullptr) GTEST_SKIP() << "QX_CONSTRUCT_FILE names no file";
  std::ifstream in(file);
  std::vector<std::string> cards;
  for (std::string card; std::getline(in, card);) {
    if (!card.empty() && card.back() == '\r') card.pop_back();
    cards.push_back(card);
  }
  checkDataSet(cards);
}

// Data sets of the generated roads whose lines missed their construction
// beside near-steps: a change of metres over micrometres to a millimetre
// (the line turns across within a fraction of a step of the walks along
// it, and a micrometre beyond the section's ends its law lies millimetres
// off), and a quartic of a metre changing by more than its length; and
// lines laid off a near-step that ends an element of the widening line
// (the line laid off sweeps round both its turns at its distance within a
// few bits of the frame parameter): their points at lengths within that
// element lie on it, not on the line after it carried on past its end.
// A line laid off a near-step that ends a widening line inside a
// transition ends beside it in the direction the near-step ends with (its
// law's slope there none): the element ended 0.3 and 0.5 micrometres of
// base short of its section's end, where a share of the walk's step put
// it, and turned there still by 0.8 and 5.4 mrad (seeds 40326 and 46309).
// So does one laid off such a near-step that starts a line, and one laid
// off a quartic that changes by some 50 times its length, short of a
// near-step yet turning by 2.1 mrad a tenth of a micrometre from its flat
// end, where the walk measured the element's end (seed 109019).
TEST_F(GeneratedWidenings, LinesAcrossNearSteps) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> sets = {
      {"a sine of 3 m over 7 cm ending a line inside a sine transition, a line laid off it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   975.8082       -437.9371      -1.286255",
        "LINI1SINTL                                        117.8     101.      101.",
        "LINI1                                   117.8                         80.46",
        "LINI1CUB                                117.8               59.321    59.321",
        "LIND W1",
        "LIND1BA    1  1-.6       -8.54     0.        58.4144719",
        "LIND1BA    1  1-11.053   -11.053   44.2271   45.9152719    4",
        "LIND1BA    1  1-5.26     -2.24     57.4683   45.0995719    7",
        "LIND V1",
        "LIND2W1    0       00.        -3.5",
        "END"}},
      {"a sine of 3 m over 7 cm starting a line inside a sine transition, a line laid off it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   975.8082       -437.9371      -1.286255",
        "LINI1SINTL                                        117.8     101.      101.",
        "LINI1                                   117.8                         80.46",
        "LIND W1",
        "LIND1BA    1  1-2.24     -5.26     57.4683   45.0995719    7",
        "LIND1BA    1  1-.6       -8.54     57.6      0.",
        "LIND V1",
        "LIND2W1    0       00.        -3.5",
        "END"}},
      {"a quartic of 3.3 m over 6 cm ending a line inside a cubic transition, two lines laid off it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   609.7727       -924.121       1.571259",
        "LINI1CLT                                          -14887.61 594.614   23.749",
        "LINI1CLT                                -14887.61 -9603.5   1082.956  43.345",
        "LINI1CUB                                -9603.5             98.4      98.4",
        "LINI1CUB                                          101.39    67.       67.",
        "LIND W2",
        "LIND1BA    1  3-2.8      -.3       1.9427    56.6989999    1",
        "LIND1BA    4  45.06      -2.506    0.        11.4805991    7",
        "LIND1BA    4  4-3.588    -.3       55.5194   11.4215991   -4",
        "LIND V2",
        "LIND1W2    0  0-4.76     -4.76     0.        0.",
        "LIND U2",
        "LIND2V2    0       00.        2.41",
        "END"}},
      {"a linear change of 4.1 m over 7 micrometres at the start of a clothoid, between change points",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -19.0506       -885.3253      -.712099",
        "LINI1                                   -247.65                       103.",
        "LINI1CLT                                -247.65   -189.9    217.33    58.",
        "LINI1                                   -189.9                        107.93",
        "LIND W1",
        "LIND2BA    1       10.        -6.58         7",
        "LIND2BA    2       158.       -2.48         1",
        "LIND2BA    2       158.       -2.48         1",
        "LIND2BA    2       045.8717   -6.131        1",
        "LIND2BA    2       045.8717   -9.1         -4",
        "LIND V1",
        "LIND2W1    0       00.        1.08",
        "END"}},
      {"a linear change of 1.6 m over 0.17 mm inside a clothoid, between change points",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -103.4757      -848.2594      2.46937",
        "LINI1CLT                                          -191.8    122.14    77.7796",
        "LINI1                                   -191.8                        111.",
        "LINI1                                   -191.8              89.966    42.2",
        "LIND W1",
        "LIND2BA    1       067.6816   -10.355       7",
        "LIND2BA    1       110.0981   -12.          1",
        "LIND W2",
        "LIND2BA    1       161.1605   4.598        -4",
        "LIND2BA    3       026.2543   4.598         7",
        "LIND2BA    3       031.5821   4.598        -4",
        "LIND V1",
        "LIND1W1    0  0-4.04     -4.04     0.        0.           -4",
        "LIND U1",
        "LIND1V1    0  0-4.67     -4.67     0.        0.            4",
        "END"}},
      {"a linear change of 4.7 m over 0.7 mm of layer 1 on a sine transition",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   636.5074       292.7867       2.406454",
        "LINI1SIN                                          4886.     94.       94.",
        "LIND W1",
        "LIND1BA    1  1-8.772    -12.      55.7905   3.5115001    -4",
        "LIND W2",
        "LIND1BA    1  17.        7.        64.7625   4.8950001     1",
        "LIND W3",
        "LIND1BA    1  1-5.59     -1.3      45.1734   19.7278001         1",
        "LIND1BA    1  1-2.28     -.328     74.2722   8.2584001     1    1",
        "LIND1BA    1  1-1.4      -6.14     85.7416   8.2577001     1    1",
        "LIND1BA    1  1-6.14     -.8       85.7423   2.7902001    -4    1",
        "LIND1BA    1  14.4       4.4       0.        70.7150001    7    2",
        "END"}},
      {"a quartic of 1.06 m changing 5.3 m on an IP line, beside a near-step",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   154.5848       -21.5858",
        "LIIP1P1   449.6546       -202.9974",
        "LIIP2     162.           76.72          81.05                         CLT",
        "LIIP1P2   770.111        -153.5796",
        "LIIP2     225.           42.61          32.25                         CUBTL",
        "LIIP1P3   1052.3599      61.9506",
        "LIND W1",
        "LIND1IP    8  9-7.018    -.3       25.6282   262.945102   -4    1",
        "LIND1IP    9  9-1.34     -.3       18.3095   245.711102    7    1",
        "LIND1IP    9  9-.3       -1.349    35.5435   0.            4    1",
        "LIND W2",
        "LIND2IP    9       1155.3665  -2.           7",
        "LIND2IP    9       13.0713    -6.7          7",
        "LIND2IP    9       0279.2443  -12.          4",
        "LIND2IP    9       11.9294    -6.46        -4",
        "LIND2IP    9       11.9294    -6.46         4",
        "LIND2IP    9       1.314      -10.97        7",
        "LIND2IP    9       1.314      -12.         -4",
        "LIND W3",
        "LIND2IP    6       013.3015   6.97          4",
        "LIND2IP    8       19.6878    4.23         -4",
        "LIND2IP    8       10.        .3            1",
        "LIND2IP    9       1256.9881  3.9           1",
        "LIND V1",
        "LIND1W1    0  0-5.18     -5.18     0.        0.            7",
        "END"}},
      // Near-steps whose end falls on a step of the walks along them, where
      // the walk to the element's end and the inverse walk measured the
      // step over that end differently (by its chord, or along the bend).
      {"a sine of 0.9 m changing 22.6 m ending inside a clothoid, between change points",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -462.2527      814.7707       -1.516669",
        "LINI1CUBTL                                        -227.7    53.5      53.5",
        "LINI1CUBTL                              -227.7              56.3      56.3",
        "LINI1                                             -424.2    153.133   55.28",
        "LIND W1",
        "LIND2BA    2       021.711    8.203        -4",
        "LIND2BA    3       129.9531   7.714",
        "LIND2BA    3       11.1397    12.          -4",
        "LIND2BA    3       1.2351     -10.635       7",
        "END"}},
      {"a quartic of 0.32 m changing 1 m at the start of a cubic transition out of an arc",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -87.2209       -699.7631      -.798278",
        "LINI1CUBTL                              60.                 107.      107.",
        "LIND W2",
        "LIND1BA    1  15.21      6.21      0.        114.440167    4    1",
        "END"}},
      {"a quartic of 0.15 m changing 2.15 m of layer 1 at the start of a cubic transition, steps of layer 2 there",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   -725.7174      -317.2411      1.677223",
        "LINI1CUBTL                              -224.               90.       90.",
        "LIND W1",
        "LIND1BA    1  14.194     2.04      0.        90.2084132   -4    1",
        "LIND1BA    1  1-4.412    -4.412    0.        90.3612132    4    2",
        "LIND1BA    1  1-4.8      -4.8      0.        90.3612132         2",
        "END"}},
      // Two near-steps of a composite over one base element's start that
      // together run across and back within a fraction of a millimetre:
      // a step of the walks over them measured by the chords of its bend
      // cut across the zigzag.
      {"a linear change of 6.7 m over 4.7 mm of layer 1 and a sine of 0.8 mm of layer 2 at the start of a sine transition",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   726.6163       641.0469       3.08851",
        "LINI1SINTL                              8463.64             65.0146   65.0146",
        "LINI1                                                                 15.208",
        "LINI1CLT                                          287.3     79.013    21.73",
        "LINI1CLT                                287.3               142.42    70.6",
        "LIND W3",
        "LIND1BA    1  14.87      -1.82     0.        65.009987          1",
        "LIND1BA    1  1-4.006    -.3       .0047     65.009987     4    1",
        "LIND1BA    1  1-1.5      -.3       0.        65.013887     7    2",
        "LIND1BA    2  41.02      .3        0.        0.           -4    2",
        "END"}},
      // Sections of the two layers that end 0.1 mm apart: the sliver
      // between their ends lays nothing, and the line jumps across it.
      {"a reverse quartic of layer 1 and a linear near-step of layer 2 on a sine transition, ending 0.1 mm apart",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   874.9839       3.2084",
        "LIIP1P1   679.6998       -379.5898",
        "LIIP2     140.           49.09          45.84                         SIN",
        "LIIP1P2   315.1788       -534.7856",
        "LIND W1",
        "LIND1IP    2  2-1.8      -1.8      0.        49.0800999   -4    1",
        "LIND1IP    2  2.3        3.5       0.        49.0799999    1    2",
        "END"}},
      {"a half cosine of 2.68 m over 1.8 micrometres ending a sine transition, a line laid off inside its first turn",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 20.",
        "LINI1SINTL                                        -272.4    97.491    97.491",
        "LINI1                                   -272.4                        20.",
        "LIND W1",
        "LIND2BA    2       097.7728   4.02          7",
        "LIND2BA    2       10.        6.7           7",
        "LIND2BA    2       10.        4.            4",
        "LIND V1",
        "LIND2W1    0       00.        1.52",
        "END"}},
      {"a quartic of 4.54 m over 2.7 micrometres ending an arc, a line laid off inside its first turn",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 20.",
        "LINI1                                   194.                          125.8793027",
        "LINI1                                                                 20.",
        "LIND W1",
        "LIND2BA    2       0125.8793  7.457         4",
        "LIND2BA    2       10.        12.           4",
        "LIND V1",
        "LIND2W1    0       00.        2.38",
        "END"}},
      {"a reverse quartic of 5.27 m over 58 micrometres ending a clothoid, a line laid off inside its first turn",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 20.",
        "LINI1                                             127.      70.55     39.1913579",
        "LINI1                                   127.                          20.",
        "LIND W2",
        "LIND2BA    2       039.1913   -6.728        1",
        "LIND2BA    2       10.        -12.         -4",
        "LIND V2",
        "LIND2W2    0       00.        -2.69",
        "END"}},
      // Near-steps that run across a joint of the base: each element's end
      // at the joint took the law a micrometre short of it (where the walk
      // along the base element ends), centimetres back along the near-step.
      {"a half cosine of 2.34 m over 0.12 mm across the joint of an arc and a transition on an IP line",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LIIP IP",
        "LIIP1P0   -146.495       -905.2356",
        "LIIP1P1   -151.0472      -1349.801",
        "LIIP2     480.           38.72          22.44                         SIN",
        "LIIP1P2   -76.0561       -1670.2638",
        "LIIP2     178.           60.42          89.71",
        "LIIP1P3   -205.7931      -2008.8146",
        "LIND W2",
        "LIND2IP    7       00.        2.64          4",
        "LIND2IP    7       073.1957   2.64",
        "LIND2IP    8       145.2128   .3            7",
        "LIND2IP    8       145.2128   -.137        -4",
        "END"}},
      {"a linear change of 3 m of layer 1 over 0.15 mm across the joint of two arcs, layer 2 held",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 20.",
        "LINI1                                   194.                          125.8793027",
        "LINI1                                   -250.                         60.",
        "LIND W1",
        "LIND1BA    1  21.        1.        0.        .0001027      1    1",
        "LIND1BA    2  31.        4.        125.8792  59.99995      1    1",
        "LIND1BA    3  34.        4.        .00005    0.            1    1",
        "LIND1BA    1  3-.5       -.5       0.        0.            1    2",
        "END"}},
      // Points at lengths along an element whose widened curve changes its
      // speed within a step of the walks: a step's share of the length put
      // them millimetres off along it, and near the element's start beyond
      // it, on the laws carried on past their sections.
      {"a sine of 0.5 m changing 2.35 m of layer 2 beside a sine of 33 mm of layer 1 in a clothoid run from its end",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   893.7307       137.4608       .216017",
        "LINI1                                   -159.7                        46.",
        "LINI1CLT                                -159.7    -114.1    144.565   52.3",
        "LINI1CLT                                -114.1              81.357    58.01",
        "LIND W1",
        "LIND1BA    3  31.        3.41      0.        57.9768786    7    1",
        "LIND1BA    3  3-2.45     -4.8      0.        57.5129786    7    2",
        "LIND1BA    3  3-4.8      -4.8      .4972     32.0173786         2",
        "END"}},
      {"a reverse quartic of 1.6 m changing 1.6 m of layer 1 after a jump, a linear change of layer 2 ending on it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   233.3537       415.4627       -.961306",
        "LINI1                                                                 17.",
        "LINI1CUB                                          -237.     27.085    27.085",
        "LINI1                                   -237.               73.67     22.9",
        "LIND W1",
        "LIND1BA    1  31.341     .3        0.        1.6328688     4    1",
        "LIND1BA    3  3-3.53     -1.94     21.267    0.            4    1",
        "LIND1BA    3  32.53      2.53      0.        3.7076688    -4    2",
        "LIND1BA    3  33.736     4.8       19.1922   1.3746688     1    2",
        "END"}},
      // A sine of 27.5 mm changing 2 m ends 0.05 mm past the end of the base
      // line, a cubic transition: the widened element's end was put where a
      // step's share of the walk put the base's end, 0.7 micrometres short
      // of it, where the sine's slope is 0.01 off, and the line laid 5.75 m
      // off it ended 35 mm off.
      {"a sine of 27.5 mm changing 2 m past the end of a cubic transition, a line laid 5.75 m off it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   73.1147        585.4649       -2.87523",
        "LINI1CUBTL                                        281.61    87.2447   87.2447",
        "LIND W1",
        "LIND1BA    1  13.4       5.596     35.9798   15.2183522    7    1",
        "LIND1BA    1  16.29      -4.487    72.235    6.2153522     7    1",
        "LIND1BA    1  1-5.356    4.705     81.238    .0274522     -4    1",
        "LIND1BA    1  15.175     7.2       87.4259   -.0000478     7    1",
        "LIND1BA    1  1-2.713    2.526     0.        0.                 2",
        "LIND V1",
        "LIND1W1    0  05.75      5.75      0.        0.            1",
        "END"}},
      // A near-step of layer 2 whose section starts or ends 0.4 micrometres
      // from where a boundary of a section before it, or of layer 1, cut
      // the layers (boundaries nearer than a micrometre make one cut): its
      // piece starts or ends there, and its width there was taken 0.4
      // micrometres inside its law, millimetres short of the section's end
      // width.
      {"a linear change of 4.2 m over 0.4 mm of layer 2 starting 0.4 micrometres before the section before it ends",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 50.",
        "LIND W1",
        "LIND1BA    1  1-.8       -.8       0.        0.            1    1",
        "LIND1BA    1  1-2.91     -2.91     10.       30.7749996         2",
        "LIND1BA    1  12.579     -1.573    19.225    30.7746            2",
        "LIND1BA    1  1-1.573    -.3       25.       5.            7    2",
        "END"}},
      {"a linear change of 4.2 m over 0.4 mm of layer 2 ending 0.4 micrometres past a section of layer 1, a step after it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   0.             0.             0.",
        "LINI1                                                                 50.",
        "LIND W1",
        "LIND1BA    1  1-.8       -.8       0.        30.7746004    1    1",
        "LIND1BA    1  12.579     -1.573    19.225    30.7746            2",
        "LIND1BA    1  13.        3.        19.2254   20.                2",
        "END"}},
      {"a quartic of 1.68 m over 3 cm starting a line on a curve that the walk takes backwards, a line laid off it",
       {"CONT QUIMBLEX",
        "TITL     1GENERATED WIDENINGS",
        "LINI BA   604.5594       -456.0019      -1.525901",
        "LINI1                                   -235.               100.524   43.",
        "LINI1CUB                                          -169.9    75.1692   75.1692",
        "LIND W1",
        "LIND1BA    1  1-1.98     -.3       0.        42.9681173    4    1",
        "LIND1BA    1  1-.3       .222      .0322     42.9681173         1",
        "LIND1BA    1  1.222      .222      .0322     6.3296173          1",
        "LIND V1",
        "LIND1W1    0  01.48      1.48      0.        0.            4",
        "END"}},
  };
  for (const auto& [what, cards] : sets) {
    SCOPED_TRACE(what);
    checkDataSet(cards);
  }
}

// Pieces of micrometres beside a joint of the base line, on an element
// built by walking its base (a law that is not whole there): the walk
// measures the element by its chords, shorter than its length by more than
// such a piece, so that its start counted from one end of the element and
// its end from the other passed each other, and the piece laid an element of
// negative length.
TEST_F(GeneratedWidenings, PiecesOfMicrometresBesideAJoint) {
  // A straight, an arc of 150.000002 m and a straight: points at 150 m
  // along the arc from either end lie 2 micrometres from its other end.
  const std::vector<std::string> road = {
      "CONT QUIMBLEX",
      "TITL     1GENERATED WIDENINGS",
      "LINI BA   0.             0.             0.",
      "LINI1                                                                 20.",
      "LINI1                                   100.                          150.000002",
      "LINI1                                                                 20.",
      "LIND W1"};
  const std::vector<std::pair<const char*, std::vector<std::string>>> sets = {
      {"a change point 2 micrometres past the start of the arc, a reverse quartic up to it, a line laid off it",
       {"LIND2BA    2       1150.      11.5         -4",
        "LIND2BA    2       1150.      12.           1",
        "LIND2BA    2       10.        12.           4",
        "LIND V1",
        "LIND2W1    0       00.        1.5"}},
      {"a change point 2 micrometres before the end of the arc, a quartic on from it",
       {"LIND2BA    2       0150.      11.5          1",
        "LIND2BA    2       0150.      12.           1",
        "LIND2BA    3       010.       10.           4"}},
      {"a section of stage 0 ending 2 micrometres past the start of the arc",
       {"LIND1BA    1  2-5.       -5.       0.        150.         -4",
        "LIND1BA    2  3-6.       -6.       .000002   0.            4"}},
  };
  checkOnRoad(road, sets);
}

TEST_F(GeneratedWidenings, LinesAcrossAJointWhereTheBaseTurns) {
  // A straight and an arc of radius 30 placed by a length of 100 m (a turn
  // of 3.33, more than half a circle): the base line takes the shorter arc
  // between the arc's ends, 88.5 m, and turns by 0.19 at the joint. An
  // element of a widening line starts and ends across its own base element.
  const std::vector<std::string> road = {
      "CONT QUIMBLEX",
      "TITL     1GENERATED WIDENINGS",
      "LINI BA   0.             0.             0.",
      "LINI1                                                                 20.",
      "LINI1                                   30.                           100.",
      "LIND W1"};
  const std::vector<std::pair<const char*, std::vector<std::string>>> sets = {
      {"a step of layer 2 at the start of the arc, layer 1 a reverse quartic up to it",
       {"LIND1BA    1  1-.6       -.3       0.        0.            4    1",
        "LIND1BA    1  1-3.2      -3.2      0.        0.           -4    2",
        "LIND1BA    2  2-4.8      -4.8      0.        0.                 2"}},
      {"a step at the start of the arc",
       {"LIND1BA    1  12.        2.        0.        0.",
        "LIND1BA    2  25.        5.        0.        0."}},
  };
  checkOnRoad(road, sets);
}

}  // namespace generated_widenings

namespace generated_widenings {

// Lines of two layers (stages 1 and 2) of constant widths laid off a
// widening line whose first or last element is a tenth of a millimetre or
// so long (a change point that close to the base line's end, or a jump
// that close to its start). The layers lost their pieces over that
// element, as pieces of no length, and the line ended beside the end of
// the element before it: 4.8 cm off beside a kink of 0.57 degrees (and
// the line laid off it 4.5 cm), or 7.4 m beside a jump.
TEST_F(GeneratedWidenings, LayersLaidOffAnElementOfATenthOfAMillimetre) {
  const std::vector<std::pair<const char*, std::vector<std::string>>> sets = {
      {"a change point 0.1 mm before the end of a sine transition",
       {"CONT QUIMBLEX", "TITL     1GENERATED WIDENINGS",
        "LINI BA   -492.1628      464.2976       -3.052615",
        "LINI1CUBTL                              475.9               43.4057   43.4057",
        "LINI1                                             -270.1    131.437   63.96",
        "LINI1                                   -270.1                        118.",
        "LINI1SIN                                -270.1              85.       85.",
        "LIND W3",
        "LIND2BA    2       110.1603   -2.424       -4",
        "LIND2BA    4       084.9999   -.3",
        "LIND V3",
        "LIND1W3    0  0-3.73     -3.73     0.        0.                 1",
        "LIND1W3    0  0-1.09     -1.09     0.        0.            1    2",
        "LIND U3",
        "LIND1V3    1  11.29      1.29      0.        0.           -4    1",
        "LIND1V3    1  1-1.04     -1.04     0.        0.            1    2",
        "END"}},
      {"a jump 0.3 mm after the start of a clothoid",
       {"CONT QUIMBLEX", "TITL     1GENERATED WIDENINGS",
        "LINI BA   -898.2913      344.3796       1.291234",
        "LINI1                                             -466.     197.249   83.492",
        "LIND W1",
        "LIND2BA    1       183.4917   -9.4",
        "LIND2BA    1       183.4917   -2.           4",
        "LIND2BA    1       175.0619   1.224",
        "LIND V1",
        "LIND1W1    0  0-2.05     -2.05     0.        0.            7    1",
        "LIND1W1    0  02.        2.        0.        0.            4    2",
        "END"}},
  };
  for (const auto& [what, cards] : sets) {
    SCOPED_TRACE(what);
    checkDataSet(cards);
  }
}

}  // namespace generated_widenings
