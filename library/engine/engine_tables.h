#pragma once
// Engine tables, constants and switches of the card pass and the calculation pass.
#include <cstdint>

#include "store/area_allocator.h"

namespace qx {

// The listing unit of a run with its line buffer and line counter.
struct ResultListing {
  int32_t unit = 46;
  int32_t lineCount = 0;
};

struct EngineTables {
  int32_t inputUnit = 0;  // store generation that the card pass reads in this run
  ResultListing listing;  // listing unit of this run (46, or 47 in the fallback run)
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

}  // namespace qx
