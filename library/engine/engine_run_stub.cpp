// Stand-in until the engine lands: keeps the library linkable.
#include "engine/engine_run.h"

namespace qx {

void SETCON() {}
void CLRALL() {}
void PROC1(int32_t& status) { status = 0; }
void PROC2(int32_t& status) { status = 0; }
void SYOBI() {}

}  // namespace qx
