/*
 * Common base of the definition dialogs: it builds boxes, buttons and grids, and runs the steps
 * that come with each change of focus. Entering a box goes through boxEntered, leaving it through
 * boxLeft, which checks the text, keeps a padded copy in the box's `field` and then asks the
 * derived dialog's hook. Names picked elsewhere arrive through guiState().pickedName, and a
 * changed name triggers LoadNamedDefinition. Handlers connected here run inside Guard, so an
 * exception ends as a reported error. After closing_ is set, leaving a box no longer checks
 * anything.
 */
#include "foundation/definition_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/application.h"
#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_records.h"
#include "foundation/definition_sketch.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/messages.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"

namespace qxgui {

namespace {

QWidget* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == QLatin1String("MDIForm1")) return widget;
  return nullptr;
}

}  // namespace

// The nameLength flag makes boxLeft refuse a name that is too long before it keeps the text.
DefinitionForm::BoxRule DefinitionForm::NameBox(std::vector<int> sketch) {
  BoxRule rule;
  rule.sketch = std::move(sketch);
  rule.nameLength = true;
  return rule;
}

// The class makes boxLeft look the name up among the lines (list 1) and refuse it when it is not
// defined.
DefinitionForm::BoxRule DefinitionForm::LineBox(std::vector<int> sketch) {
  BoxRule rule;
  rule.cls = BoxClass::Line;
  rule.sketch = std::move(sketch);
  return rule;
}

DefinitionForm::BoxRule DefinitionForm::CrossBox(std::vector<int> sketch) {
  BoxRule rule = LineBox(std::move(sketch));
  rule.cls = BoxClass::Cross;
  return rule;
}

// Pick::Drop discards a waiting picked name on entry, so a name meant for another box cannot end
// up in a number.
DefinitionForm::BoxRule DefinitionForm::NumberBox(int width, std::vector<int> sketch, const QString& type) {
  BoxRule rule;
  rule.cls = BoxClass::Number;
  rule.width = width;
  rule.type = type;
  rule.sketch = std::move(sketch);
  rule.pick = Pick::Drop;
  return rule;
}

// `width` is used for numbers only; the other classes keep the default width of their rule.
DefinitionForm::BoxRule DefinitionForm::UsualBox(BoxClass cls, int width, std::vector<int> sketch) {
  switch (cls) {
    case BoxClass::Name: return NameBox(std::move(sketch));
    case BoxClass::Line: return LineBox(std::move(sketch));
    case BoxClass::Cross: return CrossBox(std::move(sketch));
    case BoxClass::Number: break;
  }
  return NumberBox(width, std::move(sketch));
}

// WA_DeleteOnClose makes the form delete itself once closed, so it must be created with new and no
// pointer to it may be used after that.
DefinitionForm::DefinitionForm(QWidget* owner, const QString& formName, const QString& caption)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), caption_(caption) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(formName);
  setWindowTitle(caption);
  checks_ = new FieldChecks(this);
  // Esc on a dropped-down list closes the list only (application.h).
  WatchListEscape();
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    // An open popup takes the first Esc; only the next one reaches the cancel button.
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      return;
    }
    // Going through click() runs the same handler as the mouse, and a disabled button makes Esc do
    // nothing.
    if (cancel_ && cancel_->isEnabled()) cancel_->click();
  });
}

DefinitionForm::~DefinitionForm() {
  // The focus steps end here: the close that QWidget's destructor makes
  // moves the focus when the form is no longer a DefinitionForm.
  delete checks_;
  checks_ = nullptr;
}

// ---- Building ----

QLineEdit* DefinitionForm::addBox(int index, const BoxRule& rule) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QStringLiteral("Text1_%1").arg(index));
  LimitTyping(edit, rule.width);
  // A box of width 5 is drawn 7 wide, the others one wider than their text: width 8 gives 9.
  FitBoxWidth(edit, rule.width == 5 ? 7 : rule.width + 1);
  boxes_[index] = Box{edit, rule, QString()};
  checks_->onEnter(edit, [this, index] { Guard(QStringLiteral("Text1_GotFocus"), [&] { boxEntered(index); }); });
  checks_->onLeave(edit, [this, index] {
    // Starts as true so that, when the step throws and Guard reports it, the user is not held in
    // the box.
    bool left = true;
    Guard(QStringLiteral("Text1_LostFocus"), [&] { left = boxLeft(index); });
    return left;
  });
  checks_->onFocusLost(edit, [this, index] { Guard(QStringLiteral("Text1_LostFocus"), [&] { BoxFocusLost(index); }); });
  return edit;
}

const DefinitionForm::BoxRule* DefinitionForm::boxRule(int index) const {
  const auto found = boxes_.find(index);
  return found == boxes_.end() ? nullptr : &found->second.rule;
}

// 0 means that the widget belongs to no box, so boxes have to be numbered from 1. A child widget
// inside the edit counts as the box.
int DefinitionForm::boxIndexOf(const QWidget* widget) const {
  for (const auto& [index, box] : boxes_)
    if (widget && (widget == box.edit || box.edit->isAncestorOf(widget))) return index;
  return 0;
}

QLineEdit* DefinitionForm::Text1(int index) const {
  const auto found = boxes_.find(index);
  return found == boxes_.end() ? nullptr : found->second.edit;
}

namespace {
// Whether the layout item is the widget or lays it out, at any depth.
bool ItemHoldsWidget(QLayoutItem* item, const QWidget* widget) {
  if (!item) return false;
  if (item->widget() == widget) return true;
  if (QLayout* inner = item->layout())
    for (int i = 0; i < inner->count(); ++i)
      if (ItemHoldsWidget(inner->itemAt(i), widget)) return true;
  return false;
}

QString LabelWords(const QLabel* label) { return FieldWords(label->text()); }
}  // namespace

// Finds the words that name a box for messages by reading the grid layout around it, so the result
// depends on how the dialog is laid out. The first grid that holds the box decides; without one
// the result is empty.
QString DefinitionForm::BoxLabel(int index) const {
  QLineEdit* box = Text1(index);
  if (!box) return QString();
  for (QGridLayout* grid : findChildren<QGridLayout*>()) {
    int at = -1;
    for (int i = 0; i < grid->count() && at < 0; ++i)
      if (ItemHoldsWidget(grid->itemAt(i), box)) at = i;
    if (at < 0) continue;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    // Checks the bounds first, because the scans below also ask for the column after the last one.
    const auto cell = [grid](int r, int c) -> QLayoutItem* {
      return r >= 0 && c >= 0 && r < grid->rowCount() && c < grid->columnCount() ? grid->itemAtPosition(r, c) : nullptr;
    };
    const auto labelOf = [](QLayoutItem* item) { return item ? qobject_cast<QLabel*>(item->widget()) : nullptr; };
    // The labels before the box on its row, up to another box.
    QString words;
    bool boxBefore = false;
    // Walks from right to left and prepends, so several labels come out in reading order. Empty
    // cells are passed over.
    for (int c = column - 1; c >= 0; --c) {
      QLayoutItem* item = cell(row, c);
      if (!item) continue;
      if (const QLabel* label = labelOf(item)) {
        words.prepend(LabelWords(label));
      } else {
        boxBefore = true;
        break;
      }
    }
    // A box that shares its row's label with another (起点: Ｘ, Ｙ) is named by
    // the row's label and its column's heading.
    QLayoutItem* next = cell(row, column + columns);
    // With a label in column 0 and boxes in columns 1 and 2, the first box is shared because a box
    // follows it, the second because a box stands before it and no label lies between.
    const bool shared = (boxBefore && words.isEmpty()) || (next && !labelOf(next));
    if (!shared) {
      // A row without a label of its own at its start goes under the label
      // above it (③座標値: Ｘ, then Ｙ).
      if (!boxBefore && !cell(row, 0))
        for (int r = row - 1; r >= 0; --r) {
          QLayoutItem* item = cell(r, 0);
          // The search ends at the nearest filled cell of column 0, whether or not it is a label.
          if (!item) continue;
          if (const QLabel* label = labelOf(item)) words.prepend(LabelWords(label));
          break;
        }
      return words;
    }
    // Needed for the second box of a shared row: its backward walk stopped at the first box before
    // it reached the row's label.
    if (words.isEmpty())
      for (int c = 0; c < column && words.isEmpty(); ++c)
        if (const QLabel* label = labelOf(cell(row, c))) words = LabelWords(label);
    // The column's heading: the nearest label above, over the boxes of the
    // rows between.
    for (int r = row - 1; r >= 0; --r)
      if (const QLabel* heading = labelOf(cell(r, column))) {
        words += LabelWords(heading);
        break;
      }
    return words;
  }
  return QString();
}

QString DefinitionForm::FieldRefusal(int index, const QString& text) const {
  return FieldNamedText(text, BoxLabel(index));
}

// The copy made when the box was last left or set, not the text being typed; it is padded with
// blanks to the box's width.
QString DefinitionForm::field(int index) const {
  const auto found = boxes_.find(index);
  return found == boxes_.end() ? QString() : found->second.field;
}

bool DefinitionForm::NameGiven() const { return Text1(1) && !RTrim(Text1(1)->text()).isEmpty(); }

// Box 1 must exist, as it is used here without a test; NameGiven is the call that tolerates a
// dialog without it.
QString DefinitionForm::NameToSet() const { return NameField(Text1(1)->text()); }

namespace {

// A box's kept copy: its text filled with blanks to the box's width. A text
// the dialog loaded may be wider than the box and is kept whole, as the box
// shows it.
QString KeptCopy(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' ')); }

}  // namespace

// Changes the kept copy only; the text on the screen stays as it is.
void DefinitionForm::setField(int index, const QString& text) {
  const auto found = boxes_.find(index);
  if (found != boxes_.end()) found->second.field = KeptCopy(text, found->second.rule.width);
}

void DefinitionForm::ClearBoxes() {
  for (auto& [index, box] : boxes_) {
    // A cleared copy is a run of blanks, not an empty string: width 5 gives five blanks.
    box.field = KeptCopy(QString(), box.rule.width);
    box.edit->clear();
  }
}

// Until this has been called sketch_ and elementRange_ are not used: the code that lights elements
// or shows the range tests them for null.
QWidget* DefinitionForm::makeSketch(int width, int height) {
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(4, 4, 4, 4);
  sketch_ = new DefinitionSketch(frame, width, height);
  sketch_->setObjectName(QStringLiteral("Sketch"));
  layout->addWidget(sketch_);
  // Under the sketch, for an element of a bent girder line: the crosses it
  // runs between, which no box shows.
  elementRange_ = new QLabel(frame);
  elementRange_->setObjectName(QStringLiteral("lblElementRange"));
  elementRange_->hide();
  layout->addWidget(elementRange_);
  return frame;
}

// The button is needed twice: by the Esc shortcut here and by the focus checks.
void DefinitionForm::setCancelButton(QAbstractButton* button) {
  cancel_ = button;
  checks_->setCancelButton(button);
}

// Slot 0 of the array is not filled; the buttons are numbered 1 to 3 to match the indexes of
// RunCommand, and 2 is the cancel button.
void DefinitionForm::makeCommandButtons(std::array<QPushButton*, 4>& buttons, const std::function<void(int)>& click,
                                        const std::function<void(int)>& gotFocus) {
  const char16_t* captions[] = {u"確定", u"取消", u"削除"};
  for (int i = 1; i <= 3; ++i) {
    buttons[i] = new QPushButton(QString::fromUtf16(captions[i - 1]), this);
    buttons[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
    buttons[i]->setAutoDefault(false);
    onClick(buttons[i], QStringLiteral("Command2_Click"), [click, i] { click(i); });
    if (gotFocus) onEnter(buttons[i], QStringLiteral("Command2_GotFocus"), [gotFocus, i] { gotFocus(i); });
  }
  setCancelButton(buttons[2]);
}

void DefinitionForm::makeRowButtons(std::array<QPushButton*, 3>& buttons, const std::function<void(int)>& click) {
  const char16_t* captions[] = {u"前挿入", u"後挿入", u"削除"};
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
    buttons[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    buttons[i]->setAutoDefault(false);
    onClick(buttons[i], QStringLiteral("Command1_Click"), [click, i] { click(i); });
  }
}

void DefinitionForm::setTabOrderOf(const std::vector<QWidget*>& order) {
  // Qt leaves a control out of the order when it takes no focus itself, as a
  // wrapper that hands its focus to an inner control.
  std::vector<QWidget*> takers;
  for (QWidget* control : order) {
    while (control->focusProxy()) control = control->focusProxy();
    takers.push_back(control);
  }
  // Qt chains the tab order in pairs, so each control is linked to the one before it.
  for (size_t i = 1; i < takers.size(); ++i) QWidget::setTabOrder(takers[i - 1], takers[i]);
  // Putting the focus on the first control also starts its enter step, so the enter and leave
  // steps should be connected before this call.
  if (!takers.empty()) takers.front()->setFocus(Qt::OtherFocusReason);
}

// `place` is only the name under which Guard reports an error; `handler` is copied into the
// connection and lives as long as it does.
void DefinitionForm::onClick(QAbstractButton* button, const QString& place, std::function<void()> handler) {
  connect(button, &QAbstractButton::clicked, this, [this, place, handler] { Guard(place, handler); });
}

void DefinitionForm::onEnter(QWidget* control, const QString& place, std::function<void()> step) {
  checks_->onEnter(control, [this, place, step] { Guard(place, step); });
}

// `step` returns false to refuse the leave. If it throws, `left` is still true and the leave goes
// through.
void DefinitionForm::onLeave(QWidget* control, const QString& place, std::function<bool()> step) {
  checks_->onLeave(control, [this, place, step] {
    bool left = true;
    Guard(place, [&] { left = step(); });
    return left;
  });
}

// ---- The focus sequence ----

void DefinitionForm::lightBox(int index) {
  const BoxRule* rule = boxRule(index);
  if (rule && sketch_)
    for (int element : rule->sketch) sketch_->light(element, rule->lightToFront);
}

void DefinitionForm::restBox(int index) {
  const BoxRule* rule = boxRule(index);
  if (rule && sketch_)
    for (int element : rule->sketch) sketch_->rest(element);
}

// Runs in a fixed order: light the sketch, settle the picked name, trim, then the derived dialog's
// BoxEntered, which therefore already sees the final text. An index without a box throws from
// at().
void DefinitionForm::boxEntered(int index) {
  Box& box = boxes_.at(index);
  lightBox(index);
  PickedName& picked = guiState().pickedName;
  if (box.rule.pick == Pick::Drop) {
    ClearPickedName();
  } else if (box.rule.pick == Pick::Take && picked.pending) {
    // Clearing `pending` uses the pick up, so the next box entered does not receive the same name.
    box.edit->setText(picked.name);
    picked.pending = false;
  }
  guiState().lastInputControl = box.edit;
  box.edit->setText(RTrim(box.edit->text()));
  // Remembers the box while its hook runs, so MoveFocus knows which box to put out if the hook
  // sends the focus elsewhere. The scope guard resets it even when the hook throws.
  enteringBox_ = index;
  const auto entered = qScopeGuard([this] { enteringBox_ = 0; });
  BoxEntered(index);
}

// Returns whether the focus may go. The sketch elements are put out before the checks and lit
// again on a refusal, since the user then stays in the box.
bool DefinitionForm::boxLeft(int index) {
  Box& box = boxes_.at(index);
  if (closing_) {
    restBox(index);
    return true;
  }
  // Tested before the copy is kept, so `field` still holds the previous text after a name that is
  // too long.
  if (box.rule.nameLength && !NameLengthOk(box.edit)) return false;
  restBox(index);
  // Kept before the remaining checks because Lnchk below reads it; after a later refusal it
  // therefore holds the refused text.
  box.field = KeptCopy(box.edit->text(), box.rule.width);
  const auto refuse = [&](const QString& text) {
    Warn(text);
    BringToFront();
    lightBox(index);
    return false;
  };
  if (box.rule.checkOnLeave) {
    QString text = box.edit->text();
    const int result = CheckInputText(text, box.rule.type);
    // An empty box may always be left, and the derived BoxLeft is not asked in that case. A dialog
    // that requires a value has to test for it on confirming.
    if (result == kCheckEmpty) return true;
    if (result == kCheckInvalid) return refuse(QStringLiteral("入力に誤りがあります。"));
    if (box.rule.cls == BoxClass::Cross && Lnchk(box.field, 2) != 0)
      return refuse(QStringLiteral("未設定のｸﾛｽ名です。"));
    if (box.rule.cls == BoxClass::Line && Lnchk(box.field, 1) != 0)
      return refuse(QStringLiteral("未設定のﾗｲﾝ名です。"));
  }
  // The derived dialog has the last word; it gives its own message, so here only the lighting is
  // restored.
  if (BoxLeft(index)) return true;
  lightBox(index);
  return false;
}

// Moves the focus from code. While a focus step is already running, the lighting is switched here
// by hand: the old box is put out and the target lit. A null target is ignored.
void DefinitionForm::MoveFocus(QWidget* target) {
  if (!target) return;
  if (checks_->running()) {
    // If the focused widget is no box, the box whose enter step is running is taken as the
    // starting point.
    int from = boxIndexOf(QApplication::focusWidget());
    if (!from) from = enteringBox_;
    if (from && from != boxIndexOf(target)) restBox(from);
    if (const int to = boxIndexOf(target)) lightBox(to);
  }
  target->setFocus(Qt::OtherFocusReason);
}

bool DefinitionForm::NameLengthOk(QLineEdit* box) {
  const QString text = box->text();
  int16_t length = 0;
  // Equal texts mean that nothing was cut at 5 bytes; trailing blanks do not count against the
  // length.
  if (TrimToBytes(text, length, 5) == RTrim(text)) return true;
  ShowMessage(QString(), QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。"), MsgIcon::None);
  return false;
}

// 0 means that the name is defined in the list (1 line, 2 cross). Without a bound library the
// answer is -1, so every name counts as undefined.
int32_t DefinitionForm::Lnchk(const QString& name, int32_t list) {
  if (!LibraryBound()) return -1;
  TextArg field(NameField(name), 5);
  return qx().LNCHK(field.data(), &list);
}

// Decides whether a delete command may go ahead. Each refusal shows its message and puts the focus
// back into the name box.
bool DefinitionForm::DeletableName(const QString& name, int32_t list, const QString& emptyText, bool toFront) {
  // CheckInputText works on a copy, so Lnchk and the message get the name as the caller passed it.
  QString check = name;
  if (CheckInputText(check, QStringLiteral("A")) == kCheckEmpty) {
    Warn(emptyText);
    if (toFront) BringToFront();
  } else if (Lnchk(name, list) != 0) {
    NotDefinedMsg(name, static_cast<int16_t>(list));
  } else {
    return true;
  }
  MoveFocus(Text1(1));
  return false;
}

void DefinitionForm::Warn(const QString& text) { ShowMessage(caption(), text, MsgIcon::Exclamation); }

MsgAnswer DefinitionForm::Ask(const QString& text, int defaultButton) {
  return ShowMessage(caption(), text, MsgIcon::Question, MsgButtons::YesNo, defaultButton);
}

void DefinitionForm::BringToFront() {
  show();
  raise();
  activateWindow();
}

void DefinitionForm::Cancel() {
  guiState().lastInputControl = nullptr;
  Unload();
}

// Fetches the existing line `name` into `record` and returns true only when the dialog should show
// it. A name that is not yet defined returns false without a message, as it is simply a new line.
// What the previous load left in the title and the range label is removed first, so a refusal does
// not leave old details on display.
bool DefinitionForm::AskToShowGset(GsetRecord& record, const QString& name, int32_t kind, bool busy,
                                   const std::function<bool()>& countOk) {
  loadedGset_.reset();
  setWindowTitle(caption_);
  if (elementRange_) elementRange_->hide();
  PickedName& picked = guiState().pickedName;
  // The requested element counts only when the dialog was opened for a given name, and it is
  // cleared at once so that it cannot apply to a later name.
  const int32_t asked = picked.noAsk ? picked.element : 0;
  picked.element = 0;
  if (Lnchk(name, 2) == 0) {
    Warn(QStringLiteral("この名称はｸﾛｽ名として使用しています。"));
    return false;
  }
  if (Lnchk(name, 1) != 0) return false;
  const std::vector<int32_t> kinds = GsetElementKinds(name);
  // Both stay 0 for a line with a single element; KeepLoadedGset then shows no element number.
  record.Element = record.Elements = 0;
  if (kinds.size() > 1) {
    record.Elements = int32_t(kinds.size());
    record.Element = 1;
    // A valid request wins; otherwise the first element of this dialog's kind is taken. With kinds
    // 2, 5, 2 and a dialog of kind 5, no request gives element 2, while a request for 3 gives
    // element 3. If neither fits, element 1 stays and the kind test below refuses it.
    if (asked >= 1 && asked <= record.Elements) {
      record.Element = asked;
    } else {
      const auto found = std::find(kinds.begin(), kinds.end(), kind);
      if (found != kinds.end()) record.Element = int32_t(found - kinds.begin()) + 1;
    }
  }
  if (record.Get(name, busy) != 0) return false;
  if (record.Kind != kind) {
    LineKindMsg(name, record.Kind, this);
    return false;
  }
  if (!countOk()) return false;
  // The question is skipped for a name that was handed over to be shown. Otherwise the second
  // button is the default, so a hasty Enter does not load over the input.
  if (!guiState().pickedName.noAsk &&
      Ask(QStringLiteral("ﾗｲﾝ名が既に設定されています。ﾃﾞｰﾀを入力しますか？"), 2) != MsgAnswer::Yes) {
    BringToFront();
    MoveFocus(Text1(1));
    return false;
  }
  // Used up here, so the next existing name typed into this dialog is asked about again.
  guiState().pickedName.noAsk = false;
  return true;
}

// Keeps a full copy of what was loaded, including the parts this dialog has no boxes for, so that
// StartingGset can give them back on confirming. `shown` tells which parts the dialog does
// display; the rest are listed in a warning.
void DefinitionForm::KeepLoadedGset(const GsetRecord& loaded, unsigned shown) {
  loadedGset_ = std::make_unique<GsetRecord>(loaded);
  // Element 2 of 3 adds 2/3 to the caption; a line with a single element gets the plain caption.
  setWindowTitle(loaded.Element > 0 ? caption_ + QStringLiteral("  要素 %1/%2").arg(loaded.Element).arg(loaded.Elements)
                                    : caption_);
  if (elementRange_) {
    elementRange_->setText(QStringLiteral("要素 %1 の範囲：クロス %2 ～ %3")
                               .arg(loaded.Element)
                               .arg(loaded.ElementStart, loaded.ElementEnd));
    elementRange_->setVisible(loaded.Element > 0 && !loaded.ElementStart.isEmpty());
  }
  const QStringList parts = UnshownGsetParts(loaded, shown);
  if (parts.isEmpty()) return;
  Warn(QStringLiteral("ライン ") + RTrim(NameSlot(loaded.NameBuffer, 1)) +
       QStringLiteral(" には、この画面にない項目が設定されています。\r\n") + parts.join(QStringLiteral("\r\n")) +
       QStringLiteral("\r\n確定しても、これらは設定のまま残ります。"));
}

// The loaded record is reused only for the same kind and the same name, compared without trailing
// blanks. After a rename the result is a blank record, so hidden parts of one line are not carried
// into another.
GsetRecord DefinitionForm::StartingGset(const QString& name, int32_t kind) const {
  if (loadedGset_ && loadedGset_->Kind == kind && RTrim(NameSlot(loadedGset_->NameBuffer, 1)) == RTrim(name))
    return *loadedGset_;
  return GsetRecord();
}

// Keeps pointers to the dialog's own variables, which must live as long as the form. Until this is
// called, the steps that note or load a changed name do nothing.
void DefinitionForm::useNameChange(int16_t& changed, QString& last, bool emptyCounts) {
  nameChanged_ = &changed;
  lastName_ = &last;
  emptyNameCounts_ = emptyCounts;
}

void DefinitionForm::NoteNameLeft() {
  if (!nameChanged_) return;
  const QString trimmed = RTrim(Text1(1)->text());
  // With "AB" as the last name, "AB" plus blanks changes nothing, while "AC" sets the flag and
  // becomes the last name. An emptied box counts only if the dialog asked for that.
  if ((trimmed.isEmpty() && !emptyNameCounts_) || trimmed == RTrim(*lastName_)) return;
  *nameChanged_ = 1;
  *lastName_ = trimmed;
}

void DefinitionForm::LoadOnBoxEntered(int index, bool changedLoads, const QString& entered) {
  if (!nameChanged_) return;
  // A changed name is loaded when some other box is entered, not while the user is still in the
  // name box. The flag is not reset here.
  if (index != 1 && *nameChanged_ == 1 && changedLoads) LoadNamedDefinition();
  if (guiState().pickedName.noAsk) {
    *lastName_ = entered;
    // The last name is set before loading, so leaving the name box afterwards does not report the
    // same name as changed.
    LoadNamedDefinition();
  }
}

void DefinitionForm::LoadChangedName() {
  if (nameChanged_ && NameGiven() && *nameChanged_ == 1) LoadNamedDefinition();
}

// Focusing any command but cancel first loads a changed name, so the command works on the
// definition that belongs to the name. A waiting pick is dropped in every case.
void DefinitionForm::CommandFocused(int index) {
  if (index != 2) LoadChangedName();
  ClearPickedName();
}

void DefinitionForm::RunCommand(int index, const std::function<void()>& confirm, const std::function<void()>& remove) {
  switch (index) {
    case 1: confirm(); break;
    case 2: Cancel(); break;
    case 3: remove(); break;
    default: break;
  }
}

// Reads the kept copy, so the box must have been left before. On bad input the user is warned and
// sent back to the box, and the caller should stop.
bool DefinitionForm::ReadNumber(int index, double& value) {
  if (BoxNumber(field(index), value)) return true;
  Warn(QStringLiteral("入力に誤りがあります。"));
  MoveFocus(Text1(index));
  return false;
}

void DefinitionForm::connectGrid(SpreadGrid* grid, std::function<void(int, int)> changed,
                                 std::function<void(int, int, int, int, bool*)> left, std::function<void()> entered) {
  connect(grid, &SpreadGrid::changed, this, [this, changed](int col, int row) {
    Guard(QStringLiteral("vaSpread1_Change"), [&] { changed(col, row); });
  });
  connect(grid, &SpreadGrid::leaveCell, this, [this, left](int col, int row, int newCol, int newRow, bool* cancel) {
    Guard(QStringLiteral("vaSpread1_LeaveCell"), [&] { left(col, row, newCol, newRow, cancel); });
  });
  connect(grid, &SpreadGrid::keyDown, this, [this, grid, changed](int* keyCode, int) {
    Guard(QStringLiteral("vaSpread1_KeyDown"), [&] {
      const SpreadGrid::Block block = grid->clearOnDeleteKey(keyCode);
      // A row below 1 means that the key cleared nothing.
      if (block.row < 1) return;
      // Clearing a block is reported cell by cell, as if each had been edited: rows 2 to 3 and
      // columns 1 to 2 give four calls.
      for (int r = block.row; r <= block.row2; ++r)
        for (int c = block.col; c <= block.col2; ++c) changed(c, r);
    });
  });
  onEnter(grid, QStringLiteral("vaSpread1_GotFocus"), std::move(entered));
}

// Columns and rows count from 1. A grid without an active cell gets cell (1, 1), so the caller can
// rely on a valid position.
void DefinitionForm::TakePickInGrid(SpreadGrid* grid, int& col, int& row) {
  col = grid->activeCol();
  row = grid->activeRow();
  if (col < 1 || row < 1) {
    col = row = 1;
    grid->setActiveCell(col, row);
  }
  PickedName& picked = guiState().pickedName;
  if (picked.pending) {
    grid->setText(col, row, RTrim(picked.name));
    picked.pending = false;
  }
}

// `name` comes back empty for a blank cell and as the checked name otherwise, even when it was
// refused. The refusal, with its message and focus, has been dealt with by then.
DefinitionForm::CellCheck DefinitionForm::CheckNameCell(SpreadGrid* grid, int col, int row, int32_t list,
                                                        QString& name) {
  name = NameField(grid->text(col, row));
  if (CheckInputText(name, QStringLiteral("A")) == kCheckEmpty) {
    name.clear();
    return CellCheck::Empty;
  }
  if (Lnchk(name, list) == 0) return CellCheck::Accepted;
  RefuseCell(grid, col, row, list == 1 ? QStringLiteral("未設定のﾗｲﾝ名です。") : QStringLiteral("未設定のｸﾛｽ名です。"));
  return CellCheck::Refused;
}

void DefinitionForm::RefuseCell(SpreadGrid* grid, int col, int row, const QString& message) {
  Warn(message);
  BringToFront();
  // The refused cell is on record only until control returns to the event loop, which covers the
  // cell and focus changes made below. As the timer belongs to this form, it does not fire once
  // the form is gone.
  refusedCol_ = col;
  refusedRow_ = row;
  QTimer::singleShot(0, this, [this] { refusedCol_ = refusedRow_ = 0; });
  grid->setActiveCell(col, row);
  // The box has taken the focus; closed, it would leave it to the first
  // control of the dialog.
  MoveFocus(grid->view());
  grid->refuseText(col, row);
}

// Closes before refreshing, so the form is off the screen when the callback runs. Nothing after
// close() touches a member, because closing also schedules the form's deletion.
void DefinitionForm::Finish() {
  guiState().lastInputControl = nullptr;
  close();
  if (const auto refresh = guiState().definitionChanged) refresh();
}

// Exceptions must not pass through Qt's event loop, so they end here. The busy pointer is taken
// back before the error is reported, and the report names the form and the place.
void DefinitionForm::Guard(const QString& place, const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    SetBusyCursor(0);
    ReportError(RunTimeError::current(), this, objectName() + QLatin1Char('/') + place);
  }
}

// ---- Life cycle ----

// Enter on a focused button presses it, as Space does (the buttons are no
// default buttons, so they leave the key to the dialog).
void DefinitionForm::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  auto* button = qobject_cast<QPushButton*>(focusWidget());
  // Enter on the number pad carries KeypadModifier, so that bit is masked out; Enter with Ctrl,
  // Shift or Alt goes on to QWidget.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button && button->isEnabled() &&
      isAncestorOf(button)) {
    button->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void DefinitionForm::showEvent(QShowEvent* event) {
  // Runs on the first show only, so a form that is hidden and shown again keeps its place. The
  // size is fixed after adjustSize, and centring needs the final size.
  if (!shown_) {
    shown_ = true;
    if (ParentForm && ParentForm != this) ParentForm->hide();
    adjustSize();
    setFixedSize(size());
    CenterInMdi(this);
  }
  QWidget::showEvent(event);
}

void DefinitionForm::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    // Set before BeforeUnload, so focus changes caused by closing pass boxLeft without a check or
    // message. It also keeps BeforeUnload from running twice.
    closing_ = true;
    BeforeUnload();
  }
  // Counterpart of the hide in showEvent: the calling form reappears, and without one the main
  // window is activated.
  if (ParentForm) {
    ParentForm->show();
  } else if (QWidget* window = MainWindow()) {
    window->activateWindow();
  }
  guiState().lastInputControl = nullptr;
  event->accept();
}

bool DefinitionForm::event(QEvent* event) {
  // Ends the busy pointer that OpenDefinitionForm sets just before it shows the dialog.
  if (event->type() == QEvent::WindowActivate) SetBusyCursor(0);
  return QWidget::event(event);
}

}  // namespace qxgui
