#pragma once
// Line and element tables of a calculation run and the working element of the kernel.
#include "store/area_allocator.h"

namespace qx {

struct KernelTables {
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

}  // namespace qx
