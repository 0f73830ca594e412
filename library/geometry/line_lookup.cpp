/*
 * Resolves a name to its 1-based index by linear search, the lowest index winning among duplicates
 * and 0 meaning not found. LINNO tries the base lines through baseLineNumber before the current
 * block's additional lines; both cross lookups share one search and differ only in the block
 * passed.
 */
#include "geometry/line_lookup.h"

#include <algorithm>
#include <cstddef>

#include "geometry/engine_link.h"
#include "base/area_allocator.h"
#include "geometry/kernel_tables.h"

namespace qx {

namespace {

int32_t crossNumberInBlock(NameWords name, int32_t block) {
  const int32_t count = std::min(engine_link::blockCrossCount(block), sizeLimits().maxcr);
  for (int32_t i = 1; i <= count; ++i) {
    if (engine_link::blockCrossName(i, block) == name) return i;
  }
  return 0;
}

}  // namespace

int32_t baseLineNumber(NameWords name) {
  const LineTable& lines = kernelTables().lines;
  const int32_t baseCount = std::min(lines.lineCount, sizeLimits().maxln);
  // The two words of each name walked in storage order: every line card
  // looks its name up among the lines before it.
  if (baseCount >= 1) {
    const int32_t* first = &lines.lineName(1, 1);
    const int32_t* second = &lines.lineName(2, 1);
    // The stride is measured between neighbouring names, so it follows the table's layout; with a
    // single line it stays 0 and no second name is addressed.
    const std::ptrdiff_t step = baseCount >= 2 ? &lines.lineName(1, 2) - first : 0;
    for (int32_t i = 1; i <= baseCount; ++i, first += step, second += step) {
      if (*first == name.first && *second == name.second) return i;
    }
  }
  return 0;
}

int32_t LINNO(NameWords name) {
  const LineTable& lines = kernelTables().lines;
  const int32_t maxln = sizeLimits().maxln;
  // Without base lines the additional lines are not searched either.
  if (lines.lineCount <= 0) return 0;
  if (const int32_t base = baseLineNumber(name); base != 0) return base;
  const int32_t block = engine_link::currentBlock();
  if (block <= 0) return 0;
  // Additional lines are numbered on from the base lines: with 40 base lines, 3 additional and
  // maxln 42, only 41 and 42 are searched.
  const int32_t last = std::min(lines.lineCount + engine_link::blockAddLineCount(block), maxln);
  for (int32_t i = lines.lineCount + 1; i <= last; ++i) {
    if (engine_link::blockAddLineName(i, block) == name) return i;
  }
  return 0;
}

int32_t CRSNO(NameWords name) { return crossNumberInBlock(name, engine_link::currentBlock()); }

int32_t basicBlockCrossNumber(NameWords name) { return crossNumberInBlock(name, 0); }

}  // namespace qx
