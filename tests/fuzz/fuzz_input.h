#pragma once
// How the exports target reads its input: the bytes give the call numbers,
// counts, names and values one after another, and buffers of the sizes the
// interface gives for each argument.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace qxfuzz {

// The GUI's standard limits, caller kind 1 (as the library tests start it).
enum Limit : int {
  kMaxln = 100,
  kMaxen = 100,
  kMaxcr = 300,
  kMaxvg = 10,
  kMaxv1 = 30,
  kMaxgr = 10,
  kMaxcg = 8,
  kMaxc1 = 10,
  kMaxcl = 15,
  kMaxst = 10,
  kMaxh2 = 6,
  kMaxorl = 3,
  kMaxbg = 30,
};

// What the calls of one input share: the names of the data set they started
// from and the files they write.
struct CallContext {
  bool classicNames = true;          // the first start set: the names below
  std::vector<std::string> names;    // lines and crosses of the data set, then two of no item
  std::vector<std::string> blocks;   // "(@Z@)" and the blocks
  std::string folder;                // where the writers' files go
  std::string dxfTemplates;          // the plan and section templates
};

// Consumes the fuzz bytes; past their end every byte is 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, std::size_t size, const CallContext& context)
      : data_(data), size_(size), context_(context) {}
  bool empty() const { return next_ >= size_; }
  uint8_t byte() { return next_ < size_ ? data_[next_++] : 0; }
  void fill(void* to, std::size_t count) {
    auto* out = static_cast<uint8_t*>(to);
    for (std::size_t k = 0; k < count; ++k) out[k] = byte();
  }
  template <class T>
  T value() {
    T v{};
    fill(&v, sizeof v);
    return v;
  }
  // A small count, mostly within the tables.
  int32_t count() {
    const uint8_t b = byte();
    return b < 250 ? int32_t(b % 12) - 1 : value<int32_t>();
  }
  // A count made into what a call takes (rows of 20, slots of 8, kinds from
  // 1, one more than a count read back): count() x times + plus, kept within
  // 32 bits, so that a large count of the input stays large instead of
  // overflowing in this program.
  int32_t count(int64_t times, int64_t plus) {
    const int64_t made = int64_t(count()) * times + plus;
    return int32_t(std::clamp<int64_t>(made, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
  // A real: mostly a plain number of a road's size, else any bit pattern.
  double real() {
    const uint8_t b = byte();
    if (b < 128) return double(int32_t(b) - 64) * 2.5;
    if (b < 192) return double(value<int16_t>()) / 16.0;
    return value<double>();
  }
  // A 5-byte name: mostly one the data set holds.
  void name(char* out) {
    static const char* const kNames[] = {"L1   ", "L2   ", "L3   ", "C1   ", "K1   ", "X9   ", "     "};
    const uint8_t b = byte();
    if (b >= 200) {
      fill(out, 5);
    } else if (context_.classicNames || context_.names.empty()) {
      std::memcpy(out, kNames[b % std::size(kNames)], 5);
    } else {
      std::memcpy(out, context_.names[b % context_.names.size()].data(), 5);
    }
  }
  void block(char* out) {
    const uint8_t b = byte();
    if (b < 240 && !context_.blocks.empty()) std::memcpy(out, context_.blocks[b % context_.blocks.size()].data(), 5);
    else fill(out, 5);
  }
  const CallContext& context() const { return context_; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  const CallContext& context_;
};

// Buffers of the calls of one export: either large (the first calls of the
// target, kept as they were) or of exactly the size the interface gives, so
// that the sanitizer sees every byte read or written beyond it.
struct Arrays {
  // Large enough for any array an export reads or writes with the standard limits.
  static constexpr std::size_t kArrayBytes = 1 << 16;

  std::vector<std::vector<uint8_t>> buffers;
  template <class T>
  T* array(Bytes& in, std::size_t filled) {
    return exact<T>(in, kArrayBytes / sizeof(T), filled);
  }
  // count elements of T, the first `filled` bytes from the input.
  template <class T>
  T* exact(Bytes& in, std::size_t count, std::size_t filled = 0) {
    buffers.emplace_back(std::max<std::size_t>(count, 1) * sizeof(T), 0);
    std::vector<uint8_t>& b = buffers.back();
    in.fill(b.data(), std::min(filled, count * sizeof(T)));
    return reinterpret_cast<T*>(b.data());
  }
  // Name slots of 5 bytes, the first few taken from the input.
  char* names(Bytes& in) {
    char* slots = array<char>(in, 0);
    std::memset(slots, ' ', kArrayBytes);
    for (int k = 0; k < 4; ++k) in.name(slots + 5 * k);
    return slots;
  }
  // Exactly `slots` name slots, the first few taken from the input.
  char* exactNames(Bytes& in, std::size_t slots) {
    char* out = exact<char>(in, 5 * slots);
    std::memset(out, ' ', 5 * slots);
    for (std::size_t k = 0; k < std::min<std::size_t>(slots, 4); ++k) in.name(out + 5 * k);
    return out;
  }
  // A path argument: mostly a file of the folder ended by its NUL, sometimes
  // exactly 255 bytes blank-padded without a NUL, or too long.
  const char* path(Bytes& in, const std::string& file) {
    const std::string full = in.context().folder + "/" + file;
    const uint8_t b = in.byte();
    std::string bytes;
    if (b < 224 || full.size() > 255) {
      bytes = full;
      bytes.push_back('\0');
    } else if (b < 248) {
      bytes = full + std::string(255 - full.size(), ' ');
    } else {
      bytes = full + "/" + std::string(300, 'x');
      bytes.push_back('\0');
    }
    char* out = exact<char>(in, bytes.size());
    std::memcpy(out, bytes.data(), bytes.size());
    return out;
  }
};

// One export call taken from the input.
void oneCall(Bytes& in);

}  // namespace qxfuzz
