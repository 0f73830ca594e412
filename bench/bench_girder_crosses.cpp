// One change of a cross with the full recalculation that follows it
// (PUTCSET): on one road of 20 elements with 100 and 1000 crosses and 10
// girder lines, and with 300 crosses and 10 and 100 girder lines. The crosses
// are moved along the road from a first cross by two points; the girder lines
// are parallels of the road. Every cross and every line is built again, so
// the cost should grow no worse than linearly with either count.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "line_data_sets.h"
#include "qx420.h"
#include "base/fixcol.h"

namespace {

// Length of the road over which the crosses are spread (the road is 900 m).
constexpr double kCrossSpan = 800.0;

std::string crossName(int k) {
  char name[6];
  std::snprintf(name, sizeof name, "C%04d", k % 10000);
  return std::string(name, 5);
}

std::string writeDataSet(int crosses, int girders) {
  const std::string path =
      bench::dataSetPath("bench_girder_crosses_" + std::to_string(crosses) + "_" + std::to_string(girders));
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  const std::string road = bench::numberedName('L', 1);
  bench::writeLineCards(out, road, 1);
  // The first cross stands across the road's start, the others follow it.
  out << (qx::fixcol::Writer("(A5,A5,I5,15X,A5)") << std::string_view("CSET ") << std::string_view(crossName(0)) << 21
                                                   << std::string_view(road))
             .str()
      << "\r\n";
  out << (qx::fixcol::Writer("(A5,5X,4F15.3)") << std::string_view("CSET1") << 1.0 << 990.0 << 1.0 << 1010.0).str()
      << "\r\n";
  for (int k = 1; k < crosses; ++k) {
    out << (qx::fixcol::Writer("(A5,A5,I5,A5,10X,A5,5X,F10.3)")
            << std::string_view("CSET ") << std::string_view(crossName(k)) << 1 << std::string_view(crossName(0))
            << std::string_view(road) << kCrossSpan * k / crosses)
               .str()
        << "\r\n";
  }
  for (int g = 1; g <= girders; ++g) {
    const double offset = (g % 2 == 0 ? -1.0 : 1.0) * 1.5 * ((g + 1) / 2);
    out << (qx::fixcol::Writer("(A5,A5,I5,A5,15X,F10.3)") << std::string_view("GSET ")
                                                           << std::string_view(bench::numberedName('G', g)) << 3
                                                           << std::string_view(road) << offset)
               .str()
        << "\r\n";
  }
  out << "END\r\n";
  return path;
}

bool startLibrary(benchmark::State& state, int32_t lines, int32_t crosses) {
  int32_t limits[22] = {4200000, lines, bench::kElements + 10, crosses, 10, 30, 10, 8, 10, 15, 10, 4,
                        6,       2000,  3,                     1,       30, 4,  0,  0, 10, 0};
  if (INITDLL250(limits) == 0) return true;
  state.SkipWithError("library start failed");
  return false;
}

void putCross(benchmark::State& state, int crosses, int girders) {
  if (!startLibrary(state, girders + 10, crosses + 10)) return;
  const std::string path = writeDataSet(crosses, girders);
  if (READFILE(path.c_str()) != 0) {
    state.SkipWithError("data set not read");
    TERMDLL();
    return;
  }
  // Cross 1 moved to and fro along the road.
  std::string names(5 * QX_CSET_NAME_SLOTS, ' ');
  names.replace(0, 5, crossName(1));
  const std::string blank(5, ' '), from = crossName(0), road = bench::numberedName('L', 1);
  const int32_t kind = 1, count = 0;
  double values[QX_CSET_VALUES] = {};
  int round = 0;
  for (auto _ : state) {
    values[0] = kCrossSpan / crosses + (round++ % 2 == 0 ? 0.5 : 0.0);
    if (PUTCSET(names.data(), &kind, from.data(), blank.data(), blank.data(), road.data(), blank.data(), values,
                &count) != 0) {
      state.SkipWithError("recalculation failed");
      break;
    }
  }
  TERMDLL();
  std::filesystem::remove(path);
}

void PutCrossByCrosses(benchmark::State& state) {
  putCross(state, int(state.range(0)), 10);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(PutCrossByCrosses)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void PutCrossByGirderLines(benchmark::State& state) {
  putCross(state, 300, int(state.range(0)));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(PutCrossByGirderLines)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
