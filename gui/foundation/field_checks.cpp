#include "foundation/field_checks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"

namespace qxgui {

namespace {

// Eats the mouse press that is on its way to a control and the release that
// follows it, then goes: a click whose focus change a field check refused
// must not go on to run the control (OK would check and show it again).
// The release of that click may never come: on a display, the button comes
// up while the check's box is open, and the window behind it hears nothing
// of it. A second press is then the user's next click, which acts.
class ClickSwallower : public QObject {
 public:
  explicit ClickSwallower(QWidget* target) : QObject(target) { target->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (!pressEaten_) {
          pressEaten_ = true;
          return true;
        }
        go(watched);
        return false;
      case QEvent::MouseButtonRelease:
        go(watched);
        return true;
      default: return false;
    }
  }

 private:
  void go(QObject* watched) {
    watched->removeEventFilter(this);
    deleteLater();
  }

  bool pressEaten_ = false;
};

// The mark of a form's cancel button.
constexpr char kCancelButtonProperty[] = "qxCancelButton";

// The control itself or a widget inside it.
bool Within(const QWidget* control, const QWidget* widget) {
  return control && widget && (widget == control || control->isAncestorOf(widget));
}

}  // namespace

bool FieldChecksSuspended() {
  QWidget* active = QApplication::activeWindow();
  if (!active) return false;
  QString name = active->objectName();
  if (auto* area = active->findChild<QMdiArea*>()) {
    if (QMdiSubWindow* sub = area->activeSubWindow(); sub && sub->widget()) name = sub->widget()->objectName();
  }
  return name == QStringLiteral("frmMainW") || name == QStringLiteral("frmLineClick");
}

FieldChecks::FieldChecks(QWidget* form) : QObject(form), form_(form) {
  connect(qApp, &QApplication::focusChanged, this, &FieldChecks::focusChanged);
}

void FieldChecks::setCancelButton(QAbstractButton* button) {
  cancelButton_ = button;
  if (button) button->setProperty(kCancelButtonProperty, true);
}

bool IsCancelButton(const QWidget* control) { return control && control->property(kCancelButtonProperty).toBool(); }

void FieldChecks::add(QLineEdit* field, const QString& type, const QString& failureText) {
  fields_.push_back({field, type, failureText});
  field->installEventFilter(this);
}

void FieldChecks::addWholeNumber(QLineEdit* field, int32_t lowest, int32_t highest, const QString& outOfRangeText) {
  fields_.push_back({field, QStringLiteral("I"), {}, std::make_pair(lowest, highest), outOfRangeText});
  field->installEventFilter(this);
}

void FieldChecks::onEnter(QWidget* control, std::function<void()> step) {
  steps_.push_back({control, std::move(step), nullptr, false, nullptr});
}

void FieldChecks::onLeave(QWidget* control, std::function<bool()> step) {
  steps_.push_back({control, nullptr, std::move(step), false, nullptr});
  control->installEventFilter(this);
}

void FieldChecks::onLeaveEvenToCancel(QWidget* control, std::function<bool()> step) {
  steps_.push_back({control, nullptr, std::move(step), true, nullptr});
  control->installEventFilter(this);
}

void FieldChecks::onFocusLost(QWidget* control, std::function<void()> step) {
  steps_.push_back({control, nullptr, nullptr, false, std::move(step)});
  control->installEventFilter(this);
}

const FieldChecks::Field* FieldChecks::find(const QWidget* widget) const {
  for (const Field& field : fields_) {
    if (field.edit && field.edit == widget) return &field;
  }
  return nullptr;
}

int FieldChecks::check(QLineEdit* edit) {
  const Field* field = find(edit);
  if (!field) return kCheckValid;
  QString text = edit->text();
  int result = CheckInputText(text, field->type);
  if (text != edit->text()) edit->setText(text);
  const auto beyondRange = [field, &text] {
    const std::optional<int32_t> value = WholeNumber(text);
    return field->range && value && (*value < field->range->first || *value > field->range->second);
  };
  // A number that is no whole number of the range (beyond it, with a
  // point, in full-width digits) is refused with the box naming the field.
  const bool outOfRange = field->range && ((result == kCheckValid && beyondRange()) ||
                                           (result == kCheckInvalid && WrittenAsAnyNumber(text)));
  if (outOfRange) result = kCheckInvalid;
  if (result != kCheckInvalid) return result;
  showing_ = true;
  const QString title = form_ ? form_->windowTitle() : QString();
  if (outOfRange) {
    ShowMessage(title, field->outOfRangeText, MsgIcon::Exclamation);
  } else if (field->failureText.isEmpty()) {
    InputErrorMsg(title);
  } else {
    ShowMessage(title, field->failureText, MsgIcon::Exclamation);
  }
  // The focus goes back while the check is still running: the control it
  // leaves was never left by the user, so its own check does not run.
  edit->setFocus(Qt::OtherFocusReason);
  showing_ = false;
  return result;
}

int FieldChecks::checkAll() {
  for (const Field& field : fields_) {
    if (field.edit && check(field.edit) == kCheckInvalid) return -1;
  }
  return 0;
}

// A popup opening over a control sends it focus events but moves no focus:
// this runs only for real moves, so a menu over a field changes nothing.
void FieldChecks::focusChanged(QWidget* old, QWidget* now) {
  if (showing_) return;
  if (refusedMove_ && now == refusedMove_) {
    refusedMove_ = nullptr;
    return;
  }
  refusedMove_ = nullptr;
  // Only a move to another control of the same form is a leave; switching
  // to another window keeps the form's own focus where it was.
  const bool leave = old && now && now->window() == old->window() && !(cancelButton_ && now == cancelButton_) &&
                     !FieldChecksSuspended();
  if (leave) {
    if (find(old)) {
      const bool byClick = QApplication::mouseButtons() & Qt::LeftButton;
      if (check(static_cast<QLineEdit*>(old)) == kCheckInvalid) {
        if (byClick) new ClickSwallower(now);
        return;
      }
    }
  }
  if (!now) return;
  for (const Step& step : std::vector<Step>(steps_)) {
    if (!step.enter || !Within(step.control, now) || Within(step.control, old)) continue;
    showing_ = true;
    step.enter();
    showing_ = false;
  }
}

// The leave steps run as the focus goes, before the control that takes it
// handles its own focus (a grid's form reads the state a step leaves); a
// popup, a menu or another window taking the focus is no leave.
void FieldChecks::focusOut(QWidget* control, Qt::FocusReason reason) {
  if (showing_ || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) return;
  QWidget* now = QApplication::focusWidget();
  for (const Step& step : std::vector<Step>(steps_)) {
    if (!step.lost || step.control != control || Within(control, now)) continue;
    showing_ = true;
    step.lost();
    showing_ = false;
  }
  if (reason == Qt::ActiveWindowFocusReason) return;
  if (!now || now->window() != control->window() || FieldChecksSuspended()) return;
  const bool toCancel = cancelButton_ && now == cancelButton_;
  for (const Step& step : std::vector<Step>(steps_)) {
    if (!step.leave || step.control != control || Within(control, now) || (toCancel && !step.evenToCancel)) continue;
    // A box the step shows moves the focus on its own: no step runs meanwhile.
    showing_ = true;
    const bool left = step.leave();
    showing_ = false;
    if (!left) {
      // The move is refused: the control taking the focus runs no step for
      // it, a click that moved the focus does not act, and the focus comes
      // back, as if it had stayed, once the move under way has ended.
      refusedMove_ = now;
      if (QApplication::mouseButtons() & Qt::LeftButton) new ClickSwallower(now);
      const QPointer<QWidget> back = control;
      QMetaObject::invokeMethod(
          this,
          [this, back] {
            if (!back) return;
            showing_ = true;
            back->setFocus(Qt::OtherFocusReason);
            showing_ = false;
          },
          Qt::QueuedConnection);
      return;
    }
  }
}

bool FieldChecks::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (auto* control = qobject_cast<QWidget*>(watched))
      focusOut(control, static_cast<QFocusEvent*>(event)->reason());
    return QObject::eventFilter(watched, event);
  }
  if (enterMovesFocus_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      if (auto* widget = qobject_cast<QWidget*>(watched)) {
        if (QWidget* next = widget->nextInFocusChain()) {
          // Walk the chain as Tab would, past controls that take no Tab focus.
          while (next != widget && !((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible())) {
            next = next->nextInFocusChain();
          }
          next->setFocus(Qt::TabFocusReason);
        }
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qxgui
