#pragma once
// The clothoid by series: point and tangent at a length L from the origin of
// a clothoid of parameter A (curvature L / A^2, tangent angle L^2 / (2 A^2)).
#include <cstdint>

namespace qx {

// X, Y of the clothoid point at L. A = 0: (1e30, 1e30) for L != 0, (0, 0) for L = 0.
void CLTXY(double L, double A, double& X, double& Y);
// cos t and sin t of the tangent angle t = L^2 / (2 A^2). A must not be 0.
void CLTCS(double L, double A, double& cosT, double& sinT);
// X, Y by CLTXY and t = L^2 / (2 A^2), mirrored by the code's orientation
// as a local point of the element (mirrorByCode).
void CLTTAU(int32_t code, double A, double L, double& X, double& Y, double& t);

// u^n by repeated squaring, as a compiled integer power forms it.
double integerPower(double u, int n);

}  // namespace qx
