/*
 * Checks the index sort and its helpers on small hand-worked lists, then against a plain reference
 * quicksort, then on long lists in four orders. The sort rearranges the keys in place and reports
 * for each sorted place the 1-based place the key came from. Since the sort need not be stable,
 * the reference carries a tag array through the same exchanges, and the tags then show where equal
 * keys ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "geometry/sorting.h"

namespace {

// The quicksort step by step as designed (scans restarted after every
// exchange, lower part first), to check that the sort ends equal keys in
// the same order.
void designedSort(std::vector<double>& v, std::vector<int>& w, int lo, int hi) {
  auto ex = [&](int a, int b) {
    std::swap(v[a], v[b]);
    std::swap(w[a], w[b]);
  };
  if (lo >= hi) return;
  if (hi == lo + 1) {
    if (v[hi] < v[lo]) ex(lo, hi);
    return;
  }
  // The middle key is parked at hi during the scans. For lo=1, hi=4 that is place 2.
  const int m = (lo + hi) / 2;
  const double p = v[m];
  ex(m, hi);
  int i;
  for (;;) {
    // Restarting at lo still terminates, because each exchange moves a key above the pivot behind
    // one below it. Keys equal to the pivot stop neither scan.
    i = lo;
    while (i < hi && !(v[i] > p)) ++i;
    int j = hi;
    while (j > i && !(v[j] < p)) --j;
    if (j > i) {
      ex(i, j);
    } else {
      break;
    }
  }
  // Here no key before i is above the pivot and none from i on is below it, so the pivot goes to
  // its final place i and both recursions leave it out.
  ex(i, hi);
  designedSort(v, w, lo, i - 1);
  designedSort(v, w, i + 1, hi);
}

TEST(Sorting, SortWithIndexAndPermutation) {
  double keys[] = {3.0, 1.0, 2.0};
  int32_t index[3];
  qx::ISORTD(index, keys, 3);
  EXPECT_EQ(std::vector<double>(keys, keys + 3), (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(std::vector<int32_t>(index, index + 3), (std::vector<int32_t>{2, 3, 1}));
  double values[] = {10, 20, 30};
  // Place k receives the old value at index[k]: with {2, 3, 1}, {10, 20, 30} becomes {20, 30, 10}.
  qx::DPERM(index, values, 3);
  EXPECT_EQ(std::vector<double>(values, values + 3), (std::vector<double>{20, 30, 10}));
  int32_t flags[] = {4, 8, 16};
  qx::IPERM(index, flags, 3);
  EXPECT_EQ(std::vector<int32_t>(flags, flags + 3), (std::vector<int32_t>{8, 16, 4}));
  qx::DPERM(index, values, 0);  // nothing
  EXPECT_EQ(values[0], 20.0);
  double a = 1.0, b = 2.0;
  qx::DSWAP(a, b);
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(b, 1.0);
}

TEST(Sorting, SmallRanges) {
  double two[] = {5.0, -1.0};
  int32_t idx[] = {1, 2};
  qx::QSORTD(two, 1, 2, idx);
  EXPECT_EQ(two[0], -1.0);
  EXPECT_EQ(idx[0], 2);
  double one[] = {3.0};
  int32_t i1[] = {9};
  qx::QSORTD(one, 1, 1, i1);
  EXPECT_EQ(i1[0], 9);
  double sorted[] = {1, 2, 3, 4, 5, 6};
  int32_t is[6];
  qx::ISORTD(is, sorted, 6);
  EXPECT_TRUE(std::is_sorted(sorted, sorted + 6));
  // The sub-range lo..hi only.
  double part[] = {9, 8, 7, 6, 5};
  int32_t ip[] = {1, 2, 3, 4, 5};
  // Bounds are 1-based and inclusive, so only 8, 7, 6 are sorted; the tags already in ip move with
  // them.
  qx::QSORTD(part, 2, 4, ip);
  EXPECT_EQ(std::vector<double>(part, part + 5), (std::vector<double>{9, 6, 7, 8, 5}));
  EXPECT_EQ(std::vector<int32_t>(ip, ip + 5), (std::vector<int32_t>{1, 4, 3, 2, 5}));
}

TEST(Sorting, EqualKeysEndAsTheDesignedQuicksortLeavesThem) {
  std::mt19937 random(20240611);
  for (int n : {3, 7, 16, 50, 333}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<double> keys(n);
      for (double& k : keys) k = double(random() % 6);  // many equal keys
      std::vector<int32_t> index(n);
      std::vector<double> sorted = keys;
      qx::ISORTD(index.data(), sorted.data(), n);

      // One extra slot lets the reference use places 1 to n; slot 0 stays unused.
      std::vector<double> v(n + 1);
      std::vector<int> w(n + 1);
      for (int k = 1; k <= n; ++k) {
        v[k] = keys[k - 1];
        w[k] = k;
      }
      designedSort(v, w, 1, n);
      for (int k = 1; k <= n; ++k) {
        ASSERT_EQ(sorted[k - 1], v[k]);
        // Equal keys pass the value check in any order; only the index reveals a different
        // sequence of exchanges.
        ASSERT_EQ(index[k - 1], w[k]) << "n=" << n << " k=" << k;
        ASSERT_EQ(keys[index[k - 1] - 1], sorted[k - 1]);
      }
    }
  }
}

// Sorted, reversed, all equal and random keys. All equal keys are the
// quicksort's slowest case (every partition leaves the pivot at the top);
// the recursion still stays shallow.
TEST(Sorting, ListsOfAnyOrder) {
  const int n = 20000;
  std::vector<double> keys(n);
  std::vector<int32_t> index(n);
  std::mt19937 random(7);
  for (int pattern = 0; pattern < 4; ++pattern) {
    for (int k = 0; k < n; ++k) {
      switch (pattern) {
        case 0: keys[k] = k; break;
        case 1: keys[k] = n - k; break;
        case 2: keys[k] = 1.0; break;
        default: keys[k] = double(random() % 100); break;
      }
    }
    // The sort overwrites keys, so the index has to be checked against a copy.
    const std::vector<double> original = keys;
    qx::ISORTD(index.data(), keys.data(), n);
    ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end())) << pattern;
    for (int k = 0; k < n; k += 97) ASSERT_EQ(original[index[k] - 1], keys[k]);
  }
}

}  // namespace
