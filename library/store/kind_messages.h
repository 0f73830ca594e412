#pragma once
// dkindmsg tells the user which kind of item defines a requested line or cross.
#include <cstdint>
#include <string_view>

namespace qx {

// Shows "ライン<name> ..." for an item of itemKind built with constructionKind;
// nothing for a kind without a message.
void dkindmsg(std::string_view name5, int32_t itemKind, int32_t constructionKind);

}  // namespace qx
