/*
 * Lets the user chain existing lines into one new line, with the chain typed into a grid of lines
 * and joint crosses. Edits pass through Check_Cell, which copies accepted names from the cells
 * into the cache (FirstLine, RowLines, RowCrosses). Confirm checks every row again, compares the
 * names with each other and only then fills the record and stores it. Loading runs the other way,
 * from the record into the cache and then into the grid. Every change to the set of rows has to
 * end in Lock_FirstCross, because the first row has no joint.
 */
#include "addlines/frm_line_combine.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"

namespace qxgui {

namespace {

// Sketch elements: the line to set in three pieces (1 .. 3), the lines of
// grid rows 1 .. 3 (11 .. 13) and the joint crosses of rows 2 and 3 (22, 23).
constexpr int kToSet[] = {1, 2, 3};
constexpr int kRowLine = 10, kRowCross = 20;
// Columns the skip over a locked cell walks before it wraps to the next row.
constexpr int kSkipColumns = 7;

// Each red piece runs about 8 units above the row line it follows and changes over where a cross
// stands: x 20 to 110 along row 1, 110 to 200 along row 2, 200 to 280 along row 3. Moving a cross
// therefore means moving the ends of two red pieces as well.
void DrawCombineSketch(DefinitionSketch& s) {
  s.addLine(kRowLine + 1, 20, 100, 130, 100);
  s.addLine(kRowLine + 2, 80, 124, 230, 52);
  s.addLine(kRowLine + 3, 170, 46, 280, 46);
  s.addLine(kRowCross + 2, 110, 70, 110, 134);
  s.addLine(kRowCross + 3, 200, 20, 200, 84);
  s.addLine(kToSet[0], 20, 92, 110, 92, DefinitionSketch::kRed);
  s.addLine(kToSet[1], 110, 102, 200, 59, DefinitionSketch::kRed);
  s.addLine(kToSet[2], 200, 38, 280, 38, DefinitionSketch::kRed);
  s.addText(4, 74, QStringLiteral("①"));
  s.addText(30, 104, QStringLiteral("②"));
  s.addText(114, 120, QStringLiteral("③"));
}

}  // namespace

frmLineCombine::frmLineCombine(QWidget* owner)
    : AdditionalLineForm(owner, QStringLiteral("frmLineCombine"), QStringLiteral("ラインの結合"), 11) {
  const GuiLimits& limits = guiState().limits;
  // The floor of 2 keeps the smallest chain possible even with tiny limits. The lists below get at
  // least two elements for the same reason: row r uses index r - 1, so row 2 needs index 1, while
  // index 0 stays unused.
  maxRows_ = std::max<int32_t>(2, std::min(limits.maxln, limits.maxcr));
  RowLines.assign(static_cast<size_t>(std::max(limits.maxln, 1)) + 1, QString());
  RowCrosses.assign(static_cast<size_t>(std::max(limits.maxcr, 1)) + 1, QString());
  BuildControls();
  // This has to follow BuildControls, because it works on the grid and the name box. During the
  // base constructor a virtual call would not reach this class's Clear_Input, so it is called
  // here.
  Clear_Input();
  Gset.Blank();
  NameChanged = 0;
  LastName.clear();
}

void frmLineCombine::BuildControls() {
  BoxRule nameRule = NameBox({kToSet[0], kToSet[1], kToSet[2]});
  // Leaving the name box tests nothing: the confirm and the delete test the name.
  nameRule.checkOnLeave = false;
  addBox(1, nameRule);
  addCommandButtons();

  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
  vaSpread1->setMaxCols(2);
  vaSpread1->setMaxRows(2);
  vaSpread1->setColumnHeader(1, QStringLiteral("②被結合ﾗｲﾝ名"));
  vaSpread1->setColumnHeader(2, QStringLiteral("③結合点 指定ｸﾛｽ"));
  vaSpread1->setColWidthChars(SpreadGrid::kAll, 16);
  vaSpread1->setRowHeaderWidthChars(4);
  vaSpread1->setMaxLength(SpreadGrid::kAll, SpreadGrid::kAll, 5);
  vaSpread1->setFixedWidth(vaSpread1->widthForAllColumns());
  vaSpread1->setFixedHeight(vaSpread1->lineHeight() * 9);
  connectGrid(
      vaSpread1, [this](int col, int row) { CellChanged(col, row); },
      [this](int col, int row, int newCol, int newRow, bool* cancel) { CellLeft(col, row, newCol, newRow, cancel); },
      [this] { GridEntered(); });
  // Whatever takes the focus, the plan view included: the rows' lines and crosses rest.
  const auto restRows = [this] {
    Guard(QStringLiteral("vaSpread1_LostFocus"), [this] {
      for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 2; ++col)
          if (const int element = sketchOf(col, row)) sketch()->rest(element);
    });
  };
  connect(vaSpread1, &SpreadGrid::lostFocus, this, restRows);
  checks().onFocusLost(vaSpread1->view(), restRows);
  onLeave(vaSpread1, QStringLiteral("vaSpread1_LostFocus"), [this] {
    for (int r = 1; r <= 3; ++r) {
      sketch()->rest(kRowLine + r);
      sketch()->rest(kRowCross + r);
    }
    return true;
  });

  makeRowButtons(Command1, [this](int i) { Command1_Click(i); });

  QWidget* frame = makeSketch(300, 140);
  DrawCombineSketch(*sketch());

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("①設定ライン名:"), this));
  nameRow->addWidget(Text1(1));
  nameRow->addStretch();
  auto* rowButtonsLayout = new QHBoxLayout;
  for (QPushButton* button : Command1) rowButtonsLayout->addWidget(button);
  rowButtonsLayout->addStretch();
  auto* commands = new QVBoxLayout;
  for (int i = 1; i <= 3; ++i) commands->addWidget(Command2[i]);
  commands->addStretch();
  auto* gridRow = new QHBoxLayout;
  auto* gridColumn = new QVBoxLayout;
  gridColumn->addWidget(vaSpread1);
  gridColumn->addLayout(rowButtonsLayout);
  gridRow->addLayout(gridColumn);
  gridRow->addLayout(commands);

  auto* layout = new QVBoxLayout(this);
  // SetFixedSize ties the dialog to its size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(frame, 0, Qt::AlignHCenter);
  layout->addLayout(nameRow);
  layout->addLayout(gridRow);
  setTabOrderOf({Text1(1), vaSpread1, Command2[1], Command2[2], Command2[3], Command1[0], Command1[1], Command1[2]});
}

// ---- The grid ----

QString* frmLineCombine::slotOf(int row, int col) {
  if (col == 1) {
    if (row == 1) return &FirstLine;
    if (row - 1 < static_cast<int>(RowLines.size())) return &RowLines[static_cast<size_t>(row - 1)];
  } else if (col == 2 && row >= 2 && row - 1 < static_cast<int>(RowCrosses.size())) {
    return &RowCrosses[static_cast<size_t>(row - 1)];
  }
  return nullptr;
}

// Rows beyond the third return 0, as the sketch shows a chain of three only. Callers take 0 as
// "nothing to light or rest".
int frmLineCombine::sketchOf(int col, int row) const {
  if (col == 1 && row >= 1 && row <= 3) return kRowLine + row;
  if (col == 2 && row >= 2 && row <= 3) return kRowCross + row;
  return 0;
}

int16_t frmLineCombine::Check_Cell(int row, int col) {
  QString* slot = slotOf(row, col);
  if (col != 1 && col != 2) return 0;
  QString name;
  switch (CheckNameCell(vaSpread1, col, row, col, name)) {
    case CellCheck::Refused: return -1;
    case CellCheck::Empty:
    case CellCheck::Accepted: break;
  }
  // An empty cell gets here too and stores its empty name, so deleting a text also clears the
  // cache entry. The locked cross cell has no slot and stores nothing.
  if (slot) *slot = name;
  return 0;
}

void frmLineCombine::CellChanged(int col, int row) {
  Check_Cell(row, col);
  // Text that still reaches the cross cell of row 1, whatever way it came, is removed again and
  // the cell is made read-only once more.
  if (row == 1 && col == 2) {
    vaSpread1->clearText(2, 1, 2, 1);
    vaSpread1->setReadOnlyBlock(2, 1, 2, 1);
    Beep();
  }
}

// Runs when the active cell is about to change. A refused name cancels the move before any sketch
// element changes, so the lit element still belongs to the cell being left.
void frmLineCombine::CellLeft(int col, int row, int newCol, int newRow, bool* cancel) {
  if (CellRefused(col, row)) {
    *cancel = true;
    return;
  }
  // Moving right into the locked cell goes on to the next cell that is not
  // locked (cells right of the last column count as locked).
  if (newCol == col + 1 && newRow == row && vaSpread1->locked(newCol, newRow)) {
    const auto lockedAt = [this](int c, int r) {
      return c > vaSpread1->maxCols() || r > vaSpread1->maxRows() || vaSpread1->locked(c, r);
    };
    int c = newCol, r = newRow;
    // The walk ends at the latest when it is back in the starting column one row further down.
    // Leaving row 1, column 1 to the right meets the locked cross; columns 3 to 7 lie past the
    // last column and count as locked, then the walk wraps and stops at column 1 of row 2.
    while (!(c == newCol && r > newRow)) {
      if (!lockedAt(c, r)) {
        vaSpread1->setActiveCell(c, r);
        break;
      }
      if (c != kSkipColumns) {
        ++c;
      } else {
        ++r;
        c = 1;
      }
    }
  }
  if (col != newCol || row != newRow) {
    if (const int old = sketchOf(col, row)) sketch()->rest(old);
    if (const int now = sketchOf(newCol, newRow)) sketch()->light(now);
  }
}

void frmLineCombine::GridEntered() {
  // A typed name of a stored chain is loaded when the grid gets the focus.
  LoadOnButtonFocus();
  // The load above can move the focus, for example through a message. If it now sits in another
  // widget, taking a pick or lighting a cell here would act on a grid the user is no longer in.
  if (QApplication::focusWidget() && !vaSpread1->isAncestorOf(QApplication::focusWidget())) return;
  int col = 0, row = 0;
  TakePickInGrid(vaSpread1, col, row);
  if (const int element = sketchOf(col, row)) sketch()->light(element);
}

// Restores the rule for the first row after rows have moved. Inserting before row 1 pushes the old
// locked grey cell down to row 2, where a joint cross must be typed, so that cell is unlocked and
// turned white. The active cell is remembered first and put back last, so that the cursor stays
// where the user had it.
void frmLineCombine::Lock_FirstCross() {
  const int col = vaSpread1->activeCol(), row = vaSpread1->activeRow();
  vaSpread1->clearText(2, 1, 2, 1);
  vaSpread1->setReadOnlyBlock(2, 1, 2, 1);
  if (vaSpread1->maxRows() >= 2) {
    vaSpread1->setLocked(2, 2, false);
    vaSpread1->setBackColor(2, 2, Qt::white);
  }
  if (col >= 1 && row >= 1) vaSpread1->setActiveCell(col, row);
}

void frmLineCombine::LimitMsg() { Warn(QStringLiteral("制限値を越えました。")); }

// Acts on the caption of the button, so renaming a caption means changing the comparisons here.
// The cached names are not shifted along with the rows; Confirm brings them up to date by checking
// each row anew.
void frmLineCombine::Command1_Click(int index) {
  const QString caption = Command1[static_cast<size_t>(index)]->text();
  const int rows = vaSpread1->maxRows();
  if (caption == QStringLiteral("前挿入") || caption == QStringLiteral("後挿入")) {
    if (rows >= maxRows_) {
      LimitMsg();
      return;
    }
    vaSpread1->addRowBesideActive(caption == QStringLiteral("前挿入"));
  } else if (caption == QStringLiteral("削除")) {
    const int active = vaSpread1->activeRow();
    // A chain needs two lines, so a two-row grid refuses the deletion silently. The row count is
    // then lowered explicitly: with 4 rows and one deleted it becomes 3.
    if (rows > 2 && active > 0) {
      vaSpread1->deleteRows(active, 1);
      vaSpread1->setMaxRows(rows - 1);
    }
  }
  Lock_FirstCross();
}

void frmLineCombine::FocusCell(int col, int row) {
  vaSpread1->setActiveCell(col, row);
  MoveFocus(vaSpread1->view());
}

void frmLineCombine::Clear_Input() {
  FirstLine.clear();
  std::fill(RowLines.begin(), RowLines.end(), QString());
  std::fill(RowCrosses.begin(), RowCrosses.end(), QString());
  AdditionalLineForm::Clear_Input();
  vaSpread1->setMaxRows(2);
  vaSpread1->clearText(SpreadGrid::kAll, SpreadGrid::kAll, SpreadGrid::kAll, SpreadGrid::kAll);
  Lock_FirstCross();
}

// ---- Confirm ----

void frmLineCombine::Confirm() {
  QString text = NameToSet();
  if (CheckInputText(text, QStringLiteral("A")) == kCheckEmpty) {
    Warn(QStringLiteral("設定ﾗｲﾝ名が未入力です。"));
    MoveFocus(Text1(1));
    return;
  }
  const QString name = NameToSet();
  // Every row is checked again; a refused cell, row 1 included, ends the
  // confirm with the cursor in it and nothing sent.
  if (Check_Cell(1, 1) == -1) return FocusCell(1, 1);
  // n ends as the number of the last row checked and counts the first line too. It stays 0 when
  // there is no data beyond row 1, and the loops below then do not run.
  int n = 0;
  const int last = std::min(vaSpread1->dataRowCount(), maxRows_);
  for (int r = 2; r <= last; ++r) {
    for (int c = 1; c <= 2; ++c)
      if (Check_Cell(r, c) == -1) return FocusCell(c, r);
    n = r;
  }
  if (CheckLineRoom(name) < 0) return LineLimitMsg();
  // From here on h is an index into the lists, so h = 1 is grid row 2. Both sides are compared in
  // the NameField form, so a trimmed cache entry and the name from the box match if they mean the
  // same name.
  const auto same = [&name](const QString& slot) { return NameField(slot) == name; };
  const auto lineAt = [this](int h) { return NameField(RowLines[static_cast<size_t>(h)]); };
  const auto crossAt = [this](int h) { return NameField(RowCrosses[static_cast<size_t>(h)]); };
  for (int h = 1; h <= n - 1; ++h)
    if (same(RowCrosses[static_cast<size_t>(h)]))
      return Warn(QStringLiteral("設定ﾗｲﾝと結合点指定ｸﾛｽは異なる名称でなければいけません。"));
  if (same(FirstLine)) return Warn(QStringLiteral("設定ﾗｲﾝと起点側ﾗｲﾝは異なる名称でなければいけません。"));
  for (int h = 1; h <= n - 1; ++h)
    if (same(RowLines[static_cast<size_t>(h)]))
      return Warn(QStringLiteral("設定ﾗｲﾝと終点側ﾗｲﾝは異なる名称でなければいけません。"));
  // Only neighbouring rows may not repeat a line: A, B, A passes, A, A, B is refused at the first
  // comparison and A, B, B in the loop. Check_Cell accepts empty cells, so two empty lines in
  // succession are caught here as well.
  if (n >= 2) {
    bool neighbours = NameField(FirstLine) == lineAt(1);
    for (int h = 1; h <= n - 2 && !neighbours; ++h) neighbours = lineAt(h) == lineAt(h + 1);
    if (neighbours) return Warn(QStringLiteral("同じライン名は結合できません。"));
  }
  for (int m = 1; m <= n - 1; ++m)
    for (int k = 1; k <= n - 1; ++k)
      if (lineAt(m) == crossAt(k))
        return Warn(QStringLiteral("終点側ﾗｲﾝと結合点指定ｸﾛｽは異なる名称でなければいけません。"));
  setField(1, name);
  FillName();
  SetNameSlot(Gset.L1, 1, FirstLine);
  for (int h = 1; h <= n - 1; ++h) {
    SetNameSlot(Gset.L2, h, RowLines[static_cast<size_t>(h)]);
    SetNameSlot(Gset.C1, h, RowCrosses[static_cast<size_t>(h)]);
  }
  // Count includes the first line, so three rows send Count 3, one name in L1 and two each in L2
  // and C1. After a refused Put the input stays as typed, since Finish is not reached.
  Gset.Count = n;
  if (Gset.Put() != 0) return;
  Finish();
}

// ---- Load ----

int32_t frmLineCombine::LoadCount() const { return guiState().limits.maxln; }

// A record without a count is treated as the smallest chain of two rows. The upper bound protects
// FillFromRecord, which indexes the lists up to Count - 1 without a test of its own.
bool frmLineCombine::LoadedCountOk() {
  if (Gset.Count == 0) Gset.Count = 2;
  if (Gset.Count <= maxRows_) return true;
  LimitMsg();
  return false;
}

void frmLineCombine::FillFromRecord() {
  const int count = Gset.Count;
  FirstLine = NameSlot(Gset.L1, 1).trimmed();
  for (int i = 1; i <= count - 1; ++i) {
    RowLines[static_cast<size_t>(i)] = NameSlot(Gset.L2, i).trimmed();
    RowCrosses[static_cast<size_t>(i)] = NameSlot(Gset.C1, i).trimmed();
  }
  Text1(1)->setText(NameToSet());
  vaSpread1->setMaxRows(count);
  vaSpread1->clearText(SpreadGrid::kAll, SpreadGrid::kAll, SpreadGrid::kAll, SpreadGrid::kAll);
  // The rows have just been resized, so the lock is set again before the names go in. Row 1 gets
  // its line only, and list entry i goes to row i + 1.
  Lock_FirstCross();
  vaSpread1->setText(1, 1, NameField(FirstLine));
  for (int i = 1; i <= count - 1; ++i) {
    vaSpread1->setText(1, i + 1, RowLines[static_cast<size_t>(i)]);
    vaSpread1->setText(2, i + 1, RowCrosses[static_cast<size_t>(i)]);
  }
}

}  // namespace qxgui
