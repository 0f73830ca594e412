// CALCCOORDINATE on 30 lines and 100 or 1000 crosses: the centre line of 20
// elements, 29 girder lines parallel to it, and crosses at right angles to it
// spread over 880 m. Every run computes every point again, so the cost per
// point (items per second) should stay about the same for both sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "calc_data_sets.h"
#include "calculation_runs.h"
#include "qx420.h"
#include "store/data_file.h"
#include "base/fixcol.h"

namespace {

constexpr int kLines = 30;
constexpr double kSpan = 880.0;  // along the centre line, from its length 5

std::string writeDataSet(int crosses) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bench_result_stage_" + std::to_string(crosses) + ".qxa")).string();
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  const std::string main = bench::numberedName('L', 1);
  bench::writeLineCards(out, main, 1);
  out << "STAL " << main << "    0    0        0.  100    0\r\n";
  std::vector<std::string> lines = {main};
  for (int g = 1; g < kLines; ++g) {
    lines.push_back(bench::numberedName('G', g));
    bench::writeBesideLine(out, lines.back(), main, (g % 2 == 0 ? 1.0 : -1.0) * 0.5 * ((g + 1) / 2));
  }
  const std::vector<std::string> names = bench::writeCrosses(out, main, crosses, kSpan);
  bench::writeSelection(out, "LPRT ", lines);
  bench::writeSelection(out, "CPRT ", names);
  out << "END\r\n";
  return path;
}

void CalcCoordinate(benchmark::State& state) {
  const int crosses = int(state.range(0));
  int32_t limits[22] = {4200000, kLines + 10, bench::kElements + 10, crosses + 10, 10, 30, 10, 8, 10, 15, 10, 4,
                        6,       2000,        3,                     1,            30, 4,  0,  0, 10, 0};
  bench::calculateEveryIteration(state, limits, writeDataSet(crosses), int64_t(kLines) * crosses);
}
BENCHMARK(CalcCoordinate)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
