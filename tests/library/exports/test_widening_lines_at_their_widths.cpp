// Widening lines held to a construction of their own, made here from their
// cards: each point of the line is the base line's point at base length x
// moved by the width w(x) along the base line's normal, w(x) the laws of the
// sections (linear, quartic from the growing end, sine; a quartic whose width
// shrinks runs from its end, whichever way the card gives it), the layers of
// change sections filled between their sections and added, change points
// without filling; a line laid off a line is that construction moved along
// its own normal, its corners joined where the moved sides meet. Every point
// of the line at every metre and at every element end lies on the
// construction, every point of the construction lies on the line, and every
// element has a positive length: in the alignment program and in the
// bridge-length program, which reads the same cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/kernel_tables.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"
#include "support/chords.h"
#include "support/file_bytes.h"
#include "support/listing.h"

namespace widening_construction {

namespace fs = std::filesystem;

struct WidthPoint {
  double x = 0, y = 0;
};

// Sections no longer than this (positions closer than this meet) are steps.
constexpr double kStep = 1e-6;
// Pieces of the layers no longer than this lay nothing: two layers' ends
// this close are one end, and the line jumps across the sliver between them.
constexpr double kSliver = 1e-4;

// A field of a card, columns first to last (1-based), blank as 0.
double cardField(const std::string& card, int first, int last) {
  if (int(card.size()) < first) return 0.0;
  const std::string text = card.substr(std::size_t(first - 1), std::size_t(last - first + 1));
  return text.find_first_not_of(' ') == std::string::npos ? 0.0 : std::stod(text);
}
std::string name5(const std::string& card, int first) {
  std::string n = card.size() >= std::size_t(first + 4) ? card.substr(std::size_t(first - 1), 5)
                                                        : card.substr(std::size_t(first - 1));
  n.resize(5, ' ');
  return n;
}

// A change section (stage 0, 1 or 2) as its card gives it.
struct WidthSection {
  std::string base;
  int first = 1, last = 1, kind = 1, stage = 0;
  double w1 = 0, w2 = 0, startShift = 0, endShift = 0;
};

// A widening line: its change sections, or a constant width off a line.
struct Widening {
  std::string name;
  std::vector<WidthSection> sections;
  std::string offBase;  // a single change point over the whole of this line
  double offset = 0;
};

std::vector<Widening> wideningsOf(const std::vector<std::string>& cards) {
  std::vector<Widening> lines;
  for (const std::string& c : cards) {
    if (c.rfind("LIND ", 0) == 0) {
      lines.push_back({name5(c, 6), {}, "", 0});
    } else if (c.rfind("LIND1", 0) == 0) {
      WidthSection s;
      s.base = name5(c, 6);
      s.first = int(cardField(c, 11, 12));
      s.last = int(cardField(c, 13, 15));
      s.w1 = cardField(c, 16, 25);
      s.w2 = cardField(c, 26, 35);
      s.startShift = cardField(c, 36, 45);
      s.endShift = cardField(c, 46, 55);
      const int kind = int(cardField(c, 56, 60));
      s.kind = kind == 4 || kind == -4 || kind == 7 ? kind : 1;
      s.stage = int(cardField(c, 61, 65));
      lines.back().sections.push_back(s);
    } else if (c.rfind("LIND2", 0) == 0) {
      lines.back().offBase = name5(c, 6);
      lines.back().offset = cardField(c, 31, 40);
    }
  }
  return lines;
}

int32_t lineIndex(const std::string& name) { return qx::LINNO(qx::nameWords(name.c_str())); }

// One law over base positions a to b: linear, quartic (reverse when it runs
// from its end) or sine, from w0 to w1.
struct Law {
  double a = 0, b = 0, w0 = 0, w1 = 0;
  int kind = 1;
  double at(double x) const {
    const double L = b - a;
    const double u = L <= 0.0 ? (x < a ? 0.0 : 1.0) : std::clamp((x - a) / L, 0.0, 1.0);
    const double dw = w1 - w0;
    switch (kind) {
      case 4: return w0 + dw * u * u * u * (4.0 - 3.0 * u);
      case -4: {
        const double v = 1.0 - u;
        return w0 + dw * (1.0 - v * v * v * (4.0 - 3.0 * v));
      }
      case 7: return w0 + dw / 2.0 * (1.0 - std::cos(std::numbers::pi * u));
      default: return w0 + dw * u;
    }
  }
};

// A stretch of the construction: the line's points from one jump to the next.
using Polyline = std::vector<WidthPoint>;

class WideningLinesAtTheirWidths : public qxtest::StoreTest {
 protected:
  void SetUp() override {
    qxtest::StoreTest::SetUp();
    dir_ = fs::path(std::getenv("TMPDIR")) / "widening-lines-at-their-widths";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    qxtest::StoreTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
    fs::remove_all(dir_);
  }
  // The library started afresh as the bridge-length or the alignment program.
  void restart(bool bridgeLength) { restartAs(bridgeLength); }
  int32_t read(const std::vector<std::string>& cards) {
    std::string text;
    for (const std::string& c : cards) text += c + "\r\n";
    const std::string file = (dir_ / "in.qxa").string();
    qxtest::writeBytes(file, text);
    boxes_.clear();
    return READFILE(file.c_str());
  }

  static double baseLengthTo(int32_t line, int32_t element) {
    const qx::KernelTables& k = qx::areas().kernel;
    double sum = 0;
    for (int32_t e = 1; e <= element; ++e) sum += k.elements.length(e, line);
    return sum;
  }
  static double lineLength(int32_t line) { return baseLengthTo(line, qx::areas().kernel.lines.elementCount(line)); }

  static WidthPoint basePointBeside(int32_t base, double x, double w) {
    int32_t element = 0, flag = 0;
    double px = 0, py = 0, direction = 0;
    qx::LENXY(base, element, x, px, py, direction, flag);
    return {px - w * std::sin(direction), py + w * std::cos(direction)};
  }

  // The construction of a line of change sections over one base line.
  // Knots: the points of the construction at the ends of its pieces and at
  // the base line's joints, where the elements of the line end.
  // A step (a section of change points of no length that changes the
  // width) is a straight across, from the base point at the one width to
  // the base point at the other; each goes to `steps` as well.
  static std::vector<Polyline> construct(const Widening& w, std::vector<WidthPoint>& knots,
                                         std::vector<Polyline>& steps) {
    const int32_t base = lineIndex(w.sections.front().base);
    const double total = lineLength(base);
    std::array<std::vector<Law>, 3> stages;
    for (const WidthSection& s : w.sections) {
      Law law;
      law.a = baseLengthTo(base, s.first - 1) + s.startShift;
      law.b = baseLengthTo(base, s.last) - s.endShift;
      law.w0 = s.w1;
      law.w1 = s.w2;
      law.kind = std::abs(s.kind) == 4 && std::abs(s.w2) < std::abs(s.w1) ? -s.kind : s.kind;
      stages[std::size_t(s.stage)].push_back(law);
    }
    // The layers are filled: constant before the first section and after
    // the last, linear between two.
    for (int s = 1; s <= 2; ++s) {
      std::vector<Law>& laws = stages[std::size_t(s)];
      if (laws.empty()) continue;
      std::vector<Law> filled;
      double at = 0, width = laws.front().w0;
      for (const Law& l : laws) {
        if (l.a > at) filled.push_back({at, l.a, width, l.w0, 1});
        filled.push_back(l);
        at = l.b;
        width = l.w1;
      }
      if (total > at) filled.push_back({at, total, width, width, 1});
      laws = filled;
    }
    // Pieces between every two knots of the layers, or the change sections.
    std::vector<Law> pieces;
    const bool layers = stages[0].empty();
    if (!layers) {
      pieces = stages[0];
    } else {
      std::vector<double> knots;
      for (int s = 1; s <= 2; ++s)
        for (const Law& l : stages[std::size_t(s)]) knots.insert(knots.end(), {l.a, l.b});
      std::sort(knots.begin(), knots.end());
      knots.erase(std::unique(knots.begin(), knots.end(), [](double a, double b) { return b - a < 1e-9; }),
                  knots.end());
      for (std::size_t i = 0; i + 1 < knots.size(); ++i)
        if (knots[i + 1] - knots[i] > kSliver) pieces.push_back({knots[i], knots[i + 1], 0, 0, 0});
    }
    // The width of a layer inside piece p at x: the law whose stretch holds the piece.
    const auto layerWidth = [&](const Law& p, double x) {
      double width = 0;
      for (int s = 1; s <= 2; ++s)
        for (const Law& l : stages[std::size_t(s)])
          if (l.a <= p.a + 1e-9 && p.b <= l.b + 1e-9 && l.b - l.a > 1e-12) {
            width += l.at(x);
            break;
          }
      return width;
    };
    std::vector<Polyline> lines;
    WidthPoint last;
    bool open = false;
    for (const Law& p : pieces) {
      // A section of no length that changes no width lays nothing.
      if (!layers && p.b - p.a <= kStep && p.w0 == p.w1) continue;
      const auto width = [&](double x) { return layers ? layerWidth(p, x) : p.at(x); };
      std::vector<double> at = {p.a, p.b};
      for (int32_t e = 1; e < qx::areas().kernel.lines.elementCount(base); ++e) {
        const double joint = baseLengthTo(base, e);
        if (joint > p.a && joint < p.b) at.push_back(joint);
      }
      for (double x : at) knots.push_back(basePointBeside(base, x, width(x)));
      // A step ends at both its widths (a law of no length has its end
      // width at its start).
      if (p.b - p.a <= kStep && !layers)
        knots.insert(knots.end(), {basePointBeside(base, p.a, p.w0), basePointBeside(base, p.a, p.w1)});
      std::vector<WidthPoint> points;
      const int n = std::max(400, int(std::ceil((p.b - p.a) / 0.05)));
      if (p.b - p.a <= kStep) {
        // A step: across from one width to the other.
        if (layers) continue;
        points = {basePointBeside(base, p.a, p.w0), basePointBeside(base, p.a, p.w1)};
        steps.push_back(points);
      } else {
        for (int i = 0; i <= n; ++i) {
          const double x = p.a + (p.b - p.a) * i / n;
          points.push_back(basePointBeside(base, x, width(x)));
        }
      }
      if (!open || std::hypot(points.front().x - last.x, points.front().y - last.y) > 1e-9) lines.emplace_back();
      lines.back().insert(lines.back().end(), points.begin(), points.end());
      last = points.back();
      open = true;
    }
    return lines;
  }

  // The construction moved by h along its own normal, the moved sides of
  // every two chords carried to where they meet.
  static std::vector<Polyline> moved(const std::vector<Polyline>& lines, double h) {
    std::vector<Polyline> out;
    for (const Polyline& line : lines) {
      Polyline chords;
      for (std::size_t i = 0; i + 1 < line.size(); ++i)
        if (std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y) > 1e-12) chords.push_back(line[i]);
      chords.push_back(line.back());
      Polyline m;
      for (std::size_t i = 0; i < chords.size(); ++i) {
        if (i == 0 || i + 1 == chords.size()) {
          const WidthPoint n = i == 0 ? chordNormal(chords[0], chords[1]) : chordNormal(chords[i - 1], chords[i]);
          m.push_back({chords[i].x + h * n.x, chords[i].y + h * n.y});
          continue;
        }
        m.push_back(movedCorner(chords[i - 1], chords[i], chords[i + 1], h));
      }
      out.push_back(m);
    }
    return out;
  }

  // The unit normal of the chord from `from` to `to`, to its left.
  static WidthPoint chordNormal(const WidthPoint& from, const WidthPoint& to) {
    const double dx = to.x - from.x, dy = to.y - from.y, d = std::hypot(dx, dy);
    return {-dy / d, dx / d};
  }
  // Where the chords from `before` to `at` and from `at` to `after`, moved
  // by h along their normals, meet (at a turn of nearly half a circle, the
  // farthest a corner reaches).
  static WidthPoint movedCorner(const WidthPoint& before, const WidthPoint& at, const WidthPoint& after, double h) {
    const WidthPoint a = chordNormal(before, at), b = chordNormal(at, after);
    const double c = a.x * b.x + a.y * b.y;
    const double k = h / std::max(1.0 + c, 1e-6);
    return {at.x + k * (a.x + b.x), at.y + k * (a.y + b.y)};
  }

  static double distanceTo(const WidthPoint& p, const std::vector<Polyline>& lines) {
    double nearest = 1e300;
    for (const Polyline& line : lines)
      if (!line.empty()) nearest = std::min(nearest, qxtest::distanceToChords(p, line));
    return nearest;
  }

  // Where p falls along the construction: the piece nearest it and the
  // length along that piece up to the foot of p.
  static std::pair<std::size_t, double> alongConstruction(const WidthPoint& p, const std::vector<Polyline>& lines) {
    double nearest = 1e300;
    std::pair<std::size_t, double> at{0, 0.0};
    for (std::size_t l = 0; l < lines.size(); ++l) {
      double run = 0;
      const Polyline& line = lines[l];
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const WidthPoint& a = line[i];
        const WidthPoint& b = line[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, chord = dx * dx + dy * dy;
        const double t = chord == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / chord, 0.0, 1.0);
        const double off = std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
        if (off < nearest) nearest = off, at = {l, run + t * std::sqrt(chord)};
        run += std::sqrt(chord);
      }
    }
    return at;
  }

  // The line as points along it, this far apart at most, and its element ends.
  static Polyline sampled(int32_t line, double spacing) {
    const qx::KernelTables& k = qx::areas().kernel;
    Polyline points;
    double start = 0;
    for (int32_t e = 1; e <= k.lines.elementCount(line); ++e) {
      const double length = k.elements.length(e, line);
      const int n = std::max(1, int(std::ceil(length / spacing)));
      for (int i = 0; i <= n; ++i) {
        int32_t element = e, flag = 0;
        WidthPoint p;
        double direction = 0;
        qx::LENXY2(line, element, length * i / n, p.x, p.y, direction, flag);
        points.push_back(p);
      }
      start += length;
    }
    return points;
  }

  // Checks every widening line of the calculation against its construction.
  void checkLines(const std::vector<std::string>& cards, double tolerance) {
    const qx::KernelTables& k = qx::areas().kernel;
    std::map<std::string, std::vector<Polyline>> built;
    for (const Widening& w : wideningsOf(cards)) {
      SCOPED_TRACE(w.name);
      const int32_t line = lineIndex(w.name);
      ASSERT_GE(line, 1);
      std::vector<WidthPoint> knots;
      std::vector<Polyline> steps;
      const std::vector<Polyline> construction =
          w.offBase.empty() ? construct(w, knots, steps) : moved(built.at(w.offBase), w.offset);
      built[w.name] = construction;
      const int32_t n = k.lines.elementCount(line);
      ASSERT_GE(n, 1);
      // Each step one element across, from its one width to the other.
      for (const Polyline& step : steps) {
        const double length = std::hypot(step[1].x - step[0].x, step[1].y - step[0].y);
        int32_t across = 0;
        for (int32_t e = 1; e <= n; ++e)
          if (std::hypot(k.elements.startX(e, line) - step[0].x, k.elements.startY(e, line) - step[0].y) <= 1e-6 &&
              std::hypot(k.elements.endX(e, line) - step[1].x, k.elements.endY(e, line) - step[1].y) <= 1e-6 &&
              std::abs(k.elements.length(e, line) - length) <= 1e-6)
            ++across;
        EXPECT_EQ(across, 1) << "the step from (" << step[0].x << ", " << step[0].y << ") to (" << step[1].x << ", "
                             << step[1].y << ")";
      }
      // Every element of positive length, its ends on the construction.
      double worst = 0, worstAt = 0;
      WidthPoint worstPoint;
      for (int32_t e = 1; e <= n; ++e) {
        EXPECT_GT(k.elements.length(e, line), 0.0) << "element " << e;
        for (const WidthPoint& p : {WidthPoint{k.elements.startX(e, line), k.elements.startY(e, line)},
                               WidthPoint{k.elements.endX(e, line), k.elements.endY(e, line)}}) {
          const double off = distanceTo(p, construction);
          if (off > worst) worst = off, worstAt = e, worstPoint = p;
        }
      }
      EXPECT_LE(worst, tolerance) << "at an end of element " << worstAt << " (" << worstPoint.x << ", "
                                  << worstPoint.y << ")";
      // Beside a line of its own, the elements end where pieces of the
      // construction do.
      worst = 0;
      for (int32_t e = 1; e <= n && !knots.empty(); ++e) {
        for (const WidthPoint& p : {WidthPoint{k.elements.startX(e, line), k.elements.startY(e, line)},
                               WidthPoint{k.elements.endX(e, line), k.elements.endY(e, line)}}) {
          double nearest = 1e300;
          for (const WidthPoint& q : knots) nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
          if (nearest > worst) worst = nearest, worstAt = e;
        }
      }
      EXPECT_LE(worst, tolerance) << "element " << worstAt << " ends where no piece does";
      // Every metre (every pointStep_) of the line on the construction.
      const double total = lineLength(line);
      worst = 0;
      for (double s = 0; s <= total; s += pointStep_) {
        int32_t element = 0, flag = 0;
        WidthPoint p;
        double direction = 0;
        qx::LENXY(line, element, s, p.x, p.y, direction, flag);
        const double off = distanceTo(p, construction);
        if (off > worst) worst = off, worstAt = s;
      }
      EXPECT_LE(worst, tolerance) << "at " << worstAt << " of " << total << " m";
      // A point at a length along an element lies that length along the
      // construction from the element's start (every 5 cm of the element).
      if (alongElements_) {
        worst = 0;
        int32_t worstElement = 0;
        for (int32_t e = 1; e <= n; ++e) {
          const double length = k.elements.length(e, line);
          const auto start = alongConstruction({k.elements.startX(e, line), k.elements.startY(e, line)}, construction);
          const int steps = std::max(1, int(std::ceil(length / 0.05)));
          for (int i = 1; i <= steps; ++i) {
            int32_t element = e, flag = 0;
            WidthPoint p;
            double direction = 0;
            qx::LENXY2(line, element, length * i / steps, p.x, p.y, direction, flag);
            const auto at = alongConstruction(p, construction);
            if (at.first != start.first) continue;
            const double off = std::abs(at.second - start.second - length * i / steps);
            if (off > worst) worst = off, worstAt = length * i / steps, worstElement = e;
          }
        }
        EXPECT_LE(worst, tolerance) << "along element " << worstElement << " at " << worstAt;
      }
      // Every point of the construction on the line (the line sampled at
      // every 5 cm: where a curve turns on a few centimetres, only its own
      // points are checked).
      if (!constructionOnLine_) continue;
      const std::vector<Polyline> points = {sampled(line, 0.05)};
      worst = 0;
      for (const Polyline& c : construction) {
        for (std::size_t i = 0; i < c.size(); i = i + 1 == c.size() ? c.size() : std::min(i + 10, c.size() - 1)) {
          const double off = distanceTo(c[i], points);
          if (off > worst) worst = off, worstPoint = c[i];
        }
      }
      EXPECT_LE(worst, tolerance) << "construction point (" << worstPoint.x << ", " << worstPoint.y << ")";
    }
  }

  struct DataSet {
    const char* what;
    std::vector<std::string> cards;
  };
  // Each data set read and calculated in the alignment and the bridge-length
  // program, its widening lines held to their construction after each.
  void checkInBothPrograms(const std::vector<DataSet>& sets) {
    for (bool bridgeLength : {false, true}) {
      for (const DataSet& c : sets) {
        SCOPED_TRACE(std::string(c.what) + (bridgeLength ? " (bridge length)" : ""));
        ASSERT_NO_FATAL_FAILURE(restart(bridgeLength));
        ASSERT_EQ(read(c.cards), 0);
        {
          SCOPED_TRACE("read");
          checkLines(c.cards, 1e-3);
        }
        ASSERT_EQ(CALCCOORDINATE(), 0);
        SCOPED_TRACE("calculated");
        checkLines(c.cards, 1e-3);
        if (jointsClosed_) expectJointsClosed(c.cards);
      }
    }
  }

  // No joint listed as not repaired and no element as not refitted, and
  // every joint of each line laid off a line closed (where no width jumps).
  static void expectJointsClosed(const std::vector<std::string>& cards) {
    for (const std::string& listed : qxtest::listingLines()) {
      EXPECT_EQ(listed.find("接合部の修正失敗"), std::string::npos) << listed;
      EXPECT_EQ(listed.find("elmt5w"), std::string::npos) << listed;
    }
    const qx::KernelTables& k = qx::areas().kernel;
    for (const Widening& w : wideningsOf(cards)) {
      if (w.offBase.empty()) continue;
      const int32_t x = lineIndex(w.name);
      for (int32_t j = 1; j < k.lines.elementCount(x); ++j)
        EXPECT_LE(std::hypot(k.elements.startX(j + 1, x) - k.elements.endX(j, x),
                             k.elements.startY(j + 1, x) - k.elements.endY(j, x)),
                  1e-5)
            << w.name << " joint " << j;
    }
  }

  fs::path dir_;
  double pointStep_ = 1.0;
  bool constructionOnLine_ = true;
  bool alongElements_ = false;
  bool jointsClosed_ = false;
};

// A head and a straight of 20 m.
const std::vector<std::string> kStraights = {
    "CONT QUIMBLEX                                                    10000",
    "TITL     1",
    "LINI BA   0.             0.             0.",
    "LINI1                                                                 20.0000000",
};

// The data sets of the report, in both programs.
TEST_F(WideningLinesAtTheirWidths, TheReportedDataSets) {
  const std::vector<std::string>& head = kStraights;  // its first three cards
  const std::string& straight = kStraights[3];
  const std::vector<DataSet> cases = {
      {"a quartic step on a straight",
       {head[0], head[1], head[2], straight,
        "LINI1                                                                 48.6924314", "LIND W",
        "LIND1BA    1  2-3.7000000-7.600000034.420000034.2700000    4    1", "END"}},
      {"a reverse quartic step on a straight",
       {head[0], head[1], head[2], straight,
        "LINI1                                                                 48.6924314", "LIND W",
        "LIND1BA    1  2-3.7000000-7.600000034.420000034.2700000   -4    1", "END"}},
      {"a quartic step on an arc",
       {head[0], head[1], head[2], straight,
        "LINI1                                   248.194368                    48.6924314", "LIND W",
        "LIND1BA    1  2-3.7000000-7.600000034.420000034.2700000    4    1", "END"}},
      {"a composite widening with a jump at a joint",
       {head[0], head[1], head[2], straight, straight, "LIND W",
        "LIND1BA    1  1-2.3000000-6.09800004.810000000.                 1",
        "LIND1BA    2  2-1.5330000-0.980000012.99000000.            7    1",
        "LIND1BA    1  1-2.0900000-4.43900000.        0.           -4    2",
        "LIND1BA    2  2-0.8760000-0.64000000.        0.            4    2", "END"}},
      {"a jump after a widening arc",
       {head[0], head[1], head[2], straight, "LINI1                                   50.                           40.",
        "LINI1                                                                 40.", "LIND W",
        "LIND1BA    2  22.        4.        0.        0.            1",
        "LIND1BA    3  33.        3.        0.        0.            1", "END"}},
      {"a jump after a transition of an IP line",
       {head[0], head[1], "LIIP IP0", "LIIP1P0   0.             0.", "LIIP1P1   364.25067680   66.36393382",
        "LIIP2     81.94000000    27.14000000    30.88000000                   CLT",
        "LIIP1P2   809.19458472   34.91160670",
        "LIIP2     61.54000000    26.83000000    19.98000000                   CLT",
        "LIIP1P3   1229.42371442  113.61194105",
        "LIIP2     854.13000000   38.18000000    21.54000000                   CUBTL",
        "LIIP1P4   1632.71027336  285.22231061", "LIND W",
        "LIND1IP0   1  36.200000007.400000000.        0.            1",
        "LIND1IP0   4  55.164000005.164000000.        0.            4",
        "LIND1IP0   6  75.164000007.630000000.        0.            1",
        "LIND1IP0   8  86.500000001.380000000.        0.            1",
        "LIND1IP0   9 100.961000000.961000000.        0.",
        "LIND1IP0  11 123.840000001.459000000.        0.            4",
        "LIND1IP0  13 131.459000005.928000000.        0.            7", "END"}},
  };
  checkInBothPrograms(cases);
}

// Sections of stage 0 with a gap between them, and sections that meet at
// another width (a jump of the width, at a joint of the base or inside an
// element, in one layer or in the sum of two): the line has the gap or the
// jump, and each element lies at the widths of its own piece. A section of
// no length that changes no width lays no element.
TEST_F(WideningLinesAtTheirWidths, GapsAndJumpsBetweenSectionsStayOpen) {
  const std::vector<std::string>& head = kStraights;  // its first three cards
  const std::string& straight = kStraights[3];
  const std::vector<DataSet> cases = {
      {"a gap at one width on straights",
       {head[0], head[1], head[2], straight, straight, "LIND W",
        "LIND1BA    1  13.        3.        0.        10.           1",
        "LIND1BA    2  23.        3.        5.        0.            1", "END"}},
      {"a jump at a joint between two sloping sections",
       {head[0], head[1], head[2], straight, straight, "LIND W",
        "LIND1BA    1  10.        4.        10.       0.            1",
        "LIND1BA    2  25.        1.        0.        10.           1", "END"}},
      {"a jump inside an element between two sloping sections",
       {head[0], head[1], head[2], "LINI1                                                                 40.", "LIND W",
        "LIND1BA    1  10.        4.        10.       20.           1",
        "LIND1BA    1  15.        1.        20.       10.           1", "END"}},
      {"a point between two sections",
       {head[0], head[1], head[2], straight, straight, "LIND W",
        "LIND1BA    1  13.        3.        0.        10.           1",
        "LIND1BA    1  16.        6.        15.       5.            1",
        "LIND1BA    2  23.        3.        5.        0.            1", "END"}},
      {"gaps over the transitions of an IP line",
       {head[0], head[1], "LIIP IP", "LIIP1P0   868.0666       -563.8804", "LIIP1P1   654.4409       -313.5599",
        "LIIP2     427.           122.13         123.36                        CLT",
        "LIIP1P2   510.3372       20.6883", "LIIP2     178.           76.69          75.31                         CLT",
        "LIIP1P3   264.344        138.2513", "LIND W", "LIND1IP    1  17.02      7.02      0.        0.",
        "LIND1IP    2  27.02      11.83     20.1417   0.", "LIND1IP    3  311.83     12.       26.773    32.9017744    1",
        "END"}},
      {"a jump of one layer over transitions",
       {head[0], head[1], "LINI BA   -796.7886      434.5416       -1.134184",
        "LINI1                                                                 33.8013",
        "LINI1SINTL                                        -226.     113.      113.",
        "LINI1                                   -226.                         84.51",
        "LINI1CUBTL                              -226.               108.58    108.58",
        "LINI1                                                                 110.7", "LIND W",
        "LIND1BA    3  4-6.65     -4.4      9.4625    0.           -4    1",
        "LIND1BA    5  51.1       .3        24.9384   1.6246        7    1",
        "LIND1BA    5  52.844     .7        109.0754  0.            1    1", "END"}},
      {"a jump of a composite widening on an arc",
       {head[0], head[1], "LINI BA   -674.7715      -537.7953      -2.251869",
        "LINI1                                                                 105.",
        "LINI1SINTL                                        188.      19.97     19.97",
        "LINI1                                   188.                          62.12", "LIND W",
        "LIND1BA    3  3-3.8      -3.7      21.4487   2.7869        1    1",
        "LIND1BA    3  3-6.572    -2.722    59.3331   0.                 1",
        "LIND1BA    3  3-1.7      -2.57     0.        0.            1    2", "END"}},
      // The search for where the two elements beside a gap come closest
      // runs back before the second one's start, beyond its clothoid's
      // series: it is given up, and the line is read with its gap.
      {"a gap of 275 m before a reverse quartic over a transition",
       {head[0], head[1], head[2], "LINI1                                                                 380.",
        "LINI1CLT                                          -480.     151.32    47.70363",
        "LINI1                                   -480.                         29.8",
        "LINI1CLT                                -480.               152.86    48.68", "LIND W",
        "LIND1BA    1  1-1.09     -.3       0.        275.          1",
        "LIND1BA    2  4-2.251    -9.96     0.        36.1         -4", "END"}},
      {"the same gap over an IP line",
       {head[0], head[1], "LIIP IP", "LIIP1P0   853.1111       362.1169", "LIIP1P1   1098.1987      733.9943",
        "LIIP2     480.           151.32         152.86", "LIIP1P2   1274.2416      924.7916", "LIND W",
        "LIND1IP    1  1-1.09     -.3       0.        275.          1",
        "LIND1IP    2  4-2.251    -9.96     0.        36.1         -4", "END"}},
      // The search for the foot of the middle of a gap of 105 m on the sine
      // before it runs out along its transition, beyond the clothoid's
      // series: it is given up there, and the line is read with its gap.
      // Before, the walks of the search beyond the series refused the line
      // with "正しいパラメータを入力して下さい。".
      {"a gap of 105 m after a sine over a transition, before a step at the start of a transition",
       {head[0], head[1], "LINI BA   700.9559       595.9166       -.610043",
        "LINI1                                   350.3                         27.87",
        "LINI1CLT                                350.3               90.344    23.3",
        "LINI1                                             -84.53    78.457    72.8211",
        "LINI1CLT                                -84.53              94.212    105.004",
        "LINI1CLT                                          113.73    68.369    41.1", "LIND W",
        "LIND1BA    3  31.112     8.43      11.3922   0.            7",
        "LIND1BA    5  58.43      7.2       0.        41.1001505   -4", "END"}},
      {"the same gap on a shorter road, before a step of no length at the start of a straight",
       {head[0], head[1], head[2], straight, "LINI1                                             -84.53    78.457    72.8211",
        "LINI1CLT                                -84.53              94.212    105.004",
        "LINI1                                                                 41.1", "LIND W",
        "LIND1BA    2  21.112     8.43      11.3922   0.            7",
        "LIND1BA    4  48.43      7.2       0.        41.1         -4", "END"}},
  };
  checkInBothPrograms(cases);
  // Layers whose sections end 0.1 mm apart: the composite ends at the first
  // end with layer 2 at 0.3 + 3.2 * 0.99, and the line goes on from the
  // second at 3.5 - 1.8.
  const std::vector<std::string> sliver = {head[0], head[1], head[2], straight, straight, "LIND W",
                                           "LIND1BA    1  1-1.8      -1.8      10.       9.9901       -4    1",
                                           "LIND1BA    1  1.3        3.5       10.       9.99          1    2", "END"};
  checkInBothPrograms({{"layers whose sections end 0.1 mm apart, a near-step of layer 2 before", sliver}});
  for (bool bridgeLength : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(restart(bridgeLength));
    ASSERT_EQ(read(sliver), 0);
    const qx::ElementTable& et = qx::areas().kernel.elements;
    const int32_t line = lineIndex("W    ");
    bool ends = false, starts = false;
    for (int32_t e = 1; e <= qx::areas().kernel.lines.elementCount(line); ++e) {
      ends = ends || std::hypot(et.endX(e, line) - 10.0099, et.endY(e, line) - 1.668) < 1e-6;
      starts = starts || std::hypot(et.startX(e, line) - 10.01, et.startY(e, line) - 1.7) < 1e-6;
    }
    EXPECT_TRUE(ends && starts) << bridgeLength;
  }
  // A line of nothing but a section of no length at one width has no element.
  for (bool bridgeLength : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(restart(bridgeLength));
    ASSERT_EQ(read({head[0], head[1], head[2], straight, straight, "LIND W",
                    "LIND1BA    2  23.        3.        20.       0.            1", "END"}),
              0);
    EXPECT_EQ(qx::areas().kernel.lines.elementCount(lineIndex("W    ")), 0) << bridgeLength;
  }
}

// An arc of radius 50 and length 40, to the left, after kStraights.
const std::string kArc = "LINI1                                   50.                           40.";

// Sections of change points of no length (steps) of every law, inside and
// at the ends of straights, arcs and transitions: the line runs across there
// from one width to the other in an element of its own, every element of it
// positive and at its width.
TEST_F(WideningLinesAtTheirWidths, StepsOfEveryLaw) {
  const std::vector<std::string>& head = kStraights;  // its first three cards
  const std::string &straight = kStraights[3], &arc = kArc;
  const std::vector<DataSet> cases = {
      {"a linear step inside a cubic transition",
       {head[0], head[1], "LINI BA   802.3175       327.4638       1.150988",
        "LINI1                                                                 27.2",
        "LINI1                                                                 38.709",
        "LINI1CUB                                          -404.3    24.823    24.823",
        "LINI1CUBTL                              -404.3              66.3      66.3",
        "LINI1SIN                                          472.83    28.651    28.651", "LIND W1",
        "LIND1BA    4  48.24      -2.086    5.5426    60.8019315",
        "LIND1BA    5  57.17      7.17      0.        0.            7", "END"}},
      {"a linear step after a sine section of an IP line",
       {head[0], head[1], "LIIP IP", "LIIP1P0   422.9617       957.5751", "LIIP1P1   686.9928       772.1289",
        "LIIP2     145.           37.48          28.25                         CUBTL",
        "LIIP1P2   1087.4043      854.939", "LIND W1",
        "LIND1IP    1  12.1       .3        0.        0.            1",
        "LIND1IP    2  33.        3.3       0.        18.939411     7",
        "LIND1IP    3  34.463     5.27      66.6994   18.939411", "END"}},
      {"a quartic step at the start of an arc",
       {head[0], head[1], head[2], straight, arc, "LIND W", "LIND1BA    1  13.        3.        0.        0.",
        "LIND1BA    2  23.        5.        0.        40.           4", "LIND1BA    2  25.        5.        0.        0.",
        "END"}},
      {"a reverse quartic step inside a straight",
       {head[0], head[1], head[2], straight, arc, "LIND W", "LIND1BA    1  12.        2.        0.        10.",
        "LIND1BA    1  12.        6.        10.       10.          -4", "LIND1BA    1  26.        6.        10.       0.",
        "END"}},
      {"a sine step that crosses nothing at a joint",
       {head[0], head[1], head[2], straight, arc, "LIND W", "LIND1BA    1  13.        3.        0.        0.",
        "LIND1BA    2  23.        3.        0.        40.           7", "LIND1BA    2  23.        3.        0.        0.",
        "END"}},
  };
  checkInBothPrograms(cases);
}

// A line laid off a widening line by the number of one of its elements
// (change points on it) beyond a step: the step is an element of its own,
// so the number names the same stretch whether the widening line has steps
// or not. W: 3 over the first 10 m of the straight, a step to 5, 5 on to
// the end of the arc; its third element the straight from 10 to 20 at 5.
// WW by change points at the ends of W's first three elements, at 1 up to
// the end of the second and at 2 from there on (a line laid off a line
// keeps one width over each section): 2 off that third element, at 7 from
// the base, where it would be 6 off the straight and 7 off the arc if the
// step laid no element.
TEST_F(WideningLinesAtTheirWidths, LinesLaidOffByElementBeyondAStep) {
  const std::vector<std::string>& head = kStraights;  // its first three cards
  for (const char* law : {"    1", "    4", "   -4", "    7"}) {
    for (bool bridgeLength : {false, true}) {
      SCOPED_TRACE(std::string(law) + (bridgeLength ? " (bridge length)" : ""));
      ASSERT_NO_FATAL_FAILURE(restart(bridgeLength));
      const std::string step = std::string("LIND1BA    1  13.        5.        10.       10.       ") + law;
      ASSERT_EQ(read({head[0], head[1], head[2], kStraights[3], kArc, "LIND W",
                      "LIND1BA    1  13.        3.        0.        10.", step,
                      "LIND1BA    1  25.        5.        10.       0.", "LIND WW",
                      "LIND2W     1       10.        1.", "LIND2W     2       10.        1.",
                      "LIND2W     2       10.        2.", "LIND2W     3       10.        2.", "END"}),
                0);
      const qx::KernelTables& k = qx::areas().kernel;
      const int32_t w = lineIndex("W"), ww = lineIndex("WW");
      ASSERT_EQ(k.lines.elementCount(w), 4);
      EXPECT_NEAR(k.elements.length(2, w), 2.0, 1e-9);
      ASSERT_GE(k.lines.elementCount(ww), 1);
      const std::vector<Polyline> line = {sampled(ww, 0.01)};
      for (const WidthPoint& p : {WidthPoint{10, 7}, WidthPoint{15, 7}, WidthPoint{20, 7}})
        EXPECT_LE(distanceTo(p, line), 1e-6) << p.x << ", " << p.y;
    }
  }
}

// A line laid off a widening line that starts or ends with a step reaching
// past the width of the stretch beside it (the line runs across the step
// and back into it): the step moved along its own normal is the first or
// last element of the laid-off line, which starts or ends beside the step's
// end. W over two straights of 20 m: a step at 10 and 3 from there on, or 3
// up to 30 and a step there; V 2 off W.
TEST_F(WideningLinesAtTheirWidths, LinesLaidOffAStepAtTheirEnds) {
  const std::vector<std::string>& head = kStraights;  // its first three cards
  struct Case {
    const char* what;
    std::vector<std::string> sections;  // the step's card without its law, then the stretch's
    bool atStart;                       // whether W starts with the step
    std::vector<WidthPoint> step, stretch;  // V's two pieces, worked out by hand
  };
  const std::vector<Case> cases = {
      {"a step from 1 to 5 at the start",
       {"LIND1BA    1  11.        5.        10.       10.       ", "LIND1BA    1  23.        3.        10.       0."},
       true,
       {{8, 1}, {8, 5}},
       {{10, 5}, {40, 5}}},
      {"a step from 5 to 1 at the start",
       {"LIND1BA    1  15.        1.        10.       10.       ", "LIND1BA    1  23.        3.        10.       0."},
       true,
       {{12, 5}, {12, 1}},
       {{10, 5}, {40, 5}}},
      {"a step from 1 to 5 at the end",
       {"LIND1BA    2  21.        5.        10.       10.       ", "LIND1BA    1  23.        3.        0.        10."},
       false,
       {{28, 1}, {28, 5}},
       {{0, 5}, {30, 5}}},
  };
  for (const char* law : {"    1", "    4", "   -4", "    7"}) {
    for (const Case& c : cases) {
      for (bool bridgeLength : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + ", law" + law + (bridgeLength ? " (bridge length)" : ""));
        ASSERT_NO_FATAL_FAILURE(restart(bridgeLength));
        const std::string step = c.sections[0] + law, &stretch = c.sections[1];
        ASSERT_EQ(read({head[0], head[1], head[2], kStraights[3], kStraights[3], "LIND W", c.atStart ? step : stretch,
                        c.atStart ? stretch : step, "LIND V", "LIND1W     0  02.        2.        0.        0.",
                        "END"}),
                  0);
        const qx::KernelTables& k = qx::areas().kernel;
        const int32_t v = lineIndex("V    ");
        const int32_t n = k.lines.elementCount(v);
        ASSERT_GE(n, 2);
        const WidthPoint first = c.atStart ? c.step.front() : c.stretch.front();
        const WidthPoint last = c.atStart ? c.stretch.back() : c.step.back();
        EXPECT_NEAR(k.elements.startX(1, v), first.x, 1e-6);
        EXPECT_NEAR(k.elements.startY(1, v), first.y, 1e-6);
        EXPECT_NEAR(k.elements.endX(n, v), last.x, 1e-6);
        EXPECT_NEAR(k.elements.endY(n, v), last.y, 1e-6);
        for (const WidthPoint& p : sampled(v, 0.5)) EXPECT_LE(distanceTo(p, {c.step, c.stretch}), 1e-6) << p.x << ", " << p.y;
        for (const Polyline& piece : {c.step, c.stretch})
          for (const WidthPoint& p : piece) EXPECT_LE(distanceTo(p, {sampled(v, 0.5)}), 1e-6) << p.x << ", " << p.y;
      }
    }
  }
}

// Short sections beside jumps: the joint repair does not turn an element
// back on itself or leave it of no length; every element is of positive
// length (change sections of an IP line, a composite widening, change points).
TEST_F(WideningLinesAtTheirWidths, NoElementOfNoLengthBesideJumps) {
  const std::string title = "TITL     1";
  const std::vector<std::vector<std::string>> sets = {
      {kStraights[0], title, "LIIP IP", "LIIP1P0   836.5457       861.3659", "LIIP1P1   686.6071       1065.869",
       "LIIP2     259.           36.48          25.12                         SINTL",
       "LIIP1P2   620.0155       1499.5132", "LIND W1", "LIND1IP    5  5-1.1      -.3       0.        362.106502    1",
       "LIND1IP    5  5-3.533    -3.533    29.1367   273.926002    4",
       "LIND1IP    5  51.8       8.2       88.6499   163.340602    1", "END"},
      {kStraights[0], title, "LINI BA   179.495        -311.9281      -2.728374",
       "LINI1CUBTL                                        -479.06   25.       25.",
       "LINI1SIN                                -479.06             79.6955   79.6955",
       "LINI1                                                                 94.",
       "LINI1CUB                                          -362.98   15.6659   15.6659", "LIND W2",
       "LIND1BA    3  3.67       .67       0.        93.8381       4    1",
       "LIND1BA    3  3-2.3      -2.3      0.        45.6639       1    2",
       "LIND1BA    3  3-4.8      -1.62     48.3361   45.6632       4    2",
       "LIND1BA    3  3-4.576    -4.576    48.3368   0.           -4    2", "END"},
      {kStraights[0], title, "LINI BA   299.1142       -791.2725      .080852",
       "LINI1                                                                 39.",
       "LINI1                                                                 24.9277",
       "LINI1CLT                                          385.      98.107    25.",
       "LINI1                                   385.                          56.3331",
       "LINI1SIN                                385.                62.0536   62.0536", "LIND W3",
       "LIND2BA    4       046.5685   -9.028        7", "LIND2BA    4       046.5685   -12.          1",
       "LIND2BA    4       11.1937    -5.47", "LIND2BA    4       11.1937    2.167         1", "END"},
  };
  for (bool bridgeLength : {false, true}) {
    for (const std::vector<std::string>& cards : sets) {
      ASSERT_NO_FATAL_FAILURE(restart(bridgeLength));
      ASSERT_EQ(read(cards), 0);
      for (const Widening& w : wideningsOf(cards)) {
        const int32_t line = lineIndex(w.name);
        const qx::KernelTables& k = qx::areas().kernel;
        ASSERT_GE(k.lines.elementCount(line), 1) << w.name;
        for (int32_t e = 1; e <= k.lines.elementCount(line); ++e)
          EXPECT_GT(k.elements.length(e, line), 0.0)
              << w.name << " element " << e << (bridgeLength ? " (bridge length)" : "");
      }
    }
  }
}

// Sections of a few millimetres to a few decimetres (near-steps) of every
// law: the line follows the law across them, at every point of it, and a
// point at a length along an element lies that length along the law's curve
// (a near-step's element runs metres across on millimetres of its base).
TEST_F(WideningLinesAtTheirWidths, NearStepsFollowTheirLaws) {
  const std::vector<std::string>& head = kStraights;  // its first three cards
  const std::string &straight = kStraights[3], &arc = kArc;
  const std::vector<DataSet> cases = {
      {"a linear near-step of 0.26 m at the start of a cubic transition",
       {head[0], head[1], "LINI BA   -592.7414      -940.7899      .841135",
        "LINI1CUB                                          296.2     35.       35.", "LIND W3",
        "LIND1BA    1  11.5       -.97      0.        34.7356996", "END"}},
      {"a quartic near-step of 5 mm inside a straight",
       {head[0], head[1], head[2], straight, arc, "LIND W", "LIND1BA    1  12.        2.        0.        10.",
        "LIND1BA    1  12.        6.        10.       9.995         4", "LIND1BA    1  26.        6.        10.005    0.",
        "END"}},
      {"a reverse quartic near-step of 8 mm inside an arc",
       {head[0], head[1], head[2], straight, arc, "LIND W", "LIND1BA    1  15.        5.        0.        0.",
        "LIND1BA    2  25.        1.        0.        39.992       -4", "LIND1BA    2  21.        1.        .008      0.",
        "END"}},
      {"a sine near-step of 3 cm at the start of an arc",
       {head[0], head[1], head[2], straight, arc, "LIND W", "LIND1BA    1  13.        3.        0.        0.",
        "LIND1BA    2  23.        -2.       0.        39.97         7", "LIND1BA    2  2-2.       -2.       .03       0.",
        "END"}},
      {"a quartic near-step of 5.7 mm of layer 2 at the start of an arc",
       {head[0], head[1], head[2], straight, arc, "LIND W",
        "LIND1BA    1  26.367     3.2       0.        0.            1    1",
        "LIND1BA    1  1-4.5      -4.5      0.        0.           -4    2",
        "LIND1BA    2  2-4.5      -2.5      0.        39.9943       4    2",
        "LIND1BA    2  2-2.5      -4.8      .0057     0.            4    2", "END"}},
      // Near-steps of elements walked along their base, where the walk
      // finds the piece's ends by interpolating within its steps and by
      // counting back from the element's walked end (micrometres off the
      // section's ends): each end still has its width.
      {"a linear near-step of 50 micrometres ending a sine transition",
       {head[0], head[1], head[2], "LINI1SINTL                                        -383.02   112.02    112.02",
        "LIND W", "LIND1BA    1  13.1       3.1       0.        .0000498",
        "LIND1BA    1  13.1       .3        112.2365  0.            1", "END"}},
      {"a linear near-step of 16 micrometres ending a sine transition, a jump after it",
       {head[0], head[1], head[2], "LINI1SINTL                                        -338.4    55.118    55.118",
        straight, "LIND W", "LIND1BA    1  1-3.13     -3.13     0.        .0000162",
        "LIND1BA    1  1-3.13     -8.67     55.1511   0.            1", "LIND1BA    2  2-3.96     -3.96     0.        0.",
        "END"}},
      {"a sine near-step of 34 micrometres ending a cubic transition after a jump",
       {head[0], head[1], head[2], "LINI1CUBTL                                        441.85    96.1487   96.1487",
        "LIND W", "LIND1BA    1  1-2.519    -2.519    0.        .0000341",
        "LIND1BA    1  1-8.6      7.393     96.2623   0.            7", "END"}},
      {"a linear near-step of 5.1 mm at the start of a cubic transition of an IP line",
       {head[0], head[1], "LIIP IP", "LIIP1P0   0.             0.", "LIIP1P1   -251.0271      336.2625",
        "LIIP2     273.           29.67          45.46                         CUBTL", "LIIP1P2   -547.0355      511.67",
        "LIND W", "LIND1IP    4  4-11.737   9.208     0.        45.4863836    1",
        "LIND1IP    4  511.92     12.       .0051     243.533995    7", "END"}},
      {"a linear near-step of 2.8 mm of layer 1 on a clothoid running out to a straight",
       {head[0], head[1], head[2], "LINI1                                   -64.                51.072    40.756",
        "LIND W", "LIND1BA    1  1-.61      -.61      0.        32.355456     1    1",
        "LIND1BA    1  1-1.696    -5.876    8.4       32.352656     1    1",
        "LIND1BA    1  1-7.2      -4.367    8.4028    0.            7    1",
        "LIND1BA    1  14.8       2.2       0.        0.            4    2", "END"}},
      {"a linear near-step of 2.9 mm of layer 2 on an arc of 100 m",
       {head[0], head[1], head[2], "LINI1                                   305.57                        100.4",
        "LIND W", "LIND1BA    1  11.6       1.6       0.        0.            1    1",
        "LIND1BA    1  1-4.632    -4.8      0.        81.8529       7    2",
        "LIND1BA    1  1-4.8      3.168     18.5471   81.85         1    2",
        "LIND1BA    1  1-.9       -.9       18.55     54.7674            2", "END"}},
  };
  alongElements_ = true;
  checkInBothPrograms(cases);
}

// Sections a little over a metre whose width changes by more than their
// length (a steep quartic): the line follows the law at every centimetre,
// also beside the section's ends, where the law taken a step of the walk
// beyond them would turn back by centimetres.
TEST_F(WideningLinesAtTheirWidths, SteepLawsFollowTheirLaws) {
  const std::vector<std::string>& head = kStraights;  // its first three cards
  const std::string &straight = kStraights[3], &arc = kArc;
  const std::vector<DataSet> cases = {
      {"a steep quartic of 1.061 m inside an arc",
       {head[0], head[1], head[2], straight, arc, "LIND W", "LIND1BA    1  2-6.7      -6.7      0.        20.", "LIND1BA    2  2-6.7      -12.      20.       18.939        4", "LIND1BA    2  2-12.      -12.      21.061    0.", "END"}},
      {"a steep reverse quartic of 1.19 m inside a straight",
       {head[0], head[1], head[2], straight, arc, "LIND W", "LIND1BA    1  1-1.8      -1.8      0.        10.", "LIND1BA    1  1-1.8      1.44      10.       8.81         -4", "LIND1BA    1  21.44      1.44      11.19     0.", "END"}},
  };
  pointStep_ = 0.01;
  constructionOnLine_ = false;
  checkInBothPrograms(cases);
}

// Lines laid off the corners of a widening line, where no width jumps: W0
// (generated road 28 of the bridge-length roads) falls from 7.6 to 3.6
// over 2.7 m between two sections of layer 1 (a linear filling, changing
// its width by more than its length), so that it turns by -58 degrees
// where it leaves the clothoid and by 66 degrees where the next section
// starts. The lines laid off it at -1.04 and -3.04 (outside the second
// corner) and at 1.74 (outside the first) meet at the corners, where the
// two elements beside each, carried on beyond their ends along their own
// laws, cross: continuous there, no joint listed as not repaired, and every
// point on the construction, W0's points moved along its own normal (see
// moved), on either side of each corner and at it. Before, the element
// carried on beyond its end turned with the corner (its law held at its
// end width there), the middle of the gap had no foot on it, and the
// joint was left open and listed ("接合部の修正失敗 ... 6 - 7", gaps of
// 1.14 m, 3.32 m and 1.70 m), in either program and in the alignment
// data file written from the bridge-length program, read back.
TEST_F(WideningLinesAtTheirWidths, LinesLaidOffTheCornersOfAWideningLineMeetThere) {
  const std::string fixture = std::string(QX_TEST_DATA) + "/lines_off_a_widening_line_corner.qxa";
  std::vector<std::string> cards, alignment, corner;
  {
    std::string text = qxtest::fileBytes(fixture), card;
    for (char c : text) {
      if (c == '\n') {
        cards.push_back(card);
        card.clear();
      } else if (c != '\r') {
        card += c;
      }
    }
  }
  // The alignment program reads the file without its bridge block.
  std::string line;
  for (const std::string& c : cards) {
    if (c.rfind("BRIG", 0) != 0 && c.rfind("$CRO", 0) != 0) alignment.push_back(c);
    if (c.rfind("LIND ", 0) == 0) line = name5(c, 6);
    if (c.rfind("LIND", 0) == 0 && (line == "W0   " || line.rfind("X", 0) == 0)) corner.push_back(c);
  }
  const std::vector<Widening> widenings = wideningsOf(corner);
  ASSERT_EQ(widenings.size(), 4u);
  std::vector<WidthPoint> knots;
  std::vector<Polyline> steps;
  // The alignment program, the bridge-length program, and the alignment
  // program reading the alignment data file the bridge-length program wrote.
  enum class Read { kAlignment, kBridgeLength, kWritten };
  for (const Read how : {Read::kAlignment, Read::kBridgeLength, Read::kWritten}) {
    const bool bridgeLength = how == Read::kBridgeLength;
    SCOPED_TRACE(bridgeLength ? "bridge length" : how == Read::kWritten ? "written" : "alignment");
    const std::string written = (dir_ / "written.qxa").string();
    ASSERT_NO_FATAL_FAILURE(restart(bridgeLength));
    if (how == Read::kWritten) {
      ASSERT_EQ(READFILE(written.c_str()), 0);
    } else if (bridgeLength) {
      // 計算開始 on block 1 as the program does it, then the block again.
      ASSERT_EQ(READFILE(fixture.c_str()), 0);
      ASSERT_EQ(USEBRIG("    1"), 0);
      PeluxRecord record;
      ASSERT_EQ(GETPELUXTP(&record), 0);
      ASSERT_EQ(PUTPELUXTP(&record), 0);
      int32_t rows = 0, mode = 0;
      GETWRITEFILELSTROWS(&rows);
      ASSERT_EQ(PUTWRITEFILELSTROWS(&rows), 0);
      ASSERT_EQ(CALCLINECATEGORY(&mode), 0);
      ASSERT_GE(CALCCOORDINATE(), 0);
      ASSERT_EQ(USEBRIG("    1"), 0);
    } else {
      ASSERT_EQ(read(alignment), 0);
    }
    ASSERT_EQ(CALCCOORDINATE(), 0);
    if (bridgeLength) ASSERT_EQ(WRITEFILEQXA(written.c_str()), 0);
    expectJointsClosed(corner);
    // (The construction keeps the moved sides of each chord on the inner
    // side of a corner beyond where they meet; the line stops there.)
    constructionOnLine_ = false;
    checkLines(corner, 1e-3);

    // W0's corners: its joints where it turns by more than half a radian.
    const qx::KernelTables& k = qx::areas().kernel;
    const int32_t w0 = lineIndex("W0   ");
    std::vector<int32_t> corners;
    for (int32_t j = 1; j < k.lines.elementCount(w0); ++j)
      if (std::abs(std::remainder(k.elements.startAngle(j + 1, w0) - k.elements.endAngle(j, w0), 2 * std::numbers::pi)) >
          0.5)
        corners.push_back(j);
    ASSERT_EQ(corners, (std::vector<int32_t>{5, 6}));
    const std::vector<Polyline> base = construct(widenings.front(), knots, steps);
    // The points through the plan plot file's frame, as the window asks for them.
    int32_t sign = 0, switches = 0x20;
    double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
    ASSERT_EQ(WRITEFILELIP((dir_ / "corner.lip").string().c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax,
                           &ymax, &twip, &switches),
              0);
    for (const Widening& w : widenings) {
      if (w.offBase.empty()) continue;
      SCOPED_TRACE(w.name);
      const int32_t x = lineIndex(w.name);
      ASSERT_EQ(k.lines.elementCount(x), k.lines.elementCount(w0));
      const std::vector<Polyline> construction = moved(base, w.offset);
      for (const int32_t j : corners) {
        SCOPED_TRACE("corner " + std::to_string(j));
        // The joint where the sides moved off the corner of the
        // construction meet (its chords of 5 cm on either side).
        const WidthPoint at{k.elements.endX(j, w0), k.elements.endY(j, w0)};
        ASSERT_EQ(base.size(), 1u);
        const Polyline& b = base.front();
        std::size_t i = 0;
        for (std::size_t n = 1; n + 1 < b.size(); ++n)
          if (std::hypot(b[n].x - at.x, b[n].y - at.y) < std::hypot(b[i].x - at.x, b[i].y - at.y)) i = n;
        ASSERT_LE(std::hypot(b[i].x - at.x, b[i].y - at.y), 1e-6);
        std::size_t before = i - 1, after = i + 1;
        while (std::hypot(b[before].x - b[i].x, b[before].y - b[i].y) < 1e-9) --before;
        while (std::hypot(b[after].x - b[i].x, b[after].y - b[i].y) < 1e-9) ++after;
        const WidthPoint tip = movedCorner(b[before], b[i], b[after], w.offset);
        EXPECT_LE(std::hypot(k.elements.endX(j, x) - tip.x, k.elements.endY(j, x) - tip.y), 1e-3);
        const double joint = baseLengthTo(x, j);
        for (const double from : {-0.25, -0.05, 0.0, 0.05, 0.25}) {
          double length = joint + from, px = 0, py = 0, heading = 0;
          ASSERT_EQ(POINTLLIP(w.name.c_str(), &length, &px, &py, &heading), 0);
          const WidthPoint p{x0 + px * std::cos(angle) - sign * py * std::sin(angle),
                             y0 + px * std::sin(angle) + sign * py * std::cos(angle)};
          EXPECT_LE(distanceTo(p, construction), 1e-3) << "at " << from << " m from the joint";
        }
      }
    }
  }
}

// The same corners over every kind of base element: a filling of layer 1
// between sections at 2 and 5 that changes its width by more than its
// length (2.7 m, or 2 m at a slope of 1.5), over a straight, inside an arc
// of R 300 and inside a clothoid to it, layer 2 at 0.5 over the whole; lines at 1 off it
// on either side. Each line meets at both corners, none listed, in either
// program. Before, the line outside each corner was left open and listed
// (gaps of 0.81 to 0.95 m), and on the arc an element not refitted.
TEST_F(WideningLinesAtTheirWidths, LinesLaidOffTheCornersOfASteepChangeMeetThere) {
  const std::vector<std::string>& head = kStraights;  // its first three cards
  const std::string& straight = kStraights[3];
  // (Flat enough that the construction's corners, where the moved tangents
  // cross, lie within 0.4 mm of where the moved curves do.)
  const std::string arc = "LINI1                                   300.                          40.";
  const std::string clothoid = "LINI1                                             300.      77.46     20.";
  // W's two sections of layer 1 after the straight, over `curve`, and
  // layer 2 at 0.5; X and Y at 1 off W.
  const auto set = [&](const char* what, const std::string& curve, const char* from, const char* to) {
    return DataSet{what,
                   {head[0], head[1], head[2], straight, curve, "LIND W", from, to,
                    "LIND1BA    1  2.5        .5        0.        0.            1    2", "LIND X",
                    "LIND2W     0       00.        -1.", "LIND Y", "LIND2W     0       00.        1.", "END"}};
  };
  const std::vector<DataSet> cases = {
      set("a fall of 3 m over 2.7 m on a straight", straight,
          "LIND1BA    1  15.        5.        0.        10.           1    1",
          "LIND1BA    1  22.        2.        12.7      0.            1    1"),
      set("a rise of 3 m over 2.7 m inside an arc", arc, "LIND1BA    1  22.        2.        0.        25.           1    1",
          "LIND1BA    2  25.        5.        17.7      0.            1    1"),
      set("a rise of 3 m over 2 m inside an arc", arc, "LIND1BA    1  22.        2.        0.        25.           1    1",
          "LIND1BA    2  25.        5.        17.       0.            1    1"),
      set("a rise of 3 m over 2.7 m inside a clothoid", clothoid,
          "LIND1BA    1  22.        2.        0.        12.           1    1",
          "LIND1BA    2  25.        5.        10.7      0.            1    1"),
  };
  constructionOnLine_ = false;  // beyond the inner sides' meetings, see above
  jointsClosed_ = true;
  checkInBothPrograms(cases);
}

// A line laid off a near-step sweeps round its turns at its distance: its
// points at lengths a millimetre apart lie a millimetre apart along the
// sweep, in both programs. W steps from -4.051 to -1.505 by a quartic over
// 7 mm of a straight (a reverse quartic, steepest at its start, where W
// turns by a right angle); X lies 4.69 m off W, on the side that sweeps
// round the start (where W bends back tighter than that, X runs back in
// a cusp, and its points there lie closer). Before, a point whose length fell within one of the
// chords of millimetres into which the walk over the section's start
// divides that sweep was put at the chord's nearer end, as at a jump of
// the line: points a millimetre apart lay on one spot and then 4.6 mm
// apart, here at 10.007 m (and a line read back from the alignment data
// file was 3.7 mm off at one length, generated road 1258).
TEST_F(WideningLinesAtTheirWidths, PointsSweptRoundANearStepLieTheirLengthsApart) {
  const std::vector<std::string>& head = kStraights;  // its first three cards
  constexpr double kApart = 1e-3;
  for (bool bridgeLength : {false, true}) {
    SCOPED_TRACE(bridgeLength ? "bridge length" : "alignment");
    ASSERT_NO_FATAL_FAILURE(restart(bridgeLength));
    ASSERT_EQ(read({head[0], head[1], head[2], kStraights[3], "LIND W",
                    "LIND1BA    1  1-4.051    -4.051    0.        10.",
                    "LIND1BA    1  1-4.051    -1.505    10.       9.993         4",
                    "LIND1BA    1  1-1.505    -1.505    10.007    0.", "LIND X", "LIND2W     0       00.        4.69",
                    "END"}),
              0);
    const int32_t x = lineIndex("X");
    const qx::KernelTables& k = qx::areas().kernel;
    double length = 0.0;
    for (int32_t e = 1; e <= k.lines.elementCount(x); ++e) length += k.elements.length(e, x);
    // The sweep of 4.69 m round a right angle lies within the line's first 20 m.
    ASSERT_GT(length, 20.0);
    std::pair<double, double> last{0.0, 0.0};
    double farthest = 0.0, at = 0.0;
    for (int i = 0; i <= 20000; ++i) {
      int32_t element = 0, flag = 0;
      double px = 0, py = 0, direction = 0;
      qx::LENXY(x, element, i * kApart, px, py, direction, flag);
      ASSERT_EQ(flag, 0);
      if (i > 0) {
        const double apart = std::hypot(px - last.first, py - last.second);
        if (apart > farthest) farthest = apart, at = i * kApart;
      }
      last = {px, py};
    }
    EXPECT_LE(farthest, kApart + 1e-5) << "at " << at << " m";
  }
}

}  // namespace widening_construction
