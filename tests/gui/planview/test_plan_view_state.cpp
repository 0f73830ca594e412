// The plan view's conversions between plan, local and output coordinates,
// the frame check, and the clipping of segments to the output rectangle.
#include <QTest>

#include <cmath>

#include "planview/plan_view_state.h"

using namespace qxgui;

// Pins the coordinate conversions with numbers worked by hand: local to plan and back, screen to
// local, and plan to output with clipping. Each test builds its own state or transform, so none
// depends on another having run. The conversions report an unset point with -1 and the clipper
// reports what it cut as a code, so return values are checked along with coordinates.
class TestPlanViewState : public QObject {
  Q_OBJECT

 private slots:
  void lipAndPlanRoundTrip() {
    // Both axis signs are crossed with angles in different quadrants, since the inverse must undo
    // the mirroring as well as the turn.
    for (const int32_t sign : {1, -1}) {
      for (const double angle : {0.0, 0.7, 5.0 / 24, -2.5}) {
        PlanViewState s;
        s.AxisSign = sign;
        s.FrameAngle = angle;
        s.FrameX0 = -1234.5;
        s.FrameY0 = 6789.25;
        double X, Y, x, y;
        QCOMPARE(LipToPlan(s, 12.5, -3.25, X, Y), 0);
        QCOMPARE(PlanToLip(s, X, Y, x, y), 0);
        QVERIFY(std::fabs(x - 12.5) < 1e-9 && std::fabs(y + 3.25) < 1e-9);
      }
    }
  }

  void mirroredFrameWorkedExample() {
    PlanViewState s;
    s.AxisSign = -1;
    s.FrameX0 = 100;
    s.FrameY0 = 200;
    double X, Y;
    LipToPlan(s, 10, 5, X, Y);
    // The frame is not turned, so X = 100 + 10; the sign of -1 subtracts the local y, so Y = 200 -
    // 5.
    QCOMPARE(X, 110.0);
    QCOMPARE(Y, 195.0);
  }

  void unsetPointsPassThrough() {
    PlanViewState s;
    double u, v;
    // One unset coordinate is enough to make both results unset.
    QCOMPARE(LipToPlan(s, 1e30, 0, u, v), -1);
    QCOMPARE(u, kUnsetCoordinate);
    QCOMPARE(v, kUnsetCoordinate);
    // The size decides, not the sign: -1e30 counts as unset too.
    QCOMPARE(PlanToLip(s, 0, -1e30, u, v), -1);
    QCOMPARE(u, kUnsetCoordinate);
    // Just below 1e30 a value is still an ordinary coordinate.
    QCOMPARE(LipToPlan(s, 9.99e29, 0, u, v), 0);
  }

  void screenToLip() {
    PlanViewState s;
    s.OutLeft = -6000;
    s.OutRight = 6000;
    s.OutTop = -4500;
    s.OutBottom = 4500;
    s.WinXMin = 0;
    s.WinXMax = 400;
    s.WinYMin = -30;
    s.WinYMax = 0;
    double x, y;
    // Before the fit: the unset point, no infinity.
    ScreenToLip(s, 0, 0, x, y);
    QCOMPARE(x, kUnsetCoordinate);
    QCOMPARE(y, kUnsetCoordinate);
    // 30 output units a metre is the smaller of 12000 / 400 and 9000 / 30, so the whole window
    // fits.
    s.ViewScale = 30;
    ScreenToLip(s, 0, 0, x, y);
    // Output (0, 0) is the middle of the output rectangle, so it gives the middle of the window:
    // (0 + 400) / 2 and (-30 + 0) / 2.
    QCOMPARE(x, 200.0);
    QCOMPARE(y, -15.0);
    ScreenToLip(s, 30, 30, x, y);  // one metre right, one metre lower
    QCOMPARE(x, 201.0);
    QCOMPARE(y, -16.0);
  }

  void checkFrame() {
    PlanViewState fixed;
    fixed.FrameFixed = 1;
    fixed.SettingsVersion = 4.2;
    QCOMPARE(CheckFrame(fixed), 1);
    PlanViewState stamped;
    stamped.SettingsVersion = 4.200004;
    stamped.ViewScale = stamped.BaseScale = 1;
    stamped.LipFrameMode = 1;
    QCOMPARE(CheckFrame(stamped), -1);
    // A refused frame stays unfixed, whereas a result of 0 below also sets the flag.
    QCOMPARE(stamped.FrameFixed, int16_t(0));
    PlanViewState stored;
    stored.ViewScale = 0.5f;
    stored.BaseScale = 0.8f;
    stored.LipFrameMode = 1;
    QCOMPARE(CheckFrame(stored), 0);
    QCOMPARE(stored.FrameFixed, int16_t(1));
    // The call above set the flag; clearing it puts the frame to the check again, now with a zero
    // view scale.
    stored.FrameFixed = 0;
    stored.ViewScale = 0;
    QCOMPARE(CheckFrame(stored), -1);
  }

  // Output rectangle (0, 100) lower left to (100, 0) upper right.
  void clipOutput_data() {
    QTest::addColumn<QList<double>>("segment");
    // 1 means the start was cut, 2 the end, 3 both; 4 is wholly inside and 0 nothing visible.
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<double>>("visible");
    QTest::newRow("inside") << QList<double>{10, 10, 90, 90} << 4 << QList<double>{10, 10, 90, 90};
    QTest::newRow("point inside") << QList<double>{50, 50, 50, 50} << 4 << QList<double>{50, 50, 50, 50};
    QTest::newRow("point outside") << QList<double>{150, 50, 150, 50} << 0 << QList<double>{};
    QTest::newRow("leaving") << QList<double>{50, 50, 150, 50} << 2 << QList<double>{50, 50, 100, 50};
    QTest::newRow("entering") << QList<double>{-50, 50, 50, 50} << 1 << QList<double>{0, 50, 50, 50};
    // The segment lies on x + y = -10 and meets x = 0 at y = -10, so it misses the corner (0, 0).
    QTest::newRow("past a corner") << QList<double>{-20, 10, 10, -20} << 0 << QList<double>{};
    // Through two corners, along an edge, and a very flat crossing: all drawn.
    QTest::newRow("diagonal") << QList<double>{-10, 110, 110, -10} << 3 << QList<double>{0, 100, 100, 0};
    QTest::newRow("along an edge") << QList<double>{-10, 0, 110, 0} << 3 << QList<double>{0, 0, 100, 0};
    // x reaches 0 halfway along, where y = (20 + 80) / 2 = 50.
    QTest::newRow("flat crossing") << QList<double>{-0.00004, 20, 0.00004, 80} << 1
                                   << QList<double>{0, 50, 0.00004, 80};
  }
  void clipOutput() {
    QFETCH(QList<double>, segment);
    QFETCH(int, code);
    QFETCH(QList<double>, visible);
    PlanViewTransform t;
    t.SetOutput(0, 100, 100, 0);
    double X1, Y1, X2, Y2;
    // Starts at a value no case expects, so a code left unwritten fails even where 0 is due.
    int16_t result = -1;
    ClipOutputSegment(t, segment[0], segment[1], segment[2], segment[3], X1, Y1, X2, Y2, result);
    QCOMPARE(int(result), code);
    // With nothing visible there are no end points to compare.
    if (visible.isEmpty()) return;
    const double got[4] = {X1, Y1, X2, Y2};
    for (int k = 0; k < 4; ++k) QVERIFY2(std::fabs(got[k] - visible[k]) < 1e-6, qPrintable(QString::number(got[k])));
  }

  // The plan centre maps to the output centre; larger local y is higher up.
  void clipSegmentMaps() {
    PlanViewTransform t;
    t.SetOutput(0, 100, 100, 0);
    t.cx = 1000;
    t.cy = 2000;
    double X1, Y1, X2, Y2;
    int16_t code = -1;
    ClipSegment(t, 10.0f, 1000, 2000, 1001, 2001, X1, Y1, X2, Y2, code);
    QCOMPARE(code, int16_t(4));
    QCOMPARE(X1, 50.0);
    QCOMPARE(Y1, 50.0);
    // One plan unit is 10 output units: X2 = 50 + 10, and Y2 = 50 - 10 because output y grows
    // downwards.
    QCOMPARE(X2, 60.0);
    QCOMPARE(Y2, 40.0);
  }
};

// The Q_OBJECT class is defined in a source file, so its moc file has to be included after it for
// the test to link.
QTEST_MAIN(TestPlanViewState)
#include "test_plan_view_state.moc"
