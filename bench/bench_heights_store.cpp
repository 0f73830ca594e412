// Storing the heights working set (PUTALLVGCG): the heights written as cards,
// the store copied into a new generation and the whole data set
// recalculated. A full heights set at the standard limits (10 vertical lines
// of 30 grade points with 5 grade corrections and 10 correction rows each, 10
// groups of 8 segments with 10 slope rows each and 15 curb rows beyond each
// group: 1,510 cards; curb rows on every segment, which would bring the set
// to about 2,600 cards, do not calculate), one height changed each time,
// against the same data set without heights (an empty set stored again).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "qx420.h"
#include "store/data_areas.h"
#include "base/fixcol.h"
#include "store/heights_items.h"

namespace {

constexpr int kLines = 10;      // L0..L9 along X, 3.5 m apart, each with its stations
constexpr int kCurbLines = 15;  // C0..C14 beyond L9

std::string lineName(const char* prefix, int k) { return prefix + std::to_string(k); }

// The lines and station lines of the road; no heights.
std::string writeRoad() {
  const std::string path = (std::filesystem::temp_directory_path() / "bench_heights_store.qxa").string();
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  const auto line = [&out](const std::string& name, double y) {
    out << (qx::fixcol::Writer("(A5,A5,2F15.3)") << std::string_view("LINI ") << std::string_view(name) << 0.0 << y)
               .str()
        << "\r\nLINI1" << std::string(65, ' ') << "     1200.\r\n";
  };
  for (int k = 0; k < kLines; ++k) line(lineName("L", k), 3.5 * k);
  for (int k = 0; k < kCurbLines; ++k) line(lineName("C", k), 3.5 * kLines + 0.5 * k);
  for (int k = 0; k < kLines; ++k)
    out << (qx::fixcol::Writer("(A5,A5,2I5,F10.0,I5)") << std::string_view("STAL ") << std::string_view(lineName("L", k))
                                                       << 0 << 0 << 0.0 << 20)
               .str()
        << "\r\n";
  out << "END\r\n";
  return path;
}

// Fills the working set to the standard limits.
void fillHeights() {
  qx::VgcgWorkArea& h = qx::areas().heights;
  const qx::LimitCells& l = qx::areas().limits;
  h.verticalLineCount = l.maxvg;
  for (int v = 1; v <= l.maxvg; ++v) {
    h.verticalLineName(v) = qx::Text5(lineName("L", v - 1));
    h.startGrade(v) = 1.0;
    h.endGrade(v) = -1.0;
    h.profileRowCount(v) = l.maxv1;
    for (int r = 1; r <= l.maxv1; ++r) {
      h.profileStation(r, v) = 2 * (r - 1);
      h.profileDistance(r, v) = 0.0;
      h.profileHeight(r, v) = 40.0 + 2.0 * (r % 2);
      h.profileCurveLength(r, v) = 20.0;
    }
    h.gradeCorrectionCardCount(v) = qx::VgcgWorkArea::kGradeCorrectionCards;
    for (int c = 1; c <= qx::VgcgWorkArea::kGradeCorrectionCards; ++c) {
      h.gradeCorrectionValue(c, v) = 0.1;
      for (int p = 1; p <= qx::VgcgWorkArea::kGradeCorrectionPairs; ++p) {
        h.gradeCorrectionPairInt(p, c, v) = 10 * c + p;
        h.gradeCorrectionPairReal(p, c, v) = 0.0;
      }
    }
    h.correctionBaseLine(v) = qx::Text5(lineName("L", v - 1));
    h.correctionDependentLine(v) = qx::Text5(lineName("L", v % kLines));
    h.correctionRowCount(v) = qx::VgcgWorkArea::kCorrectionRows;
    for (int r = 1; r <= qx::VgcgWorkArea::kCorrectionRows; ++r) {
      h.correctionStation(r, v) = 5 * (r - 1);
      h.correctionDistance(r, v) = 0.0;
      h.correctionSlope(r, v) = 1.0;
      h.correctionCurveLength(r, v) = 0.0;
    }
  }
  h.groupListCount = l.maxgr;
  for (int g = 1; g <= l.maxgr; ++g) {
    h.groupList(g) = g;
    h.segmentCount(g) = l.maxcg;
    for (int k = 1; k <= l.maxcg; ++k) {
      h.leftLine(k, g) = qx::Text5(lineName("L", k - 1));
      h.rightLine(k, g) = qx::Text5(lineName("L", k));
      h.leftVerticalLine(k, g) = k == 1 ? 1 : 0;
      h.rightVerticalLine(k, g) = h.innerVerticalLine(k, g) = 0;
      // Each group holds its slope over its own stretch of stations.
      h.slopeStartStation(k, g) = 5 * (g - 1);
      h.slopeEndStation(k, g) = 5 * g;
      h.varyingRowCount(k, g) = l.maxc1;
      for (int r = 1; r <= l.maxc1; ++r) {
        h.varyingStation(r, k, g) = 5 * (g - 1);
        h.varyingDistance(r, k, g) = 10.0 * (r - 1);
        h.varyingSlope(r, k, g) = 2.0;
        h.varyingLength(r, k, g) = 0.0;
        h.varyingTransition(r, k, g) = 0;
      }
      h.curbRowCount(k, g) = 0;
    }
    // The curbs beyond the last segment's right line.
    const int last = l.maxcg;
    h.curbRowCount(last, g) = l.maxcl;
    for (int r = 1; r <= l.maxcl; ++r) {
      h.curbSide(r, last, g) = 2;
      h.curbLine(r, last, g) = qx::Text5(lineName("C", r - 1));
      h.curbRise(r, last, g) = 0.2;
      h.curbGradient(r, last, g) = 2.0;
    }
  }
}

void storeHeights(benchmark::State& state, bool withHeights) {
  int32_t limits[22] = {4200000, 100, 100, 300, 10, 30, 10, 8, 10, 15, 10, 4, 6, 2000, 3, 1, 30, 4, 0, 0, 10, 0};
  const std::string path = writeRoad();
  if (INITDLL250(limits) != 0 || READFILE(path.c_str()) != 0 || GETALLVGCG() != 0) {
    state.SkipWithError("library start or data set failed");
    return;
  }
  if (withHeights) fillHeights();
  // With heights each store is a change: the first height of the first
  // vertical line 0.5 m up and back by turns.
  qx::VgcgWorkArea& h = qx::areas().heights;
  const double firstHeight = withHeights ? h.profileHeight(1, 1) : 0.0;
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    if (withHeights) h.profileHeight(1, 1) = firstHeight + (odd ? 0.5 : 0.0);
    if (PUTALLVGCG() != 0) {
      state.SkipWithError("the heights were not stored");
      break;
    }
  }
  TERMDLL();
  std::filesystem::remove(path);
}

void StoreFullHeights(benchmark::State& state) { storeHeights(state, true); }
BENCHMARK(StoreFullHeights)->Unit(benchmark::kMillisecond);

void StoreWithoutHeights(benchmark::State& state) { storeHeights(state, false); }
BENCHMARK(StoreWithoutHeights)->Unit(benchmark::kMillisecond);

}  // namespace
