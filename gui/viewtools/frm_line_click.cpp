/*
 * Lists the lines and crosses near a click in the plan view and lets the user act on one of them.
 * The library's answer is cut into names of five characters, names the view does not know are
 * dropped, and the first one left is selected. The chosen name can go to the input box that was
 * waiting for it, be highlighted or zoomed to, or have its definition opened or deleted. Names
 * travel through guiState: pickedName carries the choice, and lastInputControl is the box to
 * return to. Most actions end by unloading the list, which also deletes it.
 */
#include "viewtools/frm_line_click.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>

#include <algorithm>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/draw_style.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_state.h"
#include "viewtools/frm_line_rename.h"
#include "viewtools/frm_lineoption.h"
#include "viewtools/item_commands.h"
#include "viewtools/tool_windows.h"
#include "viewtools/view_names.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {

const QString kCaption = QStringLiteral("ｸﾘｯｸ選択");
// GETLN's buffer: room for the largest line and cross limits (320 + 3000 names).
constexpr int kNearBufferBytes = 16600;
// Bytes per name in GETLN's answer, so the buffer above holds 16600 / 5 = 3320 names.
constexpr int kNameSlot = 5;
// 100 twips between the click and the window.
constexpr int kGapPixels = 7;

// Pads a shorter name with blanks and cuts a longer one, to the form the names have in the list.
QString Slot5(const QString& name) { return name.leftJustified(kNameSlot, u' ', true); }

}  // namespace

frmLineClick::frmLineClick(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLineClick"));
  // ShowWithXY makes the window with new and no parent, so closing has to free it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(kCaption);
  setFont(mappedFont(QStringLiteral("ＭＳ ゴシック"), 9.75));
  List1 = new QListWidget(this);
  List1->setFont(mappedFont(QStringLiteral("ＭＳ 明朝"), 9));
  List1->setFixedWidth(List1->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMM")) + 24);
  const QFont buttons = mappedFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25);
  const char* captions1[] = {"ハイライト", "確定", "取消", "描画情報", "名前変更", "ズーム"};
  for (int i = 0; i < 6; ++i) {
    Command1[size_t(i)] = new QPushButton(QString::fromUtf8(captions1[i]), this);
    Command1[size_t(i)]->setFont(buttons);
    Command1[size_t(i)]->setAutoDefault(false);
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  for (int i : {1, 2}) {
    Command2[size_t(i)] = new QPushButton(i == 1 ? QStringLiteral("呼出") : QStringLiteral("削除"), this);
    Command2[size_t(i)]->setFont(buttons);
    Command2[size_t(i)]->setAutoDefault(false);
    connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  Command1[1]->setDefault(true);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(3, 3, 3, 3);
  grid->setSpacing(3);
  grid->addWidget(List1, 0, 0, 4, 1);
  grid->addWidget(Command2[1], 0, 1);
  grid->addWidget(Command1[1], 0, 2);
  grid->addWidget(Command1[0], 1, 1);
  grid->addWidget(Command1[5], 1, 2);
  grid->addWidget(Command2[2], 2, 1);
  grid->addWidget(Command1[2], 2, 2);
  grid->addWidget(Command1[4], 3, 1);
  grid->addWidget(Command1[3], 3, 2);
  // The list becomes as high as the button rows beside it; the 6 takes off the top and bottom
  // margins of 3 each. The buttons must already be in the grid for this.
  List1->setFixedHeight(grid->sizeHint().height() - 6);
  // Also fires when the code changes the current row, so List1_Click runs for the first entry as
  // soon as it is selected in Form_Load.
  connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
}

frmLineClick* frmLineClick::loaded() { return qobject_cast<frmLineClick*>(viewToolsState().lineClick.data()); }

void frmLineClick::ShowWithXY(frmMainW& view, float x, float y, double lx, double ly) {
  const QWidget* active = QApplication::activeWindow();
  // No list is opened while the display-items dialog is the active window.
  if (active && active->objectName() == QStringLiteral("frm_hankei")) return;
  auto* list = new frmLineClick;
  viewToolsState().lineClick = list;
  list->Form_Load(view, x, y, lx, ly);
}

void frmLineClick::Form_Load(frmMainW& view, float x, float y, double lx, double ly) {
  // One blank name for each item the view can hold, plus the unused index 0. The size also limits
  // how many names CollectNearItems takes.
  NearNames.assign(size_t(std::max(0, guiState().limits.viewItemCount)) + 1, QString(kNameSlot, u' '));
  // Shown first, because the frame and its size are needed for the placing below.
  ShowInClientArea(this);
  MDIForm1* main = MDIForm1::instance();
  const QWidget* area = main && main->mdiArea() && FrameOf(this) != this ? main->mdiArea()->viewport() : nullptr;
  QWidget* frame = FrameOf(this);
  frame->move(PlaceNearClick(view, x, y, frame->frameGeometry().size(), kGapPixels, area));
  List1->clear();
  ClearPickedName();
  NearCount = CollectNearItems(float(lx), float(ly));
  // With nothing near the click the empty list stays open, but no input box waits for a name any
  // more.
  if (NearCount <= 0) {
    guiState().lastInputControl = nullptr;
    return;
  }
  for (int32_t i = 1; i <= NearCount; ++i) List1->addItem(NearNames[size_t(i)]);
  // Comes last, since List1_Click may unload the window when the view does not know the name.
  List1->setCurrentRow(0);
}

// Fills NearNames from index 1 without gaps and returns how many were kept. If three names come
// back and the view lacks the second, entries 1 and 2 are set and the result is 2.
int16_t frmLineClick::CollectNearItems(float x, float y) {
  TextArg buffer(kNearBufferBytes);
  int32_t n = qx().GETLN(&x, &y, buffer.data());
  // Never beyond the buffer's slots or the list's entries, whatever the answer.
  n = std::min<int32_t>({n, kNearBufferBytes / kNameSlot, int32_t(NearNames.size()) - 1});
  // Only the count before filtering; Form_Load replaces it with the returned one.
  NearCount = n;
  if (n <= 0) return 0;
  const QByteArray names = buffer.bytes();
  const ViewNameIndex view;
  int16_t k = 0;
  for (int32_t i = 1; i <= n; ++i) {
    // Cut by bytes before the conversion to text, as the slots are five bytes wide: the third name
    // starts at byte 10.
    const QString name = AnsiToFixed(names.mid(kNameSlot * (i - 1), kNameSlot), kNameSlot);
    // -999 is the answer for a name that is not among the view's items.
    if (view.find(name) == -999) continue;
    NearNames[size_t(++k)] = name;
  }
  return k;
}

// Empty when no row is current or the entry is blank; callers take that as nothing chosen.
QString frmLineClick::ChosenName() const {
  const QListWidgetItem* item = List1->currentItem();
  if (!item || item->text().trimmed().isEmpty()) return {};
  return Slot5(item->text());
}

void frmLineClick::List1_Click() {
  const QString name = ChosenName();
  // An empty choice is normal while the list is being filled or cleared, so only a name that the
  // view lacks is reported.
  if (name.isEmpty() || FindViewItem(name) != -999) return;
  ShowMessage(QStringLiteral("クリック選択"), QStringLiteral("予想外のエラー発生。発生箇所(frmlclk:List1_Click)"),
              MsgIcon::Exclamation);
  guiState().lastInputControl = nullptr;
  UnloadForm(this);
}

// Gives the chosen name to the waiting input box. Without a choice it warns and leaves the list
// open; without a waiting box the name simply stays in pickedName.
void frmLineClick::HandOver(bool byDoubleClick) {
  const QString name = ChosenName();
  if (name.isEmpty()) {
    ShowMessage(windowTitle(),
                byDoubleClick ? QStringLiteral("ラインまたはクロスが選択されていません。\r\n"
                                               "何れかを選択して「確定」をクリックするか、「取消」をクリックして下さい。")
                              : QStringLiteral("ﾗｲﾝまたはｸﾛｽが選択されていません。\r\n"
                                               "何れかを選択して「確定」または、「取消」をｸﾘｯｸして下さい。"),
                MsgIcon::Exclamation);
    return;
  }
  PickedName& picked = guiState().pickedName;
  picked.name = name;
  // Has to be set before the focus moves, because the box takes the name when it gets the focus.
  picked.pending = true;
  // The name has been copied out by now, and what follows uses guiState and the target box, not
  // this window.
  UnloadForm(this);
  // The name box that was being filled takes the name as it gets the focus.
  if (QWidget* target = guiState().lastInputControl) {
    // After a double click the window of the box is also shown, which must come before it is
    // activated.
    if (byDoubleClick) FrameOf(target->window())->show();
    target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
  }
}

void frmLineClick::List1_DblClick() { HandOver(true); }

// Shared first step of highlight and zoom. Old marks are cleared so that just the chosen item is
// marked, and pending is left alone, so this does not offer the name to an input box.
bool frmLineClick::MarkChosen() {
  const QString name = ChosenName();
  if (name.isEmpty()) return false;
  guiState().pickedName.name = name;
  ClearHighlightMarks();
  MarkViewItem(name);
  return true;
}

// Highlight and zoom leave the list open for another choice, while confirm and cancel close it.
void frmLineClick::Command1_Click(int index) {
  switch (index) {
    case 1: HandOver(false); return;
    case 0:
      if (!MarkChosen()) return;
      HighlightMarkedLines();
      SetBusyCursor(0);
      return;
    case 5:
      if (!MarkChosen()) return;
      ZoomToMarkedLines();
      SetBusyCursor(0);
      return;
    case 2:
      ClearPickedName();
      guiState().lastInputControl = nullptr;
      UnloadForm(this);
      return;
    case 3:
    case 4: {
      // The dialog takes the chosen entry and closes the list as it loads.
      QWidget* owner = MDIForm1::instance();
      if (index == 3) frm_lineoption::Open(owner);
      else frmLineRename::Open(owner, true);
      if (QWidget* target = guiState().lastInputControl) target->setFocus(Qt::OtherFocusReason);
      return;
    }
    default: return;
  }
}

// Opens (1) or deletes (2) the definition of the chosen item. The list closes when that succeeds
// and stays open when it returns a negative value, so another entry can be tried.
void frmLineClick::Command2_Click(int index) {
  SetBusyCursor(0);
  const QString name = ChosenName();
  if (name.isEmpty()) {
    ShowMessage(windowTitle(), QStringLiteral("ﾗｲﾝまたはｸﾛｽが選択されていません。\r\n何かを選択して下さい。"),
                MsgIcon::Exclamation);
    return;
  }
  int16_t kind = 0;
  QString prompt;
  // The kind decides which form or delete routine applies. If it cannot be found, the prompt says
  // why and the list closes.
  if (GetDataKind(kind, name, prompt) < 0) {
    ShowMessage(windowTitle(), prompt, MsgIcon::Information);
    UnloadForm(this);
    return;
  }
  if (index == 1) {
    if (OpenDefinitionForm(kind, name, nullptr) < 0) return;
  } else {
    if (DeleteByKind(kind, name, kCaption) < 0) return;
    // Runs only after a successful delete and passes on whether the plan view has been drawn.
    FollowStoredChange(PlanView().ViewDrawn ? 1 : 0);
  }
  guiState().lastInputControl = nullptr;
  UnloadForm(this);
}

// Escape acts as the cancel button and clears the picked name and the waiting box.
void frmLineClick::reject() { Command1_Click(2); }

// Accepted directly, as QDialog's handler would call reject. That would clear the name HandOver
// has just stored, because HandOver unloads the window before the box reads it.
void frmLineClick::closeEvent(QCloseEvent* event) { event->accept(); }

// Takes the tick off the listed menu items and skips a name the window has no item for. In Qt
// setChecked does not send triggered, so a command connected to that signal does not run.
void ClearModeChecks(MDIForm1& window) {
  for (const char* name : {"mnuJudan", "mnuOdan", "mnuUtidasi", "mnuChan", "mnuShoban", "mnu_avrcon", "mnuJudan2"})
    if (QAction* item = window.menuItem(QLatin1String(name))) item->setChecked(false);
}

}  // namespace qxgui
