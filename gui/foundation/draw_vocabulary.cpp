#include "foundation/draw_vocabulary.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>

#include "foundation/display_list.h"
#include "foundation/draw_style.h"

namespace qxgui {

QFont DrawingVocabulary::canvasFont() const {
  QFont font(mappedFontFamily(fontName_));
  // Sizes in canvas units, so that the picture plays back at any resolution;
  // no hinting, so that widths are the design widths (a half-width character
  // of the fixed-pitch faces exactly half a full-width one).
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize_ * canvasPerPoint()))));
  font.setHintingPreference(QFont::PreferNoHinting);
  // Unshaped: shaping gives some characters a glyph that the face's character
  // map does not name (a digit beside a Latin letter in the proportional
  // faces), and the PDF writer leaves such a glyph out of the text layer, so
  // that a reader's search and copy miss it. Japanese and Latin text needs no
  // shaping.
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setUnderline(underline_);
  font.setBold(bold_);
  return font;
}

double DrawingVocabulary::TextWidth(const QString& text) const {
  return canvasToUnitsX(QFontMetricsF(canvasFont()).horizontalAdvance(text));
}

double DrawingVocabulary::TextHeight(const QString& text) const {
  const QFontMetricsF metrics(canvasFont());
  const qsizetype lines = std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
  return canvasToUnitsY(metrics.height() * static_cast<double>(lines) * textStretch());
}

const QPen& DrawingVocabulary::currentPen() const {
  const double width = penWidthToCanvas(penWidth_);
  const bool cosmetic = cosmeticPens();
  PenMade& made = penMade_;
  if (made.style == penStyle_ && made.color == penColor_ && made.width == width && made.cosmetic == cosmetic)
    return made.pen;
  QPen pen(bgrColor(penColor_));
  pen.setStyle(penStyleOf(penStyle_));
  pen.setWidthF(width);
  pen.setCosmetic(cosmetic);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  made = {pen, penColor_, penStyle_, width, cosmetic};
  return made.pen;
}

const QBrush& DrawingVocabulary::currentBrush() const {
  if (fillStyle_ != brushMadeStyle_ || (fillStyle_ == 0 && brushColor_ != brushMadeColor_)) {
    brushMade_ = fillStyle_ == 0 ? QBrush(bgrColor(brushColor_)) : QBrush(Qt::NoBrush);
    brushMadeStyle_ = fillStyle_;
    brushMadeColor_ = brushColor_;
  }
  return brushMade_;
}

void DrawingVocabulary::DrawLine(double x1, double y1, double x2, double y2) {
  if (DisplayList* list = listCanvas()) {
    list->line(currentPen(), toCanvas(x1, y1), toCanvas(x2, y2));
    return;
  }
  QPainter* painter = canvas();
  if (!painter) return;
  painter->setPen(currentPen());
  painter->drawLine(toCanvas(x1, y1), toCanvas(x2, y2));
}

void DrawingVocabulary::DrawCircle(double x, double y, double radius) {
  DisplayList* list = listCanvas();
  QPainter* painter = list ? nullptr : canvas();
  if (!list && !painter) return;
  const QPointF centre = toCanvas(x, y);
  const QPointF edge = toCanvas(x + radius, y);
  const double r = std::abs(edge.x() - centre.x());
  if (list) {
    // The box QPainter::drawEllipse(centre, r, r) draws.
    list->ellipse(currentPen(), currentBrush(), QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
    return;
  }
  painter->setPen(currentPen());
  painter->setBrush(currentBrush());
  painter->drawEllipse(centre, r, r);
}

void DrawingVocabulary::DrawRectangle(double x1, double y1, double x2, double y2) {
  if (DisplayList* list = listCanvas()) {
    list->rectangle(currentPen(), currentBrush(), QRectF(toCanvas(x1, y1), toCanvas(x2, y2)).normalized());
    return;
  }
  QPainter* painter = canvas();
  if (!painter) return;
  painter->setPen(currentPen());
  painter->setBrush(currentBrush());
  painter->drawRect(QRectF(toCanvas(x1, y1), toCanvas(x2, y2)).normalized());
}

void DrawingVocabulary::Polyline(const QVector<QPointF>& points) {
  DisplayList* list = listCanvas();
  QPainter* painter = list ? nullptr : canvas();
  if ((!list && !painter) || points.size() < 2) return;
  QVector<QPointF> mapped;
  mapped.reserve(points.size());
  for (const QPointF& point : points) mapped.push_back(toCanvas(point.x(), point.y()));
  if (list) {
    list->polyline(currentPen(), mapped.constData(), static_cast<int>(mapped.size()));
    return;
  }
  painter->setPen(currentPen());
  painter->drawPolyline(mapped.constData(), static_cast<int>(mapped.size()));
}

void DrawingVocabulary::Polyline(const QString& pairs) {
  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  const QStringList numbers = pairs.split(kBlanks, Qt::SkipEmptyParts);
  QVector<QPointF> points;
  for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
    bool okX = false, okY = false;
    const double x = numbers.at(i).toDouble(&okX);
    const double y = numbers.at(i + 1).toDouble(&okY);
    if (!okX || !okY) return;  // a text that is not a list of numbers draws nothing
    points.push_back(QPointF(x, y));
  }
  Polyline(points);
}

void DrawingVocabulary::DrawText(double x, double y, const QString& text) {
  DisplayList* list = listCanvas();
  QPainter* painter = list ? nullptr : canvas();
  if ((!list && !painter) || text.isEmpty()) return;
  const QFont font = canvasFont();
  const QFontMetricsF metrics(font);
  if (list) {
    // The transform the painter's calls below make.
    QTransform at;
    at.translate(toCanvas(x, y).x(), toCanvas(x, y).y());
    at.scale(1, textsFlipped() ? -textStretch() : textStretch());
    if (textAngle_ != 0) at.rotate(-textAngle_ / 10.0);
    list->text(at, font, bgrColor(textColor_), QPointF(0, metrics.ascent()), text);
    return;
  }
  painter->save();
  painter->setFont(font);
  painter->setPen(bgrColor(textColor_));
  painter->translate(toCanvas(x, y));
  painter->scale(1, textsFlipped() ? -textStretch() : textStretch());
  if (textAngle_ != 0) painter->rotate(-textAngle_ / 10.0);
  painter->drawText(QPointF(0, metrics.ascent()), text);
  painter->restore();
}

}  // namespace qxgui
