#include "planview/view_mouse.h"

#include <QAction>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

#include <cmath>
#include <cstdlib>

#include "foundation/busy_cursor.h"
#include "foundation/gui_state.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planview/crip.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/view_tool_hooks.h"
#include "planview/view_zoom.h"

namespace qxgui {
namespace {

constexpr int kLeft = 1, kRight = 2, kMiddle = 4;
// One notch of the wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
// The scroll bars count steps of 1/65535 of the drawing's extent.
constexpr double kMouseScrollSteps = 65535;
constexpr double kMouseDegenerate = 1e-6;

// The seven mode items of the menu and their flags.
struct ModeItem {
  const char* item;
  int16_t ImageViewMouseMode::*flag;
};
constexpr ModeItem kModeItems[] = {
    {"mnuhandmove", &ImageViewMouseMode::HandMoveOn},   {"mnurubber", &ImageViewMouseMode::RubberBandOn},
    {"mnu_labeldrag", &ImageViewMouseMode::LabelDragOn}, {"mnu_rular", &ImageViewMouseMode::RulerOn},
    {"mnuZoomIn", &ImageViewMouseMode::ZoomInBoxOn},     {"mnuZoomOut", &ImageViewMouseMode::ZoomOutBoxOn},
    {"mnukoten", &ImageViewMouseMode::CrossingPickOn},
};

bool AnyDragMode(const ImageViewMouseMode& m) {
  return m.HandMoveOn || m.ZoomOutBoxOn || m.ZoomInBoxOn || m.RubberBandOn || m.RulerOn;
}

}  // namespace

void ImageViewMouseMode::SetOnly(int16_t ImageViewMouseMode::*flag) {
  ClickSelectOn = HandMoveOn = CrossingPickOn = RubberBandOn = ZoomInBoxOn = ZoomOutBoxOn = LabelDragOn = RulerOn = 0;
  this->*flag = -1;
}

int ImageViewMouseMode::OnCount() const {
  int n = ClickSelectOn ? 1 : 0;
  for (const ModeItem& m : kModeItems) n += this->*m.flag ? 1 : 0;
  return n;
}

ImageViewMouseMode& MouseMode() {
  static ImageViewMouseMode mode;
  return mode;
}

DragMarkers& Drags() {
  static DragMarkers markers;
  return markers;
}

void ApplyMouseMode() {
  SetBusyCursor(0);
  const ImageViewMouseMode& m = MouseMode();
  if (m.OnCount() != 1) return;
  if (MDIForm1* window = MDIForm1::instance()) {
    for (const ModeItem& item : kModeItems)
      if (QAction* action = window->menuItem(QLatin1String(item.item))) {
        action->setCheckable(true);
        action->setChecked(m.*item.flag != 0);
      }
  }
  // The scroll bars stop for the rubber band and come back with click
  // select, label drag and the ruler; the other modes leave them as they are.
  if (frmMainW* form = frmMainW::instance()) {
    if (m.RubberBandOn) {
      form->HScroll1->setEnabled(false);
      form->VScroll1->setEnabled(false);
    } else if (m.ClickSelectOn || m.LabelDragOn || m.RulerOn) {
      form->HScroll1->setEnabled(true);
      form->VScroll1->setEnabled(true);
    }
  }
  // The ruler's distance window: shown with the ruler alone, gone otherwise.
  if (const auto& ruler = ViewTools().RulerModeApplied) {
    if (m.RulerOn) {
      BusyCursor busy;
      ruler(true);
    } else {
      ruler(false);
    }
  }
}

// ---- the handling ----

ViewMouse::ViewMouse(frmMainW& form) : QObject(&form), form_(&form) { setObjectName(QStringLiteral("ViewMouse")); }

void ViewMouse::PictureMouseDown(int button, double x, double y) {
  if (!form_) return;
  if (button == kRight) {
    DisplayItemShow(float(x), float(y));
    return;
  }
  if (button == kMiddle) {
    WheelButtonDown(x, y);
    return;
  }
  // Label1 lies over the picture: a press on a shown label is the label's.
  if (const int32_t index = LabelAt(x, y)) {
    LabelMouseDown(index, button, x - form_->Label1().Left(index), y - form_->Label1().Top(index));
    return;
  }
  if (PlanView().ViewDrawn == 0 || MouseMode().LabelDragOn || Drags().DxfLayoutActive) return;
  guiState().pickedName.pending = false;
  if (const auto& unload = ViewTools().UnloadClickWindows) unload(true);
  grabX_ = grabY_ = 0;
  ViewMouseDown(0, x, y);
  Drags() = DragMarkers{};
}

void ViewMouse::LabelMouseDown(int32_t index, int button, double x, double y) {
  if (!form_ || PlanView().ViewDrawn == 0 || Drags().DxfLayoutActive || button == kRight) return;
  guiState().pickedName.pending = false;
  if (const auto& unload = ViewTools().UnloadClickWindows) unload(false);
  grabX_ = x;
  grabY_ = y;
  ViewMouseDown(index, x + form_->Label1().Left(index), y + form_->Label1().Top(index));
  Drags().ViewLabelDragging = -1;
}

void ViewMouse::ViewMouseDown(int32_t index, double x, double y) {
  const ImageViewMouseMode& m = MouseMode();
  pressX_ = float(x);
  pressY_ = float(y);
  if (m.LabelDragOn) {
    // A label follows the mouse until it is dropped.
    dragLabelIndex_ = index;
    return;
  }
  if (m.RulerOn) {
    dragging_ = true;
    if (const auto& ruler = ViewTools().ShowRulerPoint) {
      double lx, ly;
      ScreenToLip(PlanView(), float(x), float(y), lx, ly);
      ruler(lx, ly, 1);
    }
    return;
  }
  if (!m.RubberBandOn) {
    // The crossing-point pick window, or the list of the lines and crosses
    // near the click.
    if (m.CrossingPickOn || m.ClickSelectOn) {
      dragging_ = false;
      const auto& show = m.CrossingPickOn ? ViewTools().ShowWithXYb : ViewTools().ShowWithXY;
      if (show) {
        BusyCursor busy;
        double lx, ly;
        ScreenToLip(PlanView(), float(x), float(y), lx, ly);
        show(*form_, float(x), float(y), lx, ly);
      }
      return;
    }
    if (!m.ZoomInBoxOn && !m.ZoomOutBoxOn && !m.HandMoveOn) return;
  }
  dragging_ = true;
}

void ViewMouse::PictureMouseMove(int button, double x, double y) {
  if (!form_ || button == kRight || PlanView().ViewDrawn == 0) return;
  if (Drags().ViewLabelDragging && MouseMode().LabelDragOn && dragLabelIndex_ > 0) {
    form_->Label1().Move(dragLabelIndex_, x - grabX_, y - grabY_);
    return;
  }
  ViewMouseMove(x, y);
}

void ViewMouse::ViewMouseMove(double x, double y) {
  const ImageViewMouseMode& m = MouseMode();
  MDIForm1* window = MDIForm1::instance();
  QAction* labelDrag = window ? window->menuItem(QStringLiteral("mnu_labeldrag")) : nullptr;
  form_->Picture1->setCursor(m.LabelDragOn || (labelDrag && labelDrag->isChecked()) ? Qt::CrossCursor
                                                                                     : Qt::ArrowCursor);
  if (CoordinateDisplayOn()) {
    double lx, ly;
    ScreenToLip(PlanView(), float(x), float(y), lx, ly);
    ShowCursorCoordinates(lx, ly);
  }
  if (!dragging_ || !AnyDragMode(m)) return;
  if (m.RulerOn)
    if (const auto& ruler = ViewTools().ShowRulerPoint) {
      double lx, ly;
      ScreenToLip(PlanView(), float(x), float(y), lx, ly);
      ruler(lx, ly, 2);
    }
  ShowFeedback(x, y);
}

void ViewMouse::ShowFeedback(double x, double y) {
  // The outline is painted over the picture; the next one replaces it. The
  // ruler's line is dotted, the boxes, the band and the hand's line solid.
  const ImageViewMouseMode& m = MouseMode();
  if (m.ZoomInBoxOn || m.ZoomOutBoxOn)
    form_->Picture1->setZoomBox(QRectF(QPointF(pressX_, pressY_), QPointF(x, y)).normalized());
  else
    form_->Picture1->setRubberBand(QLineF(pressX_, pressY_, x, y), m.RulerOn != 0);
}

void ViewMouse::PictureMouseUp(int button, double x, double y) {
  if (!form_) return;
  if (button == kMiddle) {
    WheelButtonUp(x, y);
    return;
  }
  if (button == kRight || PlanView().ViewDrawn == 0) return;
  // Only label drag moves a label: in the other modes a press on a label was
  // the view's, and so is its release (a hand move, a band or a box that
  // started on a name ends here).
  if (Drags().ViewLabelDragging && MouseMode().LabelDragOn) {
    LabelDropped(x, y);
    return;
  }
  Drags().ViewLabelDragging = 0;
  ViewMouseUp(x, y);
}

void ViewMouse::ViewMouseUp(double x, double y) {
  const ImageViewMouseMode& m = MouseMode();
  if (!dragging_ || !AnyDragMode(m)) return;
  dragging_ = false;
  form_->Picture1->clearOutlines();
  if (m.ZoomInBoxOn || m.ZoomOutBoxOn || m.RubberBandOn)
    ZoomAndTurn(pressX_, pressY_, float(x), float(y), form_->Picture1->ScaleWidth());
  else if (m.HandMoveOn)
    PanView(pressX_, pressY_, float(x), float(y));
  // The ruler's last distance stays shown by its window.
}

void ViewMouse::LabelDropped(double x, double y) {
  DragMarkers& d = Drags();
  if (d.GroupLabelDragging || d.TableItemDragging || d.DxfLayoutActive) {
    d.GroupLabelDragging = d.TableItemDragging = d.DxfLayoutActive = 0;
    return;
  }
  d.ViewLabelDragging = 0;
  if (!MouseMode().LabelDragOn || dragLabelIndex_ <= 0) return;
  DropNameLabel(x, y);
}

void ViewMouse::DropNameLabel(double x, double y) {
  NameLabels& labels = form_->Label1();
  const int32_t i = dragLabelIndex_;
  labels.Move(i, x - grabX_, y - grabY_);
  const PlanViewState& s = PlanView();
  double lx, ly;
  ScreenToLip(s, float(labels.Left(i) + labels.Width(i) / 2), float(labels.Top(i) + labels.Height(i) / 2), lx, ly);
  PlotLineTable::DisplayState& d = PlotLines().Display(i);
  LipToPlan(s, lx, ly, d.LabelX, d.LabelY);
  // The plotting places the label there from the next redraw on.
}

int32_t ViewMouse::LabelAt(double x, double y) const {
  const NameLabels& labels = form_->Label1();
  const int32_t n = std::min(labels.Count(), PlotLines().LineCount);
  for (int32_t i = 1; i <= n; ++i) {
    if (!labels.Visible(i)) continue;
    const double left = labels.Left(i), top = labels.Top(i);
    if (x >= left && x <= left + labels.Width(i) && y >= top && y <= top + labels.Height(i)) return i;
  }
  return 0;
}

void ViewMouse::Wheel(int delta) {
  // A step is a whole notch (120 eighths of a degree): a touchpad or a fine
  // wheel reports parts of one, which add up; turning back starts anew.
  if (delta == 0) return;
  if ((delta > 0) != (wheelTurn_ > 0)) wheelTurn_ = 0;
  wheelTurn_ += delta;
  while (std::abs(wheelTurn_) >= kWheelNotch) {
    const int step = wheelTurn_ > 0 ? kWheelNotch : -kWheelNotch;
    wheelTurn_ -= step;
    WheelZoomStep(step);
  }
}

void ViewMouse::WheelButtonDown(double x, double y) {
  middleDown_ = true;
  ChangeToHandMoveMode();
  PictureMouseDown(kLeft, x, y);
}

void ViewMouse::WheelButtonUp(double x, double y) {
  if (!middleDown_) return;
  middleDown_ = false;
  PictureMouseUp(kLeft, x, y);
  ChangeToUnHandMoveMode();
}

void ViewMouse::ScrollChange() {
  if (!form_) return;
  const PlanViewState& s0 = PlanView();
  if (s0.ViewDrawn == 0 || MouseMode().RubberBandOn || s0.FrameFixed == 1 || s0.ViewArranging) return;
  BusyCursor busy;
  PlanViewState& s = PlanView();
  const double w = std::fabs(s.LipXMax - s.LipXMin), h = std::fabs(s.LipYMax - s.LipYMin);
  const double sx = w >= kMouseDegenerate ? w / kMouseScrollSteps : 0, sy = h >= kMouseDegenerate ? h / kMouseScrollSteps : 0;
  const double cx = (s.LipXMin + s.LipXMax) / 2 + form_->HScroll1->value() * sx;
  const double cy = (s.LipYMin + s.LipYMax) / 2 + form_->VScroll1->value() * sy;
  LipToPlan(s, cx, cy, s.ViewCentreX, s.ViewCentreY);
  draw_imageview(2, 0);
}

void ViewMouse::ScrollKeyDown() {
  // The flags, the menu and the toolbar agree: click select, nothing beside it.
  SetClickSelect();
}

bool ViewMouse::eventFilter(QObject* watched, QEvent* event) {
  if (!form_) return false;
  if (watched == form_->HScroll1 || watched == form_->VScroll1) {
    if (event->type() == QEvent::KeyPress) ScrollKeyDown();
    return false;
  }
  if (watched != form_->Picture1) return false;
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* e = static_cast<QDragEnterEvent*>(event);
      if (e->mimeData()->hasUrls()) e->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      const QList<QUrl> urls = e->mimeData()->hasUrls() ? e->mimeData()->urls() : QList<QUrl>();
      if (urls.size() == 1 && urls.front().isLocalFile()) {
        e->acceptProposedAction();
        // Opened once the drop has ended: the open restarts the library.
        if (MDIForm1* window = MDIForm1::instance())
          QMetaObject::invokeMethod(window, "DataFileOpen", Qt::QueuedConnection,
                                    Q_ARG(QString, urls.front().toLocalFile()));
      }
      return true;
    }
    default: return false;
  }
}

ViewMouse* InstallViewMouse(frmMainW& form) {
  if (ViewMouse* existing = viewMouse(form)) return existing;
  auto* mouse = new ViewMouse(form);
  PictureBox* picture = form.Picture1;
  QObject::connect(picture, &DrawingSurface::mouseDown, mouse,
                   [mouse](int button, int, double x, double y) { mouse->PictureMouseDown(button, x, y); });
  QObject::connect(picture, &DrawingSurface::mouseMove, mouse, [mouse](int buttons, int, double x, double y) {
    // Buttons held: the right alone counts as the right; the middle as itself.
    const int button = buttons & kLeft ? kLeft : buttons & kMiddle ? kMiddle : buttons & kRight ? kRight : 0;
    mouse->PictureMouseMove(button, x, y);
  });
  QObject::connect(picture, &DrawingSurface::mouseUp, mouse,
                   [mouse](int button, int, double x, double y) { mouse->PictureMouseUp(button, x, y); });
  QObject::connect(picture, &DrawingSurface::wheel, mouse, [mouse](int delta, double, double) { mouse->Wheel(delta); });
  for (QScrollBar* bar : {form.HScroll1, form.VScroll1}) {
    // A drag of the thumb changes the value once, when the thumb is let go;
    // keys and clicks on the bar at once.
    bar->setTracking(false);
    QObject::connect(bar, &QScrollBar::valueChanged, mouse, [mouse] { mouse->ScrollChange(); });
    bar->installEventFilter(mouse);
  }
  picture->setAcceptDrops(true);
  picture->installEventFilter(mouse);
  return mouse;
}

ViewMouse* viewMouse(const frmMainW& form) { return form.findChild<ViewMouse*>(QStringLiteral("ViewMouse"), Qt::FindDirectChildrenOnly); }

}  // namespace qxgui
