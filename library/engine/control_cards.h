#pragma once
// Handlers of the control card (CONT) and the title card (TITL).

namespace qx {

struct EngineSwitches;

void inp1();  // CONT: program head, the eleven options, the option word of block 0
void inp2();  // TITL: coordinate-system flag and title

// The station column labels of the lists: "測点距離" twice, or the chainage
// labels "粁程    " and "　粁程　".
void setStationLabels(EngineSwitches& switches, bool chainage);

}  // namespace qx
