#include "store/store_area.h"

namespace qx {

bool StoreArea::allocate(AreaAllocator& alloc) { return !alloc.failed(); }

void StoreArea::release() {}

}  // namespace qx
