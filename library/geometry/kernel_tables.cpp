#include "geometry/kernel_tables.h"

namespace qx {

bool KernelTables::allocate(AreaAllocator& alloc) { return !alloc.failed(); }

void KernelTables::release() {}

}  // namespace qx
