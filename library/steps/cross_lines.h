#pragma once
// The cross-line step YGSET (card code 22): for each CSET item the cross is
// fixed as a point and a direction in the PointTable at its cross number
// (types 7 to 9 fix several crosses).

namespace qx {

// Step of card code 22: reads one CSET item from the work stream and fixes its crosses.
void YGSET();

}  // namespace qx
