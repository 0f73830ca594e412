/*
 * Draws the plan of the current block's lines and crosses as DXF entities and fills a DXF template
 * with them, together with the tables, the paper frame and the view values. WRITEFILEDXF hands two
 * callbacks to the template writer: one measures the plan without drawing, the other answers each
 * template label. Measuring and drawing both go through DXFPLAN, which runs one PlanDrawing under
 * a given transform. The passes share a PlanSequences store in untransformed plan coordinates, and
 * the measured width and height must be known before the labels that write them. GETDXFGEOINFO
 * separately finds the drawing angle and the table sizes per block.
 */
#include "output/plan_dxf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "geometry/crossing.h"
#include "geometry/kernel_constants.h"
#include "geometry/frame.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "geometry/point_sequence.h"
#include "geometry/table_names.h"
#include "output/coordinate_tables.h"
#include "output/display_stops.h"
#include "output/dxf_template.h"
#include "output/dxf_writer.h"
#include "output/plan_plot.h"
#include "steps/point_projection.h"
#include "base/area_allocator.h"
#include "engine/upward_calls.h"
#include "geometry/station.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "output/writer_settings.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {

// One pass of WRITEFILEDXF measures the plan and one or two draw it: each
// line is walked once, by the first, so that the drawings lie exactly within
// the measured extent and a sequence beyond its capacity shows its box once.
struct PlanSequences {
  struct Sequence {
    explicit Sequence(int32_t capacity) : points(capacity) {}
    // The stretch the points were walked for; a later pass takes the sequence only when both
    // values match its own.
    double start = 0.0, end = 0.0;
    PointBuffer points;
    int32_t count = 0, runs = 0;
    // The run starts are 1-based point numbers, so users subtract 1 before indexing the points.
    std::vector<int32_t> runStarts, runFlags;
  };
  // Keyed by line number. Map nodes do not move on insertion, so a reference to one line's
  // sequence outlives the adding of others, but not the replacing of its own.
  std::map<int32_t, Sequence> lines;
};

namespace {

// The view is this much wider and taller than the plan's extent about the
// model centre. The factors are single-precision constants widened to
// double, as the sheet layouts stored with existing data were computed.
constexpr double kViewWidthFactor = double(2.2f);
// Both factors multiply the distance from the centre to the farther side, so 2.0 would just touch
// the extent; 2.2 leaves a tenth of that distance free on each side and 2.4 a fifth.
constexpr double kViewHeightFactor = double(2.4f);
// Chord tolerance and options of the point sequence: deviation rule, every
// joint, the crossings and the station marks.
constexpr double kChordTolerance = 0.003;
constexpr int32_t kSequenceOptions = kDeviationRule | kEveryJoint | kWithCrossings | kWithStations;
// Sequence points this close (plan units) are one vertex.
constexpr double kSameVertex = 0.0001;
// Radians to degrees for text angles, with 2 pi as the drawing code has it.
constexpr double kTextTwoPi = 6.283185308;
constexpr int32_t kLabelTextWidth = 80;

// Bits of the ImageViewFlags word that the drawing obeys.
enum ViewFlag : int32_t {
  kDrawLines = 0x1,
  kDrawLineNames = 0x2,
  kDrawCrosses = 0x10,
  kDrawCrossNames = 0x20,
  kDrawJointMarks = 0x1000,
  kDrawIntervalMarks = 0x2000,
  kDrawJointLabels = 0x4000,
  kDrawStationNumbers = 0x20000,
};

// Indexed by line style minus 1: style 1 is CONTINUOUS, style 5 DIVIDE. A style outside 1 to 5 has
// no entry and must be stopped by drawnStyle() before lineType() is called.
constexpr std::array<std::string_view, 5> kLineTypes = {"CONTINUOUS", "DASHED", "DOT", "DASHDOT", "DIVIDE"};

bool drawnStyle(int32_t lineStyle) { return lineStyle >= 1 && lineStyle <= int32_t(kLineTypes.size()); }
std::string_view lineType(int32_t lineStyle) { return kLineTypes[std::size_t(lineStyle - 1)]; }

// The plan transform of one drawing pass.
struct PlanTransform {
  int32_t s = 1;
  // A plan point is taken relative to (x0, y0), turned by -t, mirrored in Y when s is -1, scaled
  // by k and moved by (ox, oy). f scales text heights and mark sizes only, not positions.
  double x0 = 0.0, y0 = 0.0, t = 0.0, ox = 0.0, oy = 0.0, k = 1.0, f = 1.0;
  // Cosine and sine of t, kept beside it; whoever sets t must set these too, as DXFPLAN does.
  double c = 1.0, sn = 0.0;
  // With t = 90 degrees, c = 0 and sn = 1, the plan offset (0, 1) gives X = 1 and Y = 0: the plan
  // direction t becomes the drawing's X axis.
  double X(double x, double y) const { return ((y - y0) * sn + (x - x0) * c) * k + ox; }
  double Y(double x, double y) const { return s * ((y - y0) * c - (x - x0) * sn) * k + oy; }
  // Mirroring reverses the sense of angles, so the sign covers the whole difference; direction()
  // and Y() must use the same s or bulges and texts would not follow the points.
  double direction(double a) const { return s * (a - t); }
  double degrees(double a) const { return a * 360.0 / kTextTwoPi; }
};

struct Extent {
  // Starts inverted, so the first point sets all four bounds, and an extent that no point reached
  // is recognised by its minimum being above its maximum.
  double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
  void widen(double x, double y) { DXFEXT(x, y, xmax, xmin, ymax, ymin); }
};

// Plan coordinates are kept beside the drawn ones so that the merging distance does not depend on
// the scale of the pass. The two directions differ where merged points form a corner.
struct Vertex {
  double x = 0.0, y = 0.0;  // plan
  double X = 0.0, Y = 0.0, Z = 0.0;
  double arriving = 0.0, leaving = 0.0;  // transformed directions
  double length = 0.0;
  int32_t flags = 0;
};

class PlanDrawing {
 public:
  PlanDrawing(const PlanTransform& p, bool heights, bool measure, PlanSequences* sequences)
      : p_(p), heights_(heights), measure_(measure), sequences_(sequences), s_(writerSettings().drawing) {}

  // The lines are the kernel's own plus those added by the current block, if there is one, cut to
  // the table capacity; crosses are cut likewise. Measuring and drawing walk the same set.
  void run() {
    DXFSTY("STANDARD");
    DXFTXP(1, 2, s_.table.textSize[1]);
    const BlockTable& b = engineTables().blockTable;
    int32_t lines = kernelTables().lines.lineCount;
    if (b.currentBlock >= 1) lines += b.addLineCount(b.currentBlock);
    lines = std::min(lines, sizeLimits().maxln);
    for (int32_t line = 1; line <= lines; ++line) drawLine(line);
    const int32_t crosses = std::min(b.crossCount(0), sizeLimits().maxcr);
    for (int32_t cross = 1; cross <= crosses; ++cross) drawCross(cross);
  }
  const Extent& extent() const { return extent_; }

 private:
  bool flag(int32_t bit) const { return (s_.imageView.flags & bit) != 0; }
  double textHeight() const { return p_.f * s_.table.textSize[0]; }

  // The line's road height at a plan point (0 without heights).
  double lineHeight(int32_t line, double x, double y, double direction) const {
    // The measuring pass asks for no heights and so skips the projection; its extent needs only X
    // and Y.
    if (!heights_) return 0.0;
    double cosine = 0.0, sine = 0.0, height = 0.0, underside = 0.0, gradient = 0.0, left = 0.0, right = 0.0;
    int32_t entry = 0, group = 0;
    LNPROJ(line, 0, x, y, direction, 0, cosine, sine, height, underside, gradient, left, right, entry, group);
    return height;
  }

  // Changes the current layer and line type, so code that draws after a text has to set its own
  // again.
  void text(double X, double Y, double Z, std::string_view layer, std::string_view value, double degrees) {
    DXFLAY(layer);
    DXFLTP(kLineTypes[0]);
    DXFTXT(X, Y, Z, textHeight(), value, degrees);
  }

  // The point sequence of a line over the stretch, walked here or taken
  // from a pass before.
  const PlanSequences::Sequence& sequenceOf(int32_t line, double start, double end) {
    // The bounds are compared exactly: a pass with the same stretch finds the same numbers, and
    // with another stretch the line is walked anew and its stored sequence replaced.
    if (sequences_ != nullptr) {
      const auto kept = sequences_->lines.find(line);
      if (kept != sequences_->lines.end() && kept->second.start == start && kept->second.end == end)
        return kept->second;
    }
    const int32_t capacity = std::max(sizeLimits().maxnp, 1);
    const int32_t elements = kernelTables().lines.elementCount(line);
    // Without a shared store the sequence sits in own_, which the next line overwrites; the
    // returned reference is then good only until the next call.
    PlanSequences::Sequence& q = sequences_ != nullptr
                                     ? sequences_->lines.insert_or_assign(line, PlanSequences::Sequence(capacity))
                                           .first->second
                                     : own_.emplace(capacity);
    q.start = start;
    q.end = end;
    // Sized from the element count with three entries to spare; a negative count is taken as zero,
    // so the arrays PNTSEQ fills are not empty.
    q.runStarts.assign(std::size_t(std::max(elements, 0)) + 3, 0);
    q.runFlags.assign(q.runStarts.size(), 0);
    PNTSEQ(line, capacity, kChordTolerance, kSequenceOptions, start, end, q.points.arrays(), q.count, q.runs,
           q.runStarts.data(), q.runFlags.data());
    return q;
  }

  // The kept vertices of a line and its drawn parts (first vertex of each).
  void collect(int32_t line, double start, double end, std::vector<Vertex>& kept, std::vector<std::size_t>& parts) {
    const PlanSequences::Sequence& sequence = sequenceOf(line, start, end);
    const PointBuffer& q = sequence.points;
    const int32_t count = sequence.count, runs = sequence.runs;
    const std::vector<int32_t>& runStarts = sequence.runStarts;
    for (int32_t run = 0; run < runs; ++run) {
      const int32_t first = runStarts[std::size_t(run)] - 1;
      // Run starts 1 and 6 give the first run the indices 0 to 4: the next start less 1 for the
      // base and less 1 more for the point before it. The last run ends with the last point.
      const int32_t last = run + 1 < runs ? runStarts[std::size_t(run) + 1] - 2 : count - 1;
      for (int32_t i = first; i <= last && i < count; ++i) {
        const double direction = p_.direction(q.direction[i]);
        // Compared with the last kept vertex, not the last point dropped, so a row of tiny steps
        // cannot drift away unnoticed. The flags are joined so that no joint or station mark is
        // lost, and only the leaving direction changes, which preserves a corner.
        if (!kept.empty() && std::hypot(q.x[i] - kept.back().x, q.y[i] - kept.back().y) <= kSameVertex) {
          kept.back().flags |= q.flags[i];
          kept.back().leaving = direction;
          continue;
        }
        // Not reached when a run's first point merges with the vertex before it: such a run
        // continues the previous part and is drawn in the same polyline.
        if (i == first) parts.push_back(kept.size());
        Vertex v;
        v.x = q.x[i];
        v.y = q.y[i];
        v.X = p_.X(v.x, v.y);
        v.Y = p_.Y(v.x, v.y);
        // The projection works in plan coordinates and therefore gets the untransformed direction;
        // the height found is then scaled like X and Y.
        v.Z = p_.k * lineHeight(line, v.x, v.y, q.direction[i]);
        v.arriving = v.leaving = direction;
        v.length = q.length[i];
        v.flags = q.flags[i];
        extent_.widen(v.X, v.Y);
        kept.push_back(v);
      }
    }
  }

  void drawLine(int32_t line) {
    const std::string name = blockLineNameText(line);
    LineCategory category;
    getlcat(name, 1, category);
    // A line whose style is not drawn leaves before its points are collected, so it does not widen
    // the extent either.
    if (!drawnStyle(category.lineStyle)) return;
    std::vector<Vertex> kept;
    std::vector<std::size_t> parts;
    // Done whatever the view flags say, because collecting also widens the extent: a line with its
    // drawing switched off still counts for the size of the view.
    collect(line, category.start, category.end, kept, parts);

    if (flag(kDrawLineNames)) {
      const double X = p_.X(category.labelX, category.labelY), Y = p_.Y(category.labelX, category.labelY);
      // The name stands beside the line and has no height of its own; it takes that of the nearest
      // vertex, or 0 when the line has none.
      double Z = 0.0, nearest = 0.0;
      for (std::size_t i = 0; i < kept.size(); ++i) {
        const double d = std::hypot(kept[i].X - X, kept[i].Y - Y);
        if (i == 0 || d < nearest) {
          nearest = d;
          Z = kept[i].Z;
        }
      }
      // Only the anchor of the name counts for the extent, not the length of its text.
      extent_.widen(X, Y);
      if (!measure_) text(X, Y, Z, "D-STRC-TXT", name, p_.degrees(p_.direction(category.labelAngle)));
    }
    // Marks, station numbers and leaders come after this point and are thus not part of the
    // measured extent.
    if (measure_) return;

    if (flag(kDrawLines)) {
      DXFLAY("D-STRC");
      DXFLTP(lineType(category.lineStyle));
      for (std::size_t part = 0; part < parts.size(); ++part) {
        // Parts starting at 0 and 5 among 9 vertices give the polylines 0 to 4 and 5 to 8.
        const std::size_t first = parts[part], end = part + 1 < parts.size() ? parts[part + 1] : kept.size();
        std::vector<double> x, y, z, arriving, leaving;
        for (std::size_t i = first; i < end; ++i) {
          x.push_back(kept[i].X);
          y.push_back(kept[i].Y);
          z.push_back(kept[i].Z);
          arriving.push_back(kept[i].arriving);
          leaving.push_back(kept[i].leaving);
        }
        DXFPLN(x.data(), y.data(), z.data(), arriving.data(), leaving.data(),
               heights_ ? kPolylineBulges | kPolyline3D : kPolylineBulges, int32_t(x.size()));
      }
    }
    if (flag(kDrawIntervalMarks)) drawIntervalMarks(name, kept);
    if (flag(kDrawJointMarks)) {
      const double r1 = markSize(writerSettings().drawing.imageView.jointMarkSize);
      for (const Vertex& v : kept) {
        // Where one element's end and the next one's start were merged, the single vertex carries
        // both flags and gets one circle.
        if ((v.flags & (kElementStart | kElementEnd)) == 0) continue;
        DXFLAY("D-STRC");
        DXFLTP(kLineTypes[0]);
        DXFCIR(v.X, v.Y, v.Z, r1 * p_.f);
      }
    }
    if (flag(kDrawJointLabels)) drawJointLabels(line, category);
  }

  // A mark size of 0 stands for 1.0, and the setting keeps it.
  static double markSize(double& size) {
    if (size == 0.0) size = 1.0;
    return size;
  }

  void drawIntervalMarks(const std::string& name, const std::vector<Vertex>& kept) {
    const double r2 = markSize(writerSettings().drawing.imageView.intervalMarkSize);
    for (const Vertex& v : kept) {
      if ((v.flags & kStationMark) == 0) continue;
      DXFLAY("D-STRC");
      DXFLTP(kLineTypes[0]);
      DXFCIR(v.X, v.Y, v.Z, r2 * p_.f);
      // Station numbers hang on the interval marks: without kDrawIntervalMarks this method is not
      // called and no number appears.
      if (!flag(kDrawStationNumbers)) continue;
      double number = 0.0, remainder = 0.0;
      LENGTH2STATION2(v.length, name, number, remainder);
      // A length that falls just short of its station comes back as the number before with a large
      // remainder: 12 and 19.9999 become No.13, while 12 and 0.0001 stay No.12.
      if (remainder > 0.5) number += 1.0;
      const std::string digits = fixcol::formatInt(int64_t(number), 10);
      // Strips the leading blanks of the fixed-width number. The min() catches a text of blanks
      // only, where find_first_not_of gives npos and substr would throw.
      const std::string label = "No." + digits.substr(std::min(digits.find_first_not_of(' '), digits.size()));
      // Half the text height plus the circle's radius, measured to the left of the leaving
      // direction; for a line running along X the number stands straight above the mark.
      const double a = v.leaving, d = 0.5 * textHeight() + r2 * p_.f;
      text(v.X - d * std::sin(a), v.Y + d * std::cos(a), v.Z, "D-STRC-TXT", label, p_.degrees(a));
    }
  }

  void drawJointLabels(int32_t line, const LineCategory& category) {
    std::vector<LineLabel> labels;
    LINFLG(line, category.start, category.end, labels);
    const ImageViewFlags& view = writerSettings().drawing.imageView;
    const double r3 = view.leaderLength;
    for (const LineLabel& label : labels) {
      // Trailing blanks do not count, so the leader is as long as the visible text needs; the
      // length is in bytes.
      const std::size_t n = std::max(fixcol::trimRight(label.first).size(), fixcol::trimRight(label.second).size());
      // The leader reaches past the longer text by r3; texts on the left
      // side (side -1) stand at its far end, those on the right at r3.
      const double L = label.side * (double(n) * s_.table.textSize[0] * s_.table.textSize[1] + r3) * p_.f;
      // With 10 characters, height 3, width factor 1, r3 = 5 and f = 1, side 1 draws the leader to
      // 35 and starts the text at 5; side -1 draws it to -35 and starts there, so the text runs
      // back to -5.
      const double distance = label.side < 1 ? L : label.side * r3 * p_.f;
      // As s times s is 1, this equals the transformed line direction plus 90 degrees, so the
      // leader stands on the same side of the drawn line in mirrored and unmirrored drawings.
      const double e = p_.s * (label.direction + p_.s * geo::kPi / 2.0 - p_.t);
      const double Z = p_.k * lineHeight(line, label.x, label.y, label.direction);
      const double X = p_.X(label.x, label.y), Y = p_.Y(label.x, label.y);
      DXFLAY("D-ALGN-HTXT");
      DXFLTP(kLineTypes[0]);
      DXFLIN(X, Y, Z, X + L * std::cos(e), Y + L * std::sin(e), Z);
      const double tx = X + distance * std::cos(e), ty = Y + distance * std::sin(e), degrees = e * 180.0 / geo::kPi;
      const double widthFactor = s_.table.textSize[1];
      DXFTXP(0, 1, widthFactor);
      text(tx, ty, Z, "D-ALGN-HTXT", fixcol::padText(label.first, kLabelTextWidth), degrees);
      DXFTXP(0, 3, widthFactor);
      text(tx, ty, Z, "D-ALGN-HTXT", fixcol::padText(label.second, kLabelTextWidth), degrees);
      // Back to the settings run() starts with, since the names of later lines and crosses are
      // drawn without setting them again.
      DXFTXP(1, 2, widthFactor);
    }
  }

  void drawCross(int32_t cross) {
    const std::string name = crossNameText(cross, 0);
    LineCategory category;
    getlcat(name, 2, category);
    if (!drawnStyle(category.lineStyle)) return;
    if (flag(kDrawCrossNames)) {
      const double X = p_.X(category.labelX, category.labelY), Y = p_.Y(category.labelX, category.labelY);
      extent_.widen(X, Y);
      if (!measure_) text(X, Y, 0.0, "D-STRC-TXT", name, p_.degrees(p_.direction(category.labelAngle)));
    }
    const CrossLine c = crossOf(cross);
    const double direction = p_.direction(c.angle);
    std::array<double, 2> x{}, y{}, z{}, directions{direction, direction};
    // Signed distances from the cross's own point along its angle; the line is drawn from the end
    // to the start.
    const std::array<double, 2> along = {category.end, category.start};
    for (std::size_t i = 0; i < 2; ++i) {
      const double px = c.x + along[i] * std::cos(c.angle), py = c.y + along[i] * std::sin(c.angle);
      x[i] = p_.X(px, py);
      y[i] = p_.Y(px, py);
      // Widened before the flag is tested, so crosses count for the extent even when only their
      // names, or neither, are drawn.
      extent_.widen(x[i], y[i]);
    }
    if (measure_ || !flag(kDrawCrosses)) return;
    DXFLAY("D-STRC");
    DXFLTP(lineType(category.lineStyle));
    DXFPLN(x.data(), y.data(), z.data(), directions.data(), directions.data(), 0, 2);
  }

  PlanTransform p_;
  bool heights_;
  bool measure_;
  PlanSequences* sequences_;
  std::optional<PlanSequences::Sequence> own_;  // the sequence of a drawing that keeps none
  DrawingSettings& s_;
  Extent extent_;
};

// The paper frame in the pen's space.
void paperFrame() {
  const DxfLayout& l = writerSettings().drawing.layout;
  const double x[] = {0.0, l.paperWidth, l.paperWidth, 0.0, 0.0};
  // The fifth corner repeats the first and closes the frame; the zeros serve as heights and as
  // both direction arrays.
  const double y[] = {0.0, 0.0, l.paperHeight, l.paperHeight, 0.0};
  const double zero[] = {0.0, 0.0, 0.0, 0.0, 0.0};
  DXFLAY("D-OTHR-FRAM");
  DXFLTP(kLineTypes[0]);
  DXFPLN(x, y, zero, zero, zero, 0, 5);
}

// Any axis flag other than 1 mirrors the drawing in Y.
int32_t axisSign() { return engineTables().switches.axisFlag == 1 ? 1 : -1; }

// Plan units per drawing unit of the plan in plan coordinates.
double planTextFactor(double scale) { return scale != 0.0 ? 1.0 / (scale * 1000.0) : 1.0; }

// Where the crossing of a line and a cross of these names lies; false when a
// name is unknown or they do not meet.
bool crossingOf(const Text5& lineName, const Text5& crossName, double& x, double& y) {
  const int32_t line = LINNO(nameWords(lineName.view()));
  const int32_t cross = CRSNO(nameWords(crossName.view()));
  // Number 0 means the name was not found; point() must not be asked then.
  if (line == 0 || cross == 0) return false;
  int32_t element = 0, flag = 0;
  double length = 0.0, direction = 0.0;
  point(line, element, cross, length, x, y, direction, flag);
  return flag == 0;
}

}  // namespace

void DXFEXT(double x, double y, double& xmax, double& xmin, double& ymax, double& ymin) {
  // Four separate tests without else: on an inverted, empty extent the first point has to set both
  // the minimum and the maximum.
  if (x > xmax) xmax = x;
  if (x < xmin) xmin = x;
  if (y > ymax) ymax = y;
  if (y < ymin) ymin = y;
}

void DXFPLAN(int32_t s, double x0, double y0, double t, double ox, double oy, double k, double f, int32_t heights,
             double& xmin, double& ymin, double& xmax, double& ymax, int32_t measure, PlanSequences* sequences) {
  // The cosine and sine belong to the same t. The extent handed back is in transformed coordinates
  // and stays inverted when nothing was reached.
  PlanTransform p{s, x0, y0, t, ox, oy, k, f, std::cos(t), std::sin(t)};
  PlanDrawing drawing(p, heights != 0, measure != 0, sequences);
  drawing.run();
  xmin = drawing.extent().xmin;
  ymin = drawing.extent().ymin;
  xmax = drawing.extent().xmax;
  ymax = drawing.extent().ymax;
}

int32_t WRITEFILEDXF(std::string_view outputPath, std::string_view templatePath) {
  const DrawingSettings& settings = writerSettings().drawing;
  const DxfLayout& l = settings.layout;
  const DxfFigureInfo& figure = settings.figure;
  const int32_t s = axisSign();
  double W = 0.0, H = 0.0;
  PlanSequences sequences;
  // The blocks whose calculation failed for the tables of the first space:
  // the second space leaves them out without calculating them again.
  std::vector<bool> failedTableBlocks;
  auto measure = [&] {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    // Measured about the plan origin but turned by the layout angle at scale 1, so the extent is
    // in plan units along the sheet's axes. Filling the store here is what lets the drawing passes
    // reuse it.
    DXFPLAN(s, 0.0, 0.0, l.angle, 0.0, 0.0, 1.0, planTextFactor(figure.scale), 0, xmin, ymin, xmax, ymax, 1,
            &sequences);
    if (xmin > xmax || ymin > ymax) {
      // Nothing is drawn (no data, or no line or cross shown): the extent
      // is still the empty one of +-1e30, and the view would be as wide.
      // The view is then the sheet itself at the drawing's scale.
      W = l.paperWidth * planTextFactor(figure.scale);
      // Sheet height 600 at scale 0.002 gives 600 / (0.002 * 1000) = 300 plan units.
      H = l.paperHeight * planTextFactor(figure.scale);
      return true;
    }
    // The model centre in the frame of the measured extent (mirrored like
    // it in survey axes).
    double cx = 0.0, cy = 0.0;
    ROTTRN(0.0, 0.0, l.angle, l.modelCentreX, l.modelCentreY, cx, cy, 1);
    cy *= s;
    // The view is symmetric about the centre, so the farther side decides: with cx = 10 and an
    // extent from -20 to 50, the distances are 40 and 30 and W is 2.2 * 40 = 88.
    W = kViewWidthFactor * std::max(std::fabs(xmax - cx), std::fabs(cx - xmin));
    H = kViewHeightFactor * std::max(std::fabs(ymax - cy), std::fabs(cy - ymin));
    return true;
  };
  // Gives true for each label it knows, also when a switch is off and nothing is written for it;
  // false is left for labels it does not know.
  auto fill = [&](int32_t label) {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    const bool planOn = figure.planSwitch != 0, tablesOn = settings.table.tableSwitch != 0;
    switch (label) {
      // The plan-coordinate pass draws a direction a as s * a, the sheet pass as s * (a - angle);
      // the difference, -(s * angle), is the turn that brings the first into line with the second.
      case kLabelMangle: writeDxfValue(-(s * l.angle)); break;
      // The same angle in degrees, as a viewport's twist is read.
      case kLabelMtwist: writeDxfValue(-(s * l.angle) * 180.0 / std::numbers::pi); break;
      case kLabelMcenterX: writeDxfValue(l.modelCentreX); break;
      // Mirrored like the Y of the plan-coordinate pass, whose drawing this centre refers to.
      case kLabelMcenterY: writeDxfValue(s * l.modelCentreY); break;
      case kLabelMcenterZ:
      case kLabelMdirectX:
      case kLabelMdirectY:
      case kLabelPcenterZ:
      case kLabelVcenterZ: writeDxfValue(0.0); break;
      case kLabelMdirectZ: writeDxfValue(1.0); break;
      case kLabelMscale: writeDxfValue(H); break;
      case kLabelPcenterX: writeDxfValue(l.paperWidth / 2.0); break;
      case kLabelPcenterY: writeDxfValue(l.paperHeight / 2.0); break;
      case kLabelPheight: writeDxfValue(l.paperHeight); break;
      case kLabelPwidth: writeDxfValue(l.paperWidth); break;
      case kLabelVcenterX: writeDxfValue(l.viewCentreX); break;
      case kLabelVcenterY: writeDxfValue(l.viewCentreY); break;
      // Plan units to sheet units with the factor the sheet pass uses: H = 200 at scale 0.002
      // gives 400.
      case kLabelVheight: writeDxfValue(H * figure.scale * 1000.0); break;
      case kLabelVwidth: writeDxfValue(W * figure.scale * 1000.0); break;
      case kLabelModelDa0:
        if (!planOn) break;
        DXFSPC(0);
        // The plan in sheet coordinates: the model centre lands on the view centre, and texts keep
        // their set size because f is 1.
        DXFPLAN(s, l.modelCentreX, l.modelCentreY, l.angle, l.viewCentreX, l.viewCentreY, figure.scale * 1000.0,
                1.0, figure.heightSwitch, xmin, ymin, xmax, ymax, 0, &sequences);
        break;
      case kLabelModelDa1:
        if (!planOn) break;
        DXFSPC(0);
        // The plan in its own coordinates, only mirrored if need be. Texts and marks are shrunk or
        // enlarged by the inverse of the scale, so that they reach their set size when viewed at
        // it.
        DXFPLAN(s, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, planTextFactor(figure.scale), figure.heightSwitch, xmin, ymin,
                xmax, ymax, 0, &sequences);
        break;
      case kLabelTableDa0:
      case kLabelTableDa1:
        if (!tablesOn) break;
        DXFSPC(label == kLabelTableDa0 ? 0 : 1);
        DXFTBLS(failedTableBlocks);
        break;
      case kLabelFrameDa0:
      case kLabelFrameDa1:
        DXFSPC(label == kLabelFrameDa0 ? 0 : 1);
        paperFrame();
        break;
      default: return false;
    }
    return true;
  };
  return writeFromTemplate(outputPath, templatePath, fill, measure);
}

int32_t GETDXFGEOINFO(std::vector<double>& widths, std::vector<double>& heights, double& angle) {
  // Messages of the name lookups go to the scratch list.
  engineTables().listing.unit = kFallbackListingUnit;
  IW_REWIND(kFallbackListingUnit);
  const DxfFigureInfo& figure = writerSettings().drawing.figure;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  const bool origin = crossingOf(figure.originLine, figure.originCross, x1, y1);
  const bool direction = crossingOf(figure.directionLine, figure.directionCross, x2, y2);
  int32_t result = 0;
  // A difference in one coordinate is enough; two crossings closer than this in both give no
  // usable direction.
  if (origin && direction && (std::fabs(x2 - x1) > 1e-6 || std::fabs(y2 - y1) > 1e-6)) {
    angle = std::atan2(y2 - y1, x2 - x1);
  } else {
    // The value 1e30 marks an angle that could not be found. The table sizes below are still
    // collected, so a caller gets them along with -1.
    angle = 1e30;
    result = -1;
  }
  widths.clear();
  heights.clear();
  upwardCalls().forEachBlock(std::size_t(sizeLimits().maxbg) + 1, [&](std::size_t) {
    // Both calculations come before tableSize() for each block, and the two lists grow together,
    // so equal indices belong to the same block.
    GETDXFINFO250();
    CALCLINECATEGORY(kRecomputeAll);
    const TableSize size = tableSize();
    widths.push_back(size.width);
    heights.push_back(size.height);
  });
  return result;
}

}  // namespace qx
