#pragma once
// Ordinals of lines and crosses in the current block's print lists.
#include <cstdint>

#include "engine/engine_tables.h"

namespace qx {

// The first position of `index` in the print-line (print-cross) list, 0 when
// it is not listed.
inline int32_t printLineOrdinal(int32_t index) {
  const PrintSelection& ps = engineTables().printSelection;
  for (int32_t p = 1; p <= ps.lineCount && p <= int32_t(ps.line.size()); ++p)
    if (ps.line(p) == index) return p;
  return 0;
}

inline int32_t printCrossOrdinal(int32_t index) {
  const PrintSelection& ps = engineTables().printSelection;
  for (int32_t p = 1; p <= ps.crossCount && p <= int32_t(ps.cross.size()); ++p)
    if (ps.cross(p) == index) return p;
  return 0;
}

namespace leveling {

// Ordinal of a line (cross) number in a print list of `count` entries, 0
// when it is not listed.
inline int32_t printOrdinal(const IntArray& list, int32_t count, int32_t number) {
  if (number == 0) return 0;
  for (int32_t k = 1; k <= count; ++k)
    if (list(k) == number) return k;
  return 0;
}

}  // namespace leveling

}  // namespace qx
