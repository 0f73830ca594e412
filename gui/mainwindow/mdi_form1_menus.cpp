// The menus of the main window: every item in menu order with its caption,
// the Edit menu's handlers, the grid popups and the dialog openers.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

#include <algorithm>

#include "foundation/busy_cursor.h"
#include "foundation/error_log.h"
#include "foundation/frm_about95.h"
#include "foundation/frm_data_size.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/page_document.h"
#include "foundation/product.h"
#include "foundation/result_grid.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/version_check.h"

namespace qxgui {

namespace {

// The set-row grid holds 1 to this many sets.
constexpr int kSetRowLimit = 5;

// One item of a menu table: its menu name and caption. A caption "-" is a
// separator; a name beginning with ">" opens a submenu that the following
// items fill up to the entry "<".
struct MenuEntry {
  // Apart from the markers, the name becomes the key of the action in items_, and for a submenu
  // also its key in menus_, without the ">". It must therefore be unique over all the tables and
  // the items built in code: a second insert under the same key would replace the first action,
  // which could then no longer be found by name.
  const char* name;
  // Read as UTF-8, like the name. BuildMenus looks at the name first, so the caption of a "<"
  // entry is not used, and a separator is told by its caption alone; its empty name is stored
  // nowhere.
  const char* caption;
};

// The recent-file entries and the exit item are missing here because BuildMenus adds them in code
// after this table: the entries need a handler with their own index, and they must stand above the
// exit item.
constexpr MenuEntry kFileMenu[] = {
    {"mnuNewFile", "新規作成(&N)"},
    {"mnuOpenFile", "開く(&O)..."},
    {"mnuSaveFile", "上書き保存(&S)"},
    {"mnuNewSave", "名前を付けて保存(&A)..."},
    {"", "-"},
    {"mnucalc", "座標ﾘｽﾄ作成"},
    {"mnuEditorOpen", "結果一覧表詳細表示..."},
    {"mnuprint", "結果一覧表詳細印刷"},
    {"mnu_SetPrinter", "ﾌﾟﾘﾝﾀの設定..."},
    {"mnuprint_imv", "ｲﾒｰｼﾞﾋﾞｭｰ印刷..."},
    {"", "-"},
    {"mnuDataSize", "ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定..."},
    {"", "-"},
    {">mnuRozaZaxml", "道路中心線形データ交換"},
    {"mnuRozaZaxmlImport", "読み込み"},
    {"<", ""},
    {">mnuExport", "外部処理のための計算結果保存"},
    {"mnuBRAMOS", "BRAMOS/BRIDGE用ﾌｧｲﾙ作成..."},
    {"mnuKaldor", "KALDOR用ﾌｧｲﾙ作成..."},
    {"mnuWriteFileLine", "格子計算用ﾃﾞｰﾀ出力..."},
    {"<", ""},
    {"mnuOpenSampleFile", "サンプルを開く..."},
};

// Names are looked up letter for letter, so "mun_CalcCategory" has to be registered exactly as it
// is spelled here. The separator inside ">mnu_treeview" goes into the submenu, not into the View
// menu, since the submenu is the open target at that point.
constexpr MenuEntry kViewMenu[] = {
    {"mnuZoom", "ｽﾞｰﾑ..."},
    {"mnuhandmove", "イメージ移動"},
    {"mnukoten", "交点選択"},
    {"mnurubber", "ｺﾞﾑひも操作"},
    {"mnuZoomIn", "枠を指定して拡大"},
    {"mnuZoomOut", "枠を指定して縮小"},
    {"mnu_rular", "巻尺機能"},
    {"mnuimagedraw", "ｲﾒｰｼﾞﾋﾞｭｰ初期化"},
    {"mnuredraw", "ｲﾒｰｼﾞﾋﾞｭｰ更新"},
    {"mnudrawanytime", "ｲﾒｰｼﾞﾋﾞｭｰ自動更新"},
    {"mnu_allimvdisplay", "ｲﾒｰｼﾞﾋﾞｭｰ全図表示"},
    {"mnu_dispcoordinate", "座標表示"},
    {"mnutoolbar", "ｲﾒｰｼﾞﾋﾞｭｰﾂｰﾙﾊﾞｰ"},
    {"mnu_hankei", "ｲﾒｰｼﾞﾋﾞｭｰの表示項目..."},
    {"mnu_imageviewMax", "ｲﾒｰｼﾞﾋﾞｭｰｻｲｽﾞ最大化"},
    {"mnu_lineinformation", "ﾗｲﾝ･ｸﾛｽ属性設定..."},
    {"mun_CalcCategory", "ﾗｲﾝ･ｸﾛｽ表示線止め..."},
    {"mnu_cancelcategory", "ﾗｲﾝ･ｸﾛｽ表示線止め一時解除"},
    {"mnu_labeldrag", "ﾗｲﾝ･ｸﾛｽ名配置変更"},
    {"mnuTenkey", "ﾃﾝｷｰﾊﾟｯﾄﾞ..."},
    {"mnu_skyview", "ｽｶｲﾋﾞｭｰ..."},
    {"", "-"},
    {">mnu_treeview", "ﾂﾘｰﾋﾞｭｰ..."},
    {"mnu_treeview_non", "表示しない"},
    {"", "-"},
    {"mnu_treeview_kind", "種類ごとに表示"},
    {"mnu_treeview_name", "名前ごとに表示"},
    {"<", ""},
};

// The tree's popup menus, not in the menu bar: a folder's, a leaf's and the root's.
constexpr MenuEntry kTreeFolderPopup[] = {
    {"TreeRClick_new", "新規作成"},
};
constexpr MenuEntry kTreeItemPopup[] = {
    {"TreeRClick_hilight", "ハイライト"}, {"TreeRClick_zoom", "ズーム"},      {"TreeRClick_open", "呼出"},
    {"TreeRClick_del", "削除"},           {"TreeRClick_rename", "名前の変更"}, {"TreeRClick_option", "描画情報"},
};
// The same three choices as the submenu "mnu_treeview" of the View menu, under names of their own,
// because items_ holds one action per name. SetTreeModeMarks keeps the check marks of both sets
// alike.
constexpr MenuEntry kTreeRootPopup[] = {
    {"RootRClick_non", "表示しない"},
    {"", "-"},
    {"RootRClick_kind", "種類ごとに表示"},
    {"RootRClick_name", "名前ごとに表示"},
};

// The tree's mode items in the order of the modes 0, 1, 2.
constexpr const char* kTreeModeItems[] = {"mnu_treeview_non", "mnu_treeview_kind", "mnu_treeview_name"};
// The position in the array is the mode, as in kTreeModeItems. Both arrays are walked by the same
// loops with the indexes 0 to 2, so they need the same length and the same order.
constexpr const char* kTreeRootModeItems[] = {"RootRClick_non", "RootRClick_kind", "RootRClick_name"};

constexpr MenuEntry kDataMenu[] = {
    {"mnuundo", "取消(undo)"},
    {"mnuredo", "やり直し(redo)"},
    {"mnuControl", "ｺﾝﾄﾛｰﾙ..."},
    {"mnuDokuritu", "独立ﾗｲﾝ..."},
    {">mnuKakufuku", "拡幅ﾗｲﾝ..."},
    {"mnuKakufuku2", "変化点..."},
    {"mnuKakufuku1", "変化区間..."},
    {"<", ""},
    {"mnu_height", "高さ..."},
    {"mnuJudan", "縦断線形..."},
    {"mnuJudan2", "縦断の修正..."},
    {">mnuKeta", "追加ﾗｲﾝ..."},
    {"mnuLHeikou", "ﾗｲﾝ平行移動..."},
    {"mnu1CrossIdou", "1ｸﾛｽ上移動..."},
    {"mnu2CrossIdou", "2ｸﾛｽ上移動..."},
    {"mnu1chi", "1ｸﾛｽ上比率移動..."},
    {"mnu2chi", "2ｸﾛｽ上比率移動..."},
    {"mnuTaCrossHiritsu", "多ｸﾛｽ上比率移動"},
    {"mnu2CrossA", "2ｸﾛｽ上@割..."},
    {"mnuSetu", "交点を結ぶ..."},
    {"mnuKSui", "交点でｸﾛｽに垂直..."},
    {"mnuKHeikou", "基準ﾗｲﾝに平行..."},
    {"mnuLineCombine", "ﾗｲﾝの結合..."},
    {"mnuTakaku", "折線..."},
    {"mnu3enk", "３点指定して円弧..."},
    {"mnuOutline", "外郭線..."},
    {"<", ""},
    {">mnuOdanLine", "ｸﾛｽ..."},
    {"mnu2PointZahyou", "2点座標..."},
    {"mnu1Suisen", "1点垂線..."},
    {"mnuSokuten", "測点..."},
    {"mnuCHeikou", "ｸﾛｽ平行移動..."},
    {"mnu1LineIdou", "1ﾗｲﾝ上移動..."},
    {"mnu2LineIdou", "2ﾗｲﾝ上移動..."},
    {"mnu1LineA", "1ﾗｲﾝ上@割..."},
    {"mnu2LineA", "2ﾗｲﾝ上@割..."},
    {"mnu1lhiido", "1ﾗｲﾝ上比率移動..."},
    {"mnu2lhiido", "2ﾗｲﾝ上比率移動..."},
    {"mnukousui", "交点押さえ垂線..."},
    {"mnuCrossTouA", "ｸﾛｽ間等距離で＠割..."},
    {"mnu2Kouten", "2ﾗｲﾝ交点に移動..."},
    {"mnuGencho", "弦長移動..."},
    {"mnuGenShift", "弦からの最大ｼﾌﾄ位置に移動..."},
    {"mnuSessen", "接線交角で回転..."},
    {"mnuKijunLine", "Ｘ軸となす角で回転..."},
    {"mnuKijunCHeiko", "基準ｸﾛｽに平行..."},
    {"<", ""},
    {"mnuPattern", "ﾊﾟﾀｰﾝによる設定..."},
    {"mnuUtidasi", "出力範囲選択..."},
    {"mnuSkeleton", "骨組み認識"},
    {"mnuOreCross", "箱桁クロス折れ設定..."},
    {"mnuChan", "座標変換..."},
};

constexpr MenuEntry kOptionMenu[] = {
    {">mnuHunch", "ﾊﾝﾁ設定..."},
    {"mnuShoban", "床版厚・床版変化..."},
    {"mnuHanc2", "ﾊﾝﾁ高..."},
    {"<", ""},
    {"mnu_avrcon", "均しｺﾝｸﾘｰﾄ厚の計算..."},
    {"mnu_writedxffile", "DXFﾌｧｲﾙ作成"},
    {"mnu_pitch", "ﾋﾟｯﾁ計算"},
    {"mnu_secview", "断面表示"},
    {"mnu_writeqxafile", "QUIMBLEX用ﾌｧｲﾙ作成"},
    {"", "-"},
    {"mnu_linerename", "ﾗｲﾝ・ｸﾛｽ名前変更"},
};

constexpr MenuEntry kBridgeMenu[] = {
    {"mnuPELUX_Input", "入力..."},
    {"mnuPelux_Result", "結果表示..."},
};

constexpr MenuEntry kWindowMenu[] = {
    {"mnuKasane", "重ねて表示"},
    {"mnuNarabe", "並べて表示"},
    {"mnuISeiretu", "ｱｲｺﾝの整列"},
};

constexpr MenuEntry kHelpMenu[] = {
    {"mnuAboutIdx", "索引..."},
    {"mnuOmbrixCustomer", "お客様の広場"},
    {"meuCheckNewVersion", "最新ﾊﾞｰｼﾞｮﾝの確認"},
    {"", "-"},
    {"mnuAboutLine", "ﾊﾞｰｼﾞｮﾝ情報(&A)..."},
};

// The kind of the control that has the focus, as the Edit menu sees it.
enum class ControlKind { Other, TextBox, ResultGrid, SpreadGrid, Preview };

// The nearest T at or above the widget, searched no further than the widget's own window. Null for
// a null widget or when there is no such ancestor.
template <typename T>
T* AncestorOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* found = qobject_cast<T*>(w)) return found;
    // Tested after the cast, so that a window that is itself a T is still found. Without the stop
    // the walk would go on from a dialog to the window that owns it and could return a grid of
    // another form.
    if (w->isWindow()) break;
  }
  return nullptr;
}

// The grids are tested before the line edit: a line edit that sits inside a grid, such as a cell's
// editor, has to count as the grid, or the Edit commands would act on the editor's text and pass
// the grid by.
ControlKind KindOf(QWidget* control) {
  if (!control) return ControlKind::Other;
  if (AncestorOf<SpreadGrid>(control)) return ControlKind::SpreadGrid;
  if (AncestorOf<ResultGrid>(control)) return ControlKind::ResultGrid;
  if (qobject_cast<QLineEdit*>(control)) return ControlKind::TextBox;
  if (PageDocument::ofPreview(control)) return ControlKind::Preview;
  return ControlKind::Other;
}

// The control whose text the Edit commands act on: the grid itself for a grid.
QWidget* EditTarget(QWidget* control) {
  // mnuEditUndo_Click casts the stored control directly and does not climb to its ancestors. The
  // grid has to be stored here, as a child of it would match neither cast there.
  if (auto* grid = AncestorOf<SpreadGrid>(control)) return grid;
  if (auto* grid = AncestorOf<ResultGrid>(control)) return grid;
  return control;
}

// Empty both when the clipboard holds no text (a picture, for example) and when its text is empty;
// the callers treat the two alike, as nothing to paste.
QString ClipboardText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText() ? data->text() : QString();
}

// The first cell of the result grid's selection becomes its current cell;
// its text, when there is one, goes to the clipboard.
QString FirstSelectedToClipboard(ResultGrid* grid) {
  // Only the cell at the block's col and row is copied, however large the selection is. Making it
  // the current cell matters to the cut, which afterwards clears the grid's current cell and must
  // hit the one copied here. An empty cell leaves the clipboard as it was, though the current cell
  // has moved.
  const ResultGrid::Block block = grid->selection();
  grid->setCurrentCell(block.col, block.row);
  const QString text = grid->text(block.col, block.row);
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
  return text;
}

}  // namespace

// The new action belongs to the menu and starts enabled. BuildMenus relies on that: what is still
// disabled at its end is connected to OpenItem, so a caller that leaves an item enabled has to
// connect its handler itself.
QAction* MDIForm1::addItem(QMenu* menu, const QString& name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  items_.insert(name, item);
  return item;
}

// Without a parent the menu goes into the menu bar. The menu's own action is stored in items_
// under the same name, so that a submenu can be found like an item; loops over items_ have to
// allow for actions that carry a menu.
QMenu* MDIForm1::addMenu(QMenu* parent, const QString& name, const QString& caption) {
  QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
  menu->setObjectName(name);
  menus_.insert(name, menu);
  menu->menuAction()->setObjectName(name);
  items_.insert(name, menu->menuAction());
  return menu;
}

// The order of the steps carries the result: the tables create their items disabled, "on" then
// enables and connects the commands the main window runs itself, and the last loop connects the
// items still disabled to OpenItem. A command wired after that loop would also run OpenItem.
void MDIForm1::BuildMenus() {
  const auto fill = [this](QMenu* menu, const MenuEntry* begin, const MenuEntry* end) {
    // The menu the next entry goes to. In kOptionMenu, ">mnuHunch" makes the new submenu the
    // target, "mnuShoban" and "mnuHanc2" go into it, "<" sets the target back, and "mnu_avrcon"
    // lands in the Option menu again.
    QMenu* target = menu;
    for (const MenuEntry* entry = begin; entry != end; ++entry) {
      const QString name = QString::fromUtf8(entry->name), caption = QString::fromUtf8(entry->caption);
      if (name == QStringLiteral("<")) {
        target = menu;
      } else if (name.startsWith(QLatin1Char('>'))) {
        // The submenu hangs on the table's own menu, not on the current target, and "<" returns
        // straight to that menu. The tables can therefore nest one level deep only. mid(1) takes
        // the ">" off the name.
        target = addMenu(menu, name.mid(1), caption);
      } else if (caption == QStringLiteral("-")) {
        target->addSeparator();
      } else {
        // Until its form registers, an item shows its caption disabled.
        addItem(target, name, caption)->setEnabled(false);
      }
    }
  };
  QMenu* file = addMenu(nullptr, QStringLiteral("mnuFile"), QStringLiteral("ﾌｧｲﾙ(&F)"));
  fill(file, std::begin(kFileMenu), std::end(kFileMenu));
  // The line above the recent files, kept by name so that it can be shown and hidden together with
  // them.
  QAction* separator = file->addSeparator();
  separator->setObjectName(QStringLiteral("mnuFr0"));
  items_.insert(QStringLiteral("mnuFr0"), separator);
  separator->setVisible(false);
  // The ten places for recent files are created once, hidden and without caption, so that filling
  // the list never changes the menu order. Each handler holds its own copy of i, from 1 to 10, as
  // the index for mnuFr_Click.
  for (int16_t i = 1; i <= 10; ++i) {
    QAction* item = addItem(file, QStringLiteral("mnuFr%1").arg(i), QString());
    item->setVisible(false);
    connect(item, &QAction::triggered, this, [this, i] { mnuFr_Click(i); });
  }
  file->addSeparator();
  addItem(file, QStringLiteral("mnuEndAll"), QStringLiteral("QUIMBLEXの終了(&E)"));

  BuildEditMenu(menuBar());
  fill(addMenu(nullptr, QStringLiteral("mnuView"), QStringLiteral("表示(&V)")), std::begin(kViewMenu), std::end(kViewMenu));
  fill(addMenu(nullptr, QStringLiteral("mnuData"), QStringLiteral("ﾃﾞｰﾀ(&D)")), std::begin(kDataMenu), std::end(kDataMenu));
  fill(addMenu(nullptr, QStringLiteral("mnuOption"), QStringLiteral("ｵﾌﾟｼｮﾝ(&O)")), std::begin(kOptionMenu),
       std::end(kOptionMenu));
  fill(addMenu(nullptr, QStringLiteral("mnuPELUX"), QStringLiteral("橋長決定(&B)")), std::begin(kBridgeMenu),
       std::end(kBridgeMenu));
  fill(addMenu(nullptr, QStringLiteral("mnuWindow"), QStringLiteral("ｳｨﾝﾄﾞｳ(&W)")), std::begin(kWindowMenu),
       std::end(kWindowMenu));
  fill(addMenu(nullptr, QStringLiteral("mnuHelp"), QStringLiteral("ﾍﾙﾌﾟ(&H)")), std::begin(kHelpMenu), std::end(kHelpMenu));
  // The tree's popups, which the tree window shows (menu(name)->popup(…)).
  const auto popup = [this, &fill](const char* name, const MenuEntry* begin, const MenuEntry* end) {
    // Built without addMenu, which would hang the popup in the menu bar. Being in menus_ it can be
    // found by name, and its items are registered and enabled like those of the menu bar.
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    menus_.insert(menu->objectName(), menu);
    fill(menu, begin, end);
  };
  popup("TreeFld_RClick", std::begin(kTreeFolderPopup), std::end(kTreeFolderPopup));
  popup("TreeItem_RClick", std::begin(kTreeItemPopup), std::end(kTreeItemPopup));
  popup("RootItem_Rclick", std::begin(kTreeRootPopup), std::end(kTreeRootPopup));
  // Has to follow the fills: a name not yet in items_ would give a null action here. An action
  // shows a check mark only when it is checkable, which SetTreeModeMarks depends on.
  for (const char* const* names : {kTreeModeItems, kTreeRootModeItems})
    for (int mode = 0; mode < 3; ++mode) items_.value(QLatin1String(names[mode]))->setCheckable(true);

  // For commands the main window runs itself. The item must exist already, as the pointer is used
  // untested.
  const auto on = [this](const char* name, auto handler) {
    QAction* item = items_.value(QLatin1String(name));
    item->setEnabled(true);
    connect(item, &QAction::triggered, this, handler);
  };
  on("mnuNewFile", [this] { mnuNewFile_Click(); });
  on("mnuOpenFile", [this] { mnuOpenFile_Click(); });
  on("mnuSaveFile", [this] { mnuSaveFile_Click(); });
  on("mnuNewSave", [this] { mnuNewSave_Click(); });
  on("mnuOpenSampleFile", [this] { mnuOpenSampleFile_Click(); });
  // Goes through close(), so that leaving by the menu meets closeEvent and may be refused there,
  // just as with the window's own close button.
  on("mnuEndAll", [this] { close(); });
  on("mnuDataSize", [this] {
    BusyCursor busy;
    frmDataSize::showSingle(this);
  });
  on("mnuundo", [this] { mnuundo_Click(); });
  on("mnuredo", [this] { mnuredo_Click(); });
  on("mnuKasane", [this] { Arrange(0); });
  on("mnuNarabe", [this] { Arrange(1); });
  on("mnuISeiretu", [this] { Arrange(3); });
  on("mnudrawanytime", [this] {
    // Qt switches a checkable action before it sends triggered, so isChecked() is already the new
    // state. The flag is -1 for on and 0 for off.
    QAction* item = items_.value(QStringLiteral("mnudrawanytime"));
    autoRedrawFlag_ = item->isChecked() ? -1 : 0;
  });
  items_.value(QStringLiteral("mnudrawanytime"))->setCheckable(true);
  // Matches the initial -1 of autoRedrawFlag_. Setting the mark in code sends toggled but not
  // triggered, so the handler above does not run.
  items_.value(QStringLiteral("mnudrawanytime"))->setChecked(true);
  // "on" has just enabled both, but there is nothing to undo or redo while the menus are being
  // built.
  items_.value(QStringLiteral("mnuundo"))->setEnabled(false);
  items_.value(QStringLiteral("mnuredo"))->setEnabled(false);
  on("mnuAboutIdx", [this] { versionCheck_->OpenHelp(this); });
  on("mnuAboutLine", [this] {
    try {
      // aboutBox_ turns null by itself when the box is deleted. While the box exists the same one
      // is shown and raised again, so there is at most one.
      if (!aboutBox_) aboutBox_ = new frmabout95(this, 1);
      aboutBox_->show();
      aboutBox_->raise();
    } catch (...) {
      OutOfMemoryMsg(RunTimeError::current());
    }
  });
  // Not wired with "on", which would enable the item whatever the answer. versionCheck_ is used
  // here at once, not only on a click, so it has to be created before BuildMenus runs.
  items_.value(QStringLiteral("mnuOmbrixCustomer"))->setEnabled(versionCheck_->CustomerPageSet());
  connect(items_.value(QStringLiteral("mnuOmbrixCustomer")), &QAction::triggered, this,
          [this] { versionCheck_->OpenCustomerPage(this); });
  items_.value(QStringLiteral("meuCheckNewVersion"))->setEnabled(versionCheck_->RequestSet());
  connect(items_.value(QStringLiteral("meuCheckNewVersion")), &QAction::triggered, this,
          [this] { versionCheck_->Start(this); });

  // A submenu is offered while one of its items is: each menu sets its
  // submenus' state as it opens.
  for (QMenu* menu : std::as_const(menus_)) {
    connect(menu, &QMenu::aboutToShow, this, [menu] {
      // Worked out at each opening, so that a form registered since the last one counts. While the
      // three items of "mnuExport" are disabled the submenu is grey; once one is enabled, the next
      // opening offers it. Separators are left out because they are enabled actions and would keep
      // a submenu of dead items on offer.
      for (QAction* action : menu->actions()) {
        if (!action->menu()) continue;
        const QList<QAction*> items = action->menu()->actions();
        action->setEnabled(std::any_of(items.cbegin(), items.cend(),
                                       [](const QAction* item) { return !item->isSeparator() && item->isEnabled(); }));
      }
    });
  }

  // Every other item runs what its window registers (OpenItem).
  for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
    QAction* item = it.value();
    const QString name = it.key();
    // Left out are submenus, items that are enabled because they have their handler, and the
    // recent-file places, which go to mnuFr_Click. The name is copied into the handler, which
    // outlives the loop.
    if (item->menu() || item->isEnabled() || name.startsWith(QStringLiteral("mnuFr"))) continue;
    connect(item, &QAction::triggered, this, [this, name] { OpenItem(name); });
  }
}

// One mark at most in each set: mode 1 ticks "mnu_treeview_kind" and "RootRClick_kind" and clears
// the other four. A mode outside 0 to 2 clears all six.
void MDIForm1::SetTreeModeMarks(int32_t mode) {
  for (const char* const* names : {kTreeModeItems, kTreeRootModeItems})
    for (int m = 0; m < 3; ++m)
      if (QAction* item = items_.value(QLatin1String(names[m]))) item->setChecked(m == mode);
}

void MDIForm1::BuildEditMenu(QMenuBar*) {
  QMenu* edit = addMenu(nullptr, QStringLiteral("mnuEdit"), QStringLiteral("編集(&E)"));
  connect(edit, &QMenu::aboutToShow, this, [this] { mnuEdit_Click(); });
  QAction* undo = addItem(edit, QStringLiteral("mnuEditUndo"), QStringLiteral("取消(&U)"));
  QAction* copy = addItem(edit, QStringLiteral("mnuEditCpy"), QStringLiteral("複写(&C)"));
  QAction* paste = addItem(edit, QStringLiteral("mnuEditPaste"), QStringLiteral("貼り付け(&P)"));
  QAction* cut = addItem(edit, QStringLiteral("mnuEditDel"), QStringLiteral("削除(&D)"));
  // A shortcut works without the menu being opened, so mnuEdit_Click may not have brought the
  // paste item up to date. The handlers therefore test for an empty selection or clipboard
  // themselves.
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
  paste->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  cut->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  undo->setEnabled(false);
  connect(undo, &QAction::triggered, this, [this] { mnuEditUndo_Click(); });
  connect(copy, &QAction::triggered, this, [this] { mnuEditCpy_Click(); });
  connect(paste, &QAction::triggered, this, [this] { mnuEditPaste_Click(); });
  connect(cut, &QAction::triggered, this, [this] { mnuEditDel_Click(); });
  edit->addSeparator();
  // The position is the command's number: 0 copy, 1 paste, 2 delete, 3 insert. It is cast to
  // GridCommand below, and gridItemsChanged reads the enabled states by the same positions, so
  // names, captions and that enum have to keep one order.
  const char* const rowNames[4] = {"mnuEditGyoCopy", "mnuEditGyoPaste", "mnuEditGyoDel", "mnuEditGyoIns"};
  const char* const columnNames[4] = {"mnuEditRetCopy", "mnuEditRetPaste", "mnuEditRetDel", "mnuEditRetIns"};
  const char* const rowCaptions[4] = {"行複写", "行貼り付け", "行削除", "行挿入"};
  const char* const columnCaptions[4] = {"列複写", "列貼り付け", "列削除", "列挿入"};
  // Menu order: copy, paste, insert, delete.
  const int order[4] = {0, 1, 3, 2};
  const auto fillRequests = [this](QMenu* menu, const char* const* names, const char* const* captions, GridAxis axis,
                                   const QString& suffix, const int* itemOrder) {
    for (int k = 0; k < 4; ++k) {
      // k is the place in the menu, i the command. At the third place k is 2 and i is 3, so insert
      // stands above delete while each item still sends its own command.
      const int i = itemOrder[k];
      QAction* item = addItem(menu, QLatin1String(names[i]) + suffix, QString::fromUtf8(captions[i]));
      const auto command = static_cast<GridCommand>(i);
      connect(item, &QAction::triggered, this, [axis, command] { PostGridCommand(axis, command); });
    }
  };
  fillRequests(edit, rowNames, rowCaptions, GridAxis::Rows, QString(), order);
  // Stored by name because gridItemsChanged hides it together with the column items; otherwise a
  // bare line would be left at the end of the menu.
  QAction* columnSeparator = edit->addSeparator();
  columnSeparator->setObjectName(QStringLiteral("mnuEditRetSeparator"));
  items_.insert(columnSeparator->objectName(), columnSeparator);
  fillRequests(edit, columnNames, columnCaptions, GridAxis::Columns, QString(), order);

  QMenu* rowPopup = new QMenu(this);
  rowPopup->setObjectName(QStringLiteral("mnuEdit_RClick"));
  menus_.insert(rowPopup->objectName(), rowPopup);
  // The suffix "_R" gives the popup's items keys of their own. Without it they would replace the
  // Edit menu's row items in items_, and those would no longer follow the grid's state.
  fillRequests(rowPopup, rowNames, rowCaptions, GridAxis::Rows, QStringLiteral("_R"), order);
  QMenu* columnPopup = new QMenu(this);
  columnPopup->setObjectName(QStringLiteral("mnuEdit_R2Click"));
  menus_.insert(columnPopup->objectName(), columnPopup);
  fillRequests(columnPopup, columnNames, columnCaptions, GridAxis::Columns, QStringLiteral("_R"), order);

  QMenu* setRows = new QMenu(QStringLiteral("popup"), this);
  setRows->setObjectName(QStringLiteral("Nmnu_popup"));
  menus_.insert(setRows->objectName(), setRows);
  connect(addItem(setRows, QStringLiteral("Nmnu_copy"), QStringLiteral("行複写")), &QAction::triggered, this,
          [this] { Nmnu_copy_Click(); });
  connect(addItem(setRows, QStringLiteral("Nmnu_past"), QStringLiteral("行貼り付け")), &QAction::triggered, this,
          [this] { Nmnu_past_Click(); });
  connect(addItem(setRows, QStringLiteral("Nmnu_ins"), QStringLiteral("行挿入")), &QAction::triggered, this,
          [this] { Nmnu_ins_Click(); });
  connect(addItem(setRows, QStringLiteral("Nmnu_del"), QStringLiteral("行削除")), &QAction::triggered, this,
          [this] { Nmnu_del_Click(); });
}

// Carries the state in guiState().gridRequests over to the Edit menu and both grid popups. Paste,
// at position 1, has a separate flag for the popups: "mnuEditGyoPaste" follows rowItemEnabled[1],
// but "mnuEditGyoPaste_R" follows rowPopupPasteEnabled. Column items are hidden in the Edit menu
// only.
void MDIForm1::gridItemsChanged() {
  const GridRequests& requests = guiState().gridRequests;
  const char* const rowNames[4] = {"mnuEditGyoCopy", "mnuEditGyoPaste", "mnuEditGyoDel", "mnuEditGyoIns"};
  const char* const columnNames[4] = {"mnuEditRetCopy", "mnuEditRetPaste", "mnuEditRetDel", "mnuEditRetIns"};
  for (int i = 0; i < 4; ++i) {
    if (QAction* item = items_.value(QLatin1String(rowNames[i]))) item->setEnabled(requests.rowItemEnabled[i]);
    if (QAction* item = items_.value(QLatin1String(rowNames[i]) + QStringLiteral("_R")))
      item->setEnabled(i == 1 ? requests.rowPopupPasteEnabled : requests.rowItemEnabled[i]);
    if (QAction* item = items_.value(QLatin1String(columnNames[i]))) {
      item->setEnabled(requests.columnItemEnabled[i]);
      item->setVisible(requests.columnItemsVisible);
    }
    if (QAction* item = items_.value(QLatin1String(columnNames[i]) + QStringLiteral("_R")))
      item->setEnabled(i == 1 ? requests.columnPopupPasteEnabled : requests.columnItemEnabled[i]);
  }
  if (QAction* separator = items_.value(QStringLiteral("mnuEditRetSeparator")))
    separator->setVisible(requests.columnItemsVisible);
}

// ---- Edit menu ----

// The main window's own widgets: itself with its menus, tool bar and client
// area, the plan view and the tree. A form in it or owned by it is not.
bool MDIForm1::OwnWidget(const QWidget* widget) const {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    // The first child window met on the way up decides, by the object name of the form it holds.
    // Without this test the walk would reach the main window and take every form in the client
    // area for the main window's own.
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w)) {
      const QString name = sub->widget() ? sub->widget()->objectName() : QString();
      return name == QStringLiteral("frmMainW") || name == QStringLiteral("frm_Treeview");
    }
    // A dialog owned by the main window has it as parent, so the walk has to end at the dialog's
    // own window for the dialog to count as a form.
    if (w->isWindow()) return w == this;
  }
  return false;
}

void MDIForm1::FocusMoved(QWidget* now) {
  // A popup or menu opened over a control moves no focus of a form.
  if (!now || now->window()->windowType() == Qt::Popup || OwnWidget(now)) return;
  // Focus that goes to nothing, to a popup or to the main window leaves the last form's control in
  // place, which is how EditControl still finds it after the user has gone to the menu. The
  // pointer clears itself when the control is deleted.
  lastFormControl_ = now;
}

QWidget* MDIForm1::EditControl() const {
  QWidget* focus = QApplication::focusWidget();
  if (focus && !OwnWidget(focus)) return focus;
  return lastFormControl_ && lastFormControl_->isVisible() ? lastFormControl_.data() : nullptr;
}

void MDIForm1::mnuEdit_Click() { items_.value(QStringLiteral("mnuEditPaste"))->setEnabled(!ClipboardText().isEmpty()); }

void MDIForm1::mnuEditCpy_Click() {
  QWidget* control = EditControl();
  switch (KindOf(control)) {
    case ControlKind::TextBox: {
      // The cast needs no test, since KindOf answers TextBox only for a QLineEdit. An empty
      // selection returns before the clipboard is touched.
      const QString selected = static_cast<QLineEdit*>(control)->selectedText();
      if (selected.isEmpty()) return;
      QApplication::clipboard()->setText(selected);
      items_.value(QStringLiteral("mnuEditPaste"))->setEnabled(true);
      break;
    }
    case ControlKind::ResultGrid: {
      if (FirstSelectedToClipboard(AncestorOf<ResultGrid>(control)).isEmpty()) return;
      items_.value(QStringLiteral("mnuEditPaste"))->setEnabled(true);
      break;
    }
    case ControlKind::SpreadGrid: AncestorOf<SpreadGrid>(control)->copyBlock(); break;
    // The print preview copies the page it shows.
    case ControlKind::Preview: PageDocument::ofPreview(control)->CopyPageToClipboard(); break;
    case ControlKind::Other: break;
  }
}

void MDIForm1::mnuEditDel_Click() {
  QWidget* control = EditControl();
  switch (KindOf(control)) {
    case ControlKind::TextBox: {
      auto* box = static_cast<QLineEdit*>(control);
      const QString selected = box->selectedText();
      if (selected.isEmpty()) return;
      QApplication::clipboard()->setText(selected);
      // Inserting an empty string replaces the selection with nothing, so only the selected part
      // goes.
      box->insert(QString());
      break;
    }
    case ControlKind::ResultGrid: {
      auto* grid = AncestorOf<ResultGrid>(control);
      if (FirstSelectedToClipboard(grid).isEmpty()) return;
      grid->setText(grid->currentCol(), grid->currentRow(), QString());
      break;
    }
    case ControlKind::SpreadGrid:
      // The Delete key, through the grid's own key handling: its form clears
      // the selected block and reads the rows again.
      AncestorOf<SpreadGrid>(control)->pressKey(Qt::Key_Delete);
      // Returns before the undo state below is set: a cut in a Spread grid is not offered to the
      // Edit menu's undo.
      return;
    case ControlKind::Preview:
    case ControlKind::Other: return;
  }
  items_.value(QStringLiteral("mnuEditPaste"))->setEnabled(true);
  items_.value(QStringLiteral("mnuEditUndo"))->setEnabled(true);
  guiState().lastInputControl = EditTarget(control);
}

void MDIForm1::mnuEditPaste_Click() {
  const QString text = ClipboardText();
  if (text.isEmpty()) return;
  QWidget* control = EditControl();
  switch (KindOf(control)) {
    case ControlKind::TextBox: static_cast<QLineEdit*>(control)->insert(text); break;
    case ControlKind::ResultGrid: {
      auto* grid = AncestorOf<ResultGrid>(control);
      // Replaces the cell's whole text, unlike the text box above, where the paste goes in at the
      // cursor or over the selection.
      grid->setText(grid->currentCol(), grid->currentRow(), text);
      break;
    }
    case ControlKind::SpreadGrid: AncestorOf<SpreadGrid>(control)->pasteBlock(); break;
    case ControlKind::Preview:
    case ControlKind::Other: break;
  }
  guiState().lastInputControl = EditTarget(control);
  items_.value(QStringLiteral("mnuEditUndo"))->setEnabled(true);
  // Tells mnuEditUndo_Click to take the clipboard's text out of the control; with 0 it puts that
  // text in.
  pasteUndoFlg_ = 1;
}

// No earlier content is stored: the undo works from the clipboard's text as it is now and from the
// control last changed, which it gives the focus first.
void MDIForm1::mnuEditUndo_Click() {
  QWidget* control = guiState().lastInputControl;
  if (!control) return;
  const QString clip = ClipboardText();
  if (!control->isVisible()) return;  // cannot take the focus: the undo ends quietly
  control->setFocus(Qt::OtherFocusReason);
  auto* box = qobject_cast<QLineEdit*>(control);
  auto* grid = qobject_cast<ResultGrid*>(control);
  if (pasteUndoFlg_ == 1) {
    // The first occurrence of the pasted text goes, wherever it stands; a
    // Spread grid undoes nothing, yet the undo counts as done.
    if ((box || grid) && !clip.isEmpty()) {
      const QString whole = box ? box->text() : grid->text(grid->currentCol(), grid->currentRow());
      const qsizetype at = whole.indexOf(clip);
      // The text no longer contains what was pasted. Nothing is changed, and the flag and the menu
      // item stay as they are.
      if (at < 0) return;
      // With "12.50" in the box and "2.5" on the clipboard, at is 1: left(1) gives "1", mid(4)
      // gives "0", and "10" remains.
      const QString rest = whole.left(at) + whole.mid(at + clip.size());
      if (box)
        box->setText(rest);
      else
        grid->setText(grid->currentCol(), grid->currentRow(), rest);
    }
  } else if (box) {
    box->insert(clip);
  } else if (grid) {
    grid->setText(grid->currentCol(), grid->currentRow(), clip);
  }
  pasteUndoFlg_ = 0;
  items_.value(QStringLiteral("mnuEditUndo"))->setEnabled(false);
}

// ---- The set-row popup ----

void MDIForm1::showSetRowPopup(QPoint globalPos) { menus_.value(QStringLiteral("Nmnu_popup"))->popup(globalPos); }

// Null when the Edit menu's control is not in a Spread grid; the four handlers below then do
// nothing.
SpreadGrid* MDIForm1::SetRowGrid() const { return AncestorOf<SpreadGrid>(EditControl()); }

void MDIForm1::Nmnu_copy_Click() {
  SpreadGrid* grid = SetRowGrid();
  if (!grid) return;
  // Only the position is noted, no cell content. The paste reads row Srow when it runs, so it
  // takes that row as it stands then.
  Scol = grid->activeCol();
  Srow = grid->activeRow();
  grid->setOperationMode(0);
}

void MDIForm1::Nmnu_past_Click() {
  SpreadGrid* grid = SetRowGrid();
  if (!grid) return;
  grid->copyRowRange(Srow, Srow, grid->activeRow());
  grid->setOperationMode(0);
}

void MDIForm1::Nmnu_ins_Click() {
  SpreadGrid* grid = SetRowGrid();
  if (!grid) return;
  if (grid->maxRows() < kSetRowLimit) {
    // The new row goes below the active one, or below the last data row when none is active. With
    // 3 rows and row 2 active, the count becomes 4 and the new row is row 3.
    const int after = grid->activeRow() > 0 ? grid->activeRow() : grid->dataRowCount();
    grid->setMaxRows(grid->maxRows() + 1);
    grid->insertRows(after + 1, 1);
    // Sent once the row is in place, so that a listener that reads the grid finds the new count
    // and the new row together.
    emit grid->maxRowsChanged(grid->maxRows());
  } else {
    ShowMessage(QString(), QStringLiteral("最大組数を越えます。MAX= ") + QString::number(kSetRowLimit),
                MsgIcon::Exclamation);
  }
  grid->setOperationMode(0);
}

void MDIForm1::Nmnu_del_Click() {
  SpreadGrid* grid = SetRowGrid();
  if (!grid) return;
  // The last set cannot be deleted: 2 rows may become 1, at 1 the message comes instead. The row
  // is taken out before the count is lowered, the reverse of the insertion.
  if (grid->maxRows() > 1) {
    grid->deleteRows(grid->activeRow(), 1);
    grid->setMaxRows(grid->maxRows() - 1);
    emit grid->maxRowsChanged(grid->maxRows());
  } else {
    ShowMessage(QString(), QStringLiteral("最低でも１組必要です。"), MsgIcon::Exclamation);
  }
  grid->setOperationMode(0);
}

}  // namespace qxgui
