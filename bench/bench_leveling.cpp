// CALCPLANE on 10 lines x 100 crosses and 20 lines x 400 crosses: a straight
// road of 1200 m (CL with a crest curve, 2 % falls to LL and RR at 3.5 m),
// girder lines parallel to CL between LL and RR, crosses square to CL every
// 2.5 m, one judgement range over the whole output range and the mean
// gradients as conditions. Every call recalculates the data set, sets the
// plane and lists it; the time per print point (items per second) should
// stay about the same for both sizes.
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

// With 400 crosses the last stands at 100 + 2.5 * 399 = 1097.5 m, still on the 1200 m road; past
// 441 crosses they would run off its end.
constexpr double kCrossSpacing = 2.5;
constexpr double kFirstCross = 100.0;

using bench::fourDigitName;
using bench::writeSelection;

// Needs at least three lines, for CL, LL and RR, and at least one cross, because the AVRC card
// takes the first and last cross names. Both sizes are part of the file name, so the two runs do
// not overwrite each other's data.
std::string writeDataSet(int lines, int crosses) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("bench_leveling_" + std::to_string(lines) + "_" + std::to_string(crosses) + ".qxa"))
                               .string();
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  for (const auto& [name, offset] : {std::pair{"CL   ", "0."}, std::pair{"LL   ", "3.5"}, std::pair{"RR   ", "-3.5"}}) {
    out << "LINI " << name << "0.             " << offset << "\r\n";
    out << "LINI1                                   0.0       0.0       0.0       1200.\r\n";
  }
  out << "STAL CL       0    0        0.   20\r\n";
  out << "VGRD CL          2.0      -1.5\r\n";
  out << "VGRD1    0        0.    40.000        0.\r\n";
  // Station 23 plus 7.5 m is 467.5 m at 20 m a station, and 2 % over that lifts 40.000 to 49.350.
  // The next point, at 1000 m, lies 532.5 m further on, where a fall of 1.5 % gives 41.3625.
  // Moving a point means working out its height again.
  out << "VGRD1   23       7.5    49.350      600.\r\n";
  out << "VGRD1   50        0.   41.3625        0.\r\n";
  out << "CGRD LL       0CL       1         0    1\r\n";
  out << "CGRD1    0        0.       2.0        0.    0\r\n";
  out << "CGRD CL       1RR       0         0    1\r\n";
  out << "CGRD1    0        0.      -2.0        0.    0\r\n";
  std::vector<std::string> names = {"LL   "};
  const int girders = lines - 3;
  for (int g = 1; g <= girders; ++g) {
    names.push_back(fourDigitName('G', g));
    // Divides the 7 m between LL and RR evenly without touching either edge. For 10 lines there
    // are 7 girders 0.875 m apart, from 2.625 to -2.625, and the middle one has offset 0, along
    // CL.
    const double offset = 3.5 - 7.0 * g / (girders + 1);
    out << (qx::fixcol::Writer("(A5,A5,I5,A5,20X,F10.4)") << std::string_view("GSET ") << std::string_view(names.back())
                                                            << 3 << std::string_view("CL   ") << offset)
               .str()
        << "\r\n";
  }
  names.push_back("CL   ");
  names.push_back("RR   ");
  std::vector<std::string> crossNames;
  for (int k = 0; k < crosses; ++k) {
    crossNames.push_back(fourDigitName('X', k));
    out << "CSET " << crossNames.back() << "   23               CL\r\n";
    out << (qx::fixcol::Writer("(A5,2F15.3)") << std::string_view("CSET1") << 0.0 << kFirstCross + kCrossSpacing * k)
               .str()
        << "\r\n";
  }
  writeSelection(out, "LPRT ", names);
  writeSelection(out, "CPRT ", crossNames);
  // The range is spanned by the first and last cross names, so it covers the whole output whatever
  // the number of crosses.
  out << (qx::fixcol::Writer("(A5,5X,8A5,2A10)") << std::string_view("AVRC ") << std::string_view("CL   ")
                                                  << std::string_view(crossNames.front()) << std::string_view("CL   ")
                                                  << std::string_view(crossNames.back()) << std::string_view("LL   ")
                                                  << std::string_view("RR   ") << std::string_view(crossNames.front())
                                                  << std::string_view(crossNames.back()) << std::string_view(".08")
                                                  << std::string_view(".05"))
             .str()
      << "\r\n";
  out << "AVRC1         5\r\nAVRC1         6\r\n";
  out << "END\r\n";
  return path;
}

void CalcPlane(benchmark::State& state) {
  const int lines = int(state.range(0)), crosses = int(state.range(1));
  int32_t limits[22] = {4200000, lines + 10, 100, crosses + 10, 10, 30, 10, 8, 10, 15, 10, 4,
                        6,       2000,       3,   1,            30, 4,  0, 0, 10, 0};
  // The library has to be running before READFILE; when the start fails there is nothing to end,
  // so this return goes without TERMDLL.
  if (INITDLL250(limits) != 0) {
    state.SkipWithError("library start failed");
    return;
  }
  const std::string path = writeDataSet(lines, crosses);
  // One block holds the six result tables end to end, each with a cell for every line and cross
  // the limits allow, not just those in the data set: 20 * 110 = 2200 cells for 10 lines and 100
  // crosses. These sizes have to follow the limits above. Names take five characters each, with no
  // terminator.
  std::vector<int32_t> tables(6 * std::size_t(lines + 10) * std::size_t(crosses + 10));
  std::vector<char> lineNames(5 * std::size_t(lines + 10)), crossNames(5 * std::size_t(crosses + 10));
  const std::size_t table = tables.size() / 6;
  auto calc = [&] {
    double gradients[2];
    int32_t nL = 0, nC = 0;
    return CALCPLANE(gradients, &nL, &nC, lineNames.data(), crossNames.data(), tables.data(), tables.data() + table,
                     tables.data() + 2 * table, tables.data() + 3 * table, tables.data() + 4 * table,
                     tables.data() + 5 * table);
  };
  // The order matters: the file is read, then USEBRIG is called, then one calculation runs
  // untimed. It shows that the data set can be calculated at all and keeps the cost of a first
  // call out of the measured loop.
  if (READFILE(path.c_str()) != 0 || USEBRIG("(@Z@)") != 0 || calc() != 0) {
    state.SkipWithError("data set not calculated");
    TERMDLL();
    return;
  }
  for (auto _ : state) {
    if (calc() != 0) {
      state.SkipWithError("calculation failed");
      break;
    }
  }
  // Counts 1,000 print points a call for the small size and 8,000 for the large one, which makes
  // the two rates comparable.
  state.SetItemsProcessed(state.iterations() * int64_t(lines) * crosses);
  TERMDLL();
  std::filesystem::remove(path);
}
BENCHMARK(CalcPlane)->Args({10, 100})->Args({20, 400})->Unit(benchmark::kMillisecond);

}  // namespace
