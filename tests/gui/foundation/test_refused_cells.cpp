// A grid cell whose text the form refused keeps the text and holds the user
// in it: 確定 clicked then checks it again with its box, stores nothing and
// takes no undo step; once mended, 確定 stores what the cell shows. One
// table over the grids of the forms that store, typed and clicked as a user
// does, judged by the saved data set byte for byte.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/definition_dispatch.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_ip_suri.h"
#include "planinput/frm_kakufuku.h"
#include "verticalinput/frm_jyudan.h"
#include "verticalinput/profile_grid.h"

using namespace qxgui;

namespace {

struct AllFormsSession : qxtest::DefinitionSession {
  explicit AllFormsSession(const QString& data)
      : DefinitionSession([](MDIForm1& window) { RegisterAllForms(window); }, data) {}
};

void clickCell(SpreadGrid* grid, int col, int row) {
  const QRect cell = grid->view()->visualRect(grid->view()->model()->index(row - 1, col - 1));
  QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
  QCoreApplication::processEvents();
}

// Clicked into, its editor open (a click on the active cell opens it once
// the time of a double click is over, F2 does on another), the text typed
// over what it showed and taken with Return.
void typeCell(SpreadGrid* grid, int col, int row, const QString& text) {
  const bool active = grid->view()->hasFocus() && grid->activeCol() == col && grid->activeRow() == row;
  clickCell(grid, col, row);
  if (grid->activeCol() != col || grid->activeRow() != row) return;  // the grid kept the user elsewhere
  if (active) QTest::qWaitFor([grid] { return grid->isEditing(); }, QApplication::doubleClickInterval() + 500);
  if (!grid->isEditing()) QTest::keyClick(grid->view(), Qt::Key_F2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), text);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The events of the key done, and those they post, as before the user's
  // next action.
  QTest::qWait(20);
  QCoreApplication::processEvents();
}

// Clicked, and the events of the click done, as before the user's next action.
void click(QPushButton* button) {
  qxtest::clickOn(button);
  QTest::qWait(20);
  QCoreApplication::processEvents();
  AllFormsSession::settle();
}

// The form under test, its grid, its 確定 and its 取消; for a form that
// hands its data to the form that opened it, that form's 確定 which stores.
struct Opened {
  QPointer<QWidget> form;
  SpreadGrid* grid = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* store = nullptr;
};

template <class Form>
Form* visible(MDIForm1& window) {
  AllFormsSession::settle();
  Form* found = nullptr;
  for (Form* form : window.findChildren<Form*>())
    if (form->isVisible()) found = form;
  if (found) qxtest::showActive(found);
  return found;
}

Opened verticalAlignment(AllFormsSession& s) {
  auto* form = qobject_cast<frmJyudan*>(s.openFromMenu(QStringLiteral("mnuJudan"), QStringLiteral("frmJyudan")));
  if (!form) return {};
  QListWidgetItem* item = form->List2->findItems(QStringLiteral("CL"), Qt::MatchExactly).value(0);
  if (!item) return {};
  form->List2->setCurrentItem(item);
  const QPoint at = form->List2->visualItemRect(item).center();
  QTest::mouseClick(form->List2->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(form->List2->viewport(), Qt::LeftButton, {}, at);
  return {form, form->grid->vaSpread1, form->Command2[1], form->Command2[2]};
}

Opened changePoints(AllFormsSession& s) {
  if (OpenDefinitionForm(2, QStringLiteral("W1"), nullptr) != 1) return {};
  auto* form = visible<frmKakufuku>(*s.window);
  if (!form) return {};
  return {form, form->vaSpread1, form->Command2[0], form->Command2[1]};
}

Opened independentLine(AllFormsSession& s) {
  if (OpenDefinitionForm(1, QStringLiteral("CL"), nullptr) != 1) return {};
  auto* form = visible<frmDokuritu>(*s.window);
  if (!form) return {};
  return {form, form->vaSpread1, form->Command2[1], form->Command2[2]};
}

// 独立ﾗｲﾝ CMP › ＩＰ摺付: its 確定 hands the table to the line form, whose
// 確定 stores it.
Opened ipFitting(AllFormsSession& s) {
  if (OpenDefinitionForm(1, QStringLiteral("CMP"), nullptr) != 1) return {};
  auto* line = visible<frmDokuritu>(*s.window);
  if (!line) return {};
  line->Command2[4]->click();
  auto* form = line->findChild<frmIPSuri*>();
  if (!form) return {};
  qxtest::showActive(form);
  return {form, form->vaspread1, form->Command1[1], form->Command1[2], line->Command2[1]};
}

}  // namespace

class TestRefusedCells : public QObject {
  Q_OBJECT

 private slots:
  void aRefusedCellIsCheckedAgainByOk() {
    const struct {
      const char* grid;
      const char* data;
      std::function<Opened(AllFormsSession&)> open;
      int col, row;
      const char* refused;
      const char* message;
      const char* mended;
      // The card as the mended cell stores it: the stored card with the
      // mended cell's columns.
      const char* card;
      // The form checks a cell as it is left, not as it is typed.
      bool checkedOnLeave = false;
    } cases[] = {
        {"縦断線形 測点番号", "profile_road.qxa", verticalAlignment, 1, 2, "1e15", "整数値のﾃﾞｰﾀを期待しています。", "77",
         "VGRD1   77        0.    40.000        0."},
        {"縦断線形 計画高", "profile_road.qxa", verticalAlignment, 4, 2, "4O", "実数値のﾃﾞｰﾀを期待しています。", "41",
         "VGRD1   50        0.41.               0."},
        {"拡幅ﾗｲﾝ 変化点 要素番号", "widening_on_widening.qxa", changePoints, 1, 2, "1e15",
         "要素番号の範囲は1から99までです。", "2", "LIND2CL    2       1       0.0       5.0    1"},
        {"拡幅ﾗｲﾝ 変化点 拡幅量", "widening_on_widening.qxa", changePoints, 4, 2, "5..", "実数値のﾃﾞｰﾀを期待しています。",
         "6", "LIND2CL    3       1       0.06.0           1"},
        {"独立ﾗｲﾝ ライン長", "widening_on_widening.qxa", independentLine, 4, 3, "1O0", "入力に誤りがあります。", "120",
         "LINI1                                          0.0       0.0       0.0120.", true},
        {"ＩＰ摺付 X座標", "ip_fitting_road.qxa", ipFitting, 1, frmIPSuri::kX, "5..", "入力に誤りがあります。", "-5",
         "LIIP1IP1  -5.            0.", true},
    };
    for (const auto& c : cases) {
      const QString what = QString::fromUtf8(c.grid);
      AllFormsSession s(QString::fromLatin1(c.data));
      const QByteArray before = s.savedDataSet();
      const int steps = s.snapshots();
      const Opened opened = c.open(s);
      QVERIFY2(opened.form && opened.grid && opened.ok, qPrintable(what));
      s.boxes.clear();

      typeCell(opened.grid, c.col, c.row, QString::fromLatin1(c.refused));
      QVERIFY2(s.boxes.texts() == (c.checkedOnLeave ? QStringList() : QStringList{QString::fromUtf8(c.message)}),
               qPrintable(what + ": " + s.boxes.texts().join('|')));
      QCOMPARE(opened.grid->text(c.col, c.row), QString::fromLatin1(c.refused));

      // 確定: the same box, the form open with the cell active, nothing stored.
      for (int attempt = 1; attempt <= 2; ++attempt) {
        s.boxes.clear();
        click(opened.ok);
        QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf8(c.message)},
                 qPrintable(what + ": " + s.boxes.texts().join('|')));
        QVERIFY2(opened.form && opened.form->isVisible(), qPrintable(what));
        QCOMPARE(opened.grid->text(c.col, c.row), QString::fromLatin1(c.refused));
        QCOMPARE(opened.grid->activeCol(), c.col);
        QCOMPARE(opened.grid->activeRow(), c.row);
        QVERIFY2(s.savedDataSet() == before, qPrintable(what));
        QCOMPARE(s.snapshots(), steps);
      }

      // Mended, 確定 stores what the cell shows, as one step.
      s.boxes.clear();
      typeCell(opened.grid, c.col, c.row, QString::fromLatin1(c.mended));
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(what + ": " + s.boxes.texts().join('|')));
      click(opened.ok);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(what + ": " + s.boxes.texts().join('|')));
      QVERIFY2(!opened.form || !opened.form->isVisible(), qPrintable(what));
      if (opened.store) {
        click(opened.store);
        QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(what + ": " + s.boxes.texts().join('|')));
      }
      const QByteArray after = s.savedDataSet();
      QByteArrayList cards;
      for (const QByteArray& line : after.split('\n'))
        if (line.startsWith(QByteArray(c.card).left(5))) cards << line.trimmed();
      QVERIFY2(after.contains(QByteArray(c.card) + "\r\n"), qPrintable(what + ":\n" + QString::fromLatin1(cards.join('\n'))));
      QCOMPARE(s.snapshots(), steps + 1);
    }
  }

  // 取消 is never held by a refused cell: one click closes the form, with
  // no box, nothing stored and no step.
  void cancelLeavesARefusedCell() {
    const struct {
      const char* grid;
      const char* data;
      std::function<Opened(AllFormsSession&)> open;
      int col = 1, row = 2;
      const char* refused = "1e15";
      // The form checks a cell as it is left: 確定 refuses it first.
      bool checkedOnLeave = false;
    } cases[] = {
        {"縦断線形", "profile_road.qxa", verticalAlignment},
        {"拡幅ﾗｲﾝ 変化点", "widening_on_widening.qxa", changePoints},
        {"独立ﾗｲﾝ", "widening_on_widening.qxa", independentLine, 4, 3, "1O0", true},
        {"ＩＰ摺付", "ip_fitting_road.qxa", ipFitting, 1, frmIPSuri::kX, "5..", true},
    };
    for (const auto& c : cases) {
      AllFormsSession s(QString::fromLatin1(c.data));
      const QByteArray before = s.savedDataSet();
      const int steps = s.snapshots();
      const Opened opened = c.open(s);
      QVERIFY2(opened.form && opened.cancel, c.grid);
      typeCell(opened.grid, c.col, c.row, QString::fromLatin1(c.refused));
      if (c.checkedOnLeave) click(opened.ok);
      QCOMPARE(s.boxes.texts().size(), 1);
      QVERIFY2(opened.form && opened.form->isVisible(), c.grid);
      s.boxes.clear();
      click(opened.cancel);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      QVERIFY2(!opened.form || !opened.form->isVisible(), c.grid);
      QVERIFY2(s.savedDataSet() == before, c.grid);
      QCOMPARE(s.snapshots(), steps);
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestRefusedCells, 1280, 900)
#include "test_refused_cells.moc"
