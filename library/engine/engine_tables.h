#pragma once
// Engine tables, constants and switches of the card pass and the calculation pass.
#include "store/area_allocator.h"

namespace qx {

struct EngineTables {
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

}  // namespace qx
