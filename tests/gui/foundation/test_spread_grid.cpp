// The grid adapter driven as a person drives it: typing, Tab, clicks, keys.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QToolTip>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "foundation/key_codes.h"
#include "foundation/messages.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// Each test builds its own form, so grids share no state between tests. The window is declared
// first because the other members' initialisers take its address as parent; it owns the three
// child widgets, which are deleted with it and must not be deleted separately.
struct Form {
  QWidget window;
  SpreadGrid* grid = new SpreadGrid(&window);
  QPushButton* cancel = new QPushButton(QStringLiteral("取消"), &window);
  QLineEdit* other = new QLineEdit(&window);

  // Columns come before rows, as in the grid's cell arguments. Tests that count on rows or columns
  // falling off the end, or on scrolling, pass their own size, for example (3, 4) or (30, 6).
  Form(int cols = 4, int rows = 6) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(other);
    layout->addWidget(cancel);
    grid->setMaxCols(cols);
    grid->setMaxRows(rows);
    window.resize(500, 400);
  }
};

// The grid counts cells from 1 and takes the column first; the Qt model counts from 0 and takes
// the row first. Cell (3, 2) is therefore model index (1, 2). The point is in viewport
// coordinates, so it must be used with the viewport and not with the view.
QPoint cellCentre(const SpreadGrid* grid, int col, int row) {
  return grid->view()->visualRect(grid->view()->model()->index(row - 1, col - 1)).center();
}

// The click goes to the viewport because an item view receives its mouse events there, in the same
// coordinates that cellCentre returns.
void clickCell(SpreadGrid* grid, int col, int row, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(grid->view()->viewport(), button, {}, cellCentre(grid, col, row));
}

// Types into the active cell: the first key opens the cell editor, the rest go to it.
void typeInCell(SpreadGrid* grid, const QString& text) {
  // The text must not be empty, since at(0) needs a first character, and it must fit Latin-1
  // because each key is sent as one byte character.
  QTest::keyClick(grid->view(), text.at(0).toLatin1());
  // The focus widget is asked for again at each key: after the first key it is the editor that the
  // grid opened, not the view, and the remaining characters must reach that editor.
  for (qsizetype i = 1; i < text.size(); ++i) QTest::keyClick(QApplication::focusWidget(), text.at(i).toLatin1());
}

// The cell check of the forms: a cell left must hold a real number.
void refuseNonNumbers(SpreadGrid* grid, std::vector<QString>* shown, const QPushButton* cancel) {
  // The grid is also the context object, so the connection ends with it. The target cell in the
  // third and fourth arguments is ignored: a cell with an invalid text refuses every destination
  // alike, unless the focus is on the cancel button.
  QObject::connect(grid, &SpreadGrid::leaveCell, grid,
                   [grid, shown, cancel](int col, int row, int, int, bool* refuse) {
                     // By the time the leave is announced the focus is already on the clicked
                     // button, which is how the handler recognises a cancel. It returns before
                     // touching the refuse flag, so the leave goes through and nothing is
                     // recorded.
                     if (QApplication::focusWidget() == cancel) return;
                     // The text is read from the grid and not from the editor. This works only
                     // because the grid takes over an open edit before it announces the leave.
                     QString text = grid->text(col, row);
                     if (CheckInputText(text, QStringLiteral("F")) == kCheckInvalid) {
                       // The message is collected instead of shown, so the length of the list is
                       // the number of refused leaves. The tests use it to prove that one user
                       // action causes exactly one check.
                       shown->push_back(QStringLiteral("入力に誤りがあります。"));
                       *refuse = true;
                     }
                   });
}

}  // namespace

// The slots are independent except for what the application holds as a whole: the clipboard and
// the keyboard focus. A test that needs either sets it up itself, and tests that send keys or
// clicks show and activate their window first.
class TestSpreadGrid : public QObject {
  Q_OBJECT

 private slots:
  void pastingFillsABlock() {
    Form form;
    QVERIFY(qxtest::showActive(&form.window));
    QSignalSpy changed(form.grid, &SpreadGrid::changed);
    form.grid->setFocus();
    form.grid->setActiveCell(2, 3);
    // Tabs separate columns and line ends separate rows, so this is a block of two by two with its
    // corner at (2, 3). The last line end closes the second row and does not begin a third one,
    // which is why (2, 5) is expected to stay empty.
    QApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc\td\r\n"));
    QTest::keyClick(form.grid->view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.grid->text(2, 3), QStringLiteral("a"));
    QCOMPARE(form.grid->text(3, 3), QStringLiteral("b"));
    QCOMPARE(form.grid->text(2, 4), QStringLiteral("c"));
    QCOMPARE(form.grid->text(3, 4), QStringLiteral("d"));
    QCOMPARE(form.grid->text(4, 3), QString());
    QCOMPARE(form.grid->text(2, 5), QString());
    // One notification for each of the four cells written, not one for the whole paste.
    QCOMPARE(changed.count(), 4);
    // The data counts give the position of the last filled row and column, not how many are
    // filled. Rows 3 and 4 and columns 2 and 3 hold text, so the results are 4 and 3.
    QCOMPARE(form.grid->dataRowCount(), 4);
    QCOMPARE(form.grid->dataColCount(), 3);
  }

  void copyGivesTabsAndCrLf() {
    Form form;
    form.grid->setText(1, 1, QStringLiteral("x"));
    form.grid->setText(2, 1, QStringLiteral("y"));
    form.grid->setText(2, 2, QStringLiteral("w"));
    form.grid->selectBlock(1, 1, 2, 2);
    form.grid->copyBlock();
    // Cell (1, 2) was never written, so the second line begins with its tab: an empty cell keeps
    // its place in the copied text. Every row ends in a line end, the last one too, which matches
    // what a paste accepts.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("x\ty\r\n\tw\r\n"));
    const SpreadGrid::Block block = form.grid->selectedBlock();
    QCOMPARE(block.col, 1);
    QCOMPARE(block.row2, 2);
    // Without a selection the selected block falls back to the active cell, so callers get a
    // usable block in both cases.
    form.grid->deselect();
    form.grid->setActiveCell(3, 4);
    QCOMPARE(form.grid->selectedBlock().col, 3);
    QCOMPARE(form.grid->selectedBlock().row, 4);
  }

  void wholeRowsAndColumnsAreReportedAsAll() {
    Form form;
    QVERIFY(qxtest::showActive(&form.window));
    QTableWidget* view = form.grid->view();
    // A click on the header of row 3, then on the header of column 2.
    QTest::mouseClick(view->verticalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(5, view->rowViewportPosition(2) + view->rowHeight(2) / 2));
    // The header positions count from 0, so section 2 is the grid's row 3. A whole row is reported
    // with kAll as its column, and a whole column below with kAll as its row; code that loops over
    // a block has to handle that value first.
    SpreadGrid::Block block = form.grid->selectedBlock();
    QCOMPARE(block.col, SpreadGrid::kAll);
    QCOMPARE(block.row, 3);
    QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(view->columnViewportPosition(1) + view->columnWidth(1) / 2, 5));
    block = form.grid->selectedBlock();
    QCOMPARE(block.row, SpreadGrid::kAll);
    QCOMPARE(block.col, 2);
  }

  void refusedLeaveKeepsTheActiveCell() {
    Form form;
    std::vector<QString> shown;
    refuseNonNumbers(form.grid, &shown, form.cancel);
    // The count of changes shows that the edit is stored once although the leave that follows is
    // refused.
    QSignalSpy changed(form.grid, &SpreadGrid::changed);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(1, 1);
    typeInCell(form.grid, QStringLiteral("12a"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The order matters here: Tab first stores the typed text, then the leave is checked and
    // refused. The invalid text therefore stays in the cell for the user to correct instead of
    // being thrown away.
    QCOMPARE(form.grid->text(1, 1), QStringLiteral("12a"));  // the edit is taken over
    QCOMPARE(changed.count(), 1);
    QCOMPARE(shown.size(), size_t(1));
    QCOMPARE(form.grid->activeCol(), 1);
    QCOMPARE(form.grid->activeRow(), 1);

    // A click on another cell is refused as well, and so is leaving the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape does not bring back an earlier text, because the edit was already stored. The cell
    // still holds 12a, so this click adds the second message and the focus change below adds the
    // third.
    clickCell(form.grid, 3, 2);
    QCOMPARE(form.grid->activeCol(), 1);
    QCOMPARE(form.grid->activeRow(), 1);
    form.other->setFocus(Qt::TabFocusReason);
    // The focus may return to the view itself or to a cell editor inside it; both count as being
    // in the grid, so either is accepted.
    QVERIFY(form.grid->view()->hasFocus() || form.grid->view()->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(shown.size(), size_t(3));

    // The cancel button takes the focus without a check.
    QTest::mouseClick(form.cancel, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), form.cancel);
    QCOMPARE(shown.size(), size_t(3));

    // A number passes: Tab moves on.
    form.grid->setText(1, 1, QStringLiteral("12.5"));
    // The active cell is still (1, 1), since neither the refused leaves nor the cancel button
    // moved it. With 12.5 in it the next Tab passes the check and reaches column 2.
    form.grid->setFocus();
    QTest::keyClick(form.grid->view(), Qt::Key_Tab);
    QCOMPARE(form.grid->activeCol(), 2);
  }

  void clickingAwayFromAnOpenEditorChecksItsText() {
    Form form;
    std::vector<QString> shown;
    refuseNonNumbers(form.grid, &shown, form.cancel);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(2, 2);
    typeInCell(form.grid, QStringLiteral("1x"));
    // The editor has to be open at this point, or the click would test only the plain move between
    // cells and not the one that must first store an unfinished edit.
    QVERIFY(form.grid->isEditing());
    clickCell(form.grid, 4, 4);
    // The click stores 1x in the cell it leaves before the check runs. Had the check run first, it
    // would have read the old empty text from the grid.
    QCOMPARE(form.grid->text(2, 2), QStringLiteral("1x"));
    QCOMPARE(shown.size(), size_t(1));
    QCOMPARE(form.grid->activeCol(), 2);
    QCOMPARE(form.grid->activeRow(), 2);
    // Leaving the grid for another field straight from the editor is refused too.
    form.grid->setFocus();
    typeInCell(form.grid, QStringLiteral("2y"));
    form.other->setFocus(Qt::MouseFocusReason);
    // The new typing replaces the earlier 1x, and the grid takes it over even though the focus was
    // moved by code and no key ended the edit.
    QCOMPARE(form.grid->text(2, 2), QStringLiteral("2y"));
    QCOMPARE(shown.size(), size_t(2));
    QVERIFY(form.grid->view()->isAncestorOf(QApplication::focusWidget()) || form.grid->view()->hasFocus());
  }

  // A click on a row or column header moves the active cell as well (it
  // selects whole rows or columns): it is a leave like any other, and a
  // refused leave keeps the cell and its editor's text.
  void headerClickIsALeaveOfTheCell() {
    Form form;
    std::vector<QString> shown;
    refuseNonNumbers(form.grid, &shown, form.cancel);
    // The spy keeps the arguments of every leave: the old column and row at 0 and 1, the target
    // column and row at 2 and 3. The test reads the targets to see how a header click is
    // described.
    QSignalSpy leaves(form.grid, &SpreadGrid::leaveCell);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(2, 2);
    typeInCell(form.grid, QStringLiteral("1x"));
    const QHeaderView* rows = form.grid->view()->verticalHeader();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      QPoint(rows->width() / 2, rows->sectionViewportPosition(4) + rows->sectionSize(4) / 2));
    QCOMPARE(shown.size(), size_t(1));
    QCOMPARE(form.grid->text(2, 2), QStringLiteral("1x"));
    QCOMPARE(form.grid->activeCol(), 2);
    QCOMPARE(form.grid->activeRow(), 2);
    // Section 4 counted from 0 is row 5. The target column is kAll because the click aims at the
    // whole row, so a leave handler must not use the new column as a cell number without checking
    // it.
    QCOMPARE(leaves.last().at(2).toInt(), SpreadGrid::kAll);  // whole row 5
    QCOMPARE(leaves.last().at(3).toInt(), 5);
    const QHeaderView* cols = form.grid->view()->horizontalHeader();
    QTest::mouseClick(cols->viewport(), Qt::LeftButton, {},
                      QPoint(cols->sectionViewportPosition(3) + cols->sectionSize(3) / 2, cols->height() / 2));
    QCOMPARE(shown.size(), size_t(2));
    QCOMPARE(form.grid->activeCol(), 2);
    QCOMPARE(form.grid->activeRow(), 2);
    QCOMPARE(leaves.last().at(2).toInt(), 4);  // whole column 4
    QCOMPARE(leaves.last().at(3).toInt(), SpreadGrid::kAll);

    // A number passes: the header click selects the whole row.
    form.grid->setText(2, 2, QStringLiteral("1.5"));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      QPoint(rows->width() / 2, rows->sectionViewportPosition(4) + rows->sectionSize(4) / 2));
    // The same click as before now goes through: the active cell moves into row 5 and the
    // selection covers the row.
    QCOMPARE(form.grid->activeRow(), 5);
    QCOMPARE(form.grid->selectedBlock().col, SpreadGrid::kAll);
    QCOMPARE(form.grid->selectedBlock().row, 5);
  }

  void leaveHandlerMayChooseTheNextCell() {
    Form form;
    form.grid->setLocked(2, 1, true);
    QObject::connect(form.grid, &SpreadGrid::leaveCell, form.grid, [&form](int col, int row, int newCol, int newRow, bool*) {
      // On Tab from (1, 1) the target is (2, 1), which is locked, so the handler moves to (3, 1)
      // itself. The test for the next column also stops a repeat: a leave from column 1 to column
      // 3 does not match it.
      if (newRow == row && newCol == col + 1 && form.grid->locked(newCol, newRow)) form.grid->setActiveCell(newCol + 1, row);
    });
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(1, 1);
    QTest::keyClick(form.grid->view(), Qt::Key_Tab);
    // The cell chosen inside the handler wins; the grid must not carry on to its own target,
    // column 2, after the handler returns.
    QCOMPARE(form.grid->activeCol(), 3);
  }

  void focusNotifications() {
    Form form;
    QSignalSpy in(form.grid, &SpreadGrid::gotFocus);
    QSignalSpy out(form.grid, &SpreadGrid::lostFocus);
    QVERIFY(qxtest::showActive(&form.window));
    form.other->setFocus();
    // Showing the window and moving the focus may already have sent notifications. Clearing both
    // spies makes the counts below start from a known state, with the focus outside the grid.
    in.clear();
    out.clear();
    form.grid->setFocus();
    QCOMPARE(in.count(), 1);
    form.grid->setActiveCell(1, 1);
    QTest::keyClick(form.grid->view(), Qt::Key_F2);  // a cell editor still counts as the grid
    QVERIFY(form.grid->isEditing());
    QCOMPARE(in.count(), 1);
    QCOMPARE(out.count(), 0);
    form.other->setFocus();
    // Going from an open cell editor to another field is one loss of focus for the whole grid, and
    // it closes the editor.
    QCOMPARE(out.count(), 1);
    QVERIFY(!form.grid->isEditing());
  }

  void comboCells() {
    Form form;
    const QStringList items{QStringLiteral("座標入力"), QStringLiteral("前から長さ"), QStringLiteral("後から長さ"), QStringLiteral(" ")};
    // With kAll as the row the setting covers the whole column, including rows that are inserted
    // later.
    form.grid->setCellType(1, SpreadGrid::kAll, CellType::ComboList);
    form.grid->setComboItems(1, SpreadGrid::kAll, items);
    QCOMPARE(form.grid->comboCount(1, 4), 4);
    // List indexes count from 0 while cells count from 1, so index 1 is the second item. A cell
    // whose text is not in the list, an empty one included, gives -1.
    form.grid->setComboIndex(1, 2, 1);
    QCOMPARE(form.grid->text(1, 2), QStringLiteral("前から長さ"));
    QCOMPARE(form.grid->comboIndex(1, 2), 1);
    QCOMPARE(form.grid->comboIndex(1, 3), -1);
    // A pasted text that is not in the list stays as it is.
    form.grid->pasteText(1, 3, QStringLiteral("前から"));
    QCOMPARE(form.grid->text(1, 3), QStringLiteral("前から"));
    QCOMPARE(form.grid->comboIndex(1, 3), -1);
    // Inserted rows take the column's cell type and list.
    form.grid->insertRows(2, 1);
    // The new row 2 pushes the old row 2 down, so the text chosen there is now read from row 3.
    QCOMPARE(form.grid->cellType(1, 2), CellType::ComboList);
    QCOMPARE(form.grid->comboItems(1, 2), items);
    QCOMPARE(form.grid->text(1, 3), QStringLiteral("前から長さ"));

    // The user chooses an item in the open list.
    QSignalSpy changed(form.grid, &SpreadGrid::changed);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(1, 1);
    QTest::keyClick(form.grid->view(), Qt::Key_F2);
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(box);
    QVERIFY(!box->isEditable());
    // Setting the index of a combo box does not send its activated signal, which Qt reserves for a
    // choice by the user. The test sends it by hand to stand for the click in the list.
    box->setCurrentIndex(2);
    emit box->activated(2);
    QCOMPARE(form.grid->text(1, 1), QStringLiteral("後から長さ"));
    QCOMPARE(changed.count(), 1);
  }

  void checkAndButtonCells() {
    Form form;
    form.grid->setCellType(4, SpreadGrid::kAll, CellType::Check);
    form.grid->setCellType(3, 1, CellType::Button);
    form.grid->setButtonText(3, 1, QStringLiteral("..."));
    // A check cell reads as 0 or 1, never as an empty text. The unset state still has to count as
    // empty, or a column of check cells would make every row look filled. The button's caption is
    // not counted as data either.
    QCOMPARE(form.grid->text(4, 1), QStringLiteral("0"));
    QCOMPARE(form.grid->dataRowCount(), 0);  // an empty check is no data
    QSignalSpy changed(form.grid, &SpreadGrid::changed);
    QSignalSpy clicked(form.grid, &SpreadGrid::buttonClicked);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(4, 2);
    QTest::keyClick(form.grid->view(), Qt::Key_Space);
    QVERIFY(form.grid->checked(4, 2));
    QCOMPARE(form.grid->text(4, 2), QStringLiteral("1"));
    QCOMPARE(changed.count(), 1);
    // Only row 2 holds a set check, and the count gives the last row with data, hence 2 and not 1.
    QCOMPARE(form.grid->dataRowCount(), 2);
    clickCell(form.grid, 3, 1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 3);
    QCOMPARE(clicked.at(0).at(1).toInt(), 1);
  }

  void lockedCellsAndColours() {
    Form form;
    const QColor face = SpreadGrid::buttonFaceColor();
    form.grid->setBlockLocked(3, 1, 4, 1, true);
    form.grid->setBlockColors(3, 1, 4, 1, face, face);
    QVERIFY(form.grid->locked(4, 1));
    QVERIFY(!form.grid->locked(2, 1));
    QCOMPARE(form.grid->backColor(3, 1), face);
    QCOMPARE(form.grid->foreColor(4, 1), face);
    // The item at (0, 2) counted from 0 is cell (3, 1). Locking is passed on to the Qt item by
    // removing its editable flag, so the view itself will not open an editor there.
    QVERIFY(!(form.grid->view()->item(0, 2)->flags() & Qt::ItemIsEditable));
    // Three values start at column 2, so the last two fall on the locked cells (3, 1) and (4, 1).
    // Each locked cell is skipped by itself; the rest of the paste is still written.
    form.grid->pasteText(2, 1, QStringLiteral("a\tb\tc"));
    QCOMPARE(form.grid->text(2, 1), QStringLiteral("a"));
    QCOMPARE(form.grid->text(3, 1), QString());  // locked cells keep their text
  }

  void deleteKeyClearsTheBlockUnlessSwallowed() {
    Form form;
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) form.grid->setText(c, r, QStringLiteral("v"));
    }
    form.grid->setLocked(2, 2, true);
    bool swallow = true;
    int keys = 0;
    // The key is passed by pointer so that the handler can change it. Setting it to kNone makes
    // the grid ignore the key, so the first Delete leaves the block alone and the second, passed
    // on unchanged, clears it.
    QObject::connect(form.grid, &SpreadGrid::keyDown, form.grid, [&](int* key, int) {
      ++keys;
      if (swallow && *key == KeyCode::kDelete) *key = KeyCode::kNone;
    });
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(1, 1);
    form.grid->selectBlock(1, 1, 2, 2);
    QTest::keyClick(form.grid->view(), Qt::Key_Delete);
    QCOMPARE(form.grid->text(1, 1), QStringLiteral("v"));
    swallow = false;
    QTest::keyClick(form.grid->view(), Qt::Key_Delete);
    // The handler is called for both presses, once each; swallowing a key does not prevent its
    // notification.
    QCOMPARE(keys, 2);
    QCOMPARE(form.grid->text(1, 1), QString());
    QCOMPARE(form.grid->text(2, 1), QString());
    QCOMPARE(form.grid->text(1, 2), QString());
    QCOMPARE(form.grid->text(2, 2), QStringLiteral("v"));  // locked
    QCOMPARE(form.grid->text(3, 1), QStringLiteral("v"));
  }

  void rowsAndColumnsWithinAFixedSize() {
    Form form(3, 4);
    for (int r = 1; r <= 4; ++r) form.grid->setText(1, r, QString::number(r));
    form.grid->insertRows(2, 2);
    QCOMPARE(form.grid->maxRows(), 4);
    // The number of rows is fixed, so inserting pushes rows off the end. The texts 1, 2, 3, 4
    // become 1, blank, blank, 2, and the rows with 3 and 4 are lost.
    QCOMPARE(form.grid->blockText(1, 1, 1, 4), QStringLiteral("1\r\n\r\n\r\n2\r\n"));
    form.grid->deleteRows(1, 3);
    QCOMPARE(form.grid->maxRows(), 4);
    // Deleting the first three rows moves the 2 up to row 1 and fills the end with three blank
    // rows. The lost 3 and 4 do not come back.
    QCOMPARE(form.grid->blockText(1, 1, 1, 4), QStringLiteral("2\r\n\r\n\r\n\r\n"));
    // Row-wide settings reach the cells of inserted columns.
    form.grid->setCellType(SpreadGrid::kAll, 2, CellType::Check);
    form.grid->setText(1, 3, QStringLiteral("c1"));
    form.grid->insertCols(1, 1);
    QCOMPARE(form.grid->maxCols(), 3);
    QCOMPARE(form.grid->cellType(1, 2), CellType::Check);
    QCOMPARE(form.grid->text(2, 3), QStringLiteral("c1"));
    form.grid->deleteCols(1, 1);
    QCOMPARE(form.grid->text(1, 3), QStringLiteral("c1"));
    // Deleting a column adds a blank one at the end, and its cell in row 2 must pick up the check
    // type that was set for the whole row.
    QCOMPARE(form.grid->cellType(3, 2), CellType::Check);
  }

  void programmaticChangesAreSilent() {
    Form form;
    QSignalSpy changed(form.grid, &SpreadGrid::changed);
    form.grid->setText(1, 1, QStringLiteral("x"));
    form.grid->setText(1, 2, QStringLiteral("a"));
    // Clearing the whole grid by code is as silent as setting a text or a colour. Forms can fill
    // or reset a grid without starting the checks they attach to the changed signal.
    form.grid->clearText(SpreadGrid::kAll, SpreadGrid::kAll, 0, 0);
    form.grid->setBackColor(1, 1, Qt::red);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(form.grid->dataRowCount(), 0);
  }

  // A paste by code reports every cell it writes, as the user's paste does:
  // the forms re-check the rows a paste moved by these notifications.
  void pasteByCodeReportsEachPastedCell() {
    Form form;
    form.grid->setLocked(3, 4, true);
    form.grid->setText(2, 3, QStringLiteral("a"));  // the same text still counts as pasted
    QSignalSpy changed(form.grid, &SpreadGrid::changed);
    // The result is 2 although three cells are written, so it must not be taken for the number of
    // cells changed.
    QCOMPARE(form.grid->pasteText(2, 3, QStringLiteral("a\tb\r\nc\td\r\n")), 2);
    QList<QPair<int, int>> cells;
    for (const QList<QVariant>& args : changed) cells << qMakePair(args.at(0).toInt(), args.at(1).toInt());
    // The notifications come row by row and from left to right, with the column as the first
    // argument. The locked cell is left out because nothing was written to it.
    QCOMPARE(cells, (QList<QPair<int, int>>{{2, 3}, {3, 3}, {2, 4}}));  // (3, 4) is locked
    QCOMPARE(form.grid->text(3, 4), QString());
    changed.clear();
    form.grid->selectBlock(1, 1, 1, 1);
    QApplication::clipboard()->setText(QStringLiteral("p\tq"));
    form.grid->pasteBlock();
    // The selection is a single cell, yet both values are pasted: the size of the clipboard text
    // decides how far the paste reaches, not the size of the selection.
    QCOMPARE(changed.count(), 2);
  }

  void rightClickReportsDownAndUp() {
    Form form;
    QSignalSpy clicks(form.grid, &SpreadGrid::rightClick);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setActiveCell(1, 1);
    clickCell(form.grid, 2, 3, Qt::RightButton);
    // One click gives two notifications, the press and the release. The first argument tells them
    // apart, and column and row follow it.
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(clicks.at(0).at(0).toInt(), SpreadGrid::kRightButtonDown);
    QCOMPARE(clicks.at(1).at(0).toInt(), SpreadGrid::kRightButtonUp);
    QCOMPARE(clicks.at(1).at(1).toInt(), 2);
    QCOMPARE(clicks.at(1).at(2).toInt(), 3);
    QCOMPARE(form.grid->activeRow(), 1);  // the right button does not move the active cell
  }

  // Hidden columns keep their texts and the cursor passes them by.
  void tabSkipsAHiddenColumn() {
    Form form;
    form.grid->setText(2, 1, QStringLiteral("kept"));
    form.grid->setColHidden(2, true);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(1, 1);
    QTest::keyClick(form.grid->view(), Qt::Key_Tab);
    // Column 2 is hidden, so Tab goes from column 1 straight to 3. The Down key below treats the
    // hidden row 2 in the same way.
    QCOMPARE(form.grid->activeCol(), 3);
    QCOMPARE(form.grid->text(2, 1), QStringLiteral("kept"));
    form.grid->setRowHidden(2, true);
    form.grid->setActiveCell(1, 1);
    QTest::keyClick(form.grid->view(), Qt::Key_Down);
    QCOMPARE(form.grid->activeRow(), 3);
  }

  void integerCellRefusesAValueOutsideItsRange() {
    Form form;
    form.grid->setCellType(2, SpreadGrid::kAll, CellType::Integer);
    form.grid->setIntRange(2, SpreadGrid::kAll, 1, 10);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setText(2, 1, QStringLiteral("5"));
    form.grid->setActiveCell(2, 1);
    typeInCell(form.grid, QStringLiteral("11"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The expected text is the old one, so a comparison made at once could pass before the grid
    // had handled the key. The short wait lets pending events run first. Where the text must
    // change, QTRY_COMPARE polls for it instead.
    QTest::qWait(20);
    QCOMPARE(form.grid->text(2, 1), QStringLiteral("5"));  // 11 is refused: the cell keeps its text
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!form.grid->isEditing());
    form.grid->setActiveCell(2, 2);
    // 10 is the upper end of the range 1 to 10 and is accepted, so the limits belong to the range.
    typeInCell(form.grid, QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(form.grid->text(2, 2), QStringLiteral("10"));
    // A numeric-only text cell takes no letters.
    form.grid->setNumericOnly(3, 1, true);
    form.grid->setActiveCell(3, 1);
    typeInCell(form.grid, QStringLiteral("-1a2.5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The letter in -1a2.5 is dropped as it is typed, while the sign, the digits and the point are
    // kept, which leaves -12.5.
    QTRY_COMPARE(form.grid->text(3, 1), QStringLiteral("-12.5"));
  }

  void maskedCellReadsWithItsSeparators() {
    Form form;
    form.grid->setColWidth(1, 200);
    form.grid->setEditMask(1, SpreadGrid::kAll, QStringLiteral("XXX - XX - XXXXX"));
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(1, 1);
    // Ten characters are typed for the ten X places of the mask: 123, 45 and 12.34. The separators
    // are not typed but appear in the text read back, and the decimal point takes up one of the
    // five places in the last group.
    typeInCell(form.grid, QStringLiteral("1234512.34"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(form.grid->text(1, 1), QStringLiteral("123 - 45 - 12.34"));
  }

  // A sign place before the first group: a digit typed there skips it, a
  // minus takes it; the text read back has no blank for an empty sign.
  void signPlaceOfAMask() {
    Form form;
    form.grid->setColWidth(1, 200);
    form.grid->setEditMask(1, SpreadGrid::kAll, QStringLiteral("SXXX - XX - XXXXX"));
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    const struct {
      int row;
      const char* typed;
      const char* read;
    } cases[] = {{1, "1234512.34", "123 - 45 - 12.34"}, {2, "-1234512.34", "-123 - 45 - 12.34"}};
    // Each case uses its own row, so the second begins in an empty cell and the first row's text
    // is still there for the check after the loop.
    for (const auto& c : cases) {
      form.grid->setActiveCell(1, c.row);
      typeInCell(form.grid, QString::fromLatin1(c.typed));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QTRY_COMPARE(form.grid->text(1, c.row), QString::fromLatin1(c.read));
    }
    // A text without a sign opens with its groups in their places.
    form.grid->setActiveCell(1, 1);
    QTest::keyClick(form.grid->view(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    // The editor shows a blank in the empty sign place so that the groups stay aligned with the
    // mask. The stored text has no such blank, and ending the edit without a change must not add
    // it.
    QCOMPARE(editor->displayText(), QStringLiteral(" 123 - 45 - 12.34"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(form.grid->text(1, 1), QStringLiteral("123 - 45 - 12.34"));
  }

  // Cells take their column's settings without an item of their own until
  // they are written; a row-wide and a column-wide setting both reach the
  // cell where they cross, whichever came first.
  void settingsOfColumnsAndRowsMeet() {
    Form form(4, 6);
    form.grid->setAlignment(2, SpreadGrid::kAll, Qt::AlignRight | Qt::AlignVCenter);
    form.grid->setCellType(SpreadGrid::kAll, 3, CellType::StaticText);
    form.grid->setBackColor(2, SpreadGrid::kAll, Qt::yellow);
    // The item is asked for with indexes from 0, so (4, 1) is the cell in column 2, row 5. Its
    // alignment is correct below although no item exists, because it is taken from the column's
    // setting.
    QCOMPARE(form.grid->view()->item(4, 1), nullptr);  // row 5 of column 2: still no item
    QCOMPARE(form.grid->alignment(2, 5), Qt::AlignRight | Qt::AlignVCenter);
    // Cell (2, 3) lies where the column's alignment and colour cross the row's cell type. The
    // alignment was set before the row's type and the colour after it, so both orders are covered.
    QCOMPARE(form.grid->cellType(2, 3), CellType::StaticText);
    QCOMPARE(form.grid->alignment(2, 3), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(form.grid->backColor(2, 3), QColor(Qt::yellow));
    // Static texts are shown, never typed over nor pasted into.
    form.grid->setText(1, 3, QStringLiteral("名称"));
    // The result is 1 even though the static cell takes nothing, so it does not show whether a
    // text was stored.
    QCOMPARE(form.grid->pasteText(1, 3, QStringLiteral("x")), 1);
    QCOMPARE(form.grid->text(1, 3), QStringLiteral("名称"));
    QVERIFY(!(form.grid->view()->item(2, 0)->flags() & Qt::ItemIsEditable));
    form.grid->setBorder(1, 1, 2, 2, kBorderAround);
    QCOMPARE(form.grid->border(2, 2), int(kBorderAround));
    QCOMPARE(form.grid->border(3, 3), 0);
    // Reading a cell gives it no item of its own.
    QCOMPARE(form.grid->backColor(2, 6), QColor(Qt::yellow));
    QCOMPARE(form.grid->text(2, 6), QString());
    QVERIFY(!form.grid->locked(2, 6));
    QCOMPARE(form.grid->comboIndex(2, 6), -1);
    QVERIFY(!form.grid->checked(2, 6));
    // The reads above used the defaults for (2, 6) and must not have created an item as a side
    // effect. Otherwise merely looking through a large grid would fill it with items.
    QCOMPARE(form.grid->view()->item(5, 1), nullptr);
  }

  void checkCellKeepsItsCaptionApart() {
    Form form;
    form.grid->setCellType(1, SpreadGrid::kAll, CellType::Check);
    form.grid->setCheckCaption(1, SpreadGrid::kAll, QStringLiteral("表示"));
    // The text of a check cell is its state alone. The caption is kept separately, so saving or
    // comparing texts is not disturbed by it, and switching the check leaves it as it was.
    QCOMPARE(form.grid->text(1, 2), QStringLiteral("0"));
    QCOMPARE(form.grid->checkCaption(1, 2), QStringLiteral("表示"));
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(1, 2);
    QTest::keyClick(form.grid->view(), Qt::Key_Space);
    QCOMPARE(form.grid->text(1, 2), QStringLiteral("1"));
    QCOMPARE(form.grid->checkCaption(1, 2), QStringLiteral("表示"));
  }

  // A read-only block keeps its texts unseen (text and background in the
  // button-face colour) and takes no paste.
  void readOnlyBlockIsLockedGreyAndHidden() {
    Form form;
    form.grid->setText(2, 2, QStringLiteral("9"));
    // The text is written before the block becomes read-only. It is only hidden by equal text and
    // background colours, so code still reads 9 from it.
    form.grid->setReadOnlyBlock(2, 2, 3, 3);
    QVERIFY(form.grid->locked(3, 3));
    QCOMPARE(form.grid->backColor(2, 2), SpreadGrid::buttonFaceColor());
    QCOMPARE(form.grid->foreColor(2, 2), SpreadGrid::buttonFaceColor());
    QCOMPARE(form.grid->text(2, 2), QStringLiteral("9"));
    form.grid->pasteText(2, 2, QStringLiteral("1"));
    QCOMPARE(form.grid->text(2, 2), QStringLiteral("9"));
  }

  void clicksActiveCellAndButtonDown() {
    Form form;
    QSignalSpy clicks(form.grid, &SpreadGrid::clicked);
    QSignalSpy doubles(form.grid, &SpreadGrid::doubleClicked);
    QSignalSpy moved(form.grid, &SpreadGrid::activeCellChanged);
    QSignalSpy downs(form.grid, &SpreadGrid::buttonDown);
    QVERIFY(qxtest::showActive(&form.window));
    clickCell(form.grid, 2, 3);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 2);
    QCOMPARE(clicks.at(0).at(1).toInt(), 3);
    QCOMPARE(moved.last().at(1).toInt(), 3);
    QCOMPARE(downs.count(), 1);
    // The first argument is the mouse button, 1 for left and 2 for right; the second holds the
    // modifier keys as bits, as the click with Shift below shows.
    QCOMPARE(downs.at(0).at(0).toInt(), 1);
    QTest::mouseClick(form.grid->view()->viewport(), Qt::RightButton, Qt::ShiftModifier, cellCentre(form.grid, 1, 1));
    QCOMPARE(downs.last().at(0).toInt(), 2);
    QCOMPARE(downs.last().at(1).toInt(), kShiftBit);
    QTest::mouseDClick(form.grid->view()->viewport(), Qt::LeftButton, {}, cellCentre(form.grid, 4, 4));
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(doubles.at(0).at(0).toInt(), 4);
  }

  void rowModeSelectsWholeRowsAndRowsCopyOntoRows() {
    Form form;
    form.grid->pasteText(1, 1, QStringLiteral("a\tb\tc\td"));
    form.grid->setOperationMode(SpreadGrid::kModeRow);
    form.grid->setActiveCell(2, 1);
    // In row mode, setting a single active cell selects its whole row, so the column is reported
    // as kAll, just as after a click on the row header.
    QCOMPARE(form.grid->selectedBlock().col, SpreadGrid::kAll);
    // The arguments are the first and last source row and then the target row: row 1 alone is
    // copied onto row 3, replacing what was there.
    form.grid->copyRowRange(1, 1, 3);
    QCOMPARE(form.grid->blockText(1, 3, 4, 3), QStringLiteral("a\tb\tc\td\r\n"));
    form.grid->setOperationMode(SpreadGrid::kModeNormal);
    QCOMPARE(form.grid->operationMode(), SpreadGrid::kModeNormal);
  }

  void sizesInCharactersAndRows() {
    Form form;
    QFont font = form.grid->view()->font();
    font.setPointSize(20);
    // The font is set before any size because widths and heights in characters and lines are
    // worked out from the measures of the current font.
    form.grid->setGridFont(font);
    form.grid->setColWidthChars(1, 6);
    // A width in characters gets 6 extra pixels: with a character width of 12, six characters give
    // 72 + 6 = 78. Row heights below are a plain multiple of the line height without such an
    // addition.
    QCOMPARE(form.grid->colWidth(1), 6 * form.grid->charWidth() + 6);
    form.grid->setRowHeightLines(2, 2);
    QCOMPARE(form.grid->rowHeight(2), 2 * form.grid->lineHeight());
    form.grid->setRowHeaderWidthChars(2.5);
    // Part characters are allowed and rounded to whole pixels before the 6 are added: with a
    // character width of 12, 2.5 gives 30 + 6 = 36. Zero is a special case that gives no width at
    // all, not 6.
    QCOMPARE(form.grid->rowHeaderWidth(), qRound(2.5 * form.grid->charWidth()) + 6);
    form.grid->setRowHeaderWidthChars(0);
    QCOMPARE(form.grid->rowHeaderWidth(), 0);
    form.grid->setWordWrap(1, 1, true);
    form.grid->setText(1, 1, QStringLiteral("ハンチ高の計算をする"));
    form.grid->fitRowHeight(1);
    // Column 1 was set to 6 characters above, too narrow for this text on one line, so with word
    // wrap the fitted row must be higher than one line.
    QVERIFY(form.grid->rowHeight(1) > form.grid->lineHeight());
    form.grid->setFrozenCols(2);
    QCOMPARE(form.grid->frozenCols(), 2);
  }

  // The frozen columns stay in view while the others scroll; a click on
  // one of them makes that cell the grid's active cell.
  void frozenColumnsStayAndTakeClicks() {
    Form form(30, 6);
    form.grid->setFrozenCols(2);
    QVERIFY(qxtest::showActive(&form.window));
    // The frozen columns are shown by a second table view inside the grid's own view, found by its
    // object name. Clicks on those columns must go to that view's viewport.
    auto* frozen = form.grid->view()->findChild<QTableView*>(QStringLiteral("frozenColumns"));
    QVERIFY(frozen);
    QVERIFY(frozen->isVisible());
    QCOMPARE(frozen->width(), form.grid->colWidth(1) + form.grid->colWidth(2));
    // Column index 2 is the grid's third column, the first one that is not frozen; the second view
    // has to hide it, or it would show twice.
    QVERIFY(frozen->isColumnHidden(2));
    // Scrolling fully to the right separates the two views' positions. A click wrongly worked out
    // from the main view's columns would then land on another column than 2.
    form.grid->view()->horizontalScrollBar()->setValue(form.grid->view()->horizontalScrollBar()->maximum());
    const QPoint at = frozen->visualRect(frozen->model()->index(3, 1)).center();
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(form.grid->activeCol(), 2);
    QCOMPARE(form.grid->activeRow(), 4);
  }

  // A cell of a frozen column is edited where it shows, over the grid: a
  // list cell opens its list on one click and takes the item chosen, a
  // text cell takes what is typed with Enter. The editor belongs to the
  // frozen view: Qt warns of nothing, and the grid reports the change once.
  void frozenCellsAreEdited() {
    const struct {
      const char* kind;
      CellType type;
      const char* entered;
    } cells[] = {
        {"list", CellType::ComboList, "変化"},
        {"editable list", CellType::ComboEdit, "一定"},
        {"text", CellType::Text, "G1"},
    };
    for (const auto& cell : cells) {
      Form form(30, 6);
      form.grid->setCellType(2, SpreadGrid::kAll, cell.type);
      if (cell.type != CellType::Text)
        form.grid->setComboItems(2, SpreadGrid::kAll,
                                 {QStringLiteral("一定"), QStringLiteral("変化"), QStringLiteral("なし")});
      form.grid->setFrozenCols(2);
      QVERIFY(qxtest::showActive(&form.window));
      QList<int> changedRows;
      QObject::connect(form.grid, &SpreadGrid::changed, form.grid, [&](int col, int row) {
        if (col == 2) changedRows << row;
      });
      auto* frozen = form.grid->view()->findChild<QTableView*>(QStringLiteral("frozenColumns"));
      QVERIFY(frozen);
      const QString entered = QString::fromUtf8(cell.entered);
      // The recorder starts after the form is set up and shown, so it collects only the warnings
      // that come from opening, using and closing the editor.
      qxtest::QtWarningRecorder warnings;
      const QPoint at = frozen->visualRect(frozen->model()->index(2, 1)).center();
      QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, at);
      if (cell.type == CellType::Text) {
        // A second click on the active cell opens its editor.
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, at);
        // Searching below the frozen view's viewport is itself part of the check: an editor opened
        // by the main view would not be found there.
        auto* line = frozen->viewport()->findChild<QLineEdit*>();
        QVERIFY2(line && line->isVisible(), cell.kind);
        line->selectAll();
        QTest::keyClicks(line, entered);
        QTest::keyClick(line, Qt::Key_Return);
      } else {
        auto* box = frozen->viewport()->findChild<QComboBox*>();
        QVERIFY2(box && box->isVisible() && box->view()->isVisible(), cell.kind);
        const int index = box->findText(entered);
        box->setCurrentIndex(index);
        emit box->activated(index);
        // The editable list also gets Enter to finish its edit, while the plain list is done with
        // the choice alone.
        if (cell.type == CellType::ComboEdit) QTest::keyClick(box, Qt::Key_Return);
      }
      // Closing an editor may leave work in the event queue. Running it now means a late second
      // change or a late warning is still caught by the checks below.
      QApplication::processEvents();
      QVERIFY2(form.grid->text(2, 3) == entered, qPrintable(form.grid->text(2, 3)));
      // Index (2, 1) is row 3 of column 2. The list must hold exactly one 3: a second entry would
      // mean that both views had reported the same edit.
      QVERIFY2(changedRows == QList<int>{3}, cell.kind);
      QVERIFY2(warnings.warnings.isEmpty(), qPrintable(warnings.warnings.join(QLatin1Char('|'))));
    }
  }

  void highlightAndSelectionColours() {
    Form form;
    const QPalette::ColorGroup inactive = QPalette::Inactive;
    form.grid->setSelectionColors(Qt::darkBlue, Qt::yellow);
    QCOMPARE(form.grid->view()->palette().color(inactive, QPalette::Highlight), QColor(Qt::darkBlue));
    QCOMPARE(form.grid->view()->palette().color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::yellow));
    form.grid->setHighlight(SpreadGrid::Highlight::Never);
    // Never is carried out by making the highlight colour fully transparent, so the selection
    // still exists and only its marking disappears.
    QCOMPARE(form.grid->view()->palette().color(QPalette::Active, QPalette::Highlight).alpha(), 0);
    form.grid->setHighlight(SpreadGrid::Highlight::WhenFocused);
    form.grid->setHighlight(SpreadGrid::Highlight::Always);
    // Going through the other modes must bring back a highlight for both states of the window.
    // With Always, the inactive colour has to equal the active one, so the selection looks the
    // same without the focus.
    QCOMPARE(form.grid->view()->palette().color(inactive, QPalette::Highlight),
             form.grid->view()->palette().color(QPalette::Active, QPalette::Highlight));
  }

  void tipsOnlyWhileFocused() {
    Form form;
    form.grid->setTextTipPolicy(true, 200);
    int asked = 0;
    QObject::connect(form.grid, &SpreadGrid::textTipFetch, form.grid, [&](int, int, QString* tip, bool* show) {
      ++asked;
      *tip = QStringLiteral("説明");
      *show = true;
    });
    QVERIFY(qxtest::showActive(&form.window));
    form.other->setFocus();
    QHelpEvent help(QEvent::ToolTip, cellCentre(form.grid, 1, 1),
                    form.grid->view()->viewport()->mapToGlobal(cellCentre(form.grid, 1, 1)));
    // The event is sent directly and handled before sendEvent returns, so the counter can be
    // compared at once, without waiting for a real tool tip delay.
    QApplication::sendEvent(form.grid->view()->viewport(), &help);
    // Without the focus the handler is not even asked, so a form does no work for tips that would
    // not be shown. The same event after setFocus asks it exactly once.
    QCOMPARE(asked, 0);
    form.grid->setFocus();
    QApplication::sendEvent(form.grid->view()->viewport(), &help);
    QCOMPARE(asked, 1);
  }

  void textTips() {
    Form form;
    form.grid->setText(1, 1, QStringLiteral("座標入力"));
    QObject::connect(form.grid, &SpreadGrid::textTipFetch, form.grid, [&form](int col, int row, QString* tip, bool* show) {
      // The handler sets the tip and the show flag only for a match; for other cells it leaves
      // both as the grid passed them in.
      if (col == 1 && form.grid->text(col, row) == QStringLiteral("座標入力")) {
        *tip = QStringLiteral("座標を直接入力");
        *show = true;
      }
    });
    QVERIFY(qxtest::showActive(&form.window));
    QHelpEvent help(QEvent::ToolTip, cellCentre(form.grid, 1, 1),
                    form.grid->view()->viewport()->mapToGlobal(cellCentre(form.grid, 1, 1)));
    QApplication::sendEvent(form.grid->view()->viewport(), &help);
    // The tip is read from QToolTip, which the whole application shares, and polled because it
    // need not be visible at once.
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("座標を直接入力"));
  }
};

// The macro supplies main with a QApplication, which widgets need, and runs the private slots one
// after another in the order they are declared.
QTEST_MAIN(TestSpreadGrid)
#include "test_spread_grid.moc"
