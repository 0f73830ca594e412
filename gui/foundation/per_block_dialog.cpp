/*
 * Keeps one visible dialog per form name, tied to a block. Asking for the block already shown
 * brings its dialog forward; asking for another closes the old dialog, after a question if it has
 * unsaved edits, and has the factory make a new one.
 */
#include "foundation/per_block_dialog.h"

#include <QApplication>
#include <QWidget>

#include "foundation/gui_state.h"
#include "foundation/message_box.h"

namespace qxgui {

namespace {

// Pads or cuts to five characters, so "AB" equals "AB   " and names that differ only from the
// sixth character on count as the same block.
QString BlockName5(const QString& name) { return name.leftJustified(5, QLatin1Char(' '), true); }

void bringToFront(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

QWidget* OpenPerBlockDialog(const QString& formName) {
  // A closed instance is hidden until it is deleted: only a shown one counts.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == formName && widget->isVisible() && dynamic_cast<PerBlockDialog*>(widget))
      return widget;
  return nullptr;
}

QWidget* ShowPerBlockDialog(const QString& formName, QWidget* owner, const QString& brigName,
                            const PerBlockFactory& create) {
  if (QWidget* open = OpenPerBlockDialog(formName)) {
    const auto* dialog = dynamic_cast<PerBlockDialog*>(open);
    if (BlockName5(dialog->BrigName()) == BlockName5(brigName)) {
      bringToFront(open);
      return open;
    }
    if (dialog->HasUnsavedEdits()) {
      bringToFront(open);
      const MsgAnswer answer =
          ShowMessage(open->windowTitle(),
                      QStringLiteral("入力中のデータは保存されていません。破棄して別のブロックを開きますか？"),
                      MsgIcon::Question, MsgButtons::YesNo, 2);
      // The caller then gets the dialog of the old block, not of brigName.
      if (answer != MsgAnswer::Yes) return open;
      // Must come before close(), while the dialog still holds the refused edits.
      dynamic_cast<PerBlockDialog*>(open)->DiscardEdits();
    }
    // The instance goes with its block's fields; the new one loads the new block.
    open->close();
  }
  QWidget* made = create ? create(owner, brigName) : nullptr;
  if (made) bringToFront(made);
  return made;
}

void BlockDialogClosed() {
  guiState().lastInputControl = nullptr;
  if (QWidget* client = guiState().mdiClientArea) client->window()->activateWindow();
}

}  // namespace qxgui
