// The two largest grids of the result windows and data-entry dialogs at the
// largest limits: the haunch height results (641 columns by 3002 rows, every
// cell filled) and the haunch height input (321 columns by 3002 rows, empty,
// with the settings of its columns). Each must be built and first drawn in a
// few hundredths of a second: no item or widget per cell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTableView>
#include <QTableWidget>

#include <memory>

#include "foundation/result_grid.h"
#include "foundation/spread_grid.h"

namespace {

constexpr int kMostLines = 320;
constexpr int kMostCrosses = 3000;

void BM_ResultGridHaunchResults(benchmark::State& state) {
  const int rows = 1 + 2 * kMostCrosses + 1;  // 3002
  const int cols = 1 + 2 * kMostLines;         // 641
  for (auto _ : state) {
    auto grid = std::make_unique<qxgui::ResultGrid>();
    grid->resize(800, 600);
    grid->setSize(cols, rows);
    grid->setFixedCols(2);
    grid->setFixedRows(1);
    grid->setTextFunction([](int col, int row) { return QString::number(row * 0.001 + col, 'f', 3); });
    for (int c = 2; c < cols; ++c) grid->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < cols; ++c) grid->setColWidth(c, 60);
    const QPixmap shown = grid->view()->viewport()->grab();  // the first screen drawn
    benchmark::DoNotOptimize(shown.width());
  }
}
BENCHMARK(BM_ResultGridHaunchResults)->Unit(benchmark::kMillisecond);

void BM_SpreadGridHaunchInput(benchmark::State& state) {
  const int rows = 1 + kMostCrosses + 1;  // 3002
  const int cols = 2 + kMostLines - 1;     // 321
  for (auto _ : state) {
    auto grid = std::make_unique<qxgui::SpreadGrid>();
    grid->resize(800, 600);
    grid->setMaxCols(cols);
    grid->setMaxRows(rows);
    grid->setCellType(1, qxgui::SpreadGrid::kAll, qxgui::CellType::StaticText);
    grid->setCellType(2, qxgui::SpreadGrid::kAll, qxgui::CellType::ComboList);
    grid->setBackColor(1, qxgui::SpreadGrid::kAll, QColor(192, 192, 192));
    for (int c = 3; c <= cols; ++c) {
      grid->setMaxLength(c, qxgui::SpreadGrid::kAll, 6);
      grid->setAlignment(c, qxgui::SpreadGrid::kAll, Qt::AlignLeft | Qt::AlignVCenter);
      grid->setColWidthChars(c, 6);
    }
    grid->setFrozenCols(2);
    const QPixmap shown = grid->view()->viewport()->grab();
    benchmark::DoNotOptimize(shown.width());
  }
}
BENCHMARK(BM_SpreadGridHaunchInput)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
