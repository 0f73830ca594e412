/*
 * Shows a table of texts without storing them all: ResultModel asks the window's text function
 * when a cell is drawn and keeps an entry just for cells given a text, alignment or colour of
 * their own. Callers count columns and rows over the whole grid, headings included, while the view
 * knows the scrolling cells alone, so ResultGrid subtracts the heading counts on the way in and
 * adds them on the way out. FixedHeader and FixedCorner paint the headings from the same model.
 * After a change of heading counts or sizes, fixedChanged has to run so that headers and corner
 * fit again.
 */
#include "foundation/result_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

#include <unordered_map>
#include <vector>

namespace qxgui {

// The cells' texts and looks: the window's function for most cells, an
// entry of its own for the few the code has set. The model the view shows
// holds the scrolling cells only; the headings are drawn by the headers
// from the same cells.
class ResultModel : public QAbstractTableModel {
 public:
  // What has been set for one cell; alignment 0 and an invalid colour mean not set. hasText is
  // kept apart from text so that an empty text can be set and hide the function's, and so that a
  // cell with just a colour still shows the function's text.
  struct OwnCell {
    QString text;
    bool hasText = false;
    int alignment = 0;
    QColor fore;
    QColor back;
  };

  // The scrolling rows: 10 rows with 2 heading rows give 8. More heading rows than rows give 0,
  // not a negative count. A valid parent has no children, as a table model requires.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(rows_ - fixedRows_, 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(cols_ - fixedCols_, 0);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // With 1 heading column and 2 heading rows, the view's first cell is column 1, row 2 of the
    // grid.
    return cellData(index.column() + fixedCols_, index.row() + fixedRows_, role);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

  // Any cell of the whole grid, headings included.
  QVariant cellData(int col, int row, int role) const {
    const OwnCell* own = find(col, row);
    switch (role) {
      case Qt::DisplayRole: return text(col, row);
      case Qt::TextAlignmentRole: {
        // The cell's own alignment goes before its column's, and left, vertically centred, is the
        // fallback. A negative column turns into a very large size_t, fails the size check and
        // ends at the fallback too.
        if (own && own->alignment != 0) return own->alignment;
        const auto column = static_cast<size_t>(col);
        if (column < colAlignment_.size() && colAlignment_[column] != 0) return colAlignment_[column];
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
      }
      case Qt::BackgroundRole:
        if (own && own->back.isValid()) return own->back;
        return {};
      case Qt::ForegroundRole:
        if (own && own->fore.isValid()) return own->fore;
        return {};
      default: return {};
    }
  }

  QString text(int col, int row) const {
    if (const OwnCell* own = find(col, row); own && own->hasText) return own->text;
    return texts_ ? texts_(col, row) : QString();
  }

  // Makes the entry when the cell has none, so it is meant for writing; reading goes through find,
  // which leaves the map as it is. The reference stays valid while other cells are added, until
  // resize clears the map.
  OwnCell& own(int col, int row) { return cells_[key(col, row)]; }

  // Drops the cells' own entries and the column alignments, so they have to be set after the size.
  // The heading counts and the text function stay.
  void resize(int cols, int rows) {
    beginResetModel();
    cols_ = std::max(cols, 0);
    rows_ = std::max(rows, 0);
    cells_.clear();
    colAlignment_.assign(static_cast<size_t>(cols_), 0);
    endResetModel();
  }

  // The size vectors below still have their old lengths when this returns. fixedChanged must
  // follow before anything is painted, since the painting indexes them by these counts.
  void setFixed(int cols, int rows) {
    beginResetModel();
    fixedCols_ = std::max(cols, 0);
    fixedRows_ = std::max(rows, 0);
    endResetModel();
  }

  // A heading cell has no index in the model, so nothing is signalled for it; its header or the
  // corner has to be repainted instead.
  void cellChanged(int col, int row) {
    if (col >= fixedCols_ && row >= fixedRows_) {
      const QModelIndex at = index(row - fixedRows_, col - fixedCols_);
      emit dataChanged(at, at);
    }
  }

  void allChanged() {
    // An empty grid has no first or last index to name in the signal.
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

  // Counts of the whole grid, headings included; the grid, the headers and the corner read these
  // fields directly.
  int cols_ = 0, rows_ = 0, fixedCols_ = 0, fixedRows_ = 0;
  ResultGrid::TextFunction texts_;
  std::vector<int> colAlignment_;
  std::vector<int> fixedColWidths_;   // widths of the heading columns
  std::vector<int> fixedRowHeights_;  // heights of the heading rows

 private:
  static uint64_t key(int col, int row) {
    // The row fills the upper 32 bits and the column the lower: column 3, row 2 gives 2 x
    // 4294967296 + 3. The casts to 32 bits keep a negative column from spreading its sign into the
    // row's half.
    return (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(col);
  }
  const OwnCell* find(int col, int row) const {
    if (cells_.empty()) return nullptr;
    const auto it = cells_.find(key(col, row));
    return it == cells_.end() ? nullptr : &it->second;
  }

  std::unordered_map<uint64_t, OwnCell> cells_;
};

namespace {

// Draws one heading cell: button face, a grid line, the text as aligned.
void paintHeadingCell(QPainter* painter, const QRect& rect, const ResultModel& model, int col, int row,
                      const QFont& font) {
  const QVariant back = model.cellData(col, row, Qt::BackgroundRole);
  painter->fillRect(rect, back.isValid() ? back.value<QColor>() : QApplication::palette().color(QPalette::Button));
  painter->setPen(QApplication::palette().color(QPalette::Mid));
  // Lines at the right and bottom edges are enough, as the neighbours' lines close the other two
  // sides; four lines a cell would come out double.
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  const QVariant fore = model.cellData(col, row, Qt::ForegroundRole);
  painter->setPen(fore.isValid() ? fore.value<QColor>() : QApplication::palette().color(QPalette::ButtonText));
  painter->setFont(font);
  painter->drawText(rect.adjusted(3, 0, -3, 0), model.cellData(col, row, Qt::TextAlignmentRole).toInt(),
                    model.text(col, row));
}

}  // namespace

// The heading rows (above, one section a scrolling column) or the heading
// columns (at the left, one section a scrolling row), drawn from the cells.
class FixedHeader : public QHeaderView {
 public:
  FixedHeader(Qt::Orientation orientation, ResultGrid* grid) : QHeaderView(orientation, grid->view_), grid_(grid) {
    // Clicks are reported through the grid's own clicked signal from mouseReleaseEvent, not
    // through the header's section signals.
    setSectionsClickable(false);
    setHighlightSections(false);
  }

  QSize sizeHint() const override {
    // Qt's hint is kept along the header, and the size across it is the sum of the heading cells.
    // The view lays its headers out from this hint, so it is what makes room for several heading
    // rows or columns.
    const QSize base = QHeaderView::sizeHint();
    return orientation() == Qt::Horizontal ? QSize(base.width(), grid_->fixedHeight())
                                           : QSize(grid_->fixedWidth(), base.height());
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The heading cell under a point, in grid coordinates.
  QPoint cellAt(const QPoint& at) const {
    const ResultModel& model = *grid_->model_;
    const int section = logicalIndexAt(at);
    if (section < 0) return {-1, -1};
    // Adds up the heading sizes until the point lies before the running edge: with two rows of 20,
    // y = 25 is not below 20 but is below 40, so the row is 1. A point past the last section or
    // the last heading cell gives (-1, -1).
    int offset = 0;
    if (orientation() == Qt::Horizontal) {
      for (int r = 0; r < model.fixedRows_; ++r) {
        offset += model.fixedRowHeights_[static_cast<size_t>(r)];
        if (at.y() < offset) return {section + model.fixedCols_, r};
      }
    } else {
      for (int c = 0; c < model.fixedCols_; ++c) {
        offset += model.fixedColWidths_[static_cast<size_t>(c)];
        if (at.x() < offset) return {c, section + model.fixedRows_};
      }
    }
    return {-1, -1};
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    const ResultModel& model = *grid_->model_;
    // paintHeadingCell changes the pen and the font; restoring them keeps the sections that follow
    // unaffected.
    painter->save();
    if (orientation() == Qt::Horizontal) {
      int y = rect.top();
      // One section of the horizontal header carries all heading rows of its column, stacked from
      // the top; the vertical header lays its heading columns side by side in the same way.
      for (int r = 0; r < model.fixedRows_; ++r) {
        const int height = model.fixedRowHeights_[static_cast<size_t>(r)];
        paintHeadingCell(painter, QRect(rect.left(), y, rect.width(), height), model, logicalIndex + model.fixedCols_,
                         r, grid_->view_->font());
        y += height;
      }
    } else {
      int x = rect.left();
      for (int c = 0; c < model.fixedCols_; ++c) {
        const int width = model.fixedColWidths_[static_cast<size_t>(c)];
        paintHeadingCell(painter, QRect(x, rect.top(), width, rect.height()), model, c,
                         logicalIndex + model.fixedRows_, grid_->view_->font());
        x += width;
      }
    }
    painter->restore();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    const QPoint cell = cellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && cell.x() >= 0) emit grid_->clicked(cell.x(), cell.y());
  }

 private:
  ResultGrid* grid_;
};

// The cells where heading rows and heading columns meet.
class FixedCorner : public QWidget {
 public:
  explicit FixedCorner(ResultGrid* grid) : QWidget(grid->view_), grid_(grid) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const ResultModel& model = *grid_->model_;
    QPainter painter(this);
    // Walks the same heights and widths as the headers do, so the corner's cells line up with the
    // heading cells beside and below them.
    int y = 0;
    for (int r = 0; r < model.fixedRows_; ++r) {
      const int height = model.fixedRowHeights_[static_cast<size_t>(r)];
      int x = 0;
      for (int c = 0; c < model.fixedCols_; ++c) {
        const int width = model.fixedColWidths_[static_cast<size_t>(c)];
        paintHeadingCell(&painter, QRect(x, y, width, height), model, c, r, grid_->view_->font());
        x += width;
      }
      y += height;
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    const ResultModel& model = *grid_->model_;
    int y = 0;
    for (int r = 0; r < model.fixedRows_; ++r) {
      y += model.fixedRowHeights_[static_cast<size_t>(r)];
      // The first row whose lower edge lies past the point is the one hit, and then the column
      // likewise. With rows of 20 and columns of 40 and 60, the point (50, 25) gives row 1 and
      // column 1.
      if (event->position().y() >= y) continue;
      int x = 0;
      for (int c = 0; c < model.fixedCols_; ++c) {
        x += model.fixedColWidths_[static_cast<size_t>(c)];
        if (event->position().x() < x) {
          emit grid_->clicked(c, r);
          return;
        }
      }
      return;
    }
  }

 private:
  ResultGrid* grid_;
};

// The order matters: the headers and the corner are made as children of view_, so the view has to
// exist first, and the closing fixedChanged uses the headers, the corner and the model. The
// model's class takes no parent in its constructor, so it is given one here to be deleted with the
// grid.
ResultGrid::ResultGrid(QWidget* parent)
    : QWidget(parent), view_(new QTableView(this)), model_(new ResultModel) {
  model_->setParent(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  // Focus given to the grid goes to the view, where eventFilter sees it arrive and emits gotFocus.
  setFocusProxy(view_);
  view_->setModel(model_);
  top_ = new FixedHeader(Qt::Horizontal, this);
  left_ = new FixedHeader(Qt::Vertical, this);
  view_->setHorizontalHeader(top_);
  view_->setVerticalHeader(left_);
  // Qt's own select-all button would sit where the corner's heading cells are drawn.
  view_->setCornerButtonEnabled(false);
  corner_ = new FixedCorner(this);
  // Every row has the same height unless set: the view need not measure them.
  left_->setSectionResizeMode(QHeaderView::Fixed);
  left_->setDefaultSectionSize(view_->fontMetrics().height() + 4);
  top_->setSectionResizeMode(QHeaderView::Interactive);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  view_->setWordWrap(false);
  // Installed after corner_ is made, because a resize of the view calls placeCorner.
  view_->installEventFilter(this);
  // The view reports scrolling cells; adding the heading counts gives listeners the same
  // coordinates that clicks on headings carry.
  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    emit clicked(index.column() + model_->fixedCols_, index.row() + model_->fixedRows_);
  });
  connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    emit doubleClicked(index.column() + model_->fixedCols_, index.row() + model_->fixedRows_);
  });
  fixedChanged();
}

ResultGrid::~ResultGrid() = default;

QTableView* ResultGrid::view() const { return view_; }

// Texts, colours and alignments set for cells are lost here, even when the size stays the same.
void ResultGrid::setSize(int cols, int rows) {
  model_->resize(cols, rows);
  fixedChanged();
}

int ResultGrid::cols() const { return model_->cols_; }
int ResultGrid::rows() const { return model_->rows_; }

void ResultGrid::setFixedCols(int count) {
  model_->setFixed(count, model_->fixedRows_);
  fixedChanged();
}

void ResultGrid::setFixedRows(int count) {
  model_->setFixed(model_->fixedCols_, count);
  fixedChanged();
}

int ResultGrid::fixedCols() const { return model_->fixedCols_; }
int ResultGrid::fixedRows() const { return model_->fixedRows_; }

// The headers take the heading rows and columns; a grid without headings of
// a kind shows no header of that kind.
void ResultGrid::fixedChanged() {
  const int rowHeight = left_->defaultSectionSize();
  // Growing gives new headings the default size and keeps the sizes already set; shrinking drops
  // the last ones. This comes before the layout below, whose size hints are sums of these vectors.
  model_->fixedRowHeights_.resize(static_cast<size_t>(model_->fixedRows_), rowHeight);
  model_->fixedColWidths_.resize(static_cast<size_t>(model_->fixedCols_), top_->defaultSectionSize());
  top_->setVisible(model_->fixedRows_ > 0);
  left_->setVisible(model_->fixedCols_ > 0);
  top_->updateGeometry();
  left_->updateGeometry();
  view_->updateGeometry();
  // The view lays its headers out again from their size hints.
  QMetaObject::invokeMethod(view_, "updateGeometries");
  placeCorner();
  top_->viewport()->update();
  left_->viewport()->update();
}

int ResultGrid::fixedWidth() const {
  int width = 0;
  for (const int w : model_->fixedColWidths_) width += w;
  return width;
}

int ResultGrid::fixedHeight() const {
  int height = 0;
  for (const int h : model_->fixedRowHeights_) height += h;
  return height;
}

void ResultGrid::placeCorner() {
  const bool shown = model_->fixedRows_ > 0 && model_->fixedCols_ > 0;
  corner_->setVisible(shown);
  if (!shown) return;
  // The corner is a child of the view, so its place is counted from the view's outer edge, while
  // the headers begin inside the frame. Raising it keeps it above the headers and the viewport.
  corner_->setGeometry(view_->frameWidth(), view_->frameWidth(), fixedWidth(), fixedHeight());
  corner_->raise();
  corner_->update();
}

// Texts set with setText stay and go on hiding the function's. An empty function is allowed and
// leaves the other cells blank.
void ResultGrid::setTextFunction(TextFunction texts) {
  model_->texts_ = std::move(texts);
  refresh();
}

// To be called when the data behind the text function has changed: no text of the function is
// kept, so repainting asks for it again. The model's signal covers the scrolling cells, hence the
// separate updates of both headers and the corner.
void ResultGrid::refresh() {
  model_->allChanged();
  top_->viewport()->update();
  left_->viewport()->update();
  corner_->update();
}

QString ResultGrid::text(int col, int row) const {
  // Keeps a position outside the grid from reaching the window's text function.
  if (col < 0 || row < 0 || col >= cols() || row >= rows()) return {};
  return model_->text(col, row);
}

void ResultGrid::setText(int col, int row, const QString& text) {
  if (col < 0 || row < 0 || col >= cols() || row >= rows()) return;
  auto& own = model_->own(col, row);
  own.text = text;
  own.hasText = true;
  model_->cellChanged(col, row);
  // cellChanged signals nothing for a heading cell, so the headers and the corner are repainted
  // through refresh.
  if (col < fixedCols() || row < fixedRows()) refresh();
}

void ResultGrid::setColAlignment(int col, Qt::Alignment alignment) {
  if (col < 0 || col >= cols()) return;
  model_->colAlignment_[static_cast<size_t>(col)] = static_cast<int>(alignment);
  refresh();
}

void ResultGrid::setCellAlignment(int col, int row, Qt::Alignment alignment) {
  if (col < 0 || row < 0 || col >= cols() || row >= rows()) return;
  model_->own(col, row).alignment = static_cast<int>(alignment);
  model_->cellChanged(col, row);
}

Qt::Alignment ResultGrid::alignment(int col, int row) const {
  return Qt::Alignment(model_->cellData(col, row, Qt::TextAlignmentRole).toInt());
}

void ResultGrid::setCellColors(int col, int row, const QColor& fore, const QColor& back) {
  if (col < 0 || row < 0 || col >= cols() || row >= rows()) return;
  auto& own = model_->own(col, row);
  own.fore = fore;
  own.back = back;
  model_->cellChanged(col, row);
}

void ResultGrid::setColWidth(int col, int width) {
  if (col < 0 || col >= cols()) return;
  if (col < fixedCols()) {
    // The width of a heading column lives in the model, not in the view, and the header, the
    // corner and the viewport must all move with it. A negative width becomes 0.
    model_->fixedColWidths_[static_cast<size_t>(col)] = std::max(width, 0);
    fixedChanged();
  } else {
    // The view numbers its columns from the first scrolling one: with 2 heading columns, column 5
    // is the view's column 3.
    view_->setColumnWidth(col - fixedCols(), width);
  }
}

int ResultGrid::colWidth(int col) const {
  if (col < 0 || col >= cols()) return 0;
  return col < fixedCols() ? model_->fixedColWidths_[static_cast<size_t>(col)] : view_->columnWidth(col - fixedCols());
}

void ResultGrid::setRowHeight(int row, int height) {
  // A negative row stands for all: the default for scrolling rows and the height of the heading
  // rows present. Heights set singly for heading rows are overwritten.
  if (row < 0) {
    left_->setDefaultSectionSize(height);
    std::fill(model_->fixedRowHeights_.begin(), model_->fixedRowHeights_.end(), height);
    fixedChanged();
  } else if (row < fixedRows()) {
    model_->fixedRowHeights_[static_cast<size_t>(row)] = std::max(height, 0);
    fixedChanged();
  } else {
    view_->setRowHeight(row - fixedRows(), height);
  }
}

int ResultGrid::textWidth(const QString& text) const { return view_->fontMetrics().horizontalAdvance(text); }

void ResultGrid::setGridFont(const QFont& font) {
  view_->setFont(font);
  // Comes after setFont so that the metrics are those of the new font; the 4 pixels match the
  // default the constructor sets.
  setRowHeight(-1, view_->fontMetrics().height() + 4);
}

void ResultGrid::setHighlight(bool shown) {
  // Starts from the application's palette, not the view's present one, so showing the highlight
  // again brings back the colours replaced below. Hiding it changes the colours alone: the
  // selection itself stays and selection() still reports it.
  QPalette palette = QApplication::palette(view_);
  if (!shown) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, QPalette::Highlight, QColor(Qt::transparent));
      palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
  }
  view_->setPalette(palette);
}

void ResultGrid::selectBlock(int col, int row, int col2, int row2) {
  // Headings cannot be selected: the block starts at the first scrolling cell.
  col = std::max(col, fixedCols());
  row = std::max(row, fixedRows());
  // A block ending outside the grid is ignored, not cut. One that lies wholly in the headings is
  // ignored too: with 1 heading column, columns 0 to 0 become 1 to 0, which is empty.
  if (col2 >= cols() || row2 >= rows() || col > col2 || row > row2) return;
  const QModelIndex first = model_->index(row - fixedRows(), col - fixedCols());
  const QModelIndex last = model_->index(row2 - fixedRows(), col2 - fixedCols());
  // Moves the current cell without touching the selection; the next call then replaces the
  // selection by the block in one step.
  view_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  view_->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

ResultGrid::Block ResultGrid::selection() const {
  // Without a selection the current cell is returned as a block of one cell.
  Block block{currentCol(), currentRow(), currentCol(), currentRow()};
  const QItemSelection selected = view_->selectionModel()->selection();
  if (selected.isEmpty()) return block;
  // Starts from an inverted block so that the first range sets all four edges. With 1 heading
  // column and 2 heading rows, a range of view columns 0 to 2 and rows 3 to 4 gives columns 1 to 3
  // and rows 5 to 6.
  block = {cols(), rows(), -1, -1};
  for (const QItemSelectionRange& range : selected) {
    block.col = std::min(block.col, range.left() + fixedCols());
    block.row = std::min(block.row, range.top() + fixedRows());
    block.col2 = std::max(block.col2, range.right() + fixedCols());
    block.row2 = std::max(block.row2, range.bottom() + fixedRows());
  }
  return block;
}

void ResultGrid::setCurrentCell(int col, int row) {
  // Heading cells have no index in the view and cannot be current; for them and for positions
  // outside the grid the current cell stays.
  if (col < fixedCols() || row < fixedRows() || col >= cols() || row >= rows()) return;
  view_->selectionModel()->setCurrentIndex(model_->index(row - fixedRows(), col - fixedCols()),
                                           QItemSelectionModel::ClearAndSelect);
}

int ResultGrid::currentCol() const {
  // Without a current cell the first scrolling column is given, so a caller gets no -1; currentRow
  // does the same for rows.
  return view_->currentIndex().isValid() ? view_->currentIndex().column() + fixedCols() : fixedCols();
}

int ResultGrid::currentRow() const {
  return view_->currentIndex().isValid() ? view_->currentIndex().row() + fixedRows() : fixedRows();
}

bool ResultGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::FocusIn) emit gotFocus();
  // The corner is in no layout, so it has to be placed again when the view changes its size. Both
  // events are passed on, and the view still handles them itself.
  if (watched == view_ && event->type() == QEvent::Resize) placeCorner();
  return QWidget::eventFilter(watched, event);
}

}  // namespace qxgui
