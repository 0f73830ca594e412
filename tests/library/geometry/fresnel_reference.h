#pragma once
// An independent reference for clothoid points: the Fresnel integrals
// X = int_0^L cos(s^2 / (2 A^2)) ds, Y = int_0^L sin(...) ds by adaptive
// Simpson quadrature in long double (about 1e-15 relative here).
#include <cmath>

namespace fresnel {

struct Point {
  long double x, y;
};

template <class F>
long double adaptive(F f, long double a, long double b, long double fa, long double fm, long double fb,
                     long double whole, long double tol, int depth) {
  const long double m = (a + b) / 2, lm = (a + m) / 2, rm = (m + b) / 2;
  const long double flm = f(lm), frm = f(rm);
  const long double left = (m - a) / 6 * (fa + 4 * flm + fm);
  const long double right = (b - m) / 6 * (fm + 4 * frm + fb);
  if (depth <= 0 || std::fabs(left + right - whole) <= 15 * tol) return left + right + (left + right - whole) / 15;
  return adaptive(f, a, m, fa, flm, fm, left, tol / 2, depth - 1) +
         adaptive(f, m, b, fm, frm, fb, right, tol / 2, depth - 1);
}

template <class F>
long double integrate(F f, long double a, long double b, long double tol) {
  const long double fa = f(a), fb = f(b), fm = f((a + b) / 2);
  return adaptive(f, a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), tol, 40);
}

inline Point clothoid(long double L, long double A) {
  const long double g = 1.0L / (2 * A * A);
  const long double tol = 1e-17L * (std::fabs(L) + 1);
  return {integrate([g](long double s) { return std::cos(g * s * s); }, 0.0L, L, tol),
          integrate([g](long double s) { return std::sin(g * s * s); }, 0.0L, L, tol)};
}

// cos t and sin t summed as their power series to t^14 and t^15, as the
// clothoid by integration gives its tangent; they differ from the exact
// functions by less than the first omitted terms t^16/16! and t^17/17!.
struct Tangent {
  double cosine, sine;
};
inline Tangent truncatedTangent(double t) {
  long double cosine = 0, sine = 0, term = 1;  // term: t^k / k!
  for (int k = 0; k <= 15; ++k) {
    if (k % 2 == 0) cosine += k % 4 == 0 ? term : -term;
    else sine += k % 4 == 1 ? term : -term;
    term = term * t / (k + 1);
  }
  return {double(cosine), double(sine)};
}

}  // namespace fresnel
