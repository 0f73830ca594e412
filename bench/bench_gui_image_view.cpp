// The image view's refresh against the real library, undo recording off, on
// data sets of 10, 100 and 300 independent lines of 20 elements: a mode-1
// refresh (the plot file written, read back and drawn into the picture
// cache), which should grow no faster than linearly with the lines, and a
// mode-2 redraw after a pan that stays inside the cached area, which only
// moves the cache's window and places the names; its counter
// "share_of_refresh" is its time as a share of a mode-1 refresh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/settings.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/plan_view_state.h"

namespace {

constexpr int kElements = 20;
// straight 50, clothoid A 100 into R 200 (length 50), arc R 200 over 30, clothoid back.
constexpr double kPattern[4][4] = {{0, 0, 0, 50}, {0, 200, 100, 50}, {200, 0, 0, 30}, {200, 0, 100, 50}};

// A data file of n lines "Lnnn ", each 100 m north of the last.
QByteArray DataFile(int lines) {
  QByteArray text = "CONT QUIMBLEX                                                    10000\r\nTITL     1BENCH\r\n";
  char card[96];
  for (int k = 1; k <= lines; ++k) {
    std::snprintf(card, sizeof card, "LINI L%03d %15.3f%15.3f\r\n", k, 0.0, 100.0 * k);
    text += card;
    for (int e = 0; e < kElements; ++e) {
      const double* v = kPattern[e % 4];
      std::snprintf(card, sizeof card, "LINI1%35s%10.3f%10.3f%10.3f%10.3f\r\n", "", v[0], v[1], v[2], v[3]);
      text += card;
    }
  }
  return text;
}

QTemporaryDir* Folder() {
  static QTemporaryDir folder;
  return &folder;
}

// A main window with the data set of n lines open and drawn, undo recording off.
std::unique_ptr<qxgui::MDIForm1> OpenWindow(int lines) {
  const QString path = Folder()->filePath(QStringLiteral("view%1.QXA").arg(lines));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return nullptr;
  file.write(DataFile(lines));
  file.close();
  auto window = std::make_unique<qxgui::MDIForm1>();
  window->resize(1200, 900);
  if (!window->Load()) return nullptr;
  window->show();
  window->DataFileOpen(path);
  window->UndoRedoFlg = 0;
  return window;
}

void CloseWindow(std::unique_ptr<qxgui::MDIForm1> window) {
  int32_t saved = 0;
  qxgui::qx().PUTSTATUS(&saved);
  window->close();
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

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The settings of the run stay in its own folder; room for 320 lines.
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder()->path());
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, Folder()->path());
  qxgui::AppSettings settings;
  settings.setText(qxgui::kSectionLimit, QStringLiteral("maxln"), QStringLiteral("320"));
  settings.sync();
  qxgui::SetMessageHandler([](const qxgui::MessageRequest& request) {
    std::fprintf(stderr, "%s\n", request.text.toLocal8Bit().constData());
    return qxgui::DefaultAnswer(request.buttons, request.defaultButton);
  });
  QString failure;
  if (!qxgui::BindLibrary(QCoreApplication::applicationDirPath(), failure)) {
    std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
