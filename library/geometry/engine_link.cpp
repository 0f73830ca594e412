#include "geometry/engine_link.h"

#include "store/data_areas.h"

namespace qx::engine_link {

int32_t axisFlag() { return areas().engine.switches.axisFlag; }

int32_t currentBlock() { return areas().engine.blockTable.currentBlock; }

int32_t blockCrossCount(int32_t block) { return areas().engine.blockTable.crossCount(block); }

NameWords blockCrossName(int32_t cross, int32_t block) {
  const BlockTable& b = areas().engine.blockTable;
  return NameWords{b.crossName(1, cross, block), b.crossName(2, cross, block)};
}

int32_t blockAddLineCount(int32_t block) { return areas().engine.blockTable.addLineCount(block); }

// The block keeps its additional lines in the slots after the base lines:
// slot 1 is line index lineCount + 1.
NameWords blockAddLineName(int32_t lineIndex, int32_t block) {
  const LibraryAreas& a = areas();
  const int32_t slot = lineIndex - a.kernel.lines.lineCount;
  return NameWords{a.engine.blockTable.addLineName(1, slot, block), a.engine.blockTable.addLineName(2, slot, block)};
}

}  // namespace qx::engine_link
