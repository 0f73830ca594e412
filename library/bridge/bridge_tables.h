#pragma once
// Stored bridge details: haunches, planes, bridge length, skeleton, box cross folds.
#include "store/area_allocator.h"

namespace qx {

struct BridgeTables {
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

}  // namespace qx
