/*
 * Keeps the one set of tool hooks, made at the first call.
 */
#include "planview/view_tool_hooks.h"

namespace qxgui {

ViewToolHooks& ViewTools() {
  static ViewToolHooks hooks;
  return hooks;
}

}  // namespace qxgui
