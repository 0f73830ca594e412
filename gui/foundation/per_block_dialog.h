#pragma once
// The dialogs that edit the data of one block (the slab, the haunch heights,
// the box-girder folds, the leveling concrete, the output ranges…). Each
// has one instance at a time, named by its form name, and edits the block
// whose 5-character name its opener gave it (BrigName). The openers (the
// block selection, the tree's block items) show it through
// ShowPerBlockDialog, which holds the rule for an instance that is already
// open:
//  - for the same block it is brought to the front as it is;
//  - for another block with no unsaved edits it is closed and opened anew
//    for the new block;
//  - for another block with unsaved edits the user is asked
//    "入力中のデータは保存されていません。破棄して別のブロックを開きますか？"
//    (Yes/No, No the default, under the dialog's caption): Yes closes it and
//    opens it anew for the new block; No keeps it, with its block and edits.
// So one block's fields never reach another block.
#include <QString>

#include <functional>

class QWidget;

namespace qxgui {

// What the rule asks of a per-block dialog; its form also derives from QWidget.
class PerBlockDialog {
 public:
  virtual ~PerBlockDialog() = default;
  // The block the dialog edits (5 characters).
  virtual QString BrigName() const = 0;
  // True once the user has changed something that is not stored yet.
  virtual bool HasUnsavedEdits() const = 0;
  // The user has agreed to lose the unsaved edits: the close that follows
  // asks no question of its own.
  virtual void DiscardEdits() {}
};

// Makes a new instance for a block (loaded and ready to show, not shown yet).
using PerBlockFactory = std::function<QWidget*(QWidget* owner, const QString& brigName)>;

// Shows the instance of the form formName (its object name) for the block by
// the rule above, a new one made by create when none is open: the window
// shown, or null when create made none.
QWidget* ShowPerBlockDialog(const QString& formName, QWidget* owner, const QString& brigName,
                            const PerBlockFactory& create);

// The open instance of a per-block dialog; null when none is open.
QWidget* OpenPerBlockDialog(const QString& formName);

// The opener of the form class Form (made by Form(owner, brigName)) under
// the rule above, as the main window's block dialogs take it.
template <class Form>
auto PerBlockOpener(const QString& formName) {
  return [formName](QWidget* owner, const QString& brigName) {
    ShowPerBlockDialog(formName, owner, brigName,
                       [](QWidget* parent, const QString& block) { return new Form(parent, block); });
  };
}

// What a dialog of a block does as it closes: no control of it takes the
// ten-key pad or a picked name any more, and the main window has the focus.
void BlockDialogClosed();

}  // namespace qxgui
