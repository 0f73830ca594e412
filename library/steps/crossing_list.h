#pragma once
// The crossing-point list of a block ("交点計算結果"): for every print cross
// the points of its in-range print lines, read back from the block's
// SequentialResults, in global and, under a coordinate transformation, in
// local coordinates.
#include <cstdint>
#include <string>

#include "engine/engine_tables.h"

namespace qx {

// Writes the list of the current block to the result listing.
void CRSLST();
// Writes one page header of the list: pass 1 global, 2 local coordinates.
void CRSHDR(int32_t pass);

// A 32-character text held in eight words (column `column` of the array).
std::string labelWords(const WordArray& words, int32_t column);
// The 32-character name of the cross-slope group `group` (blank when unknown).
std::string slopeGroupName(int32_t group);

// Decimals of the crossing lists by station display mode: 6 for modes 1
// and 6, 3 for mode 3, else 4.
int crossingDecimals(int32_t mode);
// The format of a point's row in the crossing lists: with the 16-character
// print name or with the 5-character line name, by decimals.
std::string crossingRowFormat(bool names, int decimals);

}  // namespace qx
