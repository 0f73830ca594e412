#include "tree/frm_treeview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QHash>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/definition_dispatch.h"
#include "foundation/definition_records.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planview/crip.h"
#include "planview/dxf_line_data.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "tree/tree_sources.h"
#include "viewtools/frm_line_rename.h"
#include "viewtools/frm_lineoption.h"
#include "viewtools/item_commands.h"
#include "viewtools/view_names.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {

constexpr int kTwipsPerPixel = 15;
const QString kFormName = QStringLiteral("frm_Treeview");
const QString kFolderClosed = QStringLiteral("Fcl");
const QString kFolderOpen = QStringLiteral("Fop");
const QString kLeaf = QStringLiteral("Leaf");
const QString kCompositeFolder = QStringLiteral("GSET14");
// The block a node of the block folder belongs to (see BlockFoldersOpen).
constexpr int kNodeBlock = Qt::UserRole + 2;

// The prefixes of the leaves that stand for lines and crosses.
bool ItemPrefix(const QString& prefix) {
  static const QStringList prefixes = {QStringLiteral("LINI"), QStringLiteral("LIND"), QStringLiteral("GSET"),
                                       QStringLiteral("CSET"), QStringLiteral("PTRN"), QStringLiteral("LINE"),
                                       QStringLiteral("CROS")};
  return prefixes.contains(prefix);
}

QString Prefix(const QTreeWidgetItem* node) { return NodeKey(node).left(4); }
bool IsFolder(const QTreeWidgetItem* node) {
  const QString image = NodeImage(node);
  return image == kFolderClosed || image == kFolderOpen;
}

// Captions of the sub-folders by kind, in folder order.
const char* const kLindFolders[2] = {"変化点", "変化区間"};
const char* const kGsetFolders[15] = {"ﾗｲﾝ平行移動",     "1ｸﾛｽ上移動",       "2ｸﾛｽ上移動",     "1ｸﾛｽ上比率移動",
                                      "2ｸﾛｽ上比率移動",  "多クロス上比率移動", "2ｸﾛｽ上@割",      "交点を結ぶ",
                                      "交点でｸﾛｽに垂直", "基準ﾗｲﾝに平行",    "ﾗｲﾝの結合",      "折線",
                                      "3点指定して円弧", "外郭線",           "追加ﾗｲﾝの合成"};
const char* const kCsetFolders[18] = {"2点座標",          "1点垂線",        "測点",           "ｸﾛｽ平行移動",
                                      "1ﾗｲﾝ上移動",       "2ﾗｲﾝ上移動",     "1ﾗｲﾝ上@割",      "2ﾗｲﾝ上@割",
                                      "1ﾗｲﾝ上比率移動",   "2ﾗｲﾝ上比率移動", "交点押さえ垂線", "ｸﾛｽ間等距離で@割",
                                      "2ﾗｲﾝ交点に移動",   "弦長移動",       "弦からの最大ｼﾌﾄ位置に移動",
                                      "接線交角で回転",   "X軸となす角で回転", "基準ｸﾛｽに平行"};
// The block items: text, and the item whose child it is (0 the block folder).
struct BlockItem {
  const char* text;
  int parentItem;
};
const BlockItem kBlockItems[9] = {{nullptr, 0},      {"出力範囲選択", 0}, {"骨組み認識", 0},
                                  {"箱桁折れｸﾛｽ設定", 0}, {"座標変換", 0}, {"ハンチ設定", 0},
                                  {"床版厚･床版変化", 5}, {"ハンチ高", 5}, {"均しｺﾝｸﾘｰﾄ厚の計算", 0}};
// The form each block item opens through the per-block registry.
const char* const kBlockForms[9] = {nullptr,     "frmUtidasi", "frmSkeleton", "frmOreCross", "frmChan",
                                    nullptr,     "frmHunc",    "frmHan2",     "frmnarasicon"};
// The main window's items whose dialogs "新規作成" opens, by sub-folder.
const char* const kGsetItems[15] = {"mnuLHeikou", "mnu1CrossIdou", "mnu2CrossIdou", "mnu1chi",   "mnu2chi",
                                    "mnuTaCrossHiritsu", "mnu2CrossA", "mnuSetu", "mnuKSui", "mnuKHeikou",
                                    "mnuLineCombine", "mnuTakaku", "mnu3enk", "mnuOutline", "mnuGousei"};
const char* const kCsetItems[18] = {"mnu2PointZahyou", "mnu1Suisen", "mnuSokuten", "mnuCHeikou", "mnu1LineIdou",
                                    "mnu2LineIdou", "mnu1LineA", "mnu2LineA", "mnu1lhiido", "mnu2lhiido",
                                    "mnukousui", "mnuCrossTouA", "mnu2Kouten", "mnuGencho", "mnuGenShift",
                                    "mnuSessen", "mnuKijunLine", "mnuKijunCHeiko"};

QPointer<frm_Treeview> gWindow;
QTreeWidgetItem* gCurrent = nullptr;
bool gClosingByCommand = false;

// The style reads its icon files anew at every call: each picture is taken
// once (and kept to the end of the process) for the thousands of nodes.
const QIcon& ImageIcon(const QString& image) {
  static const QIcon* const open = new QIcon(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon));
  static const QIcon* const closed = new QIcon(QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon));
  static const QIcon* const leaf = new QIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
  if (image == kFolderOpen) return *open;
  if (image == kFolderClosed) return *closed;
  return *leaf;
}

void SetImage(QTreeWidgetItem* node, const QString& image) {
  node->setData(0, kNodeImage, image);
  node->setIcon(0, ImageIcon(image));
}

// A node without a parent is a root made apart from the tree: the builds fill
// it and hand it to the tree whole, so that the view lays out its thousands of
// nodes once, not after each of them.
QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
  node->setText(0, text);
  node->setData(0, kNodeKey, key);
  SetImage(node, image);
  node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return node;
}

int32_t CheckStateOf(const QTreeWidgetItem* node) {
  const QVariant state = node->data(0, Qt::CheckStateRole);
  if (!state.isValid()) return 0;
  switch (state.value<Qt::CheckState>()) {
    case Qt::Unchecked: return 1;
    case Qt::Checked: return 2;
    case Qt::PartiallyChecked: return 3;
  }
  return 0;
}

void SetNodeCheck(QTreeWidgetItem* node, int32_t state) {
  static const Qt::CheckState states[4] = {Qt::Unchecked, Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
  if (state < 1 || state > 3) {
    node->setData(0, Qt::CheckStateRole, QVariant());
    return;
  }
  node->setData(0, Qt::CheckStateRole, states[state]);
}

int32_t Mode() {
  const MDIForm1* window = MDIForm1::instance();
  return window ? window->TreeViewMode() : 0;
}

// The names a leaf's text holds in the tree of the mode.
QStringList NamesOfLeaf(const QString& text, int32_t mode) {
  QStringList names;
  if (mode == 1) {
    const int32_t count = (LenAnsi(text) + 1) / 6;
    for (int32_t i = 1; i <= count; ++i) names << MidAnsi(text, (i - 1) * 6 + 1, 5);
  } else if (mode == 2) {
    names << LeftAnsi(text, 5);
  }
  return names;
}

// The check box of a leaf from the display flags of its names (the mode is
// the caller's: finding the main window walks every widget).
void UpdateCheck(QTreeWidgetItem* node, const ViewNameIndex& index, int32_t mode) {
  if (mode != 1 && mode != 2) return;
  const QStringList names = NamesOfLeaf(node->text(0), mode);
  int shown = 0;
  for (const QString& name : names) {
    const int16_t i = index.find(name);
    if (i >= 1 && i <= PlotLines().Capacity() && PlotLines().Display(i).LineShow > 0) ++shown;
  }
  SetNodeCheck(node, shown == int(names.size()) ? 2 : shown == 0 ? 1 : 3);
}

void RemoveChildren(QTreeWidgetItem* folder) {
  const QList<QTreeWidgetItem*> children = folder->takeChildren();
  for (QTreeWidgetItem* child : children) {
    for (QTreeWidgetItem* n = gCurrent; n; n = n->parent())
      if (n == child) gCurrent = nullptr;
    delete child;
  }
}

// Whether two nodes' children are the same, all the way down: keys,
// captions, pictures and check boxes, in order; a folder open or closed is
// the same folder.
bool SameNodes(const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
  if (a->childCount() != b->childCount()) return false;
  for (int i = 0; i < a->childCount(); ++i) {
    const QTreeWidgetItem* x = a->child(i);
    const QTreeWidgetItem* y = b->child(i);
    const bool samePicture = IsFolder(x) ? IsFolder(y) : NodeImage(x) == NodeImage(y);
    if (NodeKey(x) != NodeKey(y) || x->text(0) != y->text(0) || !samePicture || CheckStateOf(x) != CheckStateOf(y) ||
        !SameNodes(x, y))
      return false;
  }
  return true;
}

void CollapseEmpty(QTreeWidgetItem* folder) {
  folder->setExpanded(false);
  SetImage(folder, kFolderClosed);
}

// Whether a folder of leaves is open, by its key, as it stood when it last
// held leaves: a folder that the refresh empties (closed then) or takes away
// with its last leaf opens again as the user had it when its leaves come
// back. Forgotten at each build, which opens every folder.
QHash<QString, bool>& OpenWhenFilled() {
  static QHash<QString, bool> open;
  return open;
}

// The folder's leaves taken away and those of `fill` added, the folder open
// or closed as the user has it (or had it when it last held leaves;
// `openWhenNew` for a folder that never held any since the build).
void RefillFolderLeaves(QTreeWidgetItem* folder, bool openWhenNew, const std::function<void(QTreeWidgetItem*)>& fill) {
  const QString key = NodeKey(folder);
  if (folder->childCount() > 0) OpenWhenFilled()[key] = folder->isExpanded();
  const bool open = OpenWhenFilled().value(key, openWhenNew);
  RemoveChildren(folder);
  fill(folder);
  if (folder->childCount() == 0) {
    CollapseEmpty(folder);
    return;
  }
  folder->setExpanded(open);
  SetImage(folder, open ? kFolderOpen : kFolderClosed);
}

// Whether each folder of the blocks is open, by the block's name and the
// item's digit ("" the block's own folder): a block keeps its state when a
// block before it comes or goes and its folder's key with it.
QHash<QString, bool>& BlockFoldersOpen() {
  static QHash<QString, bool> open;
  return open;
}
QString BlockFolderOf(const QTreeWidgetItem* node) { return node->data(0, kNodeBlock).toString(); }

void ReplaceChildren(QTreeWidgetItem* folder, const std::function<void(QTreeWidgetItem*)>& build) {
  QTreeWidgetItem built;
  build(&built);
  if (SameNodes(folder, &built)) return;
  RefillFolderLeaves(folder, true, [&built](QTreeWidgetItem* into) { into->addChildren(built.takeChildren()); });
}

void AddKindLeaves(QTreeWidgetItem* folder, const std::vector<QString>& entries, const std::vector<GroupEntry>& groups,
                   int32_t g, std::vector<QTreeWidgetItem*>* added) {
  const QString key = NodeKey(folder);
  for (int32_t k = groups[size_t(g - 1)].Last + 1; k <= groups[size_t(g)].Last; ++k) {
    QTreeWidgetItem* leaf = AddNode(folder, key + QString::number(k - groups[size_t(g - 1)].Last), entries[size_t(k)], kLeaf);
    if (added) added->push_back(leaf);
  }
}

void AddBlocks(QTreeWidgetItem* folder, bool trimTitles) {
  const TreeSources& s = treeSources();
  for (int32_t i = 0; i <= s.BlockCount; ++i) {
    const GuiBlockRecord& record = s.BlockRecords[size_t(i)];
    const QString base = QStringLiteral("PRNT") + QString::number(i);
    const QString name = size_t(i) < s.TreeBlockNames.size() ? s.TreeBlockNames[size_t(i)] : QString();
    QTreeWidgetItem* block = AddNode(folder, QStringLiteral("PRNT") + QString::number(10 * i),
                                     trimTitles ? record.title.trimmed() : record.title, kFolderClosed);
    block->setData(0, kNodeBlock, name + QLatin1Char('/'));
    QTreeWidgetItem* items[9] = {};
    for (int d = 1; d <= 8; ++d) {
      if ((record.flag & kLineCrossBlock) && d != 1 && d != 4) continue;
      QTreeWidgetItem* parent = kBlockItems[d].parentItem ? items[kBlockItems[d].parentItem] : block;
      items[d] = AddNode(parent, base + QString::number(d), QString::fromUtf8(kBlockItems[d].text),
                         d == 5 ? kFolderClosed : kLeaf);
      items[d]->setData(0, kNodeBlock, name + QLatin1Char('/') + QString::number(d));
    }
  }
}

void AddHeightLeaves(QTreeWidgetItem* folder) {
  const TreeSources& s = treeSources();
  for (int32_t i = 1; i <= s.HeightGroupCount; ++i)
    AddNode(folder, QStringLiteral("CGRD") + QString::number(i), s.HeightGroupNames[size_t(i)], kLeaf);
}

// The window, made and docked when it is not loaded.
frm_Treeview* EnsureWindow() {
  if (gWindow) return gWindow;
  MDIForm1* main = MDIForm1::instance();
  if (!main || !main->mdiArea()) return nullptr;
  auto* form = new frm_Treeview();
  QMdiSubWindow* sub = main->mdiArea()->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                              Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                              Qt::WindowCloseButtonHint);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(QStringLiteral("ﾂﾘｰﾋﾞｭｰ"));
  // The title bar's menu button shows the tree's own picture, not the
  // toolkit's logo that stands in for a window without an icon.
  sub->setWindowIcon(ImageIcon(kFolderOpen));
  gWindow = form;
  main->mdiArea()->viewport()->installEventFilter(form);
  sub->show();
  DockTreeWindow();
  return form;
}

// The plan view beside the tree (or over the whole client area).
void PlacePlanView(int treeWidth) {
  MDIForm1* main = MDIForm1::instance();
  frmMainW* view = frmMainW::instance();
  if (!main || !view || !main->mdiArea()) return;
  QWidget* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget()) ? view->parentWidget() : view;
  const QRect client = main->mdiArea()->viewport()->rect();
  frame->setGeometry(treeWidth, 0, client.width() - treeWidth, client.height());
}

void Prepare(frm_Treeview* form) {
  gCurrent = nullptr;
  OpenWhenFilled().clear();
  BlockFoldersOpen().clear();
  form->TreeView1->clear();
  form->TreeView1->setIndentation(19);
}

// The start of both builds: the tree emptied, the root and "CONT".
QTreeWidgetItem* StartBuild(frm_Treeview* form) {
  form->TreeView1->setUpdatesEnabled(false);
  Prepare(form);
  QTreeWidgetItem* root = AddNode(nullptr, QStringLiteral("ROOT"), QStringLiteral("QUIMBLEX"), kFolderClosed);
  AddNode(root, QStringLiteral("CONT"), QStringLiteral("ｺﾝﾄﾛｰﾙ"), kLeaf);
  return root;
}

void AddHeightsAndProfiles(QTreeWidgetItem* root) {
  AddHeightLeaves(AddNode(root, QStringLiteral("CGRD"), QStringLiteral("高さ"), kFolderClosed));
  AddNode(root, QStringLiteral("VGRD"), QStringLiteral("縦断線形"), kLeaf);
  AddNode(root, QStringLiteral("VGR2"), QStringLiteral("縦断の修正"), kLeaf);
}

// The end of both builds: the check boxes of the item leaves, the root in
// the tree, every node expanded.
void FinishBuild(frm_Treeview* form, QTreeWidgetItem* root, const std::vector<QTreeWidgetItem*>& leaves) {
  const ViewNameIndex index;
  const int32_t mode = Mode();
  for (QTreeWidgetItem* leaf : leaves) UpdateCheck(leaf, index, mode);
  form->TreeView1->addTopLevelItem(root);
  form->TreeView1->expandAll();
  form->TreeView1->setUpdatesEnabled(true);
}

void Build(int32_t mode) {
  if (mode == 1) BuildTreeByKind();
  else if (mode == 2) BuildTreeByName();
}

void SetMode(int32_t mode) {
  if (MDIForm1* main = MDIForm1::instance()) {
    main->setTreeViewMode(mode);
    main->SetTreeModeMarks(mode);
  }
}

void UnloadWindow() {
  if (!gWindow) return;
  gClosingByCommand = true;
  QWidget* sub = gWindow->parentWidget();
  (sub ? sub : gWindow.data())->close();
  gClosingByCommand = false;
  PlacePlanView(0);
}

void Run(const char* itemName) {
  MDIForm1* main = MDIForm1::instance();
  if (!main) return;
  if (QAction* item = main->menuItem(QLatin1String(itemName))) item->trigger();
}

// The name of a line or cross leaf: by name the first 5 bytes, else the
// whole text, trimmed.
QString LeafName(const QTreeWidgetItem* node) {
  const QString prefix = Prefix(node);
  const QString text = node->text(0);
  return (prefix == QStringLiteral("LINE") || prefix == QStringLiteral("CROS") ? LeftAnsi(text, 5) : text).trimmed();
}

// The card code of the additional lines in the library's list of names.
constexpr int32_t kGsetCard = 21;

// A leaf of a bent girder line stands for one element: by kind, the n-th
// leaf of the name in an additional-line folder is the n-th element of the
// folder's kind; by name, the n-th leaf of the name with a kind's label is
// the n-th element of that kind. The element (from 1) and its dialog's
// kind; false for any other leaf.
bool BentElementOfLeaf(const QTreeWidgetItem* node, const QString& name, int32_t& element, int16_t& kind) {
  const QTreeWidgetItem* folder = node->parent();
  if (!folder) return false;
  const QString text = node->text(0);
  std::function<bool(int32_t)> ofLeaf;
  if (Prefix(node) == QStringLiteral("GSET") && NodeKey(folder).size() >= 6) {
    const int32_t group = NodeKey(folder).mid(4, 2).toInt() + 4;
    ofLeaf = [group](int32_t gsetKind) {
      int32_t g = -1;
      KindGroupOf(g, 1, kGsetCard, gsetKind);
      return g == group;
    };
  } else if (Prefix(node) == QStringLiteral("LINE")) {
    const QString label = text.mid(LeftAnsi(text, 5).size());
    ofLeaf = [label](int32_t gsetKind) { return KindLabel(1, kGsetCard, gsetKind) == label; };
  } else {
    return false;
  }
  const std::vector<int32_t> kinds = GsetElementKinds(name);
  if (kinds.size() < 2) return false;
  int32_t nth = 0;
  for (int i = 0; i < folder->childCount() && folder->child(i) != node; ++i)
    if (folder->child(i)->text(0) == text) ++nth;
  for (size_t e = 0; e < kinds.size(); ++e) {
    if (!ofLeaf(kinds[e]) || nth-- > 0) continue;
    element = int32_t(e) + 1;
    return GsetDataKind(kinds[e], kind);
  }
  return false;
}

void OpenDefinition(const QTreeWidgetItem* node) {
  const QString name = LeafName(node);
  if (name.isEmpty()) return;
  int16_t kind = 0;
  int32_t element = 0;
  QString message;
  if (!BentElementOfLeaf(node, name, element, kind) && GetDataKind(kind, name, message) < 0) {
    ShowMessage(QString(), message, MsgIcon::Information);
    return;
  }
  if (OpenDefinitionForm(kind, name, nullptr, element) >= 0) guiState().lastInputControl = nullptr;
}

void OpenBlockItem(const QString& key) {
  MDIForm1* main = MDIForm1::instance();
  if (!main || (key.size() != 6 && key.size() != 7)) return;
  const int block = key.mid(4, key.size() - 5).toInt();
  const int digit = key.right(1).toInt();
  if (digit < 1 || digit > 8 || !kBlockForms[digit]) return;
  const TreeSources& s = treeSources();
  if (block < 0 || block >= int(s.TreeBlockNames.size())) return;
  const auto open = main->BlockDialog(QLatin1String(kBlockForms[digit]));
  if (!open) return;
  main->BrigNumber = int16_t(block);
  open(main, s.TreeBlockNames[size_t(block)]);
}

}  // namespace

// ---- TreeView ----

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("TreeView1"));
  setHeaderHidden(true);
  setColumnCount(1);
  // The one column is as wide as its widest caption shown, trailing blanks
  // of a block title included: a caption wider than the window scrolls
  // sideways and is never cut short with an ellipsis. The width is taken
  // once the tree has settled, not while a build adds and opens nodes.
  header()->setStretchLastSection(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* fit = new QTimer(this);
  fit_ = fit;
  fit->setSingleShot(true);
  fit->setInterval(0);
  connect(fit, &QTimer::timeout, this, [this] { resizeColumnToContents(0); });
  const auto refit = [fit] { fit->start(); };
  connect(model(), &QAbstractItemModel::rowsInserted, fit, refit);
  connect(model(), &QAbstractItemModel::rowsRemoved, fit, refit);
  connect(model(), &QAbstractItemModel::dataChanged, fit, refit);
  connect(model(), &QAbstractItemModel::layoutChanged, fit, refit);
  connect(model(), &QAbstractItemModel::modelReset, fit, refit);
  connect(this, &QTreeWidget::itemExpanded, fit, refit);
  connect(this, &QTreeWidget::itemCollapsed, fit, refit);
  setRootIsDecorated(true);
  setIndentation(19);
  setEditTriggers(NoEditTriggers);
  setSelectionMode(SingleSelection);
  setMouseTracking(true);
  connect(this, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* node) {
    if (IsFolder(node)) SetImage(node, kFolderOpen);
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* node) {
    if (IsFolder(node)) SetImage(node, kFolderClosed);
  });
}

bool TreeView::OnCheckBox(QTreeWidgetItem* item, QPoint at) const {
  if (!item || CheckStateOf(item) == 0) return false;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualItemRect(item);
  option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                     QStyleOptionViewItem::HasDisplay;
  option.checkState = item->checkState(0);
  option.text = item->text(0);
  option.icon = item->icon(0);
  const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
  return box.contains(at);
}

void TreeView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  QTreeWidgetItem* item = itemAt(at);
  auto* form = qobject_cast<frm_Treeview*>(parentWidget());
  // The branch sign still opens and closes its folder.
  if (item && event->button() == Qt::LeftButton && at.x() < visualItemRect(item).left()) {
    QTreeWidget::mousePressEvent(event);
    SetCurrentTreeNode(item);
    return;
  }
  if (form) form->NodePressed(item, event->button(), OnCheckBox(item, at), event->globalPosition().toPoint());
}

void TreeView::mouseMoveEvent(QMouseEvent* event) {
  // The tree goes behind the other windows of the client area.
  if (QWidget* sub = qobject_cast<QMdiSubWindow*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) sub->lower();
  QTreeWidget::mouseMoveEvent(event);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (item && NodeImage(item) == kLeaf && item->childCount() == 0) {
    if (auto* form = qobject_cast<frm_Treeview*>(parentWidget())) form->OpenSelected();
    return;
  }
  QTreeWidget::mouseDoubleClickEvent(event);
}

namespace {
bool IsTreeEnterKey(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }
}  // namespace

void TreeView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    RefreshTree();
    return;
  }
  if (IsTreeEnterKey(event)) returnPressedHere_ = true;
  QTreeWidget::keyPressEvent(event);
}

// Enter opens the leaf on the key's release, and only a release whose press
// the tree had: the Return that chose an item of a popup menu (or answered
// a box) is released over the tree after the menu has closed, and must not
// open the leaf's own form beside the window the choice opened. Held down,
// the key opens it once.
void TreeView::keyReleaseEvent(QKeyEvent* event) {
  QTreeWidget::keyReleaseEvent(event);
  if (!IsTreeEnterKey(event) || event->isAutoRepeat() || !returnPressedHere_) return;
  returnPressedHere_ = false;
  QTreeWidgetItem* item = currentItem();
  if (item && NodeImage(item) == kLeaf && item->childCount() == 0)
    if (auto* form = qobject_cast<frm_Treeview*>(parentWidget())) form->OpenSelected();
}

void TreeView::focusOutEvent(QFocusEvent* event) {
  returnPressedHere_ = false;
  QTreeWidget::focusOutEvent(event);
}

// ---- frm_Treeview ----

void TreeView::SettleNow() {
  // Every change of the items or of what is open starts the fitting: a
  // refresh that changed nothing of the tree leaves it as it stands, and it
  // is neither laid out nor painted again.
  if (fit_->isActive()) {
    doItemsLayout();
    fit_->stop();
    // The view's own answer to a resized column waits for its next turn:
    // the column is fitted without it, and the scroll bars and items follow
    // here.
    {
      const QSignalBlocker quiet(header());
      resizeColumnToContents(0);
    }
    updateGeometries();
    viewport()->update();
  }
  // What the refill left queued for the view, its frame and scroll bars.
  QCoreApplication::sendPostedEvents(this, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

frm_Treeview::frm_Treeview(QWidget* parent) : QWidget(parent) {
  setObjectName(kFormName);
  setWindowTitle(QStringLiteral("ﾂﾘｰﾋﾞｭｰ"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  TreeView1 = new TreeView(this);
  layout->addWidget(TreeView1);
  resize(2760 / kTwipsPerPixel, 6285 / kTwipsPerPixel);
}

frm_Treeview* frm_Treeview::loaded() { return gWindow; }

int32_t frm_Treeview::GetToggledCheckIndex(int32_t state) {
  if (state == 1) return 2;
  if (state == 2 || state == 3) return 1;
  return 0;
}

void frm_Treeview::NodePressed(QTreeWidgetItem* node, Qt::MouseButton button, bool onCheckBox, QPoint globalPos) {
  if (!node) {
    TreeView1->clearSelection();
    TreeView1->setCurrentItem(nullptr);
    gCurrent = nullptr;
    return;
  }
  TreeView1->setCurrentItem(node);
  gCurrent = node;
  if (button == Qt::RightButton) {
    if (QMenu* popup = PopupOf(node)) popup->popup(globalPos);
  } else if (button == Qt::LeftButton && onCheckBox) {
    ToggleCheck(node);
  }
}

QMenu* frm_Treeview::PopupOf(QTreeWidgetItem* node) {
  MDIForm1* main = MDIForm1::instance();
  if (!main || !node) return nullptr;
  const QString key = NodeKey(node), prefix = key.left(4), image = NodeImage(node);
  if (image == kLeaf) {
    const bool items = ItemPrefix(prefix);
    for (const char* name : {"TreeRClick_hilight", "TreeRClick_zoom", "TreeRClick_del", "TreeRClick_rename",
                             "TreeRClick_option"})
      if (QAction* item = main->menuItem(QLatin1String(name))) item->setVisible(items);
    return main->menu(QStringLiteral("TreeItem_RClick"));
  }
  if (!IsFolder(node)) return nullptr;
  if (prefix == QStringLiteral("ROOT")) {
    const int32_t mode = main->TreeViewMode();
    if (mode == 1 || mode == 2) main->SetTreeModeMarks(mode);
    return main->menu(QStringLiteral("RootItem_Rclick"));
  }
  if (prefix == QStringLiteral("LINE") || prefix == QStringLiteral("CROS")) return nullptr;
  if (prefix == QStringLiteral("PRNT") && key != QStringLiteral("PRNT")) return nullptr;
  if (key.startsWith(kCompositeFolder)) return nullptr;
  return main->menu(QStringLiteral("TreeFld_RClick"));
}

void frm_Treeview::ToggleCheck(QTreeWidgetItem* node) {
  const int32_t state = GetToggledCheckIndex(CheckStateOf(node));
  if (state == 0) return;
  SetNodeCheck(node, state);
  const int32_t mode = Mode();
  if (mode != 1 && mode != 2) return;
  PlotLineTable& t = PlotLines();
  const ViewNameIndex index;
  // Each name keeps its own line type; a flag of 0 shows as a solid line.
  for (const QString& name : LeafNames(node->text(0))) {
    const int16_t i = index.find(name);
    if (i < 1 || i > t.Capacity()) continue;
    int32_t& flag = t.Display(i).LineShow;
    const int32_t type = flag == 0 ? 1 : std::abs(flag);
    flag = state == 2 ? type : -type;
  }
  // Stored, so the data set holds the change also without an undo snapshot.
  put_dxfdata();
  draw_imageview(6, 0);
}

void frm_Treeview::OpenSelected() {
  QTreeWidgetItem* node = TreeView1->currentItem();
  if (!node) return;
  gCurrent = node;
  if (NodeImage(node) == kLeaf && node->childCount() == 0) OpenNodeDialog(node);
}

void frm_Treeview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  StoreRect();
}

void frm_Treeview::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  StoreRect();
}

namespace {

// The tree's frame in twips, as the settings keep it.
WindowRect TreeFrameRect(const QWidget* frame) {
  return WindowRect{frame->width() * kTwipsPerPixel, frame->height() * kTwipsPerPixel, frame->x() * kTwipsPerPixel,
                    frame->y() * kTwipsPerPixel};
}

// The frame placed by the program: a rectangle that the user has not
// changed since then is none of the user's changes.
void PlaceTreeFrame(QWidget* frame, const QRect& place) {
  frame->setGeometry(place);
  if (MDIForm1* main = MDIForm1::instance()) main->noteTreePlaced(TreeFrameRect(frame));
}

}  // namespace

void frm_Treeview::StoreRect() {
  MDIForm1* main = MDIForm1::instance();
  const QWidget* frame = parentWidget() ? parentWidget() : this;
  if (!main || !isVisible()) return;
  main->setTreeViewRect(TreeFrameRect(frame));
}

void frm_Treeview::closeEvent(QCloseEvent* event) {
  StoreRect();
  // Closed by the user: no tree from now on.
  if (!gClosingByCommand) {
    SetMode(0);
    QMetaObject::invokeMethod(qApp, [] { PlacePlanView(0); }, Qt::QueuedConnection);
  }
  gCurrent = nullptr;
  QWidget::closeEvent(event);
}

bool frm_Treeview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == (MDIForm1::instance() && MDIForm1::instance()->mdiArea()
                                                         ? MDIForm1::instance()->mdiArea()->viewport()
                                                         : nullptr)) {
    if (dockedUnshown_ && MDIForm1::instance()->isVisible()) {
      DockTreeWindow();
    } else if (QWidget* frame = parentWidget()) {
      PlaceTreeFrame(frame, QRect(0, 0, frame->width(), static_cast<QWidget*>(watched)->height()));
      PlacePlanView(frame->width());
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Module ----

QString NodeKey(const QTreeWidgetItem* node) { return node ? node->data(0, kNodeKey).toString() : QString(); }
QString NodeImage(const QTreeWidgetItem* node) { return node ? node->data(0, kNodeImage).toString() : QString(); }
QTreeWidgetItem* CurrentTreeNode() { return gCurrent; }
void SetCurrentTreeNode(QTreeWidgetItem* node) { gCurrent = node; }

QTreeWidgetItem* FindNode(const QString& key) {
  if (!gWindow) return nullptr;
  for (QTreeWidgetItemIterator it(gWindow->TreeView1); *it; ++it)
    if (NodeKey(*it) == key) return *it;
  return nullptr;
}

QStringList LeafNames(const QString& text) { return NamesOfLeaf(text, Mode()); }

void UpdateNodeCheck(QTreeWidgetItem* node) { UpdateCheck(node, ViewNameIndex(), Mode()); }

void RenewTreeChecks() {
  if (!gWindow) return;
  const int32_t mode = Mode();
  if (mode != 1 && mode != 2) return;
  const ViewNameIndex index;
  for (QTreeWidgetItemIterator it(gWindow->TreeView1); *it; ++it)
    if (NodeImage(*it) == kLeaf && ItemPrefix(Prefix(*it))) UpdateCheck(*it, index, mode);
}

void RefreshNodeCheck(const QString& name) {
  if (!gWindow) return;
  const QString wanted = name.trimmed();
  for (QTreeWidgetItemIterator it(gWindow->TreeView1); *it; ++it) {
    QTreeWidgetItem* node = *it;
    if (NodeImage(node) != kLeaf || !ItemPrefix(Prefix(node))) continue;
    const QStringList names = LeafNames(node->text(0));
    for (const QString& n : names) {
      if (n.trimmed() == wanted) {
        UpdateNodeCheck(node);
        return;
      }
    }
  }
}

int32_t FindFolderNode(int32_t group, int32_t number, QString& prefix, QString& digits, QTreeWidgetItem*& node) {
  prefix.clear();
  digits.clear();
  int32_t offset = -1;
  if (group == 1) {
    if (number == 1) prefix = QStringLiteral("LINI");
    else if (number >= 2 && number <= 3) prefix = QStringLiteral("LIND"), offset = 2;
    else if (number >= 4 && number <= 18) prefix = QStringLiteral("GSET"), offset = 4;
    else if (number == 19) prefix = QStringLiteral("PTRN");
  } else if (group == 2) {
    if (number >= 1 && number <= 18) prefix = QStringLiteral("CSET"), offset = 1;
    else if (number == 19) prefix = QStringLiteral("PTRN");
  } else if (group == 3) {
    if (number == 1) prefix = QStringLiteral("LINE");
    else if (number == 2) prefix = QStringLiteral("CROS");
  } else if (group == 4) {
    if (number == 1) prefix = QStringLiteral("CGRD");
    else if (number == 2) prefix = QStringLiteral("PRNT");
  }
  if (offset >= 0) digits = FolderNumberText(int16_t(number - offset));
  if (prefix.isEmpty() || !gWindow) return -1;
  // The folders stand at the root's level and one below it.
  QTreeWidgetItem* root = gWindow->TreeView1->topLevelItem(0);
  if (!root) return -1;
  const auto matches = [&](const QTreeWidgetItem* candidate) {
    const QString key = NodeKey(candidate);
    if (!IsFolder(candidate) || key.left(4) != prefix) return false;
    if (offset < 0) return true;
    return key.size() > 5 && key.mid(4, 2).toInt() + offset == number;
  };
  if (matches(root)) {
    node = root;
    return 0;
  }
  for (int i = 0; i < root->childCount(); ++i) {
    QTreeWidgetItem* folder = root->child(i);
    if (matches(folder)) {
      node = folder;
      return 0;
    }
    if (offset < 0 || !IsFolder(folder)) continue;
    for (int j = 0; j < folder->childCount(); ++j) {
      QTreeWidgetItem* sub = folder->child(j);
      if (matches(sub)) {
        node = sub;
        return 0;
      }
    }
  }
  return -1;
}

void BuildTreeByKind() {
  frm_Treeview* form = EnsureWindow();
  if (!form) return;
  LoadKindLists();
  LoadHeightGroups();
  LoadBlocks();
  LoadPatternList();
  const TreeSources& s = treeSources();
  std::vector<QTreeWidgetItem*> leaves;
  QTreeWidgetItem* root = StartBuild(form);
  QTreeWidgetItem* lini = AddNode(root, QStringLiteral("LINI"), QStringLiteral("独立ﾗｲﾝ"), kFolderClosed);
  AddKindLeaves(lini, s.LineEntries, s.LineGroups, 1, &leaves);
  QTreeWidgetItem* lind = AddNode(root, QStringLiteral("LIND"), QStringLiteral("拡幅ﾗｲﾝ"), kFolderClosed);
  for (int n = 0; n < 2; ++n) {
    QTreeWidgetItem* sub = AddNode(lind, QStringLiteral("LIND") + FolderNumberText(int16_t(n)),
                                   QString::fromUtf8(kLindFolders[n]), kFolderClosed);
    AddKindLeaves(sub, s.LineEntries, s.LineGroups, n + 2, &leaves);
  }
  AddHeightsAndProfiles(root);
  QTreeWidgetItem* gset = AddNode(root, QStringLiteral("GSET"), QStringLiteral("追加ﾗｲﾝ"), kFolderClosed);
  for (int n = 0; n <= 14; ++n) {
    if (n == 14 && s.LineGroups[18].Count <= 0) break;
    QTreeWidgetItem* sub = AddNode(gset, QStringLiteral("GSET") + FolderNumberText(int16_t(n)),
                                   QString::fromUtf8(kGsetFolders[n]), kFolderClosed);
    AddKindLeaves(sub, s.LineEntries, s.LineGroups, n + 4, &leaves);
  }
  QTreeWidgetItem* cset = AddNode(root, QStringLiteral("CSET"), QStringLiteral("ｸﾛｽ"), kFolderClosed);
  for (int n = 0; n < 18; ++n) {
    QTreeWidgetItem* sub = AddNode(cset, QStringLiteral("CSET") + FolderNumberText(int16_t(n)),
                                   QString::fromUtf8(kCsetFolders[n]), kFolderClosed);
    AddKindLeaves(sub, s.CrossEntries, s.CrossGroups, n + 1, &leaves);
  }
  QTreeWidgetItem* ptrn = AddNode(root, QStringLiteral("PTRN"), QStringLiteral("ﾊﾟﾀｰﾝによる設定"), kFolderClosed);
  for (int32_t p = 1; p <= s.PatternCount; ++p)
    leaves.push_back(AddNode(ptrn, QStringLiteral("PTRN") + QString::number(p), PatternLeafText(p), kLeaf));
  AddBlocks(AddNode(root, QStringLiteral("PRNT"), QStringLiteral("出力ﾌﾞﾛｯｸ"), kFolderClosed), true);
  FinishBuild(form, root, leaves);
}

void BuildTreeByName() {
  frm_Treeview* form = EnsureWindow();
  if (!form) return;
  LoadNameLists();
  LoadHeightGroups();
  LoadBlocks();
  const TreeSources& s = treeSources();
  std::vector<QTreeWidgetItem*> leaves;
  QTreeWidgetItem* root = StartBuild(form);
  QTreeWidgetItem* line = AddNode(root, QStringLiteral("LINE"), QStringLiteral("ﾗｲﾝ"), kFolderClosed);
  for (int32_t n = 1; n <= s.LineNameCount; ++n)
    leaves.push_back(AddNode(line, QStringLiteral("LINE") + QString::number(n),
                             s.LineNames[size_t(n)] + s.LineLabels[size_t(n)], kLeaf));
  QTreeWidgetItem* cros = AddNode(root, QStringLiteral("CROS"), QStringLiteral("ｸﾛｽ"), kFolderClosed);
  for (int32_t n = 1; n <= s.CrossNameCount; ++n)
    leaves.push_back(AddNode(cros, QStringLiteral("CROS") + QString::number(n),
                             s.CrossNames[size_t(n)] + s.CrossLabels[size_t(n)], kLeaf));
  AddHeightsAndProfiles(root);
  AddBlocks(AddNode(root, QStringLiteral("PRNT"), QStringLiteral("出力ﾌﾞﾛｯｸ"), kFolderClosed), false);
  FinishBuild(form, root, leaves);
}

void RefreshTree() {
  if (!gWindow) return;
  const int32_t mode = Mode();
  if (mode == 1) RefreshTreeByKind();
  else if (mode == 2) RefreshTreeByName();
  if (mode == 1 || mode == 2) {
    BuildHeightNodes();
    BuildBlockNodes();
  }
  // The root open and current, the tree at its start: a root standing so
  // already is left so, and only selected where it is not.
  TreeView* tree = gWindow->TreeView1;
  if (QTreeWidgetItem* root = tree->topLevelItem(0)) {
    const bool inPlace = root->isExpanded() && tree->currentItem() == root &&
                         tree->verticalScrollBar()->value() == 0 && tree->horizontalScrollBar()->value() == 0;
    if (!inPlace) {
      root->setExpanded(false);
      tree->setCurrentItem(root);
      root->setExpanded(true);
    } else if (tree->selectedItems() != QList<QTreeWidgetItem*>{root}) {
      tree->setCurrentItem(root);
    }
  }
  // The refreshed tree is painted in the pass that shows the changed view,
  // not in one of its own after the undo snapshot.
  tree->SettleNow();
}

namespace {

bool SameGroup(const std::vector<QString>& oldEntries, const std::vector<GroupEntry>& oldGroups,
               const std::vector<QString>& entries, const std::vector<GroupEntry>& groups, int32_t n) {
  if (oldGroups[size_t(n)].Count != groups[size_t(n)].Count) return false;
  for (int32_t j = 1; j <= groups[size_t(n)].Count; ++j)
    if (entries[size_t(groups[size_t(n - 1)].Last + j)] != oldEntries[size_t(oldGroups[size_t(n - 1)].Last + j)])
      return false;
  return true;
}

void RefillFolder(QTreeWidgetItem* folder, const std::vector<QString>& entries, const std::vector<GroupEntry>& groups,
                  int32_t n, const ViewNameIndex& index, int32_t mode) {
  // The composite folder, new or back, starts closed unless the user had
  // it open when it last held leaves.
  const bool openWhenNew = NodeKey(folder) != kCompositeFolder;
  RefillFolderLeaves(folder, openWhenNew, [&](QTreeWidgetItem* into) {
    std::vector<QTreeWidgetItem*> added;
    AddKindLeaves(into, entries, groups, n, &added);
    for (QTreeWidgetItem* leaf : added) UpdateCheck(leaf, index, mode);
  });
}

}  // namespace

void RefreshTreeByKind() {
  if (!gWindow) return;
  TreeSources& s = treeSources();
  const std::vector<QString> oldLines = s.LineEntries, oldCrosses = s.CrossEntries;
  const std::vector<GroupEntry> oldLineGroups = s.LineGroups, oldCrossGroups = s.CrossGroups;
  LoadKindLists();
  const ViewNameIndex index;
  const int32_t mode = Mode();
  QString prefix, digits;
  for (int32_t n = 1; n <= 18; ++n) {
    if (SameGroup(oldLines, oldLineGroups, s.LineEntries, s.LineGroups, n)) continue;
    if (n == 18 && oldLineGroups[18].Count == 0 && s.LineGroups[18].Count > 0)
      if (QTreeWidgetItem* gset = FindNode(QStringLiteral("GSET")))
        AddNode(gset, kCompositeFolder, QString::fromUtf8(kGsetFolders[14]), kFolderClosed);
    QTreeWidgetItem* folder = nullptr;
    if (FindFolderNode(1, n, prefix, digits, folder) < 0) continue;
    if (n == 18 && s.LineGroups[18].Count < 1) {
      if (folder->childCount() > 0) OpenWhenFilled()[NodeKey(folder)] = folder->isExpanded();
      RemoveChildren(folder);
      for (QTreeWidgetItem* c = gCurrent; c; c = c->parent())
        if (c == folder) gCurrent = nullptr;
      delete folder;
      continue;
    }
    RefillFolder(folder, s.LineEntries, s.LineGroups, n, index, mode);
  }
  for (int32_t n = 1; n <= 18; ++n) {
    if (SameGroup(oldCrosses, oldCrossGroups, s.CrossEntries, s.CrossGroups, n)) continue;
    QTreeWidgetItem* folder = nullptr;
    if (FindFolderNode(2, n, prefix, digits, folder) < 0) continue;
    RefillFolder(folder, s.CrossEntries, s.CrossGroups, n, index, mode);
  }
  const int32_t oldPatterns = s.PatternCount;
  LoadPatternList();
  if (s.PatternCount == oldPatterns) return;
  QTreeWidgetItem* folder = nullptr;
  if (FindFolderNode(1, 19, prefix, digits, folder) < 0) return;
  RemoveChildren(folder);
  for (int32_t p = 1; p <= s.PatternCount; ++p)
    AddNode(folder, QStringLiteral("PTRN") + QString::number(p), PatternLeafText(p), kLeaf);
  if (s.PatternCount == 0) CollapseEmpty(folder);
}

void RefreshTreeByName() {
  if (!gWindow) return;
  TreeSources& s = treeSources();
  // The leaf texts as they stand: a name and the label of its kind, so that
  // a name whose kind changed shows its new label.
  const auto leafTexts = [](const std::vector<QString>& names, const std::vector<QString>& labels, int32_t count) {
    std::vector<QString> texts;
    const size_t end = std::min({names.size(), labels.size(), size_t(std::max(count, 0)) + 1});
    for (size_t n = 1; n < end; ++n) texts.push_back(names[n] + labels[n]);
    return texts;
  };
  const std::vector<QString> oldLines = leafTexts(s.LineNames, s.LineLabels, s.LineNameCount);
  const std::vector<QString> oldCrosses = leafTexts(s.CrossNames, s.CrossLabels, s.CrossNameCount);
  LoadNameLists();
  const ViewNameIndex index;
  const int32_t mode = Mode();
  struct List {
    const std::vector<QString>& old;
    std::vector<QString> texts;
    int32_t number;
    const char* prefix;
  };
  const List lists[2] = {{oldLines, leafTexts(s.LineNames, s.LineLabels, s.LineNameCount), 1, "LINE"},
                         {oldCrosses, leafTexts(s.CrossNames, s.CrossLabels, s.CrossNameCount), 2, "CROS"}};
  for (const List& list : lists) {
    if (list.old == list.texts) continue;
    QString prefix, digits;
    QTreeWidgetItem* folder = nullptr;
    if (FindFolderNode(3, list.number, prefix, digits, folder) < 0) continue;
    RefillFolderLeaves(folder, true, [&](QTreeWidgetItem* into) {
      for (size_t n = 0; n < list.texts.size(); ++n)
        UpdateCheck(AddNode(into, QLatin1String(list.prefix) + QString::number(n + 1), list.texts[n], kLeaf), index,
                    mode);
    });
  }
}

void BuildHeightNodes() {
  if (!gWindow) return;
  LoadHeightGroups();
  QString prefix, digits;
  QTreeWidgetItem* folder = nullptr;
  if (FindFolderNode(4, 1, prefix, digits, folder) < 0) return;
  ReplaceChildren(folder, [](QTreeWidgetItem* into) { AddHeightLeaves(into); });
}

void BuildBlockNodes() {
  if (!gWindow) return;
  LoadBlocks();
  QString prefix, digits;
  QTreeWidgetItem* folder = nullptr;
  if (FindFolderNode(4, 2, prefix, digits, folder) < 0) return;
  // Blocks as they stand are left as they are, open or closed.
  QTreeWidgetItem built;
  AddBlocks(&built, Mode() != 2);
  if (SameNodes(folder, &built)) return;
  // Each block's folders keep their state, or the state they had when the
  // block went (a block back by 戻); a new one opens like the whole tree's.
  QHash<QString, bool>& open = BlockFoldersOpen();
  const auto walk = [](QTreeWidgetItem* top, const std::function<void(QTreeWidgetItem*)>& visit) {
    std::vector<QTreeWidgetItem*> stack;
    for (int i = 0; i < top->childCount(); ++i) stack.push_back(top->child(i));
    while (!stack.empty()) {
      QTreeWidgetItem* node = stack.back();
      stack.pop_back();
      visit(node);
      for (int i = 0; i < node->childCount(); ++i) stack.push_back(node->child(i));
    }
  };
  walk(folder, [&](QTreeWidgetItem* node) {
    if (node->childCount() > 0) open[BlockFolderOf(node)] = node->isExpanded();
  });
  RemoveChildren(folder);
  folder->addChildren(built.takeChildren());
  walk(folder, [&](QTreeWidgetItem* node) {
    if (node->childCount() > 0 && open.value(BlockFolderOf(node), true)) node->setExpanded(true);
  });
}

void DockTreeWindow() {
  MDIForm1* main = MDIForm1::instance();
  if (!gWindow || !main || !main->mdiArea()) return;
  QWidget* frame = gWindow->parentWidget() ? gWindow->parentWidget() : gWindow.data();
  const QRect client = main->mdiArea()->viewport()->rect();
  const int W = client.width();
  const int kept = main->TreeViewRect().Width / kTwipsPerPixel;
  const int width = (W / 5 < kept && kept < W / 2) ? kept : W / 5;
  PlaceTreeFrame(frame, QRect(0, 0, width, client.height()));
  gWindow->dockedUnshown_ = !main->isVisible();
  PlacePlanView(width);
}

// ---- Commands ----

void OpenNodeDialog(QTreeWidgetItem* node) {
  MDIForm1* main = MDIForm1::instance();
  if (!node || !main) return;
  const QString key = NodeKey(node), prefix = key.left(4);
  if (ItemPrefix(prefix)) {
    if (NodeImage(node) == kLeaf) OpenDefinition(node);
  } else if (prefix == QStringLiteral("CONT")) {
    Run("mnuControl");
  } else if (prefix == QStringLiteral("CGRD")) {
    if (key.size() > 4) main->OpenHeights(key.mid(4).toInt());
  } else if (prefix == QStringLiteral("VGRD")) {
    Run("mnuJudan");
  } else if (prefix == QStringLiteral("VGR2")) {
    Run("mnuJudan2");
  } else if (prefix == QStringLiteral("PRNT")) {
    OpenBlockItem(key);
  }
}

void NewFromFolder() {
  MDIForm1* main = MDIForm1::instance();
  QTreeWidgetItem* node = gCurrent;
  if (!node || !main) return;
  const QString key = NodeKey(node), prefix = key.left(4);
  const int number = key.size() >= 6 ? key.mid(4, 2).toInt() : -1;
  if (prefix == QStringLiteral("LINI")) {
    Run("mnuDokuritu");
  } else if (prefix == QStringLiteral("LIND")) {
    if (number == 0) Run("mnuKakufuku2");
    else if (number == 1) Run("mnuKakufuku1");
  } else if (prefix == QStringLiteral("GSET")) {
    if (number >= 0 && number <= 14) Run(kGsetItems[number]);
  } else if (prefix == QStringLiteral("CSET")) {
    if (number >= 0 && number <= 17) Run(kCsetItems[number]);
  } else if (prefix == QStringLiteral("CGRD")) {
    main->OpenHeights(0);
  } else if (prefix == QStringLiteral("PRNT")) {
    // The block the user picks opens the output-range panels.
    Run("mnuUtidasi");
  }
}

void DeleteNodeItem() {
  QTreeWidgetItem* node = gCurrent;
  MDIForm1* main = MDIForm1::instance();
  if (!node || !main || !ItemPrefix(Prefix(node))) return;
  const QString name = LeafName(node);
  if (name.isEmpty()) return;
  int16_t kind = 0;
  QString message;
  if (GetDataKind(kind, name, message) < 0) {
    ShowMessage(QString(), message, MsgIcon::Information);
    return;
  }
  if (DeleteByKind(kind, name, QString()) < 0) return;
  RefreshTree();
  if (main->AutoRedrawFlag() == -1) draw_imageview(PlanView().ViewDrawn ? 1 : 0, 0);
  MDIForm1::PutChangeStep();
  guiState().lastInputControl = nullptr;
}

void MarkNodeHighlights() {
  ClearHighlightMarks();
  QTreeWidgetItem* node = gCurrent;
  if (!node) return;
  for (const QString& name : LeafNames(node->text(0))) MarkViewItem(name);
}

void RenameNodeItem() {
  TreeLinks& links = viewToolsState().tree;
  links.RenameFromTree = -1;
  frmLineRename::Open(MDIForm1::instance(), true);
  links.RenameFromTree = 0;
}

void RegisterTreeForms(MDIForm1& window) {
  window.BuildTree = Build;
  window.RefreshTree = RefreshTree;
  window.RenewTreeChecks = RenewTreeChecks;
  window.BuildBlockNodes = BuildBlockNodes;
  TreeLinks& links = viewToolsState().tree;
  links.CurrentLeafText = [] { return gCurrent ? gCurrent->text(0) : QString(); };
  links.RefreshNodeCheck = RefreshNodeCheck;
  const auto chooseMode = [](int32_t mode) {
    if (mode == 0) {
      SetMode(0);
      UnloadWindow();
      return;
    }
    SetMode(mode);
    Build(mode);
  };
  window.registerCommand(QStringLiteral("mnu_treeview_non"), [chooseMode] { chooseMode(0); });
  window.registerCommand(QStringLiteral("mnu_treeview_kind"), [chooseMode] { chooseMode(1); });
  window.registerCommand(QStringLiteral("mnu_treeview_name"), [chooseMode] { chooseMode(2); });
  const auto onRoot = [] { return gCurrent && IsFolder(gCurrent) && Prefix(gCurrent) == QStringLiteral("ROOT"); };
  window.registerCommand(QStringLiteral("RootRClick_non"), [chooseMode] { chooseMode(0); });
  window.registerCommand(QStringLiteral("RootRClick_kind"), [=] {
    if (onRoot()) chooseMode(1);
  });
  window.registerCommand(QStringLiteral("RootRClick_name"), [=] {
    if (onRoot()) chooseMode(2);
  });
  window.registerCommand(QStringLiteral("TreeRClick_open"), [] {
    if (gCurrent && NodeImage(gCurrent) == kLeaf) OpenNodeDialog(gCurrent);
  });
  window.registerCommand(QStringLiteral("TreeRClick_new"), [] {
    if (gCurrent && Prefix(gCurrent) == QStringLiteral("PTRN")) Run("mnuPattern");
    else NewFromFolder();
  });
  window.registerCommand(QStringLiteral("TreeRClick_del"), DeleteNodeItem);
  window.registerCommand(QStringLiteral("TreeRClick_hilight"), [] {
    MarkNodeHighlights();
    HighlightMarkedLines();
    SetBusyCursor(0);
  });
  window.registerCommand(QStringLiteral("TreeRClick_zoom"), [] {
    MDIForm1* main = MDIForm1::instance();
    if (!main) return;
    mnu_allimvdisplay_Click(main);
    if (PlanView().ViewDrawn == 0) {
      QApplication::beep();
      ShowMessage(QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ全図表示"), QStringLiteral("ﾃﾞｰﾀがありません。"), MsgIcon::Exclamation);
      return;
    }
    BusyCursor busy;
    MarkNodeHighlights();
    ZoomToMarkedLines();
  });
  window.registerCommand(QStringLiteral("TreeRClick_rename"), [] {
    if (gCurrent && NodeImage(gCurrent) == kLeaf && ItemPrefix(Prefix(gCurrent))) RenameNodeItem();
  });
  window.registerCommand(QStringLiteral("TreeRClick_option"), [] { frm_lineoption::Open(MDIForm1::instance()); });
}

}  // namespace qxgui
