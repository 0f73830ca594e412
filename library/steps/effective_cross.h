#pragma once
// The cross with which a line is intersected at a print cross: the print
// cross itself, or the piece of a folded print cross of a box girder on which
// the line meets it.
#include <cstdint>

namespace qx {

// p: print line p (p <= maxln), or line p - maxln; k: print cross ordinal.
// cross: the cross to intersect with; piece: 0 for the print cross itself,
// otherwise its piece number 1 to 2n - 1.
void LPIDX(const int32_t& p, const int32_t& k, int32_t& cross, int32_t& piece);

}  // namespace qx
