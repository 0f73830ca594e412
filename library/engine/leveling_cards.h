#pragma once
// Handler of the leveling-concrete cards: one call takes a whole group of
// AVRC, AVRC3, AVRC0, AVRC1 and AVRC2 cards and writes code 65 with the
// block's PlaneConditions to the work stream.

namespace qx {

void inp65();  // codes 65, 66, 67, 68 and 92

}  // namespace qx
