// The combination of lines (ラインの結合) against the real library: a chain
// entered in the grid and stored, where it crosses, the locked cross cell
// of row 1, the cell checks, the row limit and the checks of the confirm.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>

#include "addlines/addline_forms.h"
#include "addlines/frm_line_combine.h"
#include "definition_session.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/definition_records.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

struct Session : qxtest::DefinitionSession {
  Session() : DefinitionSession([](MDIForm1& window) { RegisterAddLineForms(window); }) {}
  frmLineCombine* open() {
    return qobject_cast<frmLineCombine*>(
        openFromMenu(QStringLiteral("mnuLineCombine"), QStringLiteral("frmLineCombine")));
  }
};

// Rows of (line, cross) typed into the grid, rows added by "後挿入" as needed.
void typeChain(frmLineCombine* form, const std::vector<std::pair<const char*, const char*>>& rows) {
  for (size_t r = 1; r <= rows.size(); ++r) {
    if (static_cast<int>(r) > form->vaSpread1->maxRows()) {
      form->vaSpread1->setActiveCell(1, static_cast<int>(r) - 1);
      clickOn(form->Command1[1]);
    }
    const auto& [line, cross] = rows[r - 1];
    form->vaSpread1->pasteText(1, static_cast<int>(r), QString::fromLatin1(line));
    if (r > 1) form->vaSpread1->pasteText(2, static_cast<int>(r), QString::fromLatin1(cross));
  }
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-5; }

bool firstCrossLocked(SpreadGrid* grid) {
  return grid->locked(2, 1) && grid->text(2, 1).isEmpty() && grid->backColor(2, 1) == SpreadGrid::buttonFaceColor();
}

}  // namespace

class TestLineCombine : public QObject {
  Q_OBJECT

 private slots:
  void aChainStoredAndLoaded() {
    Session s;
    auto* setu = s.openFromMenu(QStringLiteral("mnuSetu"), QStringLiteral("frmKoutenSetuzoku"));
    auto* g6 = static_cast<DefinitionForm*>(setu);
    const char* boxes[] = {"G6", "A", "B", "K50", "K150"};
    for (int i = 1; i <= 5; ++i) typeInto(g6->Text1(i), QString::fromLatin1(boxes[i - 1]));
    clickOn(g6->findChild<QPushButton*>(QStringLiteral("Command2_1")));
    s.settle();

    frmLineCombine* form = s.open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("ラインの結合"));
    QCOMPARE(form->vaSpread1->maxRows(), 2);
    QVERIFY(firstCrossLocked(form->vaSpread1));
    QVERIFY(!form->vaSpread1->locked(2, 2));
    typeInto(form->Text1(1), QStringLiteral("Z01"));
    typeChain(form, {{"A", ""}, {"G6", "K50"}, {"B", "K150"}});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));

    GsetRecord chain;
    chain.Count = guiState().limits.maxln;
    QCOMPARE(chain.Get(QStringLiteral("Z01")), 0);
    QCOMPARE(chain.Kind, 11);
    QCOMPARE(chain.Count, 3);
    QCOMPARE(NameSlot(chain.L1, 1), QStringLiteral("A    "));
    QCOMPARE(chain.L2.left(10), QByteArray("G6   B    "));
    QCOMPARE(chain.C1.left(10), QByteArray("K50  K150 "));
    QCOMPARE(chain.L2.mid(10).trimmed(), QByteArray());
    QCOMPARE(chain.C1.mid(10).trimmed(), QByteArray());
    const auto at = qxtest::CrossingOf(QStringLiteral("Z01"), QStringLiteral("K100"), 100, 10);
    QVERIFY(at && near(at->point.x(), 100) && near(at->point.y(), 10));
    QVERIFY(near(at->length, 100.990195));

    // Opened for Z01: the grid filled without a question, the focus on "確定".
    QCOMPARE(OpenDefinitionForm(34, QStringLiteral("Z01"), nullptr), int16_t(1));
    frmLineCombine* opened = nullptr;
    for (frmLineCombine* candidate : s.window->findChildren<frmLineCombine*>())
      if (candidate->isVisible()) opened = candidate;
    QVERIFY(opened && qxtest::showActive(opened));
    SpreadGrid* grid = opened->vaSpread1;
    QCOMPARE(grid->maxRows(), 3);
    QCOMPARE(grid->text(1, 1).trimmed() + grid->text(1, 2) + grid->text(2, 2) + grid->text(1, 3) + grid->text(2, 3),
             QStringLiteral("AG6K50BK150"));
    QVERIFY(firstCrossLocked(grid));
    QCOMPARE(QApplication::focusWidget(), opened->Command2[1]);
    QVERIFY(s.boxes.shown.empty());
  }

  // A refused cell of the confirm's scan ends it with the cursor there and
  // nothing sent; the checks of the chain's names in their order.
  void theConfirmsChecks() {
    Session s;
    frmLineCombine* form = s.open();
    typeInto(form->Text1(1), QStringLiteral("Z01"));
    typeChain(form, {{"A", ""}, {"B", "K50"}, {"A", "K100"}, {"B", "K150"}});
    form->vaSpread1->setText(1, 3, QStringLiteral("ZZ"));
    clickOn(form->Command2[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未設定のﾗｲﾝ名です。")});
    QCOMPARE(form->vaSpread1->activeRow(), 3);
    QCOMPARE(form->vaSpread1->activeCol(), 1);
    QVERIFY(!qxtest::LineExists(QStringLiteral("Z01")));
    form->close();

    const struct {
      const char* name;
      std::vector<std::pair<const char*, const char*>> rows;
      const char16_t* message;
    } cases[] = {
        {"Z01", {{"A", ""}, {"A", "K50"}}, u"同じライン名は結合できません。"},
        {"Z01", {{"A", ""}, {"", "K50"}, {"", "K100"}}, u"同じライン名は結合できません。"},
        {"K50", {{"A", ""}, {"B", "K50"}}, u"設定ﾗｲﾝと結合点指定ｸﾛｽは異なる名称でなければいけません。"},
        {"A", {{"A", ""}, {"B", "K50"}}, u"設定ﾗｲﾝと起点側ﾗｲﾝは異なる名称でなければいけません。"},
        {"B", {{"A", ""}, {"B", "K50"}}, u"設定ﾗｲﾝと終点側ﾗｲﾝは異なる名称でなければいけません。"},
        {"Z01", {{"A", ""}, {"", "K50"}, {"B", ""}}, u"終点側ﾗｲﾝと結合点指定ｸﾛｽは異なる名称でなければいけません。"},
        {"", {{"A", ""}}, u"設定ﾗｲﾝ名が未入力です。"},
    };
    for (const auto& c : cases) {
      s.boxes.clear();
      form = s.open();
      form->Text1(1)->setText(QString::fromLatin1(c.name));
      typeChain(form, c.rows);
      s.boxes.clear();
      clickOn(form->Command2[1]);
      // (A cross's name is first refused by the load as "確定" takes the focus.)
      QVERIFY2(!s.boxes.shown.empty() && s.boxes.texts().last() == QString::fromUtf16(c.message),
               qPrintable(QString::fromLatin1(c.name) + s.boxes.texts().join('|')));
      QVERIFY(form->isVisible());
      form->close();
    }
    // A chain A, B, A passes the neighbour check.
    s.boxes.clear();
    form = s.open();
    typeInto(form->Text1(1), QStringLiteral("Z02"));
    typeChain(form, {{"A", ""}, {"B", "K50"}, {"A", "K150"}});
    clickOn(form->Command2[1]);
    s.settle();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(qxtest::LineExists(QStringLiteral("Z02")));
  }

  // The grid: the locked cell skipped, the cell checks, the Delete key, the
  // row buttons and the limit of rows.
  void theGrid() {
    Session s;
    frmLineCombine* form = s.open();
    SpreadGrid* grid = form->vaSpread1;
    QTest::mouseClick(form->Text1(1), Qt::LeftButton);
    // Tab goes from the name box into the grid.
    QTest::keyClick(form->Text1(1), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid->view());
    grid->setActiveCell(1, 1);
    grid->pressKey(Qt::Key_Right);
    QCOMPARE(grid->activeRow(), 2);
    QCOMPARE(grid->activeCol(), 1);

    grid->pasteText(1, 2, QStringLiteral("ZZ"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未設定のﾗｲﾝ名です。")});
    QCOMPARE(grid->text(1, 2), QStringLiteral("ZZ"));
    QCOMPARE(grid->activeRow(), 2);
    s.boxes.clear();
    grid->pasteText(2, 2, QStringLiteral("A"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未設定のｸﾛｽ名です。")});
    s.boxes.clear();
    grid->pasteText(1, 2, QStringLiteral("B"));
    grid->pasteText(2, 2, QStringLiteral("K50"));
    QCOMPARE(form->RowLines[1] + form->RowCrosses[1], QStringLiteral("BK50"));
    // Delete over both rows: the slots blanked without a word, the cross
    // cell of row 1 still locked.
    grid->selectBlock(1, 1, 2, 2);
    grid->pressKey(Qt::Key_Delete);
    QVERIFY(s.boxes.shown.empty());
    QCOMPARE(form->RowLines[1] + form->RowCrosses[1], QString());
    QVERIFY(firstCrossLocked(grid));

    // "前挿入" before row 1: the old first row becomes row 2 with its cross
    // cell open, the new row 1 locked.
    grid->deselect();
    grid->setText(1, 1, QStringLiteral("A"));
    grid->setActiveCell(1, 1);
    clickOn(form->Command1[0]);
    QCOMPARE(grid->maxRows(), 3);
    QCOMPARE(grid->text(1, 2), QStringLiteral("A"));
    QVERIFY(firstCrossLocked(grid));
    QVERIFY(!grid->locked(2, 2));
    QCOMPARE(grid->backColor(2, 2), QColor(Qt::white));
    // "削除" with row 2 active leaves two rows; with two rows it does nothing.
    grid->setActiveCell(1, 2);
    clickOn(form->Command1[2]);
    QCOMPARE(grid->maxRows(), 2);
    clickOn(form->Command1[2]);
    QCOMPARE(grid->maxRows(), 2);

    // At most as many rows as the smaller limit (100 lines, 300 crosses).
    QCOMPARE(form->MaxChainRows(), 100);
    while (grid->maxRows() < 100) clickOn(form->Command1[1]);
    QVERIFY(s.boxes.shown.empty());
    clickOn(form->Command1[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("制限値を越えました。")});
    QCOMPARE(grid->maxRows(), 100);

    // Esc in the grid is "取消" too.
    QPointer<frmLineCombine> watched = form;
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Escape);
    s.settle();
    QVERIFY(!watched);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestLineCombine, 1280, 900)
#include "test_line_combine.moc"
