#pragma once
// The pier steps of the calculation pass. A pier keeps its base point and
// direction under its running number (PierTable); the crosses that PRIN1 and
// PRIN2 tie to a pier number in a block take that point as their own entry of
// the cross table.
#include <cstdint>

namespace qx {

// Step of code 35 (PIER): piers at stations of a survey line.
void SPIER();
// Step of codes 15 and 16 (PIER1, PIER2): piers by spans along a line and
// piers by one or two points.
void PIER1();
// Step of code 17 (PIER3): corrections of placed piers, and further piers.
void PIER3();
// Copies every placed pier to the crosses of the current block tied to it;
// the calculation pass calls it at the start of each block.
void tiePierCrosses();

}  // namespace qx
