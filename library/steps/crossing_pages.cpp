/*
 * Orders the points of a cross by running sum and rewrites their steps as differences between
 * neighbouring listed points.
 */
#include "steps/crossing_pages.h"

#include "geometry/sorting.h"

namespace qx {

std::vector<std::size_t> sortByRunningSums(std::vector<double>& steps, const std::vector<char>& listed) {
  const int32_t n = int32_t(steps.size());
  std::vector<std::size_t> order(steps.size());
  std::vector<double> sums(steps.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // An unlisted point's step still counts: with steps 0, 2, 3 and the middle point unlisted, the
    // last sum is 5, not 3.
    sum += steps[i];
    sums[i] = sum;
  }
  if (n == 0) return order;
  std::vector<double> keys = sums;
  std::vector<int32_t> index(steps.size());
  ISORTD(index.data(), keys.data(), n);
  bool first = true;
  double previous = 0.0;
  for (int32_t m = 0; m < n; ++m) {
    const std::size_t i = std::size_t(index[std::size_t(m)] - 1);
    order[std::size_t(m)] = i;
    if (listed[i] == 0) {
      steps[i] = 0.0;
      continue;
    }
    steps[i] = first ? 0.0 : sums[i] - previous;
    previous = sums[i];
    first = false;
  }
  return order;
}

}  // namespace qx
