#pragma once
// Data sets of the line benchmarks: independent lines of 20 elements (a
// straight, a clothoid into an arc, the arc and a clothoid back, five times),
// each starting 1 km north of the last, and the library started with room
// for them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <unistd.h>

#include "qx420.h"
#include "base/fixcol.h"
#include "store/independent_lines.h"

namespace bench {

constexpr int kElements = 20;

struct ElementValues {
  double radiusStart, radiusEnd, parameter, length;
};
// straight 50, clothoid A 100 into R 200 (length 50), arc R 200 over 30, clothoid back to a straight.
constexpr ElementValues kPattern[4] = {{0, 0, 0, 50}, {0, 200, 100, 50}, {200, 0, 0, 30}, {200, 0, 100, 50}};

// A file of the temp folder named after stem and this process, so that
// copies of a benchmark run side by side do not write each other's files.
inline std::string dataSetPath(const std::string& stem, const char* extension = ".qxa") {
  return (std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()) + extension)).string();
}

// "<letter>nnn " for k = 1, 2, ...
inline std::string numberedName(char letter, int k) {
  char name[6];
  std::snprintf(name, sizeof name, "%c%03d ", letter, k % 1000);
  return std::string(name, 5);
}

// The cards of independent line k.
inline void writeLineCards(std::ostream& out, const std::string& name, int k) {
  out << (qx::fixcol::Writer("(A5,A5,2F15.3)") << std::string_view("LINI ") << std::string_view(name) << 0.0
                                                << 1000.0 * k)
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

// The record of independent line k as its cards give it.
inline std::unique_ptr<qx::LiniTpRecord> lineRecord(const std::string& name, int k) {
  auto r = std::make_unique<qx::LiniTpRecord>();
  std::memset(r.get(), 0, sizeof(qx::LiniTpRecord));
  std::memcpy(r->name, name.data(), 5);
  std::memset(r->baseName, ' ', 5);
  r->count = kElements + 1;
  r->given[0] = -1;
  r->y[0] = 1000.0 * k;
  for (int e = 0; e < kElements; ++e) {
    const ElementValues& v = kPattern[e % 4];
    r->radiusStart[e + 1] = v.radiusStart;
    r->radiusEnd[e + 1] = v.radiusEnd;
    r->parameter[e + 1] = v.parameter;
    r->length[e + 1] = v.length;
  }
  return r;
}

// The standard limits of the program with room for `lines` lines.
inline bool startLibrary(benchmark::State& state, int32_t lines, int32_t elements = kElements + 10) {
  int32_t limits[22] = {4200000, lines, elements, 300, 10, 30, 10, 8, 10, 15, 10, 4,
                        6,       2000,  3,              1,   30, 4,  0,  0, 10, 0};
  if (INITDLL250(limits) == 0) return true;
  state.SkipWithError("library start failed");
  return false;
}

}  // namespace bench
