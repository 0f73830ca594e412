#pragma once
// Sorting a list of reals together with an index list, and applying the
// permutation to parallel lists. Positions are 1-based: keys[0] is key 1.
#include <cstdint>

namespace qx {

// Sorts keys 1..n ascending; index(k) tells where the k-th smallest key stood.
void ISORTD(int32_t* index, double* keys, int32_t n);
// Sorts keys lo..hi ascending (quicksort, middle pivot, not stable), moving
// the index entries with them.
void QSORTD(double* keys, int32_t lo, int32_t hi, int32_t* index);
// values(k) := old values(index(k)) for k = 1..n.
void DPERM(const int32_t* index, double* values, int32_t n);
void IPERM(const int32_t* index, int32_t* values, int32_t n);
void DSWAP(double& a, double& b);

}  // namespace qx
