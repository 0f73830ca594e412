/*
 * Builds the spreadsheet grid from a column layout and keeps a checked text copy of its cells,
 * which the row check, the distance keys and the redisplay work from. An edited cell goes through
 * CellChanged, which stores the accepted text or marks the cell as refused, so that onLeaveCell
 * can cancel the move away from it. check_rows reads only the stored texts: it collects the filled
 * rows, sorts them by distance, tests them, then compacts the texts and has show_rows write them
 * back. Rows changed by the edit commands are read again through recheckRows.
 */
#include "verticalinput/profile_grid.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include <cmath>
#include <utility>

#include "foundation/draw_style.h"
#include "foundation/grid_commands.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"

namespace qxgui {
namespace {

void Warn(const QString& title, const QString& text) { ShowMessage(title, text, MsgIcon::Exclamation); }

}  // namespace

ProfileGrid::ProfileGrid(QWidget* form, const ProfileGridLayout& layout)
    : QObject(form), form_(form), layout_(layout) {
  const int cols = columnCount();
  // Columns and rows both count from 1, so index 0 is unused in each direction.
  texts_.assign(static_cast<size_t>(cols) + 1, std::vector<QString>(static_cast<size_t>(layout_.gridRows) + 2));
  // A column number left at 0 means that the layout has no column of that kind; the later code
  // tests for it before using the number.
  for (int c = 1; c <= cols; ++c) {
    switch (layout_.columns[static_cast<size_t>(c - 1)].kind) {
      case ProfileColumnKind::StationNumber: stationColumn_ = c; break;
      case ProfileColumnKind::SectionDistance: sectionColumn_ = c; break;
      case ProfileColumnKind::SingleDistance: singleColumn_ = c; break;
      default: break;
    }
  }

  vaSpread1 = new SpreadGrid(form);
  vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
  vaSpread1->setGridFont(mappedFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  vaSpread1->setMaxCols(cols);
  vaSpread1->setMaxRows(layout_.gridRows);
  vaSpread1->setRowHeaderWidthChars(layout_.rowHeaderChars);
  for (int c = 1; c <= cols; ++c) {
    const ProfileColumn& column = layout_.columns[static_cast<size_t>(c - 1)];
    vaSpread1->setColumnHeader(c, column.heading);
    vaSpread1->setColWidthChars(c, column.widthChars);
    switch (column.kind) {
      case ProfileColumnKind::SectionDistance:
        // Written by the grid only: shown, never typed into.
        vaSpread1->setLocked(c, SpreadGrid::kAll, true);
        vaSpread1->setBackColor(c, SpreadGrid::kAll, SpreadGrid::buttonFaceColor());
        break;
      case ProfileColumnKind::Choice:
        vaSpread1->setCellType(c, SpreadGrid::kAll, CellType::ComboList);
        vaSpread1->setComboItems(c, SpreadGrid::kAll, column.items);
        break;
      default: vaSpread1->setMaxLength(c, SpreadGrid::kAll, column.maxLength); break;
    }
  }
  // Connected only after the columns are set up, so the setup itself never runs the cell check.
  connect(vaSpread1, &SpreadGrid::changed, this, &ProfileGrid::CellChanged);
  connect(vaSpread1, &SpreadGrid::leaveCell, this, &ProfileGrid::onLeaveCell);

  commands = new GridCommandForm(form, vaSpread1, GridCommandForm::Options{});
  commands->recheckLines = [this](int first, int last) { recheckRows(first, last, 1, columnCount()); };
  // The Delete key checks the cells of the block it cleared.
  commands->recheckCleared = [this](int first, int last) {
    const SpreadGrid::Block block = vaSpread1->selectedBlock();
    const bool allColumns = block.col == SpreadGrid::kAll;
    recheckRows(first, last, allColumns ? 1 : block.col, allColumns ? columnCount() : block.col2);
  };
  commands->acceptFocus = [] {
    SaveActiveControl();
    return true;
  };
  // Has to follow the creation of commands, since SetRows hands it the row height.
  SetRows(layout_.gridRows);
}

// The indexes are not checked: col must lie in 1 .. columnCount() and row in 1 .. gridRows.
QString& ProfileGrid::rowText(int col, int row) {
  return texts_[static_cast<size_t>(col)][static_cast<size_t>(row)];
}

const QString& ProfileGrid::rowText(int col, int row) const {
  return texts_[static_cast<size_t>(col)][static_cast<size_t>(row)];
}

QString ProfileGrid::title() const { return form_->windowTitle(); }

// ---- Checks ----

int ProfileGrid::check_input(QString& text, const QString& type) {
  // Type "A" trims the blanks at both ends and tells an empty text.
  if (CheckInputText(text, QStringLiteral("A")) == kCheckEmpty) return 0;
  const QString kind = type.toUpper();
  // Any type other than "F" or "I" accepts every text that is not empty.
  if (kind != QStringLiteral("F") && kind != QStringLiteral("I")) return 1;
  return CheckWrittenNumber(text, kind == QStringLiteral("F"), NumberGrammar::ProfileGrid);
}

// An empty box passes with 0, just as a valid number does; a caller that needs a value has to test
// for that itself.
int16_t ProfileGrid::check_box(QLineEdit* box, const QString& type) {
  QString text = box->text();
  if (check_input(text, type) == -1) return -1;
  if (text != box->text()) {
    const QSignalBlocker quiet(box);
    box->setText(text);
  }
  return 0;
}

void ProfileGrid::check_cell_text(QString& text, int mode) {
  int result = 0;
  if (mode == 1) result = check_input(text, QStringLiteral("F"));
  else if (mode == 2) result = check_input(text, QStringLiteral("I"));
  // An empty text counts as accepted, which lets the user blank a cell and so empties its row
  // text.
  InputErrorFlag = result == -1 ? -1 : 0;
}

void ProfileGrid::CellChanged(int col, int row) {
  if (col < 1 || col > columnCount() || row < 1 || row > layout_.gridRows) return;
  InputErrorFlag = 0;
  CellErrorPending = 0;
  QString text = vaSpread1->text(col, row);
  const ProfileColumnKind kind = layout_.columns[static_cast<size_t>(col - 1)].kind;
  switch (kind) {
    case ProfileColumnKind::StationNumber:
    case ProfileColumnKind::SingleDistance:
    case ProfileColumnKind::Real:
      check_cell_text(text, kind == ProfileColumnKind::StationNumber ? 2 : 1);
      if (InputErrorFlag == 0) rowText(col, row) = text;
      break;
    case ProfileColumnKind::Choice: {
      const int index = vaSpread1->comboIndex(col, row);
      // A list cell without a choice is kept as an empty text, not as index 0.
      rowText(col, row) = index >= 0 ? QString::number(index) : QString();
      break;
    }
    case ProfileColumnKind::SectionDistance: break;
  }
  if (InputErrorFlag == -1) {
    // The rejected text stays in the cell and the focus with it, the grid
    // holding the user there until it is mended; the row keeps its last
    // accepted text.
    vaSpread1->setActiveCell(col, row);
    Beep();
    Warn(title(), kind == ProfileColumnKind::StationNumber ? QStringLiteral("整数値のﾃﾞｰﾀを期待しています。")
                                                           : QStringLiteral("実数値のﾃﾞｰﾀを期待しています。"));
    form_->raise();
    form_->activateWindow();
    // Set after setActiveCell, so a leaveCell raised by that call still finds 0 and is not
    // cancelled.
    CellErrorPending = -1;
    vaSpread1->refuseText(col, row);
  }
  // Runs after a refusal too, and then judges the row by its last accepted texts.
  followSectionColumn(row);
}

bool ProfileGrid::rowHasData(int row) const {
  QString joined;
  for (int c = 1; c <= columnCount(); ++c) {
    const ProfileColumnKind kind = layout_.columns[static_cast<size_t>(c - 1)].kind;
    // The list columns and the section distance don't count: a row with nothing but a chosen list
    // item is taken as empty.
    if (kind != ProfileColumnKind::SectionDistance && kind != ProfileColumnKind::Choice) joined += rowText(c, row);
  }
  int16_t length = 0;
  return !TrimToBytes(joined, length).isEmpty();
}

// Writes only when the cell and the row disagree. A cell that already shows a distance is left as
// it is, so a changed SectionDistanceText reaches such rows through show_rows.
void ProfileGrid::followSectionColumn(int row) {
  if (sectionColumn_ == 0) return;
  const bool hasData = rowHasData(row);
  const bool shown = !vaSpread1->text(sectionColumn_, row).trimmed().isEmpty();
  if (hasData && !shown) vaSpread1->setText(sectionColumn_, row, SectionDistanceText.trimmed());
  else if (!hasData && shown) vaSpread1->setText(sectionColumn_, row, QString());
}

void ProfileGrid::recheckRows(int first, int last, int firstCol, int lastCol) {
  for (int r = std::max(1, first); r <= std::min(last, layout_.gridRows); ++r)
    for (int c = std::max(1, firstCol); c <= std::min(lastCol, columnCount()); ++c) CellChanged(c, r);
}

void ProfileGrid::onLeaveCell(int, int, int, int, bool* cancel) {
  if (CellErrorPending != -1) return;
  // The mark is used up here: one refusal cancels one leave, and the next passes unless a check
  // sets it again.
  CellErrorPending = 0;
  *cancel = true;
}

float ProfileGrid::total_distance(const QString& stationNo, const QString& sectionDistance,
                                  const QString& singleDistance) {
  const double section = Val(sectionDistance);
  // Station 5, section distance -20 and single distance 3.5 give 5 x 20 + 3.5 = 103.5, returned as
  // -103.5. With a negative section distance the ascending sort therefore puts the highest station
  // first.
  const double t = Val(stationNo) * std::fabs(section) + Val(singleDistance);
  return static_cast<float>(section >= 0 ? t : -t);
}

void ProfileGrid::sort_rows(std::vector<float>& keys, int low, int high, std::vector<int>& tags) {
  const auto swapAt = [&keys, &tags](int a, int b) {
    std::swap(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
    std::swap(tags[static_cast<size_t>(a)], tags[static_cast<size_t>(b)]);
  };
  const auto key = [&keys](int i) { return keys[static_cast<size_t>(i)]; };
  // Also covers the empty range 1 .. 0 that check_rows passes when no row holds data.
  if (low >= high) return;
  if (high == low + 1) {
    if (key(low) > key(high)) swapAt(low, high);
    return;
  }
  const int middle = (low + high) / 2;
  const float pivot = key(middle);
  // The pivot waits at high while the rest is parted. For 30, 10, 20 the pivot is 10 and the swap
  // gives 30, 20, 10; i stops at 1, no smaller key lies to its right, and the last swap gives 10,
  // 20, 30.
  swapAt(middle, high);
  int i = high;
  while (true) {
    i = high;
    for (int p = low; p <= high - 1; ++p) {
      if (key(p) > pivot) {
        i = p;
        break;
      }
    }
    int j = i;
    for (int p = high; p >= i + 1; --p) {
      if (key(p) < pivot) {
        j = p;
        break;
      }
    }
    // No key right of i is below the pivot and none left of i is above it, so i is the pivot's
    // final place.
    if (i >= j) break;
    swapAt(i, j);
  }
  swapAt(i, high);
  sort_rows(keys, low, i - 1, tags);
  sort_rows(keys, i + 1, high, tags);
}

// All refusals come before the texts are rearranged, so a refused check leaves rows and RowCount
// as they were.
int16_t ProfileGrid::check_rows() {
  const int rows = layout_.gridRows;
  const int cols = columnCount();
  std::vector<float> keys(static_cast<size_t>(rows) + 1);
  std::vector<int> tags(static_cast<size_t>(rows) + 1);
  int k = 0;
  // Every row of the grid counts: a point beyond the limit is refused, never dropped.
  for (int r = 1; r <= rows; ++r) {
    if (!rowHasData(r)) continue;
    ++k;
    // The tag remembers the grid row a key came from; it serves both the message on equal stations
    // and the compaction.
    tags[static_cast<size_t>(k)] = r;
    keys[static_cast<size_t>(k)] = total_distance(stationColumn_ ? rowText(stationColumn_, r) : QString(),
                                                  SectionDistanceText,
                                                  singleColumn_ ? rowText(singleColumn_, r) : QString());
  }
  if (k == 0 && !emptyRowsPass) {
    Beep();
    Warn(title(), layout_.noRowsText);
    return -1;
  }
  const int limit = layout_.pointLimit > 0 ? layout_.pointLimit : rows;
  if (k > limit) {
    Beep();
    Warn(title(), layout_.tooManyText);
    return -1;
  }
  sort_rows(keys, 1, k, tags);
  if (singleColumn_) {
    const double section = std::fabs(Val(SectionDistanceText));
    for (int i = 1; i <= k; ++i) {
      // With a section distance of 20, a single distance of 19.9 passes and 20 is refused, as it
      // would reach the next station. A section distance of 0 refuses every filled row.
      if (std::fabs(Val(rowText(singleColumn_, tags[static_cast<size_t>(i)]))) >= section) {
        BadDistanceMsg(title());
        return -1;
      }
    }
  }
  for (int i = 1; i + 1 <= k; ++i) {
    // Equal keys are neighbours after the sort, so comparing adjacent pairs finds them. The
    // comparison is in single precision: distances that round to the same float count as one
    // station.
    if (keys[static_cast<size_t>(i)] == keys[static_cast<size_t>(i + 1)]) {
      Beep();
      Warn(title(), QStringLiteral("測点の同じﾃﾞｰﾀがあります。\r\n %1行目= %2行目")
                        .arg(tags[static_cast<size_t>(i)])
                        .arg(tags[static_cast<size_t>(i + 1)]));
      return -1;
    }
  }
  for (int c = 1; c <= cols; ++c) {
    if (c == sectionColumn_) continue;
    std::vector<QString>& column = texts_[static_cast<size_t>(c)];
    // Built in a second vector because a source row may already have been overwritten in place. If
    // rows 2 and 5 hold the keys 40 and 20, row 5 moves to 1 and row 2 to 2; everything past k
    // becomes empty.
    std::vector<QString> sorted(column.size());
    for (int i = 1; i <= k; ++i) sorted[static_cast<size_t>(i)] = column[static_cast<size_t>(tags[static_cast<size_t>(i)])];
    column = std::move(sorted);
  }
  RowCount = static_cast<int16_t>(k);
  show_rows();
  return 0;
}

// ---- Display ----

void ProfileGrid::clear_rows() {
  // The texts are emptied but the vectors keep their size, so rowText stays valid for every row.
  for (std::vector<QString>& column : texts_)
    for (QString& text : column) text.clear();
  SectionDistanceText.clear();
  RowCount = 0;
}

void ProfileGrid::clear_cells() { vaSpread1->clearText(1, 1, columnCount(), vaSpread1->maxRows()); }

void ProfileGrid::show_rows() {
  // Read before the rows are written, as writing can change it. With 7 former rows and RowCount 4,
  // rows 5 to 7 are emptied.
  const int former = vaSpread1->dataRowCount();
  const int cols = columnCount();
  for (int r = 1; r <= RowCount; ++r) {
    for (int c = 1; c <= cols; ++c) {
      switch (layout_.columns[static_cast<size_t>(c - 1)].kind) {
        case ProfileColumnKind::SectionDistance: vaSpread1->setText(c, r, SectionDistanceText.trimmed()); break;
        case ProfileColumnKind::Choice:
          vaSpread1->setComboIndex(c, r, static_cast<int>(RoundHalfEven(Val(rowText(c, r)))));
          break;
        default: vaSpread1->setText(c, r, rowText(c, r).trimmed()); break;
      }
    }
  }
  if (former > RowCount) vaSpread1->clearText(1, RowCount + 1, cols, former);
}

void ProfileGrid::SetRows(int rows) {
  // Changes the grid only; the row texts keep the size set from gridRows, and CellChanged ignores
  // cells below that row.
  vaSpread1->setMaxRows(rows);
  SavedRowHeight = vaSpread1->rowHeight(1);
  commands->setStandardSize(SavedRowHeight);
}

}  // namespace qxgui
