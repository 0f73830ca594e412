// The image view's refresh against the real library, undo recording off, on
// data sets of 10, 100 and 300 independent lines of 20 elements: a mode-1
// refresh (the plot file written, read back and drawn into the picture
// cache), which should grow no faster than linearly with the lines, and a
// mode-2 redraw after a pan that stays inside the cached area, which only
// moves the cache's window and places the names; its counter
// "share_of_refresh" is its time as a share of a mode-1 refresh.
#include "gui_bench_support.h"

#include <chrono>
#include <cmath>

#include "planview/crip.h"
#include "planview/plan_view_state.h"

namespace {

using guibench::CloseWindow;

// A main window with the data set of n lines open and drawn, undo recording off.
std::unique_ptr<qxgui::MDIForm1> OpenWindow(int lines) {
  return guibench::OpenWindow(guibench::WriteDataFile(lines, 100.0));
}

double RefreshSeconds() {
  constexpr int kRuns = 3;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) qxgui::draw_imageview(1, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

void BM_RefreshMode1(benchmark::State& state) {
  auto window = OpenWindow(static_cast<int>(state.range(0)));
  if (!window) return state.SkipWithError("the data set could not be opened");
  for (auto _ : state) qxgui::draw_imageview(1, 0);
  state.SetComplexityN(state.range(0));
  CloseWindow(std::move(window));
}
BENCHMARK(BM_RefreshMode1)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_PanInsideCache(benchmark::State& state) {
  auto window = OpenWindow(static_cast<int>(state.range(0)));
  if (!window) return state.SkipWithError("the data set could not be opened");
  const double refresh = RefreshSeconds();
  qxgui::PlanViewState& s = qxgui::PlanView();
  // An eighth of the picture's width, to and fro along the frame's x axis.
  const double step = 0.125 * (s.OutRight - s.OutLeft) / s.ViewScale;
  double sign = 1, spent = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    s.ViewCentreX += sign * step * std::cos(s.FrameAngle);
    s.ViewCentreY += sign * step * std::sin(s.FrameAngle);
    sign = -sign;
    const auto start = std::chrono::steady_clock::now();
    qxgui::draw_imageview(2, 0);
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  if (runs > 0 && refresh > 0) state.counters["share_of_refresh"] = spent / double(runs) / refresh;
  CloseWindow(std::move(window));
}
BENCHMARK(BM_PanInsideCache)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return guibench::RunBenchmarks(argc, argv); }
