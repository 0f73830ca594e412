// The data tree against the real library on data sets of n lines and 10 n
// crosses, up to 300 lines and 3000 crosses: the whole build by kind and a
// refresh that finds nothing changed (the step every change of data runs).
// Both should grow no faster than linearly with the items.
#include "gui_bench_support.h"

#include <cstdio>

#include "foundation/settings.h"
#include "mainwindow/mdi_form1.h"
#include "tree/frm_treeview.h"

namespace {

// n lines, then two-point crosses across all of them.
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
  const QString path = guibench::Folder()->filePath(QStringLiteral("tree%1_%2.QXA").arg(lines).arg(crosses));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(text);
  return path;
}

// With room for 3000 crosses and the tree shown by kind.
std::unique_ptr<qxgui::MDIForm1> OpenTreeWindow(int lines) {
  qxgui::AppSettings settings;
  settings.setText(qxgui::kSectionLimit, QStringLiteral("maxcr"), QStringLiteral("3000"));
  settings.setText(qxgui::kSectionTreeview, QStringLiteral("Switch"), QStringLiteral("1"));
  settings.sync();
  return guibench::OpenWindow(WriteLinesAndCrosses(lines, 10 * lines), qxgui::RegisterTreeForms);
}

int LeafCount() {
  int leaves = 0;
  for (QTreeWidgetItemIterator it(qxgui::frm_Treeview::loaded()->TreeView1); *it; ++it)
    leaves += (*it)->childCount() == 0 ? 1 : 0;
  return leaves;
}

void BM_TreeBuildByKind(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = OpenTreeWindow(lines);
  if (!window || !qxgui::frm_Treeview::loaded()) return state.SkipWithError("the tree could not be opened");
  for (auto _ : state) qxgui::BuildTreeByKind();
  // Lines and crosses besides the fixed nodes.
  if (LeafCount() < 11 * lines) return state.SkipWithError("the tree did not hold every item");
  state.SetComplexityN(11 * lines);
  guibench::CloseWindow(std::move(window));
}
BENCHMARK(BM_TreeBuildByKind)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_TreeRefreshUnchanged(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = OpenTreeWindow(lines);
  if (!window || !qxgui::frm_Treeview::loaded()) return state.SkipWithError("the tree could not be opened");
  QTreeWidgetItem* first = qxgui::FindNode(QStringLiteral("CSET001"));
  for (auto _ : state) qxgui::RefreshTree();
  if (!first || qxgui::FindNode(QStringLiteral("CSET001")) != first)
    return state.SkipWithError("an unchanged folder was filled anew");
  state.SetComplexityN(11 * lines);
  guibench::CloseWindow(std::move(window));
}
BENCHMARK(BM_TreeRefreshUnchanged)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return guibench::RunBenchmarks(argc, argv); }
