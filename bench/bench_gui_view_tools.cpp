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

// n lines, then two-point crosses across all of them, spread over the
// first straight (50 m) of the first line, which is their base line.
QString WriteLinesAndCrosses(int lines, int crosses) {
  QByteArray text = guibench::DataFile(lines, 10.0);
  char card[96];
  for (int k = 1; k <= crosses; ++k) {
    const double x = 1.0 + 40.0 * k / crosses;
    std::snprintf(card, sizeof card, "CSET K%04d   21               L001\r\n", k);
    text += card;
    std::snprintf(card, sizeof card, "CSET1     %15.3f%15.3f%15.3f%15.3f\r\n", x, 0.0, x, 10.0 * lines + 10);
    text += card;
  }
  const QString path =
      guibench::Folder()->filePath(QStringLiteral("tools%1_%2.QXA").arg(lines).arg(crosses));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(text);
  return path;
}

// With room for 3000 crosses.
std::unique_ptr<qxgui::MDIForm1> OpenWindow(const QString& path) {
  qxgui::AppSettings settings;
  settings.setText(qxgui::kSectionLimit, QStringLiteral("maxcr"), QStringLiteral("3000"));
  settings.sync();
  return guibench::OpenWindow(path);
}

void BM_AttributeTableLoad(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = OpenWindow(WriteLinesAndCrosses(lines, 10 * lines));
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
