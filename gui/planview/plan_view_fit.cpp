/*
 * Fits a plan window into an output rectangle and derives the drawing scale, the zoom verdict and
 * the scroll steps. One fit fills the transform, the last-fit record and the caller's scale
 * together; FitView runs it on the shared pair. The zoom check and the steps read the view state
 * instead, which must already hold the extent and, for the steps, the window, output rectangle and
 * scale.
 */
#include "planview/plan_view_fit.h"

#include <QString>

#include <cmath>
#include <cstring>

#include "foundation/message_box.h"

namespace qxgui {
namespace {

constexpr double kZeroExtent = 1e-30;
constexpr double kLargestScale = 1e30;
// Scales and extents below this count as 0.
constexpr double kFitNoValue = 1e-6;
// Twips per metre: 1440 a inch, 0.0254 m a inch.
constexpr double kTwipsPerMetre = 56692.913;
constexpr double kScrollSteps = 65535;
constexpr int32_t kLargestStep = 32767;

// The limits are applied before the cast, as a double beyond int32_t has no defined conversion. A
// share of 0.125 gives floor(8191.875) = 8191.
int32_t stepOf(double share) {
  const double v = std::floor(share * kScrollSteps);
  if (v < 1) return 1;
  if (v > kLargestStep) return kLargestStep;
  return int32_t(v);
}

}  // namespace

void FitViewTransform(PlanViewTransform& t, ViewFitRecord& last, float px1, float py1, float px2, float py2,
                      float ox1, float oy1, float ox2, float oy2, float factor, float& scale) {
  double dxp = double{px2} - px1, dyp = double{py2} - py1;
  // A zero side gives a huge ratio instead of a division by zero, so the other side decides the
  // fit.
  if (dxp == 0) dxp = kZeroExtent;
  if (dyp == 0) dyp = kZeroExtent;
  const double rx = (double{ox2} - ox1) / dxp;
  const double ry = -(double{oy2} - oy1) / dyp;
  const double fit = factor * (rx < ry ? rx : ry);
  t.SetOutput(ox1, oy1, ox2, oy2);
  t.cx = (double{px1} + px2) / 2;
  t.cy = (double{py1} + py2) / 2;
  scale = float(std::fabs(fit) > kLargestScale ? kLargestScale : fit);
  // The record keeps the uncapped fit, while scale is cut to stay within a float.
  last = ViewFitRecord{ox1, oy1, ox2, oy2, px1, py1, px2, py2, factor, t.ocx, t.ocy, t.cx, t.cy, fit};
}

PlanViewTransform& ViewTransform() {
  static PlanViewTransform transform;
  return transform;
}

ViewFitRecord& LastFit() {
  static ViewFitRecord fit;
  return fit;
}

void FitView(float px1, float py1, float px2, float py2, float ox1, float oy1, float ox2, float oy2, float factor,
             float& scale) {
  FitViewTransform(ViewTransform(), LastFit(), px1, py1, px2, py2, ox1, oy1, ox2, oy2, factor, scale);
}

double scale_perscale(double S, const char* unit) {
  const bool twips = std::strcmp(unit, "twips") == 0;
  if (!twips && std::strcmp(unit, "mm") != 0) {
    ShowMessage(QString(), QStringLiteral("scale_perscale オプションエラー"), MsgIcon::None);
    return kLargestScale;
  }
  if (std::fabs(S) < kFitNoValue) return kLargestScale;
  // At 1:500 this gives about 113.39 twips or 2 mm per metre.
  return (twips ? kTwipsPerMetre : 1000.0) / S;
}

int16_t CheckZoom(const PlanViewState& s, double lx, double ly, int16_t warn) {
  const double w = std::fabs(s.LipXMax - s.LipXMin), h = std::fabs(s.LipYMax - s.LipYMin);
  const bool belowOneStep = w / kScrollSteps > lx || h / kScrollSteps > ly;
  // An extent of 100 by 80 is refused at limits of 400 by 320; one direction alone does not
  // suffice.
  const bool quarterOrLess = w <= lx / 4 && h <= ly / 4;
  if (!belowOneStep && !quarterOrLess) return 0;
  if (warn != 0) {
    Beep();
    ShowMessage(QStringLiteral("ｽﾞｰﾑﾁｪｯｸ"), QStringLiteral("ｽﾞｰﾑできません。"), MsgIcon::Exclamation);
  }
  return -1;
}

ScrollSteps SetScrollSteps(const PlanViewState& s) {
  double x1, y1, x2, y2;
  ScreenToLip(s, s.OutLeft, s.OutBottom, x1, y1);
  ScreenToLip(s, s.OutRight, s.OutTop, x2, y2);
  ScrollSteps steps;
  double e = s.LipXMax - s.LipXMin, v = x2 - x1;
  // Without an extent the share becomes 1, giving steps of 32767 and 8191.
  if (std::fabs(e) < kFitNoValue) e = v = 1;
  steps.hLarge = stepOf(std::fabs(v / e) / 2);
  steps.hSmall = stepOf(std::fabs(v / e) / 8);
  e = s.LipYMax - s.LipYMin;
  v = y2 - y1;
  if (std::fabs(e) < kFitNoValue) e = v = 1;
  steps.vLarge = stepOf(std::fabs(v / e) / 2);
  steps.vSmall = stepOf(std::fabs(v / e) / 8);
  return steps;
}

}  // namespace qxgui
