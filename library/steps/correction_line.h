#pragma once
// LCORR, the step of the CORR cards: the break points of every correction
// line on its base and sub lines and the lengths at which its five pieces
// meet, read by the kernel wherever a correction line is evaluated.
#include <cstdint>

namespace qx {

// Reads the payloads of all CORR cards and leaves the next record's code in
// the pass's code word; status -1 when the stream falls short or a break
// point cannot be placed (its error queued and listed).
void LCORR(int32_t& status);

}  // namespace qx
