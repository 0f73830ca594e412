/*
 * Holds the single GuiState, built on first use, and picks the folder where list-saving dialogs
 * start.
 */
#include "foundation/gui_state.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/record_conversion.h"

namespace qxgui {

GuiState::GuiState() = default;
GuiState::~GuiState() = default;

GuiState& guiState() {
  static GuiState state;
  return state;
}

QString ListStartFolder() {
  const ProgramFolders& folders = guiState().folders;
  if (!folders.ListFileFolder.isEmpty()) return folders.ListFileFolder;
  const QFileInfo file(folders.DataFile);
  // The folder may have gone since the file was opened, hence the exists test.
  if (!folders.DataFile.isEmpty() && file.isAbsolute() && file.dir().exists()) return file.absolutePath();
  return folders.DataFileFolder;
}

}  // namespace qxgui
