// A change stored through a dialog writes the data set once for its undo
// step: with the automatic redraw on, the redraw takes the step after its
// paint, and the dialog does not write and compare the whole data set a
// second time before the next input; with the redraw off, the dialog takes
// it. Either way the change is one step: 戻 gives the data set saved before
// it back, byte for byte, and 進 the one saved after it.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "viewtools/frm_line_rename.h"

using namespace qxgui;

namespace {

// Counts the data set's writes while it lives.
struct CountedWrites {
  static inline int count = 0;
  static inline decltype(LibraryExports::WRITEFILEEX) real = nullptr;
  static int32_t call(const char* path, int32_t* keep) {
    ++count;
    return real(path, keep);
  }
  CountedWrites() {
    auto& exports = const_cast<LibraryExports&>(qx());
    real = exports.WRITEFILEEX;
    exports.WRITEFILEEX = &call;
    count = 0;
  }
  ~CountedWrites() { const_cast<LibraryExports&>(qx()).WRITEFILEEX = real; }
  CountedWrites(const CountedWrites&) = delete;
  CountedWrites& operator=(const CountedWrites&) = delete;
};

// 独立ﾗｲﾝ L1: its straight made 150 m long, 確定.
void lineLength(qxtest::DefinitionSession& s, CountedWrites*& counting) {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s.window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
  auto* form = s.window->findChild<frmDokuritu*>();
  QVERIFY(form);
  qxtest::showActive(form);
  form->txtLineName->setText(QStringLiteral("L1"));
  form->Data_Disp(0);
  s.boxes.clear();
  constexpr int kLengthColumn = 4, kFirstElementRow = 2;
  form->vaSpread1->pasteText(kLengthColumn, kFirstElementRow, QStringLiteral("150"));
  counting = new CountedWrites;
  form->Command2[1]->click();
}

// ﾗｲﾝ･ｸﾛｽ名変更: L1 renamed LA, 確定.
void lineRename(qxtest::DefinitionSession& s, CountedWrites*& counting) {
  s.window->menuItem(QStringLiteral("mnu_linerename"))->trigger();
  auto* form = qxtest::DefinitionSession::shown<frmLineRename>();
  QVERIFY(form);
  form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("L1"), Qt::MatchStartsWith));
  qxtest::typeInto(form->Text1, QStringLiteral("LA"));
  counting = new CountedWrites;
  qxtest::clickOn(form->Command1[0]);
}

}  // namespace

class StepWrittenOnce : public QObject {
  Q_OBJECT

 private slots:
  void changeWritesTheDataSetOnce_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("redraw");
    QTest::newRow("独立ﾗｲﾝ 確定, redraw on") << 0 << true;
    QTest::newRow("独立ﾗｲﾝ 確定, redraw off") << 0 << false;
    QTest::newRow("ﾗｲﾝ･ｸﾛｽ名変更 確定, redraw on") << 1 << true;
    QTest::newRow("ﾗｲﾝ･ｸﾛｽ名変更 確定, redraw off") << 1 << false;
  }
  void changeWritesTheDataSetOnce() {
    QFETCH(int, change);
    QFETCH(bool, redraw);
    qxtest::DefinitionSession s(RegisterAllForms, QStringLiteral("section_road.qxa"));
    QVERIFY(s.window);
    s.setRedraw(redraw);
    s.window->UndoRedoFlg = -1;
    const QByteArray before = s.savedDataSet();
    const int steps = s.snapshots();
    CountedWrites* counting = nullptr;
    (change == 0 ? lineLength : lineRename)(s, counting);
    qxtest::DefinitionSession::settle();
    const int writes = CountedWrites::count;
    delete counting;
    QVERIFY(s.boxes.shown.empty());
    const QByteArray after = s.savedDataSet();
    QVERIFY(after != before);
    QCOMPARE(s.snapshots(), steps + 1);
    QCOMPARE(writes, 1);
    s.window->Ex_Undo();
    QCOMPARE(s.savedDataSet(), before);
    s.window->Ex_Redo();
    QCOMPARE(s.savedDataSet(), after);
  }
};

QTEST_MAIN(StepWrittenOnce)
#include "test_step_written_once.moc"
