#pragma once
// The drawing vocabulary that the page document and the drawing surface
// share: pen colour, style and width, fill, font, text colour and angle,
// lines, circles, rectangles, polylines and texts, in the drawing's own
// units. Each drawing says how its units map onto the QPainter it records
// into; the rest is here, once.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QVector>

#include <cmath>
#include <cstdint>

namespace qxgui {

class DisplayList;

class DrawingVocabulary {
 public:
  virtual ~DrawingVocabulary() = default;

  // ---- Pen and fill (colours as BGR numbers) ----
  void setPenColor(int32_t bgr) { penColor_ = bgr; }
  int32_t penColor() const { return penColor_; }
  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
  void setPenStyle(int style) { penStyle_ = style; }
  int penStyle() const { return penStyle_; }
  // In the drawing's width unit (the page: twips; the surface: pixels).
  void setPenWidth(double width) { penWidth_ = width < 0 ? 0 : width; }
  double penWidth() const { return penWidth_; }
  void setBrushColor(int32_t bgr) { brushColor_ = bgr; }
  int32_t brushColor() const { return brushColor_; }
  // 0 filled with the brush colour, 1 outline only.
  void setFillStyle(int style) { fillStyle_ = style == 0 ? 0 : 1; }
  int fillStyle() const { return fillStyle_; }

  // ---- Font and text ----
  void setFontName(const QString& name) { fontName_ = name; }
  QString fontName() const { return fontName_; }
  // Points; fractions are kept.
  void setFontSize(double points) { fontSize_ = points > 0 ? points : fontSize_; }
  double fontSize() const { return fontSize_; }
  void setFontUnderline(bool on) { underline_ = on; }
  bool fontUnderline() const { return underline_; }
  void setFontBold(bool on) { bold_ = on; }
  bool fontBold() const { return bold_; }
  void setTextColor(int32_t bgr) { textColor_ = bgr; }
  int32_t textColor() const { return textColor_; }
  // Tenths of a degree, counter-clockwise; kept as a whole number of tenths.
  void setTextAngle(double tenths) { textAngle_ = static_cast<int>(std::lround(tenths)); }
  int textAngle() const { return textAngle_; }

  // Width and height of a text in the present font, in the drawing's units.
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text) const;

  // ---- Shapes, in the drawing's units ----
  void DrawLine(double x1, double y1, double x2, double y2);
  void DrawCircle(double x, double y, double radius);
  void DrawRectangle(double x1, double y1, double x2, double y2);
  void Polyline(const QVector<QPointF>& points);
  // The points as blank-separated numbers "x1 y1 x2 y2 …"; an odd number
  // at the end is left out.
  void Polyline(const QString& pairs);
  // A text with its top-left corner at (x, y), turned by the text angle.
  void DrawText(double x, double y, const QString& text);

  // The font a text is drawn in, with its size in canvas units.
  QFont canvasFont() const;

 protected:
  // The painter of the picture being recorded; null when there is none.
  virtual QPainter* canvas() = 0;
  // The display list the drawing is kept in instead of a picture (the
  // canvas is then not asked for); null when it records into a picture.
  virtual DisplayList* listCanvas() { return nullptr; }
  virtual QPointF toCanvas(double x, double y) const = 0;
  // A pen width in canvas units.
  virtual double penWidthToCanvas(double width) const = 0;
  // Canvas units per point of font size (the page: 20 twips).
  virtual double canvasPerPoint() const = 0;
  // Canvas lengths back in the drawing's units, across and down.
  virtual double canvasToUnitsX(double length) const = 0;
  virtual double canvasToUnitsY(double length) const = 0;
  // Pens of a constant width on the device whatever the scale (the surface).
  virtual bool cosmeticPens() const { return false; }
  // Texts are recorded upside down, for a window whose y runs up (the
  // surface), so that they read upright when shown.
  virtual bool textsFlipped() const { return false; }
  // How much taller than wide a text is recorded, in canvas units: 1 unless
  // the drawing's two axes have different scales and its texts are to read
  // undistorted (the surface's screen-sized texts).
  virtual double textStretch() const { return 1; }

  const QPen& currentPen() const;
  const QBrush& currentBrush() const;

 private:
  int32_t penColor_ = 0;
  int penStyle_ = 0;
  double penWidth_ = 1;
  int32_t brushColor_ = 0;
  int fillStyle_ = 1;
  QString fontName_ = QStringLiteral("ＭＳ 明朝");
  double fontSize_ = 10;
  bool underline_ = false;
  bool bold_ = false;
  int32_t textColor_ = 0;
  int textAngle_ = 0;
  // The pen and brush last made, with what they were made of: most calls
  // draw with the pen of the call before.
  struct PenMade {
    QPen pen;
    int32_t color = 0;
    int style = -1;
    double width = -1;
    bool cosmetic = false;
  };
  mutable PenMade penMade_;
  mutable QBrush brushMade_{Qt::NoBrush};
  mutable int32_t brushMadeColor_ = -1;
  mutable int brushMadeStyle_ = -1;
};

}  // namespace qxgui
