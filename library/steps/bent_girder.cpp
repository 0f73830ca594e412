// GSET1: one straight element of a bent girder. The girder straight is found
// by the item's setting type from whole lines or from single elements of
// them, and cut between the item's start and end crosses.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/result_listing.h"
#include "geometry/angles.h"
#include "geometry/kernel_constants.h"
#include "geometry/plane.h"
#include "steps/girder_builders.h"
#include "steps/girder_lines.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace steps {
namespace {

using geo::kHalfPi;
using geo::kPi;

// A point with a direction: a girder straight, or a position on a line.
struct Ray {
  double x = 0.0, y = 0.0, t = 0.0;
};

// The item cannot be built; the reason has been listed where it has one.
struct Unbuildable {};

int32_t elementCount(int32_t line) { return validLine(line) ? kernelTables().lines.elementCount(line) : 0; }

// The straight of element e of line l: its start point and the direction to its end.
Ray elementStraight(int32_t l, int32_t e) {
  if (e < 1 || e > elementCount(l)) throw Unbuildable{};
  const ElementTable& et = kernelTables().elements;
  const double x1 = et.startX(e, l), y1 = et.startY(e, l);
  return {x1, y1, AZIMTH(x1, y1, et.endX(e, l), et.endY(e, l))};
}

// Where the straight through r meets the straight through (x, y) in direction t.
Ray meet(const Ray& r, double x, double y, double t) {
  Ray p{0.0, 0.0, r.t};
  double along = 0.0;
  if (CROSPA(r.x, r.y, r.t, x, y, t, p.x, p.y, along) != 0) throw Unbuildable{};
  return p;
}

Ray meetCross(const Ray& r, int32_t cross) {
  if (!validCross(cross) || cross == 0) throw Unbuildable{};
  const CrossPoint c = crossPoint(cross);
  return meet(r, c.x, c.y, c.angle);
}

// Line l (element e, 0 the whole line) as a position on a cross, with the
// line's direction there.
Ray position(int32_t l, int32_t e, int32_t cross) {
  if (e != 0) return meetCross(elementStraight(l, e), cross);
  const LinePoint p = crossingOf(l, cross);
  if (!p.found) throw Unbuildable{};
  return {p.x, p.y, p.direction};
}

// Line l (element e) as a direction. The whole line gives one only when it is
// a single straight element; otherwise the item is refused with its listing line.
Ray direction(int32_t n, int32_t l, int32_t& e) {
  if (e == 0) {
    const bool single = elementCount(l) == 1 && kernelTables().elements.code(1, l) == 10;
    if (!single) {
      if (engineTables().switches.contOption(7) < 1) {
        listRecord("0" + std::string(10, '*') + cp932(" 追加ライン データエラー  ") + lineName(n) +
                       cp932(" ライン  ") + cp932("平行設定 エラー"),
                   2);
      }
      throw Unbuildable{};
    }
    e = 1;
  }
  return elementStraight(l, e);
}

// The trace line: the control blank, then " GSET1 " and the values.
void traceGset(int32_t n, int32_t k, const Ray& start, const Ray& end, double t) {
  if (engineTables().switches.debug(30) == 0) return;
  listRecord((fixcol::Writer("(A,I5,2X,A5,I5,5F15.9)")
              << "  GSET1 " << n << lineName(n) << k << start.x << start.y << end.x << end.y << t)
                 .str(),
             1);
}

// Element k of line n: the straight at t from `start` to `end`.
void storeElement(int32_t n, int32_t k, const Ray& start, const Ray& end, double t) {
  ELMSTR(k, n, start.x, start.y, end.x, end.y);
  ElementTable& et = kernelTables().elements;
  et.startAngle(k, n) = t;
  et.endAngle(k, n) = t;
  et.frameAngle(k, n) = t;
  LineTable& lt = kernelTables().lines;
  lt.lineKind(n) = 1;
  lt.elementCount(n) = std::max(lt.elementCount(n), k);
  traceGset(n, k, start, end, t);
}

Ray moved(const Ray& p, double d, double t) { return {p.x + d * std::cos(t), p.y + d * std::sin(t), p.t}; }

// The girder straight of every type but 8.
Ray girderStraight(const GsetWorkRecord& r, Gset1WorkRecord g) {
  switch (r.kind) {
    case 3: {
      const Ray base = direction(r.line, r.line1, g.line1Element);
      const Ray p0 = meetCross(Ray{base.x, base.y, base.t}, r.startCross);
      const double normal = base.t + kHalfPi;
      Ray q;
      if (g.line2Element != 0) {
        q = meet(elementStraight(r.line2, g.line2Element), p0.x, p0.y, normal);
      } else {
        setCut(p0.x, p0.y, normal);
        const LinePoint c = crossingOf(r.line2, -1);
        if (!c.found) throw Unbuildable{};
        q = {c.x, c.y, c.direction};
      }
      const double d = localY(p0.x, p0.y, base.t, q.x, q.y) < 0.0 ? -r.value1 : r.value1;
      const Ray g0 = moved(p0, d, normal);
      return {g0.x, g0.y, base.t};
    }
    case 4:
    case 5: {
      const double t = direction(r.line, r.line3, g.line3Element).t;
      const Ray b1 = position(r.line1, g.line1Element, r.cross1), b2 = position(r.line2, g.line2Element, r.cross1);
      const double u = AZIMTH(b1.x, b1.y, b2.x, b2.y);
      const double d = r.kind == 5 ? r.value1 * distance(b1.x, b1.y, b2.x, b2.y) : r.value1;
      const Ray g0 = moved(b1, d, u);
      return {g0.x, g0.y, t};
    }
    case 6: {
      const Ray a = position(r.line1, g.line1Element, r.cross1), b = position(r.line2, g.line2Element, r.cross2);
      return {a.x, a.y, AZIMTH(a.x, a.y, b.x, b.y)};
    }
    case 7: {
      const double t = direction(r.line, r.line2, g.line2Element).t;
      const Ray a = position(r.line1, g.line1Element, r.cross1);
      return {a.x, a.y, t};
    }
    case 9: {
      const Ray a = position(r.line1, g.line1Element, r.cross1);
      const double c = crossPoint(r.cross1).angle;
      const double sigma = ANGNRM(c - a.t) <= kPi ? -1.0 : 1.0;
      return {a.x, a.y, c + sigma * kHalfPi};
    }
    default: {
      const Ray p1 = position(r.line1, g.line1Element, r.cross1), p2 = position(r.line1, g.line1Element, r.cross2);
      const Ray q1 = position(r.line2, g.line2Element, r.cross1), q2 = position(r.line2, g.line2Element, r.cross2);
      double d1 = r.value1, d2 = r.value2;
      if (r.kind != 1) {
        d1 *= distance(p1.x, p1.y, q1.x, q1.y);
        d2 *= distance(p2.x, p2.y, q2.x, q2.y);
      }
      const Ray a = moved(p1, d1, AZIMTH(p1.x, p1.y, q1.x, q1.y));
      const Ray b = moved(p2, d2, AZIMTH(p2.x, p2.y, q2.x, q2.y));
      return {a.x, a.y, AZIMTH(a.x, a.y, b.x, b.y)};
    }
  }
}

// Type 8: element k of each of the N - 1 lines dividing L1 to L2 equally.
void dividedElements(const GsetWorkRecord& r, const Gset1WorkRecord& g, const std::vector<GsetRowRecord>& rows) {
  const Ray p1 = position(r.line1, g.line1Element, r.cross1), p2 = position(r.line1, g.line1Element, r.cross2);
  const Ray q1 = position(r.line2, g.line2Element, r.cross1), q2 = position(r.line2, g.line2Element, r.cross2);
  if (r.count == 0) throw Unbuildable{};
  const double s1 = distance(p1.x, p1.y, q1.x, q1.y) / r.count, s2 = distance(p2.x, p2.y, q2.x, q2.y) / r.count;
  const double t1 = AZIMTH(p1.x, p1.y, q1.x, q1.y), t2 = AZIMTH(p2.x, p2.y, q2.x, q2.y);
  for (int32_t i = 1; i <= r.count - 1; ++i) {
    const int32_t l = i == 1 ? r.line : i - 2 < int32_t(rows.size()) ? rows[i - 2].line : 0;
    if (!validLine(l)) continue;
    Ray a = moved(p1, i * s1, t1), b = moved(p2, i * s2, t2);
    a.t = b.t = AZIMTH(a.x, a.y, b.x, b.y);
    const Ray start = r.startCross != r.cross1 ? meetCross(a, r.startCross) : a;
    const Ray end = r.endCross != r.cross2 ? meetCross(a, r.endCross) : b;
    storeElement(l, g.element, start, end, a.t);
  }
}

}  // namespace
}  // namespace steps

void GSET1(const GsetWorkRecord& r) {
  using namespace steps;
  Gset1WorkRecord g;
  StreamReader().get(g);
  const std::vector<GsetRowRecord> rows = readRows(r);
  const int32_t k = g.element;
  if (!validLine(r.line)) return;
  if (k < 1 || k > sizeLimits().maxen) {
    girderError(r.line, "要素数オーバーです。要素数：" + fixcol::formatInt(k, 3));
    return;
  }
  try {
    if (r.kind == 8) {
      dividedElements(r, g, rows);
      return;
    }
    const Ray girder = girderStraight(r, g);
    storeElement(r.line, k, meetCross(girder, r.startCross), meetCross(girder, r.endCross), girder.t);
  } catch (const Unbuildable&) {
    girderError(r.line, kSettingFailed);
  }
}

}  // namespace qx
