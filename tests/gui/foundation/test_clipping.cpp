// The view transform: points both ways, fitting, clipping to the window and
// the scroll bars that follow the view centre.
#include <QScrollBar>
#include <QTest>

#include <cmath>

#include "foundation/clipping.h"

using namespace qxgui;

namespace {

constexpr double kPi = 3.14159265358979;

// A window 0..1000 square, scale 1, plan origin at the window centre.
void squareWindow(clsClipping& view) {
  view.setScaleTop(0);
  view.setScaleLeft(0);
  view.setScaleHeight(1000);
  view.setScaleWidth(1000);
  view.PointLipBase(0, 0);
}

}  // namespace

class TestClipping : public QObject {
  Q_OBJECT

 private slots:
  void initialTransform() {
    clsClipping view;
    float x, y;
    view.ConvLiptoWin(1, 1, x, y);
    QCOMPARE(x, 1.5f);
    QCOMPARE(y, -0.5f);
    float px, py;
    view.ConvWintolip(x, y, px, py);
    QCOMPARE(px, 1.0f);
    QCOMPARE(py, 1.0f);
    // No window set yet: every segment counts as inside.
    float x1, y1, x2, y2;
    int16_t isw = -1;
    view.Clipping(-1e6f, 0, 1e6f, 0, x1, y1, x2, y2, isw);
    QCOMPARE(isw, int16_t(4));
  }

  void rotatedRoundTrip() {
    clsClipping view;
    squareWindow(view);
    view.ANGLE = 0.5f;
    view.PerScale = 3;
    float x, y, px, py;
    view.ConvLiptoWin(12.5f, -7.25f, x, y);
    view.ConvWintolip(x, y, px, py);
    QVERIFY(std::fabs(px - 12.5f) < 1e-4f && std::fabs(py + 7.25f) < 1e-4f);
    view.Rotation = false;  // the angle is ignored
    view.ConvLiptoWin(1, 0, x, y);
    QCOMPARE(x, 503.0f);
    QCOMPARE(y, 500.0f);
  }

  void fits() {
    clsClipping view;
    squareWindow(view);
    view.DiagonalLipBase(0, 0, 100, 50);
    QCOMPARE(view.PerScale, 9.0f);  // 0.9 x min(10, 20)
    float x, y;
    view.GetPointLipBase(x, y);
    QCOMPARE(x, 50.0f);
    QCOMPARE(y, 25.0f);
    view.DiagonalLipBase(5, 5, 5, 5);
    QCOMPARE(view.PerScale, 1e30f);
    // Along a segment: its length across 90% of the width, the view turned along it.
    view.HorisontalLipBase(0, 0, 0, 100);
    QCOMPARE(view.PerScale, 9.0f);
    QVERIFY(std::fabs(view.ANGLE - float(-1 * 3 * kPi / 2)) < 1e-6f);
    view.ANGLE = 0.25f;
    view.HorisontalLipBase(3, 3, 3, 3);  // no direction: the angle stays
    QCOMPARE(view.ANGLE, 0.25f);
    QCOMPARE(view.PerScale, 1e30f);
  }

  void directions_data() {
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("angle");
    QTest::newRow("origin") << 0.0 << 0.0 << 0.0;
    QTest::newRow("+x") << 0.0 << 5.0 << 0.0;
    QTest::newRow("-x") << 0.0 << -5.0 << kPi;
    QTest::newRow("y -1") << -1.0 << 0.0 << kPi / 2;
    QTest::newRow("y +1") << 1.0 << 0.0 << 3 * kPi / 2;
    QTest::newRow("(1, 1)") << 1.0 << 1.0 << 7 * kPi / 4;
    QTest::newRow("(-1, -1)") << -1.0 << -1.0 << 3 * kPi / 4;
    QTest::newRow("(1, -1)") << 1.0 << -1.0 << 5 * kPi / 4;
    QTest::newRow("(-1, 1)") << -1.0 << 1.0 << kPi / 4;
  }
  void directions() {
    QFETCH(double, y);
    QFETCH(double, x);
    QFETCH(double, angle);
    QVERIFY(std::fabs(clsClipping::ATan2(y, x) - angle) < 1e-12);
  }

  void scaleFactorOfTwipsAndMetres() {
    clsClipping view;
    view.setScaleFactor(0.001f);
    QVERIFY(std::fabs(view.PerScale - 56.6929f) < 1e-3f);
    QVERIFY(std::fabs(view.ScaleFactor() - 0.001f) < 1e-9f);
  }

  // Plan segments in the square window at scale 1, centre 0: window x = 500 + x, y = 500 - y.
  void clipping_data() {
    QTest::addColumn<QList<float>>("segment");
    QTest::addColumn<int>("isw");
    QTest::addColumn<QList<float>>("window");
    QTest::newRow("inside") << QList<float>{-100, -100, 100, 100} << 4 << QList<float>{400, 600, 600, 400};
    QTest::newRow("across") << QList<float>{-600, 0, 600, 0} << 3 << QList<float>{0, 500, 1000, 500};
    QTest::newRow("entering from the left") << QList<float>{-600, 0, 0, 0} << 1 << QList<float>{0, 500, 500, 500};
    QTest::newRow("leaving to the left") << QList<float>{0, 0, -600, 0} << 2 << QList<float>{500, 500, 0, 500};
    QTest::newRow("wholly left") << QList<float>{-700, 0, -600, 0} << 0 << QList<float>{};
    // The visible piece is drawn even where the line meets the edges only at corners.
    QTest::newRow("diagonal through corners") << QList<float>{-600, -600, 600, 600} << 3
                                              << QList<float>{0, 1000, 1000, 0};
    QTest::newRow("along the top edge") << QList<float>{0, 500, 1000, 500} << 2 << QList<float>{500, 0, 1000, 0};
    QTest::newRow("past a corner outside") << QList<float>{-700, 400, -400, 700} << 0 << QList<float>{};
  }
  void clipping() {
    QFETCH(QList<float>, segment);
    QFETCH(int, isw);
    QFETCH(QList<float>, window);
    clsClipping view;
    squareWindow(view);
    float x1, y1, x2, y2;
    int16_t result = -1;
    view.Clipping(segment[0], segment[1], segment[2], segment[3], x1, y1, x2, y2, result);
    QCOMPARE(int(result), isw);
    if (window.isEmpty()) return;
    QCOMPARE(x1, window[0]);
    QCOMPARE(y1, window[1]);
    QCOMPARE(x2, window[2]);
    QCOMPARE(y2, window[3]);
  }

  void scrollBarsFollowTheCentre() {
    clsClipping view;
    QScrollBar h(Qt::Horizontal), v(Qt::Vertical);
    h.setRange(0, 100);
    v.setRange(0, 100);
    view.setHscroll(&h);
    view.setVscroll(&v);
    int scrolled = 0;
    // As a drawing window connects them; the bars moved by the class do not move the centre.
    QObject::connect(&h, &QScrollBar::valueChanged, &h, [&] { view.Scroll(); ++scrolled; });
    QObject::connect(&v, &QScrollBar::valueChanged, &v, [&] { view.Scroll(); ++scrolled; });
    squareWindow(view);
    view.DiagonalLipBase(0, 0, 100, 50);
    view.SetLipArea(0, 100, 0, 50);
    QCOMPARE(h.value(), 50);
    QCOMPARE(v.value(), 50);
    QVERIFY(scrolled > 0);
    float x, y;
    view.GetPointLipBase(x, y);
    QCOMPARE(x, 50.0f);
    QCOMPARE(y, 25.0f);

    h.setValue(75);
    view.GetPointLipBase(x, y);
    QCOMPARE(x, 75.0f);
    QCOMPARE(y, 25.0f);

    // A centre outside the area would put the bars out of range: they stay.
    view.PointLipBase(500, 25);
    QCOMPARE(h.value(), 75);
  }

  void degenerateAreaLeavesTheBars() {
    clsClipping view;
    QScrollBar h(Qt::Horizontal), v(Qt::Vertical);
    h.setRange(0, 100);
    v.setRange(0, 100);
    h.setValue(10);
    view.setHscroll(&h);
    view.setVscroll(&v);
    squareWindow(view);
    view.SetLipArea(5, 5, 0, 50);
    view.PointLipBase(5, 40);
    QCOMPARE(h.value(), 10);
    QCOMPARE(v.value(), 0);
  }
};

QTEST_MAIN(TestClipping)
#include "test_clipping.moc"
