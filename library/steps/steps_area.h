#pragma once
// Working state of the calculation steps.
#include "store/area_allocator.h"

namespace qx {

struct StepsArea {
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

}  // namespace qx
