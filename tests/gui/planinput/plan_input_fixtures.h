#pragma once
// What the plan input tests share: the main window over the real library with
// its plan input forms, typing into the independent line form, the main line
// MAIN typed and stored, and the clothoid of the independent checks.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>

#include <cmath>
#include <memory>

#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/cls_undo.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/plan_input_forms.h"

namespace planinputtest {

using namespace qxgui;

struct Session {
  qxtest::SettingsSandbox settings;
  qxtest::TempSandbox temp;
  qxtest::MessageRecorder boxes;
  std::unique_ptr<MDIForm1> window;

  Session() {
    QString failure;
    if (!BindLibrary(QCoreApplication::applicationDirPath(), failure)) qWarning("%s", qPrintable(failure));
    window = std::make_unique<MDIForm1>();
    RegisterPlanInputForms(*window);
    if (!window->Load()) qWarning("main window did not load");
    window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    boxes.clear();
  }
  ~Session() {
    if (window && !window->programEnded()) {
      boxes.answers.clear();
      boxes.answers.push_back(MsgAnswer::No);  // unsaved data: do not save
      boxes.answers.push_back(MsgAnswer::Ok);
      window->close();
    }
    window.reset();
  }
  // "独立ﾗｲﾝ..." from the Data menu.
  frmDokuritu* open() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
    auto* form = window->findChild<frmDokuritu*>();
    if (form) qxtest::showActive(form);
    return form;
  }
  int snapshots() const { return window->undoStore()->NumFile(); }
};

// Typing into a cell: the text pasted into it, as the grid reports a cell the user changed.
inline void type(frmDokuritu* form, int col, int row, const QString& text) { form->vaSpread1->pasteText(col, row, text); }

inline void typeName(frmDokuritu* form, const QString& name) {
  form->txtLineName->setFocus();
  form->txtLineName->setText(name);
}

// The rows of the main example: start (0, 0), then straight 100, clothoid
// R 0 -> 300 A 150 (typed length 1), arc R 300 length 50, clothoid 300 -> 0
// A 150, straight 100.
inline void typeMain(frmDokuritu* form, bool stations = true) {
  typeName(form, QStringLiteral("MAIN"));
  type(form, 2, 1, QStringLiteral("0"));
  type(form, 3, 1, QStringLiteral("0"));
  const char* lengths[] = {"100", "1", "50", "75", "100"};
  for (int r = 2; r <= 6; ++r) type(form, 4, r, QString::fromLatin1(lengths[r - 2]));
  type(form, 5, 2, QStringLiteral("直線"));
  type(form, 5, 3, QStringLiteral("ｸﾛｿｲﾄﾞ"));
  type(form, 6, 3, QStringLiteral("0"));
  type(form, 7, 3, QStringLiteral("300"));
  type(form, 8, 3, QStringLiteral("150"));
  type(form, 5, 4, QStringLiteral("円"));
  type(form, 6, 4, QStringLiteral("300"));
  type(form, 5, 5, QStringLiteral("ｸﾛｿｲﾄﾞ"));
  type(form, 6, 5, QStringLiteral("300"));
  type(form, 7, 5, QStringLiteral("0"));
  type(form, 8, 5, QStringLiteral("150"));
  type(form, 5, 6, QStringLiteral("直線"));
  if (stations) {
    form->Check1->click();
    form->txtStationElementNo->setText(QStringLiteral("0"));
    form->txtStationParms[1]->setText(QStringLiteral("0"));
    form->txtStationParms[2]->setText(QStringLiteral("20"));
    form->txtStationParms[3]->setText(QStringLiteral("0"));
  }
}

// MAIN typed and stored with its stations.
inline void storeMain(Session& s) {
  frmDokuritu* form = s.open();
  typeMain(form);
  form->Command2[1]->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The end of a clothoid of length L from curvature k0 with parameter A,
// starting at p in direction theta: Simpson over the curvature's integral.
inline void clothoidEnd(double& x, double& y, double& theta, double k0, double k1, double L) {
  const int n = 2000;
  const double h = L / n;
  auto angle = [&](double s) { return theta + k0 * s + (k1 - k0) * s * s / (2 * L); };
  double sx = 0, sy = 0;
  for (int i = 0; i <= n; ++i) {
    const double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
    sx += w * std::cos(angle(i * h));
    sy += w * std::sin(angle(i * h));
  }
  x += sx * h / 3;
  y += sy * h / 3;
  theta = angle(L);
}

}  // namespace planinputtest
