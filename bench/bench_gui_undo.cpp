// Undo snapshots of the main window against the real library: a snapshot
// (Put_UndoRedo) and an undo (Ex_Undo) on data sets of 10, 100 and 300
// independent lines of 20 elements. Both write or read the whole data set,
// so their time grows with it, and no faster than linearly.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/settings.h"
#include "mainwindow/mdi_form1.h"

namespace {

constexpr int kElements = 20;
// straight 50, clothoid A 100 into R 200 (length 50), arc R 200 over 30, clothoid back.
constexpr double kPattern[4][4] = {{0, 0, 0, 50}, {0, 200, 100, 50}, {200, 0, 0, 30}, {200, 0, 100, 50}};

// A data file of n lines "Lnnn ", each 1 km north of the last.
QByteArray DataFile(int lines) {
  QByteArray text = "CONT QUIMBLEX                                                    10000\r\nTITL     1BENCH\r\n";
  char card[96];
  for (int k = 1; k <= lines; ++k) {
    std::snprintf(card, sizeof card, "LINI L%03d %15.3f%15.3f\r\n", k, 0.0, 1000.0 * k);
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

// A main window with the data set of n lines open.
std::unique_ptr<qxgui::MDIForm1> OpenWindow(int lines) {
  const QString path = Folder()->filePath(QStringLiteral("bench%1.QXA").arg(lines));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return nullptr;
  file.write(DataFile(lines));
  file.close();
  auto window = std::make_unique<qxgui::MDIForm1>();
  if (!window->Load()) return nullptr;
  window->DataFileOpen(path);
  return window;
}

void CloseWindow(std::unique_ptr<qxgui::MDIForm1> window) {
  int32_t saved = 0;
  qxgui::qx().PUTSTATUS(&saved);
  window->close();
}

void BM_PutUndoRedo(benchmark::State& state) {
  auto window = OpenWindow(static_cast<int>(state.range(0)));
  if (!window) return state.SkipWithError("the data set could not be opened");
  for (auto _ : state) window->Put_UndoRedo();
  state.SetComplexityN(state.range(0));
  CloseWindow(std::move(window));
}
BENCHMARK(BM_PutUndoRedo)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ExUndo(benchmark::State& state) {
  auto window = OpenWindow(static_cast<int>(state.range(0)));
  if (!window) return state.SkipWithError("the data set could not be opened");
  for (auto _ : state) {
    state.PauseTiming();
    window->Put_UndoRedo();  // one snapshot after the one to go back to
    state.ResumeTiming();
    window->Ex_Undo();
  }
  state.SetComplexityN(state.range(0));
  CloseWindow(std::move(window));
}
BENCHMARK(BM_ExUndo)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The settings of the run stay in its own folder; room for 300 lines.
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
