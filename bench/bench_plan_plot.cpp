// The plan plot file of data sets of 10, 30, 100 and 300 independent lines of
// 20 elements, the whole plan in frame mode 0 with station marks as the plan
// view asks for it. Every line is written once, so the cost should grow
// linearly with the lines. Held to: the plot of 300 lines within 3 ms, both
// of the same data again and after one line was changed as the plan view
// plots after an edit: PUTLINITP with its recalculation (not timed) before
// every plot, the frame given (mode 1) as the view keeps it after its first
// plot. (In mode 0 the frame follows the first line, and a changed line comes
// first: every block is made anew.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
  const std::string path = bench::dataSetPath("bench_plan_plot_" + std::to_string(n));
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  for (int k = 1; k <= n; ++k) bench::writeLineCards(out, lineName(k), k);
  out << "END\r\n";
  return path;
}

// Each plot after a change of line `changed` (0: none), alternating between
// two lengths of its first element (a straight); after a change the frame of
// the first plot is given.
void writePlanPlot(benchmark::State& state, int changed) {
  const int n = int(state.range(0));
  if (!bench::startLibrary(state, 310)) return;
  const std::string path = writeDataSet(n);
  const std::string plot = bench::dataSetPath("bench_plan_plot", ".lip");
  if (READFILE(path.c_str()) != 0) {
    state.SkipWithError("data set not read");
    TERMDLL();
    return;
  }
  const std::string name = lineName(std::max(changed, 1));
  const auto record = bench::lineRecord(name, std::max(changed, 1));
  const auto other = bench::lineRecord(name, std::max(changed, 1));
  other->length[1] += 5.0;
  int32_t sign = 0, switches = 0x20;
  double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
  if (changed > 0) {
    if (WRITEFILELIP(plot.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches) != 0) {
      state.SkipWithError("plot file not written");
      TERMDLL();
      return;
    }
    switches |= 1;
  }
  const bench::SpeedTarget target(kTargetSeconds, "ms", 1e3);
  double plotSeconds = 0.0;
  bool odd = false;
  for (auto _ : state) {
    if (changed > 0) {
      state.PauseTiming();
      odd = !odd;
      const bool put = PUTLINITP(name.c_str(), reinterpret_cast<const char*>((odd ? other : record).get())) == 0;
      state.ResumeTiming();
      if (!put) {
        state.SkipWithError("line not changed");
        break;
      }
    }
    const auto start = std::chrono::steady_clock::now();
    if (WRITEFILELIP(plot.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches) != 0) {
      state.SkipWithError("plot file not written");
      break;
    }
    plotSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (n == kTargetLines) target.reportSeconds(state, plotSeconds);
  state.SetComplexityN(n);
  TERMDLL();
  std::filesystem::remove(path);
  std::filesystem::remove(plot);
}

void WritePlanPlot(benchmark::State& state) { writePlanPlot(state, 0); }
BENCHMARK(WritePlanPlot)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A line in the middle of the data set changed before every plot.
void WritePlanPlotAfterChange(benchmark::State& state) { writePlanPlot(state, int(state.range(0) + 1) / 2); }
BENCHMARK(WritePlanPlotAfterChange)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
