// The image view's refresh against the real library, undo recording off, on
// data sets of 10, 100 and 300 independent lines of 20 elements: a mode-1
// refresh (the plot file written, read back and drawn into the picture
// cache), which should grow no faster than linearly with the lines, and a
// mode-2 redraw after a pan that stays inside the cached area, which only
// moves the cache's window and places the names; its counter
// "share_of_refresh" is its time as a share of a mode-1 refresh.
//
// What the user waits for, at 30 and 300 lines, each step ending with the
// paint of the window: an edit (PUTLINITP of L001 with its first straight
// 60 m and 50 m long by turns, the mode-1 redraw and its undo snapshot),
// held to one frame (16 ms) at 300 lines; a pan inside the cache
// with the names placed, held to 8 ms, and a wheel step in and back out, to
// 12 ms at 300 lines. An edit that moves a line shows what an edit that
// changes the drawing costs.
//
// The steps that draw anew, each timed alone: wheel steps to new scales in
// a row, as a user zooms notch after notch (five in, five out, the step back
// to the scale just left not counted), the first pan and the first wheel
// step after an edit that moves a line, and a pan by three fifths of the
// view, beyond what was drawn around it; each held to 20 ms at 300 lines.
//
// The same wheel steps, and the first wheel step after an edit, each after
// a pause in which the view draws the next steps ahead (untimed): held to
// the 12 ms of a step back to a scale kept at 300 lines.
#include "gui_bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "foundation/call_layer.h"
#include "planview/crip.h"
#include "planview/display_items.h"
#include "planview/frm_main_w.h"
#include "planview/line_plot.h"
#include "planview/plan_view_state.h"
#include "planview/view_zoom.h"
#include "speed_target.h"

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

// The steps the user waits for: 30 lines beside 300, the target at 300.
constexpr int kTargetLines = 300;

// The window's paint of what the step changed.
void Paint() { QApplication::processEvents(); }

// The view at 1130 x 620 with the names of the lines shown.
std::unique_ptr<qxgui::MDIForm1> OpenNamedView(int lines) {
  auto window = OpenWindow(lines);
  if (!window) return nullptr;
  qxgui::frmMainW* view = qxgui::frmMainW::instance();
  if (!view) return nullptr;
  QWidget* frame = view->parentWidget() ? view->parentWidget() : view;
  frame->resize(frame->size() + QSize(1130, 620) - view->Picture1->size());
  Paint();
  qxgui::ViewItems().mLineName = 1;
  qxgui::draw_imageview(6, 0);
  Paint();
  return window;
}

void BM_EditToScreen(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = OpenNamedView(lines);
  if (!window) return state.SkipWithError("the data set could not be opened");
  // Each edit a change of its own: the two records by turns.
  LiniTpRecord records[2];
  if (!guibench::LineOfIteration(0, records[0]) || !guibench::LineOfIteration(1, records[1]))
    return state.SkipWithError("no line L001");
  window->UndoRedoFlg = -1;
  const bench::SpeedTarget target(16e-3, "ms", 1e3);
  int iteration = 0;
  for (auto _ : state) {
    const int32_t step = guibench::CurrentStep(*window);
    if (qxgui::qx().PUTLINITP("L001 ", reinterpret_cast<const char*>(&records[iteration++ % 2])) != 0) {
      state.SkipWithError("the line was not stored");
      break;
    }
    qxgui::draw_imageview(1, 0);
    Paint();
    if (guibench::CurrentStep(*window) != step + 1) {
      state.SkipWithError("the edit changed nothing: no undo step was taken");
      break;
    }
  }
  if (lines == kTargetLines) target.report(state);
  window->UndoRedoFlg = 0;
  state.SetComplexityN(lines);
  CloseWindow(std::move(window));
}
BENCHMARK(BM_EditToScreen)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// An edit that moves a line on the screen: L001 takes the elements of L002
// and back again, so that every step draws the line somewhere else.
void BM_EditMovingLineToScreen(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = OpenNamedView(lines);
  if (!window) return state.SkipWithError("the data set could not be opened");
  std::vector<char> own(11328, 0), other(11328, 0);
  if (qxgui::qx().GETLINITP("L001 ", own.data()) != 0 || qxgui::qx().GETLINITP("L002 ", other.data()) != 0)
    return state.SkipWithError("no lines L001 and L002");
  window->UndoRedoFlg = -1;
  bool moved = false;
  for (auto _ : state) {
    moved = !moved;
    if (qxgui::qx().PUTLINITP("L001 ", (moved ? other : own).data()) != 0) {
      state.SkipWithError("the line was not stored");
      break;
    }
    qxgui::draw_imageview(1, 0);
    Paint();
  }
  window->UndoRedoFlg = 0;
  state.SetComplexityN(lines);
  CloseWindow(std::move(window));
}
BENCHMARK(BM_EditMovingLineToScreen)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_PanStepPainted(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = OpenNamedView(lines);
  if (!window) return state.SkipWithError("the data set could not be opened");
  qxgui::PlanViewState& s = qxgui::PlanView();
  const double step = 0.125 * (s.OutRight - s.OutLeft) / s.ViewScale;
  double sign = 1;
  const auto rebuilds = qxgui::CacheStats().rebuilds;
  const bench::SpeedTarget target(8e-3, "ms", 1e3);
  for (auto _ : state) {
    s.ViewCentreX += sign * step * std::cos(s.FrameAngle);
    s.ViewCentreY += sign * step * std::sin(s.FrameAngle);
    sign = -sign;
    qxgui::draw_imageview(2, 0);
    Paint();
  }
  state.counters["rebuilds"] = double(qxgui::CacheStats().rebuilds - rebuilds);
  if (lines == kTargetLines) target.report(state);
  CloseWindow(std::move(window));
}
BENCHMARK(BM_PanStepPainted)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_WheelStepPainted(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = OpenNamedView(lines);
  if (!window) return state.SkipWithError("the data set could not be opened");
  int delta = 120;
  const auto rebuilds = qxgui::CacheStats().rebuilds;
  const bench::SpeedTarget target(12e-3, "ms", 1e3);
  for (auto _ : state) {
    qxgui::WheelZoomStep(delta);
    delta = -delta;
    Paint();
  }
  state.counters["rebuilds"] = double(qxgui::CacheStats().rebuilds - rebuilds);
  if (lines == kTargetLines) target.report(state);
  CloseWindow(std::move(window));
}
BENCHMARK(BM_WheelStepPainted)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

// The steps below are timed one by one (manual time), what readies each
// untimed: each up to the end of its paint, as the program's measuring mode
// times it (what the view does once the paint is over, untimed).
double Timed(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  if (qxgui::frmMainW* view = qxgui::frmMainW::instance())
    QCoreApplication::sendPostedEvents(view->window(), QEvent::UpdateRequest);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Paint();
  return seconds;
}

// Ends a benchmark of timed steps: the target at 300 lines, the cache's rebuilds.
void ReportSteps(benchmark::State& state, double seconds, int64_t rebuildsBefore, double target) {
  state.counters["rebuilds"] = double(qxgui::CacheStats().rebuilds - rebuildsBefore);
  if (state.range(0) == kTargetLines) bench::SpeedTarget(target, "ms", 1e3).reportSeconds(state, seconds);
}

constexpr double kNewDrawingTarget = 20e-3;

constexpr double kDrawnAheadTarget = 12e-3;

// The user pauses: the view is left alone until it has drawn ahead.
void Pause() {
  QElapsedTimer pause;
  pause.start();
  while (pause.elapsed() < 60 || qxgui::StepsAheadPending()) {
    Paint();
    QThread::msleep(2);
  }
  Paint();
}

// Five steps in, five out, the step back to the scale just left not
// counted; with a pause before each step or none.
void WheelStepsToNewScales(benchmark::State& state, bool paused, double target) {
  auto window = OpenNamedView(static_cast<int>(state.range(0)));
  if (!window) return state.SkipWithError("the data set could not be opened");
  constexpr int kRun = 5;
  int delta = 120, inRun = 0;
  double seconds = 0;
  const auto rebuilds = qxgui::CacheStats().rebuilds;
  for (auto _ : state) {
    if (inRun == kRun) {
      // Turned back: the first step shows the scale just left again.
      delta = -delta;
      qxgui::WheelZoomStep(delta);
      Paint();
      inRun = 1;
    }
    if (paused) Pause();
    const double step = Timed([&] { qxgui::WheelZoomStep(delta); });
    ++inRun;
    state.SetIterationTime(step);
    seconds += step;
  }
  ReportSteps(state, seconds, rebuilds, target);
  CloseWindow(std::move(window));
}

void BM_WheelStepsToNewScales(benchmark::State& state) { WheelStepsToNewScales(state, false, kNewDrawingTarget); }
BENCHMARK(BM_WheelStepsToNewScales)->Arg(30)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WheelStepsToNewScalesAfterPauses(benchmark::State& state) {
  WheelStepsToNewScales(state, true, kDrawnAheadTarget);
}
BENCHMARK(BM_WheelStepsToNewScalesAfterPauses)->Arg(30)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first step after an edit that moves a line (L001 takes the elements
// of L002 and back again), the edit and its paint untimed.
void FirstStepAfterEdit(benchmark::State& state, const std::function<void(int iteration)>& step, bool paused = false,
                        double target = kNewDrawingTarget) {
  auto window = OpenNamedView(static_cast<int>(state.range(0)));
  if (!window) return state.SkipWithError("the data set could not be opened");
  std::vector<char> own(11328, 0), other(11328, 0);
  if (qxgui::qx().GETLINITP("L001 ", own.data()) != 0 || qxgui::qx().GETLINITP("L002 ", other.data()) != 0)
    return state.SkipWithError("no lines L001 and L002");
  int iteration = 0;
  double seconds = 0;
  const auto rebuilds = qxgui::CacheStats().rebuilds;
  for (auto _ : state) {
    if (qxgui::qx().PUTLINITP("L001 ", (iteration % 2 ? own : other).data()) != 0) {
      state.SkipWithError("the line was not stored");
      break;
    }
    qxgui::draw_imageview(1, 0);
    Paint();
    if (paused) Pause();
    const double time = Timed([&] { step(iteration); });
    ++iteration;
    state.SetIterationTime(time);
    seconds += time;
  }
  ReportSteps(state, seconds, rebuilds, target);
  CloseWindow(std::move(window));
}

// Moves the view by a share of the picture's width along the frame's x axis.
void PanBy(double share) {
  qxgui::PlanViewState& s = qxgui::PlanView();
  const double step = share * (s.OutRight - s.OutLeft) / s.ViewScale;
  s.ViewCentreX += step * std::cos(s.FrameAngle);
  s.ViewCentreY += step * std::sin(s.FrameAngle);
  qxgui::draw_imageview(4, 0);
}

void BM_FirstPanAfterEdit(benchmark::State& state) {
  FirstStepAfterEdit(state, [](int iteration) { PanBy(iteration % 2 ? -0.125 : 0.125); });
}
BENCHMARK(BM_FirstPanAfterEdit)->Arg(30)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstWheelStepAfterEdit(benchmark::State& state) {
  FirstStepAfterEdit(state, [](int iteration) { qxgui::WheelZoomStep(iteration % 2 ? -120 : 120); });
}
BENCHMARK(BM_FirstWheelStepAfterEdit)->Arg(30)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstWheelStepAfterEditAndPause(benchmark::State& state) {
  FirstStepAfterEdit(
      state, [](int iteration) { qxgui::WheelZoomStep(iteration % 2 ? -120 : 120); }, true, kDrawnAheadTarget);
}
BENCHMARK(BM_FirstWheelStepAfterEditAndPause)->Arg(30)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PanIntoUndrawnPart(benchmark::State& state) {
  auto window = OpenNamedView(static_cast<int>(state.range(0)));
  if (!window) return state.SkipWithError("the data set could not be opened");
  // Zoomed in, so that the view's moves show other lines.
  qxgui::WheelZoomStep(120);
  qxgui::WheelZoomStep(120);
  Paint();
  double sign = 1, seconds = 0;
  const auto rebuilds = qxgui::CacheStats().rebuilds;
  for (auto _ : state) {
    const double time = Timed([&] { PanBy(sign * 0.6); });
    sign = -sign;
    state.SetIterationTime(time);
    seconds += time;
  }
  ReportSteps(state, seconds, rebuilds, kNewDrawingTarget);
  CloseWindow(std::move(window));
}
BENCHMARK(BM_PanIntoUndrawnPart)->Arg(30)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return guibench::RunBenchmarks(argc, argv); }
