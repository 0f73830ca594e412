#pragma once
// Key codes as the forms' key handlers test them (the Windows virtual-key
// numbers), and the one mapping from Qt's keys to them. Shift states are
// the bits kShiftBit, kCtrlBit and kAltBit.
#include <Qt>

namespace qxgui {

namespace KeyCode {
constexpr int kNone = 0;  // a handler sets the code to 0 to swallow the key
constexpr int kBack = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
constexpr int kF1 = 112;
constexpr int kF5 = 116;
constexpr int kF12 = 123;
}  // namespace KeyCode

constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 2;
constexpr int kAltBit = 4;

// The code of a Qt key: digits and letters keep their ASCII upper-case
// numbers; a key without a code gives 0.
int keyCodeOf(int qtKey);
// The shift state of Qt's modifiers.
int shiftStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace qxgui
