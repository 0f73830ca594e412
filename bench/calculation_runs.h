#pragma once
// Benchmarks of whole calculations: a data set written as a file, read once
// and calculated again in every iteration of the benchmark.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "qx420.h"

namespace bench {

// "<letter>nnnn" for k = 0, 1, ...
inline std::string fourDigitName(char letter, int k) {
  char name[6];
  std::snprintf(name, sizeof name, "%c%04d", letter, k % 10000);
  return std::string(name, 5);
}

// A selection card ("LPRT " or "CPRT ") per 15 names.
inline void writeSelection(std::ostream& out, std::string_view tag, const std::vector<std::string>& names) {
  for (std::size_t first = 0; first < names.size(); first += 15) {
    out << tag;
    for (std::size_t k = first; k < names.size() && k < first + 15; ++k) out << names[k];
    out << "\r\n";
  }
}

// Starts the library with `limits`, reads the data file at `path` and runs
// CALCCOORDINATE in every iteration; `points` items per iteration. The file
// is removed at the end. `calculated` checks the first calculation.
inline void calculateEveryIteration(benchmark::State& state, int32_t* limits, const std::string& path,
                                    int64_t points, const std::function<bool()>& calculated = [] { return true; }) {
  if (INITDLL250(limits) != 0) {
    state.SkipWithError("library start failed");
    return;
  }
  if (READFILE(path.c_str()) != 0 || CALCCOORDINATE() != 0 || !calculated()) {
    state.SkipWithError("data set not calculated");
    TERMDLL();
    return;
  }
  for (auto _ : state) {
    if (CALCCOORDINATE() != 0) {
      state.SkipWithError("calculation failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * points);
  TERMDLL();
  std::filesystem::remove(path);
}

}  // namespace bench
