#include "output/point_queries.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/error_queue.h"
#include "geometry/crossing.h"
#include "geometry/engine_link.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "output/display_stops.h"
#include "output/plan_plot.h"
#include "steps/step_support.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "output/writer_settings.h"

namespace qx {
namespace {

// Window edges not longer than this have no direction.
constexpr double kShortestEdge = 0.000001;
// The label margin is the window's diagonal over this.
constexpr double kMarginDivisor = 77.0;

LocalFrame frame() { return LocalFrame::of(writerSettings().lipFrame); }

void toLocal(const LocalFrame& f, double x, double y, double direction, double length, LocalPoint& p) {
  p.x = f.localX(x, y);
  p.y = f.localY(x, y);
  p.direction = f.localDirection(direction);
  p.length = length;
}

struct Edge {
  double midX, midY, length, direction;
};

// The listing's quiet level for the call: failed trial crossings list nothing.
struct QuietQuery {
  QuietQuery() { QUIETS(1); }
  ~QuietQuery() { QUIETS(0); }
  QuietQuery(const QuietQuery&) = delete;
  QuietQuery& operator=(const QuietQuery&) = delete;
};

// Where a crossing of a line accepted by lineLeavingWindow can lie: in one of
// these discs. Each element of a plain line lies inside the disc over its
// chord whose diameter is the element's length (no point of a curve of length
// L is farther than L / 2 from its chord's middle along both ends), and each
// extension that the drawn range takes in lies inside a disc about its line
// end as large as the extension. Empty when the line is not plain (a
// correction line, a widened, offset or dependent element, a transition
// walked generically): its crossings are then always searched.
struct ReachDisc {
  double x, y, r;
};
std::vector<ReachDisc> reachOf(int32_t line, double start, double end) {
  std::vector<ReachDisc> discs;
  engine_link::CorrectionLine correction;
  if (engine_link::correctionLine(line, correction)) return discs;
  const ElementTable& et = kernelTables().elements;
  const int32_t count = kernelTables().lines.elementCount(line);
  discs.reserve(std::size_t(count) + 2);
  for (int32_t e = 1; e <= count; ++e) {
    const int32_t family = et.code(e, line) / 10;
    if (family < 1 || family > 6 || et.wideningType(e, line) != 0 || et.parallelOffset(e, line) != 0.0 ||
        et.elementFlag(e, line) != 1 || !(et.length(e, line) >= 0.0)) {
      discs.clear();
      return discs;
    }
    discs.push_back({(et.startX(e, line) + et.endX(e, line)) / 2, (et.startY(e, line) + et.endY(e, line)) / 2,
                     et.length(e, line) / 2});
  }
  if (count < 1) return discs;
  if (start < 0.0) discs.push_back({et.startX(1, line), et.startY(1, line), -start});
  if (end > 0.0) discs.push_back({et.endX(count, line), et.endY(count, line), end});
  return discs;
}

// False when no disc comes near the edge: no crossing on it can be taken.
// The slack covers the rounding of a solved crossing, which lies on the
// curve and the edge only to the last digits.
bool mayCrossEdge(const std::vector<ReachDisc>& discs, const Edge& edge) {
  if (discs.empty()) return true;
  const double ux = std::cos(edge.direction), uy = std::sin(edge.direction), half = edge.length / 2;
  for (const ReachDisc& d : discs) {
    const double slack = 1e-3 + 1e-9 * (std::fabs(d.x) + std::fabs(d.y) + d.r);
    const double px = d.x - edge.midX, py = d.y - edge.midY;
    const double along = std::clamp(px * ux + py * uy, -half, half);
    if (std::hypot(px - along * ux, py - along * uy) <= d.r + slack) return true;
  }
  return false;
}

void lineLeavingWindow(const std::vector<Edge>& edges, double margin, WindowName& n, const LocalFrame& f) {
  const int32_t line = LINNO(nameWords(n.name));
  if (line == 0) {
    n.status = -1;
    return;
  }
  if (kernelTables().lines.elementCount(line) < 1) {
    n.status = -2;
    return;
  }
  double s = 0.0, e = 0.0;
  int32_t calcMode = 0;
  findlcat(n.name, 1, s, e, calcMode);
  const double absoluteEnd = e + steps::lineLength(line);
  bool found = false;
  steps::LinePoint best;
  const std::vector<ReachDisc> reach = reachOf(line, s, e);
  for (const Edge& edge : edges) {
    if (edge.length <= kShortestEdge) continue;
    steps::setCut(edge.midX, edge.midY, edge.direction);
    if (!mayCrossEdge(reach, edge)) continue;
    const steps::LinePoint p = steps::crossingOf(line, kCutLineCross);
    if (!p.found || p.length < s || p.length > absoluteEnd) continue;
    if (std::hypot(p.x - edge.midX, p.y - edge.midY) > edge.length / 2) continue;
    if (!found || p.length > best.length) best = p;
    found = true;
  }
  if (!found) best = steps::atLength(line, absoluteEnd + margin);
  toLocal(f, best.x, best.y, best.direction, found ? best.length : absoluteEnd + margin, n.point);
  n.status = 0;
}

void crossLeavingWindow(const std::vector<Edge>& edges, double margin, WindowName& n, const LocalFrame& f) {
  // Crosses are looked up among those of the basic block; the current
  // block is restored at once, so that later names keep their own lines.
  int32_t& block = engineTables().blockTable.currentBlock;
  const int32_t kept = block;
  block = 0;
  const int32_t cross = CRSNO(nameWords(n.name));
  block = kept;
  if (cross == 0) {
    n.status = -1;
    return;
  }
  double s = 0.0, e = 0.0;
  int32_t calcMode = 0;
  findlcat(n.name, 2, s, e, calcMode);
  const CrossLine c = crossOf(cross);
  const double ca = std::cos(c.angle), sa = std::sin(c.angle);
  bool found = false;
  double bestT = 0.0, bestX = 0.0, bestY = 0.0;
  for (const Edge& edge : edges) {
    if (edge.length <= kShortestEdge) continue;
    // The cross B + t (cos a, sin a) meets the edge's straight M + u (cos b, sin b).
    const double cb = std::cos(edge.direction), sb = std::sin(edge.direction);
    const double det = ca * sb - sa * cb;
    if (det == 0.0) continue;
    const double t = ((edge.midX - c.x) * sb - (edge.midY - c.y) * cb) / det;
    const double x = c.x + t * ca, y = c.y + t * sa;
    if (t < s || t > e || std::hypot(x - edge.midX, y - edge.midY) > edge.length / 2) continue;
    if (!found || t > bestT) bestT = t, bestX = x, bestY = y;
    found = true;
  }
  if (!found) {
    bestX = c.x + (s - margin) * ca;
    bestY = c.y + (s - margin) * sa;
    bestT = e;
  }
  toLocal(f, bestX, bestY, c.angle, bestT, n.point);
  n.status = 0;
}

}  // namespace

int32_t POINTLIP(const std::string& lineName, const std::string& crossName, LocalPoint& p) {
  const int32_t line = LINNO(nameWords(lineName));
  if (line == 0) return -1;
  const int32_t cross = CRSNO(nameWords(crossName));
  if (cross == 0) return -2;
  const steps::LinePoint q = steps::crossingOf(line, cross);
  if (!q.found) return -3;
  toLocal(frame(), q.x, q.y, q.direction, q.length, p);
  return 0;
}

int32_t POINTLLIP(const std::string& lineName, double length, LocalPoint& p) {
  const int32_t line = LINNO(nameWords(lineName));
  if (line == 0) return -1;
  const steps::LinePoint q = steps::atLength(line, length);
  if (!q.found) return -3;
  toLocal(frame(), q.x, q.y, q.direction, length, p);
  return 0;
}

int32_t POINT2LIP(const std::string& lineName, double x1, double y1, double x2, double y2, LocalPoint& p) {
  const LocalFrame f = frame();
  const double X1 = f.planX(x1, y1), Y1 = f.planY(x1, y1), X2 = f.planX(x2, y2), Y2 = f.planY(x2, y2);
  if (X1 == X2 && Y1 == Y2) return -1;
  steps::setCut((X1 + X2) / 2, (Y1 + Y2) / 2, std::atan2(Y2 - Y1, X2 - X1));
  const int32_t line = LINNO(nameWords(lineName));
  if (line == 0) return -2;
  const steps::LinePoint q = steps::crossingOf(line, kCutLineCross);
  if (!q.found) return -3;
  toLocal(f, q.x, q.y, q.direction, q.length, p);
  return 0;
}

void POINT3LIP(std::vector<WindowName>& names, const std::vector<double>& xs, const std::vector<double>& ys,
               int32_t selector) {
  QuietQuery quiet;
  const LocalFrame f = frame();
  const std::size_t n = std::min(xs.size(), ys.size());
  const double margin = n >= 3 ? std::hypot(xs[2] - xs[0], ys[2] - ys[0]) / kMarginDivisor : 0.0;
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const double X1 = f.planX(xs[i], ys[i]), Y1 = f.planY(xs[i], ys[i]);
    const double X2 = f.planX(xs[j], ys[j]), Y2 = f.planY(xs[j], ys[j]);
    edges.push_back({(X1 + X2) / 2, (Y1 + Y2) / 2, std::hypot(X2 - X1, Y2 - Y1), std::atan2(Y2 - Y1, X2 - X1)});
  }
  for (WindowName& name : names) {
    const bool asked = (name.kind == 1 && selector != 2) || (name.kind == 2 && selector != 1);
    if (!asked) {
      name.status = -3;
    } else if (name.kind == 1) {
      lineLeavingWindow(edges, margin, name, f);
    } else {
      crossLeavingWindow(edges, margin, name, f);
    }
  }
}

}  // namespace qx
