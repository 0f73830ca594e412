/*
 * Builds and runs a dialog from a RowGridTable: name boxes, two extension boxes, a grid of rows
 * and a sketch whose elements light up with the focus. A load checks the stored count, then
 * FillFields copies the record into the working rows and the grid. Edits pass cell by cell through
 * CheckGridCell into the same working rows. Confirm reads the boxes and every data row again,
 * compares the names, and only then packs the working rows into the record and sends it. The table
 * decides the differences between kinds, chiefly through secondLine and fixedRows.
 */
#include "addlines2/row_grid_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/spread_grid.h"

namespace qxgui {

namespace {

// Rows that the record's lists hold after their first slot: 319 lines of
// the line list, 2999 crosses of the cross list.
constexpr int kLineListRows = 319;
constexpr int kCrossListRows = 2999;
// Also the least value of maxRows_, so that the cleared grid always has working rows behind it.
constexpr int kRowsAtLoad = 3;

// A value as it comes back from its text form (15 significant digits).
double ThroughText(double value) {
  // A loaded value thus equals what CheckGridCell would read from the cell that shows it. A text
  // that cannot be read back leaves the value unchanged.
  double back = 0;
  return BoxNumber(NumberText(value, NumberForm::General), back) ? back : value;
}

// The points' base line and the offsets from it, in sketch pixels.
constexpr double kBaseY = 125, kAcross = 14;

}  // namespace

// The points given are the final ones; each cross is drawn 14 pixels to the left of its point. A
// first point at (64, 95) puts cross 51 at x = 50, the move along it (61) from y = 125 up to 95,
// and the move across (81) from x = 50 to 64.
void DrawPointsOnCrosses(DefinitionSketch& s, const std::array<QPointF, 3>& points) {
  s.addLine(kPointLine, 15, kBaseY, 305, kBaseY);
  for (int i = 0; i < 3; ++i) {
    const double x = points[static_cast<size_t>(i)].x() - kAcross, y = points[static_cast<size_t>(i)].y();
    s.addLine(kPointCross + i + 1, x, 12, x, 142);
    s.addLine(kAlongCross + i + 1, x, kBaseY, x, y);
    s.addLine(kAcrossCross + i + 1, x, y, x + kAcross, y);
    s.addCircle(0, x + kAcross, y, 2.5);
  }
  s.addText(290, kBaseY + 2, QStringLiteral("④"));
  s.addText(points[0].x() - kAcross + 3, 12, QStringLiteral("⑤"));
  s.addText(points[2].x() - kAcross - 15, kBaseY - 22, QStringLiteral("⑥"));
  s.addText(points[2].x() - kAcross + 1, points[2].y() - 16, QStringLiteral("⑦"));
}

// The columns light the elements of all three crosses, whichever row the cursor is in. Offsets 1
// and 2 place the two distances of row r at values 2r + 1 and 2r + 2.
std::vector<RowGridColumn> PointColumns() {
  using Holds = RowGridColumn::Holds;
  return {{u"④ﾗｲﾝ名", 5, Holds::Line, 0, {kPointLine}},
          {u"⑤ｸﾛｽ名", 5, Holds::Cross, 0, {kPointCross + 1, kPointCross + 2, kPointCross + 3}},
          {u"⑥ｸﾛｽ上距離", 10, Holds::Number, 1, {kAlongCross + 1, kAlongCross + 2, kAlongCross + 3}},
          {u"⑦ｸﾛｽ直方向距離", 10, Holds::Number, 2, {kAcrossCross + 1, kAcrossCross + 2, kAcrossCross + 3}}};
}

// Scales the segment's direction to the length wanted: from (0, 0) to (3, 4) with length 10, the
// norm is 5 and the line ends at (9, 12). The two points must differ, as their distance is the
// divisor.
void DrawExtension(DefinitionSketch& s, int id, QPointF from, QPointF to, double length) {
  const QPointF along = to - from;
  const double norm = std::hypot(along.x(), along.y());
  const QPointF end = to + along * (length / norm);
  s.addLine(id, to.x(), to.y(), end.x(), end.y());
}

// The form keeps a reference to the table, which must outlive it. BuildControls has to come before
// ClearFields, which needs the boxes and the grid; called from a constructor, ClearFields is this
// class's version, not that of a derived form.
RowGridForm::RowGridForm(QWidget* owner, const RowGridTable& table)
    : LineDefinitionForm(owner, QString::fromLatin1(table.formName), QString::fromUtf16(table.caption), table.kind),
      table_(table) {
  const GuiLimits& limits = guiState().limits;
  if (table.fixedRows > 0) {
    maxRows_ = table.fixedRows;
  } else if (HasLineBoxes()) {
    // With line boxes the rows fill only the cross list. Otherwise each row also takes a slot of
    // the line list, whose shorter length then sets the bound: a maxln of 500 gives 319 rows.
    maxRows_ = std::min(limits.maxcr, kCrossListRows);
  } else {
    maxRows_ = std::min(limits.maxln, kLineListRows);
  }
  maxRows_ = std::max(maxRows_, kRowsAtLoad);
  BuildControls();
  ClearFields();
}

void RowGridForm::BuildControls() {
  // The table must give StartBox() + 1 labels, as the last two boxes are read as the extensions,
  // and a boxSketch entry for each label.
  const int boxes = static_cast<int>(table_.labels.size());
  for (int i = 1; i <= boxes; ++i) {
    const std::vector<int>& sketch = table_.boxSketch[static_cast<size_t>(i - 1)];
    BoxRule rule;
    if (i == 1) {
      rule = NameBox(sketch);
    } else if (i < StartBox()) {
      rule = LineBox(sketch);
      rule.nameLength = true;
    } else {
      rule = NumberBox(10, sketch);
    }
    // Every box takes a picked name; the boxes are tested at confirm.
    rule.pick = Pick::Take;
    rule.checkOnLeave = false;
    QLineEdit* box = addBox(i, rule);
    if (i < StartBox()) addNameKeyFilter(box);
  }
  addCommandButtons();

  const int columns = static_cast<int>(table_.columns.size());
  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
  vaSpread1->setMaxCols(columns);
  vaSpread1->setMaxRows(kRowsAtLoad);
  for (int c = 1; c <= columns; ++c) {
    const RowGridColumn& column = table_.columns[static_cast<size_t>(c - 1)];
    vaSpread1->setColumnHeader(c, QString::fromUtf16(column.header));
    vaSpread1->setMaxLength(c, SpreadGrid::kAll, column.maxLength);
  }
  vaSpread1->setColWidthChars(SpreadGrid::kAll, 7.5);
  vaSpread1->setRowHeaderWidthChars(2.62);
  vaSpread1->view()->horizontalHeader()->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
  vaSpread1->view()->horizontalHeader()->setMinimumHeight(vaSpread1->lineHeight() * 2);
  vaSpread1->setFixedWidth(vaSpread1->widthForAllColumns());
  vaSpread1->setFixedHeight(vaSpread1->lineHeight() * 8);
  connectGrid(
      vaSpread1, [this](int col, int row) { CellChanged(col, row); },
      [this](int col, int row, int newCol, int newRow, bool* cancel) { CellLeft(col, row, newCol, newRow, cancel); },
      [this] { GridEntered(); });
  // Whatever takes the focus, the plan view included: the columns' elements rest.
  const auto restColumns = [this] {
    Guard(QStringLiteral("vaSpread1_LostFocus"), [&] {
      for (int c = 1; c <= vaSpread1->maxCols(); ++c) restColumn(c);
    });
  };
  connect(vaSpread1, &SpreadGrid::lostFocus, this, restColumns);
  checks().onFocusLost(vaSpread1->view(), restColumns);

  // With fixed rows Command1 stays null, which the layout and the tab order below test through
  // Command1[0].
  if (table_.fixedRows == 0) makeRowButtons(Command1, [this](int i) { Command1_Click(i); });

  QWidget* frame = makeSketch(table_.sketchWidth, table_.sketchHeight);
  table_.drawSketch(*sketch());

  // The boxes two to a row: the name (and the lines) first, the extensions
  // side by side below.
  auto* fields = new QGridLayout;
  for (int i = 1; i <= boxes; ++i) {
    // With StartBox() 4, boxes 1 to 3 take rows 0 to 2, and boxes 4 and 5 share row 3 with their
    // labels in columns 0 and 2. Column 4 holds nothing and takes the spare width.
    const int place = i < StartBox() ? i - 1 : StartBox() - 1;
    const int column = i < StartBox() ? 0 : 2 * (i - StartBox());
    fields->addWidget(new QLabel(QString::fromUtf16(table_.labels[static_cast<size_t>(i - 1)]), this), place, column);
    fields->addWidget(Text1(i), place, column + 1, Qt::AlignLeft);
  }
  fields->setColumnStretch(4, 1);

  auto* gridColumn = new QVBoxLayout;
  gridColumn->addWidget(vaSpread1);
  if (Command1[0]) {
    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* button : Command1) rowButtons->addWidget(button);
    rowButtons->addStretch();
    gridColumn->addLayout(rowButtons);
  }
  auto* commands = new QVBoxLayout;
  for (int i = 1; i <= 3; ++i) commands->addWidget(Command2[i]);
  commands->addStretch();
  auto* lower = new QHBoxLayout;
  lower->addLayout(gridColumn);
  lower->addStretch();
  lower->addLayout(commands);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(frame, 0, Qt::AlignHCenter);
  layout->addLayout(fields);
  layout->addLayout(lower);

  std::vector<QWidget*> order;
  for (int i = 1; i <= boxes; ++i) order.push_back(Text1(i));
  order.push_back(vaSpread1);
  for (int i = 1; i <= 3; ++i) order.push_back(Command2[i]);
  if (Command1[0])
    for (int i = 2; i >= 0; --i) order.push_back(Command1[i]);
  setTabOrderOf(order);
}

// Puts the kind's own word into a message: with "内側", the empty-name warning reads
// "内側ﾗｲﾝ名が未入力です。". It is used only where HasLineBoxes() holds, as secondLine is null otherwise.
QString RowGridForm::SecondLineText(const char16_t* before, const char16_t* after) const {
  return QString::fromUtf16(before) + QString::fromUtf16(table_.secondLine) + QString::fromUtf16(after);
}

// ---- The grid ----

int16_t RowGridForm::CheckGridCell(int row, int col) {
  // A cell outside the working rows or the table's columns returns 0 like an accepted one, and
  // nothing is stored.
  if (row < 1 || row > maxRows_ || col < 1 || col > static_cast<int>(table_.columns.size())) return 0;
  const RowGridColumn& column = table_.columns[static_cast<size_t>(col - 1)];
  const auto r = static_cast<size_t>(row);
  // Row 2 has its numbers at 5 (offset 1) and 6 (offset 2); values 1 and 2 belong to the
  // extensions.
  const size_t valueAt = 2 * r + static_cast<size_t>(column.valueOffset);
  if (column.holds != RowGridColumn::Holds::Number) {
    const bool line = column.holds == RowGridColumn::Holds::Line;
    QString name;
    if (CheckNameCell(vaSpread1, col, row, line ? 1 : 2, name) == CellCheck::Refused) return -1;
    (line ? RowLines : RowCrosses)[r] = name;
    return 0;
  }
  QString text = vaSpread1->text(col, row);
  double value = 0;
  switch (CheckInputText(text, QStringLiteral("F"))) {
    case kCheckEmpty: FormValues[valueAt] = 0; return 0;
    case kCheckValid:
      // A well-formed number that BoxNumber cannot take leaves the switch and is refused like any
      // other bad text.
      if (!BoxNumber(text, value)) break;
      FormValues[valueAt] = value;
      return 0;
    default: break;
  }
  RefuseCell(vaSpread1, col, row, QStringLiteral("入力に誤りがあります。"));
  return -1;
}

// The grid reports column before row, while CheckGridCell takes the row first. The result is not
// needed here: CellLeft asks CellRefused when the cursor moves on.
void RowGridForm::CellChanged(int col, int row) { CheckGridCell(row, col); }

void RowGridForm::CellLeft(int col, int row, int newCol, int newRow, bool* cancel) {
  if (CellRefused(col, row)) {
    *cancel = true;
    return;
  }
  // Without another cell to go to, the lit column stays as it is; when the focus leaves the grid,
  // restColumns puts the columns to rest.
  if (newCol == SpreadGrid::kAll || newRow == SpreadGrid::kAll || (newCol == col && newRow == row)) return;
  restColumn(col);
  lightColumn(newCol);
}

void RowGridForm::GridEntered() {
  int col = 0, row = 0;
  // The row is not used afterwards, and a column left at 0 is ignored by lightColumn.
  TakePickInGrid(vaSpread1, col, row);
  lightColumn(col);
}

void RowGridForm::lightColumn(int col) {
  if (col < 1 || col > static_cast<int>(table_.columns.size())) return;
  const RowGridColumn& column = table_.columns[static_cast<size_t>(col - 1)];
  for (int id : column.sketch) sketch()->light(id, !column.lightInPlace);
}

void RowGridForm::restColumn(int col) {
  if (col < 1 || col > static_cast<int>(table_.columns.size())) return;
  const RowGridColumn& column = table_.columns[static_cast<size_t>(col - 1)];
  for (int id : column.sketch) {
    // The lit state has to be read before rest() is called. The test matters because restColumns
    // runs over every column, and elements that were not lit must keep their place in the drawing
    // order.
    if (column.lightInPlace && sketch()->isLit(id)) sketch()->bringToFront(id);
    sketch()->rest(id);
  }
}

void RowGridForm::FocusCell(int col, int row) {
  vaSpread1->setActiveCell(col, row);
  MoveFocus(vaSpread1->view());
}

void RowGridForm::Command1_Click(int index) {
  // The action is chosen by the button's caption, not its index, so a changed caption must be
  // changed here too. The working rows are not shifted on an insert or a delete; ScanRows reads
  // them anew from the grid at confirm.
  const QString caption = Command1[static_cast<size_t>(index)]->text();
  const int rows = vaSpread1->maxRows();
  const int active = vaSpread1->activeRow();
  if (caption == QStringLiteral("前挿入") || caption == QStringLiteral("後挿入")) {
    if (rows >= maxRows_) {
      Warn(QStringLiteral("制限値を越えました。"));
      return;
    }
    vaSpread1->addRowBesideActive(caption == QStringLiteral("前挿入"));
  } else if (caption == QStringLiteral("削除") && rows > 2 && active > 0) {
    const int col = vaSpread1->activeCol();
    vaSpread1->deleteRows(active, 1);
    vaSpread1->setMaxRows(rows - 1);
    // The cursor keeps its row: the row below the deleted one comes under it.
    vaSpread1->setActiveCell(col, std::min(active, rows - 1));
  }
}

void RowGridForm::ResetGrid(int rows) {
  vaSpread1->setMaxRows(rows);
  vaSpread1->clearText(SpreadGrid::kAll, SpreadGrid::kAll, SpreadGrid::kAll, SpreadGrid::kAll);
}

void RowGridForm::ClearFields() {
  ClearBoxes();
  // Sized for the most rows at once, so inserted rows need no growth. Index 0 is unused; with 3
  // rows FormValues has 9 entries, the last being 2 * 3 + 2 = 8.
  RowLines.assign(static_cast<size_t>(maxRows_) + 1, QString());
  RowCrosses.assign(static_cast<size_t>(maxRows_) + 1, QString());
  FormValues.assign(2 * static_cast<size_t>(maxRows_) + 3, 0.0);
  ResetGrid(kRowsAtLoad);
}

// ---- Focus of the boxes ----

bool RowGridForm::LoadsOnEntering(int index) const {
  // With line boxes a given name is enough, whatever the box entered holds; the other kinds need
  // text in that box.
  if (HasLineBoxes()) return NameGiven();
  return LineDefinitionForm::LoadsOnEntering(index);
}

bool RowGridForm::BoxLeft(int index) {
  // The base call comes first so that a changed name is noted. Only kinds with line boxes test an
  // extension on leaving it; the others wait for ReadExtensions at confirm.
  if (!LineDefinitionForm::BoxLeft(index)) return false;
  if (!HasLineBoxes() || index < StartBox()) return true;
  double value = 0;
  if (BoxValue(index, value)) return true;
  ShowMessage(QString(), QStringLiteral("数字以外の文字です。"), MsgIcon::None);
  return false;
}

// ---- Load ----

bool RowGridForm::LoadedCountOk() {
  const int32_t count = record.Count;
  // Runs before FillFields, which indexes the working rows by this count and relies on it being
  // between 1 and maxRows_. The fixed count is tested first, so 4 points in a grid of three are
  // reported as 4≠3.
  if (table_.fixedRows > 0 && count != table_.fixedRows) {
    AppWarn(QStringLiteral("入力点数が不正です　点数 = %1≠%2").arg(count).arg(table_.fixedRows));
    return false;
  }
  if (count <= 0) {
    AppWarn(QStringLiteral("入力点数が不正です　点数 = %1").arg(count));
    return false;
  }
  if (count > maxRows_) {
    Warn(QStringLiteral("制限値を越えました。"));
    return false;
  }
  return true;
}

void RowGridForm::FillFields() {
  const int count = record.Count;
  FormValues[1] = ThroughText(record.V[0]);
  FormValues[2] = ThroughText(record.V[1]);
  if (HasLineBoxes()) {
    Text1(2)->setText(NameField(NameSlot(record.L1, 1).trimmed()));
    Text1(3)->setText(NameField(NameSlot(record.L2, 1).trimmed()));
  }
  Text1(StartBox())->setText(NumberText(FormValues[1], NumberForm::General));
  Text1(StartBox() + 1)->setText(NumberText(FormValues[2], NumberForm::General));
  // Clears the old cells before the new rows go in. Working rows beyond count keep their former
  // content, but ScanRows rewrites whatever Pack will use.
  ResetGrid(count);
  for (int r = 1; r <= count; ++r) {
    const auto row = static_cast<size_t>(r);
    // Slot 1 of L2 holds the second line in kinds with line boxes, and those kinds have no line
    // per row.
    RowLines[row] = HasLineBoxes() ? QString() : NameSlot(record.L2, r + 1).trimmed();
    RowCrosses[row] = NameSlot(record.C1, r + 1).trimmed();
    for (int c = 1; c <= static_cast<int>(table_.columns.size()); ++c) {
      const RowGridColumn& column = table_.columns[static_cast<size_t>(c - 1)];
      switch (column.holds) {
        case RowGridColumn::Holds::Line: vaSpread1->setText(c, r, RowLines[row]); break;
        case RowGridColumn::Holds::Cross: vaSpread1->setText(c, r, RowCrosses[row]); break;
        case RowGridColumn::Holds::Number: {
          const size_t at = 2 * row + static_cast<size_t>(column.valueOffset);
          // The record's values count from 0 and the working values from 1: the first number of
          // row 1 is FormValues[3] and V[2].
          FormValues[at] = ThroughText(record.V[at - 1]);
          vaSpread1->setText(c, r, NumberText(FormValues[at], NumberForm::General));
          break;
        }
      }
    }
  }
}

// ---- Confirm and delete ----

bool RowGridForm::LineBoxesGiven() {
  if (!BoxGiven(2)) {
    Warn(QStringLiteral("基準ﾗｲﾝ名が未入力です。"));
    MoveFocus(Text1(2));
    return false;
  }
  if (!BoxGiven(3)) {
    Warn(SecondLineText(u"", u"ﾗｲﾝ名が未入力です。"));
    MoveFocus(Text1(3));
    return false;
  }
  return true;
}

// Delete opens with these checks too, so in kinds with line boxes a delete also needs both line
// names filled in.
bool RowGridForm::EmptyChecks() {
  if (!LineDefinitionForm::EmptyChecks()) return false;
  return !HasLineBoxes() || LineBoxesGiven();
}

// An empty box counts as 0, so either extension may be left out. The values go straight into
// FormValues, where Pack finds them.
bool RowGridForm::ReadExtensions() {
  if (!BoxValue(StartBox(), FormValues[1])) {
    AppWarn(QStringLiteral("始点延長には数値を入力して下さい。"));
    return false;
  }
  if (!BoxValue(StartBox() + 1, FormValues[2])) {
    AppWarn(QStringLiteral("終点延長には数値を入力して下さい。"));
    return false;
  }
  return true;
}

// Checking a cell also stores it, so after a true result the working rows match the grid up to
// count, whatever was inserted or deleted before. The scan ends at the first refused cell, which
// gives one message and not one for each bad cell.
bool RowGridForm::ScanRows(int& count) {
  count = std::min(vaSpread1->dataRowCount(), maxRows_);
  for (int r = 1; r <= count; ++r) {
    for (int c = 1; c <= vaSpread1->maxCols(); ++c) {
      if (CheckGridCell(r, c) != -1) continue;
      FocusCell(c, r);
      return false;
    }
  }
  return true;
}

// Reads the row names from the working rows, so ScanRows must have succeeded first. Kinds without
// line boxes may repeat a line or a cross between rows; only the name being set is barred from
// them.
bool RowGridForm::NamesDiffer(int count) {
  const QString name = NameToSet();
  const auto refuse = [this](const QString& text) {
    Warn(text);
    return false;
  };
  if (!HasLineBoxes()) {
    for (int r = 1; r <= count; ++r)
      if (NameField(RowLines[static_cast<size_t>(r)]) == name)
        return refuse(QStringLiteral("設定ﾗｲﾝと結合点指定ﾗｲﾝは異なる名称でなければいけません。"));
    for (int r = 1; r <= count; ++r)
      if (NameField(RowCrosses[static_cast<size_t>(r)]) == name)
        return refuse(QStringLiteral("設定ﾗｲﾝと結合点指定ｸﾛｽは異なる名称でなければいけません。"));
    return true;
  }
  const QString base = NameField(Text1(2)->text()), second = NameField(Text1(3)->text());
  if (name == base) return refuse(QStringLiteral("設定ﾗｲﾝと基準ﾗｲﾝは異なる名称でなければいけません。"));
  if (name == second) return refuse(SecondLineText(u"設定ﾗｲﾝと", u"ﾗｲﾝは異なる名称でなければいけません。"));
  if (base == second) return refuse(SecondLineText(u"基準ﾗｲﾝと", u"ﾗｲﾝは異なる名称でなければいけません。"));
  // No cross twice; two empty rows count as the same cross.
  for (int r = 1; r <= count; ++r)
    for (int s = r + 1; s <= count; ++s)
      if (NameField(RowCrosses[static_cast<size_t>(r)]) == NameField(RowCrosses[static_cast<size_t>(s)]))
        return refuse(QStringLiteral("設定するｸﾛｽ名は異なる名称でなければいけません。"));
  return true;
}

void RowGridForm::Pack(int count) {
  // The header as loaded, its rows as the grid shows them.
  record = StartingGset(NameToSet(), kind);
  // Blanks everything after the first 5-byte slot while keeping the list's length, so that no
  // earlier row name stays behind the new ones. The values after the two extensions are zeroed for
  // the same reason.
  record.L2.replace(5, record.L2.size() - 5, QByteArray(record.L2.size() - 5, ' '));
  record.C1.replace(5, record.C1.size() - 5, QByteArray(record.C1.size() - 5, ' '));
  std::fill(record.V.begin() + 2, record.V.end(), 0.0);
  record.SetName(NameToSet());
  record.Kind = kind;
  record.V[0] = FormValues[1];
  record.V[1] = FormValues[2];
  if (HasLineBoxes()) {
    SetNameSlot(record.L1, 1, Text1(2)->text());
    SetNameSlot(record.L2, 1, Text1(3)->text());
  }
  for (int r = 1; r <= count; ++r) {
    const auto row = static_cast<size_t>(r);
    // Row 1 goes to slot 2. With line boxes, L2 keeps blanks after the second line's name in slot
    // 1.
    if (!HasLineBoxes()) SetNameSlot(record.L2, r + 1, RowLines[row]);
    SetNameSlot(record.C1, r + 1, RowCrosses[row]);
    for (const RowGridColumn& column : table_.columns) {
      if (column.holds != RowGridColumn::Holds::Number) continue;
      const size_t at = 2 * row + static_cast<size_t>(column.valueOffset);
      record.V[at - 1] = FormValues[at];
    }
  }
  record.Count = count;
}

// Each step ends the confirm at its first failure, before the record is touched. ScanRows must
// precede NamesDiffer and Pack, which both use the working rows and its count. If Put fails,
// Finish is not reached and the boxes and the grid keep their input.
void RowGridForm::Confirm() {
  if (!EmptyChecks()) return;
  if (HasLineBoxes()) {
    if (Lnchk(NameField(Text1(2)->text()), 1) != 0) {
      AppWarn(QStringLiteral("指定した基準ラインがありません。"));
      return;
    }
    if (Lnchk(NameField(Text1(3)->text()), 1) != 0) {
      AppWarn(SecondLineText(u"指定した", u"ラインがありません。"));
      return;
    }
  }
  if (!ReadExtensions()) return;
  int count = 0;
  if (!ScanRows(count)) return;
  if (CheckLineRoom(NameToSet()) < 0) {
    LineLimitMsg();
    return;
  }
  if (!NamesDiffer(count)) return;
  Pack(count);
  if (record.Put() != 0) return;
  Finish();
}

}  // namespace qxgui
