// What the user waits for on a real display: the program on the X platform
// (xcb) under a window manager, driven through the X server by xdotool as a
// user's mouse would, each figure measured inside the program from the
// input's arrival to the end of the last paint it causes (the program's
// measuring mode, PaintTiming), with the paints it takes.
//
//   an edit stored through its form (独立ﾗｲﾝ on L001: the length
//   of its first straight typed, 60 m and 50 m by turns, 確定)    ≤ 50 ms
//   a pan, a drag with the hand tool (手), from its release        ≤ 25 ms
//   a wheel step (in and out by turns)                           ≤ 25 ms
//   全図表示 from the toolbar                                     ≤ 50 ms
//   wheel steps to new scales in a row (five in, five out)       ≤ 25 ms
//   the first pan and the first wheel step after an edit         ≤ 25 ms
//   a pan by three fifths of the view, into a part not drawn     ≤ 25 ms
// held at 300 lines, run beside 30, every action within its target, the
// first after the data set was opened too. Undo recording is on, as for a
// user, and the program is set up as at its start (its working memory, the
// Japanese font of its windows).
// The tool is spawned beside the program, not forked from it, so that the
// program pays nothing for the tool after the input arrives.
// Counters: the paints an action takes and when the first of them ended,
// the first action's time and the slowest's. Where the time of an edit goes,
// stage by stage, bench_gui_undo says.
//
// Run on a display with a window manager, for instance
//   xvfb-run -a -s "-screen 0 1280x900x24" bash -c 'openbox & sleep 1; build-bench/bin/bench_gui_display'
// The program runs with a session bus, as on a desktop: without one it runs
// itself again under dbus-run-session. (With no bus at all the accessibility
// bridge asks for one to be started and so forks the program at its start,
// and every page the program writes afterwards costs it a fault once, most
// of them in its first edit.) Without a display or xdotool it says so and
// runs nothing.
#include "gui_bench_support.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "all_forms.h"
#include "foundation/paint_timing.h"
#include "foundation/spread_grid.h"
#include "mainwindow/view_commands.h"
#include "planinput/frm_dokuritu.h"
#include "planview/display_items.h"
#include "planview/crip.h"
#include "planview/frm_main_w.h"
#include "planview/view_mouse.h"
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
  QElapsedTimer waited;
  waited.start();
  while (!(widget->windowHandle() && widget->windowHandle()->isExposed()) && waited.elapsed() < kActionTimeoutMs) {
    QTimer::singleShot(20, [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // What the showing painted settles before anything is measured.
  qxgui::PaintTiming::Action settled;
  while (Timing().waitForAction(300, settled)) {
  }
}

// Starts xdotool with the commands; its process id, or -1. The tool is
// spawned, not forked: a fork marks every page of this process to be copied
// on its next write, and the program would pay a fault at the first write of
// each page after the input, which no user's program, never forked by its
// mouse, pays.
pid_t StartTool(const QStringList& commands) {
  std::vector<QByteArray> words{QByteArrayLiteral("xdotool")};
  for (const QString& c : commands) words.push_back(c.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Runs xdotool with the commands and waits for the action of the input
// named (the others it causes on the way, pointer moves, are passed over).
bool Act(const QStringList& commands, const QString& input, qxgui::PaintTiming::Action& action) {
  Timing().finish();
  const pid_t tool = StartTool(commands);
  if (tool < 0) return false;
  bool seen = false;
  QElapsedTimer waited;
  waited.start();
  while (!seen && waited.elapsed() < kActionTimeoutMs) {
    if (!Timing().waitForAction(kActionTimeoutMs, action)) break;
    seen = action.input == input;
  }
  // The tool has sent its input by now and ends.
  waitpid(tool, nullptr, 0);
  return seen;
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

// Runs the steps of a benchmark on the window of its lines: each step
// (with its iteration's number) drives one action and gives it back, false
// with the reason when it fails. The iteration's time is the action's time
// to its last paint; the label says what that is against the target at 300
// lines; the counters give the paints an action took and when the first of
// them ended; the last action's widgets go to the standard error.
using Step = std::function<bool(qxgui::MDIForm1& window, int iteration, qxgui::PaintTiming::Action& action,
                                const char*& failure)>;
void Measure(benchmark::State& state, double target, const Step& step) {
  const int lines = int(state.range(0));
  auto window = OpenShownWindow(lines);
  if (!window) return state.SkipWithError("the data set could not be opened");
  double seconds = 0, firstSeconds = 0, paints = 0, firstActionMs = 0, slowestMs = 0;
  int actions = 0;
  qxgui::PaintTiming::Action action;
  for (auto _ : state) {
    const char* failure = "";
    if (!step(*window, actions, action, failure)) {
      state.SkipWithError(failure);
      break;
    }
    state.SetIterationTime(action.toLastPaintMs / 1e3);
    seconds += action.toLastPaintMs / 1e3;
    firstSeconds += action.toFirstPaintMs / 1e3;
    paints += action.paints;
    if (actions == 0) firstActionMs = action.toLastPaintMs;
    slowestMs = std::max(slowestMs, action.toLastPaintMs);
    ++actions;
  }
  if (actions > 0) {
    state.counters["paints"] = paints / actions;
    state.counters["first_paint_ms"] = firstSeconds / actions * 1e3;
    state.counters["first_action_ms"] = firstActionMs;
    state.counters["slowest_ms"] = slowestMs;
    if (lines == kTargetLines) {
      bench::SpeedTarget(target, "ms", 1e3).reportSeconds(state, seconds);
      // Each action is held to the target, not only their mean.
      if (slowestMs > target * 1e3) {
        char label[128];
        std::snprintf(label, sizeof label, "misses the %g ms target: the slowest action %.3g ms (the first %.3g ms)",
                      target * 1e3, slowestMs, firstActionMs);
        state.SetLabel(label);
      }
    }
    std::fprintf(stderr, "  %d lines, last: %s\n", lines, qPrintable(action.text()));
  }
  guibench::CloseWindow(std::move(window));
}

// xdotool's commands: a click of the button at the middle of the widget.
QStringList ClickOn(const QWidget* widget, int button) {
  return At(widget) + QStringList{QStringLiteral("click"), QString::number(button)};
}

// An edit of L001 stored through its form: 独立ﾗｲﾝ opened from the menu,
// the length of the first straight typed (60 m and 50 m by turns, so that
// every 確定 stores a change), 確定 clicked; the edit is one undo step.
bool EditThroughForm(qxgui::MDIForm1& window, int iteration, qxgui::PaintTiming::Action& action,
                     const char*& failure) {
  window.menuItem(QStringLiteral("mnuDokuritu"))->trigger();
  auto* form = window.findChild<qxgui::frmDokuritu*>();
  failure = "the line form did not open";
  if (!form) return false;
  form->txtLineName->setText(QStringLiteral("L001"));
  form->Data_Disp(0);
  constexpr int kLengthColumn = 4, kFirstElementRow = 2;
  form->vaSpread1->pasteText(kLengthColumn, kFirstElementRow,
                             QString::number(guibench::FirstStraightOfIteration(iteration)));
  form->activateWindow();
  WaitExposed(form);
  const int32_t step = guibench::CurrentStep(window);
  failure = "the click on 確定 was not seen to paint";
  const bool seen = Act(ClickOn(form->Command2[1], 1), QStringLiteral("release left"), action);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (!seen) return false;
  failure = "確定 stored no change: no undo step was taken";
  return guibench::CurrentStep(window) == step + 1;
}

void BM_DisplayEditThroughForm(benchmark::State& state) {
  Measure(state, 50e-3,
          [](qxgui::MDIForm1& window, int iteration, qxgui::PaintTiming::Action& action, const char*& failure) {
            return EditThroughForm(window, iteration, action, failure);
          });
}
BENCHMARK(BM_DisplayEditThroughForm)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// A drag with the hand tool (on from the first iteration) along the middle
// of the view by the pixels given, to and fro by turns.
bool HandDrag(qxgui::MDIForm1& window, int iteration, int pixels, qxgui::PaintTiming::Action& action,
              const char*& failure) {
  QAction* hand = qxgui::ToolbarButton(window, QStringLiteral("handmove"));
  failure = "no 手 button";
  if (!hand) return false;
  if (!qxgui::MouseMode().HandMoveOn) {
    hand->trigger();
    WaitExposed(&window);
  }
  const QWidget* view = qxgui::frmMainW::instance()->Picture1;
  const QPoint at = view->mapToGlobal(view->rect().center());
  const int sign = iteration % 2 ? -1 : 1;
  const QString y = QString::number(at.y());
  const auto x = [&](int dx) { return QString::number(at.x() + sign * (dx - pixels / 2)); };
  failure = "the drag was not seen to paint";
  return Act({"mousemove", x(0), y, "mousedown", "1", "mousemove", x(pixels / 2), y, "mousemove", x(pixels), y,
              "sleep", "0.1", "mouseup", "1"},
             QStringLiteral("release left"), action);
}

// A wheel step on the middle of the view, in or out.
bool WheelStep(bool in, qxgui::PaintTiming::Action& action, const char*& failure) {
  failure = "the wheel step was not seen to paint";
  return Act(ClickOn(qxgui::frmMainW::instance()->Picture1, in ? 4 : 5), QStringLiteral("wheel"), action);
}

void BM_DisplayPan(benchmark::State& state) {
  Measure(state, 25e-3,
          [](qxgui::MDIForm1& window, int iteration, qxgui::PaintTiming::Action& action, const char*& failure) {
            // To and fro by 80 pixels along the middle of the view.
            return HandDrag(window, iteration, 80, action, failure);
          });
}
BENCHMARK(BM_DisplayPan)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DisplayWheelStep(benchmark::State& state) {
  Measure(state, 25e-3, [](qxgui::MDIForm1&, int iteration, qxgui::PaintTiming::Action& action, const char*& failure) {
    // In and out by turns.
    return WheelStep(iteration % 2 == 0, action, failure);
  });
}
BENCHMARK(BM_DisplayWheelStep)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DisplayWholeView(benchmark::State& state) {
  Measure(state, 50e-3, [](qxgui::MDIForm1& window, int, qxgui::PaintTiming::Action& action, const char*& failure) {
    QToolBar* bar = qxgui::Toolbar1(window);
    QAction* whole = qxgui::ToolbarButton(window, QStringLiteral("imageallview"));
    QWidget* button = bar && whole ? bar->widgetForAction(whole) : nullptr;
    failure = "no 全図表示 button";
    if (!button) return false;
    // The view zoomed in first, so that the whole view has something to do.
    failure = "全図表示 was not seen to paint";
    return Act(ClickOn(qxgui::frmMainW::instance()->Picture1, 4), QStringLiteral("wheel"), action) &&
           Act(ClickOn(button, 1), QStringLiteral("release left"), action);
  });
}
BENCHMARK(BM_DisplayWholeView)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Five steps in, five out; the step that turns back shows the scale just
// left again and is not counted.
void BM_DisplayWheelStepsInARow(benchmark::State& state) {
  Measure(state, 25e-3, [](qxgui::MDIForm1&, int iteration, qxgui::PaintTiming::Action& action, const char*& failure) {
    constexpr int kRun = 5;
    const bool in = (iteration / kRun) % 2 == 0;
    if (iteration > 0 && iteration % kRun == 0 && !WheelStep(in, action, failure)) return false;
    return WheelStep(in, action, failure);
  });
}
BENCHMARK(BM_DisplayWheelStepsInARow)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DisplayPanAfterEdit(benchmark::State& state) {
  Measure(state, 25e-3,
          [](qxgui::MDIForm1& window, int iteration, qxgui::PaintTiming::Action& action, const char*& failure) {
            return EditThroughForm(window, iteration, action, failure) && HandDrag(window, iteration, 80, action, failure);
          });
}
BENCHMARK(BM_DisplayPanAfterEdit)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DisplayWheelStepAfterEdit(benchmark::State& state) {
  Measure(state, 25e-3,
          [](qxgui::MDIForm1& window, int iteration, qxgui::PaintTiming::Action& action, const char*& failure) {
            return EditThroughForm(window, iteration, action, failure) && WheelStep(iteration % 2 == 0, action, failure);
          });
}
BENCHMARK(BM_DisplayWheelStepAfterEdit)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DisplayPanIntoUndrawnPart(benchmark::State& state) {
  Measure(state, 25e-3,
          [](qxgui::MDIForm1& window, int iteration, qxgui::PaintTiming::Action& action, const char*& failure) {
            // Zoomed in first, so that the moves show other lines.
            if (iteration == 0 && !(WheelStep(true, action, failure) && WheelStep(true, action, failure))) return false;
            const int width = qxgui::frmMainW::instance()->Picture1->width();
            return HandDrag(window, iteration, width * 3 / 5, action, failure);
          });
}
BENCHMARK(BM_DisplayPanIntoUndrawnPart)->Arg(30)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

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
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    // A desktop has its session bus: without one the program runs under a
    // bus of its own, as there.
    if (!QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()) {
      std::vector<char*> again{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
      for (int i = 0; i < argc; ++i) again.push_back(argv[i]);
      again.push_back(nullptr);
      execvp("dbus-run-session", again.data());
    }
    std::fprintf(stderr, "bench_gui_display: no session bus: the first actions pay for the fork that asks for one\n");
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  return guibench::RunBenchmarks(argc, argv);
}
