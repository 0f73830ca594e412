// The plan view's fit, drawing scale, zoom check and scroll steps.
#include <QTest>

#include <cmath>
#include <memory>

#include "gui_test_support.h"
#include "planview/plan_view_fit.h"

using namespace qxgui;

class TestPlanViewFit : public QObject {
  Q_OBJECT

 private slots:
  void fitTakesTheSmallerRatio_data() {
    QTest::addColumn<float>("factor");
    QTest::addColumn<float>("oy1");
    QTest::addColumn<float>("oy2");
    QTest::addColumn<float>("scale");
    QTest::newRow("factor 1") << 1.0f << 1000.0f << 0.0f << 10.0f;
    QTest::newRow("factor 0.9") << 0.9f << 1000.0f << 0.0f << 9.0f;
    // Top first: the y ratio is negative and wins.
    QTest::newRow("top first") << 1.0f << 0.0f << 1000.0f << -20.0f;
  }
  void fitTakesTheSmallerRatio() {
    QFETCH(float, factor);
    QFETCH(float, oy1);
    QFETCH(float, oy2);
    QFETCH(float, scale);
    PlanViewTransform t;
    ViewFitRecord last;
    float got = 0;
    FitViewTransform(t, last, 0, 0, 100, 50, 0, oy1, 1000, oy2, factor, got);
    QVERIFY(std::fabs(got - scale) < 1e-5f);
    QCOMPARE(t.cx, 50.0);
    QCOMPARE(t.cy, 25.0);
    QCOMPARE(t.ocx, 500.0);
    QCOMPARE(last.factor, factor);
    QVERIFY(std::fabs(last.fitScale - scale) < 1e-5);
  }

  void fitOfAPointIsCapped() {
    PlanViewTransform t;
    ViewFitRecord last;
    float got = 0;
    FitViewTransform(t, last, 5, 5, 5, 5, 0, 1000, 1000, 0, 1, got);
    QCOMPARE(got, 1e30f);
    QVERIFY(last.fitScale > 1e30);  // kept uncapped
    FitViewTransform(t, last, 0, 0, -1e-31f, 1, 0, 1000, 1000, 0, 2, got);  // a huge negative ratio
    QCOMPARE(got, 1e30f);
  }

  void drawingScale() {
    qxtest::MessageRecorder boxes;
    QVERIFY(std::fabs(scale_perscale(1000, "twips") - 56.692913) < 1e-9);
    QCOMPARE(scale_perscale(1000, "mm"), 1.0);
    QCOMPARE(scale_perscale(0, "twips"), 1e30);
    QVERIFY(boxes.shown.empty());
    QCOMPARE(scale_perscale(1000, "Twips"), 1e30);
    QCOMPARE(int(boxes.shown.size()), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("scale_perscale オプションエラー"));
  }

  void zoomCheck() {
    qxtest::MessageRecorder boxes;
    PlanViewState s;
    s.LipXMax = 65535;
    s.LipYMax = 65535;
    QCOMPARE(CheckZoom(s, 1, 1, -1), int16_t(0));  // exactly one step: allowed
    QCOMPARE(CheckZoom(s, 0.5, 1, 0), int16_t(-1));
    QVERIFY(boxes.shown.empty());                   // the wheel does not warn
    QCOMPARE(CheckZoom(s, 4 * 65535.0, 4 * 65535.0, -1), int16_t(-1));  // a quarter: refused
    QCOMPARE(int(boxes.shown.size()), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("ｽﾞｰﾑできません。"));
    QCOMPARE(boxes.shown[0].title, QStringLiteral("ｽﾞｰﾑﾁｪｯｸ"));
  }

  // A view showing the whole extent moves half of it a large step, an eighth a small one.
  void scrollStepsOfTheWholeExtent() {
    PlanViewState s;
    s.OutLeft = -500;
    s.OutRight = 500;
    s.OutTop = -500;
    s.OutBottom = 500;
    s.ViewScale = 10;
    s.WinXMax = 100;
    s.WinYMax = 100;
    s.LipXMax = 100;
    s.LipYMax = 100;
    const ScrollSteps steps = SetScrollSteps(s);
    QCOMPARE(steps.hLarge, 32767);
    QCOMPARE(steps.hSmall, 8191);
    QCOMPARE(steps.vLarge, 32767);
    QCOMPARE(steps.vSmall, 8191);
    s.LipXMax = 0;  // no width: a share of 1
    QCOMPARE(SetScrollSteps(s).hSmall, 8191);
  }
};

QTEST_MAIN(TestPlanViewFit)
#include "test_plan_view_fit.moc"
