#pragma once
// ZCHAN: the step of the coordinate-transformation cards. Sets the block's
// Transformation (origin, direction of the new X axis, axis change, state)
// from a CHAN1, CHAN2 or CHAN3 record, or corrects it by a CHANC record so
// that the base and direction points read as the card gives them.
namespace qx {

void ZCHAN();

}  // namespace qx
