#pragma once
// CRIP: the image view's refresh. Every change of the plan drawing reaches
// the image view through draw_imageview(mode, action); each mode runs its
// fixed subset of the steps: regenerate and read the plot file, the view
// window from its centre, the scroll bars, the scale and caption, the
// drawing, the menus, the data tree, the undo snapshot, the visible window
// and the sky view.
//
// Modes: -1 start afresh (new frame, display state reset), 0 first drawing of
// the data set, 1 the data changed, 2 resized or scrolled, 3 turned or zoomed
// by a band or box, 4 zoomed or moved, 5 the line store only, 6 display
// attributes changed, 7 the whole drawing, 8 as 1 without the tree, 9 a
// highlight starts (action 1) or ends (action 2).
#include <QString>

#include <cstdint>
#include <vector>

namespace qxgui {

class MDIForm1;
struct ViewFitRecord;

void draw_imageview(int16_t mode, int32_t action);
// After a change stored by a dialog: the view follows while the automatic
// redraw is on, the tree whether or not, and the change is one undo step,
// taken once.
void RedrawAfterChange();
// The same with the redraw in the mode given (0 draws the view anew).
void FollowStoredChange(int16_t redrawMode);

// The steps of the refresh that belong to the image view alone.
// The view window around the view centre, at the view's size (a degenerate
// size falls back on the one before the last zoom).
void SetWindowFromCentre();
// The drawing's extent, as the last regeneration measured it, is a point or
// nothing at all: the data set has nothing to draw.
bool ViewDrawsNothing();
// The image view holds a drawing of calculated data: a data set drawn with
// a line or cross in it. A drawing of a data set without one holds none, as
// the view of the data set the program starts with: the lists, prints,
// exports, sections, the sky view, the zoom and the DXF drawing answer
// either alike.
bool PlanHoldsData();
// The fit and view scale a refresh would draw the view at, were the view
// window of this size around the view centre (the screen fit at 0.9); the
// view stays as it is. False for a size or scale that counts as none.
bool ViewFitForSize(double width, double height, ViewFitRecord& fit, float& scale);
// The scroll bars' values from the view centre, set without a nested redraw.
void SetScrollFromCentre();
// The screen fit at 0.9: the view scale (and for modes -1, 0 and 7 the base
// scale while the frame is not fixed), the caption "ｲﾒｰｼﾞﾋﾞｭｰ S=1:N" and the
// point pitch.
void ShowScaleStatus(int16_t mode);
// The two passes of the plotting and the axis symbol.
void PlotImageView(int16_t mode, int32_t action);
// The scroll bars' large and small steps from the visible share of the extent.
void ApplyScrollSteps();
// The menus that need a drawn view enabled; the view counts as drawn.
void EnableViewMenus();

// ---- the plan view's share of the main window's steps ----

// The reset for a new or opened data set: the line store sized for the
// limits and its display state reset, the display items and view state back
// to those of a new data set, the view counting as not drawn.
void ResetImageView(MDIForm1* window);
// The picture cleared and the caption "ｲﾒｰｼﾞﾋﾞｭｰ S=1:1".
void ClearImageView();
// After a restart of the library: the window arranged in the client area.
void RestartImageView();
// The name labels hidden (before a snapshot is read back).
void HideImageViewLabels();
// LINEINFO.ClearNameLabels on the image view: labels 1 .. lines (the line
// store's count when not given).
void ClearImageViewLabels(int32_t lines = -1);
// The name labels 1 .. oldCount following their lines into a renewed line
// store without a redraw: label i takes what label from[i - 1] showed (its
// caption, colour, place and visibility); one whose line has no old number
// (0) is cleared.
void CarryImageViewLabels(const std::vector<int32_t>& from, int32_t oldCount);
// The line store following a renamed line (kind 1) or cross (kind 2)
// without a redraw: the items of that kind bearing the old name take the new
// one, the display stops of the other items naming it follow (names trimmed).
void RenameViewItems(int32_t kind, const QString& oldName, const QString& newName);
// The main window's hooks of the plan view: its settings in the data set and
// the per-line drawing information of the snapshots.
void RegisterPlanView(MDIForm1& window);

}  // namespace qxgui
