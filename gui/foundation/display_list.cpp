#include "foundation/display_list.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qxgui {

void DisplayList::clear() {
  ops_.clear();
  pens_.clear();
  brushes_.clear();
  points_.clear();
  texts_.clear();
  pen_ = brush_ = kUnset;
}

void DisplayList::squeeze() {
  ops_.shrink_to_fit();
  pens_.shrink_to_fit();
  brushes_.shrink_to_fit();
  points_.shrink_to_fit();
  texts_.shrink_to_fit();
}

void DisplayList::reserveLike(const DisplayList& other) {
  ops_.reserve(other.ops_.size());
  points_.reserve(other.points_.size());
}

namespace {

// A painter ignores a pen or brush equal to the one it holds: so does the
// list. Pens and brushes are few (a line's colour and type): one already
// kept is used again. Gives the index of the one to use.
template <typename Tool>
uint32_t keptTool(std::vector<Tool>& kept, uint32_t current, uint32_t unset, const Tool& tool) {
  if (tool == (current == unset ? Tool() : kept[current])) return current;
  for (std::size_t k = kept.size(); k-- > 0;)
    if (kept[k] == tool) return uint32_t(k);
  kept.push_back(tool);
  return uint32_t(kept.size() - 1);
}

}  // namespace

void DisplayList::usePen(const QPen& pen) { pen_ = keptTool(pens_, pen_, kUnset, pen); }

void DisplayList::useBrush(const QBrush& brush) { brush_ = keptTool(brushes_, brush_, kUnset, brush); }

void DisplayList::add(Op op, uint32_t index, uint32_t count) { ops_.push_back({index, count, pen_, brush_, op}); }

void DisplayList::line(const QPen& pen, const QPointF& from, const QPointF& to) {
  usePen(pen);
  const auto index = uint32_t(points_.size());
  points_.push_back(from);
  points_.push_back(to);
  add(Op::Line, index, 2);
}

void DisplayList::polyline(const QPen& pen, const QPointF* points, int count) {
  if (count < 1) return;
  usePen(pen);
  const auto index = uint32_t(points_.size());
  points_.insert(points_.end(), points, points + count);
  add(Op::Polyline, index, uint32_t(count));
}

void DisplayList::ellipse(const QPen& pen, const QBrush& brush, const QRectF& box) {
  shape(Op::Ellipse, pen, brush, box);
}

void DisplayList::rectangle(const QPen& pen, const QBrush& brush, const QRectF& box) {
  shape(Op::Rectangle, pen, brush, box);
}

void DisplayList::shape(Op op, const QPen& pen, const QBrush& brush, const QRectF& box) {
  usePen(pen);
  useBrush(brush);
  const auto index = uint32_t(points_.size());
  points_.emplace_back(box.x(), box.y());
  points_.emplace_back(box.width(), box.height());
  add(op, index, 2);
}

void DisplayList::text(const QTransform& at, const QFont& font, const QColor& color, const QPointF& baseline,
                       const QString& text) {
  Text entry{at, font, color, baseline, text, QPicture()};
  {
    // The text alone, as a picture records it: its colour set over another
    // pen, so that the picture holds it whatever pen it starts with.
    QPainter painter(&entry.played);
    painter.setPen(Qt::NoPen);
    painter.setFont(font);
    painter.setPen(color);
    painter.setTransform(at);
    painter.drawText(baseline, text);
  }
  add(Op::Text, uint32_t(texts_.size()), 0);
  texts_.push_back(std::move(entry));
}

QTransform DisplayList::playTransform(const QTransform& painterTransform, const QPaintDevice* device) {
  // A picture plays in the painter's transform, scaled from the picture's
  // resolution to the device's.
  QTransform world = painterTransform;
  if (device) {
    static const int pictureDpiX = QPicture().logicalDpiX(), pictureDpiY = QPicture().logicalDpiY();
    world.scale(qreal(device->logicalDpiX()) / qreal(pictureDpiX), qreal(device->logicalDpiY()) / qreal(pictureDpiY));
  }
  return world;
}

void DisplayList::draw(QPainter& painter, const Entry& e, uint32_t& pen, uint32_t& brush, const QTransform& outer,
                       const QTransform& world) const {
  if (e.op == Op::Text) {
    // The text's picture plays in the transform this one started from.
    painter.setTransform(outer);
    painter.drawPicture(0, 0, texts_[e.index].played);
    painter.setTransform(world);
    return;
  }
  if (e.pen != pen && e.pen != kUnset) painter.setPen(pens_[e.pen]);
  if (e.brush != brush && e.brush != kUnset) painter.setBrush(brushes_[e.brush]);
  pen = e.pen;
  brush = e.brush;
  drawShape(painter, e);
}

void DisplayList::drawShape(QPainter& painter, const Entry& e) const {
  const QPointF* p = points_.data() + e.index;
  switch (e.op) {
    case Op::Line: painter.drawLine(p[0], p[1]); break;
    case Op::Polyline: painter.drawPolyline(p, int(e.count)); break;
    case Op::Ellipse: painter.drawEllipse(QRectF(p[0].x(), p[0].y(), p[1].x(), p[1].y())); break;
    case Op::Rectangle: painter.drawRect(QRectF(p[0].x(), p[0].y(), p[1].x(), p[1].y())); break;
    case Op::Text: break;
  }
}

void DisplayList::play(QPainter& painter, std::size_t from) const {
  if (from >= ops_.size()) return;
  painter.save();
  const QTransform outer = painter.transform(), world = playTransform(outer, painter.device());
  painter.setTransform(world);
  uint32_t pen = kUnset, brush = kUnset;
  for (std::size_t k = from; k < ops_.size(); ++k) draw(painter, ops_[k], pen, brush, outer, world);
  painter.restore();
}

void DisplayList::play(QPainter& painter, const QRect& area) const {
  if (ops_.empty() || area.isEmpty()) return;
  painter.save();
  const QTransform outer = painter.transform(), world = playTransform(outer, painter.device());
  painter.setTransform(world);
  const QRectF within(area);
  uint32_t pen = kUnset, brush = kUnset;
  for (const Entry& e : ops_)
    if (reach(e, world).intersects(within)) draw(painter, e, pen, brush, outer, world);
  painter.restore();
}

namespace {

bool samePoint(const QPointF& a, const QPointF& b) { return a.x() == b.x() && a.y() == b.y(); }

bool sameTransform(const QTransform& a, const QTransform& b) {
  return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() &&
         a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() && a.m33() == b.m33();
}

}  // namespace

bool DisplayList::same(const Entry& e, const DisplayList& other, const Entry& o) const {
  if (e.op != o.op || e.count != o.count) return false;
  if (e.op == Op::Text) {
    const Text &a = texts_[e.index], &b = other.texts_[o.index];
    return sameTransform(a.at, b.at) && samePoint(a.baseline, b.baseline) && a.text == b.text && a.color == b.color &&
           a.font == b.font;
  }
  if ((e.pen == kUnset) != (o.pen == kUnset) || (e.brush == kUnset) != (o.brush == kUnset)) return false;
  if (e.pen != kUnset && !(pens_[e.pen] == other.pens_[o.pen])) return false;
  if (e.brush != kUnset && !(brushes_[e.brush] == other.brushes_[o.brush])) return false;
  const QPointF *p = points_.data() + e.index, *q = other.points_.data() + o.index;
  for (uint32_t k = 0; k < e.count; ++k)
    if (!samePoint(p[k], q[k])) return false;
  return true;
}

QRectF DisplayList::reach(const Entry& e, const QTransform& world) const {
  // Antialiasing reaches a pixel beyond the drawn shape.
  constexpr double kSpread = 2;
  if (e.op == Op::Text) {
    const Text& t = texts_[e.index];
    const QFontMetricsF metrics(t.font);
    // Whatever the text's place within a line of its font (the picture sets
    // it by a whole ascent), and its glyphs' overhang.
    const double h = metrics.height();
    const QRectF box = metrics.boundingRect(t.text).translated(t.baseline).adjusted(-h, -h, h, h);
    return (t.at * world).mapRect(box).adjusted(-kSpread, -kSpread, kSpread, kSpread);
  }
  const QPen pen = e.pen == kUnset ? QPen() : pens_[e.pen];
  double width = pen.style() == Qt::NoPen ? 0 : pen.widthF();
  if (width == 0 || pen.isCosmetic())
    width = std::max(width, 1.0);
  else
    width *= std::sqrt(std::fabs(world.determinant()));
  const double spread = width / 2 + kSpread;
  const QPointF* p = points_.data() + e.index;
  QRectF box;
  if (e.op == Op::Ellipse || e.op == Op::Rectangle) {
    box = world.mapRect(QRectF(p[0].x(), p[0].y(), p[1].x(), p[1].y()));
  } else if (e.count > 0) {
    // The box of the points mapped: a scale and a move keep it a box.
    double x0 = p[0].x(), y0 = p[0].y(), x1 = x0, y1 = y0;
    for (uint32_t k = 1; k < e.count; ++k) {
      x0 = std::min(x0, p[k].x());
      x1 = std::max(x1, p[k].x());
      y0 = std::min(y0, p[k].y());
      y1 = std::max(y1, p[k].y());
    }
    box = world.mapRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
  }
  return box.adjusted(-spread, -spread, spread, spread);
}

QRect DisplayList::changedArea(const DisplayList& before, const QTransform& painterTransform,
                               const QPaintDevice* device) const {
  const QTransform world = playTransform(painterTransform, device);
  const std::size_t n = ops_.size(), m = before.ops_.size(), least = std::min(n, m);
  std::size_t head = 0;
  while (head < least && same(ops_[head], before, before.ops_[head])) ++head;
  std::size_t tail = 0;
  while (tail < least - head && same(ops_[n - 1 - tail], before, before.ops_[m - 1 - tail])) ++tail;
  QRectF area;
  for (std::size_t k = head; k < n - tail; ++k) area |= reach(ops_[k], world);
  for (std::size_t k = head; k < m - tail; ++k) area |= before.reach(before.ops_[k], world);
  return area.toAlignedRect();
}

void DisplayList::record(QPainter& painter) const {
  for (const Entry& e : ops_) {
    if (e.op == Op::Text) {
      const Text& t = texts_[e.index];
      painter.save();
      painter.setFont(t.font);
      painter.setPen(t.color);
      painter.setTransform(t.at);
      painter.drawText(t.baseline, t.text);
      painter.restore();
      continue;
    }
    if (e.pen != kUnset) painter.setPen(pens_[e.pen]);
    if (e.brush != kUnset) painter.setBrush(brushes_[e.brush]);
    drawShape(painter, e);
  }
}

QPicture DisplayList::picture() const {
  QPicture picture;
  if (ops_.empty()) return picture;
  QPainter painter(&picture);
  record(painter);
  painter.end();
  return picture;
}

}  // namespace qxgui
