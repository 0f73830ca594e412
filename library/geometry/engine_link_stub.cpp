// Stand-in until the engine tables exist: an engine in its reset state
// (mathematical axes unset, block 0 without crosses or additional lines).
#include "geometry/engine_link.h"

namespace qx::engine_link {

int32_t axisFlag() { return 0; }
int32_t currentBlock() { return 0; }
int32_t blockCrossCount(int32_t) { return 0; }
NameWords blockCrossName(int32_t, int32_t) { return NameWords{}; }
int32_t blockAddLineCount(int32_t) { return 0; }
NameWords blockAddLineName(int32_t, int32_t) { return NameWords{}; }

}  // namespace qx::engine_link
