// What the image view paints for a step the user takes, with the real
// library and the road of plan_road.qxa shown with its name: a wheel step,
// a pan and 全図表示 paint the picture once, the name labels with it; and the
// changed view is on the screen before the undo step of a change is
// written, and the undo button the step enables is shown within it; after
// an edit stored through its form the view, the tree's items and the
// window's active look come before the step. A look takes no step, and
// undo and redo leave the view where the user looks.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/library_binding.h"
#include "foundation/paint_timing.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "plan_road_view.h"
#include "planview/crip.h"
#include "planview/display_items.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_state.h"
#include "planview/view_zoom.h"
#include "planinput/frm_dokuritu.h"
#include "tree/frm_treeview.h"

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
  explicit ShownRoad(void (*registerForms)(MDIForm1&) = nullptr) : loaded(registerForms) {}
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

// A change of the data set that the next redraw finds: the title of the
// control data.
void ChangeTitle(const char* text) {
  int32_t options[13] = {}, system = 0;
  char title[56] = {}, program[65] = {};
  qx().GETCONT(options, &system, title, program);
  const QByteArray newTitle = QByteArray(text).leftJustified(55, ' ');
  const QByteArray programName = QByteArray(program, 8);
  qx().PUTCONT(options, &system, newTitle.constData(), programName.constData());
}

QByteArray Title() {
  int32_t options[13] = {}, system = 0;
  char title[56] = {}, program[65] = {};
  qx().GETCONT(options, &system, title, program);
  return QByteArray(title, 55).trimmed();
}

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

  // With undo recording on, the redraw after a change is painted first,
  // then its step written: at the paint the step is not there yet, after
  // the redraw it is. The same redraws without a change take no step.
  void theViewIsShownBeforeTheSnapshot() {
    const std::function<void(ShownRoad&)> steps[] = {
        [](ShownRoad&) { WheelZoomStep(120); },
        [](ShownRoad& road) { mnu_allimvdisplay_Click(road.loaded.window.get()); },
        [](ShownRoad&) { draw_imageview(1, 0); },
    };
    for (const auto& step : steps) {
      for (const bool changed : {true, false}) {
        ShownRoad road;
        QVERIFY(road.open());
        MDIForm1& window = *road.loaded.window;
        window.UndoRedoFlg = -1;
        const int before = window.undoStore()->NumFile();
        if (changed) ChangeTitle("CHANGED");
        PaintCounter counter(road.form->Picture1);
        int atPaint = -1;
        counter.atPaint = [&] {
          if (atPaint < 0) atPaint = window.undoStore()->NumFile();
        };
        step(road);
        QCOMPARE(counter.own, 1);
        QCOMPARE(atPaint, before);
        QCOMPARE(window.undoStore()->NumFile(), before + (changed ? 1 : 0));
        // Nothing of the view is left to paint.
        QApplication::processEvents();
        QCOMPARE(counter.own, 1);
        window.close();
      }
    }
  }

  // The undo button a change's step enables is painted within the redraw,
  // once the step is written, and not again behind the work queued for
  // after the paint (the rest of the image, the images made ready). Where
  // no step can be written (the push file's folder is gone: the library
  // says so) redo stays and undo is on: its 戻 takes the step first.
  void theUndoButtonsAreShownWithTheView() {
    struct Case {
      const char* name;
      bool writable;
      bool undoAfter;
    };
    const Case cases[] = {{"snapshot stored", true, true}, {"snapshot not written", false, true}};
    for (const Case& c : cases) {
      ShownRoad road;
      QVERIFY2(road.open(), c.name);
      MDIForm1& window = *road.loaded.window;
      QAction* undo = ToolbarButton(window, QStringLiteral("undo"));
      QAction* redo = ToolbarButton(window, QStringLiteral("redo"));
      QVERIFY2(undo && redo, c.name);
      auto* toolbar = window.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
      QWidget* undoButton = toolbar->widgetForAction(undo);
      window.UndoRedoFlg = -1;
      // A change, then back at the first snapshot: undo off, redo on.
      ChangeTitle("FIRST");
      window.Put_UndoRedo();
      for (int k = 0; k < 5 && undo->isEnabled(); ++k) window.Ex_Undo();
      QVERIFY2(!undo->isEnabled() && redo->isEnabled(), c.name);
      const QString push = window.undoStore()->PushFileName();
      if (!c.writable) window.undoStore()->setPushFileName(QStringLiteral("/nonexistent-folder/undo.push"));
      qxtest::MessageRecorder boxes;
      QApplication::processEvents();
      const int before = window.undoStore()->CurFileNo();
      PaintCounter undoPaints(undoButton);
      int storedAtPaint = -1;
      undoPaints.atPaint = [&] {
        if (storedAtPaint < 0) storedAtPaint = window.undoStore()->CurFileNo();
      };
      ChangeTitle("CHANGED");
      WheelZoomStep(120);
      QCOMPARE(undo->isEnabled(), c.undoAfter);
      // Redo as the store has it: off after a new snapshot, on where none was taken.
      QCOMPARE(redo->isEnabled(), !c.writable);
      QCOMPARE(boxes.shown.empty(), c.writable);
      QCOMPARE(window.undoStore()->CurFileNo(), c.writable ? before + 1 : before);
      // Painted once within the step, as the step leaves it.
      QVERIFY2(storedAtPaint == (c.writable ? before + 1 : before), c.name);
      const int undoShown = undoPaints.own;
      QCOMPARE(undoShown, 1);
      QApplication::processEvents();
      QCOMPARE(undoPaints.own, undoShown);
      window.undoStore()->setPushFileName(push);
      window.close();
    }
  }

  // An edit stored through its form, clicked as a user clicks: the form
  // closes and hands the focus back, and the main window shows the changed
  // view with its active look, and the refreshed tree's items, before the
  // undo snapshot, not in a later pass of their own once the window system
  // answers.
  void anEditShowsTheViewInTheActiveWindowBeforeTheSnapshot() {
    ShownRoad road(RegisterTreeForms);
    QVERIFY(road.open());
    QVERIFY(frm_Treeview::loaded());
    MDIForm1& window = *road.loaded.window;
    window.UndoRedoFlg = -1;
    // The line opened from the tree, which keeps the main window's focus.
    frm_Treeview::loaded()->TreeView1->setFocus();
    QApplication::processEvents();
    frmDokuritu* form = frmDokuritu::showSingle(&window);
    QVERIFY(form);
    form->txtLineName->setText(QStringLiteral("MAIN"));
    form->Data_Disp(0);
    // The edit: the first straight 10 longer (確定 without a change stores nothing).
    form->vaSpread1->pasteText(4, 2, QStringLiteral("110"));
    QVERIFY(qxtest::showActive(form));
    QApplication::processEvents();
    PaintCounter picture(road.form->Picture1);
    PaintCounter items(frm_Treeview::loaded()->TreeView1->viewport());
    PaintCounter tree(frm_Treeview::loaded()->TreeView1);
    const int snapshots = window.undoStore()->NumFile();
    QWidget* activeAtPaint = nullptr;
    int itemsBeforeSnapshot = 0;
    picture.atPaint = [&] {
      if (picture.own == 1) activeAtPaint = QApplication::activeWindow();
    };
    items.atPaint = [&] {
      if (window.undoStore()->NumFile() == snapshots) ++itemsBeforeSnapshot;
    };
    // The tree's frame and scroll bars.
    int treeAfterSnapshot = 0;
    tree.atPaint = [&] {
      if (window.undoStore()->NumFile() != snapshots) ++treeAfterSnapshot;
    };
    PaintTiming timing(250);
    const QPointer<frmDokuritu> alive(form);
    QPushButton* ok = form->Command2[1];
    const QPointF at(ok->width() / 2.0, ok->height() / 2.0);
    PaintTiming::Action action;
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent click(type, at, ok->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      // Spontaneous, as the platform delivers it.
      QSpontaneKeyEvent::setSpontaneous(&click);
      qApp->notify(ok, &click);
      QVERIFY(timing.waitForAction(3000, action));
    }
    QCOMPARE(action.input, QStringLiteral("release left"));
    QVERIFY(alive.isNull() || !alive->isVisible());
    QCOMPARE(picture.own, 1);
    QCOMPARE(activeAtPaint, static_cast<QWidget*>(&window));
    // The tree's items: painted once, with the view before the snapshot.
    QCOMPARE(window.undoStore()->NumFile(), snapshots + 1);
    QCOMPARE(itemsBeforeSnapshot, 1);
    QCOMPARE(items.own, 1);
    QCOMPARE(treeAfterSnapshot, 0);
    window.close();
  }

  // A change, then a wheel step, 全図表示 and a wheel step: the looks take
  // no step, and undo and redo of the change leave the view as the user
  // last set it.
  void undoAndRedoLeaveTheView() {
    ShownRoad road;
    QVERIFY(road.open());
    MDIForm1& window = *road.loaded.window;
    window.UndoRedoFlg = -1;
    struct View {
      QString caption;
      double centreX, centreY, width, height;
    };
    const auto now = [&] {
      const PlanViewState& s = PlanView();
      return View{road.form->windowTitle(), s.ViewCentreX, s.ViewCentreY, s.ViewWidth, s.ViewHeight};
    };
    // The data set keeps the view's size in single precision: to a part in 1e6.
    const auto same = [](const View& a, const View& b) {
      const auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-6 * std::max(std::fabs(x), 1.0); };
      return a.caption == b.caption && near(a.centreX, b.centreX) && near(a.centreY, b.centreY) &&
             near(a.width, b.width) && near(a.height, b.height);
    };
    const QByteArray title = Title();
    ChangeTitle("CHANGED");
    window.Put_UndoRedo();
    const int steps = window.undoStore()->NumFile();
    WheelZoomStep(120);
    mnu_allimvdisplay_Click(&window);
    WheelZoomStep(120);
    const View looked = now();
    QCOMPARE(window.undoStore()->NumFile(), steps);
    window.Ex_Undo();
    QCOMPARE(Title(), title);
    QVERIFY2(same(now(), looked), qPrintable(now().caption + QStringLiteral(" against ") + looked.caption));
    window.Ex_Redo();
    QCOMPARE(Title(), QByteArray("CHANGED"));
    QVERIFY2(same(now(), looked), qPrintable(now().caption + QStringLiteral(" against ") + looked.caption));
    window.close();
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
