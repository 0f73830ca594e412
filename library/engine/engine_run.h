#pragma once
// Entries of the calculation engine that the record store runs for every
// recalculation: SETCON, CLRALL, then the card pass PROC1 and, when it
// succeeded, the calculation pass PROC2 (store/calc_pass.h, which sees the
// steps, the bridge steps and the writers it dispatches to) or the spare
// calculation SYOBI.
//
// Before each run the store sets, in engineTables():
//   inputUnit       the unit of the store generation that the card pass reads
//   inputOrder      how its cards stand among the cards of the data file read
//   listing.unit    46, or 47 in the fallback run
// After PROC1 the run driver reads and writes these engine words:
//   switches.yobi           non-zero: run SYOBI instead of PROC2
//   errors.count            input errors queued; non-zero after the pass fails the run
//   switches.contOption(1)  the card-echo option (given back to list switch 1
//                           when that is negative, then set to 0)
//   switches.contOption(10) the station display mode (replaced by list switch 10
//                           when that is non-zero)
#include <cstdint>

namespace qx {

void SETCON();
void CLRALL();
void PROC1(int32_t& status);
void SYOBI();

}  // namespace qx
