// The image view's pixels against a plain replay, as the user sees them:
// the picture box grabbed after a fitted view, a drag by whole pixels, a
// scroll by a part of a pixel, a wheel step in and out, wheel steps to new
// scales in a row, a drag beyond the image played around the view, a change
// of the drawing and a resize must be, pixel for pixel, the back colour, the
// cached picture played antialiased through the view's window, the box's
// own drawing (the axis symbol) and the name labels. A move of the view
// shows the picture drawn for the view before it moved by whole pixels: it
// is compared with the replay at that whole-pixel move (for a drag the
// same, up to the view state's float rounding).
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "foundation/call_layer.h"
#include "gui_test_support.h"
#include "mainwindow/view_commands.h"
#include "plan_road_view.h"
#include "planview/crip.h"
#include "planview/display_items.h"
#include "planview/frm_main_w.h"
#include "planview/line_plot.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/view_mouse.h"
#include "planview/view_zoom.h"

using namespace qxgui;

namespace {

// A data file of n lines of 20 elements each (straight, transition, arc,
// transition), 100 m apart: division marks at every element boundary.
QByteArray LinesFile(int lines) {
  constexpr double kPattern[4][4] = {{0, 0, 0, 50}, {0, 200, 100, 50}, {200, 0, 0, 30}, {200, 0, 100, 50}};
  QByteArray text = "CONT QUIMBLEX                                                    10000\r\nTITL     1PIXELS\r\n";
  char card[96];
  for (int k = 1; k <= lines; ++k) {
    std::snprintf(card, sizeof card, "LINI L%03d %15.3f%15.3f\r\n", k, 0.0, 100.0 * k);
    text += card;
    for (int e = 0; e < 20; ++e) {
      const double* v = kPattern[e % 4];
      std::snprintf(card, sizeof card, "LINI1%35s%10.3f%10.3f%10.3f%10.3f\r\n", "", v[0], v[1], v[2], v[3]);
      text += card;
    }
  }
  return text;
}

// The picture's window as a pixel transform of the box.
QTransform WindowTransform(const QSize& size, const QRectF& window) {
  const double sx = size.width() / window.width(), sy = size.height() / window.height();
  return QTransform(sx, 0, 0, sy, -window.left() * sx, -window.top() * sy);
}

// What the box shows, as the user's screen takes it.
QImage Screen(PictureBox& box) { return box.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The plain replay of the view: back colour, the cache's picture through
// the given transform, the box's own drawing and the label layer over it.
// The picture is played on a canvas larger than the box by margin on every
// side: Qt's antialiased stroke of a line that is cut at the canvas's edge
// steps a little differently all along it, so the screen's pixels depend
// on where the lines are cut. The screen plays the picture into an image a
// quarter of the box larger on every side (the old paint cut at the box).
QImage Replay(frmMainW& form, const QTransform& picture, double margin = 0.25) {
  PictureBox& box = *form.Picture1;
  const QSize around(int(box.width() * margin), int(box.height() * margin));
  QImage canvas(box.size() + 2 * around, QImage::Format_RGB32);
  canvas.fill(box.palette().color(QPalette::Window));
  {
    QPainter played(&canvas);
    played.setRenderHint(QPainter::Antialiasing);
    played.setRenderHint(QPainter::TextAntialiasing);
    played.setTransform(picture * QTransform::fromTranslate(around.width(), around.height()));
    played.drawPicture(0, 0, form.VSDraw->Picture());
  }
  QImage image = canvas.copy(QRect(QPoint(around.width(), around.height()), box.size()));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setTransform(WindowTransform(box.size(), QRectF(box.ScaleLeft(), box.ScaleTop(), box.ScaleWidth(),
                                                         box.ScaleHeight())));
  painter.drawPicture(0, 0, box.Picture());
  painter.resetTransform();
  for (QWidget* layer : box.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (layer->isVisible()) layer->render(&painter, layer->pos(), QRegion(), QWidget::DrawChildren);
  painter.end();
  return image;
}

// The pixels that differ, and where the first one is.
QString Differences(const QImage& screen, const QImage& replay) {
  if (screen.size() != replay.size()) return QStringLiteral("sizes differ");
  int count = 0, most = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) {
      const QRgb a = screen.pixel(x, y), b = replay.pixel(x, y);
      if (a == b) continue;
      if (count++ == 0) first = QPoint(x, y);
      most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  if (count == 0) return {};
  return QStringLiteral("%1 pixels differ by up to %2 levels, the first at %3, %4")
      .arg(count)
      .arg(most)
      .arg(first.x())
      .arg(first.y());
}

// The most two images differ in a colour channel, away from their edges
// (a line cut at the edge at a slant ends differently over a few pixels).
int MostApart(const QImage& a, const QImage& b) {
  constexpr int kEdge = 16;
  int most = 0;
  for (int y = kEdge; y < a.height() - kEdge; ++y)
    for (int x = kEdge; x < a.width() - kEdge; ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  return most;
}
// How far a line cut elsewhere may differ, in levels of a colour channel.
constexpr int kCutApart = 24;

// The picture drawn for the window before, moved by whole pixels to where
// the window after puts it.
QTransform MovedBy(const QSize& size, const QRectF& before, const QRectF& after) {
  const QTransform a = WindowTransform(size, before), b = WindowTransform(size, after);
  return a * QTransform::fromTranslate(std::round(b.dx() - a.dx()), std::round(b.dy() - a.dy()));
}

// How far the picture's pixels lie from where the exact window puts them:
// the most any pixel of the box is off.
double Offset(const QSize& size, const QTransform& shown, const QRectF& window) {
  const QTransform exact = WindowTransform(size, window), back = exact.inverted();
  double most = 0;
  for (const QPointF corner : {QPointF(0, 0), QPointF(size.width(), size.height())}) {
    const QPointF p = shown.map(back.map(corner));
    most = std::max(most, std::hypot(p.x() - corner.x(), p.y() - corner.y()));
  }
  return most;
}

// The cache's drawing through the box's window, without the names over it.
QImage Drawing(frmMainW& form) {
  PictureBox& box = *form.Picture1;
  QImage image(box.size(), QImage::Format_RGB32);
  image.fill(box.palette().color(QPalette::Window));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setTransform(WindowTransform(box.size(), box.pictureWindow()));
  painter.drawPicture(0, 0, form.VSDraw->Picture());
  return image;
}

// The view of a data set of n lines, opened in the session's window and
// sized to 640 x 400; null where it could not be opened.
frmMainW* OpenLinesView(qxtest::LoadedWindow& session, int lines) {
  if (!session.window) return nullptr;
  const QString path = session.temp.path() + QStringLiteral("/lines.QXA");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return nullptr;
    file.write(LinesFile(lines));
  }
  if (!qxtest::showActive(session.window.get())) return nullptr;
  session.window->DataFileOpen(path);
  session.window->UndoRedoFlg = 0;
  frmMainW* form = frmMainW::instance();
  if (!form) return nullptr;
  QWidget* frame = form->parentWidget() ? form->parentWidget() : form;
  frame->resize(frame->size() + QSize(640, 400) - form->Picture1->size());
  return form;
}

// The view of n lines opened as OpenLinesView opens it, drawn anew with the
// names of the lines shown.
frmMainW* OpenNamedLinesView(qxtest::LoadedWindow& session, int lines) {
  frmMainW* form = OpenLinesView(session, lines);
  if (!form) return nullptr;
  ViewItems().mLineName = 1;
  draw_imageview(6, 0);
  return form;
}

}  // namespace

class TestViewPixels : public QObject {
  Q_OBJECT

 private slots:
  void screenIsThePlainReplay() {
    qxtest::LoadedWindow session;
    frmMainW* form = OpenLinesView(session, 12);
    QVERIFY(form);
    QWidget* frame = form->parentWidget() ? form->parentWidget() : form;
    QCOMPARE(form->Picture1->size(), QSize(640, 400));
    ViewItems().mLineName = 1;
    draw_imageview(6, 0);
    PictureBox& box = *form->Picture1;
    PlanViewState& s = PlanView();

    struct Step {
      const char* what;
      std::function<void()> act;
      // The view moved or zoomed with the same drawing: what an earlier
      // image at that scale shows may stand in for a new one.
      bool moved;
    };
    const double pixel = form->TwipsPerPixelX();
    const Step steps[] = {
        {"fitted view", [] {}, false},
        {"drag by whole pixels",
         [&] { PanView(0, 0, float(37 * pixel), float(-21 * pixel)); }, true},
        {"scroll by a part of a pixel",
         [&] {
           const double step = 0.13 * (s.OutRight - s.OutLeft) / s.ViewScale;
           s.ViewCentreX += step * std::cos(s.FrameAngle);
           s.ViewCentreY += step * std::sin(s.FrameAngle);
           draw_imageview(2, 0);
         },
         true},
        {"drag back", [&] { PanView(0, 0, float(-37 * pixel), float(21 * pixel)); }, true},
        {"wheel in", [] { WheelZoomStep(120); }, true},
        {"drag after the wheel", [&] { PanView(0, 0, float(-120 * pixel), float(45 * pixel)); }, true},
        {"wheel out", [] { WheelZoomStep(-120); }, true},
        {"wheel in to new scales in a row", [] {
           WheelZoomStep(120);
           WheelZoomStep(120);
           WheelZoomStep(120);
         }, true},
        {"drag beyond the image", [&] { PanView(0, 0, float(-390 * pixel), float(-130 * pixel)); }, true},
        {"wheel out to a new scale", [] {
           WheelZoomStep(-120);
           WheelZoomStep(-120);
         }, true},
        {"marks off", [] {
           ViewItems().mKugiriMark = 0;
           draw_imageview(6, 0);
         }, false},
        {"a line changed", [] {
           std::vector<char> record(11328, 0);
           QCOMPARE(qx().GETLINITP("L003 ", record.data()), 0);
           QCOMPARE(qx().PUTLINITP("L007 ", record.data()), 0);
           draw_imageview(1, 0);
         }, false},
        {"resized", [&] {
           frame->resize(frame->size() + QSize(-90, 50));
           QCoreApplication::processEvents();
         }, false},
    };
    // The windows the picture was last drawn for, one a scale.
    std::vector<QRectF> drawn;
    const auto sameScale = [&](const QRectF& a, const QRectF& b) {
      return std::fabs(a.width() / b.width() - 1) < 1e-6 && std::fabs(a.height() / b.height() - 1) < 1e-6;
    };
    for (const Step& step : steps) {
      const QTransform before = WindowTransform(box.size(), box.pictureWindow());
      step.act();
      if (QTest::currentTestFailed()) return;
      const QRectF window = box.pictureWindow();
      const QTransform after = WindowTransform(box.size(), window);
      // A drag moves the window by whole pixels (up to the float rounding of the view state).
      if (QByteArray(step.what).startsWith("drag")) {
        const double dx = after.dx() - before.dx(), dy = after.dy() - before.dy();
        QVERIFY2(std::hypot(dx - std::round(dx), dy - std::round(dy)) < 1e-2, step.what);
      }
      if (!step.moved) drawn.clear();
      auto earlier = std::find_if(drawn.begin(), drawn.end(), [&](const QRectF& w) { return sameScale(w, window); });
      const QImage screen = Screen(box);
      QString differences = Differences(screen, Replay(*form, after));
      if (differences.isEmpty()) {
        // The paint before cut the lines at the box's edge: a few levels apart.
        const int apart = MostApart(screen, Replay(*form, after, 0));
        QVERIFY2(apart <= kCutApart, qPrintable(QString::fromLatin1(step.what) + QStringLiteral(": %1 levels").arg(apart)));
        // Drawn for this window.
        if (earlier != drawn.end()) drawn.erase(earlier);
        drawn.insert(drawn.begin(), window);
        continue;
      }
      QVERIFY2(earlier != drawn.end(), qPrintable(QString::fromLatin1(step.what) + QStringLiteral(": ") + differences));
      // The image drawn earlier at this scale, moved by whole pixels: less
      // than half a pixel from the exact place.
      const QTransform shown = MovedBy(box.size(), *earlier, window);
      QVERIFY2(Offset(box.size(), shown, window) < 0.71, step.what);
      differences = Differences(screen, Replay(*form, shown));
      QVERIFY2(differences.isEmpty(), qPrintable(QString::fromLatin1(step.what) + QStringLiteral(": ") + differences));
    }
  }

  // 全図表示 after another step shows the whole view as it is played anew,
  // pixel for pixel; back from a wheel step in, it shows the image it
  // showed before the step, playing nothing.
  void theWholeViewIsTheWholeViewPlayedAnew() {
    qxtest::LoadedWindow session;
    frmMainW* form = OpenNamedLinesView(session, 12);
    QVERIFY(form);
    PictureBox& box = *form->Picture1;
    const double pixel = form->TwipsPerPixelX();
    const auto wholeView = [&] { mnu_allimvdisplay_Click(session.window.get()); };
    const struct {
      const char* what;
      std::function<void()> before;
      bool playsNothing;
    } steps[] = {
        {"the whole view again", [] {}, true},
        {"a wheel step in", [] { WheelZoomStep(120); }, true},
        {"a wheel step out", [] { WheelZoomStep(-120); }, true},
        {"two wheel steps in", [] {
           WheelZoomStep(120);
           WheelZoomStep(120);
         }, false},
        {"a wheel step in and a drag", [&] {
           WheelZoomStep(120);
           PanView(0, 0, float(-120 * pixel), float(45 * pixel));
         }, true},
        {"a drag", [&] { PanView(0, 0, float(37 * pixel), float(-21 * pixel)); }, true},
        {"a line changed at a wheel step in", [] {
           WheelZoomStep(120);
           std::vector<char> record(11328, 0);
           QCOMPARE(qx().GETLINITP("L003 ", record.data()), 0);
           QCOMPARE(qx().PUTLINITP("L007 ", record.data()), 0);
           draw_imageview(1, 0);
         }, false},
        {"names hidden", [] {
           ViewItems().mLineName = 0;
           draw_imageview(6, 0);
         }, false},
    };
    wholeView();
    QCoreApplication::processEvents();
    for (const auto& step : steps) {
      step.before();
      if (QTest::currentTestFailed()) return;
      // The step's paint, then what the view does once it is over (the
      // rest of an image played anew).
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      const qint64 played = box.pixelsPlayed();
      wholeView();
      const QImage screen = Screen(box);
      if (step.playsNothing) QVERIFY2(box.pixelsPlayed() == played, step.what);
      const QString differences = Differences(screen, Replay(*form, WindowTransform(box.size(), box.pictureWindow())));
      QVERIFY2(differences.isEmpty(), qPrintable(QString::fromLatin1(step.what) + QStringLiteral(": ") + differences));
    }
  }

  // A redraw whose drawing is made of what the last one was made of shows
  // that one again; each step changes one thing it is made of, and the
  // picture and the screen are those of the drawing made anew.
  void aRedrawOfTheSameShowsTheDrawingMadeAnew() {
    qxtest::LoadedWindow session;
    frmMainW* form = OpenNamedLinesView(session, 6);
    QVERIFY(form);
    // The redraws of an edit, from the second on at the pitch of the view's
    // scale as the first found it.
    draw_imageview(1, 0);
    draw_imageview(1, 0);
    const auto put = [](const char* line, const char* from) {
      std::vector<char> record(11328, 0);
      QCOMPARE(qx().GETLINITP(from, record.data()), 0);
      QCOMPARE(qx().PUTLINITP(line, record.data()), 0);
    };
    const struct {
      const char* what;
      std::function<void()> act;
      int sameDrawing;  // 1 the drawing before shown again, 0 a new one, -1 either
    } steps[] = {
        // A line stored goes to the end of the lines: the file's order changes.
        {"a line stored as it is", [&] { put("L003 ", "L003 "); }, -1},
        {"the same line stored again", [&] { put("L003 ", "L003 "); }, 1},
        {"a line's elements", [&] { put("L003 ", "L002 "); }, 0},
        {"a line's colour", [] { PlotLines().Display(2).LineColor = 255; }, 0},
        {"a line's type", [] { PlotLines().Display(3).LineShow = 3; }, 0},
        {"a line hidden", [] { PlotLines().Display(4).LineShow = -1; }, 0},
        {"division marks off", [] { ViewItems().mKugiriMark = 0; }, 0},
        {"division marks on, larger", [] {
           ViewItems().mKugiriMark = 1;
           ViewItems().mKugiriRadius *= 2;
         }, 0},
        {"flags on", [] { ViewItems().mFlag = 1; }, 0},
        {"the names' font size", [&] { form->Label1().setFontSize(12); }, 0},
        {"the view moved", [&] { PanView(0, 0, float(37 * form->TwipsPerPixelX()), 0); }, 0},
        {"the view turned", [] { PlanView().FrameAngle += 0.1; }, 0},
        {"nothing", [] {}, 1},
    };
    for (const auto& step : steps) {
      const std::shared_ptr<const DisplayList> before = form->VSDraw->PictureList();
      step.act();
      if (QTest::currentTestFailed()) return;
      draw_imageview(1, 0);
      QCoreApplication::processEvents();
      if (step.sameDrawing >= 0)
        QVERIFY2((form->VSDraw->PictureList() == before) == (step.sameDrawing == 1), step.what);
      const QByteArray picture(form->VSDraw->Picture().data(), int(form->VSDraw->Picture().size()));
      const QImage screen = Screen(*form->Picture1);
      // The same redraw with the drawing made anew.
      ForgetLastLineDrawing();
      draw_imageview(1, 0);
      QCoreApplication::processEvents();
      QVERIFY2(form->VSDraw->PictureList() != before || step.sameDrawing == 0, step.what);
      const QByteArray anew(form->VSDraw->Picture().data(), int(form->VSDraw->Picture().size()));
      QVERIFY2(picture == anew, step.what);
      const QString differences = Differences(screen, Screen(*form->Picture1));
      QVERIFY2(differences.isEmpty(), qPrintable(QString::fromLatin1(step.what) + QStringLiteral(": ") + differences));
    }
  }

  // Left alone for a moment, the view draws the lines ahead for a wheel
  // step in and out, and plays the part the box will show: a step that
  // comes to that scale with nothing else changed shows them, playing
  // nothing, and its picture and screen are those of the drawing made anew
  // and played plainly. A step that does not (at once after another, after
  // a resize, with station numbers, which come from the library, or with
  // what the lines are drawn of changed since) draws and plays anew.
  void aWheelStepAfterAPauseShowsTheDrawingMadeAhead() {
    qxtest::LoadedWindow session;
    frmMainW* form = OpenNamedLinesView(session, 12);
    QVERIFY(form);
    PictureBox& box = *form->Picture1;
    QWidget* frame = form->parentWidget() ? form->parentWidget() : form;
    const auto pause = [] {
      QTest::qWait(60);
      QTRY_VERIFY(!StepsAheadPending());
    };
    const auto in = [] { WheelZoomStep(120); };
    const auto out = [] { WheelZoomStep(-120); };
    const double pixel = form->TwipsPerPixelX();
    const struct {
      const char* what;
      std::function<void()> before, step;
      int madeAhead;      // steps that took the drawing made ahead
      bool playsNothing;  // up to the step's paint
    } steps[] = {
        {"a step in after a pause", pause, in, 1, true},
        {"another step in after a pause", pause, in, 1, true},
        {"a step out after a pause", pause, out, 1, true},
        {"two steps in at once: the second drawn anew", pause, [] {
           WheelZoomStep(120);
           WheelZoomStep(120);
         }, 1, false},
        {"a line changed, a pause and a step in", [&] {
           std::vector<char> record(11328, 0);
           QCOMPARE(qx().GETLINITP("L003 ", record.data()), 0);
           QCOMPARE(qx().PUTLINITP("L009 ", record.data()), 0);
           draw_imageview(1, 0);
           pause();
         }, in, 1, true},
        {"a drag, a pause and a step out", [&] {
           PanView(0, 0, float(-90 * pixel), float(35 * pixel));
           pause();
         }, out, 1, true},
        {"a pause, division marks off and a step in", [&] {
           pause();
           ViewItems().mKugiriMark = 0;
         }, in, 0, false},
        {"a pause, a resize and a step in at once", [&] {
           pause();
           frame->resize(frame->size() + QSize(40, 24));
           QCoreApplication::processEvents();
         }, in, 0, false},
        {"station numbers, a pause and a step in", [&] {
           ViewItems().mDistanceMark = 1;
           ViewItems().mStationNumber = 1;
           draw_imageview(6, 0);
           pause();
         }, in, 0, false},
    };
    // Each step is checked against a drawing made anew, which leaves no
    // drawing of the scale before: a step back draws as any other.
    for (const auto& step : steps) {
      step.before();
      if (QTest::currentTestFailed()) return;
      const int64_t before = CacheStats().madeAhead;
      const qint64 played = box.pixelsPlayed();
      step.step();
      box.repaint();
      QVERIFY2(CacheStats().madeAhead - before == step.madeAhead, step.what);
      // Shown from the image played ahead: nothing played up to the paint.
      QVERIFY2((box.pixelsPlayed() == played) == step.playsNothing, step.what);
      QCoreApplication::processEvents();
      const QString differences = Differences(Screen(box), Replay(*form, WindowTransform(box.size(), box.pictureWindow())));
      QVERIFY2(differences.isEmpty(), qPrintable(QString::fromLatin1(step.what) + QStringLiteral(": ") + differences));
      const QByteArray picture(form->VSDraw->Picture().data(), int(form->VSDraw->Picture().size()));
      // The same view with its drawing made anew.
      ForgetLastLineDrawing();
      draw_imageview(6, 0);
      QCoreApplication::processEvents();
      const QByteArray anew(form->VSDraw->Picture().data(), int(form->VSDraw->Picture().size()));
      QVERIFY2(picture == anew, step.what);
    }
  }
};

QTEST_MAIN(TestViewPixels)
#include "test_view_pixels.moc"
