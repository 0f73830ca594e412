// Point evaluation along single elements, in points per second: a clothoid
// point with its tangent by series and by integration, an arc and a cubic transition, each walked
// from end to end in 1000 steps. A plain evaluation of the Fresnel integrals
// written here is the yardstick for the clothoid point with its tangent.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/clothoid.h"
#include "geometry/element_eval.h"
#include "speed_target.h"

namespace {

constexpr int kSteps = 1000;

// Held to 25 ns a point with its tangent.
void ClothoidBySeries(benchmark::State& state) {
  const double A = 150.0, length = 150.0;
  const bench::SpeedTarget target(25e-9, "ns", 1e9, kSteps + 1);
  for (auto _ : state) {
    for (int i = 0; i <= kSteps; ++i) {
      double X, Y, c, s;
      qx::clothoidPointAndTangent(length * i / kSteps, A, X, Y, c, s);
      benchmark::DoNotOptimize(X + Y + c + s);
    }
  }
  target.report(state);
  state.SetItemsProcessed(state.iterations() * (kSteps + 1));
}
BENCHMARK(ClothoidBySeries);

// The yardstick: x = L C(L/A), y = L S(L/A) with the Fresnel integrals in
// the clothoid's normalisation, C(u) = sum (-1)^n t^2n / ((4n+1)(2n)!),
// S(u) = sum (-1)^n t^(2n+1) / ((4n+3)(2n+1)!), t = u^2 / 2, summed term by
// term in double until the terms vanish, and the tangent by cos and sin of t.
void FresnelYardstick(benchmark::State& state) {
  const double A = 150.0, length = 150.0;
  for (auto _ : state) {
    for (int i = 0; i <= kSteps; ++i) {
      const double L = length * i / kSteps, u = L / A, t = u * u / 2, t2 = t * t;
      double termC = 1.0, termS = t / 3.0, sumC = 0.0, sumS = 0.0;
      double powC = 1.0, powS = t;  // t^2n / (2n)! and t^(2n+1) / (2n+1)!
      for (int n = 0; n < 12; ++n) {
        termC = powC / (4 * n + 1);
        termS = powS / (4 * n + 3);
        if (n % 2) termC = -termC, termS = -termS;
        sumC += termC;
        sumS += termS;
        powC *= t2 / ((2 * n + 1) * (2 * n + 2));
        powS *= t2 / ((2 * n + 2) * (2 * n + 3));
      }
      const double X = L * sumC, Y = L * sumS, c = std::cos(t), s = std::sin(t);
      benchmark::DoNotOptimize(X + Y + c + s);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kSteps + 1));
}
BENCHMARK(FresnelYardstick);

void ClothoidByIntegration(benchmark::State& state) {
  const double A = 150.0, R1 = 0.0, R2 = 150.0, end = A * A / R2;
  for (auto _ : state) {
    for (int i = 0; i <= kSteps; ++i) {
      qx::CurvePoint p;
      qx::TRNEVL(151, end * i / kSteps, R1, R2, A, p);
      benchmark::DoNotOptimize(p);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kSteps + 1));
}
BENCHMARK(ClothoidByIntegration);

void Arc(benchmark::State& state) {
  const double R = 300.0, length = 200.0;
  for (auto _ : state) {
    for (int i = 0; i <= kSteps; ++i) {
      qx::CurvePoint p;
      qx::TRNEVL(20, length * i / kSteps, R, 0.0, 0.0, p);
      benchmark::DoNotOptimize(p);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kSteps + 1));
}
BENCHMARK(Arc);

void CubicTransition(benchmark::State& state) {
  const double X = 80.0;
  for (auto _ : state) {
    for (int i = 0; i <= kSteps; ++i) {
      qx::CurvePoint p;
      qx::TRNEVL(251, X * i / kSteps, 0.0, 250.0, X, p);
      benchmark::DoNotOptimize(p);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kSteps + 1));
}
BENCHMARK(CubicTransition);

void CubicTransitionCurvatureForm(benchmark::State& state) {
  const double X = 80.0;
  for (auto _ : state) {
    for (int i = 0; i <= kSteps; ++i) {
      double x = X * i / kSteps, y, tx, ty;
      qx::ELMEVL(251, 0.0, 250.0, 0.0, X, x, y, tx, ty);
      benchmark::DoNotOptimize(y + ty);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kSteps + 1));
}
BENCHMARK(CubicTransitionCurvatureForm);

void CubicTransitionLength(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qx::ELMLEN(251, 0.0, 250.0, 80.0));
}
BENCHMARK(CubicTransitionLength);

}  // namespace
