// CALCCOORDINATE with three box girders (nine lines beside a centre line of
// 20 elements) folded at every one of 100 or 1000 crosses: the skeleton step
// derives five crosses per fold cross and writes its outline record, the
// result stage meets every line on its piece. The cost per point (items per
// second) should stay about the same for both sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc_data_sets.h"
#include "calculation_runs.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "base/fixcol.h"

namespace {

constexpr int kBoxes = 3;
constexpr int kLines = 3 * kBoxes;
constexpr double kSpan = 880.0;  // along the centre line, from its length 5
// Centre offsets of the boxes (left positive) and the half width of a box.
constexpr double kBoxCentre[kBoxes] = {6.0, 1.0, -4.0};
constexpr double kHalfWidth = 1.5;

void writeNames(std::ofstream& out, std::string_view head, const std::vector<std::string>& names) {
  out << head;
  for (const std::string& n : names) out << n;
  out << "\r\n";
}

std::string writeDataSet(int crosses) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bench_box_girders_" + std::to_string(crosses) + ".qxa")).string();
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  const std::string main = bench::numberedName('L', 1);
  bench::writeLineCards(out, main, 1);
  out << "STAL " << main << "    0    0        0.  100    0\r\n";
  // Per box: left web, centre, right web.
  std::vector<std::string> lines, leftWebs, centres, rightWebs;
  for (int b = 0; b < kBoxes; ++b) {
    const double offsets[3] = {kBoxCentre[b] + kHalfWidth, kBoxCentre[b], kBoxCentre[b] - kHalfWidth};
    for (int w = 0; w < 3; ++w) {
      lines.push_back(bench::numberedName('G', 3 * b + w + 1));
      bench::writeBesideLine(out, lines.back(), main, offsets[w]);
    }
    leftWebs.push_back(lines[std::size_t(3 * b)]);
    centres.push_back(lines[std::size_t(3 * b + 1)]);
    rightWebs.push_back(lines[std::size_t(3 * b + 2)]);
  }
  const std::vector<std::string> names = bench::writeCrosses(out, main, crosses, kSpan);
  bench::writeSelection(out, "LPRT ", lines);
  bench::writeSelection(out, "CPRT ", names);
  writeNames(out, "SKLTLWL             ", leftWebs);
  writeNames(out, "SKLTLBG             ", centres);
  writeNames(out, "SKLTLWR             ", rightWebs);
  writeNames(out, "BOXL ", centres);
  // Every cross folds: the first, the range marker, the last.
  writeNames(out, "BOXC ", {names.front(), "-----", names.back()});
  out << "END\r\n";
  return path;
}

void BoxGirders(benchmark::State& state) {
  const int crosses = int(state.range(0));
  int32_t limits[22] = {4200000, kLines + 10, bench::kElements + 10, crosses + 10, 10, 30, 10, 8, 10, 15, 10, 4,
                        6,       2000,        kBoxes,                1,            30, 4,  0,  0, 10, 0};
  bench::calculateEveryIteration(state, limits, writeDataSet(crosses), int64_t(kLines) * crosses,
                                 [] { return qx::areas().engine.boxGirder.normalLineCount == kBoxes; });
}
BENCHMARK(BoxGirders)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
