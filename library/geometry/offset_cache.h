#pragma once
// One cache entry of an offset-curve walker (OFFWLK, OFFINV): the inputs that
// identify the curve, the last target and the walk state reached there. Every
// real starts at 1e100, so that the first walk never resumes.
#include <cstdint>

namespace qx {

struct OffsetWalkCache {
  double target = 1e100;
  double sectionLength = 1e100, radius1 = 1e100, radius2 = 1e100, parameter = 1e100;
  double wideningStart = 1e100, wideningChange = 1e100, wideningOffset = 1e100, parallelOffset = 1e100;
  int32_t wideningType = -1, code = -1, reverse = -1;
  // Components 2 and 3 of a composite widening (compared only for one).
  int32_t type2 = -1, type3 = -1, reverse2 = -1, reverse3 = -1;
  double length2 = 1e100, length3 = 1e100, start2 = 1e100, start3 = 1e100, change2 = 1e100, change3 = 1e100,
         offset2 = 1e100, offset3 = 1e100;
  double frameParameter = 1e100, baseLength = 1e100, offsetLength = 1e100;
  double baseX = 1e100, baseY = 1e100, offsetX = 1e100, offsetY = 1e100, direction = 1e100;
};

// The stepwise length search of a widened straight, arc or clothoid (the
// point at a length along it): the inputs of the curve, the last length
// sought and the state of the chord sum at the step where that search
// stopped. A search for a length not below the last one on the same curve
// goes on from that step: every earlier chord sum was below it too, so the
// result is the one a search from the start gives. Every real starts at
// 1e100, so that the first search starts from the start.
struct WidenedSearchCache {
  int32_t wideningType = -1, code = -1, reverse = -1;
  double sectionLength = 1e100, radius = 1e100, parameter = 1e100, wideningStart = 1e100, wideningChange = 1e100,
         parallelOffset = 1e100;
  double sought = 1e100;
  long step = 0;                                  // the step the search stopped in
  double sum = 0.0, fromX = 0.0, fromY = 0.0;     // chord sum and point before that step
};

}  // namespace qx
