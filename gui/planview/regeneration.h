#pragma once
// Regeneration of the plan plot file: the library writes the drawing of the
// current data set in the view's local frame and the line store reads it
// back. A new frame is placed when none is kept (a coarse first pass at
// 1:10000 measures the drawing and fixes the scale), then the file is
// written again at the point pitch of the view's scale.
#include <cstdint>

namespace qxgui {

// The regeneration of a refresh in its working mode: -1 a new frame with the
// display state reset, 0 the first drawing of a data set (the display items
// stored, the frame check), 1 and 5 a rewrite in the current frame, 3 the
// frame turned by the view's rotation. A library failure ends it silently
// (the library has said why); what was set up to then stays.
//
// A drawing too large for the view (wider than the view shows at its
// smallest scale, or reaching beyond the coordinates a data set holds) is
// not fitted: ShowDrawingTooLarge says so once, and the view stands on the
// frame's origin at the standard scale, as for a drawing without extent,
// with the window it shows as its extent, so that no value of the view
// that is kept with the data set lies beyond the coordinates' reach.
void MakeLipFile(int16_t mode);
// The one box of a drawing too large for the view.
void ShowDrawingTooLarge();
// The writer's point pitch for the scale 1:S: S x 0.0254 / 1440 metres, at
// least 3 mm.
void SetTwipLength(double S);
// The drawing's extent, starting from the stored one: mode 0 widened by the
// points of the shown lines, 1 by their stored name-label positions, 2 the
// points of the highlighted lines only (from +-1e100); any other mode the
// stored extent.
void GetDrawExtent(double& xmin, double& ymin, double& xmax, double& ymax, int16_t mode);
// The rewrite that keeps the frame and zoom kept in the data: the frame
// turned by the view's rotation, written at 1:10000, the extent measured, and
// the view's centre and size restored from the kept scales and scroll
// positions (counted in steps of 1/65535 of the extent). A failed write puts
// the frame angle and pitch back. A drawing too large for the view marks the
// view so (ViewTooLarge) and restores nothing.
void MakePartialLipFile();
// With the automatic redraw off, a change leaves the line store as the last
// drawing made it, while the data set's drawing entries are stored from it:
// a deleted item's entry would stay and a new item have none, where a
// redraw, an undo and a reading of the saved file renew them. The plot file
// is written again in the view's frame (the view, its extent and the status
// word left as they are) and the store takes its lines, each keeping the
// display state of its name, as a redraw does; the picture stays. Nothing
// when the view has not been drawn. True when the lines (names or order)
// are no longer those of the store; the name labels of the picture then
// follow their lines (a deleted item's label goes).
bool RenewLineStore();

}  // namespace qxgui
