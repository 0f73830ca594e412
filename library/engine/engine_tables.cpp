#include "engine/engine_tables.h"

namespace qx {

bool EngineTables::allocate(AreaAllocator& alloc) { return !alloc.failed(); }

void EngineTables::release() {}

}  // namespace qx
