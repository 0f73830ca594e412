/*
 * Carries out copy, paste, delete and insert on whole grid rows or columns, some time after the
 * user asks for them. The request flags, the item states and the form to serve all live in
 * guiState(), which is how the menu side and the grid side meet without calling each other. Focus
 * signals decide which form is served, PostGridCommand raises a flag and starts that form's timer,
 * and tick does the work and lowers the flag. The procedures that move lines all end in afterMove,
 * which evens out line sizes and lets the form bring its own data into step.
 */
#include "foundation/grid_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>

#include "foundation/gui_state.h"
#include "foundation/key_codes.h"
#include "foundation/message_box.h"
#include "foundation/spread_grid.h"

namespace qxgui {
namespace {

constexpr int kTimerInterval = 100;  // milliseconds
// Besides setting the order of work in a tick, this serves lostFocus as the list of items to
// switch off.
constexpr GridCommand kTickOrder[] = {GridCommand::Copy, GridCommand::Paste, GridCommand::Delete, GridCommand::Insert};

// Uses the enumerator's number as the array index, so the GridCommand values 0 to 3 must keep
// matching the order of the item arrays.
bool* itemState(GridAxis axis, GridCommand command) {
  GridRequests& requests = guiState().gridRequests;
  return &(axis == GridAxis::Rows ? requests.rowItemEnabled : requests.columnItemEnabled)[static_cast<int>(command)];
}

void itemsChanged() {
  if (const auto& notify = guiState().gridRequests.itemsChanged) notify();
}

}  // namespace

// Returns a reference into the shared state, so callers both test and set the request through it.
// Insert leaves the switch and is answered by the last line, which gives every path a return
// value.
int16_t& GridRequestFlag(GridAxis axis, GridCommand command) {
  GridRequests& r = guiState().gridRequests;
  const bool rows = axis == GridAxis::Rows;
  switch (command) {
    case GridCommand::Copy: return rows ? r.GyoCopyFlg : r.RetCopyFlg;
    case GridCommand::Paste: return rows ? r.GyoPasteFlg : r.RetPasteFlg;
    case GridCommand::Delete: return rows ? r.GyoDelFlg : r.RetDelFlg;
    case GridCommand::Insert: break;
  }
  return rows ? r.GyoInsFlg : r.RetInsFlg;
}

// Tells the listener only when the state really changes, so repeated focus signals cause no
// needless menu updates.
void SetGridItemEnabled(GridAxis axis, GridCommand command, bool enabled) {
  bool* state = itemState(axis, command);
  if (*state == enabled) return;
  *state = enabled;
  itemsChanged();
}

bool GridItemEnabled(GridAxis axis, GridCommand command) { return *itemState(axis, command); }

void ClearGridRequests(GridAxis axis, std::initializer_list<GridCommand> commands) {
  for (const GridCommand command : commands) GridRequestFlag(axis, command) = 0;
}

void ShowColumnItems(bool visible) {
  GridRequests& requests = guiState().gridRequests;
  if (requests.columnItemsVisible == visible) return;
  requests.columnItemsVisible = visible;
  itemsChanged();
}

void PostGridCommand(GridAxis axis, GridCommand command) {
  GridRequests& requests = guiState().gridRequests;
  GridRequestFlag(axis, command) = 1;
  // Switched on when the copy is posted, before the tick that fills the clipboard.
  if (command == GridCommand::Copy) SetGridItemEnabled(axis, GridCommand::Paste, true);
  // A form that has closed since its grid had the focus takes no command.
  GridCommandForm* target = requests.ActiveGridForm;
  if (!target) return;
  target->Timer1()->start();
  // form() reads a QPointer, so it is null once the window has been destroyed.
  if (command == GridCommand::Paste && target->form()) {
    target->form()->activateWindow();
    target->form()->setFocus(Qt::OtherFocusReason);
  }
}

// The form is also the QObject parent and deletes this object with itself; the grid is kept as a
// plain pointer and is not owned.
GridCommandForm::GridCommandForm(QWidget* form, SpreadGrid* grid, const Options& options)
    : QObject(form), form_(form), grid_(grid), options_(options) {
  const bool rows = options_.axis == GridAxis::Rows;
  if (options_.insertQuestion.isEmpty()) options_.insertQuestion = rows ? kAskRowInsert : kAskColumnInsert;
  if (options_.deleteQuestion.isEmpty()) options_.deleteQuestion = rows ? kAskRowDelete : kAskColumnDelete;
  timer_.setInterval(kTimerInterval);
  connect(&timer_, &QTimer::timeout, this, &GridCommandForm::tick);
  // Read before any command can change line sizes; afterMove gives this size back to every line.
  standardSize_ = options_.axis == GridAxis::Rows ? grid_->rowHeight(1) : grid_->colWidth(1);
  connect(grid_, &SpreadGrid::gotFocus, this, &GridCommandForm::gotFocus);
  connect(grid_, &SpreadGrid::lostFocus, this, &GridCommandForm::lostFocus);
  connect(grid_, &SpreadGrid::rightClick, this,
          [this](int clickType, int, int, QPoint globalPos) { rightClick(clickType, globalPos); });
  connect(grid_, &SpreadGrid::keyDown, this, &GridCommandForm::keyDown);
  form->installEventFilter(this);
}

// The test for the registered form keeps the hiding of one form from switching off the items of
// another whose grid is active. Qt marks a hide that comes from the window system, such as
// minimising, as spontaneous.
bool GridCommandForm::eventFilter(QObject* watched, QEvent* event) {
  // A form that closes or is hidden with its grid registered leaves no item
  // on that would post to it (a minimised form keeps them).
  if (watched == form_ && event->type() == QEvent::Hide && !event->spontaneous() &&
      guiState().gridRequests.ActiveGridForm == this)
    lostFocus();
  return QObject::eventFilter(watched, event);
}

void GridCommandForm::tick() {
  for (const GridCommand command : kTickOrder) {
    // Being a reference, flag lowers the shared request itself below. Requests for the other axis
    // are left alone.
    int16_t& flag = GridRequestFlag(options_.axis, command);
    if (flag != 1) continue;
    switch (command) {
      case GridCommand::Copy: copyProcedure ? copyProcedure() : CopyLines(); break;
      case GridCommand::Paste: pasteProcedure ? pasteProcedure() : PasteLines(); break;
      case GridCommand::Delete: deleteProcedure ? deleteProcedure() : DeleteLines(); break;
      case GridCommand::Insert: insertProcedure ? insertProcedure() : InsertLines(); break;
    }
    flag = 0;
    timer_.stop();
  }
}

// acceptFocus runs even for a form that does not register, since it is asked first. The paste item
// is not touched here, because it waits for a copy.
void GridCommandForm::gotFocus() {
  if (acceptFocus && !acceptFocus()) return;
  if (!options_.registers) return;
  guiState().gridRequests.ActiveGridForm = this;
  SetGridItemEnabled(options_.axis, GridCommand::Copy, true);
  SetGridItemEnabled(options_.axis, GridCommand::Insert, true);
  SetGridItemEnabled(options_.axis, GridCommand::Delete, true);
}

// ActiveGridForm stays set, so a request posted after the focus has moved away still finds its
// form.
void GridCommandForm::lostFocus() {
  if (!options_.registers) return;
  for (const GridCommand command : kTickOrder) SetGridItemEnabled(options_.axis, command, false);
}

void GridCommandForm::rightClick(int clickType, QPoint globalPos) {
  if (!options_.registers) return;
  GridRequests& requests = guiState().gridRequests;
  const bool columns = options_.axis == GridAxis::Columns;
  (columns ? requests.columnPopupPasteEnabled : requests.rowPopupPasteEnabled) =
      GridItemEnabled(options_.axis, GridCommand::Paste);
  // Sent before the popup opens, so that the listener can bring its paste item up to date first.
  itemsChanged();
  if (clickType == SpreadGrid::kRightButtonUp && GridItemEnabled(options_.axis, GridCommand::Insert) &&
      requests.showPopup) {
    requests.showPopup(columns, globalPos);
  }
}

// While a cell is being edited the key is left to the editor, where it deletes text rather than
// the block. keyCode is changed through the pointer, which tells the grid that the key has been
// dealt with.
void GridCommandForm::keyDown(int* keyCode, int shift) {
  Q_UNUSED(shift);
  if (*keyCode != KeyCode::kDelete || grid_->isEditing()) return;
  const SpreadGrid::Block block = grid_->selectedBlock();
  grid_->clearInput(block.col, block.row, block.col2, block.row2);
  *keyCode = KeyCode::kNone;  // cleared here, once
  const auto& recheck = recheckCleared ? recheckCleared : recheckLines;
  if (!recheck) return;
  const bool rows = options_.axis == GridAxis::Rows;
  const int first = rows ? block.row : block.col;
  const int last = rows ? block.row2 : block.col2;
  // A selection of whole lines of the other axis has no range on this one: with columns 2 to 3
  // selected in a 40-row grid, a row form rechecks 1 to 40.
  if (first == SpreadGrid::kAll) {
    recheck(1, gridLines());
  } else {
    recheck(first, last);
  }
}

// Lines count from 1; the procedures treat a first line below 1 as nothing to work on.
GridCommandForm::Span GridCommandForm::selectedLines() const {
  const SpreadGrid::Block block = grid_->selectedBlock();
  const bool rows = options_.axis == GridAxis::Rows;
  const int first = rows ? block.row : block.col;
  const int last = rows ? block.row2 : block.col2;
  // Whole columns selected: the rows of the whole grid (and the other way round).
  if (first == SpreadGrid::kAll) return {1, gridLines()};
  return {first, last};
}

int GridCommandForm::gridLines() const {
  return options_.axis == GridAxis::Rows ? grid_->maxRows() : grid_->maxCols();
}

int GridCommandForm::dataLines() const {
  return options_.axis == GridAxis::Rows ? grid_->dataRowCount() : grid_->dataColCount();
}

// Asks only when lines would be pushed past the end: in a 40-row grid with 38 in use, adding 2
// passes silently and adding 3 asks.
bool GridCommandForm::askWhenFull(int adding, const QString& question) const {
  if (dataLines() + adding <= gridLines()) return true;
  const QString title = form_ ? form_->windowTitle() : QString();
  return ShowMessage(title, question, MsgIcon::Question, MsgButtons::OkCancel) == MsgAnswer::Ok;
}

void GridCommandForm::afterMove(int first, int last) {
  const bool rows = options_.axis == GridAxis::Rows;
  if (standardSize_ > 0) {
    rows ? grid_->setRowHeight(SpreadGrid::kAll, standardSize_) : grid_->setColWidth(SpreadGrid::kAll, standardSize_);
  }
  // The caller's last line can lie beyond the grid, as when 39 used lines plus 3 new ones give 42
  // in a grid of 40. If first is then past last, nothing is left to recheck.
  last = std::min(last, gridLines());
  if (recheckLines && first <= last) recheckLines(first, last);
}

// Widens the selection to whole lines, so that selecting a few cells still copies their full rows
// or columns.
void GridCommandForm::CopyLines() {
  const Span lines = selectedLines();
  if (lines.first < 1) return;
  if (options_.axis == GridAxis::Rows) {
    grid_->selectBlock(SpreadGrid::kAll, lines.first, 0, lines.last);
  } else {
    grid_->selectBlock(lines.first, SpreadGrid::kAll, lines.last, 0);
  }
  grid_->copyBlock();
  grid_->deselect();
}

void GridCommandForm::PasteLines() {
  const QString text = QApplication::clipboard()->text();
  // Only whole copied lines are pasted: a text without a line end is none.
  if (!text.contains(QStringLiteral("\r\n"))) {
    SetGridItemEnabled(options_.axis, GridCommand::Paste, false);
    return;
  }
  const Span at = selectedLines();
  if (at.first < 1) return;
  const bool rows = options_.axis == GridAxis::Rows;
  // Each line end counts as one row. For columns the tabs of the first line are counted, so two
  // tabs mean three columns.
  const int count = rows ? static_cast<int>(text.count(QStringLiteral("\r\n")))
                         : static_cast<int>(text.left(text.indexOf(QStringLiteral("\r\n"))).count(QLatin1Char('\t')) + 1);
  if (!askWhenFull(count, options_.deleteQuestion)) return;
  // Taken before the insert shifts the data. Pasting 2 rows at row 5 with 10 in use makes rows 5
  // and 6 new, and the recheck runs over 7 to 12.
  const int before = dataLines();
  // The new lines are selected whole, take the clipboard, and the selection goes.
  if (rows) {
    grid_->insertRows(at.first, count);
    grid_->selectBlock(SpreadGrid::kAll, at.first, 0, at.first + count - 1);
  } else {
    grid_->insertCols(at.first, count);
    grid_->selectBlock(at.first, SpreadGrid::kAll, at.first + count - 1, 0);
  }
  grid_->pasteBlock();
  grid_->deselect();
  // The pasted lines have reported their cells; the lines after them moved.
  afterMove(at.first + count, before + count);
}

void GridCommandForm::DeleteLines() {
  const Span lines = selectedLines();
  if (lines.first < 1) return;
  if (options_.askDeleteAtFirstLine && lines.first == 1) {
    const QString title = form_ ? form_->windowTitle() : QString();
    if (ShowMessage(title, options_.deleteQuestion, MsgIcon::Question, MsgButtons::OkCancel) != MsgAnswer::Ok) return;
  }
  const int before = dataLines();
  const int count = lines.last - lines.first + 1;
  options_.axis == GridAxis::Rows ? grid_->deleteRows(lines.first, count) : grid_->deleteCols(lines.first, count);
  // Runs to the old end of the data because the lines there have changed too: deleting 3 to 5 of
  // 10 moves 6 to 10 up and empties 8 to 10. The maximum covers a selection that reaches below the
  // data.
  afterMove(lines.first, std::max(before, lines.last));
}

// Inserts as many lines as are selected. Unlike a paste, the recheck includes the new lines: with
// 2 to 3 selected and 10 in use it covers 2 to 12.
void GridCommandForm::InsertLines() {
  const Span lines = selectedLines();
  if (lines.first < 1) return;
  const int count = lines.last - lines.first + 1;
  if (!askWhenFull(count, options_.insertQuestion)) return;
  const int before = dataLines();
  options_.axis == GridAxis::Rows ? grid_->insertRows(lines.first, count) : grid_->insertCols(lines.first, count);
  afterMove(lines.first, before + count);
}

}  // namespace qxgui
