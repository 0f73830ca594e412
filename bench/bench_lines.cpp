// One change of an independent line with the full recalculation that
// follows it, on data sets of 10, 30, 100 and 300 independent lines of 20
// elements each, and the reading of such a data file. The recalculation
// builds every line again, so its cost should grow linearly with the lines.
// Held to: one change of the 300-line data set within 2 ms and its reading
// within 5 ms, growing no worse than linearly from 30 lines; the opening of a
// data file (the library started and the file read for the first time)
// within 4 times the reading of the same file again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include "line_data_sets.h"
#include "speed_target.h"
#include "qx420.h"
#include "store/data_file.h"
#include "store/library_frame.h"

namespace {

std::string lineName(int k) { return bench::numberedName('L', k); }

// A data file of n independent lines.
std::string writeDataSet(int n) {
  const std::string path = bench::dataSetPath("bench_lines_" + std::to_string(n));
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  for (int k = 1; k <= n; ++k) bench::writeLineCards(out, lineName(k), k);
  out << "END\r\n";
  return path;
}

bool startLibrary(benchmark::State& state) { return bench::startLibrary(state, 310); }

// The targets of the largest data set: 2 ms a change, 5 ms a reading.
constexpr int kTargetLines = 300;
constexpr double kChangeTargetSeconds = 2e-3;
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
  // Each store a change: the line's start 1 m north and back by turns.
  const auto record = bench::lineRecord(lineName(1), 1), moved = bench::lineRecord(lineName(1), 1);
  moved->y[0] += 1.0;
  const std::string name = lineName(1);
  const bench::SpeedTarget target(kChangeTargetSeconds, "ms", 1e3);
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    if (PUTLINITP(name.c_str(), reinterpret_cast<const char*>((odd ? moved : record).get())) != 0) {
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

// The resident size of this process in kB (0 where the system does not say).
long residentKb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) break;
  std::fclose(status);
  return kb;
}

// The pages this process has had to be given so far.
long pageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// The opening of a data file as the program does it at every open: the
// library started and the file read for the first time (the time measured),
// then the same file read twice more, the second of which is the warm
// reading the opening is held to (4 times it), and the library ended. The
// resident size is taken while the data set is open.
constexpr double kOpenTargetRatio = 4.0;

void OpenDataSet(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int n = int(state.range(0));
  const std::string path = writeDataSet(n);
  double openSeconds = 0, startSeconds = 0, warmSeconds = 0;
  long rssKb = 0, openFaults = 0, warmFaults = 0;
  for (auto _ : state) {
    const long faultsBefore = pageFaults();
    const auto start = Clock::now();
    if (!startLibrary(state)) break;
    startSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    if (READFILE(path.c_str()) != 0) {
      state.SkipWithError("data set not read");
      TERMDLL();
      break;
    }
    const std::chrono::duration<double> open = Clock::now() - start;
    openFaults += pageFaults() - faultsBefore;
    double warm = 0;
    for (int again = 0; again < 2; ++again) {
      const long faultsBeforeRead = pageFaults();
      const auto readStart = Clock::now();
      if (READFILE(path.c_str()) != 0) state.SkipWithError("data set not read again");
      warm = std::chrono::duration<double>(Clock::now() - readStart).count();
      if (again == 1) warmFaults += pageFaults() - faultsBeforeRead;
    }
    rssKb = std::max(rssKb, residentKb());
    TERMDLL();
    state.SetIterationTime(open.count());
    openSeconds += open.count();
    warmSeconds += warm;
  }
  const double iterations = double(state.iterations());
  if (iterations > 0 && warmSeconds > 0) {
    const double ratio = openSeconds / warmSeconds;
    state.counters["start_ms"] = 1e3 * startSeconds / iterations;
    state.counters["warm_ms"] = 1e3 * warmSeconds / iterations;
    state.counters["open_per_warm"] = ratio;
    state.counters["rss_MB"] = double(rssKb) / 1024.0;
    state.counters["open_faults"] = double(openFaults) / iterations;
    state.counters["warm_faults"] = double(warmFaults) / iterations;
    if (n == kTargetLines) {
      char label[96];
      std::snprintf(label, sizeof label, "%s the %gx warm READFILE target (%.3gx)",
                    ratio <= kOpenTargetRatio ? "meets" : "misses", kOpenTargetRatio, ratio);
      state.SetLabel(label);
    }
  }
  state.SetComplexityN(n);
  std::filesystem::remove(path);
}
BENCHMARK(OpenDataSet)->Arg(30)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
