#pragma once
// Byte texts of the library are CP932 (Windows-31J). Message literals are
// written in UTF-8 in the source and converted once where they are used.
#include <string>
#include <string_view>

namespace qx {

// UTF-8 to CP932. Characters without a CP932 form become '?'.
std::string cp932(std::string_view utf8);
// A file name as a message shows it. Names come from the file system in
// UTF-8; each character with a CP932 form is shown in it. A byte that starts
// no UTF-8 character, and a control character, is shown as \xNN; a character
// without a CP932 form as \uXXXX (\UXXXXXXXX beyond the first plane).
std::string messagePath(std::string_view path);
// CP932 to UTF-8 (for diagnostics and tests).
std::string utf8FromCp932(std::string_view bytes);
// True when byte b starts a CP932 double-byte character.
constexpr bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace qx
