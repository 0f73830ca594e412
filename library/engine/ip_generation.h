#pragma once
// Element generation of an IP-method line: the line is solved, the curve of
// every intersection point is fitted between its legs, the legs between the
// curves become straights, and the chain replaces the IP rows. Per group of
// rows two records go to the IP element stream (LINER.13) for the IP list.
#include <cstdint>

namespace qx {

// status 0 when the line's rows now hold its elements (LineTable.lineKind
// 1); non-zero after the message that says why the solution or a curve
// failed (the IP rows stay as the solver left them).
void IPGEN(int32_t line, int32_t& status);

// The input error of the first integrated clothoid ("CLT") among the curves
// of the line's IP rows whose length the walk along it cannot give, by the
// rule of the element card for the same clothoid (80 beyond the clothoid
// series, 89 beyond the walk's reach); 0 when there is none. It reads only
// the radii and parameters of the rows, so it answers before the line is
// solved and before anything is walked.
int32_t ipCurveInputError(int32_t line);

}  // namespace qx
