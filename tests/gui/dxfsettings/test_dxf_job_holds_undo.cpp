// 戻 and 進 while the DXF job is open. The job's stores (the defaults of
// its opening, the paper of 用紙ｻｲｽﾞ設定) wait for its end: its file
// written makes them one step, its 取消 takes them back. Until then 戻 and
// 進 are not offered, from the menu or from the window's own commands, so
// that the pending stores neither become a step of their own nor come back
// with 進 after the job was given up. On the haunch road, which has no
// table yet (the opening numbers its lines), after a store of 表示項目, with
// the automatic redraw on and off.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "definition_session.h"
#include "dxf_session.h"
#include "dxfsettings/frm_dxffile.h"
#include "dxfsettings/frm_generaldetail.h"
#include "foundation/file_dialog.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "viewtools/frm_hankei.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DxfSession {
  using DxfSession::DxfSession;
  QByteArray save() { return saveFile(); }
  bool undoOn() const { return window->menuItem(QStringLiteral("mnuundo"))->isEnabled(); }
  bool redoOn() const { return window->menuItem(QStringLiteral("mnuredo"))->isEnabled(); }
  // ﾃﾞｰﾀ › 取消(undo) / やり直し(redo) as the menu offers them.
  void undo() { window->menuItem(QStringLiteral("mnuundo"))->trigger(); }
  void redo() { window->menuItem(QStringLiteral("mnuredo"))->trigger(); }
};

// 用紙ｻｲｽﾞ設定 › 縦 › 確定.
bool portrait(FRM_DXFFILE* dxf) { return qxtest::ChoosePortrait(dxf); }

}  // namespace

class TestDxfJobHoldsUndo : public QObject {
  Q_OBJECT

 private slots:
  // The store saved; the job opened, portrait paper confirmed: 戻 and 進
  // are off and change nothing; the job's 取消 leaves the store's save; 戻
  // and 進 are on again and give the saves before and after the store.
  // Once with 進 waiting before the job (the store taken back first).
  void undoWaitsForTheJob() {
    for (const bool redoWaiting : {false, true}) {
      for (const bool redraw : {true, false}) {
        const QString name = QStringLiteral("%1%2").arg(redoWaiting ? QStringLiteral("進 waiting ") : QString(),
                                                        redraw ? QStringLiteral("(自動更新)") : QString());
        Session s(QStringLiteral("haunch_road.qxa"), redraw);
        const QByteArray before = s.save();
        QVERIFY2(s.toggleElementMarks(), qPrintable(name));
        const QByteArray stored = s.save();
        QVERIFY2(stored != before && s.undoOn(), qPrintable(name));
        if (redoWaiting) {
          s.undo();
          QVERIFY2(s.save() == before && s.redoOn(), qPrintable(name + QLatin1Char(' ') + qxtest::firstDifference(s.save(), before)));
        }
        const QByteArray atTheJob = redoWaiting ? before : stored;
        const int steps = s.snapshots();

        FRM_DXFFILE* dxf = s.openDxf();
        QVERIFY2(dxf, qPrintable(name));
        QVERIFY2(portrait(dxf), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(!s.undoOn() && !s.redoOn(), qPrintable(name));
        const QByteArray pending = s.savedDataSet();
        QVERIFY2(pending != atTheJob, qPrintable(name));
        // Neither the menu nor the window's own commands (the toolbar's
        // buttons, the keys) act while the job is open.
        s.undo();
        s.window->mnuundo_Click();
        s.redo();
        s.window->mnuredo_Click();
        Session::settle();
        QVERIFY2(Session::shown<FRM_DXFFILE>() == dxf, qPrintable(name));
        QVERIFY2(s.savedDataSet() == pending, qPrintable(name + QLatin1Char(' ') + qxtest::firstDifference(s.savedDataSet(), pending)));
        QVERIFY2(s.snapshots() == steps, qPrintable(name));

        qxtest::clickOn(dxf->Command1[2]);
        Session::settle();
        QVERIFY2(!Session::shown<FRM_DXFFILE>(), qPrintable(name));
        QVERIFY2(s.save() == atTheJob, qPrintable(name + QStringLiteral(" 取消 ") + qxtest::firstDifference(s.save(), atTheJob)));
        QVERIFY2(s.snapshots() == steps && s.undoOn() == !redoWaiting && s.redoOn() == redoWaiting, qPrintable(name));
        if (redoWaiting) {
          s.redo();
          QVERIFY2(s.save() == stored, qPrintable(name + QStringLiteral(" 進 ") + qxtest::firstDifference(s.save(), stored)));
        }
        s.undo();
        QVERIFY2(s.save() == before, qPrintable(name + QStringLiteral(" 戻 ") + qxtest::firstDifference(s.save(), before)));
        s.redo();
        QVERIFY2(s.save() == stored, qPrintable(name + QStringLiteral(" 進 ") + qxtest::firstDifference(s.save(), stored)));
        QVERIFY2(!s.redoOn(), qPrintable(name));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
    }
  }

  // The job finished: its file written is one step over the store, which
  // 戻 takes back to the store's save and 進 gives again, once the job has
  // ended; while it is open 戻 waits.
  void aJobWrittenIsOneStepAfterItsEnd() {
    for (const bool redraw : {true, false}) {
      const QString name = redraw ? QStringLiteral("(自動更新)") : QString();
      Session s(QStringLiteral("haunch_road.qxa"), redraw);
      QVERIFY2(s.toggleElementMarks(), qPrintable(name));
      const QByteArray stored = s.save();
      FRM_DXFFILE* dxf = s.openDxf();
      QVERIFY2(dxf && portrait(dxf), qPrintable(name));
      const QString path = s.temp.path() + QStringLiteral("/plan.dxf");
      const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
      qxtest::clickOn(dxf->Command1[1]);
      SetFileDialogHandler(previous);
      QVERIFY2(s.boxes.texts() == QStringList{QStringLiteral("DXFﾌｧｲﾙを作成しました。")},
               qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      s.boxes.clear();
      QVERIFY2(QFile::exists(path), qPrintable(name));
      QVERIFY2(!s.undoOn() && !s.redoOn(), qPrintable(name));
      qxtest::clickOn(dxf->Command1[2]);
      Session::settle();
      const QByteArray written = s.save();
      QVERIFY2(written != stored, qPrintable(name));
      QVERIFY2(s.undoOn() && !s.redoOn(), qPrintable(name));
      s.undo();
      QVERIFY2(s.save() == stored, qPrintable(name + QStringLiteral(" 戻 ") + qxtest::firstDifference(s.save(), stored)));
      s.redo();
      QVERIFY2(s.save() == written, qPrintable(name + QStringLiteral(" 進 ") + qxtest::firstDifference(s.save(), written)));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestDxfJobHoldsUndo, 1280, 900)
#include "test_dxf_job_holds_undo.moc"
