/*
 * Builds the shared tool state on first use; its destructor needs clsKoten complete here.
 */
#include "viewtools/view_tools_state.h"

#include "viewtools/cls_koten.h"

namespace qxgui {

ViewToolsState::ViewToolsState() = default;
ViewToolsState::~ViewToolsState() = default;

ViewToolsState& viewToolsState() {
  static ViewToolsState state;
  return state;
}

}  // namespace qxgui
