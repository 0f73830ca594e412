#include "geometry/kernel_util.h"

#include <cmath>

namespace qx {
namespace {

// A Newton step below this length (metres or radians of the searched
// parameter) ends an iteration of the kernel.
constexpr double kNewtonStep = 1e-7;

}  // namespace

void IFILL(int32_t value, int32_t* array, int32_t n) {
  for (int32_t k = 0; k < n; ++k) array[k] = value;
}

void DFILL(double value, double* array, int32_t n) {
  for (int32_t k = 0; k < n; ++k) array[k] = value;
}

int32_t NEWTST(double& x, double f, double df) {
  if (df == 0.0) return kNewtonGoOn;
  const double step = f / df;
  x -= step;
  return std::abs(step) < kNewtonStep ? kNewtonConverged : kNewtonGoOn;
}

}  // namespace qx
