#pragma once
// The plan view's fit: the transform that maps a plan window of the local
// frame into an output rectangle, the drawing scale 1:S in output units per
// metre, the zoom check and the scroll bar steps.
#include <cstdint>

#include "planview/plan_view_state.h"

namespace qxgui {

// The inputs and results of the latest fit, for the picture cache and the
// name drawing.
struct ViewFitRecord {
  float outX1 = 0, outY1 = 0, outX2 = 0, outY2 = 0;
  float planX1 = 0, planY1 = 0, planX2 = 0, planY2 = 0;
  float factor = 0;
  double outCentreX = 0, outCentreY = 0;
  double planCentreX = 0, planCentreY = 0;
  double fitScale = 0;
};

// Fits the plan window (x1 < x2, y1 < y2) into the output rectangle given by
// its bottom-left (ox1, oy1) and top-right (ox2, oy2) corners of an output
// whose y grows downward: the smaller ratio times factor. Sets the transform
// and its last fit; scale receives the fit scale, capped at 1e30 in size.
void FitViewTransform(PlanViewTransform& t, ViewFitRecord& last, float px1, float py1, float px2, float py2,
                      float ox1, float oy1, float ox2, float oy2, float factor, float& scale);

// The plan view's one transform and its last fit.
PlanViewTransform& ViewTransform();
ViewFitRecord& LastFit();
// FitViewTransform on them.
void FitView(float px1, float py1, float px2, float py2, float ox1, float oy1, float ox2, float oy2, float factor,
             float& scale);

// Output units per metre at 1:S ("twips" or "mm"; the twips form also turns
// units per metre back into S). S near 0 gives 1e30; another unit is
// reported and gives 1e30.
double scale_perscale(double S, const char* unit);

// 0 when the view may show the zoom limits (lx, ly) of the drawing extent;
// -1 when a limit is below one scroll step of the extent or the extent would
// fill at most a quarter of the view both ways (reported when warn is not 0).
int16_t CheckZoom(const PlanViewState& s, double lx, double ly, int16_t warn);

// The scroll bars' large (half the view) and small (an eighth) steps, in
// units of 1/65535 of the drawing extent, 1..32767.
struct ScrollSteps {
  int32_t hLarge = 1, hSmall = 1, vLarge = 1, vSmall = 1;
};
ScrollSteps SetScrollSteps(const PlanViewState& s);

}  // namespace qxgui
