/*
 * Maps between plan coordinates and a window rectangle, and cuts segments to that rectangle. The
 * view is held as a plan centre (x0_, y0_), a scale (PerScale) and a rotation, and the plan centre
 * lands on the middle of the window rectangle. The fitting calls first turn window points into
 * plan points under the current view, then set a new centre and scale and refresh the scroll bars.
 * Scroll goes the other way, from the bar positions back to the centre, using the ranges left by
 * the last UpdateScrollBars.
 */
#include "foundation/clipping.h"

#include <algorithm>
#include <cmath>

namespace qxgui {
namespace {

constexpr double kPi = 3.14159265358979;
// A zero extent of a fit stands in as this, so that the scale is capped
// instead of dividing by zero.
constexpr double kZeroExtent = 1e-30;
constexpr double kLargestScale = 1e30;
// Below this length a segment has no direction to turn the view along.
constexpr double kShortestSegment = 1e-13;
// Twips per metre: 1440 a inch, 0.0254 m a inch.
constexpr double kMetresPerInch = 0.0254;
constexpr double kTwipsPerInch = 1440;

// Infinity and NaN both fail the comparison and come out as the cap too. 1e30 still fits a float,
// which the later narrowing to PerScale relies on.
double cappedScale(double f) { return std::fabs(f) <= kLargestScale ? f : kLargestScale; }

}  // namespace

void WindowEdges::Set(float left, float top, float width, float height) {
  const float right = left + width;
  const float bottom = top + height;
  const double xs[4] = {left, left, right, right};
  const double ys[4] = {bottom, top, top, bottom};
  for (int i = 0; i < 4; ++i) {
    X[i] = xs[i];
    Y[i] = ys[i];
  }
  // Each edge becomes a line A x + B y + D that is positive on the inner side, given a positive
  // width and height. For a window 0, 0, 100, 50 the left edge gives 50x and the right edge 5000 -
  // 50x. The corner order above decides the sign, so reversing it would turn inside into outside.
  for (int i = 0; i < 4; ++i) {
    const int n = (i + 1) % 4;
    A[i] = -(Y[n] - Y[i]);
    B[i] = X[n] - X[i];
    D[i] = Y[n] * X[i] - Y[i] * X[n];
  }
}

int16_t WindowEdges::Clip(float& x1, float& y1, float& x2, float& y2) const {
  double u1 = x1, v1 = y1, u2 = x2, v2 = y2;
  const int16_t code = Clip(u1, v1, u2, v2);
  if (code != 0 && code != 4) {
    x1 = static_cast<float>(u1);
    y1 = static_cast<float>(v1);
    x2 = static_cast<float>(u2);
    y2 = static_cast<float>(v2);
  }
  return code;
}

// The segment is p(t) = p1 + t (p2 - p1), 0 <= t <= 1; each edge's side value
// is linear in t, so each edge keeps t on one side of the parameter where the
// side value is 0. What is left of [0, 1] is the visible piece. Side values
// are taken in double and a side value of 0 counts as inside, so a segment
// along an edge, a diagonal through two corners and a very flat crossing are
// all drawn.
int16_t WindowEdges::Clip(double& x1, double& y1, double& x2, double& y2) const {
  double enter = 0.0, leave = 1.0;
  for (int i = 0; i < 4; ++i) {
    const double s1 = A[i] * x1 + B[i] * y1 + D[i];
    const double s2 = A[i] * x2 + B[i] * y2 + D[i];
    if (s1 < 0 && s2 < 0) return 0;  // wholly outside this edge
    if (s1 < 0)
      enter = std::max(enter, s1 / (s1 - s2));
    else if (s2 < 0)
      leave = std::min(leave, s1 / (s1 - s2));
  }
  if (enter > leave) return 0;  // passes a corner outside the window
  if (enter == 0.0 && leave == 1.0) return 4;
  // The differences are taken before either end moves, and the far end is worked out first because
  // it still needs the original start point.
  const double dx = x2 - x1, dy = y2 - y1;
  int16_t moved = 0;
  if (leave < 1.0) {
    x2 = x1 + leave * dx;
    y2 = y1 + leave * dy;
    moved |= 2;
  }
  if (enter > 0.0) {
    x1 += enter * dx;
    y1 += enter * dy;
    moved |= 1;
  }
  return moved;
}

// The inverse of ConvLiptoWin: shift to the window centre, undo the rotation, then divide by the
// scale. PerScale must not be zero, and the two undo each other only while ISH is 1 or -1.
void clsClipping::ConvWintolip(float win_x, float win_y, float& lip_x, float& lip_y) const {
  const double theta = angle();
  const double p = win_x - wx0_;
  const double q = ISH * (win_y - wy0_);
  lip_x = static_cast<float>(x0_ + (p * std::cos(theta) + q * std::sin(theta)) / PerScale);
  lip_y = static_cast<float>(y0_ + (-p * std::sin(theta) + q * std::cos(theta)) / PerScale);
}

void clsClipping::ConvLiptoWin(float lip_x, float lip_y, float& win_x, float& win_y) const {
  const double theta = angle();
  const double a = lip_x - x0_;
  const double b = lip_y - y0_;
  win_x = static_cast<float>(wx0_ + PerScale * (a * std::cos(theta) - b * std::sin(theta)));
  win_y = static_cast<float>(wy0_ + ISH * PerScale * (a * std::sin(theta) + b * std::cos(theta)));
}

void clsClipping::DiagonalBase(float x1, float y1, float x2, float y2) {
  float xx1, yy1, xx2, yy2;
  ConvWintolip(x1, y1, xx1, yy1);
  ConvWintolip(x2, y2, xx2, yy2);
  DiagonalLipBase(xx1, yy1, xx2, yy2);
}

void clsClipping::DiagonalLipBase(float xx1, float yy1, float xx2, float yy2) {
  double dx = double{xx2} - xx1;
  double dy = double{yy2} - yy1;
  if (dx == 0) dx = kZeroExtent;
  if (dy == 0) dy = kZeroExtent;
  const double sx = W_ / dx;
  const double sy = H_ / dy;
  // The smaller ratio wins so that the box fits both ways: a 10 by 10 box in a 1000 by 500 window
  // gives 100 and 50, hence 50 times dex. The differences keep their signs, so the corners are
  // expected in rising order.
  setCentreAndScale((double{xx1} + xx2) / 2, (double{yy1} + yy2) / 2, dex * (sx < sy ? sx : sy));
}

// The outputs are written even when isw is 0; they then hold the window positions uncut.
void clsClipping::Clipping(float xx1, float yy1, float xx2, float yy2, float& x1, float& y1, float& x2, float& y2,
                           int16_t& isw) const {
  ConvLiptoWin(xx1, yy1, x1, y1);
  ConvLiptoWin(xx2, yy2, x2, y2);
  isw = edges_.Clip(x1, y1, x2, y2);
}

void clsClipping::HorisontalBase(float x1, float y1, float x2, float y2) {
  float xx1, yy1, xx2, yy2;
  ConvWintolip(x1, y1, xx1, yy1);
  ConvWintolip(x2, y2, xx2, yy2);
  HorisontalLipBase(xx1, yy1, xx2, yy2);
}

void clsClipping::HorisontalLipBase(float xx1, float yy1, float xx2, float yy2) {
  const double dx = double{xx2} - xx1;
  const double dy = double{yy2} - yy1;
  const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  const double base = double{W_} * dex;
  double f;
  // A segment this short leaves ANGLE as it was; only the centre moves, and the huge scale is cut
  // down in setCentreAndScale.
  if (d < kShortestSegment) {
    f = base / kZeroExtent;
  } else {
    ANGLE = static_cast<float>(ISH * ATan2(dy, dx));
    // The segment's length then spans the share dex of the window width.
    f = base / d;
  }
  setCentreAndScale((double{xx1} + xx2) / 2, (double{yy1} + yy2) / 2, f);
}

// Measures the angle with y negated, in the range 0 to 2 pi: y = 1, x = 1 gives 7 pi / 4. The
// point (0, 0) gives 0.
double clsClipping::ATan2(double y, double x) {
  const double Y = -y;
  if (Y == 0) return x < 0 ? kPi : 0.0;
  if (x == 0) return Y > 0 ? kPi / 2 : 3 * kPi / 2;
  if (x < 0) return std::atan(Y / x) + kPi;
  return Y > 0 ? std::atan(Y / x) : std::atan(Y / x) + 2 * kPi;
}

void clsClipping::PointBase(float x1, float y1) {
  float xx1, yy1;
  ConvWintolip(x1, y1, xx1, yy1);
  PointLipBase(xx1, yy1);
}

void clsClipping::PointLipBase(float xx1, float yy1) {
  x0_ = xx1;
  y0_ = yy1;
  UpdateScrollBars();
}

void clsClipping::GetPointLipBase(float& xx1, float& yy1) const {
  xx1 = static_cast<float>(x0_);
  yy1 = static_cast<float>(y0_);
}

float clsClipping::ScaleFactor() const { return static_cast<float>(PerScale * kMetresPerInch / kTwipsPerInch); }

// The inverse of ScaleFactor: a factor of 0.01 gives a PerScale of about 566.93 twips per metre.
void clsClipping::setScaleFactor(float value) {
  PerScale = static_cast<float>(value / kMetresPerInch * kTwipsPerInch);
  UpdateScrollBars();
}

// This and the next three setters rebuild the edges and window centre at once, so a rectangle
// changed in several calls is consistent only after the last. The scale and the scroll bars are
// not touched.
void clsClipping::setScaleTop(float value) {
  T_ = value;
  BuildEdgeLines();
}

void clsClipping::setScaleLeft(float value) {
  L_ = value;
  BuildEdgeLines();
}

void clsClipping::setScaleHeight(float value) {
  H_ = value;
  BuildEdgeLines();
}

void clsClipping::setScaleWidth(float value) {
  W_ = value;
  BuildEdgeLines();
}

void clsClipping::Scroll() {
  // busy_ is set while UpdateScrollBars moves the bars. If their change signals arrive here, the
  // centre must not be recomputed from positions already rounded to whole steps.
  if (busy_ || !hscroll_ || !vscroll_) return;
  const int hSpan = hscroll_->maximum() - hscroll_->minimum();
  const int vSpan = vscroll_->maximum() - vscroll_->minimum();
  if (hSpan == 0 || vSpan == 0) return;
  // The bar's share of its span is taken as the same share of the plan area's extent: a bar 0 to
  // 100 at 25 over -200 to 200 gives -100.
  const double u = double{umax_ - umin_} * (hscroll_->value() - hscroll_->minimum()) / hSpan + umin_;
  const double v = double{vmax_ - vmin_} * (vscroll_->value() - vscroll_->minimum()) / vSpan + vmin_;
  const double theta = angle();
  x0_ = static_cast<float>((u * std::cos(theta) + ISH * v * std::sin(theta)) / PerScale);
  y0_ = static_cast<float>((-u * std::sin(theta) + ISH * v * std::cos(theta)) / PerScale);
}

void clsClipping::SetLipArea(float MinX, float MaxX, float MinY, float MaxY) {
  const float xs[4] = {MinX, MaxX, MaxX, MinX};
  const float ys[4] = {MinY, MinY, MaxY, MaxY};
  for (int i = 0; i < 4; ++i) {
    PX_[i] = xs[i];
    PY_[i] = ys[i];
  }
  UpdateScrollBars();
}

void clsClipping::setCentreAndScale(double x, double y, double scale) {
  x0_ = x;
  y0_ = y;
  PerScale = static_cast<float>(cappedScale(scale));
  UpdateScrollBars();
}

void clsClipping::BuildEdgeLines() {
  // The right edge is rounded to float here just as WindowEdges::Set does it, so the centre lies
  // midway between the edges used for clipping.
  wx0_ = (double{L_} + static_cast<float>(L_ + W_)) / 2;
  wy0_ = (double{T_} + static_cast<float>(T_ + H_)) / 2;
  edges_.Set(L_, T_, W_, H_);
}

void clsClipping::offsetOf(double x, double y, double& u, double& v) const {
  const double theta = angle();
  u = PerScale * (x * std::cos(theta) - y * std::sin(theta));
  v = ISH * PerScale * (x * std::sin(theta) + y * std::cos(theta));
}

void clsClipping::UpdateScrollBars() {
  if (!hscroll_ || !vscroll_) return;
  umin_ = vmin_ = 1e30f;
  umax_ = vmax_ = -1e30f;
  // All four corners are needed because under a rotation any of them can be the outermost. Offsets
  // are measured from the plan origin, so the extents do not depend on the current centre.
  for (int i = 0; i < 4; ++i) {
    double u, v;
    offsetOf(PX_[i], PY_[i], u, v);
    umin_ = std::min(umin_, static_cast<float>(u));
    umax_ = std::max(umax_, static_cast<float>(u));
    vmin_ = std::min(vmin_, static_cast<float>(v));
    vmax_ = std::max(vmax_, static_cast<float>(v));
  }
  if (umax_ - umin_ == 0 || vmax_ - vmin_ == 0) return;
  double gu, gv;
  offsetOf(x0_, y0_, gu, gv);
  busy_ = true;
  // A position outside a bar's range is not set.
  auto place = [](QScrollBar* bar, double share) {
    const double value = bar->minimum() + double(bar->maximum() - bar->minimum()) * share;
    if (value >= bar->minimum() && value <= bar->maximum()) bar->setValue(static_cast<int>(std::lrint(value)));
  };
  place(hscroll_, (gu - umin_) / (double{umax_} - umin_));
  place(vscroll_, (gv - vmin_) / (double{vmax_} - vmin_));
  busy_ = false;
}

}  // namespace qxgui
