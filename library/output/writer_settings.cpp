#include "output/writer_settings.h"

namespace qx {

bool WriterSettings::allocate(AreaAllocator& alloc) { return !alloc.failed(); }

void WriterSettings::release() {}

}  // namespace qx
