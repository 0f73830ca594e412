/*
 * Runs the common course of a dialog that defines a cross. Leaving the name box notes a changed
 * name, reaching another box or button loads its stored record, and the confirm writes the boxes
 * back through Cset. Derived forms add their part in CheckKind, FillRecord and FillFromRecord.
 * NameChanged, LastName and the picked name's noAsk flag decide whether a load runs and whether it
 * asks first, so the order in which they are set and cleared matters.
 */
#include "crosses2/cross_frame.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"

namespace qxgui {

CrossDefinitionForm::CrossDefinitionForm(QWidget* owner, const QString& formName, const QString& caption,
                                         int32_t csetKind)
    : DefinitionForm(owner, formName, caption), CsetKind(csetKind) {}

void CrossDefinitionForm::addCommandButtons() {
  const char16_t* captions[] = {u"確定", u"取消", u"削除"};
  for (int i = 1; i <= 3; ++i) {
    Command2[i] = new QPushButton(QString::fromUtf16(captions[i - 1]), this);
    Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
    // In a Qt dialog an auto-default button can be pressed by Enter typed in a box, which would
    // confirm or delete by accident.
    Command2[i]->setAutoDefault(false);
    onClick(Command2[i], QStringLiteral("Command2_Click"), [this, i] { Command2_Click(i); });
    onEnter(Command2[i], QStringLiteral("Command2_GotFocus"), [this, i] { Command2_GotFocus(i); });
  }
  setCancelButton(Command2[2]);
}

// Also false while box 1 does not exist yet.
bool CrossDefinitionForm::NameGiven() const { return Text1(1) && !RTrim(Text1(1)->text()).isEmpty(); }

void CrossDefinitionForm::setBox(int index, const QString& text) {
  Text1(index)->setText(text);
  setField(index, text);
}

void CrossDefinitionForm::ClearCrossFields() {
  ClearBoxes();
  // A form without an angle group has null buttons here.
  if (Option1[1]) SetSwitch(1);
}

// ---- The angle group ----

void CrossDefinitionForm::addAngleGroup(int first, int secondsWidth, int mark) {
  angleFirst_ = first;
  const int widths[] = {3, 2, secondsWidth};
  for (int i = 0; i < 3; ++i) {
    BoxRule rule = NumberBox(widths[i], {mark}, i == 2 ? QStringLiteral("F") : QStringLiteral("I"));
    rule.pick = Pick::Drop;
    addBox(first + i, rule);
  }
  auto* group = new QButtonGroup(this);
  for (int i = 1; i <= 2; ++i) {
    Option1[i] = new QRadioButton(i == 1 ? QStringLiteral("＋") : QStringLiteral("－"), this);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    group->addButton(Option1[i]);
    onClick(Option1[i], QStringLiteral("Option1_Click"), [this] { Sign = SwitchSign(); });
    onEnter(Option1[i], QStringLiteral("Option1_GotFocus"), [this] {
      // The load reads noAsk from the picked name, so it has to run before that name is cleared.
      LoadOnButtonFocus();
      ClearPickedName();
    });
  }
  SetSwitch(1);
}

QBoxLayout* CrossDefinitionForm::angleRow(const QString& caption) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(caption, this));
  auto* sign = new QVBoxLayout;
  sign->addWidget(Option1[1]);
  sign->addWidget(Option1[2]);
  row->addLayout(sign);
  row->addWidget(new QLabel(QStringLiteral("("), this));
  const char16_t* units[] = {u"度", u"分", u"秒"};
  for (int i = 0; i < 3; ++i) {
    row->addWidget(Text1(angleFirst_ + i));
    row->addWidget(new QLabel(QString::fromUtf16(units[i]), this));
  }
  row->addWidget(new QLabel(QStringLiteral("）"), this));
  row->addStretch();
  return row;
}

bool CrossDefinitionForm::AngleBoxLeft(int index) {
  const QString message = AngleBoxMessage(Text1(index)->text(), static_cast<AnglePart>(index - angleFirst_));
  if (message.isEmpty()) return true;
  Warn(message);
  BringToFront();
  return false;
}

int16_t CrossDefinitionForm::SwitchSign() const { return Option1[1]->isChecked() ? 1 : -1; }

void CrossDefinitionForm::SetSwitch(int16_t sign) {
  Option1[sign >= 0 ? 1 : 2]->setChecked(true);
  Sign = sign >= 0 ? 1 : -1;
}

// ---- Focus ----

void CrossDefinitionForm::BoxEntered(int index) {
  // Box 1 is left out so that going back to the name does not load it while it is being edited.
  if (NameGiven() && NameChanged == 1 && index != 1) LoadCrossDefinition();
  // A load in the line above has already reset this flag, so one entry never loads twice.
  if (guiState().pickedName.noAsk) {
    // Noted as the last name, so leaving box 1 later does not take the picked name for a new
    // change.
    LastName = Text1(1)->text();
    LoadCrossDefinition();
  }
}

void CrossDefinitionForm::TrackName() {
  const QString trimmed = RTrim(Text1(1)->text());
  // Trailing blanks don't count: "A1" and "A1 " are the same name. An unchanged name leaves
  // NameChanged alone, so a load still pending is not lost.
  if (trimmed != RTrim(LastName)) {
    NameChanged = 1;
    LastName = trimmed;
  }
}

bool CrossDefinitionForm::BoxLeft(int index) {
  if (isAngleBox(index)) return AngleBoxLeft(index);
  if (index == 1) TrackName();
  return true;
}

void CrossDefinitionForm::LoadOnButtonFocus() {
  if (NameGiven() && NameChanged == 1) LoadCrossDefinition();
}

void CrossDefinitionForm::Command2_GotFocus(int index) {
  // "取消" loads nothing, so cancelling never brings up the question about stored data.
  if (index != 2) LoadOnButtonFocus();
  ClearPickedName();
}

// ---- Load ----

void CrossDefinitionForm::LoadCrossDefinition() {
  LoadDefinition();
  // Whatever came of it: a refused load is reported once, not again at
  // every later box of this or another dialog.
  guiState().pickedName.noAsk = false;
}

void CrossDefinitionForm::LoadDefinition() {
  // Cleared before anything can fail or move the focus, so a name is tried once and not again
  // until it changes.
  NameChanged = 0;
  LoadName = RTrim(Text1(1)->text());
  if (Lnchk(LoadName, 1) == 0) {
    ShowMessage(caption(), QStringLiteral("この名称はﾗｲﾝ名として使用しています。"), MsgIcon::Information);
    if (LineNameTakesFocus()) MoveFocus(Text1(1));
    return;
  }
  // No cross of this name exists, so it is a new one and the boxes stay as they are.
  if (Lnchk(LoadName, 2) < 0) return;
  // Zeroed first so that a kind left from an earlier record can't pass for the one read now.
  Cset.Kind = 0;
  if (Cset.Get(LoadName, LoadUnderBusyCursor()) < 0) return;
  if (Cset.Kind != CsetKind) {
    CrossKindMsg(LoadName, Cset.Kind, this);
    return;
  }
  // A name flagged noAsk skips the question, as the left operand then ends the test.
  if (!guiState().pickedName.noAsk &&
      Ask(QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？"), 2) != MsgAnswer::Yes) {
    BringToFront();
    MoveFocus(Text1(1));
    return;
  }
  guiState().pickedName.noAsk = false;
  // When this fails, the focus stays wherever FillFromRecord left it.
  if (!FillFromRecord()) return;
  BringToFront();
  // Giving the button the focus runs its own load handler, which does nothing because NameChanged
  // is already 0.
  MoveFocus(Command2[1]);
}

// ---- Commands ----

void CrossDefinitionForm::Command2_Click(int index) {
  switch (index) {
    case 1: Confirm(); break;
    case 2: Cancel(); break;
    case 3: Delete(); break;
    default: break;
  }
}

QString CrossDefinitionForm::EmptyText(int index) const {
  if (index == 1) return QStringLiteral("ｸﾛｽ名の入力に誤りがあります。");
  const BoxRule* rule = boxRule(index);
  if (rule->cls == BoxClass::Cross) return QStringLiteral("ｸﾛｽ名の入力に誤りがあります。");
  if (rule->cls == BoxClass::Number) return QStringLiteral("入力に誤りがあります。");
  return QStringLiteral("ﾗｲﾝ名の入力に誤りがあります。");
}

bool CrossDefinitionForm::CheckEmptyBoxes() {
  for (int i = 1; i <= boxCount(); ++i) {
    // Blank angle parts are allowed.
    if (isAngleBox(i)) continue;
    QString text = Text1(i)->text();
    if (CheckInputText(text, boxRule(i)->type) != kCheckEmpty) continue;
    Warn(EmptyText(i));
    MoveFocus(Text1(i));
    return false;
  }
  return true;
}

bool CrossDefinitionForm::CheckPairs(const std::vector<SamePair>& pairs, const std::vector<int>& optional) {
  const auto blankOptional = [&](int index) {
    // Two blank optional boxes hold equal text but are no clash, so a pair with a blank optional
    // member is passed over.
    return std::find(optional.begin(), optional.end(), index) != optional.end() && RTrim(field(index)).isEmpty();
  };
  for (const SamePair& pair : pairs) {
    if (field(pair.a) != field(pair.b) || blankOptional(pair.a) || blankOptional(pair.b)) continue;
    Warn(QString::fromUtf16(pair.message));
    MoveFocus(Text1(pair.focus));
    return false;
  }
  return true;
}

bool CrossDefinitionForm::ReadNumber(int index, double& value) {
  // Reads the field, not the box, so the fields must have been copied beforehand, as Confirm does.
  if (BoxNumber(field(index), value)) return true;
  Warn(QStringLiteral("入力に誤りがあります。"));
  MoveFocus(Text1(index));
  return false;
}

void CrossDefinitionForm::setNameSlot(QByteArray& slot, int index) { SetNameSlot(slot, 1, RTrim(field(index))); }

void CrossDefinitionForm::Confirm() {
  if (!CheckEmptyBoxes()) return;
  // All later steps, CheckKind and FillRecord included, read the fields, so they are copied from
  // the boxes first.
  for (int i = 1; i <= boxCount(); ++i) setField(i, Text1(i)->text());
  if (CheckCrossRoom(field(1)) < 0) {
    CrossLimitMsg();
    return;
  }
  if (!CheckKind()) return;
  // Placed after the checks and before the first assignment, so a refused entry never gets this
  // far and the name and kind are set on a blanked record.
  Cset.Blank();
  Cset.SetName(RTrim(field(1)));
  Cset.Kind = CsetKind;
  Cset.Count = 0;
  if (!FillRecord()) return;
  if (Cset.Put() != 0) {
    if (!PutRefusedKeepsFocus()) MoveFocus(Text1(1));
    return;
  }
  Finish();
}

void CrossDefinitionForm::Delete() {
  const QString name = NameField(Text1(1)->text());
  // The check gets a copy because it may rewrite its argument, while the name is still needed for
  // the lookup, the question and the deletion.
  QString check = name;
  if (CheckInputText(check, QStringLiteral("A")) == kCheckEmpty) {
    Warn(DeleteEmptyText());
    if (DeleteEmptyToFront()) BringToFront();
    MoveFocus(Text1(1));
    return;
  }
  if (Lnchk(name, 2) < 0) {
    NotDefinedMsg(name, 2);
    MoveFocus(Text1(1));
    return;
  }
  const QString question = QLatin1Char('"') + name + QStringLiteral("\"を削除します。");
  if (Ask(question, 2) != MsgAnswer::Yes) {
    MoveFocus(Text1(1));
    return;
  }
  if (DelCset(name) != 0) {
    if (!DeleteFailureKeepsFocus()) MoveFocus(Text1(1));
    return;
  }
  // The boxes are emptied only after the deletion has succeeded; a refusal above leaves them
  // filled.
  ClearCrossFields();
  Finish();
}

}  // namespace qxgui

namespace qxgui {

void LayOutCrossDialog(QWidget* form, QWidget* sketchFrame, QLayout* rows,
                       const std::array<QPushButton*, 4>& buttons) {
  auto* top = new QHBoxLayout;
  top->addWidget(sketchFrame, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  // Buttons count from 1, so entry 0 of the array is never used.
  for (int i = 1; i <= 3; ++i) column->addWidget(buttons[static_cast<size_t>(i)]);
  column->addStretch();
  top->addLayout(column);
  auto* layout = new QVBoxLayout(form);
  // Ties the dialog to the size its contents ask for, so the user can't resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(top);
  layout->addLayout(rows);
}

QString TrimBlanks(const QString& text) {
  QString trimmed = text;
  // Called for its side effect on the text; the result code is ignored.
  CheckInputText(trimmed, QStringLiteral("A"));
  return trimmed;
}

QLayout* LabelledRows(QWidget* form, const std::vector<std::pair<QString, QWidget*>>& rows) {
  auto* grid = new QGridLayout;
  int row = 0;
  for (const auto& [label, box] : rows) {
    grid->addWidget(new QLabel(label, form), row, 0);
    grid->addWidget(box, row, 1, Qt::AlignLeft);
    ++row;
  }
  // The empty third column takes the spare width and keeps labels and boxes together on the left.
  grid->setColumnStretch(2, 1);
  return grid;
}

}  // namespace qxgui
