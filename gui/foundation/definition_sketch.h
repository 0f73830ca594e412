#pragma once
// The sketch of a definition dialog: a small drawing of the construction on
// a DrawingSurface, its lines and small circles numbered by the dialog, the
// circled numbers of the box labels beside them. While a box has the focus
// its elements are lit (width 2, red); at rest an element has width 1 and
// its resting colour (black unless the dialog gives another). An element
// can also be given any pen, as the design shows it before the first focus
// change (the line to set red, width 1).
//
// The drawing is redrawn whole at every change, so what the surface shows
// is always the elements' present pens; tests read a pixel of an element
// through probe() and Point().
#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

#include "foundation/drawing_surface.h"

namespace qxgui {

class DefinitionSketch : public DrawingSurface {
  Q_OBJECT

 public:
  static constexpr int32_t kBlack = 0;
  static constexpr int32_t kRed = 255;         // RGB 255, 0, 0
  static constexpr int32_t kBlue = 0xFF0000;   // RGB 0, 0, 255
  static constexpr double kLitWidth = 2;
  static constexpr double kRestWidth = 1;

  // A sketch of width x height pixels; its units are pixels, y running down.
  DefinitionSketch(QWidget* parent, int width, int height);

  // Elements with an id (ids from 1, unique in the sketch) can be lit; id 0
  // is a fixed stroke. bgr: the pen shown now and at rest.
  void addLine(int id, double x1, double y1, double x2, double y2, int32_t bgr = kBlack);
  // A small circle: outlined at rest, filled red when lit.
  void addCircle(int id, double x, double y, double radius, int32_t bgr = kBlack);
  // A text (a circled number, a caption) with its top-left corner at (x, y).
  void addText(double x, double y, const QString& text, int32_t bgr = kBlack);

  // Lit, and brought to the front unless toFront is false (then it keeps
  // its place among the others).
  void light(int id, bool toFront = true);
  void rest(int id);
  // Drawn over every element added before it, from now on.
  void bringToFront(int id);
  // The colour an element rests in from now on.
  void setRestColor(int id, int32_t bgr);
  void setPen(int id, double width, int32_t bgr);

  bool isLit(int id) const;
  int32_t colorOf(int id) const;
  double widthOf(int id) const;
  // A point of the element in sketch units: the middle of a line, the
  // centre of a circle.
  QPointF probe(int id) const;

 private:
  enum class Shape { Line, Circle, Text };
  struct Element {
    int id = 0;
    Shape shape = Shape::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a circle: centre and radius in x2
    QString text;
    int32_t color = kBlack;
    int32_t restColor = kBlack;
    double width = kRestWidth;
    bool lit = false;
    bool front = false;  // lit and drawn over the rest
  };
  Element* find(int id);
  const Element* find(int id) const;
  void redraw();

  std::vector<Element> elements_;
};

}  // namespace qxgui
