// Point evaluation along single elements, in points per second: a clothoid
// by series and by integration, an arc and a cubic transition, each walked
// from end to end in 1000 steps.
#include <benchmark/benchmark.h>

#include "geometry/clothoid.h"
#include "geometry/element_eval.h"

namespace {

constexpr int kSteps = 1000;

void ClothoidBySeries(benchmark::State& state) {
  const double A = 150.0, length = 150.0;
  for (auto _ : state) {
    for (int i = 0; i <= kSteps; ++i) {
      double X, Y, c, s;
      qx::CLTXY(length * i / kSteps, A, X, Y);
      qx::CLTCS(length * i / kSteps, A, c, s);
      benchmark::DoNotOptimize(X + Y + c + s);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kSteps + 1));
}
BENCHMARK(ClothoidBySeries);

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
