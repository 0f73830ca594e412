#pragma once
// Texts of a fixed byte length kept in the tables (names of 5 bytes, titles
// of 32, cards of 80): CP932 bytes, blank when created.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

template <std::size_t N>
struct FixedText {
  std::array<char, N> bytes;
  FixedText() { bytes.fill(' '); }
  FixedText(std::string_view text) { assign(text); }  // NOLINT: a text converts implicitly
  // The text, cut or blank-padded to N bytes.
  void assign(std::string_view text) {
    bytes.fill(' ');
    std::copy_n(text.data(), std::min(text.size(), N), bytes.begin());
  }
  std::string_view view() const { return std::string_view(bytes.data(), N); }
  std::string str() const { return std::string(bytes.data(), N); }
  bool operator==(const FixedText&) const = default;
};

using Text5 = FixedText<5>;
using Text32 = FixedText<32>;
using Text80 = FixedText<80>;

}  // namespace qx
