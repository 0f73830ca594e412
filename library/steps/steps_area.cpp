/*
 * Creates no areas: allocation only reports whether the allocator has already failed.
 */
#include "steps/steps_area.h"

namespace qx {

bool StepsArea::allocate(AreaAllocator& alloc) { return !alloc.failed(); }

void StepsArea::release() {}

}  // namespace qx
