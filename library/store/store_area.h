#pragma once
// State of the record store: generations, item window, names and definition order.
#include <cstdint>

#include "store/area_allocator.h"

namespace qx {

struct StoreArea {
  int32_t currentUnit = 41;  // unit of the current generation
  int32_t newUnit = 42;      // unit of the generation being written
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

}  // namespace qx
