/*
 * Supplies the polygonal-line dialog as data: the constructor hands a constant table to
 * RowGridForm, and the table carries the labels, the grid columns and the function that draws the
 * sketch.
 */
#include "addlines2/frm_line_multi_polygonal.h"

#include "foundation/definition_sketch.h"

namespace qxgui {

namespace {

// Sketch elements: the line to set (1, 2), its start (20) and end (30)
// extensions; the points' elements of DrawPointsOnCrosses.
void DrawPolygonalSketch(DefinitionSketch& s) {
  const std::array<QPointF, 3> points{QPointF(64, 95), QPointF(164, 45), QPointF(264, 85)};
  DrawPointsOnCrosses(s, points);
  s.addLine(1, points[0].x(), points[0].y(), points[1].x(), points[1].y(), DefinitionSketch::kRed);
  s.addLine(2, points[1].x(), points[1].y(), points[2].x(), points[2].y(), DefinitionSketch::kRed);
  // The inner point comes first, then the end point to be lengthened.
  DrawExtension(s, 20, points[1], points[0], 36);
  DrawExtension(s, 30, points[1], points[2], 36);
  s.addText(108, 50, QStringLiteral("①"));
  s.addText(18, 92, QStringLiteral("②"));
  s.addText(290, 76, QStringLiteral("③"));
}

// Labels and sketch elements pair up by position, so the second label lights element 20 and the
// third element 30.
const RowGridTable kPolygonalTable{
    "frmLineMultiPolygonal",
    u"折線",
    12,
    nullptr,
    {u"①設定ライン名:", u"②始点延長", u"③終点延長"},
    {{1, 2}, {20}, {30}},
    PointColumns(),
    0,
    DrawPolygonalSketch,
};

}  // namespace

frmLineMultiPolygonal::frmLineMultiPolygonal(QWidget* owner) : RowGridForm(owner, kPolygonalTable) {}

}  // namespace qxgui
