#pragma once
// Lines of the kernel tables by name, and their lengths, for the tests that
// look at calculated lines.
#include <cstdint>

#include "geometry/kernel_tables.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "store/data_areas.h"

namespace qxtest {

// Index of the line of that name (five columns), 0 when there is none.
inline int32_t lineIndex(const char* name) { return qx::LINNO(qx::nameWords(name)); }

// The sum of the curve lengths of the line's elements.
inline double lineLength(int32_t line) {
  const qx::KernelTables& k = qx::areas().kernel;
  double total = 0;
  for (int32_t e = 1; e <= k.lines.elementCount(line); ++e) total += k.elements.length(e, line);
  return total;
}

}  // namespace qxtest
