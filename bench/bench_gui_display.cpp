// What the user waits for on a real display: the program on the X platform
// (xcb) under a window manager, driven through the X server by xdotool as a
// user's mouse would, each figure measured inside the program from the
// input's arrival to the end of the last paint it causes (the program's
// measuring mode, PaintTiming), with the paints it takes.
//
//   an edit stored through its form (確定 of 独立ﾗｲﾝ on L001)   ≤ 50 ms
//   a pan, a drag of the middle button, from its release         ≤ 25 ms
//   a wheel step                                                 ≤ 25 ms
//   全図表示 from the toolbar                                     ≤ 50 ms
// held at 300 lines, run beside 30. Undo recording is on, as for a user.
//
// Run on a display with a window manager, for instance
//   xvfb-run -a -s "-screen 0 1280x900x24" bash -c 'openbox & sleep 1; build-bench/bin/bench_gui_display'
// Without a display or xdotool it says so and runs nothing.
#include "gui_bench_support.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QWindow>

#include <cstdio>

#include "all_forms.h"
#include "foundation/paint_timing.h"
#include "mainwindow/view_commands.h"
#include "planinput/frm_dokuritu.h"
#include "planview/display_items.h"
#include "planview/crip.h"
#include "planview/frm_main_w.h"
#include "speed_target.h"

namespace {

constexpr int kTargetLines = 300;
constexpr int kActionTimeoutMs = 5000;

qxgui::PaintTiming& Timing() {
  static auto* timing = [] {
    // No blinking text cursor paints in the middle of an action.
    QApplication::setCursorFlashTime(0);
    return new qxgui::PaintTiming(250, QCoreApplication::instance());
  }();
  return *timing;
}

void WaitExposed(QWidget* widget) {
  for (int k = 0; k < 200 && !(widget->windowHandle() && widget->windowHandle()->isExposed()); ++k)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  // What the showing painted settles before anything is measured.
  qxgui::PaintTiming::Action settled;
  while (Timing().waitForAction(300, settled)) {
  }
}

// Runs xdotool with the commands and waits for the action of the input
// named (the others it causes on the way, pointer moves, are passed over).
bool Act(const QStringList& commands, const QString& input, qxgui::PaintTiming::Action& action) {
  Timing().finish();
  if (!QProcess::startDetached(QStringLiteral("xdotool"), commands)) return false;
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kActionTimeoutMs) {
    if (!Timing().waitForAction(kActionTimeoutMs, action)) return false;
    if (action.input == input) return true;
  }
  return false;
}

QStringList At(const QWidget* widget) {
  const QPoint at = widget->mapToGlobal(widget->rect().center());
  return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}

// The main window on the screen with the data set of n lines, the names of
// the lines shown, undo recording on.
std::unique_ptr<qxgui::MDIForm1> OpenShownWindow(int lines) {
  auto window = guibench::OpenWindow(guibench::WriteDataFile(lines, 100.0),
                                     [](qxgui::MDIForm1& w) { qxgui::RegisterAllForms(w); });
  if (!window) return nullptr;
  window->move(0, 0);
  WaitExposed(window.get());
  qxgui::ViewItems().mLineName = 1;
  qxgui::draw_imageview(6, 0);
  window->UndoRedoFlg = -1;
  if (qxgui::frmMainW* view = qxgui::frmMainW::instance()) view->Picture1->setFocus();
  WaitExposed(window.get());
  return window;
}

// The figures of a run: its actions' times, what the label says of the
// target at 300 lines, the paints an action took on average and the
// widgets the last one painted (on the standard error).
struct Figures {
  double seconds = 0;
  double paints = 0;
  int actions = 0;
  qxgui::PaintTiming::Action last;
  void add(benchmark::State& state, const qxgui::PaintTiming::Action& action) {
    state.SetIterationTime(action.toLastPaintMs / 1e3);
    seconds += action.toLastPaintMs / 1e3;
    paints += action.paints;
    ++actions;
    last = action;
  }
  void report(benchmark::State& state, double target, int lines) const {
    if (actions == 0) return;
    state.counters["paints"] = paints / actions;
    if (lines == kTargetLines) bench::SpeedTarget(target, "ms", 1e3).reportSeconds(state, seconds);
    std::fprintf(stderr, "  %d lines, last: %s\n", lines, qPrintable(last.text()));
  }
};

void BM_DisplayEditThroughForm(benchmark::State& state) {
  const int lines = int(state.range(0));
  auto window = OpenShownWindow(lines);
  if (!window) return state.SkipWithError("the data set could not be opened");
  Figures figures;
  for (auto _ : state) {
    window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
    auto* form = window->findChild<qxgui::frmDokuritu*>();
    if (!form) {
      state.SkipWithError("the line form did not open");
      break;
    }
    form->txtLineName->setText(QStringLiteral("L001"));
    form->Data_Disp(0);
    form->activateWindow();
    WaitExposed(form);
    qxgui::PaintTiming::Action action;
    if (!Act(At(form->Command2[1]) + QStringList{QStringLiteral("click"), QStringLiteral("1")},
             QStringLiteral("release left"), action)) {
      state.SkipWithError("the click on 確定 was not seen to paint");
      break;
    }
    figures.add(state, action);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  figures.report(state, 50e-3, lines);
  guibench::CloseWindow(std::move(window));
}
BENCHMARK(BM_DisplayEditThroughForm)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DisplayPan(benchmark::State& state) {
  const int lines = int(state.range(0));
  auto window = OpenShownWindow(lines);
  if (!window) return state.SkipWithError("the data set could not be opened");
  QWidget* view = qxgui::frmMainW::instance()->Picture1;
  Figures figures;
  int sign = 1;
  for (auto _ : state) {
    const QPoint at = view->mapToGlobal(view->rect().center());
    const QString y = QString::number(at.y());
    const auto x = [&](int dx) { return QString::number(at.x() + sign * dx); };
    qxgui::PaintTiming::Action action;
    if (!Act({"mousemove", x(0), y, "mousedown", "2", "mousemove", x(40), y, "mousemove", x(80), y, "sleep", "0.1",
              "mouseup", "2"},
             QStringLiteral("release middle"), action)) {
      state.SkipWithError("the drag was not seen to paint");
      break;
    }
    figures.add(state, action);
    sign = -sign;
  }
  figures.report(state, 25e-3, lines);
  guibench::CloseWindow(std::move(window));
}
BENCHMARK(BM_DisplayPan)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DisplayWheelStep(benchmark::State& state) {
  const int lines = int(state.range(0));
  auto window = OpenShownWindow(lines);
  if (!window) return state.SkipWithError("the data set could not be opened");
  QWidget* view = qxgui::frmMainW::instance()->Picture1;
  Figures figures;
  bool in = true;
  for (auto _ : state) {
    qxgui::PaintTiming::Action action;
    if (!Act(At(view) + QStringList{QStringLiteral("click"), in ? QStringLiteral("4") : QStringLiteral("5")},
             QStringLiteral("wheel"), action)) {
      state.SkipWithError("the wheel step was not seen to paint");
      break;
    }
    figures.add(state, action);
    in = !in;
  }
  figures.report(state, 25e-3, lines);
  guibench::CloseWindow(std::move(window));
}
BENCHMARK(BM_DisplayWheelStep)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DisplayWholeView(benchmark::State& state) {
  const int lines = int(state.range(0));
  auto window = OpenShownWindow(lines);
  if (!window) return state.SkipWithError("the data set could not be opened");
  QWidget* view = qxgui::frmMainW::instance()->Picture1;
  QToolBar* bar = qxgui::Toolbar1(*window);
  QAction* whole = qxgui::ToolbarButton(*window, QStringLiteral("imageallview"));
  QWidget* button = bar && whole ? bar->widgetForAction(whole) : nullptr;
  if (!button) return state.SkipWithError("no 全図表示 button");
  Figures figures;
  for (auto _ : state) {
    // The view zoomed in first, so that the whole view has something to do.
    qxgui::PaintTiming::Action action;
    if (!Act(At(view) + QStringList{QStringLiteral("click"), QStringLiteral("4")}, QStringLiteral("wheel"), action) ||
        !Act(At(button) + QStringList{QStringLiteral("click"), QStringLiteral("1")}, QStringLiteral("release left"),
             action)) {
      state.SkipWithError("全図表示 was not seen to paint");
      break;
    }
    figures.add(state, action);
  }
  figures.report(state, 50e-3, lines);
  guibench::CloseWindow(std::move(window));
}
BENCHMARK(BM_DisplayWholeView)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "bench_gui_display: no X display, skipped\n");
    return 0;
  }
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
    std::fprintf(stderr, "bench_gui_display: xdotool is not installed, skipped\n");
    return 0;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  return guibench::RunBenchmarks(argc, argv);
}
