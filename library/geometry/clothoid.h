#pragma once
// The clothoid by series: point and tangent at a length L from the origin of
// a clothoid of parameter A (curvature L / A^2, tangent angle L^2 / (2 A^2)).
#include <cstdint>

namespace qx {

// The series of CLTXY and CLTCS keep the terms to u^24 (u = L/A): up to
// |u| = 1.8 (a tangent angle of 1.62 rad) the point is within 4e-10 of its
// length of the exact clothoid and the tangent within 1e-8. Beyond it the
// series part from the clothoid quickly (1e-6 of L at u = 2.5, 1e-3 at 3),
// so there the point is integrated (clothoidByQuadrature) and the tangent is
// cos t, sin t.
inline constexpr double kSeriesLimit = 1.8;

// X, Y of the clothoid point at L. A = 0: (1e30, 1e30) for L != 0, (0, 0) for L = 0.
void CLTXY(double L, double A, double& X, double& Y);
// cos t and sin t of the tangent angle t = L^2 / (2 A^2). A must not be 0.
void CLTCS(double L, double A, double& cosT, double& sinT);
// CLTXY and CLTCS in one, sharing the powers of u. A must not be 0.
void clothoidPointAndTangent(double L, double A, double& X, double& Y, double& cosT, double& sinT);
// The clothoid point at L by integrating its Fresnel integrals numerically:
// within 1e-12 of L for any L / A. A must not be 0.
void clothoidByQuadrature(double L, double A, double& X, double& Y);
// Whether CLTXY integrates the point at L numerically (beyond the series,
// short of the asymptotic series near the clothoid's limit point).
bool integratedByQuadrature(double L, double A);

// The points of CLTXY along a walk in short steps: where CLTXY integrates
// from the origin, each point is carried on from the last one by the
// integral over the new piece only, so that a walk of n points costs n
// pieces and not n whole integrals (the same point within 1e-12 of L).
class ClothoidWalk {
 public:
  void point(double L, double A, double& X, double& Y);

 private:
  bool carried_ = false;
  double parameter_ = 0.0, length_ = 0.0;
  long double sumX_ = 0.0L, sumY_ = 0.0L;
};

// X, Y by CLTXY and t = L^2 / (2 A^2), mirrored by the code's orientation
// as a local point of the element (mirrorByCode).
void CLTTAU(int32_t code, double A, double L, double& X, double& Y, double& t);

// u^n by repeated squaring, as a compiled integer power forms it.
double integerPower(double u, int n);

}  // namespace qx
