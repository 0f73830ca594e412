#pragma once
// Fixed arrays of the data areas: up to four dimensions, each with its own
// lower bound (1 unless a table says 0:maxbg), the first index varying
// fastest in storage, so that a section written to a work file keeps the
// order the tables are defined in. Sized once when the library starts.
//
// The tables are sized from the limits, far beyond what most data sets use.
// A large array whose elements start as zero bytes therefore lies on pages of
// its own, mapped when it is created and given back when it is released: the
// system backs a page only once it is used, so that the pages of a table no
// run uses cost no memory. Such an array ends at a page that allows no
// access, so that an index past its end stops the program.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "base/sanitizer.h"

namespace qx {

namespace detail {
// Zero-filled pages mapped for an array of `bytes`, ending at a guard page,
// and given back (area_pages.cpp).
void* mapAreaPages(std::size_t bytes);
void unmapAreaPages(void* pages, std::size_t bytes);
inline constexpr std::size_t kAreaPageBytes = 4096;
// Arrays from this size on get pages of their own.
inline constexpr std::size_t kOwnPagesFrom = 8 * kAreaPageBytes;

// The mappings that the data areas give back when the library ends, kept
// for its next start: the program ends the library and starts it again with
// the same limits at every open of a data file. A mapping taken again has
// its pages cleared in place, where a new one is given each page by a fault
// when a run first writes it, and its end is no unmapping. A start takes
// the kept mappings of the sizes it asks for and gives back the others, so
// that at most the areas of one start are kept.
struct KeptMapping {
  char* start = nullptr;  // the mapping's first byte
  std::size_t bytes = 0;  // the whole mapping, its guard page included
  bool block = false;     // mapped for an AreaBlock
};
struct KeptAreaPages {
  static constexpr std::size_t kMost = 32;
  std::array<KeptMapping, kMost> mappings{};
  std::size_t count = 0;
  bool keeping = false;  // while true, a mapping given back is kept
};
// The one instance, defined with the other areas (store/data_areas.cpp).
extern KeptAreaPages keptPagesArea;
inline KeptAreaPages& keptAreaPages() { return keptPagesArea; }
// Gives back every kept mapping (area_pages.cpp).
void dropKeptAreaPages();

// Zero-filled pages shared by the arrays of one table that are used
// together, laid out one after another and ending at one guard page
// (area_pages.cpp). A run writes every page of such a table, so the system
// may back the block with large pages: one fault then gives a whole stretch
// of the table rather than one page of it, and the block is given back with
// one call. An array placed in the block is only forgotten when released;
// the block goes when the table is released.
//
// A write past one array of the block would land in the next one unseen:
// the sanitizer does not watch these pages. In a build with AddressSanitizer
// each array is therefore followed by a gap of a page that the sanitizer is
// told no one may touch (poisoned), and so is the room before the first, so
// that such a write stops the program with the sanitizer's report. Other
// builds lay the arrays out without gaps.
class AreaBlock {
 public:
  AreaBlock() = default;
  AreaBlock(const AreaBlock&) = delete;
  AreaBlock& operator=(const AreaBlock&) = delete;
  ~AreaBlock() { unmap(); }

  // Room for `bytes`; throws std::bad_alloc.
  void map(std::size_t bytes);
  void unmap();
  bool mapped() const { return base_ != nullptr; }
  // The next `bytes` of the block, aligned for any element; nullptr when the
  // block has no room left.
  void* take(std::size_t bytes);

  // What an array of `bytes` takes of a block, its alignment and the gap
  // after it included.
  static constexpr std::size_t room(std::size_t bytes) { return aligned(bytes) + kGap; }

 private:
  // The block of `bytes` at the end of the `body` bytes at `start`.
  void placeBlock(char* start, std::size_t body, std::size_t bytes);
  static constexpr std::size_t kAlign = 64;
  static constexpr std::size_t kGap = QX_ASAN ? kAreaPageBytes : 0;
  static constexpr std::size_t aligned(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }
  char* base_ = nullptr;   // the first byte of the block
  std::size_t bytes_ = 0;  // the room asked for
  std::size_t used_ = 0;
  void* mapping_ = nullptr;
  std::size_t mappingBytes_ = 0;
};

// True when a value-initialised T is all zero bytes.
template <class T>
bool zeroStart() {
  if constexpr (!std::is_trivially_copyable_v<T>) {
    return false;
  } else {
    static const bool zero = [] {
      const T value{};
      unsigned char bytes[sizeof(T)];
      std::memcpy(bytes, &value, sizeof(T));
      return std::all_of(bytes, bytes + sizeof(T), [](unsigned char b) { return b == 0; });
    }();
    return zero;
  }
}

// The elements of an array: on pages of its own (see above) or on the heap.
template <class T>
class AreaStorage {
 public:
  AreaStorage() = default;
  AreaStorage(const AreaStorage& other) { copyFrom(other); }
  AreaStorage& operator=(const AreaStorage& other) {
    if (this != &other) {
      AreaStorage copy(other);
      swap(copy);
    }
    return *this;
  }
  AreaStorage(AreaStorage&& other) noexcept { swap(other); }
  AreaStorage& operator=(AreaStorage&& other) noexcept {
    AreaStorage taken(std::move(other));
    swap(taken);
    return *this;
  }
  ~AreaStorage() { clear(); }

  // count value-initialised elements, in `block` where one is given;
  // throws std::bad_alloc.
  void create(std::size_t count, AreaBlock* block = nullptr) {
    AreaStorage made;
    made.size_ = count;
    if (count == 0) {
      // nothing to hold
    } else if (block != nullptr) {
      void* at = block->take(count * sizeof(T));
      if (at == nullptr) throw std::bad_alloc();
      made.data_ = static_cast<T*>(at);
      made.placed_ = true;
      if (!zeroStart<T>()) std::uninitialized_value_construct_n(made.data_, count);
    } else if (zeroStart<T>() && count * sizeof(T) >= kOwnPagesFrom) {
      made.data_ = static_cast<T*>(mapAreaPages(count * sizeof(T)));
      made.mapped_ = true;
    } else {
      made.data_ = static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T))));
      std::uninitialized_value_construct_n(made.data_, count);
    }
    swap(made);
  }

  void clear() {
    if (data_ == nullptr) return;
    if (placed_) {
      std::destroy_n(data_, size_);
    } else if (mapped_) {
      unmapAreaPages(data_, size_ * sizeof(T));
    } else {
      std::destroy_n(data_, size_);
      ::operator delete(data_, std::align_val_t(alignof(T)));
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
    placed_ = false;
  }

  std::size_t size() const { return size_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

  void fill(const T& value) { std::fill(data_, data_ + size_, value); }

 private:
  void swap(AreaStorage& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
    std::swap(placed_, other.placed_);
  }
  void copyFrom(const AreaStorage& other) {
    if (other.size_ == 0) return;
    create(other.size_);
    std::copy_n(other.data_, other.size_, data_);
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  bool placed_ = false;  // in a block that another owns
};
}  // namespace detail

struct Extent {
  int lower = 1;
  int upper = 0;  // an upper bound below the lower one gives an empty dimension
  constexpr Extent(int upperBound) : upper(upperBound) {}  // NOLINT: 1..n
  constexpr Extent(int lowerBound, int upperBound) : lower(lowerBound), upper(upperBound) {}
  constexpr std::size_t size() const { return upper >= lower ? std::size_t(upper - lower + 1) : 0; }
};

template <class T>
class FArray {
 public:
  FArray() = default;

  // Creates the array with the given dimensions, every element value-initialised,
  // in `block` where one is given (see AreaBlock).
  // Throws std::bad_alloc when memory runs out (the allocator of the data areas catches it).
  void create(std::initializer_list<Extent> dims, detail::AreaBlock* block = nullptr) {
    assert(dims.size() >= 1 && dims.size() <= 4);
    rank_ = int(dims.size());
    std::size_t total = 1;
    int d = 0;
    for (const Extent& e : dims) {
      lower_[d] = e.lower;
      extent_[d] = e.size();
      total *= extent_[d];
      ++d;
    }
    for (; d < 4; ++d) {
      lower_[d] = 1;
      extent_[d] = 1;
    }
    data_.create(total, block);
    exists_ = true;
  }

  void release() {
    data_.clear();
    exists_ = false;
  }

  bool exists() const { return exists_; }
  std::size_t size() const { return data_.size(); }
  std::size_t extent(int dim) const { return extent_[dim]; }
  int lowerBound(int dim) const { return lower_[dim]; }
  int upperBound(int dim) const { return lower_[dim] + int(extent_[dim]) - 1; }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }

  // Element access by the table's own indexes.
  T& operator()(int i, int j = 0, int k = 0, int l = 0) { return data_[offset(i, j, k, l)]; }
  const T& operator()(int i, int j = 0, int k = 0, int l = 0) const { return data_[offset(i, j, k, l)]; }

  // Position of an element in storage order (for section transfers).
  std::size_t offset(int i, int j = 0, int k = 0, int l = 0) const {
    const int idx[4] = {i, j, k, l};
    std::size_t off = 0, stride = 1;
    for (int d = 0; d < rank_; ++d) {
      const long rel = long(idx[d]) - lower_[d];
      assert(rel >= 0 && std::size_t(rel) < extent_[d]);
      off += std::size_t(rel) * stride;
      stride *= extent_[d];
    }
    return off;
  }

  void fill(const T& value) { data_.fill(value); }

 private:
  detail::AreaStorage<T> data_;
  std::array<int, 4> lower_{1, 1, 1, 1};
  std::array<std::size_t, 4> extent_{0, 0, 0, 0};
  int rank_ = 0;
  bool exists_ = false;
};

}  // namespace qx
