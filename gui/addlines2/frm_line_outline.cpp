#include "addlines2/frm_line_outline.h"

#include "foundation/definition_sketch.h"

namespace qxgui {

namespace {

constexpr int kBaseSegments = 13;
// The base line as an arch: y = top + bend (x - middle)².
constexpr double kTop = 35, kBend = 0.003, kMiddle = 160;
double ArchY(double x) { return kTop + kBend * (x - kMiddle) * (x - kMiddle); }

// Sketch elements: the outline to set (1, 2), the base line (21 .. 33), the
// inner line (35), the start (46) and end (56) extensions, the crosses
// (61 .. 63).
void DrawOutlineSketch(DefinitionSketch& s) {
  const double left = 20, right = 300;
  // The crosses first: the lines lie over them, also while they are lit.
  const double crosses[] = {60, 160, 260};
  for (int i = 0; i < 3; ++i) s.addLine(61 + i, crosses[i], 12, crosses[i], 142);
  for (int i = 0; i < kBaseSegments; ++i) {
    const double x1 = left + (right - left) * i / kBaseSegments, x2 = left + (right - left) * (i + 1) / kBaseSegments;
    s.addLine(21 + i, x1, ArchY(x1), x2, ArchY(x2));
  }
  s.addLine(35, left, 128, right, 128);
  // Each chord between two crosses pushed out to touch the arch.
  s.addLine(1, 60, 57.5, 160, 27.5, DefinitionSketch::kRed);
  s.addLine(2, 160, 27.5, 260, 57.5, DefinitionSketch::kRed);
  DrawExtension(s, 46, QPointF(160, 27.5), QPointF(60, 57.5), 22);
  DrawExtension(s, 56, QPointF(160, 27.5), QPointF(260, 57.5), 22);
  s.addText(100, 22, QStringLiteral("①"));
  s.addText(287, 82, QStringLiteral("②"));
  s.addText(287, 111, QStringLiteral("③"));
  s.addText(18, 48, QStringLiteral("④"));
  s.addText(289, 50, QStringLiteral("⑤"));
  s.addText(64, 130, QStringLiteral("⑥"));
  s.addText(164, 130, QStringLiteral("⑥"));
  s.addText(264, 130, QStringLiteral("⑥"));
}

std::vector<int> BaseLine() {
  std::vector<int> ids;
  for (int i = 0; i < kBaseSegments; ++i) ids.push_back(21 + i);
  return ids;
}

const RowGridTable kOutlineTable{
    "frmLineOutline",
    u"外郭線",
    13,
    u"内側",
    {u"①設定ライン名:", u"②基準ﾗｲﾝ", u"③内側ﾗｲﾝ", u"④始点延長", u"⑤終点延長"},
    {{1, 2}, BaseLine(), {35}, {46}, {56}},
    {{u"⑥ｸﾛｽ名", 5, RowGridColumn::Holds::Cross, 0, {61, 62, 63}, true}},
    0,
    DrawOutlineSketch,
};

}  // namespace

frmLineOutline::frmLineOutline(QWidget* owner) : RowGridForm(owner, kOutlineTable) {}

}  // namespace qxgui
