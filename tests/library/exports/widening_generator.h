#pragma once
// Widening lines of every shape their cards allow, drawn from a seeded
// generator: sections by change sections (LIND1) in stage 0, in stage 1, as
// composites of stages 1 and 2 and in stage 2 alone, and by change points
// (LIND2); every law
// (linear, quartic, reverse quartic, sine, and the blank kind, which is
// linear); shift lengths from 0 through near filling and filling (a step of
// the width) to overlapping (a section that ends before it starts);
// sections of zero and of a few millimetres' length, sections starting
// inside their elements and running over several, jumps of the width at
// element joints and inside elements, widths growing, shrinking and
// crossing the base line; lines laid off lines. Each line keeps what was
// drawn (its cards' values), so that a test can build the line on its own.
// Base lines of every element kind: straights, arcs turning either way,
// clothoids by series and integrated, cubic and sine transitions by either
// length (arcs past a half circle too), and lines of the IP method with
// every transition; every line smooth, its elements meeting in one
// direction.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/fixcol.h"
#include "support/cards.h"

namespace widegen {

using qxtest::trimmedCard;

// The text of a real as a ten-column field holds it, its decimal point
// kept and its trailing zeros cut: the value reads back exactly when it
// was rounded by fitted() first.
inline std::string real10(double v) {
  char text[40];
  for (int places = 9; places >= 0; --places) {
    std::snprintf(text, sizeof text, "%.*f", places, v);
    std::string s = text;
    if (s.size() > 10) continue;
    while (s.back() == '0') s.pop_back();
    if (s == "-0." || s == "-.") s = "0.";
    if (s.rfind("0.", 0) == 0 && s.size() > 2) s.erase(0, 1);
    if (s.rfind("-0.", 0) == 0 && s.size() > 3) s.erase(1, 1);
    return s;
  }
  return "0.";
}

// v rounded to at most `places` decimals, and to as many as a ten-column
// field has room for.
inline double fitted(double v, int places) {
  const double magnitude = std::fabs(v);
  int digits = 1;
  for (double limit = 10; magnitude >= limit && digits < 10; limit *= 10) ++digits;
  const int room = 10 - 1 - digits - (v < 0 ? 1 : 0) + (magnitude < 1 ? 1 : 0);
  const int p = std::max(0, std::min(places, room));
  return std::round(v * std::pow(10.0, p)) / std::pow(10.0, p);
}

// A LIND1 card: base line, base elements e1 to e2, widths, shift lengths,
// kind (0: blank) and stage (0: blank).
inline std::string lind1(const std::string& base, int e1, int e2, double w1, double w2, double s1, double s2, int kind,
                         int stage) {
  return trimmedCard({{1, "LIND1"}, {6, base}, {11, qx::fixcol::formatInt(e1, 2)}, {14, qx::fixcol::formatInt(e2, 2)},
                      {16, real10(w1)}, {26, real10(w2)}, {36, real10(s1)}, {46, real10(s2)},
                      {56, kind == 0 ? std::string() : qx::fixcol::formatInt(kind, 5)},
                      {61, stage == 0 ? std::string() : qx::fixcol::formatInt(stage, 5)}});
}

// A LIND2 card: base line, base element, reference end (0 its start, 1 its
// end), distance from it, width, and the kind (0: blank) of the section
// that ends here.
inline std::string lind2(const std::string& base, int element, int end, double distance, double width, int kind = 0) {
  return trimmedCard({{1, "LIND2"}, {6, base}, {11, qx::fixcol::formatInt(element, 2)}, {20, std::to_string(end)},
                      {21, real10(distance)}, {31, real10(width)},
                      {41, kind == 0 ? std::string() : qx::fixcol::formatInt(kind, 5)}});
}

// One LIND1 card's values.
struct Section {
  int first = 1, last = 1;
  double w0 = 0, w1 = 0, s1 = 0, s2 = 0;
  int kind = 0, stage = 0;
};

// One LIND2 card's values.
struct ChangePoint {
  int element = 1, end = 0;
  double distance = 0, width = 0;
  int kind = 0;
};

// A widening line as drawn: its sections or change points over one base
// line, or a constant width over the whole of another widening line.
struct WideningLine {
  std::string name, base;
  bool byPoints = false;
  std::vector<Section> sections;
  std::vector<ChangePoint> points;
  // Laid off a widening line at this constant width (LIND2 over the whole
  // of it, or one LIND1 section of one width over all its elements).
  bool laidOff = false;
  double offset = 0;
  // What the drawing chose, for the reader of a failure.
  std::vector<std::string> shapes;

  std::vector<std::string> cards() const {
    std::vector<std::string> cards{"LIND " + name};
    for (const Section& s : sections)
      cards.push_back(lind1(base, s.first, s.last, s.w0, s.w1, s.s1, s.s2, s.kind, s.stage));
    for (const ChangePoint& p : points) cards.push_back(lind2(base, p.element, p.end, p.distance, p.width, p.kind));
    return cards;
  }
};

// Draws from a seeded generator.
class Draw {
 public:
  explicit Draw(std::mt19937& random) : random_(random) {}
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }
  int64_t integer(int64_t a, int64_t b) { return std::uniform_int_distribution<int64_t>(a, b)(random_); }

 private:
  std::mt19937& random_;
};

class WideningGenerator : public Draw {
 public:
  // widest: the greatest width a line may have (below the smallest radius
  // beside it, so that no line passes the centre of its base's curve).
  WideningGenerator(std::mt19937& random, double widest) : Draw(random), widest_(widest) {}

  // The laws of the cards: linear, quartic, reverse quartic, sine, blank.
  int law() {
    static const int kinds[] = {1, 4, -4, 7, 0};
    return kinds[integer(0, 4)];
  }

  // A width of a layer: up to `widest`, either side, some crossing nothing.
  double width(double widest) {
    const double w = uniform(0.3, std::max(0.4, widest));
    return fitted(chance(0.5) ? -w : w, int(integer(1, 3)));
  }
  // The width at a section's end after w0: the same, growing, shrinking,
  // now and then across the base line.
  double nextWidth(double w0, double widest) {
    const double r = uniform(0, 1);
    if (r < 0.25) return w0;
    if (r < 0.9) {
      const double w = std::clamp(std::fabs(w0) + uniform(-0.8, 0.8) * widest, 0.3, widest);
      return fitted(w0 < 0 ? -w : w, int(integer(1, 3)));
    }
    return fitted(-w0 * uniform(0.2, 1.0), 3);
  }

  // Sections by LIND1 cards over the base line of these element lengths:
  // stage 0 (blank), stage 1, or stages 1 and 2 laid over each other.
  WideningLine bySections(const std::string& name, const std::string& base, const std::vector<double>& lengths) {
    WideningLine line{name, base};
    // Now and then stage 2 alone, which lays no line (it is added to stage 1).
    const int mode = chance(0.05) ? 3 : int(integer(0, 2));
    static const char* const modes[] = {"stage 0", "stage 1", "stages 1 and 2", "stage 2 alone"};
    line.shapes.push_back(modes[mode]);
    if (mode != 3) layer(line, lengths, mode == 0 ? 0 : 1, widest_ * (mode == 2 ? 0.6 : 1.0));
    if (mode >= 2) layer(line, lengths, 2, widest_ * 0.4);
    return line;
  }

  // Change points by LIND2 cards, in order along the base line, some at
  // one place (a jump of the width).
  WideningLine byChangePoints(const std::string& name, const std::string& base, const std::vector<double>& lengths) {
    WideningLine line{name, base};
    line.byPoints = true;
    line.shapes.push_back("change points");
    const int m = int(lengths.size());
    int e = int(integer(1, m));
    double at = chance(0.3) ? 0.0 : uniform(0, lengths[std::size_t(e - 1)]);
    double w = width(widest_);
    const int count = int(integer(1, 5));
    for (int k = 0; k < count && e <= m; ++k) {
      const double length = lengths[std::size_t(e - 1)];
      ChangePoint p;
      p.element = e;
      p.kind = law();
      p.width = w;
      // At the place before, at the element's end, further on, or now and
      // then back before the point before (going back over the line).
      const double r = uniform(0, 1);
      if (r < 0.03 && at > 1) {
        at = uniform(0, at - 0.5);
        line.shapes.push_back("a change point going back");
      } else if (r < 0.2) {
      } else if (r < 0.35) {
        at = length;
      } else {
        at = std::min(length, at + uniform(0, 1) * (length - at));
      }
      // Four decimals, rounded down: the point stays within its element.
      if (chance(0.5)) {
        p.end = 0;
        p.distance = std::floor(at * 1e4) / 1e4;
      } else {
        p.end = 1;
        p.distance = std::floor(std::max(0.0, length - at) * 1e4) / 1e4;
      }
      line.points.push_back(p);
      if (chance(0.25)) {
        // A second point at the same place: the width jumps there.
        ChangePoint q = p;
        q.width = nextWidth(w, widest_);
        q.kind = law();
        line.points.push_back(q);
        line.shapes.push_back("a jump at a change point");
        w = q.width;
      }
      w = nextWidth(w, widest_);
      if (chance(0.5)) {
        e += int(integer(1, 2));
        at = 0.0;
      }
    }
    return line;
  }

  // A line at a constant width over the whole of another widening line.
  WideningLine laidOff(const std::string& name, const std::string& base) {
    WideningLine line{name, base};
    line.laidOff = true;
    line.offset = fitted((chance(0.5) ? -1 : 1) * uniform(0.5, 6), 2);
    if (chance(0.5)) {
      line.byPoints = true;
      line.points.push_back({0, 0, 0.0, line.offset, 0});
    } else {
      line.sections.push_back({0, 0, line.offset, line.offset, 0, 0, law(), 0});
    }
    line.shapes.push_back("laid off " + base);
    return line;
  }

  // Two layers of constant widths (stages 1 and 2) over another widening
  // line, each over the whole of it or over its first element (the rest
  // filled at its width): the line lies at their sum from it.
  WideningLine layersOff(const std::string& name, const std::string& base) {
    WideningLine line{name, base};
    line.laidOff = true;
    const double side = chance(0.5) ? -1 : 1;
    const double first = fitted(side * uniform(0.3, 4), 2);
    const double second = fitted((chance(0.7) ? side : -side) * uniform(0.2, 2), 2);
    line.offset = first + second;
    for (const auto& [stage, w] : {std::pair{1, first}, std::pair{2, second}}) {
      const int over = chance(0.5) ? 0 : 1;
      line.sections.push_back({over, over, w, w, 0, 0, law(), stage});
    }
    line.shapes.push_back("two layers laid off " + base);
    return line;
  }

 private:
  // Sections of one stage, one after another along the base line: meeting
  // (with a jump or without), with gaps, within one element or over up to
  // three, some of no or nearly no length, and now and then one whose
  // shift lengths overlap or that starts before the one before it ends.
  void layer(WideningLine& line, const std::vector<double>& lengths, int stage, double widest) {
    const int m = int(lengths.size());
    std::vector<double> starts(std::size_t(m) + 1, 0.0);  // the position of each joint
    for (int e = 1; e <= m; ++e) starts[std::size_t(e)] = starts[std::size_t(e - 1)] + lengths[std::size_t(e - 1)];
    const auto elementAt = [&](double x) {
      int e = 1;
      while (e < m && x >= starts[std::size_t(e)]) ++e;
      return e;
    };
    const double total = starts[std::size_t(m)];
    double cursor = chance(0.4) ? 0.0 : starts[std::size_t(integer(0, m - 1))] + (chance(0.5) ? 0.0 : uniform(0, 0.7) * lengths[0]);
    cursor = std::min(cursor, total * 0.8);
    double w = width(widest);
    const int count = int(integer(1, 4));
    for (int k = 0; k < count && cursor < total; ++k) {
      Section s;
      s.stage = stage;
      s.kind = law();
      // Where it starts: where the one before ends (a joint or inside an
      // element), or after a gap; now and then before it (overlapping).
      double x0 = cursor;
      const double r = uniform(0, 1);
      bool meets = false;
      if (k > 0 && r < 0.04) {
        x0 = std::max(0.0, cursor - uniform(0.05, 5));
        line.shapes.push_back("overlapping sections");
      } else if (k == 0 || r < 0.55) {
        x0 = cursor;
        meets = k > 0;
      } else if (r < 0.75) {
        x0 = starts[std::size_t(elementAt(cursor))];  // the next joint
        if (x0 <= cursor) x0 = cursor + uniform(0.5, 20);
      } else {
        x0 = cursor + uniform(0.5, 30);
      }
      if (x0 >= total - 0.01) break;
      // How long: a step, a few millimetres, or more; now and then the
      // shift lengths overlap.
      double length = 0;
      const double q = uniform(0, 1);
      if (q < 0.12) {
        length = 0;
        line.shapes.push_back("a step");
      } else if (q < 0.24) {
        length = chance(0.5) ? uniform(0.0002, 0.01) : uniform(0.01, 0.5);
        line.shapes.push_back("a near-step");
      } else if (q < 0.27) {
        length = -uniform(0.01, 3);
        line.shapes.push_back("overlapping shifts");
      } else {
        length = uniform(0.5, 1) * std::min(total - x0, uniform(5, 150));
      }
      // The start shift as the card holds it; the end on the same grid of
      // its element, measured back from the element's end, so that a
      // section that starts where this one ends meets it to 1e-6.
      const int e1 = elementAt(x0);
      s.first = e1;
      s.s1 = fitted(x0 - starts[std::size_t(e1 - 1)], 4);
      x0 = starts[std::size_t(e1 - 1)] + s.s1;
      double endAt = length == 0 ? x0 : std::clamp(x0 + length, 0.0, total);
      int e2 = std::max(e1, elementAt(endAt));
      if (e2 > e1 && endAt <= starts[std::size_t(e2 - 1)]) --e2;
      if (length > 0.5 && chance(0.3)) endAt = starts[std::size_t(e2)];  // to the joint
      else if (length != 0) endAt = starts[std::size_t(e2 - 1)] + fitted(endAt - starts[std::size_t(e2 - 1)], 4);
      s.last = e2;
      s.s2 = fitted(starts[std::size_t(e2)] - endAt, 7);
      if (s.s1 == 0 && e1 > 1) line.shapes.push_back("a section from a joint");
      else if (s.s1 > 0) line.shapes.push_back("a section starting inside its element");
      if (e2 > e1) line.shapes.push_back("a section over several elements");
      // Its widths: on from the width before it, or jumping.
      if (meets && chance(0.5)) {
        s.w0 = fitted(w + (w > 0 ? 1 : -1) * uniform(0.3, 3), 3);
        s.w0 = std::clamp(s.w0, -widest, widest);
        line.shapes.push_back(s.s1 == 0 ? "a jump at a joint" : "a jump inside an element");
      } else {
        s.w0 = k == 0 ? w : (chance(0.5) ? w : width(widest));
      }
      s.w1 = nextWidth(s.w0, widest);
      if (s.w0 == 0 && s.w1 == 0) s.w1 = 0.5;
      line.sections.push_back(s);
      w = s.w1;
      cursor = std::max(cursor, endAt);
    }
  }

  double widest_;
};

// The element cards of an independent line: straights, arcs turning either
// way, and transitions between a straight and an arc (clothoids also
// between two arcs turning one way), every kind at random, radii from
// `tightest` up.
class BaseLineGenerator : public Draw {
 public:
  BaseLineGenerator(std::mt19937& random, double tightest) : Draw(random), tightest_(tightest) {}

  // Now and then, where a straight ends, a loop ramp's arc placed by its
  // length: R from the tightest radius to 2.5 times it, either turn, of 0.75
  // to 1.05 half circles (about the half circle, where a file's length
  // beside the ends takes over from the chord) or 1.02 to 1.95 (past it,
  // short of a whole circle). The loops come from `loops`, so that a line
  // without one is the line its seed gave before.
  void drawLoops(std::mt19937& loops) { loops_ = &loops; }

  double radius() {
    const double r = chance(0.1) ? uniform(3000, 20000) : uniform(tightest_, 8 * tightest_);
    return fitted(chance(0.5) ? -r : r, int(integer(0, 2)));
  }

  static std::string lini1(const std::string& kind, double rb, double re, double parameter, double length) {
    return trimmedCard({{1, "LINI1"},
                        {6, kind},
                        {41, rb != 0 ? real10(rb) : ""},
                        {51, re != 0 ? real10(re) : ""},
                        {61, parameter != 0 ? real10(parameter) : ""},
                        {71, real10(length)}});
  }

  // A LINI line of `count` elements from (x, y) at direction t.
  std::vector<std::string> line(const std::string& name, double x, double y, double t, int count) {
    std::vector<std::string> cards{trimmedCard(
        {{1, "LINI "}, {6, name}, {11, real10(fitted(x, 4))}, {26, real10(fitted(y, 4))}, {41, real10(fitted(t, 6))}})};
    double r = chance(0.7) ? 0.0 : radius();
    for (int k = 0; k < count; ++k) {
      if (loops_ != nullptr && r == 0.0) {
        const auto draw = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(*loops_); };
        if (draw(0, 1) < 0.1) {
          const double loop = fitted(draw(tightest_, 2.5 * tightest_), 1) * (draw(0, 1) < 0.5 ? -1 : 1);
          const double halfCircles = draw(0, 1) < 1.0 / 3 ? draw(0.75, 1.05) : draw(1.02, 1.95);
          cards.push_back(lini1("", loop, 0, 0, fitted(std::fabs(loop) * M_PI * halfCircles, 2)));
        }
      }
      const double length = fitted(uniform(15, 120), int(integer(0, 4)));
      if (chance(0.35)) {
        cards.push_back(lini1("", r, 0, 0, length));
        continue;
      }
      const double to = r == 0.0 ? radius() : chance(0.25) ? fitted(r * uniform(0.5, 0.9), 1) : 0.0;
      static const char* const kinds[] = {"", "CLT", "CUB", "CUBTL", "SIN", "SINTL"};
      std::string kind = kinds[integer(0, 5)];
      if (to != 0.0 && r != 0.0) kind = "CLT";
      // The series of a clothoid by series holds to a turn of half a radian.
      const double tightest = std::min(r == 0 ? 1e30 : std::fabs(r), to == 0 ? 1e30 : std::fabs(to));
      if (kind.empty() && length / (2 * tightest) > 0.5) kind = "CLT";
      if (kind.empty() || kind == "CLT") {
        // A by the radius at the arc's end: A^2 = R L from a straight.
        const double big = std::max(std::fabs(r), std::fabs(to)), small = std::min(std::fabs(r), std::fabs(to));
        const double a = small == 0 ? std::sqrt(big * length) : std::sqrt(length / (1 / small - 1 / big));
        cards.push_back(lini1(kind, r, to, fitted(a, 3), length));
      } else {
        cards.push_back(lini1(kind, r, to, length, length));
      }
      r = to;
    }
    return cards;
  }

  // An IP-method line of two or three legs, each bend a curve with
  // transitions of one kind (clothoids by their parameters, cubic and sine
  // transitions by their lengths). With loops drawn, now and then a bend
  // is a loop ramp's: 0.75 to 0.95 half circles (an IP bend turns short of
  // a half circle), R from the tightest radius to 2.5 times it, its legs
  // lengthened by its tangents (those of its arc moved out by its
  // transitions' shift, and their lengths). The loops come from `loops`,
  // so that a line without one is the line its seed gave before.
  std::vector<std::string> ipLine(const std::string& name, double x, double y, double t) {
    std::vector<std::string> cards{"LIIP " + name};
    const int bends = int(integer(1, 2));
    std::vector<double> loopTurn(std::size_t(bends) + 2, 0.0), loopRadius(loopTurn.size(), 0.0),
        loopTangent(loopTurn.size(), 0.0);
    if (loops_ != nullptr) {
      const auto draw = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(*loops_); };
      for (int k = 1; k <= bends; ++k) {
        if (draw(0, 1) >= 0.2) continue;
        loopTurn[k] = draw(0.75, 0.95) * M_PI;
        loopRadius[k] = fitted(draw(tightest_, 2.5 * tightest_), 0);
        // Transitions of 50 m at most shift the arc by 50^2 / (24 R) < 2 m.
        loopTangent[k] = (loopRadius[k] + 2.0) * std::tan(loopTurn[k] / 2) + 50.0;
      }
    }
    double px = x, py = y, direction = t;
    const auto ip = [&](int k) {
      return trimmedCard({{1, "LIIP1"}, {6, "P" + std::to_string(k)}, {11, real10(fitted(px, 4))},
                          {26, real10(fitted(py, 4))}});
    };
    cards.push_back(ip(0));
    for (int k = 1; k <= bends + 1; ++k) {
      const double leg = uniform(250, 450) + loopTangent[k - 1] + loopTangent[k];
      px += leg * std::cos(direction);
      py += leg * std::sin(direction);
      cards.push_back(ip(k));
      if (k == bends + 1) break;
      double deflection = (chance(0.5) ? 1 : -1) * uniform(0.15, 0.9);
      static const char* const kinds[] = {"", "CLT", "CUB", "CUBTL", "SIN", "SINTL"};
      const std::string kind = kinds[integer(0, 5)];
      const double l1 = uniform(20, 50), l2 = uniform(20, 50);
      // The curve and its transitions within half of the shorter leg.
      const double room = 0.4 * 250 - std::max(l1, l2);
      double r = fitted(std::clamp(room / std::tan(std::fabs(deflection) / 2), tightest_, 8 * tightest_), 0);
      if (loopTurn[k] > 0.0) {
        deflection = std::copysign(loopTurn[k], deflection);
        r = loopRadius[k];
      }
      const bool clothoid = kind.empty() || kind == "CLT";
      const double p1 = fitted(clothoid ? std::sqrt(r * l1) : l1, 2), p2 = fitted(clothoid ? std::sqrt(r * l2) : l2, 2);
      cards.push_back(trimmedCard({{1, "LIIP2"}, {11, real10(r)}, {26, real10(p1)}, {41, real10(p2)}, {71, kind}}));
      direction += deflection;
    }
    return cards;
  }

 private:
  double tightest_;
  std::mt19937* loops_ = nullptr;
};

}  // namespace widegen
