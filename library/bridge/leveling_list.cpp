// The leveling-concrete list of a block: per print line and print cross the
// road height and the thicknesses and heights below it, a mean column per
// line over judgement range 1, the girder gradients and the camber, and per
// judgement range its area, volume and mean thickness.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "bridge/leveling.h"
#include "bridge/leveling_bands.h"
#include "bridge/leveling_points.h"
#include "geometry/result_listing.h"
#include "geometry/leveling_kernels.h"
#include "geometry/winding_bands.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "engine/listing_options.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int kItems = 6;
constexpr int kColumnsPerGroup = 10;
// A value that is not available; listed blank.
constexpr double kNone = 1e50;
constexpr double kNoneFrom = 1e49;
// Boundary points closer than this are one corner.
constexpr double kCornerTolerance = 1e-6;
// A line shorter than this carries no mean.
constexpr double kShortestLine = 1e-6;
constexpr double kSmallestArea = 1e-6;
// Bounds of the boundary repair: walks, and steps of one walk.
constexpr int kRepairWalks = 1000;
constexpr int kRepairSteps = 1000;

// Item names in the list, 12 bytes.
// The gradients are listed in percent with six decimals (F11.6): one that
// rounds to nothing there is listed as 0, without the sign that rounding
// noise of a level plane would give it ("-0.000000 %").
constexpr double kGradientLastDigit = 1e-6;
double listedGradient(double percent) { return std::abs(percent) < kGradientLastDigit / 2 ? 0.0 : percent; }

constexpr const char* kItemNames[kItems] = {"路面高", "仮調整厚", "仮桁面高", "ｷｬﾝﾊﾞ補正厚", "調整厚", "桁面高"};
enum Item { kRoad, kProvisionalThickness, kProvisionalSurface, kCamberCorrection, kThickness, kSurface };

bool none(double value) { return value >= kNoneFrom; }

// The u of a line's points at the start-side and end-side cross of a range,
// the smaller first; not bounded when the line misses either cross.
struct RangeLineEnd {
  double first = 0.0, last = 0.0;
  bool bounded = false;
};
using RangeLineEnds = std::vector<RangeLineEnd>;

struct UV {
  double u = 0.0, v = 0.0;
};

// One point of the block for one judgement range.
struct RangePoint {
  double value[kItems] = {};
  double u = 0.0, v = 0.0;
  double length = 0.0;  // along the line from its first print cross
  bool outside = false;
  bool reached = true;  // false where the line does not meet the cross within its length: no values
};

// The boundary of a range from its four sides: side 1 the points on the left
// line (one per print cross), side 2 those at the start-side cross (one per
// print line), side 3 the right line, side 4 the end-side cross. Empty when
// the sides do not meet in exactly one corner each.
std::vector<UV> avrarvr(const std::vector<UV>& start, const std::vector<UV>& end, const std::vector<UV>& left,
                        const std::vector<UV>& right) {
  std::vector<UV> sides[4] = {left, start, right, end};
  auto byU = [](const UV& a, const UV& b) { return a.u < b.u; };
  auto byV = [](const UV& a, const UV& b) { return a.v < b.v; };
  std::stable_sort(sides[0].begin(), sides[0].end(), byU);
  std::stable_sort(sides[2].begin(), sides[2].end(), byU);
  std::stable_sort(sides[1].begin(), sides[1].end(), byV);
  std::stable_sort(sides[3].begin(), sides[3].end(), byV);
  // Counter-clockwise: the left line backwards, the start cross from left to
  // right, the right line forwards, the end cross from right to left.
  std::reverse(sides[0].begin(), sides[0].end());
  std::reverse(sides[1].begin(), sides[1].end());

  std::size_t first[4] = {}, last[4] = {};
  for (int s = 0; s < 4; ++s) {
    const int t = (s + 1) % 4;
    int pairs = 0;
    std::size_t endOfS = 0, startOfT = 0;
    for (std::size_t p = 0; p < sides[s].size(); ++p)
      for (std::size_t q = 0; q < sides[t].size(); ++q) {
        const UV& a = sides[s][p];
        const UV& b = sides[t][q];
        if (std::hypot(a.u - b.u, a.v - b.v) > kCornerTolerance) continue;
        // A repeat of the corner already found on side t does not count.
        if (pairs > 0) {
          const UV& found = sides[t][startOfT];
          if (std::hypot(b.u - found.u, b.v - found.v) <= kCornerTolerance) continue;
        }
        if (++pairs == 1) {
          endOfS = p;
          startOfT = q;
        }
      }
    if (pairs != 1) {
      listRecord(cp932(" avrarvr()で境界処理できない"), 1);
      return {};
    }
    last[s] = endOfS;
    first[t] = startOfT;
  }
  std::vector<UV> polygon;
  for (int s = 0; s < 4; ++s)
    for (std::size_t p = first[s]; p < last[s]; ++p) polygon.push_back(sides[s][p]);
  return polygon;
}

class LevelingList {
 public:
  LevelingList()
      : t_(engineTables()),
        pa_(t_.planeArea),
        c_(pa_.conditions),
        ps_(t_.printSelection),
        nL_(ps_.lineCount),
        nC_(ps_.crossCount) {}

  void run() {
    if (nL_ < 1 || nC_ < 1) return;
    bool on[kItems];
    int itemsOn = 0;
    for (int n = 0; n < kItems; ++n) {
      on[n] = c_.outputItem[n] != 0;
      if (c_.camberFormula == 0 && (n == kProvisionalThickness || n == kProvisionalSurface || n == kCamberCorrection))
        on[n] = false;
      itemsOn += on[n] ? 1 : 0;
    }
    const int32_t rowsPerLine = 1 + itemsOn;
    planeGradients(longitudinal_, transverse_);
    PLNCAL();

    const int32_t columns = nC_ + 1;  // the crosses and the mean column
    const int32_t groups = (nC_ + kColumnsPerGroup) / kColumnsPerGroup;
    const int32_t pageLength = listingOptions().rowsPerPage;
    int32_t& lineCount = t_.listing.lineCount;
    for (int32_t group = 0; group < groups; ++group) {
      const int32_t from = group * kColumnsPerGroup + 1;
      const int32_t to = std::min(from + kColumnsPerGroup - 1, columns);
      lineCount = 9999;
      for (int32_t i = 1; i <= nL_; ++i) {
        if (lineCount + rowsPerLine > pageLength) {
          pageHead();
          if (t_.blockTable.currentBlock != 0) blockLine();
          if (i == 1) groupHead(group);
          columnHead(from, to);
        }
        lineRows(i, from, to, on);
      }
    }
  }

 private:
  // --- the range computation -------------------------------------------------
  std::size_t pointIndex(int32_t i, int32_t k) const { return std::size_t((i - 1) * nC_ + (k - 1)); }
  int32_t& grid(std::vector<int32_t>& g, int32_t i, int32_t j) const { return g[pointIndex(i, j)]; }

  void readPoints(std::vector<RangePoint>& points) const {
    points.assign(std::size_t(nL_ * nC_), RangePoint{});
    for (int32_t i = 1; i <= nL_; ++i)
      for (int32_t k = 1; k <= nC_; ++k) {
        RangePoint& p = points[pointIndex(i, k)];
        ResultRecord r;
        leveling::printPoint(i, k, r);
        if (!leveling::pointOnLine(i, k, r)) {
          std::fill(std::begin(p.value), std::end(p.value), kNone);
          p.reached = false;
          p.outside = true;
          continue;
        }
        double g = 0.0;
        const bool placed = RDSURF(ps_.line(i), r.x, r.y, g);
        int32_t flag = 0;
        const double w = CMBVAL(r.x, r.y, flag);
        p.value[kRoad] = r.height;
        p.value[kProvisionalThickness] = placed ? r.height - g : kNone;
        p.value[kProvisionalSurface] = placed ? g : kNone;
        p.value[kCamberCorrection] = placed ? -w : kNone;
        p.value[kThickness] = placed ? r.height - g - w : kNone;
        p.value[kSurface] = placed ? g + w : kNone;
        const leveling::AxisPoint a = leveling::axisPoint(pa_, r.x, r.y);
        p.u = a.u;
        p.v = a.v;
        p.length = r.cumulative;
      }
  }

  static bool validPosition(int32_t position, int32_t count) { return position >= 1 && position <= count; }

  void PLNCAL() {
    means_.assign(std::size_t(nL_), {kNone, kNone, kNone, kNone, kNone, kNone});
    for (int32_t r = 0; r < std::min(c_.rangeCount, 5); ++r) {
      volume_[r] = area_[r] = 0.0;
      const int32_t startCross = c_.rangeCross[r][0], endCross = c_.rangeCross[r][1];
      const int32_t leftLine = c_.rangeLine[r][0], rightLine = c_.rangeLine[r][1];
      if (!validPosition(startCross, nC_) || !validPosition(endCross, nC_) || !validPosition(leftLine, nL_) ||
          !validPosition(rightLine, nL_))
        continue;
      std::vector<RangePoint> points;
      readPoints(points);

      // The range along each line and across each cross. A line that misses
      // one of the range's crosses has no end there and bounds nothing.
      RangeLineEnds ends(static_cast<std::size_t>(nL_));
      std::vector<UV> start, end, left, right;
      for (int32_t i = 1; i <= nL_; ++i) {
        const RangePoint& s = points[pointIndex(i, startCross)];
        const RangePoint& e = points[pointIndex(i, endCross)];
        if (!(s.reached && e.reached)) continue;
        UV a{s.u, s.v}, b{e.u, e.v};
        if (b.u < a.u) std::swap(a, b);
        start.push_back(a);
        end.push_back(b);
        ends[std::size_t(i - 1)] = {a.u, b.u, true};
        for (int32_t k = 1; k <= nC_; ++k) {
          RangePoint& p = points[pointIndex(i, k)];
          if (p.u > b.u || p.u < a.u) p.outside = true;
        }
      }
      for (int32_t k = 1; k <= nC_; ++k) {
        const RangePoint& l = points[pointIndex(leftLine, k)];
        const RangePoint& q = points[pointIndex(rightLine, k)];
        if (!(l.reached && q.reached)) continue;
        UV a{l.u, l.v}, b{q.u, q.v};
        if (a.v < b.v) std::swap(a, b);
        left.push_back(a);
        right.push_back(b);
        for (int32_t i = 1; i <= nL_; ++i) {
          RangePoint& p = points[pointIndex(i, k)];
          if (p.v < b.v || p.v > a.v) p.outside = true;
        }
      }
      // Where a line misses a cross, the grid has a hole that its cells
      // cannot go round: the range is then taken over the points there are.
      const bool whole = std::all_of(points.begin(), points.end(), [](const RangePoint& p) { return p.reached; });
      if (!whole) {
        std::vector<int32_t> g = unitGrid(points);
        if (r == 0) lineMeans(points, g, ends, startCross, endCross);
        triangles(points, leftLine, rightLine, std::min(startCross, endCross), std::max(startCross, endCross), r);
        continue;
      }
      const std::vector<UV> boundary = avrarvr(start, end, left, right);

      std::vector<int32_t> g = unitGrid(points);
      if (r == 0) lineMeans(points, g, ends, startCross, endCross);
      // Each cross column by v, descending.
      for (int32_t j = 1; j <= nC_; ++j) {
        std::vector<int32_t> column(static_cast<std::size_t>(nL_));
        for (int32_t i = 1; i <= nL_; ++i) column[std::size_t(i - 1)] = grid(g, i, j);
        std::stable_sort(column.begin(), column.end(), [&points](int32_t a, int32_t b) {
          return points[std::size_t(a)].v > points[std::size_t(b)].v;
        });
        for (int32_t i = 1; i <= nL_; ++i) grid(g, i, j) = column[std::size_t(i - 1)];
      }
      repairBoundary(points, g);
      cells(points, g, boundary, r);
    }
  }

  // The index grid: each line's points by u.
  std::vector<int32_t> unitGrid(const std::vector<RangePoint>& points) const {
    std::vector<int32_t> g(points.size());
    std::iota(g.begin(), g.end(), 0);
    for (int32_t i = 1; i <= nL_; ++i)
      std::stable_sort(g.begin() + (i - 1) * nC_, g.begin() + i * nC_,
                       [&points](int32_t a, int32_t b) { return points[std::size_t(a)].u < points[std::size_t(b)].u; });
    return g;
  }

  // Area and volume of a range over the points there are (leveling_bands.h):
  // the points where the line meets the cross and the girder surface is
  // placed.
  void triangles(const std::vector<RangePoint>& points, int32_t leftLine, int32_t rightLine, int32_t lower,
                 int32_t upper, int32_t r) {
    auto there = [&](int32_t i, int32_t k) {
      const RangePoint& p = points[pointIndex(i, k)];
      return p.reached && !none(p.value[kThickness]);
    };
    for (const leveling::RangeTriangle& t : leveling::rangeTriangles(leftLine, rightLine, lower, upper, there)) {
      double u[3], v[3], thickness = 0.0;
      for (int n = 0; n < 3; ++n) {
        const RangePoint& p = points[pointIndex(t[std::size_t(n)].line, t[std::size_t(n)].cross)];
        u[n] = p.u;
        v[n] = p.v;
        thickness += p.value[kThickness] / 3.0;
      }
      PolygonMoments m;
      POLARE(PolygonFrame{}, 3, u, v, m);
      area_[r] += std::abs(m.area);
      volume_[r] += std::abs(m.area) * thickness;
    }
  }

  // Means of the six values over judgement range 1 along each line, by the
  // trapezoidal rule over the length along the line. The points where the
  // line does not meet a cross are left out: the rule runs straight over
  // them, and a line that misses an end of the range is taken over the
  // crosses of the range it meets.
  void lineMeans(const std::vector<RangePoint>& points, const std::vector<int32_t>& g, const RangeLineEnds& ends,
                 int32_t startCross, int32_t endCross) {
    const int32_t lower = std::min(startCross, endCross), upper = std::max(startCross, endCross);
    for (int32_t i = 1; i <= nL_; ++i) {
      auto at = [&](int32_t j) -> const RangePoint& { return points[std::size_t(g[pointIndex(i, j)])]; };
      std::vector<int32_t> run;  // grid positions in u order
      const RangeLineEnd& range = ends[std::size_t(i - 1)];
      if (range.bounded) {
        int32_t first = 0, last = 0;
        for (int32_t j = 1; j <= nC_; ++j) {
          if (!at(j).reached) continue;
          const double u = at(j).u;
          if (u == range.first) first = j;
          if (u == range.last) last = j;
        }
        if (first == 0 || last == 0) continue;
        for (int32_t j = first; j <= last; ++j)
          if (at(j).reached) run.push_back(j);
      } else {
        for (int32_t j = 1; j <= nC_; ++j) {
          const int32_t cross = g[pointIndex(i, j)] % nC_ + 1;
          if (at(j).reached && cross >= lower && cross <= upper) run.push_back(j);
        }
      }
      // Each value over the points that have it: the girder surface of the
      // two-line method is not placed at a section one of its lines misses.
      for (int n = 0; n < kItems; ++n) {
        std::vector<int32_t> valued;
        for (int32_t j : run)
          if (!none(at(j).value[n])) valued.push_back(j);
        if (valued.size() < 2) continue;
        const double span = at(valued.back()).length - at(valued.front()).length;
        if (std::abs(span) <= kShortestLine) continue;
        double integral = 0.0;
        for (std::size_t m = 1; m < valued.size(); ++m) {
          const RangePoint& a = at(valued[m - 1]);
          const RangePoint& b = at(valued[m]);
          integral += (b.length - a.length) * (a.value[n] + b.value[n]) / 2.0;
        }
        means_[std::size_t(i - 1)][std::size_t(n)] = integral / span;
      }
    }
  }

  // Walks along the boundary of the range: a grid cell with exactly one
  // corner outside gets that corner replaced by its inside neighbour, so that
  // the cells of the boundary either lie inside or collapse.
  void repairBoundary(const std::vector<RangePoint>& points, std::vector<int32_t>& g) {
    auto inside = [&](int32_t i, int32_t j) { return !points[std::size_t(grid(g, i, j))].outside; };
    for (int walk = 0; walk < kRepairWalks; ++walk) {
      int32_t p = 0, q = 0, a = 0, b = 0;
      bool found = false;
      for (int32_t i = 1; i < nL_ && !found; ++i)
        for (int32_t j = 1; j < nC_ && !found; ++j) {
          int outside = 0;
          for (int32_t da = 0; da <= 1; ++da)
            for (int32_t db = 0; db <= 1; ++db)
              if (!inside(i + da, j + db)) {
                ++outside;
                p = i + da;
                q = j + db;
                a = da;
                b = db;
              }
          found = outside == 1;
        }
      if (!found) return;
      for (int step = 0; step < kRepairSteps; ++step) {
        int32_t nextP = p, nextQ = q;
        bool ends = false;
        if (p + 2 * a - 1 >= 1 && p + 2 * a - 1 <= nL_ && inside(p + 2 * a - 1, q - 2 * b + 1)) {
          grid(g, p, q) = grid(g, p - 2 * a + 1, q);
          nextP = p + 2 * a - 1;
        } else if (q + 2 * b - 1 >= 1 && q + 2 * b - 1 <= nC_ && inside(p - 2 * a + 1, q + 2 * b - 1)) {
          grid(g, p, q) = grid(g, p, q - 2 * b + 1);
          nextQ = q + 2 * b - 1;
        } else {
          grid(g, p, q) = grid(g, p, q - 2 * b + 1);
          ends = true;
        }
        if (ends || inside(nextP, nextQ)) break;
        p = nextP;
        q = nextQ;
      }
    }
  }

  // Area and volume of the range from the grid cells inside it.
  void cells(const std::vector<RangePoint>& points, const std::vector<int32_t>& g, const std::vector<UV>& boundary,
             int32_t r) {
    std::vector<double> bu(boundary.size()), bv(boundary.size());
    for (std::size_t n = 0; n < boundary.size(); ++n) {
      bu[n] = boundary[n].u;
      bv[n] = boundary[n].v;
    }
    const WindingBands range(std::move(bu), std::move(bv));
    for (int32_t i = 1; i < nL_; ++i)
      for (int32_t j = 1; j < nC_; ++j) {
        const int32_t corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
        double u[8], v[8], z[8];
        bool usable = true;
        for (int n = 0; n < 4; ++n) {
          const RangePoint& p = points[std::size_t(g[pointIndex(corners[n][0], corners[n][1])])];
          usable = usable && !p.outside && !none(p.value[kThickness]);
          u[n] = u[n + 4] = p.u;
          v[n] = v[n + 4] = p.v;
          z[n] = 0.0;
          z[n + 4] = p.value[kThickness];
        }
        if (!usable) continue;
        PolygonMoments m;
        POLARE(PolygonFrame{}, 4, u, v, m);
        if (!range.inside(m.uBar, m.vBar)) continue;
        VolumeCentroid cell;
        CELVOL(kCellHexahedron, u, v, z, cell);
        area_[r] += m.area;
        volume_[r] += cell.volume;
      }
  }

  // --- the listing ------------------------------------------------------------
  void record(const std::string& line, int32_t lines) {
    listRecord(line, 0);
    t_.listing.lineCount += lines;
  }
  void format(std::string_view format, std::initializer_list<double> values, int32_t lines) {
    fixcol::Writer w(cp932(format));
    for (double v : values) w << v;
    record(w.str(), lines);
  }

  static std::string words(const WordArray& array, int32_t column) {
    std::string text(4 * kLabelWords, ' ');
    for (int w = 1; w <= kLabelWords; ++w) {
      const int32_t word = array(w, column);
      std::memcpy(text.data() + 4 * (w - 1), &word, 4);
    }
    return text;
  }

  void pageHead() {
    record("1", 0);
    record("+" + std::string(28, '-'), 0);
    record(std::string(7, ' ') + cp932("均しコンクリート"), 0);
    record(" " + std::string(28, '-'), 0);
    record(std::string(35, ' ') + std::string(t_.switches.title.data(), t_.switches.title.size()), 0);
    t_.listing.lineCount = 4;
  }

  void blockLine() {
    const int32_t block = t_.blockTable.currentBlock;
    const std::string title = block >= 1 && block <= int32_t(t_.blockTable.blockTitle.extent(1))
                                  ? words(t_.blockTable.blockTitle, block)
                                  : std::string(4 * kLabelWords, ' ');
    record("0" + std::string(9, ' ') + cp932("ブロック") + std::string(5, ' ') + title, 2);
  }

  void groupHead(int32_t group) {
    const int32_t formula = c_.camberFormula;
    if (group == 0) {
      if (pa_.specialMethod == 0)
        format("('0',2X,'桁天端面縦断勾配',F11.6,' %',5X,'桁天端面横断勾配',F11.6,' %')",
               {listedGradient(longitudinal_), listedGradient(transverse_)}, 2);
      if (formula == 1)
        format("(' ',2X,'キャンバタイプ    ２次放物線',6X,'２乗の項の係数',F13.9)", {-pa_.camber(8)}, 1);
      if (formula == 2) format("(' ',2X,'キャンバタイプ    円曲線',10X,'半径',8X,F14.4)", {std::abs(pa_.camber(7))}, 1);
      for (int32_t r = 0; r < std::min(c_.rangeCount, 5); ++r) rangeLine(r);
    } else {
      if (pa_.specialMethod == 0) record("0", 2);
      if (formula == 1 || formula == 2) record(" ", 1);
      record(" ", 1);
    }
  }

  std::string lineName(int32_t position) const {
    return position >= 1 && position <= nL_ ? steps::lineName(ps_.line(position)) : std::string(5, ' ');
  }
  std::string crossName(int32_t position) const {
    return position >= 1 && position <= nC_ ? steps::crossName(ps_.cross(position)) : std::string(5, ' ');
  }

  void rangeLine(int32_t r) {
    const double mean = std::abs(area_[r]) <= kSmallestArea ? kNone : volume_[r] / area_[r];
    fixcol::Writer w(cp932("(' ',2X,'判断範囲  ライン ',A5,' ～ ',A5,'   クロス ',A5,' ～ ',A5,'     面積',F12.6,"
                           "'     体積',F12.6,'     平均厚',F10.4)"));
    w << std::string_view(lineName(c_.rangeLine[r][0])) << std::string_view(lineName(c_.rangeLine[r][1]))
      << std::string_view(crossName(c_.rangeCross[r][0])) << std::string_view(crossName(c_.rangeCross[r][1]))
      << area_[r] << volume_[r] << mean;
    record(w.str(), 1);
  }

  void columnHead(int32_t from, int32_t to) {
    record("0", 2);
    std::string names;
    for (int32_t column = from; column <= to; ++column)
      names += (column <= nC_ ? crossName(column) : cp932(" 平均")) + std::string(5, ' ');
    record(" " + std::string(8, ' ') + cp932("     クロス -->") + std::string(4, ' ') + names, 1);
    record(" " + std::string(2, ' ') + cp932("ライン"), 1);
  }

  void lineRows(int32_t i, int32_t from, int32_t to, const bool on[kItems]) {
    const int32_t lower = std::min(c_.rangeCross[0][0], c_.rangeCross[0][1]);
    const int32_t upper = std::max(c_.rangeCross[0][0], c_.rangeCross[0][1]);
    bool firstRow = true;
    for (int n = 0; n < kItems; ++n) {
      if (!on[n]) continue;
      std::string row = firstRow ? " " + std::string(2, ' ') + fixcol::padText(lineName(i), 5) + std::string(4, ' ')
                                 : " " + std::string(11, ' ');
      row += fixcol::padText(cp932(kItemNames[n]), 12);
      for (int32_t column = from; column <= to; ++column) {
        double value = kNone;
        if (column > nC_) {
          value = means_[std::size_t(i - 1)][std::size_t(n)];
        } else {
          const RangePoint p = listedPoint(i, column);
          value = (column >= lower && column <= upper) || n == kRoad ? p.value[n] : kNone;
        }
        row += none(value) ? std::string(9, ' ') : fixcol::formatFixed(value, 9, 4);
        row += ' ';
      }
      record(row, 1);
      firstRow = false;
    }
    record(" ", 1);
  }

  RangePoint listedPoint(int32_t i, int32_t k) const {
    if (listed_.empty()) readPoints(listed_);
    return listed_[pointIndex(i, k)];
  }

  EngineTables& t_;
  const PlaneArea& pa_;
  const PlaneConditions& c_;
  const PrintSelection& ps_;
  const int32_t nL_, nC_;
  double longitudinal_ = 0.0, transverse_ = 0.0;
  double area_[5] = {}, volume_[5] = {};
  std::vector<std::array<double, kItems>> means_;
  mutable std::vector<RangePoint> listed_;
};

}  // namespace

void PLNTBL() { LevelingList().run(); }

}  // namespace qx
