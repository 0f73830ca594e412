// The leveling-concrete results sheet filled with all six items: the largest
// block (320 lines x 3000 crosses) against one a hundredth of its size
// (32 x 300). The sheet costs no item per cell, and the column width takes
// each distinct value's text measured once, so the time grows with the
// cells, not with a measurement per cell and item.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <cstdlib>
#include <memory>

#include "foundation/result_grid.h"
#include "gui_bench_support.h"
#include "leveling/frm_resolt.h"

namespace {

// Heights of a road rising along the crosses and falling to both sides,
// adjusting thicknesses of a few centimetres, in ten-thousandths.
void Fill(qxgui::PlaneResults& r, int lines, int crosses) {
  r.size(lines, crosses);
  r.LineCount = lines;
  r.CrossCount = crosses;
  for (int i = 1; i <= lines; ++i) r.LineNames[static_cast<size_t>(i - 1)] = QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(5);
  for (int j = 1; j <= crosses; ++j) r.CrossNames[static_cast<size_t>(j - 1)] = QStringLiteral("C%1").arg(j, 4, 10, QLatin1Char('0'));
  for (int j = 1; j <= crosses; ++j) {
    for (int i = 1; i <= lines; ++i) {
      const size_t at = static_cast<size_t>((j - 1) * r.maxln + i - 1);
      const int32_t road = 473500 + 20 * j - 35 * std::abs(i - lines / 2);
      const int32_t surface = 472000 + 20 * j - 10 * (i % 7);
      r.items[1][at] = road;
      r.items[3][at] = surface;
      r.items[4][at] = -(j % 13);
      r.items[2][at] = road - surface;
      r.items[5][at] = road - surface - (j % 13);
      r.items[6][at] = surface + (j % 13);
    }
  }
  r.RangeCount = 1;
  r.RangeLines[0] = {r.LineNames.front(), r.LineNames[static_cast<size_t>(lines - 1)]};
  r.RangeCrosses[0] = {r.CrossNames.front(), r.CrossNames[static_cast<size_t>(crosses - 1)]};
}

void BM_ShowPlaneResults(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0)), crosses = static_cast<int>(state.range(1));
  auto shared = std::make_shared<qxgui::LevelingState>();
  shared->CamberOn = -1;
  shared->PlaneItemFlags.fill(1);
  auto window = std::make_unique<qxgui::frmresolt>(nullptr, QStringLiteral("(@Z@)"), shared, false);
  window->resize(1200, 800);
  Fill(window->Results(), lines, crosses);
  for (auto _ : state) {
    window->ShowPlaneResults();
    const QPixmap shown = window->Grid1->view()->viewport()->grab();  // the first screen drawn
    benchmark::DoNotOptimize(shown.width());
  }
  state.counters["cells"] = 6.0 * lines * crosses;
}
BENCHMARK(BM_ShowPlaneResults)->Args({32, 300})->Args({320, 3000})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return guibench::RunBenchmarks(argc, argv); }
