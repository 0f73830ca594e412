/*
 * Takes a current and a new name and has RenameLineCross exchange them, then redraws. Form_Load
 * fills the current name from the first source available: the open click list, the tree's current
 * leaf, or all names in sorted order. Every change of the new name runs CheckNames, leaving the
 * box checks its byte length, and accepting runs CheckNames once more before the rename. Open
 * publishes the dialog before loading it, and Form_Load withdraws that pointer to report a
 * failure.
 */
#include "viewtools/frm_line_rename.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/draw_style.h"
#include "foundation/error_log.h"
#include "foundation/field_checks.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/run_time_error.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "viewtools/frm_line_click.h"
#include "viewtools/tool_windows.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {


// Pads with blanks or cuts to the fixed name width, so "AB" becomes "AB" and three blanks. Names
// are compared and passed on in this form.
QString As5(const QString& text) { return text.leftJustified(kNameChars, u' ', true); }

// The names of all lines (or crosses) in ascending order of their character
// codes, 5 characters each.
std::vector<QString> SortedNames(bool lines) {
  QByteArray buffer;
  int32_t count = 0;
  std::vector<QString> names;
  // A failed query yields an empty list, which Form_Load treats like a data set without names.
  if (GetAllNames(lines, buffer, count) < 0) return names;
  names.reserve(size_t(count));
  // The buffer is a row of equal slots without separators; name i starts at byte i *
  // kNameSlotBytes.
  for (int32_t i = 0; i < count; ++i) names.push_back(AnsiToFixed(buffer.mid(i * kNameSlotBytes, kNameSlotBytes), kNameChars));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

frmLineRename::frmLineRename(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmLineRename"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("名前の変更"));
  setFont(mappedFont(QStringLiteral("ＭＳ ゴシック"), 9));
  Combo1 = new QComboBox(this);
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Text1 = new QLineEdit(this);
  // This limit counts characters, while the name is limited in bytes; Text1_Validate covers the
  // difference for full-width text.
  Text1->setMaxLength(kNameChars);
  for (QWidget* box : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Text1)})
    box->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")));
  Command1[0] = new QPushButton(QStringLiteral("確定"), this);
  Command1[1] = new QPushButton(QStringLiteral("取消"), this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("現在の名前："), this), 0, 0);
  grid->addWidget(Combo1, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("新しい名前："), this), 1, 0);
  grid->addWidget(Text1, 1, 1, 1, 2);
  for (int i = 0; i < 2; ++i) {
    // No default button: Enter renames nothing.
    Command1[size_t(i)]->setAutoDefault(false);
    grid->addWidget(Command1[size_t(i)], 2, i + 1);
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  // This fires for setText from code too, not just for typing. Only the messages of CheckNames
  // matter here; kind and the result are dropped.
  connect(Text1, &QLineEdit::textChanged, this, [this] {
    int32_t kind = 0;
    CheckNames(kind);
  });
  auto* focusSteps = new FieldChecks(this);
  focusSteps->setCancelButton(Command1[1]);
  focusSteps->onLeave(Text1, [this] { return Text1_Validate(); });
}

frmLineRename* frmLineRename::loaded() { return qobject_cast<frmLineRename*>(viewToolsState().lineRename.data()); }

frmLineRename* frmLineRename::Open(QWidget* owner, bool reload) {
  frmLineRename* dialog = loaded();
  if (dialog && reload) {
    dialog->close();
    // close() only schedules the deletion; deleting at once makes sure that the old dialog is gone
    // before the new one is built.
    delete dialog;
    dialog = nullptr;
  }
  if (!dialog) {
    dialog = new frmLineRename(owner);
    viewToolsState().lineRename = dialog;
    dialog->Form_Load();
    // Form_Load returns nothing; after an exception it has cleared the shared pointer, and the
    // dialog is already due for deletion.
    if (loaded() != dialog) return nullptr;
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  // The focus wish counts once, so raising an open dialog again does not move the user's cursor.
  if (dialog->firstFocus_) dialog->firstFocus_->setFocus();
  dialog->firstFocus_ = nullptr;
  return dialog;
}

void frmLineRename::Form_Load() {
  frmLineClick* list = frmLineClick::loaded();
  try {
    CenterForm(this);
    TreeLinks& tree = viewToolsState().tree;
    if (list) {
      // The click list's choice, fixed.
      const QString name = list->ChosenName().trimmed();
      // The name is copied before the list is unloaded, as the list cannot be asked afterwards.
      UnloadForm(list);
      // The current name has to be set before Text1: setting Text1 runs CheckNames, which would
      // report an unknown name while the combo is still empty.
      Combo1->setEditText(name);
      Combo1->lineEdit()->setReadOnly(true);
      Text1->setText(name);
      firstFocus_ = Text1;
      return;
    }
    if (tree.RenameFromTree == -1 && tree.CurrentLeafText) {
      const QString leaf = tree.CurrentLeafText();
      const MDIForm1* main = MDIForm1::instance();
      const int32_t mode = main ? main->TreeViewMode() : 0;
      QStringList names;
      if (mode == 1) {
        // A leaf in this mode holds names of 5 bytes with one byte between them, so the last has
        // no separator. A leaf of 17 bytes gives (17 + 1) / 6 = 3 names, at bytes 1, 7 and 13.
        const int32_t n = (LenAnsi(leaf) + 1) / 6;
        for (int32_t i = 1; i <= n; ++i) names << As5(MidAnsi(leaf, 6 * (i - 1) + 1, kNameChars));
      } else if (mode == 2) {
        names << As5(LeftAnsi(leaf, kNameChars));
      }
      Combo1->addItems(names);
      if (!names.isEmpty()) {
        Combo1->setEditText(names.front().trimmed());
        Text1->setText(names.front().trimmed());
      }
      return;
    }
    const std::vector<QString> lines = SortedNames(true), crosses = SortedNames(false);
    // Lines come before crosses, so the first cross is proposed only when there are no lines; with
    // neither, both boxes stay empty.
    const QString first = !lines.empty() ? lines.front() : !crosses.empty() ? crosses.front() : QString();
    for (const std::vector<QString>* group : {&lines, &crosses})
      for (const QString& name : *group) Combo1->addItem(name.trimmed());
    Combo1->setEditText(first.trimmed());
    Text1->setText(first.trimmed());
    firstFocus_ = Combo1;
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("Form_Load"));
    if (list) UnloadForm(list);
    // Clearing the pointer tells Open that loading failed. The deletion is deferred because this
    // method and Open are still running on the object.
    viewToolsState().lineRename = nullptr;
    deleteLater();
  }
}

int16_t frmLineRename::CheckNames(int32_t& kind) {
  const QString current = As5(Combo1->currentText());
  TextArg field = TextArg::name(current);
  int32_t list = 1;
  // Result 0 means that the name was found. List 1 is asked before list 2, and kind takes the
  // number of the list that has it; it stays untouched when neither does.
  if (qx().LNCHK(field.data(), &list) == 0) {
    kind = 1;
  } else if (list = 2; qx().LNCHK(field.data(), &list) == 0) {
    kind = 2;
  } else {
    ShowMessage(windowTitle(), QStringLiteral("未設定の名前です。"), MsgIcon::Exclamation);
    show();
    Combo1->setFocus();
    return -1;
  }
  QString newName = As5(Text1->text());
  // Only an empty new name is refused here. The check works on a local copy, so the text box keeps
  // what was typed.
  return CheckInputText(newName, QStringLiteral("A")) == kCheckEmpty ? int16_t(-1) : int16_t(0);
}

bool frmLineRename::Text1_Validate() {
  QString text = Text1->text();
  while (text.endsWith(u' ')) text.chop(1);
  int16_t length = 0;
  // The text must survive a cut to 5 bytes unchanged, trailing blanks aside. Two full-width
  // characters take 4 bytes and pass; three take 6, lose one in the cut and are refused.
  if (TrimToBytes(Text1->text(), length, kNameChars) == text) return true;
  ShowMessage(QString(), QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。"), MsgIcon::None);
  return false;
}

void frmLineRename::Command1_Click(int index) {
  if (index == 1) {
    close();
    return;
  }
  if (index != 0) return;
  int32_t kind = 0;
  if (CheckNames(kind) != 0) return;
  // The name it has is no new name: nothing to store, and nothing to say
  // about the item's own name.
  if (As5(Combo1->currentText()).trimmed() == As5(Text1->text()).trimmed()) {
    close();
    return;
  }
  // A refused rename keeps the dialog open with both names, and no redraw follows.
  if (RenameLineCross(kind, As5(Combo1->currentText()), As5(Text1->text())) != 0) return;
  RedrawAfterChange();
  close();
}

void frmLineRename::reject() { Command1_Click(1); }

// The base handler is left out because it would call reject() and so start another close.
void frmLineRename::closeEvent(QCloseEvent* event) {
  if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
  event->accept();
}

void RegisterLineRename(MDIForm1& window) {
  // From the menu an open dialog is kept with its entries; reload is meant for callers that bring
  // a new name.
  window.registerDialog(QStringLiteral("mnu_linerename"), [](QWidget* owner) { frmLineRename::Open(owner, false); });
}

}  // namespace qxgui
