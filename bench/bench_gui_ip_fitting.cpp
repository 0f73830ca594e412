// OK's re-read of the IP fitting table: every column holding data read again
// from the grid with the kind rules of its column, on 50 to 200 full columns
// (the element limit at its largest, 200). The inner columns run through a
// compound curve given by its angle, two continuations and a symmetric
// curve, so that every read also walks the continued-compound pass. The time
// should grow no faster than the square of the columns.
#include "gui_bench_support.h"

#include <QLineEdit>

#include "foundation/spread_grid.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_ip_suri.h"

namespace {

using qxgui::frmIPSuri;

constexpr int kMostColumns = 200;

// The table of n columns typed into the grid of a new IP fitting form.
void FillTable(frmIPSuri* form, int n) {
  qxgui::SpreadGrid* grid = form->vaspread1;
  const char* const kinds[] = {"複合緩和曲線(IA入力)", "継続複合緩和曲線", "継続複合緩和曲線", "対称緩和曲線"};
  for (int m = 1; m <= n; ++m) {
    grid->setText(m, frmIPSuri::kName, QStringLiteral("P%1").arg(m));
    grid->setText(m, frmIPSuri::kX, QString::number(100.0 * m));
    grid->setText(m, frmIPSuri::kY, QString::number(m % 2 ? 0.0 : 30.0));
    if (m == 1 || m == n) continue;
    grid->setText(m, frmIPSuri::kCurve, QString::fromUtf8(kinds[(m - 2) % 4]));
    grid->setText(m, frmIPSuri::kAngle, QStringLiteral("010 - 00 - 00.00"));
    grid->setText(m, frmIPSuri::kParam1, QStringLiteral("60"));
    grid->setText(m, frmIPSuri::kRadius, QStringLiteral("300"));
    grid->setText(m, frmIPSuri::kParam2, QStringLiteral("60"));
  }
  for (int m = 1; m <= n; ++m) form->ReadGridColumn(m);
}

void BM_IpTableReRead(benchmark::State& state) {
  auto window = std::make_unique<qxgui::MDIForm1>();
  if (!window->Load()) return state.SkipWithError("the library could not be started");
  auto* line = new qxgui::frmDokuritu(window.get());
  line->txtLineName->setText(QStringLiteral("BENCH"));
  auto* form = new frmIPSuri(line);
  form->setParentForm(line);
  form->setLineName(QStringLiteral("BENCH"));
  if (form->vaspread1->maxCols() < kMostColumns) return state.SkipWithError("the element limit is below 200");
  const int n = static_cast<int>(state.range(0));
  FillTable(form, n);
  for (auto _ : state) {
    for (int m = 1; m <= n; ++m) form->ReadGridColumn(m);
  }
  state.SetComplexityN(n);
  delete line;
  guibench::CloseWindow(std::move(window));
}
BENCHMARK(BM_IpTableReRead)
    ->Arg(50)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

}  // namespace

int main(int argc, char** argv) { return guibench::RunBenchmarks(argc, argv, kMostColumns); }
