// The data tree as a user meets it, against the real library: the main
// window with every form registered and the plan view tools' data set (MAIN,
// the straights B and C, the crosses K1 and K2) with a division D1, D2, D3 of
// MAIN between K1 and K2. What the tree shows after each action and what the
// data set then holds.
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QScrollBar>
#include <QTest>

#include <cmath>

#include "../viewtools/view_tools_window.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_records.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/settings.h"
#include "foundation/utilities.h"
#include "planinput/frm_dokuritu.h"
#include "planview/crip.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "tree/frm_treeview.h"
#include "tree/tree_sources.h"
#include "viewtools/view_names.h"
#include "viewtools/view_tools_state.h"

using namespace qxgui;
using qxtest::ViewToolsWindow;

namespace {

struct Node {
  QString key, text;
};

QList<Node> Nodes() {
  QList<Node> nodes;
  for (QTreeWidgetItemIterator it(frm_Treeview::loaded()->TreeView1); *it; ++it)
    nodes << Node{NodeKey(*it), (*it)->text(0)};
  return nodes;
}
QStringList Keys() {
  QStringList keys;
  for (const Node& n : Nodes()) keys << n.key;
  return keys;
}
QString Text(const char* key) {
  QTreeWidgetItem* node = FindNode(QLatin1String(key));
  return node ? node->text(0) : QStringLiteral("<none>");
}
int Check(const char* key) {
  const QVariant state = FindNode(QLatin1String(key))->data(0, Qt::CheckStateRole);
  if (!state.isValid()) return 0;
  return state.value<Qt::CheckState>() == Qt::Checked ? 2 : state.value<Qt::CheckState>() == Qt::Unchecked ? 1 : 3;
}

// The keys of a new data set by kind.
QStringList EmptyKindKeys() {
  QStringList keys = {"ROOT", "CONT", "LINI", "LIND", "LIND00", "LIND01", "CGRD", "VGRD", "VGR2", "GSET"};
  for (int n = 0; n <= 13; ++n) keys << QStringLiteral("GSET%1").arg(n, 2, 10, QLatin1Char('0'));
  keys << QStringLiteral("CSET");
  for (int n = 0; n <= 17; ++n) keys << QStringLiteral("CSET%1").arg(n, 2, 10, QLatin1Char('0'));
  keys << QStringLiteral("PTRN") << QStringLiteral("PRNT") << QStringLiteral("PRNT0");
  for (int d = 1; d <= 8; ++d) keys << QStringLiteral("PRNT0%1").arg(d);
  return keys;
}

// The division D1, D2, D3 of MAIN between K1 and K2, and the view regenerated.
void PutDivision() {
  CsetRecord division;
  division.Kind = 7;
  SetNameSlot(division.NameBuffer, 1, QStringLiteral("D1"));
  SetNameSlot(division.NameBuffer, 2, QStringLiteral("D2"));
  SetNameSlot(division.NameBuffer, 3, QStringLiteral("D3"));
  SetNameSlot(division.C1, 1, QStringLiteral("K1"));
  SetNameSlot(division.C2, 1, QStringLiteral("K2"));
  SetNameSlot(division.L1, 1, QStringLiteral("MAIN"));
  division.Count = 4;
  QCOMPARE(division.Put(), 0);
  draw_imageview(1, 0);
}

int32_t& Flag(const char* name) { return PlotLines().Display(FindViewItem(QLatin1String(name))).LineShow; }

// The stored show flag of a name (GETDXFINFO250's line style).
int32_t StoredFlag(const char* name) {
  const int room = guiState().limits.maxln + guiState().limits.maxcr;
  int32_t count = 0;
  QByteArray names(5 * room, ' '), starts(5 * room, ' '), ends(5 * room, ' ');
  std::vector<int32_t> kinds(static_cast<size_t>(room), 0), modes(kinds), colours(kinds), styles(kinds), groups(kinds), orders(kinds);
  std::vector<double> labelX(static_cast<size_t>(room)), labelY(labelX);
  qx().GETDXFINFO250(&count, names.data(), kinds.data(), starts.data(), ends.data(), modes.data(), colours.data(),
                     styles.data(), labelX.data(), labelY.data(), groups.data(), orders.data());
  const QByteArray wanted = FitName5(QLatin1String(name)).toLatin1();
  for (int i = 0; i < count; ++i)
    if (names.mid(5 * i, 5) == wanted) return styles[size_t(i)];
  return 0;
}

// A press of the left button on a leaf's check box (onBox) or on its text.
void ClickLeaf(const char* key, bool onBox) {
  TreeView* tree = frm_Treeview::loaded()->TreeView1;
  QTreeWidgetItem* node = FindNode(QLatin1String(key));
  tree->scrollToItem(node);
  const QRect rect = tree->visualItemRect(node);
  QPoint at(-1, rect.center().y());
  for (int x = rect.left(); x < rect.right(); ++x)
    if (tree->OnCheckBox(node, QPoint(x, at.y())) == onBox && (onBox || x > rect.left() + 60)) {
      at.setX(x + (onBox ? 3 : 0));
      break;
    }
  QVERIFY(at.x() >= 0);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The visible items of the popup a right press on the node shows.
QStringList PopupItems(const char* key) {
  QTreeWidgetItem* node = FindNode(QLatin1String(key));
  SetCurrentTreeNode(node);
  QMenu* popup = frm_Treeview::loaded()->PopupOf(node);
  if (!popup) return {};
  QStringList items;
  for (QAction* item : popup->actions())
    if (item->isVisible() && !item->isSeparator()) items << item->text() + (item->isChecked() ? "*" : "");
  return items;
}

void Command(ViewToolsWindow& tools, const char* key, const char* item) {
  SetCurrentTreeNode(FindNode(QLatin1String(key)));
  tools.window->menuItem(QLatin1String(item))->trigger();
}

int Windows(const QString& name) {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) ++n;
  return n;
}

}  // namespace

class TestDataTree : public QObject {
  Q_OBJECT

 private slots:
  void newDataSetByKindAndByName() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    tools.window->mnuNewFile_Click();
    QCOMPARE(Keys(), EmptyKindKeys());
    QCOMPARE(Text("ROOT"), QStringLiteral("QUIMBLEX"));
    QCOMPARE(Text("PRNT0"), QStringLiteral("基本ブロック"));
    QCOMPARE(Text("GSET06"), QStringLiteral("2ｸﾛｽ上@割"));
    QCOMPARE(Text("CSET16"), QStringLiteral("X軸となす角で回転"));
    QCOMPARE(FindNode(QStringLiteral("PRNT06"))->parent(), FindNode(QStringLiteral("PRNT05")));
    for (QTreeWidgetItemIterator it(frm_Treeview::loaded()->TreeView1); *it; ++it) {
      QVERIFY((*it)->childCount() == 0 || (*it)->isExpanded());
      QVERIFY(!(*it)->data(0, Qt::CheckStateRole).isValid());
    }
    tools.window->menuItem(QStringLiteral("mnu_treeview_name"))->trigger();
    QCOMPARE(Keys().size(), 17);
    QCOMPARE(Keys().mid(0, 8), (QStringList{"ROOT", "CONT", "LINE", "CROS", "CGRD", "VGRD", "VGR2", "PRNT"}));
    QVERIFY(tools.window->menuItem(QStringLiteral("mnu_treeview_name"))->isChecked());
  }

  // A caption wider than the window: the tree scrolls sideways, and a
  // block title with trailing blanks is drawn whole, not cut with "…".
  void wideCaptionsScroll() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    tools.window->mnuNewFile_Click();
    tools.window->menuItem(QStringLiteral("mnu_treeview_name"))->trigger();
    TreeView* tree = frm_Treeview::loaded()->TreeView1;
    QTreeWidgetItem* title = FindNode(QStringLiteral("PRNT0"));
    QVERIFY(title && title->text(0).endsWith(QLatin1Char(' ')));
    tree->scrollToItem(title);
    QApplication::processEvents();
    const int textWidth = tree->fontMetrics().horizontalAdvance(title->text(0));
    QVERIFY(tree->columnWidth(0) - tree->visualItemRect(title).left() - tree->horizontalScrollBar()->value() >=
            textWidth);
    QWidget* frame = frm_Treeview::loaded()->parentWidget();
    frame->resize(60, frame->height());
    QApplication::processEvents();
    QVERIFY(tree->horizontalScrollBar()->isVisible());
    QVERIFY(tree->horizontalScrollBar()->maximum() > 0);
  }

  void leavesOfTheDataSetWithTheirChecks() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    PutDivision();
    QCOMPARE(Keys().size(), 60);
    QCOMPARE(Text("LINI1"), QStringLiteral("B    "));
    QCOMPARE(Text("LINI2"), QStringLiteral("C    "));
    QCOMPARE(Text("LINI3"), QStringLiteral("MAIN "));
    QCOMPARE(Text("CSET001"), QStringLiteral("K1   "));
    QCOMPARE(Text("CSET002"), QStringLiteral("K2   "));
    QCOMPARE(Text("CSET061"), QStringLiteral("D1   ,D2   ,D3   "));
    QCOMPARE(LenAnsi(Text("CSET061")), 17);
    for (const char* key : {"LINI1", "LINI2", "LINI3", "CSET001", "CSET002", "CSET061"}) QCOMPARE(Check(key), 2);
    QCOMPARE(Check("CONT"), 0);
    QCOMPARE(Check("PRNT01"), 0);

    // Hidden in the attribute table: the leaf follows at once.
    Flag("D2") = -1;
    viewToolsState().tree.RefreshNodeCheck(QStringLiteral("D2   "));
    QCOMPARE(Check("CSET061"), 3);
    int32_t status = 0;
    qx().PUTSTATUS(&status);
    ClickLeaf("CSET061", true);
    QCOMPARE(Check("CSET061"), 1);
    for (const char* name : {"D1", "D2", "D3"}) {
      QVERIFY(Flag(name) < 0);
      QVERIFY(StoredFlag(name) < 0);
    }
    QCOMPARE(qx().GETSTATUS(), 1);
    ClickLeaf("CSET061", true);
    QCOMPARE(Check("CSET061"), 2);
    for (const char* name : {"D1", "D2", "D3"}) QVERIFY(Flag(name) > 0);

    // Each name keeps its own line type.
    Flag("MAIN") = 3;
    ClickLeaf("LINI3", true);
    QCOMPARE(Flag("MAIN"), -3);
    QCOMPARE(StoredFlag("MAIN"), -3);
    ClickLeaf("LINI3", true);
    QCOMPARE(Flag("MAIN"), 3);
    // A click on the text selects and changes no flag.
    ClickLeaf("LINI1", false);
    QCOMPARE(NodeKey(CurrentTreeNode()), QStringLiteral("LINI1"));
    QCOMPARE(Flag("B"), 1);
    QCOMPARE(Check("LINI1"), 2);

    // By name: the label right after the 5-byte name.
    tools.window->menuItem(QStringLiteral("mnu_treeview_name"))->trigger();
    QCOMPARE(Text("LINE1"), QStringLiteral("B    (独立ﾗｲﾝ)"));
    QCOMPARE(Text("LINE3"), QStringLiteral("MAIN (独立ﾗｲﾝ)"));
    QCOMPARE(Text("CROS1"), QStringLiteral("D1   (1ﾗｲﾝ上＠割)"));
    QCOMPARE(Text("CROS3"), QStringLiteral("D3   (1ﾗｲﾝ上＠割)"));
    QCOMPARE(Text("CROS5"), QStringLiteral("K2   (2点座標)"));
    QCOMPARE(Check("CROS2"), 2);
  }

  // An undo or redo brings back the show flags of its snapshot, and the
  // leaves' check boxes with them, as the view shows the lines.
  void undoAndRedoBringBackTheChecks() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    PutDivision();
    tools.window->UndoRedoFlg = -1;
    draw_imageview(1, 0);
    ClickLeaf("LINI3", true);
    ClickLeaf("CSET061", true);
    QCOMPARE(Check("LINI3"), 1);
    QCOMPARE(Check("CSET061"), 1);
    struct Step {
      const char* name;
      void (MDIForm1::*act)();
      int main, division;
    };
    const Step steps[] = {{"undo", &MDIForm1::Ex_Undo, 1, 2},
                          {"undo", &MDIForm1::Ex_Undo, 2, 2},
                          {"redo", &MDIForm1::Ex_Redo, 1, 2},
                          {"redo", &MDIForm1::Ex_Redo, 1, 1}};
    for (const Step& s : steps) {
      (tools.window.get()->*s.act)();
      QVERIFY2(Check("LINI3") == s.main, s.name);
      QVERIFY2(Check("CSET061") == s.division, s.name);
      QVERIFY2((Flag("MAIN") > 0) == (s.main == 2), s.name);
      for (const char* name : {"D1", "D2", "D3"}) QVERIFY2((Flag(name) > 0) == (s.division == 2), s.name);
    }
    QVERIFY2(tools.boxes.shown.empty(), qPrintable(tools.boxes.texts().join(u'|')));
  }

  void refreshRebuildsOnlyChangedFolders() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    PutDivision();
    QTreeWidgetItem* k1 = FindNode(QStringLiteral("CSET001"));
    QTreeWidgetItem* division = FindNode(QStringLiteral("CSET061"));
    FindNode(QStringLiteral("CSET"))->setExpanded(false);
    // A new line E with the automatic update on.
    std::vector<double> x = {60, 60}, y = {-10, 10}, zero = {0, 0};
    x.resize(101), y.resize(101), zero.resize(101);
    int32_t count = 2;
    TextArg e = TextArg::name(QStringLiteral("E"));
    QCOMPARE(qx().PUTLINI(e.data(), x.data(), y.data(), zero.data(), zero.data(), zero.data(), zero.data(), &count), 0);
    draw_imageview(1, 0);
    QCOMPARE(Text("LINI3"), QStringLiteral("E    "));
    QCOMPARE(Text("LINI4"), QStringLiteral("MAIN "));
    QCOMPARE(FindNode(QStringLiteral("CSET001")), k1);
    QCOMPARE(FindNode(QStringLiteral("CSET061")), division);
    QVERIFY(!FindNode(QStringLiteral("CSET"))->isExpanded());
    QCOMPARE(frm_Treeview::loaded()->TreeView1->currentItem(), FindNode(QStringLiteral("ROOT")));
    // F5 without a change rebuilds no line or cross folder.
    QTreeWidgetItem* main = FindNode(QStringLiteral("LINI4"));
    QTest::keyClick(frm_Treeview::loaded()->TreeView1, Qt::Key_F5);
    QCOMPARE(FindNode(QStringLiteral("LINI4")), main);
    QCOMPARE(FindNode(QStringLiteral("CSET061")), division);
    // The first composite adds its folder as GSET's last child; its delete removes it.
    x[0] = 40, x[1] = 90, y[0] = y[1] = 5;
    TextArg f = TextArg::name(QStringLiteral("F"));
    QCOMPARE(qx().PUTLINI(f.data(), x.data(), y.data(), zero.data(), zero.data(), zero.data(), zero.data(), &count), 0);
    CmpsNames parts;
    SetNameSlot(parts.Names, 1, QStringLiteral("B"));
    SetNameSlot(parts.Names, 2, QStringLiteral("F"));
    parts.Count = 2;
    QVERIFY2(parts.Put(QStringLiteral("Z1")) == 0, qPrintable(tools.boxes.texts().join('|')));
    draw_imageview(1, 0);
    QTreeWidgetItem* gset = FindNode(QStringLiteral("GSET"));
    QCOMPARE(NodeKey(gset->child(gset->childCount() - 1)), QStringLiteral("GSET14"));
    QCOMPARE(Text("GSET141"), QStringLiteral("Z1   "));
    tools.boxes.answers.push_back(MsgAnswer::Yes);
    Command(tools, "GSET141", "TreeRClick_del");
    QVERIFY(!FindNode(QStringLiteral("GSET14")));
  }

  // A refresh that finds the tree as it stands (a change of a line's
  // elements, F5) leaves it so: the same nodes, a closed block folder still
  // closed, and nothing of it laid out or painted again. A tree scrolled away
  // from its start still goes back to its root.
  void aRefreshThatChangesNothingLeavesTheTreeAsItStands() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    PutDivision();
    TreeView* tree = frm_Treeview::loaded()->TreeView1;
    QTreeWidgetItem* block = FindNode(QStringLiteral("PRNT0"));
    QVERIFY(block && block->childCount() > 0);
    block->setExpanded(false);
    const QList<QTreeWidgetItem*> blockItems = block->takeChildren();
    block->addChildren(blockItems);
    QTreeWidgetItem* root = FindNode(QStringLiteral("ROOT"));
    tree->setCurrentItem(root);
    tree->SettleNow();
    QApplication::processEvents();
    struct Paints : QObject {
      int count = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
      }
    } paints;
    tree->viewport()->installEventFilter(&paints);
    const QList<Node> before = Nodes();
    for (const bool f5 : {false, true}) {
      if (f5) QTest::keyClick(tree, Qt::Key_F5);
      else RefreshTree();
      QApplication::processEvents();
      QCOMPARE(paints.count, 0);
      QCOMPARE(Keys(), [&] {
        QStringList keys;
        for (const Node& n : before) keys << n.key;
        return keys;
      }());
      QCOMPARE(FindNode(QStringLiteral("PRNT0")), block);
      QCOMPARE(block->child(0), blockItems.first());
      QVERIFY(!block->isExpanded());
      QCOMPARE(tree->currentItem(), root);
    }
    // The root current but not selected: selected again, the rest as it stands.
    tree->clearSelection();
    RefreshTree();
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{root});
    QCOMPARE(FindNode(QStringLiteral("PRNT0")), block);
    QVERIFY(!block->isExpanded());
    // Scrolled down, the refresh brings the root back into view as before.
    for (const char* key : {"LINI", "CSET", "GSET"}) FindNode(QLatin1String(key))->setExpanded(true);
    tree->SettleNow();
    QVERIFY(tree->verticalScrollBar()->maximum() > 0);
    tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum());
    RefreshTree();
    QCOMPARE(tree->verticalScrollBar()->value(), 0);
    QCOMPARE(tree->currentItem(), root);
    QVERIFY(!block->isExpanded());
  }

  void popupsByNode() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    const QStringList openOnly = {QStringLiteral("呼出")};
    for (const char* key : {"CONT", "VGRD", "PRNT01", "PRNT06"}) QCOMPARE(PopupItems(key), openOnly);
    QCOMPARE(PopupItems("LINI3"), (QStringList{"ハイライト", "ズーム", "呼出", "削除", "名前の変更", "描画情報"}));
    QCOMPARE(PopupItems("PRNT0"), QStringList());
    QCOMPARE(PopupItems("PRNT05"), QStringList());
    QCOMPARE(PopupItems("PRNT"), QStringList{QStringLiteral("新規作成")});
    QCOMPARE(PopupItems("GSET05"), QStringList{QStringLiteral("新規作成")});
    QCOMPARE(PopupItems("ROOT"), (QStringList{"表示しない", "種類ごとに表示*", "名前ごとに表示"}));
    tools.window->menuItem(QStringLiteral("mnu_treeview_name"))->trigger();
    QCOMPARE(PopupItems("LINE"), QStringList());
    QCOMPARE(PopupItems("ROOT"), (QStringList{"表示しない", "種類ごとに表示", "名前ごとに表示*"}));
  }

  void openingFromTheTree() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    // A double click on MAIN opens a new line dialog each time.
    for (int n = 1; n <= 2; ++n) {
      TreeView* tree = frm_Treeview::loaded()->TreeView1;
      QTreeWidgetItem* node = FindNode(QStringLiteral("LINI3"));
      tree->scrollToItem(node);
      const QPointF at = tree->visualItemRect(node).center();
      QMouseEvent press(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tree->viewport(), &press);
      QMouseEvent twice(QEvent::MouseButtonDblClick, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tree->viewport(), &twice);
      QApplication::processEvents();
      QCOMPARE(Windows(QStringLiteral("frmDokuritu")), n);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<frmDokuritu*>(w)) QCOMPARE(form->txtLineName->text().trimmed(), QStringLiteral("MAIN"));

    // Heights leaves: the editor stands in for the real one.
    QTreeWidgetItem* cgrd = FindNode(QStringLiteral("CGRD"));
    auto* leaf = new QTreeWidgetItem(cgrd);
    leaf->setData(0, kNodeKey, QStringLiteral("CGRD1"));
    leaf->setData(0, kNodeImage, QStringLiteral("Leaf"));
    int opened = 0;
    bool fail = false;
    tools.window->registerDialog(QStringLiteral("mnu_height"), [&](QWidget* owner) {
      ++opened;
      if (fail) throw std::bad_alloc();
      auto* w = new QWidget(owner, Qt::Window);
      w->setObjectName(QStringLiteral("frm_odangroup"));
      w->setAttribute(Qt::WA_DeleteOnClose);
      w->show();
    });
    int32_t position = 0;
    tools.window->OpenOdan = [&](int32_t p) { position = p; };
    // While the vertical alignment is open: the plain refusal, nothing locked.
    auto* jyudan = new QWidget(tools.window.get(), Qt::Window);
    jyudan->setObjectName(QStringLiteral("frmJyudan"));
    jyudan->show();
    OpenNodeDialog(leaf);
    QCOMPARE(opened, 0);
    QVERIFY(tools.boxes.texts().last().startsWith(QStringLiteral("\"高さ\"は\"縦断線形\"")));
    QCOMPARE(qx().LOCKVGCG(), 0);
    QCOMPARE(qx().UNLOCKVGCG(), 0);
    delete jyudan;
    // The working set locked by another holder.
    QCOMPARE(qx().LOCKVGCG(), 0);
    tools.boxes.clear();
    OpenNodeDialog(leaf);
    QCOMPARE(tools.boxes.texts(), QStringList{QStringLiteral("開いている高さ設定ウィンドウを閉じて下さい。")});
    QCOMPARE(tools.boxes.shown[0].title, QStringLiteral("mnu_height_click:MDIForm1"));
    QCOMPARE(qx().UNLOCKVGCG(), 0);
    // A window that cannot open leaves the lock free.
    fail = true;
    OpenNodeDialog(leaf);
    QCOMPARE(qx().LOCKVGCG(), 0);
    QCOMPARE(qx().UNLOCKVGCG(), 0);
    // One that opens holds it and opens the group of the leaf.
    fail = false;
    OpenNodeDialog(leaf);
    QCOMPARE(position, 1);
    QCOMPARE(qx().LOCKVGCG(), -1);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("frm_odangroup")) w->close();
    QCOMPARE(qx().UNLOCKVGCG(), 0);
  }

  // The popup of a line leaf chosen by the keys as a user does: a right
  // press on the leaf, ↓ to the item and Return. The menu takes the press
  // and closes; the release comes to the tree, which had the focus. Each
  // choice opens the one window chosen, as a click on the item does, and
  // Return typed in the tree itself still opens the leaf's form once.
  void keyboardChoicesInThePopupOpenOneWindow() {
    const struct {
      const char* item;
      const char* opens;
      bool byMouse;
    } cases[] = {
        {"TreeRClick_option", "frm_lineoption", false},
        {"TreeRClick_open", "frmDokuritu", false},
        {"TreeRClick_open", "frmDokuritu", true},
    };
    for (const auto& c : cases) {
      ViewToolsWindow tools;
      QVERIFY(tools.ready());
      TreeView* tree = frm_Treeview::loaded()->TreeView1;
      QTreeWidgetItem* node = FindNode(QStringLiteral("LINI3"));
      QCOMPARE(node->text(0).trimmed(), QStringLiteral("MAIN"));
      tree->scrollToItem(node);
      tree->setFocus();
      QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, tree->visualItemRect(node).center());
      QMenu* popup = tools.window->menu(QStringLiteral("TreeItem_RClick"));
      QTRY_VERIFY(popup->isVisible());
      QAction* wanted = tools.window->menuItem(QLatin1String(c.item));
      if (c.byMouse) {
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(wanted).center());
      } else {
        for (int n = 0; n < 10 && popup->activeAction() != wanted; ++n) QTest::keyClick(popup, Qt::Key_Down);
        QCOMPARE(popup->activeAction(), wanted);
        QTest::keyPress(popup, Qt::Key_Return);
        QVERIFY(!popup->isVisible());
        QTest::keyRelease(tree, Qt::Key_Return);
      }
      QApplication::processEvents();
      const QString what = QString::fromLatin1(c.item) + (c.byMouse ? " by mouse" : " by keys");
      QVERIFY2(Windows(QLatin1String(c.opens)) == 1, qPrintable(what));
      const int dokuritu = QString::fromLatin1(c.opens) == QStringLiteral("frmDokuritu") ? 1 : 0;
      QVERIFY2(Windows(QStringLiteral("frmDokuritu")) == dokuritu, qPrintable(what));
      if (QString::fromLatin1(c.opens) == QStringLiteral("frmDokuritu"))
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* form = qobject_cast<frmDokuritu*>(w); form && form->isVisible())
            QCOMPARE(form->txtLineName->text().trimmed(), QStringLiteral("MAIN"));

      // Return in the tree: the leaf's form, once.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(c.opens)) w->close();
      QApplication::processEvents();
      tree->setCurrentItem(node);
      tree->setFocus();
      QTest::keyClick(tree, Qt::Key_Return);
      QApplication::processEvents();
      QVERIFY2(Windows(QStringLiteral("frmDokuritu")) == 1, qPrintable(what));
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmDokuritu") || w->objectName() == QStringLiteral("frm_lineoption"))
          w->close();
      QApplication::processEvents();
    }
  }

  void deleteHighlightAndZoom() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    PutDivision();
    tools.boxes.answers.push_back(MsgAnswer::Yes);
    Command(tools, "LINI2", "TreeRClick_del");
    QCOMPARE(tools.boxes.texts().first(), QStringLiteral("\"C\"を削除します。"));
    QCOMPARE(FindNode(QStringLiteral("LINI"))->childCount(), 2);
    QCOMPARE(Text("LINI2"), QStringLiteral("MAIN "));

    // Highlight of the division marks its three crosses.
    Command(tools, "CSET061", "TreeRClick_hilight");
    int marked = 0;
    for (int32_t i = 1; i <= PlotLines().Capacity(); ++i) marked += PlotLines().LineHighlight(i) ? 1 : 0;
    QCOMPARE(marked, 3);
    for (const char* name : {"D1", "D2", "D3"}) QVERIFY(PlotLines().LineHighlight(FindViewItem(QLatin1String(name))));

    // Zoom on B: the view centred on it.
    Command(tools, "LINI1", "TreeRClick_zoom");
    // The drawing holds single-precision points.
    QVERIFY(std::fabs(PlanView().ViewCentreX - 50) < 1e-4);
    QVERIFY(std::fabs(PlanView().ViewCentreY) < 1e-4);
    QVERIFY(PlanView().ViewHeight >= 20);
    QVERIFY(PlotLines().LineHighlight(FindViewItem(QStringLiteral("B"))));

    // The division goes whole after the question on its whole text.
    tools.boxes.clear();
    tools.boxes.answers.push_back(MsgAnswer::Yes);
    Command(tools, "CSET061", "TreeRClick_del");
    QCOMPARE(tools.boxes.texts().first(), QStringLiteral("\"D1   ,D2   ,D3\"を削除します。"));
    QCOMPARE(FindNode(QStringLiteral("CSET06"))->childCount(), 0);
    int32_t list = 2;
    TextArg d2 = TextArg::name(QStringLiteral("D2"));
    QVERIFY(qx().LNCHK(d2.data(), &list) != 0);
  }

  void settingsOfTheTree() {
    // None stored: by kind, docked at a fifth of the client width; closed by
    // its close box: none from now on.
    {
      qxtest::SettingsSandbox sandbox;
      QString failure;
      QVERIFY(BindLibrary(QCoreApplication::applicationDirPath(), failure));
      qxtest::MessageRecorder boxes;
      auto window = std::make_unique<MDIForm1>();
      window->resize(1000, 700);
      RegisterAllForms(*window);
      QVERIFY(window->Load());
      QVERIFY(qxtest::showActive(window.get()));
      QCOMPARE(window->TreeViewMode(), 1);
      QWidget* frame = frm_Treeview::loaded()->parentWidget();
      const int W = window->mdiArea()->viewport()->width();
      QCOMPARE(frame->width(), W / 5);
      QCOMPARE(frame->x(), 0);
      QCOMPARE(frame->height(), window->mdiArea()->viewport()->height());
      QVERIFY(window->menuItem(QStringLiteral("mnu_treeview_kind"))->isChecked());
      // A tool window: a close box and no minimize or maximize button; a click
      // on the close box means "表示しない" for good.
      auto* sub = qobject_cast<QMdiSubWindow*>(frame);
      QVERIFY(sub);
      QStyleOptionTitleBar bar;
      bar.initFrom(sub);
      bar.titleBarFlags = sub->windowFlags();
      bar.titleBarState = int(sub->windowState());
      bar.subControls = QStyle::SC_All;
      bar.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub));
      QVERIFY(!(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
      const QRect close = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, sub);
      QVERIFY(close.isValid());
      QVERIFY(bar.rect.contains(close));
      // Its menu button shows the tree's folder, not the toolkit's green logo.
      const QRect menu = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarSysMenu, sub);
      QVERIFY(menu.isValid());
      const QImage button = sub->grab(menu).toImage();
      int green = 0;
      for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x) {
          const QColor c = button.pixelColor(x, y);
          if (c.green() > 150 && c.red() < 120 && c.blue() < 120) ++green;
        }
      QCOMPARE(green, 0);
      QTest::mouseMove(sub, close.center());  // the title bar knows its buttons by the hover
      QTest::mouseClick(sub, Qt::LeftButton, {}, close.center());
      QTRY_VERIFY(!frm_Treeview::loaded());
      QCOMPARE(window->TreeViewMode(), 0);
      QVERIFY(window->menuItem(QStringLiteral("mnu_treeview_non"))->isChecked());
      window->close();
      QCOMPARE(AppSettings().text(kSectionTreeview, QStringLiteral("Switch")), QStringLiteral(" 0"));
    }
    // "Switch" 7: no tree, "表示しない", " 0" at the end.
    qxtest::SettingsSandbox sandbox;
    AppSettings().setText(kSectionTreeview, QStringLiteral("Switch"), QStringLiteral("7"));
    {
      QString failure;
      QVERIFY(BindLibrary(QCoreApplication::applicationDirPath(), failure));
      qxtest::MessageRecorder boxes;
      auto window = std::make_unique<MDIForm1>();
      RegisterAllForms(*window);
      QVERIFY(window->Load());
      QVERIFY(!frm_Treeview::loaded());
      QVERIFY(window->menuItem(QStringLiteral("mnu_treeview_non"))->isChecked());
      window->close();
    }
    QCOMPARE(AppSettings().text(kSectionTreeview, QStringLiteral("Switch")), QStringLiteral(" 0"));
  }

  void sharedRoutines_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("label");
    QTest::newRow("GSET 10") << 1 << 21 << 10 << QString();
    QTest::newRow("CSET 12") << 2 << 22 << 12 << QString();
    QTest::newRow("LIND 3") << 1 << 5 << 3 << QString();
    QTest::newRow("list 3") << 3 << 21 << 1 << QString();
    QTest::newRow("LIIP") << 1 << 57 << 9 << QStringLiteral("(独立ﾗｲﾝ)");
    QTest::newRow("PATN") << 2 << 76 << 4 << QStringLiteral("(ﾊﾟﾀｰﾝ)");
    QTest::newRow("CSET 26") << 2 << 22 << 26 << QStringLiteral("(X軸とのなす角で回転)");
  }
  void sharedRoutines() {
    QFETCH(int, list);
    QFETCH(int, card);
    QFETCH(int, kind);
    QFETCH(QString, label);
    QCOMPARE(KindLabel(list, card, kind), label);
  }

  void foldersChecksAndSorts() {
    const QList<QPair<int, QString>> numbers = {{-1, "00"}, {0, "00"}, {9, "09"}, {10, "10"}, {99, "99"}, {100, ""}};
    for (const auto& [n, text] : numbers) QCOMPARE(FolderNumberText(int16_t(n)), text);
    const int toggled[5] = {0, 2, 1, 1, 0};
    for (int state = 0; state <= 4; ++state) QCOMPARE(frm_Treeview::GetToggledCheckIndex(state), toggled[state]);
    // Three equal keys: the index values of positions 2 and 3 change places.
    std::vector<QString> equal = {"", "A", "A", "A"};
    std::vector<int16_t> index = {0, 1, 2, 3};
    QuickSortTexts(equal, 1, 3, index);
    QCOMPARE(index, (std::vector<int16_t>{0, 1, 3, 2}));
    std::vector<QString> names = {"", "B    ", "A2   ", "A10  "};
    index = {0, 1, 2, 3};
    QuickSortTexts(names, 1, 3, index);
    QCOMPARE(names, (std::vector<QString>{"", "A10  ", "A2   ", "B    "}));
    names = {"", "AB   ", "A    "};
    index = {0, 1, 2};
    QuickSortTexts(names, 1, 2, index);
    QCOMPARE(names, (std::vector<QString>{"", "A    ", "AB   "}));
    QCOMPARE(index, (std::vector<int16_t>{0, 2, 1}));
    // Repeated keys through several exchanges and levels: the order in which
    // the equal keys end, worked through the steps as written (both scans
    // started again at lo and hi after each exchange).
    names = {"", "B", "A", "B", "A", "C", "A", "B", "A"};
    index = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    QuickSortTexts(names, 1, 8, index);
    QCOMPARE(names, (std::vector<QString>{"", "A", "A", "A", "A", "B", "B", "B", "C"}));
    QCOMPARE(index, (std::vector<int16_t>{0, 4, 2, 8, 6, 7, 3, 1, 5}));
  }
};

QTEST_MAIN(TestDataTree)
#include "test_data_tree.moc"
