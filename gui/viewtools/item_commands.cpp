/*
 * Deletes, marks and zooms to items of the plan view on behalf of other tools. The delete maps the
 * item's kind to one library call and reduces the outcome to 1 or -1. Highlighting works through
 * marks in the shared line store: callers clear the old marks, mark each name, then call
 * HighlightMarkedLines or ZoomToMarkedLines, which draw what is marked.
 */
#include "viewtools/item_commands.h"

#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "planview/crip.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/regeneration.h"
#include "viewtools/view_names.h"

namespace qxgui {
namespace {

constexpr double kDegenerate = 1e-6;
// The marked items fill two thirds of the window each way.
constexpr double kZoomMargin = 1.5;

enum class DeleteCall { None, Independent, WideningPoints, WideningSections, Ip, Composition, Additional, Cross, Bridge };

// Kinds 3, 15 and 36, and those outside 1 to 41, have no call and give None.
DeleteCall DeleteCallOf(int16_t kind) {
  switch (kind) {
    case 1: return DeleteCall::Independent;
    case 2: return DeleteCall::WideningPoints;
    case 4: return DeleteCall::Ip;
    case 5: return DeleteCall::Composition;
    case 33: return DeleteCall::Bridge;
    case 34: case 37: case 38: case 39: case 41: return DeleteCall::Additional;
    case 35: return DeleteCall::Cross;
    case 40: return DeleteCall::WideningSections;
    default: break;
  }
  if (kind >= 6 && kind <= 14) return DeleteCall::Additional;
  if (kind >= 16 && kind <= 32) return DeleteCall::Cross;
  return DeleteCall::None;
}

}  // namespace

// The question comes before the kind is looked at, so a kind without a delete is reported after a
// Yes. A No returns 1 like a completed delete, so the caller cannot tell the two apart.
int16_t DeleteByKind(int16_t kind, const QString& name, const QString& title) {
  if (ShowMessage(title, QStringLiteral("\"") + name + QStringLiteral("\"を削除します。"), MsgIcon::Exclamation,
                  MsgButtons::YesNo, 2) != MsgAnswer::Yes)
    return 1;
  const DeleteCall call = DeleteCallOf(kind);
  if (call == DeleteCall::None) {
    ShowMessage(QString(), QStringLiteral("データを開いて削除ボタンで削除してください。"), MsgIcon::Exclamation);
    return -1;
  }
  // A named local keeps the text buffer alive for the whole library call, which gets a pointer
  // into it.
  TextArg field = TextArg::name(name);
  BusyCursor busy;
  int32_t result = -1;
  switch (call) {
    case DeleteCall::Independent: result = qx().DELLINI(field.data()); break;
    case DeleteCall::WideningPoints: result = qx().DELLIND(field.data()); break;
    case DeleteCall::WideningSections: result = qx().DELLIND1(field.data()); break;
    case DeleteCall::Ip: result = qx().DELLIIP(field.data()); break;
    case DeleteCall::Composition: result = qx().DELCMPS(field.data()); break;
    case DeleteCall::Additional: result = qx().DELGSET(field.data()); break;
    case DeleteCall::Cross: result = qx().DELCSET(field.data()); break;
    // The bridge-length input of the current block goes whole.
    case DeleteCall::Bridge: result = qx().DELPELUXTP(); break;
    case DeleteCall::None: break;
  }
  return result < 0 ? int16_t(-1) : int16_t(1);
}

void ClearHighlightMarks() {
  PlotLineTable& t = PlotLines();
  // Runs to Capacity, not LineCount, so marks on entries past the current count go as well.
  for (int32_t i = 1; i <= t.Capacity(); ++i) t.SetLineHighlight(i, false);
}

// Adds to the marks already set and draws nothing itself. The lower bound also turns away the -999
// of a name that is not found.
void MarkViewItem(const QString& name) {
  const int16_t index = FindViewItem(name);
  if (index >= 1 && index <= PlotLines().Capacity()) PlotLines().SetLineHighlight(index, true);
}

void HighlightMarkedLines() {
  draw_imageview(9, 1);
  PlanView().SkyViewStale = -1;
}

bool ZoomToMarkedLines() {
  PlanViewState& s = PlanView();
  double xmin, ymin, xmax, ymax;
  GetDrawExtent(xmin, ymin, xmax, ymax, 2);
  // Saved before LipToPlan, which writes straight into the view's centre.
  const double saved[4] = {s.ViewCentreX, s.ViewCentreY, s.ViewWidth, s.ViewHeight};
  LipToPlan(s, (xmin + xmax) / 2, (ymin + ymax) / 2, s.ViewCentreX, s.ViewCentreY);
  double w = xmax - xmin, h = ymax - ymin;
  const double ow = std::fabs(double{s.OutRight} - s.OutLeft), oh = std::fabs(double{s.OutBottom} - s.OutTop);
  // A vertical line has no width: with h 30 and a drawing area of 800 by 600, w becomes 40, and
  // the margin makes the view 60 by 45.
  if (std::fabs(w) < kDegenerate) w = ow / oh * h;
  if (std::fabs(h) < kDegenerate) h = oh / ow * w;
  s.ViewWidth = w * kZoomMargin;
  s.ViewHeight = h * kZoomMargin;
  if (CheckZoom(s, s.ViewWidth, s.ViewHeight, -1) != 0) {
    s.ViewCentreX = saved[0];
    s.ViewCentreY = saved[1];
    s.ViewWidth = saved[2];
    s.ViewHeight = saved[3];
    return false;
  }
  draw_imageview(4, 0);
  HighlightMarkedLines();
  return true;
}

}  // namespace qxgui
