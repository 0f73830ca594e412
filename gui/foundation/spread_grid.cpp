/*
 * Shows a table whose cells are addressed by column and row from 1, each with a type, lock,
 * colours and limits. Settings of a column, a row or the whole grid are kept in templates, and a
 * cell gets a QTableWidgetItem of its own only when it is written, edited or set by itself; from
 * then on the item's data roles answer instead of the template. GridView turns mouse and keys into
 * the grid's signals and runs askLeave before the user moves the active cell, while GridDelegate
 * makes the editors, writes their text back and paints. Writes by the grid's own code run under
 * GridQuiet, so that the dataChanged handler reports the user's edits, and a refused text is
 * remembered in refusedCol_ and refusedRow_ until it is replaced or accepted. Frozen columns are a
 * second view that shares the model and the selection.
 */
#include "foundation/spread_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/application.h"
#include "foundation/field_checks.h"
#include "foundation/key_codes.h"
#include "foundation/utilities.h"

namespace qxgui {
namespace {

// Item roles that hold a cell's settings.
constexpr int kTypeRole = Qt::UserRole + 1;
constexpr int kItemsRole = Qt::UserRole + 2;
constexpr int kMaxDropRole = Qt::UserRole + 3;
constexpr int kMaxLengthRole = Qt::UserRole + 4;
constexpr int kMaskRole = Qt::UserRole + 5;
constexpr int kButtonTextRole = Qt::UserRole + 6;
constexpr int kLockedRole = Qt::UserRole + 7;
constexpr int kIntMinRole = Qt::UserRole + 8;
constexpr int kIntMaxRole = Qt::UserRole + 9;
constexpr int kNumericRole = Qt::UserRole + 10;
constexpr int kWrapRole = Qt::UserRole + 11;
constexpr int kBorderRole = Qt::UserRole + 12;
constexpr int kBorderColorRole = Qt::UserRole + 13;
// The mask of a cell editor begins with a sign place.
constexpr char kSignPlaceProperty[] = "qxSignPlace";

// Without an item the answer is Text, whatever the templates say. Callers that must know the type
// a bare cell shows ask templateOf themselves.
CellType typeOf(const QTableWidgetItem* item) {
  return item ? static_cast<CellType>(item->data(kTypeRole).toInt()) : CellType::Text;
}

bool isCombo(CellType type) { return type == CellType::ComboList || type == CellType::ComboEdit; }

// The grid's mask notation in Qt's: "X" (any character, optional) is Qt's
// "x", "S" (a sign place) Qt's "#"; every other character is a literal,
// escaped where Qt reads it as a mask character.
QString qtInputMask(const QString& gridMask) {
  // The backslash belongs to this list too, so that it comes out as a literal. For example "SX-9"
  // becomes "#x-\9": the dash needs no escape, while the 9 would otherwise be a place for a digit.
  static const QString kQtMaskCharacters = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
  QString mask;
  for (const QChar character : gridMask) {
    if (character == QLatin1Char('X')) {
      mask += QLatin1Char('x');
    } else if (character == QLatin1Char('S')) {
      mask += QLatin1Char('#');
    } else {
      if (kQtMaskCharacters.contains(character)) mask += QLatin1Char('\\');
      mask += character;
    }
  }
  return mask;
}

// Splits clipboard text into lines of cells: lines end with CR LF, a lone CR
// or a lone LF; the line ending after the last line brings no empty line.
std::vector<QStringList> splitCells(const QString& text) {
  QString lines = text;
  // CR LF goes first; a lone CR replaced before it would turn each CR LF into two line ends and
  // bring an empty line after every real one. "a", tab, "b", CR LF, "c", CR LF ends as two lines,
  // the first with two cells and the second with one.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (lines.endsWith(QLatin1Char('\n'))) lines.chop(1);
  std::vector<QStringList> cells;
  // This asks about the original text, not the shortened one. An empty text gives no lines, while
  // a text of one line end gives one line with one empty cell, which a paste writes as a cleared
  // cell.
  if (text.isEmpty()) return cells;
  for (const QString& line : lines.split(QLatin1Char('\n'))) cells.push_back(line.split(QLatin1Char('\t')));
  return cells;
}

// Eats the mouse press under way to a control, whose focus change a held
// cell refused, and goes: the control does not act on it. The release that
// follows finds no press (a button clicks only on a press of its own).
class PressRefusal : public QObject {
 public:
  // The target is also the parent, so the filter goes with the control if that is destroyed before
  // the timer fires.
  explicit PressRefusal(QWidget* target) : QObject(target) {
    target->installEventFilter(this);
    // A press that is not under way after all is not waited for.
    QTimer::singleShot(0, this, [this] { deleteLater(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The second press of a quick pair arrives as a double click and not as a press, so both are
    // eaten.
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  }
};

}  // namespace

// Keeps the grid's own changes out of the change notification.
class GridQuiet {
 public:
  // A counter and not a flag, because the guards nest: setText holds one while cell, which it
  // calls, takes another, and the inner one must not end the silence of the outer. The const_cast
  // lets const methods such as cell hold one while they make an item.
  explicit GridQuiet(const SpreadGrid* grid) : grid_(const_cast<SpreadGrid*>(grid)) { ++grid_->quiet_; }
  ~GridQuiet() { --grid_->quiet_; }
  GridQuiet(const GridQuiet&) = delete;
  GridQuiet& operator=(const GridQuiet&) = delete;

 private:
  SpreadGrid* grid_;
};

// The table itself: refusable moves of the active cell, the right button,
// the grid's keys and the text tips.
class GridView : public QTableWidget {
 public:
  explicit GridView(SpreadGrid* grid) : QTableWidget(grid), grid_(grid) {}

  // Set by GridDelegate::createEditor for the grid and for its frozen columns alike. The view
  // destroys an editor after closing it, and the QPointer then reads as null instead of dangling.
  QPointer<QWidget> openEditor;
  using QTableWidget::edit;

  bool editing() const { return state() == QAbstractItemView::EditingState; }

  // One click on a list cell that became (or was) the active cell opens its
  // list, as the edit box and its drop-down in one; a locked cell, a refused
  // move and a cell that the click handlers moved away from open nothing.
  void OpenListOf(const QModelIndex& index) {
    if (!isCombo(static_cast<CellType>(index.data(kTypeRole).toInt())) || currentIndex() != index ||
        !(model()->flags(index) & Qt::ItemIsEditable))
      return;
    // AllEditTriggers starts the editor whichever edit triggers the view has set, as a plain click
    // is not among them. An editor that the click has already opened is used as it is.
    if (state() != EditingState) edit(index, AllEditTriggers, nullptr);
    if (auto* box = qobject_cast<QComboBox*>(openEditor.data()); box && box->isVisible() && !box->view()->isVisible())
      box->showPopup();
  }

  // Takes over the text of an open cell editor before the cell is left.
  void commitOpenEditor() {
    // Does nothing unless this view itself is editing, so it can be called before any move.
    if (state() != QAbstractItemView::EditingState || !openEditor) return;
    QWidget* editor = openEditor;
    // The commit comes before the close, as a closed editor's text is lost. It runs setModelData
    // and with it the changed signal, whose handlers may refuse the text before askLeave decides.
    // NoHint keeps the view from going on to edit a neighbouring cell.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }

 protected:
  // A cell gets its own item before the user edits or ticks it, so that its
  // type, lock and range are those of its column or row.
  // The frozen columns lie over the grid's left edge wherever that is.
  void updateGeometries() override {
    // The base class settles the viewport and the headers first, since placeFrozenView reads their
    // sizes.
    QTableWidget::updateGeometries();
    grid_->placeFrozenView();
  }

  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (index.isValid() && !item(index.row(), index.column())) grid_->cell(index.column() + 1, index.row() + 1);
    // A cell of a frozen column is edited where it shows: in the frozen
    // view that lies over the grid, not beneath it.
    QTableView* frozen = grid_->frozen_;
    // The trigger test repeats the one the base class would make, because the frozen view has no
    // edit triggers of its own and would refuse. True is returned even when the editor was open
    // already, so that the grid does not open a second one beneath it.
    if (index.isValid() && frozen && frozen->isVisible() && index.column() < grid_->frozenCount_ &&
        (trigger == AllEditTriggers || (editTriggers() & trigger)) && state() != EditingState) {
      // An editor open there is the active cell's (a move of the active
      // cell closes it): the cell is being edited already.
      const bool open = openEditor && openEditor->isVisible() && openEditor->parentWidget() == frozen->viewport();
      if (!open) frozen->edit(index);
      return true;
    }
    return QTableWidget::edit(index, trigger, event);
  }

  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    QTableWidget::currentChanged(current, previous);
    // Sent for moves by code as well as by the user: GridQuiet does not hold it back, so a handler
    // that calls setActiveCell is called again for the new cell.
    if (current.isValid() && current != previous) emit grid_->activeCellChanged(current.column() + 1, current.row() + 1);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // The cell is looked up before the base class acts, which may open an editor or scroll another
    // cell under the pointer.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid()) {
      emit grid_->doubleClicked(index.column() + 1, index.row() + 1);
    }
  }
  // The view calls this to learn where a key would take the active cell; nothing has moved yet.
  // Returning the current index therefore cancels the move. The leave is asked for only when there
  // is a cell to leave and a different one to go to.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    if (!next.isValid() || !current.isValid() || next == current) return next;
    if (!grid_->askLeave(next.column() + 1, next.row() + 1)) return currentIndex();
    // The handler may have chosen another cell itself.
    return currentIndex() != current ? currentIndex() : next;
  }

  void mousePressEvent(QMouseEvent* event) override {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The signal's button numbers are 1 for left, 2 for right and 4 for any other button.
    const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 4;
    const QPoint at = event->position().toPoint();
    emit grid_->buttonDown(button, shiftStateOf(event->modifiers()), at.x(), at.y());
    // Remembered before the leave check, so a press whose move is refused still ends in clicked
    // when it is released on the same cell. OpenListOf then finds another cell active and opens
    // nothing.
    if (event->button() == Qt::LeftButton && index.isValid()) pressed_ = index;
    // The right button never reaches the base class, so it leaves the active cell and the
    // selection as they are. Beside the cells the index is invalid with row and column -1, and the
    // signal carries 0 and 0.
    if (event->button() == Qt::RightButton) {
      emit grid_->rightClick(SpreadGrid::kRightButtonDown, index.column() + 1, index.row() + 1,
                             event->globalPosition().toPoint());
      event->accept();
      return;
    }
    const QModelIndex current = currentIndex();
    if (index.isValid() && current.isValid() && index != current) {
      // The second test catches a leaveCell handler that agreed to the move but chose another cell
      // itself. Passing the press on would override that choice.
      if (!grid_->askLeave(index.column() + 1, index.row() + 1) || currentIndex() != current) {
        event->accept();
        return;
      }
    }
    QTableWidget::mousePressEvent(event);
  }

  // A click on a row (column) header selects whole rows (columns) and moves
  // the active cell there: it is a leave of the cell, reported with newCol
  // (newRow) kAll, and a refused leave swallows the click.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool rowHeader = watched == verticalHeader()->viewport();
    if (event->type() == QEvent::MouseButtonPress && (rowHeader || watched == horizontalHeader()->viewport())) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QHeaderView* header = rowHeader ? verticalHeader() : horizontalHeader();
      // The section is -1 beyond the last row or column, and such a press leaves no cell. With no
      // active cell there is nothing to ask either, and the header acts as usual.
      const int section = header->logicalIndexAt(mouse->position().toPoint());
      const QModelIndex current = currentIndex();
      if (mouse->button() == Qt::LeftButton && section >= 0 && current.isValid()) {
        const int newCol = rowHeader ? SpreadGrid::kAll : section + 1;
        const int newRow = rowHeader ? section + 1 : SpreadGrid::kAll;
        if (!grid_->askLeave(newCol, newRow) || currentIndex() != current) return true;
      }
    }
    return QTableWidget::eventFilter(watched, event);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      const QModelIndex index = indexAt(event->position().toPoint());
      // A click needs press and release on one cell. The validity test matters because a release
      // beside the cells gives an invalid index, which equals an empty pressed_. As a persistent
      // index, pressed_ follows its cell when lines are inserted or removed in between.
      const bool click = index.isValid() && index == pressed_;
      pressed_ = QModelIndex();
      QTableWidget::mouseReleaseEvent(event);
      if (click) {
        emit grid_->clicked(index.column() + 1, index.row() + 1);
        OpenListOf(index);
      }
      return;
    }
    if (event->button() == Qt::RightButton) {
      const QModelIndex index = indexAt(event->position().toPoint());
      emit grid_->rightClick(SpreadGrid::kRightButtonUp, index.column() + 1, index.row() + 1,
                             event->globalPosition().toPoint());
      event->accept();
      return;
    }
    QTableWidget::mouseReleaseEvent(event);
  }

  // Accepted, so that the request does not travel on to the parent widget; the right button is
  // reported by rightClick instead.
  void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }


  void keyPressEvent(QKeyEvent* event) override {
    // The handler gets a pointer to the code and can take the key over by setting it to kNone,
    // which ends its handling here. Keys for which keyCodeOf has no code are not reported and go
    // straight on.
    int code = keyCodeOf(event->key());
    if (code != KeyCode::kNone) {
      emit grid_->keyDown(&code, shiftStateOf(event->modifiers()));
      if (code == KeyCode::kNone) {
        event->accept();
        return;
      }
    }
    const int key = event->key();
    // While an editor is open these keys belong to its text, not to the block of cells.
    if (state() != QAbstractItemView::EditingState) {
      // Other modifier bits are dropped, so that Insert and Delete on the number pad, which carry
      // the keypad bit, match as well.
      const auto modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
      if ((key == Qt::Key_C && modifiers == Qt::ControlModifier) ||
          (key == Qt::Key_Insert && modifiers == Qt::ControlModifier)) {
        grid_->copyBlock();
        event->accept();
        return;
      }
      if ((key == Qt::Key_V && modifiers == Qt::ControlModifier) ||
          (key == Qt::Key_Insert && modifiers == Qt::ShiftModifier)) {
        grid_->pasteBlock();
        event->accept();
        return;
      }
      if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        // The block may carry kAll for whole rows or columns; clearInput spreads that over the
        // grid and passes over cells that take no input.
        const SpreadGrid::Block block = grid_->selectedBlock();
        grid_->clearInput(block.col, block.row, block.col2, block.row2);
        event->accept();
        return;
      }
    }
    QTableWidget::keyPressEvent(event);
  }

  bool viewportEvent(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      const auto* help = static_cast<QHelpEvent*>(event);
      const QModelIndex index = indexAt(help->pos());
      QString tip;
      bool show = false;
      const bool allowed = !grid_->tipsFocusedOnly_ || grid_->hasFocus_;
      // The handler fills in the text and must set show; without a handler nothing is shown.
      if (index.isValid() && allowed) emit grid_->textTipFetch(index.column() + 1, index.row() + 1, &tip, &show);
      if (show) {
        if (grid_->tipWidth_ > 0) {
          // The table gives the tip its width, and the escaping keeps a "<" in the text from being
          // read as markup. The text is put in last, so that a "%1" inside it is not taken for the
          // place of the width.
          tip = QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
                    .arg(grid_->tipWidth_)
                    .arg(tip.toHtmlEscaped());
        }
        QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
      }
      // True is returned here too: the base class would otherwise look for a tip of the item's
      // own.
      QToolTip::hideText();
      event->ignore();
      return true;
    }
    return QTableWidget::viewportEvent(event);
  }

 private:
  SpreadGrid* grid_;
  QPersistentModelIndex pressed_;
};

// Editors and drawing of the cell types. Each view of the cells has one of
// its own (the grid and its frozen columns): a view takes the commit and
// the close of every editor its delegate reports, and an editor belongs to
// the view it was opened in.
class GridDelegate : public QStyledItemDelegate {
 public:
  // The view is the GridView in both uses, as openEditor lives there. The owner is the view that
  // this delegate serves, and it destroys the delegate.
  GridDelegate(SpreadGrid* grid, GridView* view, QAbstractItemView* owner)
      : QStyledItemDelegate(owner), grid_(grid), view_(view) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto type = static_cast<CellType>(index.data(kTypeRole).toInt());
    QWidget* editor = nullptr;
    if (isCombo(type)) {
      auto* box = new QComboBox(parent);
      box->setEditable(type == CellType::ComboEdit);
      const QStringList items = index.data(kItemsRole).toStringList();
      box->addItems(items);
      const int maxDrop = index.data(kMaxDropRole).toInt();
      // Without a limit the list drops to its full length: 5 items show 5 lines, and an empty list
      // still asks for 1. With a limit of 3 the same 5 items scroll.
      box->setMaxVisibleItems(maxDrop > 0 ? maxDrop : std::max<int>(1, static_cast<int>(items.size())));
      if (type == CellType::ComboList) {
        // A list-only cell takes the chosen item at once.
        auto* self = const_cast<GridDelegate*>(this);
        // The commit goes first, since closing alone would drop the choice. With self as the
        // context the connection ends with the delegate.
        QObject::connect(box, &QComboBox::activated, self, [self, box] {
          emit self->commitData(box);
          emit self->closeEditor(box);
        });
      }
      editor = box;
    } else if (type == CellType::Text || type == CellType::Integer) {
      auto* line = new QLineEdit(parent);
      line->setFrame(false);
      if (const QString mask = index.data(kMaskRole).toString(); !mask.isEmpty()) {
        line->setInputMask(qtInputMask(mask));
        // Kept on the editor because setEditorData and eventFilter need to know of the sign place,
        // and the mask has been translated by then.
        line->setProperty(kSignPlaceProperty, mask.startsWith(QLatin1Char('S')));
      }
      if (type == CellType::Integer) {
        const int minimum = index.data(kIntMinRole).toInt(), maximum = index.data(kIntMaxRole).toInt();
        // A maximum below the minimum stands for no range, and any int is taken. Otherwise both
        // ends are allowed, as with 1 and 99.
        line->setValidator(maximum >= minimum ? new QIntValidator(minimum, maximum, line) : new QIntValidator(line));
      } else if (index.data(kNumericRole).toBool()) {
        // Takes 12, -12.5 and .5, and stops letters, exponents such as 1e3 and a second point
        // while they are typed.
        line->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*")), line));
      }
      // After the validators, which the limit keeps: a cell's text wider than
      // its limit comes into the editor whole. A mask sets the length itself.
      if (line->inputMask().isEmpty()) LimitTyping(line, index.data(kMaxLengthRole).toInt());
      editor = line;
    } else {
      editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    // Noted for commitOpenEditor and OpenListOf, which have no other way to reach the editor that
    // a view has opened.
    view_->openEditor = editor;
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      if (box->isEditable()) {
        box->setEditText(text);
      } else {
        // A text that is not in the list gives -1, so the box opens with nothing chosen. If it is
        // closed that way, setModelData writes nothing and the cell keeps the text.
        box->setCurrentIndex(index.data(kItemsRole).toStringList().indexOf(text));
      }
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      // A text without a sign leaves the sign place blank.
      const bool signed_ = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'));
      // Under the mask "SXX" the text "12" is set as " 12" and "-5" as it is. Without the blank
      // the 1 would settle on the sign place, which takes digits as well as signs. An empty text
      // gets no blank and leaves the editor empty.
      line->setText(line->property(kSignPlaceProperty).toBool() && !text.isEmpty() && !signed_
                        ? QLatin1Char(' ') + text
                        : text);
    } else {
      QStyledItemDelegate::setEditorData(editor, index);
    }
  }

  // A digit typed on a sign place goes to the place after it.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line && event->type() == QEvent::KeyPress && line->property(kSignPlaceProperty).toBool()) {
      const QString typed = static_cast<QKeyEvent*>(event)->text();
      const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
      if (typed.size() == 1 && typed.at(0).isDigit() && at == 0) {
        // A selected text is deleted here, because moving the cursor only drops the selection and
        // would leave the old characters standing. The key itself is not eaten: the line edit then
        // types the digit at place 1.
        if (line->hasSelectedText()) line->del();
        line->setCursorPosition(1);
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      if (!box->isEditable() && box->currentIndex() < 0) return;  // nothing chosen
      model->setData(index, box->currentText());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      // An integer out of its range (or a part of a number) is refused: the
      // cell keeps its text.
      if (line->validator() && !line->text().isEmpty() && !line->hasAcceptableInput()) return;
      model->setData(index, line->text());
    } else {
      QStyledItemDelegate::setModelData(editor, model, index);
    }
  }

 protected:
  // A cell without an item of its own shows its column's, row's or the
  // grid's settings.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // An item had the template copied into it by fillItem, so the base class has found its colours
    // and alignment already.
    if (grid_->view_->item(index.row(), index.column())) return;
    const SpreadGrid::CellTemplate& look = grid_->templateOf(index.column() + 1, index.row() + 1);
    // An invalid colour and an alignment of 0 mean that the template sets none, and the view's own
    // look stays.
    if (look.back.isValid()) option->backgroundBrush = look.back;
    if (look.fore.isValid()) option->palette.setColor(QPalette::Text, look.fore);
    if (look.alignment != 0) option->displayAlignment = Qt::Alignment(look.alignment);
    if (look.wrap) option->features |= QStyleOptionViewItem::WrapText;
    // Drawn unticked with its caption, which agrees with text answering "0" for such a cell. The
    // item that can hold a tick is made on the first press.
    if (look.type == CellType::Check) {
      option->features |= QStyleOptionViewItem::HasCheckIndicator;
      option->checkState = Qt::Unchecked;
      option->text = look.checkCaption;
      option->features |= QStyleOptionViewItem::HasDisplay;
    }
  }

 public:

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Items are looked up in the grid even when the frozen view is painting, as both show the same
    // model.
    const QTableWidgetItem* own = grid_->view_->item(index.row(), index.column());
    const SpreadGrid::CellTemplate& look = grid_->templateOf(index.column() + 1, index.row() + 1);
    const auto type = own ? static_cast<CellType>(index.data(kTypeRole).toInt()) : look.type;
    paintCell(painter, option, index, type, own ? index.data(kButtonTextRole).toString() : look.buttonText);
    const int sides = own ? index.data(kBorderRole).toInt() : look.border;
    if (sides != 0) {
      const QColor color = own ? index.data(kBorderColorRole).value<QColor>() : look.borderColor;
      // The painter is shared by the cells painted after this one, so the pen is put back. The
      // lines come after the content and lie on top of it.
      painter->save();
      painter->setPen(QPen(color.isValid() ? color : QColor(Qt::black), 1, Qt::SolidLine));
      // The lines stay inside the cell: one that covers x from 0 to 49 gets its right line at 48,
      // where the next cell does not paint over it.
      const QRect r = option.rect.adjusted(0, 0, -1, -1);
      if (sides & kBorderLeft) painter->drawLine(r.topLeft(), r.bottomLeft());
      if (sides & kBorderTop) painter->drawLine(r.topLeft(), r.topRight());
      if (sides & kBorderRight) painter->drawLine(r.topRight(), r.bottomRight());
      if (sides & kBorderBottom) painter->drawLine(r.bottomLeft(), r.bottomRight());
      painter->restore();
    }
  }

  void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, CellType type,
                 const QString& buttonText) const {
    // A button is drawn instead of the usual cell, so the cell's colours and selection do not show
    // on it. The view's style is used, which keeps it like the other buttons of the form.
    if (type == CellType::Button) {
      QStyleOptionButton button;
      button.rect = option.rect.adjusted(1, 1, -1, -1);
      button.text = buttonText;
      button.state = QStyle::State_Enabled | QStyle::State_Raised;
      view_->style()->drawControl(QStyle::CE_PushButton, &button, painter, view_);
      return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    if (isCombo(type)) {
      QStyleOption arrow;
      // The arrow is 9 wide and 8 high, begins 12 pixels before the right edge and is centred in
      // height: in a cell 20 high it starts 6 below the top. It is only a sign; a click anywhere
      // in the cell opens the list.
      arrow.rect = QRect(option.rect.right() - 12, option.rect.top() + (option.rect.height() - 8) / 2, 9, 8);
      arrow.palette = option.palette;
      arrow.state = QStyle::State_Enabled;
      view_->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, view_);
    }
  }

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    // A click on a check box: the cell needs its own item to hold the tick.
    if (event->type() == QEvent::MouseButtonPress && !grid_->view_->item(index.row(), index.column())) {
      grid_->cell(index.column() + 1, index.row() + 1);
    }
    if (static_cast<CellType>(index.data(kTypeRole).toInt()) == CellType::Button) {
      if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release must fall inside the cell. Other events on a button are turned down, so
        // nothing else acts on them.
        if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())) {
          emit grid_->buttonClicked(index.column() + 1, index.row() + 1);
          return true;
        }
      }
      return false;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  }

 private:
  SpreadGrid* grid_;
  GridView* view_;
};

SpreadGrid::SpreadGrid(QWidget* parent) : QWidget(parent), view_(new GridView(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  // Focus given to the grid as a whole goes to the table, which handles the keys.
  setFocusProxy(view_);
  view_->setItemDelegate(new GridDelegate(this, view_, view_));
  view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectItems);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  view_->setTabKeyNavigation(true);
  view_->setContextMenuPolicy(Qt::PreventContextMenu);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  // The headers' viewports are filtered so that GridView::eventFilter sees a header press before
  // the header selects lines with it.
  view_->horizontalHeader()->viewport()->installEventFilter(view_);
  view_->verticalHeader()->viewport()->installEventFilter(view_);
  connect(view_->model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            if (quiet_ > 0) return;
            // An empty list of roles means that anything may have changed and counts as a change.
            // Changes that touch only colours, locks and other settings are not reported.
            if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole) &&
                !roles.contains(Qt::CheckStateRole)) {
              return;
            }
            for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
              for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
                // The hold ends before the signal: the new text has replaced the refused one. In
                // the other order a refusal that the handler makes now would be wiped out at once.
                endHold(c + 1, r + 1);
                emit changed(c + 1, r + 1);
              }
            }
          });
  // The signal covers the whole application, so the slot sorts out which moves concern this grid.
  connect(qApp, &QApplication::focusChanged, this, &SpreadGrid::focusChanged);
  // A list cell's editor is made only when the cell is edited: Esc on its
  // dropped-down list closes the list only (application.h).
  WatchListEscape();
}

SpreadGrid::~SpreadGrid() = default;

QTableWidget* SpreadGrid::view() const { return view_; }

// ---- Size and layout ----

int SpreadGrid::maxRows() const { return view_->rowCount(); }

void SpreadGrid::setMaxRows(int rows) {
  GridQuiet quiet(this);
  const int old = view_->rowCount();
  rows = std::max(rows, 0);
  view_->setRowCount(rows);
  // The vector keeps one place for each row, as the other methods index it by row - 1. Added rows
  // start without a template and removed rows lose theirs.
  rowTemplates_.resize(static_cast<size_t>(rows));
  // A hold on a row that is gone could never be settled by a new text, so it ends here.
  if (refusedRow_ > rows) endHold(kAll, kAll);
  Q_UNUSED(old);
}

int SpreadGrid::maxCols() const { return view_->columnCount(); }

void SpreadGrid::setMaxCols(int cols) {
  GridQuiet quiet(this);
  const int old = view_->columnCount();
  cols = std::max(cols, 0);
  view_->setColumnCount(cols);
  columnTemplates_.resize(static_cast<size_t>(cols));
  Q_UNUSED(old);
  // The frozen view shares the model and would show new columns as well; placing it again hides
  // those beyond the frozen ones.
  if (frozen_) placeFrozenView();
}

void SpreadGrid::setColumnHeader(int col, const QString& caption) {
  if (col < 1 || col > maxCols()) return;
  auto* header = view_->horizontalHeaderItem(col - 1);
  if (!header) {
    header = new QTableWidgetItem;
    view_->setHorizontalHeaderItem(col - 1, header);
  }
  header->setText(caption);
}

QString SpreadGrid::columnHeader(int col) const {
  // A header without an item shows its number on the screen but gives an empty caption here.
  const auto* header = view_->horizontalHeaderItem(col - 1);
  return header ? header->text() : QString();
}

void SpreadGrid::setRowHeader(int row, const QString& caption) {
  if (row < 1 || row > maxRows()) return;
  auto* header = view_->verticalHeaderItem(row - 1);
  if (!header) {
    header = new QTableWidgetItem;
    view_->setVerticalHeaderItem(row - 1, header);
  }
  header->setText(caption);
}

QString SpreadGrid::rowHeader(int row) const {
  const auto* header = view_->verticalHeaderItem(row - 1);
  return header ? header->text() : QString();
}

int SpreadGrid::rowHeight(int row) const { return view_->rowHeight(row - 1); }

void SpreadGrid::setRowHeight(int row, int height) {
  // Here kAll means the rows that exist now; rows added later start with the header's default
  // height.
  if (row == kAll) {
    for (int r = 0; r < maxRows(); ++r) view_->setRowHeight(r, height);
  } else if (row >= 1 && row <= maxRows()) {
    view_->setRowHeight(row - 1, height);
  }
}

int SpreadGrid::colWidth(int col) const { return view_->columnWidth(col - 1); }

void SpreadGrid::setColWidth(int col, int width) {
  if (col == kAll) {
    for (int c = 0; c < maxCols(); ++c) view_->setColumnWidth(c, width);
  } else if (col >= 1 && col <= maxCols()) {
    view_->setColumnWidth(col - 1, width);
  }
}

// The table takes row before column and counts from 0, the reverse of this class's order, hence
// the swapped arguments.
void SpreadGrid::setSpan(int col, int row, int cols, int rows) { view_->setSpan(row - 1, col - 1, rows, cols); }

void SpreadGrid::clearSpans() { view_->clearSpans(); }

void SpreadGrid::setRedraw(bool on) { view_->setUpdatesEnabled(on); }

// ---- Cells ----

const SpreadGrid::CellTemplate& SpreadGrid::templateOf(int col, int row) const {
  // The column's template wins over the row's, and the grid's default comes last. The reference
  // points into the vectors, so it must not be kept across a change in the number of lines. Places
  // outside the grid get the default.
  if (col >= 1 && col <= static_cast<int>(columnTemplates_.size()) && columnTemplates_[col - 1]) {
    return *columnTemplates_[col - 1];
  }
  if (row >= 1 && row <= static_cast<int>(rowTemplates_.size()) && rowTemplates_[row - 1]) {
    return *rowTemplates_[row - 1];
  }
  return defaultTemplate_;
}

QTableWidgetItem* SpreadGrid::newItem(int col, int row) const {
  // The item belongs to nobody until the caller hands it to the table with setItem, which takes it
  // over.
  auto* item = new QTableWidgetItem;
  fillItem(item, templateOf(col, row));
  return item;
}

void SpreadGrid::fillItem(QTableWidgetItem* item, const CellTemplate& t) const {
  const CellTemplate* from = &t;
  item->setData(kTypeRole, static_cast<int>(from->type));
  // A setting that is absent is not written: an empty list, an empty mask or a length of 0 reads
  // back from an unset role just the same.
  if (!from->items.isEmpty()) item->setData(kItemsRole, from->items);
  if (from->maxDrop > 0) item->setData(kMaxDropRole, from->maxDrop);
  if (from->maxLength > 0) item->setData(kMaxLengthRole, from->maxLength);
  if (!from->mask.isEmpty()) item->setData(kMaskRole, from->mask);
  if (!from->buttonText.isEmpty()) item->setData(kButtonTextRole, from->buttonText);
  item->setData(kLockedRole, from->locked);
  if (from->fore.isValid()) item->setForeground(from->fore);
  if (from->back.isValid()) item->setBackground(from->back);
  if (from->alignment != 0) item->setTextAlignment(Qt::Alignment(from->alignment));
  if (from->intMax >= from->intMin) {
    item->setData(kIntMinRole, from->intMin);
    item->setData(kIntMaxRole, from->intMax);
  }
  if (from->numericOnly) item->setData(kNumericRole, true);
  if (from->wrap) item->setData(kWrapRole, true);
  if (from->border != 0) {
    item->setData(kBorderRole, from->border);
    item->setData(kBorderColorRole, from->borderColor);
  }
  if (from->type == CellType::Check) {
    item->setCheckState(Qt::Unchecked);
    item->setText(from->checkCaption);
  }
  // Comes last, since the flags are worked out from the type and the lock stored above.
  applyFlags(item);
}

QTableWidgetItem* SpreadGrid::cell(int col, int row) const {
  if (col < 1 || row < 1 || col > maxCols() || row > maxRows()) return nullptr;
  QTableWidgetItem* item = view_->item(row - 1, col - 1);
  if (!item) {
    // Putting an item into the table reports a data change, though the cell looks as before; the
    // guard keeps that from going out as changed.
    GridQuiet quiet(this);
    item = newItem(col, row);
    view_->setItem(row - 1, col - 1, item);
    const_cast<SpreadGrid*>(this)->hasItems_ = true;
  }
  return item;
}

void SpreadGrid::applyFlags(QTableWidgetItem* item) const {
  // The flags are built from nothing each time, so whoever changes the type or the lock of an item
  // must call this afterwards. A locked cell can still be selected and become the active cell.
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!item->data(kLockedRole).toBool()) {
    switch (typeOf(item)) {
      case CellType::Text:
      case CellType::ComboList:
      case CellType::ComboEdit: flags |= Qt::ItemIsEditable; break;
      case CellType::Check: flags |= Qt::ItemIsUserCheckable; break;
      case CellType::Integer: flags |= Qt::ItemIsEditable; break;
      case CellType::Button:
      case CellType::StaticText: break;
    }
  }
  item->setFlags(flags);
}

// A setting of one cell goes to its item; a setting of a column (row, the
// whole grid) goes to the template its cells without an item show and to
// the items that exist. Where a column and a row template meet, the cell
// gets its item first, so that it keeps what both have given it.
template <typename Apply, typename Remember>
void SpreadGrid::setProperty(int col, int row, Apply apply, Remember remember) {
  GridQuiet quiet(this);
  auto templateOf = [this](std::optional<CellTemplate>& slot) -> CellTemplate& {
    // A new template starts as a copy of the grid's default, so it keeps what was set for all
    // cells before. From then on it stands in front of the default, which is why a later setting
    // for the whole grid is written into each existing template too.
    if (!slot) slot = defaultTemplate_;
    return *slot;
  };
  if (col != kAll && row != kAll) {
    // A setting for one cell always gives it an item, and the cell no longer follows templates
    // changed through other paths than this method.
    if (QTableWidgetItem* item = cell(col, row)) apply(item);
    return;
  }
  if (row == kAll && col != kAll && col >= 1 && col <= maxCols()) {
    // Say row 3 has a red template and column 2 now gets its first one. Cell (2, 3) showed red,
    // but from now on templateOf would pick the column and lose it. The item made here copies the
    // red first, and the new setting is then applied on top.
    for (size_t r = 0; r < rowTemplates_.size(); ++r) {
      if (rowTemplates_[r]) cell(col, static_cast<int>(r) + 1);
    }
  } else if (col == kAll && row != kAll && row >= 1 && row <= maxRows()) {
    for (size_t c = 0; c < columnTemplates_.size(); ++c) {
      if (columnTemplates_[c]) cell(static_cast<int>(c) + 1, row);
    }
  }
  if (col == kAll && row == kAll) {
    remember(defaultTemplate_);
    for (auto& slot : columnTemplates_) {
      if (slot) remember(*slot);
    }
    for (auto& slot : rowTemplates_) {
      if (slot) remember(*slot);
    }
  } else if (row == kAll) {
    if (col < 1 || col > maxCols()) return;
    remember(templateOf(columnTemplates_[col - 1]));
  } else if (col == kAll) {
    if (row < 1 || row > maxRows()) return;
    remember(templateOf(rowTemplates_[row - 1]));
  }
  // A grid being set up has no items yet: nothing to walk.
  if (hasItems_) {
    // With kAll in one direction the span covers that whole direction: column 2 of a grid with 10
    // rows gives columns 2 to 2 and rows 1 to 10. Only existing items are touched, so cells
    // without one stay light.
    const auto [c1, r1, c2, r2] = span(col, row, col, row);
    for (int r = r1; r <= r2; ++r) {
      for (int c = c1; c <= c2; ++c) {
        if (QTableWidgetItem* item = view_->item(r - 1, c - 1)) apply(item);
      }
    }
  }
  // A changed template is unknown to the model and sends no signal, so the repaint is asked for
  // here.
  view_->viewport()->update();
}

QString SpreadGrid::text(int col, int row) const {
  if (col < 1 || row < 1 || col > maxCols() || row > maxRows()) return {};
  const QTableWidgetItem* item = view_->item(row - 1, col - 1);
  // Reading makes no item. A bare check cell counts as unticked, and its caption is never given as
  // its text.
  if (!item) return templateOf(col, row).type == CellType::Check ? QStringLiteral("0") : QString();
  switch (typeOf(item)) {
    case CellType::Check: return item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    case CellType::Button: return {};
    default: return item->text();
  }
}

void SpreadGrid::setText(int col, int row, const QString& text) {
  GridQuiet quiet(this);
  // A text set by code takes the place of the one that was refused, so the user is free to leave
  // the cell again. The write itself is silent; callers that want it known, such as pasteText,
  // send changed themselves.
  endHold(col, row);
  QTableWidgetItem* item = cell(col, row);
  if (!item) return;
  switch (typeOf(item)) {
    case CellType::Check:
      // Any text but an empty one and "0" sets the tick, so "1" and "yes" both do. The caption
      // stays, as it is the item's text.
      item->setCheckState(!text.isEmpty() && text != QStringLiteral("0") ? Qt::Checked : Qt::Unchecked);
      break;
    case CellType::Button: break;
    default: item->setText(text);
  }
}

void SpreadGrid::setCellType(int col, int row, CellType type) {
  setProperty(
      col, row,
      [this, type](QTableWidgetItem* item) {
        const CellType old = typeOf(item);
        item->setData(kTypeRole, static_cast<int>(type));
        // Turning into a check cell replaces the text by the caption and starts unticked, while a
        // cell that was one already keeps its tick. On the way back the check state is removed
        // entirely, as even an unticked state would still draw a box.
        if (type == CellType::Check && old != CellType::Check) {
          item->setText(templateOf(item->column() + 1, item->row() + 1).checkCaption);
          item->setCheckState(Qt::Unchecked);
        } else if (type != CellType::Check && old == CellType::Check) {
          item->setData(Qt::CheckStateRole, QVariant());
        }
        applyFlags(item);
      },
      [type](CellTemplate& t) { t.type = type; });
}

CellType SpreadGrid::cellType(int col, int row) const {
  if (col < 1 || row < 1 || col > maxCols() || row > maxRows()) return CellType::Text;
  const QTableWidgetItem* item = view_->item(row - 1, col - 1);
  return item ? typeOf(item) : templateOf(col, row).type;
}

void SpreadGrid::setComboItems(int col, int row, const QStringList& items) {
  // The list is captured by reference, which holds because setProperty runs both functions before
  // it returns. The cell's text stays as it is, even when the new list does not contain it.
  setProperty(
      col, row, [&items](QTableWidgetItem* item) { item->setData(kItemsRole, items); },
      [&items](CellTemplate& t) { t.items = items; });
}

// The item of a cell when it has one of its own; reading a cell never makes one.
const QTableWidgetItem* SpreadGrid::existing(int col, int row) const {
  if (col < 1 || row < 1 || col > maxCols() || row > maxRows()) return nullptr;
  return view_->item(row - 1, col - 1);
}

bool SpreadGrid::inGrid(int col, int row) const { return col >= 1 && row >= 1 && col <= maxCols() && row <= maxRows(); }

QStringList SpreadGrid::comboItems(int col, int row) const {
  if (const QTableWidgetItem* item = existing(col, row)) return item->data(kItemsRole).toStringList();
  return inGrid(col, row) ? templateOf(col, row).items : QStringList();
}

int SpreadGrid::comboCount(int col, int row) const { return static_cast<int>(comboItems(col, row).size()); }

int SpreadGrid::comboIndex(int col, int row) const {
  // The position is found by comparing texts: -1 when the text is not in the list or the cell is
  // outside the grid, and the first match when an item occurs twice.
  return inGrid(col, row) ? static_cast<int>(comboItems(col, row).indexOf(text(col, row))) : -1;
}

void SpreadGrid::setComboIndex(int col, int row, int index) {
  const QStringList items = comboItems(col, row);
  // With the items A and B, index 1 sets "B", while 2 or -1 clears the cell.
  setText(col, row, index >= 0 && index < items.size() ? items.at(index) : QString());
}

void SpreadGrid::setComboMaxDrop(int col, int row, int count) {
  setProperty(
      col, row, [count](QTableWidgetItem* item) { item->setData(kMaxDropRole, count); },
      [count](CellTemplate& t) { t.maxDrop = count; });
}

bool SpreadGrid::checked(int col, int row) const {
  const QTableWidgetItem* item = existing(col, row);
  // A cell without an item has never been ticked, so the answer is no.
  return item && typeOf(item) == CellType::Check && item->checkState() == Qt::Checked;
}

void SpreadGrid::setChecked(int col, int row, bool on) {
  GridQuiet quiet(this);
  if (QTableWidgetItem* item = cell(col, row); item && typeOf(item) == CellType::Check) {
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

void SpreadGrid::setButtonText(int col, int row, const QString& caption) {
  setProperty(
      col, row, [&caption](QTableWidgetItem* item) { item->setData(kButtonTextRole, caption); },
      [&caption](CellTemplate& t) { t.buttonText = caption; });
}

void SpreadGrid::setMaxLength(int col, int row, int length) {
  setProperty(
      col, row, [length](QTableWidgetItem* item) { item->setData(kMaxLengthRole, length); },
      [length](CellTemplate& t) { t.maxLength = length; });
}

void SpreadGrid::setEditMask(int col, int row, const QString& mask) {
  setProperty(
      col, row, [&mask](QTableWidgetItem* item) { item->setData(kMaskRole, mask); },
      [&mask](CellTemplate& t) { t.mask = mask; });
}

void SpreadGrid::setLocked(int col, int row, bool locked) {
  setProperty(
      col, row,
      [this, locked](QTableWidgetItem* item) {
        item->setData(kLockedRole, locked);
        applyFlags(item);
      },
      [locked](CellTemplate& t) { t.locked = locked; });
}

bool SpreadGrid::locked(int col, int row) const {
  if (col < 1 || row < 1 || col > maxCols() || row > maxRows()) return false;
  const QTableWidgetItem* item = view_->item(row - 1, col - 1);
  return item ? item->data(kLockedRole).toBool() : templateOf(col, row).locked;
}

void SpreadGrid::setForeColor(int col, int row, const QColor& color) {
  setProperty(
      col, row, [&color](QTableWidgetItem* item) { item->setForeground(color); },
      [&color](CellTemplate& t) { t.fore = color; });
}

QColor SpreadGrid::foreColor(int col, int row) const {
  if (const QTableWidgetItem* item = existing(col, row)) return item->foreground().color();
  if (!inGrid(col, row)) return {};
  const QColor fore = templateOf(col, row).fore;
  // An item without a colour gives the colour of an empty brush; the same is returned here, so
  // that making an item does not change the answer.
  return fore.isValid() ? fore : QBrush().color();
}

void SpreadGrid::setBackColor(int col, int row, const QColor& color) {
  setProperty(
      col, row, [&color](QTableWidgetItem* item) { item->setBackground(color); },
      [&color](CellTemplate& t) { t.back = color; });
}

QColor SpreadGrid::backColor(int col, int row) const {
  if (const QTableWidgetItem* item = existing(col, row)) return item->background().color();
  if (!inGrid(col, row)) return {};
  const QColor back = templateOf(col, row).back;
  return back.isValid() ? back : QBrush().color();
}

void SpreadGrid::setBlockLocked(int col, int row, int col2, int row2, bool locked) {
  const auto [c1, r1, c2, r2] = span(col, row, col2, row2);
  for (int r = r1; r <= r2; ++r) {
    // Goes cell by cell and so gives each cell of the block an item, even with kAll. For whole
    // rows or columns setLocked with kAll is lighter, as it works on the template.
    for (int c = c1; c <= c2; ++c) setLocked(c, r, locked);
  }
}

void SpreadGrid::setBlockColors(int col, int row, int col2, int row2, const QColor& fore, const QColor& back) {
  const auto [c1, r1, c2, r2] = span(col, row, col2, row2);
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      setForeColor(c, r, fore);
      setBackColor(c, r, back);
    }
  }
}

QColor SpreadGrid::buttonFaceColor() { return QApplication::palette().color(QPalette::Button); }

// ---- Blocks ----

void SpreadGrid::clearText(int col, int row, int col2, int row2) {
  const auto [c1, r1, c2, r2] = span(col, row, col2, row2);
  for (int r = r1; r <= r2; ++r) {
    // Clears locked cells and ticks as well; clearInput is the one that keeps to cells open to the
    // user.
    for (int c = c1; c <= c2; ++c) setText(c, r, QString());
  }
}

void SpreadGrid::selectBlock(int col, int row, int col2, int row2) {
  const auto [c1, r1, c2, r2] = span(col, row, col2, row2);
  // The span has cut the block to the grid already, so this turns down what is left empty, such as
  // a block that starts past the last column. Only the selection changes; the active cell stays.
  if (c1 < 1 || r1 < 1 || c2 > maxCols() || r2 > maxRows() || c1 > c2 || r1 > r2) return;
  const QItemSelection selection(view_->model()->index(r1 - 1, c1 - 1), view_->model()->index(r2 - 1, c2 - 1));
  view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void SpreadGrid::deselect() { view_->selectionModel()->clearSelection(); }

SpreadGrid::Block SpreadGrid::selectedBlock() const {
  const QItemSelection selection = view_->selectionModel()->selection();
  Block block;
  // Without a selection the active cell stands for the block, and without an active cell the block
  // is 0 throughout.
  if (selection.isEmpty()) {
    block.col = block.col2 = activeCol();
    block.row = block.row2 = activeRow();
    return block;
  }
  // The edges start at the opposite ends, so that the first range sets them all. Several ranges
  // give the smallest rectangle around them.
  int left = maxCols(), right = -1, top = maxRows(), bottom = -1;
  for (const QItemSelectionRange& range : selection) {
    left = std::min(left, range.left());
    right = std::max(right, range.right());
    top = std::min(top, range.top());
    bottom = std::max(bottom, range.bottom());
  }
  block.col = left + 1;
  block.col2 = right + 1;
  block.row = top + 1;
  block.row2 = bottom + 1;
  // With 5 columns, a selection from index 0 to 4 in rows 2 and 3 gives kAll for both columns and
  // 2 and 3 for the rows. Callers that need real numbers use selectedCells or span.
  if (left == 0 && right == maxCols() - 1) block.col = block.col2 = kAll;  // whole rows
  if (top == 0 && bottom == maxRows() - 1) block.row = block.row2 = kAll;  // whole columns
  return block;
}

SpreadGrid::Block SpreadGrid::selectedCells() const {
  Block block = selectedBlock();
  if (block.row == kAll) {
    block.row = 1;
    block.row2 = maxRows();
  }
  if (block.col == kAll) {
    block.col = 1;
    block.col2 = maxCols();
  }
  return block;
}

SpreadGrid::Block SpreadGrid::clearOnDeleteKey(int* keyCode) {
  // Meant for a keyDown handler that wants to know what was cleared. An empty block is returned
  // when the key is another one or an editor is open, where Delete works on the typed text.
  if (isEditing() || *keyCode != KeyCode::kDelete) return {};
  const Block block = selectedCells();
  if (block.row < 1 || block.col < 1) return {};
  // The key is then set to kNone, so that keyPressEvent stops and does not clear the block a
  // second time.
  clearInput(block.col, block.row, block.col2, block.row2);
  *keyCode = KeyCode::kNone;
  return block;
}

QString SpreadGrid::blockText(int col, int row, int col2, int row2) const {
  const auto [c1, r1, c2, r2] = span(col, row, col2, row2);
  QString text;
  for (int r = r1; r <= r2; ++r) {
    QStringList cells;
    for (int c = c1; c <= c2; ++c) cells << this->text(c, r);
    // Each row ends with CR LF, the last one too, and splitCells drops that last one again. A
    // block of a, b over c, d thus pastes back as the same two rows.
    text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
  }
  return text;
}

void SpreadGrid::copyBlock() const {
  const Block block = selectedBlock();
  // With neither a selection nor an active cell the clipboard keeps its content.
  if (block.row == 0 && block.row2 == 0) return;
  QApplication::clipboard()->setText(blockText(block.col, block.row, block.col2, block.row2));
}

int SpreadGrid::pasteBlock() {
  // Only the top left corner matters, as the text decides the size; the two zeros are not used.
  // The span turns kAll into 1, so with whole row 3 selected the paste starts in column 1 of row
  // 3.
  const Block block = span(selectedBlock().col, selectedBlock().row, 0, 0);
  if (block.col < 1 || block.row < 1) return 0;
  return pasteText(block.col, block.row, QApplication::clipboard()->text());
}

// A paste by code is the user's paste done for them: every cell it writes is
// reported changed, so that the forms re-check exactly the rows it moved.
int SpreadGrid::pasteText(int col, int row, const QString& text) {
  std::vector<std::pair<int, int>> pasted;
  const int lines = pasteCells(col, row, text, &pasted);
  // The signals go out after all cells are written, so that a handler checking a row finds it
  // complete. The result counts the lines of the text, including those that fell outside the grid.
  for (const auto& [c, r] : pasted) emit changed(c, r);
  return lines;
}

int SpreadGrid::pasteCells(int col, int row, const QString& text, std::vector<std::pair<int, int>>* pastedCells) {
  const std::vector<QStringList> lines = splitCells(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    for (qsizetype j = 0; j < lines[i].size(); ++j) {
      const int c = col + static_cast<int>(j), r = row + static_cast<int>(i);
      // A cell that takes no input uses up its piece of the text. Pasting 1, 2 and 3 from column 4
      // with column 5 locked puts 1 in column 4 and 3 in column 6, and the 2 is dropped.
      if (c > maxCols() || r > maxRows() || !takesInput(c, r)) continue;
      setText(c, r, lines[i].at(j));
      pastedCells->emplace_back(c, r);
    }
  }
  return static_cast<int>(lines.size());
}

SpreadGrid::Block SpreadGrid::span(int col, int row, int col2, int row2) const {
  Block block;
  // Only the first of each pair is compared with kAll, and the second is then ignored. Other
  // values are cut to the grid. The ends are not swapped: a block whose end lies before its start
  // makes the callers' loops run zero times.
  block.col = col == kAll ? 1 : std::max(col, 1);
  block.col2 = col == kAll ? maxCols() : std::min(col2, maxCols());
  block.row = row == kAll ? 1 : std::max(row, 1);
  block.row2 = row == kAll ? maxRows() : std::min(row2, maxRows());
  return block;
}

void SpreadGrid::deleteRows(int row, int count) { moveLines(true, row, count, false); }
void SpreadGrid::insertRows(int row, int count) { moveLines(true, row, count, true); }

void SpreadGrid::addRowBesideActive(bool before) {
  const int active = activeRow();
  // With row 3 active the new row comes at 3 or at 4. With no active row it comes first, or after
  // the last row that holds data: data down to row 5 gives 6.
  const int at = before ? (active > 0 ? active : 1) : (active > 0 ? active : dataRowCount()) + 1;
  // The grid grows first, because insertRows drops a row at the end; this way the row that falls
  // off is the empty one just added.
  setMaxRows(maxRows() + 1);
  insertRows(at, 1);
}
void SpreadGrid::deleteCols(int col, int count) { moveLines(false, col, count, false); }
void SpreadGrid::insertCols(int col, int count) { moveLines(false, col, count, true); }

// Takes lines out and puts the same number in. In a grid of 10 rows, inserting 2 at row 4 removes
// indexes 9 and 8 and inserts twice at 3, so the old row 4 becomes row 6. Deleting 2 at row 4
// removes index 3 twice and adds empty rows at 8 and 9.
void SpreadGrid::moveLines(bool rows, int at, int count, bool insert) {
  GridQuiet quiet(this);
  // The lines change their numbers, so a remembered cell would point at another text.
  endHold(kAll, kAll);
  const int total = rows ? maxRows() : maxCols();
  if (at < 1 || at > total || count <= 0) return;
  count = std::min(count, total - at + 1);
  auto& templates = rows ? rowTemplates_ : columnTemplates_;
  auto removeAt = [&](int index) {
    rows ? view_->removeRow(index) : view_->removeColumn(index);
    // The templates move in step with the lines, since they are found by position only. A new line
    // comes without a template.
    templates.erase(templates.begin() + index);
  };
  auto insertAt = [&](int index) {
    rows ? view_->insertRow(index) : view_->insertColumn(index);
    templates.insert(templates.begin() + index, std::nullopt);
  };
  // The grid keeps its size: an insert drops as many lines at the end, a
  // delete brings as many empty ones there.
  for (int i = 0; i < count; ++i) removeAt(insert ? total - 1 - i : at - 1);
  for (int i = 0; i < count; ++i) insertAt(insert ? at - 1 : total - count + i);
}

// ---- Active cell and state ----

void SpreadGrid::setActiveCell(int col, int row) {
  if (col < 1 || row < 1 || col > maxCols() || row > maxRows()) return;
  // The leave check is not run: a move by code cannot be refused, and callers that want to ask do
  // so first, as eventFilter does.
  view_->setCurrentCell(row - 1, col - 1);
}

int SpreadGrid::activeCol() const { return view_->currentIndex().isValid() ? view_->currentColumn() + 1 : 0; }

int SpreadGrid::activeRow() const { return view_->currentIndex().isValid() ? view_->currentRow() + 1 : 0; }

bool SpreadGrid::hasHeldText(int col, int row) const {
  const QTableWidgetItem* item = view_->item(row - 1, col - 1);
  if (!item) return false;
  // The text of a check cell is its caption, so only a tick counts as content.
  if (typeOf(item) == CellType::Check) return item->checkState() == Qt::Checked;
  return !item->text().isEmpty();
}

int SpreadGrid::dataRowCount() const {
  // Searched from the bottom, this gives the number of the last row with content and not how many
  // rows are filled: data in rows 1 and 7 gives 7.
  for (int r = maxRows(); r >= 1; --r) {
    for (int c = 1; c <= maxCols(); ++c) {
      if (hasHeldText(c, r)) return r;
    }
  }
  return 0;
}

int SpreadGrid::dataColCount() const {
  for (int c = maxCols(); c >= 1; --c) {
    for (int r = 1; r <= maxRows(); ++r) {
      if (hasHeldText(c, r)) return c;
    }
  }
  return 0;
}

bool SpreadGrid::isEditing() const { return view_->editing(); }

// ---- The user's actions ----

bool SpreadGrid::askLeave(int newCol, int newRow, bool toCancel) {
  // A handler of leaveCell or changed may move the active cell itself. Its move is let through
  // here instead of asking again from within the question.
  if (asking_) return true;
  const int col = activeCol(), row = activeRow();
  if (col < 1 || row < 1) return true;
  // The open editor is committed first, so that a refusal by a changed handler is known before the
  // decision below.
  view_->commitOpenEditor();
  // A refusal of the move under way (its message is on the screen, or was
  // just now) holds without a second message; a later move is a new try.
  const bool held = !toCancel && refusedCol_ > 0 && (refusalFresh_ || refusedAgain());
  bool cancel = false;
  asking_ = true;
  // Sent even when the cell is held, so a handler sees each attempt; it can refuse, but it cannot
  // lift the hold.
  emit leaveCell(col, row, newCol, newRow, &cancel);
  asking_ = false;
  return !cancel && !held;
}

void SpreadGrid::refuseText(int col, int row) {
  refusedCol_ = col;
  refusedRow_ = row;
  refusalFresh_ = true;
  ++refusals_;
  // The refusal stays fresh until the event loop runs again. A commit and the leave that caused it
  // fall in one event and so share one refusal, while a later try is checked anew.
  QTimer::singleShot(0, this, [this] { refusalFresh_ = false; });
}

bool SpreadGrid::refusedAgain() {
  const int col = refusedCol_, row = refusedRow_, before = refusals_;
  // The hold is dropped before the handler is asked. If the text is still refused, the handler
  // calls refuseText, which sets the hold again and takes the count from 4 to 5, for instance; an
  // unchanged count means that the text is now accepted.
  refusedCol_ = refusedRow_ = 0;
  asking_ = true;
  emit changed(col, row);
  asking_ = false;
  return refusals_ != before;
}

void SpreadGrid::endHold(int col, int row) {
  // Here kAll matches any column or row, so passing it twice ends whatever hold there is.
  if ((col == refusedCol_ || col == kAll) && (row == refusedRow_ || row == kAll)) refusedCol_ = refusedRow_ = 0;
}

void SpreadGrid::focusChanged(QWidget* old, QWidget* now) {
  Q_UNUSED(old);
  if (!now || now->window() != window()) return;  // another window: the form keeps its focus
  // A cell editor is a child of the table, so going from the table into an editor and back is no
  // change of focus for the grid.
  const bool inside = now == view_ || view_->isAncestorOf(now);
  if (inside == hasFocus_) return;
  if (inside) {
    // Set before the signal, so that a handler that moves the focus finds the state up to date.
    hasFocus_ = true;
    emit gotFocus();
    return;
  }
  const bool toCancel = IsCancelButton(now);
  // On a refusal hasFocus_ stays true. The setFocus below brings this slot round again, which then
  // finds nothing changed and does not send gotFocus a second time. The press is eaten only while
  // the left button is down; a move by the Tab key has no click to stop.
  if (!askLeave(kAll, kAll, toCancel)) {
    // The click that would have moved the focus does not act either: OK
    // would store what the refused cell does not show.
    if (!toCancel && (QApplication::mouseButtons() & Qt::LeftButton)) new PressRefusal(now);
    view_->setFocus(Qt::OtherFocusReason);
    return;
  }
  hasFocus_ = false;
  emit lostFocus();
}


void SpreadGrid::clearInput(int col, int row, int col2, int row2) {
  const auto [c1, r1, c2, r2] = span(col, row, col2, row2);
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      // The test is made for each cell, so a block may mix open and locked cells. Check cells
      // count as input and lose their tick.
      if (takesInput(c, r)) setText(c, r, QString());
    }
  }
}

bool SpreadGrid::takesInput(int col, int row) const {
  const QTableWidgetItem* item = view_->item(row - 1, col - 1);
  // The item decides when there is one, as its type and lock may differ from the template's.
  const CellTemplate& look = templateOf(col, row);
  const CellType type = item ? typeOf(item) : look.type;
  const bool isLocked = item ? item->data(kLockedRole).toBool() : look.locked;
  return !isLocked && type != CellType::StaticText && type != CellType::Button;
}

// ---- Later forms' settings ----

void SpreadGrid::setColWidthChars(int col, double chars) { setColWidth(col, qRound(chars * charWidth()) + 6); }

// A line already includes its 6 pixels of room, so 1.5 lines of 20 give 30.
void SpreadGrid::setRowHeightLines(int row, double lines) { setRowHeight(row, qRound(lines * lineHeight())); }

void SpreadGrid::setRowHeaderWidthChars(double chars) {
  QHeaderView* header = view_->verticalHeader();
  if (chars <= 0) {
    header->hide();
  } else {
    header->setFixedWidth(qRound(chars * charWidth()) + 6);
    header->show();
  }
  // The frozen columns begin where the row header ends, so they move with its width.
  placeFrozenView();
}

int SpreadGrid::rowHeaderWidth() const {
  const QHeaderView* header = view_->verticalHeader();
  return header->isHidden() ? 0 : header->width();
}

int SpreadGrid::widthForAllColumns() const {
  const QHeaderView* header = view_->verticalHeader();
  // The size hint is used and not the present width, which is not settled before the grid is first
  // laid out. The minimum width brings in a width fixed by setRowHeaderWidthChars. Room for the
  // vertical scroll bar is counted even when it does not show.
  int width = (header->isHidden() ? 0 : std::max(header->sizeHint().width(), header->minimumWidth())) +
              2 * view_->frameWidth() + view_->verticalScrollBar()->sizeHint().width();
  for (int c = 1; c <= maxCols(); ++c)
    if (!colHidden(c)) width += colWidth(c);
  return width;
}

void SpreadGrid::pressKey(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = view_;
  // While a cell is edited the key goes to the widget with the focus inside the table, as a typed
  // key would. The events are delivered at once, so their effect is complete when this method
  // returns.
  if (QWidget* focus = QApplication::focusWidget(); isEditing() && focus && view_->isAncestorOf(focus)) target = focus;
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(target, &release);
}

int SpreadGrid::charWidth() const { return view_->fontMetrics().horizontalAdvance(QLatin1Char('0')); }

int SpreadGrid::lineHeight() const { return view_->fontMetrics().height() + 6; }

void SpreadGrid::setRowHidden(int row, bool hidden) {
  if (row < 1 || row > maxRows()) return;
  view_->setRowHidden(row - 1, hidden);
  // The two views share cells and selection but not hidden rows; without this the frozen part
  // would no longer line up with the rest.
  if (frozen_) frozen_->setRowHidden(row - 1, hidden);
}

bool SpreadGrid::rowHidden(int row) const { return view_->isRowHidden(row - 1); }

void SpreadGrid::setColHidden(int col, bool hidden) {
  if (col < 1 || col > maxCols()) return;
  view_->setColumnHidden(col - 1, hidden);
  if (frozen_) placeFrozenView();
}

bool SpreadGrid::colHidden(int col) const { return view_->isColumnHidden(col - 1); }

// The frozen columns are a second view of the same cells laid over the
// left edge of the grid; it scrolls with the grid's rows only.
void SpreadGrid::setFrozenCols(int count) {
  // Cut to the columns there are now, so the number of columns has to be set first: asking for 2
  // in a grid without columns freezes none.
  frozenCount_ = std::clamp(count, 0, maxCols());
  if (frozenCount_ == 0) {
    delete frozen_;
    frozen_ = nullptr;
    return;
  }
  if (!frozen_) {
    frozen_ = new QTableView(view_);
    frozen_->setObjectName(QStringLiteral("frozenColumns"));
    frozen_->setModel(view_->model());
    // With a shared selection the active cell and the selected block are the same in both views.
    frozen_->setSelectionModel(view_->selectionModel());
    frozen_->setItemDelegate(new GridDelegate(this, view_, frozen_));
    // The focus and the keys stay with the grid. Together with the missing edit triggers this
    // leaves GridView::edit as the one that starts editors here.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollMode(view_->verticalScrollMode());
    frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    frozen_->viewport()->installEventFilter(this);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFrozenView(); });
    // The frozen view is the receiver, so this connection ends when it is deleted and the pointer
    // is not used afterwards.
    connect(view_->verticalHeader(), &QHeaderView::sectionResized, frozen_,
            [this](int section, int, int size) { frozen_->setRowHeight(section, size); });
    // Rows follow the grid's: its default height, and the rows it has set apart.
    frozen_->verticalHeader()->setDefaultSectionSize(view_->verticalHeader()->defaultSectionSize());
    for (int r = 0; r < maxRows(); ++r) {
      if (view_->isRowHidden(r)) frozen_->setRowHidden(r, true);
      if (view_->rowHeight(r) != frozen_->rowHeight(r)) frozen_->setRowHeight(r, view_->rowHeight(r));
    }
    frozen_->show();
  }
  placeFrozenView();
}

int SpreadGrid::frozenCols() const { return frozenCount_; }

// A press on a frozen cell makes it the active cell of the grid itself, as a
// press there would: the leave check runs, and the grid keeps the focus and
// the editing.
bool SpreadGrid::eventFilter(QObject* watched, QEvent* event) {
  if (frozen_ && watched == frozen_->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = frozen_->indexAt(mouse->position().toPoint());
    // Noted before the focus moves, as a gotFocus handler may choose another active cell.
    const bool wasCurrent = view_->currentIndex() == index;
    view_->setFocus(Qt::MouseFocusReason);
    // Another button only brings the focus. A press on the cell that is active already leaves
    // nothing, so it is not asked.
    if (index.isValid() && mouse->button() == Qt::LeftButton &&
        (wasCurrent || askLeave(index.column() + 1, index.row() + 1))) {
      setActiveCell(index.column() + 1, index.row() + 1);
      // A click on the active cell edits it, as on the other columns.
      if (wasCurrent && (view_->editTriggers() & QAbstractItemView::SelectedClicked)) view_->edit(index);
      view_->OpenListOf(index);
    }
    // The press is eaten in each case: the frozen view would otherwise set the shared current cell
    // itself, past the leave check.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void SpreadGrid::placeFrozenView() {
  if (!frozen_) return;
  int width = 0;
  // All columns are gone through, not just the frozen ones, because the second view would show the
  // rest too. Hidden columns add nothing: with 2 frozen columns of 60 and 80, the second one
  // hidden, the width is 60.
  for (int c = 0; c < maxCols(); ++c) {
    const bool shown = c < frozenCount_ && !view_->isColumnHidden(c);
    frozen_->setColumnHidden(c, !shown);
    if (shown) {
      frozen_->setColumnWidth(c, view_->columnWidth(c));
      width += view_->columnWidth(c);
    }
  }
  // The place is counted from the table's outer corner, so it passes the frame and the row header.
  // The height takes in the column header, which the frozen view draws for its own columns.
  frozen_->setGeometry(view_->verticalHeader()->width() + view_->frameWidth(), view_->frameWidth(), width,
                       view_->viewport()->height() + view_->horizontalHeader()->height());
}

void SpreadGrid::setOperationMode(int mode) {
  // Any mode other than the row mode counts as the normal one.
  mode_ = mode == kModeRow ? kModeRow : kModeNormal;
  view_->setSelectionBehavior(mode_ == kModeRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  view_->setEditTriggers(mode_ == kModeRow ? QAbstractItemView::NoEditTriggers
                                           : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                 QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  // The active cell's row is selected at once, as the new behaviour would only show with the next
  // move.
  if (mode_ == kModeRow && activeRow() > 0) view_->selectRow(activeRow() - 1);
}

int SpreadGrid::operationMode() const { return mode_; }

void SpreadGrid::setGridFont(const QFont& font) {
  view_->setFont(font);
  // The row height is worked out from the new font, so the font is set first. Column widths given
  // in characters are not worked out again and have to be set after the font.
  view_->verticalHeader()->setDefaultSectionSize(lineHeight());
  if (frozen_) {
    frozen_->setFont(font);
    frozen_->verticalHeader()->setDefaultSectionSize(lineHeight());
  }
}

void SpreadGrid::setHighlight(Highlight when) {
  QPalette palette = view_->palette();
  // The application's palette for this widget still has the standard colours, whatever was set on
  // the view before.
  const QPalette standard = QApplication::palette(view_);
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    const QColor active = palette.color(QPalette::Active, role);
    switch (when) {
      case Highlight::Never:
        // The selected cells look like the others.
        palette.setColor(QPalette::Active, role, role == QPalette::Highlight ? QColor(Qt::transparent)
                                                                            : palette.color(QPalette::Text));
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
        break;
      // The selection keeps its present colours when the focus goes, including those given by
      // setSelectionColors.
      case Highlight::Always: palette.setColor(QPalette::Inactive, role, active); break;
      case Highlight::WhenFocused:
        palette.setColor(QPalette::Active, role, standard.color(QPalette::Active, role));
        palette.setColor(QPalette::Inactive, role, standard.color(QPalette::Inactive, role));
        break;
    }
  }
  view_->setPalette(palette);
  if (frozen_) frozen_->setPalette(palette);
}

void SpreadGrid::setSelectionColors(const QColor& back, const QColor& fore) {
  QPalette palette = view_->palette();
  // Both groups get the colours, so the selection looks alike with and without the focus. A later
  // setHighlight with WhenFocused or Never replaces them.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Highlight, back);
    palette.setColor(group, QPalette::HighlightedText, fore);
  }
  view_->setPalette(palette);
  if (frozen_) frozen_->setPalette(palette);
}

void SpreadGrid::setTextTipPolicy(bool focusedOnly, int width) {
  tipsFocusedOnly_ = focusedOnly;
  // A width of 0, or a negative one, leaves the tip at its natural width.
  tipWidth_ = std::max(width, 0);
}

void SpreadGrid::setIntRange(int col, int row, int minimum, int maximum) {
  // The range is enforced in the editor only: texts that are in the cells already and those
  // written by setText are not checked.
  setProperty(
      col, row,
      [minimum, maximum](QTableWidgetItem* item) {
        item->setData(kIntMinRole, minimum);
        item->setData(kIntMaxRole, maximum);
      },
      [minimum, maximum](CellTemplate& t) {
        t.intMin = minimum;
        t.intMax = maximum;
      });
}

void SpreadGrid::setNumericOnly(int col, int row, bool on) {
  // Acts on cells of type Text; an Integer cell has its own validator and does not look at this.
  setProperty(
      col, row, [on](QTableWidgetItem* item) { item->setData(kNumericRole, on); },
      [on](CellTemplate& t) { t.numericOnly = on; });
}

void SpreadGrid::setWordWrap(int col, int row, bool on) {
  view_->setWordWrap(true);
  setProperty(
      col, row, [on](QTableWidgetItem* item) { item->setData(kWrapRole, on); },
      [on](CellTemplate& t) { t.wrap = on; });
}

void SpreadGrid::fitRowHeight(int row) {
  if (row < 1 || row > maxRows()) return;
  int height = lineHeight();
  const QFontMetrics metrics = view_->fontMetrics();
  for (int c = 1; c <= maxCols(); ++c) {
    const QTableWidgetItem* item = view_->item(row - 1, c - 1);
    // Cells in hidden columns do not count, and neither do cells without an item or text, so a row
    // without text gets the height of one line.
    if (!item || item->text().isEmpty() || view_->isColumnHidden(c - 1)) continue;
    const int width = std::max(view_->columnWidth(c - 1) - 6, 1);
    const int flags = item->data(kWrapRole).toBool() ? Qt::TextWordWrap : Qt::TextSingleLine;
    // The 100000 leaves the height open, so that only the width breaks the lines. A text 45 high
    // makes the row 51 unless another cell needs more.
    height = std::max(height, metrics.boundingRect(QRect(0, 0, width, 100000), flags, item->text()).height() + 6);
  }
  view_->setRowHeight(row - 1, height);
}

void SpreadGrid::setAlignment(int col, int row, Qt::Alignment alignment) {
  // The template keeps the alignment as a number, where 0 stands for none set.
  const int value = static_cast<int>(alignment);
  setProperty(
      col, row, [alignment](QTableWidgetItem* item) { item->setTextAlignment(alignment); },
      [value](CellTemplate& t) { t.alignment = value; });
}

Qt::Alignment SpreadGrid::alignment(int col, int row) const {
  if (col < 1 || row < 1 || col > maxCols() || row > maxRows()) return {};
  const QTableWidgetItem* item = view_->item(row - 1, col - 1);
  return Qt::Alignment(item ? item->data(Qt::TextAlignmentRole).toInt() : templateOf(col, row).alignment);
}

void SpreadGrid::setBorder(int col, int row, int col2, int row2, int sides, const QColor& color) {
  auto apply = [sides, &color](QTableWidgetItem* item) {
    // The sides replace the earlier ones and are not added to them, so a second call with only the
    // left side removes a top line drawn before.
    item->setData(kBorderRole, sides);
    item->setData(kBorderColorRole, color);
  };
  auto remember = [sides, &color](CellTemplate& t) {
    t.border = sides;
    t.borderColor = color;
  };
  // With kAll the setting goes to a template in one step, and the second column and row are not
  // looked at.
  if (col == kAll || row == kAll) {
    setProperty(col, row, apply, remember);
    return;
  }
  const auto [c1, r1, c2, r2] = span(col, row, col2, row2);
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) setProperty(c, r, apply, remember);
  }
}

int SpreadGrid::border(int col, int row) const {
  if (col < 1 || row < 1 || col > maxCols() || row > maxRows()) return 0;
  const QTableWidgetItem* item = view_->item(row - 1, col - 1);
  return item ? item->data(kBorderRole).toInt() : templateOf(col, row).border;
}

void SpreadGrid::setCheckCaption(int col, int row, const QString& caption) {
  setProperty(
      col, row,
      [&caption](QTableWidgetItem* item) {
        // The caption of a check cell is its item's text; in another type of cell that would
        // overwrite the content. The template keeps the caption in any case, and setCellType takes
        // it from there when a cell becomes a check cell.
        if (typeOf(item) == CellType::Check) item->setText(caption);
      },
      [&caption](CellTemplate& t) { t.checkCaption = caption; });
}

QString SpreadGrid::checkCaption(int col, int row) const {
  if (col < 1 || row < 1 || col > maxCols() || row > maxRows()) return {};
  const QTableWidgetItem* item = view_->item(row - 1, col - 1);
  if (!item) return templateOf(col, row).checkCaption;
  return typeOf(item) == CellType::Check ? item->text() : QString();
}

void SpreadGrid::setReadOnlyBlock(int col, int row, int col2, int row2) {
  const QColor face = buttonFaceColor();
  setBlockLocked(col, row, col2, row2, true);
  // Text and background get the same colour, so the cells look blank, while text still returns
  // what they hold.
  setBlockColors(col, row, col2, row2, face, face);
}

void SpreadGrid::copyRowRange(int fromRow, int toRow, int destRow) {
  if (fromRow < 1 || toRow < fromRow || toRow > maxRows() || destRow < 1) return;
  // Read the source first: the destination may overlap it.
  std::vector<QStringList> texts;
  // Copying rows 1 to 3 to row 2 puts the old rows 1, 2 and 3 into rows 2, 3 and 4. Written while
  // reading, row 3 would receive row 1 again. Only the texts are taken; types, locks and colours
  // stay where they are.
  for (int r = fromRow; r <= toRow; ++r) {
    QStringList row;
    for (int c = 1; c <= maxCols(); ++c) row << text(c, r);
    texts.push_back(row);
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    const int r = destRow + static_cast<int>(i);
    if (r > maxRows()) break;
    for (int c = 1; c <= maxCols(); ++c) {
      // Equal texts are passed over, so that empty cells are not given items for nothing. The
      // writes are silent and send no changed signal.
      if (text(c, r) != texts[i].at(c - 1)) setText(c, r, texts[i].at(c - 1));
    }
  }
}

}  // namespace qxgui
