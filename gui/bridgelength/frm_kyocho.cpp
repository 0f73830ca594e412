/*
 * Prints a one-page result sheet for a block: the library calculates the block, its input and
 * result are read back, a label template is filled, and template and plan sketch go into the
 * preview document. Form_Load drives the run and ends in Command2_Click, which renders. The sketch
 * is drawn through the plan view's shared state, so that state is saved before the sketch's plot
 * file is written and put back after the page is finished. The template and the last result are
 * single shared objects that keep their contents between showings. RegisterKyocho hooks the sheet
 * to the main window and chooses the previous block again afterwards.
 */
#include "bridgelength/frm_kyocho.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/page_document.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/view_print.h"
#include "results/result_hooks.h"

namespace qxgui {

namespace {

const QString kCaption = QStringLiteral("結果一覧表");
// Magnitude from which a corner coordinate or a sketch scale counts as having no value.
// SketchFrame starts its extent at the same figure with both signs.
constexpr double kUnset = 1e30;
// Used for the scale caption in display_report_picture and again for the drawing in print_obj. The
// two must stay equal, or the printed "1/..." would not belong to the sketch.
constexpr float kSketchFit = 0.9f;
// The frame around the printed sketch: 0.9 mm outside its box.
constexpr double kFrameOutset = 0.9 * 56.7;
constexpr double kSketchFontSize = 8.001;
// Between the foot of a text above the rule and the rule, in twips.
constexpr double kRuleGap = 15;
// WRITEFILELIP: the frame given, station marks, recalculated first.
constexpr int32_t kSketchPlotSwitches = 97;

// The plan view's plot settings and drawing scale, borrowed by the sketch.
struct SavedPlanView {
  // The field order is the order of the initialiser list in save_plan_view_state. A new field has
  // to go into both at the same position and into restore_plan_view as well.
  QString lipFilePath;
  int32_t axisSign = 1;
  double frameX0 = 0, frameY0 = 0, frameAngle = 0;
  double lipXMin = 0, lipYMin = 0, lipXMax = 0, lipYMax = 0, twipLength = 0;
  int32_t lipFrameMode = 0;
  float viewScale = 0;
  PlanViewTransform transform;
  ViewFitRecord fit;
};

// Takes copies, the view transform and fit record included, so what the sketch writes into the
// shared state afterwards does not reach the saved values.
SavedPlanView save_plan_view_state() {
  const PlanViewState& s = PlanView();
  return {s.LipFilePath, s.AxisSign, s.FrameX0,   s.FrameY0,      s.FrameAngle, s.LipXMin,
          s.LipYMin,     s.LipXMax,  s.LipYMax,   s.TwipLength,   s.LipFrameMode, s.ViewScale,
          ViewTransform(), LastFit()};
}

// The plan view's own plot read again and redrawn where it stands.
void redraw_plan_view_in_place() {
  // With no plan view drawn there is no picture to bring back, so putting the settings back is
  // enough.
  if (!PlanView().ViewDrawn) return;
  draw_imageview(5, 0);
  draw_imageview(2, 0);
}

// The settings back, the plan view's own plot read again and redrawn where it stood.
void restore_plan_view(const SavedPlanView& saved) {
  PlanViewState& s = PlanView();
  s.LipFilePath = saved.lipFilePath;
  s.AxisSign = saved.axisSign;
  s.FrameX0 = saved.frameX0;
  s.FrameY0 = saved.frameY0;
  s.FrameAngle = saved.frameAngle;
  s.LipXMin = saved.lipXMin;
  s.LipYMin = saved.lipYMin;
  s.LipXMax = saved.lipXMax;
  s.LipYMax = saved.lipYMax;
  s.TwipLength = saved.twipLength;
  s.LipFrameMode = saved.lipFrameMode;
  s.ViewScale = saved.viewScale;
  // Both calls give access to shared objects, so these assignments overwrite the transform and the
  // fit left behind by the sketch.
  ViewTransform() = saved.transform;
  LastFit() = saved.fit;
  // Comes last, so that the redraw works with the plan view's settings and no longer with those of
  // the sketch.
  redraw_plan_view_in_place();
}

// Removes blanks at the end only; leading blanks stay, unlike with QString::trimmed. A text of
// nothing but blanks becomes empty.
QString TrimRight(QString text) {
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text;
}

}  // namespace

// ---- The template ----

frmdum::frmdum() {
  // One label as designed. Name and caption are plain literals here and become QString in the loop
  // below, the captions through UTF-8 because they hold Japanese text.
  struct Row {
    const char* name;
    double left, top, width;
    int alignment;
    bool autoSize;
    double fontSize;
    const char* caption;
  };
  // In the form's control order; 9.75 pt unless given.
  const Row rows[] = {
      {"Label10(18)", 585, 90, 10140, 0, false, 12, ""},
      {"Label10(12)", 13080, 90, 1410, 1, true, 9.75, ""},
      {"Label10(0)", 240, 420, 780, 0, true, 9.75, "決定橋長"},
      {"Label2(0)", 1080, 420, 1275, 1, false, 9.75, ""},
      {"Label10(20)", 2640, 420, 780, 0, true, 9.75, "桁方向長"},
      {"Label2(33)", 3480, 420, 1155, 1, false, 9.75, ""},
      {"Label10(16)", 12480, 840, 210, 1, true, 9.75, ""},
      {"Label10(15)", 14160, 840, 210, 1, true, 9.75, ""},
      {"Label10(17)", 9720, 1200, 1305, 0, true, 9.75, ""},
      {"Label2(1)", 11160, 1200, 1545, 1, false, 9.75, ""},
      {"Label2(2)", 12840, 1200, 1545, 1, false, 9.75, ""},
      {"Label10(19)", 9720, 1560, 1305, 0, true, 9.75, ""},
      {"Label2(23)", 11160, 1560, 1545, 1, false, 9.75, ""},
      {"Label2(24)", 12840, 1560, 1545, 1, false, 9.75, ""},
      {"Label10(3)", 9720, 1920, 780, 0, true, 9.75, "支承座幅"},
      {"Label2(3)", 11160, 1920, 1545, 1, false, 9.75, ""},
      {"Label2(4)", 12840, 1920, 1545, 1, false, 9.75, ""},
      {"Label10(14)", 9720, 2280, 4200, 0, true, 9.75, "基準線から最短クロスまでの距離（基準線）"},
      {"Label2(13)", 11160, 2640, 1545, 1, false, 9.75, ""},
      {"Label2(14)", 12840, 2640, 1545, 1, false, 9.75, ""},
      {"Label10(7)", 9720, 3000, 3120, 0, true, 9.75, "壁前面から河川までのライン上長さ"},
      {"Label10(8)", 9960, 3360, 525, 0, true, 9.75, ""},
      {"Label2(7)", 11160, 3360, 1545, 1, false, 9.75, ""},
      {"Label2(8)", 12840, 3360, 1545, 1, false, 9.75, ""},
      {"Label10(9)", 9960, 3720, 525, 0, true, 9.75, ""},
      {"Label2(9)", 11160, 3720, 1545, 1, false, 9.75, ""},
      {"Label2(10)", 12840, 3720, 1545, 1, false, 9.75, ""},
      {"Label10(10)", 9960, 4080, 525, 0, true, 9.75, ""},
      {"Label2(11)", 11160, 4080, 1545, 1, false, 9.75, ""},
      {"Label2(12)", 12840, 4080, 1545, 1, false, 9.75, ""},
      {"Label10(6)", 12495, 4680, 210, 1, true, 9.75, ""},
      {"Label10(4)", 14160, 4680, 210, 1, true, 9.75, ""},
      {"Label10(5)", 9720, 5040, 1305, 0, true, 9.75, ""},
      {"Label2(25)", 11340, 5040, 1335, 1, false, 9.75, ""},
      {"Label2(26)", 12840, 5040, 1545, 1, false, 9.75, ""},
      {"Label10(30)", 9720, 5400, 1170, 0, true, 9.75, "張り出し距離"},
      {"Label10(2)", 9960, 5760, 1155, 0, true, 9.75, ""},
      {"Label2(27)", 11160, 5760, 1545, 1, false, 9.75, ""},
      {"Label2(28)", 12840, 5760, 1545, 1, false, 9.75, ""},
      {"Label10(21)", 9960, 6120, 1155, 0, true, 9.75, ""},
      {"Label2(34)", 11160, 6120, 1545, 1, false, 9.75, ""},
      {"Label2(35)", 12840, 6120, 1545, 1, false, 9.75, ""},
      {"Label10(1)", 9720, 6600, 1170, 0, true, 9.75, "桁配置可能幅"},
      {"Label10(28)", 12300, 6600, 390, 1, true, 9.75, "最小"},
      {"Label10(27)", 13980, 6600, 390, 1, true, 9.75, "最大"},
      {"Label10(26)", 9960, 6960, 1155, 0, true, 9.75, ""},
      {"Label2(36)", 11160, 6960, 1545, 1, false, 9.75, ""},
      {"Label2(37)", 12840, 6960, 1545, 1, false, 9.75, ""},
      {"Label10(29)", 9960, 7320, 1155, 0, true, 9.75, ""},
      {"Label2(38)", 11160, 7320, 1545, 1, false, 9.75, ""},
      {"Label10(31)", 9960, 7680, 1155, 0, true, 9.75, ""},
      {"Label2(41)", 11160, 7680, 1545, 1, false, 9.75, ""},
      {"Label10(32)", 9960, 8040, 1155, 0, true, 9.75, ""},
      {"Label2(43)", 11160, 8040, 1545, 1, false, 9.75, ""},
      {"Label2(42)", 12840, 8040, 1545, 1, false, 9.75, ""},
      {"Label10(11)", 120, 9720, 780, 0, true, 9.75, "入力条件"},
      {"Label4", 9120, 9720, 540, 1, true, kSketchFontSize, ""},
      {"Label3", 240, 9960, 14205, 0, false, 9.75, ""},
  };
  // The table order is kept in labels_ and is therefore the order in which print_controls prints.
  // Rows with an empty caption are places for display_report_picture and display_report_items to
  // fill.
  for (const Row& r : rows)
    labels_.push_back({QString::fromLatin1(r.name), r.left, r.top, r.width, r.alignment, r.autoSize, r.fontSize,
                       QString::fromUtf8(r.caption)});
}

// Linear search by exact name, nullptr when there is none. The pointer leads into labels_, which
// is filled only in the constructor, so it holds as long as the form does.
const frmdum::Label* frmdum::label(const QString& name) const {
  for (const Label& l : labels_)
    if (l.name == name) return &l;
  return nullptr;
}

// An unknown name gives the same empty text as a label without a caption; use label() to tell the
// two apart.
QString frmdum::caption(const QString& name) const {
  const Label* l = label(name);
  return l ? l->caption : QString();
}

// A name that is not in the template is passed over without notice, so a misspelt name in the
// display methods shows up only as a gap on the sheet.
void frmdum::setCaption(const QString& name, const QString& text) {
  for (Label& l : labels_)
    if (l.name == name) l.caption = text;
}

frmdum& SheetTemplate() {
  static frmdum form;
  return form;
}

// Written by get_peluxresult_tp only after a successful read. After a failed one it still holds
// the result of the block read before.
PeluxGuiResult& LastPeluxResult() {
  static PeluxGuiResult result;
  return result;
}

// ---- The sketch frame ----

SketchFrame compute_sketch_frame(const PeluxGuiResult& r, int32_t coordSystem) {
  SketchFrame f;
  // Keeps the corner numbers used below within 1 to 12, whatever count the result carries.
  const int count = std::clamp(r.cornerCount, 0, 12);
  // Corners are numbered from 1 and stored from index 0. A corner counts only when both of its
  // coordinates have a value.
  const auto present = [&r](int i) {
    return std::fabs(r.cornerX[static_cast<size_t>(i - 1)]) < kUnset &&
           std::fabs(r.cornerY[static_cast<size_t>(i - 1)]) < kUnset;
  };
  // The direction along the first line: corners 1 and 3, or its first and
  // last present corners.
  int from = 0, to = 0;
  // Takes the first and the last present corner of 1 to 3. With all three present that is 1 and 3;
  // without corner 3 it is 1 and 2; with corner 2 alone both become 2 and no direction can be
  // formed.
  for (int i = 1; i <= std::min(count, 3); ++i)
    if (present(i)) {
      if (from == 0) from = i;
      to = i;
    }
  // With none of the first three present, the first later corner serves as origin only: "to" is
  // still 0, so the angle stays 0.
  if (from == 0)
    for (int i = 1; i <= count && from == 0; ++i)
      if (present(i)) from = i;
  // Without any corner the frame goes back with its starting values, recognisable by xmin being
  // greater than xmax.
  if (from == 0) return f;
  f.originX = r.cornerX[static_cast<size_t>(from - 1)];
  f.originY = r.cornerY[static_cast<size_t>(from - 1)];
  // Needs two different corners. The arguments are the difference in Y and then in X, and the
  // angle is used as radians by the cosine and sine below.
  if (to > from)
    f.angle = ArcTan(r.cornerY[static_cast<size_t>(to - 1)] - f.originY, r.cornerX[static_cast<size_t>(to - 1)] - f.originX);
  const double c = std::cos(f.angle), s = std::sin(f.angle);
  for (int i = 1; i <= count; ++i) {
    if (!present(i)) continue;
    const double dX = r.cornerX[static_cast<size_t>(i - 1)] - f.originX, dY = r.cornerY[static_cast<size_t>(i - 1)] - f.originY;
    // Turns the corner's offset into the frame: u runs along the first line, v across it. With an
    // angle of 90 degrees and an offset of (-5, 20), u is 20 and v is 5.
    const double u = c * dX + s * dY;
    double v = -s * dX + c * dY;
    // Coordinate system 0 mirrors the cross direction. make_sketch_plot_file passes an AxisSign of
    // -1 for the same case, so the extent and the plotted lines agree.
    if (coordSystem == 0) v = -v;
    f.xmin = std::min(f.xmin, u);
    f.xmax = std::max(f.xmax, u);
    f.ymin = std::min(f.ymin, v);
    f.ymax = std::max(f.ymax, v);
  }
  return f;
}

// ---- The worker ----

FRMKYOCHO::FRMKYOCHO(MDIForm1& window) : window_(window) {}

// GETPELUXTP takes no block name: it reads from the block chosen by USEBRIG, which has to be
// called first. On failure pelux_data_ stays as it was.
bool FRMKYOCHO::get_peluxdata_tp() {
  ::PeluxRecord library{};
  if (qx().GETPELUXTP(&library) != 0) return false;
  ConvertPeluxData(pelux_data_, library, 1);
  return true;
}

// The counterpart for the result, which goes into the shared LastPeluxResult() instead of a
// member.
bool FRMKYOCHO::get_peluxresult_tp() {
  ::PeluxResult library{};
  if (qx().GETPELUXRESULT(&library) != 0) return false;
  ConvertPeluxResult(LastPeluxResult(), library, 1);
  return true;
}

// The return value is finally that of Command2_Click, so false can also mean a cancelled
// orientation question or a missing preview.
bool FRMKYOCHO::Form_Load() {
  // Padded with blanks, or cut, to the fixed width in which the library takes block names.
  brig_name_ = window_.BrigName().leftJustified(kNameBytes, QLatin1Char(' '), true);
  SetBusyCursor(11);
  if (guiState().pickedName.pending) ClearPickedName();
  bool available = LibraryBound();
  if (available) {
    TextArg block(brig_name_, kNameBytes);
    available = qx().USEBRIG(block.data()) == 0;
    draw_imageview(PlanView().ViewDrawn ? 1 : 0, 0);
    // The library holds the result of the block it calculated last, which
    // need not be this one: the block is calculated first, so that the
    // sheet (and a file written from the result after it) shows its own
    // result, or says that it has none.
    available = available && qx().CALCCOORDINATE() == 0;
    // Both reads run, as each reports its own failure.
    const bool input = get_peluxdata_tp();
    // Not tried when choosing or calculating the block failed, since the library might then hand
    // out the result of another block.
    const bool result = available && get_peluxresult_tp();
    available = available && input && result;
  }
  if (!available) {
    // The busy cursor ends before the box opens, as the box waits for the user.
    SetBusyCursor(0);
    ShowMessage(kCaption,
                QStringLiteral("このデータは、まだ橋長決定計算をしていません。\r\n"
                               "橋長決定の入力画面で[計算開始]ボタンを押して下さい。"),
                MsgIcon::Exclamation);
    return false;
  }
  int32_t options[13] = {};
  // Of what GETCONT delivers, only the coordinate system and the title are used further on.
  TextArg title(55), program(64);
  qx().GETCONT(options, &coord_system_, title.data(), program.data());
  data_title_ = title.text(55).leftJustified(56, QLatin1Char(' '));
  frmdum& form = SheetTemplate();
  // Has to follow GETCONT, because the frame depends on coord_system_, and to precede
  // Command2_Click, which draws from sketch_.
  display_report_picture(form);
  display_report_items(form);
  SetBusyCursor(0);
  return Command2_Click();
}

// Sets sketch_ for make_sketch_plot_file and print_obj and writes the scale caption. The fit runs
// on a local transform and record, so the plan view's own are not touched at this stage.
void FRMKYOCHO::display_report_picture(frmdum& form) {
  sketch_ = compute_sketch_frame(LastPeluxResult(), coord_system_);
  // The scale of the sketch as printed: the extent fitted into the sketch
  // box at 0.9.
  PlanViewTransform transform;
  ViewFitRecord fit;
  float scale = 0;
  // The foot of the box is passed before its top, because page coordinates grow downwards while
  // ymin belongs at the foot. From left 240 and top 780, the right edge and the foot both lie at
  // 9615 twips.
  FitViewTransform(transform, fit, float(sketch_.xmin), float(sketch_.ymin), float(sketch_.xmax), float(sketch_.ymax),
                   float(frmdum::kSketchLeft), float(frmdum::kSketchTop + frmdum::kSketchHeight),
                   float(frmdum::kSketchLeft + frmdum::kSketchWidth), float(frmdum::kSketchTop), kSketchFit, scale);
  const double S = scale_perscale(scale, "twips");
  // A scale of 250.5 reads "1/250.5". Without a usable scale the caption is empty, and
  // print_controls then leaves the label out.
  form.setCaption(QStringLiteral("Label4"), S >= kUnset ? QString() : QStringLiteral("1/") + Format(S, QStringLiteral("####0.####")));
}

// Expects both reads to have succeeded, which Form_Load makes sure of. The number in a label's
// name identifies a control and says nothing about its place; the positions are in the
// constructor's table.
void FRMKYOCHO::display_report_items(frmdum& form) const {
  const PeluxGuiResult& r = LastPeluxResult();
  const PeluxGuiRecord& d = pelux_data_;
  const auto set = [&form](const char* name, const QString& text) { form.setCaption(QString::fromLatin1(name), text); };
  const auto number = [](double value) { return SheetNumberText(value); };
  set("Label2(0)", number(r.bridgeLength));
  set("Label2(1)", SheetStationText(r.stationNoA1, r.stationRemA1));
  set("Label2(2)", SheetStationText(r.stationNoA2, r.stationRemA2));
  set("Label2(3)", number(r.shoeSeatWidthA1));
  set("Label2(4)", number(r.shoeSeatWidthA2));
  set("Label2(23)", SheetAngleText(r.crossAngleA1));
  set("Label2(24)", SheetAngleText(r.crossAngleA2));
  // The name shown before the distance is that of the line which decided the position: the limit
  // line for mode 0, otherwise the footing front line. "B1" padded with blanks gives "(B1)" before
  // the number.
  const QString decideA1 = (d.decideModeA1 == 0 ? d.limitLineA1 : d.footingFrontLineA1).trimmed();
  const QString decideA2 = (d.decideModeA2 == 0 ? d.limitLineA2 : d.footingFrontLineA2).trimmed();
  set("Label2(13)", QLatin1Char('(') + decideA1 + QLatin1Char(')') + number(r.clearanceA1));
  set("Label2(14)", QLatin1Char('(') + decideA2 + QLatin1Char(')') + number(r.clearanceA2));
  set("Label2(7)", number(r.wallToRiverL1A1));
  set("Label2(8)", number(r.wallToRiverL1A2));
  set("Label2(9)", number(r.wallToRiverCLA1));
  set("Label2(10)", number(r.wallToRiverCLA2));
  set("Label2(11)", number(r.wallToRiverL2A1));
  set("Label2(12)", number(r.wallToRiverL2A2));

  // The condition the abutment direction was found by.
  const QString a1 = TrimRight(d.parapetFrontLineA1), a2 = TrimRight(d.parapetFrontLineA2);
  // Built in any case, but used only by methods 4 and 5, which differ in the sentence placed
  // before it.
  const QString angles = a1 + QStringLiteral("側交角：") + SheetAngleText(d.abutAngleA1, false) + QStringLiteral("：") + a2 +
                         QStringLiteral("側交角：") + SheetAngleText(d.abutAngleA2, false);
  // Stays empty for a method outside 1 to 5, and Label3 is then not printed.
  QString condition;
  switch (d.abutDirectionMethod) {
    case 1: condition = QStringLiteral("道路中心線と河川中心線の交点で河川接線方向"); break;
    case 2: {
      // Slot 0 is a filler so that the stored side 1 to 3 is the index. For another value the
      // sentence ends at its colon.
      const char* sides[4] = {"", "起点側", "河川中心", "終点側"};
      condition = QStringLiteral("道路ラインと河川ラインの交点２つを結ぶ方向：");
      if (d.riverLineSide >= 1 && d.riverLineSide <= 3) condition += QString::fromUtf8(sides[d.riverLineSide]);
      break;
    }
    case 3:
      // Number and remainder are cut to 5 and 10 characters to bound the line's length. Station 12
      // with remainder 3.5 reads "12+3.5000".
      condition = QStringLiteral("道路測点と接線角で決まる方向：道路測点：") +
                  Format(d.abutStationNo, QStringLiteral("####0")).left(5) + QLatin1Char('+') +
                  Format(d.abutStationRem, QStringLiteral("####0.0000")).left(10) + QStringLiteral("：接線角：") +
                  SheetAngleText(d.abutCrossAngle, false);
      break;
    case 4: condition = QStringLiteral("桁に対する交角で方向：") + angles; break;
    case 5: condition = QStringLiteral("道路中心線に対する交角で方向：") + angles; break;
    default: break;
  }
  set("Label3", condition);
  set("Label10(18)", data_title_);
  set("Label10(16)", a1);
  set("Label10(6)", a1);
  set("Label10(15)", a2);
  set("Label10(4)", a2);
  // Name fields keep their blanks: "CL   上の測点".
  set("Label10(17)", d.roadCentreLine + QStringLiteral("上の測点"));
  set("Label10(19)", d.roadCentreLine + QStringLiteral("との交角"));
  set("Label10(8)", d.roadLeftLine);
  set("Label10(9)", d.roadCentreLine);
  set("Label10(10)", d.roadRightLine);
  set("Label10(5)", d.girderDirectionLine + QStringLiteral("との交角"));
  set("Label10(2)", d.roadLeftLine + QLatin1Char('-') + d.girderLeftLine);
  set("Label10(26)", d.roadLeftLine + QLatin1Char('-') + d.girderLeftLine);
  set("Label10(21)", d.girderRightLine + QLatin1Char('-') + d.roadRightLine);
  set("Label10(32)", d.girderRightLine + QLatin1Char('-') + d.roadRightLine);
  set("Label10(29)", d.girderLeftLine + QLatin1Char('-') + d.girderDirectionLine);
  set("Label10(31)", d.girderDirectionLine + QLatin1Char('-') + d.girderRightLine);
  set("Label2(33)", number(r.girderLength));
  set("Label2(25)", SheetAngleText(r.girderAngleA1));
  set("Label2(26)", SheetAngleText(r.girderAngleA2));
  set("Label2(27)", number(r.overhangL1G1A1));
  set("Label2(28)", number(r.overhangL1G1A2));
  set("Label2(34)", number(r.overhangG2L2A1));
  set("Label2(35)", number(r.overhangG2L2A2));
  set("Label2(36)", number(r.placeWidthL1G1Min));
  set("Label2(37)", number(r.placeWidthL1G1Max));
  set("Label2(38)", number(r.placeWidthG1GMin));
  set("Label2(41)", number(r.placeWidthGG2Min));
  set("Label2(43)", number(r.placeWidthG2L2Min));
  set("Label2(42)", number(r.placeWidthG2L2Max));
}

// Overwrites the plan view's shared settings with the sketch frame, so the caller must have taken
// save_plan_view_state before.
void FRMKYOCHO::make_sketch_plot_file() {
  PlanViewState& s = PlanView();
  s.AxisSign = coord_system_ != 0 ? 1 : -1;
  s.FrameX0 = sketch_.originX;
  s.FrameY0 = sketch_.originY;
  s.FrameAngle = sketch_.angle;
  s.LipFrameMode = 1;
  // An existing path is reused, which means that the sketch is written over the plan view's plot
  // file. A temporary name made here disappears from the state when the saved path is put back.
  if (s.LipFilePath.trimmed().isEmpty()) s.LipFilePath = MakeTempFileName();
  QByteArray path = QFile::encodeName(s.LipFilePath.trimmed());
  path.append('\0');
  // A local copy, because the library takes the switches by a pointer that a constant cannot
  // supply.
  int32_t switches = kSketchPlotSwitches;
  qx().WRITEFILELIP(path.constData(), &s.AxisSign, &s.FrameX0, &s.FrameY0, &s.FrameAngle, &s.LipXMin, &s.LipYMin,
                    &s.LipXMax, &s.LipYMax, &s.TwipLength, &switches);
  // Loads the file just written. From here the sketch's plot has replaced the plan view's, which
  // is why restore_plan_view ends with a redraw.
  lipread(s.LipFilePath.trimmed());
}

bool FRMKYOCHO::Command2_Click() {
  PageDocument* doc = window_.PreviewControl();
  // Without a preview document nothing can be rendered; no message appears and no state has been
  // changed yet.
  if (!doc) return false;
  if (doc->orientation() == PageDocument::kPortrait) {
    // Asked before anything is saved or overwritten, so Cancel can simply return. Yes turns the
    // page to landscape directly, and No prints on the upright page as it is.
    const MsgAnswer answer = ShowMessage(
        kCaption,
        QStringLiteral("プリンターの用紙の向きが縦になっています。変更しますか？\r\n"
                       "[はい]　．．．プリンタの設定画面で用紙の向きを変更します。\r\n"
                       "[いいえ]．．．縦のままで処理を続行します。\r\n"
                       "[ｷｬﾝｾﾙ] ．．印刷を中止します。"),
        MsgIcon::Exclamation, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Cancel) return false;
    if (answer == MsgAnswer::Yes) doc->setOrientation(PageDocument::kLandscape);
  }
  SetBusyCursor(11);
  const SavedPlanView saved = save_plan_view_state();
  make_sketch_plot_file();
  // print_obj and print_controls change these three settings of the shared document, so they are
  // kept here and set back after EndDoc.
  const double penWidth = doc->penWidth();
  const int fillStyle = doc->fillStyle();
  const double fontSize = doc->fontSize();
  doc->StartDoc();
  // names and black are handed on to PrintLinesVS, and frame 1 asks for the box around the sketch.
  print_obj(*doc, -1, 0, 1, 1);
  print_controls(*doc, SheetTemplate());
  doc->EndDoc();
  doc->setPenWidth(penWidth);
  doc->setFillStyle(fillStyle);
  doc->setFontSize(fontSize);
  // Only after the page is finished, as print_obj draws with the sketch's plot and view.
  restore_plan_view(saved);
  SetBusyCursor(0);
  return true;
}

void FRMKYOCHO::print_obj(PageDocument& doc, int16_t names, int16_t grid, int16_t frame, int16_t black) {
  try {
    doc.setFontSize(kSketchFontSize);
    const double left = doc.MarginLeft() + frmdum::kSketchLeft, top = doc.MarginTop() + frmdum::kSketchTop;
    const double right = left + frmdum::kSketchWidth, bottom = top + frmdum::kSketchHeight;
    // Doubles whatever width the document has at the moment, so calling this twice without the
    // reset in Command2_Click would give four times the width.
    doc.setPenWidth(2 * doc.penWidth());
    doc.setFillStyle(1);
    float scale = 0;
    // The same extent, box size and factor as in display_report_picture, with the page margins
    // added. No transform is passed in this time; the plan view's own one is among the saved
    // values.
    FitView(float(sketch_.xmin), float(sketch_.ymin), float(sketch_.xmax), float(sketch_.ymax), float(left),
            float(bottom), float(right), float(top), kSketchFit, scale);
    PlanView().ViewScale = scale;
    if (frame == 1) {
      // The outset is 0.9 times 56.7, or 51.03 twips, so the left side of the frame lies 188.97
      // twips inside the margin while the sketch begins at 240.
      const double d = kFrameOutset;
      doc.DrawLine(left - d, bottom + d, left - d, top - d);
      doc.DrawLine(left - d, top - d, right + d, top - d);
      doc.DrawLine(right + d, top - d, right + d, bottom + d);
      doc.DrawLine(right + d, bottom + d, left - d, bottom + d);
    }
    // The coordinate grid is not drawn on this sheet.
    (void)grid;
    PrintLinesVS(doc, float(left), float(bottom), float(right), float(top), names, black);
  } catch (...) {
    // The error is reported and goes no further, so Command2_Click still reaches EndDoc and puts
    // the plan view back.
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("FRMKYOCHO/print_obj"));
  }
}

void FRMKYOCHO::print_controls(PageDocument& doc, const frmdum& form) const {
  const double x0 = doc.MarginLeft(), y0 = doc.MarginTop();
  doc.DrawRectangle(x0, y0, x0 + frmdum::kFrameWidth, y0 + frmdum::kFrameHeight);
  doc.DrawLine(x0 + frmdum::kRuleFromX, y0 + frmdum::kRuleY, x0 + frmdum::kRuleToX, y0 + frmdum::kRuleY);
  for (const frmdum::Label& label : form.labels()) {
    if (label.caption.isEmpty()) continue;
    // Must come before TextWidth and TextHeight, which measure with the font size then in force.
    doc.setFontSize(label.fontSize);
    const double w = doc.TextWidth(label.caption);
    // An auto-sized label is as wide as its text: it starts at its left edge.
    const double width = label.autoSize ? w : label.width;
    // Right alignment moves the text by the width left over: a label at 1080 with width 1275 and a
    // text 500 wide starts at 1855. For an auto-sized label nothing is left over and the shift is
    // 0.
    doc.setCurrentX(x0 + label.left + (label.alignment == 1 ? width - w : 0));
    // A label above the rule stands above it whole, whatever the height of
    // the font that stands in for the designed one.
    double top = label.top;
    // The rule is at 360 and the gap is 15. A label designed at 90 stays there with a text 200
    // high, moves up to 15 with one 330 high, and stops at 0 when the text is higher than 345.
    if (top < frmdum::kRuleY) top = std::max(0.0, std::min(top, frmdum::kRuleY - kRuleGap - doc.TextHeight(label.caption)));
    doc.setCurrentY(y0 + top);
    doc.PrintText(label.caption);
  }
}

void RegisterKyocho(MDIForm1& window) {
  ResultHooks().ShowBridgeLengthSheet = [](MDIForm1& main) {
    // The sheet changes no data: the refreshes of the plan view that it
    // runs (for the block, and back from the sketch) leave no step to undo,
    // and the calculation of its block is followed by that of the block
    // chosen before, whose lines and crosses the saved drawing entries'
    // kinds follow.
    UndoRecordingOff noStep(&main);
    // Remembered before Form_Load, which chooses the sheet's own block in the library.
    const QByteArray chosen = ChosenBlock();
    FRMKYOCHO sheet(main);
    // The return value is not needed: the earlier block is chosen again whether the sheet was
    // shown, cancelled or had no result.
    sheet.Form_Load();
    // Compared before ChooseBlockAgain, after which the two names would be the same again.
    const bool otherBlock = ChosenBlock() != chosen;
    ChooseBlockAgain(chosen);
    // The plan view was drawn for the sheet's block: it is drawn again for
    // the block chosen before, so that the lines it holds (whose drawing
    // settings a save writes) are that block's again.
    if (otherBlock) redraw_plan_view_in_place();
  };
  // The block selection's "結果表示": the sheet of the chosen block.
  window.registerBlockDialog(QStringLiteral("FRMKYOCHO"), [](QWidget*, const QString& blockName) {
    if (MDIForm1* main = MDIForm1::instance()) {
      // The name is set first, because Form_Load takes its block from BrigName.
      main->setBrigName(blockName);
      main->PELUXResultFormShow();
    }
  });
}

}  // namespace qxgui
