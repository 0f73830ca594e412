// SGSET setting types 11 to 15: a line joined from several lines at crosses,
// polygonal lines and arcs through points fixed on crosses, and the outline
// of a line between crosses; with the element routines ELMCPY and ELMSTR.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/angles.h"
#include "geometry/kernel_constants.h"
#include "geometry/kernel_tables.h"
#include "geometry/line_builders.h"
#include "geometry/line_crossing.h"
#include "geometry/plane.h"
#include "steps/girder_builders.h"
#include "steps/girder_lines.h"
#include "steps/step_support.h"
#include "base/area_allocator.h"
#include "base/fixcol.h"

namespace qx {

void ELMCPY(int32_t fromLine, int32_t fromElement, int32_t toLine, int32_t toElement) {
  copyElementSlot(kernelTables().elements, fromElement, fromLine, toElement, toLine);
}

void ELMSTR(int32_t element, int32_t line, double x1, double y1, double x2, double y2) {
  steps::putStraight(element, line, x1, y1, x2, y2);
  ElementTable& et = kernelTables().elements;
  const double length = steps::distance(x1, y1, x2, y2), t = AZIMTH(x1, y1, x2, y2);
  et.length(element, line) = length;
  et.startAngle(element, line) = t;
  et.endAngle(element, line) = t;
  et.frameX(element, line) = x1;
  et.frameY(element, line) = y1;
  et.frameAngle(element, line) = t;
  et.frameLength(element, line) = length;
  et.frameStart(element, line) = 0.0;
  et.frameEnd(element, line) = length;
}

namespace steps {
namespace {

// A joint point on the far side of a line end by more than this lies beyond it.
constexpr double kBeyondEnd = 1e-6;
// A trial foot farther than this from its point does not join the two lines.
constexpr double kJointReach = 1e-5;
// Points of a row closer than this to the previous one are the same point.
constexpr double kSamePoint = 1e-6;
// An extension of exactly 0 is taken as this, so the ends stay inside the line.
constexpr double kLeastExtension = 1e-7;
// An arc of at least this share of a half circle is built as two elements.
constexpr double kHalfCircleShare = 0.999;

std::string elementCountMessage(int32_t count) {
  return "要素数オーバーです。要素数：" + fixcol::formatInt(count, 3);
}

const ElementTable& elements() { return kernelTables().elements; }
int32_t elementCount(int32_t line) { return validLine(line) ? kernelTables().lines.elementCount(line) : 0; }

// Where joint k meets line A (the line being continued) and line B.
struct Joint {
  double px = 0, py = 0, qx = 0, qy = 0;
  double sA = 0, sB = 0, tA = 0, tB = 0;
  int32_t eA = 0, eB = 0;
};

bool jointPoint(int32_t a, int32_t b, int32_t cross, Joint& j) {
  if (cross != 0) {
    const LinePoint p = crossingOf(a, cross);
    if (!p.found) return false;
    const LinePoint q = crossingOf(b, cross);
    if (!q.found) return false;
    j = {p.x, p.y, q.x, q.y, p.length, q.length, p.direction, q.direction, p.element, q.element};
    return true;
  }
  const int32_t lastA = elementCount(a);
  const ElementTable& et = elements();
  // A's end point dropped on B ...
  j.eA = lastA;
  j.px = et.endX(lastA, a);
  j.py = et.endY(lastA, a);
  j.tA = et.endAngle(lastA, a);
  j.sA = lineLength(a);
  const LinePoint q = footOn(b, j.px, j.py, true);
  if (q.found && distance(j.px, j.py, q.x, q.y) <= kJointReach) {
    j.qx = q.x, j.qy = q.y, j.sB = q.length, j.eB = q.element, j.tB = q.direction;
    return true;
  }
  // ... or B's start point dropped on A ...
  j.eB = 1;
  j.qx = et.startX(1, b);
  j.qy = et.startY(1, b);
  j.tB = et.startAngle(1, b);
  j.sB = 0.0;
  const LinePoint p = footOn(a, j.qx, j.qy, true);
  if (p.found && distance(j.qx, j.qy, p.x, p.y) <= kJointReach) {
    j.px = p.x, j.py = p.y, j.sA = p.length, j.eA = p.element, j.tA = p.direction;
    return true;
  }
  // ... or else where the two lines cross.
  int32_t flag = -1;
  LINLIN(a, b, kNoGuess, kNoGuess, j.eA, j.eB, j.px, j.py, j.tA, j.tB, j.sA, j.sB, flag);
  j.qx = j.px;
  j.qy = j.py;
  return flag == 0;
}

// One joint of line n: A up to the joint, a connecting straight where the
// joint lies off A's end or before B's start, B from the joint on. Returns
// the count of elements placed (written only up to maxen).
int32_t placeJoint(int32_t n, int32_t a, int32_t b, Joint j) {
  const int32_t maxen = sizeLimits().maxen;
  const ElementTable& et = elements();
  const int32_t lastA = elementCount(a), lastB = elementCount(b);
  const double endAX = et.endX(lastA, a), endAY = et.endY(lastA, a);
  const double startBX = et.startX(1, b), startBY = et.startY(1, b);
  int zA = 0, zB = 0;
  if (j.sA < kBeyondEnd) {
    zA = -1;
    j.eA = 0;
  } else if (j.eA == lastA && j.sA > lineLength(a) + kBeyondEnd) {
    zA = 1;
  }
  if (j.sB < -kBeyondEnd) {
    zB = 1;
  } else if (j.eB == lastB && j.sB > lineLength(b) - kBeyondEnd) {
    zB = -1;
    j.eB += 1;
  }
  int32_t count = 0;
  auto place = [&](auto write) {
    if (++count <= maxen) write(count);
  };
  for (int32_t e = 1; e <= j.eA; ++e) place([&](int32_t at) { ELMCPY(a, e, n, at); });
  if (zA == 1) place([&](int32_t at) { ELMSTR(at, n, endAX, endAY, j.px, j.py); });
  if (zB == 1) place([&](int32_t at) { ELMSTR(at, n, j.qx, j.qy, startBX, startBY); });
  const int32_t first = count + 1;
  for (int32_t e = j.eB; e <= lastB; ++e) place([&](int32_t at) { ELMCPY(b, e, n, at); });

  ElementTable& out = kernelTables().elements;
  if (zA == 0 && j.eA >= 1 && j.eA <= maxen) {
    elmt5w(j.eA, n, out.startX(j.eA, n), out.startY(j.eA, n), out.startAngle(j.eA, n), j.px, j.py, j.tA);
  }
  if (zB == 0 && first <= maxen && first <= count) {
    elmt5w(first, n, j.qx, j.qy, j.tB, out.endX(first, n), out.endY(first, n), out.endAngle(first, n));
  }
  kernelTables().lines.elementCount(n) = std::min(count, maxen);
  kernelTables().lines.lineKind(n) = 2;
  elmjnt(n);
  return count;
}

// The points of a polygonal line: each point closer than kSamePoint to the
// previous one is dropped, each other one adds a straight element from it.
class Polygon {
 public:
  explicit Polygon(int32_t line) : line_(line) {}
  // False when the element limit is passed.
  bool add(double x, double y) {
    if (!started_) {
      started_ = true;
    } else if (distance(x_, y_, x, y) < kSamePoint) {
      return true;
    } else {
      if (++count_ > sizeLimits().maxen) return false;
      putStraight(count_, line_, x_, y_, x, y);
    }
    x_ = x;
    y_ = y;
    return true;
  }
  int32_t count() const { return count_; }

 private:
  int32_t line_;
  bool started_ = false;
  double x_ = 0.0, y_ = 0.0;
  int32_t count_ = 0;
};

// Types 12 and 14: the crossing of the row's line and cross, moved r1 along
// the cross and r2 across it.
bool pointsOnCrosses(const std::vector<GsetRowRecord>& rows, Polygon& polygon) {
  for (const GsetRowRecord& row : rows) {
    const LinePoint q = crossingOf(row.member, row.cross);
    if (!q.found) return false;
    const double w = crossPoint(row.cross).angle;
    double a = -std::sin(w), b = std::cos(w);
    const double a1 = -std::sin(q.direction), b1 = std::cos(q.direction);
    const double delta = b * a1 - b1 * a;
    // The cross's normal is turned to the same side of the line in either axes.
    if (mathAxes() ? delta < 0.0 : delta >= 0.0) {
      a = -a;
      b = -b;
    }
    const double r1 = row.value1, r2 = row.value2;
    const double x = mathAxes() ? q.x + b * r1 - a * r2 : q.x + b * r1 + a * r2;
    const double y = mathAxes() ? q.y - a * r1 - b * r2 : q.y - a * r1 + b * r2;
    if (!polygon.add(x, y)) return false;
  }
  return true;
}

// Type 15: on each row's cross, the point at ratio r1 from L1 towards L2.
bool ratiosOnCrosses(const GsetWorkRecord& r, const std::vector<GsetRowRecord>& rows, Polygon& polygon) {
  for (const GsetRowRecord& row : rows) {
    const LinePoint p = crossingOf(r.line1, row.cross), q = crossingOf(r.line2, row.cross);
    if (!p.found || !q.found) return false;
    const double span = distance(p.x, p.y, q.x, q.y);
    double x = p.x, y = p.y;
    if (span >= kSamePoint) {
      const double t = AZIMTH(p.x, p.y, q.x, q.y);
      x += row.value1 * span * std::cos(t);
      y += row.value1 * span * std::sin(t);
    }
    if (!polygon.add(x, y)) return false;
  }
  return true;
}

struct NormalForm {
  double a = 0.0, b = 0.0, c = 0.0;
  double at(double x, double y) const { return a * x + b * y + c; }
};

NormalForm crossForm(int32_t cross) {
  const CrossPoint k = crossPoint(cross);
  const double a = -std::sin(k.angle), b = std::cos(k.angle);
  return {a, b, -(a * k.x + b * k.y)};
}

// Type 13: the outline of L1 from cross to cross, each chord pushed out to
// touch L1 on the side away from the inner line L2 and cut at the crosses.
bool outline(const GsetWorkRecord& r, const std::vector<GsetRowRecord>& rows, int32_t& count) {
  const int32_t n = r.line;
  ElementTable& et = kernelTables().elements;
  bool started = false;
  LinePoint previous;
  NormalForm previousCross;
  for (const GsetRowRecord& row : rows) {
    const LinePoint q = crossingOf(r.line1, row.cross), inner = crossingOf(r.line2, row.cross);
    if (!q.found || !inner.found) return false;
    const NormalForm thisCross = crossForm(row.cross);
    if (!started) {
      started = true;
      previous = q;
      previousCross = thisCross;
      continue;
    }
    if (distance(previous.x, previous.y, q.x, q.y) < kSamePoint) continue;
    NormalForm chord;
    LIN2PT(previous.x, previous.y, q.x, q.y, chord.a, chord.b, chord.c);
    const double tc = AZIMTH(previous.x, previous.y, q.x, q.y);
    double contactLength = 0.0, tx = 0.0, ty = 0.0;
    int32_t flag = -1;
    CONTCT(r.line1, 0, previous.length, q.length, tc, contactLength, tx, ty, flag);
    if (flag == 0 && chord.at(tx, ty) * chord.at(inner.x, inner.y) < 0.0) chord.c = -(chord.a * tx + chord.b * ty);
    double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0;
    if (SOLV2(chord.a, chord.b, chord.c, previousCross.a, previousCross.b, previousCross.c, sx, sy) != 0 ||
        SOLV2(chord.a, chord.b, chord.c, thisCross.a, thisCross.b, thisCross.c, ex, ey) != 0) {
      continue;
    }
    if (++count > sizeLimits().maxen) return false;
    putStraight(count, n, sx, sy, ex, ey);
    if (count >= 2) {
      const int32_t before = count - 1;
      const double bx = et.endX(before, n), by = et.endY(before, n);
      if (chord.at(bx, by) * chord.at(inner.x, inner.y) < 0.0) {
        et.startX(count, n) = bx;
        et.startY(count, n) = by;
      } else {
        et.endX(before, n) = sx;
        et.endY(before, n) = sy;
      }
    }
    previous = q;
    previousCross = thisCross;
  }
  return true;
}

// The first element's start moved back by e1, the last one's end on by e2.
void extendPolygon(int32_t n, int32_t count, double e1, double e2) {
  ElementTable& et = kernelTables().elements;
  const double t1 = AZIMTH(et.startX(1, n), et.startY(1, n), et.endX(1, n), et.endY(1, n));
  et.startX(1, n) -= e1 * std::cos(t1);
  et.startY(1, n) -= e1 * std::sin(t1);
  const double t2 = AZIMTH(et.startX(count, n), et.startY(count, n), et.endX(count, n), et.endY(count, n));
  et.endX(count, n) += e2 * std::cos(t2);
  et.endY(count, n) += e2 * std::sin(t2);
}

void putArc(int32_t e, int32_t n, double x1, double y1, double x2, double y2, double radius) {
  putStraight(e, n, x1, y1, x2, y2);
  ElementTable& et = kernelTables().elements;
  et.code(e, n) = 20;
  et.radiusStart(e, n) = radius;
  et.length(e, n) = 0.0;  // runs between its points, whatever the row held before
}

void finishLine(int32_t n, int32_t count) {
  kernelTables().lines.lineKind(n) = 1;
  kernelTables().lines.elementCount(n) = count;
  LINSET(n);
}

}  // namespace

void buildJoinedLine(const GsetWorkRecord& r, const std::vector<GsetRowRecord>& rows) {
  const int32_t n = r.line;
  const int32_t maxen = sizeLimits().maxen;
  int32_t placed = 0;
  for (int32_t k = 1; k <= r.count - 1; ++k) {
    if (placed > maxen) break;
    const int32_t a = k == 1 ? r.line1 : n;
    const GsetRowRecord* row = k >= 2 && k - 2 < int32_t(rows.size()) ? &rows[k - 2] : nullptr;
    const int32_t b = k == 1 ? r.line2 : row ? row->member : 0;
    const int32_t cross = k == 1 ? r.cross1 : row ? row->cross : 0;
    Joint j;
    if (elementCount(a) < 1 || elementCount(b) < 1 || !jointPoint(a, b, cross, j)) {
      kernelTables().lines.elementCount(n) = 0;
      girderError(n, "結合点が計算できません");
      return;
    }
    placed = placeJoint(n, a, b, j);
  }
  if (placed > maxen) girderError(n, elementCountMessage(placed));
}

void buildRowLine(const GsetWorkRecord& r, const std::vector<GsetRowRecord>& rows) {
  const int32_t n = r.line;
  const double e1 = r.value1 == 0.0 ? kLeastExtension : r.value1;
  const double e2 = r.value2 == 0.0 ? kLeastExtension : r.value2;
  Polygon polygon(n);
  int32_t count = 0;
  bool built = true;
  switch (r.kind) {
    case 13: built = outline(r, rows, count); break;
    case 15: built = ratiosOnCrosses(r, rows, polygon); break;
    default: built = pointsOnCrosses(rows, polygon); break;
  }
  if (r.kind != 13) count = polygon.count();

  if (count > sizeLimits().maxen) return girderError(n, elementCountMessage(count));
  if (count == 0) return girderError(n, "要素数 0 です。");
  if (!built) return girderError(n, kSettingFailed);
  if (r.kind == 14) {
    if (count != 2) return girderError(n, "円弧を構成できる3点が認識できません");
    const ElementTable& et = elements();
    ArcThroughPoints arc;
    const int32_t fit = CIR3PT(et.startX(1, n), et.startY(1, n), et.endX(1, n), et.endY(1, n), et.endX(2, n),
                               et.endY(2, n), e1, e2, arc);
    if (fit == kArcOverHalfCircle) return girderError(n, "延長が長すぎます");
    if (fit == kArcFound) {
      if (std::abs(arc.totalAngle) >= kHalfCircleShare * geo::kPi) {
        const double startAngle = std::atan2(arc.startY - arc.centreY, arc.startX - arc.centreX);
        const double middle = startAngle + arc.totalAngle / 2.0, r0 = std::abs(arc.radius);
        const double mx = arc.centreX + r0 * std::cos(middle), my = arc.centreY + r0 * std::sin(middle);
        putArc(1, n, arc.startX, arc.startY, mx, my, arc.radius);
        putArc(2, n, mx, my, arc.endX, arc.endY, arc.radius);
        return finishLine(n, 2);
      }
      putArc(1, n, arc.startX, arc.startY, arc.endX, arc.endY, arc.radius);
      return finishLine(n, 1);
    }
  }
  extendPolygon(n, count, e1, e2);
  finishLine(n, count);
}

}  // namespace steps
}  // namespace qx
