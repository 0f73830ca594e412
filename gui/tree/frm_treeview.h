#pragma once
// frm_Treeview ("ﾂﾘｰﾋﾞｭｰ"): the data tree in a window of the main window's
// client area, docked at its left edge beside the plan view. The tree shows
// the data set by kind (a folder per construction kind) or by name; every
// leaf of lines or crosses carries a check box that shows or hides them in
// the plan view. A double click, Enter or "呼出" opens a leaf's dialog,
// "新規作成" the empty dialog of a folder's kind; the leaf's popup deletes,
// lights up, zooms to, renames and gives the drawing information of its
// items. After a change of data only the folders whose content changed are
// filled anew (RefreshTree).
//
// Nodes: column 0 holds the text, kNodeKey the key ("ROOT", "LINI3",
// "GSET053", "PRNT121" ...), kNodeImage the image ("Fcl", "Fop", "Leaf"); a
// leaf's check state is its item's (Unchecked 1, Checked 2, partly 3; no
// box 0), never toggled by Qt itself.
#include <QString>
#include <QTreeWidget>

#include <cstdint>

class QMenu;
class QTimer;

namespace qxgui {

class MDIForm1;

inline constexpr int kNodeKey = Qt::UserRole;
inline constexpr int kNodeImage = Qt::UserRole + 1;

class TreeView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TreeView(QWidget* parent);
  // Whether a point of the viewport lies on the check box of its item.
  bool OnCheckBox(QTreeWidgetItem* item, QPoint at) const;
  // The tree laid out, its column fitted and its frame set now, not at its
  // next turns of the event loop: a refresh that goes with a changed view is
  // painted with it, in one pass.
  void SettleNow();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Fits the column once the tree has settled.
  QTimer* fit_ = nullptr;
  // The tree had the press of the Return (Enter) key now held down.
  bool returnPressedHere_ = false;
};

class frm_Treeview : public QWidget {
  Q_OBJECT

 public:
  explicit frm_Treeview(QWidget* parent = nullptr);
  // The loaded window, or null.
  static frm_Treeview* loaded();

  TreeView* TreeView1 = nullptr;

  // 1 gives 2; 2 and 3 give 1; anything else 0.
  static int32_t GetToggledCheckIndex(int32_t state);
  // The press of a mouse button on a node (none: the selection cleared);
  // the right button shows the node's popup, a left press on a check box
  // toggles it.
  void NodePressed(QTreeWidgetItem* node, Qt::MouseButton button, bool onCheckBox, QPoint globalPos);
  // The popup a right press on the node shows, its items made visible as
  // the node asks; null when it shows none.
  QMenu* PopupOf(QTreeWidgetItem* node);
  // The check box of a leaf clicked: its names shown or hidden.
  void ToggleCheck(QTreeWidgetItem* node);
  void OpenSelected();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The client area resized: the tree keeps its full height; docked again
  // when the main window was not shown yet at the last docking.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StoreRect();
  friend void DockTreeWindow();
  bool dockedUnshown_ = false;
};

// ---- Module of the tree (Ver300_AddModule) ----

QString NodeKey(const QTreeWidgetItem* node);
QString NodeImage(const QTreeWidgetItem* node);
// The node last pressed (or double-clicked); null when none.
QTreeWidgetItem* CurrentTreeNode();
void SetCurrentTreeNode(QTreeWidgetItem* node);
// The node of a key, null when none.
QTreeWidgetItem* FindNode(const QString& key);

void BuildTreeByKind();
void BuildTreeByName();
void RefreshTree();
void RefreshTreeByKind();
void RefreshTreeByName();
void BuildHeightNodes();
void BuildBlockNodes();
// 0 with the folder of the group's number found, else -1; prefix and two
// digits set in either case.
int32_t FindFolderNode(int32_t group, int32_t number, QString& prefix, QString& digits, QTreeWidgetItem*& node);
// The names of a leaf (by kind all, by name the first); none in mode 0.
QStringList LeafNames(const QString& text);
void UpdateNodeCheck(QTreeWidgetItem* node);
void RefreshNodeCheck(const QString& name);
// Every line and cross leaf's check box set anew from its names' display
// flags: an undo or redo brings back the flags of its snapshot, and the
// refresh keeps the boxes of folders whose names did not change.
void RenewTreeChecks();
void DockTreeWindow();

void OpenNodeDialog(QTreeWidgetItem* node);
void NewFromFolder();
void DeleteNodeItem();
void MarkNodeHighlights();
void RenameNodeItem();

// The tree's items, hooks and links with the main window and the plan view tools.
void RegisterTreeForms(MDIForm1& window);

}  // namespace qxgui
