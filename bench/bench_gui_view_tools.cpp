// The plan view tools against the real library: the attribute table's load
// (both grids sorted and filled) for data sets of n lines and 10 n crosses
// up to 300 lines and 3000 crosses, and the sky view's repaint of its
// reduced drawing for 10, 100 and 300 lines of 20 elements. Both should
// grow no faster than linearly with the items.
#include "gui_bench_support.h"

#include <cstdio>

#include "foundation/settings.h"
#include "mainwindow/mdi_form1.h"
#include "viewtools/frm_line_information.h"
#include "viewtools/frm_skyview.h"

namespace {

using guibench::CloseWindow;

// With room for 3000 crosses.
std::unique_ptr<qxgui::MDIForm1> OpenWindow(const QString& path) {
  qxgui::AppSettings settings;
  settings.setText(qxgui::kSectionLimit, QStringLiteral("maxcr"), QStringLiteral("3000"));
  settings.sync();
  return guibench::OpenWindow(path);
}

void BM_AttributeTableLoad(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = OpenWindow(guibench::WriteLinesAndCrosses(lines, 10 * lines));
  if (!window) return state.SkipWithError("the data set could not be opened");
  size_t crosses = 0;
  for (auto _ : state) {
    auto* table = new qxgui::frmLineInformation(window.get());
    crosses = table->CrossItems.size();
    benchmark::DoNotOptimize(crosses);
    delete table;
  }
  if (crosses != size_t(10 * lines)) return state.SkipWithError("the table did not hold every cross");
  state.SetComplexityN(11 * lines);
  CloseWindow(std::move(window));
}
BENCHMARK(BM_AttributeTableLoad)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SkyViewRepaint(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = OpenWindow(guibench::WriteDataFile(lines, 100.0));
  if (!window) return state.SkipWithError("the data set could not be opened");
  qxgui::mnu_skyview_Click(*window);
  qxgui::frm_skyview* sky = qxgui::frm_skyview::loaded();
  if (!sky) return state.SkipWithError("the sky view did not open");
  for (auto _ : state) sky->calc_skyarea(0);
  state.SetComplexityN(lines);
  CloseWindow(std::move(window));
}
BENCHMARK(BM_SkyViewRepaint)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return guibench::RunBenchmarks(argc, argv); }
