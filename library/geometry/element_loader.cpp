/*
 * Copies one element of the tables into the shared CurrentElement, from which solvers such as
 * ELMINV read its frame, radii and widening. The radii are reordered and signed for the frame
 * curve in that copy alone, so the tables keep their own order. Separately, the tables' signed
 * values can be negated in place; an element already loaded does not follow and has to be loaded
 * again.
 */
#include "geometry/element_loader.h"

#include <algorithm>
#include <cmath>

#include "geometry/engine_link.h"
#include "geometry/kernel_tables.h"

namespace qx {
namespace {

constexpr int32_t kCompositeBase = 10000;  // widening type 10000 + n: composite record n

bool evaluatedFromEnd(int32_t family) {
  switch (family) {
    case 4: case 6: case 14: case 16: case 24: case 26: case 34: case 36:
      return true;
    default:
      return false;
  }
}

// Fills slots 1 and 2 only; slot 0 is set by ELMGET itself. Records count from 1, so widening type
// 10003 arrives here as record 3.
void loadComposite(const ElementTable& t, int32_t record, WideningSections& w) {
  if (record > int32_t(t.composite.size())) {
    // A record beyond the store: components of type 1 over a unit length with no widening.
    for (int k = 1; k <= 2; ++k) {
      w.type[k] = 1;
      w.reverse[k] = 0;
      w.length[k] = 1.0;
      w.start[k] = w.change[k] = w.offset[k] = 0.0;
    }
    return;
  }
  const CompositeWidening& c = t.composite(record);
  w.type[1] = c.type2;
  w.type[2] = c.type3;
  w.reverse[1] = c.reverse2;
  w.reverse[2] = c.reverse3;
  w.length[1] = c.length2;
  w.length[2] = c.length3;
  w.start[1] = c.start2;
  w.start[2] = c.start3;
  w.change[1] = c.change2;
  w.change[2] = c.change3;
  w.offset[1] = c.offset2;
  w.offset[2] = c.offset3;
}

}  // namespace

bool ELMGET(int32_t line, int32_t element) {
  KernelTables& k = kernelTables();
  const ElementTable& t = k.elements;
  // Tables are indexed element first, line second. The test comes before any write, so a refused
  // load leaves the previously loaded element in place.
  if (!t.code.exists() || line < 1 || line > t.code.upperBound(1) || element < 1 ||
      element > t.code.upperBound(0)) {
    return false;
  }
  CurrentElement& c = k.current;
  const int32_t e = element, l = line;
  c.frameX = t.frameX(e, l);
  c.frameY = t.frameY(e, l);
  c.frameAngle = t.frameAngle(e, l);
  c.radius = t.frameRadius(e, l);
  c.radiusAbs = std::abs(c.radius);
  c.parameter = t.parameter(e, l);
  c.code = t.code(e, l);
  c.lineKind = k.lines.lineKind(l);
  c.elementCount = k.lines.elementCount(l);
  c.family = c.code / 10;
  c.variant = c.code % 10;
  c.parallelOffset = t.parallelOffset(e, l);
  c.radius1 = t.radiusStart(e, l);
  c.radius2 = t.radiusEnd(e, l);
  // The swap comes before the sign change, on the copies only. Code 142 has family 14 and variant
  // 2: stored radii 500 and 300 become radius1 = -300 and radius2 = -500.
  if (evaluatedFromEnd(c.family)) std::swap(c.radius1, c.radius2);
  if (c.variant == 2) {
    c.radius1 = -c.radius1;
    c.radius2 = -c.radius2;
  }
  c.frameStart = t.frameStart(e, l);
  c.frameEnd = t.frameEnd(e, l);
  WideningSections& w = c.widening;
  w.type[0] = t.wideningType(e, l);
  w.reverse[0] = t.wideningReverse(e, l);
  w.length[0] = t.frameLength(e, l);
  w.start[0] = t.wideningStart(e, l);
  w.change[0] = t.wideningChange(e, l);
  w.offset[0] = t.wideningOffset(e, l);
  // Components 2 and 3 only for a composite widening; otherwise they keep
  // what an earlier load left in them.
  if (w.type[0] > kCompositeBase) loadComposite(t, w.type[0] - kCompositeBase, w);
  return true;
}

void mirrorSignedElementValues() {
  KernelTables& k = kernelTables();
  ElementTable& t = k.elements;
  if (!t.code.exists()) return;
  // The counts are capped by the table extents, so a count larger than the allocated table cannot
  // index past it.
  const int32_t lineCount = std::min(k.lines.lineCount, t.code.upperBound(1));
  for (int32_t l = 1; l <= lineCount; ++l) {
    const int32_t count = std::min(k.lines.elementCount(l), t.code.upperBound(0));
    for (int32_t e = 1; e <= count; ++e) {
      t.radiusStart(e, l) = -t.radiusStart(e, l);
      t.radiusEnd(e, l) = -t.radiusEnd(e, l);
      t.widening1(e, l) = -t.widening1(e, l);
      t.widening2(e, l) = -t.widening2(e, l);
    }
  }
}

// The flag is read afresh here, so a pair of calls restores the tables only if it has not changed
// in between.
void AXMIRR() {
  if (engine_link::axisFlag() != 1) mirrorSignedElementValues();
}

}  // namespace qx
