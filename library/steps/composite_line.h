#pragma once
// The composite-line step SCMPS (card code 60): a chain of straights, one per
// component line, each joined to the next at their crossing.
#include <cstdint>

namespace qx {

// Step of card code 60. Works only when status is 0 at entry; a component
// that is not one straight element, or a chain that cannot be joined, shows
// its message, lists it and sets status to -1.
void SCMPS(int32_t& status);

}  // namespace qx
