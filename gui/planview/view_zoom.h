#pragma once
// The image view's zoom, turn and pan: a zoom-in box, a zoom-out box and the
// rubber band (a drawn line becomes the local X axis) on the release of the
// mouse, the hand move, and the wheel's zoom step. Each only changes the view
// state (centre, size, rotation) and asks for a redraw: mode 3 after a box or
// band, which writes the plot file in the turned frame, mode 4 after a pan or
// a wheel step, which only redraws.
#include <cstdint>

namespace qxgui {

// The segment a box or band operation derives, in picture units (twips,
// origin at the picture's centre, y growing downward); kept between calls.
struct ViewBand {
  float X[2] = {0, 0};
  float Y[2] = {0, 0};
};
ViewBand& Band();

// The zoom and turn on release from the press point to (x, y). pictureWidth
// is the picture's width in its units: a band shorter, or a box with a side
// shorter, than a hundredth of it does nothing. True when the view was
// redrawn (the mode then returns to click select).
bool ZoomAndTurn(float pressX, float pressY, float x, float y, double pictureWidth);
// The drawing follows the mouse from the press point to (x, y); mode 4.
void PanView(float pressX, float pressY, float x, float y);
// One wheel step about the view's centre: delta > 0 zooms in by 1.25,
// otherwise out. A refused step does nothing, silently.
void WheelZoomStep(int delta);
// After a drawing of the view: once the view is left alone for a moment,
// the lines are drawn ahead for a wheel step in and one out (the direction
// of the last step first), so that the step, when it comes, only shows them.
void DrawWheelStepsAhead();
// Whether steps are still to be drawn ahead (tests and benchmarks wait).
bool StepsAheadPending();
// CRIP.SetRotationFromBand: saves the rotation; with arg 0 sets it from the
// band's direction (dy negated: measured clockwise in the local frame) times
// the frame's axis sign.
void SetRotationFromBand(int16_t arg);

}  // namespace qxgui
