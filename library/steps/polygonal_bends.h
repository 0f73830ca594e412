#pragma once
// GBSET: the step of an SKLTB record. Gives listed lines of the block the
// tolerance within which the result stage runs them as straight chords
// between crosses ("多角折れ"), and their girder-end switch.
namespace qx {

void GBSET();

}  // namespace qx
