/*
 * Lays out the sheet in the output dialog's preview and draws the reduced plan into it. The work
 * is a chain: make_paper turns the paper size into the preview scale and the inner frame,
 * make_boxsize uses both to size the boxes, set_boxposition places the sized boxes, and
 * draw_preview fits the plan into the finished plan box. The steps pass their results through the
 * shared settings copy and the dialog's controls, so a step run early works with old values. The
 * plan extent comes from get_planextent, which has to run before the plan box is sized or drawn.
 */
#include "dxfsettings/dxf_layout.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "dxfsettings/dxf_settings.h"
#include "dxfsettings/frm_dxffile.h"
#include "foundation/error_log.h"
#include "foundation/message_box.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/line_plot.h"
#include "planview/name_labels.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/regeneration.h"

namespace qxgui {
namespace {

constexpr double kPaperFit = 0.95;
constexpr double kPlanBoxShare = 0.95;
constexpr float kPlanFit = 0.999f;
constexpr double kBoxMarginMm = 10;
// Two table boxes whose tops lie closer than this (preview twips) lie on
// one another.
constexpr double kSameBoxTopTwips = 0.5;
constexpr double kMinimumAspect = 0.025;
// The largest plan width or height on paper: 10 m.
constexpr double kPlanLimitM = 10;
constexpr double kLabelPoints = 10.5;
constexpr double kTwipsPerMm = 56.7;
constexpr int32_t kRed = 255;

}  // namespace

// The name is matched by its first two characters, so text after them does no harm. "A3" with
// orientation 2 gives height 420 and width 297; with another orientation it gives 297 and 420. The
// result is 0 for an unknown name too, so a caller that must know asks IsPaperName.
int32_t get_papersize(int16_t orientation, const QString& name, int16_t& height, int16_t& width) {
  for (const PaperSize& paper : kPaperSizes) {
    if (name.left(2) != QLatin1String(paper.name)) continue;
    if (orientation == 2) {
      height = paper.longSide;
      width = paper.shortSide;
    } else {
      height = paper.shortSide;
      width = paper.longSide;
    }
    break;
  }
  return 0;
}

bool IsPaperName(const QString& name) {
  for (const PaperSize& paper : kPaperSizes)
    if (name.left(2) == QLatin1String(paper.name)) return true;
  return false;
}

// Y grows downwards in the preview and upwards on the sheet, hence the subtraction from the
// frame's lower edge. With k = 20, a point 200 twips above that edge has y = 10 mm. The scale must
// not be 0 here, and the inner frame must belong to the same scale.
void win_to_paper(const FRM_DXFFILE& form, double X, double Y, double& x, double& y) {
  const double k = DxfCopy().preview_scale;
  x = (X - form.InnerLeft()) / k;
  y = (form.InnerTop() + form.InnerHeight() - Y) / k;
}

void paper_to_win(const FRM_DXFFILE& form, double x, double y, double& X, double& Y) {
  const double k = DxfCopy().preview_scale;
  X = k * x + form.InnerLeft();
  Y = form.InnerTop() + form.InnerHeight() - k * y;
}

void make_paper(FRM_DXFFILE& form) {
  DxfSettingsCopy& c = DxfCopy();
  DrawingSurface& area = *form.Picture1;
  const double W = area.ScaleWidth(), H = area.ScaleHeight();
  c.preview_center_x = (W + area.ScaleLeft()) / 2;
  c.preview_center_y = (H + area.ScaleTop()) / 2;
  // The paper fills 95 % of the area's height; its width is not looked at.
  c.preview_scale = c.paper_height > 0 ? kPaperFit * (H - area.ScaleTop()) / c.paper_height : 1;
  // Example: an area 5940 twips high with its top at 0 and a paper 297 mm high give k = 0.95 *
  // 5940 / 297 = 19 twips per mm. A paper 420 mm wide is then 7980 twips wide, even if the area is
  // narrower.
  const double k = c.preview_scale, cx = c.preview_center_x, cy = c.preview_center_y;
  area.Clear();
  c.paper_rect = {cx - c.paper_width / 2 * k, cy + c.paper_height / 2 * k, cx + c.paper_width / 2 * k,
                  cy - c.paper_height / 2 * k};
  area.setFillStyle(1);
  area.setPenWidth(1);
  area.setPenStyle(0);
  area.setPenColor(kRed);
  area.DrawRectangle(c.paper_rect.left, c.paper_rect.top, c.paper_rect.right, c.paper_rect.bottom);
  // Margins come off the half sizes in millimetres, before scaling: at k = 19, a 420 mm wide paper
  // with a left margin of 10 has its frame start 200 * 19 = 3800 twips left of the centre. The
  // conversions between twips and millimetres use this frame as their origin, so it must be set
  // before boxes are placed.
  c.inner_rect = {cx - (c.paper_width / 2 - c.margin_left) * k, cy + (c.paper_height / 2 - c.margin_bottom) * k,
                  cx + (c.paper_width / 2 - c.margin_right) * k, cy - (c.paper_height / 2 - c.margin_top) * k};
  form.setInnerFrame(c.inner_rect.left, c.inner_rect.top, c.inner_rect.right - c.inner_rect.left,
                     c.inner_rect.bottom - c.inner_rect.top);
  form.Label7->setText(paper_name());
}

void get_planextent() {
  DxfSettingsCopy& c = DxfCopy();
  PlanViewState& s = PlanView();
  if (FRM_DXFFILE* dialog = FRM_DXFFILE::instance()) dialog->PreviewFrameChanged();
  // The frame angle has to be set before the redraw below, because the extent is measured on the
  // plot as rewritten in that frame.
  s.FrameAngle = c.axis_angle;
  {
    // The inner block limits the pause in undo recording to this redraw; recording is released
    // again at its closing brace.
    UndoRecordingOff off(MDIForm1::instance());
    draw_imageview(5, 0);
  }
  // The rewrite widened the extent by the shown lines; the placed labels of
  // the shown lines widen it further.
  double xmin, ymin, xmax, ymax;
  GetDrawExtent(xmin, ymin, xmax, ymax, 1);
  c.plan_xmin = float(xmin);
  c.plan_ymin = float(ymin);
  c.plan_xmax = float(xmax);
  c.plan_ymax = float(ymax);
  // The middle of the extent is in the rotated frame, so it is converted back before it is kept as
  // the plan centre.
  LipToPlan(s, (xmin + xmax) / 2, (ymin + ymax) / 2, c.plan_center_x, c.plan_center_y);
}

void make_boxsize(FRM_DXFFILE& form) {
  DxfSettingsCopy& c = DxfCopy();
  try {
    const double k = c.preview_scale;
    for (std::size_t b = 0; b < form.Picture3.size() && b < c.table_box_w.size(); ++b) {
      LayoutBox* box = form.Picture3[b];
      const double w = c.table_box_w[b], h = c.table_box_h[b];
      // Without the flag a table box keeps its present size. With it, a table lacking a width or
      // height is hidden and shrunk to 1 by 1, which leaves the placing code a box it can still
      // move.
      if (c.resize_table_boxes) {
        if (w > 0 && h > 0) {
          box->Move(box->Left(), box->Top(), k * w, k * h);
        } else {
          box->setShown(false);
          box->Move(box->Left(), box->Top(), 1, 1);
        }
      }
    }
    if (c.resize_plan_box) {
      double width = kPlanBoxShare * (c.inner_rect.right - c.inner_rect.left);
      double height = kPlanBoxShare * (c.inner_rect.bottom - c.inner_rect.top);
      const double dx = std::fabs(double(c.plan_xmax) - c.plan_xmin), dy = std::fabs(double(c.plan_ymax) - c.plan_ymin);
      // A nearly straight plan would give a box too thin to use, so the shorter side is raised to
      // 1/40 of the longer: 100 m by 1 m counts as 100 m by 2.5 m. Both lines test the measured dx
      // and dy, so one correction does not feed the other.
      double h = dy < kMinimumAspect * dx ? kMinimumAspect * dx : dy;
      double w = dx < kMinimumAspect * dy ? kMinimumAspect * dy : dx;
      // A plan of no extent at all counts as 1 m each way.
      if (w <= 0 && h <= 0) w = h = 1;
      const double r = h / w;
      const double q = (c.inner_rect.bottom - c.inner_rect.top) / (c.inner_rect.right - c.inner_rect.left);
      // The steeper of plan and frame decides which side limits the box. For a plan of 100 m by 50
      // m, r = 0.5; in a frame with q = 0.7 the width stays at 95 % and the height becomes half of
      // it. A plan steeper than q keeps the height and narrows the width instead.
      if (r > q)
        width = q * width / r;
      else
        height = r * width;
      bool fixed = false;
      // A given scale sets the box size directly: 100 m at 1/500 is 200 mm on paper, or 3800 twips
      // at k = 19. Beyond the limit the user is told, fixed stays false, and the fitted size
      // computed above is used with a new denominator.
      if (c.auto_scale != -1 && c.scale_denominator > 0) {
        const double S = c.scale_denominator;
        const double paperW = w / S * 1000, paperH = h / S * 1000;
        if (paperW <= kPlanLimitM * 1000 && paperH <= kPlanLimitM * 1000) {
          width = paperW * k;
          height = paperH * k;
          fixed = true;
        } else {
          ShowMessage(QStringLiteral("ｵｰﾄﾚｲｱｳﾄ"),
                      QStringLiteral("平面図 >  10m (縮尺:1/") + QString::number(c.scale_denominator) +
                          QStringLiteral(")\r\n縮尺を変更します。"),
                      MsgIcon::Exclamation);
        }
      }
      if (!fixed) {
        // Metres become millimetres and twips become sheet millimetres, so the quotient is the
        // denominator: 100 m across 380 mm gives 263.16, stored as 263. Since the box keeps the
        // plan's proportions, the two quotients differ by no more than rounding, and the larger is
        // taken.
        const double Sx = w * 1000 / (width / k), Sy = h * 1000 / (height / k);
        c.scale_denominator = CInt(std::max(Sx, Sy));
      }
      form.Picture2->Move(form.Picture2->Left(), form.Picture2->Top(), width, height);
      form.Label6->setText(QString::number(c.scale_denominator));
    }
  } catch (...) {
    ReportError(RunTimeError::current(), &form, QStringLiteral("DXFFILE/make_boxsize"));
    form.Label6->setText(QString::number(c.scale_denominator));
  }
}

void set_boxposition(FRM_DXFFILE& form) {
  DxfSettingsCopy& c = DxfCopy();
  const float m = float(kBoxMarginMm * c.preview_scale);
  for (LayoutBox* hidden : {form.Label2, form.Label3, form.Picture4}) hidden->setShown(false);
  const int32_t blocks = int32_t(std::min(form.Picture3.size(), c.table_block_flag.size()));
  for (int32_t b = 0; b < blocks; ++b) {
    LayoutBox* box = form.Picture3[std::size_t(b)];
    const double W = box->Width(), H = box->Height();
    double X, Y;
    // Automatic placing needs both a centre of exactly (0, 0) and the flag -1. With another flag,
    // (0, 0) is a real position: the box is centred on the frame's lower left corner.
    if (table_box_x(b) != 0 || table_box_y(b) != 0 || c.table_block_flag[std::size_t(b)] != -1) {
      paper_to_win(form, table_box_x(b), table_box_y(b), X, Y);
      box->Move(X - W / 2, Y - H / 2, W, H);
    } else {
      const double left = form.InnerLeft() + m;
      // The box starts 10 mm in from the lower left corner if the frame is high enough; otherwise
      // it hangs 10 mm below the upper edge, so that its top stays inside.
      if (form.InnerHeight() > H + m) {
        box->Move(left, form.InnerTop() + form.InnerHeight() - H - m, W, H);
        // Boxes that would lie on one another step up and right; a box
        // placed from its stored centre lies there to within the rounding
        // of the way to sheet millimetres and back.
        for (int32_t j = 0; j < blocks; ++j) {
          if (j == b) continue;
          if (std::fabs(form.Picture3[std::size_t(j)]->Top() - box->Top()) < kSameBoxTopTwips)
            box->Move(box->Left() + m, box->Top() - m, W, H);
        }
      } else {
        box->Move(left, form.InnerTop() + m, W, H);
      }
      X = box->Left() + W / 2;
      Y = box->Top() + H / 2;
    }
    // The centre is written back in sheet millimetres, so a box placed automatically normally
    // counts as stored on the next call and keeps its place when the preview scale changes.
    win_to_paper(form, X, Y, table_box_x(b), table_box_y(b));
  }
  LayoutBox* plan = form.Picture2;
  const double W = plan->Width(), H = plan->Height();
  double X, Y;
  // With auto_place at -1 a stored plan position is overwritten: the box goes to the middle of the
  // drawing area, 10 mm below the frame's upper edge, and that centre is stored.
  if ((plan_box_x() == 0 && plan_box_y() == 0) || c.auto_place == -1) {
    plan->Move((form.Picture1->ScaleWidth() - W) / 2, form.InnerTop() + m, W, H);
    X = plan->Left() + W / 2;
    Y = plan->Top() + H / 2;
  } else {
    paper_to_win(form, plan_box_x(), plan_box_y(), X, Y);
    plan->Move(X - W / 2, Y - H / 2, W, H);
  }
  win_to_paper(form, X, Y, plan_box_x(), plan_box_y());
}

void LayOutOpenSheet(bool paper, bool plan) {
  FRM_DXFFILE* dialog = FRM_DXFFILE::instance();
  if (!dialog) return;
  if (paper) make_paper(*dialog);
  make_boxsize(*dialog);
  set_boxposition(*dialog);
  if (plan) draw_preview(*dialog);
}

void draw_preview(FRM_DXFFILE& form) {
  DxfSettingsCopy& c = DxfCopy();
  LayoutBox& box = *form.Picture2;
  box.Clear();
  // The plan view's transform is its own: the preview's fit is undone after.
  const PlanViewTransform transform = ViewTransform();
  const ViewFitRecord fit = LastFit();
  float scale = 0;
  FitView(c.plan_xmin, c.plan_ymin, c.plan_xmax, c.plan_ymax, 0, float(box.Height()), float(box.Width()), 0,
          kPlanFit, scale);
  if (std::fabs(scale) < 1e-6) scale = 1;
  if (c.preview_scale == 0) c.preview_scale = 1;
  form.PlotLabels().Load(PlotLines().LineCount);
  // At 56.7 twips per mm the preview would be full size and the labels 10.5 points; at k = 19 they
  // shrink to about 3.5 points.
  form.PlotLabels().setFontSize(c.preview_scale / kTwipsPerMm * kLabelPoints);
  PlanViewState& s = PlanView();
  // LINPLOT works from the shared view state, so the preview's scale and rotation are lent to it
  // and put back afterwards. A return added between here and the end of the method would leave the
  // main plan view with the preview's values.
  const float zoom = s.ViewScale;
  const double rotation = s.ViewRotation;
  s.ViewScale = scale;
  s.ViewRotation = -(s.AxisSign * c.axis_angle);
  LINPLOT(1, form, 0, float(box.Height()), float(box.Width()), 0, 1, 1, 0);
  s.ViewScale = zoom;
  s.ViewRotation = rotation;
  ViewTransform() = transform;
  LastFit() = fit;
}

}  // namespace qxgui
