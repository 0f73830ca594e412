#include "planview/crip.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/call_layer.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planview/display_items.h"
#include "planview/dxf_line_data.h"
#include "planview/frm_main_w.h"
#include "planview/general_information.h"
#include "planview/line_plot.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/regeneration.h"
#include "planview/view_tool_hooks.h"
#include "planview/view_zoom.h"

namespace qxgui {
namespace {

constexpr float kScreenFit = 0.9f;
constexpr double kDegenerate = 1e-6;
constexpr double kScrollSteps = 65535;
constexpr double kScrollEnd = 32767;
// The axis symbol sits this many twips in from the picture's top left corner.
constexpr double kSymbolInset = 500;

bool In(int16_t mode, std::initializer_list<int16_t> modes) {
  for (int16_t m : modes)
    if (m == mode) return true;
  return false;
}

// One scroll value: steps of 1/65535 of the extent from its centre, cut at
// the bar's ends (low: the end a negative offset runs to).
double ScrollValue(double centre, double lo, double hi, double lowEnd, double highEnd) {
  const double step = (hi - lo) / kScrollSteps, offset = centre - (lo + hi) / 2;
  if (std::fabs(step) < kDegenerate || std::fabs(offset) < kDegenerate) return 0;
  const double v = offset / step;
  if (std::fabs(v) >= kScrollEnd) return v < 0 ? lowEnd : highEnd;
  return std::floor(v);
}

// The line store sized for the GUI's limits (anew, empty, when they changed).
void SizeLineStore() {
  const GuiLimits& limits = guiState().limits;
  PlotLineTable& t = PlotLines();
  if (t.Capacity() == limits.viewItemCount && t.MaxParts() == limits.maxcr + 2 && t.MaxPoints() == limits.maxnp &&
      t.MaxFlagBlocks() == limits.maxen)
    return;
  LimitRecord record;
  record.maxln = limits.maxln;
  record.maxcr = limits.maxcr;
  record.maxen = limits.maxen;
  record.maxnp = limits.maxnp;
  record.maxbg = limits.maxbg;
  t.Allocate(record, t.DefaultLineColor);
  if (frmMainW* form = frmMainW::instance()) LoadNameLabels(form->Label1());
}

void VisibleWindow() {
  PlanViewState& s = PlanView();
  ScreenToLip(s, s.OutLeft, s.OutBottom, s.VisibleXMin, s.VisibleYMin);
  ScreenToLip(s, s.OutRight, s.OutTop, s.VisibleXMax, s.VisibleYMax);
  const bool inside = s.LipXMin > s.VisibleXMin && s.LipXMax < s.VisibleXMax && s.LipYMin > s.VisibleYMin &&
                      s.LipYMax < s.VisibleYMax;
  s.ViewShowsPart = inside ? 0 : -1;
}

// The view window of this size around the view centre.
void WindowAround(const PlanViewState& s, double width, double height, float& x1, float& y1, float& x2,
                  float& y2) {
  double cx, cy;
  PlanToLip(s, s.ViewCentreX, s.ViewCentreY, cx, cy);
  x1 = float(cx - width / 2);
  x2 = float(cx + width / 2);
  y1 = float(cy - height / 2);
  y2 = float(cy + height / 2);
}

// True when the window `around` (x1, y1, x2, y2) is the window `kept` but
// for the rounding to floats. The width is a difference of floats and the
// centre a double: put back around the centre, each side lands up to a float
// step of the axis's largest coordinate away from where it stood (a side at 0
// beside one at 400 moves by some 1e-5), at every redraw anew. Two steps hold
// both sides' rounding; a move that small is far below a pixel.
bool SameWindow(const float kept[4], const float around[4]) {
  for (int axis = 0; axis < 2; ++axis) {
    float largest = 0;
    for (int side : {axis, axis + 2}) largest = std::max({largest, std::fabs(kept[side]), std::fabs(around[side])});
    const double step = double{std::nextafter(largest, std::numeric_limits<float>::infinity())} - largest;
    for (int side : {axis, axis + 2})
      if (std::fabs(double{kept[side]} - around[side]) > 2 * step) return false;
  }
  return true;
}

}  // namespace

bool PlanHoldsData() { return PlanView().ViewDrawn != 0 && guiState().coordinates.ImageViewHasDrawing != 0; }

bool ViewDrawsNothing() {
  const PlanViewState& s = PlanView();
  return std::fabs(s.LipXMax - s.LipXMin) < kDegenerate && std::fabs(s.LipYMax - s.LipYMin) < kDegenerate;
}

void SetWindowFromCentre() {
  PlanViewState& s = PlanView();
  if (std::fabs(s.ViewWidth) < kDegenerate || std::fabs(s.ViewHeight) < kDegenerate) {
    s.ViewWidth = s.SavedViewWidth;
    s.ViewHeight = s.SavedViewHeight;
    s.ViewRotation = s.SavedViewRotation;
    s.FrameAngle = s.SavedFrameAngle;
    s.LipXMin = s.SavedLipExtent[0];
    s.LipYMin = s.SavedLipExtent[1];
    s.LipXMax = s.SavedLipExtent[2];
    s.LipYMax = s.SavedLipExtent[3];
  }
  float around[4];
  WindowAround(s, s.ViewWidth, s.ViewHeight, around[0], around[1], around[2], around[3]);
  // A view that has not moved keeps its window as it is: a redraw (of an
  // undo, say) leaves the view lines of the data set digit for digit.
  const float kept[4] = {s.WinXMin, s.WinYMin, s.WinXMax, s.WinYMax};
  if (SameWindow(kept, around)) return;
  s.WinXMin = around[0];
  s.WinYMin = around[1];
  s.WinXMax = around[2];
  s.WinYMax = around[3];
}

bool ViewFitForSize(double width, double height, ViewFitRecord& fit, float& scale) {
  const PlanViewState& s = PlanView();
  if (std::fabs(width) < kDegenerate || std::fabs(height) < kDegenerate) return false;
  float x1, y1, x2, y2;
  WindowAround(s, width, height, x1, y1, x2, y2);
  PlanViewTransform transform;
  FitViewTransform(transform, fit, x1, y1, x2, y2, s.OutLeft, s.OutBottom, s.OutRight, s.OutTop, kScreenFit, scale);
  return std::fabs(scale) >= kDegenerate;
}

void SetScrollFromCentre() {
  PlanViewState& s = PlanView();
  double cx, cy;
  PlanToLip(s, s.ViewCentreX, s.ViewCentreY, cx, cy);
  s.HScrollPos = ScrollValue(cx, s.LipXMin, s.LipXMax, -kScrollEnd, kScrollEnd);
  // The vertical bar's top end is its positive end.
  s.VScrollPos = ScrollValue(cy, s.LipYMin, s.LipYMax, kScrollEnd, -kScrollEnd);
  if (frmMainW* form = frmMainW::instance()) {
    // Set with their handling held back: the view is already where the bars say.
    QSignalBlocker v(form->VScroll1), h(form->HScroll1);
    form->VScroll1->setValue(int(s.VScrollPos));
    form->HScroll1->setValue(int(s.HScrollPos));
  }
}

void ShowScaleStatus(int16_t mode) {
  PlanViewState& s = PlanView();
  float S = 0;
  FitView(s.WinXMin, s.WinYMin, s.WinXMax, s.WinYMax, s.OutLeft, s.OutBottom, s.OutRight, s.OutTop, kScreenFit, S);
  if (std::fabs(S) >= kDegenerate) {
    if (In(mode, {-1, 0, 7})) {
      if (s.FrameFixed == 0) s.BaseScale = S;
      s.ViewScale = S;
    } else if (In(mode, {1, 2, 3, 4})) {
      s.ViewScale = S;
    }
  }
  s.ViewRotation = s.FrameAngle;
  const double N = scale_perscale(s.ViewScale, "twips");
  const QString caption = N >= 1 ? QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:") + Format(N, QStringLiteral("###,###,###"))
                                 : QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=") + Format(1 / N, QStringLiteral("###,###,###")) +
                                       QStringLiteral(":1");
  if (frmMainW* form = frmMainW::instance()) form->setWindowTitle(caption);
  SetTwipLength(N);
}

void PlotImageView(int16_t mode, int32_t action) {
  Q_UNUSED(mode);
  PlanViewState& s = PlanView();
  s.PlotSizeFactor = 1;
  frmMainW* form = frmMainW::instance();
  if (!form) return;
  // The picture's own drawing is the axis symbol of the last refresh.
  form->Picture1->Clear();
  LINPLOT(0, *form, s.OutLeft, s.OutBottom, s.OutRight, s.OutTop, -1, 0, action);
  LINPLOT(1, *form, s.OutLeft, s.OutBottom, s.OutRight, s.OutTop, -1, 0, action);
  if (ViewItems().mCoordinates == 1) DrawAxisSymbol(*form, s.OutLeft + kSymbolInset, s.OutTop + kSymbolInset, 1);
}

void ApplyScrollSteps() {
  const ScrollSteps steps = SetScrollSteps(PlanView());
  if (frmMainW* form = frmMainW::instance()) {
    form->HScroll1->setPageStep(steps.hLarge);
    form->HScroll1->setSingleStep(steps.hSmall);
    form->VScroll1->setPageStep(steps.vLarge);
    form->VScroll1->setSingleStep(steps.vSmall);
  }
}

void EnableViewMenus() {
  PlanViewState& s = PlanView();
  MDIForm1* window = MDIForm1::instance();
  // The lines and crosses of the plot file last read: none, and the drawing
  // holds no data, which the print of the view needs.
  const bool holdsData = PlotLines().LineCount > 0;
  const auto enable = [window](const char* name, bool on) {
    if (!window) return;
    if (QAction* item = window->menuItem(QLatin1String(name))) item->setEnabled(on);
  };
  enable("mnuprint_imv", holdsData);
  for (const char* name : {"mnuredraw", "mnu_dispcoordinate"}) enable(name, true);
  s.ViewDrawn = -1;
  guiState().coordinates.ImageViewHasDrawing = holdsData ? -1 : 0;
  s.FrameFixed = 0;
  s.ViewArranging = 0;
  // The lists, the section view and the export files: once their windows are there.
  if (window) window->EnableDrawingItems(holdsData);
}

void draw_imageview(int16_t mode, int32_t action) {
  PlanViewState& s = PlanView();
  try {
    SizeLineStore();
    s.ViewOnlyRedraw = In(mode, {2, 4, 7}) ? -1 : 0;
    int16_t work = mode == 8 ? 1 : mode;
    // A view that has never been fitted (the data set had nothing to draw)
    // has no frame and scale to redraw in: the first drawing is made anew.
    if (work == 1 && (std::fabs(s.ViewScale) < kDegenerate || s.ViewFitsNothing != 0)) work = 0;
    if (In(work, {-1, 0, 1, 3, 5})) {
      MakeLipFile(work);
      // A data set redrawn with nothing left to draw (its only line
      // deleted) is placed as a first drawing places a drawing of nothing,
      // as 戻 and 進 place it when they reach it.
      if (work == 1 && ViewDrawsNothing()) {
        NoteFittingPlacement(KeepViewPlacement());
        s.FrameFixed = 0;
        s.ViewScale = 0;
        work = 0;
        MakeLipFile(work);
      }
      // A rewritten plot file may hold other lines: an open sky view draws
      // its reduced drawing anew when the refresh shows it.
      if (s.SkyViewShown == -1) s.SkyViewStale = -1;
    }
    if (In(work, {-1, 0, 2, 3, 4, 7})) SetWindowFromCentre();
    if (In(work, {0, 3, 4})) SetScrollFromCentre();
    if (In(work, {-1, 0, 1, 2, 3, 4, 7, 9})) ShowScaleStatus(work);
    if (In(work, {-1, 0, 3, 4, 7, 9})) ApplyScrollSteps();
    if (In(work, {-1, 0, 1, 2, 3, 4, 6, 7})) PlotImageView(work, 0);
    if (work == 9) PlotImageView(work, action);
    if (work >= -1 && work <= 9 && work != 5) EnableViewMenus();
    NotePlacementAsOpened(work);
    MDIForm1* window = MDIForm1::instance();
    if (In(mode, {-1, 0, 1}) && window && window->RefreshTree) window->RefreshTree();
    if (window && window->UndoRedoFlg == -1) {
      // The step is nothing the user sees: what the refresh marked is
      // painted first, and the data set written while the user looks at it.
      // A change that went by without its step (none should) gets it here;
      // a look finds the data set as the step has it and takes none.
      if (frmMainW* form = frmMainW::instance())
        QCoreApplication::sendPostedEvents(form->window(), QEvent::UpdateRequest);
      window->Put_UndoRedo();
      // The undo buttons as the step leaves them are shown at once, not
      // behind the work queued for after the paint.
      QCoreApplication::sendPostedEvents(window->window(), QEvent::UpdateRequest);
    }
    if (window && In(work, {-1, 0, 1, 3})) window->NoteViewDrawn();
    VisibleWindow();
    if (s.SkyViewShown == -1)
      if (const auto& sky = ViewTools().RefreshSkyView) sky();
    DrawWheelStepsAhead();
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("CRIP/draw_imageview"));
  }
}

// ---- the main window's steps ----

void ResetImageView(MDIForm1* window) {
  frmMainW& form = LoadImageView(window);
  PlotLineTable& t = PlotLines();
  SizeLineStore();
  // A new data set resets the whole capacity.
  t.LineCount = t.Capacity();
  t.ResetLineDisplayState();
  LoadNameLabels(form.Label1());
  form.Label1().setFontSize(9);
  PlanViewState& s = PlanView();
  s.ViewDrawn = 0;
  guiState().coordinates.ImageViewHasDrawing = 0;
  guiState().coordinates.CurrentCoordinateSystem = 0;
  guiState().coordinates.CoordinateChangePending = 0;
  s.SkyViewShown = 0;
  s.SkyViewStale = 0;
  s.ViewOnlyRedraw = 0;
  s.ViewArranging = 0;
  s.FrameFixed = 0;
  s.ViewScale = 0;
  s.ViewFitsNothing = 0;
  ForgetFittingPlacement();
  ForgetPlacementAsRead();
  s.ViewTooLarge = 0;
  s.PaperSize = QStringLiteral("A1");
  s.StopsExact = -1;
  s.DrawStopLines = s.DrawStopCrosses = 1;
  ResetViewItems();
  form.Timer1->stop();
}

void ClearImageView() {
  if (frmMainW* form = frmMainW::instance()) {
    form->Picture1->Clear();
    form->Picture1->clearPicture();
    form->setWindowTitle(QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1"));
  }
}

void RestartImageView() {
  if (frmMainW* form = frmMainW::instance()) ArrangeImageView(*form);
}

void HideImageViewLabels() {
  if (frmMainW* form = frmMainW::instance()) form->Label1().Hide(PlotLines().LineCount);
}

void ClearImageViewLabels(int32_t lines) {
  if (frmMainW* form = frmMainW::instance()) form->Label1().Clear(lines < 0 ? PlotLines().LineCount : lines);
}

void CarryImageViewLabels(const std::vector<int32_t>& from, int32_t oldCount) {
  frmMainW* form = frmMainW::instance();
  if (!form) return;
  NameLabels& labels = form->Label1();
  struct Shown {
    QString caption;
    int32_t bgr = 0;
    double left = 0, top = 0;
    bool visible = false;
  };
  std::vector<Shown> old;
  for (int32_t j = 1; j <= std::min(oldCount, labels.Count()); ++j)
    old.push_back({labels.Caption(j), labels.ForeColor(j), labels.Left(j), labels.Top(j), labels.Visible(j)});
  labels.Clear(oldCount);
  for (int32_t i = 1; i <= std::min(int32_t(from.size()), labels.Count()); ++i) {
    const int32_t j = from[std::size_t(i - 1)];
    if (j < 1 || j > int32_t(old.size())) continue;
    const Shown& shown = old[std::size_t(j - 1)];
    labels.setCaption(i, shown.caption);
    labels.setForeColor(i, shown.bgr);
    labels.Move(i, shown.left, shown.top);
    labels.setVisible(i, shown.visible);
  }
}

void RenameViewItems(int32_t kind, const QString& oldName, const QString& newName) {
  const auto bytesOf = [](const QString& name) {
    LineNameBytes bytes;
    const QByteArray fitted = FitAnsi(name.trimmed(), int(bytes.size()));
    std::copy_n(fitted.constData(), bytes.size(), bytes.begin());
    return bytes;
  };
  const LineNameBytes from = bytesOf(oldName), to = bytesOf(newName);
  PlotLineTable& t = PlotLines();
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    if (t.LineKind(i) == kind) {
      if (t.LineName(i) == from) t.SetLineName(i, to);
      continue;
    }
    PlotLineTable::DisplayState& d = t.Display(i);
    if (d.RangeStart == from) d.RangeStart = to;
    if (d.RangeEnd == from) d.RangeEnd = to;
  }
  RenameReleasedStops(kind, from, to);
}

void RegisterPlanView(MDIForm1& window) {
  window.write_generalinformation = write_generalinformation;
  window.read_generalinformation = read_generalinformation;
  window.put_dxfdata = put_dxfdata;
  // Before a change's step the line store is renewed from the data set
  // where no redraw has renewed it: with the automatic redraw off, and
  // after a redraw whose plot file could not be written.
  window.renew_linestore = [] {
    const MDIForm1* main = MDIForm1::instance();
    if (main && main->AutoRedrawFlag() == -1 && PlanView().LineStoreBehind == 0) return false;
    return RenewLineStore();
  };
  // A definition dialog has stored or deleted a definition: the view and
  // the tree follow while the automatic redraw is on, the undo step always.
  guiState().definitionChanged = RedrawAfterChange;
}

void RedrawAfterChange() { FollowStoredChange(1); }

void FollowStoredChange(int16_t redrawMode) {
  MDIForm1* main = MDIForm1::instance();
  const uint64_t checked = main ? main->StepChecks() : 0;
  const bool redraw = main && main->AutoRedrawFlag() == -1;
  if (redraw) draw_imageview(redrawMode, 0);
  // The redraw takes the step once its paint is done; the data set is
  // written and compared again only where it did not (recording off in
  // it, or a redraw that stopped short or could not write the data set).
  if (!main || main->StepChecks() == checked) MDIForm1::PutChangeStep();
  // The redraw refreshes the tree; without it the tree follows here, once
  // the step has renewed the line store that its check boxes read.
  if (!redraw && main && main->RefreshTree) main->RefreshTree();
}

}  // namespace qxgui
