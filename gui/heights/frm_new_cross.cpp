/*
 * Gathers the tick boxes for one or two bridges into the shared template and then opens the
 * section editor. Clicks keep dependent controls in step: the lanes govern the median, a curb
 * governs its shape choice, and a railing brings its coping. Confirming runs Input_Check, then
 * Set_Variables, then creates the editor, so a refused choice leaves the template as it was.
 * Cancelling and the close box both end in closeEvent, which decides whether the new group is
 * withdrawn before ParentForm is shown again.
 */
#include "heights/frm_new_cross.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/busy_cursor.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/utilities.h"
#include "heights/frm_section.h"
#include "heights/heights_state.h"
#include "heights/module1.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {
namespace {

// Frames in pixels, one under the other, the form ending 32 below the lower
// one shown (480 twips).
constexpr int kLeftTop = 30, kFrameHeight = 214, kRightTop = kLeftTop + kFrameHeight + 12, kFrameWidth = 500;

// Template flags are 16-bit truth values: -1 for ticked, 0 for clear.
int16_t Ticked(const QCheckBox* box) { return box->isChecked() ? -1 : 0; }

}  // namespace

frmNewCross::frmNewCross(QWidget* owner, QWidget* parentForm)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ParentForm(parentForm) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frmNewCross"));
  setWindowTitle(QStringLiteral("横断新規作成"));
  chkSeparateBridge = new QCheckBox(QStringLiteral("左右車線別橋"), this);
  chkSeparateBridge->setObjectName(QStringLiteral("chkSeparateBridge"));
  chkSeparateBridge->move(12, 6);
  chkSeparateBridge->adjustSize();
  BuildBridge(L, QStringLiteral("L"), kLeftTop);
  BuildBridge(R, QStringLiteral("R"), kRightTop);
  L.frame->setObjectName(QStringLiteral("fraLeft"));
  R.frame->setObjectName(QStringLiteral("fraRight"));
  R.frame->setTitle(QStringLiteral("右側橋　設定条件"));
  const char* captions[] = {"", "確定", "取消"};
  for (int i = 1; i <= 2; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(captions[i]), this);
    b->setObjectName(QStringLiteral("Command1_%1").arg(i));
    b->setGeometry(kFrameWidth + 24, kLeftTop + 8 + (i - 1) * 36, 96, 28);
    connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    Command1[static_cast<size_t>(i)] = b;
  }
  Command1[1]->setDefault(true);
  connect(chkSeparateBridge, &QCheckBox::clicked, this, [this] {
    Change_Form();
    CenterForm(this);
  });

  // Load.
  if (ParentForm) ParentForm->hide();
  // Change_Form fixes the window size, so it has to run before centring; it also sets the lanes
  // and the enabled state the dialog opens with.
  Change_Form();
  CenterForm(this);
  // closeEvent withdraws a new group only while this is still 0; a value left from an earlier
  // dialog would keep an abandoned group in the list.
  heightsEditor().WizEditorDone = 0;
}

// Fills one frame row by row with y as the running height. The railing handler below keeps a
// reference to b, so it must be L or R, which live as long as the form, and not a temporary.
void frmNewCross::BuildBridge(BridgeControls& b, const QString& prefix, int top) {
  b.frame = new QGroupBox(this);
  b.frame->setGeometry(12, top, kFrameWidth, kFrameHeight);
  const auto check = [&](const QString& caption, const QString& name, int x, int y) {
    auto* c = new QCheckBox(caption, b.frame);
    c->setObjectName(QStringLiteral("chk%1_%2").arg(prefix, name));
    c->move(x, y);
    c->adjustSize();
    return c;
  };
  const auto heading = [&](const QString& caption, int y) {
    auto* l = new QLabel(caption, b.frame);
    l->setGeometry(10, y, 130, 20);
  };
  const int rowH = 26, left = 160, right = 330;
  int y = 24;
  heading(QStringLiteral("①車線"), y);
  b.CarLane[1] = check(QStringLiteral("左車線"), QStringLiteral("CarLane_1"), left, y);
  b.CarLane[2] = check(QStringLiteral("右車線"), QStringLiteral("CarLane_2"), right, y);
  y += rowH;
  heading(QStringLiteral("②左右車線分離"), y);
  b.CenterSeparate = check(QStringLiteral("中央分離帯"), QStringLiteral("CenterSeparate"), left, y);
  y += rowH + 8;
  heading(QStringLiteral("③歩車道境界縁石"), y);
  for (int side = 1; side <= 2; ++side) {
    const int x = side == 1 ? left : right;
    b.Curb[side] = check(side == 1 ? QStringLiteral("左あり") : QStringLiteral("右あり"), QStringLiteral("Curb_%1").arg(side), x, y);
    // Radio buttons exclude each other within one parent. A group box per side therefore lets the
    // left and right curb shapes be chosen independently.
    auto* frame = new QGroupBox(QStringLiteral("形状"), b.frame);
    frame->setGeometry(x + 70, y - 10, 92, 56);
    b.ShapeFrame[side] = frame;
    const QString optName = QStringLiteral("opt%1_Curb%2").arg(prefix, side == 1 ? QStringLiteral("Left") : QStringLiteral("Right"));
    b.Shape[side][1] = new QRadioButton(QStringLiteral("ノーマル"), frame);
    b.Shape[side][2] = new QRadioButton(QStringLiteral("フラット"), frame);
    b.Shape[side][1]->setObjectName(optName + QStringLiteral("_1"));
    b.Shape[side][2]->setObjectName(optName + QStringLiteral("_2"));
    b.Shape[side][1]->setGeometry(6, 18, 84, 17);
    b.Shape[side][2]->setGeometry(6, 36, 84, 17);
    b.Shape[side][1]->setChecked(true);
    connect(b.Curb[side], &QCheckBox::clicked, this, [this] { chkbox_Curb_Control(); });
  }
  y += rowH + 26;
  heading(QStringLiteral("④歩道"), y);
  b.SideWalk[1] = check(QStringLiteral("左あり"), QStringLiteral("SideWalk_1"), left, y);
  b.SideWalk[2] = check(QStringLiteral("右あり"), QStringLiteral("SideWalk_2"), right, y);
  y += rowH;
  heading(QStringLiteral("⑤地覆"), y);
  b.Coping[1] = check(QStringLiteral("左あり"), QStringLiteral("Coping_1"), left, y);
  b.Coping[2] = check(QStringLiteral("右あり"), QStringLiteral("Coping_2"), right, y);
  y += rowH;
  heading(QStringLiteral("⑥壁高欄"), y);
  b.Fence[1] = check(QStringLiteral("左あり"), QStringLiteral("Fence_1"), left, y);
  b.Fence[2] = check(QStringLiteral("右あり"), QStringLiteral("Fence_2"), right, y);
  for (int side = 1; side <= 2; ++side) {
    connect(b.CarLane[side], &QCheckBox::clicked, this, [this] { Change_Enabled(); });
    // A wall railing stands on a coping.
    connect(b.Fence[side], &QCheckBox::clicked, this, [&b, side](bool on) {
      if (on) b.Coping[side]->setChecked(true);
    });
  }
}

// Gives the lanes their starting ticks for the chosen layout, discarding what the user had set
// there: one bridge gets both lanes, two bridges get the left lane on L and the right lane on R.
// Ticks for curbs, sidewalks, copings and railings survive the change.
void frmNewCross::Change_Form() {
  const bool separate = chkSeparateBridge->isChecked();
  L.frame->setTitle(separate ? QStringLiteral("左側橋　設定条件") : QStringLiteral("設定条件"));
  R.frame->setVisible(separate);
  L.CarLane[1]->setChecked(true);
  L.CarLane[2]->setChecked(!separate);
  R.CarLane[1]->setChecked(false);
  R.CarLane[2]->setChecked(separate);
  Change_Enabled();
  const QGroupBox* lower = separate ? R.frame : L.frame;
  setFixedSize(kFrameWidth + 136, lower->y() + lower->height() + 32);
  chkbox_Curb_Control();
}

// A median is offered only where both lanes lie on the same bridge.
void frmNewCross::Change_Enabled() {
  for (BridgeControls* b : {&L, &R}) {
    const bool both = b->CarLane[1]->isChecked() && b->CarLane[2]->isChecked();
    b->CenterSeparate->setEnabled(both);
    // Input_Check and Set_Variables read the tick and not the enabled state, so a disabled box
    // must also be cleared.
    if (!both) b->CenterSeparate->setChecked(false);
  }
}

void frmNewCross::chkbox_Curb_Control() {
  for (BridgeControls* b : {&L, &R})
    for (int side = 1; side <= 2; ++side) {
      const bool on = b->Curb[side]->isChecked();
      b->ShapeFrame[side]->setEnabled(on);
      b->Shape[side][1]->setEnabled(on);
      b->Shape[side][2]->setEnabled(on);
    }
}

// Sets code to 0 when the choice is acceptable, 2 for an empty right bridge, 3 for too many
// sections, 4 for too many railings and 5 for a bridge without a lane. A missing lane on the left
// takes precedence over an empty right bridge.
void frmNewCross::Input_Check(int16_t& code) {
  code = 0;
  int32_t sections = 0, railings = 0;
  // Counts one bridge; false when none of its boxes is ticked.
  const auto count = [&](const BridgeControls& b) {
    bool any = false;
    for (int side = 1; side <= 2; ++side) {
      if (b.CarLane[side]->isChecked()) {
        ++sections;
        any = true;
      }
      for (const QCheckBox* box : {b.Curb[side], b.SideWalk[side], b.Coping[side], b.Fence[side]})
        if (box->isChecked()) {
          ++sections;
          ++railings;
          any = true;
        }
    }
    if (b.CenterSeparate->isChecked()) {
      sections += 2;
      railings += 2;
      any = true;
    }
    return any;
  };
  const auto noLane = [](const BridgeControls& b) { return !b.CarLane[1]->isChecked() && !b.CarLane[2]->isChecked(); };
  count(L);
  if (noLane(L)) code = 5;
  if (chkSeparateBridge->isChecked()) {
    if (!count(R)) {
      if (code == 0) code = 2;
    } else {
      // Two bridges take one section more than their boxes. With only the starting lanes ticked
      // the total is 1 + 1 + 1 = 3.
      ++sections;
      if (noLane(R)) code = 5;
    }
  }
  if (code != 0) return;
  // Everything ticked on two bridges makes 12 + 12 + 1 = 25 sections and 20 railings, so a maxcg
  // of 6 or more never triggers code 3. One bridge has at most 10 railings and cannot reach code
  // 4.
  const int32_t maxSections = 2 * guiState().limits.maxcg + 14;
  if (sections > maxSections)
    code = 3;
  else if (railings > 15)
    code = 4;
}

void frmNewCross::Set_Variables() {
  HeightsEditorState& s = heightsEditor();
  s.WizTemplateFlag = 1;
  if (!chkSeparateBridge->isChecked()) {
    // The hidden right frame keeps its curb and railing ticks after a switch back to one bridge;
    // cleared here, they stay out of the template.
    for (QCheckBox* box : R.frame->findChildren<QCheckBox*>()) box->setChecked(false);
  }
  s.NewCrossTemplate.SeparateBridge = Ticked(chkSeparateBridge);
  const auto read = [](const BridgeControls& b, BridgeTemplate& t) {
    t.CenterSeparate = Ticked(b.CenterSeparate);
    for (int side = 1; side <= 2; ++side) {
      t.CarLane[side] = Ticked(b.CarLane[side]);
      t.Curb[side] = Ticked(b.Curb[side]);
      // 0 means no curb, whatever shape is still selected; 1 and 2 follow the order of the radio
      // buttons.
      t.CurbShape[side] = !b.Curb[side]->isChecked() ? 0 : b.Shape[side][1]->isChecked() ? 1 : 2;
      t.SideWalk[side] = Ticked(b.SideWalk[side]);
      t.Coping[side] = Ticked(b.Coping[side]);
      t.Fence[side] = Ticked(b.Fence[side]);
    }
  };
  read(L, s.NewCrossTemplate.L);
  read(R, s.NewCrossTemplate.R);
}

void frmNewCross::Command1_Click(int index) {
  if (index == 2) {
    Unload();
    return;
  }
  int16_t code = 0;
  Input_Check(code);
  if (code != 0) {
    // Must match the formula in Input_Check, or the message would name a limit other than the one
    // tested.
    const int32_t maxSections = 2 * guiState().limits.maxcg + 14;
    QString text;
    switch (code) {
      case 2: text = QStringLiteral("右側橋の設定条件を選択して下さい。"); break;
      case 3:
        text = QStringLiteral("区間数が多すぎます。\r\n区間の数は区間構成全体で %1までです。\r\n"
                              "中央分離帯がある場合は、左右の橋それぞれ２区間を要しますのでご注意下さい。")
                   .arg(maxSections);
        break;
      case 4:
        text = QStringLiteral("地覆・高欄区間の数が多すぎます。\r\n地覆・高欄区間の数は区間構成全体で %1までです。\r\n"
                              "中央分離帯がある場合は、左右の橋でそれぞれ２区間を要しますのでご注意下さい。")
                   .arg(15);
        break;
      default: text = QStringLiteral("車道区間がありません。\r\n車道は、左右の橋にそれぞれ１つは必要です。"); break;
    }
    ShowMessage(windowTitle(), text, MsgIcon::Exclamation);
    return;
  }
  Set_Variables();
  SetBusyCursor(11);
  auto* editor = new frmSection(MDIForm1::instance(), this);
  editor->show();
  editor->raise();
  editor->activateWindow();
  SetBusyCursor(0);
}

void frmNewCross::Unload() {
  // Stops a second call, including one made while close() is still running closeEvent.
  if (unloaded_) return;
  unloaded_ = true;
  close();
}

void frmNewCross::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: Command1_Click(2); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: Command1_Click(1); return;
    default: QWidget::keyPressEvent(event);
  }
}

void frmNewCross::closeEvent(QCloseEvent* event) {
  unloaded_ = true;
  QWidget::closeEvent(event);
  HeightsEditorState& s = heightsEditor();
  s.WizTemplateFlag = 0;
  // The withdrawal comes before the list is shown, because showing frm_odangroup makes it read
  // SelectedGroupPos again.
  if (s.NewGroupFlag != 0 && s.WizEditorDone == 0) Module1::cancel_new_group();
  if (ParentForm) ParentForm->show();
}

}  // namespace qxgui
