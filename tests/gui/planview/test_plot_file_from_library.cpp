// The plan plot file as the real library writes it, read into the line store.
#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>

#include "foundation/library_binding.h"
#include "gui_test_support.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"

using namespace qxgui;

class TestPlotFileFromLibrary : public QObject {
  Q_OBJECT

 private slots:
  // Frame from line 1 (mode 0): its first point is the local origin and its
  // last lies on the local x axis; every point lies in the written extent.
  void readsTheLibrarysPlotFile() {
    qxtest::MessageRecorder boxes;
    qxtest::LibrarySession library(QStringLiteral("plan_road.qxa"));
    QVERIFY(library.started());
    qxgui::LimitRecord limits;
    SetDefault_Limit(limits);
    PlotLines().Allocate(limits, 0);
    const QString path = QDir::temp().absoluteFilePath(QStringLiteral("plan.lip"));
    const QByteArray name = QFile::encodeName(path);
    int32_t sign = 0, switches = 0x40;
    double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.0364293;
    QCOMPARE(qx().WRITEFILELIP(name.constData(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches), 0);
    QVERIFY2(lipread(path), qPrintable(boxes.texts().join(u'|')));
    QVERIFY(!QFile::exists(path));
    const PlotLineTable& t = PlotLines();
    QVERIFY(t.LineCount >= 1);
    QCOMPARE(t.LineKind(1), 1);
    QCOMPARE(t.LineNameTrimmed(1), std::string("MAIN"));
    const int32_t n = t.LinePointCount(1);
    QVERIFY(n >= 10);
    int32_t sum = 0;
    for (int32_t p = 1; p <= t.LinePartCount(1); ++p) sum += t.PartPointCount(p, 1);
    QCOMPARE(sum, n);
    QVERIFY(std::fabs(t.PointX(1, 1)) < 1e-3 && std::fabs(t.PointY(1, 1)) < 1e-3);
    QVERIFY(std::fabs(t.PointY(1, n)) < 1e-3);
    for (int32_t k = 1; k <= n; ++k) {
      QVERIFY(t.PointX(1, k) >= xmin - 1e-3 && t.PointX(1, k) <= xmax + 1e-3);
      QVERIFY(t.PointY(1, k) >= ymin - 1e-3 && t.PointY(1, k) <= ymax + 1e-3);
    }
    // The local points turn back into the plan: the first is the frame's origin.
    PlanViewState s;
    s.AxisSign = sign;
    s.FrameX0 = x0;
    s.FrameY0 = y0;
    s.FrameAngle = angle;
    double X, Y;
    LipToPlan(s, t.PointX(1, 1), t.PointY(1, 1), X, Y);
    QVERIFY(std::fabs(X - x0) < 1e-3 && std::fabs(Y - y0) < 1e-3);
    QVERIFY(boxes.shown.empty());
  }
};

QTEST_MAIN(TestPlotFileFromLibrary)
#include "test_plot_file_from_library.moc"
