// The plan plot file of data sets of 10, 30, 100 and 300 independent lines of
// 20 elements, the whole plan in frame mode 0 with station marks as the plan
// view asks for it. Every line is written once, so the cost should grow
// linearly with the lines. Held to: the plot of 300 lines within 3 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "line_data_sets.h"
#include "speed_target.h"
#include "qx420.h"

namespace {

std::string lineName(int k) { return bench::numberedName('P', k); }

constexpr int kTargetLines = 300;
constexpr double kTargetSeconds = 3e-3;

std::string writeDataSet(int n) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bench_plan_plot_" + std::to_string(n) + ".qxa")).string();
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  for (int k = 1; k <= n; ++k) bench::writeLineCards(out, lineName(k), k);
  out << "END\r\n";
  return path;
}

void WritePlanPlot(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!bench::startLibrary(state, 310)) return;
  const std::string path = writeDataSet(n);
  const std::string plot = (std::filesystem::temp_directory_path() / "bench_plan_plot.lip").string();
  if (READFILE(path.c_str()) != 0) {
    state.SkipWithError("data set not read");
    TERMDLL();
    return;
  }
  int32_t sign = 0, switches = 0x20;
  double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
  const bench::SpeedTarget target(kTargetSeconds, "ms", 1e3);
  for (auto _ : state) {
    if (WRITEFILELIP(plot.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches) != 0) {
      state.SkipWithError("plot file not written");
      break;
    }
  }
  if (n == kTargetLines) target.report(state);
  state.SetComplexityN(n);
  TERMDLL();
  std::filesystem::remove(path);
  std::filesystem::remove(plot);
}
BENCHMARK(WritePlanPlot)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
