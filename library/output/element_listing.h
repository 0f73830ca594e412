#pragma once
// The element table listing of every line (result listing).

#include <cstddef>

namespace qx {

// Does nothing when CONT option 2 is 1 or list switch 2 is set.
void ELMLST();
// The page header of the element listing, when the page is full.
void ELMHDR();

// An angle (radians) as the element listing shows it: its degrees as I4 (I5
// with degreeWidth 5), "-", the minutes as I2, "-", the seconds as F4.1, as
// RADDMS splits it. Written at `field` (room for degreeWidth + 8 bytes, a
// degree width of 1 to 8); the count of bytes written.
std::size_t listedAngleField(double angle, int degreeWidth, char* field);

}  // namespace qx
