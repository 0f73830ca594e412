/*
 * Turns the stop names of the drawing entries into the lengths that the plan view draws, and hands
 * out the drawing columns of a line or cross. CALCLINECATEGORY renews each entry's kind and, where
 * asked, has computeEntry store range and label angle in the shared DxfInfo table. findlcat and
 * getlcat read those stored results, so they show the state of the last calculation. A cross range
 * is measured from its base point, whereas a line's end is stored relative to the line's total
 * length.
 */
#include "output/display_stops.h"

#include <cmath>
#include <string>
#include <utility>

#include "geometry/crossing.h"
#include "output/attribute_lines.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"
#include "steps/step_support.h"
#include "base/frame_state.h"
#include "engine/engine_tables.h"
#include "output/writer_settings.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kLineKind = 1;
constexpr int32_t kCrossKind = 2;
// A stop line that meets a cross farther than this from its base point keeps
// the default stop on that side.
constexpr double kFarthestCrossStop = 10000.0;
// Label coordinates at or beyond this are not placed.
constexpr double kNotPlaced = 1e30;
// A line shorter than this is one point of the drawing: it has no direction.
constexpr double kShortestDirectedLine = 1e-5;

DxfInfo& table() { return writerSettings().dxfInfo; }
double crossHalfLength() { return writerSettings().drawing.crossHalfLength; }

// Kernel messages of the stop calculation go to the secondary listing, which
// the next calculation overwrites.
void quietListing() {
  engineTables().listing.unit = kFallbackListingUnit;
  IW_REWIND(kFallbackListingUnit);
}

// Length along the line of its crossing with the named cross; `fallback`
// when the cross is unknown or the crossing is not found.
double lineStop(int32_t line, const Text5& crossName, double fallback) {
  const int32_t cross = CRSNO(nameWords(crossName.view()));
  if (cross == 0) return fallback;
  // The crossing is measured from the line's start, so it can serve directly as a start or end
  // length.
  const steps::LinePoint p = steps::crossingOf(line, cross);
  return p.found ? p.length : fallback;
}

// Distance along the cross from its base point to its crossing with the named line.
double crossStop(int32_t cross, const Text5& lineName, double fallback) {
  const int32_t line = LINNO(nameWords(lineName.view()));
  if (line == 0) return fallback;
  const steps::LinePoint p = steps::crossingOf(line, cross);
  if (!p.found) return fallback;
  const CrossLine c = crossOf(cross);
  // Projects the crossing onto the cross's direction, which gives a signed distance. With the base
  // point at (100, 0), angle 0 and a crossing at (96, 0) it is -4, before the base point.
  const double along = (p.x - c.x) * std::cos(c.angle) + (p.y - c.y) * std::sin(c.angle);
  return std::fabs(along) > kFarthestCrossStop ? fallback : along;
}

void computeEntry(int32_t i, int32_t kind) {
  DxfInfo& d = table();
  const LineDrawMode& mode = writerSettings().drawing.lineDrawMode;
  double start = 0.0, end = 0.0, total = 0.0, labelAngle = 0.0;
  if (kind == kLineKind) {
    const int32_t line = LINNO(nameWords(d.name(i).view()));
    total = steps::lineLength(line);
    start = 0.0;
    end = total;
    // With the switch at 0 the stop names are ignored and the whole line is drawn; otherwise an
    // unusable name falls back to the line's own end on that side.
    if (mode.lineMode != 0) {
      start = lineStop(line, d.startStop(i), 0.0);
      end = lineStop(line, d.endStop(i), total);
    }
    if (std::fabs(d.labelX(i)) < kNotPlaced || std::fabs(d.labelY(i)) < kNotPlaced) {
      const steps::LinePoint foot = steps::footOn(line, d.labelX(i), d.labelY(i));
      labelAngle = textDirectionOnLine(line, foot.direction);
    }
  } else {
    const int32_t cross = CRSNO(nameWords(d.name(i).view()));
    start = -crossHalfLength();
    end = crossHalfLength();
    if (mode.crossMode != 0) {
      start = crossStop(cross, d.startStop(i), start);
      end = crossStop(cross, d.endStop(i), end);
    }
    labelAngle = crossOf(cross).angle;
  }
  // The two stops may be named in either order. The swap must come before the end is made relative
  // to the total, while both are still measured from the same point.
  if (start > end) std::swap(start, end);
  d.startLength(i) = start;
  d.endLength(i) = kind == kLineKind ? end - total : end;
  d.labelAngle(i) = labelAngle;
}

// The first entry of the name whose kind is not negative; 0 when there is none.
int32_t entryOf(const std::string& name) {
  const DxfInfo& d = table();
  const Text5 key(name);
  for (int32_t i = 1; i <= d.count; ++i)
    if (d.kind(i) >= 0 && d.name(i) == key) return i;
  return 0;
}

}  // namespace

int32_t drawingEntryKind(const Text5& name) {
  // A name that is both a line and a cross counts as a line.
  if (LINNO(nameWords(name.view())) != 0) return kLineKind;
  if (CRSNO(nameWords(name.view())) != 0) return kCrossKind;
  return 0;
}

int32_t readEntryKind(const Text5& name) {
  if (baseLineNumber(nameWords(name.view())) != 0) return kLineKind;
  if (basicBlockCrossNumber(nameWords(name.view())) != 0) return kCrossKind;
  return 0;
}

int32_t CALCLINECATEGORY(int32_t mode) {
  quietListing();
  DxfInfo& d = table();
  for (int32_t i = 1; i <= d.count; ++i) {
    const int32_t kind = drawingEntryKind(d.name(i));
    // Compares with the kind stored so far, so it has to be worked out before the kind is
    // overwritten below.
    const bool compute = mode == kRecomputeAll || (mode == kRecomputeChangedKinds && kind != d.kind(i));
    // An entry whose name is no longer known is not computed: its kind becomes 0 and its old range
    // stays, unused by findlcat and getlcat.
    if (compute && kind != 0) computeEntry(i, kind);
    d.kind(i) = kind;
  }
  return 0;
}

int32_t findlcat(const std::string& name, int32_t kind, double& start, double& end, int32_t& calcMode) {
  const DxfInfo& d = table();
  const int32_t i = entryOf(name);
  // An entry of kind 0 is treated as not listed and gets the defaults.
  if (i != 0 && d.kind(i) >= 1) {
    start = d.startLength(i);
    end = d.endLength(i);
    calcMode = d.calcMode(i);
    return 0;
  }
  start = kind == kCrossKind ? -crossHalfLength() : 0.0;
  end = kind == kCrossKind ? crossHalfLength() : 0.0;
  calcMode = 0;
  return 0;
}

int32_t getlcat(const std::string& name, int32_t kind, LineCategory& c) {
  quietListing();
  const DxfInfo& d = table();
  c = LineCategory{};
  const int32_t i = entryOf(name);
  if (i != 0 && d.kind(i) >= 1) {
    c.start = d.startLength(i);
    c.end = d.endLength(i);
    c.startStop = d.startStop(i).str();
    c.endStop = d.endStop(i).str();
    c.calcMode = d.calcMode(i);
    c.colour = d.colour(i);
    c.lineStyle = d.lineStyle(i);
    c.labelX = d.labelX(i);
    c.labelY = d.labelY(i);
    c.labelAngle = d.labelAngle(i);
    c.tableGroup = d.tableGroup(i);
    c.tableOrder = d.tableOrder(i);
  } else {
    findlcat(name, kind, c.start, c.end, c.calcMode);
  }
  const int32_t line = kind == kLineKind ? LINNO(nameWords(name)) : 0;
  const int32_t cross = kind == kCrossKind ? CRSNO(nameWords(name)) : 0;
  // A name that is unknown in the current data gets line style 0 and table group 0, even if its
  // entry holds others.
  if (line == 0 && cross == 0) {
    c.lineStyle = 0;
    c.tableGroup = 0;
  }
  const bool placed = std::fabs(c.labelX) < kNotPlaced && std::fabs(c.labelY) < kNotPlaced;
  // A label point set by the user is kept; the point is worked out only when at least one
  // coordinate is unset and the line or cross is known and has a style.
  if (c.lineStyle == 0 || placed || (line == 0 && cross == 0)) return 0;
  const DrawingSettings& s = writerSettings().drawing;
  // The gap between the drawn end and the label. Text sizes 4 and 1 with scale 0.01 give 2.5 * 4 /
  // 10 = 1; a scale of 0 gives no gap instead of a division by zero.
  const double offset =
      s.figure.scale == 0.0 ? 0.0 : 2.5 * s.table.textSize[0] * s.table.textSize[1] / (s.figure.scale * 1000.0);
  if (cross != 0) {
    const CrossLine b = crossOf(cross);
    c.labelAngle = b.angle;
    // The start is a signed distance from the base point, so subtracting the gap moves the label
    // outwards, before the drawn start.
    c.labelX = b.x + (c.start - offset) * std::cos(b.angle);
    c.labelY = b.y + (c.start - offset) * std::sin(b.angle);
  } else {
    // The end is relative to the total length, so adding the length gives the place on the line;
    // end 0 is the line's own end.
    const steps::LinePoint p = steps::atLength(line, steps::lineLength(line) + c.end);
    c.labelAngle = textDirectionOnLine(line, p.direction);
    c.labelX = p.x + offset * std::cos(c.labelAngle);
    c.labelY = p.y + offset * std::sin(c.labelAngle);
  }
  return 0;
}

double textDirectionOnLine(int32_t line, double direction) {
  return steps::lineLength(line) < kShortestDirectedLine ? 0.0 : direction;
}

void renameDisplayStops(int32_t kind, const std::string& oldName, const std::string& newName) {
  DxfInfo& d = table();
  const Text5 from(oldName), to(newName);
  for (int32_t i = 1; i <= d.count; ++i) {
    if (d.name(i) == from) d.name(i) = to;
    if (d.kind(i) == kind) continue;  // stops name the other kind
    if (d.startStop(i) == from) d.startStop(i) = to;
    if (d.endStop(i) == from) d.endStop(i) = to;
  }
}

int32_t PUTLINEDRAWMODE(int32_t lineMode, int32_t crossMode) {
  // Checked before anything is stored, so a refused setting leaves both the old modes and the
  // changed mark as they were.
  if (!attributeLineFits(LineDrawMode{lineMode, crossMode})) return -1;
  writerSettings().drawing.lineDrawMode = LineDrawMode{lineMode, crossMode};
  frameState().statusWord = 1;
  return 0;
}

int32_t GETLINEDRAWMODE(int32_t& lineMode, int32_t& crossMode) {
  const LineDrawMode& m = writerSettings().drawing.lineDrawMode;
  lineMode = m.lineMode;
  crossMode = m.crossMode;
  return 0;
}

int32_t PUTIMAGEVIEWFLAGS(const ImageViewFlags& flags) {
  if (!attributeLineFits(flags)) return -1;
  writerSettings().drawing.imageView = flags;
  frameState().statusWord = 1;
  return 0;
}

int32_t GETIMAGEVIEWFLAGS(ImageViewFlags& flags) {
  flags = writerSettings().drawing.imageView;
  return 0;
}

}  // namespace qx
