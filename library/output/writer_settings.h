#pragma once
// Listing options, drawing and output settings of the writers.
#include <array>
#include <cstdint>

#include "store/area_allocator.h"

namespace qx {

struct WriterSettings {
  // The ten list switches of the result listing, numbered 1 to 10 (index 0 unused).
  // Switches 1-9: 1 suppresses their list; switch 10: 0 or a station display mode.
  std::array<int32_t, 11> listSwitches{};
  int32_t rowsPerPage = 50;  // page length of the result listing, 20 to 1000
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

}  // namespace qx
