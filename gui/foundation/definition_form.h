#pragma once
// DefinitionForm: the frame under every definition dialog of lines and
// crosses (the additional lines relative to lines and crosses, by points and
// rows, the cross lines moved along lines and from points and stations).
// It holds what the families share; each family's own frame derives from it
// and keeps its own names for the rest (its loader, its clearing, its
// changed-name flag, its confirm and delete).
//
// Opening and closing
//  - The menu shows the form's one instance (showSingle<Form>(owner)): made
//    when none is open, else only brought to the front with its boxes as
//    they are. The dispatch (OpenDefinitionForm) makes a new instance each
//    time with `new Form(owner)` and sets ParentForm.
//  - The first show hides ParentForm and centres the dialog in the main
//    window's client area, once its layout has its size; the dialog's size
//    is then fixed. Its activation ends the opener's busy cursor. Esc clicks
//    the cancel button (on a dropped-down list, a grid cell's too, it
//    closes the list only); Enter presses the focused button. A close shows
//    ParentForm again (else the main window gets the focus), clears
//    LastInputControl and destroys the instance.
//
// Boxes (Text1(1) .. Text1(n)) and their focus sequence
//  - addBox(i, rule) makes box i; the rule gives its class (the name to
//    set, a line, a cross, a number), its width (its length limit and the
//    width of its field), its typed check and the sketch elements it lights.
//  - Entering a box (by the user, from this dialog or from another window,
//    such as the plan view giving the focus back after a pick): its elements
//    are lit; a name box takes a pending PickedName, a box that takes no
//    pick drops it; the box becomes LastInputControl; its trailing blanks go;
//    then BoxEntered(i).
//  - Leaving a box for another control of the dialog (not for the cancel
//    button, not while the plan view or its pick list is active): the name
//    box first checks the 5-byte rule (refused: its message, the focus kept,
//    a click that moved the focus does not act); the elements rest; the text
//    goes into the box's field; with checkOnLeave the typed check of the
//    whole text ("入力に誤りがあります。") and, for a line or cross box, its
//    existence ("未設定のﾗｲﾝ名です。" / "未設定のｸﾛｽ名です。"); an empty box
//    passes quietly. Then BoxLeft(i), which may refuse too.
//  - These run on QApplication::focusChanged through FieldChecks: a box or
//    question shown inside one of them starts no further focus step, and a
//    focus move made inside one (MoveFocus) moves the sketch with it.
//
// Work
//  - Library calls run under the busy cursor (the records' calls do it).
//  - Finish() after a stored or deleted definition: LastInputControl none,
//    the dialog closed, then the plan view refreshed while the main window's
//    automatic redraw is on (no snapshot of the dialog's own).
//  - A fault thrown out of a handler is reported with ReportError; the
//    dialog stays open.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/field_checks.h"
#include "foundation/message_box.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qxgui {

class DefinitionSketch;
class SpreadGrid;
struct GsetRecord;

class DefinitionForm : public QWidget {
  Q_OBJECT

 public:
  enum class BoxClass { Name, Line, Cross, Number };
  // What entering a box does with a pending PickedName: the box takes it,
  // drops it, or leaves it to the form's BoxEntered.
  enum class Pick { Take, Drop, Own };
  struct BoxRule {
    BoxClass cls = BoxClass::Name;
    int width = 5;
    // Typed check of CheckInputText: "A" any text, "F" real, "I" integer.
    QString type = QStringLiteral("A");
    std::vector<int> sketch;
    Pick pick = Pick::Take;
    bool checkOnLeave = true;
    // The 5-byte rule of the name to set, checked when the box is left.
    bool nameLength = false;
    // The lit elements come to the front (else they keep their place).
    bool lightToFront = true;
  };
  // The usual boxes: the name to set (5-byte rule), names of lines and
  // crosses (picks, existence), numbers (no pick, typed check F).
  static BoxRule NameBox(std::vector<int> sketch);
  static BoxRule LineBox(std::vector<int> sketch);
  static BoxRule CrossBox(std::vector<int> sketch);
  static BoxRule NumberBox(int width, std::vector<int> sketch = {}, const QString& type = QStringLiteral("F"));
  // The usual box of a class (width counts for a number box only).
  static BoxRule UsualBox(BoxClass cls, int width, std::vector<int> sketch);

  DefinitionForm(QWidget* owner, const QString& formName, const QString& caption);
  ~DefinitionForm() override;

  // The form that opened this one, hidden while this one is open.
  QPointer<QWidget> ParentForm;

  // The menu's opener: the one instance of Form, shown and brought to the front.
  template <class Form>
  static Form* showSingle(QWidget* owner) {
    Form* form = nullptr;
    if (owner)
      for (Form* child : owner->template findChildren<Form*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->singleInstance_ && !child->closing_) form = child;
    if (!form) {
      form = new Form(owner);
      form->singleInstance_ = true;
    }
    form->show();
    form->BringToFront();
    return form;
  }

  QLineEdit* Text1(int index) const;
  // The box's field: its text at the box's width as last taken.
  QString field(int index) const;
  DefinitionSketch* sketch() const { return sketch_; }
  // The dialog's own title (the window's may add the element it shows).
  QString caption() const { return caption_; }
  void BringToFront();

 protected:
  // ---- Building ----
  QLineEdit* addBox(int index, const BoxRule& rule);
  const BoxRule* boxRule(int index) const;
  // The index of the box that is or holds the widget; 0 for none.
  int boxIndexOf(const QWidget* widget) const;
  int boxCount() const { return static_cast<int>(boxes_.size()); }
  // The text of the label laid out before box i on its row; empty for none.
  QString BoxLabel(int index) const;
  // A refusal of box i that names its field (FieldNamedText with its label).
  QString FieldRefusal(int index, const QString& text) const;
  // The sketch of width x height pixels, inside its frame (the widget to lay out).
  QWidget* makeSketch(int width, int height);
  void setCancelButton(QAbstractButton* button);
  // The command buttons Command2(1) "確定", Command2(2) "取消" (the cancel
  // button) and Command2(3) "削除" into buttons[1..3]; a click of button i
  // runs click(i), the focus coming to it gotFocus(i) (none: no focus step).
  void makeCommandButtons(std::array<QPushButton*, 4>& buttons, const std::function<void(int)>& click,
                          const std::function<void(int)>& gotFocus);
  // The grid's row buttons Command1(0) "前挿入", Command1(1) "後挿入" and
  // Command1(2) "削除" into buttons[0..2]; a click of button i runs click(i).
  void makeRowButtons(std::array<QPushButton*, 3>& buttons, const std::function<void(int)>& click);
  // The tab order, first to last; a control that hands its focus on (a
  // grid to its table) takes its place in the order by the control it hands to.
  void setTabOrderOf(const std::vector<QWidget*>& order);
  // A click handler run under the fault guard.
  void onClick(QAbstractButton* button, const QString& place, std::function<void()> handler);
  // A focus step of another control (a button, an option, a grid).
  void onEnter(QWidget* control, const QString& place, std::function<void()> step);
  void onLeave(QWidget* control, const QString& place, std::function<bool()> step);
  FieldChecks& checks() { return *checks_; }

  // ---- The focus sequence's hooks ----
  virtual void BoxEntered(int index) { Q_UNUSED(index); }
  // After the frame's checks passed on a box that is not empty (every box
  // when checkOnLeave is off); false keeps the focus in the box.
  virtual bool BoxLeft(int index) {
    Q_UNUSED(index);
    return true;
  }
  // Runs first whenever box i loses the focus, whatever takes it: the plan
  // view, the cancel button and another window included (where the frame's
  // leave step does not run and the lit elements stay for a pick).
  virtual void BoxFocusLost(int index) { Q_UNUSED(index); }
  // The first step of the close, before LastInputControl is cleared: a focus
  // moved now checks no box it leaves (closing asks nothing).
  virtual void BeforeUnload() {}

  // ---- Steps the families use ----
  // Text1(1), the name to set, holds more than half-width blanks.
  bool NameGiven() const;
  // Text1(1) as the 5-character name to set.
  QString NameToSet() const;
  void setField(int index, const QString& text);
  // Every box and field empty.
  void ClearBoxes();
  void lightBox(int index);
  void restBox(int index);
  // Moves the focus by the dialog's own hand. Inside a focus step no step
  // runs for the move, so the sketch follows here: the box left rests, the
  // box entered is lit.
  void MoveFocus(QWidget* target);
  // The 5-byte rule of a name: false after "設定する名称は半角５文字まで、
  // 全角２文字までです。" (no icon, the application's title).
  bool NameLengthOk(QLineEdit* box);
  // 0 when a line (list 1) or cross (list 2) of the name is in the last calculation.
  static int32_t Lnchk(const QString& name, int32_t list);
  // A warning titled with the caption; a question with Yes and No.
  void Warn(const QString& text);
  MsgAnswer Ask(const QString& text, int defaultButton);
  // The shared steps of showing the stored additional-line definition of
  // `name` (GETGSET into `record`, its Count set by the caller): a cross's
  // name is refused ("この名称はｸﾛｽ名として使用しています。"), a new name
  // passed over, a definition of another kind than `kind` reported, the
  // caller's count check made; then, unless the opener asked for none, the
  // question "ﾗｲﾝ名が既に設定されています。ﾃﾞｰﾀを入力しますか？" (No: the
  // dialog to the front, the focus in Text1(1)). True when the record is to
  // be shown; the opener's no-ask request is then done with. Of a bent
  // girder line the record is the element the opener asked for, else the
  // first element of `kind`.
  bool AskToShowGset(GsetRecord& record, const QString& name, int32_t kind, bool busy,
                     const std::function<bool()>& countOk);
  // The stored definition shown in the boxes, kept as loaded: a confirm of
  // the same line by the same kind starts from it (StartingGset) and writes
  // only what the boxes show over it, so that every field the dialog has no
  // box for stays as stored. When the record holds such fields set (those
  // not in `shown`, GsetPart), a warning names them as the dialog opens.
  // The title names the element of a bent girder line: "要素 2/3".
  void KeepLoadedGset(const GsetRecord& loaded, unsigned shown);
  // The record a confirm of the line `name` by `kind` fills: the kept one
  // when it is that line's by that kind, else a blank one.
  GsetRecord StartingGset(const QString& name, int32_t kind) const;
  // The list of names to set of the forms that set several at once
  // (foundation/name_list.h).
  class NameList;
  // ---- The name to set of the definition families ----
  // The family's changed-name flag and last name, under its own names, and
  // whether an emptied Text1(1) counts as a changed name.
  void useNameChange(int16_t& changed, QString& last, bool emptyCounts);
  // The family's loader of the stored definition of the name to set.
  virtual void LoadNamedDefinition() {}
  // Text1(1) left: a name other than the last one marks it changed.
  void NoteNameLeft();
  // Box `index` entered: a changed name loads when `changedLoads` (never
  // for Text1(1)), and every entry loads while the opener's no-ask request
  // is pending, the last name becoming `entered` first.
  void LoadOnBoxEntered(int index, bool changedLoads, const QString& entered);
  // A changed name in Text1(1) loads (the focus coming to "確定", "削除" or
  // an option).
  void LoadChangedName();
  // The focus on command button i: "確定" and "削除" load a changed name;
  // a pending pick is dropped.
  void CommandFocused(int index);
  // A click of command button i: 1 confirm, 2 cancel, 3 delete.
  void RunCommand(int index, const std::function<void()>& confirm, const std::function<void()>& remove);

  // The delete's first steps on the name to set: an empty name gives
  // emptyText (the dialog first brought to the front where toFront), a name
  // that the last calculation has as no line (list 1) or cross (list 2)
  // NotDefinedMsg; the focus then in Text1(1). True when it may go.
  bool DeletableName(const QString& name, int32_t list, const QString& emptyText, bool toFront);

  // The number of a field for the record: false after "入力に誤りがあります。"
  // with the focus in its box, when the number is too large to hold.
  bool ReadNumber(int index, double& value);

  // ---- The cells of the grid dialogs ----
  // The grid's notifications to the form's handlers, each under the fault
  // guard: a changed cell, a leave of a cell, the focus coming in. The
  // Delete key empties the selected cells that take input, each of them then
  // a changed cell.
  void connectGrid(SpreadGrid* grid, std::function<void(int, int)> changed,
                   std::function<void(int, int, int, int, bool*)> left, std::function<void()> entered);
  // The grid entered: its active cell, made (1, 1) when there is none,
  // takes a pending PickedName; col and row name that cell.
  void TakePickInGrid(SpreadGrid* grid, int& col, int& row);
  enum class CellCheck { Empty, Accepted, Refused };
  // A cell that names a line (list 1) or a cross (list 2): Empty, Accepted
  // with the name (blanks trimmed) when the last calculation has it, else
  // "未設定のﾗｲﾝ名です。" / "未設定のｸﾛｽ名です。" through RefuseCell.
  CellCheck CheckNameCell(SpreadGrid* grid, int col, int row, int32_t list, QString& name);
  // A refused cell: the message under the caption, the dialog to the front,
  // then the cursor and the keyboard focus back in the cell, its text kept,
  // so that the next keys go to it. Until the events of the refusal are
  // done the grid does not leave the cell (CellRefused).
  void RefuseCell(SpreadGrid* grid, int col, int row, const QString& message);
  bool CellRefused(int col, int row) const { return col == refusedCol_ && row == refusedRow_; }
  // After a stored or deleted definition.
  void Finish();
  // Closes the dialog (Form_Unload).
  void Unload() { close(); }
  // The cancel button: LastInputControl none, the dialog closed; nothing
  // is checked or stored.
  void Cancel();
  bool closing() const { return closing_; }
  // Runs the handler; a fault goes to ReportError at "<form>/<place>".
  void Guard(const QString& place, const std::function<void()>& handler);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Box {
    QLineEdit* edit = nullptr;
    BoxRule rule;
    QString field;
  };
  void boxEntered(int index);
  bool boxLeft(int index);

  QString caption_;
  std::map<int, Box> boxes_;
  DefinitionSketch* sketch_ = nullptr;
  QLabel* elementRange_ = nullptr;  // the crosses a bent girder element runs between
  FieldChecks* checks_ = nullptr;
  QPointer<QAbstractButton> cancel_;
  bool shown_ = false;
  bool singleInstance_ = false;
  bool closing_ = false;
  // The box whose enter step runs (0 none): a message of the step has taken
  // the focus from it by the time the step moves the focus on.
  int enteringBox_ = 0;
  int16_t* nameChanged_ = nullptr;
  QString* lastName_ = nullptr;
  bool emptyNameCounts_ = true;
  // The cell RefuseCell has just refused.
  int refusedCol_ = 0, refusedRow_ = 0;
  // The additional-line definition last shown (KeepLoadedGset).
  std::unique_ptr<GsetRecord> loadedGset_;
};

}  // namespace qxgui
