#pragma once
// The real fields of the cards: FORMND puts as many digits as fit into a
// field of 10 or 15 columns; dkindmsg tells the user which kind of item
// defines a requested line or cross.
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

// Shows "ライン<name> ..." for an item of itemKind built with constructionKind;
// nothing for a kind without a message.
void dkindmsg(std::string_view name5, int32_t itemKind, int32_t constructionKind);

}  // namespace qx
