#pragma once
// Crossings of two lines (LINLIN) and the contact point of a line for a given
// direction (CONTCT).
#include <cstdint>

namespace qx {

// Start guess X of LINLIN at or above this: no guess.
inline constexpr double kNoGuess = 1e30;

// The crossing of two lines; the point is the foot on line 1. Outputs other
// than the flag are written only when the flag is 0 (found); -1 not found.
void LINLIN(int32_t line1, int32_t line2, double guessX, double guessY, int32_t& element1, int32_t& element2,
            double& x, double& y, double& direction1, double& direction2, double& length1, double& length2,
            int32_t& flag);

// The point between the two lengths (either order) where the line's tangent is
// parallel to the direction; of several the one farthest to the right of the
// direction. 1e30 for length, X, Y and flag -1 when there is none.
void CONTCT(int32_t line, int32_t element, double fromLength, double toLength, double direction, double& length,
            double& x, double& y, int32_t& flag);

}  // namespace qx
