// Esc on a dropped-down list closes that list only, in every dialog and in
// every grid: the list cells of the widening line grids, whose editors the
// grid makes only when a cell is edited, and the list of names of a
// division dialog. The dialog stays open with what was typed into it; Esc
// with no list open does what it does there: it ends the edit of a list
// cell, and it cancels the dialog.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_kakufuku.h"
#include "planinput/frm_kakufuku1.h"

using namespace qxgui;

namespace {

using Session = qxtest::DefinitionSession;

// A click on the cell, as a person opens a list cell's list.
void clickCell(SpreadGrid* grid, int col, int row) {
  QTableWidget* view = grid->view();
  const QRect cell = view->visualRect(view->model()->index(row - 1, col - 1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

// Esc as the keyboard gives it: to the window with the focus, an open list's first.
void pressEscape() {
  QWidget* popup = QApplication::activePopupWidget();
  QWidget* target = popup ? (popup->focusWidget() ? popup->focusWidget() : popup) : QApplication::focusWidget();
  QTest::keyClick(target, Qt::Key_Escape);
  Session::settle();
}

// Rows of a grid typed as the user types them; their texts read back.
void typeRows(SpreadGrid* grid, const std::vector<std::pair<QPoint, QString>>& cells) {
  for (const auto& [at, text] : cells) grid->pasteText(at.x(), at.y(), text);
}
QStringList textsOf(SpreadGrid* grid, const std::vector<std::pair<QPoint, QString>>& cells) {
  QStringList texts;
  for (const auto& cell : cells) texts << grid->text(cell.first.x(), cell.first.y());
  return texts;
}

QWidget* openFrom(Session& s, const char* item, const char* form) {
  return s.openFromMenu(QString::fromLatin1(item), QString::fromLatin1(form));
}

// The list of names of ２クロス上＠割 with one name listed.
QComboBox* namesOf(QWidget* form) { return form->findChild<QComboBox*>(QStringLiteral("Combo1")); }
void listName(QWidget* form) {
  QTest::mouseClick(namesOf(form)->lineEdit(), Qt::LeftButton);
  QTest::keyClicks(namesOf(form)->lineEdit(), QStringLiteral("P1"));
  qxtest::clickOn(form->findChild<QPushButton*>(QStringLiteral("Command3_1")));
}
QStringList namesListed(QWidget* form) {
  QStringList names{namesOf(form)->currentText()};
  for (int i = 0; i < namesOf(form)->count(); ++i) names << namesOf(form)->itemText(i);
  return names;
}

}  // namespace

class TestListEscape : public QObject {
  Q_OBJECT

 private slots:
  void escapeOnAnOpenListClosesTheListOnly() {
    const QString forward = QStringLiteral("要素始点から順方向");
    const std::vector<std::pair<QPoint, QString>> changePoints{
        {{1, 1}, "1"}, {{2, 1}, forward}, {{3, 1}, "20"}, {{4, 1}, "0"},
        {{1, 2}, "1"}, {{2, 2}, forward}, {{3, 2}, "80"}, {{4, 2}, "3"}, {{5, 2}, "4次"}};
    const std::vector<std::pair<QPoint, QString>> sections{{{1, 1}, "2"}, {{4, 1}, "0.5"}, {{4, 2}, "1.5"},
                                                           {{6, 1}, "１次"}};
    const struct {
      const char* what;
      std::function<QWidget*(Session&)> open;
      // The list opened by a click; the typed input read back.
      std::function<void(QWidget*)> type, openList;
      std::function<QStringList(QWidget*)> typed;
      bool cellEdited;  // the list is a grid cell's, whose edit stays open
    } cases[] = {
        {"change points, direction cell", [](Session& s) { return openFrom(s, "mnuKakufuku2", "frmKakufuku"); },
         [&](QWidget* f) { typeRows(static_cast<frmKakufuku*>(f)->vaSpread1, changePoints); },
         [](QWidget* f) { clickCell(static_cast<frmKakufuku*>(f)->vaSpread1, 2, 1); },
         [&](QWidget* f) { return textsOf(static_cast<frmKakufuku*>(f)->vaSpread1, changePoints); }, true},
        {"change points, kind cell", [](Session& s) { return openFrom(s, "mnuKakufuku2", "frmKakufuku"); },
         [&](QWidget* f) { typeRows(static_cast<frmKakufuku*>(f)->vaSpread1, changePoints); },
         [](QWidget* f) { clickCell(static_cast<frmKakufuku*>(f)->vaSpread1, 5, 2); },
         [&](QWidget* f) { return textsOf(static_cast<frmKakufuku*>(f)->vaSpread1, changePoints); }, true},
        {"change sections, kind cell", [](Session& s) { return openFrom(s, "mnuKakufuku1", "frmKakufuku1"); },
         [&](QWidget* f) { typeRows(static_cast<frmKakufuku1*>(f)->vaSpread1, sections); },
         [](QWidget* f) { clickCell(static_cast<frmKakufuku1*>(f)->vaSpread1, 6, 1); },
         [&](QWidget* f) { return textsOf(static_cast<frmKakufuku1*>(f)->vaSpread1, sections); }, true},
        {"division, list of names", [](Session& s) { return openFrom(s, "mnu2CrossA", "frm2CrossA"); }, listName,
         [](QWidget* f) {
           QComboBox* names = namesOf(f);
           QTest::mouseClick(names, Qt::LeftButton, {}, QPoint(names->width() - 4, names->height() / 2));
         },
         namesListed, false},
    };
    for (const auto& c : cases) {
      Session s(RegisterAllForms, QStringLiteral("bridge_blocks.qxa"));
      QPointer<QWidget> form = c.open(s);
      QVERIFY2(form, c.what);
      c.type(form);
      const QStringList typed = c.typed(form);
      c.openList(form);
      QVERIFY2(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }), c.what);
      pressEscape();
      QVERIFY2(!QApplication::activePopupWidget(), c.what);
      QVERIFY2(form && form->isVisible(), c.what);
      QVERIFY2(c.typed(form) == typed, qPrintable(QLatin1String(c.what) + ": " + c.typed(form).join('|')));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      // No list open: Esc ends the edit of a list cell, then cancels the dialog.
      if (c.cellEdited) {
        QVERIFY2(QApplication::focusWidget() && qobject_cast<QComboBox*>(QApplication::focusWidget()), c.what);
        pressEscape();
        QVERIFY2(form && form->isVisible() && c.typed(form) == typed, c.what);
      }
      pressEscape();
      QVERIFY2(!form, c.what);
    }
  }
};

QTEST_MAIN(TestListEscape)
#include "test_list_escape.moc"
