// The drawing surface: a retained picture in user units shown through a
// window; labels, the mouse tools' outlines and the mouse in user units.
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "foundation/draw_style.h"
#include "foundation/drawing_surface.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

bool dark(const QImage& image, QPointF at) {
  return qGray(image.pixel(at.toPoint())) < 128;
}

// Any dark pixel within a few pixels of a point (lines are antialiased).
bool darkNear(const QImage& image, QPointF at, int reach = 2) {
  for (int dx = -reach; dx <= reach; ++dx) {
    for (int dy = -reach; dy <= reach; ++dy) {
      const QPoint p = at.toPoint() + QPoint(dx, dy);
      if (image.rect().contains(p) && qGray(image.pixel(p)) < 128) return true;
    }
  }
  return false;
}

}  // namespace

class TestDrawingSurface : public QObject {
  Q_OBJECT

 private slots:
  void windowMapsUserUnitsToPixels() {
    DrawingSurface surface;
    surface.resize(640, 640);
    surface.setWindow(-32000, 32000, 64000, -64000);  // y up
    QCOMPARE(surface.toPixel(16000, 16000), QPointF(480, 160));
    QCOMPARE(surface.toUser(QPointF(320, 320)), QPointF(0, 0));
    surface.setPenWidth(3);
    surface.DrawCircle(16000, 16000, 2000);
    const QImage image = surface.grab().toImage();
    QVERIFY(darkNear(image, QPointF(480 + 20, 160)));  // the circle's right edge
    QVERIFY(!dark(image, QPointF(480, 160)));           // outline only: the centre stays white
  }

  // Moving the window shows another part of the held picture: no drawing
  // call runs again and the drawing moves on the screen.
  void movingTheWindowNeedsNoNewDrawing() {
    DrawingSurface surface;
    surface.resize(200, 200);
    surface.setWindow(0, 0, 1000, 1000);
    surface.setPenWidth(2);
    surface.DrawLine(100, 100, 300, 100);
    const int calls = surface.drawingCalls();
    QImage before = surface.grab().toImage();
    QVERIFY(darkNear(before, QPointF(40, 20)));
    surface.setScaleLeft(100);
    surface.setScaleTop(50);
    const QImage after = surface.grab().toImage();
    QCOMPARE(surface.drawingCalls(), calls);
    QVERIFY(darkNear(after, QPointF(20, 10)));
    QVERIFY(!darkNear(after, QPointF(60, 20)));
  }

  void removedRubberBandLeavesThePictureAsItWas() {
    DrawingSurface surface;
    surface.resize(200, 200);
    surface.setWindow(0, 0, 200, 200);
    surface.DrawRectangle(20, 20, 180, 180);
    const QImage before = surface.grab().toImage();
    surface.setRubberBand(QLineF(10, 190, 190, 10));
    QVERIFY(surface.grab().toImage() != before);
    surface.setZoomBox(QRectF(50, 50, 40, 40));
    surface.clearOutlines();
    QCOMPARE(surface.grab().toImage(), before);
  }

  // " 0 0 100 -50 200 0": two segments, down to the middle point and up again.
  void polylineFromAText() {
    DrawingSurface surface;
    surface.resize(220, 80);
    surface.setWindow(-10, 10, 220, -80);
    surface.setPenWidth(1);
    surface.Polyline(QStringLiteral(" 0 0 100 -50 200 0"));
    const QImage image = surface.grab().toImage();
    QVERIFY(darkNear(image, surface.toPixel(50, -25)));
    QVERIFY(darkNear(image, surface.toPixel(150, -25)));
    QVERIFY(!darkNear(image, surface.toPixel(100, 0), 1));  // no closing segment
    const QRectF bounds = surface.Picture().boundingRect();
    QVERIFY(std::abs(bounds.left()) <= 1 && std::abs(bounds.right() - 200) <= 1);
  }

  void dottedPenAndUprightTexts() {
    DrawingSurface surface;
    surface.resize(400, 200);
    surface.setWindow(0, 2000, 8000, -4000);  // y up, 20 units a pixel
    surface.setPenStyle(2);
    surface.DrawLine(0, 1000, 8000, 1000);
    const QImage image = surface.grab().toImage();
    int darkPixels = 0;
    for (int x = 0; x < 400; ++x) darkPixels += dark(image, QPointF(x, 50)) ? 1 : 0;
    QVERIFY(darkPixels > 50 && darkPixels < 350);  // dotted: gaps between the dots
    surface.setFontName(QStringLiteral("ＭＳ ゴシック"));
    surface.setFontSize(9);
    QCOMPARE(surface.TextWidth(QStringLiteral("A")), 90.0);  // 9 pt = 180 units; half width 90
    surface.DrawText(1000, 0, QStringLiteral("L1"));
    // The text hangs below its top-left corner on the screen, upright.
    const QImage withText = surface.grab().toImage();
    bool below = false;
    const QPointF corner = surface.toPixel(1000, 0);
    for (int dy = 1; dy < 12 && !below; ++dy) {
      for (int dx = 0; dx < 10; ++dx) below = below || dark(withText, corner + QPointF(dx, dy));
    }
    QVERIFY(below);
  }

  void labelsStayAtTheirUserCoordinates() {
    DrawingSurface surface;
    surface.resize(400, 400);
    surface.setWindow(0, 0, 400, 400);
    surface.setLabel(3, 100, 50, QStringLiteral("ﾗｲﾝ1"));
    QCOMPARE(surface.label(3)->pos(), QPoint(100, 50));
    QCOMPARE(surface.label(3)->text(), QStringLiteral("ﾗｲﾝ1"));
    surface.setScaleLeft(50);
    QCOMPARE(surface.label(3)->pos(), QPoint(50, 50));
    surface.hideLabels();
    QVERIFY(surface.label(3)->isHidden());
    QCOMPARE(surface.label(7), nullptr);
  }

  void mouseInUserUnits() {
    DrawingSurface surface;
    surface.resize(640, 640);
    surface.setWindow(-32000, 32000, 64000, -64000);
    QSignalSpy downs(&surface, &DrawingSurface::mouseDown);
    QSignalSpy wheels(&surface, &DrawingSurface::wheel);
    QVERIFY(qxtest::showActive(&surface));
    QTest::mousePress(&surface, Qt::RightButton, Qt::ShiftModifier, QPoint(480, 160));
    QCOMPARE(downs.count(), 1);
    QCOMPARE(downs.at(0).at(0).toInt(), 2);
    QCOMPARE(downs.at(0).at(1).toInt(), 1);
    QCOMPARE(downs.at(0).at(2).toDouble(), 16000.0);
    QCOMPARE(downs.at(0).at(3).toDouble(), 16000.0);
    QTest::mouseRelease(&surface, Qt::RightButton, Qt::ShiftModifier, QPoint(480, 160));
    QWheelEvent turn(QPointF(320, 320), surface.mapToGlobal(QPointF(320, 320)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&surface, &turn);
    QCOMPARE(wheels.count(), 1);
    QCOMPARE(wheels.at(0).at(0).toInt(), 120);
    QCOMPARE(wheels.at(0).at(1).toDouble(), 0.0);
  }

  // A sketch's triangle on a grey ground, the ground around it filled white
  // from the top-left pixel: the inside keeps the grey, the lines stay
  // black, and what is drawn after the fill lies over it.
  void floodFillTurnsTheGroundAroundTheDrawing() {
    constexpr int32_t kGrey = 0xC0C0C0, kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF;
    DrawingSurface surface;
    surface.resize(200, 200);
    surface.setWindow(-50, 50, 100, -100);
    surface.setBackColor(kGrey);
    surface.setPenColor(kBlack);
    surface.DrawLine(-35, -20, 35, 20);
    surface.DrawLine(-35, -20, 35, -20);
    surface.DrawLine(35, -20, 35, 20);
    QCOMPARE(surface.Point(-45, 45), kGrey);
    // The screen shows the sloped side antialiased; the raster has only the
    // pen's colour on the ground's.
    const auto colours = [](const QImage& image) {
      QSet<QRgb> found;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) found.insert(image.pixel(x, y));
      return found.size();
    };
    QVERIFY(colours(surface.grab().toImage()) > 2);
    QCOMPARE(colours(surface.Raster()), qsizetype(2));
    surface.FloodFill(surface.ScaleLeft(), surface.ScaleTop(), kBlack, kWhite);
    QVERIFY(surface.hasRaster());
    QCOMPARE(surface.Point(-45, 45), kWhite);  // outside, above the sloped side
    QCOMPARE(surface.Point(0, -40), kWhite);   // outside, below the base
    QCOMPARE(surface.Point(20, -10), kGrey);   // inside the triangle
    QCOMPARE(surface.Point(0, -20), kBlack);   // on the base
    QCOMPARE(surface.Point(60, 0), -1);        // beyond the surface
    QCOMPARE(QColor(surface.grab().toImage().pixel(surface.toPixel(20, -10).toPoint())), bgrColor(kGrey));
    surface.setPenColor(kRed);
    surface.DrawLine(-45, 40, -40, 40);
    QCOMPARE(surface.Point(-42, 40), kRed);
    QCOMPARE(surface.Point(-45, 45), kWhite);
    surface.Clear();
    QVERIFY(!surface.hasRaster());
    QCOMPARE(surface.Point(20, -10), kGrey);
  }

  // The hook paints over the picture at each repaint and leaves the picture
  // as it was.
  void paintOverHookDrawsOnTop() {
    DrawingSurface surface;
    surface.resize(100, 100);
    surface.setWindow(0, 0, 100, 100);
    surface.setFillStyle(0);
    surface.setBrushColor(0);
    surface.DrawRectangle(0, 0, 100, 100);
    const QImage before = surface.grab().toImage();
    surface.setPaintOver([&surface](QPainter& painter) {
      painter.setPen(QPen(Qt::red, 3));
      painter.drawLine(surface.toPixel(50, 0), surface.toPixel(50, 100));
    });
    const QImage over = surface.grab().toImage();
    QCOMPARE(QColor(over.pixel(50, 50)), QColor(Qt::red));
    QCOMPARE(QColor(over.pixel(20, 50)), QColor(Qt::black));
    surface.setPaintOver(nullptr);
    QCOMPARE(surface.grab().toImage(), before);
  }

  void clearDropsTheDrawing() {
    DrawingSurface surface;
    surface.resize(100, 100);
    surface.setWindow(0, 0, 100, 100);
    const QImage empty = surface.grab().toImage();
    surface.setFillStyle(0);
    surface.setBrushColor(255);
    surface.DrawRectangle(10, 10, 90, 90);
    QVERIFY(surface.grab().toImage() != empty);
    surface.Clear();
    QCOMPARE(surface.drawingCalls(), 0);
    QCOMPARE(surface.grab().toImage(), empty);
  }
};

QTEST_MAIN(TestDrawingSurface)
#include "test_drawing_surface.moc"
