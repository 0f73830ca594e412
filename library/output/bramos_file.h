#pragma once
// The BRAMOS file of the crossing points of the current block.
#include <cstdint>
#include <string>

namespace qx {

// switches: bit 1 the transformed coordinates, bit 2 also station length,
// web top and leveling concrete. 0; -1 after a message (unknown block,
// transformed coordinates without a transformation, the file cannot be
// written: it keeps its old bytes, unreadable points); the query's or the
// calculation's result when they fail.
int32_t WRITEFILEBRAMOSBRIDGE(const std::string& path, int32_t switches);

}  // namespace qx
