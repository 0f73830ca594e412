/*
 * Converts points between the plan, the local frame and output units, decides whether the stored
 * frame holds, and clips segments to the output rectangle. The conversions work from the state
 * passed in, the clipping from the transform's centres and edges, so both must describe the same
 * fit for their results to agree.
 */
#include "planview/plan_view_state.h"

#include <cmath>

namespace qxgui {
namespace {

// Scales and version stamps below this count as 0.
constexpr double kNoValue = 0.000001;

bool unset(double u, double v) { return std::fabs(u) >= kUnsetCoordinate || std::fabs(v) >= kUnsetCoordinate; }

}  // namespace

PlanViewState& PlanView() {
  static PlanViewState state;
  return state;
}

int32_t LipToPlan(const PlanViewState& s, double x, double y, double& X, double& Y) {
  if (unset(x, y)) {
    X = Y = kUnsetCoordinate;
    return -1;
  }
  const double c = std::cos(s.FrameAngle), sn = std::sin(s.FrameAngle);
  const double k = s.AxisSign;
  // y takes the axis sign before the rotation: with angle 0, sign -1 and origin (10, 20), the
  // point (3, 4) becomes (13, 16).
  X = c * x - k * y * sn + s.FrameX0;
  Y = c * (k * y) + sn * x + s.FrameY0;
  return 0;
}

int32_t PlanToLip(const PlanViewState& s, double X, double Y, double& x, double& y) {
  if (unset(X, Y)) {
    x = y = kUnsetCoordinate;
    return -1;
  }
  const double c = std::cos(s.FrameAngle), sn = std::sin(s.FrameAngle);
  const double dx = X - s.FrameX0, dy = Y - s.FrameY0;
  x = dx * c + dy * sn;
  // The sign comes last here, which undoes LipToPlan only while AxisSign is 1 or -1.
  y = (-dx * sn + dy * c) * s.AxisSign;
  return 0;
}

void ScreenToLip(const PlanViewState& s, float sx, float sy, double& x, double& y) {
  // Before the first fit there is no position: the unset point keeps an
  // infinity out of labels, the view centre and the window.
  if (s.ViewScale == 0.0f) {
    x = y = kUnsetCoordinate;
    return;
  }
  // The window's centre lies on the output's centre: at scale 50, a point 1000 twips to the right
  // is 20 local units further in x.
  x = (double{s.WinXMax} + s.WinXMin) / 2 + (sx - (double{s.OutRight} + s.OutLeft) / 2) / s.ViewScale;
  y = (double{s.WinYMax} + s.WinYMin) / 2 - (sy - (double{s.OutBottom} + s.OutTop) / 2) / s.ViewScale;
}

int32_t CheckFrame(PlanViewState& s) {
  if (s.FrameFixed == 1) return 1;
  if (s.ViewFitsNothing != 0) return -1;
  if (std::fabs(s.SettingsVersion) >= kNoValue) return -1;
  // Adopting the stored frame needs a fitted scale, a frame mode and a base scale; once fixed,
  // later calls return 1 at the top.
  if (std::fabs(s.ViewScale) >= kNoValue && s.LipFrameMode != 0 && std::fabs(s.BaseScale) >= kNoValue) {
    s.FrameFixed = 1;
    return 0;
  }
  s.FrameFixed = 0;
  return -1;
}

void PlanViewTransform::SetOutput(double left, double bottom, double right, double top) {
  ocx = (left + right) / 2;
  ocy = (bottom + top) / 2;
  // Corners (left, bottom), (left, top), (right, top), (right, bottom).
  edges.Set(float(left), float(top), float(right - left), float(bottom - top));
}

void ClipOutputSegment(const PlanViewTransform& t, double x1, double y1, double x2, double y2, double& X1,
                       double& Y1, double& X2, double& Y2, int16_t& code) {
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
  code = t.edges.Clip(X1, Y1, X2, Y2);
}

void ClipSegment(const PlanViewTransform& t, float viewScale, double x1, double y1, double x2, double y2,
                 double& X1, double& Y1, double& X2, double& Y2, int16_t& code) {
  // The transform holds no scale, so viewScale must be that of the fit that set cx and cy.
  ClipOutputSegment(t, t.ocx + (x1 - t.cx) * viewScale, t.ocy - (y1 - t.cy) * viewScale,
                    t.ocx + (x2 - t.cx) * viewScale, t.ocy - (y2 - t.cy) * viewScale, X1, Y1, X2, Y2, code);
}

}  // namespace qxgui
