#pragma once
// The coordinate transformation of a block: one item "CHAN1" (points by
// coordinates), "CHAN2" (each point where a line meets a cross) or "CHAN3"
// (each point where two lines cross), optionally continued by "CHANC" (the
// local coordinates the two points are to get).
#include <array>
#include <cstdint>
#include <string>

namespace qx {

// Methods of the item.
inline constexpr int32_t kTransformByCoordinates = 1;
inline constexpr int32_t kTransformByLinesAndCrosses = 0;
inline constexpr int32_t kTransformByLinePairs = 2;
inline constexpr int32_t kTransformDelete = -1;

// Bits of the switch word.
inline constexpr int32_t kTransformAxisChange = 1;
inline constexpr int32_t kTransformLocalPoints = 2;  // a CHANC card exists

struct TransformationRecord {
  int32_t switches = 0;
  int32_t method = 0;
  std::array<std::string, 2> namesA{"     ", "     "};  // lines of methods 0 and 2
  std::array<std::string, 2> namesB{"     ", "     "};  // crosses of method 0, second lines of method 2
  std::array<double, 4> x{}, y{};  // the two points, then their local coordinates
};

// Reads the current block's transformation into the record (fields the
// stored method does not use keep their values). 0, or -1 when the block has
// none or a point could not be found in the last calculation.
int32_t GETCHAN(TransformationRecord& record);
// Replaces (methods 1, 0, 2) or deletes (method -1) the current block's
// transformation and recalculates; 0 or -1.
int32_t PUTCHAN(const TransformationRecord& record);

}  // namespace qx
