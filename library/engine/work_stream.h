#pragma once
// The work stream (LINER.12): records of a 4-byte card code followed by the
// payload its card handler wrote, laid end to end with no length and no
// separator; the step of the calculation pass reads the same items in the
// same order and sizes. Integers are 4 bytes, reals 8, texts 4-byte words,
// array sections in storage order (first index fastest).
//
// A transfer that fails (a short write, a short read) fails the run: the pass
// state's workFileFailed word is set and the first failure of a run is shown.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "base/farray.h"

namespace qx {

// Code of the record that ends the work stream, and of the card pass's code
// word when no card is left.
inline constexpr int32_t kEndCode = 99;

// Marks a failed transfer of a work file for the running pass.
void workFileFailed();

// Collects one record and writes it with one transfer.
class StreamWriter {
 public:
  StreamWriter() = default;
  // A record that starts with its card code.
  explicit StreamWriter(int32_t code) : code_(code) { put(code); }

  template <class T>
  StreamWriter& put(const T& item) {
    static_assert(std::is_trivially_copyable_v<T>);
    return put(&item, 1);
  }
  template <class T>
  StreamWriter& put(const T* items, std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes_.append(reinterpret_cast<const char*>(items), count * sizeof(T));
    return *this;
  }
  // `count` elements of an array from element `first` (storage order).
  template <class T>
  StreamWriter& put(const FArray<T>& array, std::size_t first, std::size_t count) {
    return put(array.data() + first, count);
  }
  // A whole array.
  template <class T>
  StreamWriter& put(const FArray<T>& array) {
    return put(array.data(), array.size());
  }

  // Writes the record to the work stream; false (and the run fails) when the
  // write fell short.
  bool write();

 private:
  std::string bytes_;
  int32_t code_ = 0;  // the record's code; 0 for the further records of a card
};

// Reads items of the current record; after a failed read every further read
// fails too and leaves its items unchanged.
class StreamReader {
 public:
  template <class T>
  StreamReader& get(T& item) {
    return get(&item, 1);
  }
  template <class T>
  StreamReader& get(T* items, std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (ok_) ok_ = readBytes(items, count * sizeof(T));
    return *this;
  }
  template <class T>
  StreamReader& get(FArray<T>& array, std::size_t first, std::size_t count) {
    return get(array.data() + first, count);
  }
  template <class T>
  StreamReader& get(FArray<T>& array) {
    return get(array.data(), array.size());
  }
  bool ok() const { return ok_; }

 private:
  static bool readBytes(void* bytes, std::size_t size);
  bool ok_ = true;
};

// Reads the next card code of the stream into the calculation pass's code
// word (`EngineSwitches.cardCode`); false when the stream ends or falls short.
bool readStreamCode();

}  // namespace qx
