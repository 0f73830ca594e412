#include "foundation/result_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <unordered_map>
#include <vector>

namespace qxgui {

// The cells' texts and looks: the window's function for most cells, an
// entry of its own for the few the code has set.
class ResultModel : public QAbstractTableModel {
 public:
  struct OwnCell {
    QString text;
    bool hasText = false;
    int alignment = 0;
    QColor fore;
    QColor back;
  };

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const OwnCell* own = find(index.column(), index.row());
    switch (role) {
      case Qt::DisplayRole: return text(index.column(), index.row());
      case Qt::TextAlignmentRole: {
        if (own && own->alignment != 0) return own->alignment;
        const auto col = static_cast<size_t>(index.column());
        if (col < colAlignment_.size() && colAlignment_[col] != 0) return colAlignment_[col];
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
      }
      case Qt::BackgroundRole:
        if (own && own->back.isValid()) return own->back;
        if (isFixed(index)) return QApplication::palette().color(QPalette::Button);
        return {};
      case Qt::ForegroundRole:
        if (own && own->fore.isValid()) return own->fore;
        return {};
      default: return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return isFixed(index) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

  QString text(int col, int row) const {
    if (const OwnCell* own = find(col, row); own && own->hasText) return own->text;
    return texts_ ? texts_(col, row) : QString();
  }

  bool isFixed(const QModelIndex& index) const { return index.row() < fixedRows_ || index.column() < fixedCols_; }

  OwnCell& own(int col, int row) { return cells_[key(col, row)]; }

  void resize(int cols, int rows) {
    beginResetModel();
    cols_ = std::max(cols, 0);
    rows_ = std::max(rows, 0);
    cells_.clear();
    colAlignment_.assign(static_cast<size_t>(cols_), 0);
    endResetModel();
  }

  void reset() {
    beginResetModel();
    endResetModel();
  }

  void cellChanged(int col, int row) { emit dataChanged(index(row, col), index(row, col)); }

  void allChanged() {
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  }

  int cols_ = 0, rows_ = 0, fixedCols_ = 0, fixedRows_ = 0;
  ResultGrid::TextFunction texts_;
  std::vector<int> colAlignment_;

 private:
  static uint64_t key(int col, int row) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(col);
  }
  const OwnCell* find(int col, int row) const {
    if (cells_.empty()) return nullptr;
    const auto it = cells_.find(key(col, row));
    return it == cells_.end() ? nullptr : &it->second;
  }

  std::unordered_map<uint64_t, OwnCell> cells_;
};

ResultGrid::ResultGrid(QWidget* parent) : QWidget(parent), view_(new QTableView(this)), model_(new ResultModel) {
  model_->setParent(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setFocusProxy(view_);
  view_->setModel(model_);
  view_->horizontalHeader()->hide();
  view_->verticalHeader()->hide();
  // Every row has the same height unless set: the view need not measure them.
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  view_->setWordWrap(false);
  view_->installEventFilter(this);
  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) { emit clicked(index.column(), index.row()); });
  connect(view_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { emit doubleClicked(index.column(), index.row()); });
}

ResultGrid::~ResultGrid() = default;

QTableView* ResultGrid::view() const { return view_; }

void ResultGrid::setSize(int cols, int rows) { model_->resize(cols, rows); }
int ResultGrid::cols() const { return model_->cols_; }
int ResultGrid::rows() const { return model_->rows_; }

void ResultGrid::setFixedCols(int count) {
  model_->fixedCols_ = std::max(count, 0);
  model_->allChanged();
}

void ResultGrid::setFixedRows(int count) {
  model_->fixedRows_ = std::max(count, 0);
  model_->allChanged();
}

int ResultGrid::fixedCols() const { return model_->fixedCols_; }
int ResultGrid::fixedRows() const { return model_->fixedRows_; }

void ResultGrid::setTextFunction(TextFunction texts) {
  model_->texts_ = std::move(texts);
  model_->allChanged();
}

void ResultGrid::refresh() { model_->allChanged(); }

QString ResultGrid::text(int col, int row) const {
  if (col < 0 || row < 0 || col >= cols() || row >= rows()) return {};
  return model_->text(col, row);
}

void ResultGrid::setText(int col, int row, const QString& text) {
  if (col < 0 || row < 0 || col >= cols() || row >= rows()) return;
  auto& own = model_->own(col, row);
  own.text = text;
  own.hasText = true;
  model_->cellChanged(col, row);
}

void ResultGrid::setColAlignment(int col, Qt::Alignment alignment) {
  if (col < 0 || col >= cols()) return;
  model_->colAlignment_[static_cast<size_t>(col)] = static_cast<int>(alignment);
  model_->allChanged();
}

void ResultGrid::setCellAlignment(int col, int row, Qt::Alignment alignment) {
  if (col < 0 || row < 0 || col >= cols() || row >= rows()) return;
  model_->own(col, row).alignment = static_cast<int>(alignment);
  model_->cellChanged(col, row);
}

Qt::Alignment ResultGrid::alignment(int col, int row) const {
  return Qt::Alignment(model_->data(model_->index(row, col), Qt::TextAlignmentRole).toInt());
}

void ResultGrid::setCellColors(int col, int row, const QColor& fore, const QColor& back) {
  if (col < 0 || row < 0 || col >= cols() || row >= rows()) return;
  auto& own = model_->own(col, row);
  own.fore = fore;
  own.back = back;
  model_->cellChanged(col, row);
}

void ResultGrid::setColWidth(int col, int width) { view_->setColumnWidth(col, width); }
int ResultGrid::colWidth(int col) const { return view_->columnWidth(col); }

void ResultGrid::setRowHeight(int row, int height) {
  if (row < 0) {
    view_->verticalHeader()->setDefaultSectionSize(height);
  } else {
    view_->setRowHeight(row, height);
  }
}

int ResultGrid::textWidth(const QString& text) const { return view_->fontMetrics().horizontalAdvance(text); }

void ResultGrid::setGridFont(const QFont& font) {
  view_->setFont(font);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
}

void ResultGrid::setHighlight(bool shown) {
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
  if (col < 0 || row < 0 || col2 >= cols() || row2 >= rows() || col > col2 || row > row2) return;
  view_->selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::NoUpdate);
  view_->selectionModel()->select(QItemSelection(model_->index(row, col), model_->index(row2, col2)),
                                  QItemSelectionModel::ClearAndSelect);
}

ResultGrid::Block ResultGrid::selection() const {
  Block block{currentCol(), currentRow(), currentCol(), currentRow()};
  const QItemSelection selected = view_->selectionModel()->selection();
  if (selected.isEmpty()) return block;
  block = {cols(), rows(), -1, -1};
  for (const QItemSelectionRange& range : selected) {
    block.col = std::min(block.col, range.left());
    block.row = std::min(block.row, range.top());
    block.col2 = std::max(block.col2, range.right());
    block.row2 = std::max(block.row2, range.bottom());
  }
  return block;
}

void ResultGrid::setCurrentCell(int col, int row) {
  if (col < 0 || row < 0 || col >= cols() || row >= rows()) return;
  view_->selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
}

int ResultGrid::currentCol() const { return view_->currentIndex().isValid() ? view_->currentIndex().column() : 0; }
int ResultGrid::currentRow() const { return view_->currentIndex().isValid() ? view_->currentIndex().row() : 0; }

bool ResultGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::FocusIn) emit gotFocus();
  return QWidget::eventFilter(watched, event);
}

}  // namespace qxgui
