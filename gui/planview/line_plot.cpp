#include "planview/line_plot.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/byte_text.h"
#include "foundation/drawing_surface.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/page_document.h"
#include "foundation/product.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "planview/display_items.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"

namespace qxgui {
namespace {

constexpr double kTwipsPerMm = 56.7;
constexpr double kPi = 3.141592654;
// The circle of a kind-3 point; not scaled with the marks.
constexpr double kPointRadius = 50;
// A flag's shelf reaches 4 mm beyond its wider text; its lower text hangs
// 0.5 mm below it.
constexpr double kShelfExtraMm = 4;
constexpr double kTextGapMm = 0.5;
// The cache holds the drawing over this many twips around the view's centre.
constexpr double kCacheReach = 32000;
// Scales that differ by less than this part are one: the fit of one view
// size and area gives the same scale but for rounding.
constexpr double kSameScale = 1e-6;
// Clipped ends closer than this continue one polyline run.
constexpr double kRunJoin = 0.001;
constexpr int32_t kCyan = 16776960;
constexpr int32_t kRed = 255;
// Highlighted lines on the screen: 80 twips wide.
constexpr double kHighlightWidthTwips = 80;
constexpr int16_t kInside = 4;

struct Sizes {
  double mark = 0, distance = 0, leader = 0, shelf = 0, gap = 0;
};

Sizes SizesFor(const DisplayItems& d, double factor) {
  return {d.mKugiriRadius / 2 * kTwipsPerMm * factor, d.mDistanceRadius / 2 * kTwipsPerMm * factor,
          d.mHikidasiLeng * kTwipsPerMm * factor, kShelfExtraMm * kTwipsPerMm * factor,
          kTextGapMm * kTwipsPerMm * factor};
}

// Kind 1 and 2 lines: shown unless switched off, or stopped (display flag
// below 1) while stopped ones are not shown.
bool Shown(const DisplayItems& d, int32_t kind, int32_t lineShow) {
  if (kind == kPlotLine) return d.mLineEntity != 0 && (lineShow > 0 || d.mhiLine != 0);
  if (kind == kPlotCross) return d.mCrossEntity != 0 && (lineShow > 0 || d.mhiCross != 0);
  return true;
}

int16_t Clip(double x1, double y1, double x2, double y2, double& X1, double& Y1, double& X2, double& Y2) {
  int16_t code = 0;
  ClipSegment(ViewTransform(), PlanView().ViewScale, x1, y1, x2, y2, X1, Y1, X2, Y2, code);
  return code;
}

// A point alone: true when it lies in the window, with its output position.
bool ClipPoint(double x, double y, double& X, double& Y) {
  double X2, Y2;
  return Clip(x, y, x, y, X, Y, X2, Y2) != 0;
}

bool InsideOutput(double x1, double y1, double x2, double y2) {
  double a, b, c, d;
  int16_t code = 0;
  ClipOutputSegment(ViewTransform(), x1, y1, x2, y2, a, b, c, d, code);
  return code == kInside;
}

// The first line of the store named as the flag block.
int32_t FlagLine(const PlotLineTable& t, const FlagBlock& block) {
  for (int32_t i = 1; i <= t.LineCount; ++i)
    if (t.LineName(i) == block.Name) return i;
  return 0;
}

QString FlagText(const std::string& bytes) { return fromAnsi(QByteArray::fromStdString(bytes)); }

// Half the shelf's extra length, whole: 113 at factor 1.
double TextInset(double shelf) { return double(int64_t(RoundHalfEven(shelf)) / 2); }

// A coordinate of a polyline run as the surface takes it: whole units.
double RunCoordinate(double v) { return RoundHalfEven(v + 0.5); }

// One drawing of the cache: the screen's fit when it was drawn, the part of
// the local frame it holds and its display list.
struct CachedDrawing {
  ViewFitRecord fit;
  double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
  std::shared_ptr<const DisplayList> list;

  // The window of fit F lies inside the drawing, at its scale.
  bool holds(const ViewFitRecord& F) const;
  // A drawing of the cache's reach around the centre of fit F, at its scale.
  static CachedDrawing around(const ViewFitRecord& F);
  // The plan view's transform and the surface's window set for drawing it.
  void fitDrawing(DrawingSurface& surface) const;
};
// Everything the drawing of the lines into the cache is made of (LINPLOTVSd):
// the same makes the same display list. The geometry by the store's count
// of its changes; the surface's state as the drawing starts.
struct DrawingInputs {
  uint64_t geometry = 0;
  int32_t lines = 0;
  std::vector<PlotLineTable::DisplayState> display;
  DisplayItems items;
  PlanViewTransform transform;
  float viewScale = 0, sizeFactor = 0;
  int16_t mono = 0;
  int32_t highlight = 0;
  double highlightWidth = 0;
  double window[4] = {};
  int32_t penColor = 0, brushColor = 0, textColor = 0;
  int penStyle = 0, fillStyle = 0, textAngle = 0;
  double penWidth = 0, fontSize = 0;
  bool underline = false, bold = false;
  QString fontName, flagFontName;

  bool operator==(const DrawingInputs& o) const {
    // The transform and the window compared bit for bit: plain doubles.
    return geometry == o.geometry && lines == o.lines && display == o.display && items == o.items &&
           std::memcmp(&transform, &o.transform, sizeof transform) == 0 && viewScale == o.viewScale &&
           sizeFactor == o.sizeFactor && mono == o.mono && highlight == o.highlight &&
           highlightWidth == o.highlightWidth && std::memcmp(window, o.window, sizeof window) == 0 &&
           penColor == o.penColor && brushColor == o.brushColor && textColor == o.textColor &&
           penStyle == o.penStyle && fillStyle == o.fillStyle && textAngle == o.textAngle &&
           penWidth == o.penWidth && fontSize == o.fontSize && underline == o.underline && bold == o.bold &&
           fontName == o.fontName && flagFontName == o.flagFontName;
  }
};
// The pen, fill and font of a surface.
struct SurfaceState {
  int32_t penColor = 0, brushColor = 0, textColor = 0;
  int penStyle = 0, fillStyle = 0, textAngle = 0;
  double penWidth = 0, fontSize = 0;
  bool underline = false, bold = false;
  QString fontName;

  static SurfaceState of(const DrawingVocabulary& v) {
    return {v.penColor(), v.brushColor(), v.textColor(), v.penStyle(), v.fillStyle(), v.textAngle(),
            v.penWidth(), v.fontSize(),   v.fontUnderline(), v.fontBold(), v.fontName()};
  }
  void applyTo(DrawingVocabulary& v) const {
    v.setPenColor(penColor);
    v.setBrushColor(brushColor);
    v.setTextColor(textColor);
    v.setPenStyle(penStyle);
    v.setFillStyle(fillStyle);
    v.setTextAngle(textAngle);
    v.setPenWidth(penWidth);
    v.setFontSize(fontSize);
    v.setFontUnderline(underline);
    v.setFontBold(bold);
    v.setFontName(fontName);
  }
};
// A drawing of the lines made ahead, while the user did nothing, for the
// scale a wheel step would take: the fit of that step, what the drawing was
// made of, the list, and the surface's pen and font as the drawing left them.
struct DrawingAhead {
  ViewFitRecord fit;
  DrawingInputs from;
  std::shared_ptr<const DisplayList> list;
  SurfaceState after;
};
bool SameFit(const ViewFitRecord& a, const ViewFitRecord& b) {
  return a.outX1 == b.outX1 && a.outY1 == b.outY1 && a.outX2 == b.outX2 && a.outY2 == b.outY2 &&
         a.planX1 == b.planX1 && a.planY1 == b.planY1 && a.planX2 == b.planX2 && a.planY2 == b.planY2 &&
         a.factor == b.factor && a.outCentreX == b.outCentreX && a.outCentreY == b.outCentreY &&
         a.planCentreX == b.planCentreX && a.planCentreY == b.planCentreY && a.fitScale == b.fitScale;
}
// The cache: the drawing shown, and the one of the scale before the last
// change of scale while nothing but the view changed since (a wheel step
// back shows it again instead of drawing anew); the lines' last drawing with
// what it was made of; the drawings made ahead for a step in and a step out.
struct PictureCache {
  CachedDrawing shown, other;
  PictureCacheStats stats;
  std::optional<DrawingInputs> drawnFrom;
  std::shared_ptr<const DisplayList> drawn;
  std::vector<DrawingAhead> ahead;
};
PictureCache& Cache() {
  static PictureCache cache;
  return cache;
}

// The station-number label of a point: "No." and the station, raised by one
// beyond half a section. The previous conversion stands in when the library
// does not know the line.
struct StationLabeller {
  double number = 0, remainder = 0;

  QString Label(const LineNameBytes& name, double length) {
    char line[6];
    std::copy(name.begin(), name.end(), line);
    line[5] = '\0';
    double n = number, r = remainder;
    if (qx().LENGTH2STATION2(&length, line, &n, &r) == 0) {
      number = n;
      remainder = r;
    }
    double station = number;
    if (remainder > 0.5) station += 1;
    return QStringLiteral("No.") + QString::number(station, 'g', 15);
  }
};

// Walks the segments of line i through all its points in order. The parts
// share their joints (a part begins at the point where its element begins,
// which also ends the part before), so the line runs on across the part
// boundaries. visit(k, startPart, endPart) for the segment from point k - 1
// to point k: startPart is the part that begins at point k - 1, endPart the
// part whose element ends at point k (the next part's first point, or the
// line's last point for the last part), 0 when none.
template <class Visit>
void WalkSegments(const PlotLineTable& t, int32_t i, Visit visit) {
  const int32_t points = t.LinePointCount(i), parts = t.LinePartCount(i);
  if (parts < 1) return;
  int32_t p = 1, first = 1, next = 1 + t.PartPointCount(1, i);
  for (int32_t k = 2; k <= points; ++k) {
    while (k - 1 >= next && p < parts) {
      ++p;
      first = next;
      next += t.PartPointCount(p, i);
    }
    const int32_t startPart = k - 1 == first ? p : 0;
    int32_t endPart = 0;
    if (k == next)
      endPart = p;
    else if (k == points && p == parts)
      endPart = p;
    visit(k, startPart, endPart);
  }
}

// A plotted point: a circle at its first point when that lies in the output window.
void PointMark(DrawingVocabulary& out, const PlotLineTable& t, int32_t i) {
  double x, y;
  if (t.LinePointCount(i) >= 1 && ClipPoint(t.PointX(i, 1), t.PointY(i, 1), x, y)) out.DrawCircle(x, y, kPointRadius);
}

// A division mark: a circle at (x, y) and a tick of its radius along the
// direction, before the point (start) or beyond it (end).
void DivisionMark(DrawingVocabulary& picture, double x, double y, double radius, double dir, bool start) {
  const double sign = start ? -1 : 1;
  picture.DrawCircle(x, y, radius);
  picture.DrawLine(x + sign * radius * std::sin(dir), y + sign * radius * std::cos(dir), x, y);
}

// The division marks of a segment of a kind-1 line, each only where its own
// point lies in the window.
void SegmentMarks(DrawingVocabulary& picture, const PlotLineTable& t, int32_t i, int32_t k, int32_t startPart,
                  int32_t endPart, double xa, double ya, double xb, double yb, const DisplayItems& d, double radius) {
  if (t.LineKind(i) != kPlotLine || d.mKugiriMark != 1) return;
  double px, py;
  if (startPart != 0 && (t.PartFlags(startPart, i) & 4) && ClipPoint(t.PointX(i, k - 1), t.PointY(i, k - 1), px, py))
    DivisionMark(picture, xa, ya, radius, t.PartStartDir(startPart, i), true);
  if (endPart != 0 && (t.PartFlags(endPart, i) & 8) && ClipPoint(t.PointX(i, k), t.PointY(i, k), px, py))
    DivisionMark(picture, xb, yb, radius, t.PartEndDir(endPart, i), false);
}

// The station mark at the visible end of the segment to point k, with its
// number centred along the line, its height and the mark's radius across it.
void StationMark(DrawingVocabulary& out, const PlotLineTable& t, int32_t i, int32_t k, double xb, double yb,
                 const DisplayItems& d, const Sizes& z, StationLabeller& stations) {
  if (d.mDistanceMark != 1 || !(t.PointCode(i, k) & 0x20)) return;
  out.DrawCircle(xb, yb, z.distance);
  if (d.mStationNumber != 1) return;
  const QString label = stations.Label(t.LineName(i), t.PointLength(i, k));
  const double dir = t.PointDir(i, k);
  const double u = -0.5 * out.TextWidth(label), v = out.TextHeight(label) + z.distance;
  out.setTextAngle(dir * 1800 / kPi);
  out.DrawText(xb + u * std::cos(dir) - v * std::sin(dir), yb - u * std::sin(dir) - v * std::cos(dir), label);
  out.setTextAngle(0);
}

// One line on the surface: polyline runs of visible pieces, division marks,
// station marks and numbers.
void DrawLineParts(DrawingSurface& surface, const PlotLineTable& t, int32_t i, const DisplayItems& d, const Sizes& z,
                   StationLabeller& stations) {
  QVector<QPointF> run;
  double lastX = 1e30, lastY = 1e30;
  WalkSegments(t, i, [&](int32_t k, int32_t startPart, int32_t endPart) {
    double xa, ya, xb, yb;
    if (Clip(t.PointX(i, k - 1), t.PointY(i, k - 1), t.PointX(i, k), t.PointY(i, k), xa, ya, xb, yb) == 0) return;
    if (std::fabs(lastX - xa) < kRunJoin && std::fabs(lastY - ya) < kRunJoin) {
      run.append(QPointF(RunCoordinate(xb), RunCoordinate(yb)));
    } else {
      if (!run.isEmpty()) surface.Polyline(run);
      run = {QPointF(RunCoordinate(xa), RunCoordinate(ya)), QPointF(RunCoordinate(xb), RunCoordinate(yb))};
    }
    lastX = xb;
    lastY = yb;
    SegmentMarks(surface, t, i, k, startPart, endPart, xa, ya, xb, yb, d, z.mark);
    StationMark(surface, t, i, k, xb, yb, d, z, stations);
  });
  if (!run.isEmpty()) surface.Polyline(run);
}

// The flags of the blocks whose first line of the name is shown: leader,
// shelf and two texts, each wholly inside the window or not at all.
// The surface draws them with a 1-unit pen (thinPen), the page with its own.
void DrawFlags(DrawingVocabulary& surface, const PlotLineTable& t, const Sizes& z, const QString& textFont,
               bool thinPen) {
  const QString savedFont = surface.fontName();
  surface.setFontName(textFont);
  for (const FlagBlock& block : t.FlagBlocks) {
    if (block.Count == 0) continue;
    const int32_t line = FlagLine(t, block);
    if (line == 0 || t.Display(line).LineShow <= 0) continue;
    if (thinPen) surface.setPenWidth(1);
    for (int32_t k = 0; k < block.Count; ++k) {
      const FlagPoint& f = block.Points[std::size_t(k)];
      double x, y;
      if (!ClipPoint(f.X, f.Y, x, y)) continue;
      const double a = f.Code * (kPi / 2) + f.Dir;
      const double x3 = x + z.leader * std::cos(a), y3 = y - z.leader * std::sin(a);
      if (!InsideOutput(x, y, x3, y3)) continue;
      const QString text1 = FlagText(f.Text1), text2 = FlagText(f.Text2);
      const double th = surface.TextHeight(text1);
      const double w = std::max(surface.TextWidth(text1), surface.TextWidth(text2));
      double xe, base;
      if (x < x3) {
        xe = x3 + w + z.shelf;
        base = x3;
      } else {
        xe = x3 - (w + z.shelf);
        base = xe;
      }
      if (!InsideOutput(x3, y3, xe, y3)) continue;
      const double tx = base + TextInset(z.shelf);
      if (!InsideOutput(tx, y3 - th, tx + w + z.gap, y3 + z.gap)) continue;
      if (!InsideOutput(tx, y3 + z.gap, tx + w + z.gap, y3 + th + 2 * z.gap)) continue;
      surface.DrawLine(x, y, x3, y3);
      surface.DrawLine(x3, y3, xe, y3);
      surface.DrawText(tx, y3 - th, text1);
      surface.DrawText(tx, y3 + z.gap, text2);
    }
  }
  surface.setFontName(savedFont);
}

// The points where the lines and crosses cross the border of the output
// window (x1, y1)-(x2, y2), shrunk to 99 % about its centre at the given
// scale, in the local frame (POINT3LIP); status 0 where one was found.
struct BorderPoints {
  std::vector<double> x, y;
  std::vector<int32_t> status;
};
BorderPoints FindBorderPoints(const PlotLineTable& t, int32_t n, const DisplayItems& d, float x1, float y1, float x2,
                              float y2, double scale) {
  BorderPoints b;
  b.x.assign(std::size_t(n), 0);
  b.y.assign(std::size_t(n), 0);
  b.status.assign(std::size_t(n), -1);
  QByteArray names(n * 5, ' ');
  std::vector<int32_t> kinds(std::size_t(n), 0);
  for (int32_t i = 1; i <= n; ++i) {
    std::copy(t.LineName(i).begin(), t.LineName(i).end(), names.begin() + (i - 1) * 5);
    kinds[std::size_t(i - 1)] = t.LineKind(i);
  }
  names.append('\0');
  const ViewFitRecord& fit = LastFit();
  auto X = [&](double x) { return fit.planCentreX + (x - fit.outCentreX) / scale * 0.99; };
  auto Y = [&](double y) { return fit.planCentreY - (y - fit.outCentreY) / scale * 0.99; };
  double xs[4] = {X(x1), X(x2), X(x2), X(x1)};
  double ys[4] = {Y(y1), Y(y1), Y(y2), Y(y2)};
  int32_t count = n, corners = 4;
  int32_t selector = (d.mLineName != 0 ? 1 : 0) + (d.mCrossName != 0 ? 2 : 0);
  std::vector<double> dirs(std::size_t(n), 0), lengths(std::size_t(n), 0);
  if (selector != 0)
    qx().POINT3LIP(&count, names.constData(), kinds.data(), &corners, xs, ys, &selector, b.x.data(), b.y.data(),
                   dirs.data(), lengths.data(), b.status.data());
  return b;
}

// A line's name is shown with the line and its name switch; a cross's likewise.
bool NameShown(const DisplayItems& d, int32_t kind, int32_t lineShow) {
  return (kind == kPlotLine && d.mLineName != 0 && d.mLineEntity != 0 && (lineShow > 0 || d.mhiLine != 0)) ||
         (kind == kPlotCross && d.mCrossName != 0 && d.mCrossEntity != 0 && (lineShow > 0 || d.mhiCross != 0));
}

// Where the name of line i goes, in output units: its dragged position when
// that lies in the window, else its border point; false: no name.
bool NamePoint(const PlanViewState& s, const PlotLineTable::DisplayState& ds, const BorderPoints& b, int32_t i,
               double& cx, double& cy) {
  if (std::fabs(ds.LabelX) < kUnsetCoordinate || std::fabs(ds.LabelY) < kUnsetCoordinate) {
    double lx, ly;
    PlanToLip(s, ds.LabelX, ds.LabelY, lx, ly);
    if (ClipPoint(lx, ly, cx, cy)) return true;
  }
  const std::size_t k = std::size_t(i - 1);
  return b.status[k] == 0 && ClipPoint(b.x[k], b.y[k], cx, cy);
}

// A name of w by h centred at (cx, cy) kept inside the output window
// ((x1, y1) bottom left, (x2, y2) top right), margin across only.
void KeepNameInside(double& cx, double& cy, double w, double h, float x1, float y1, float x2, float y2,
                    double margin) {
  if (cx - w / 2 < x1) cx = x1 + w / 2 + margin;
  if (cx + w / 2 > x2) cx = x2 - w / 2 - margin;
  if (cy - h / 2 < y2) cy = y2 + h / 2;
  if (cy + h / 2 > y1) cy = y1 - h / 2;
}

// ---- the direct path ----

void PlotDirect(int16_t draw, PlanPlotForm& form, float left, float bottom, float right, float top,
                int16_t placeLabels, int16_t mono, int32_t highlight) {
  DrawingSurface& picture = form.PlotPicture();
  NameLabels& labels = form.PlotLabels();
  const PlanViewState& s = PlanView();
  const DisplayItems& d = ViewItems();
  const PlotLineTable& t = PlotLines();
  const Sizes z = SizesFor(d, s.PlotSizeFactor);
  if (draw == 0) {
    picture.Clear();
    return;
  }
  const int32_t count = std::min(t.LineCount, labels.Count());
  std::vector<char> placed(std::size_t(t.LineCount) + 1, 0);
  for (int32_t i = 1; i <= count; ++i) {
    labels.setVisible(i, false);
    labels.setCaption(i, fromAnsi(QByteArray::fromStdString(t.LineNameTrimmed(i))));
  }
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    const PlotLineTable::DisplayState& ds = t.Display(i);
    int32_t colour = mono == 1 ? 0 : ds.LineColor;
    const bool lit = highlight == 1 && t.LineHighlight(i);
    picture.setPenWidth(1);
    if (lit) {
      if (frmMainW* view = frmMainW::instance()) view->Timer1->start();
      colour = kRed;
      picture.setPenWidth(3);
    }
    picture.setPenColor(colour);
    picture.setPenStyle(0);
    if (i <= count) labels.setForeColor(i, colour);
    const bool shown = Shown(d, t.LineKind(i), ds.LineShow) || lit;
    double lastX = -9999, lastY = -9999;
    if (t.LineKind(i) == kPlotOther) {
      PointMark(picture, t, i);
      continue;
    }
    if (!shown) continue;
    WalkSegments(t, i, [&](int32_t k, int32_t startPart, int32_t endPart) {
      double xa, ya, xb, yb;
      if (Clip(t.PointX(i, k - 1), t.PointY(i, k - 1), t.PointX(i, k), t.PointY(i, k), xa, ya, xb, yb) == 0) return;
      picture.DrawLine(xa, ya, xb, yb);
      SegmentMarks(picture, t, i, k, startPart, endPart, xa, ya, xb, yb, d, z.mark);
      if (d.mDistanceMark == 1 && (t.PointCode(i, k) & 0x20)) picture.DrawCircle(xb, yb, z.distance);
      lastX = xb;
      lastY = yb;
      placed[std::size_t(i)] = placeLabels != 0;
    });
    if (!placed[std::size_t(i)] || i > count) continue;
    double ax = lastX, ay = lastY;
    if (std::fabs(ds.LabelX) < kUnsetCoordinate || std::fabs(ds.LabelY) < kUnsetCoordinate) {
      double lx, ly, px, py;
      PlanToLip(s, ds.LabelX, ds.LabelY, lx, ly);
      if (ClipPoint(lx, ly, px, py)) {
        ax = px;
        ay = py;
      } else {
        placed[std::size_t(i)] = 0;
      }
    }
    const QString caption = labels.Caption(i);
    const double w = labels.TextWidth(caption), h = labels.TextHeight(caption);
    if (ax - w / 2 < left) ax = left + w / 2;
    if (ax + w / 2 > right) ax = right - w / 2;
    if (ay - h / 2 < top) ay = top + h / 2;
    if (ay + h / 2 > bottom) ay = bottom - h / 2;
    labels.Move(i, ax - w / 2, ay - h / 2);
  }
  for (int32_t i = 1; i <= count; ++i) {
    if (!placed[std::size_t(i)]) continue;
    const int32_t kind = t.LineKind(i);
    labels.setVisible(i, (kind == kPlotLine && d.mLineName != 0) || (kind == kPlotCross && d.mCrossName != 0));
  }
  if (d.mFlag == 1) {
    picture.setPenColor(0);
    DrawFlags(picture, t, z, picture.fontName(), true);
  }
}

// The cached picture serves a view of its own scale only: shown at another
// (a window of another shape fits the view's area at another scale), its
// marks, names and pen widths would grow or shrink with the drawing.
bool SameScale(double a, double b) { return std::fabs(a - b) <= kSameScale * std::fabs(b); }

}  // namespace

// ---- LINPLOT ----

void LINPLOT(int16_t draw, PlanPlotForm& form, float left, float bottom, float right, float top,
             int16_t placeLabels, int16_t mono, int32_t highlight) {
  if (auto* view = dynamic_cast<frmMainW*>(&form)) {
    DrawCached(draw, *view, left, bottom, right, top, placeLabels, mono, highlight);
    return;
  }
  try {
    PlotDirect(draw, form, left, bottom, right, top, placeLabels, mono, highlight);
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("CRIP/LINPLOT"));
  }
}

// ---- the picture cache ----

bool CachedDrawing::holds(const ViewFitRecord& F) const {
  return F.planX1 >= xmin && F.planX2 <= xmax && F.planY1 >= ymin && F.planY2 <= ymax &&
         SameScale(F.fitScale, fit.fitScale);
}

CachedDrawing CachedDrawing::around(const ViewFitRecord& F) {
  CachedDrawing c;
  c.fit = F;
  c.xmin = (-kCacheReach - F.outCentreX) / F.fitScale + F.planCentreX;
  c.xmax = (kCacheReach - F.outCentreX) / F.fitScale + F.planCentreX;
  c.ymin = F.planCentreY - (kCacheReach - F.outCentreY) / F.fitScale;
  c.ymax = F.planCentreY - (-kCacheReach - F.outCentreY) / F.fitScale;
  return c;
}

void CachedDrawing::fitDrawing(DrawingSurface& surface) const {
  float scale = 0;
  FitView(float(xmin), float(ymin), float(xmax), float(ymax), float(-kCacheReach), float(kCacheReach),
          float(kCacheReach), float(-kCacheReach), fit.factor, scale);
  surface.setWindow(fit.outX1, fit.outY2, double{fit.outX2} - fit.outX1, double{fit.outY1} - fit.outY2);
}

void DrawCached(int16_t pass, frmMainW& form, float x1, float y1, float x2, float y2, int16_t option1,
                int16_t option2, int32_t option3) {
  PlanViewState& s = PlanView();
  PictureCache& cache = Cache();
  const ViewFitRecord F = LastFit();
  bool rebuild = true;
  if (pass == 0) {
    if (s.ViewOnlyRedraw) return;
  } else if (s.ViewOnlyRedraw && (cache.shown.holds(F) || (cache.other.list && cache.other.holds(F)))) {
    // Back at the scale before: that drawing is shown again, this one kept.
    const bool back = !cache.shown.holds(F);
    if (back) {
      std::swap(cache.shown, cache.other);
      form.VSDraw->setPictureList(cache.shown.list);
    }
    const ViewFitRecord& K = cache.shown.fit;
    auto X = [&](double x) { return (x - F.outCentreX) / F.fitScale + F.planCentreX; };
    auto Y = [&](double y) { return F.planCentreY - (y - F.outCentreY) / F.fitScale; };
    auto u = [&](double x) { return (x - K.planCentreX) * K.fitScale + K.outCentreX; };
    auto v = [&](double y) { return K.outCentreY - (y - K.planCentreY) * K.fitScale; };
    const double L = u(X(F.outX1)), W = u(X(F.outX2)) - L;
    const double T = v(Y(F.outY2)), H = v(Y(F.outY1)) - T;
    if (!(L < -kCacheReach || L > kCacheReach || W > kCacheReach || T < -kCacheReach || T > kCacheReach ||
          H > kCacheReach)) {
      form.VSDraw->setWindow(L, T, W, H);
      // The picture box shows the cache's picture through the new window; an
      // arrangement since (the whole view) has taken the picture away.
      if (form.Picture1->hasPicture() && !back)
        form.Picture1->setPictureWindow(QRectF(L, T, W, H));
      else
        form.Picture1->setPicture(cache.shown.list, QRectF(L, T, W, H), cache.other.list);
      LINPLOTVSNamed(form, x1, y1, x2, y2, option2);
      s.ViewOnlyRedraw = 0;
      ++cache.stats.reuses;
      rebuild = false;
    } else if (back) {
      std::swap(cache.shown, cache.other);
      form.VSDraw->setPictureList(cache.shown.list);
    }
  }
  if (!rebuild) return;
  ++cache.stats.rebuilds;
  // A new scale of the same drawing keeps the one shown for a step back;
  // anything else drawn anew leaves nothing to go back to.
  if (pass == 0 || !s.ViewOnlyRedraw)
    cache.other = {};
  else if (cache.shown.list && !SameScale(F.fitScale, cache.shown.fit.fitScale))
    cache.other = std::move(cache.shown);
  cache.shown = CachedDrawing::around(F);
  CachedDrawing& c = cache.shown;
  const ViewFitRecord& K = c.fit;
  c.fitDrawing(*form.VSDraw);
  LINPLOTVSd(pass == 0 ? 0 : 1, form, option2, option3, cache.other.list);
  float scale = 0;
  FitView(K.planX1, K.planY1, K.planX2, K.planY2, K.outX1, K.outY1, K.outX2, K.outY2, K.factor, scale);
  if (pass == 0) {
    c.xmin = 1e30;
    c.xmax = -1e30;
  } else {
    c.list = form.VSDraw->PictureList();
  }
  Q_UNUSED(option1);
  // The clearing pass draws nothing: the drawing pass that follows it places the names.
  if (pass != 0) LINPLOTVSNamed(form, x1, y1, x2, y2, option2);
}

PictureCacheStats CacheStats() { return Cache().stats; }

void ForgetLastLineDrawing() {
  Cache().drawnFrom.reset();
  Cache().drawn.reset();
  Cache().ahead.clear();
}

void ForEachSegment(const PlotLineTable& t, int32_t i,
                    const std::function<void(int32_t k, int32_t startPart, int32_t endPart)>& visit) {
  WalkSegments(t, i, visit);
}

// ---- the lines into the cache ----

namespace {

// What LINPLOTVSd draws from now; none when its drawing may differ with the
// same inputs (station numbers come from the library) or starts a timer (a
// highlighted line).
std::optional<DrawingInputs> DrawingInputsNow(const DrawingSurface& surface, const frmMainW& form,
                                              const PlotLineTable& t, const DisplayItems& d, int16_t mono,
                                              int32_t highlight, double highlightWidth) {
  if (d.mDistanceMark == 1 && d.mStationNumber == 1) return std::nullopt;
  if (highlight == 1)
    for (int32_t i = 1; i <= t.LineCount; ++i)
      if (t.LineHighlight(i)) return std::nullopt;
  const PlanViewState& s = PlanView();
  DrawingInputs in;
  in.geometry = t.GeometryVersion();
  in.lines = t.LineCount;
  in.display.reserve(std::size_t(std::max(t.LineCount, 0)));
  for (int32_t i = 1; i <= t.LineCount; ++i) in.display.push_back(t.Display(i));
  in.items = d;
  in.transform = ViewTransform();
  in.viewScale = s.ViewScale;
  in.sizeFactor = s.PlotSizeFactor;
  in.mono = mono;
  in.highlight = highlight;
  in.highlightWidth = highlightWidth;
  const double window[4] = {surface.ScaleLeft(), surface.ScaleTop(), surface.ScaleWidth(), surface.ScaleHeight()};
  std::copy(std::begin(window), std::end(window), in.window);
  in.penColor = surface.penColor();
  in.brushColor = surface.brushColor();
  in.textColor = surface.textColor();
  in.penStyle = surface.penStyle();
  in.fillStyle = surface.fillStyle();
  in.textAngle = surface.textAngle();
  in.penWidth = surface.penWidth();
  in.fontSize = surface.fontSize();
  in.underline = surface.fontUnderline();
  in.bold = surface.fontBold();
  in.fontName = surface.fontName();
  in.flagFontName = form.Picture1->fontName();
  return in;
}

}  // namespace

namespace {

// The lines, marks, station numbers and flags onto the cleared surface
// (LINPLOTVSd's drawing).
void DrawLinesInto(DrawingSurface& surface, frmMainW& form, const PlotLineTable& t, const DisplayItems& d,
                   int16_t mono, int32_t highlight, double highlightWidth) {
  const Sizes z = SizesFor(d, PlanView().PlotSizeFactor);
  surface.Clear();
  const int32_t savedColour = surface.penColor();
  const int savedStyle = surface.penStyle();
  StationLabeller stations;
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    const PlotLineTable::DisplayState& ds = t.Display(i);
    if (ds.LineShow > 0) surface.setPenStyle(std::min(ds.LineShow - 1, 4));
    surface.setPenColor(mono == 1 ? 0 : ds.LineColor);
    const bool lit = highlight == 1 && t.LineHighlight(i);
    if (lit) {
      // Every highlighted line starts the highlight's time anew.
      form.Timer1->setInterval(std::max(guiState().limits.highlightInterval, 1));
      form.Timer1->stop();
      form.Timer1->start();
      surface.setPenColor(kCyan);
      surface.setPenWidth(highlightWidth);
    } else {
      surface.setPenWidth(1);
    }
    const int32_t kind = t.LineKind(i);
    if (kind == kPlotOther) {
      PointMark(surface, t, i);
      continue;
    }
    if (kind != kPlotLine && kind != kPlotCross) continue;
    if (!Shown(d, kind, ds.LineShow) && !lit) continue;
    DrawLineParts(surface, t, i, d, z, stations);
  }
  surface.setPenStyle(savedStyle);
  surface.setPenColor(savedColour);
  if (d.mFlag == 1) DrawFlags(surface, t, z, form.Picture1->fontName(), true);
}

// The drawings' lists held until the events queued now are handled (after
// the paint of the step that lets go of them).
void LetGoOfOnceIdle(QObject& context, const std::vector<DrawingAhead>& drawings) {
  if (drawings.empty()) return;
  std::vector<std::shared_ptr<const DisplayList>> lists;
  for (const DrawingAhead& a : drawings) lists.push_back(a.list);
  QMetaObject::invokeMethod(&context, [held = std::move(lists)] { Q_UNUSED(held); }, Qt::QueuedConnection);
}

}  // namespace

void LINPLOTVSd(int16_t draw, frmMainW& form, int16_t mono, int32_t highlight,
                std::shared_ptr<const DisplayList> kept) {
  DrawingSurface& surface = *form.VSDraw;
  try {
    const DisplayItems& d = ViewItems();
    const PlotLineTable& t = PlotLines();
    if (draw == 0) {
      // The image keeps the drawing it shows while the cache does: the next
      // one may be that one.
      if (Cache().drawn)
        form.Picture1->clearPictureKeepingShown();
      else
        form.Picture1->clearPicture();
      return;
    }
    surface.setFontSize(form.Label1().FontSize());
    const double highlightWidth = kHighlightWidthTwips / form.TwipsPerPixelX();
    const QRectF window(surface.ScaleLeft(), surface.ScaleTop(), surface.ScaleWidth(), surface.ScaleHeight());
    // A drawing made of the same as the last one is that one, while the
    // surface still holds it: but for one that asks the library for station
    // numbers or starts the highlight's timer.
    PictureCache& cache = Cache();
    std::optional<DrawingInputs> inputs = DrawingInputsNow(surface, form, t, d, mono, highlight, highlightWidth);
    if (inputs && cache.drawnFrom && *inputs == *cache.drawnFrom && cache.drawn &&
        cache.drawn == surface.PictureList()) {
      form.Picture1->setPicture(cache.drawn, window, std::move(kept));
      return;
    }
    // So is one made ahead of the same, for the fit the cache draws at.
    // The others go once the view is painted: giving their memory back
    // takes a while.
    std::vector<DrawingAhead> ahead = std::move(cache.ahead);
    cache.ahead.clear();
    LetGoOfOnceIdle(form, ahead);
    for (DrawingAhead& a : ahead) {
      if (!inputs || !SameFit(a.fit, cache.shown.fit) || !(a.from == *inputs)) continue;
      surface.setPictureList(a.list);
      a.after.applyTo(surface);
      cache.drawnFrom = std::move(inputs);
      cache.drawn = a.list;
      ++cache.stats.madeAhead;
      form.Picture1->setPicture(a.list, window, std::move(kept));
      return;
    }
    // The last drawing goes before the new one is made in its room.
    form.Picture1->letGoOfShownPicture();
    cache.drawnFrom.reset();
    cache.drawn.reset();
    DrawLinesInto(surface, form, t, d, mono, highlight, highlightWidth);
    if (inputs) {
      cache.drawnFrom = std::move(inputs);
      cache.drawn = surface.PictureList();
    }
    form.Picture1->setPicture(surface.PictureList(), window, std::move(kept));
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("CRIP/LINPLOTVSd"));
  }
}

void DrawLinesAhead(frmMainW& form, const ViewFitRecord& fit, float scale) {
  DrawingSurface& surface = *form.VSDraw;
  PictureCache& cache = Cache();
  PlanViewState& s = PlanView();
  // Only beside a drawing of the lines shown, once for each fit, and not
  // for a step the cache shows already (a step back).
  if (!surface.keptAsList() || !cache.shown.list || !cache.drawn || cache.drawn != surface.PictureList()) return;
  if (cache.shown.holds(fit) || (cache.other.list && cache.other.holds(fit))) return;
  for (const DrawingAhead& a : cache.ahead)
    if (SameFit(a.fit, fit)) return;
  // Everything the drawing changes goes back as it was.
  const PlanViewTransform transform = ViewTransform();
  const ViewFitRecord last = LastFit();
  const float viewScale = s.ViewScale;
  const double window[4] = {surface.ScaleLeft(), surface.ScaleTop(), surface.ScaleWidth(), surface.ScaleHeight()};
  const SurfaceState before = SurfaceState::of(surface);
  const std::shared_ptr<const DisplayList> shown = surface.PictureList();
  const auto restore = [&] {
    surface.setPictureList(shown);
    surface.setWindow(window[0], window[1], window[2], window[3]);
    before.applyTo(surface);
    s.ViewScale = viewScale;
    LastFit() = last;
    ViewTransform() = transform;
  };
  try {
    const DisplayItems& d = ViewItems();
    const PlotLineTable& t = PlotLines();
    // As the step will draw: the cache around the new fit, at its scale;
    // without a mark in one colour or a highlight.
    CachedDrawing::around(fit).fitDrawing(surface);
    s.ViewScale = scale;
    surface.setFontSize(form.Label1().FontSize());
    const double highlightWidth = kHighlightWidthTwips / form.TwipsPerPixelX();
    std::optional<DrawingInputs> inputs = DrawingInputsNow(surface, form, t, d, 0, 0, highlightWidth);
    if (inputs) {
      DrawLinesInto(surface, form, t, d, 0, 0, highlightWidth);
      if (cache.ahead.size() >= 2) cache.ahead.erase(cache.ahead.begin());
      cache.ahead.push_back({fit, std::move(*inputs), surface.PictureList(), SurfaceState::of(surface)});
      form.Picture1->playAhead(cache.ahead.back().list, QRectF(surface.ScaleLeft(), surface.ScaleTop(),
                                                               surface.ScaleWidth(), surface.ScaleHeight()));
    }
  } catch (...) {
    restore();
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("CRIP/LINPLOTVSd"));
    return;
  }
  restore();
}

// ---- the names ----

void LINPLOTVSNamed(frmMainW& form, float x1, float y1, float x2, float y2, int16_t mono) {
  NameLabels& labels = form.Label1();
  try {
    const PlanViewState& s = PlanView();
    const DisplayItems& d = ViewItems();
    const PlotLineTable& t = PlotLines();
    const int32_t n = std::min(t.LineCount, labels.Count());
    for (int32_t i = 1; i <= n; ++i) {
      labels.setVisible(i, false);
      const QString name = fromAnsi(QByteArray::fromStdString(t.LineNameTrimmed(i)));
      if (t.LineKind(i) == kPlotLine)
        labels.setCaption(i, d.mPfLine_Visible > 0 ? d.mPrefix_Line.trimmed() + name : name);
      else if (t.LineKind(i) == kPlotCross)
        labels.setCaption(i, d.mPfCros_Visible > 0 ? d.mPrefix_Cros.trimmed() + name : name);
    }
    if (n == 0) return;
    const BorderPoints border = FindBorderPoints(t, n, d, x1, y1, x2, y2, LastFit().fitScale);
    const double h = labels.FontSize() * 20;
    for (int32_t i = 1; i <= n; ++i) {
      const PlotLineTable::DisplayState& ds = t.Display(i);
      labels.setForeColor(i, mono != 0 ? 0 : ds.LineColor);
      if (!NameShown(d, t.LineKind(i), ds.LineShow)) continue;
      double cx = 0, cy = 0;
      if (!NamePoint(s, ds, border, i, cx, cy)) continue;
      const double w = h * 0.5 * LenAnsi(labels.Caption(i));
      constexpr double kMargin = 45;
      KeepNameInside(cx, cy, w, h, x1, y1, x2, y2, kMargin);
      labels.Move(i, cx - w / 2, cy - h / 2);
      labels.setVisible(i, true);
    }
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("CRIP/LINPLOTVSNamed"));
  }
}

// ---- the page ----

namespace {

// A failure of the page's line printing: the box once per print, the
// drawing goes on with the next entry.
bool& PrintFailureShown() {
  static bool shown = false;
  return shown;
}

void PrintFailed() {
  if (PrintFailureShown()) return;
  PrintFailureShown() = true;
  ShowMessage(ProgramTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ印刷に失敗しました。"), MsgIcon::Critical);
}

}  // namespace

void ResetPrintFailures() { PrintFailureShown() = false; }

void LINPRINTVS(DrawingVocabulary& page, float, float, float, float, int16_t, int16_t mono) {
  const DisplayItems& d = ViewItems();
  const PlotLineTable& t = PlotLines();
  const Sizes z = SizesFor(d, 1);
  const int32_t savedColour = page.penColor(), savedText = page.textColor();
  const int savedStyle = page.penStyle();
  const auto restore = [&] {
    page.setTextColor(savedText);
    page.setPenStyle(savedStyle);
    page.setPenColor(savedColour);
  };
  StationLabeller stations;
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    try {
      const PlotLineTable::DisplayState& ds = t.Display(i);
      if (ds.LineShow > 0) page.setPenStyle(std::min(ds.LineShow - 1, 4));
      page.setPenColor(mono != 0 ? 0 : ds.LineColor);
      page.setTextColor(page.penColor());
      page.setPenWidth(0);
      const int32_t kind = t.LineKind(i);
      if (kind == kPlotOther) {
        PointMark(page, t, i);
        continue;
      }
      if (kind != kPlotLine && kind != kPlotCross) continue;
      if (!Shown(d, kind, ds.LineShow)) continue;
      // Each visible piece a line of its own.
      WalkSegments(t, i, [&](int32_t k, int32_t startPart, int32_t endPart) {
        double xa, ya, xb, yb;
        if (Clip(t.PointX(i, k - 1), t.PointY(i, k - 1), t.PointX(i, k), t.PointY(i, k), xa, ya, xb, yb) == 0) return;
        page.DrawLine(xa, ya, xb, yb);
        SegmentMarks(page, t, i, k, startPart, endPart, xa, ya, xb, yb, d, z.mark);
        StationMark(page, t, i, k, xb, yb, d, z, stations);
      });
    } catch (...) {
      restore();
      PrintFailed();
    }
  }
  restore();
  if (d.mFlag != 1) return;
  try {
    DrawFlags(page, t, z, page.fontName(), false);
  } catch (...) {
    restore();
    PrintFailed();
  }
}

void LINPRINTVSNamed(PageDocument& page, float x1, float y1, float x2, float y2, int16_t names, int16_t mono) {
  if (names == 0) return;
  const PlanViewState& s = PlanView();
  const DisplayItems& d = ViewItems();
  const PlotLineTable& t = PlotLines();
  const int32_t n = t.LineCount;
  if (n == 0) return;
  const int32_t savedText = page.textColor();
  const BorderPoints border = FindBorderPoints(t, n, d, x1, y1, x2, y2, s.ViewScale);
  for (int32_t i = 1; i <= n; ++i) {
    const PlotLineTable::DisplayState& ds = t.Display(i);
    page.setTextColor(mono != 0 ? 0 : ds.LineColor);
    if (!NameShown(d, t.LineKind(i), ds.LineShow)) continue;
    double cx = 0, cy = 0;
    if (!NamePoint(s, ds, border, i, cx, cy)) continue;
    const QString name = fromAnsi(QByteArray::fromStdString(t.LineNameTrimmed(i)));
    const double w = page.TextWidth(name), h = page.TextHeight(name);
    KeepNameInside(cx, cy, w, h, x1, y1, x2, y2, 0);
    page.setCurrentX(cx - w / 2);
    page.setCurrentY(cy - h / 2);
    page.PrintText(name);
  }
  page.setTextColor(savedText);
}

// ---- the axis symbol ----

void TurnSymbolPoint(double x, double y, double x0, double y0, double angle, int16_t sign, double& X, double& Y) {
  const double yy = sign == 1 ? -y : y;
  X = x0 + x * std::cos(angle) - yy * std::sin(angle);
  Y = y0 + x * std::sin(angle) + yy * std::cos(angle);
}

void AxisSymbol(DrawingVocabulary& picture, double x, double y, float r) {
  int32_t options[13] = {}, system = 0;
  char title[56], program[65];
  std::fill(std::begin(title), std::end(title), ' ');
  std::fill(std::begin(program), std::end(program), ' ');
  title[55] = program[64] = '\0';
  if (qx().GETCONT(options, &system, title, program) < 0) {
    guiState().coordinates.CurrentCoordinateSystem = 0;
    return;
  }
  guiState().coordinates.CurrentCoordinateSystem = system;
  const PlanViewState& s = PlanView();
  const double arm = 250 / r;
  const double tw = picture.TextWidth(QStringLiteral("x")) / 2, th = picture.TextHeight(QStringLiteral("x")) / 2;
  const double px[6] = {-arm, arm, 0, 0, arm + tw, 0};
  const double py[6] = {0, 0, -arm, arm, 0, arm + th};
  double X[6], Y[6];
  const double angle = s.AxisSign * s.ViewRotation;
  for (int k = 0; k < 6; ++k) TurnSymbolPoint(px[k], py[k], x, y, angle, int16_t(s.AxisSign), X[k], Y[k]);
  picture.DrawLine(X[0], Y[0], X[1], Y[1]);
  picture.DrawLine(X[2], Y[2], X[3], Y[3]);
  double ox, oy;
  TurnSymbolPoint(-tw, th, 0, 0, 0, 1, ox, oy);
  picture.DrawText(X[4] + ox, Y[4] + oy, QStringLiteral("x"));
  picture.DrawText(X[5] + ox, Y[5] + oy, QStringLiteral("y"));
}

void DrawAxisSymbol(PlanPlotForm& form, double x, double y, float r) { AxisSymbol(form.PlotPicture(), x, y, r); }

}  // namespace qxgui
