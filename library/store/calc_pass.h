#pragma once
// PROC2: the calculation pass, which the record store runs after a successful
// card pass (see engine/engine_run.h). It replays the work stream block by
// block, runs the step of every record (the steps, the bridge steps and the
// writers of the lists, by card code) and, after the last record of a block,
// the block's result stage. It runs the result stage of the block chosen with
// USEBRIG (storeArea().blockName: "(@Z@)", "(@A@)" or a block name).
#include <cstdint>

namespace qx {

void PROC2(int32_t& status);

}  // namespace qx
