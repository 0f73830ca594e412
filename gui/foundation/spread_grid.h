#pragma once
// The spreadsheet grid of the data-entry forms, over a QTableWidget. Cells
// are addressed (column, row) from 1; kAll in a block argument stands for
// every column or every row. A cell is a text, a list-only or editable combo
// (its text is the chosen item; the position is its place in the list), a
// check (text "1" or "0", with a caption of its own), a button, a static
// text or an integer with a range. Locked cells cannot be edited by the
// user; colours, alignment and borders are per cell. Column-wide (row kAll)
// and row-wide (column kAll) settings also hold for cells that inserted rows
// or columns bring.
//
// Cells are lazy: a cell gets an item of its own only when it is given a
// text or a setting of its own; the others show their column's, row's or
// the grid's settings. A grid of a thousand rows by hundreds of columns
// costs nothing until it is filled.
//
// Notifications, as the forms use them:
//  - changed(col, row): the user has changed a cell (typed, chose an item,
//    ticked, pasted), or a paste by code wrote it; every other change by
//    code (setText, clearText, settings) is silent;
//  - leaveCell(col, row, newCol, newRow, &cancel): the user moves the active
//    cell, or the focus leaves the grid for another control of the form
//    (newCol = newRow = kAll), or a header click selects whole rows (newCol
//    kAll) or columns (newRow kAll); the cell's edit has been taken over already;
//    setting cancel keeps the active cell (and the focus) where it was;
//  - keyDown(&keyCode, shift) before the grid's own handling, with the key
//    codes and shift bits of key_codes.h; code 0 swallows the key;
//  - clicked(col, row) and doubleClicked(col, row) with the left button;
//  - activeCellChanged(col, row) after the active cell has moved;
//  - buttonDown(button, shift, x, y): a mouse button pressed over the cells
//    (button 1 left, 2 right, 4 middle; x and y in pixels of the cell area);
//  - rightClick(kRightButtonDown / kRightButtonUp, col, row, global position);
//  - textTipFetch(col, row, &tip, &show); buttonClicked(col, row);
//  - gotFocus() and lostFocus() when the focus enters or leaves the grid
//    within its form (cell editors count as the grid);
//  - maxRowsChanged(rows) after the main window's set-row popup has
//    inserted or deleted a row.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QTableView;
class QTableWidget;
class QTableWidgetItem;

namespace qxgui {

enum class CellType { Text, ComboList, ComboEdit, Check, Button, StaticText, Integer };

// Sides of a cell's solid border.
enum BorderSide { kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8, kBorderAround = 15 };

class GridView;
class GridDelegate;
class GridQuiet;

class SpreadGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kAll = -1;
  static constexpr int kRightButtonDown = 1;
  static constexpr int kRightButtonUp = 2;
  // Operation modes: the user edits cells, or selects whole rows.
  static constexpr int kModeNormal = 0;
  static constexpr int kModeRow = 2;
  // When the selection shows.
  enum class Highlight { Never, Always, WhenFocused };

  // A rectangle of cells; col (row) is kAll when whole rows (columns) are meant.
  struct Block {
    int col = 0, row = 0, col2 = 0, row2 = 0;
  };

  explicit SpreadGrid(QWidget* parent = nullptr);
  ~SpreadGrid() override;

  QTableWidget* view() const;

  // ---- Size and layout ----
  int maxRows() const;
  void setMaxRows(int rows);
  int maxCols() const;
  void setMaxCols(int cols);
  void setColumnHeader(int col, const QString& caption);
  QString columnHeader(int col) const;
  // A row's caption in place of its number.
  void setRowHeader(int row, const QString& caption);
  QString rowHeader(int row) const;
  int rowHeight(int row) const;
  void setRowHeight(int row, int height);  // row kAll: every row
  int colWidth(int col) const;
  void setColWidth(int col, int width);    // col kAll: every column
  void setSpan(int col, int row, int cols, int rows);
  // Every joined cell split again.
  void clearSpans();
  void setRedraw(bool on);
  // Widths in characters and heights in rows of the grid's font.
  void setColWidthChars(int col, double chars);  // col kAll: every column
  void setRowHeightLines(int row, double lines);  // row kAll: every row
  int charWidth() const;
  int lineHeight() const;
  // The row header's width in characters, as the column widths (0 hides it).
  void setRowHeaderWidthChars(double chars);
  int rowHeaderWidth() const;
  // The width that shows every column beside the row headers, with the
  // frame and the vertical scroll bar.
  int widthForAllColumns() const;
  // Hidden rows and columns keep their texts; the active cell skips them.
  void setRowHidden(int row, bool hidden);
  bool rowHidden(int row) const;
  void setColHidden(int col, bool hidden);
  bool colHidden(int col) const;
  // The first count columns stay in place while the others scroll.
  void setFrozenCols(int count);
  int frozenCols() const;
  // kModeNormal or kModeRow.
  void setOperationMode(int mode);
  int operationMode() const;
  void setGridFont(const QFont& font);
  void setHighlight(Highlight when);
  void setSelectionColors(const QColor& back, const QColor& fore);
  // Text tips: only while the grid has the focus when focusedOnly; a width
  // in pixels at which long tips wrap (0: no wrapping).
  void setTextTipPolicy(bool focusedOnly, int width);

  // ---- Cells ----
  QString text(int col, int row) const;
  void setText(int col, int row, const QString& text);
  void setCellType(int col, int row, CellType type);
  CellType cellType(int col, int row) const;
  void setComboItems(int col, int row, const QStringList& items);
  QStringList comboItems(int col, int row) const;
  int comboCount(int col, int row) const;
  // 0-based position of the cell's text in its list; -1 when it is none of them.
  int comboIndex(int col, int row) const;
  // Shows item index (-1 empties the cell).
  void setComboIndex(int col, int row, int index);
  // Number of items the open list shows (0: all).
  void setComboMaxDrop(int col, int row, int count);
  bool checked(int col, int row) const;
  void setChecked(int col, int row, bool on);
  void setButtonText(int col, int row, const QString& caption);
  void setMaxLength(int col, int row, int length);  // 0: no limit
  // A mask in the grid's notation: "X" any character, optional; "S" (first)
  // an optional sign, which a digit typed there skips; any other character
  // stands as it is. The text read back holds the separators.
  void setEditMask(int col, int row, const QString& mask);
  // The range of an integer cell; a typed value outside it is refused.
  void setIntRange(int col, int row, int minimum, int maximum);
  // A text cell that takes digits, sign and decimal point only.
  void setNumericOnly(int col, int row, bool on);
  // Long texts wrap; fitRowHeight makes the row as high as its texts need.
  void setWordWrap(int col, int row, bool on);
  void fitRowHeight(int row);
  void setAlignment(int col, int row, Qt::Alignment alignment);
  Qt::Alignment alignment(int col, int row) const;
  // Solid border lines (BorderSide bits) round every cell of the block.
  void setBorder(int col, int row, int col2, int row2, int sides, const QColor& color = Qt::black);
  int border(int col, int row) const;
  // The caption shown beside a check cell's box; its text stays "1" or "0".
  void setCheckCaption(int col, int row, const QString& caption);
  QString checkCaption(int col, int row) const;

  void setLocked(int col, int row, bool locked);
  bool locked(int col, int row) const;
  void setForeColor(int col, int row, const QColor& color);
  QColor foreColor(int col, int row) const;
  void setBackColor(int col, int row, const QColor& color);
  QColor backColor(int col, int row) const;
  void setBlockLocked(int col, int row, int col2, int row2, bool locked);
  void setBlockColors(int col, int row, int col2, int row2, const QColor& fore, const QColor& back);
  // A read-only block: locked, its text and background in the button-face
  // colour; the texts stay, unseen, and show again once the block is editable.
  void setReadOnlyBlock(int col, int row, int col2, int row2);
  // The system's button-face colour, in which read-only cells are drawn.
  static QColor buttonFaceColor();

  // ---- Blocks ----
  void clearText(int col, int row, int col2, int row2);
  void selectBlock(int col, int row, int col2, int row2);
  void deselect();
  // The user's selected block; the active cell when nothing is selected.
  Block selectedBlock() const;
  // The selected block with whole rows or columns spelled out as 1 to the
  // grid's count (0 where no cell is active).
  Block selectedCells() const;
  // The Delete key (keyCode kDelete) while no cell is being edited: the
  // selected cells that take input are emptied, the key is taken (kNone)
  // and the cells are given back; otherwise a block of zeros.
  Block clearOnDeleteKey(int* keyCode);
  // Cells separated by tabs, every row ended by CR LF.
  QString blockText(int col, int row, int col2, int row2) const;
  // The selected block to the clipboard as text.
  void copyBlock() const;
  // Empties the cells of the block that take input (not locked, not static);
  // silent, as the Delete key's clearing of the selected block.
  void clearInput(int col, int row, int col2, int row2);
  // The clipboard text into the grid from the first cell of the selected
  // block on; locked cells keep their text, every other pasted cell raises
  // changed. Returns the number of lines.
  int pasteBlock();
  // The same with a given text from (col, row) on.
  int pasteText(int col, int row, const QString& text);
  // Rows (columns) are removed or inserted within the grid's fixed size:
  // deleting appends empty rows at the end, inserting drops the last rows.
  void deleteRows(int row, int count);
  void insertRows(int row, int count);
  // One row more, inserted before the active row (none: before the first)
  // or after it (none: after the last row holding data).
  void addRowBesideActive(bool before);
  void deleteCols(int col, int count);
  void insertCols(int col, int count);
  // Rows fromRow .. toRow copied (texts and checks) onto the rows from destRow on.
  void copyRowRange(int fromRow, int toRow, int destRow);

  // ---- Active cell and state ----
  void setActiveCell(int col, int row);
  int activeCol() const;
  int activeRow() const;
  // The last row (column) holding data; 0 when the grid is empty.
  int dataRowCount() const;
  int dataColCount() const;
  bool isEditing() const;
  // A key as the user would press it on the grid (Qt::Key): through keyDown
  // and the grid's own handling, into the cell editor while one is open.
  void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  // The form's check of the cell has refused its text, after its message:
  // the cell keeps the text for the user to mend, and the grid holds the
  // user in it. The move off the cell under way is refused; every later
  // move off it, the focus going to another control of the form among them
  // (a click on 確定), first has the form check the cell again (changed):
  // refused again, the move is refused and the click that would have moved
  // the focus does not act; accepted, the move goes on. The focus going to
  // the form's cancel button (field_checks.h) is never held. A text the
  // user or the form puts into the cell, and rows or columns that move,
  // end the hold.
  void refuseText(int col, int row);
  bool holdsRefusedText() const { return refusedCol_ > 0; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void changed(int col, int row);
  void leaveCell(int col, int row, int newCol, int newRow, bool* cancel);
  void keyDown(int* keyCode, int shift);
  void clicked(int col, int row);
  void doubleClicked(int col, int row);
  void activeCellChanged(int col, int row);
  void buttonDown(int button, int shift, int x, int y);
  void rightClick(int clickType, int col, int row, QPoint globalPos);
  void textTipFetch(int col, int row, QString* tip, bool* show);
  void buttonClicked(int col, int row);
  void gotFocus();
  void lostFocus();
  // The set-row popup of the main window has added or removed a row: the
  // grid now has rows rows. Changes of maxRows by code are silent.
  void maxRowsChanged(int rows);

 private:
  friend class GridView;
  friend class GridDelegate;
  friend class GridQuiet;
  // The settings a new cell of a column (row) starts with.
  struct CellTemplate {
    CellType type = CellType::Text;
    QStringList items;
    int maxDrop = 0;
    int maxLength = 0;
    QString mask;
    QString buttonText;
    bool locked = false;
    QColor fore;
    QColor back;
    int alignment = 0;
    int intMin = 0, intMax = -1;  // no range while max < min
    bool numericOnly = false;
    bool wrap = false;
    int border = 0;
    QColor borderColor;
    QString checkCaption;
  };

  QTableWidgetItem* cell(int col, int row) const;
  const QTableWidgetItem* existing(int col, int row) const;
  bool inGrid(int col, int row) const;
  QTableWidgetItem* newItem(int col, int row) const;
  // The settings a cell without an item of its own shows.
  const CellTemplate& templateOf(int col, int row) const;
  void fillItem(QTableWidgetItem* item, const CellTemplate& from) const;
  void applyFlags(QTableWidgetItem* item) const;
  template <typename Apply, typename Remember>
  void setProperty(int col, int row, Apply apply, Remember remember);
  // toCancel: the focus goes to the form's cancel button.
  bool askLeave(int newCol, int newRow, bool toCancel = false);
  // The held cell checked again by the form; true when it refused it again.
  bool refusedAgain();
  void endHold(int col, int row);
  // The block with kAll spelled out and clipped to the grid.
  Block span(int col, int row, int col2, int row2) const;
  void moveLines(bool rows, int at, int count, bool insert);
  int pasteCells(int col, int row, const QString& text, std::vector<std::pair<int, int>>* pastedCells);
  void focusChanged(QWidget* old, QWidget* now);
  bool hasHeldText(int col, int row) const;
  // Not locked and of a kind the user types into or ticks.
  bool takesInput(int col, int row) const;

  void placeFrozenView();

  GridView* view_;
  QTableView* frozen_ = nullptr;
  int frozenCount_ = 0;
  bool hasItems_ = false;  // some cell has had an item of its own
  int mode_ = kModeNormal;
  bool tipsFocusedOnly_ = false;
  int tipWidth_ = 0;
  std::vector<std::optional<CellTemplate>> columnTemplates_;
  std::vector<std::optional<CellTemplate>> rowTemplates_;
  CellTemplate defaultTemplate_;
  int quiet_ = 0;
  bool hasFocus_ = false;
  bool asking_ = false;
  // The cell whose text the form refused (0 none); fresh until the events
  // of the refusal are done; refusals_ counts them.
  int refusedCol_ = 0, refusedRow_ = 0;
  bool refusalFresh_ = false;
  int refusals_ = 0;
};

}  // namespace qxgui
