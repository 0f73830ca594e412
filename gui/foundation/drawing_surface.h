#pragma once
// The drawing surface of the plan view and the sketches: a retained picture
// in user units, shown through a window of those units (ScaleLeft,
// ScaleWidth, ScaleTop, ScaleHeight; a negative height makes y run up).
// Moving or resizing the window only shows another part of what is held: no
// drawing call runs again, and no pixel buffer of the whole drawing area is
// kept (the plan view holds ±32000 twips). Pens keep their width in pixels.
//
// Over the picture the surface shows name labels placed at user
// coordinates, and the rubber band and zoom box of the mouse tools (in
// place of an XOR pen: removing them leaves the picture as it was), and
// last whatever its paint-over hook paints (a frame, a cross-hair). Mouse
// buttons, moves and the wheel are reported in user units.
//
// A sketch that works on pixels (reads a pixel, flood-fills an area) gets a
// raster layer: FloodFill renders what is shown into pixels, fills them and
// keeps them under what is drawn after it, until the next Clear. The layer
// is in pixels: a later change of the window or the size neither moves nor
// scales it. Lines are rendered into it without antialiasing, so that a
// boundary is exactly its pen's colour.
#include <QColor>
#include <QLineF>
#include <QPicture>
#include <QRectF>
#include <QWidget>

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/draw_vocabulary.h"

class QLabel;

namespace qxgui {
class DisplayList;
}

namespace qxgui {

class DrawingSurface : public QWidget, public DrawingVocabulary {
  Q_OBJECT

 public:
  explicit DrawingSurface(QWidget* parent = nullptr);
  ~DrawingSurface() override;

  // ---- The window of user units shown ----
  double ScaleLeft() const { return left_; }
  double ScaleTop() const { return top_; }
  double ScaleWidth() const { return width_; }
  double ScaleHeight() const { return height_; }
  void setScaleLeft(double left);
  void setScaleTop(double top);
  void setScaleWidth(double width);
  void setScaleHeight(double height);
  void setWindow(double left, double top, double width, double height);
  QPointF toPixel(double x, double y) const;
  QPointF toUser(const QPointF& pixel) const;

  // ---- The picture ----
  // Drops everything drawn.
  void Clear();
  // Everything drawn, as one picture in user units.
  QPicture Picture() const;
  // A surface that keeps what is drawn as a display list instead of a
  // picture (a drawing played many times, whose picture would only be
  // serialised to be parsed again); set before drawing. Picture() still
  // answers, recorded from the list.
  void setKeptAsList(bool on);
  bool keptAsList() const { return bool(list_); }
  // Everything drawn, as a display list (empty unless kept as one). The list
  // handed out stays as it is: drawing on starts a copy.
  std::shared_ptr<const DisplayList> PictureList() const;
  // A list handed out earlier (PictureList) made this surface's drawing
  // again, as Clear and the drawing of it would (a surface kept as a list).
  void setPictureList(std::shared_ptr<const DisplayList> list);
  // Drawing operations recorded since the last Clear (tests: a window
  // change records none).
  int drawingCalls() const { return drawingCalls_; }
  // The size of a font point in user units (the plan view: 20 twips).
  void setUnitsPerPoint(double units) { unitsPerPoint_ = units > 0 ? units : unitsPerPoint_; }
  // Texts drawn from now on take their point size on the screen whatever the
  // window, also one whose axes have different scales (a sketch of slopes):
  // TextWidth and TextHeight answer in the window's units of each axis.
  void setScreenSizedTexts(bool on) { screenSizedTexts_ = on; }

  // ---- Labels over the picture ----
  void setLabel(int index, double x, double y, const QString& text, const QColor& color = Qt::black);
  void hideLabel(int index);
  void hideLabels();
  QLabel* label(int index) const;

  // ---- The mouse tools' outlines over the picture, in user units ----
  // Solid lines; a dotted line for a measure.
  void setRubberBand(const QLineF& line, bool dotted = false);
  void setZoomBox(const QRectF& box);
  void clearOutlines();

  // ---- Paint-over hook ----
  // Paints over everything else at every repaint; the painter maps pixels
  // (toPixel gives a user point's pixel). An empty hook paints nothing.
  using PaintHook = std::function<void(QPainter& painter)>;
  void setPaintOver(PaintHook hook);

  // ---- Back colour and raster layer (colours as BGR numbers) ----
  // The colour under everything drawn (white unless set).
  void setBackColor(int32_t bgr);
  int32_t backColor() const;
  // What the surface shows, as pixels of its size: back colour, the raster
  // layer and the picture, lines not antialiased (no labels, outlines or
  // paint-over).
  QImage Raster();
  // The colour of the pixel shown at a user point; -1 outside the surface.
  int32_t Point(double x, double y);
  // Fills, from the pixel at a user point, every pixel reached through
  // pixels not of the border colour (left, right, up and down) with the
  // fill colour, as Windows' FloodFill; the result becomes the raster layer.
  // Nothing happens when the start pixel lies outside the surface or is of
  // the border colour.
  void FloodFill(double x, double y, int32_t borderBgr, int32_t fillBgr);
  bool hasRaster() const { return !raster_.isNull(); }

 signals:
  // button 1 left, 2 right, 4 middle; shift as key_codes.h; x, y in user units.
  void mouseDown(int button, int shift, double x, double y);
  void mouseMove(int button, int shift, double x, double y);
  void mouseUp(int button, int shift, double x, double y);
  // The wheel's turn in eighths of a degree (120 a notch), at a point.
  void wheel(int delta, double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  // Paints what lies under the picture (a window of another drawing, say),
  // after the background; the painter maps pixels.
  virtual void paintUnder(QPainter& painter) { Q_UNUSED(painter); }
  // Whether paintUnder, with this painter, paints every pixel of the surface
  // opaque: the background is then not painted first.
  virtual bool underCoversAll(const QPainter& painter) const {
    Q_UNUSED(painter);
    return false;
  }

  QPainter* canvas() override;
  DisplayList* listCanvas() override;
  QPointF toCanvas(double x, double y) const override { return {x, y}; }
  double penWidthToCanvas(double width) const override { return width; }
  double canvasPerPoint() const override;
  double canvasToUnitsX(double length) const override { return length; }
  double canvasToUnitsY(double length) const override { return length; }
  bool cosmeticPens() const override { return true; }
  bool textsFlipped() const override { return height_ < 0; }
  double textStretch() const override;

 private:
  void closeRecording() const;
  // Clear but for the list.
  void forgetDrawing();
  QTransform windowTransform() const;
  // Back colour, what lies under, the raster layer and the pieces after it.
  void paintContent(QPainter& painter, bool antialiased);
  void windowChanged();
  void placeLabels();

  double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  double unitsPerPoint_ = 20;
  bool screenSizedTexts_ = false;
  // Finished pieces of the picture, and the one being recorded.
  mutable std::vector<std::unique_ptr<QPicture>> pieces_;
  mutable std::unique_ptr<QPicture> recording_;
  mutable std::unique_ptr<QPainter> recorder_;
  // The display list, when the drawing is kept as one.
  std::shared_ptr<DisplayList> list_;
  int drawingCalls_ = 0;
  struct Label {
    QLabel* widget = nullptr;
    double x = 0, y = 0;
  };
  std::vector<Label> labels_;
  std::optional<QLineF> rubberBand_;
  bool rubberBandDotted_ = false;
  std::optional<QRectF> zoomBox_;
  PaintHook paintOver_;
  // The raster layer and the number of pieces (or list operations) it holds.
  QImage raster_;
  size_t rasterPieces_ = 0;
  size_t rasterOps_ = 0;
};

}  // namespace qxgui
