#include "foundation/drawing_surface.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "foundation/draw_style.h"
#include "foundation/key_codes.h"

namespace qxgui {
namespace {

int buttonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int buttonsCode(Qt::MouseButtons buttons) {
  return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) | (buttons & Qt::MiddleButton ? 4 : 0);
}

}  // namespace

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

DrawingSurface::~DrawingSurface() { closeRecording(); }

// ---- Window ----

void DrawingSurface::setScaleLeft(double left) {
  left_ = left;
  windowChanged();
}

void DrawingSurface::setScaleTop(double top) {
  top_ = top;
  windowChanged();
}

void DrawingSurface::setScaleWidth(double width) {
  if (width != 0) width_ = width;
  windowChanged();
}

void DrawingSurface::setScaleHeight(double height) {
  if (height != 0) height_ = height;
  windowChanged();
}

void DrawingSurface::setWindow(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  if (width != 0) width_ = width;
  if (height != 0) height_ = height;
  windowChanged();
}

void DrawingSurface::windowChanged() {
  placeLabels();
  update();
}

QTransform DrawingSurface::windowTransform() const {
  const double sx = width() / width_;
  const double sy = height() / height_;
  return QTransform(sx, 0, 0, sy, -left_ * sx, -top_ * sy);
}

QPointF DrawingSurface::toPixel(double x, double y) const { return windowTransform().map(QPointF(x, y)); }

QPointF DrawingSurface::toUser(const QPointF& pixel) const { return windowTransform().inverted().map(pixel); }

// ---- Picture ----

QPainter* DrawingSurface::canvas() {
  if (!recorder_) {
    recording_ = std::make_unique<QPicture>();
    recorder_ = std::make_unique<QPainter>(recording_.get());
    recorder_->setRenderHint(QPainter::Antialiasing);
  }
  ++drawingCalls_;
  update();
  return recorder_.get();
}

// A picture can be played only once its recording has ended: the piece
// recorded so far is closed and kept; further drawing starts a new piece.
void DrawingSurface::closeRecording() const {
  if (!recorder_) return;
  recorder_->end();
  recorder_.reset();
  pieces_.push_back(std::move(recording_));
}

void DrawingSurface::Clear() {
  if (recorder_) recorder_->end();
  recorder_.reset();
  recording_.reset();
  pieces_.clear();
  drawingCalls_ = 0;
  update();
}

QPicture DrawingSurface::Picture() const {
  closeRecording();
  QPicture whole;
  QPainter painter(&whole);
  for (const auto& piece : pieces_) painter.drawPicture(0, 0, *piece);
  painter.end();
  return whole;
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  closeRecording();
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setRenderHint(QPainter::Antialiasing);
  paintUnder(painter);
  painter.save();
  painter.setTransform(windowTransform());
  for (const auto& piece : pieces_) painter.drawPicture(0, 0, *piece);
  painter.restore();
  // The mouse tools' outlines, dotted, over the picture.
  QPen outline(Qt::black, 1, Qt::DotLine);
  painter.setPen(outline);
  painter.setBrush(Qt::NoBrush);
  if (rubberBand_) painter.drawLine(toPixel(rubberBand_->x1(), rubberBand_->y1()), toPixel(rubberBand_->x2(), rubberBand_->y2()));
  if (zoomBox_) {
    painter.drawRect(QRectF(toPixel(zoomBox_->left(), zoomBox_->top()), toPixel(zoomBox_->right(), zoomBox_->bottom()))
                         .normalized());
  }
}

void DrawingSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeLabels();
}

// ---- Labels ----

void DrawingSurface::setLabel(int index, double x, double y, const QString& text, const QColor& color) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= labels_.size()) labels_.resize(static_cast<size_t>(index) + 1);
  Label& entry = labels_[static_cast<size_t>(index)];
  if (!entry.widget) {
    entry.widget = new QLabel(this);
    entry.widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    entry.widget->setFont(mappedFont(QStringLiteral("ＭＳ ゴシック"), 9));
  }
  entry.x = x;
  entry.y = y;
  entry.widget->setText(text);
  QPalette palette = entry.widget->palette();
  palette.setColor(QPalette::WindowText, color);
  entry.widget->setPalette(palette);
  entry.widget->adjustSize();
  entry.widget->show();
  placeLabels();
}

void DrawingSurface::hideLabel(int index) {
  if (QLabel* widget = label(index)) widget->hide();
}

void DrawingSurface::hideLabels() {
  for (const Label& entry : labels_) {
    if (entry.widget) entry.widget->hide();
  }
}

QLabel* DrawingSurface::label(int index) const {
  return index >= 0 && static_cast<size_t>(index) < labels_.size() ? labels_[static_cast<size_t>(index)].widget : nullptr;
}

void DrawingSurface::placeLabels() {
  for (const Label& entry : labels_) {
    if (entry.widget) entry.widget->move(toPixel(entry.x, entry.y).toPoint());
  }
}

// ---- Outlines ----

void DrawingSurface::setRubberBand(const QLineF& line) {
  rubberBand_ = line;
  update();
}

void DrawingSurface::setZoomBox(const QRectF& box) {
  zoomBox_ = box;
  update();
}

void DrawingSurface::clearOutlines() {
  rubberBand_.reset();
  zoomBox_.reset();
  update();
}

// ---- Mouse ----

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
  const QPointF at = toUser(event->position());
  emit mouseDown(buttonCode(event->button()), shiftStateOf(event->modifiers()), at.x(), at.y());
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = toUser(event->position());
  emit mouseMove(buttonsCode(event->buttons()), shiftStateOf(event->modifiers()), at.x(), at.y());
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = toUser(event->position());
  emit mouseUp(buttonCode(event->button()), shiftStateOf(event->modifiers()), at.x(), at.y());
}

void DrawingSurface::wheelEvent(QWheelEvent* event) {
  const QPointF at = toUser(event->position());
  emit wheel(event->angleDelta().y(), at.x(), at.y());
  event->accept();
}

}  // namespace qxgui
