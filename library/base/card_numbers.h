#pragma once
// The real fields of the cards: FORMND puts as many digits as fit into a
// field of 10 or 15 columns.
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// The widest field FORMND writes.
inline constexpr int kWidestRealField = 32;

// The value as width characters, left-aligned; blanks (and the library's
// warning box) when it cannot be written.
std::string FORMND(double value, int width);
void FORMND(double value, char* text, int width);

}  // namespace qx
