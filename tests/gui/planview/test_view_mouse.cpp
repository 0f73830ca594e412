// The image view driven by the mouse, the wheel and the main window's
// commands, with the real library: the road MAIN of plan_road.qxa drawn at
// 800 x 600 pixels (1:2,065), then zoomed by a box, turned by a band, moved
// by hand and stepped by the wheel; the modes as menu, toolbar and flags
// show them; the view printed as one page.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <vector>

#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/file_dialog.h"
#include "foundation/page_document.h"
#include "foundation/print_preview_window.h"
#include "gui_test_support.h"
#include "plan_road_view.h"
#include "mainwindow/mdi_form1.h"
#include "results/frm_new_text_edit.h"
#include "results/result_requests.h"
#include "mainwindow/view_commands.h"
#include "planview/crip.h"
#include "planview/display_items.h"
#include "planview/frm_main_w.h"
#include "planview/general_information.h"
#include "planview/line_plot.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/view_mouse.h"
#include "planview/view_print.h"
#include "planview/view_zoom.h"

using namespace qxgui;
using qxtest::LoadedWindow;
using qxtest::OpenedRoad;
using qxtest::RoadPixel;

namespace {

constexpr double kPi = 3.141592654;

// A mouse event on the picture at a pixel, the buttons held as given.
void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Press, move and release with one button.
void Drag(frmMainW& form, QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton) {
  Mouse(form.Picture1, QEvent::MouseButtonPress, button, button, from);
  Mouse(form.Picture1, QEvent::MouseMove, Qt::NoButton, button, (from + to) / 2);
  Mouse(form.Picture1, QEvent::MouseMove, Qt::NoButton, button, to);
  Mouse(form.Picture1, QEvent::MouseButtonRelease, button, Qt::NoButton, to);
}

// An A4 portrait page with margins of 10 mm.
void PortraitA4(PageDocument& doc) {
  constexpr double kTwipsPerMm = 56.7;
  doc.setPaperSize(QPageSize::A4);
  doc.setOrientation(PageDocument::kPortrait);
  doc.setMargins(10 * kTwipsPerMm, 10 * kTwipsPerMm, 10 * kTwipsPerMm, 10 * kTwipsPerMm);
}

// The road's length: that of its last plotted point.
double RoadLength() { return PlotLines().PointLength(1, PlotLines().LinePointCount(1)); }

// The road's name shown and redrawn: the centre of its label as a pixel.
QPointF ShownNamePixel(frmMainW& form) {
  ViewItems().mLineName = 1;
  draw_imageview(1, 0);
  const NameLabels& labels = form.Label1();
  const QPointF centre(labels.Left(1) + labels.Width(1) / 2, labels.Top(1) + labels.Height(1) / 2);
  return form.Picture1->toPixel(centre.x(), centre.y());
}

bool Near(QPointF a, QPointF b, double within = 1.5) { return std::hypot(a.x() - b.x(), a.y() - b.y()) <= within; }

QByteArray Describe(QPointF p) { return QByteArray::number(p.x(), 'f', 2) + ", " + QByteArray::number(p.y(), 'f', 2); }

}  // namespace

class TestViewMouse : public QObject {
  Q_OBJECT

 private slots:
  void zoomInBoxThenClickSelect() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    MouseMode().SetOnly(&ImageViewMouseMode::ZoomInBoxOn);
    Drag(form, {325, 255}, {475, 345});
    const PlanViewState& s = PlanView();
    QVERIFY2(std::fabs(s.ViewScale - 106.72735) < 1e-3, QByteArray::number(s.ViewScale, 'f', 6));
    QCOMPARE(form.windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:531"));
    QVERIFY(std::fabs(s.ViewRotation - s.FrameAngle) < 1e-12);
    const struct {
      double length;
      QPointF at;
    } stations[] = {{175, {222.3, 414.1}}, {200, {400.0, 421.5}}, {225, {577.7, 414.1}}};
    for (const auto& c : stations)
      QVERIFY2(Near(RoadPixel(form, c.length), c.at), Describe(RoadPixel(form, c.length)));
    QCOMPARE(MouseMode().ClickSelectOn, int16_t(-1));
    QCOMPARE(MouseMode().OnCount(), 1);
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  // A zoom-out box of half the output centred on it: twice the visible
  // width over 0.9, the centre kept.
  void zoomOutBoxKeepsTheCentre() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    PlanViewState& s = PlanView();
    const double visible = (double{s.OutRight} - s.OutLeft) / s.ViewScale;
    double cx0, cy0;
    PlanToLip(s, s.ViewCentreX, s.ViewCentreY, cx0, cy0);
    MouseMode().SetOnly(&ImageViewMouseMode::ZoomOutBoxOn);
    Drag(form, {200, 150}, {600, 450});
    QVERIFY2(std::fabs(s.ViewWidth - 2 * visible / 0.9) < 1e-3, QByteArray::number(s.ViewWidth));
    double cx, cy;
    PlanToLip(s, s.ViewCentreX, s.ViewCentreY, cx, cy);
    QVERIFY(std::fabs(cx - cx0) < 1e-3 && std::fabs(cy - cy0) < 1e-3);
    QCOMPARE(MouseMode().ClickSelectOn, int16_t(-1));
  }

  // A zoom-in box beyond the drawing's extent zooms to its nearest point.
  void zoomInBoxBeyondTheExtent() {
    OpenedRoad road;
    QVERIFY(road.form);
    PlanViewState& s = PlanView();
    // A box in the top left corner, above the road.
    MouseMode().SetOnly(&ImageViewMouseMode::ZoomInBoxOn);
    Drag(*road.form, {10, 10}, {110, 85});
    double cx, cy;
    PlanToLip(s, s.ViewCentreX, s.ViewCentreY, cx, cy);
    QVERIFY2(cy <= s.LipYMax + 1e-9 && cy >= s.LipYMax - 1e-6, QByteArray::number(cy) + " " + QByteArray::number(s.LipYMax));
    QVERIFY(cx >= s.LipXMin - 1e-9 && cx <= s.LipXMax + 1e-9);
  }

  // A scroll bar's value moves the view's centre in steps of 1/65535 of the extent.
  void scrollBarMovesTheCentre() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    PlanViewState& s = PlanView();
    double cy0, cx0;
    PlanToLip(s, s.ViewCentreX, s.ViewCentreY, cx0, cy0);
    form.HScroll1->setValue(6000);
    double cx, cy;
    PlanToLip(s, s.ViewCentreX, s.ViewCentreY, cx, cy);
    const double expected = (s.LipXMin + s.LipXMax) / 2 + 6000 * (s.LipXMax - s.LipXMin) / 65535;
    QVERIFY2(std::fabs(cx - expected) < 1e-6, QByteArray::number(cx) + " " + QByteArray::number(expected));
    // The rubber band holds the bars back.
    MouseMode().SetOnly(&ImageViewMouseMode::RubberBandOn);
    form.HScroll1->setValue(0);
    PlanToLip(s, s.ViewCentreX, s.ViewCentreY, cx, cy);
    QVERIFY(std::fabs(cx - expected) < 1e-6);
  }

  void bandTurnsHalfATurnAndWholeViewFitsAgain() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    MouseMode().SetOnly(&ImageViewMouseMode::RubberBandOn);
    Drag(form, {760, 269}, {40, 269});
    const PlanViewState& s = PlanView();
    // The band's half turn has gone into the frame; the refit takes the
    // rotation from the frame again, the one before the band saved.
    QVERIFY(std::fabs(s.ViewRotation - s.FrameAngle) < 1e-12);
    QVERIFY(std::fabs(s.SavedViewRotation - 5.0 / 24) < 1e-9);
    QVERIFY(std::fabs(s.FrameAngle - (5.0 / 24 - kPi)) < 1e-6);
    QVERIFY(std::fabs(s.SavedFrameAngle - 5.0 / 24) < 1e-9);
    QVERIFY2(std::fabs(s.ViewScale - 22.234863) < 1e-3, QByteArray::number(s.ViewScale, 'f', 6));
    QCOMPARE(form.windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:2,550"));
    // Mirrored: the start now lies on the right.
    QVERIFY2(Near(RoadPixel(form, 0), {691.6, 300.2}), Describe(RoadPixel(form, 0)));
    QVERIFY2(Near(RoadPixel(form, RoadLength()), {108.4, 300.2}, 2), Describe(RoadPixel(form, RoadLength())));
    QVERIFY2(Near(RoadPixel(form, 200), {400, 249.6}), Describe(RoadPixel(form, 200)));
    QCOMPARE(MouseMode().ClickSelectOn, int16_t(-1));
    // The whole view keeps the turned frame.
    mnu_allimvdisplay_Click(nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:2,065"));
    QVERIFY2(Near(RoadPixel(form, 0), {760, 331.3}), Describe(RoadPixel(form, 0)));
  }

  void handMoveReusesTheCache() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    const QPointF start = RoadPixel(form, 0);
    const PictureCacheStats before = CacheStats();
    const QDateTime written = QFileInfo(PlanView().LipFilePath).lastModified();
    MouseMode().SetOnly(&ImageViewMouseMode::HandMoveOn);
    Drag(form, {300, 300}, {400, 300});
    QCOMPARE(CacheStats().rebuilds, before.rebuilds);
    QCOMPARE(CacheStats().reuses, before.reuses + 1);
    QCOMPARE(QFileInfo(PlanView().LipFilePath).lastModified(), written);
    QVERIFY2(Near(RoadPixel(form, 0), start + QPointF(100, 0)), Describe(RoadPixel(form, 0)));
    QVERIFY2(Near(RoadPixel(form, 0), {140, 268.7}), Describe(RoadPixel(form, 0)));
    // Hand move stays on.
    QCOMPARE(MouseMode().HandMoveOn, int16_t(-1));
  }

  void wheelStepsAboutTheCentre() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    PlanViewState& s = PlanView();
    const double cx = s.ViewCentreX, cy = s.ViewCentreY;
    QWheelEvent forward(QPointF(100, 100), form.Picture1->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.Picture1, &forward);
    QVERIFY2(std::fabs(s.ViewScale - 34.313061) < 1e-3, QByteArray::number(s.ViewScale, 'f', 6));
    QCOMPARE(form.windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1,652"));
    QCOMPARE(s.ViewCentreX, cx);
    QCOMPARE(s.ViewCentreY, cy);
    // From the first fit six steps back pass, the seventh is refused silently.
    WheelZoomStep(-1);
    for (int step = 1; step <= 6; ++step) {
      const double width = s.ViewWidth;
      WheelZoomStep(-1);
      QVERIFY2(s.ViewWidth > width, QByteArray::number(step));
    }
    const double width = s.ViewWidth;
    const float scale = s.ViewScale;
    WheelZoomStep(-1);
    QCOMPARE(s.ViewWidth, width);
    QCOMPARE(s.ViewScale, scale);
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  // The wheel steps a quarter for each whole notch: the parts of a notch
  // that a touchpad reports add up; turning back starts anew.
  void wheelStepsByWholeNotches() {
    // The view's wheel goes on from the part of a notch the case before left.
    const struct {
      std::vector<int> deltas;
      int steps;
    } cases[] = {{{60, -60, 60}, 0}, {{120}, 1},  {{40, 40, 40}, 1}, {{240}, 2},
                 {{-120}, -1},       {{90, 90, 90}, 2}, {{40, 40}, 0}};
    for (const auto& c : cases) {
      OpenedRoad road;
      QVERIFY(road.form);
      frmMainW& form = *road.form;
      const float before = PlanView().ViewScale;
      for (int delta : c.deltas) {
        QWheelEvent turn(QPointF(100, 100), form.Picture1->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.Picture1, &turn);
      }
      const double steps = std::log(PlanView().ViewScale / before) / std::log(1.25);
      QVERIFY2(std::fabs(steps - c.steps) < 1e-3, QByteArray::number(steps) + " for " + QByteArray::number(c.deltas.front()) + " x" + QByteArray::number(int(c.deltas.size())));
    }
  }

  // A drag of the scroll bar's thumb over twenty positions moves the view
  // once, when the thumb is let go: one redraw. A display item changed
  // before the drag makes the first redraw take its undo step, so that the
  // steps count the redraws that come before the thumb is let go.
  void aThumbDragRedrawsOnce() {
    LoadedWindow loaded;
    QVERIFY(loaded.window);
    QVERIFY(qxtest::showActive(loaded.window.get()));
    loaded.openRoad();
    frmMainW& form = *frmMainW::instance();
    QScrollBar* bar = form.HScroll1;
    ViewItems().mKugiriMark = ViewItems().mKugiriMark ? 0 : 1;
    const int snapshots = loaded.window->undoStore()->NumFile();
    const double centre = PlanView().ViewCentreX;
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QPoint thumb =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
    for (int i = 1; i <= 20; ++i) QTest::mouseMove(bar, thumb + QPoint(i, 0));
    QCOMPARE(loaded.window->undoStore()->NumFile(), snapshots);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(20, 0));
    QCOMPARE(loaded.window->undoStore()->NumFile(), snapshots + 1);
    QVERIFY(PlanView().ViewCentreX != centre);
    // A click beside the thumb moves at once: a look, no further step.
    const double dragged = PlanView().ViewCentreX;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 20, bar->height() / 2));
    QVERIFY(PlanView().ViewCentreX != dragged);
    QCOMPARE(loaded.window->undoStore()->NumFile(), snapshots + 1);
    loaded.window->close();
  }

  // Whatever the way to a mode, one mode button is pressed: its own.
  void oneModeButtonPressed() {
    LoadedWindow loaded;
    QVERIFY(loaded.window);
    auto& window = loaded.window;
    const struct {
      const char* item;
      const char* pressed;
    } steps[] = {{"mnuZoomIn", "zoomin"},       {"mnu_rular", "ruler"},     {"mnurubber", "line"},
                 {"mnu_labeldrag", "linecross"}, {"mnuhandmove", "handmove"}, {"mnukoten", "koten"},
                 {"mnuZoomOut", "zoomout"},      {"mnuZoomOut", "arrow"}};
    const char* const keys[] = {"arrow", "handmove", "koten", "line", "zoomin", "zoomout", "linecross", "ruler"};
    for (const auto& step : steps) {
      window->menuItem(QLatin1String(step.item))->trigger();
      QStringList pressed;
      for (const char* key : keys)
        if (ToolbarButton(*window, QLatin1String(key))->isChecked()) pressed << QLatin1String(key);
      QCOMPARE(pressed, QStringList{QLatin1String(step.pressed)});
    }
    window->close();
  }

  // The plan print goes into the result window, one window however often
  // it prints; Edit › 複写 there copies the page shown. "ﾌﾟﾘﾝﾀの設定..." is
  // the page set-up of that window's printer.
  void planPrintInTheResultWindow() {
    LoadedWindow loaded(RegisterResultForms);
    QVERIFY(loaded.window);
    auto& window = loaded.window;
    loaded.openRoad();
    window->menuItem(QStringLiteral("mnuprint_imv"))->trigger();
    window->menuItem(QStringLiteral("mnuprint_imv"))->trigger();
    QCOMPARE(window->findChildren<PrintPreviewWindow*>().size(), qsizetype(1));
    frmNewTextEdit* result = ResultWindowOf(*window);
    QVERIFY(result && result->isVisible());
    auto* pages = result->findChild<QPrintPreviewWidget*>();
    QVERIFY(pages && pages->isVisibleTo(result));
    QCOMPARE(pages->pageCount(), 1);
    QVERIFY(qxtest::showActive(result));
    pages->setFocus();
    QApplication::clipboard()->clear();
    window->menuItem(QStringLiteral("mnuEditCpy"))->trigger();
    QVERIFY(QApplication::clipboard()->mimeData()->hasImage());

    int asked = -1;
    const auto setup = PageDocument::setSetupHandler([&asked](int kind, QPrinter&) {
      asked = kind;
      return false;
    });
    window->menuItem(QStringLiteral("mnu_SetPrinter"))->trigger();
    PageDocument::setSetupHandler(setup);
    QCOMPARE(asked, PageDocument::kPageSetup);
    QCOMPARE(ViewCommands().printDocument.get(), result->PreviewPrinter());
    window->close();
  }

  // A box with a side under a hundredth of the picture's width (8 pixels)
  // does nothing and the mode stays; a degenerate window is the zoom limit.
  void smallBoxAndZoomLimit() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    PlanViewState& s = PlanView();
    const float scale = s.ViewScale;
    MouseMode().SetOnly(&ImageViewMouseMode::ZoomInBoxOn);
    Drag(form, {300, 300}, {500, 307});
    QCOMPARE(s.ViewScale, scale);
    QCOMPARE(MouseMode().ZoomInBoxOn, int16_t(-1));
    s.WinXMax = s.WinXMin;
    QVERIFY(!ZoomAndTurn(-1500, -1000, 1500, 1000, form.Picture1->ScaleWidth()));
    QCOMPARE(road.boxes.shown.size(), std::size_t(1));
    QCOMPARE(road.boxes.shown[0].title, QStringLiteral("frmimgvw"));
    QCOMPARE(road.boxes.shown[0].text, QStringLiteral("ｽﾞｰﾑ限界。(ｺﾞﾑひも操作)"));
    QCOMPARE(MouseMode().ZoomInBoxOn, int16_t(-1));
  }

  // A label dragged in label-drag mode keeps its plan position without a redraw.
  void droppedLabelStoresItsPlanPosition() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    const QPointF pixel = ShownNamePixel(form);
    QVERIFY(form.Label1().Visible(1));
    MouseMode().SetOnly(&ImageViewMouseMode::LabelDragOn);
    const int calls = form.VSDraw->drawingCalls();
    Drag(form, pixel, pixel + QPointF(-50, 20));
    const PlotLineTable::DisplayState& d = PlotLines().Display(1);
    QVERIFY(std::fabs(d.LabelX) < kUnsetCoordinate);
    double lx, ly;
    const QPointF moved = form.Picture1->toUser(pixel + QPointF(-50, 20));
    ScreenToLip(PlanView(), float(moved.x()), float(moved.y()), lx, ly);
    double X, Y;
    LipToPlan(PlanView(), lx, ly, X, Y);
    QVERIFY2(std::fabs(d.LabelX - X) < 0.1 && std::fabs(d.LabelY - Y) < 0.1,
             QByteArray::number(d.LabelX) + " " + QByteArray::number(X));
    QCOMPARE(form.VSDraw->drawingCalls(), calls);
    QCOMPARE(Drags().ViewLabelDragging, int16_t(0));
  }

  // Outside label drag a press on a name is the view's: a hand move that
  // starts on the road's name moves the drawing, and no line is left over it.
  void aHandMoveStartedOnANameMovesTheView() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    const QPointF pixel = ShownNamePixel(form);
    QVERIFY(form.Label1().Visible(1));
    const QPointF start = RoadPixel(form, 0);
    MouseMode().SetOnly(&ImageViewMouseMode::HandMoveOn);
    Drag(form, pixel, pixel + QPointF(-60, 40));
    QVERIFY2(Near(RoadPixel(form, 0), start + QPointF(-60, 40)), Describe(RoadPixel(form, 0)));
    QCOMPARE(Drags().ViewLabelDragging, int16_t(0));
    // What the user sees is the drawing alone.
    const QImage shown = form.Picture1->grab().toImage();
    form.Picture1->clearOutlines();
    QCOMPARE(form.Picture1->grab().toImage(), shown);
    // The name was not moved by hand: it has no place of its own.
    QVERIFY(std::fabs(PlotLines().Display(1).LabelX) >= kUnsetCoordinate);
  }

  // The modes as the main window's menu, toolbar and flags show them.
  void modesInTheMainWindow() {
    LoadedWindow loaded;
    QVERIFY(loaded.window);
    auto& window = loaded.window;
    auto& boxes = loaded.boxes;
    QVERIFY(Toolbar1(*window));
    QCOMPARE(ToolbarButton(*window, QStringLiteral("line"))->toolTip(), QStringLiteral("ｺﾞﾑひも操作"));
    QCOMPARE(ToolbarButton(*window, QStringLiteral("zoom"))->toolTip(), QStringLiteral("ｽﾞｰﾑ"));
    QCOMPARE(Toolbar1(*window)->actions().size(), 26 + 4);
    QVERIFY(ToolbarButton(*window, QStringLiteral("arrow"))->isChecked());
    const auto item = [&window](const char* name) { return window->menuItem(QLatin1String(name)); };
    // From zoom-in, the ruler leaves only its own flag.
    item("mnuZoomIn")->trigger();
    QCOMPARE(MouseMode().ZoomInBoxOn, int16_t(-1));
    QCOMPARE(ViewCommands().MouseModeNo, 4);
    QVERIFY(ToolbarButton(*window, QStringLiteral("zoomin"))->isChecked());
    item("mnu_rular")->trigger();
    QCOMPARE(MouseMode().RulerOn, int16_t(-1));
    QCOMPARE(MouseMode().OnCount(), 1);
    QVERIFY(item("mnu_rular")->isChecked());
    QVERIFY(!item("mnuZoomIn")->isChecked());
    // Its own item again: click select with "arrow" pressed.
    item("mnu_rular")->trigger();
    QCOMPARE(MouseMode().ClickSelectOn, int16_t(-1));
    QVERIFY(ToolbarButton(*window, QStringLiteral("arrow"))->isChecked());
    QCOMPARE(ViewCommands().MouseModeNo, 0);
    // The toolbar's "koten" turns the pick on and keeps the mode number.
    item("mnuhandmove")->trigger();
    QCOMPARE(ViewCommands().MouseModeNo, 1);
    Toolbar1_ButtonClick(*window, QStringLiteral("koten"));
    QCOMPARE(MouseMode().CrossingPickOn, int16_t(-1));
    QCOMPARE(ViewCommands().MouseModeNo, 1);
    QVERIFY(ToolbarButton(*window, QStringLiteral("koten"))->isChecked());
    QVERIFY(!ToolbarButton(*window, QStringLiteral("handmove"))->isChecked());
    QVERIFY(item("mnukoten")->isChecked());
    // The rubber band stops the scroll bars; a zoom box leaves them so.
    frmMainW& form = *frmMainW::instance();
    item("mnurubber")->trigger();
    QVERIFY(!form.HScroll1->isEnabled());
    item("mnuZoomOut")->trigger();
    QVERIFY(!form.HScroll1->isEnabled());
    SetClickSelect();
    QVERIFY(form.HScroll1->isEnabled());
    // Two flags at once: the menu keeps its marks.
    item("mnuhandmove")->trigger();
    MouseMode().ClickSelectOn = -1;
    ApplyMouseMode();
    QVERIFY(item("mnuhandmove")->isChecked());
    // In hand move, a key on a scroll bar gives click select, menu and toolbar agreeing.
    MouseMode().ClickSelectOn = 0;
    QTest::keyClick(form.HScroll1, Qt::Key_Right);
    QCOMPARE(MouseMode().ClickSelectOn, int16_t(-1));
    QCOMPARE(MouseMode().OnCount(), 1);
    QVERIFY(!item("mnuhandmove")->isChecked());
    QVERIFY(ToolbarButton(*window, QStringLiteral("arrow"))->isChecked());
    // The wheel button in the ruler mode: hand move while held, click select after.
    item("mnu_rular")->trigger();
    Mouse(form.Picture1, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {100, 100});
    QCOMPARE(MouseMode().HandMoveOn, int16_t(-1));
    Mouse(form.Picture1, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {100, 100});
    QCOMPARE(MouseMode().ClickSelectOn, int16_t(-1));
    QCOMPARE(ViewCommands().MouseModeNo, 0);
    // Coordinate display and the toolbar switched by their items.
    QVERIFY(!txtCoor(*window, 1)->isVisibleTo(window.get()));
    QVERIFY(!item("mnu_dispcoordinate")->isEnabled());
    mnu_dispcoordinate_Click(*window, false);
    QCOMPARE(ViewCommands().CoordinateDisplayOn, int16_t(-1));
    QVERIFY(item("mnu_dispcoordinate")->isChecked());
    item("mnutoolbar")->trigger();
    QVERIFY(!Toolbar1(*window)->isVisibleTo(window.get()));
    QVERIFY(!item("mnutoolbar")->isChecked());
    // Whole view without a drawing: the box, nothing else.
    item("mnu_allimvdisplay")->trigger();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀがありません。")});
    window->close();
  }

  // Initialise with Yes gives the first render again; the release of the
  // display stops empties the ranges and ending it brings them back by name.
  void initialiseAndReleaseOfTheStops() {
    LoadedWindow loaded(RegisterResultForms);
    QVERIFY(loaded.window);
    auto& window = loaded.window;
    auto& boxes = loaded.boxes;
    auto& temp = loaded.temp;
    const QString path = loaded.openRoad();
    QVERIFY(guiState().coordinates.ImageViewHasDrawing != 0);
    frmMainW& form = *frmMainW::instance();
    const QString first = form.windowTitle();
    PlanViewState& s = PlanView();
    const float firstScale = s.ViewScale;
    WheelZoomStep(1);
    QVERIFY(form.windowTitle() != first);
    boxes.answers.push_back(MsgAnswer::No);
    window->menuItem(QStringLiteral("mnuimagedraw"))->trigger();
    QVERIFY(form.windowTitle() != first);
    boxes.answers.push_back(MsgAnswer::Yes);
    window->menuItem(QStringLiteral("mnuimagedraw"))->trigger();
    QCOMPARE(form.windowTitle(), first);
    QCOMPARE(s.ViewScale, firstScale);
    QCOMPARE(boxes.shown.size(), std::size_t(2));
    QCOMPARE(boxes.shown[0].title, QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ初期化"));
    // The release: every range emptied, then restored by name.
    PlotLineTable& t = PlotLines();
    QVERIFY(t.LineCount >= 1);
    const LineNameBytes start{'S', 'T', 'A', ' ', ' '};
    t.Display(1).RangeStart = start;
    window->menuItem(QStringLiteral("mnu_cancelcategory"))->trigger();
    QCOMPARE(ViewCommands().StopReleaseOn, int16_t(-1));
    QVERIFY(window->menuItem(QStringLiteral("mnu_cancelcategory"))->isChecked());
    QVERIFY(ToolbarButton(*window, QStringLiteral("release"))->isChecked());
    QCOMPARE(t.Display(1).RangeStart, (LineNameBytes{' ', ' ', ' ', ' ', ' '}));
    Toolbar1_ButtonClick(*window, QStringLiteral("release"));
    QCOMPARE(ViewCommands().StopReleaseOn, int16_t(0));
    QCOMPARE(t.Display(1).RangeStart, start);
    QVERIFY(!ToolbarButton(*window, QStringLiteral("release"))->isChecked());
    // The image-view print: one page in the result window, the screen's scale kept.
    Toolbar1_ButtonClick(*window, QStringLiteral("imageprint"));
    QVERIFY(ResultWindowOf(*window)->isVisible());
    QCOMPARE(ResultWindowOf(*window)->PreviewPrinter()->PageCount(), 1);
    QCOMPARE(s.ViewScale, firstScale);
    // A dropped data file is opened; two files at once are not.
    const QString other = temp.path() + QStringLiteral("/other.QXA");
    QVERIFY(QFile::copy(path, other));
    const auto drop = [&form](const QList<QUrl>& urls) {
      QMimeData data;
      data.setUrls(urls);
      // The drop reaches the widget that accepted the drag's entry.
      QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(form.Picture1, &enter);
      QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(form.Picture1, &event);
      QCoreApplication::processEvents();
    };
    drop({QUrl::fromLocalFile(path), QUrl::fromLocalFile(other)});
    QCOMPARE(window->DataFileName(), path);
    // The data changed since the open: the question of the open answered Yes.
    boxes.answers.push_back(MsgAnswer::Yes);
    drop({QUrl::fromLocalFile(other)});
    QCOMPARE(window->DataFileName(), other);
    window->close();
  }

  // The view printed into one page at 1:2500: the scale text, the road
  // where the scale puts it, the screen's scale kept.
  void printedIntoThePageDocument() {
    OpenedRoad road;
    QVERIFY(road.form);
    PageDocument doc;
    PortraitA4(doc);
    const double mm = 56.7;
    float used = 0;
    print_crip_objVS(doc, QStringLiteral("TITLE"), 2500, 63, used);
    QCOMPARE(used, 2500.0f);
    QCOMPARE(PrintScaleText(used), QStringLiteral("縮尺:1/2500"));
    QCOMPARE(PrintScaleText(2065.5f), QStringLiteral("縮尺:1/2065.5"));
    QCOMPARE(doc.PageCount(), 1);
    QVERIFY(!doc.isOpen());
    QVERIFY(std::fabs(PlanView().ViewScale - 27.450449) < 1e-4);
    QVERIFY(doc.fontName() != QStringLiteral("ＭＳ ゴシック"));
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
    const QString pdf = road.temp.path() + QStringLiteral("/plan.pdf");
    QVERIFY(doc.WritePdf(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.contains("/Count 1"));
    // The page rendered at 4 pixels per millimetre.
    const double pxPerMm = 4;
    const double pageW = doc.PageWidth() / mm, pageH = doc.PageHeight() / mm;
    QImage image(int(pageW * pxPerMm), int(pageH * pxPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.scale(pxPerMm / mm, pxPerMm / mm);
      painter.drawPicture(0, 0, doc.page(1));
    }
    const auto darkNear = [&](double dx, double dy) {
      const double cx = (pageW / 2 + dx) * pxPerMm, cy = (pageH / 2 + dy) * pxPerMm;
      for (int y = int(cy - 2); y <= int(cy + 2); ++y)
        for (int x = int(cx - 2); x <= int(cx + 2); ++x)
          if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128) return true;
      return false;
    };
    QVERIFY(darkNear(-78.69, -6.83));
    QVERIFY(darkNear(0, 6.83));
    QVERIFY(darkNear(78.69, -6.83));
    QVERIFY(!darkNear(0, -40));
  }

  // The result window draws the view again into its one document at every
  // change of its settings: the third page looks as the first, its lines no
  // thicker.
  void printedAgainAlike() {
    OpenedRoad road;
    QVERIFY(road.form);
    PageDocument doc;
    PortraitA4(doc);
    const auto printed = [&doc] {
      float used = 0;
      print_crip_objVS(doc, QStringLiteral("TITLE"), 2500, 63, used);
      QImage image(int(doc.PageWidth() / 15), int(doc.PageHeight() / 15), QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.scale(1.0 / 15, 1.0 / 15);
      painter.drawPicture(0, 0, doc.page(1));
      return image;
    };
    const double pen = doc.penWidth();
    const QImage first = printed();
    printed();
    QVERIFY(printed() == first);
    QCOMPARE(doc.penWidth(), pen);
  }

  // A page whose printable width leaves no room inside the 1 mm insets:
  // the message, the document ended, the view's scale and the font as they were.
  void zeroScaleRestoresEverything() {
    OpenedRoad road;
    QVERIFY(road.form);
    const float scale = PlanView().ViewScale;
    PageDocument doc;
    const double side = (doc.PageWidth() - 2 * 56.7) / 2;
    doc.setMargins(side, 567, side, 567);
    const QString font = doc.fontName();
    const double size = doc.fontSize();
    float used = -1;
    print_crip_objVS(doc, QStringLiteral("TITLE"), 0, 63, used);
    QCOMPARE(road.boxes.texts(), QStringList{QStringLiteral("縮尺が０です。")});
    QCOMPARE(road.boxes.shown[0].title, QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ印刷"));
    QCOMPARE(used, -1.0f);
    QVERIFY(!doc.isOpen());
    QCOMPARE(doc.fontName(), font);
    QCOMPARE(doc.fontSize(), size);
    QCOMPARE(PlanView().ViewScale, scale);
  }

  // The band's direction, measured clockwise in the local frame.
  void rotationFromTheBand() {
    OpenedRoad road;
    QVERIFY(road.form);
    const struct {
      float x1, y1, x2, y2;
      double alpha;
    } cases[] = {
        {0, 0, 0, 0, 0},          {0, 0, 1000, 0, 0},           {0, 0, -1000, 0, kPi},
        {0, 0, 0, 1000, kPi / 2}, {0, 0, 0, -1000, 3 * kPi / 2}, {0, 0, 1000, 1000, kPi / 4},
        {0, 0, -1000, 1000, 3 * kPi / 4}, {0, 0, -1000, -1000, 5 * kPi / 4}, {0, 0, 1000, -1000, 7 * kPi / 4},
    };
    PlanViewState& s = PlanView();
    for (const auto& c : cases) {
      Band() = ViewBand{{c.x1, c.x2}, {c.y1, c.y2}};
      s.ViewRotation = 0.5;
      SetRotationFromBand(0);
      QVERIFY2(std::fabs(s.ViewRotation - c.alpha) < 1e-6, QByteArray::number(s.ViewRotation));
      QCOMPARE(s.SavedViewRotation, 0.5);
    }
    SetRotationFromBand(1);
    QCOMPARE(s.SavedViewRotation, s.ViewRotation);
  }
};

QTEST_MAIN(TestViewMouse)
#include "test_view_mouse.moc"
