/*
 * Draws the construction pictures of the cross dialogs as fixed lines, circles and texts on a
 * sketch the caller passes in; nothing is kept between calls. The coordinates are worked out by
 * hand so that dimensions and circles land on real crossing points, so moving one line means
 * recomputing what hangs on it. The first argument of a line is the element id that the dialogs'
 * box rows repeat, so ids have to change in both places together.
 */
#include "crosses/cross_sketches.h"

#include <QString>

#include "foundation/definition_sketch.h"

namespace qxgui {

namespace {

constexpr int32_t kRed = DefinitionSketch::kRed;

// A dimension from x1 to x2 at height y, with end ticks.
void Dimension(DefinitionSketch& s, double x1, double x2, double y) {
  s.addLine(0, x1, y, x2, y);
  s.addLine(0, x1, y - 4, x1, y + 4);
  s.addLine(0, x2, y - 4, x2, y + 4);
}

// The dimension ends are where the slanted crosses meet the line at y 70. The one from (60, 20) to
// (80, 120) is at x 70 there, halfway down, and the other two are at 150 and 230.
void OneLine(DefinitionSketch& s, bool ratio) {
  s.addLine(1, 20, 70, 270, 70);
  s.addLine(4, 60, 20, 80, 120);
  s.addLine(5, 140, 20, 160, 120, kRed);
  s.addLine(6, 220, 20, 240, 120);
  s.addText(276, 62, QStringLiteral("②"));
  s.addText(50, 4, QStringLiteral("③"));
  s.addText(130, 4, QStringLiteral("①"));
  s.addText(210, 4, QStringLiteral("④"));
  Dimension(s, 70, 150, 88);
  s.addText(102, 90, QStringLiteral("⑤"));
  if (ratio) {
    Dimension(s, 70, 230, 108);
    s.addText(184, 110, QStringLiteral("1:"));
  }
}

void TwoLines(DefinitionSketch& s, bool ratio) {
  s.addLine(13, 20, 45, 270, 45);
  s.addLine(14, 20, 100, 270, 100);
  s.addLine(11, 50, 20, 50, 125);
  s.addLine(12, 240, 20, 240, 125);
  // The odd end points put the red cross through both dimension ends: it gains about 1.091 in x
  // per unit of y, so it passes x 110 at y 45 and x 170 at y 100.
  s.addLine(5, 82.7, 20, 197.3, 125, kRed);
  s.addText(276, 37, QStringLiteral("②"));
  s.addText(276, 92, QStringLiteral("③"));
  s.addText(43, 4, QStringLiteral("④"));
  s.addText(233, 4, QStringLiteral("⑤"));
  s.addText(88, 4, QStringLiteral("①"));
  Dimension(s, 50, 110, 33);
  s.addText(60, 17, QStringLiteral("⑥"));
  Dimension(s, 50, 170, 112);
  s.addText(100, 116, QStringLiteral("⑦"));
  if (ratio) {
    Dimension(s, 50, 240, 22);
    s.addText(200, 6, QStringLiteral("1:"));
    Dimension(s, 50, 240, 124);
    s.addText(200, 108, QStringLiteral("1:"));
  }
}

}  // namespace

void SketchOneLine(DefinitionSketch& s) { OneLine(s, false); }
void SketchOneLineRatio(DefinitionSketch& s) { OneLine(s, true); }
void SketchTwoLines(DefinitionSketch& s) { TwoLines(s, false); }
void SketchTwoLinesRatio(DefinitionSketch& s) { TwoLines(s, true); }

void SketchPerpendicular(DefinitionSketch& s) {
  s.addLine(14, 20, 110, 270, 110);
  s.addLine(13, 20, 30, 270, 80);
  s.addLine(11, 100, 15, 100, 125);
  s.addLine(12, 240, 15, 240, 125);
  s.addLine(5, 160, 15, 160, 125, kRed);
  s.addCircle(0, 100, 46, 4);
  s.addLine(0, 100, 46, 160, 46);
  s.addText(276, 102, QStringLiteral("③"));
  s.addText(276, 72, QStringLiteral("②"));
  s.addText(93, 0, QStringLiteral("④"));
  s.addText(233, 0, QStringLiteral("⑤"));
  s.addText(153, 0, QStringLiteral("①"));
  Dimension(s, 100, 160, 120);
  s.addText(122, 123, QStringLiteral("⑥"));
}

void SketchParallel(DefinitionSketch& s) {
  s.addLine(3, 50, 15, 80, 125);
  s.addLine(4, 140, 15, 170, 125, kRed);
  s.addLine(2, 230, 15, 260, 125);
  // The arrow spans the two crosses at y 70, where they are at x 65 and 155; its four head strokes
  // belong to id 0 and do not light with it.
  s.addLine(5, 65, 70, 155, 70);
  s.addLine(0, 65, 70, 73, 66);
  s.addLine(0, 65, 70, 73, 74);
  s.addLine(0, 155, 70, 147, 66);
  s.addLine(0, 155, 70, 147, 74);
  s.addText(40, 0, QStringLiteral("②"));
  s.addText(130, 0, QStringLiteral("①"));
  s.addText(220, 0, QStringLiteral("③"));
  s.addText(104, 50, QStringLiteral("④"));
}

void SketchCrossing(DefinitionSketch& s) {
  s.addLine(2, 20, 60, 270, 60);
  s.addLine(3, 40, 120, 260, 10);
  s.addLine(4, 50, 15, 70, 125);
  s.addLine(1, 151.8, 15, 171.8, 125, kRed);
  s.addCircle(0, 160, 60, 4);
  s.addText(276, 52, QStringLiteral("②"));
  s.addText(264, 0, QStringLiteral("③"));
  s.addText(40, 0, QStringLiteral("④"));
  s.addText(140, 0, QStringLiteral("①"));
  s.addText(172, 64, QStringLiteral("交点"));
}

void SketchChordShift(DefinitionSketch& s) {
  // Draws a parabola as six straight pieces from x 20 to 280, with ids firstId to firstId + 5. Its
  // smallest y is top, at x 150, where two pieces meet. With top 30 the formula gives 54 at x 50
  // and 250, which is the height of the chord below.
  const auto curve = [&s](int firstId, double top) {
    const auto y = [top](double x) { return top + 0.0024 * (x - 150) * (x - 150); };
    for (int piece = 0; piece < 6; ++piece) {
      // 260.0 keeps the division in double; integers would cut 43.33 to 43 for the first joint.
      const double x1 = 20 + piece * 260.0 / 6, x2 = 20 + (piece + 1) * 260.0 / 6;
      s.addLine(firstId + piece, x1, y(x1), x2, y(x2));
    }
  };
  curve(21, 30);
  curve(31, 75);
  s.addLine(4, 50, 15, 50, 125);
  s.addLine(5, 250, 15, 250, 125);
  s.addLine(0, 50, 54, 250, 54);
  s.addLine(1, 150, 15, 150, 125, kRed);
  s.addLine(0, 160, 30, 160, 54);
  s.addLine(0, 156, 30, 164, 30);
  s.addLine(0, 156, 54, 164, 54);
  s.addText(282, 62, QStringLiteral("②"));
  s.addText(282, 107, QStringLiteral("③"));
  s.addText(43, 0, QStringLiteral("④"));
  s.addText(243, 0, QStringLiteral("⑤"));
  s.addText(143, 0, QStringLiteral("①"));
}

}  // namespace qxgui
