#pragma once
// A 128-bit digest of bytes, the key of what a kept piece of output was made
// from: while the key is the same, the piece is written again as it was.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "base/farray.h"

namespace qx {

// The words of the bytes given to it go in turn to two pairs of 64-bit
// lanes, each word into one lane of each pair; every step of a lane is
// one-to-one in its state, so a word changed alone always changes both
// halves of the key. Four lanes keep the multiplier busy.
class Digest {
 public:
  void bytes(const void* data, std::size_t size) {
    const unsigned char* at = static_cast<const unsigned char*>(data);
    total_ += size;
    for (; size >= 16; size -= 16, at += 16) {
      uint64_t w[2];
      std::memcpy(w, at, 16);
      mix(w[0], w[1]);
    }
    uint64_t w[2] = {0, 0};
    std::memcpy(w, at, size);
    mix(w[0], w[1] ^ (uint64_t(size) << 56));
  }
  template <class T>
  void value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&v, sizeof v);
  }
  template <class T>
  void array(const FArray<T>& a) {
    bytes(a.data(), a.size() * sizeof(T));
  }
  void text(std::string_view t) {
    value(t.size());
    bytes(t.data(), t.size());
  }
  std::array<uint64_t, 2> key() const {
    return {finish(a_ + total_) ^ finish(b_ * kOdd3), finish(c_ ^ total_) ^ finish(d_ + kOdd1)};
  }

 private:
  static constexpr uint64_t kOdd1 = 0x9E3779B97F4A7C15ull, kOdd2 = 0xC2B2AE3D27D4EB4Full,
                            kOdd3 = 0x165667B19E3779F9ull, kOdd4 = 0x27D4EB2F165667C5ull;
  static uint64_t rotate(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
  static uint64_t finish(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
  }
  void mix(uint64_t even, uint64_t odd) {
    a_ = rotate((a_ ^ even) * kOdd1, 31);
    b_ = rotate((b_ ^ odd) * kOdd2, 27);
    c_ = rotate((c_ + even) * kOdd3, 29);
    d_ = rotate((d_ + odd) * kOdd4, 33);
  }
  uint64_t a_ = 0x243F6A8885A308D3ull, b_ = 0x13198A2E03707344ull, c_ = 0xA4093822299F31D0ull,
           d_ = 0x082EFA98EC4E6C89ull, total_ = 0;
};

}  // namespace qx
