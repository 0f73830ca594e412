/*
 * Runs the name handling that the widening line dialogs have in common and leaves loading, storing
 * and the base line check to the derived dialog. Leaving Text7 with a changed name only marks a
 * load in LoadPending; entering a box, or the OK or delete button, then starts it through
 * LoadDefinition. LastLoadedName holds the name last considered for a load, and the shared
 * pickedName.noAsk flag lets a dialog opened for a named line load at once and unasked.
 */
#include "planinput/widening_line_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {
constexpr int kNameBox = 7, kBaseBox = 1;
}  // namespace

WideningLineForm::WideningLineForm(QWidget* owner, const QString& formName, const QString& caption)
    : DefinitionForm(owner, formName, caption) {
  const QStringList captions{QStringLiteral("確定"), QStringLiteral("取消"), QStringLiteral("削除")};
  for (int i = 0; i < 3; ++i) {
    Command2[i] = new QPushButton(captions.at(i), this);
    Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
    onClick(Command2[i], QStringLiteral("Command2_Click"), [this, i] {
      switch (i) {
        case 0: Ok(); break;
        case 1: Cancel(); break;
        default: Delete(); break;
      }
    });
    onEnter(Command2[i], QStringLiteral("Command2_GotFocus"), [this, i] {
      // Cancel skips the pending load, so giving up does not first read a definition or ask about
      // one.
      if (i != 1) RunPendingLoad();
      ClearPickedName();
    });
  }
  setCancelButton(Command2[1]);
}

QWidget* WideningLineForm::BuildNameRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // The name to set, with the 5-byte rule; the base line, checked by the dialog.
  Text7 = addBox(kNameBox, NameBox({}));
  BoxRule base = LineBox({});
  base.checkOnLeave = false;
  Text1 = addBox(kBaseBox, base);
  Text7->setObjectName(QStringLiteral("Text7"));
  Text1->setObjectName(QStringLiteral("Text1"));
  layout->addWidget(new QLabel(QStringLiteral("ライン名："), row));
  layout->addWidget(Text7);
  layout->addSpacing(Text7->sizeHint().width() / 2);
  layout->addWidget(new QLabel(QStringLiteral("拡幅基準ライン名："), row));
  layout->addWidget(Text1);
  layout->addStretch();
  // textChanged also fires when the program sets the text, so both copies follow a name filled in
  // by code as well as a typed one.
  connect(Text7, &QLineEdit::textChanged, this, [this](const QString& text) { DefLineName = text; });
  connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) { BaseLineName = text; });
  return row;
}

void WideningLineForm::ResetNames() {
  FormTitle = caption();
  ClearBoxes();
  DefLineName.clear();
  BaseLineName.clear();
  LoadPending = 0;
  LastLoadedName.clear();
}

// ---- The names' focus steps (after the frame's: the pick taken, blanks trimmed) ----

void WideningLineForm::RunPendingLoad() {
  // LoadPending is not cleared here: a LoadDefinition that leaves it at 1 is run again at the next
  // input entered.
  if (LoadPending == 1 && HasText(Text7->text())) LoadDefinition();
}

void WideningLineForm::BoxEntered(int index) {
  RunPendingLoad();
  // A dialog opened for a named line shows it at once, without asking.
  if (index == kNameBox && guiState().pickedName.noAsk) {
    // Noted before the load, so that leaving Text7 unchanged afterwards does not mark the same
    // name again.
    LastLoadedName = Text7->text();
    LoadDefinition();
  }
}

bool WideningLineForm::BoxLeft(int index) {
  if (index == kBaseBox) {
    QString text = Text1->text().left(6);
    return CheckInputText(text, QStringLiteral("A")) == kCheckEmpty || BaseLineLeft();
  }
  // A new name loads nothing until the next input of the dialog.
  int16_t length = 0;
  const QString name = TrimToBytes(Text7->text(), length);
  // Both sides are trimmed, so blanks added around the name do not count as a new one.
  if (name != TrimToBytes(LastLoadedName, length)) {
    LoadPending = 1;
    LastLoadedName = name;
  } else {
    LoadPending = 0;
  }
  return true;
}

void WideningLineForm::StopLoad() {
  // Cleared before the focus moves, because entering Text7 runs a pending load and would start the
  // stopped one again. LastLoadedName stays, so leaving the box unchanged marks no new load.
  LoadPending = 0;
  Text7->setFocus();
}

bool WideningLineForm::ShowStored() {
  PickedName& picked = guiState().pickedName;
  if (!picked.noAsk) {
    const MsgAnswer answer = Ask(QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか。"), 1);
    raise();
    if (answer != MsgAnswer::Yes) {
      StopLoad();
      return false;
    }
  }
  // Spent on this one load, so the next stored name typed in the same dialog is asked about.
  picked.noAsk = false;
  return true;
}

// ---- Buttons ----

bool WideningLineForm::NeedName(QString& name) {
  name = Text7->text().left(kNameChars);
  QString checked = name;
  if (CheckInputText(checked, QStringLiteral("A")) != kCheckEmpty) return true;
  ShowMessage(FormTitle, QStringLiteral("ライン名が入力されていません。"), MsgIcon::Exclamation);
  Text7->setFocus();
  return false;
}

bool WideningLineForm::DeleteLine(const QString& name, int defaultButton,
                                  const std::function<int32_t(char*)>& deleteItem) {
  if (Lnchk(name, 1) != 0) {
    NotDefinedMsg(name, 1);
    return false;
  }
  const QString question = QLatin1Char('"') + FitName5(name).leftJustified(6, QLatin1Char(' ')) +
                           QStringLiteral("\"を削除します。");
  if (Ask(question, defaultButton) != MsgAnswer::Yes) return false;
  TextArg line = TextArg::name(name);
  // Set only after the answer, so the question is not shown under the busy pointer; it stays in
  // force through deleteItem.
  BusyCursor busy;
  return deleteItem(line.data()) == 0;
}

void WideningLineForm::closeEvent(QCloseEvent* event) {
  SetGridItemEnabled(GridAxis::Rows, GridCommand::Paste, false);
  DefinitionForm::closeEvent(event);
}

void RegisterWideningDialog(MDIForm1& window, const QString& menuName, int16_t kind,
                            std::function<void(QWidget* owner)> showSingle,
                            std::function<WideningLineForm*(QWidget* owner)> create) {
  window.registerDialog(menuName, [showSingle](QWidget* owner) {
    BusyCursor busy;
    showSingle(owner);
  });
  RegisterDefinitionDialog(kind, [create](QWidget* owner, QWidget* parentForm) -> QWidget* {
    WideningLineForm* form = create(owner);
    // ParentForm is set once create has returned, so the form's constructor cannot use it yet;
    // create must not return null.
    form->ParentForm = parentForm;
    return form;
  });
}

}  // namespace qxgui
