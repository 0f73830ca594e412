#pragma once
// Size limits and the allocator with which every subsystem creates its data
// areas when the library starts.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <new>

#include "base/farray.h"

namespace qx {

// The caller's size limits: 22 signed 32-bit fields, numbered from 1 as the
// callers number them (field 1 the caller version, 2 maxln, ...).
struct LimitRecord {
  static constexpr int kFields = 22;
  std::array<int32_t, kFields> fields{};
  int32_t field(int number) const { return fields[std::size_t(number - 1)]; }
  int32_t& field(int number) { return fields[std::size_t(number - 1)]; }
};

// The library's copy of the size limits, filled once at start.
struct LimitCells {
  int32_t maxln = 0, maxen = 0, maxcr = 0, maxvg = 0, maxv1 = 0, maxgr = 0, maxcg = 0,
          maxc1 = 0, maxcl = 0, maxst = 0, maxst0 = 0, maxst1 = 0, maxbg = 0, maxh2 = 0,
          maxnp = 0, maxorl = 0;
  int32_t labelCount = 0;           // 12 x maxbg
  int32_t compositeWidening = 0;    // 10 x maxen
  int32_t attributeCount = 0;       // maxcr + maxln, the drawing-attribute table
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern LimitCells limitsArea;
}  // namespace detail

// The size limits: a reference to the instance, with neither a call nor an
// initialisation guard.
inline LimitCells& sizeLimits() { return detail::limitsArea; }

// Creates the data areas one after another. The first failure (out of memory,
// or the failure a test asks for) stops every later creation.
class AreaAllocator {
 public:
  // failAfter: test hook, the (n+1)-th creation fails as if memory had run out; -1 = never.
  AreaAllocator(const LimitCells& limits, int failAfter = -1) : limits_(limits), failAfter_(failAfter) {}
  const LimitCells& limits() const { return limits_; }
  bool failed() const { return failed_; }

  // Creates every array given with the same dimensions, in order.
  template <class... T>
  bool createAll(std::initializer_list<Extent> dims, FArray<T>&... arrays) {
    return (create(arrays, dims) && ...);
  }

  // Maps a block that arrays created next are placed in (not counted as a
  // creation).
  bool mapBlock(detail::AreaBlock& block, std::size_t bytes) {
    if (failed_) return false;
    try {
      block.map(bytes);
    } catch (const std::bad_alloc&) {
      block.unmap();
      failed_ = true;
    }
    return !failed_;
  }

  template <class T>
  bool create(FArray<T>& array, std::initializer_list<Extent> dims, detail::AreaBlock* block = nullptr) {
    if (failed_) return false;
    if (failAfter_ >= 0 && created_ >= failAfter_) {
      failed_ = true;
      return false;
    }
    try {
      array.create(dims, block);
    } catch (const std::bad_alloc&) {
      array.release();
      failed_ = true;
      return false;
    }
    ++created_;
    return true;
  }

 private:
  const LimitCells& limits_;
  int created_ = 0;
  int failAfter_ = -1;
  bool failed_ = false;
};

// Releases every array given (those never created are passed over).
template <class... T>
void releaseAll(FArray<T>&... arrays) {
  (arrays.release(), ...);
}

}  // namespace qx
