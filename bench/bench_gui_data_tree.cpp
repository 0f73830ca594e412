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

// With room for 3000 crosses and the tree shown by kind.
std::unique_ptr<qxgui::MDIForm1> OpenTreeWindow(int lines) {
  qxgui::AppSettings settings;
  settings.setText(qxgui::kSectionLimit, QStringLiteral("maxcr"), QStringLiteral("3000"));
  settings.setText(qxgui::kSectionTreeview, QStringLiteral("Switch"), QStringLiteral("1"));
  settings.sync();
  return guibench::OpenWindow(guibench::WriteLinesAndCrosses(lines, 10 * lines), qxgui::RegisterTreeForms);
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
