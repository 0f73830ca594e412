#pragma once
// The haunch heights of the current block for the GUI's haunch height
// result: the haunch thickness and the girder-top height of every selected
// line with haunch results at every selected cross with haunch results.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

struct HaunchHeights {
  std::vector<std::string> lines, crosses;  // 5-byte names, in selection order
  // Per line, per cross (haunch[k][m]): as the result records hold them.
  std::vector<std::vector<double>> haunch, girderTop;
};

// Recalculates with every list on (WRITEFILELST(0)) and reads the block's
// result records. -1, nothing calculated, when the current block is not a
// block of the last calculation; the result of WRITEFILELST when it fails.
int32_t CALCHANC(HaunchHeights& heights);

// Index of the current block (BlockName) in the block table of the last
// calculation: 0 for the basic block, -1 when the calculation did not know it.
int32_t currentBlockIndex();

}  // namespace qx
