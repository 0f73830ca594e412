#pragma once
// Stored bridge details: haunches, planes, bridge length, skeleton, box cross folds.
#include <array>
#include <cstdint>

#include "base/area_allocator.h"
#include "base/farray.h"
#include "base/fixed_text.h"

namespace qx {

// The haunch item of the current block as getallhanc reads it ("HANC2" lines
// with their change points, "HANC3" rows of haunch heights).
struct HaunchTable {
  // Haunch lines (maxln): the line, its change-point count, the crosses (index
  // 0 the start cross) with the haunch height at each (0:maxh2, maxln) and the
  // adjusting height of each change point (maxh2, maxln).
  FArray<Text5> line;
  FArray<int32_t> changePointCount;
  FArray<Text5> cross;
  FArray<double> haunch;
  FArray<double> adjustingHeight;
  // Haunch rows (maxln): the row's line, its value count and the haunch heights in order (maxcr, maxln).
  FArray<Text5> rowLine;
  FArray<int32_t> rowValueCount;
  FArray<float> rowValues;
};

// The haunch item of the current block as one record: the slab thickness,
// up to two raised sidewalk parts, and the counts of the haunch lines and
// rows kept in the HaunchTable.
struct HaunchData {
  static constexpr int kSidewalkParts = 2;
  double slab = 0.0;  // pavement and slab; 0 when there is none
  int32_t sidewalkCount = 0;
  std::array<Text5, kSidewalkParts> firstLine, lastLine;
  std::array<double, kSidewalkParts> rise{}, gradient{}, offset{}, sidewalkSlab{};
  int32_t lineCount = 0;  // HANC2 lines of the HaunchTable
  int32_t rowCount = 0;   // HANC3 rows of the HaunchTable
};

struct BridgeTables {
  HaunchTable haunchTable;
  HaunchData haunchData;
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern BridgeTables bridgeArea;
}  // namespace detail

// The bridge details: a reference to the instance, with neither a call nor an
// initialisation guard.
inline BridgeTables& bridgeTables() { return detail::bridgeArea; }

}  // namespace qx
