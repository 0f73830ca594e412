#pragma once
// What the GUI benchmarks share: data files of n independent lines of 20
// elements, the main window with one of them open, and a main() that runs
// the benchmarks offscreen with the run's settings in a folder of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

#include "foundation/application.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/settings.h"
#include "mainwindow/cls_undo.h"
#include "mainwindow/mdi_form1.h"
#include "qx420.h"

namespace guibench {

constexpr int kElements = 20;
// straight 50, clothoid A 100 into R 200 (length 50), arc R 200 over 30, clothoid back.
constexpr double kPattern[4][4] = {{0, 0, 0, 50}, {0, 200, 100, 50}, {200, 0, 0, 30}, {200, 0, 100, 50}};

// A data file of n lines "Lnnn ", each `spacing` metres north of the last.
inline QByteArray DataFile(int lines, double spacing) {
  QByteArray text = "CONT QUIMBLEX                                                    10000\r\nTITL     1BENCH\r\n";
  char card[96];
  for (int k = 1; k <= lines; ++k) {
    std::snprintf(card, sizeof card, "LINI L%03d %15.3f%15.3f\r\n", k, 0.0, spacing * k);
    text += card;
    for (int e = 0; e < kElements; ++e) {
      const double* v = kPattern[e % 4];
      std::snprintf(card, sizeof card, "LINI1%35s%10.3f%10.3f%10.3f%10.3f\r\n", "", v[0], v[1], v[2], v[3]);
      text += card;
    }
  }
  return text;
}

// A benchmark of a store makes a real change each time: a store of what is
// stored already is no change, takes no undo step, and its time is not an
// edit's. The change used: the first element of L001, a straight, 50 m and
// 60 m long by turns (the line's further elements move along with its end).
constexpr double kFirstStraight = 50;
constexpr double kFirstStraightChanged = 60;
inline double FirstStraightOfIteration(int iteration) {
  return iteration % 2 == 0 ? kFirstStraightChanged : kFirstStraight;
}

// L001's record with its first straight as long as the iteration asks.
inline bool LineOfIteration(int iteration, LiniTpRecord& record) {
  if (qxgui::qx().GETLINITP("L001 ", reinterpret_cast<char*>(&record)) != 0) return false;
  record.length[1] = FirstStraightOfIteration(iteration);
  return true;
}

// The undo step the main window stands on: a store that changed the data
// set moves it on.
inline int32_t CurrentStep(const qxgui::MDIForm1& window) {
  return window.undoStore() ? window.undoStore()->CurFileNo() : 0;
}

inline QTemporaryDir* Folder() {
  static QTemporaryDir folder;
  return &folder;
}

// The data file of n lines 10 m apart and then two-point crosses across all
// of them, spread over the first straight (50 m) of the first line, which
// is their base line; empty when it cannot be written.
inline QString WriteLinesAndCrosses(int lines, int crosses) {
  QByteArray text = DataFile(lines, 10.0);
  char card[96];
  for (int k = 1; k <= crosses; ++k) {
    const double x = 1.0 + 40.0 * k / crosses;
    std::snprintf(card, sizeof card, "CSET K%04d   21               L001\r\n", k);
    text += card;
    std::snprintf(card, sizeof card, "CSET1     %15.3f%15.3f%15.3f%15.3f\r\n", x, 0.0, x, 10.0 * lines + 10);
    text += card;
  }
  const QString path = Folder()->filePath(QStringLiteral("crosses%1_%2.QXA").arg(lines).arg(crosses));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(text);
  return path;
}

// Writes the data file of n lines into the run's folder; empty when it cannot.
inline QString WriteDataFile(int lines, double spacing) {
  const QString path = Folder()->filePath(QStringLiteral("bench%1_%2.QXA").arg(lines).arg(spacing));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(DataFile(lines, spacing));
  return path;
}

// A main window with the data file at path open and drawn, undo recording
// off; prepare runs before the window loads (what registers with it).
inline std::unique_ptr<qxgui::MDIForm1> OpenWindow(const QString& path,
                                                   const std::function<void(qxgui::MDIForm1&)>& prepare = {}) {
  if (path.isEmpty()) return nullptr;
  auto window = std::make_unique<qxgui::MDIForm1>();
  window->resize(1200, 900);
  if (prepare) prepare(*window);
  if (!window->Load()) return nullptr;
  window->show();
  window->DataFileOpen(path);
  window->UndoRedoFlg = 0;
  return window;
}

inline void CloseWindow(std::unique_ptr<qxgui::MDIForm1> window) {
  int32_t saved = 0;
  qxgui::qx().PUTSTATUS(&saved);
  window->close();
}

// Runs the registered benchmarks offscreen against the library beside the
// program, with room for 320 lines (and maxen elements a line when given).
inline int RunBenchmarks(int argc, char** argv, int maxen = 0) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Set up as the program is: its working memory, fonts, menus.
  qxgui::InitApplication(app);
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder()->path());
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, Folder()->path());
  qxgui::AppSettings settings;
  settings.setText(qxgui::kSectionLimit, QStringLiteral("maxln"), QStringLiteral("320"));
  if (maxen > 0) settings.setText(qxgui::kSectionLimit, QStringLiteral("maxen"), QString::number(maxen));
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

}  // namespace guibench
