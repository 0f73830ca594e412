// One change of an independent line with the full recalculation that
// follows it, on data sets of 10, 30, 100 and 300 independent lines of 20
// elements each, and the reading of such a data file. The recalculation
// builds every line again, so its cost should grow linearly with the lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "qx420.h"
#include "store/data_file.h"
#include "store/fixcol.h"
#include "store/independent_lines.h"
#include "store/library_frame.h"

namespace {

constexpr int kElements = 20;

// straight 50, clothoid A 100 into R 200 (length 50), arc R 200 over 30,
// clothoid back to a straight; five times.
struct ElementValues {
  double radiusStart, radiusEnd, parameter, length;
};
constexpr ElementValues kPattern[4] = {{0, 0, 0, 50}, {0, 200, 100, 50}, {200, 0, 0, 30}, {200, 0, 100, 50}};

std::string lineName(int k) {
  char name[6];
  std::snprintf(name, sizeof name, "L%03d ", k % 1000);
  return std::string(name, 5);
}

// A data file of n independent lines, each starting 1 km north of the last.
std::string writeDataSet(int n) {
  const std::string path = (std::filesystem::temp_directory_path() / ("bench_lines_" + std::to_string(n) + ".qxa")).string();
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  for (int k = 1; k <= n; ++k) {
    out << (qx::fixcol::Writer("(A5,A5,2F15.3)") << std::string_view("LINI ") << std::string_view(lineName(k))
            << 0.0 << 1000.0 * k)
               .str()
        << "\r\n";
    for (int e = 0; e < kElements; ++e) {
      const ElementValues& v = kPattern[e % 4];
      out << (qx::fixcol::Writer("(A5,35X,4F10.3)") << std::string_view("LINI1") << v.radiusStart << v.radiusEnd
              << v.parameter << v.length)
                 .str()
          << "\r\n";
    }
  }
  out << "END\r\n";
  return path;
}

std::unique_ptr<qx::LiniTpRecord> firstLine() {
  auto r = std::make_unique<qx::LiniTpRecord>();
  std::memset(r.get(), 0, sizeof(qx::LiniTpRecord));
  std::memcpy(r->name, lineName(1).data(), 5);
  std::memset(r->baseName, ' ', 5);
  r->count = kElements + 1;
  r->given[0] = -1;
  r->y[0] = 1000.0;
  for (int e = 0; e < kElements; ++e) {
    const ElementValues& v = kPattern[e % 4];
    r->radiusStart[e + 1] = v.radiusStart;
    r->radiusEnd[e + 1] = v.radiusEnd;
    r->parameter[e + 1] = v.parameter;
    r->length[e + 1] = v.length;
  }
  return r;
}

// The standard limits of the program with room for 300 lines.
bool startLibrary(benchmark::State& state) {
  int32_t limits[22] = {4200000, 310, kElements + 10, 300, 10, 30, 10, 8, 10, 15, 10, 4,
                        6,       2000, 3,             1,   30, 4,  0,  0, 10, 0};
  if (INITDLL250(limits) == 0) return true;
  state.SkipWithError("library start failed");
  return false;
}

void PutIndependentLine(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!startLibrary(state)) return;
  const std::string path = writeDataSet(n);
  if (READFILE(path.c_str()) != 0) {
    state.SkipWithError("data set not read");
    TERMDLL();
    return;
  }
  const auto record = firstLine();
  const std::string name = lineName(1);
  for (auto _ : state) {
    if (PUTLINITP(name.c_str(), reinterpret_cast<const char*>(record.get())) != 0) {
      state.SkipWithError("recalculation failed");
      break;
    }
  }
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
  for (auto _ : state) {
    if (READFILE(path.c_str()) != 0) {
      state.SkipWithError("data set not read");
      break;
    }
  }
  state.SetComplexityN(n);
  TERMDLL();
  std::filesystem::remove(path);
}
BENCHMARK(ReadDataSet)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
