#pragma once
// Names of lines, crosses and blocks inside the tables: 5 bytes held as two
// 32-bit words, the first four bytes and the fifth byte followed by three
// blanks, in storage order. Two names are equal when both words are equal.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qx {

inline constexpr int32_t kBlankWord = 0x20202020;  // four blanks

struct NameWords {
  int32_t first = kBlankWord;   // bytes 1-4
  int32_t second = kBlankWord;  // byte 5 and three blanks
  friend bool operator==(const NameWords&, const NameWords&) = default;
};

// The words of a name; a shorter name is padded with blanks, a longer one cut at 5 bytes.
inline NameWords nameWords(std::string_view name) {
  char bytes[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::memcpy(bytes, name.data(), name.size() < 5 ? name.size() : 5);
  NameWords w;
  std::memcpy(&w.first, bytes, 4);
  std::memcpy(&w.second, bytes + 4, 4);  // byte 5, then the three padding blanks
  return w;
}

// The 5 bytes of a name.
inline std::string nameText(NameWords w) {
  std::string s(5, ' ');
  std::memcpy(s.data(), &w.first, 4);
  std::memcpy(s.data() + 4, &w.second, 1);
  return s;
}

}  // namespace qx
