/*
 * Edits how a single line or cross is drawn, or resets that to defaults. Open throws away an open
 * dialog and has Loaded build another; Form_Load takes the item from the click list or the tree
 * and returns false when there is none, which ends the dialog before it is shown. The index found
 * there addresses the plot line table for the rest of the dialog's life. Accepting checks the
 * range before it stores anything, and both accept and reset finish with put_dxfdata, redraw and
 * close.
 */
#include "viewtools/frm_lineoption.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/draw_style.h"
#include "foundation/field_checks.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planview/crip.h"
#include "planview/dxf_line_data.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "viewtools/frm_line_click.h"
#include "viewtools/line_colors.h"
#include "viewtools/tool_windows.h"
#include "viewtools/view_names.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {


QFrame* Separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

frm_lineoption::frm_lineoption(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frm_lineoption"));
  setAttribute(Qt::WA_DeleteOnClose);
  Check1 = new QCheckBox(QStringLiteral("表示"), this);
  Check1->setChecked(true);
  Combo3 = new QComboBox(this);
  Combo1 = new QComboBox(this);
  // The filter notes when the colour list gets the focus, which Combo1_Click needs to know.
  Combo1->installEventFilter(this);
  Picture1 = new QLabel(this);
  Picture1->setFixedSize(21, 17);
  Picture1->setFrameShape(QFrame::Box);
  Picture1->setAutoFillBackground(true);
  Text1 = new QLineEdit(this);
  Text2 = new QLineEdit(this);
  for (QLineEdit* box : {Text1, Text2}) FitBoxWidth(box, 6);
  Combo2 = new QComboBox(this);
  const char* captions[] = {"確定", "取消", "削除"};
  for (int i = 0; i < 3; ++i) {
    Command2[size_t(i)] = new QPushButton(QString::fromUtf8(captions[i]), this);
    Command2[size_t(i)]->setAutoDefault(false);
    connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  auto* grid = new QGridLayout(this);
  grid->addWidget(Check1, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("線種"), this), 0, 1);
  grid->addWidget(Combo3, 0, 2, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("設定色"), this), 1, 1);
  grid->addWidget(Picture1, 1, 2);
  grid->addWidget(Combo1, 1, 3, 1, 2);
  grid->addWidget(Separator(this), 2, 0, 1, 5);
  grid->addWidget(new QLabel(QStringLiteral("起点"), this), 3, 2, 1, 2, Qt::AlignHCenter);
  grid->addWidget(new QLabel(QStringLiteral("終点"), this), 3, 4, Qt::AlignHCenter);
  grid->addWidget(new QLabel(QStringLiteral("描画範囲指定"), this), 4, 0, 1, 2);
  grid->addWidget(Text1, 4, 2, 1, 2);
  grid->addWidget(Text2, 4, 4);
  grid->addWidget(Separator(this), 5, 0, 1, 5);
  grid->addWidget(new QLabel(QStringLiteral("座標計算"), this), 6, 0, 1, 2);
  grid->addWidget(Combo2, 6, 2, 1, 3);
  auto* buttons = new QVBoxLayout;
  for (int i = 0; i < 3; ++i) buttons->addWidget(Command2[size_t(i)]);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 5, 7, 1);
  connect(Check1, &QCheckBox::toggled, Combo3, &QComboBox::setEnabled);
  // activated comes only from a user's choice, not from setCurrentIndex, so loading or restoring
  // an entry cannot open the colour dialog.
  connect(Combo1, &QComboBox::activated, this, [this](int entry) { Combo1_Click(entry); });
  // StartName and EndName follow the boxes on every change, also when Form_Load fills them, and
  // are cut to kNameBytes bytes. Accept reads these copies and not the boxes.
  connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) { StartName = LeftAnsi(text, kNameBytes); });
  connect(Text2, &QLineEdit::textChanged, this, [this](const QString& text) { EndName = LeftAnsi(text, kNameBytes); });
  // A name picked in the plan view goes into the range box that gets the focus.
  auto* focusSteps = new FieldChecks(this);
  focusSteps->setCancelButton(Command2[1]);
  for (QLineEdit* box : {Text1, Text2}) focusSteps->onEnter(box, [box] { TakePickedName(box); });
}

frm_lineoption* frm_lineoption::loaded() { return qobject_cast<frm_lineoption*>(viewToolsState().lineOption.data()); }

frm_lineoption* frm_lineoption::Loaded(QWidget* owner) {
  // An open dialog is returned as it is, still on its own item; use Open to switch to a newly
  // chosen one.
  if (frm_lineoption* open = loaded()) return open;
  auto* dialog = new frm_lineoption(owner);
  if (!dialog->Form_Load()) {
    // The dialog has been neither shown nor published yet, so it can be deleted directly; the
    // shared pointer is set only after a successful load.
    delete dialog;
    return nullptr;
  }
  viewToolsState().lineOption = dialog;
  return dialog;
}

frm_lineoption* frm_lineoption::Open(QWidget* owner) {
  if (frm_lineoption* open = loaded()) {
    open->close();
    // Deleting at once, on top of the deferred deletion by close(), frees the place before Loaded
    // looks for an open dialog.
    delete open;
  }
  frm_lineoption* dialog = Loaded(owner);
  if (!dialog) return nullptr;
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return dialog;
}

bool frm_lineoption::Form_Load() {
  CenterForm(this);
  Text1->clear();
  Text2->clear();
  Combo1->addItems(ColorListTexts(true));
  Combo1->setCurrentIndex(0);
  // The item: the click list's choice first, else the tree's current leaf.
  QString name;
  if (frmLineClick* list = frmLineClick::loaded()) {
    // The choice is read before the list is unloaded. The list wins over the tree even when both
    // are open.
    name = list->ChosenName();
    UnloadForm(list);
  } else if (const TreeLinks& tree = viewToolsState().tree;
             IsFormLoaded(QStringLiteral("frm_Treeview")) && tree.CurrentLeafText) {
    name = MidAnsi(tree.CurrentLeafText(), 1, kNameBytes);
  } else {
    return false;
  }
  ItemName = name.leftJustified(kNameBytes, u' ', true);
  setWindowTitle(name.trimmed() + QStringLiteral("の描画情報設定"));
  ItemIndex = FindViewItem(ItemName);
  // -999 means that the plan view holds no item of this name; without an index nothing below could
  // work.
  if (ItemIndex == -999) {
    ShowMessage(windowTitle(), QStringLiteral("予想外のｴﾗｰが発生しました。"), MsgIcon::Exclamation);
    return false;
  }
  const PlotLineTable& t = PlotLines();
  const PlotLineTable::DisplayState& d = t.Display(ItemIndex);
  Combo2->addItems(CalcModeTexts(t.LineKind(ItemIndex) == kPlotLine));
  Combo2->setCurrentIndex(0);
  Combo3->addItems(LineTypeTexts());
  Combo3->setCurrentIndex(0);
  const int32_t show = d.LineShow;
  Check1->setChecked(show >= 1);
  // The sign of LineShow is the visibility, its size the line type plus one: 2 selects entry 1 as
  // shown, -4 selects entry 3 as hidden, and 0 selects entry 0 as hidden.
  Combo3->setCurrentIndex(show >= 1 ? show - 1 : show == 0 ? 0 : -show - 1);
  // Set explicitly, because toggled is not emitted when setChecked leaves the box as the
  // constructor had set it.
  Combo3->setEnabled(show >= 1);
  ColorListFocused = 0;
  // Kept as the entry to return to when a colour dialog is cancelled.
  lastEntry_ = ColorToListIndex(d.LineColor, t.DefaultLineColor);
  Combo1->setCurrentIndex(lastEntry_);
  ShowColor(d.LineColor);
  // The range as set, also while the display stops are released.
  const StopNames stops = StopsAsSetOf(ItemIndex);
  Text1->setText(TrimmedName(NameText(stops.first)));
  Text2->setText(TrimmedName(NameText(stops.second)));
  // A mode beyond the list is shown as the nearest entry: with two entries, 5 becomes entry 1.
  Combo2->setCurrentIndex(std::clamp(d.CoordCalcMode, 0, Combo2->count() - 1));
  return true;
}

void frm_lineoption::ShowColor(int32_t color) {
  // swatch_ holds the colour on trial; it reaches ItemColor and the table only on accept, so
  // cancelling loses it.
  swatch_ = color;
  QPalette palette = Picture1->palette();
  palette.setColor(QPalette::Window, bgrColor(color));
  Picture1->setPalette(palette);
}

void frm_lineoption::Combo1_Click(int entry) {
  const int32_t fixed = ListIndexColor(entry, PlotLines().DefaultLineColor);
  int32_t color = fixed;
  // A negative value marks the entry without a fixed colour. The colour dialog opens for it only
  // once the list has had the focus; before that ItemColor is used.
  if (fixed < 0) {
    if (ColorListFocused == 0) {
      color = ItemColor;
    } else if (!PickColor(this, PlotLines().DefaultLineColor, color)) {
      // A cancelled colour dialog keeps the colour and entry as they were.
      Combo1->setCurrentIndex(lastEntry_);
      return;
    }
  }
  // Reached only with a valid colour, so lastEntry_ and the swatch always belong together.
  lastEntry_ = entry;
  ShowColor(color);
}

bool frm_lineoption::eventFilter(QObject* watched, QEvent* event) {
  // The flag stays at -1 from the first focus on. The event itself still goes to the base class,
  // so the combo behaves as usual.
  if (watched == Combo1 && event->type() == QEvent::FocusIn) ColorListFocused = -1;
  return QDialog::eventFilter(watched, event);
}

void frm_lineoption::Redraw() {
  MDIForm1* main = MDIForm1::instance();
  // Regeneration depends on the automatic redraw flag (-1 is on), the change step below does not.
  if (main && main->AutoRedrawFlag() == -1) draw_imageview(PlanView().StopsExactFlag == -1 ? 1 : 6, 0);
  MDIForm1::PutChangeStep();
}

void frm_lineoption::Command2_Click(int index) {
  if (index == 1) {
    guiState().lastInputControl = nullptr;
    close();
    return;
  }
  PlotLineTable& t = PlotLines();
  const TreeLinks& tree = viewToolsState().tree;
  PlotLineTable::DisplayState& d = t.Display(ItemIndex);
  if (index == 0) {
    // The range is checked before the first assignment, so a refusal leaves the table entry as it
    // was and the dialog open.
    const int code = CheckDrawRange(t.LineKind(ItemIndex), NameText(t.LineName(ItemIndex)), StartName, EndName,
                                    ViewNameIndex());
    if (code < 0) {
      Beep();
      ShowMessage(windowTitle(), DrawRangeMessage(code), MsgIcon::Exclamation);
      return;
    }
    SetStopsOf(ItemIndex, {NameBytes(StartName), NameBytes(EndName)});
    // Packs type and visibility into one number, as Form_Load unpacks it: entry 3 unchecked gives
    // (3 + 1) * -1 = -4.
    d.LineShow = (Combo3->currentIndex() + 1) * (Check1->isChecked() ? 1 : -1);
    if (tree.RefreshNodeCheck) tree.RefreshNodeCheck(ItemName);
    ItemColor = swatch_;
    d.LineColor = ItemColor;
    d.CoordCalcMode = Combo2->currentIndex();
  } else {
    // The item itself is not removed: a Yes sets it back to shown, first line type, default
    // colour, no label position, no table place and an empty range. Other answers change nothing
    // and keep the dialog open.
    if (ShowMessage(QStringLiteral("ｵﾌﾟｼｮﾝ"), QStringLiteral("ﾗｲﾝｸﾛｽ情報を削除します。"), MsgIcon::Exclamation,
                    MsgButtons::YesNo, 1) != MsgAnswer::Yes)
      return;
    // The calculation mode stays.
    d.LineShow = 1;
    d.LineColor = t.DefaultLineColor;
    d.LabelX = d.LabelY = kUnsetLabel;
    d.TableNumber = 0;
    d.TableOrder = 0;
    SetStopsOf(ItemIndex, {NameBytes(QString()), NameBytes(QString())});
    if (tree.RefreshNodeCheck) tree.RefreshNodeCheck(ItemName);
  }
  // A negative result skips the redraw and keeps the dialog open.
  if (put_dxfdata() < 0) return;
  Redraw();
  guiState().lastInputControl = nullptr;
  close();
}

// Escape acts as the cancel button, including the reset of lastInputControl.
void frm_lineoption::reject() { Command2_Click(1); }

// Accepts without the base handler, whose call of reject() would lead back into close().
void frm_lineoption::closeEvent(QCloseEvent* event) {
  if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
  event->accept();
}

}  // namespace qxgui
