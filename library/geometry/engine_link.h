#pragma once
// What the kernel reads of the engine state: the axis flag of the TITL card
// and the names of the current block. Every such read of the kernel goes
// through these functions.
#include <cstdint>

#include "geometry/name_words.h"

namespace qx::engine_link {

// Coordinate-system flag of the TITL card: 1 mathematical axes, otherwise survey axes.
int32_t axisFlag();
// Index of the current block (0 before the first block card).
int32_t currentBlock();
// Crosses of a block and the name of cross i of it (1 <= i <= maxcr).
int32_t blockCrossCount(int32_t block);
NameWords blockCrossName(int32_t cross, int32_t block);
// Additional lines of a block and the name of the additional line with line
// index lineIndex (above the base-line count).
int32_t blockAddLineCount(int32_t block);
NameWords blockAddLineName(int32_t lineIndex, int32_t block);

}  // namespace qx::engine_link
