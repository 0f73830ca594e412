#include "addlines2/frm_ta_cross_hiritsu.h"

#include "foundation/definition_sketch.h"

namespace qxgui {

namespace {

constexpr double kHiritsuBaseY = 125;
// The direction line falls gently from left to right.
double DirectionY(double x) { return 30 - (x - 15) / 29; }

// Sketch elements: the line to set (1, 2), the base line (21), the
// direction line (31), the start (40) and end (50) extensions, the crosses
// (61 .. 63) and the ratios on them (71 .. 73); the whole span of each
// cross between the two lines ("１：") is fixed drawing.
void DrawHiritsuSketch(DefinitionSketch& s) {
  s.addLine(21, 15, kHiritsuBaseY, 305, kHiritsuBaseY);
  s.addLine(31, 15, DirectionY(15), 305, DirectionY(305));
  const double crosses[] = {70, 160, 250}, ratios[] = {0.5, 0.3, 0.6};
  QPointF points[3];
  for (int i = 0; i < 3; ++i) {
    const double x = crosses[i], top = DirectionY(x);
    points[i] = QPointF(x, kHiritsuBaseY - ratios[i] * (kHiritsuBaseY - top));
    s.addLine(61 + i, x, 8, x, 142);
    s.addLine(71 + i, x - 6, kHiritsuBaseY, x - 6, points[i].y());
    s.addLine(0, x + 6, kHiritsuBaseY, x + 6, top);
    s.addText(x - 22, (kHiritsuBaseY + points[i].y()) / 2 - 6, QStringLiteral("⑦"));
    s.addText(x + 8, (kHiritsuBaseY + top) / 2 - 6, QStringLiteral("１："));
    s.addText(x + 3, 130, QStringLiteral("⑥"));
  }
  s.addLine(1, points[0].x(), points[0].y(), points[1].x(), points[1].y(), DefinitionSketch::kRed);
  s.addLine(2, points[1].x(), points[1].y(), points[2].x(), points[2].y(), DefinitionSketch::kRed);
  DrawExtension(s, 40, points[1], points[0], 40);
  DrawExtension(s, 50, points[1], points[2], 40);
  s.addText(110, 64, QStringLiteral("①"));
  s.addText(290, 108, QStringLiteral("②"));
  s.addText(290, 6, QStringLiteral("③"));
  s.addText(20, 74, QStringLiteral("④"));
  s.addText(288, 62, QStringLiteral("⑤"));
}

const RowGridTable kHiritsuTable{
    "frmTaCrossHiritsu",
    u"多クロス上比率移動",
    15,
    u"方向",
    {u"①設定ライン名:", u"②基準ﾗｲﾝ", u"③方向ﾗｲﾝ", u"④始点延長", u"⑤終点延長"},
    {{1, 2}, {21}, {31}, {40}, {50}},
    {{u"⑥ｸﾛｽ名", 5, RowGridColumn::Holds::Cross, 0, {61, 62, 63}},
     {u"⑦移動比率", 10, RowGridColumn::Holds::Number, 1, {71, 72, 73}}},
    0,
    DrawHiritsuSketch,
};

}  // namespace

frmTaCrossHiritsu::frmTaCrossHiritsu(QWidget* owner) : RowGridForm(owner, kHiritsuTable) {}

}  // namespace qxgui
