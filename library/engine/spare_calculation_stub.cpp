// Stand-in until the spare calculation lands: the run driver calls it when
// the YOBI word is set.
#include "engine/engine_run.h"

namespace qx {

void SYOBI() {}

}  // namespace qx
