#include "planinput/widening_line_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/field_checks.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"

namespace qxgui {

namespace {
constexpr int kNameChars = 5;
}

WideningLineForm::WideningLineForm(QWidget* owner, const QString& caption) : QWidget(owner, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(caption);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  const QStringList captions{QStringLiteral("確定"), QStringLiteral("取消"), QStringLiteral("削除")};
  for (int i = 0; i < 3; ++i) {
    Command2[i] = new QPushButton(captions.at(i), this);
    Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
    connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
}

QWidget* WideningLineForm::BuildNameRow(const QString& nameCaption, const QString& baseCaption) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(nameCaption, row));
  Text7 = new QLineEdit(row);
  Text7->setObjectName(QStringLiteral("Text7"));
  Text7->setMaxLength(kNameChars);
  FitBoxWidth(Text7, kNameChars + 2);
  layout->addWidget(Text7);
  layout->addSpacing(Text7->width() / 2);
  layout->addWidget(new QLabel(baseCaption, row));
  Text1 = new QLineEdit(row);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setMaxLength(kNameChars);
  FitBoxWidth(Text1, kNameChars + 2);
  layout->addWidget(Text1);
  layout->addStretch();
  connect(Text7, &QLineEdit::textChanged, this, [this](const QString& text) { DefLineName = text; });
  connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) { BaseLineName = text; });
  return row;
}

void WideningLineForm::ResetNames() {
  FormTitle = windowTitle();
  Text1->clear();
  Text7->clear();
  DefLineName.clear();
  BaseLineName.clear();
  LoadPending = 0;
  LastLoadedName.clear();
}

void WideningLineForm::showForm() {
  show();
  raise();
  activateWindow();
}

// ---- Focus steps ----

void WideningLineForm::InstallFocusSteps() {
  setTabOrder(Text7, Text1);
  checks_ = new FieldChecks(this);
  checks_->setCancelButton(Command2[1]);
  checks_->onEnter(Text7, [this] { NameEntered(); });
  checks_->onLeave(Text7, [this] {
    if (!CheckNameLength()) return false;
    NameLeft();
    return true;
  });
  checks_->onEnter(Text1, [this] { BaseEntered(); });
  checks_->onLeave(Text1, [this] {
    QString text = Text1->text().left(6);
    if (CheckInputText(text, QStringLiteral("A")) == kCheckEmpty) return true;
    return BaseLineLeft();
  });
  for (int i = 0; i < 3; ++i) {
    checks_->onEnter(Command2[i], [this, i] {
      if (i != 1) RunPendingLoad();
      ClearPickedName();
    });
  }
}

bool WideningLineForm::CheckNameLength() {
  int16_t length = 0;
  QString trimmed = Text7->text();
  while (trimmed.endsWith(QLatin1Char(' '))) trimmed.chop(1);
  if (TrimToBytes(Text7->text(), length, kNameChars) == trimmed) return true;
  ShowMessage(QString(), QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。"), MsgIcon::None);
  return false;
}

void WideningLineForm::RunPendingLoad() {
  if (LoadPending == 1 && HasText(Text7->text())) LoadDefinition();
}

void WideningLineForm::NameEntered() {
  PickedName& picked = guiState().pickedName;
  TakePickedName(Text7);
  int16_t length = 0;
  Text7->setText(TrimToBytes(Text7->text(), length));
  RunPendingLoad();
  // A dialog opened for a named line shows it at once, without asking.
  if (picked.noAsk) {
    LastLoadedName = Text7->text();
    LoadDefinition();
  }
}

void WideningLineForm::NameLeft() {
  QString text = Text7->text();
  if (CheckInputText(text, QStringLiteral("A")) == kCheckEmpty) return;
  int16_t length = 0;
  const QString name = TrimToBytes(Text7->text(), length);
  if (name != TrimToBytes(LastLoadedName, length)) {
    LoadPending = 1;
    LastLoadedName = name;
  } else {
    LoadPending = 0;
  }
}

void WideningLineForm::BaseEntered() {
  if (guiState().pickedName.pending) {
    TakePickedName(Text1);
  } else {
    int16_t length = 0;
    Text1->setText(TrimToBytes(Text1->text(), length));
    guiState().lastInputControl = Text1;
  }
  RunPendingLoad();
}

// ---- Buttons ----

void WideningLineForm::Command2_Click(int index) {
  switch (index) {
    case 0: Ok(); break;
    case 1: Cancel(); break;
    case 2: Delete(); break;
    default: break;
  }
}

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
  TextArg line = TextArg::name(name);
  int32_t kind = 1;
  if (qx().LNCHK(line.data(), &kind) != 0) {
    NotDefinedMsg(name, 1);
    return false;
  }
  const QString question = QLatin1Char('"') + FitName5(name).leftJustified(6, QLatin1Char(' ')) +
                           QStringLiteral("\"を削除します。");
  if (ShowMessage(FormTitle, question, MsgIcon::Question, MsgButtons::YesNo, defaultButton) != MsgAnswer::Yes)
    return false;
  int32_t result = 0;
  {
    BusyCursor busy;
    result = deleteItem(line.data());
  }
  return result == 0;
}

void WideningLineForm::Redraw() {
  MDIForm1* window = MDIForm1::instance();
  if (window && window->AutoRedrawFlag() == -1) draw_imageview(1, 0);
}

void WideningLineForm::Unload() { close(); }

// ---- Life ----

void WideningLineForm::closeEvent(QCloseEvent* event) {
  unloading_ = true;
  if (ParentForm) ParentForm->show();
  else if (MDIForm1* window = MDIForm1::instance()) window->activateWindow();
  SetGridItemEnabled(GridAxis::Rows, GridCommand::Paste, false);
  guiState().lastInputControl = nullptr;
  event->accept();
}

void WideningLineForm::showEvent(QShowEvent* event) {
  if (ParentForm && ParentForm != this) ParentForm->hide();
  QWidget::showEvent(event);
  // The name of the widening line is the first input.
  if (!event->spontaneous() && !focusWidget()) Text7->setFocus();
}

bool WideningLineForm::event(QEvent* event) {
  // The opener's busy pointer ends when the dialog comes up.
  if (event->type() == QEvent::WindowActivate) SetBusyCursor(0);
  return QWidget::event(event);
}

void WideningLineForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Command2[1]->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void RegisterWideningDialog(MDIForm1& window, const QString& menuName, int16_t kind,
                            std::function<void(QWidget* owner)> showShared,
                            std::function<WideningLineForm*(QWidget* owner)> create) {
  window.registerDialog(menuName, [showShared](QWidget* owner) {
    BusyCursor busy;
    showShared(owner);
  });
  RegisterDefinitionDialog(kind, [create](QWidget* owner, QWidget* parentForm) -> QWidget* {
    WideningLineForm* form = create(owner);
    form->ParentForm = parentForm;
    return form;
  });
}

}  // namespace qxgui
