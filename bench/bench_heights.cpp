// The height at a point (LNPROJ) for a carriageway point and for a curb point
// of a three-member cross-slope group, and the profile height (PRFHGT) on a
// profile of maxv1 grade points with vertical curves. Each result row of a
// list asks these once per point, so they are measured per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "qx420.h"
#include "steps/height_steps.h"
#include "steps/point_projection.h"
#include "store/data_areas.h"
#include "store/data_file.h"
#include "base/fixcol.h"
#include "store/library_frame.h"

namespace {

constexpr int kGradePoints = 30;  // maxv1 of the standard limits

std::string card(qx::fixcol::Writer& w) { return w.str(); }

// CL along X over 1200 m with stations every 20 m and a profile of
// kGradePoints points 40 m apart, alternately 2 m up and down, each with a
// vertical curve of 20 m; the straights LL +3.5, G1 +1.75, RR -3.5, SL +5.5;
// one group of three members LL-G1 (its reference in its neighbour), G1-CL
// (right profile 1) and CL-RR (left profile 1), and a curb piece LL-SL.
std::string writeDataSet() {
  const std::string path = (std::filesystem::temp_directory_path() / "bench_heights.qxa").string();
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  for (auto [name, y] : {std::pair{"CL", "0."}, {"LL", "3.5"}, {"G1", "1.75"}, {"RR", "-3.5"}, {"SL", "5.5"}}) {
    out << card(qx::fixcol::Writer("(A5,A5,2A15)") << std::string_view("LINI ") << std::string_view(name)
                                                   << std::string_view("0.") << std::string_view(y))
        << "\r\nLINI1" << std::string(65, ' ') << "     1200.\r\n";
  }
  out << "STAL CL       0    0        0.   20\r\nVGRD CL          1.0       1.0\r\n";
  for (int k = 0; k < kGradePoints; ++k)
    out << card(qx::fixcol::Writer("(A5,I5,3F10.3)") << std::string_view("VGRD1") << 2 * k << 0.0
                                                     << 40.0 + 2.0 * (k % 2) << 20.0)
        << "\r\n";
  auto member = [&](const char* left, int leftV, const char* right, int rightV, double slope) {
    out << card(qx::fixcol::Writer("(A5,A5,I5,A5,I5,5X,I5,I5)") << std::string_view("CGRD ")
                                                                << std::string_view(left) << leftV
                                                                << std::string_view(right) << rightV << 0 << 1)
        << "\r\n"
        << card(qx::fixcol::Writer("(A5,I5,3F10.3,I5)") << std::string_view("CGRD1") << 0 << 0.0 << slope << 0.0
                                                         << 0)
        << "\r\n";
  };
  member("LL", 0, "G1", 0, 2.0);
  out << "CGRDLSL         0.20       2.0\r\n";
  member("G1", 0, "CL", 1, 2.0);
  member("CL", 1, "RR", 0, -2.0);
  out << "END\r\n";
  return path;
}

bool startLibrary(benchmark::State& state, std::string& path) {
  int32_t limits[22] = {4200000, 100, 100, 300, 10, kGradePoints, 10, 8, 10, 15, 10, 4,
                        6,       2000, 3,  1,   30, 4,            0,  0, 10, 0};
  path = writeDataSet();
  if (INITDLL250(limits) == 0 && READFILE(path.c_str()) == 0 && GETSTATUS() == 0) return true;
  state.SkipWithError("library start or data set failed");
  return false;
}

void finish(const std::string& path) {
  TERMDLL();
  std::filesystem::remove(path);
}

void projectPoint(benchmark::State& state, const char* name, double x, double y) {
  std::string path;
  if (!startLibrary(state, path)) return;
  const int32_t line = qx::LINNO(qx::nameWords(name));
  double cosine, sine, height = 0, underside, gradient, leftRise, rightRise;
  int32_t station, group;
  for (auto _ : state) {
    qx::LNPROJ(line, 0, x, y, 0.0, 0, cosine, sine, height, underside, gradient, leftRise, rightRise, station, group);
    benchmark::DoNotOptimize(height);
  }
  if (height == qx::kNoHeight) state.SkipWithError("no height");
  finish(path);
}

// A point of G1 in the first member: the fall of the member and of its
// reference neighbour.
void ProjectCarriagewayPoint(benchmark::State& state) { projectPoint(state, "G1   ", 610.0, 1.75); }
BENCHMARK(ProjectCarriagewayPoint);

// A point of SL: the curb walk to LL, then the carriageway.
void ProjectCurbPoint(benchmark::State& state) { projectPoint(state, "SL   ", 610.0, 5.5); }
BENCHMARK(ProjectCurbPoint);

void ProfileHeight(benchmark::State& state) {
  std::string path;
  if (!startLibrary(state, path)) return;
  double s = 0.0, height = 0.0;
  for (auto _ : state) {
    qx::PRFHGT(1, s, height);
    benchmark::DoNotOptimize(height);
    s = s < 1200.0 ? s + 7.0 : 0.0;  // along the whole profile
  }
  finish(path);
}
BENCHMARK(ProfileHeight);

}  // namespace
