// The row and column commands of the grid forms: requests posted by the
// Edit menu, carried out on the form's timer.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// A grid form: a grid of rows "r1", "r2", … in column 1, another field, and
// the form's re-check recorded.
struct GridForm {
  // Parent of the grid and the other field, so destroying it deletes both; the plain pointers
  // below own nothing.
  QWidget window;
  SpreadGrid* grid = new SpreadGrid(&window);
  QLineEdit* other = new QLineEdit(&window);
  // Declared after window, so it is destroyed first, while the window and the grid it was given
  // still exist.
  std::unique_ptr<GridCommandForm> commands;
  // The first and last row of each re-check in the order of the calls; back() is the latest.
  std::vector<std::pair<int, int>> rechecked;

  // Rows after filled stay empty: GridForm(6, 3) gives "r1,r2,r3,,," in column 1. The number of
  // empty rows decides whether an insert would push data off the end.
  explicit GridForm(int rows, int filled, GridCommandForm::Options options = {}) {
    window.setWindowTitle(QStringLiteral("独立ライン"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(other);
    grid->setMaxCols(3);
    grid->setMaxRows(rows);
    for (int r = 1; r <= filled; ++r) grid->setText(1, r, QStringLiteral("r%1").arg(r));
    commands = std::make_unique<GridCommandForm>(&window, grid, options);
    // The callback keeps this, so the form has to stay at its address while commands lives.
    commands->recheckLines = [this](int first, int last) { rechecked.emplace_back(first, last); };
    window.resize(400, 400);
  }

  // Reads every row up to maxRows, empty ones too, so the commas also show that the row count is
  // kept: six rows always give five commas.
  QString column1() const {
    QStringList texts;
    for (int r = 1; r <= grid->maxRows(); ++r) texts << grid->text(1, r);
    return texts.join(QLatin1Char(','));
  }
};

// Replaces the whole request state. This drops pending flags and item states, and also callbacks
// such as itemsChanged that refer to local variables of the test before.
void resetRequests() {
  GridRequests& requests = guiState().gridRequests;
  requests = GridRequests{};
}

}  // namespace

// Drives the commands in two ways: posted through PostGridCommand, where the form's timer has to
// tick before anything happens, or called directly on GridCommandForm, where the result is there
// on return. The request state is global, so the tests depend on its reset before each of them.
class TestGridCommands : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before each test function, so no test sees the flags or callbacks of another.
  void init() { resetRequests(); }

  // The items of the row axis are on while the grid has the focus and off when another field takes
  // it; Paste also waits for a copy.
  void itemsFollowTheFocus() {
    GridForm form(6, 3);
    int notified = 0;
    guiState().gridRequests.itemsChanged = [&notified] { ++notified; };
    QVERIFY(qxtest::showActive(&form.window));
    // The other field takes the focus first, so that the grid then gains it by a real change.
    form.other->setFocus();
    form.grid->setFocus();
    QCOMPARE(guiState().gridRequests.ActiveGridForm.data(), form.commands.get());
    QVERIFY(GridItemEnabled(GridAxis::Rows, GridCommand::Copy));
    QVERIFY(GridItemEnabled(GridAxis::Rows, GridCommand::Insert));
    QVERIFY(GridItemEnabled(GridAxis::Rows, GridCommand::Delete));
    QVERIFY(!GridItemEnabled(GridAxis::Rows, GridCommand::Paste));
    QVERIFY(!GridItemEnabled(GridAxis::Columns, GridCommand::Copy));
    // No event loop runs between this line and the next check: Paste comes on with the posting of
    // the copy, not when the timer carries it out.
    PostGridCommand(GridAxis::Rows, GridCommand::Copy);
    QVERIFY(GridItemEnabled(GridAxis::Rows, GridCommand::Paste));
    QVERIFY(notified > 0);
    form.other->setFocus();
    for (const GridCommand command : {GridCommand::Copy, GridCommand::Paste, GridCommand::Delete, GridCommand::Insert}) {
      QVERIFY(!GridItemEnabled(GridAxis::Rows, command));
    }
  }

  // Requests pending at one tick run in the order copy, paste, delete,
  // insert: the copy takes rows 2 and 3 and removes the selection, so the
  // delete acts on the active row alone.
  void copyRunsBeforeDeleteInOneTick() {
    GridForm form(6, 4);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(1, 2);
    // Whole rows 2 to 3: kAll stands in the place of the first column.
    form.grid->selectBlock(SpreadGrid::kAll, 2, 0, 3);
    // Posted before the copy on purpose, so that the order of posting cannot explain the result.
    PostGridCommand(GridAxis::Rows, GridCommand::Delete);
    PostGridCommand(GridAxis::Rows, GridCommand::Copy);
    QVERIFY(form.commands->Timer1()->isActive());
    QCOMPARE(form.column1(), QStringLiteral("r1,r2,r3,r4,,"));  // nothing in the menu handler
    QTRY_VERIFY(!form.commands->Timer1()->isActive());
    // Three columns give two tabs in each line, and each line, the last one too, ends in a line
    // break.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("r2\t\t\r\nr3\t\t\r\n"));
    // Only row 2 is gone. Had the delete run first, it would have found rows 2 and 3 still
    // selected.
    QCOMPARE(form.column1(), QStringLiteral("r1,r3,r4,,,"));
    QCOMPARE(guiState().gridRequests.GyoCopyFlg, int16_t(0));
    QCOMPARE(guiState().gridRequests.GyoDelFlg, int16_t(0));
  }

  // All four rows hold data, so an insert would push "r4" out. Cancel leaves the grid as it was;
  // OK goes on and loses that row.
  void insertAsksWhenDataWouldFallOff() {
    GridForm form(4, 4);
    const int standard = form.commands->standardSize();
    // The old row 2, of standard height, stands at 3 after the insert. A height left behind at
    // index 3 would show in the check below.
    form.grid->setRowHeight(3, standard + 9);
    qxtest::MessageRecorder boxes;
    boxes.answers = {MsgAnswer::Cancel, MsgAnswer::Ok};
    form.grid->setActiveCell(1, 2);
    form.commands->InsertLines();
    QCOMPARE(boxes.texts(), QStringList{kAskRowInsert});
    QCOMPARE(boxes.shown[0].title, QStringLiteral("独立ライン"));
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Question);
    QCOMPARE(boxes.shown[0].buttons, MsgButtons::OkCancel);
    QCOMPARE(form.column1(), QStringLiteral("r1,r2,r3,r4"));
    form.commands->InsertLines();
    QCOMPARE(form.column1(), QStringLiteral("r1,,r2,r3"));
    QCOMPARE(form.grid->rowHeight(3), standard);
    // From the inserted row to the last row of the grid.
    QCOMPARE(form.rechecked.back(), std::make_pair(2, 4));
  }

  void pasteInsertsTheCopiedRowsAndReportsThem() {
    GridForm form(6, 3);
    QSignalSpy changed(form.grid, &SpreadGrid::changed);
    form.grid->setActiveCell(1, 2);
    QApplication::clipboard()->setText(QStringLiteral("x"));  // no whole line
    // Turned on by hand, so that the check after the paste can see it turned off by a clipboard
    // without a whole line.
    SetGridItemEnabled(GridAxis::Rows, GridCommand::Paste, true);
    form.commands->PasteLines();
    QVERIFY(!GridItemEnabled(GridAxis::Rows, GridCommand::Paste));
    QCOMPARE(form.column1(), QStringLiteral("r1,r2,r3,,,"));
    QApplication::clipboard()->setText(QStringLiteral("a\tb\t\r\nc\td\t\r\n"));
    // Row 2 chosen as a user does, by its header: the pasted rows leave no selection.
    form.grid->selectBlock(SpreadGrid::kAll, 2, 0, 2);
    form.commands->PasteLines();
    QVERIFY(!form.grid->view()->selectionModel()->hasSelection());
    QCOMPARE(form.column1(), QStringLiteral("r1,a,c,r2,r3,"));
    QCOMPARE(form.grid->text(2, 3), QStringLiteral("d"));
    // Two lines of three columns, the empty third cell counted as well. The spy has run since the
    // start, so the refused paste added no signal.
    QCOMPARE(changed.count(), 6);                              // the pasted cells
    // The old rows 2 and 3, moved down by the two pasted ones; the pasted rows themselves are not
    // in this range.
    QCOMPARE(form.rechecked.back(), std::make_pair(4, 5));  // the rows that moved
  }

  // One answer is enough for both deletes: the question comes at row 1 only, so the delete at row
  // 2 leaves the count of boxes at one.
  void deleteAtTheFirstRowAsksWhereTheFormSaysSo() {
    GridCommandForm::Options options;
    options.askDeleteAtFirstLine = true;
    GridForm form(5, 3, options);
    qxtest::MessageRecorder boxes;
    boxes.answers = {MsgAnswer::Cancel};
    form.grid->setActiveCell(1, 1);
    form.commands->DeleteLines();
    QCOMPARE(boxes.texts(), QStringList{kAskRowDelete});
    QCOMPARE(form.column1(), QStringLiteral("r1,r2,r3,,"));
    form.grid->setActiveCell(1, 2);
    form.commands->DeleteLines();
    QCOMPARE(boxes.shown.size(), size_t(1));
    QCOMPARE(form.column1(), QStringLiteral("r1,r3,,,"));
  }

  // A column form asks the column questions without being told.
  void columnCommandsWorkOnColumns() {
    GridCommandForm::Options options;
    options.axis = GridAxis::Columns;
    GridForm form(2, 1, options);
    form.grid->setText(2, 1, QStringLiteral("c2"));
    form.grid->setText(3, 1, QStringLiteral("c3"));
    qxtest::MessageRecorder boxes;
    form.grid->setActiveCell(2, 1);
    form.commands->InsertLines();  // three columns hold data: the insert would drop one
    QCOMPARE(boxes.texts(), QStringList{kAskColumnInsert});
    // An empty column 2 pushed "c2" to column 3 and "c3" out of the grid.
    QCOMPARE(form.grid->blockText(1, 1, 3, 1), QStringLiteral("r1\t\tc2\r\n"));
  }

  // The Delete key clears the block once (the grid's own clearing is
  // swallowed) and lets the form re-check the cleared rows; in a cell editor
  // it deletes characters only.
  void deleteKeyClearsTheBlockAndRechecks() {
    GridForm form(6, 4);
    form.grid->setText(2, 3, QStringLiteral("v"));
    // A locked cell inside the block keeps its text when the block is cleared.
    form.grid->setLocked(2, 3, true);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    form.grid->setActiveCell(1, 2);
    form.grid->selectBlock(1, 2, 2, 3);
    QTest::keyClick(form.grid->view(), Qt::Key_Delete);
    // The rows are emptied, not removed: "r4" is still in row 4.
    QCOMPARE(form.column1(), QStringLiteral("r1,,,r4,,"));
    QCOMPARE(form.grid->text(2, 3), QStringLiteral("v"));
    QCOMPARE(form.rechecked.back(), std::make_pair(2, 3));
    form.rechecked.clear();
    form.grid->setActiveCell(1, 4);
    QTest::keyClick(form.grid->view(), Qt::Key_F2);
    QVERIFY(form.grid->isEditing());
    // The editor has the focus now. Home puts the cursor before "r4", so Delete takes the "r" and
    // leaves "4".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(form.grid->text(1, 4), QStringLiteral("4"));
    QVERIFY(form.rechecked.empty());
  }

  void popupOnARightClickOfTypeTwoOnly() {
    GridForm form(6, 3);
    std::vector<bool> popups;
    guiState().gridRequests.showPopup = [&popups](bool columns, QPoint) { popups.push_back(columns); };
    QVERIFY(qxtest::showActive(&form.window));
    const QPoint at = form.grid->view()->visualRect(form.grid->view()->model()->index(1, 0)).center();
    form.grid->setFocus();
    // Set after the focus, because gaining the focus turns the insert item on.
    SetGridItemEnabled(GridAxis::Rows, GridCommand::Insert, false);
    QTest::mouseClick(form.grid->view()->viewport(), Qt::RightButton, {}, at);
    QVERIFY(popups.empty());  // the insert item is disabled
    SetGridItemEnabled(GridAxis::Rows, GridCommand::Insert, true);
    SetGridItemEnabled(GridAxis::Rows, GridCommand::Paste, true);
    // Press and release are sent apart to show that the popup waits for the release.
    QTest::mousePress(form.grid->view()->viewport(), Qt::RightButton, {}, at);
    QVERIFY(popups.empty());  // type 1
    QTest::mouseRelease(form.grid->view()->viewport(), Qt::RightButton, {}, at);
    // One popup, with false for rows.
    QCOMPARE(popups, std::vector<bool>{false});
    QVERIFY(guiState().gridRequests.rowPopupPasteEnabled);
  }

  // A command posted after the grid form has closed finds no form and does nothing.
  // A form closed with its grid focused leaves the items off, and takes no command.
  void aClosedFormTakesNoCommand() {
    // Held by pointer, so that the test can close the form first and destroy it later.
    auto form = std::make_unique<GridForm>(6, 3);
    QVERIFY(qxtest::showActive(&form->window));
    form->grid->setFocus();
    QVERIFY(guiState().gridRequests.ActiveGridForm);
    QVERIFY(GridItemEnabled(GridAxis::Rows, GridCommand::Insert));
    form->window.close();
    for (const GridCommand command : {GridCommand::Copy, GridCommand::Paste, GridCommand::Delete, GridCommand::Insert})
      QVERIFY(!GridItemEnabled(GridAxis::Rows, command));
    // The pointer to the active form has to become null with the form, or the commands posted
    // below would reach a destroyed object.
    form.reset();
    QVERIFY(!guiState().gridRequests.ActiveGridForm);
    PostGridCommand(GridAxis::Rows, GridCommand::Insert);
    PostGridCommand(GridAxis::Rows, GridCommand::Paste);
    // Runs the event loop for a while, so that a timer still at work would get to take the
    // request.
    QTest::qWait(150);
    QCOMPARE(guiState().gridRequests.GyoInsFlg, int16_t(1));  // pending, for no one
  }

  void loadingFormsClearRequestsAndShowColumnItems() {
    int notified = 0;
    guiState().gridRequests.itemsChanged = [&notified] { ++notified; };
    PostGridCommand(GridAxis::Rows, GridCommand::Copy);
    PostGridCommand(GridAxis::Rows, GridCommand::Insert);
    ClearGridRequests(GridAxis::Rows, {GridCommand::Copy, GridCommand::Paste, GridCommand::Delete});
    QCOMPARE(guiState().gridRequests.GyoCopyFlg, int16_t(0));
    QCOMPARE(guiState().gridRequests.GyoInsFlg, int16_t(1));  // not among those cleared
    // Counted anew, since the calls above may notify too and the next check wants exactly one.
    notified = 0;
    ShowColumnItems(true);
    QVERIFY(guiState().gridRequests.columnItemsVisible);
    QCOMPARE(notified, 1);
    ShowColumnItems(false);
    QVERIFY(!guiState().gridRequests.columnItemsVisible);
  }

  // With registers off, focusing the grid neither makes the form the active one nor turns the row
  // items on.
  void aFormWithoutCommandsDoesNotRegister() {
    GridCommandForm::Options options;
    options.registers = false;
    GridForm form(6, 3, options);
    QVERIFY(qxtest::showActive(&form.window));
    form.grid->setFocus();
    QVERIFY(!guiState().gridRequests.ActiveGridForm);
    QVERIFY(!GridItemEnabled(GridAxis::Rows, GridCommand::Copy));
  }
};

QTEST_MAIN(TestGridCommands)
#include "test_grid_commands.moc"
