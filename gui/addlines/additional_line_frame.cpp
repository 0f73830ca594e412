/*
 * Carries out the common load, confirm and delete sequences of a dialog that edits one GSET
 * record, calling virtual hooks where a kind differs. Loading goes from the stored definition to
 * Gset and then to the boxes. Confirming goes the other way, from boxes to fields to Gset to Put,
 * and a step that refuses ends it before Finish. NameChanged and LastName are handed to
 * DefinitionForm once, in the constructor.
 */
#include "addlines/additional_line_frame.h"

#include <QLineEdit>
#include <QPushButton>

#include "foundation/gui_state.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"

namespace qxgui {

AdditionalLineForm::AdditionalLineForm(QWidget* owner, const QString& formName, const QString& caption,
                                       int32_t gsetKind)
    : DefinitionForm(owner, formName, caption), GsetKind(gsetKind) {
  useNameChange(NameChanged, LastName, true);
}

void AdditionalLineForm::addCommandButtons() {
  makeCommandButtons(Command2, [this](int i) { Command2_Click(i); }, [this](int i) { Command2_GotFocus(i); });
}

void AdditionalLineForm::Clear_Input() { ClearBoxes(); }

// ---- Focus ----

void AdditionalLineForm::BoxEntered(int index) { LoadOnBoxEntered(index, NameGiven(), Text1(1)->text()); }

bool AdditionalLineForm::BoxLeft(int index) {
  if (index == 1) NoteNameLeft();
  return true;
}

void AdditionalLineForm::LoadOnButtonFocus() { LoadChangedName(); }

void AdditionalLineForm::Command2_GotFocus(int index) { CommandFocused(index); }

// ---- Load ----

void AdditionalLineForm::Load_Gset() {
  LoadDefinition();
  // Whatever came of it: a refused load is not tried again unasked at every
  // later box, nor does it load another dialog's typed name.
  guiState().pickedName.noAsk = false;
}

void AdditionalLineForm::LoadDefinition() {
  Gset.Blank(true);
  // Cleared before the question, so the flag is down even when the load ends at the next return.
  NameChanged = 0;
  Gset.Count = LoadCount();
  if (!AskToShowGset(Gset, NameToSet(), GsetKind, LoadUnderBusyCursor(), [this] { return LoadedCountOk(); })) return;
  NameChanged = 0;
  FillFromRecord();
  KeepLoadedGset(Gset, ShownParts());
  BringToFront();
  MoveFocus(Command2[1]);
}

// ---- Commands ----

void AdditionalLineForm::Command2_Click(int index) {
  RunCommand(index, [this] { Confirm(); }, [this] { Delete(); });
}

QString AdditionalLineForm::EmptyText(int index) const {
  const BoxRule* rule = boxRule(index);
  if (rule->cls == BoxClass::Cross) return QStringLiteral("ｸﾛｽ名の入力に誤りがあります。");
  if (rule->cls == BoxClass::Number) return QStringLiteral("入力に誤りがあります。");
  return QStringLiteral("ﾗｲﾝ名の入力に誤りがあります。");
}

bool AdditionalLineForm::CheckEmptyBoxes() {
  for (int i = 1; i <= boxCount(); ++i) {
    QString text = Text1(i)->text();
    if (CheckInputText(text, boxRule(i)->type) != kCheckEmpty) continue;
    Warn(FieldRefusal(i, EmptyText(i)));
    if (EmptyBoxToFront()) BringToFront();
    MoveFocus(Text1(i));
    return false;
  }
  return true;
}

void AdditionalLineForm::FillName() {
  // The assignment replaces the whole record, so name and kind are set after it, and FillSlots may
  // write its slots only after this method.
  Gset = StartingGset(field(1), GsetKind);
  Gset.SetName(field(1));
  Gset.Kind = GsetKind;
}

void AdditionalLineForm::PutRefused() { MoveFocus(Text1(1)); }

void AdditionalLineForm::Confirm() {
  if (!CheckEmptyBoxes()) return;
  // The empty check reads the boxes, but the later steps read the fields, so the copy has to sit
  // between them.
  for (int i = 1; i <= boxCount(); ++i) setField(i, Text1(i)->text());
  if (CheckLineRoom(field(1)) < 0) {
    LineLimitMsg();
    return;
  }
  if (!CheckSameNames()) return;
  FillName();
  if (!FillSlots()) return;
  if (Gset.Put() != 0) {
    PutRefused();
    return;
  }
  Finish();
}

void AdditionalLineForm::Delete() {
  const QString name = NameToSet();
  if (!DeletableName(name, 1, DeleteEmptyText(), DeleteEmptyToFront())) return;
  const QString question = QLatin1Char('"') + name + QStringLiteral("\"を削除します。");
  // DelGset runs only after a Yes; a No and a refused deletion then leave by the same path, with
  // the boxes untouched.
  if (Ask(question, DeleteDefaultButton()) != MsgAnswer::Yes || DelGset(name) != 0) {
    if (!DeleteKeepsFocus()) MoveFocus(Text1(1));
    return;
  }
  Clear_Input();
  Finish();
}

}  // namespace qxgui
