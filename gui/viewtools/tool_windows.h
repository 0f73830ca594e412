#pragma once
// How the plan view tools show and place their windows: the click windows
// as children of the main window's client area (top-level when there is no
// main window), placed beside the clicked point of the plan view; unloading
// a window whichever way it is shown.
#include <QPoint>
#include <QSize>

class QWidget;

namespace qxgui {

class frmMainW;

// Shows the form as a child window of the main window's client area with a
// fixed frame (no maximise button), or as a window of its own without a
// main window.
void ShowInClientArea(QWidget* form);
// Closes the form (its child window with it).
void UnloadForm(QWidget* form);
// The frame of the form as it is shown: its child window, or itself.
QWidget* FrameOf(QWidget* form);

// Where a window of the given outer size goes for a click at (x, y) of the
// plan view's picture (its twips): its top left corner gap pixels right of
// and below the point, or, when it would come within gap of the picture's
// right (bottom) edge, its right (bottom) edge gap pixels left of (above)
// the point; never left of or above the picture. In the coordinates of
// container (the client area), or of the screen when container is null.
QPoint PlaceNearClick(const frmMainW& view, float x, float y, QSize size, int gap, const QWidget* container);

}  // namespace qxgui
