#pragma once
// Handlers of the control card (CONT) and the title card (TITL).

namespace qx {

void inp1();  // CONT: program head, the eleven options, the option word of block 0
void inp2();  // TITL: coordinate-system flag and title

}  // namespace qx
