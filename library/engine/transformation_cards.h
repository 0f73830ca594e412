#pragma once
// Handlers of the coordinate-transformation cards: CHAN1 (base and direction
// points by coordinates), CHAN2 (each point where a line meets a cross),
// CHAN3 (each point where two lines cross) and CHANC (the coordinates the two
// points get in the transformed system). They check the names and pass the
// values to the step ZCHAN through the work stream.
namespace qx {

void inp24();  // CHAN1
void inp25();  // CHAN2
void inp73();  // CHAN3
void inp81();  // CHANC

}  // namespace qx
