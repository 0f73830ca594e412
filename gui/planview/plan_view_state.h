#pragma once
// PlanViewState: the plan view's process-wide view state (the local frame of
// the plot file, the output rectangle, the view window and the scales), the
// three conversions between plan, local and output coordinates, the frame
// check of a regeneration, and the output transform with the segment
// clipping that every drawn line goes through.
#include <QString>

#include <cstdint>

#include "foundation/clipping.h"

namespace qxgui {

// A coordinate at or beyond this in absolute value is no point.
inline constexpr double kUnsetCoordinate = 1e30;

struct PlanViewState {
  // The local frame of the plot file.
  int32_t AxisSign = 1;
  double FrameX0 = 0, FrameY0 = 0;
  double FrameAngle = 0;
  // The drawing surface in twips (origin at its centre, y growing downward).
  float OutLeft = 0, OutBottom = 0, OutRight = 0, OutTop = 0;
  // The view window in the local frame.
  float WinXMin = 0, WinYMin = 0, WinXMax = 0, WinYMax = 0;
  float ViewScale = 0;  // twips per local metre; 0 until fitted
  float BaseScale = 0;
  // -1 while the view shows a drawing without extent (nothing drawn, or all
  // of it on one point) at the standard scale: no fit, so that the next
  // drawing is fitted anew in a new frame.
  int16_t ViewFitsNothing = 0;
  // -1 while the drawing is too large for the view (ShowDrawingTooLarge): it
  // then stands as for a drawing without extent, on the frame's origin at
  // the standard scale, and its extent is the window it shows.
  int16_t ViewTooLarge = 0;
  // -1 after a regeneration whose plot file could not be written (a full
  // disk): the line store is still that of the drawing before, and may hold
  // lines that the data set no longer has, or lack new ones.
  int16_t LineStoreBehind = 0;
  int32_t LipFrameMode = 0;
  int16_t FrameFixed = 0;
  double SettingsVersion = 0;

  QString LipFilePath;
  double LipXMin = 0, LipYMin = 0, LipXMax = 0, LipYMax = 0;
  double TwipLength = 0;
  double ViewRotation = 0;
  double ViewCentreX = 0, ViewCentreY = 0;
  double HScrollPos = 0, VScrollPos = 0;
  QString PaperSize;
  int32_t DxfTarget = 0;
  int32_t DrawStopLines = 0, DrawStopCrosses = 0;
  int16_t StopsExact = 0;      // -1: the display stops are worked out at every update
  int16_t StopsExactFlag = 0;  // its copy made at every regeneration

  // The size of the view window in the local frame (the zoom limits) and
  // what the refresh falls back on when a zoom leaves it degenerate.
  double ViewWidth = 0, ViewHeight = 0;
  double SavedViewWidth = 0, SavedViewHeight = 0, SavedViewRotation = 0;
  double SavedFrameAngle = 0;
  double SavedLipExtent[4] = {0, 0, 0, 0};
  // The output rectangle in the local frame after the last refresh, and
  // whether the drawing reaches beyond it (-1) or lies wholly inside (0).
  double VisibleXMin = 0, VisibleYMin = 0, VisibleXMax = 0, VisibleYMax = 0;
  int16_t ViewShowsPart = 0;
  // -1 while a refresh only moves the view, so the picture cache may be reused.
  int16_t ViewOnlyRedraw = 0;
  // -1 once the view has been drawn for the current data set.
  int16_t ViewDrawn = 0;
  // -1 from an arrangement of the window to the end of the next redraw: the
  // scroll bars' changes do nothing meanwhile.
  int16_t ViewArranging = 0;
  int16_t SkyViewShown = 0;
  int16_t SkyViewStale = 0;
  // The size of marks, leaders and flags: 1 on the screen.
  float PlotSizeFactor = 1;
};

PlanViewState& PlanView();

// LipToPlan / PlanToLip: 0 converted; -1 for an unset input (outputs 1e30).
int32_t LipToPlan(const PlanViewState& s, double x, double y, double& X, double& Y);
int32_t PlanToLip(const PlanViewState& s, double X, double Y, double& x, double& y);
// Output units to the local frame. Before the first fit (ViewScale 0) the
// result is the unset point, never an infinity.
void ScreenToLip(const PlanViewState& s, float sx, float sy, double& x, double& y);
// 1 the frame in force stays; 0 the stored frame is adopted and fixed; -1 a
// new frame is to be derived.
int32_t CheckFrame(PlanViewState& s);

// The output transform of the last fit: the plan window's centre, the output
// rectangle's centre and its edges.
struct PlanViewTransform {
  double cx = 0, cy = 0;    // centre of the window in the local frame
  double ocx = 0, ocy = 0;  // centre of the output rectangle
  WindowEdges edges;

  // The output rectangle by its lower left (left, bottom) and upper right
  // (right, top) corners in an output whose y grows downward.
  void SetOutput(double left, double bottom, double right, double top);
};

// ClipSegment: maps the local segment with viewScale and clips it to the
// output rectangle; ClipOutputSegment clips a segment already in output
// units. code: 4 wholly inside, 0 nothing visible, else bit 1 the first end
// moved onto the boundary, bit 2 the second.
void ClipSegment(const PlanViewTransform& t, float viewScale, double x1, double y1, double x2, double y2,
                 double& X1, double& Y1, double& X2, double& Y2, int16_t& code);
void ClipOutputSegment(const PlanViewTransform& t, double x1, double y1, double x2, double y2, double& X1,
                       double& Y1, double& X2, double& Y2, int16_t& code);

}  // namespace qxgui
