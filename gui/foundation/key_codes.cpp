/*
 * Turns Qt's key and modifier values into the forms' own numbers with range tests and a switch;
 * nothing is stored, and a key that matches nothing ends as kNone.
 */
#include "foundation/key_codes.h"

namespace qxgui {

int keyCodeOf(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
  // Both ranges run without gaps, so the distance from F1 carries over: F5 is 4 past F1 and gives
  // 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return KeyCode::kF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return KeyCode::kBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab; both give 9, and the shift state tells them apart.
    case Qt::Key_Backtab: return KeyCode::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyCode::kReturn;
    case Qt::Key_Shift: return KeyCode::kShift;
    case Qt::Key_Control: return KeyCode::kControl;
    case Qt::Key_Escape: return KeyCode::kEscape;
    case Qt::Key_Space: return KeyCode::kSpace;
    case Qt::Key_PageUp: return KeyCode::kPageUp;
    case Qt::Key_PageDown: return KeyCode::kPageDown;
    case Qt::Key_End: return KeyCode::kEnd;
    case Qt::Key_Home: return KeyCode::kHome;
    case Qt::Key_Left: return KeyCode::kLeft;
    case Qt::Key_Up: return KeyCode::kUp;
    case Qt::Key_Right: return KeyCode::kRight;
    case Qt::Key_Down: return KeyCode::kDown;
    case Qt::Key_Insert: return KeyCode::kInsert;
    case Qt::Key_Delete: return KeyCode::kDelete;
    default: return KeyCode::kNone;
  }
}

int shiftStateOf(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers & Qt::ShiftModifier) state |= kShiftBit;
  if (modifiers & Qt::ControlModifier) state |= kCtrlBit;
  if (modifiers & Qt::AltModifier) state |= kAltBit;
  return state;
}

}  // namespace qxgui
