/*
 * Prints the plan view on a page, at the scale that fits or at a chosen one. print_crip_objVS
 * opens the document, fits the view window into an inset rectangle, turns the wanted scale into a
 * temporary ViewScale and then draws frame, axis cross, lines, scale text and title in that order.
 * The plan view's state is shared with the screen, so its scale is borrowed and a local guard
 * hands it back. An exception ends in ReportError instead of reaching the caller.
 */
#include "planview/view_print.h"

#include <cmath>
#include <vector>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/page_document.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "planview/display_items.h"
#include "planview/line_plot.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"

namespace qxgui {
namespace {

// The frame lies 0.9 mm outside the inset rectangle (0.1 mm inside the margins).
constexpr double kTwipsPerMm = 56.7;
constexpr double kFrameOutset = 51.03;
constexpr float kPrintFit = 0.9f;
// The axis cross sits this far right of and below the inset's top-left corner.
constexpr double kAxesInset = 500;

}  // namespace

void PrintLinesVS(PageDocument& doc, float x1, float y1, float x2, float y2, int16_t names, int16_t mono) {
  LINPRINTVS(doc, x1, y1, x2, y2, names, mono);
  LINPRINTVSNamed(doc, x1, y1, x2, y2, names, mono);
}

QString PrintScaleText(float usedScale) { return QStringLiteral("縮尺:1/") + QString::number(double{usedScale}, 'g', 7); }

void PrintAxesVS(PageDocument& doc, double X, double Y, float k) { AxisSymbol(doc, X, Y, k); }

// usedScale is written only once the fit has given a usable scale; after the zero-scale message it
// keeps the caller's value.
void print_crip_objVS(PageDocument& doc, const QString& title, float scale, int16_t option, float& usedScale) {
  PlanViewState& s = PlanView();
  const bool names = option & kPrintNames, scaleText = option & kPrintScale, titled = option & kPrintTitle,
             axes = option & kPrintAxes, frame = option & kPrintFrame, mono = option & kPrintMono;
  // Every way out gives the view its scale and the document its font and
  // pen back and ends the document: the screen never keeps the print scale,
  // and a document printed into again does not draw with the doubled pen of
  // the last time.
  const float savedScale = s.ViewScale;
  const QString savedFont = doc.fontName();
  const double savedSize = doc.fontSize();
  const double savedPen = doc.penWidth();
  // Made after StartDoc, so a document that fails to start has nothing to give back. On an
  // exception it runs before the catch block, so the error is reported with the document already
  // ended.
  struct Restore {
    PageDocument& doc;
    PlanViewState& s;
    float scale;
    QString font;
    double size;
    double pen;
    ~Restore() {
      if (doc.isOpen()) doc.EndDoc();
      s.ViewScale = scale;
      doc.setFontName(font);
      doc.setFontSize(size);
      doc.setPenWidth(pen);
    }
  };
  ResetPrintFailures();
  try {
    doc.StartDoc();
    Restore restore{doc, s, savedScale, savedFont, savedSize, savedPen};
    doc.setNumberedProperty(74, 1);
    doc.setFontName(QStringLiteral("ＭＳ ゴシック"));
    // A zero scale is replaced for good: the guard also gives back 1, not 0.
    if (s.ViewScale == 0) restore.scale = s.ViewScale = 1;
    if (s.BaseScale == 0) s.BaseScale = 1;
    const double PW = doc.PageWidth(), PH = doc.PageHeight();
    const double ML = doc.MarginLeft(), MT = doc.MarginTop(), MR = doc.MarginRight(), MB = doc.MarginBottom();
    const double W = PW - (ML + MR), H = PH - (MT + MB);
    // y grows downward, so y1 is the bottom edge and y2 the top one, each 1 mm inside the margins.
    const float x1 = float(ML + kTwipsPerMm), y1 = float(MT + H - kTwipsPerMm), x2 = float(ML + W - kTwipsPerMm),
                y2 = float(MT + kTwipsPerMm);
    const float fx1 = float(x1 - kFrameOutset), fy1 = float(y1 + kFrameOutset), fx2 = float(x2 + kFrameOutset),
                fy2 = float(y2 - kFrameOutset);
    float fit = 0;
    FitView(s.WinXMin, s.WinYMin, s.WinXMax, s.WinYMax, x1, y1, x2, y2, kPrintFit, fit);
    const float automatic = float(scale_perscale(fit, "twips"));
    if (automatic == 1e30f) {
      ShowMessage(QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ印刷"), QStringLiteral("縮尺が０です。"), MsgIcon::Exclamation);
      return;
    }
    float used = automatic;
    double ratio = 1;
    // A chosen scale equal to the automatic one keeps ratio 1. Otherwise the ratio resizes the
    // drawing: automatic 200 and chosen 400 give 0.5, half the size.
    if (scale > 0 && std::fabs(double{scale} - automatic) >= 1e-6) {
      used = scale;
      ratio = double{automatic} / scale;
    }
    usedScale = used;
    const QString scaleLabel = PrintScaleText(used);
    const double fs0 = doc.fontSize();
    const QString trimmed = title.trimmed();
    const double t = doc.TextWidth(trimmed);
    // The title is printed at 1.5 times the font and may fill 0.9 of the width. With W 10000 and t
    // 8000 it would need 12000, so the ratio is 9000 / 12000 = 0.75.
    const double titleRatio = 1.5 * t >= 0.9 * W && t > 0 ? 0.9 * W / (1.5 * t) : 1;
    s.ViewScale = float(fit * ratio);
    doc.setPenWidth(2 * doc.NumberedProperty(120));
    doc.setFontSize(doc.fontSize() * titleRatio);
    FitView(s.WinXMin, s.WinYMin, s.WinXMax, s.WinYMax, x1, y1, x2, y2, kPrintFit, fit);
    // Set again because the fit has just been computed anew.
    s.ViewScale = float(fit * ratio);
    if (frame) doc.DrawRectangle(fx1, fy1, fx2, fy2);
    if (axes && ViewItems().mCoordinates == 1) PrintAxesVS(doc, x1 + kAxesInset, y2 + kAxesInset, 1);
    PrintLinesVS(doc, fx1, fy1, fx2, fy2, names ? 1 : 0, mono ? 1 : 0);
    if (scaleText) {
      // Right-aligned, the text ends 1 mm inside the right margin.
      doc.setCurrentX(PW - MR - doc.TextWidth(scaleLabel) - kTwipsPerMm);
      doc.setCurrentY(PH - MB - doc.TextHeight(scaleLabel) - kTwipsPerMm);
      doc.PrintText(scaleLabel);
    }
    if (titled) {
      doc.setFontUnderline(true);
      // Rounded to a whole size: 9 gives 13.5 and so 14.
      doc.setFontSize(std::floor(doc.fontSize() * 1.5 + 0.5));
      // Centred on the whole page, so unequal side margins do not shift the title.
      doc.setCurrentX((PW - doc.TextWidth(trimmed)) / 2);
      doc.setCurrentY(MT + kTwipsPerMm + doc.TextHeight(trimmed) + kTwipsPerMm);
      doc.PrintText(trimmed);
      doc.setFontSize(fs0);
      doc.setFontUnderline(false);
    }
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("CRIP/print_crip_objVS"));
  }
}

}  // namespace qxgui
