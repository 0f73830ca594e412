// One change of an independent line with the full recalculation that
// follows it, on data sets of 10, 30, 100 and 300 independent lines of 20
// elements each, and the reading of such a data file. The recalculation
// builds every line again, so its cost should grow linearly with the lines.
// Held to: one change of the 300-line data set, and its reading, within
// 5 ms each, growing no worse than linearly from 30 lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "line_data_sets.h"
#include "speed_target.h"
#include "qx420.h"
#include "store/data_file.h"
#include "store/library_frame.h"

namespace {

std::string lineName(int k) { return bench::numberedName('L', k); }

// A data file of n independent lines.
std::string writeDataSet(int n) {
  const std::string path = (std::filesystem::temp_directory_path() / ("bench_lines_" + std::to_string(n) + ".qxa")).string();
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  for (int k = 1; k <= n; ++k) bench::writeLineCards(out, lineName(k), k);
  out << "END\r\n";
  return path;
}

bool startLibrary(benchmark::State& state) { return bench::startLibrary(state, 310); }

// The target of the largest data set: 5 ms.
constexpr int kTargetLines = 300;
constexpr double kTargetSeconds = 5e-3;

void PutIndependentLine(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!startLibrary(state)) return;
  const std::string path = writeDataSet(n);
  if (READFILE(path.c_str()) != 0) {
    state.SkipWithError("data set not read");
    TERMDLL();
    return;
  }
  const auto record = bench::lineRecord(lineName(1), 1);
  const std::string name = lineName(1);
  const bench::SpeedTarget target(kTargetSeconds, "ms", 1e3);
  for (auto _ : state) {
    if (PUTLINITP(name.c_str(), reinterpret_cast<const char*>(record.get())) != 0) {
      state.SkipWithError("recalculation failed");
      break;
    }
  }
  if (n == kTargetLines) target.report(state);
  state.SetComplexityN(n);
  TERMDLL();
  std::filesystem::remove(path);
}
BENCHMARK(PutIndependentLine)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// READFILE of the data set: the cards into the store and the whole
// recalculation.
void ReadDataSet(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!startLibrary(state)) return;
  const std::string path = writeDataSet(n);
  const bench::SpeedTarget target(kTargetSeconds, "ms", 1e3);
  for (auto _ : state) {
    if (READFILE(path.c_str()) != 0) {
      state.SkipWithError("data set not read");
      break;
    }
  }
  if (n == kTargetLines) target.report(state);
  state.SetComplexityN(n);
  TERMDLL();
  std::filesystem::remove(path);
}
BENCHMARK(ReadDataSet)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
