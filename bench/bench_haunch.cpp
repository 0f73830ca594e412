// CALCCOORDINATE of a straight road of 20 lines with a profile and two
// cross-slope members, haunched by one all-lines HANC2 record, on 100 and
// 1000 crosses. Every print line gets a haunch at every cross, so the cost
// per haunched point (items per second) should stay about the same for both
// sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calculation_runs.h"
#include "qx420.h"
#include "base/fixcol.h"

namespace {

constexpr int kLines = 20;
// The LINI1 card in writeStraight spells the same length out as 1200., so both have to change
// together, or the crosses no longer fit the lines.
constexpr double kLength = 1200.0;

// Writes the card pair of one line parallel to X, starting at (0, y). The name has to come padded
// to five characters, as the columns are fixed.
void writeStraight(std::ofstream& out, const std::string& line, double y) {
  out << (qx::fixcol::Writer("(A5,A5,2F15.3)") << std::string_view("LINI ") << std::string_view(line) << 0.0 << y)
             .str()
      << "\r\nLINI1                                   0.0       0.0       0.0       1200.\r\n";
}

std::string writeDataSet(int crosses) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bench_haunch_" + std::to_string(crosses) + ".qxa")).string();
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  std::vector<std::string> lines = {"CL   ", "LL   ", "RR   "};
  writeStraight(out, lines[0], 0.0);
  writeStraight(out, lines[1], 3.5);
  writeStraight(out, lines[2], -3.5);
  // The 17 lines added to CL, LL and RR run from y = -3.4 to -3.4 + 0.4 * 16 = 3.0, all between RR
  // and LL, where the two cross-slope members give them a height. From g = 18 on, y = 3.8 would
  // lie beyond LL.
  for (int g = 0; lines.size() < std::size_t(kLines); ++g) {
    lines.push_back(bench::fourDigitName('G', g));
    writeStraight(out, lines.back(), -3.4 + 0.4 * g);
  }
  out << "STAL CL       0    0        0.   20\r\n"
         "VGRD CL          2.0      -1.5\r\n"
         "VGRD1    0        0.    40.000        0.\r\n"
         "VGRD1   23       7.5    49.350      200.\r\n"
         "VGRD1   60        0.   41.3625        0.\r\n"
         "CGRD LL       0CL       1         0    1\r\n"
         "CGRD1    0        0.       2.0        0.    0\r\n"
         "CGRD CL       1RR       0         0    1\r\n"
         "CGRD1    0        0.      -2.0        0.    0\r\n";
  std::vector<std::string> names;
  for (int k = 0; k < crosses; ++k) {
    names.push_back(bench::fourDigitName('C', k));
    // The crosses start 1 m inside the road and stop short of its end: for 100 of them the last is
    // at 1 + 1198 * 99 / 100 = 1187.02 m.
    const double x = 1.0 + (kLength - 2.0) * k / crosses;
    out << "CSET " << names.back() << "   21               CL\r\n"
        << (qx::fixcol::Writer("(A5,5X,4F15.3)") << std::string_view("CSET1") << x << -20.0 << x << 20.0).str()
        << "\r\n";
  }
  bench::writeSelection(out, "LPRT ", lines);
  bench::writeSelection(out, "CPRT ", names);
  out << "HANC      0.300\r\nHANC2          0.080\r\nEND\r\n";
  return path;
}

void HaunchedCalculation(benchmark::State& state) {
  const int crosses = int(state.range(0));
  // The line and cross entries follow the data set with ten to spare, so a larger cross count
  // needs no other change here.
  int32_t limits[22] = {4200000, kLines + 10, 100, crosses + 10, 10, 30, 10, 8, 10, 15, 10, 4,
                        6,       2000,        3,   1,            30, 4,  0,  0, 10, 0};
  bench::calculateEveryIteration(state, limits, writeDataSet(crosses), int64_t(kLines) * crosses);
}
BENCHMARK(HaunchedCalculation)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
