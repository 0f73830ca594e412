#include "addlines2/frm_three_points_circle.h"

#include <cmath>

#include "foundation/definition_sketch.h"

namespace qxgui {

namespace {

constexpr int kArcSegments = 10;

// Sketch elements: the arc to set in ten segments (1 .. 10), its start (20)
// and end (30) extensions along the tangents; the points' elements of
// DrawPointsOnCrosses.
void DrawCircleSketch(DefinitionSketch& s) {
  // Points symmetric about x = 164: the centre lies below the middle one.
  const std::array<QPointF, 3> points{QPointF(64, 95), QPointF(164, 40), QPointF(264, 95)};
  const double centreX = 164, centreY = 158.4, radius = 118.4;
  DrawPointsOnCrosses(s, points);
  const double from = std::atan2(points[0].y() - centreY, points[0].x() - centreX);
  const double to = std::atan2(points[2].y() - centreY, points[2].x() - centreX);
  // The arc runs over the top: from the left point's angle up to the right one's.
  const double sweep = to - from + (to < from ? 2 * M_PI : 0);
  QPointF previous = points[0];
  for (int i = 1; i <= kArcSegments; ++i) {
    const double angle = from + sweep * i / kArcSegments;
    const QPointF next(centreX + radius * std::cos(angle), centreY + radius * std::sin(angle));
    s.addLine(i, previous.x(), previous.y(), next.x(), next.y(), DefinitionSketch::kRed);
    previous = next;
  }
  // The tangents at the ends: at right angles to the radius.
  const QPointF startTangent(std::sin(from), -std::cos(from)), endTangent(-std::sin(to), std::cos(to));
  DrawExtension(s, 20, points[0] - startTangent, points[0], 34);
  DrawExtension(s, 30, points[2] - endTangent, points[2], 34);
  s.addText(150, 20, QStringLiteral("①"));
  s.addText(22, 104, QStringLiteral("②"));
  s.addText(292, 96, QStringLiteral("③"));
}

const RowGridTable kCircleTable{
    "frmThreePointsCircle",
    u"３点指定して円弧",
    14,
    nullptr,
    {u"①設定ライン名:", u"②始点延長", u"③終点延長"},
    {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {20}, {30}},
    PointColumns(),
    3,
    DrawCircleSketch,
};

}  // namespace

frmThreePointsCircle::frmThreePointsCircle(QWidget* owner) : RowGridForm(owner, kCircleTable) {}

}  // namespace qxgui
