#pragma once
// The state the plan view tools share: the main window's crossing-point
// query, the one instance of each tool window, and the links the data tree
// fills for the dialogs it opens (the rename dialog and the drawing
// information of one item); a link left empty is passed over.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace qxgui {

class clsKoten;

struct TreeLinks {
  // -1 while the tree's rename command shows the rename dialog.
  int16_t RenameFromTree = 0;
  // The text of the tree's current leaf (CurrentTreeNode): its names from
  // byte 1 (by kind: 5-byte names joined by ","; by name: one name and its
  // kind's label).
  std::function<QString()> CurrentLeafText;
  // The check box of the leaves of one name renewed after its drawing
  // information changed.
  std::function<void(const QString& name)> RefreshNodeCheck;
};

struct ViewToolsState {
  std::unique_ptr<clsKoten> koten;
  TreeLinks tree;
  // The single instances of the tool windows.
  QPointer<QWidget> distance, zoom, skyView, displayItems, drawMode, tenKey;
  QPointer<QWidget> lineClick, pointClick, lineInformation, lineOption, lineRename;

  ViewToolsState();
  ~ViewToolsState();
};

ViewToolsState& viewToolsState();

}  // namespace qxgui
