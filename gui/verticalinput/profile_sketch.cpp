#include "verticalinput/profile_sketch.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "foundation/drawing_surface.h"
#include "foundation/runtime.h"
#include "verticalinput/profile_grid.h"

namespace qxgui {
namespace {

// Distance drawn before the first and after the last point along the grades.
constexpr float kExtension = 50;
constexpr float kExaggeration = 10;
constexpr float kFitShare = 0.9f;
// The window's top lies this far below the surface's: room for the labels
// that stand above the highest point.
constexpr double kLabelRoom = 500;
// Circle radius: this share of the surface's width.
constexpr double kRadiusShare = 1.0 / 200;
constexpr int kChords = 20;
constexpr int kVerticalText = 900;
constexpr int32_t kBlack = 0, kRed = 255;
const QString kLabelFormat = QStringLiteral("#####0.000");

// Scroll bars: a base of 30000 units, the vertical bar a hundredth of it.
constexpr int kScrollBase = 30000;

// The columns of the vertical alignment grid the sketch reads.
constexpr int kStationColumn = 1, kSingleColumn = 3, kHeightColumn = 4, kVclColumn = 5;

}  // namespace

ProfileSketch::ProfileSketch(QObject* parent, DrawingSurface* surface, QScrollBar* horizontal, QScrollBar* vertical)
    : QObject(parent), VSDraw1(surface), HScrollImage(horizontal), VScrollImage(vertical) {
  connect(HScrollImage, &QScrollBar::valueChanged, this, &ProfileSketch::scrolled);
  connect(VScrollImage, &QScrollBar::valueChanged, this, &ProfileSketch::scrolled);
}

void ProfileSketch::init_scrollbars() {
  drawing_ = true;
  // Whole numbers, halves to the even one: 18.75 becomes 19.
  const auto whole = [](double value) { return static_cast<int>(RoundHalfEven(value)); };
  const int hMax = whole(kScrollBase / 2.0);
  HScrollImage->setRange(-hMax, hMax);
  HScrollImage->setPageStep(whole(2.0 * hMax / 4));
  HScrollImage->setSingleStep(whole(2.0 * hMax / 4 / 4));
  HScrollImage->setValue(0);
  const int vMax = whole(kScrollBase / 2.0 / 100);
  VScrollImage->setRange(-vMax, vMax);
  VScrollImage->setPageStep(whole(2.0 * vMax / 4));
  VScrollImage->setSingleStep(whole(2.0 * vMax / 4 / 4));
  VScrollImage->setValue(0);
  drawing_ = false;
}

float ProfileSketch::vcurve_height(float x, float L, float H0, float g1, float g2) {
  const double xd = x, Ld = L;
  return static_cast<float>(H0 + xd * g1 / 100.0 - xd * xd * (double{g1} - g2) / (200.0 * Ld));
}

void ProfileSketch::scrolled() {
  if (drawing_) return;
  SketchClip.Scroll();
  draw_profile(1);
}

void ProfileSketch::zoom(double factor) {
  drawing_ = true;
  SketchClip.setScaleFactor(static_cast<float>(SketchClip.ScaleFactor() * factor));
  drawing_ = false;
  draw_profile(1);
}

void ProfileSketch::draw_profile(int mode, const ProfileSource& source) {
  drawing_ = true;
  VSDraw1->Clear();
  VSDraw1->setPenColor(kBlack);
  if (mode == 0) sketchRows_ = source.grid ? source.grid->RowCount : 0;
  const int n = sketchRows_;
  if (n < 1) {
    drawing_ = false;
    return;
  }
  const int N = 2 * n + 2;
  const auto X = [this](int i) -> float& { return SketchX[static_cast<size_t>(i)]; };
  const auto Y = [this](int i) -> float& { return SketchY[static_cast<size_t>(i)]; };
  if (mode == 0) {
    const ProfileGrid& grid = *source.grid;
    SketchX.assign(static_cast<size_t>(N) + 1, 0.0f);
    SketchY.assign(static_cast<size_t>(N) + 1, 0.0f);
    const double factor = source.gradeFactor * 100.0;
    const double startGrade = Val(source.startGradeText) / factor;
    const double endGrade = Val(source.endGradeText) / factor;
    const auto distance = [&grid](int row) {
      return ProfileGrid::total_distance(grid.rowText(kStationColumn, row), grid.SectionDistanceText,
                                         grid.rowText(kSingleColumn, row));
    };
    const auto height = [&grid](int row) { return Val(grid.rowText(kHeightColumn, row)); };
    X(1) = distance(1) - kExtension;
    Y(1) = static_cast<float>(height(1) - startGrade * kExtension);
    for (int i = 1; i <= n; ++i) {
      X(2 * i) = X(2 * i + 1) = distance(i);
      Y(2 * i) = Y(2 * i + 1) = static_cast<float>(height(i));
    }
    X(N) = distance(n) + kExtension;
    SketchVcl.assign(static_cast<size_t>(n) + 1, 0.0f);
    for (int i = 1; i <= n; ++i) SketchVcl[static_cast<size_t>(i)] = static_cast<float>(Val(grid.rowText(kVclColumn, i)));
    Y(N) = static_cast<float>(height(n) + endGrade * kExtension);
    for (int i = 1; i <= N; ++i) Y(i) *= kExaggeration;

    SketchClip.setHscroll(HScrollImage);
    SketchClip.setVscroll(VScrollImage);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 1; i <= N; ++i) {
      minX = std::min(minX, X(i));
      maxX = std::max(maxX, X(i));
      minY = std::min(minY, Y(i));
      maxY = std::max(maxY, Y(i));
    }
    // The surface's visible area with its top moved down: the bottom stays
    // the surface's, so that the lowest point is drawn on it.
    SketchClip.setScaleTop(static_cast<float>(VSDraw1->ScaleTop() + kLabelRoom));
    SketchClip.setScaleLeft(static_cast<float>(VSDraw1->ScaleLeft()));
    SketchClip.setScaleHeight(static_cast<float>(VSDraw1->ScaleHeight() - kLabelRoom));
    SketchClip.setScaleWidth(static_cast<float>(VSDraw1->ScaleWidth()));
    SketchClip.dex = kFitShare;
    SketchClip.DiagonalLipBase(minX, minY, maxX, maxY);
    SketchClip.SetLipArea(minX, maxX, minY, maxY);
  }

  const double radius = VSDraw1->ScaleWidth() * kRadiusShare;
  for (int k = 2; k <= N; ++k) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t visible = 0;
    SketchClip.Clipping(X(k - 1), Y(k - 1), X(k), Y(k), x1, y1, x2, y2, visible);
    if (visible == 0) continue;
    VSDraw1->DrawLine(x1, y1, x2, y2);
    // The end point N is the end of the grade line: no circle, no labels.
    if (k >= N) continue;
    VSDraw1->setPenColor(kBlack);
    VSDraw1->setFillStyle(1);
    VSDraw1->DrawCircle(x2, y2, radius);
    // Two columns of upright text above the point, the station's left of the
    // height's: a turned text stands a line's height to the right of where it
    // is placed.
    const double line = VSDraw1->TextHeight(QStringLiteral("A"));
    const double textY = y2 - line;
    VSDraw1->setTextAngle(kVerticalText);
    VSDraw1->DrawText(x2 - line, textY,
                      QStringLiteral("SP=") + Format(X(k), kLabelFormat));
    VSDraw1->DrawText(x2, textY, QStringLiteral("H=") + Format(double{Y(k)} / kExaggeration, kLabelFormat));
  }
  for (int i = 1; i <= n; ++i) drawCurve(i);
  drawing_ = false;
}

// The vertical curve at row i: the row's point is where the grade lines
// meet, in the middle of the curve. The grades here are those of the
// exaggerated points, so the parabola lies among them.
void ProfileSketch::drawCurve(int row) {
  const int k = 2 * row;
  const int N = 2 * sketchRows_ + 2;
  const auto X = [this](int i) { return SketchX[static_cast<size_t>(i)]; };
  const auto Y = [this](int i) { return SketchY[static_cast<size_t>(i)]; };
  const float L = SketchVcl[static_cast<size_t>(row)];
  if (!(L > 0)) return;
  const int before = row == 1 ? 1 : k - 2;
  const int after = std::min(k + 2, N);
  // A neighbour at the same distance leaves the grade undefined: no curve.
  if (X(k) == X(before) || X(after) == X(k)) return;
  const float g1 = (Y(k) - Y(before)) / (X(k) - X(before)) * 100;
  const float g2 = (Y(after) - Y(k)) / (X(after) - X(k)) * 100;
  const float xs = X(k) - L / 2;
  const float xe = xs + L;
  const float H0 = Y(k) - g1 / 100 * L / 2;
  const float ye = vcurve_height(L, L, H0, g1, g2);
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int16_t visible = 0;
  SketchClip.Clipping(xs, H0, xe, ye, x1, y1, x2, y2, visible);
  if (visible != 0) {
    const double radius = VSDraw1->ScaleWidth() * kRadiusShare;
    VSDraw1->setPenColor(kRed);
    VSDraw1->DrawCircle(x1, y1, radius);
    VSDraw1->DrawCircle(x2, y2, radius);
  }
  for (int j = 0; j < kChords; ++j) {
    const float xa = j * L / kChords, xb = (j + 1) * L / kChords;
    const float ya = vcurve_height(xa, L, H0, g1, g2), yb = vcurve_height(xb, L, H0, g1, g2);
    SketchClip.Clipping(xs + xa, ya, xs + xb, yb, x1, y1, x2, y2, visible);
    if (visible == 0) continue;
    VSDraw1->setPenColor(kBlack);
    VSDraw1->DrawLine(x1, y1, x2, y2);
  }
}

}  // namespace qxgui
