#pragma once
// Fixed arrays of the data areas: up to four dimensions, each with its own
// lower bound (1 unless a table says 0:maxbg), the first index varying
// fastest in storage, so that a section written to a work file keeps the
// order the tables are defined in. Sized once when the library starts.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <vector>

namespace qx {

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

  // Creates the array with the given dimensions, every element value-initialised.
  // Throws std::bad_alloc when memory runs out (the allocator of the data areas catches it).
  void create(std::initializer_list<Extent> dims) {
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
    std::vector<T>(total).swap(data_);
    exists_ = true;
  }

  void release() {
    std::vector<T>().swap(data_);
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

  void fill(const T& value) { std::fill(data_.begin(), data_.end(), value); }

 private:
  std::vector<T> data_;
  std::array<int, 4> lower_{1, 1, 1, 1};
  std::array<std::size_t, 4> extent_{0, 0, 0, 0};
  int rank_ = 0;
  bool exists_ = false;
};

}  // namespace qx
