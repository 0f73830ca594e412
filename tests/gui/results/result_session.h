#pragma once
// The result window's tests: the main window with every form registered,
// loaded against the real library, the plan-view road open when a test
// needs a drawing, listings written into the library's listing unit, and
// modal dialogs answered as a person would.
#include <QApplication>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTimer>

#include <functional>
#include <memory>

#include "all_forms.h"
#include "foundation/call_layer.h"
#include "foundation/library_binding.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "results/frm_new_text_edit.h"
#include "results/result_requests.h"

namespace qxtest {

struct ResultSession {
  SettingsSandbox settings;
  TempSandbox temp;
  MessageRecorder boxes;
  std::unique_ptr<qxgui::MDIForm1> window;

  ResultSession() {
    QString failure;
    if (!qxgui::BindLibrary(QCoreApplication::applicationDirPath(), failure)) return;
    window = std::make_unique<qxgui::MDIForm1>();
    qxgui::RegisterAllForms(*window);
    window->resize(1100, 800);
    if (!window->Load()) window.reset();
  }
  ~ResultSession() {
    if (!window) return;
    int32_t saved = 0;
    qxgui::qx().PUTSTATUS(&saved);
    window->close();
  }
  qxgui::frmNewTextEdit* result() const { return window ? qxgui::ResultWindowOf(*window) : nullptr; }

  // The plan-view road opened as a user opens it: the plan view draws it.
  void openRoad(const QString& file = QStringLiteral("plan_road.qxa")) {
    const QString path = temp.path() + QStringLiteral("/road.QXA");
    QFile::copy(testData(file), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    window->DataFileOpen(path);
  }

  // A copy of a test data file with each text replaced by its own, opened
  // as a user opens it.
  void openEdited(const QString& file, const QList<QPair<QByteArray, QByteArray>>& edits) {
    QFile source(testData(file));
    if (!source.open(QIODevice::ReadOnly)) return;
    QByteArray data = source.readAll();
    for (const auto& [from, to] : edits) data.replace(from, to);
    const QString path = temp.path() + QStringLiteral("/edited.QXA");
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly)) return;
    target.write(data);
    target.close();
    window->DataFileOpen(path);
  }

  // The listing as the library's list writers leave it: the lines from its
  // start (code-page bytes, carriage control first).
  static void writeListing(const QList<QByteArray>& lines) {
    int32_t unit = 46;
    qxgui::qx().IW_REWIND(&unit);
    for (const QByteArray& line : lines) {
      QByteArray record = line;
      record.append('\0');
      qxgui::qx().IWF_WRITE(&unit, record.constData());
    }
    qxgui::qx().IW_REWIND(&unit);
  }
  // The listing's lines as the library holds them.
  static QList<QByteArray> readListing() {
    QList<QByteArray> lines;
    int32_t unit = 46;
    qxgui::qx().IW_REWIND(&unit);
    char buffer[256];
    for (;;) {
      std::fill(std::begin(buffer), std::end(buffer), ' ');
      if (qxgui::qx().IWF_READ(&unit, buffer) != 0) break;
      lines << QByteArray(buffer, 144);
    }
    return lines;
  }

  // The listing shown as "結果一覧表詳細表示..." shows it: unchanged.
  void showListing() { window->menuItem(QStringLiteral("mnuEditorOpen"))->trigger(); }
};

// Runs answer on the modal dialog of type T once it is shown, then lets the
// code that showed it go on.
template <typename T>
void WhenShown(std::function<void(T&)> answer) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<T*>(widget);
      if (dialog && dialog->isVisible()) {
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
        return;
      }
    }
  });
  poll->start();
}

}  // namespace qxtest
