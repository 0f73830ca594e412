#pragma once
// The speed a benchmark is held to, shown in its output beside the time: a
// counter with the target and a label that says whether this run met it.
// The time is the wall time of the measuring loop over its iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace bench {

class SpeedTarget {
 public:
  // targetSeconds per unit of work; unitsPerIteration units in each
  // iteration; unitName and scale say how the target reads ("ms", 1e3).
  SpeedTarget(double targetSeconds, const char* unitName, double scale, double unitsPerIteration = 1.0)
      : target_(targetSeconds), unitName_(unitName), scale_(scale), units_(unitsPerIteration),
        start_(std::chrono::steady_clock::now()) {}

  // Call after the measuring loop.
  void report(benchmark::State& state) const {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    reportSeconds(state, elapsed.count());
  }

  // The same with the seconds the loop spent on the work it measures (a loop
  // that pauses the timing for a step of no interest).
  void reportSeconds(benchmark::State& state, double seconds) const {
    const double work = double(state.iterations()) * units_;
    if (work <= 0) return;
    const double perUnit = seconds / work;
    state.counters["target_" + std::string(unitName_)] = target_ * scale_;
    char label[96];
    std::snprintf(label, sizeof label, "%s the %g %s target (%.3g %s)", perUnit <= target_ ? "meets" : "misses",
                  target_ * scale_, unitName_, perUnit * scale_, unitName_);
    state.SetLabel(label);
  }

 private:
  double target_;
  const char* unitName_;
  double scale_;
  double units_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace bench
