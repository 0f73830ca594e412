/*
 * Carries one cross between a dialog's boxes and its CSET record. A load reads the record named in
 * box 1 into Cset, keeps a copy in loaded_ and lets the kind's hook fill the boxes. A confirm
 * checks the boxes, takes them into the fields, rebuilds Cset from that copy or from a blank, and
 * stores it. Cset is thus scratch for both paths, while loaded_ lasts until the next accepted load
 * or ClearFields. Boxes and command buttons must exist before a layout function runs, as it places
 * them by pointer.
 */
#include "crosses/cross_line_frame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScopeGuard>

#include "foundation/angle_entry.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"

namespace qxgui {

CrossLineForm::CrossLineForm(QWidget* owner, const QString& formName, const QString& caption, int32_t csetKind)
    : DefinitionForm(owner, formName, caption), CsetKind(csetKind) {
  useNameChange(NameChangedFlg, LastSetName, false);
}

void CrossLineForm::addCommandButtons() {
  makeCommandButtons(Command2, [this](int i) { Command2_Click(i); }, [this](int i) { Command2_GotFocus(i); });
}

void CrossLineForm::LayOutBeside(QWidget* sketchFrame, QLayout* rows) {
  auto* top = new QHBoxLayout;
  top->addWidget(sketchFrame, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  // Slot 0 of Command2 is left out, so that an index is also the button's number: 1 confirm, 2
  // cancel, 3 delete.
  for (int i = 1; i <= 3; ++i) column->addWidget(Command2[static_cast<size_t>(i)]);
  column->addStretch();
  top->addLayout(column);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(top);
  layout->addLayout(rows);
}

QLayout* CrossLineForm::LabelledRows(const std::vector<std::pair<QString, QWidget*>>& rows) {
  auto* grid = new QGridLayout;
  int row = 0;
  for (const auto& [label, box] : rows) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(box, row, 1, Qt::AlignLeft);
    ++row;
  }
  // The empty third column takes the spare width, which keeps each box next to its label.
  grid->setColumnStretch(2, 1);
  return grid;
}

void CrossLineForm::LayOut(QWidget* sketchFrame, const std::vector<QString>& labels, QWidget* below,
                           const std::vector<QWidget*>& tabBelow) {
  auto* grid = new QGridLayout;
  std::vector<QWidget*> order;
  // Labels count from 0 and boxes from 1: labels[0] stands in row 0 beside Text1(1). A Text1 box
  // must exist for each label.
  for (int i = 1; i <= static_cast<int>(labels.size()); ++i) {
    grid->addWidget(new QLabel(labels[static_cast<size_t>(i - 1)], this), i - 1, 0);
    grid->addWidget(Text1(i), i - 1, 1, Qt::AlignLeft);
    order.push_back(Text1(i));
  }
  grid->setColumnStretch(2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(sketchFrame, 0, Qt::AlignHCenter);
  layout->addLayout(grid);
  if (below) layout->addWidget(below);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 1; i <= 3; ++i) buttons->addWidget(Command2[i]);
  layout->addLayout(buttons);
  order.insert(order.end(), tabBelow.begin(), tabBelow.end());
  for (int i = 1; i <= 3; ++i) order.push_back(Command2[i]);
  setTabOrderOf(order);
}

// Forgetting the loaded cross matters after a delete: a confirm of the same name would otherwise
// start from the deleted record and bring back columns that have no box.
void CrossLineForm::ClearFields() {
  ClearBoxes();
  loaded_.Forget();
}

// ---- The cross as loaded ----

void LoadedCross::Keep(const QString& name, const CsetRecord& record) {
  name_ = RTrim(name);
  record_ = record;
}

// Only the name is cleared. The old record stays in memory, but Of gives nullptr while the name is
// empty.
void LoadedCross::Forget() { name_.clear(); }

// Trailing blanks do not count, so "AB" finds a cross kept as "AB   "; case does. The empty test
// stops a blank name from matching after Forget. The pointer is to the member itself, so a later
// Keep changes what it shows.
const CsetRecord* LoadedCross::Of(const QString& name) const {
  return !name_.isEmpty() && RTrim(name) == name_ ? &record_ : nullptr;
}

void LoadedCross::Start(CsetRecord& record, const QString& name, int32_t kind) const {
  if (const CsetRecord* loaded = Of(name)) {
    record = *loaded;
  } else {
    record.Blank();
  }
  // Name and kind come last because the copy above replaces the whole record.
  record.SetName(RTrim(name));
  record.Kind = kind;
}

// ---- Focus ----

void CrossLineForm::BoxEntered(int index) { LoadOnBoxEntered(index, NameGiven(), Text1(1)->text()); }

bool CrossLineForm::BoxLeft(int index) {
  if (index == 1) NoteNameLeft();
  return true;
}

void CrossLineForm::Command2_GotFocus(int index) { CommandFocused(index); }

// ---- Load ----

void CrossLineForm::LoadDefinition() {
  // Whatever comes of it: a refused load is not tried again unasked at every
  // later box, nor does it load another dialog's typed name.
  const auto done = qScopeGuard([] { guiState().pickedName.noAsk = false; });
  NameChangedFlg = 0;
  ScratchName = NameField(RTrim(Text1(1)->text()));
  if (Lnchk(ScratchName, 1) == 0) {
    ShowMessage(caption(), LineNameText(), MsgIcon::Information);
    if (LineNameTakesFocus()) MoveFocus(Text1(1));
    return;
  }
  // A name that is no cross yet ends the load silently. The boxes stay as they are, and a confirm
  // under the new name starts from a blank record, not from the cross loaded before.
  if (Lnchk(ScratchName, 2) != 0) return;
  // Reset so that the kind left by an earlier load cannot pass the comparison below.
  Cset.Kind = 0;
  if (Cset.Get(ScratchName, LoadUnderBusyCursor()) < 0) return;
  if (Cset.Kind != CsetKind) {
    CrossKindMsg(ScratchName, Cset.Kind, this);
    return;
  }
  // With noAsk set the question is skipped. Any answer but Yes leaves the boxes and loaded_
  // untouched.
  if (!guiState().pickedName.noAsk &&
      Ask(QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？"), 2) != MsgAnswer::Yes) {
    BringToFront();
    MoveFocus(Text1(1));
    return;
  }
  guiState().pickedName.noAsk = false;
  loaded_.Keep(ScratchName, Cset);
  const bool focusConfirm = FillFromRecord();
  // Reads the kept copy, not Cset, so nothing the fill hook does to Cset can alter the warning. Of
  // finds the record because Keep has just stored it under this name.
  if (const QStringList parts = UnshownParts(*loaded_.Of(ScratchName)); !parts.isEmpty())
    Warn(QStringLiteral("クロス ") + loaded_.name() + QStringLiteral(" には、この画面にない項目が設定されています。\r\n") +
         parts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") +
         QStringLiteral("確定しても、これらは設定のまま残ります。"));
  if (!focusConfirm) return;
  BringToFront();
  MoveFocus(Command2[1]);
}

QStringList CrossLineForm::UnshownParts(const CsetRecord& loaded) const {
  Q_UNUSED(loaded);
  return {};
}

QString SlopeCrossPart(const CsetRecord& record) {
  const QString name = RTrim(NameSlot(record.C3, 1));
  return name.trimmed().isEmpty() ? QString() : QStringLiteral("傾き指定用クロス名：") + name;
}

QString TurnPart(double packed) {
  if (packed == 0) return QString();
  // The sign is a part of its own because 0 degrees could not carry it: sign -1, 0 degrees and 5
  // minutes begin "－0°5′".
  const AngleParts parts = UnpackAngle(packed);
  return QStringLiteral("回転角：%1%2°%3′%4″")
      .arg(parts.sign < 0 ? QStringLiteral("－") : QString())
      .arg(parts.degrees)
      .arg(parts.minutes)
      .arg(NumberText(parts.seconds, NumberForm::General));
}

QString CrossLineForm::LoadedNumber(double value) { return NumberText(value, NumberForm::Print); }

// Both are written: the user sees the box, but the pair check and the name slots read the field.
void CrossLineForm::ShowLoaded(int index, const QString& text) {
  Text1(index)->setText(text);
  setField(index, text);
}

QString CrossLineForm::LineNameText() const { return QStringLiteral("この名称はﾗｲﾝ名として使用しています。"); }

// ---- Commands ----

void CrossLineForm::Command2_Click(int index) {
  RunCommand(index, [this] { Confirm(); }, [this] { Delete(); });
}

QString CrossLineForm::FieldText(int index) const {
  const BoxRule* rule = boxRule(index);
  // Box 1 is tested first, so its rule is not looked at; every other box must have one.
  if (index == 1 || rule->cls == BoxClass::Cross) return QStringLiteral("ｸﾛｽ名の入力に誤りがあります。");
  if (rule->cls == BoxClass::Number) return QStringLiteral("入力に誤りがあります。");
  return QStringLiteral("ﾗｲﾝ名の入力に誤りがあります。");
}

bool CrossLineForm::OptionalName(int index) const {
  return !Mandatory(index) && boxRule(index)->cls != BoxClass::Number;
}

bool CrossLineForm::CheckBoxesFilled() {
  for (int i = 1; i <= boxCount(); ++i) {
    if (!Mandatory(i)) continue;
    // The check may trim its argument, so it gets a copy and the box keeps what was typed.
    QString text = Text1(i)->text();
    if (CheckInputText(text, boxRule(i)->type) == kCheckValid) continue;
    Warn(FieldRefusal(i, FieldText(i)));
    MoveFocus(Text1(i));
    return false;
  }
  return true;
}

QString CrossLineForm::UndefinedText(int index) const {
  Q_UNUSED(index);
  return QStringLiteral("未設定のｸﾛｽ名です。");
}

// Works on the fields, so they must be taken before the call. Two empty fields count as equal and
// give the message too.
bool CrossLineForm::CheckPairs(const std::vector<NamePair>& pairs) {
  for (const NamePair& pair : pairs) {
    if (field(pair.a) != field(pair.b)) continue;
    Warn(QString::fromUtf16(pair.message));
    MoveFocus(Text1(pair.focus));
    return false;
  }
  return true;
}

void CrossLineForm::PutRefused() { MoveFocus(Text1(1)); }

void CrossLineForm::setNameSlot(QByteArray& slot, int index) { SetNameSlot(slot, 1, RTrim(field(index))); }

void CrossLineForm::Confirm() {
  if (!CheckBoxesFilled()) return;
  for (int i = 1; i <= boxCount(); ++i)
    if (!OptionalName(i)) setField(i, Text1(i)->text());
  if (CheckCrossRoom(field(1)) < 0) {
    CrossLimitMsg();
    return;
  }
  for (int i = 1; i <= boxCount(); ++i) {
    if (!OptionalName(i)) continue;
    QString text = Text1(i)->text();
    // The check runs first and trims the text that Lnchk then looks up. An empty box skips the
    // lookup, and its empty text still goes into the field, replacing any older name.
    if (CheckInputText(text, QStringLiteral("a")) != kCheckEmpty && Lnchk(text, 2) != 0) {
      Warn(UndefinedText(i));
      MoveFocus(Text1(i));
      return;
    }
    setField(i, text);
  }
  if (!CheckKind()) return;
  // Must come before FillSlots, since it overwrites all of Cset. If FillSlots then refuses, the
  // half-filled Cset does no harm: the next confirm starts it afresh.
  StartRecord(RTrim(field(1)));
  if (!FillSlots()) return;
  if (Cset.Put() != 0) {
    PutRefused();
    return;
  }
  Finish();
}

QString CrossLineForm::DeleteEmptyText() const { return QStringLiteral("ｸﾛｽ名が未入力です。"); }

QString CrossLineForm::DeleteTail() const { return QStringLiteral("を削除します。"); }

// Each refusal leaves the boxes and loaded_ as they were, so the user can still confirm or try
// again; they are cleared only once DelCset has returned 0.
void CrossLineForm::Delete() {
  const QString name = NameToSet();
  if (!DeletableName(name, 2, DeleteEmptyText(), DeleteEmptyToFront())) return;
  const QString question = QLatin1Char('"') + name + QLatin1Char('"') + DeleteTail();
  if (Ask(question, 2) != MsgAnswer::Yes) {
    MoveFocus(Text1(1));
    return;
  }
  if (DelCset(name) != 0) {
    if (!DeleteFailureKeepsFocus()) MoveFocus(Text1(1));
    return;
  }
  ClearFields();
  Finish();
}

QString TrimBlanks(const QString& text) {
  QString trimmed = text;
  // Called for its effect on the argument, which it trims in place; the verdict is dropped.
  CheckInputText(trimmed, QStringLiteral("A"));
  return trimmed;
}

}  // namespace qxgui
