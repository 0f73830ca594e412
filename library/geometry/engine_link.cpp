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

// The block keeps the name of an additional line in the slot of its line
// index (the slots of the base lines stay blank).
NameWords blockAddLineName(int32_t lineIndex, int32_t block) {
  const BlockTable& b = areas().engine.blockTable;
  return NameWords{b.addLineName(1, lineIndex, block), b.addLineName(2, lineIndex, block)};
}

}  // namespace qx::engine_link
