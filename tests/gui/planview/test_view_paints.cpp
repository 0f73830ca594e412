// What the image view paints for a step the user takes, with the real
// library and the road of plan_road.qxa shown with its name: a wheel step,
// a pan and 全図表示 paint the picture once, the name labels with it; and the
// changed view is on the screen before the undo snapshot of the step is
// written.
#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>

#include "foundation/paint_timing.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "plan_road_view.h"
#include "planview/crip.h"
#include "planview/display_items.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_state.h"
#include "planview/view_zoom.h"

using namespace qxgui;
using qxtest::LoadedWindow;

namespace {

// Counts the paints a widget and the widgets over it receive, and calls a
// hook at each paint of the widget itself.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : widget_(widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
  }
  int own = 0, over = 0;
  std::function<void()> atPaint;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    if (watched == widget_) {
      ++own;
      if (atPaint) atPaint();
    } else {
      ++over;
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
};

// The road opened in a shown main window, its name shown, nothing waiting
// to be painted.
struct ShownRoad {
  LoadedWindow loaded;
  frmMainW* form = nullptr;
  bool open() {
    if (!loaded.window || !qxtest::showActive(loaded.window.get())) return false;
    loaded.openRoad();
    form = frmMainW::instance();
    if (!form) return false;
    ViewItems().mLineName = 1;
    draw_imageview(6, 0);
    QApplication::processEvents();
    return form->Label1().Visible(1);
  }
};

}  // namespace

class TestViewPaints : public QObject {
  Q_OBJECT

 private slots:
  // The names lie over the picture: a step that moves them and the picture
  // paints the picture once, the names over it, in one pass.
  void aStepPaintsThePictureOnce() {
    struct Case {
      const char* step;
      std::function<void(ShownRoad&)> act;
    };
    const Case cases[] = {
        {"wheel in", [](ShownRoad&) { WheelZoomStep(120); }},
        {"wheel out", [](ShownRoad&) { WheelZoomStep(-120); }},
        {"pan",
         [](ShownRoad& road) {
           PictureBox* box = road.form->Picture1;
           const QPointF a = box->toUser(QPointF(200, 300)), b = box->toUser(QPointF(260, 320));
           PanView(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
         }},
        {"全図表示", [](ShownRoad& road) { mnu_allimvdisplay_Click(road.loaded.window.get()); }},
    };
    for (const Case& c : cases) {
      ShownRoad road;
      QVERIFY2(road.open(), c.step);
      road.loaded.window->UndoRedoFlg = 0;
      // Zoomed in first, so that the whole view has something to change.
      WheelZoomStep(120);
      WheelZoomStep(120);
      QApplication::processEvents();
      const double left = road.form->Label1().Left(1), top = road.form->Label1().Top(1);
      PaintCounter counter(road.form->Picture1);
      c.act(road);
      QApplication::processEvents();
      QVERIFY2(road.form->Label1().Left(1) != left || road.form->Label1().Top(1) != top, c.step);
      QVERIFY2(counter.over >= 1, c.step);
      QVERIFY2(counter.own == 1, qPrintable(QStringLiteral("%1: %2 paints of the picture")
                                              .arg(QString::fromUtf8(c.step))
                                              .arg(counter.own)));
      road.loaded.window->close();
    }
  }

  // With undo recording on, the step's view is painted first, then its
  // snapshot written: at the paint the snapshot is not there yet, after the
  // step it is.
  void theViewIsShownBeforeTheSnapshot() {
    const std::function<void(ShownRoad&)> steps[] = {
        [](ShownRoad&) { WheelZoomStep(120); },
        [](ShownRoad& road) { mnu_allimvdisplay_Click(road.loaded.window.get()); },
        [](ShownRoad&) { draw_imageview(1, 0); },
    };
    for (const auto& step : steps) {
      ShownRoad road;
      QVERIFY(road.open());
      MDIForm1& window = *road.loaded.window;
      window.UndoRedoFlg = -1;
      const int before = window.undoStore()->NumFile();
      PaintCounter counter(road.form->Picture1);
      int atPaint = -1;
      counter.atPaint = [&] {
        if (atPaint < 0) atPaint = window.undoStore()->NumFile();
      };
      step(road);
      QCOMPARE(counter.own, 1);
      QCOMPARE(atPaint, before);
      QCOMPARE(window.undoStore()->NumFile(), before + 1);
      // Nothing of the view is left to paint.
      QApplication::processEvents();
      QCOMPARE(counter.own, 1);
      window.close();
    }
  }

  // The measuring mode sees a wheel turned on the picture as one action of
  // one paint, the picture painted once in it.
  void theMeasuringModeTimesAWheelStep() {
    ShownRoad road;
    QVERIFY(road.open());
    road.loaded.window->UndoRedoFlg = 0;
    PaintTiming timing(100);
    PictureBox* box = road.form->Picture1;
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Spontaneous, as the platform delivers it.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(box, &wheel);
    PaintTiming::Action action;
    QVERIFY(timing.waitForAction(2000, action));
    QCOMPARE(action.input, QStringLiteral("wheel"));
    QCOMPARE(action.paints, 1);
    QCOMPARE(action.widgets.value(QStringLiteral("PictureBox Picture1")), 1);
    QVERIFY(action.toLastPaintMs >= action.paintingMs);
    road.loaded.window->close();
  }
};

QTEST_MAIN(TestViewPaints)
#include "test_view_paints.moc"
