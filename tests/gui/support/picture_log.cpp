/*
 * Replays a recorded picture through a QPainter onto a device whose engine paints nothing and
 * appends a DrawnItem for each line, circle or text it is handed. The vector belongs to
 * PictureItems; the device and its engine keep only a pointer to it, so it must outlive both.
 * QPainter reports state changes before the primitives they affect, so an item takes the transform
 * and pen noted last.
 */
#include "picture_log.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

namespace qxtest {
namespace {

// A paint engine that draws nothing and notes every primitive, mapped
// through the painter's transform (it declares every feature, so QPainter
// hands over untransformed primitives).
class LogEngine : public QPaintEngine {
 public:
  explicit LogEngine(std::vector<DrawnItem>* items) : QPaintEngine(QPaintEngine::AllFeatures), items_(items) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  // Only the parts flagged dirty are read; the others keep their earlier values. The pen's width
  // is kept as set, not scaled by the transform as the coordinates are.
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
    if (state.state() & QPaintEngine::DirtyPen) {
      pen_ = state.pen().color();
      penWidth_ = state.pen().widthF();
      penStyle_ = state.pen().style();
    }
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) line(lines[i].p1(), lines[i].p2());
  }
  // A recorded picture may hand its lines back as open polygons or paths.
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    // Only open polylines are taken: three points give two lines, and other polygon modes add
    // nothing.
    if (mode != PolylineMode) return;
    for (int i = 1; i < count; ++i) line(points[i - 1], points[i]);
  }
  void drawPath(const QPainterPath& path) override {
    // Starts at 1 because each line needs the element before it as its start. Curve elements add
    // no item.
    for (int i = 1; i < path.elementCount(); ++i) {
      const QPainterPath::Element to = path.elementAt(i);
      if (to.isLineTo()) line(path.elementAt(i - 1), to);
    }
  }
  void drawEllipse(const QRectF& rect) override {
    DrawnItem item;
    item.kind = DrawnItem::Circle;
    // The radius is half the mapped width, the height ignored: a rect 10 wide under a scale of 2
    // gives 10.
    const QRectF mapped = transform_.mapRect(rect);
    item.from = mapped.center();
    item.radius = mapped.width() / 2;
    item.pen = pen_;
    items_->push_back(item);
  }
  void drawTextItem(const QPointF& p, const QTextItem& textItem) override {
    DrawnItem item;
    item.kind = DrawnItem::Text;
    item.from = transform_.map(p);
    item.text = textItem.text();
    item.pen = pen_;
    items_->push_back(item);
  }
  // Pure virtual in QPaintEngine, so it must be defined; pixmaps leave no item.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

 private:
  void line(QPointF from, QPointF to) {
    DrawnItem item;
    item.kind = DrawnItem::Line;
    item.from = transform_.map(from);
    item.to = transform_.map(to);
    item.pen = pen_;
    item.penWidth = penWidth_;
    item.penStyle = penStyle_;
    items_->push_back(item);
  }

  std::vector<DrawnItem>* items_;
  QTransform transform_;
  QColor pen_;
  double penWidth_ = 0;
  Qt::PenStyle penStyle_ = Qt::SolidLine;
};

class LogDevice : public QPaintDevice {
 public:
  explicit LogDevice(std::vector<DrawnItem>* items) : engine_(items) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
      case PdmHeight: return 100000;
      case PdmWidthMM:
      // Matches the pixel size at 96 dpi: 100000 / 96 * 25.4 is about 26458 mm.
      case PdmHeightMM: return 26458;
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      // The ratio 1 in Qt's scaled integer form.
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  // Mutable because the const paintEngine() must return a non-const pointer.
  mutable LogEngine engine_;
};

}  // namespace

std::vector<DrawnItem> PictureItems(const QPicture& picture) {
  std::vector<DrawnItem> items;
  LogDevice device(&items);
  QPainter painter(&device);
  QPicture copy = picture;  // play is not const
  copy.play(&painter);
  painter.end();
  return items;
}

}  // namespace qxtest
