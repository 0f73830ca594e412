/*
 * Keeps a list of lines, circles and texts and repaints a dialog's small drawing from it. The add
 * calls append elements, and later calls find one by its id, change its pen state and repaint
 * everything through redraw(). List order is drawing order within each group redraw() makes.
 * Lighting one element leaves the others as they are, so the caller must rest the previous one
 * itself.
 */
#include "foundation/definition_sketch.h"

namespace qxgui {

namespace {
// A screen's pixels per point (96 dots per inch).
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// With the scale above, 9 points come to 9 * 96 / 72 = 12 sketch units.
constexpr double kTextPoints = 9;
}  // namespace

DefinitionSketch::DefinitionSketch(QWidget* parent, int width, int height) : DrawingSurface(parent) {
  setFixedSize(width, height);
  setWindow(0, 0, width, height);
  setUnitsPerPoint(kPixelsPerPoint);
  setFontName(QStringLiteral("ＭＳ ゴシック"));
  setFontSize(kTextPoints);
}

void DefinitionSketch::addLine(int id, double x1, double y1, double x2, double y2, int32_t bgr) {
  Element element;
  element.id = id;
  element.x1 = x1, element.y1 = y1, element.x2 = x2, element.y2 = y2;
  element.color = bgr;
  // A line added red looks lit but isLit() gives false, and the first rest() turns it black; a
  // blue one rests blue.
  element.restColor = bgr == kRed ? kBlack : bgr;
  elements_.push_back(element);
  redraw();
}

void DefinitionSketch::addCircle(int id, double x, double y, double radius, int32_t bgr) {
  Element element;
  element.id = id;
  element.shape = Shape::Circle;
  element.x1 = x, element.y1 = y, element.x2 = radius;
  element.color = element.restColor = bgr;
  elements_.push_back(element);
  redraw();
}

void DefinitionSketch::addText(double x, double y, const QString& text, int32_t bgr) {
  Element element;
  element.shape = Shape::Text;
  element.x1 = x, element.y1 = y;
  element.text = text;
  element.color = bgr;
  elements_.push_back(element);
  redraw();
}

DefinitionSketch::Element* DefinitionSketch::find(int id) {
  // The id > 0 test keeps fixed strokes and texts, which all hold id 0, out of reach. The pointer
  // is good only until elements_ next grows or shrinks.
  for (Element& element : elements_)
    if (id > 0 && element.id == id) return &element;
  return nullptr;
}

const DefinitionSketch::Element* DefinitionSketch::find(int id) const {
  return const_cast<DefinitionSketch*>(this)->find(id);
}

void DefinitionSketch::light(int id, bool toFront) {
  if (Element* element = find(id)) {
    element->lit = true;
    element->front = toFront;
    element->width = kLitWidth;
    element->color = kRed;
    redraw();
  }
}

void DefinitionSketch::rest(int id) {
  if (Element* element = find(id)) {
    element->lit = false;
    element->front = false;
    element->width = kRestWidth;
    element->color = element->restColor;
    redraw();
  }
}

void DefinitionSketch::bringToFront(int id) {
  for (auto it = elements_.begin(); it != elements_.end(); ++it) {
    if (id <= 0 || it->id != id) continue;
    // Copied before the erase, which destroys the element and invalidates the iterator; hence also
    // the return straight after. Elements lit to the front are still drawn over it.
    const Element element = *it;
    elements_.erase(it);
    elements_.push_back(element);
    redraw();
    return;
  }
}

void DefinitionSketch::setRestColor(int id, int32_t bgr) {
  // Nothing is repainted here: the new colour shows at the next rest().
  if (Element* element = find(id)) element->restColor = bgr;
}

void DefinitionSketch::setPen(int id, double width, int32_t bgr) {
  if (Element* element = find(id)) {
    // No longer lit, so a circle given a red pen here is still drawn unfilled. restColor stays, so
    // rest() undoes this pen.
    element->lit = false;
    element->front = false;
    element->width = width;
    element->color = bgr;
    redraw();
  }
}

bool DefinitionSketch::isLit(int id) const {
  const Element* element = find(id);
  return element && element->lit;
}

int32_t DefinitionSketch::colorOf(int id) const {
  const Element* element = find(id);
  // No BGR colour is negative, so -1 marks an unknown id.
  return element ? element->color : -1;
}

double DefinitionSketch::widthOf(int id) const {
  const Element* element = find(id);
  return element ? element->width : 0;
}

QPointF DefinitionSketch::probe(int id) const {
  const Element* element = find(id);
  if (!element) return {};
  if (element->shape == Shape::Circle) return {element->x1, element->y1};
  return {(element->x1 + element->x2) / 2, (element->y1 + element->y2) / 2};
}

void DefinitionSketch::redraw() {
  Clear();
  // Texts first, so that no caption covers a line; an element lit to the
  // front is drawn last, over the others; the rest in their order.
  for (const Element& element : elements_) {
    if (element.shape != Shape::Text) continue;
    setTextColor(element.color);
    DrawText(element.x1, element.y1, element.text);
  }
  // Pass 0 draws the elements whose front is false, pass 1 those lit to the front.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Element& element : elements_) {
      if (element.shape == Shape::Text || element.front != (pass == 1)) continue;
      setPenColor(element.color);
      setPenWidth(element.width);
      if (element.shape == Shape::Line) {
        DrawLine(element.x1, element.y1, element.x2, element.y2);
      } else {
        setBrushColor(kRed);
        setFillStyle(element.lit ? 0 : 1);
        DrawCircle(element.x1, element.y1, element.x2);
      }
    }
  }
  update();
}

}  // namespace qxgui
