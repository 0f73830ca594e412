/*
 * Records drawing calls in user units and replays them through a window transform whenever the
 * widget repaints. The drawing goes either into a chain of QPicture pieces or into one display
 * list, and both painting and pixel reading pass through paintContent. Replaying needs a closed
 * recording, so each reader closes the piece in progress first and the next drawing call opens
 * another. A flood fill freezes what is shown into a raster layer and notes how many pieces or
 * list operations that layer holds, so that later paints replay just the rest. Labels, outlines
 * and the paint-over hook lie above this and are absent from the pixels read back.
 */
#include "foundation/drawing_surface.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "foundation/display_list.h"
#include "foundation/draw_style.h"
#include "foundation/key_codes.h"
#include "foundation/utilities.h"

namespace qxgui {
namespace {

// The one button that caused a press or release; any button besides these three gives 0.
int buttonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// The buttons held during a move, added together: left and right held give 3.
int buttonsCode(Qt::MouseButtons buttons) {
  return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) | (buttons & Qt::MiddleButton ? 4 : 0);
}

}  // namespace

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
  // Qt no longer erases the widget before a paint event, so paintContent has to cover every pixel
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves would be reported only while a button is held.
  setMouseTracking(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

// Ends the painter while the picture it records into still exists.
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
  // A zero width is ignored and the former one kept, because windowTransform divides by it; a
  // negative one is accepted and mirrors the axis.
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
  // A user x lands at (x - left_) * sx. With left_ 100, width_ 200 and a widget 400 pixels wide,
  // sx is 2 and x 150 lands at pixel 100. A negative height_ makes sy negative: top_ 100 and
  // height_ -100 put y 100 at the upper edge and y 0 at the lower.
  const double sx = width() / width_;
  const double sy = height() / height_;
  return QTransform(sx, 0, 0, sy, -left_ * sx, -top_ * sy);
}

QPointF DrawingSurface::toPixel(double x, double y) const { return windowTransform().map(QPointF(x, y)); }

QPointF DrawingSurface::toUser(const QPointF& pixel) const { return windowTransform().inverted().map(pixel); }

double DrawingSurface::canvasPerPoint() const {
  if (!screenSizedTexts_ || width() <= 0) return unitsPerPoint_;
  // A point on the screen measured in units of the horizontal axis.
  return 20 * FormPixelsPerTwip(this) * std::fabs(width_) / width();
}

double DrawingSurface::textStretch() const {
  // A window 1000 units wide and 10 high on 500 by 100 pixels gives 0.1 / 2 = 0.05. The guards
  // keep the divisions from meeting a zero.
  if (!screenSizedTexts_ || width() <= 0 || height() <= 0 || width_ == 0) return 1;
  // Units of the vertical axis per unit of the horizontal one, pixel for pixel.
  return (std::fabs(height_) / height()) / (std::fabs(width_) / width());
}

// ---- Picture ----

QPainter* DrawingSurface::canvas() {
  // Opened on the first drawing call after closeRecording, so drawing that follows a repaint goes
  // into a new piece.
  if (!recorder_) {
    // No render hints are recorded: the screen shows the picture
    // antialiased, the raster layer takes it with exact colours.
    recording_ = std::make_unique<QPicture>();
    recorder_ = std::make_unique<QPainter>(recording_.get());
  }
  ++drawingCalls_;
  update();
  return recorder_.get();
}

// Copy on write: a use count above 1 means someone else still holds the list, so the surface goes
// on with a copy of its own.
DisplayList* DrawingSurface::listCanvas() {
  if (!list_) return nullptr;
  // A list handed out is not drawn on.
  if (list_.use_count() > 1) list_ = std::make_shared<DisplayList>(*list_);
  ++drawingCalls_;
  // A hidden surface (the image view's cache) is painted whole when shown.
  if (isVisible()) update();
  return list_.get();
}

void DrawingSurface::setKeptAsList(bool on) {
  // Asking for the mode already in force keeps the drawing; a real change of mode drops it.
  if (on == bool(list_)) return;
  Clear();
  list_ = on ? std::make_shared<DisplayList>() : nullptr;
}

std::shared_ptr<const DisplayList> DrawingSurface::PictureList() const {
  // Callers get an empty list rather than null when the drawing is kept as a picture.
  if (!list_) return std::make_shared<const DisplayList>();
  // Handed out, the list is finished: drawing on starts a copy.
  list_->squeeze();
  return list_;
}

// A picture can be played only once its recording has ended: the piece
// recorded so far is closed and kept; further drawing starts a new piece.
void DrawingSurface::closeRecording() const {
  if (!recorder_) return;
  // The painter has to end before its picture is moved into pieces_ and played. Both pointers are
  // null afterwards, which tells canvas() to begin anew.
  recorder_->end();
  recorder_.reset();
  pieces_.push_back(std::move(recording_));
}

void DrawingSurface::Clear() {
  forgetDrawing();
  // A list handed out keeps what it holds.
  if (list_ && list_.use_count() > 1) {
    auto fresh = std::make_shared<DisplayList>();
    fresh->reserveLike(*list_);
    list_ = std::move(fresh);
  } else if (list_) {
    list_->clear();
  }
}

void DrawingSurface::setPictureList(std::shared_ptr<const DisplayList> list) {
  // Ignored on a surface that keeps a picture, and for a null list, so list_ stays set once list
  // mode is on.
  if (!list_ || !list) return;
  forgetDrawing();
  // Shared, it is drawn on only as a copy (listCanvas).
  list_ = std::const_pointer_cast<DisplayList>(std::move(list));
}

void DrawingSurface::forgetDrawing() {
  // The painter is ended and released before the picture it paints on is destroyed.
  if (recorder_) recorder_->end();
  recorder_.reset();
  recording_.reset();
  pieces_.clear();
  raster_ = QImage();
  // These counts must fall with the raster layer; left standing, they would make paintContent skip
  // the first operations of the next drawing.
  rasterPieces_ = 0;
  rasterOps_ = 0;
  drawingCalls_ = 0;
  update();
}

QPicture DrawingSurface::Picture() const {
  if (list_) return list_->picture();
  closeRecording();
  // One piece is the whole picture already: it is shared, not played into
  // a copy (which would cost a replay and a check of every byte).
  if (pieces_.size() == 1) return *pieces_.front();
  // Plays all pieces in the order they were drawn, also those already in the raster layer; flood
  // fills are pixels and do not appear here. With no pieces the result is an empty picture.
  QPicture whole;
  QPainter painter(&whole);
  for (const auto& piece : pieces_) painter.drawPicture(0, 0, *piece);
  painter.end();
  return whole;
}

void DrawingSurface::paintContent(QPainter& painter, bool antialiased) {
  closeRecording();
  painter.setRenderHint(QPainter::Antialiasing, antialiased);
  painter.setRenderHint(QPainter::TextAntialiasing, antialiased);
  if (!underCoversAll(painter)) painter.fillRect(rect(), palette().color(QPalette::Window));
  paintUnder(painter);
  // Drawn before the window transform is set, because the layer is in pixels.
  if (!raster_.isNull()) painter.drawImage(0, 0, raster_);
  painter.save();
  painter.setTransform(windowTransform());
  // The raster layer already shows the pieces before rasterPieces_. If three were finished at the
  // fill and two came later, only indexes 3 and 4 are played.
  for (size_t k = rasterPieces_; k < pieces_.size(); ++k) painter.drawPicture(0, 0, *pieces_[k]);
  if (list_) list_->play(painter, rasterOps_);
  painter.restore();
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  QPainter painter(this);
  paintContent(painter, true);
  // The mouse tools' outlines over the picture.
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  painter.setBrush(Qt::NoBrush);
  if (rubberBand_) {
    if (rubberBandDotted_) painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(toPixel(rubberBand_->x1(), rubberBand_->y1()), toPixel(rubberBand_->x2(), rubberBand_->y2()));
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  }
  if (zoomBox_) {
    // With y running up, or a box dragged backwards, the mapped corners come out in reverse order;
    // normalized() puts them right.
    painter.drawRect(QRectF(toPixel(zoomBox_->left(), zoomBox_->top()), toPixel(zoomBox_->right(), zoomBox_->bottom()))
                         .normalized());
  }
  if (paintOver_) {
    painter.save();
    paintOver_(painter);
    painter.restore();
  }
}

void DrawingSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Labels are child widgets at fixed pixels, so a new size must move them, whereas the picture is
  // fitted anew at each paint.
  placeLabels();
}

// ---- Labels ----

void DrawingSurface::setLabel(int index, double x, double y, const QString& text, const QColor& color) {
  if (index < 0) return;
  // Index 5 on an empty list makes six entries, of which 0 to 4 have no widget; hence the null
  // checks wherever labels are walked.
  if (static_cast<size_t>(index) >= labels_.size()) labels_.resize(static_cast<size_t>(index) + 1);
  Label& entry = labels_[static_cast<size_t>(index)];
  if (!entry.widget) {
    // The surface is the parent and deletes the label; later calls with the same index reuse it.
    entry.widget = new QLabel(this);
    // Mouse events over a label go on to the surface beneath.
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

void DrawingSurface::setRubberBand(const QLineF& line, bool dotted) {
  rubberBand_ = line;
  rubberBandDotted_ = dotted;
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

// ---- Paint-over hook, back colour and raster layer ----

void DrawingSurface::setPaintOver(PaintHook hook) {
  paintOver_ = std::move(hook);
  update();
}

void DrawingSurface::setBackColor(int32_t bgr) {
  QPalette palette = this->palette();
  // The palette is the only place the back colour is kept: paintContent and backColor both read it
  // there.
  palette.setColor(QPalette::Window, bgrColor(bgr));
  setPalette(palette);
  update();
}

int32_t DrawingSurface::backColor() const { return bgrNumber(palette().color(QPalette::Window)); }

QImage DrawingSurface::Raster() {
  QImage image(size(), QImage::Format_RGB32);
  QPainter painter(&image);
  // Without antialiasing no blended colours arise at line edges, which the exact comparison in
  // FloodFill relies on.
  paintContent(painter, false);
  return image;
}

int32_t DrawingSurface::Point(double x, double y) {
  const QPoint pixel = toPixel(x, y).toPoint();
  // The position is rounded to the nearest pixel first: on 100 pixels, 99.6 becomes 100 and counts
  // as outside. Each call renders the whole surface, so many pixels are cheaper read from one
  // Raster().
  if (!rect().contains(pixel)) return -1;
  return bgrNumber(QColor(Raster().pixel(pixel)));
}

void DrawingSurface::FloodFill(double x, double y, int32_t borderBgr, int32_t fillBgr) {
  const QPoint start = toPixel(x, y).toPoint();
  if (!rect().contains(start)) return;
  // Rendering also closes the recording, so pieces_ is complete when it is counted below.
  QImage image = Raster();
  const QRgb border = bgrColor(borderBgr).rgb();
  const QRgb fill = bgrColor(fillBgr).rgb();
  if (image.pixel(start) == border) return;
  // A span fill: each row's run of fillable pixels at once, the rows above
  // and below searched for new runs.
  std::vector<bool> filled(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()), false);
  // The map of filled pixels is what ends the search: the fill colour usually differs from the
  // border colour, so a filled pixel would otherwise count as fillable again.
  const auto fillable = [&](int px, int py) {
    return !filled[static_cast<size_t>(py) * static_cast<size_t>(image.width()) + static_cast<size_t>(px)] &&
           image.pixel(px, py) != border;
  };
  std::vector<QPoint> pending{start};
  while (!pending.empty()) {
    const QPoint at = pending.back();
    pending.pop_back();
    // Another run may have filled this pixel since it was queued.
    if (!fillable(at.x(), at.y())) continue;
    int left = at.x(), right = at.x();
    while (left > 0 && fillable(left - 1, at.y())) --left;
    while (right < image.width() - 1 && fillable(right + 1, at.y())) ++right;
    for (int px = left; px <= right; ++px) {
      image.setPixel(px, at.y(), fill);
      filled[static_cast<size_t>(at.y()) * static_cast<size_t>(image.width()) + static_cast<size_t>(px)] = true;
    }
    for (const int row : {at.y() - 1, at.y() + 1}) {
      if (row < 0 || row >= image.height()) continue;
      // Queues only the first pixel of each run. For a span from 2 to 9 with a border pixel at 5
      // in the next row, 2 and 6 are queued; a run reaching left of 2 is widened when its turn
      // comes.
      for (int px = left; px <= right; ++px)
        if (fillable(px, row) && (px == left || !fillable(px - 1, row))) pending.emplace_back(px, row);
    }
  }
  raster_ = std::move(image);
  // The new layer includes any earlier one and everything drawn so far, so replay starts after
  // these counts.
  rasterPieces_ = pieces_.size();
  rasterOps_ = list_ ? list_->size() : 0;
  update();
}

// ---- Mouse ----

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
  const QPointF at = toUser(event->position());
  emit mouseDown(buttonCode(event->button()), shiftStateOf(event->modifiers()), at.x(), at.y());
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = toUser(event->position());
  // A move has no button of its own, so the held buttons are reported instead.
  emit mouseMove(buttonsCode(event->buttons()), shiftStateOf(event->modifiers()), at.x(), at.y());
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = toUser(event->position());
  emit mouseUp(buttonCode(event->button()), shiftStateOf(event->modifiers()), at.x(), at.y());
}

void DrawingSurface::wheelEvent(QWheelEvent* event) {
  const QPointF at = toUser(event->position());
  emit wheel(event->angleDelta().y(), at.x(), at.y());
  // Accepted, so that the wheel does not also scroll a parent widget.
  event->accept();
}

}  // namespace qxgui
