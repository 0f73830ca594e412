#include "planview/view_zoom.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/messages.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/frm_main_w.h"
#include "planview/line_plot.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/regeneration.h"
#include "mainwindow/view_commands.h"
#include "planview/view_mouse.h"

namespace qxgui {
namespace {

// The share of the new view window that the box or band fills.
constexpr double kBandShare = 0.9;
constexpr double kWheelFactor = 1.25;
// Twips per centimetre and centimetres per metre: the scale denominator from
// the view scale (twips per metre).
constexpr double kTwipsPerCentimetre = 567, kCentimetresPerMetre = 100;
constexpr double kPi = 3.141592654, kTwoPi = 6.283185308;
constexpr double kZoomDegenerate = 1e-6;
// The smallest band or box side is this share of the picture's width.
constexpr double kSmallestShare = 100;

// The lines are drawn ahead once the view has been left alone this long:
// not between the notches of a quick turn of the wheel.
constexpr int kAheadDelayMs = 40;

// The drawing ahead of the next wheel steps: its timer, the wheel's last
// direction (1 in, -1 out; that step is drawn ahead first) and the steps
// still to draw.
struct WheelAhead {
  QPointer<QTimer> timer;
  int direction = 1;
  int pending = 0;
};
WheelAhead& Ahead() {
  static WheelAhead ahead;
  return ahead;
}

// The fit and scale a wheel step would draw at, the view left as it is;
// false when the step would be refused.
bool WheelStepFit(int delta, ViewFitRecord& fit, float& scale) {
  const PlanViewState& s = PlanView();
  const double f = delta > 0 ? 1 / kWheelFactor : kWheelFactor;
  const double width = s.ViewWidth * f, height = s.ViewHeight * f;
  if (CheckZoom(s, width, height, 0) != 0) return false;
  return ViewFitForSize(width, height, fit, scale);
}

// One step drawn ahead, one drawing a time, so that the user's next move
// waits for one at most.
void DrawNextStepAhead() {
  WheelAhead& a = Ahead();
  frmMainW* form = frmMainW::instance();
  if (!form || a.pending <= 0) return;
  // Not from a dialog's loop (a message of a drawing under way).
  if (QApplication::activeModalWidget()) return;
  const int delta = a.pending == 2 ? a.direction : -a.direction;
  --a.pending;
  ViewFitRecord fit;
  float scale = 0;
  if (PlanView().ViewDrawn != 0 && WheelStepFit(delta, fit, scale)) DrawLinesAhead(*form, fit, scale);
  if (a.pending > 0 && a.timer) a.timer->start(0);
}

}  // namespace

void DrawWheelStepsAhead() {
  frmMainW* form = frmMainW::instance();
  if (!form) return;
  WheelAhead& a = Ahead();
  if (!a.timer) {
    a.timer = new QTimer(form);
    a.timer->setSingleShot(true);
    QObject::connect(a.timer, &QTimer::timeout, a.timer, &DrawNextStepAhead);
  }
  a.pending = 2;
  a.timer->start(kAheadDelayMs);
}

bool StepsAheadPending() {
  const WheelAhead& a = Ahead();
  return a.pending > 0 && a.timer && a.timer->isActive();
}

ViewBand& Band() {
  static ViewBand band;
  return band;
}

void SetRotationFromBand(int16_t arg) {
  PlanViewState& s = PlanView();
  s.SavedViewRotation = s.ViewRotation;
  if (arg != 0) return;
  const ViewBand& b = Band();
  double x1, y1, x2, y2;
  ScreenToLip(s, b.X[0], b.Y[0], x1, y1);
  ScreenToLip(s, b.X[1], b.Y[1], x2, y2);
  const double dx = x2 - x1, dy = -(y2 - y1);
  double alpha = 0;
  if (dx == 0 && dy == 0) alpha = 0;
  else if (dy == 0) alpha = dx > 0 ? 0 : kPi;
  else if (dx == 0) alpha = dy > 0 ? kPi / 2 : 3 * kPi / 2;
  else if (dx > 0 && dy > 0) alpha = std::atan(dy / dx);
  else if (dx < 0) alpha = std::atan(dy / dx) + kPi;
  else alpha = std::atan(dy / dx) + kTwoPi;
  s.ViewRotation = s.AxisSign * alpha;
}

bool ZoomAndTurn(float pressX, float pressY, float x, float y, double pictureWidth) {
  PlanViewState& s = PlanView();
  ImageViewMouseMode& mode = MouseMode();
  BusyCursor busy;
  s.SkyViewStale = -1;
  const double least = pictureWidth / kSmallestShare;
  if (mode.RubberBandOn) {
    if (std::hypot(double(pressX) - x, double(pressY) - y) < least) return false;
  } else if (std::fabs(double(pressX) - x) < least || std::fabs(double(pressY) - y) < least) {
    return false;
  }
  ViewBand& b = Band();
  if (mode.ZoomInBoxOn) {
    b.X[0] = std::min(pressX, x);
    b.X[1] = std::max(pressX, x);
    b.Y[0] = b.Y[1] = (pressY + y) / 2;
  } else if (mode.ZoomOutBoxOn) {
    // The map that takes the box onto the whole output rectangle; the
    // segment is the image of the output's mid-line, so the present view
    // ends up inside the box.
    const double xl = std::min(pressX, x), xr = std::max(pressX, x);
    const double yt = std::min(pressY, y), yb = std::max(pressY, y);
    const double L = s.OutLeft, B = s.OutBottom, R = s.OutRight, T = s.OutTop;
    const double m1 = (R - L) / (xr - xl), k1 = (xr * L - R * xl) / (xr - xl);
    const double m2 = (T - B) / (yt - yb), k2 = (yt * B - T * yb) / (yt - yb);
    b.X[0] = float(L * m1 + k1);
    b.X[1] = float(R * m1 + k1);
    b.Y[0] = b.Y[1] = float((T + B) * m2 / 2 + k2);
  } else {
    b.X[0] = pressX;
    b.Y[0] = pressY;
    b.X[1] = x;
    b.Y[1] = y;
  }
  SetRotationFromBand(0);
  double mx, my;
  ScreenToLip(s, (b.X[0] + b.X[1]) / 2, (b.Y[0] + b.Y[1]) / 2, mx, my);
  GetDrawExtent(s.LipXMin, s.LipYMin, s.LipXMax, s.LipYMax, 1);
  if (mx > s.LipXMax) mx = s.LipXMax;
  if (mx < s.LipXMin) mx = s.LipXMin;
  if (my > s.LipYMax) my = s.LipYMax;
  if (my < s.LipYMin) my = s.LipYMin;
  const double oldCentreX = s.ViewCentreX, oldCentreY = s.ViewCentreY;
  LipToPlan(s, mx, my, s.ViewCentreX, s.ViewCentreY);
  double x1, y1, x2, y2;
  ScreenToLip(s, b.X[0], b.Y[0], x1, y1);
  ScreenToLip(s, b.X[1], b.Y[1], x2, y2);
  const double aspect = std::fabs((double{s.OutBottom} - s.OutTop) / (double{s.OutLeft} - s.OutRight));
  s.SavedViewWidth = s.ViewWidth;
  s.SavedViewHeight = s.ViewHeight;
  // The height is divided by the share a second time: it governs the fit.
  s.ViewWidth = std::hypot(x1 - x2, y1 - y2) / kBandShare;
  s.ViewHeight = s.ViewWidth * aspect / kBandShare;
  if (CheckZoom(s, s.ViewWidth, s.ViewHeight, -1) != 0) {
    s.ViewWidth = s.SavedViewWidth;
    s.ViewHeight = s.SavedViewHeight;
    s.ViewCentreX = oldCentreX;
    s.ViewCentreY = oldCentreY;
    return false;
  }
  if (std::fabs(double{s.WinXMax} - s.WinXMin) < kZoomDegenerate) {
    QString title = QStringLiteral("frmimgvw");
    ZoomLimitMsg(QStringLiteral("ｺﾞﾑひも操作"), title);
    return false;
  }
  // The present scale denominator times the window's share that the segment spans.
  SetTwipLength(kCentimetresPerMetre * kTwipsPerCentimetre / s.ViewScale *
                std::fabs((x1 - x2) / (double{s.WinXMax} - s.WinXMin)));
  draw_imageview(3, 0);
  mode.RubberBandOn = mode.LabelDragOn = mode.RulerOn = 0;
  mode.ClickSelectOn = -1;
  ApplyMouseMode();
  SetClickSelect();
  return true;
}

void PanView(float pressX, float pressY, float x, float y) {
  PlanViewState& s = PlanView();
  BusyCursor busy;
  ViewBand& b = Band();
  b.X[0] = pressX;
  b.Y[0] = pressY;
  b.X[1] = x;
  b.Y[1] = y;
  double x1, y1, x2, y2, cx, cy;
  ScreenToLip(s, pressX, pressY, x1, y1);
  ScreenToLip(s, x, y, x2, y2);
  PlanToLip(s, s.ViewCentreX, s.ViewCentreY, cx, cy);
  cx = cx - x2 + x1;
  cy = cy - y2 + y1;
  LipToPlan(s, cx, cy, s.ViewCentreX, s.ViewCentreY);
  draw_imageview(4, 0);
}

void WheelZoomStep(int delta) {
  PlanViewState& s = PlanView();
  const double f = delta > 0 ? 1 / kWheelFactor : kWheelFactor;
  Ahead().direction = delta > 0 ? 1 : -1;
  s.SavedViewWidth = s.ViewWidth;
  s.SavedViewHeight = s.ViewHeight;
  s.ViewWidth *= f;
  s.ViewHeight *= f;
  if (CheckZoom(s, s.ViewWidth, s.ViewHeight, 0) != 0) {
    s.ViewWidth = s.SavedViewWidth;
    s.ViewHeight = s.SavedViewHeight;
    return;
  }
  SetTwipLength(scale_perscale(s.ViewScale / f, "twips"));
  draw_imageview(4, 0);
}

}  // namespace qxgui
