#pragma once
// The real fields of the cards: FORMND puts as many digits as fit into a
// field of 10 or 15 columns.
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// The widest field FORMND writes.
inline constexpr int kWidestRealField = 32;
// The narrowest real field the store writes.
inline constexpr int kShortestHeldField = 10;

// The value as width characters, left-aligned; blanks (and the library's
// warning box) when it cannot be written.
std::string FORMND(double value, int width);
void FORMND(double value, char* text, int width);

// The value as a real field of `width` columns holds it: its FORMND text
// read back. Near the reach of coordinates the formatter rounds the last
// digit it keeps onto the reach: 9.99995e14 in 10 columns is written
// ".10000E+16", 9.9999999995e14 in 15 columns ".1000000000E+16". A value
// that is no number is given back as it is.
double heldByField(double value, int width);

}  // namespace qx
