#pragma once
// The frame of the cross-line dialogs that set one cross from points,
// stations and angles: each dialog edits one CSET item of the data set. On
// DefinitionForm it adds the frame's state and procedures under their
// names: the record, the changed-name flag NameChanged with LastName and
// the LoadName, LoadCrossDefinition (the stored definition of the name in
// Text1(1), after a question unless the opener asked for none),
// ClearCrossFields, the confirm (empty boxes, room for the cross, the
// kind's checks, the record, PUTCSET), the delete, and the angle group
// ("＋"/"－" with degrees, minutes and seconds) of the dialogs that turn a
// cross by an angle.
//
// A kind's dialog fills the hooks: its empty-box texts, its checks in their
// order, how the record is filled and read back, and where it departs from
// the frame (the focus after a refusal, the delete's texts).
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/angle_entry.h"
#include "foundation/definition_form.h"
#include "foundation/definition_records.h"

class QBoxLayout;
class QLayout;
class QPushButton;
class QRadioButton;

namespace qxgui {

class CrossDefinitionForm : public DefinitionForm {
  Q_OBJECT

 public:
  CrossDefinitionForm(QWidget* owner, const QString& formName, const QString& caption, int32_t csetKind);

  // ---- State of the frame ----
  const int32_t CsetKind;
  int16_t NameChanged = 0;
  QString LastName;
  QString LoadName;
  CsetRecord Cset;
  // Command2(1) "確定", Command2(2) "取消", Command2(3) "削除".
  std::array<QPushButton*, 4> Command2{};
  // The sign switch of the angle group: Option1(1) "＋", Option1(2) "－".
  std::array<QRadioButton*, 3> Option1{};
  int16_t Sign = 1;

  void LoadCrossDefinition();
  virtual void ClearCrossFields();

  // Two names differ: fields a and b as 5-character texts, exactly; an
  // optional field left blank matches nothing.
  struct SamePair {
    int a, b;
    const char16_t* message;
    int focus;
  };

 protected:
  void addCommandButtons();
  bool NameGiven() const;
  // Text and field of a box together.
  void setBox(int index, const QString& text);

  // The angle group: boxes first..first+2 (degrees "I" 3, minutes "I" 2,
  // seconds "F" secondsWidth), lighting the sketch element `mark`; the
  // switch with "＋" chosen. The row with its caption, "(", the switch, the
  // boxes with their units and "）".
  void addAngleGroup(int first, int secondsWidth, int mark);
  QBoxLayout* angleRow(const QString& caption);
  int angleFirst() const { return angleFirst_; }
  bool isAngleBox(int index) const { return angleFirst_ && index >= angleFirst_ && index < angleFirst_ + 3; }
  // The angle box check when such a box is left: false after its message.
  bool AngleBoxLeft(int index);
  // The switch as chosen: 1 "＋", -1 "－".
  int16_t SwitchSign() const;
  void SetSwitch(int16_t sign);

  // ---- The frame's steps ----
  void BoxEntered(int index) override;
  bool BoxLeft(int index) override;
  void LoadOnButtonFocus();
  virtual void Command2_GotFocus(int index);
  void Command2_Click(int index);
  virtual void Confirm();
  virtual void Delete();
  // The name tracking of Text1(1) when it is left.
  void TrackName();

  // ---- The kind's hooks ----
  // Confirm step 1: false after the message of the first empty box.
  virtual bool CheckEmptyBoxes();
  virtual QString EmptyText(int index) const;
  // Confirm step 4: the kind's checks; false after the message of the first.
  virtual bool CheckKind() { return true; }
  // Confirm step 5: names, values and count into Cset (the name and kind are
  // set); false when a number cannot be held (its box has the focus).
  virtual bool FillRecord() { return true; }
  // Confirm step 7: where the focus goes after a refused PUTCSET.
  virtual bool PutRefusedKeepsFocus() const { return false; }
  // Load step 9: the boxes and fields from Cset; false when the load is to
  // leave the focus where the kind put it (not on "確定").
  virtual bool FillFromRecord() { return true; }
  virtual bool LoadUnderBusyCursor() const { return true; }
  // After "この名称はﾗｲﾝ名として使用しています。" the focus goes into Text1(1).
  virtual bool LineNameTakesFocus() const { return false; }
  virtual QString DeleteEmptyText() const { return QStringLiteral("ｸﾛｽ名が未入力です。"); }
  virtual bool DeleteEmptyToFront() const { return true; }
  virtual bool DeleteFailureKeepsFocus() const { return false; }

  // The first pair of equal names gives its message and focus; false then.
  bool CheckPairs(const std::vector<SamePair>& pairs, const std::vector<int>& optional = {});
  // A number of a field read for the record: false after "入力に誤りがあります。"
  // with the focus in its box, when the number is too large to hold.
  bool ReadNumber(int index, double& value);
  void setNameSlot(QByteArray& slot, int index);

 private:
  void LoadDefinition();
  int angleFirst_ = 0;
};

}  // namespace qxgui

namespace qxgui {


// The usual arrangement of a cross dialog: the sketch at the top left, the
// three buttons in a column at its right, the rows below.
void LayOutCrossDialog(QWidget* form, QWidget* sketchFrame, QLayout* rows,
                       const std::array<QPushButton*, 4>& buttons);
// The text without half- and full-width blanks at either end.
QString TrimBlanks(const QString& text);
// A column of labelled boxes.
QLayout* LabelledRows(QWidget* form, const std::vector<std::pair<QString, QWidget*>>& rows);

}  // namespace qxgui
