#pragma once
// Entries of the calculation engine that the record store runs for every
// recalculation: SETCON, CLRALL, then the card pass PROC1 and, when it
// succeeded, the calculation pass PROC2 (or the spare calculation SYOBI).
// The store sets EngineTables::inputUnit and EngineTables::listing.unit first.
#include <cstdint>

namespace qx {

void SETCON();
void CLRALL();
void PROC1(int32_t& status);
void PROC2(int32_t& status);
void SYOBI();

}  // namespace qx
