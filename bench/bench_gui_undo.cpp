// Undo snapshots of the main window against the real library: a snapshot
// (Put_UndoRedo) and an undo (Ex_Undo) on data sets of 10 to 300
// independent lines of 20 elements. Both write or read the whole data set,
// so their time grows with it, and no faster than linearly. An undo at 300
// lines is held to 50 ms. Each snapshot follows a change (untimed: L001's
// first straight 60 m and 50 m long by turns), as a snapshot of the data
// set its step has already is none, and each undo takes that change back.
#include <chrono>

#include "gui_bench_support.h"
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

}  // namespace

int main(int argc, char** argv) { return guibench::RunBenchmarks(argc, argv); }
