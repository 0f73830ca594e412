#include "foundation/gui_state.h"

namespace qxgui {

GuiState& guiState() {
  static GuiState state;
  return state;
}

}  // namespace qxgui
