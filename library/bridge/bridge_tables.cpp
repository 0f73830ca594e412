#include "bridge/bridge_tables.h"

namespace qx {

bool BridgeTables::allocate(AreaAllocator& alloc) { return !alloc.failed(); }

void BridgeTables::release() {}

}  // namespace qx
