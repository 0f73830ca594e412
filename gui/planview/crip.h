#pragma once
// CRIP: the plan view's drawing procedures.
#include <cstdint>

namespace qxgui {

// Redraws the plan view in the given mode (0 full regeneration, 1 redraw,
// 7 a new window, -1 initialise); arg 0 refreshes the tree as well. Every
// redraw ends with the main window's undo snapshot while recording is on.
void draw_imageview(int16_t mode, int16_t arg);

}  // namespace qxgui
