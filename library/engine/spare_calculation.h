#pragma once
// What the spare calculation (SYOBI) takes of the lines that the line cards
// leave it, so that the card pass refuses what it could not build.
#include <cstdint>

namespace qx {

// True when the spare calculation of the run builds the first element of a
// line whose first element starts at startX and ends at endX (as the cards
// give them): it does for every line but, in the points-at-lengths kind, a
// clothoid table (both X zero), which has no geometry.
bool spareCalculationBuildsLine(double startX, double endX);

}  // namespace qx
