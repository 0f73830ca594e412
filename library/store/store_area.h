#pragma once
// State of the record store: generations, item window, names and definition order.
#include "store/area_allocator.h"

namespace qx {

struct StoreArea {
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

}  // namespace qx
