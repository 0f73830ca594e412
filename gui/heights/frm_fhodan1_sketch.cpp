// The sketch of the slope grid: the cross slope at one point as a sloped
// line between the names of the section's lines, closed into a right
// triangle, with the slope and the point's station written beside it. The
// vertical scale follows the steepest valid point, so that the sketches of
// the points compare by eye.
#include <QPointF>

#include <cfloat>
#include <cmath>

#include "foundation/draw_style.h"
#include "foundation/drawing_surface.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "heights/frm_fhodan1.h"
#include "heights/heights_state.h"
#include "verticalinput/profile_grid.h"

namespace qxgui {
namespace {

constexpr double kShrink = 0.7;        // the line's share of the half width and of E
constexpr double kHalfWidth = 50;
constexpr double kDefaultHalfHeight = 50;
constexpr double kSmallestExtent = 0.00001;
constexpr double kNameGap = 0.01;      // between a line's end and its name, in text widths
constexpr int32_t kSketchBlack = 0x000000, kWhite = 0xFFFFFF;

// A value in single precision; false (after the message) when it does not fit.
bool Single(double value, float& single) {
  if (std::fabs(value) > FLT_MAX) {
    ShowMessage(QStringLiteral("draw_oudanzu/frm_fhOdan1"), QStringLiteral("オーバーフローしました。"),
                MsgIcon::Exclamation);
    return false;
  }
  single = static_cast<float>(value);
  return true;
}

}  // namespace

void frm_fhOdan1::draw_oudanzu(float row, DrawingSurface* picture) {
  picture->setPenColor(kSketchBlack);
  picture->setTextColor(kSketchBlack);
  picture->setBackColor(bgrNumber(SpreadGrid::buttonFaceColor()));
  picture->Clear();
  const int r = static_cast<int>(RoundHalfEven(row));

  // Both labels are placed in the coordinates of the previous drawing; they
  // keep those pixels when the coordinates change below. A text's size
  // takes the sign of its axis.
  const double signX = picture->ScaleWidth() < 0 ? -1 : 1;
  const double signY = picture->ScaleHeight() < 0 ? -1 : 1;
  const QString slopeLabel =
      (QString::number(std::fabs(Val(RowText(kSlopeColumn, r))), 'f', 2) + QStringLiteral("%")).trimmed();
  const QPointF slopeAt =
      picture->toPixel(-signX * picture->TextWidth(slopeLabel) / 2, -signY * picture->TextHeight(slopeLabel));
  const QString stationLabel =
      (QStringLiteral("SP=") + QString::number(std::llround(Val(RowText(kStationColumn, r)))) + QStringLiteral("@") +
       grid->SectionDistanceText + QStringLiteral("+") + RowText(kSingleColumn, r))
          .trimmed();
  const QPointF stationAt =
      picture->toPixel(picture->ScaleLeft() + picture->ScaleWidth() * 0.01,
                       picture->ScaleTop() + picture->ScaleHeight() - signY * picture->TextHeight(stationLabel));

  const double x = kShrink * kHalfWidth;
  if (grid->RowCount > 0) {
    float extent = 0;
    bool fits = true;
    for (int i = 1; i <= grid->RowCount && fits; ++i) {
      float slope = 0;
      fits = Single(Val(RowText(kSlopeColumn, i)), slope);
      extent = std::max(extent, std::fabs(slope));
    }
    if (fits) {
      if (extent < kSmallestExtent) picture->setWindow(-kHalfWidth, kDefaultHalfHeight, 2 * kHalfWidth, -2 * kDefaultHalfHeight);
      else picture->setWindow(-kHalfWidth, extent, 2 * kHalfWidth, -2.0 * extent);
    }
    float g = 0;
    if (Single(Val(RowText(kSlopeColumn, r)), g)) {
      const double left = -kShrink * g, right = kShrink * g;
      const HeightsEditorState& s = heightsEditor();
      const QString leftName = TrimmedText(s.WizLeftLine), rightName = TrimmedText(s.WizRightLine);
      const double sy = picture->ScaleHeight() < 0 ? -1 : 1;
      picture->DrawText(-x - picture->TextWidth(leftName) * (1 + kNameGap), left - sy * picture->TextHeight(leftName),
                        leftName);
      picture->DrawText(x + picture->TextWidth(rightName) * kNameGap, right - sy * picture->TextHeight(rightName),
                        rightName);
      picture->DrawLine(-x, left, x, right);
      // The right angle lies under the higher end.
      if (g >= 0) {
        picture->DrawLine(-x, left, x, left);
        picture->DrawLine(x, left, x, right);
      } else {
        picture->DrawLine(-x, right, x, right);
        picture->DrawLine(-x, right, -x, left);
      }
    }
  } else {
    picture->setWindow(-kHalfWidth, kDefaultHalfHeight, 2 * kHalfWidth, -2 * kDefaultHalfHeight);
    picture->DrawLine(-x, 0, x, 0);
  }
  const QPointF slopeUser = picture->toUser(slopeAt), stationUser = picture->toUser(stationAt);
  picture->DrawText(slopeUser.x(), slopeUser.y(), slopeLabel);
  picture->DrawText(stationUser.x(), stationUser.y(), stationLabel);

  // The area around the drawing turns white; the triangle keeps the button face.
  picture->FloodFill(picture->ScaleLeft(), picture->ScaleTop(), kSketchBlack, kWhite);
}

}  // namespace qxgui
