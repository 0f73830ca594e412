#pragma once
// The frame of the additional-line dialogs relative to lines and crosses:
// each dialog edits one GSET item of the data set. On DefinitionForm it adds
// the frame's own state and procedures under their names: the record, the
// changed-name flag NameChanged with LastName, Load_Gset (the stored
// definition of the name in Text1(1), after a question unless the opener
// asked for none), Clear_Input, the confirm (empty boxes, fields, room for
// the line, pairs of equal names, the record, PUTGSET), the delete and the
// focus rules that load a newly typed name.
//
// A kind's dialog fills the hooks: which boxes are empty, which names must
// differ, how the record is filled and read back, and where the few
// departures of its kind lie (GsetTableForm does this from a table).
#include <QString>

#include <array>
#include <cstdint>

#include "foundation/definition_form.h"
#include "foundation/definition_records.h"

class QPushButton;

namespace qxgui {

class AdditionalLineForm : public DefinitionForm {
  Q_OBJECT

 public:
  AdditionalLineForm(QWidget* owner, const QString& formName, const QString& caption, int32_t gsetKind);

  // ---- State of the frame ----
  const int32_t GsetKind;
  int16_t NameChanged = 0;
  QString LastName;
  GsetRecord Gset;
  // Command2(1) "確定", Command2(2) "取消", Command2(3) "削除".
  std::array<QPushButton*, 4> Command2{};

  void Load_Gset();
  virtual void Clear_Input();

 protected:
  // The three buttons, the cancel button and their focus step.
  void addCommandButtons();

  // ---- The frame's steps, each with the kind's share ----
  void BoxEntered(int index) override;
  bool BoxLeft(int index) override;
  // The focus comes to a button (or an option) that loads a typed name.
  void LoadOnButtonFocus();
  virtual void Command2_GotFocus(int index);
  virtual void Command2_Click(int index);
  virtual void Confirm();
  virtual void Delete();

  void LoadNamedDefinition() override { Load_Gset(); }

  // The kind's hooks.
  // Confirm step 1: false after the message of the first empty box (by
  // default every box in index order, its message by its class, the dialog
  // brought to the front).
  virtual bool CheckEmptyBoxes();
  virtual QString EmptyText(int index) const;
  virtual bool EmptyBoxToFront() const { return true; }
  // Confirm step 4: false after the message of the first equal pair.
  virtual bool CheckSameNames() { return true; }
  // Confirm step 5: the kind's slots from the fields; false after a number
  // that cannot be held (its box has the focus).
  virtual bool FillSlots() { return true; }
  // Confirm step 7: PUTGSET refused (the library has shown why).
  virtual void PutRefused();
  // Load_Gset step 10: the boxes and fields from the record.
  virtual void FillFromRecord() {}
  // The header fields the boxes show (GsetPart); the others are kept as
  // loaded, and named as the dialog opens when they are set.
  virtual unsigned ShownParts() const = 0;
  // GETGSET under the busy cursor.
  virtual bool LoadUnderBusyCursor() const { return false; }
  // The Count passed to GETGSET (non-zero asks for the rows of a chain),
  // and the check of what came back (false: nothing is loaded).
  virtual int32_t LoadCount() const { return 0; }
  virtual bool LoadedCountOk() { return true; }
  // Delete: the message of an empty name, whether it brings the dialog to
  // the front, the default button of the question, and whether a No or a
  // refusal keeps the focus on the button.
  virtual QString DeleteEmptyText() const { return QStringLiteral("ﾗｲﾝ名が未入力です。"); }
  virtual bool DeleteEmptyToFront() const { return true; }
  virtual int DeleteDefaultButton() const { return 2; }
  virtual bool DeleteKeepsFocus() const { return false; }

  // The record's name slot of the line to set from the name field, over
  // the definition as loaded when it is the same line's (the rest blank).
  void FillName();

 private:
  void LoadDefinition();
};

}  // namespace qxgui
