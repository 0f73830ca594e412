#include "geometry/sorting.h"

#include <utility>
#include <vector>

namespace qx {
namespace {

template <class T>
void permute(const int32_t* index, T* values, int32_t n) {
  if (n <= 0) return;
  const std::vector<T> copy(values, values + n);
  for (int32_t k = 0; k < n; ++k) values[k] = copy[index[k] - 1];
}

}  // namespace

void ISORTD(int32_t* index, double* keys, int32_t n) {
  for (int32_t k = 1; k <= n; ++k) index[k - 1] = k;
  QSORTD(keys, 1, n, index);
}

void QSORTD(double* keys, int32_t lo, int32_t hi, int32_t* index) {
  double* v = keys - 1;  // 1-based views
  int32_t* w = index - 1;
  auto exchange = [&](int32_t a, int32_t b) {
    std::swap(v[a], v[b]);
    std::swap(w[a], w[b]);
  };
  // The two parts of a partition are sorted independently, so the order in
  // which they are taken does not change the result: the smaller part is
  // sorted by recursion and the larger one by this loop, which keeps the
  // recursion depth logarithmic whatever the keys.
  while (lo < hi) {
    if (hi == lo + 1) {
      if (v[hi] < v[lo]) exchange(lo, hi);
      return;
    }
    const int32_t m = (lo + hi) / 2;
    const double pivot = v[m];
    exchange(m, hi);
    // Scanning again from lo and from hi after an exchange finds the same
    // positions as going on from the last ones: everything passed is already
    // on its side of the pivot.
    int32_t i = lo, j = hi;
    for (;;) {
      while (i < hi && !(v[i] > pivot)) ++i;
      while (j > i && !(v[j] < pivot)) --j;
      if (j > i) {
        exchange(i, j);
      } else {
        break;
      }
    }
    exchange(i, hi);
    if (i - lo < hi - i) {
      QSORTD(keys, lo, i - 1, index);
      lo = i + 1;
    } else {
      QSORTD(keys, i + 1, hi, index);
      hi = i - 1;
    }
  }
}

void DPERM(const int32_t* index, double* values, int32_t n) { permute(index, values, n); }

void IPERM(const int32_t* index, int32_t* values, int32_t n) { permute(index, values, n); }

void DSWAP(double& a, double& b) { std::swap(a, b); }

}  // namespace qx
