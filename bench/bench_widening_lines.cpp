// One change of a widening line with the full recalculation that follows it,
// on data sets of 10, 100 and 300 lines: base lines of 20 elements, each with
// a widening line of two change sections, a linear one over elements 1 to 10
// and a quartic one over parts of elements 11 to 20, which is built by the
// walk along the widened curve. (The library holds at most 320 lines, so the
// largest set has 150 base lines.) Every line is built again, so the cost
// should grow linearly with the lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "line_data_sets.h"
#include "qx420.h"
#include "store/data_file.h"
#include "base/fixcol.h"
#include "store/library_frame.h"

namespace {

// One LIND1 card: base, elements, widenings, shifts, kind.
struct Section {
  int32_t first, last;
  double startWidth, endWidth, startShift, endShift;
  int32_t kind;
};
constexpr Section kSections[2] = {{1, 10, 1.0, 3.0, 0.0, 0.0, 1}, {11, 20, 3.0, 6.0, 5.0, 5.0, 4}};

std::string writeDataSet(int n) {
  const std::string path = bench::dataSetPath("bench_widening_lines_" + std::to_string(n));
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  for (int k = 1; k <= n; ++k) {
    const std::string base = bench::numberedName('L', k);
    bench::writeLineCards(out, base, k);
    out << "LIND " << bench::numberedName('W', k) << "\r\n";
    for (const Section& s : kSections) {
      out << (qx::fixcol::Writer("(A5,A5,I2,1X,I2,4F10.3,I5)") << std::string_view("LIND1") << std::string_view(base)
                                                                << s.first << s.last << s.startWidth << s.endWidth
                                                                << s.startShift << s.endShift << s.kind)
                 .str()
          << "\r\n";
    }
  }
  out << "END\r\n";
  return path;
}

void PutWideningLine(benchmark::State& state) {
  const int lines = int(state.range(0)), n = lines / 2;
  if (!bench::startLibrary(state, lines + 10)) return;
  const std::string path = writeDataSet(n);
  if (READFILE(path.c_str()) != 0) {
    state.SkipWithError("data set not read");
    TERMDLL();
    return;
  }
  const std::string name = bench::numberedName('W', 1), bases = bench::numberedName('L', 1) + bench::numberedName('L', 1);
  const int32_t steps[2] = {0, 0}, kinds[2] = {kSections[0].kind, kSections[1].kind}, count = 2;
  int32_t elements[4];
  double shifts[4], widenings[4];
  for (int k = 0; k < 2; ++k) {
    const Section& s = kSections[k];
    elements[2 * k] = s.first, elements[2 * k + 1] = s.last;
    shifts[2 * k] = s.startShift, shifts[2 * k + 1] = s.endShift;
    widenings[2 * k] = s.startWidth, widenings[2 * k + 1] = s.endWidth;
  }
  // Each store a change: the first widening 1.0 m and 1.5 m by turns.
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    widenings[0] = kSections[0].startWidth + (odd ? 0.5 : 0.0);
    if (PUTLIND1(name.c_str(), bases.c_str(), steps, elements, shifts, widenings, kinds, &count) != 0) {
      state.SkipWithError("recalculation failed");
      break;
    }
  }
  state.SetComplexityN(lines);
  TERMDLL();
  std::filesystem::remove(path);
}
BENCHMARK(PutWideningLine)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
