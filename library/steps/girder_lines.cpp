// SGSET: girder lines by crosses and lines (setting types 1 to 10) and the
// frame of the step.
#include "steps/girder_lines.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/definition_records.h"
#include "engine/error_queue.h"
#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/kernel_constants.h"
#include "steps/girder_builders.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace steps {

double parallelSide(int32_t line, int32_t directionLine) {
  const ElementTable& et = kernelTables().elements;
  QUIETS(1);
  double side = 1.0;
  const int32_t n = kernelTables().lines.elementCount(line);
  bool searching = true;
  for (int32_t e = 1; e <= n && searching; ++e) {
    for (int end = 0; end < 2 && searching; ++end) {
      const double x = end == 0 ? et.startX(e, line) : et.endX(e, line);
      const double y = end == 0 ? et.startY(e, line) : et.endY(e, line);
      const double t = end == 0 ? et.startAngle(e, line) : et.endAngle(e, line);
      setCut(x, y, t + geo::kHalfPi);
      const LinePoint q = crossingOf(directionLine, -1);
      if (!q.found) continue;
      searching = false;
      if (localY(x, y, t, q.x, q.y) < 0.0) side = -1.0;
    }
  }
  QUIETS(0);
  return side;
}

namespace {

using geo::kHalfPi;
using geo::kPi;

// A line between two crossings runs this far past each of them, so that the
// crossings themselves lie inside it.
constexpr double kEndAllowance = 1e-6;
// The lines of an equal division run this far past the two crosses.
constexpr double kDivisionAllowance = 10.0;
// An offset of exactly 0 would make the widened line its base line.
constexpr double kZeroOffset = 1e-10;

struct PlanPoint {
  double x = 0.0, y = 0.0;
};

PlanPoint moved(double x, double y, double d, double t) { return {x + d * std::cos(t), y + d * std::sin(t)}; }

// Line l as the straight from A to B, extended by `allowance` at both ends.
void straightThrough(int32_t l, PlanPoint a, PlanPoint b, double allowance) {
  const double t = AZIMTH(a.x, a.y, b.x, b.y);
  const PlanPoint s = moved(a.x, a.y, -allowance, t), e = moved(b.x, b.y, allowance, t);
  buildStraightLine(l, s.x, s.y, e.x, e.y);
}

void offsetLine(int32_t l, int32_t base, double d) {
  if (d == 0.0) d = kZeroOffset;
  buildWidenedLine(l, base, d, d);
}

// The signed distance of P from its foot on `line`: positive on the left.
bool signedOffset(int32_t line, double px, double py, double& d) {
  const LinePoint f = footOn(line, px, py);
  if (!f.found) return false;
  d = distance(px, py, f.x, f.y);
  if (localY(f.x, f.y, f.direction, px, py) < 0.0) d = -d;
  return true;
}

// Types 1 and 2 (and any type outside 1 to 15): a straight through points
// moved from the crossings of L1 along the crosses or towards L2.
bool moveOnTwoCrosses(const GsetWorkRecord& r) {
  const LinePoint p1 = crossingOf(r.line1, r.cross1), p2 = crossingOf(r.line1, r.cross2);
  if (!p1.found || !p2.found) return false;
  double t1 = crossPoint(r.cross1).angle, t2 = crossPoint(r.cross2).angle;
  double d1 = r.value1, d2 = r.value2;
  if (r.line2 != 0) {
    const LinePoint q1 = crossingOf(r.line2, r.cross1), q2 = crossingOf(r.line2, r.cross2);
    if (!q1.found || !q2.found) return false;
    t1 = AZIMTH(p1.x, p1.y, q1.x, q1.y);
    t2 = AZIMTH(p2.x, p2.y, q2.x, q2.y);
    if (r.kind != 1) {
      d1 = r.value1 * distance(p1.x, p1.y, q1.x, q1.y);
      d2 = r.value2 * distance(p2.x, p2.y, q2.x, q2.y);
    }
  }
  straightThrough(r.line, moved(p1.x, p1.y, d1, t1), moved(p2.x, p2.y, d2, t2), kEndAllowance);
  return true;
}

// Type 3: the parallel of L1; L2 tells the side. The normals of L1 at its
// element ends are tried in turn until one meets L2.
bool parallelOfLine(const GsetWorkRecord& r) {
  if (!validLine(r.line1)) return false;
  offsetLine(r.line, r.line1, r.line2 != 0 ? parallelSide(r.line1, r.line2) * r.value1 : r.value1);
  return true;
}

// Types 4 and 5: the parallel of L3 through a point moved along C1.
bool parallelThroughCross(const GsetWorkRecord& r) {
  const LinePoint p = crossingOf(r.line1, r.cross1);
  if (!p.found) return false;
  double t = crossPoint(r.cross1).angle, s = r.value1;
  if (r.line2 != 0) {
    const LinePoint q = crossingOf(r.line2, r.cross1);
    if (!q.found) return false;
    t = AZIMTH(p.x, p.y, q.x, q.y);
    if (r.kind == 5) s = r.value1 * distance(p.x, p.y, q.x, q.y);
  }
  const PlanPoint through = moved(p.x, p.y, s, t);
  double d = 0.0;
  if (!signedOffset(r.line3, through.x, through.y, d)) return false;
  offsetLine(r.line, r.line3, d);
  return true;
}

// Type 6: the straight joining two crossings.
bool joinCrossings(const GsetWorkRecord& r) {
  const LinePoint p1 = crossingOf(r.line1, r.cross1), p2 = crossingOf(r.line2, r.cross2);
  if (!p1.found || !p2.found) return false;
  straightThrough(r.line, {p1.x, p1.y}, {p2.x, p2.y}, kEndAllowance);
  return true;
}

// Type 7: the parallel of L2 through a crossing of L1.
bool parallelThroughCrossing(const GsetWorkRecord& r) {
  const LinePoint p = crossingOf(r.line1, r.cross1);
  double d = 0.0;
  if (!p.found || !signedOffset(r.line2, p.x, p.y, d)) return false;
  offsetLine(r.line, r.line2, d);
  return true;
}

// The division points of types 8 and 10: on C1 and C2, between L1 and L2.
struct Division {
  PlanPoint p1, p2;
  double s1 = 0.0, s2 = 0.0, t1 = 0.0, t2 = 0.0;
  PlanPoint a(int i) const { return moved(p1.x, p1.y, i * s1, t1); }
  PlanPoint b(int i) const { return moved(p2.x, p2.y, i * s2, t2); }
};

bool division(const GsetWorkRecord& r, Division& d) {
  const LinePoint p1 = crossingOf(r.line1, r.cross1), q1 = crossingOf(r.line2, r.cross1);
  const LinePoint p2 = crossingOf(r.line1, r.cross2), q2 = crossingOf(r.line2, r.cross2);
  if (!p1.found || !q1.found || !p2.found || !q2.found || r.count == 0) return false;
  d.p1 = {p1.x, p1.y};
  d.p2 = {p2.x, p2.y};
  d.s1 = distance(p1.x, p1.y, q1.x, q1.y) / r.count;
  d.s2 = distance(p2.x, p2.y, q2.x, q2.y) / r.count;
  d.t1 = AZIMTH(p1.x, p1.y, q1.x, q1.y);
  d.t2 = AZIMTH(p2.x, p2.y, q2.x, q2.y);
  return true;
}

// Line number of division line i (1 to N - 1): the item's own line, then
// the lines of the rows in order.
int32_t divisionLine(const GsetWorkRecord& r, const std::vector<GsetRowRecord>& rows, int i) {
  if (i == 1) return r.line;
  return i - 2 < int(rows.size()) ? rows[i - 2].line : 0;
}

// Type 8: N - 1 straights dividing the space between L1 and L2 equally.
bool equalDivision(const GsetWorkRecord& r, const std::vector<GsetRowRecord>& rows) {
  Division d;
  if (!division(r, d)) return false;
  for (int i = 1; i <= r.count - 1; ++i) {
    const int32_t l = divisionLine(r, rows, i);
    if (!validLine(l)) continue;
    straightThrough(l, d.a(i), d.b(i), kDivisionAllowance);
  }
  return true;
}

// Type 9: the normal to C1 at the crossing with L1, turned by V1 and long
// enough to reach across the projections of L1's ends.
bool normalToCross(const GsetWorkRecord& r) {
  const LinePoint p = crossingOf(r.line1, r.cross1);
  const int32_t n = validLine(r.line1) ? kernelTables().lines.elementCount(r.line1) : 0;
  if (!p.found || n < 1) return false;
  const double c = crossPoint(r.cross1).angle;
  const double delta = ANGNRM(c - p.direction);
  const double sigma = delta <= kPi ? -1.0 : 1.0;
  const double t = turned(c + sigma * kHalfPi, DMSRAD(r.value1));
  const double ex = std::cos(t), ey = std::sin(t);
  PlanPoint a{p.x, p.y}, b{p.x, p.y};
  double lowest = p.x * ex + p.y * ey, highest = lowest;
  const ElementTable& et = kernelTables().elements;
  for (const PlanPoint q : {PlanPoint{et.startX(1, r.line1), et.startY(1, r.line1)},
                         PlanPoint{et.endX(n, r.line1), et.endY(n, r.line1)}}) {
    const double along = (q.x - p.x) * ex + (q.y - p.y) * ey;
    const PlanPoint foot{p.x + along * ex, p.y + along * ey};
    const double u = foot.x * ex + foot.y * ey;
    if (u < lowest) {
      lowest = u;
      a = foot;
    } else if (u > highest) {
      highest = u;
      b = foot;
    }
  }
  buildStraightLine(r.line, a.x - kEndAllowance * ex, a.y - kEndAllowance * ey, b.x + kEndAllowance * ex,
                    b.y + kEndAllowance * ey);
  return true;
}

// Type 10: N - 1 lines widened linearly from the independent line L3 through
// the division points, the widths extrapolated over the whole of L3.
bool widenedDivision(const GsetWorkRecord& r, const std::vector<GsetRowRecord>& rows) {
  Division d;
  if (!division(r, d) || !validLine(r.line3)) return false;
  const double total = lineLength(r.line3);
  for (int i = 1; i <= r.count - 1; ++i) {
    const int32_t l = divisionLine(r, rows, i);
    if (!validLine(l)) continue;
    const PlanPoint a = d.a(i), b = d.b(i);
    const LinePoint fa = footOn(r.line3, a.x, a.y), fb = footOn(r.line3, b.x, b.y);
    if (!fa.found || !fb.found) return false;
    const double lambdaA = fa.length, lambdaB = fb.length;
    // Two feet at one length give no slope, a foot at the start no scale.
    if (lambdaB == 0.0 || lambdaA == lambdaB) return false;
    const double wA = localY(fa.x, fa.y, fa.direction, a.x, a.y);
    const double wB = localY(fb.x, fb.y, fb.direction, b.x, b.y);
    const double w0 = wA - lambdaA * (wB - wA) / (lambdaB - lambdaA);
    const double wEnd = w0 + (wB - w0) * total / lambdaB;
    buildWidenedLine(l, r.line3, w0, wEnd);
  }
  return true;
}

void trace(int32_t line) {
  if (engineTables().switches.debug(12) != 1) return;
  listRecord((fixcol::Writer("(A,A,A,I5,A5)") << " " << std::string(20, 'G') << " SGSET OUTPT" << line
                                              << lineName(line))
                 .str(),
             1);
}

}  // namespace

void girderError(int32_t line, std::string_view message) {
  stepError(cp932("  追加ラインデータ エラー  ライン名；") + lineName(line) + "   ", message);
}

std::vector<GsetRowRecord> readRows(const GsetWorkRecord& item) {
  std::vector<GsetRowRecord> rows(std::max<int32_t>(gsetRowCount(item.kind, item.count), 0));
  if (!rows.empty()) StreamReader().get(rows.data(), rows.size());
  return rows;
}

}  // namespace steps

void SGSET() {
  GsetWorkRecord r;
  if (!StreamReader().get(r).ok()) return;
  if (r.gset1Flag == 1) {
    GSET1(r);
    return;
  }
  const std::vector<GsetRowRecord> rows = steps::readRows(r);
  // A line number beyond the tables failed the card pass already.
  if (!steps::validLine(r.line)) return;
  bool built = true;
  switch (r.kind) {
    case 3: built = steps::parallelOfLine(r); break;
    case 4: case 5: built = steps::parallelThroughCross(r); break;
    case 6: built = steps::joinCrossings(r); break;
    case 7: built = steps::parallelThroughCrossing(r); break;
    case 8: built = steps::equalDivision(r, rows); break;
    case 9: built = steps::normalToCross(r); break;
    case 10: built = steps::widenedDivision(r, rows); break;
    case 11: steps::buildJoinedLine(r, rows); break;
    case 12: case 13: case 14: case 15: steps::buildRowLine(r, rows); break;
    default: built = steps::moveOnTwoCrosses(r); break;
  }
  if (!built) steps::girderError(r.line, steps::kSettingFailed);
  steps::trace(r.line);
}

}  // namespace qx
