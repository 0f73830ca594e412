#pragma once
// Byte texts of the library are CP932 (Windows-31J). Message literals are
// written in UTF-8 in the source and converted once where they are used.
#include <string>
#include <string_view>

namespace qx {

// UTF-8 to CP932. Characters without a CP932 form become '?'.
std::string cp932(std::string_view utf8);
// CP932 to UTF-8 (for diagnostics and tests).
std::string utf8FromCp932(std::string_view bytes);
// True when byte b starts a CP932 double-byte character.
constexpr bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace qx
