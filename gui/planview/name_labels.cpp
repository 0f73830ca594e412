#include "planview/name_labels.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

#include "foundation/draw_style.h"
#include "foundation/drawing_surface.h"

namespace qxgui {

NameLabels::NameLabels(DrawingSurface* picture) : picture_(picture) {}

void NameLabels::Load(int32_t size) {
  for (int32_t i = Count() + 1; i <= size; ++i) {
    Entry entry;
    entry.widget = new QLabel(picture_);
    entry.widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    entry.widget->setAttribute(Qt::WA_TranslucentBackground);
    entry.widget->setAutoFillBackground(false);
    entry.widget->setFont(mappedFont(fontName_, fontPoints_));
    entry.widget->hide();
    labels_.push_back(entry);
  }
}

QLabel* NameLabels::widget(int32_t i) const {
  return i >= 1 && i <= Count() ? labels_[std::size_t(i - 1)].widget : nullptr;
}

QString NameLabels::Caption(int32_t i) const { return widget(i)->text(); }

void NameLabels::setCaption(int32_t i, const QString& text) {
  QLabel* label = widget(i);
  if (label->text() == text) return;
  label->setText(text);
  label->adjustSize();
}

bool NameLabels::Visible(int32_t i) const { return !widget(i)->isHidden(); }

void NameLabels::setVisible(int32_t i, bool on) { widget(i)->setVisible(on); }

void NameLabels::setForeColor(int32_t i, int32_t bgr) {
  Entry& entry = labels_[std::size_t(i - 1)];
  if (entry.bgr == bgr) return;
  entry.bgr = bgr;
  QPalette palette = entry.widget->palette();
  palette.setColor(QPalette::WindowText, bgrColor(bgr));
  entry.widget->setPalette(palette);
}

int32_t NameLabels::ForeColor(int32_t i) const { return labels_[std::size_t(i - 1)].bgr; }

void NameLabels::Move(int32_t i, double left, double top) {
  Entry& entry = labels_[std::size_t(i - 1)];
  entry.left = left;
  entry.top = top;
  place(entry);
}

double NameLabels::unitsPerPixelX() const {
  return picture_->width() > 0 ? picture_->ScaleWidth() / picture_->width() : 1;
}

double NameLabels::unitsPerPixelY() const {
  return picture_->height() > 0 ? picture_->ScaleHeight() / picture_->height() : 1;
}

double NameLabels::Width(int32_t i) const { return widget(i)->width() * std::fabs(unitsPerPixelX()); }

double NameLabels::Height(int32_t i) const { return widget(i)->height() * std::fabs(unitsPerPixelY()); }

void NameLabels::setFontSize(double points) {
  fontPoints_ = points;
  const QFont font = mappedFont(fontName_, points);
  for (const Entry& entry : labels_) {
    entry.widget->setFont(font);
    entry.widget->adjustSize();
  }
}

double NameLabels::TextWidth(const QString& text) const {
  return QFontMetricsF(mappedFont(fontName_, fontPoints_)).horizontalAdvance(text) * std::fabs(unitsPerPixelX());
}

double NameLabels::TextHeight(const QString& text) const {
  Q_UNUSED(text);
  return QFontMetricsF(mappedFont(fontName_, fontPoints_)).height() * std::fabs(unitsPerPixelY());
}

void NameLabels::place(const Entry& entry) const { entry.widget->move(picture_->toPixel(entry.left, entry.top).toPoint()); }

void NameLabels::Replace() {
  for (const Entry& entry : labels_) place(entry);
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
