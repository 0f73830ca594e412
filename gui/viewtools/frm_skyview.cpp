/*
 * Shows the plan drawing fitted into a small window and lets the user pick the centre and size of
 * the plan view from it. arrange_skyview sets the picture's units, calc_skyarea derives the fit
 * and the scroll ranges from them, and show_skyframe places the frame and cross-hair with that
 * fit, so the three run in this order. Scroll bars, keys and drags change the Frame members, and
 * Command1_Click turns those into a centre and size in the shared PlanView() state. A request
 * refused there puts the old values back; an accepted one redraws the plan view and then this
 * window.
 */
#include "viewtools/frm_skyview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/draw_style.h"
#include "foundation/drawing_surface.h"
#include "foundation/error_log.h"
#include "foundation/message_box.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/plan_view_fit.h"
#include "planview/plot_line_table.h"
#include "planview/view_tool_hooks.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {

constexpr float kSkyFit = 0.95f;
constexpr double kTwipsPerInch = 1440;
// The smallest window (twips, outer size) and the design sizes of the controls.
constexpr double kMinWidth = 3500, kMinHeight = 2500;
// Control sizes are in twips and are divided by the twips per pixel before use: at 96 dpi that is
// 1440 / 96 = 15, so 6540 becomes 436 pixels.
constexpr double kDesignWidth = 6540, kDesignHeight = 3480;
constexpr double kButtonWidth = 930, kButtonHeight = 315, kButtonGap = 60, kPictureGap = 120;
// Indexed like Command1, not by position: from the top the buttons stand in the order 0, 2, 1, 3.
constexpr double kButtonTops[] = {30, 810, 420, 1230};  // 閉じる, 拡大表示, 縮小表示, 再表示
// A dragged box smaller than this (picture units) either way asks for nothing.
constexpr double kSmallestBox = 100;
// A size at which "拡大表示" stops halving.
constexpr double kSmallestWindow = 0.0001;
// Start values for a box that is still to be widened. Left and top start huge, so the first min()
// replaces them; right and bottom start just above 0, so a positive coordinate replaces them
// through max().
constexpr double kNothing = 1e30, kAlmostNothing = 1e-30;
constexpr int32_t kBlue = 0xFF0000;  // BGR
const QColor kRed(255, 0, 0);

// The clamp comes before the conversion, because turning a double outside the int range into an
// int is undefined; 1e30 gives INT_MAX.
int Rounded(double value) { return int(std::clamp(RoundHalfEven(value), double(INT_MIN), double(INT_MAX))); }

// The end of a clipped segment from a corner to the centre widens the box:
// min-X corners lower the left, max-X raise the right, min-Y (lower on the
// plan, larger y in the picture) raise the bottom, max-Y lower the top.
void Widen(double X, double Y, bool maxX, bool maxY, double& left, double& bottom, double& right, double& top) {
  // With left 500 and right 900, a min-X corner whose visible end is at 300 moves left to 300,
  // while one at 600 changes nothing.
  if (maxX) right = std::max(right, X);
  else left = std::min(left, X);
  if (maxY) top = std::min(top, Y);
  else bottom = std::max(bottom, Y);
}

}  // namespace

frm_skyview::frm_skyview(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frm_skyview"));
  // Closing also destroys the window, so the opener builds a new one each time.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("ｽｶｲﾋﾞｭｰ"));
  if (mainWindow) setWindowIcon(mainWindow->windowIcon());
  const double tpp = kTwipsPerInch / logicalDpiX();
  Picture1 = new DrawingSurface(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setBackColor(bgrNumber(palette().color(QPalette::Window)));
  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  VScroll1 = new QScrollBar(Qt::Vertical, this);
  const char* captions[] = {"閉じる", "拡大表示", "縮小表示", "再表示"};
  const QFont font = mappedFont(QStringLiteral("ＭＳ ゴシック"), 9);
  for (int i = 0; i < 4; ++i) {
    auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
    button->setFont(font);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    Command1[size_t(i)] = button;
  }
  // setRange and setValue can emit valueChanged as well, so code that moves the bars itself sets
  // inScrollSet_ first.
  for (QScrollBar* bar : {HScroll1, VScroll1}) connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollMoved(); });
  connect(Picture1, &DrawingSurface::mouseDown, this, [this](int, int, double x, double y) { PictureMouseDown(x, y); });
  connect(Picture1, &DrawingSurface::mouseMove, this, [this](int, int, double x, double y) { PictureMouseMove(x, y); });
  connect(Picture1, &DrawingSurface::mouseUp, this, [this](int, int, double, double) { PictureMouseUp(); });
  // The frame and the cross-hair over the reduced drawing.
  Picture1->setPaintOver([this](QPainter& painter) {
    // Runs at each repaint and reads the members as they are then. Moving the frame therefore
    // needs new member values and an update(), not a redraw of the lines.
    const QPointF topLeft = Picture1->toPixel(PicLeft, PicTop), bottomRight = Picture1->toPixel(PicRight, PicBottom);
    const QPointF centre = Picture1->toPixel(FrameX, FrameY);
    if (FrameShown) {
      painter.setPen(QPen(kRed, 1));
      painter.drawRect(QRectF(Picture1->toPixel(FrameX - FrameHalfWidth, FrameY - FrameHalfHeight),
                              Picture1->toPixel(FrameX + FrameHalfWidth, FrameY + FrameHalfHeight)));
    }
    painter.setPen(QPen(kRed, 1, Qt::DotLine));
    painter.drawLine(QPointF(topLeft.x(), centre.y()), QPointF(bottomRight.x(), centre.y()));
    painter.drawLine(QPointF(centre.x(), topLeft.y()), QPointF(centre.x(), bottomRight.y()));
  });
  // The window sees every key first.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  installEventFilter(this);
  setMinimumSize(int(std::ceil(kMinWidth / tpp)), int(std::ceil(kMinHeight / tpp)));
  resize(int(kDesignWidth / tpp), int(kDesignHeight / tpp));
  PlanView().SkyViewShown = -1;
  // Called directly because resizeEvent does nothing until arranged_ is set here. The fit needs
  // the picture's rectangle, and the frame needs the fit's scale.
  arrange_skyview();
  calc_skyarea(0);
  show_skyframe();
}

frm_skyview::~frm_skyview() {
  // The flag is cleared only while the shared state still points at this window, so a replaced
  // window that dies late does not mark its successor as closed.
  if (viewToolsState().skyView == this) PlanView().SkyViewShown = 0;
}

frm_skyview* frm_skyview::loaded() { return qobject_cast<frm_skyview*>(viewToolsState().skyView.data()); }

void frm_skyview::arrange_skyview() {
  const double tpp = kTwipsPerInch / logicalDpiX();
  const int W = width(), H = height();
  // The design size is a lower limit: 930 twips are 62 pixels at 96 dpi, but a caption that needs
  // more gets its size hint.
  const int buttonWidth = std::max(int(kButtonWidth / tpp), Command1[1]->sizeHint().width());
  const int buttonHeight = std::max(int(kButtonHeight / tpp), Command1[1]->sizeHint().height());
  const int vWidth = VScroll1->sizeHint().width(), hHeight = HScroll1->sizeHint().height();
  // The picture takes what the buttons and bars leave, and at least one pixel, so a very small
  // window cannot give it an empty or negative rectangle.
  const int pictureWidth = std::max(1, W - (buttonWidth + vWidth + int(kPictureGap / tpp)));
  const int pictureHeight = std::max(1, H - hHeight);
  Picture1->setGeometry(0, 0, pictureWidth, pictureHeight);
  VScroll1->setGeometry(pictureWidth, 0, vWidth, pictureHeight);
  HScroll1->setGeometry(0, pictureHeight, pictureWidth, hHeight);
  const int left = W - (buttonWidth + int(kButtonGap / tpp));
  // The tops grow with the real button height so that taller buttons keep their spacing. At 96 dpi
  // the design height is 21 pixels; with 24 pixel buttons the top of 420 twips moves from 28 to 28
  // * 24 / 21 = 32.
  for (int i = 0; i < 4; ++i)
    Command1[size_t(i)]->setGeometry(left, int(kButtonTops[i] / tpp * buttonHeight / (kButtonHeight / tpp)),
                                     buttonWidth, buttonHeight);
  // The picture's units: its size in twips, y downward.
  Picture1->setWindow(0, 0, pictureWidth * tpp, pictureHeight * tpp);
  // This must stay the same rectangle as the one given to setWindow, since the fit and the mouse
  // positions both work in these units.
  PicLeft = 0;
  PicTop = 0;
  PicRight = float(pictureWidth * tpp);
  PicBottom = float(pictureHeight * tpp);
  arranged_ = true;
}

void frm_skyview::ClipBox(float scale, const std::array<double, 4>& diagonal, const std::array<double, 4>& corners,
                          double& left, double& bottom, double& right, double& top) const {
  // Code 0 means no part of the segment is visible. The box then keeps what the caller passed in,
  // so a caller that wants a fresh box must preset it, as calc_skyframe does.
  double X1, Y1, X2, Y2;
  int16_t code = 0;
  ClipSegment(transform_, scale, diagonal[0], diagonal[1], diagonal[2], diagonal[3], X1, Y1, X2, Y2, code);
  if (code != 0) {
    left = X1;
    bottom = Y1;
    right = X2;
    top = Y2;
  }
  // Each corner joined to the extent's centre, which lies inside the
  // picture: the visible end of the segment widens the box.
  for (const bool maxX : {false, true})
    for (const bool maxY : {false, true}) {
      // Both arrays hold min X, min Y, max X, max Y, hence indices 0 and 2 for X, 1 and 3 for Y.
      // The corner goes in as the first end, so X1, Y1 is its visible end, the one Widen takes.
      ClipSegment(transform_, scale, corners[maxX ? 2 : 0], corners[maxY ? 3 : 1], transform_.cx, transform_.cy, X1, Y1,
                  X2, Y2, code);
      if (code != 0) Widen(X1, Y1, maxX, maxY, left, bottom, right, top);
    }
}

// Mode 0 also clears and redraws the picture; another mode renews just the numbers. Either way the
// cross-hair goes to the middle of the extent and the asked size returns to the plan view's, so
// callers follow with show_skyframe.
void frm_skyview::calc_skyarea(int mode) {
  try {
    PlanViewState& s = PlanView();
    WindowWidth = s.ViewWidth;
    WindowHeight = s.ViewHeight;
    s.SkyViewShown = -1;
    float scale = 0;
    ViewFitRecord fit;
    // PicBottom is passed before PicTop to pair the plan's lowest Y with the picture's bottom
    // edge, because plan Y grows upward and picture Y downward.
    FitViewTransform(transform_, fit, float(s.LipXMin), float(s.LipYMin), float(s.LipXMax), float(s.LipYMax), PicLeft,
                     PicBottom, PicRight, PicTop, kSkyFit, scale);
    SkyPerScale = scale;
    ClipBox(scale, {s.LipXMin, s.LipYMin, s.LipXMax, s.LipYMax}, {s.LipXMin, s.LipYMin, s.LipXMax, s.LipYMax},
            AreaLeft, AreaBottom, AreaRight, AreaTop);
    if (mode == 0) {
      Picture1->Clear();
      Picture1->setPenColor(kBlue);
      Picture1->setPenStyle(2);
      Picture1->DrawRectangle(AreaLeft, AreaBottom, AreaRight, AreaTop);
      Picture1->setPenStyle(0);
    }
    FrameX = (AreaLeft + AreaRight) / 2;
    FrameY = (AreaBottom + AreaTop) / 2;
    // A new range can push a bar's value, which would make ScrollMoved overwrite the centre just
    // computed with old bar positions.
    inScrollSet_ = true;
    HScroll1->setRange(Rounded(AreaLeft), Rounded(AreaRight));
    // AreaTop is the smaller number here, as y grows downward, so it is the bar's minimum.
    VScroll1->setRange(Rounded(AreaTop), Rounded(AreaBottom));
    inScrollSet_ = false;
    // A page is a fifth of the span and a single step a tenth, each at least 1. A span of 3000.7
    // gives 600 and 300; a span of 4 gives 1 and, since 0.4 rounds to 0, again 1.
    const auto steps = [](QScrollBar* bar, double span) {
      const double w = std::trunc(std::fabs(span));
      const int large = w >= 1 ? Rounded(w / 5) : 1, small = w >= 1 ? Rounded(w / 10) : 1;
      bar->setPageStep(std::max(large, 1));
      bar->setSingleStep(std::max(small, 1));
    };
    steps(HScroll1, AreaRight - AreaLeft);
    steps(VScroll1, AreaTop - AreaBottom);
    if (mode == 0) draw_skylines();
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("calc_skyarea"));
  }
}

void frm_skyview::draw_skylines() {
  PlanView().SkyViewShown = -1;
  const PlotLineTable& t = PlotLines();
  const float scale = float(SkyPerScale);
  Picture1->setPenColor(kBlue);
  Picture1->setPenStyle(0);
  // Every line whatever its display switches, its points joined in order;
  // the visible pieces go out as runs of joined segments.
  QVector<QPointF> run;
  // A run needs two points to draw anything; it is emptied in either case so that the next piece
  // starts anew.
  const auto flush = [this, &run] {
    if (run.size() >= 2) Picture1->Polyline(run);
    run.clear();
  };
  // Lines and points count from 1, and each step joins point j - 1 to point j, so a line with
  // fewer than two points draws nothing.
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    const int32_t n = t.LinePointCount(i);
    for (int32_t j = 2; j <= n; ++j) {
      double X1, Y1, X2, Y2;
      int16_t code = 0;
      ClipSegment(transform_, scale, t.PointX(i, j - 1), t.PointY(i, j - 1), t.PointX(i, j), t.PointY(i, j), X1, Y1,
                  X2, Y2, code);
      if (code == 0) {
        flush();
        continue;
      }
      const QPointF from(X1, Y1), to(X2, Y2);
      // A segment that starts where the run ended extends it: A-B and B-C go out as one polyline
      // A, B, C. A start moved by clipping differs from the last point and opens a new run.
      if (run.isEmpty() || run.back() != from) {
        flush();
        run << from;
      }
      run << to;
      // The second end moved onto the boundary: the run ends there.
      if (code != 4 && (code & 2)) flush();
    }
    // Sends the line's last run and keeps the next line from being joined to it.
    flush();
  }
}

void frm_skyview::calc_skyframe() {
  const PlanViewState& s = PlanView();
  const float scale = float(SkyPerScale);
  // Preset because ClipBox leaves the box alone where nothing is visible; without this the frame
  // would keep its previous edges.
  FrameLeft = kNothing;
  FrameBottom = kAlmostNothing;
  FrameRight = kAlmostNothing;
  FrameTop = kNothing;
  ClipBox(scale, {s.WinXMin, s.WinYMin, s.WinXMax, s.WinYMax},
          {s.VisibleXMin, s.VisibleYMin, s.VisibleXMax, s.VisibleYMax}, FrameLeft, FrameBottom, FrameRight, FrameTop);
  // The half sizes come from the box as clipped, while the centre below is held inside the extent,
  // which is also the range of the scroll bars.
  FrameHalfWidth = std::fabs(FrameRight - FrameLeft) / 2;
  FrameHalfHeight = std::fabs(FrameTop - FrameBottom) / 2;
  FrameX = std::min(std::max((FrameLeft + FrameRight) / 2, AreaLeft), AreaRight);
  // Min and max are swapped against the line for X, because AreaBottom is the larger value.
  FrameY = std::max(std::min((FrameBottom + FrameTop) / 2, AreaBottom), AreaTop);
}

void frm_skyview::show_skyframe() {
  calc_skyframe();
  // Without the guard, setting the first bar would call ScrollMoved, which reads both bars and
  // would replace FrameY by the second bar's old value. It also keeps the unrounded centre: 1234.6
  // would otherwise become 1235.
  inScrollSet_ = true;
  HScroll1->setValue(Rounded(FrameX));
  VScroll1->setValue(Rounded(FrameY));
  inScrollSet_ = false;
  draw_skyframe();
}

void frm_skyview::draw_skyframe() {
  // The frame only while the plan view shows a part of the drawing.
  FrameShown = PlanView().ViewShowsPart == -1;
  Picture1->update();
}

void frm_skyview::conv_skytolip(double px, double py, double& x, double& y) const {
  // Inverse of the fit, with Y turned over. For a scale of 20, ocx 1000 and cx 50, px 1200 gives
  // 50 + 200 / 20 = 60. It divides by SkyPerScale, so calc_skyarea must have run.
  x = transform_.cx + (px - transform_.ocx) / SkyPerScale;
  y = transform_.cy - (py - transform_.ocy) / SkyPerScale;
}

void frm_skyview::ScrollMoved() {
  if (inScrollSet_) return;
  // The half sizes stay, so the frame travels with the cross-hair; the plan view itself does not
  // move until a command asks for it.
  FrameX = HScroll1->value();
  FrameY = VScroll1->value();
  draw_skyframe();
}

void frm_skyview::Form_Activate() {
  PlanViewState& s = PlanView();
  // The lines are redrawn only when marked stale, and the mark is cleared once that is done.
  // show_skyframe must follow, since calc_skyarea has put the cross-hair in the middle.
  calc_skyarea(s.SkyViewStale == -1 ? 0 : 1);
  s.SkyViewStale = 0;
  show_skyframe();
}

void frm_skyview::Command1_Click(int index) {
  BusyCursor busy;
  // Index 0, or one outside the known buttons, closes the window.
  if (index < 1 || index > 3) {
    close();
    return;
  }
  PlanViewState& s = PlanView();
  double x, y;
  conv_skytolip(FrameX, FrameY, x, y);
  // The limits are sorted first because std::clamp needs the lower one before the higher one.
  x = std::clamp(x, std::min(s.LipXMin, s.LipXMax), std::max(s.LipXMin, s.LipXMax));
  y = std::clamp(y, std::min(s.LipYMin, s.LipYMax), std::max(s.LipYMin, s.LipYMax));
  const double savedCentre[2] = {s.ViewCentreX, s.ViewCentreY};
  const auto putBack = [&s, &savedCentre] {
    s.ViewCentreX = savedCentre[0];
    s.ViewCentreY = savedCentre[1];
  };
  // Writes the new centre straight into the shared state before the checks, so each refusal below
  // has to go through putBack.
  LipToPlan(s, x, y, s.ViewCentreX, s.ViewCentreY);
  if (index == 1) {
    // Written as a negated test so that a size that is not a number is refused too.
    if (!(WindowWidth > kSmallestWindow && WindowHeight > kSmallestWindow)) return putBack();
    WindowWidth /= 2;
    WindowHeight /= 2;
  } else if (index == 2) {
    // Doubling stops, silently, where the zoom limits would refuse the
    // window: four times the drawing's extent both ways.
    const double dx = std::fabs(s.LipXMax - s.LipXMin), dy = std::fabs(s.LipYMax - s.LipYMin);
    // With an extent of 100 by 100, a window of 200 by 200 is refused since 2 * 200 / 4 reaches
    // 100; if either side were 199 it would still be doubled.
    if (s.ViewShowsPart == 0 || (2 * WindowWidth / 4 >= dx && 2 * WindowHeight / 4 >= dy)) return putBack();
    WindowWidth *= 2;
    WindowHeight *= 2;
  }
  const double savedSize[2] = {s.ViewWidth, s.ViewHeight};
  s.ViewWidth = WindowWidth;
  s.ViewHeight = WindowHeight;
  // The size is stored before the check and restored together with the centre when the result is
  // not 0, so a refused zoom leaves the plan view's centre and size as they were.
  if (CheckZoom(s, s.ViewWidth, s.ViewHeight, -1) != 0) {
    s.ViewWidth = savedSize[0];
    s.ViewHeight = savedSize[1];
    return putBack();
  }
  draw_imageview(4, 0);
  // loaded() is static, so the test uses no member of this window, and the refresh runs only if it
  // is still the registered one.
  if (loaded() == this) Form_Activate();
}

void frm_skyview::PictureMouseDown(double x, double y) {
  dragging_ = true;
  // Both ends start at the same point, so a click without a move leaves a box of size 0, which
  // PictureMouseUp drops.
  dragX_ = currentX_ = x;
  dragY_ = currentY_ = y;
}

void frm_skyview::PictureMouseMove(double x, double y) {
  if (!dragging_) return;
  currentX_ = x;
  currentY_ = y;
  Picture1->setZoomBox(QRectF(QPointF(dragX_, dragY_), QPointF(x, y)).normalized());
}

void frm_skyview::PictureMouseUp() {
  if (!dragging_) return;
  dragging_ = false;
  Picture1->clearOutlines();
  // The box ends at the last move, as the release position is not passed on. Both sides must reach
  // 100 twips, about 7 pixels at 96 dpi.
  if (std::fabs(dragX_ - currentX_) < kSmallestBox || std::fabs(dragY_ - currentY_) < kSmallestBox) return;
  FrameX = (dragX_ + currentX_) / 2;
  FrameY = (dragY_ + currentY_) / 2;
  FrameHalfWidth = std::fabs(currentX_ - dragX_) / 2;
  FrameHalfHeight = std::fabs(currentY_ - dragY_) / 2;
  // Picture units divided by the scale give plan size: a box of 600 by 400 at scale 20 asks for 30
  // by 20. Command 3 then uses this size unchanged, with the box's middle as centre.
  WindowWidth = 2 * FrameHalfWidth / SkyPerScale;
  WindowHeight = 2 * FrameHalfHeight / SkyPerScale;
  Command1_Click(3);
}

bool frm_skyview::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers & Qt::ShiftModifier;
  const auto move = [shift](QScrollBar* bar, bool towardsMaximum) {
    const int step = shift ? bar->pageStep() : bar->singleStep();
    const int v = bar->value();
    // Stops at the end of the range: with maximum 3000 and step 300, a value of 2800 goes to 3000.
    // setValue then moves the cross-hair through ScrollMoved.
    if (towardsMaximum) bar->setValue(v >= bar->maximum() - step ? bar->maximum() : v + step);
    else bar->setValue(v <= bar->minimum() + step ? bar->minimum() : v - step);
  };
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Command1_Click(3); break;
    case Qt::Key_Escape: Command1_Click(0); break;
    case Qt::Key_Left: move(HScroll1, false); break;
    case Qt::Key_Right: move(HScroll1, true); break;
    case Qt::Key_Up: move(VScroll1, false); break;
    case Qt::Key_Down: move(VScroll1, true); break;
    default: break;
  }
  return true;
}

bool frm_skyview::eventFilter(QObject* watched, QEvent* event) {
  Q_UNUSED(watched);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Every key and every typed character is used up here.
    return KeyDown(key->key(), key->modifiers());
  }
  // Accepting the override makes Qt deliver the key as an ordinary key press instead of firing a
  // shortcut, so it arrives in the branch above.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return false;
}

void frm_skyview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resizes that come before the first layout are skipped. Later ones need the full redraw,
  // because the fit depends on the picture's size.
  if (!arranged_) return;
  arrange_skyview();
  calc_skyarea(0);
  show_skyframe();
}

void frm_skyview::closeEvent(QCloseEvent* event) {
  // Cleared here because the destructor, which also clears it, runs later than the close.
  PlanView().SkyViewShown = 0;
  if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
  event->accept();
}

void mnu_skyview_Click(MDIForm1& window) {
  try {
    if (!PlanHoldsData()) {
      Beep();
      ShowMessage(QStringLiteral("ｽｶｲﾋﾞｭｰ表示"), QStringLiteral("ﾃﾞｰﾀがありません。"), MsgIcon::Exclamation);
      return;
    }
    if (frm_skyview* open = frm_skyview::loaded(); open && PlanView().SkyViewShown == -1) {
      // close() merely schedules the destruction, so the delete makes it happen now, before the
      // new window's constructor sets SkyViewShown to -1 again.
      open->close();
      delete open;
    }
    BusyCursor busy;
    auto* sky = new frm_skyview(&window);
    viewToolsState().skyView = sky;
    // The bottom right corner of the client area, over the plan view.
    const QRect area = ClientAreaOnScreen();
    // move() places the outer frame while size() leaves it out, so the margins are added first.
    // With the area ending at 1200 and a frame 450 wide, the window goes to 750.
    const QSize frame = sky->size().grownBy(WindowFrameMargins(sky));
    sky->move(area.left() + area.width() - frame.width(), area.top() + area.height() - frame.height());
    KeepInClientArea(sky);
    sky->show();
  } catch (...) {
    ReportError(RunTimeError::current(), &window, QStringLiteral("mnu_skyview_Click"));
  }
}

void RegisterSkyView(MDIForm1& window) {
  window.registerCommand(QStringLiteral("mnu_skyview"), [&window] { mnu_skyview_Click(window); });
  ViewTools().RefreshSkyView = [] {
    if (frm_skyview* sky = frm_skyview::loaded()) {
      // A hidden window is brought back, while a minimised one stays minimised and just has its
      // content renewed.
      if (!sky->isVisible() && !sky->isMinimized()) sky->show();
      sky->Form_Activate();
    }
  };
}

}  // namespace qxgui
