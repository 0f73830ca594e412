#pragma once
// Working state of the calculation steps.
#include "base/area_allocator.h"

namespace qx {

struct StepsArea {
  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern StepsArea stepsInstance;
}  // namespace detail

// The calculation steps' working state: a reference to the instance, with neither a call nor an
// initialisation guard.
inline StepsArea& stepsArea() { return detail::stepsInstance; }

}  // namespace qx
