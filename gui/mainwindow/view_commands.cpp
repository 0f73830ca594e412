/*
 * Builds the main window's tool bar and runs the commands of the image view: mouse modes,
 * coordinate display, whole view, redraw, window fit and the temporary release of the display
 * stops. InstallViewCommands connects menu items and buttons to the handlers below, and
 * Toolbar1_ButtonClick leads a button to its menu command. Menu marks, buttons and mouse flags
 * must agree, so the mode functions set them together. While stops are released, the plot table
 * holds blanks and ViewCommands().StopReleaseSave holds the stops as set; code that reads or
 * changes them must go through StopsAsSetOf, SetStopsOf or StopsAsSet.
 */
#include "mainwindow/view_commands.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/draw_style.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/page_document.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/regeneration.h"
#include "planview/view_mouse.h"
#include "planview/view_print.h"
#include "planview/view_tool_hooks.h"

namespace qxgui {
namespace {

// A drawing extent narrower than this counts as zero, and mnu_allimvdisplay_Click then derives it
// from the other side.
constexpr double kDegenerate = 1e-6;

// The buttons of Toolbar1 in their order, with their tool tips and the
// character their picture shows (the caption is the tool tip).
struct ToolbarKey {
  // Becomes the object name of the button's action, by which ToolbarButton finds it and
  // Toolbar1_ButtonClick chooses the command; a changed key must be changed in the other tables
  // and in that chain too.
  const char* key;
  const char* tip;
  // An empty text makes InstallViewCommands hide the button.
  const char* glyph;
};
constexpr ToolbarKey kToolbarKeys[] = {
    {"new", "新規作成", "新"},
    {"open", "開く", "開"},
    {"save", "上書き保存", "保"},
    {"print", "印刷", "印"},
    {"cut", "削除", "削"},
    {"copy", "複写", "複"},
    {"paste", "貼り付け", "貼"},
    {"arrow", "ｸﾘｯｸ選択", "選"},
    {"handmove", "ｲﾒｰｼﾞ移動", "手"},
    {"koten", "交点選択", "交"},
    {"line", "ｺﾞﾑひも操作", "紐"},
    {"zoomin", "枠を指定して拡大", "拡"},
    {"zoomout", "枠を指定して縮小", "縮"},
    {"linecross", "ﾗｲﾝｸﾛｽ名配置変更", "名"},
    {"ruler", "巻尺機能", "尺"},
    {"zoom", "ｽﾞｰﾑ", "ズ"},
    {"imageinit", "ｲﾒｰｼﾞﾋﾞｭｰ初期化", "初"},
    {"imageupdate", "ｲﾒｰｼﾞﾋﾞｭｰ更新", "更"},
    {"imageprint", "ｲﾒｰｼﾞﾋﾞｭｰ印刷", "刷"},
    {"imageallview", "ｲﾒｰｼﾞﾋﾞｭｰ全図表示", "全"},
    {"imageundo", "ｲﾒｰｼﾞﾋﾞｭｰ更新", ""},
    {"undo", "取消(undo)", "戻"},
    {"redo", "やり直し(redo)", "進"},
    {"release", "ﾗｲﾝ･ｸﾛｽ表示線止め一時解除", "解"},
    {"linestop", "ﾗｲﾝ･ｸﾛｽ表示線止め", "止"},
    {"skyview", "ｽｶｲﾋﾞｭｰ", "空"},
};
constexpr int kToolbarIconSize = 24;

// The buttons that run a menu item's command are enabled as the item is.
struct ButtonItem {
  const char* key;
  const char* item;
};
// "arrow" and "imageundo" have no entry, so their enabled state follows no menu item. "print" and
// "imageprint" both follow mnuprint, the same item Toolbar1_ButtonClick tests before it prints.
constexpr ButtonItem kButtonItems[] = {
    {"new", "mnuNewFile"},          {"open", "mnuOpenFile"},         {"save", "mnuSaveFile"},
    {"print", "mnuprint"},          {"cut", "mnuEditDel"},           {"copy", "mnuEditCpy"},
    {"paste", "mnuEditPaste"},      {"handmove", "mnuhandmove"},     {"koten", "mnukoten"},
    {"line", "mnurubber"},          {"zoomin", "mnuZoomIn"},         {"zoomout", "mnuZoomOut"},
    {"linecross", "mnu_labeldrag"}, {"ruler", "mnu_rular"},          {"zoom", "mnuZoom"},
    {"imageinit", "mnuimagedraw"},  {"imageupdate", "mnuredraw"},    {"imageprint", "mnuprint"},
    {"imageallview", "mnu_allimvdisplay"}, {"undo", "mnuundo"},      {"redo", "mnuredo"},
    {"release", "mnu_cancelcategory"},     {"linestop", "mun_CalcCategory"}, {"skyview", "mnu_skyview"},
};

// A button's picture: its character in a rounded frame, drawn once at the load.
QIcon GlyphIcon(const QString& glyph, const QPalette& palette) {
  QPixmap pixmap(kToolbarIconSize, kToolbarIconSize);
  // A new pixmap has undefined contents, so it must be filled before the frame and character are
  // drawn.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.color(QPalette::Mid), 1));
  // The half-pixel offset puts the one-pixel pen on pixel centres: the frame runs from 1.5 to 22.5
  // in the 24-pixel picture and stays sharp with antialiasing.
  painter.drawRoundedRect(QRectF(1.5, 1.5, kToolbarIconSize - 3, kToolbarIconSize - 3), 4, 4);
  QFont font = mappedFont(QStringLiteral("ＭＳ ゴシック"), 11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(palette.color(QPalette::ButtonText));
  painter.drawText(QRect(0, 0, kToolbarIconSize, kToolbarIconSize), Qt::AlignCenter, glyph);
  // The painter has to let go of the pixmap before the icon is made from it.
  painter.end();
  return QIcon(pixmap);
}

// The keys whose tool tip is the caption of a menu item at the load.
struct TipItem {
  const char* key;
  const char* item;
};
// These captions replace the tips of kToolbarKeys at the end of the button set-up; a button not
// listed here, or whose menu item is missing, keeps the tip from that table.
constexpr TipItem kTipItems[] = {
    {"line", "mnurubber"},          {"linecross", "mnu_labeldrag"}, {"ruler", "mnu_rular"},
    {"zoom", "mnuZoom"},            {"imageinit", "mnuimagedraw"},  {"imageupdate", "mnuredraw"},
    {"imageallview", "mnu_allimvdisplay"}, {"undo", "mnuundo"},     {"redo", "mnuredo"},
    {"release", "mnu_cancelcategory"},     {"linestop", "mun_CalcCategory"}, {"skyview", "mnu_skyview"},
};

// The eight modes: number, flag, menu item (none for click select) and button.
struct ModeEntry {
  int32_t number;
  // Points to the member of ImageViewMouseMode that SetOnly is to turn on, so one table row can
  // drive the shared mode code.
  int16_t ImageViewMouseMode::*flag;
  const char* item;
  const char* key;
};
// Each number must equal the row's index, since Toolbar1_ButtonClick reads kModes[MouseModeNo]
// directly.
constexpr ModeEntry kModes[] = {
    {0, &ImageViewMouseMode::ClickSelectOn, "", "arrow"},
    {1, &ImageViewMouseMode::HandMoveOn, "mnuhandmove", "handmove"},
    {2, &ImageViewMouseMode::CrossingPickOn, "mnukoten", "koten"},
    {3, &ImageViewMouseMode::RubberBandOn, "mnurubber", "line"},
    {4, &ImageViewMouseMode::ZoomInBoxOn, "mnuZoomIn", "zoomin"},
    {5, &ImageViewMouseMode::ZoomOutBoxOn, "mnuZoomOut", "zoomout"},
    {6, &ImageViewMouseMode::LabelDragOn, "mnu_labeldrag", "linecross"},
    {7, &ImageViewMouseMode::RulerOn, "mnu_rular", "ruler"},
};

const ModeEntry* ModeOfItem(const QString& item) {
  for (const ModeEntry& m : kModes)
    if (item == QLatin1String(m.item)) return &m;
  return nullptr;
}

// The mode buttons: only the one of key pressed.
void PressModeButton(const MDIForm1& window, const char* key) {
  // setChecked does not emit triggered, so pressing a button here never runs its command. Without
  // a tool bar each lookup gives null and nothing happens.
  for (const ModeEntry& m : kModes)
    if (QAction* button = ToolbarButton(window, QLatin1String(m.key))) button->setChecked(qstrcmp(m.key, key) == 0);
}

bool Checked(const MDIForm1& window, const char* item) {
  const QAction* action = window.menuItem(QLatin1String(item));
  // A missing menu item counts as not checked.
  return action && action->isChecked();
}

bool Enabled(const MDIForm1& window, const char* item) {
  const QAction* action = window.menuItem(QLatin1String(item));
  return action && action->isEnabled();
}

void SetCheck(const MDIForm1& window, const char* item, bool on) {
  if (QAction* action = window.menuItem(QLatin1String(item))) {
    // Needed first: setChecked has no effect on an action that is not checkable.
    action->setCheckable(true);
    action->setChecked(on);
  }
}

// ViewDrawn: the image view shows a drawing of the current data set.
int16_t HasPlanDrawing() { return PlanView().ViewDrawn; }

// The image view's frame in the main window's client area: its top 0 and
// the inner height; beside the tree window when that is loaded.
void FillClientArea(MDIForm1& window, bool keepTop) {
  frmMainW* form = frmMainW::instance();
  if (!form || !window.mdiArea()) return;
  // In the MDI area the sub-window around the form has to be moved, not the form inside it; a form
  // without such a parent is moved itself.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()) ? form->parentWidget() : form;
  const QRect client = window.mdiArea()->viewport()->rect();
  QWidget* tree = nullptr;
  for (QMdiSubWindow* sub : window.mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == QStringLiteral("frm_Treeview")) tree = sub;
  const int top = keepTop ? frame->y() : 0;
  if (tree) {
    // With a client area of 1000 by 700 and a tree 200 wide, the view starts at x = 200 and is 800
    // wide and 700 high; the tree keeps its width and takes the view's height.
    frame->setGeometry(tree->width(), top, client.width() - tree->width(), client.height());
    tree->setGeometry(0, 0, tree->width(), frame->height());
  } else {
    frame->setGeometry(0, top, client.width(), client.height());
  }
}

}  // namespace

// One state for the whole program, made at the first call. The menu handlers, the mode functions
// and the stop functions all share it.
ViewCommandState& ViewCommands() {
  static ViewCommandState state;
  return state;
}

QToolBar* Toolbar1(const MDIForm1& window) {
  return window.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
}

// Index 1 is the X value, 2 the Y value, 3 the label "X=" and 4 the label "Y=". The result is null
// before InstallViewCommands has made the tool bar.
QLineEdit* txtCoor(const MDIForm1& window, int index) {
  QToolBar* bar = Toolbar1(window);
  return bar ? bar->findChild<QLineEdit*>(QStringLiteral("txtCoor%1").arg(index)) : nullptr;
}

// Gives null for an unknown key or when there is no tool bar yet. The actions around the
// coordinate boxes are in the same list under the names "txtCoorItem1" to "txtCoorItem4".
QAction* ToolbarButton(const MDIForm1& window, const QString& key) {
  QToolBar* bar = Toolbar1(window);
  if (!bar) return nullptr;
  for (QAction* action : bar->actions())
    if (action->objectName() == key) return action;
  return nullptr;
}

// The menu must exist already, with mnuredraw, mnu_dispcoordinate and mnuprint_imv in it, as these
// are connected without a test. The buttons are made first because the later steps look them up by
// key.
void InstallViewCommands(MDIForm1& window) {
  auto* bar = new QToolBar(QStringLiteral("Toolbar1"), &window);
  bar->setObjectName(QStringLiteral("Toolbar1"));
  bar->setMovable(false);
  // Pictures with the captions as tool tips: every button fits the window's width.
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
  window.addToolBar(Qt::TopToolBarArea, bar);
  for (const ToolbarKey& k : kToolbarKeys) {
    QAction* button = bar->addAction(QString::fromUtf8(k.tip));
    button->setObjectName(QLatin1String(k.key));
    button->setToolTip(QString::fromUtf8(k.tip));
    button->setIcon(GlyphIcon(QString::fromUtf8(k.glyph), bar->palette()));
    // The button without a command is not shown.
    if (!*k.glyph) button->setVisible(false);
    const QString key = QLatin1String(k.key);
    // The window is the context object, so the connection ends with it and the captured reference
    // is not used after that.
    QObject::connect(button, &QAction::triggered, &window, [&window, key] { Toolbar1_ButtonClick(window, key); });
  }
  // A checkable button is toggled by Qt on each click before triggered is emitted. The handlers
  // therefore set the marks again themselves and do not rely on what the click left.
  for (const ModeEntry& m : kModes) ToolbarButton(window, QLatin1String(m.key))->setCheckable(true);
  ToolbarButton(window, QStringLiteral("release"))->setCheckable(true);
  // The tool tips of the menu commands: their captions cut at the first ".".
  for (const TipItem& t : kTipItems)
    if (QAction* item = window.menuItem(QLatin1String(t.item)))
      ToolbarButton(window, QLatin1String(t.key))->setToolTip(MDIForm1::CaptionHead(item->text()));
  // The coordinate boxes: "X=", the X value, "Y=", the Y value.
  const int order[] = {3, 1, 4, 2};
  for (int index : order) {
    auto* box = new QLineEdit(bar);
    box->setObjectName(QStringLiteral("txtCoor%1").arg(index));
    box->setReadOnly(true);
    box->setMaximumWidth(index >= 3 ? 28 : 110);
    if (index == 3) box->setText(QStringLiteral("X="));
    if (index == 4) box->setText(QStringLiteral("Y="));
    // A tool bar shows or hides an added widget through the action addWidget returns, so this
    // action gets a name by which the display command can find it.
    bar->addWidget(box)->setObjectName(QStringLiteral("txtCoorItem%1").arg(index));
  }

  // Enables a menu item and connects it; an item the menu lacks is passed over. The items
  // connected without this helper keep the enabled state they had.
  const auto on = [&window](const char* name, auto handler) {
    QAction* item = window.menuItem(QLatin1String(name));
    if (!item) return;
    item->setEnabled(true);
    QObject::connect(item, &QAction::triggered, &window, handler);
  };
  for (const ModeEntry& m : kModes) {
    // Click select has no menu item; it is reached by the arrow button or by switching another
    // mode off.
    if (!*m.item) continue;
    const QString item = QLatin1String(m.item);
    SetCheck(window, m.item, false);
    // Qt has toggled the mark already: the command decides by the mark before.
    on(m.item, [&window, item](bool checked) { ModeCommand(window, item, !checked); });
  }
  on("mnu_allimvdisplay", [&window] { mnu_allimvdisplay_Click(&window); });
  on("mnuimagedraw", [&window] { mnuimagedraw_Click(window); });
  QObject::connect(window.menuItem(QStringLiteral("mnuredraw")), &QAction::triggered, &window,
                   [&window] { mnuredraw_Click(window); });
  SetCheck(window, "mnu_dispcoordinate", false);
  QObject::connect(window.menuItem(QStringLiteral("mnu_dispcoordinate")), &QAction::triggered, &window,
                   [&window](bool checked) { mnu_dispcoordinate_Click(window, !checked); });
  // The bar starts visible, so the item starts checked.
  SetCheck(window, "mnutoolbar", true);
  on("mnutoolbar", [&window](bool checked) { mnutoolbar_Click(window, !checked); });
  on("mnu_imageviewMax", [&window] { mnu_imageviewMax_Click(window); });
  SetCheck(window, "mnu_cancelcategory", false);
  // Qt's toggle is taken back first because the command may return without switching, as it does
  // with no drawing; the mark then still shows the true state.
  on("mnu_cancelcategory", [&window](bool checked) {
    // The command sets the mark itself.
    window.menuItem(QStringLiteral("mnu_cancelcategory"))->setChecked(!checked);
    mnu_cancelcategory_Click(window);
  });
  on("mnu_SetPrinter", [&window] { mnu_SetPrinter_Click(window); });
  QObject::connect(window.menuItem(QStringLiteral("mnuprint_imv")), &QAction::triggered, &window,
                   [&window] { mnuprint_imv_Click(window); });
  if (QAction* undo = window.menuItem(QStringLiteral("mnu_imv_undo"))) undo->setVisible(false);
  for (const ButtonItem& b : kButtonItems) {
    QAction* item = window.menuItem(QLatin1String(b.item));
    QAction* button = ToolbarButton(window, QLatin1String(b.key));
    if (!item || !button) continue;
    // The signal changed comes for a new text or mark as well, so the enabled state is simply
    // copied each time. The direct call before the connection sets the starting state.
    const auto follow = [item, button] { button->setEnabled(item->isEnabled()); };
    follow();
    QObject::connect(item, &QAction::changed, button, follow);
  }
}

// Puts tool bar, modes and coordinate boxes back to their starting state. It forgets the saved
// stops without returning them to the plot table, so EndStopRelease has to run while the earlier
// data set is still in place.
void ResetViewCommands(MDIForm1& window) {
  if (QToolBar* bar = Toolbar1(window)) bar->setVisible(true);
  SetCheck(window, "mnutoolbar", true);
  for (const char* item : {"mnu_labeldrag", "mnu_rular", "mnurubber"}) SetCheck(window, item, false);
  MouseMode().SetOnly(&ImageViewMouseMode::ClickSelectOn);
  ApplyMouseMode();
  // A new data set begins with its stops in effect (a release of the one
  // before has ended first); nothing is kept of an earlier release.
  ViewCommands().StopReleaseOn = 0;
  ViewCommands().StopReleaseSave = ViewCommandState::Saved{};
  for (int i = 1; i <= 4; ++i)
    if (QLineEdit* box = txtCoor(window, i)) box->setVisible(false);
  if (QToolBar* bar = Toolbar1(window))
    for (QAction* a : bar->actions())
      if (a->objectName().startsWith(QStringLiteral("txtCoorItem"))) a->setVisible(false);
  ViewCommands().CoordinateDisplayOn = 0;
  SetCheck(window, "mnu_dispcoordinate", false);
  PressModeButton(window, "arrow");
  ViewCommands().MouseModeNo = 0;
  ViewCommands().PreviousModeNo = 0;
}

void EndStopRelease(MDIForm1& window) {
  // The command is a switch: without this test a call with no release in effect would start one.
  if (Checked(window, "mnu_cancelcategory")) mnu_cancelcategory_Click(window);
}

void Toolbar1_ButtonClick(MDIForm1& window, const QString& key) {
  // Triggering the menu action runs the same handler as a click in the menu; a disabled item does
  // nothing.
  const auto run = [&window](const char* item) {
    if (QAction* action = window.menuItem(QLatin1String(item)); action && action->isEnabled()) action->trigger();
  };
  // The decision rests on the menu item's mark, because the button's own mark has just been
  // toggled by the click. With the item disabled, the button is put back to what the mouse flag
  // says.
  const auto mode = [&window](const char* item) {
    // The mode button follows the command, not the click.
    if (Enabled(window, item)) ModeCommand(window, QLatin1String(item), Checked(window, item));
    else if (const ModeEntry* m = ModeOfItem(QLatin1String(item)))
      ToolbarButton(window, QLatin1String(m->key))->setChecked(MouseMode().*m->flag != 0);
  };
  if (key == QLatin1String("new")) run("mnuNewFile");
  else if (key == QLatin1String("open")) run("mnuOpenFile");
  else if (key == QLatin1String("save")) run("mnuSaveFile");
  else if (key == QLatin1String("print") || key == QLatin1String("imageprint")) {
    // The plan print, while the result list can be printed.
    if (Enabled(window, "mnuprint")) mnuprint_imv_Click(window);
  } else if (key == QLatin1String("cut")) run("mnuEditDel");
  else if (key == QLatin1String("copy")) run("mnuEditCpy");
  else if (key == QLatin1String("paste")) run("mnuEditPaste");
  else if (key == QLatin1String("arrow")) SetClickSelect();
  else if (key == QLatin1String("handmove")) mode("mnuhandmove");
  else if (key == QLatin1String("koten")) {
    // This goes straight to SetCrossingPick and not through ModeCommand, so a second click keeps
    // the pick on where the other mode buttons would return to click select.
    if (Enabled(window, "mnukoten")) SetCrossingPick();
    else PressModeButton(window, kModes[ViewCommands().MouseModeNo].key);
  } else if (key == QLatin1String("line")) mode("mnurubber");
  else if (key == QLatin1String("zoomin")) mode("mnuZoomIn");
  else if (key == QLatin1String("zoomout")) mode("mnuZoomOut");
  else if (key == QLatin1String("linecross")) mode("mnu_labeldrag");
  else if (key == QLatin1String("ruler")) mode("mnu_rular");
  else if (key == QLatin1String("zoom")) run("mnuZoom");
  else if (key == QLatin1String("imageinit")) run("mnuimagedraw");
  else if (key == QLatin1String("imageupdate")) run("mnuredraw");
  else if (key == QLatin1String("imageallview")) run("mnu_allimvdisplay");
  else if (key == QLatin1String("undo")) run("mnuundo");
  else if (key == QLatin1String("redo")) run("mnuredo");
  else if (key == QLatin1String("release")) {
    if (Enabled(window, "mnu_cancelcategory")) mnu_cancelcategory_Click(window);
    // The click has toggled the button, so its mark is taken again from the state whether the
    // command ran or not.
    ToolbarButton(window, key)->setChecked(ViewCommands().StopReleaseOn != 0);
  } else if (key == QLatin1String("linestop")) run("mun_CalcCategory");
  else if (key == QLatin1String("skyview")) run("mnu_skyview");
}

// ---- the modes ----

void ModeCommand(MDIForm1& window, const QString& item, bool wasChecked) {
  const ModeEntry* m = ModeOfItem(item);
  if (!m) return;
  ImageViewMouseMode& mode = MouseMode();
  const bool on = !wasChecked;
  mode.SetOnly(on ? m->flag : &ImageViewMouseMode::ClickSelectOn);
  // One button pressed: the mode's, or the arrow's when the mode went off.
  PressModeButton(window, on ? m->key : "arrow");
  if (on && m->number == 2) {
    // A new pick begins: the query's first pick is forgotten.
    if (const auto& started = ViewTools().CrossingPickStarted) started();
    SetCrossingPick();
  }
  ViewCommands().MouseModeNo = on ? m->number : 0;
  ApplyMouseMode();
  // Last, since it reads the menu marks: if no mode item is checked, click select takes over.
  EnsureMouseMode();
}

// The flags are set even when there is no main window; just the button needs one. Pressing "arrow"
// again also undoes the toggle of a click on that button.
void SetClickSelect() {
  MouseMode().SetOnly(&ImageViewMouseMode::ClickSelectOn);
  ApplyMouseMode();
  if (MDIForm1* window = MDIForm1::instance()) PressModeButton(*window, "arrow");
  ViewCommands().MouseModeNo = 0;
}

// Leaves MouseModeNo as it is; ModeCommand sets it to 2 after this call.
void SetCrossingPick() {
  MouseMode().SetOnly(&ImageViewMouseMode::CrossingPickOn);
  ApplyMouseMode();
  if (MDIForm1* window = MDIForm1::instance()) PressModeButton(*window, "koten");
}

void EnsureMouseMode() {
  MDIForm1* window = MDIForm1::instance();
  if (!window) return;
  for (const ModeEntry& m : kModes)
    if (*m.item && Checked(*window, m.item)) return;
  SetClickSelect();
}

void ChangeToHandMoveMode() {
  MDIForm1* window = MDIForm1::instance();
  // ModeCommand is a switch, so calling it when hand move is already on would turn it off.
  if (!window || ViewCommands().MouseModeNo == 1) return;
  ModeCommand(*window, QStringLiteral("mnuhandmove"), Checked(*window, "mnuhandmove"));
}

void ChangeToUnHandMoveMode() {
  MDIForm1* window = MDIForm1::instance();
  if (!window || ViewCommands().MouseModeNo != 1) return;
  // With the item's mark set, this call ends hand move and leaves click select on; the mode used
  // before hand move does not come back.
  ModeCommand(*window, QStringLiteral("mnuhandmove"), Checked(*window, "mnuhandmove"));
}

void DisplayItemShow(float, float) {
  // The display-items dialog registers its opener with the main window.
  if (MDIForm1* window = MDIForm1::instance())
    if (QAction* item = window->menuItem(QStringLiteral("mnu_hankei")); item && item->isEnabled()) item->trigger();
}

int16_t CoordinateDisplayOn() { return ViewCommands().CoordinateDisplayOn; }

// Takes a point in drawing coordinates and writes its plan coordinates into boxes 1 and 2. It does
// not look at CoordinateDisplayOn, so the text is set even while the boxes are hidden.
void ShowCursorCoordinates(double lx, double ly) {
  MDIForm1* window = MDIForm1::instance();
  if (!window) return;
  double X, Y;
  // A point the frame cannot convert shows as the unset coordinate, formatted.
  LipToPlan(PlanView(), lx, ly, X, Y);
  const auto& format = ViewTools().FormatLength;
  // Uses the registered length format when there is one, otherwise three decimals, so 1.5 shows as
  // "1.500".
  const auto text = [&format](double v) { return format ? format(v) : Format(v, QStringLiteral("0.000")); };
  if (QLineEdit* box = txtCoor(*window, 1)) box->setText(text(X));
  if (QLineEdit* box = txtCoor(*window, 2)) box->setText(text(Y));
}

// ---- the view commands ----

void mnu_allimvdisplay_Click(MDIForm1* window) {
  try {
    if (HasPlanDrawing() == 0) {
      Beep();
      ShowMessage(QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ全図表示"), QStringLiteral("ﾃﾞｰﾀがありません。"), MsgIcon::Exclamation);
      return;
    }
    PlanViewState& s = PlanView();
    // No view shows it whole: the window stays where it is.
    if (s.ViewTooLarge != 0) {
      ShowDrawingTooLarge();
      return;
    }
    BusyCursor busy;
    double xmin, ymin, xmax, ymax;
    GetDrawExtent(xmin, ymin, xmax, ymax, 1);
    // Kept because the new view is written into the shared state before CheckZoom has judged it; a
    // refusal puts these four values back and draws nothing.
    const double saved[4] = {s.ViewCentreX, s.ViewCentreY, s.ViewWidth, s.ViewHeight};
    LipToPlan(s, (xmin + xmax) / 2, (ymin + ymax) / 2, s.ViewCentreX, s.ViewCentreY);
    s.ViewWidth = xmax - xmin;
    s.ViewHeight = ymax - ymin;
    const double w = std::fabs(double{s.OutRight} - s.OutLeft), h = std::fabs(double{s.OutBottom} - s.OutTop);
    // A drawing that is one vertical line has no width. With an output area of 800 by 600 and a
    // height of 30, the width becomes 800 / 600 * 30 = 40, which keeps the proportions of the
    // window; the next line does the same for a flat drawing.
    if (std::fabs(s.ViewWidth) < kDegenerate) s.ViewWidth = w / h * s.ViewHeight;
    if (std::fabs(s.ViewHeight) < kDegenerate) s.ViewHeight = h / w * s.ViewWidth;
    if (CheckZoom(s, s.ViewWidth, s.ViewHeight, -1) != 0) {
      s.ViewCentreX = saved[0];
      s.ViewCentreY = saved[1];
      s.ViewWidth = saved[2];
      s.ViewHeight = saved[3];
      return;
    }
    // The whole view is mostly one shown before: its image, kept, shows it again.
    if (frmMainW* form = frmMainW::instance()) ArrangeImageView(*form, ImagesKept::Yes);
    draw_imageview(7, 0);
    s.SkyViewStale = -1;
  } catch (...) {
    // Reported here so that no exception leaves the handler and passes through Qt's signal
    // delivery.
    ReportError(RunTimeError::current(), window, QStringLiteral("mnu_allimvdisplay_Click"));
  }
}

void mnuimagedraw_Click(MDIForm1& window) {
  Q_UNUSED(window);
  if (HasPlanDrawing() == 0) return;
  // Asks first because the line information is initialised along with the view, as the text warns;
  // any answer but Yes leaves everything unchanged.
  if (ShowMessage(QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ初期化"),
                  QStringLiteral("初期化を実行するとﾗｲﾝ情報ﾃﾞｰﾀも初期化されます。\r\n本当によろしいですか。"),
                  MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  BusyCursor busy;
  if (frmMainW* form = frmMainW::instance()) ArrangeImageView(*form);
  draw_imageview(-1, 0);
  PlanView().SkyViewStale = -1;
}

// Draws again without arranging the view or asking, unlike mnuimagedraw_Click; with no drawing it
// does nothing.
void mnuredraw_Click(MDIForm1&) {
  if (HasPlanDrawing() == 0) return;
  draw_imageview(1, 0);
}

void mnu_dispcoordinate_Click(MDIForm1& window, bool wasChecked) {
  QToolBar* bar = Toolbar1(window);
  const bool show = !wasChecked;
  // The values are emptied before the boxes appear, so that no coordinates from an earlier display
  // show until the cursor moves.
  if (show) {
    txtCoor(window, 1)->clear();
    txtCoor(window, 2)->clear();
  }
  if (bar)
    for (QAction* a : bar->actions())
      if (a->objectName().startsWith(QStringLiteral("txtCoorItem"))) a->setVisible(show);
  for (int i = 1; i <= 4; ++i) txtCoor(window, i)->setVisible(show);
  SetCheck(window, "mnu_dispcoordinate", show);
  ViewCommands().CoordinateDisplayOn = show ? -1 : 0;
}

void mnutoolbar_Click(MDIForm1& window, bool wasChecked) {
  SetCheck(window, "mnutoolbar", !wasChecked);
  if (QToolBar* bar = Toolbar1(window)) bar->setVisible(!wasChecked);
  // The view keeps its top here, whereas mnu_imageviewMax_Click moves it to 0.
  FillClientArea(window, true);
}

void mnu_imageviewMax_Click(MDIForm1& window) {
  try {
    FillClientArea(window, false);
  } catch (...) {
    ReportError(RunTimeError::current(), &window, QStringLiteral("mnu_imageviewMax_Click"));
  }
}

// ---- the release of the display stops ----

namespace {

// For each item of the plan view (index i - 1), the saved entry whose stops
// the end of the release gives it, or -1. Each name finds its saved entries;
// with a name saved more than once the entries are taken in turn from the
// one after the last match, as a circular search from there would find them.
// An item whose name was not saved keeps its ranges.
std::vector<std::ptrdiff_t> SavedEntries(const ViewCommandState::Saved& saved) {
  const PlotLineTable& t = PlotLines();
  std::map<std::array<char, 5>, std::vector<std::size_t>> byName;
  // The index rises, so each name's list is in ascending order, which the search for the next
  // entry below relies on.
  for (std::size_t k = 0; k < saved.names.size(); ++k) byName[saved.names[k]].push_back(k);
  std::vector<std::ptrdiff_t> entries(std::size_t(std::max(t.LineCount, 0)), -1);
  std::ptrdiff_t last = -1;
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    const auto found = byName.find(t.LineName(i));
    if (found == byName.end()) continue;
    const std::vector<std::size_t>& named = found->second;
    const auto next =
        std::find_if(named.begin(), named.end(), [last](std::size_t e) { return std::ptrdiff_t(e) > last; });
    // With saved names A, B, A and items A, A, B, the first A takes entry 0, the second takes 2 as
    // the next one after 0, and B finds nothing after 2 and wraps round to entry 1.
    last = std::ptrdiff_t(next != named.end() ? *next : named.front());
    entries[std::size_t(i - 1)] = last;
  }
  return entries;
}

// The saved stops given back to the items of the plan view.
void GiveBackSavedStops(const ViewCommandState::Saved& saved) {
  PlotLineTable& t = PlotLines();
  const std::vector<std::ptrdiff_t> entries = SavedEntries(saved);
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    const std::ptrdiff_t k = entries[std::size_t(i - 1)];
    // An item without a saved entry, such as one added during the release, keeps the range it has
    // now.
    if (k < 0) continue;
    t.Display(i).RangeStart = saved.starts[std::size_t(k)];
    t.Display(i).RangeEnd = saved.ends[std::size_t(k)];
  }
}

// The saved entry that holds the stops of item i while they are released,
// or -1 (not released, or an item the release did not save).
std::ptrdiff_t ReleasedEntry(int32_t i) {
  const ViewCommandState& v = ViewCommands();
  // Items are numbered from 1, so the range is tested before i - 1 is used as an index. The
  // entries are matched by name at each call, so they still fit after items have been added or
  // removed.
  if (v.StopReleaseOn == 0 || i < 1 || i > PlotLines().LineCount) return -1;
  return SavedEntries(v.StopReleaseSave)[std::size_t(i - 1)];
}

// The plan view's part of the data set handed to the library, the status
// word left as it was.
void PutViewPart(MDIForm1& window) {
  // VersionCheck::Start takes a status other than 0 as a sign of unsaved data. Handing the same
  // data over must not change that answer, so the word is read before the hooks run and put back
  // after them.
  int32_t status = qx().GETSTATUS();
  if (window.put_dxfdata) window.put_dxfdata();
  if (window.write_generalinformation) window.write_generalinformation();
  qx().PUTSTATUS(&status);
}

}  // namespace

// For its lifetime the object makes the plot table and the library hold the stops as set, although
// they are released on screen. It keeps the present values, gives back the saved ones and then
// hands the data over, in that order, so that the library receives the saved stops.
StopsAsSet::StopsAsSet(MDIForm1& window) {
  const ViewCommandState& v = ViewCommands();
  // Here window_ stays null, which tells the destructor that there is nothing to undo.
  if (v.StopReleaseOn == 0 || HasPlanDrawing() == 0) return;
  window_ = &window;
  PlotLineTable& t = PlotLines();
  PlanViewState& s = PlanView();
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    starts_.push_back(t.Display(i).RangeStart);
    ends_.push_back(t.Display(i).RangeEnd);
  }
  exact_ = s.StopsExactFlag;
  exactSetting_ = s.StopsExact;
  GiveBackSavedStops(v.StopReleaseSave);
  s.StopsExactFlag = v.StopReleaseSave.exact;
  s.StopsExact = v.StopReleaseSave.exactSetting;
  PutViewPart(window);
}

StopsAsSet::~StopsAsSet() {
  if (!window_) return;
  PlotLineTable& t = PlotLines();
  PlanViewState& s = PlanView();
  // The table may have lost or gained items in between: the smaller count keeps both indexes in
  // range, and items beyond it are left alone.
  for (int32_t i = 1; i <= std::min(t.LineCount, int32_t(starts_.size())); ++i) {
    t.Display(i).RangeStart = starts_[std::size_t(i - 1)];
    t.Display(i).RangeEnd = ends_[std::size_t(i - 1)];
  }
  s.StopsExactFlag = exact_;
  s.StopsExact = exactSetting_;
  // The library is given the released state again, so it matches the table after the scope ends.
  // The window must outlive the object for this.
  PutViewPart(*window_);
}

// Carries a renaming into the saved stops, without which the end of the release would look for the
// old name and give back stops under it.
void RenameReleasedStops(int32_t kind, const std::array<char, 5>& from, const std::array<char, 5>& to) {
  ViewCommandState& v = ViewCommands();
  if (v.StopReleaseOn == 0) return;
  ViewCommandState::Saved& saved = v.StopReleaseSave;
  for (std::size_t k = 0; k < saved.names.size(); ++k) {
    // An entry of the renamed kind can hold the name as its own; one of another kind can hold it
    // as a start or end stop. Renaming A to B for kind 1 changes the name of a kind 1 entry A, and
    // in the other entries each stop A.
    if (saved.kinds[k] == kind) {
      if (saved.names[k] == from) saved.names[k] = to;
      continue;
    }
    if (saved.starts[k] == from) saved.starts[k] = to;
    if (saved.ends[k] == from) saved.ends[k] = to;
  }
}

// Gives the stops the user has set, whether or not they are released: from the saved entry during
// a release, from the plot table otherwise or for an item the release did not save.
StopNames StopsAsSetOf(int32_t i) {
  const ViewCommandState::Saved& saved = ViewCommands().StopReleaseSave;
  if (const std::ptrdiff_t k = ReleasedEntry(i); k >= 0)
    return {saved.starts[std::size_t(k)], saved.ends[std::size_t(k)]};
  const PlotLineTable::DisplayState& d = PlotLines().Display(i);
  return {d.RangeStart, d.RangeEnd};
}

// During a release the new stops go to the saved entry alone, so the view stays released and the
// end of the release brings them into effect.
void SetStopsOf(int32_t i, const StopNames& stops) {
  ViewCommandState::Saved& saved = ViewCommands().StopReleaseSave;
  if (const std::ptrdiff_t k = ReleasedEntry(i); k >= 0) {
    saved.starts[std::size_t(k)] = stops.first;
    saved.ends[std::size_t(k)] = stops.second;
    return;
  }
  PlotLineTable::DisplayState& d = PlotLines().Display(i);
  d.RangeStart = stops.first;
  d.RangeEnd = stops.second;
}

int16_t ExactStopsAsSet() {
  const ViewCommandState& v = ViewCommands();
  return v.StopReleaseOn != 0 ? v.StopReleaseSave.exactSetting : PlanView().StopsExact;
}

void SetExactStops(int16_t exact) {
  ViewCommandState& v = ViewCommands();
  if (v.StopReleaseOn != 0) {
    // Both saved values are set, since the end of the release copies them separately into
    // StopsExactFlag and StopsExact.
    v.StopReleaseSave.exact = v.StopReleaseSave.exactSetting = exact;
    return;
  }
  PlanView().StopsExact = PlanView().StopsExactFlag = exact;
}

// Starts or ends the release. Starting moves each item's stops into the save and blanks them in
// the table; ending finds them again by name. Without a drawing neither the state nor the marks
// change.
void mnu_cancelcategory_Click(MDIForm1& window) {
  try {
    if (HasPlanDrawing() == 0) return;
    ViewCommandState& v = ViewCommands();
    ViewCommandState::Saved& saved = v.StopReleaseSave;
    PlotLineTable& t = PlotLines();
    PlanViewState& s = PlanView();
    const int32_t n = t.LineCount;
    // Cleared just when a release begins; when one ends, the saved stops are still needed below.
    if (v.StopReleaseOn == 0) saved = ViewCommandState::Saved{};
    BusyCursor busy;
    v.StopReleaseOn = v.StopReleaseOn == 0 ? -1 : 0;
    const auto store = [&window] { return window.put_dxfdata ? window.put_dxfdata() : 0; };
    if (v.StopReleaseOn) {
      SetCheck(window, "mnu_cancelcategory", true);
      ToolbarButton(window, QStringLiteral("release"))->setChecked(true);
      // The four lists run side by side: index i - 1 in each belongs to item i, and the later
      // lookups by entry depend on equal lengths.
      saved.names.assign(std::size_t(n), {});
      saved.starts.assign(std::size_t(n), {});
      saved.ends.assign(std::size_t(n), {});
      saved.kinds.assign(std::size_t(n), 0);
      for (int32_t i = 1; i <= n; ++i) {
        PlotLineTable::DisplayState& d = t.Display(i);
        saved.names[std::size_t(i - 1)] = t.LineName(i);
        saved.starts[std::size_t(i - 1)] = d.RangeStart;
        saved.ends[std::size_t(i - 1)] = d.RangeEnd;
        saved.kinds[std::size_t(i - 1)] = t.LineKind(i);
        // Blanks in all five characters stand for no stop, so nothing limits the item while the
        // release lasts.
        d.RangeStart.fill(' ');
        d.RangeEnd.fill(' ');
      }
      // The switches as set are known before anything writes the data set.
      saved.exact = s.StopsExactFlag;
      saved.exactSetting = s.StopsExact;
      if (store() < 0) {
        for (int32_t i = 1; i <= n; ++i) {
          t.Display(i).RangeStart = saved.starts[std::size_t(i - 1)];
          t.Display(i).RangeEnd = saved.ends[std::size_t(i - 1)];
        }
        return;
      }
      saved.drawStopLines = s.DrawStopLines;
      saved.drawStopCrosses = s.DrawStopCrosses;
      // These two stay at -1 until the release ends, while the two drawing switches on the next
      // line are off just for this one drawing and are set again right after it.
      s.StopsExact = s.StopsExactFlag = -1;
      s.DrawStopLines = s.DrawStopCrosses = 0;
      draw_imageview(8, 0);
      s.DrawStopLines = saved.drawStopLines;
      s.DrawStopCrosses = saved.drawStopCrosses;
    } else {
      SetCheck(window, "mnu_cancelcategory", false);
      ToolbarButton(window, QStringLiteral("release"))->setChecked(false);
      // The table and the switches are restored before the data is stored and drawn, so both steps
      // work with the stops as set.
      GiveBackSavedStops(saved);
      s.StopsExactFlag = saved.exact;
      s.StopsExact = saved.exactSetting;
      if (store() < 0) return;
      draw_imageview(8, 0);
    }
  } catch (...) {
    ReportError(RunTimeError::current(), &window, QStringLiteral("mnu_cancelcategory_Click"));
  }
}

// ---- printing ----

void mnu_SetPrinter_Click(MDIForm1&) {
  // The paper, its orientation and margins of the prints: the page set-up
  // (a print dialog here would offer a Print that prints nothing).
  ViewCommandState& v = ViewCommands();
  // Made at the first use and kept in the shared state, so the page set-up outlasts this call and
  // is shown again the next time.
  if (!v.printDocument) v.printDocument = std::make_shared<PageDocument>();
  v.printDocument->PrinterDialog(PageDocument::kPageSetup);
}

// The menu item mnuprint_imv and the buttons "print" and "imageprint" all end here.
void mnuprint_imv_Click(MDIForm1& window) { window.ImageViewPrint(); }

}  // namespace qxgui
