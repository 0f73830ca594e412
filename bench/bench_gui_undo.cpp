// Undo snapshots of the main window against the real library: a snapshot
// (Put_UndoRedo) and an undo (Ex_Undo) on data sets of 10 to 300
// independent lines of 20 elements. Both write or read the whole data set,
// so their time grows with it, and no faster than linearly. An undo at 300
// lines is held to 50 ms. Each snapshot follows a change (untimed: L001's
// first straight 60 m and 50 m long by turns), as a snapshot of the data
// set its step has already is none, and each undo takes that change back.
//
// Where an edit's time goes, stage by stage, on the same data sets with
// every form registered (the display benchmark times the whole of it, to
// its last paint): the store with the library's recalculation
// (BM_EditStore), the redraw of the plan with its plot file and the data
// tree's refresh (BM_EditPlanRedraw), the tree's refresh alone
// (BM_EditTreeRefresh), the plan's repaint (BM_EditPlanRepaint) and the
// undo snapshot (BM_PutUndoRedo).
#include <QCoreApplication>
#include <QEvent>

#include <chrono>

#include "all_forms.h"
#include "gui_bench_support.h"
#include "planview/crip.h"
#include "planview/frm_main_w.h"
#include "speed_target.h"

namespace {

using guibench::CloseWindow;

constexpr int kTargetLines = 300;

// A main window with the data set of n lines open.
std::unique_ptr<qxgui::MDIForm1> OpenWindow(int lines) {
  const QString path = guibench::WriteDataFile(lines, 1000.0);
  if (path.isEmpty()) return nullptr;
  auto window = std::make_unique<qxgui::MDIForm1>();
  if (!window->Load()) return nullptr;
  window->DataFileOpen(path);
  return window;
}

// L001 changed as the iteration asks (its first straight's length); false
// when the library refused it.
bool ChangeLine(int iteration) {
  LiniTpRecord record;
  if (!guibench::LineOfIteration(iteration, record)) return false;
  return qxgui::qx().PUTLINITP("L001 ", reinterpret_cast<const char*>(&record)) == 0;
}

void BM_PutUndoRedo(benchmark::State& state) {
  auto window = OpenWindow(static_cast<int>(state.range(0)));
  if (!window) return state.SkipWithError("the data set could not be opened");
  int iteration = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int32_t step = guibench::CurrentStep(*window);
    const bool changed = ChangeLine(iteration++);
    state.ResumeTiming();
    window->Put_UndoRedo();
    if (!changed || guibench::CurrentStep(*window) != step + 1) {
      state.SkipWithError("the change took no undo step");
      break;
    }
  }
  state.SetComplexityN(state.range(0));
  CloseWindow(std::move(window));
}
BENCHMARK(BM_PutUndoRedo)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ExUndo(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = OpenWindow(lines);
  if (!window) return state.SkipWithError("the data set could not be opened");
  const bench::SpeedTarget target(50e-3, "ms", 1e3);
  std::chrono::duration<double> undoing{0};
  int iteration = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Two changes, each with its snapshot, the first the one to go back to:
    // a snapshot taken long before is given up to the ring at last, and the
    // undo back to it with it.
    const bool changed = ChangeLine(iteration) && (window->Put_UndoRedo(), ChangeLine(iteration + 1));
    ++iteration;
    if (!changed) {
      state.SkipWithError("the line was not stored");
      break;
    }
    window->Put_UndoRedo();
    const int32_t step = guibench::CurrentStep(*window);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    window->Ex_Undo();
    undoing += std::chrono::steady_clock::now() - start;
    if (guibench::CurrentStep(*window) != step - 1) {
      state.SkipWithError("the undo took no step back");
      break;
    }
  }
  if (lines == kTargetLines) target.reportSeconds(state, undoing.count());
  state.SetComplexityN(lines);
  CloseWindow(std::move(window));
}
BENCHMARK(BM_ExUndo)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The main window with every form registered and the data set of n lines
// drawn, undo recording off: each stage is timed alone.
std::unique_ptr<qxgui::MDIForm1> OpenDrawnWindow(int lines) {
  auto window = guibench::OpenWindow(guibench::WriteDataFile(lines, 100.0),
                                     [](qxgui::MDIForm1& w) { qxgui::RegisterAllForms(w); });
  if (window) QCoreApplication::processEvents();
  return window;
}

// Runs `stage` timed after `prepare` (untimed) at each iteration.
template <class Prepare, class Stage>
void TimeStage(benchmark::State& state, Prepare prepare, Stage stage) {
  auto window = OpenDrawnWindow(static_cast<int>(state.range(0)));
  if (!window) return state.SkipWithError("the data set could not be opened");
  int iteration = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool ready = prepare(*window, iteration++);
    state.ResumeTiming();
    if (!ready) {
      state.SkipWithError("the stage could not be prepared");
      break;
    }
    stage(*window);
  }
  CloseWindow(std::move(window));
}

void BM_EditStore(benchmark::State& state) {
  auto window = OpenDrawnWindow(static_cast<int>(state.range(0)));
  if (!window) return state.SkipWithError("the data set could not be opened");
  int iteration = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LiniTpRecord record;
    const bool read = guibench::LineOfIteration(iteration++, record);
    state.ResumeTiming();
    if (!read || qxgui::qx().PUTLINITP("L001 ", reinterpret_cast<const char*>(&record)) != 0) {
      state.SkipWithError("the line was not stored");
      break;
    }
  }
  CloseWindow(std::move(window));
}
BENCHMARK(BM_EditStore)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_EditPlanRedraw(benchmark::State& state) {
  TimeStage(state, [](qxgui::MDIForm1&, int iteration) { return ChangeLine(iteration); },
            [](qxgui::MDIForm1&) { qxgui::draw_imageview(1, 0); });
}
BENCHMARK(BM_EditPlanRedraw)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_EditTreeRefresh(benchmark::State& state) {
  TimeStage(state, [](qxgui::MDIForm1& window, int iteration) { return bool(window.RefreshTree) && ChangeLine(iteration); },
            [](qxgui::MDIForm1& window) { window.RefreshTree(); });
}
BENCHMARK(BM_EditTreeRefresh)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

// The plan drawn anew after a change, then painted: what the redraw marked.
void BM_EditPlanRepaint(benchmark::State& state) {
  TimeStage(state,
            [](qxgui::MDIForm1&, int iteration) {
              if (!ChangeLine(iteration)) return false;
              qxgui::draw_imageview(1, 0);
              return qxgui::frmMainW::instance() != nullptr;
            },
            [](qxgui::MDIForm1& window) {
              QCoreApplication::sendPostedEvents(window.window(), QEvent::UpdateRequest);
              qxgui::frmMainW::instance()->Picture1->repaint();
            });
}
BENCHMARK(BM_EditPlanRepaint)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return guibench::RunBenchmarks(argc, argv); }
