#pragma once
// The frame of the cross-line dialogs that set one cross (moved along lines,
// or from points, stations and angles): each dialog edits the CSET item of
// one cross. On DefinitionForm it adds the frame's own state and procedures
// under their names: the record Cset, the changed-name flag NameChangedFlg
// with LastSetName, the scratch name of the load, LoadDefinition (the
// stored definition of the name in Text1(1), after a question unless the
// opener asked for none), ClearFields, the confirm and the delete, and the
// focus rules that load a newly typed name.
//
// The boxes' fields (DefinitionForm::field) are the kept copies: 5
// characters for a name, the box's width for a number, taken when a box is
// left, at the confirm and at a load.
//
// Confirm, in this order; the first refusal ends the click:
//   1. CheckBoxesFilled: every mandatory box (Mandatory) in index order:
//      empty, or not of its typed check, gives FieldText(i) with the focus
//      in the box;
//   2. the fields of every box but the optional names taken;
//   3. room for the cross (CheckCrossRoom): CrossLimitMsg, the focus stays;
//   4. the optional names (not Mandatory, not numbers): a filled one must
//      name a cross, else UndefinedText(i) with the focus in it; its field
//      takes the trimmed name;
//   5. CheckKind: the kind's checks in order (the pairs of names that must
//      differ and the like), each with its message and focus;
//   6. the record: the cross as loaded when the name to set is the loaded
//      cross's, else blank (LoadedCross), the name to set, CsetKind, then
//      FillSlots, which writes only what the boxes show;
//   7. PUTCSET; any result but 0 is a refusal (PutRefused: the focus in
//      Text1(1)); 0 closes the dialog and refreshes the plan view (Finish).
// Delete: an empty name (DeleteEmptyText), a name that is no cross
// (NotDefinedMsg), the question "\"<name, 5 characters>\"" + DeleteTail()
// with No the default, DELCSET, then ClearFields and Finish.
//
// A kind's dialog fills the hooks (CsetTableForm does it from a table).
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/definition_form.h"
#include "foundation/definition_records.h"

class QLayout;
class QPushButton;

namespace qxgui {

// Two boxes whose fields must differ: the message and the box that gets the
// focus when they are equal.
struct NamePair {
  int a, b;
  const char16_t* message;
  int focus;
};

// The cross as a dialog loaded it. A confirm of that same cross starts from
// it and writes over it only what the dialog's boxes show, so that every
// column the dialog has no box for stays as stored, whether or not the
// kind uses it (a slope cross, a turn, a tolerance, the second line of a
// kind with one line, the count of a kind that sets one cross); and a
// confirm that changes nothing gives the record as held, which is not
// stored again (CsetRecord::Put).
class LoadedCross {
 public:
  // The record just loaded, under the name it was loaded by (right-trimmed).
  void Keep(const QString& name, const CsetRecord& record);
  void Forget();
  const QString& name() const { return name_; }
  // The record as loaded when `name` is the loaded cross's, else nullptr.
  const CsetRecord* Of(const QString& name) const;
  // `record` made the start of a confirm of `name`: the record as loaded
  // when it is the loaded cross, else blank; named `name`, of `kind`.
  void Start(CsetRecord& record, const QString& name, int32_t kind) const;

 private:
  QString name_;
  CsetRecord record_;
};

class CrossLineForm : public DefinitionForm {
  Q_OBJECT

 public:
  CrossLineForm(QWidget* owner, const QString& formName, const QString& caption, int32_t csetKind);

  // ---- State of the frame ----
  const int32_t CsetKind;
  int16_t NameChangedFlg = 0;
  QString LastSetName;
  // The name LoadDefinition reads from Text1(1): 5 characters.
  QString ScratchName;
  CsetRecord Cset;
  // Command2(1) "確定", Command2(2) "取消", Command2(3) "削除".
  std::array<QPushButton*, 4> Command2{};

  // The stored definition of the name in Text1(1) into the boxes. The
  // opener's no-ask request ends with it, whatever came of the load.
  void LoadDefinition();
  // Every box and field empty.
  virtual void ClearFields();

 protected:
  // The three buttons, the cancel button and their focus step.
  void addCommandButtons();
  // The dialog laid out: the sketch's frame on top, the boxes 1 .. n under
  // their labels, then `below` (options and the like), the buttons in a row
  // at the bottom. The tab order: the boxes, `tabBelow`, the buttons.
  void LayOut(QWidget* sketchFrame, const std::vector<QString>& labels, QWidget* below = nullptr,
              const std::vector<QWidget*>& tabBelow = {});
  // The other arrangement: the sketch at the top left, the three buttons in
  // a column at its right, `rows` below.
  void LayOutBeside(QWidget* sketchFrame, QLayout* rows);
  // A column of labelled boxes.
  QLayout* LabelledRows(const std::vector<std::pair<QString, QWidget*>>& rows);

  // ---- The frame's steps ----
  void BoxEntered(int index) override;
  bool BoxLeft(int index) override;
  void LoadNamedDefinition() override { LoadDefinition(); }
  virtual void Command2_GotFocus(int index);
  virtual void Command2_Click(int index);
  virtual void Confirm();
  virtual void Delete();

  // ---- The kind's hooks ----
  // Confirm step 1: whether the box must be filled, and the message of an
  // empty or invalid one (by default: "ｸﾛｽ名の入力に誤りがあります。" for the
  // name to set and a cross, "入力に誤りがあります。" for a number, else
  // "ﾗｲﾝ名の入力に誤りがあります。").
  virtual bool Mandatory(int index) const { Q_UNUSED(index); return true; }
  virtual QString FieldText(int index) const;
  virtual bool CheckBoxesFilled();
  // An optional name: neither mandatory nor a number.
  bool OptionalName(int index) const;
  // Confirm step 4: the message of an optional box naming no cross.
  virtual QString UndefinedText(int index) const;
  // Confirm step 5: false after the message of the first failed check.
  virtual bool CheckKind() { return true; }
  // The pairs in order, compared on the fields exactly (blanks and case
  // included): false after the message of the first equal pair.
  bool CheckPairs(const std::vector<NamePair>& pairs);
  // Confirm step 6: the kind's slots from the fields; false after a number
  // that cannot be held (its box has the focus).
  virtual bool FillSlots() { return true; }
  // Confirm step 7: PUTCSET refused (the library has shown why).
  virtual void PutRefused();
  // LoadDefinition: the boxes and their fields from the record; false when
  // the focus is to stay where the kind put it (else it goes to "確定").
  virtual bool FillFromRecord() { return true; }
  // What a stored cross of the kind may hold and use that the dialog
  // cannot show (a slope cross, a turn, a tolerance): its lines for the box
  // that says so when the cross is loaded, none when nothing of it is set.
  // A confirm of the same cross keeps it (LoadedCross).
  virtual QStringList UnshownParts(const CsetRecord& loaded) const;
  virtual bool LoadUnderBusyCursor() const { return true; }
  // LoadDefinition: the information that the name is a line's, after which
  // the focus goes into Text1(1) where LineNameTakesFocus.
  virtual QString LineNameText() const;
  virtual bool LineNameTakesFocus() const { return false; }
  // Delete: the text of an empty name (the dialog brought to the front
  // first where DeleteEmptyToFront), what follows the quoted name, and
  // whether a failed DELCSET leaves the focus where it is.
  virtual QString DeleteEmptyText() const;
  virtual bool DeleteEmptyToFront() const { return true; }
  virtual QString DeleteTail() const;
  virtual bool DeleteFailureKeepsFocus() const { return false; }

  // A loaded value as the frame writes it back (.5, -3, 12.5).
  static QString LoadedNumber(double value);
  // Writes a loaded text into the box and its field.
  void ShowLoaded(int index, const QString& text);
  // Confirm step 6 (and the kinds' own confirms): Cset made the start of
  // the record of `name` (LoadedCross::Start) of CsetKind.
  void StartRecord(const QString& name) { loaded_.Start(Cset, name, CsetKind); }
  // The record as loaded when `name` is the loaded cross's, else nullptr.
  const CsetRecord* LoadedRecord(const QString& name) const { return loaded_.Of(name); }
  // The right-trimmed field of box i into the first slot of a record's name.
  void setNameSlot(QByteArray& slot, int index);

 private:
  // The cross last loaded into the boxes, as stored.
  LoadedCross loaded_;
};

// The lines of UnshownParts: a slope cross (C3) that is set, and a packed
// angle (degrees, minutes and seconds) that is not 0.
QString SlopeCrossPart(const CsetRecord& record);
QString TurnPart(double packed);

// The text without half- and full-width blanks at either end.
QString TrimBlanks(const QString& text);

}  // namespace qxgui
