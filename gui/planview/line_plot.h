#pragma once
// The plotting of the plan view's line store: the lines and crosses with
// their line types and colours, the element-boundary marks, the station
// marks with their numbers, the flags, the name labels and the axis symbol.
// The image view draws through its picture cache (DrawCached: the lines into
// the cache, LINPLOTVSd, then the names at the window's border,
// LINPLOTVSNamed); every other form draws directly onto its picture
// (LINPLOT's direct path). Points reach the output only through the plan
// view's transform and its clipping.
#include <cstdint>
#include <functional>
#include <memory>

namespace qxgui {

class DisplayList;
class DrawingSurface;
class DrawingVocabulary;
class PageDocument;
class PlotLineTable;
class NameLabels;
class frmMainW;
struct ViewFitRecord;

// A form that draws the plan: its picture (in its own scale units, y
// growing downward) and its name labels.
class PlanPlotForm {
 public:
  virtual ~PlanPlotForm() = default;
  virtual DrawingSurface& PlotPicture() = 0;
  virtual NameLabels& PlotLabels() = 0;
};

// Draws the whole line store onto the form's picture inside (left, bottom,
// right, top); draw 0 only clears. placeLabels 0 keeps every name hidden;
// mono 1 draws everything black; highlight 1 draws the highlighted lines
// highlighted (shown even when stopped or switched off). The image view is
// handed to its picture cache.
void LINPLOT(int16_t draw, PlanPlotForm& form, float left, float bottom, float right, float top,
             int16_t placeLabels, int16_t mono, int32_t highlight);

// The image view's redraw through its cache: pass 0 and pass 1 of a
// refresh. A view-only refresh skips pass 0 and, while the new window lies
// inside the cached area (±32000 twips around the centre of the fit the
// cache was built with), only moves the cache's window; otherwise the cache
// is drawn anew (or taken from the drawings made ahead, DrawLinesAhead).
// The names are placed on every call that draws.
void DrawCached(int16_t pass, frmMainW& form, float x1, float y1, float x2, float y2, int16_t option1,
                int16_t option2, int32_t option3);
// The lines, marks, station numbers and flags into the cache, which then
// goes to Picture1 (draw 0: Picture1 loses its picture, nothing else);
// the images Picture1 played of kept, a drawing of another scale that a
// wheel step back shows again, stay with it.
void LINPLOTVSd(int16_t draw, frmMainW& form, int16_t mono, int32_t highlight,
                std::shared_ptr<const DisplayList> kept = {});
// The lines drawn ahead, while the user does nothing, as the cache would
// draw them for the fit and view scale of a coming step (a wheel step in or
// out): a step that comes to that fit with nothing else changed takes that
// drawing instead of drawing anew. At most the last two are kept; any other
// drawing drops them. The view, the transform and the surface stay as they
// are.
void DrawLinesAhead(frmMainW& form, const ViewFitRecord& fit, float scale);
// The name labels of the shown lines and crosses where they cross the
// border of the visible window (POINT3LIP), or at their dragged positions
// inside it.
void LINPLOTVSNamed(frmMainW& form, float x1, float y1, float x2, float y2, int16_t mono);

// The lines, marks, station numbers and flags of the store onto a page
// (CRIP.LINPRINTVS): every visible piece a line of its own at the thinnest
// pen, mono nonzero all in black. A failing entry shows
// "ｲﾒｰｼﾞﾋﾞｭｰ印刷に失敗しました。" once per print and the rest is drawn.
void LINPRINTVS(DrawingVocabulary& page, float x1, float y1, float x2, float y2, int16_t names, int16_t mono);
// The names printed where the lines and crosses cross the border of the
// page's window (x1, y1)-(x2, y2), or at their dragged positions inside it;
// names 0 prints none.
void LINPRINTVSNamed(PageDocument& page, float x1, float y1, float x2, float y2, int16_t names, int16_t mono);
// A new print: its failure box may be shown again.
void ResetPrintFailures();

// The axis symbol centred at (x, y) of the form's picture, arms 500 / r
// long, turned with the view and mirrored with the frame's axis sign; the
// data's coordinate system is refreshed from the control data first (no
// symbol when they cannot be read).
void DrawAxisSymbol(PlanPlotForm& form, double x, double y, float r);
void AxisSymbol(DrawingVocabulary& picture, double x, double y, float r);
// One point of the symbol turned: y mirrored for sign 1, then turned by
// angle about (x0, y0).
void TurnSymbolPoint(double x, double y, double x0, double y0, double angle, int16_t sign, double& X, double& Y);

// The segments of line i of the store through all its points in order,
// on across the joints of its parts: visit(k, startPart, endPart) for the
// segment from point k - 1 to point k, startPart the part that begins at
// point k - 1 and endPart the part whose element ends at point k (0: none).
void ForEachSegment(const PlotLineTable& t, int32_t i,
                    const std::function<void(int32_t k, int32_t startPart, int32_t endPart)>& visit);

// The next drawing of the lines into the cache is made anew, whatever it is
// made of (tests: the drawing shown again against one made anew).
void ForgetLastLineDrawing();

// Counts of the cache for tests and benchmarks: rebuilds and reuses so far.
struct PictureCacheStats {
  int64_t rebuilds = 0;
  int64_t reuses = 0;
  // Drawings of the lines taken from those made ahead.
  int64_t madeAhead = 0;
};
PictureCacheStats CacheStats();

}  // namespace qxgui
