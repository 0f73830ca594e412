#include "planview/name_labels.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <cmath>

#include "foundation/draw_style.h"
#include "foundation/drawing_surface.h"

namespace qxgui {
namespace {

// The layer over the picture that paints the shown labels as plain text
// labels of their size paint their captions: left, centred across,
// in the label's colour (the picture's text colour until one is set).
class LabelLayer : public QWidget {
 public:
  LabelLayer(DrawingSurface* picture, const NameLabels& labels) : QWidget(picture), labels_(labels) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setGeometry(picture->rect());
    picture->installEventFilter(this);
    show();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QStyle* style = QWidget::style();
    QPalette palette = this->palette();
    const QColor plain = palette.color(QPalette::WindowText);
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextForceLeftToRight;
    // A caption of one line without tabs that fits its label is drawn from
    // its layout, where the label's text drawing lays it out anew each time:
    // at the left, centred across the label's height, the same pixels.
    const QFontMetrics metrics(font());
    for (const NameLabels::Entry& entry : labels_.Entries()) {
      if (!entry.shown || entry.text.isEmpty()) continue;
      const QColor colour = entry.coloured ? bgrColor(entry.bgr) : plain;
      const QRect box(entry.pixel, entry.size);
      if (NameLabels::Plain(entry.text) && metrics.height() <= box.height() &&
          entry.laidOut.size().width() <= box.width()) {
        painter.setPen(colour);
        painter.drawStaticText(QPointF(box.x(), box.y() + (box.height() - metrics.height()) / 2.0), entry.laidOut);
        continue;
      }
      palette.setColor(QPalette::WindowText, colour);
      style->drawItemText(&painter, box, kFlags, palette, true, entry.text, QPalette::WindowText);
    }
  }

 private:
  const NameLabels& labels_;
};

}  // namespace

NameLabels::NameLabels(DrawingSurface* picture) : picture_(picture), font_(mappedFont(fontName_, fontPoints_)) {}

void NameLabels::Load(int32_t size) {
  if (!layer_ && picture_ && size > Count()) {
    layer_ = new LabelLayer(picture_, *this);
    layer_->setFont(font_);
    measure_ = new QLabel(layer_);
    measure_->hide();
    measure_->setFont(font_);
  }
  if (size > Count()) labels_.resize(std::size_t(size));
}

QSize NameLabels::sizeFor(const QString& text) {
  if (!measure_) return {};
  const auto known = sizes_.constFind(text);
  if (known != sizes_.constEnd()) return *known;
  measure_->setText(text);
  measure_->adjustSize();
  return sizes_[text] = measure_->size();
}

void NameLabels::repaint() const {
  // Marked through the picture, the layer is painted with the picture under
  // it in one pass. Marked on its own, a transparent widget over an opaque
  // one makes the window paint the picture a second time beneath it.
  if (layer_) picture_->update();
}

bool NameLabels::Plain(const QString& text) {
  for (const QChar c : text)
    if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      return false;
  return true;
}

void NameLabels::layOut(Entry& e) const {
  e.laidOut = QStaticText(e.text);
  e.laidOut.setTextFormat(Qt::PlainText);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  e.laidOut.setTextOption(option);
  e.laidOut.prepare(QTransform(), font_);
}

void NameLabels::setCaption(int32_t i, const QString& text) {
  Entry& e = entry(i);
  if (e.text == text) return;
  e.text = text;
  e.size = sizeFor(text);
  layOut(e);
  if (e.shown) repaint();
}

void NameLabels::setVisible(int32_t i, bool on) {
  Entry& e = entry(i);
  if (e.shown == on) return;
  e.shown = on;
  repaint();
}

void NameLabels::setForeColor(int32_t i, int32_t bgr) {
  Entry& e = entry(i);
  if (e.bgr == bgr) return;
  e.bgr = bgr;
  e.coloured = true;
  if (e.shown) repaint();
}

void NameLabels::Move(int32_t i, double left, double top) {
  Entry& e = entry(i);
  e.left = left;
  e.top = top;
  const QPoint before = e.pixel;
  place(e);
  if (e.shown && e.pixel != before) repaint();
}

double NameLabels::unitsPerPixelX() const {
  return picture_->width() > 0 ? picture_->ScaleWidth() / picture_->width() : 1;
}

double NameLabels::unitsPerPixelY() const {
  return picture_->height() > 0 ? picture_->ScaleHeight() / picture_->height() : 1;
}

double NameLabels::Width(int32_t i) const { return entry(i).size.width() * std::fabs(unitsPerPixelX()); }

double NameLabels::Height(int32_t i) const { return entry(i).size.height() * std::fabs(unitsPerPixelY()); }

void NameLabels::setFontSize(double points) {
  fontPoints_ = points;
  font_ = mappedFont(fontName_, points);
  sizes_.clear();
  if (layer_) {
    layer_->setFont(font_);
    measure_->setFont(font_);
  }
  for (Entry& e : labels_) {
    e.size = sizeFor(e.text);
    layOut(e);
  }
  repaint();
}

double NameLabels::TextWidth(const QString& text) const {
  return QFontMetricsF(font_).horizontalAdvance(text) * std::fabs(unitsPerPixelX());
}

double NameLabels::TextHeight(const QString& text) const {
  Q_UNUSED(text);
  return QFontMetricsF(font_).height() * std::fabs(unitsPerPixelY());
}

void NameLabels::place(Entry& e) const { e.pixel = picture_->toPixel(e.left, e.top).toPoint(); }

void NameLabels::Replace() {
  for (Entry& e : labels_) place(e);
  repaint();
}

void NameLabels::Clear(int32_t n) {
  for (int32_t i = 1; i <= n && i <= Count(); ++i) {
    setVisible(i, false);
    setCaption(i, QString());
  }
}

void NameLabels::Hide(int32_t n) {
  for (int32_t i = 1; i <= n && i <= Count(); ++i) setVisible(i, false);
}

}  // namespace qxgui
