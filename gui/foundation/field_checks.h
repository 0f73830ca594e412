#pragma once
// The focus rules of a form's controls: a field is checked by its type when
// it loses the focus to another control of its form, and all fields are
// checked again on OK. A failing field shows its message under the form's
// caption and gets the focus back. Leaving a field for the form's cancel
// button, or while the plan view or its line click list is the active form,
// checks nothing, so that cancelling and picking a name are never blocked.
//
// The same object runs the controls' own focus steps (their GotFocus and
// LostFocus). Only a real move of the focus counts: a menu or popup opened
// over a control and closed again leaves its text and selection alone.
#include <QAbstractButton>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>


namespace qxgui {

class FieldChecks : public QObject {
  Q_OBJECT

 public:
  explicit FieldChecks(QWidget* form);

  // Leaving a field for this button checks nothing.
  void setCancelButton(QAbstractButton* button);
  // Checks field by type "A", "F" or "I"; a failure shows failureText, or
  // "入力に誤りがあります。" when it is empty.
  void add(QLineEdit* field, const QString& type, const QString& failureText = {});
  // Checks field as a whole number ("I") that its card field holds only
  // from lowest to highest: a number that is no whole number from lowest to
  // highest (beyond them, with a point, in full-width digits) shows
  // outOfRangeText, which names the field; a text that is no number at all
  // shows "入力に誤りがあります。".
  void addWholeNumber(QLineEdit* field, int32_t lowest, int32_t highest, const QString& outOfRangeText);
  // Enter in a checked field moves the focus on as Tab does.
  void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }

  // The control's focus step: runs whenever the focus comes to the control
  // (or a widget inside it) from elsewhere, from this form or from another
  // window.
  void onEnter(QWidget* control, std::function<void()> step);
  // The control's leave step: runs where a leave is checked (the focus goes
  // to another control of the form, not the cancel button, the checks not
  // suspended), as the focus goes, before the control that takes it handles
  // its own focus. false refuses the move: the control taking the focus runs
  // no step for it, a click that moved the focus does not act, and the focus
  // comes back to the control once the move has ended, running no step
  // either; the step has shown its message.
  void onLeave(QWidget* control, std::function<bool()> step);
  // The same step, run also when the focus goes to the cancel button (a
  // field whose check the cancel button does not spare).
  void onLeaveEvenToCancel(QWidget* control, std::function<bool()> step);
  // A step run first whenever the control loses the focus, whatever takes
  // it (another control, the cancel button, the plan view, another window);
  // not for a popup or menu over it, nor while a step of this object runs.
  // It refuses nothing and shows nothing.
  void onFocusLost(QWidget* control, std::function<void()> step);

  // The check of one field: its text is trimmed in place; 1, 0 (empty) or
  // -1, after the message and with the focus back in the field.
  int check(QLineEdit* field);
  // The checks of OK: every field in the order added; -1 at the first
  // failure (message shown, focus in the field), else 0.
  int checkAll();
  // True while a check or step of this object runs: a focus move made now
  // starts no step.
  bool running() const { return showing_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Field {
    QPointer<QLineEdit> edit;
    QString type;
    QString failureText;
    // The range of a whole number, and the text that names the field.
    std::optional<std::pair<int32_t, int32_t>> range;
    QString outOfRangeText;
  };
  struct Step {
    QPointer<QWidget> control;
    std::function<void()> enter;
    std::function<bool()> leave;
    bool evenToCancel = false;
    std::function<void()> lost;
  };
  void focusChanged(QWidget* old, QWidget* now);
  const Field* find(const QWidget* widget) const;
  void focusOut(QWidget* control, Qt::FocusReason reason);

  QPointer<QWidget> form_;
  QPointer<QAbstractButton> cancelButton_;
  // The control that took the focus in a move a leave step refused.
  QPointer<QWidget> refusedMove_;
  std::vector<Field> fields_;
  std::vector<Step> steps_;
  bool showing_ = false;
  bool enterMovesFocus_ = false;
};

// Whether the control is the cancel button of its form (setCancelButton):
// leaving a field or a grid cell for it is never refused.
bool IsCancelButton(const QWidget* control);

// True while the active form is the plan view ("frmMainW") or its line click
// list ("frmLineClick"): leaving a field then checks nothing.
bool FieldChecksSuspended();

}  // namespace qxgui
