#pragma once
// Small services of the kernel: fills and the shared Newton step.
#include <cstdint>

namespace qx {

// Sets the first n values (n <= 0: nothing).
void IFILL(int32_t value, int32_t* array, int32_t n);
void DFILL(double value, double* array, int32_t n);

inline constexpr int32_t kNewtonConverged = 2, kNewtonGoOn = 1;
// One Newton step x := x - f/df: 2 when the step was below 1e-7, else 1; df = 0 leaves x and gives 1.
int32_t NEWTST(double& x, double f, double df);

}  // namespace qx
