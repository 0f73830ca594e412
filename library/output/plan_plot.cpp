#include "output/plan_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge/skeleton_step.h"
#include "geometry/crossing.h"
#include "geometry/kernel_constants.h"
#include "geometry/element_loader.h"
#include "geometry/line_points.h"
#include "geometry/point_sequence.h"
#include "geometry/station.h"
#include "geometry/table_names.h"
#include "output/display_stops.h"
#include "engine/listing_control.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "output/writer_settings.h"
#include "base/file_save.h"
#include "base/frame_state.h"
#include "base/text_caches.h"
#include "base/fixcol.h"
#include "base/digest.h"
#include "base/message_hook.h"
#include "engine/upward_calls.h"

namespace qx {
namespace {

constexpr int32_t kPlotUnit = 32;
constexpr int32_t kPlotRecordLength = 80;
// A line point beyond this local coordinate no longer fits F12.4.
constexpr double kFixedLimit = 999999.0;
// Below this an E12.5 field would need a three-digit exponent.
constexpr double kSmallestExponentValue = 1e-99;
// Lengths closer than this are one point of the label walk.
constexpr double kSameLength = 0.000001;
// Points of a sequence closer than this are one point (as the sequence merges them).
constexpr double kSamePlotPoint = 1e-5;

// Label kinds of LINFLG.
enum LabelKind : int32_t {
  kBTC = 1, kBCC = 2, kECC = 4, kETC = 8, kBC = 16, kEC = 32, kBIT = 64, kEIT = 128,
  kBP = 4096, kEP = 8192, kIP = 16384,
};

// ---- record writing ------------------------------------------------------

// The records of the file, each put together in place in one buffer, its
// trailing blanks cut and appended with its line end to a block of records
// (a plot holds a record for every point of every line). A record that would
// hold a line end is refused as the unit refuses it: the save fails.
class PlotRecords {
 public:
  PlotRecords(std::string& block, FileSave& file) : block_(block), file_(file) {}

  // "    1,"NAME ",    5,    3"
  void header(int32_t kind, std::string_view name, int32_t first, int32_t second) {
    std::string record;
    fixcol::appendInt(record, kind, 5);
    record += ",\"";
    fixcol::appendPadded(record, name, 5);
    record += "\",";
    fixcol::appendInt(record, first, 5);
    record += ',';
    fixcol::appendInt(record, second, 5);
    text(record);
  }

  void part(int32_t count, double firstDirection, double lastDirection, int32_t flags) {
    if (unwritable({firstDirection, lastDirection})) return;
    char* at = fixcol::putInt(record_, count, 5);
    *at++ = ',';
    at = putReal(at, firstDirection, 15, 8);
    *at++ = ',';
    at = putReal(at, lastDirection, 15, 8);
    *at++ = ',';
    if (flags != 0) at = putHex(at, uint32_t(flags));
    finish(at);
  }

  // x, y and length in F12.4, or all three in E12.5 when x or y would not
  // fit; the direction in F15.8.
  void point(double x, double y, double direction, double length, int32_t code) {
    if (unwritable({x, y, direction, length})) return;
    const bool far = std::fabs(x) > kFixedLimit || std::fabs(y) > kFixedLimit;
    char* at = far ? putExponent(record_, x, 12) : putReal(record_, x, 12, 4);
    *at++ = ',';
    at = far ? putExponent(at, y, 12) : putReal(at, y, 12, 4);
    *at++ = ',';
    at = putReal(at, direction, 15, 8);
    *at++ = ',';
    at = far ? putExponent(at, length, 12) : putReal(at, length, 12, 4);
    *at++ = ',';
    at = fixcol::putInt(at, code, 5);
    finish(at);
  }

  // A label point: x, y, direction and side.
  void label(double x, double y, double direction, int32_t side) {
    if (unwritable({x, y, direction})) return;
    char* at = putReal(record_, x, 12, 4);
    *at++ = ',';
    at = putReal(at, y, 12, 4);
    *at++ = ',';
    at = putReal(at, direction, 12, 8);
    *at++ = ',';
    at = fixcol::putInt(at, side, 3);
    finish(at);
  }

  // A record of text (a name or a label's text may hold any byte).
  void text(std::string_view text) {
    const std::string_view record = fixcol::trimRight(text.substr(0, std::size_t(kPlotRecordLength)));
    if (record.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
      file_.write(record);  // refused: the save fails
      refused_ = true;
      return;
    }
    add(record);
  }

  // True when a record was refused.
  bool refused() const { return refused_; }

 private:
  // A record that no reader could take: the save fails.
  void refuse() {
    file_.refuse();
    refused_ = true;
  }
  // A value that is no number (infinite or NaN) has no field: written, it
  // would stand as asterisks, or, where a reader takes it as blank, as 0.
  bool unwritable(std::initializer_list<double> values) {
    for (const double value : values) {
      if (std::isfinite(value)) continue;
      refuse();
      return true;
    }
    return false;
  }
  // A real in its fixed form, or, where that would not hold it (a length
  // along a line of millions of metres, a direction of a frame turned many
  // times), in the exponent form of the same width, which every reader of
  // the file takes alike.
  char* putReal(char* at, double value, int width, int decimals) {
    char* const end = fixcol::putFixed(at, value, width, decimals);
    return std::find(at, end, '*') == end ? end : putExponent(at, value, width);
  }
  // Ew.d with d = w - 7 (E12.5, E15.8) and its two-digit exponent: a value
  // too small for it (a rounding residue next to a coordinate in the
  // millions) is written as 0; one of 1e100 and more would stand as
  // asterisks, which no reader takes as a number: the record is refused.
  char* putExponent(char* at, double value, int width) {
    const std::string field =
        fixcol::formatExp(std::fabs(value) < kSmallestExponentValue ? 0.0 : value, width, width - 7, 2);
    if (field.find('*') != std::string::npos) overflow_ = true;
    return std::copy_n(field.data(), width, at);
  }
  // The record in the buffer up to `end`, unless one of its fields overflowed.
  void finish(const char* end) {
    if (overflow_) {
      overflow_ = false;
      refuse();
      return;
    }
    put(end);
  }
  // The record in the buffer up to `end` (numbers only, within the record length).
  void put(const char* end) { add(fixcol::trimRight(std::string_view(record_, std::size_t(end - record_)))); }
  void add(std::string_view record) {
    block_.append(record);
    block_.append("\r\n", 2);
  }
  // The flag word as Z8: upper-case digits, right-aligned.
  static char* putHex(char* at, uint32_t value) {
    char* const end = at + 8;
    char* digit = end;
    do {
      *--digit = "0123456789ABCDEF"[value & 15];
      value >>= 4;
    } while (value != 0);
    std::fill(at, digit, ' ');
    return end;
  }

  std::string& block_;
  FileSave& file_;
  bool refused_ = false;
  bool overflow_ = false;  // a field of the record in the buffer has no form that holds it
  // The widest record: a point, 4 fields of at most 15 bytes, a code and commas.
  char record_[96];
};

void widen(PlotExtent& e, double x, double y) {
  e.xmax = std::max(e.xmax, x);
  e.ymax = std::max(e.ymax, y);
  e.xmin = std::min(e.xmin, x);
  e.ymin = std::min(e.ymin, y);
}

// ---- the frame -----------------------------------------------------------

// Sets cosine, sine and angle from the step between two points; points
// that the plot file cannot tell apart (a closed first line, or a line of
// no length whose "0." coordinates the cards keep as 1e-300) give angle 0:
// such a step has no direction of its own.
void aimFrame(LocalFrame& f, double x1, double y1, double x2, double y2) {
  f.x0 = x1;
  f.y0 = y1;
  const double dx = x2 - x1, dy = y2 - y1, d = std::hypot(dx, dy);
  if (d >= kSamePlotPoint) {
    f.cosine = dx / d;
    f.sine = dy / d;
  } else {
    f.cosine = 1.0;
    f.sine = 0.0;
  }
  f.angle = std::atan2(f.sine, f.cosine);
}

LocalFrame fixFrame(const PlotRequest& request) {
  const auto& et = kernelTables().elements;
  const auto& lines = kernelTables().lines;
  const int32_t mode = request.switches & 3;
  if (mode == kFrameGiven) return LocalFrame::of(LipFrame{request.x0, request.y0, request.angle, request.sign});
  LocalFrame f;
  f.sign = engineTables().switches.axisFlag == 1 ? 1 : -1;
  // Mode 2: the current block's transformation gives the origin and a point
  // on the axis; a block without one (or with a point not found) goes on as
  // mode 0.
  if (mode == kFrameTransformation) {
    std::array<double, 2> x{}, y{};
    if (upwardCalls().transformationPoints(x, y)) {
      aimFrame(f, x[0], y[0], x[1], y[1]);
      return f;
    }
  }
  if (mode != kFrameIdentity && lines.lineCount >= 1 && lines.elementCount(1) >= 1) {
    const int32_t n = lines.elementCount(1);
    aimFrame(f, et.startX(1, 1), et.startY(1, 1), et.endX(n, 1), et.endY(n, 1));
  } else {
    aimFrame(f, 0.0, 0.0, 1.0, 0.0);
  }
  return f;
}

// ---- lines ---------------------------------------------------------------

// LIPLIN: one line's block of points.
void LIPLIN(PlotRecords& out, int32_t kind, int32_t line, double start, double end, double twipLength,
            int32_t switches, PlotExtent& extent, const LocalFrame& f) {
  const int32_t capacity = std::max(sizeLimits().maxnp, 1);
  const int32_t elements = kernelTables().lines.elementCount(line);
  PointBuffer buffer(capacity);
  PointArrays p = buffer.arrays();
  std::vector<int32_t> runStarts(std::size_t(elements) + 3, 0), runFlags(std::size_t(elements) + 3, 0);
  int32_t count = 0, runs = 0;
  PNTSEQ(line, capacity, twipLength, switches | kDeviationRule | kEveryJoint, start, end, p, count, runs,
         runStarts.data(), runFlags.data());
  if (count <= 0 || runs <= 0) return;
  shareJoints(p, count, runStarts.data(), runFlags.data(), runs);
  if (count <= 0 || runs <= 0) return;
  for (int32_t i = 0; i < count; ++i) {
    const double x = f.localX(p.x[i], p.y[i]), y = f.localY(p.x[i], p.y[i]);
    p.x[i] = x;
    p.y[i] = y;
    p.direction[i] = f.localDirection(p.direction[i]);
    widen(extent, x, y);
  }
  out.header(kind, blockLineNameText(line), count, runs);
  for (int32_t k = 0; k < runs; ++k) {
    const int32_t first = runStarts[std::size_t(k)] - 1, last = runStarts[std::size_t(k) + 1] - 2;
    out.part(last - first + 1, p.direction[first], p.direction[last], runFlags[std::size_t(k)]);
    for (int32_t i = first; i <= last; ++i) out.point(p.x[i], p.y[i], p.direction[i], p.length[i], p.flags[i]);
  }
}

// LIPFLG: one line's label block.
void LIPFLG(PlotRecords& out, int32_t kind, int32_t line, double start, double end, const LocalFrame& f) {
  std::vector<LineLabel> labels;
  LINFLG(line, start, end, labels);
  if (labels.empty()) return;
  const int32_t count = int32_t(labels.size());
  out.header(kind, blockLineNameText(line), count, count);
  for (const LineLabel& label : labels) {
    out.label(f.localX(label.x, label.y), f.localY(label.x, label.y), f.localDirection(label.direction), label.side);
    out.text(label.first);
    out.text(label.second);
  }
}

// ---- crosses and marks ---------------------------------------------------

// A fold cross of box girders as the broken line through its web points
// (its outline record): lengths along the line, each point the direction of
// the piece before it, the first that of the piece after it. False when the
// cross has no outline of at least two points.
bool writeOutline(PlotRecords& out, int32_t cross, const std::string& name, double direction, const LocalFrame& f) {
  CrossOutline outline;
  if (engineTables().pointTable.code(cross) == 0 || !readCrossOutline(cross, outline) || outline.count < 2 ||
      outline.count > int32_t(outline.x.size()))
    return false;
  const std::size_t n = std::size_t(outline.count);
  out.header(kPlotCross, name, outline.count, 1);
  out.part(outline.count, direction, direction, 0);
  double length = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i == 0 ? 0 : i - 1;
    const double dx = outline.x[from + 1] - outline.x[from], dy = outline.y[from + 1] - outline.y[from];
    if (i > 0) length += std::hypot(dx, dy);
    out.point(f.localX(outline.x[i], outline.y[i]), f.localY(outline.x[i], outline.y[i]),
              f.localDirection(std::atan2(dy, dx)), length, 0);
  }
  return true;
}

// A straight cross from s to e along its direction (display stops applied),
// or the outline of a fold cross.
void writeCross(PlotRecords& out, int32_t cross, const LocalFrame& f) {
  const std::string name = crossNameText(cross, 0);
  const CrossLine c = crossOf(cross);
  const double direction = f.localDirection(c.angle);
  if (writeOutline(out, cross, name, direction, f)) return;
  double s = 0.0, e = 0.0;
  int32_t calcMode = 0;
  findlcat(name, 2, s, e, calcMode);
  out.header(kPlotCross, name, 2, 1);
  out.part(2, direction, direction, 0);
  for (const double along : {s, e}) {
    const double x = c.x + along * std::cos(c.angle), y = c.y + along * std::sin(c.angle);
    out.point(f.localX(x, y), f.localY(x, y), direction, along, 0);
  }
}

// The bridge marks of the determination: one point each, with its direction
// in the part record.
void writeMarks(PlotRecords& out, const LocalFrame& f) {
  const BridgeMarkTable& marks = engineTables().bridgeMarks;
  for (int32_t k = 1; k <= marks.count; ++k) {
    const std::string name = nameText({marks.text(1, k), marks.text(2, k)});
    const double x = marks.value(1, k), y = marks.value(2, k);
    const double direction = f.localDirection(marks.value(3, k));
    out.header(kPlotMark, name, 1, 1);
    out.part(1, direction, direction, 0);
    out.point(f.localX(x, y), f.localY(x, y), 0.0, 0.0, 0);
  }
}

// ---- kept line blocks ----------------------------------------------------

// What every line's blocks are made from beyond the line itself: the frame,
// the pitch and switches, the point capacity, the calculation switches, the
// correction lines, the composite widenings and, with the crossings, the
// crosses.
std::array<uint64_t, 2> sharedKey(const LocalFrame& f, double twipLength, int32_t switches) {
  Digest d;
  for (const double v : {f.x0, f.y0, f.angle, f.cosine, f.sine, twipLength}) d.value(v);
  d.value(f.sign);
  d.value(switches);
  const LimitCells& limits = sizeLimits();
  d.value(limits.maxnp);
  d.value(limits.maxen);
  d.value(limits.maxln);
  const EngineTables& run = engineTables();
  const EngineSwitches& sw = run.switches;
  d.array(sw.contOption);
  d.array(sw.debug);
  d.value(sw.contHead);
  d.value(sw.axisFlag);
  d.value(sw.nearestFoot);
  d.value(sw.stationLabel);
  d.value(run.constants);
  d.value(kernelTables().elements.compositeCount);
  d.array(kernelTables().elements.composite);
  const BlockTable& b = run.blockTable;
  d.value(b.currentBlock);
  d.value(run.stationLineTable.rangeFlag);
  const CorrectionLines& corr = run.correctionLines;
  d.value(corr.count);
  for (const IntArray* a : {&corr.slotOfLine, &corr.baseLine, &corr.subLine}) d.array(*a);
  for (const RealArray* a : {&corr.RLA1, &corr.RLA2, &corr.RLB1, &corr.RLB2, &corr.RLTL, &corr.RCOX, &corr.RCOY})
    d.array(*a);
  if ((switches & kPlotCrossings) != 0) {
    const int32_t crosses = std::min<int32_t>(b.crossCount(0), int32_t(run.pointTable.x.size()));
    d.value(crosses);
    for (int32_t i = 1; i <= crosses; ++i)
      for (const double v : {run.pointTable.x(i), run.pointTable.y(i), run.pointTable.angle(i)}) d.value(v);
    for (const double v : {run.cutLine.x, run.cutLine.y, run.cutLine.angle}) d.value(v);
  }
  return d.key();
}

// The elements a line of the plot has in the tables (none for a block's
// added line beyond them).
int32_t tabledElements(int32_t line) {
  const KernelTables& k = kernelTables();
  const bool tabled = line <= int32_t(k.lines.lineKind.size());
  return tabled ? std::clamp<int32_t>(k.lines.elementCount(line), 0, sizeLimits().maxen) : 0;
}

// Every field of the elements of lines 1..last, a digest a line. Read array
// by array: the lines of one array lie close together in memory, the arrays
// of one line far apart (a line at a time misses the cache at every array).
std::vector<std::array<uint64_t, 2>> elementKeys(int32_t last) {
  const ElementTable& et = kernelTables().elements;
  std::vector<int32_t> counts(std::size_t(std::max(last, 0)));
  for (int32_t line = 1; line <= last; ++line) counts[std::size_t(line - 1)] = tabledElements(line);
  std::vector<Digest> digests(counts.size());
  const auto each = [&](auto&& add) {
    for (int32_t line = 1; line <= last; ++line)
      if (const int32_t n = counts[std::size_t(line - 1)]; n > 0) add(digests[std::size_t(line - 1)], line, n);
  };
  forEachElementArray(
      et,
      [&](const FArray<int32_t>& a, int32_t) {
        each([&](Digest& d, int32_t line, int32_t n) { d.bytes(&a(1, line), std::size_t(n) * sizeof(int32_t)); });
      },
      [&](const FArray<double>& a) {
        each([&](Digest& d, int32_t line, int32_t n) { d.bytes(&a(1, line), std::size_t(n) * sizeof(double)); });
      });
  each([&](Digest& d, int32_t line, int32_t n) { d.bytes(&et.ipName(1, line), std::size_t(n) * sizeof(NameWords)); });
  std::vector<std::array<uint64_t, 2>> keys(digests.size());
  for (std::size_t i = 0; i < digests.size(); ++i) keys[i] = digests[i].key();
  return keys;
}

// What one line's blocks are made from beyond the shared part: its name,
// kind and drawn range, every field of its elements (elements: their
// digest) and its station line. Not its place in the tables: a change of a
// line moves the others.
std::array<uint64_t, 2> lineKey(int32_t line, std::string_view name, double start, double end, int32_t calcMode,
                                const std::array<uint64_t, 2>& elements) {
  const KernelTables& k = kernelTables();
  Digest d;
  d.text(name);
  d.value(start);
  d.value(end);
  d.value(calcMode);
  // The lines of the tables are mirrored with the axes, a block's added lines not.
  d.value(line <= k.lines.lineCount);
  const bool tabled = line <= int32_t(k.lines.lineKind.size());
  d.value(tabled ? k.lines.lineKind(line) : 0);
  const int32_t n = tabledElements(line);
  d.value(n);
  if (n > 0) d.value(elements);
  // Its station line: the row, its breaks and ranges as far as counted.
  const StationLineTable& st = engineTables().stationLineTable;
  const int32_t i = stationLineOf(line);
  d.value(i != 0);
  if (i != 0) {
    for (int32_t c = 1; c <= 3; ++c) {
      d.value(st.intParam(i, c));
      d.value(st.realParam(i, c));
    }
    d.value(st.displayMode(i));
    const int32_t breaks = std::clamp<int32_t>(st.breakCount(i), 0, int32_t(st.breakData.extent(1)));
    d.value(breaks);
    for (int32_t j = 1; j <= breaks; ++j)
      for (int32_t c = 1; c <= 3; ++c) d.value(st.breakData(i, j, c));
    const int32_t ranges = std::clamp<int32_t>(st.rangeCount(i), 0, int32_t(st.rangeLine.extent(1)));
    d.value(ranges);
    for (int32_t j = 1; j <= ranges; ++j)
      for (int32_t c = 1; c <= 2; ++c) {
        d.value(st.rangeLine(i, j, c));
        d.value(st.rangeLength(i, j, c));
      }
  }
  return d.key();
}

// A line of a correction line is made from other lines: never kept.
bool keepable(int32_t line) {
  const IntArray& slots = engineTables().correctionLines.slotOfLine;
  return line > int32_t(slots.size()) || slots(line) == 0;
}

int32_t plotLineCount() {
  const BlockTable& b = engineTables().blockTable;
  int32_t count = kernelTables().lines.lineCount;
  if (b.currentBlock >= 1) count += b.addLineCount(b.currentBlock);
  return std::min(count, sizeLimits().maxln);
}

// Cleared on every return of the writer.
struct PlotInProgress {
  PlotInProgress() { engineTables().switches.planPlot = 1; }
  ~PlotInProgress() { engineTables().switches.planPlot = 0; }
  PlotInProgress(const PlotInProgress&) = delete;
  PlotInProgress& operator=(const PlotInProgress&) = delete;
};

}  // namespace

// The point sequence gives a joint twice, as the end of one element and the
// start of the next; the file holds it once, with both codes, as the first
// point of the next part. A run whose points all fall on the next run's
// first point (an element shorter than the point tolerance) is left out
// with its flags, so that every part holds a point.
void shareJoints(PointArrays p, int32_t& count, int32_t* runStarts, int32_t* runFlags, int32_t& runs) {
  int32_t kept = 0;
  int32_t run = 1;  // next run whose start is still to be placed
  for (int32_t i = 0; i < count; ++i) {
    const bool runStart = run < runs && runStarts[run] - 1 <= i;
    const bool joint = kept > 0 && std::hypot(p.x[i] - p.x[kept - 1], p.y[i] - p.y[kept - 1]) < kSamePlotPoint &&
                       std::fabs(p.length[i] - p.length[kept - 1]) < kSamePlotPoint;
    int32_t to = kept;
    if (joint) {
      to = kept - 1;
      p.flags[i] |= p.flags[to];
      if (!runStart) {
        p.flags[to] = p.flags[i];
        continue;
      }
    }
    p.length[to] = p.length[i];
    p.x[to] = p.x[i];
    p.y[to] = p.y[i];
    p.direction[to] = p.direction[i];
    p.flags[to] = p.flags[i];
    // Every run that starts here (two runs on one point leave the first empty).
    while (run < runs && runStarts[run] - 1 <= i) runStarts[run++] = to + 1;
    kept = to + 1;
  }
  count = kept;
  for (; run < runs; ++run) runStarts[run] = count + 1;  // runs beyond the last point: empty
  runStarts[runs] = count + 1;
  int32_t parts = 0;
  for (int32_t k = 0; k < runs; ++k) {
    if (runStarts[k + 1] <= runStarts[k]) continue;
    runStarts[parts] = runStarts[k];
    runFlags[parts] = runFlags[k];
    ++parts;
  }
  runs = parts;
  runStarts[runs] = count + 1;
}

LocalFrame LocalFrame::of(const LipFrame& frame) {
  LocalFrame f;
  f.sign = frame.axisSign;
  f.x0 = frame.x0;
  f.y0 = frame.y0;
  f.angle = frame.angle;
  f.cosine = std::cos(frame.angle);
  f.sine = std::sin(frame.angle);
  return f;
}

int32_t WRITEFILELIP(std::string_view path, PlotRequest& request, PlotExtent& extent) {
  if ((request.switches & kPlotRecalculate) != 0 && WRITEFILELST(0) != 0) {
    warningBox("計算失敗しました。");
    return -1;
  }
  PlotInProgress inProgress;
  const LocalFrame f = fixFrame(request);
  FileSave file;
  if (!file.open(kPlotUnit, path, kPlotRecordLength)) {
    warningBox("ファイルが開けません。");
    return -1;
  }
  // The plan view reads the file at once and removes it.
  file.handOver();
  PlotExtent found;
  const int32_t lineSwitches = request.switches & ~3;
  TextCaches& kept = textCaches();
  const std::array<uint64_t, 2> shared = sharedKey(f, request.twipLength, lineSwitches);
  if (shared != kept.planPlotKey) {
    // Made anew in the slots they had (their buffers kept).
    for (auto& entry : kept.planPlotLines) entry.second.kept = false;
    kept.planPlotKey = shared;
  }
  const uint64_t pass = ++kept.planPlotPass;
  std::string made;
  const int32_t last = plotLineCount();
  const std::vector<std::array<uint64_t, 2>> elements = elementKeys(last);
  for (int32_t line = 1; line <= last; ++line) {
    double start = 0.0, end = 0.0;
    int32_t calcMode = 0;
    const std::string name = blockLineNameText(line);
    findlcat(name, 1, start, end, calcMode);
    KeptBlock& slot = kept.planPlotLines[name];
    const std::array<uint64_t, 2> key = lineKey(line, name, start, end, calcMode, elements[std::size_t(line - 1)]);
    if (!slot.kept || slot.key != key || slot.pass == pass) {
      // Work that listed or showed anything is done again next time.
      const int32_t listed = runTables().listing.lineCount;
      const int64_t shown = frameState().messagesShown;
      made.clear();
      PlotRecords out(made, file);
      PlotExtent lineExtent;
      LIPLIN(out, kPlotLine, line, start, end, request.twipLength, lineSwitches, lineExtent, f);
      LIPFLG(out, kPlotLabels, line, start, end, f);
      // Copied at its size: a slot is made once and kept.
      slot.records.assign(made);
      slot.key = key;
      slot.extent = {lineExtent.xmin, lineExtent.ymin, lineExtent.xmax, lineExtent.ymax};
      slot.kept = keepable(line) && !out.refused() && listed == runTables().listing.lineCount &&
                  shown == frameState().messagesShown;
    }
    slot.pass = pass;
    file.writeLines(slot.records);
    found.xmin = std::min(found.xmin, slot.extent[0]);
    found.ymin = std::min(found.ymin, slot.extent[1]);
    found.xmax = std::max(found.xmax, slot.extent[2]);
    found.ymax = std::max(found.ymax, slot.extent[3]);
  }
  // The lines gone or renamed since.
  std::erase_if(kept.planPlotLines, [&](const auto& entry) { return entry.second.pass != pass; });
  std::string records;
  PlotRecords out(records, file);
  const BlockTable& b = engineTables().blockTable;
  const int32_t crosses = std::min(b.crossCount(0), sizeLimits().maxcr);
  for (int32_t cross = 1; cross <= crosses; ++cross) writeCross(out, cross, f);
  writeMarks(out, f);
  file.writeLines(records);
  if (!file.commit()) {
    warningBox("ファイルに書き込めません。");
    return -1;
  }
  extent = found;
  if ((request.switches & 3) != kFrameGiven) {
    request.sign = f.sign;
    request.x0 = f.x0;
    request.y0 = f.y0;
    request.angle = f.angle;
  }
  // The frame kept for the point queries has its angle in (-pi, pi], also
  // when mode 1 gave one beyond; the file took the angle as given.
  writerSettings().lipFrame = LipFrame{f.x0, f.y0, std::atan2(f.sine, f.cosine), f.sign};
  return 0;
}

// ---- labels --------------------------------------------------------------

namespace {

struct LabelWalk {
  int32_t line = 0, stationLine = 0;
  bool reversed = false;
  bool plainCircularNames = false;  // BCC named BC and ECC named EC
  std::vector<LineLabel> labels;
  std::vector<int32_t> kinds;       // kind of each label, 0 for a station break
};

const char* labelName(int32_t kind) {
  switch (kind) {
    case kBTC: return "BTC";
    case kBCC: return "BCC";
    case kECC: return "ECC";
    case kETC: return "ETC";
    case kBC: return "BC";
    case kEC: return "EC";
    case kBIT: return "BIT";
    case kEIT: return "EIT";
    case kBP: return "BP";
    case kEP: return "EP";
    case kIP: return "IP";
    default: return "";
  }
}

int32_t reversedKind(int32_t kind) {
  switch (kind) {
    case kBTC: return kETC;
    case kETC: return kBTC;
    case kBCC: return kECC;
    case kECC: return kBCC;
    case kBC: return kEC;
    case kEC: return kBC;
    case kBIT: return kEIT;
    case kEIT: return kBIT;
    case kBP: return kEP;
    case kEP: return kBP;
    default: return kind;
  }
}

std::string withoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// A label's texts lose their blanks and may fill the record: the station
// and the value are written wider than the lists' fields where those would
// not hold them (a station line of thousands of kilometres, a radius of
// 100 km), so that the label shows them.
constexpr int kLabelStationWidth = 50;  // a station number of 20 digits with its remainder
constexpr int kLabelValueWidth = 20;  // any value within reach with its 4 decimals

std::string stationText(int32_t stationLine, double length) {
  std::string text;
  STATXT(stationLine, length, text, kLabelStationWidth);
  return text;
}

// A label's value in F10.4, or as wide as its 4 decimals need; beyond that,
// in the exponent form.
std::string labelValueText(double value) {
  const std::string fixed = fixcol::formatFixed(value, 10, 4);
  if (fixed.find('*') == std::string::npos) return fixed;
  const std::string wide = fixcol::formatFixed(value, kLabelValueWidth, 4);
  return wide.find('*') == std::string::npos ? wide : fixcol::formatExp(value, 12, 5, 3);
}

// "R=300.0000", "A=150.0000" or "L=..." by the kind before any renaming.
std::string secondText(int32_t kind, int32_t line, int32_t element) {
  const auto& et = kernelTables().elements;
  char letter = 0;
  double value = 0.0;
  switch (kind) {
    case kBTC:
    case kETC:
    case kBIT:
    case kEIT:
      if (et.code(element, line) >= 200) {
        letter = 'L';
        value = et.length(element, line);
      } else {
        letter = 'A';
        value = et.parameter(element, line);
      }
      break;
    case kBCC: letter = 'R'; value = std::fabs(et.radiusEnd(element, line)); break;
    case kECC:
    case kBC:
    case kEC: letter = 'R'; value = std::fabs(et.radiusStart(element, line)); break;
    default: return "";
  }
  return std::string(1, letter) + "=" + labelValueText(value);
}

std::string firstText(const LabelWalk& w, int32_t kind, double length) {
  int32_t named = w.reversed ? reversedKind(kind) : kind;
  if (w.plainCircularNames && named == kBCC) named = kBC;
  if (w.plainCircularNames && named == kECC) named = kEC;
  return std::string(labelName(named)) + "=" + stationText(w.stationLine, length);
}

// Merge of a start label with the previous point's label: 1 drop the new
// one, 2 the new one replaces the previous one, 0 keep both.
int mergeOf(int32_t previous, int32_t next) {
  if ((previous == kEIT && next == kBC) || (previous == kEC && next == kETC) || (previous == kBCC && next == kBC) ||
      (previous == kEC && next == kBTC))
    return 1;
  if ((previous == kEC && next == kBIT) || (previous == kEC && next == kECC) || (previous == kETC && next == kBC) ||
      (previous == kBTC && next == kBC))
    return 2;
  return 0;
}

}  // namespace

void LINFLG(int32_t line, double start, double end, std::vector<LineLabel>& labels) {
  labels.clear();
  const auto& et = kernelTables().elements;
  const StationLineTable& st = engineTables().stationLineTable;
  LabelWalk w;
  w.line = line;
  w.stationLine = stationLineOf(line);
  if (w.stationLine < 1 || w.stationLine > st.count) return;
  w.reversed = st.realParam(w.stationLine, 3) < 0.0;
  const int32_t option11 = engineTables().switches.contOption(11);
  w.plainCircularNames = option11 / 100 % 10 == 0 && option11 / 1000 % 10 == 0;
  const bool mathAxes = engineTables().switches.axisFlag == 1;
  const int32_t n = kernelTables().lines.elementCount(line);

  AXMIRR();
  double total = 0.0;
  for (int32_t j = 1; j <= n; ++j) total += et.length(j, line);
  const double absoluteEnd = end + total;
  auto inRange = [&](double length) { return start - kSameLength < length && length < absoluteEnd + kSameLength; };

  int32_t previousKind = 0;  // label of the previous examined point, 0 none
  bool examined = false;
  double length = 0.0;
  auto append = [&](int32_t kind, int32_t j, double atLength, double x, double y, double direction, int32_t side) {
    LineLabel label;
    label.x = x;
    label.y = y;
    label.direction = direction;
    label.side = side;
    label.first = firstText(w, kind, atLength);
    label.second = secondText(kind, line, j);
    w.labels.push_back(label);
    w.kinds.push_back(kind);
  };
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t family = et.code(j, line) % 100 / 10;
    const double r1 = et.radiusStart(j, line), r2 = et.radiusEnd(j, line);
    const int32_t side = r1 < kSameLength && r2 < kSameLength ? -1 : 1;
    if (inRange(length)) {
      int32_t kind = 0;
      if (family == 1) {
        if (j == 1) kind = kBP;
        else if (!examined || previousKind == 0) kind = kIP;
      } else if (family == 2) {
        kind = kBC;
      } else if (family == 3 || family == 5) {
        kind = r1 == 0.0 ? kBTC : kBIT;
      } else if (family == 4 || family == 6) {
        kind = r2 == 0.0 ? kECC : kBIT;
      }
      const int merge = kind != 0 && previousKind != 0 ? mergeOf(previousKind, kind) : 0;
      if (merge == 1) {
        kind = 0;
      } else if (merge == 2) {
        w.labels.pop_back();
        w.kinds.pop_back();
      }
      if (kind == kIP) {
        const double a1 = et.endAngle(j - 1, line), a2 = et.startAngle(j, line);
        int32_t ipSide = std::sin(a2 - a1) > 0.0 ? 1 : -1;
        if (!mathAxes) ipSide = -ipSide;
        append(kind, j, length, et.startX(j, line), et.startY(j, line),
               std::atan2(std::sin(a1) + std::sin(a2), std::cos(a1) + std::cos(a2)), ipSide);
      } else if (kind != 0) {
        append(kind, j, length, et.startX(j, line), et.startY(j, line), et.startAngle(j, line), side);
      }
      previousKind = kind;
      examined = true;
    }
    length += et.length(j, line);
    if (inRange(length)) {
      int32_t kind = 0;
      if (family == 1) {
        if (j == n) kind = kEP;
      } else if (family == 2) {
        kind = kEC;
      } else if (family == 3 || family == 5) {
        kind = r1 == 0.0 ? kBCC : kEIT;
      } else if (family == 4 || family == 6) {
        kind = r2 == 0.0 ? kETC : kEIT;
      }
      if (kind != 0) append(kind, j, length, et.endX(j, line), et.endY(j, line), et.endAngle(j, line), side);
      previousKind = kind;
      examined = true;
    }
  }

  // Station breaks: a break on a label point takes over its slot.
  for (int32_t k = 1; k <= st.breakCount(w.stationLine); ++k) {
    const double at = st.breakData(w.stationLine, k, 1);
    if (!inRange(at)) continue;
    int32_t element = 0, flag = 0;
    double x = 0.0, y = 0.0, direction = 0.0;
    LENXY(line, element, at, x, y, direction, flag);
    LineLabel label;
    label.x = x;
    label.y = y;
    label.direction = direction;
    const bool known = element >= 1 && element <= n;
    label.side = known && et.radiusStart(element, line) <= 0.0 && et.radiusEnd(element, line) <= 0.0 ? -1 : 1;
    label.first = "SP=" + stationText(w.stationLine, at - kSameLength);
    label.second = "SP=" + stationText(w.stationLine, at + kSameLength);
    if (w.reversed) std::swap(label.first, label.second);
    auto same = std::find_if(w.labels.begin(), w.labels.end(), [&](const LineLabel& l) {
      return std::hypot(l.x - x, l.y - y) <= kSameLength;
    });
    if (same != w.labels.end()) {
      *same = label;
    } else {
      w.labels.push_back(label);
      w.kinds.push_back(0);
    }
  }
  AXMIRR();

  for (LineLabel& label : w.labels) {
    if (w.reversed) {
      label.direction += geo::kPi;
      label.side = -label.side;
    }
    label.direction = textDirectionOnLine(line, label.direction);
    label.first = withoutBlanks(label.first);
    label.second = withoutBlanks(label.second);
  }
  labels = std::move(w.labels);
}

}  // namespace qx
