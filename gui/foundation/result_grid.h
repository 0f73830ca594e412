#pragma once
// The read-only result grid of the result windows. Rows and columns count
// from 0; the first fixedRows rows and fixedCols columns are the grey
// headings, which stay in place while the other cells scroll. The user
// cannot edit; the code selects a block and sets texts.
//
// The texts come from a function of (column, row) that the window gives,
// through a model of the grid's own: a window of a thousand rows by hundreds
// of columns costs no item per cell. A cell gets an entry of its own only
// when the code gives it a text, an alignment or a colour.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QTableView;

namespace qxgui {

class ResultModel;
class FixedHeader;
class FixedCorner;

class ResultGrid : public QWidget {
  Q_OBJECT

 public:
  using TextFunction = std::function<QString(int col, int row)>;

  struct Block {
    int col = 0, row = 0, col2 = 0, row2 = 0;
  };

  explicit ResultGrid(QWidget* parent = nullptr);
  ~ResultGrid() override;

  // The view of the scrolling cells (the headings stand in its headers).
  QTableView* view() const;

  void setSize(int cols, int rows);
  int cols() const;
  int rows() const;
  void setFixedCols(int count);
  void setFixedRows(int count);
  int fixedCols() const;
  int fixedRows() const;

  // The texts of every cell without a text of its own; refresh() after the
  // function's values change.
  void setTextFunction(TextFunction texts);
  void refresh();
  QString text(int col, int row) const;
  void setText(int col, int row, const QString& text);

  void setColAlignment(int col, Qt::Alignment alignment);
  void setCellAlignment(int col, int row, Qt::Alignment alignment);
  Qt::Alignment alignment(int col, int row) const;
  void setCellColors(int col, int row, const QColor& fore, const QColor& back);

  void setColWidth(int col, int width);
  int colWidth(int col) const;
  void setRowHeight(int row, int height);  // row -1: every row
  // Width in pixels of a text in the grid's font.
  int textWidth(const QString& text) const;
  void setGridFont(const QFont& font);
  // false: the selected cells look like the others.
  void setHighlight(bool shown);

  // The current cell is (col, row); the block its selection.
  void selectBlock(int col, int row, int col2, int row2);
  Block selection() const;
  void setCurrentCell(int col, int row);
  int currentCol() const;
  int currentRow() const;

 signals:
  void clicked(int col, int row);
  void doubleClicked(int col, int row);
  void gotFocus();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class FixedHeader;
  friend class FixedCorner;
  void fixedChanged();
  void placeCorner();
  int fixedWidth() const;
  int fixedHeight() const;

  QTableView* view_;
  ResultModel* model_;
  FixedHeader* top_;
  FixedHeader* left_;
  FixedCorner* corner_;
};

}  // namespace qxgui
