#include "foundation/gui_state.h"

#include "foundation/record_conversion.h"

namespace qxgui {

GuiState::GuiState() = default;
GuiState::~GuiState() = default;

GuiState& guiState() {
  static GuiState state;
  return state;
}

}  // namespace qxgui
