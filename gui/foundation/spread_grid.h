#pragma once
// The spreadsheet grid of the data-entry forms, over a QTableWidget. Cells
// are addressed (column, row) from 1; kAll in a block argument stands for
// every column or every row. A cell is a text, a list-only or editable combo
// (its text is the chosen item; the position is its place in the list), a
// check (text "1" or "0") or a button. Locked cells cannot be edited by the
// user; colours are per cell. Column-wide (row kAll) and row-wide (column
// kAll) settings also hold for cells that inserted rows or columns bring.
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
//  - keyDown(&key, shift) before the grid's own handling; key 0 swallows it;
//  - rightClick(kRightButtonDown / kRightButtonUp, col, row, global position);
//  - textTipFetch(col, row, &tip, &show); buttonClicked(col, row);
//  - gotFocus() and lostFocus() when the focus enters or leaves the grid
//    within its form (cell editors count as the grid).
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace qxgui {

enum class CellType { Text, ComboList, ComboEdit, Check, Button };

class GridView;
class GridDelegate;
class GridQuiet;

class SpreadGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kAll = -1;
  static constexpr int kRightButtonDown = 1;
  static constexpr int kRightButtonUp = 2;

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
  int rowHeight(int row) const;
  void setRowHeight(int row, int height);  // row kAll: every row
  int colWidth(int col) const;
  void setColWidth(int col, int width);    // col kAll: every column
  void setSpan(int col, int row, int cols, int rows);
  void setRedraw(bool on);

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
  void setEditMask(int col, int row, const QString& mask);

  void setLocked(int col, int row, bool locked);
  bool locked(int col, int row) const;
  void setForeColor(int col, int row, const QColor& color);
  QColor foreColor(int col, int row) const;
  void setBackColor(int col, int row, const QColor& color);
  QColor backColor(int col, int row) const;
  void setBlockLocked(int col, int row, int col2, int row2, bool locked);
  void setBlockColors(int col, int row, int col2, int row2, const QColor& fore, const QColor& back);
  // The system's button-face colour, in which read-only cells are drawn.
  static QColor buttonFaceColor();

  // ---- Blocks ----
  void clearText(int col, int row, int col2, int row2);
  void selectBlock(int col, int row, int col2, int row2);
  void deselect();
  // The user's selected block; the active cell when nothing is selected.
  Block selectedBlock() const;
  // Cells separated by tabs, every row ended by CR LF.
  QString blockText(int col, int row, int col2, int row2) const;
  // The selected block to the clipboard as text.
  void copyBlock() const;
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
  void deleteCols(int col, int count);
  void insertCols(int col, int count);

  // ---- Active cell and state ----
  void setActiveCell(int col, int row);
  int activeCol() const;
  int activeRow() const;
  // The last row (column) holding data; 0 when the grid is empty.
  int dataRowCount() const;
  int dataColCount() const;
  bool isEditing() const;

 signals:
  void changed(int col, int row);
  void leaveCell(int col, int row, int newCol, int newRow, bool* cancel);
  void keyDown(int* key, Qt::KeyboardModifiers shift);
  void rightClick(int clickType, int col, int row, QPoint globalPos);
  void textTipFetch(int col, int row, QString* tip, bool* show);
  void buttonClicked(int col, int row);
  void gotFocus();
  void lostFocus();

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
  };

  QTableWidgetItem* cell(int col, int row) const;
  QTableWidgetItem* newItem(int col, int row) const;
  void fillRow(int row);
  void fillCol(int col);
  void applyFlags(QTableWidgetItem* item) const;
  template <typename Apply, typename Remember>
  void setProperty(int col, int row, Apply apply, Remember remember);
  bool askLeave(int newCol, int newRow);
  // The block with kAll spelled out and clipped to the grid.
  Block span(int col, int row, int col2, int row2) const;
  void moveLines(bool rows, int at, int count, bool insert);
  int pasteCells(int col, int row, const QString& text, std::vector<std::pair<int, int>>* pastedCells);
  void focusChanged(QWidget* old, QWidget* now);
  bool hasHeldText(int col, int row) const;
  void userDelete();

  GridView* view_;
  std::vector<std::optional<CellTemplate>> columnTemplates_;
  std::vector<std::optional<CellTemplate>> rowTemplates_;
  CellTemplate defaultTemplate_;
  int quiet_ = 0;
  bool hasFocus_ = false;
  bool asking_ = false;
};

}  // namespace qxgui
