#include "output/section_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "bridge/leveling.h"
#include "geometry/crossing.h"
#include "geometry/frame.h"
#include "geometry/table_names.h"
#include "steps/crossing_list.h"
#include "output/dxf_template.h"
#include "engine/listing_control.h"
#include "steps/result_records.h"
#include "steps/point_projection.h"
#include "base/card_numbers.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/file_save.h"
#include "base/fixcol.h"
#include "base/message_hook.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kSectionPlotUnit = 32;
constexpr int32_t kScratchUnit = 44;
constexpr int32_t kSectionPlotRecordLength = 80;
constexpr std::size_t kTitleLength = 32;

// Record codes of the section plot file.
constexpr int32_t kSectionRecord = 20;
constexpr int32_t kGroupRecord = 21;
constexpr int32_t kSurfaceRecord = 22;
constexpr int32_t kPointRecord = 31;
// List entry and point code of a break between two runs of an outline.
constexpr int32_t kBreak = -1;

// ---- records of the plot file ---------------------------------------------

struct PlotBox {
  double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
  void widen(double x, double y) {
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
};

// One point given to csview3: a code (above 0 drawn, 0 or below a break),
// the abscissa and two heights (the second written only when it differs).
struct PlotPoint {
  int32_t code = 0;
  double x = 0.0, first = 0.0, second = 0.0;
};

std::string headerLine(int32_t code, std::string_view name, int32_t points, int32_t parts, const std::string* title) {
  std::string r = fixcol::formatInt(code, 5) + ",\"";
  fixcol::appendPadded(r, name, 5);
  r += "\"," + fixcol::formatInt(points, 5) + "," + fixcol::formatInt(parts, 5);
  if (title != nullptr) {
    r += ",\"";
    fixcol::appendPadded(r, *title, int(kTitleLength));
    r += '"';
  }
  return r;
}

// The part line: its point count and two zero directions; the zero flag word
// is blank and cut.
std::string partLine(int32_t points) {
  std::string r = fixcol::formatInt(points, 5) + ",";
  fixcol::appendFixed(r, 0.0, 15, 8);
  r += ",";
  fixcol::appendFixed(r, 0.0, 15, 8);
  return r + ",";
}

std::string pointLine(double x, double y, int32_t code) {
  return FORMND(x, 15) + "," + FORMND(y, 15) + "," + fixcol::formatInt(code, 5);
}

// Where the records of the plot go. A point value that is no number
// (infinite or NaN) has no field: FORMND leaves it blank, which the view
// reads as 0, so the plot fails instead.
class Sink {
 public:
  Sink(std::function<void(std::string_view)> write, bool& unwritable)
      : write_(std::move(write)), unwritable_(unwritable) {}
  void operator()(std::string_view line) const { write_(line); }
  void point(double x, double y, int32_t code) const {
    if (std::isfinite(x) && std::isfinite(y)) write_(pointLine(x, y, code));
    else unwritable_ = true;
  }

 private:
  std::function<void(std::string_view)> write_;
  bool& unwritable_;
};

// csview3: one record, its parts the runs of points with a code above 0.
void csview3(const Sink& out, int32_t code, std::string_view name, const std::vector<PlotPoint>& points,
             const std::string* title, PlotBox& extent) {
  if (points.empty()) return;
  std::vector<std::vector<std::pair<double, double>>> parts;
  bool inPart = false;
  for (const PlotPoint& p : points) {
    if (p.code <= 0) {
      inPart = false;
      continue;
    }
    if (!inPart) parts.emplace_back();
    inPart = true;
    parts.back().emplace_back(p.x, p.first);
    if (p.second != p.first) parts.back().emplace_back(p.x, p.second);
  }
  if (int32_t(parts.size()) > sizeLimits().maxcg) {
    warningBox("Program error in csview3");
    return;
  }
  int32_t total = 0;
  for (const auto& part : parts) total += int32_t(part.size());
  out(headerLine(code, name, total, int32_t(parts.size()), title));
  for (const auto& part : parts) {
    out(partLine(int32_t(part.size())));
    for (const auto& [x, y] : part) {
      out.point(x, y, 0);
      extent.widen(x, y);
    }
  }
}

// ---- the section of one cross ---------------------------------------------

// A section point: a selected line's point on the cross inside its range.
struct SectionPoint {
  int32_t line = 0, group = 0;
  double x = 0.0, y = 0.0;  // plan
  std::array<std::pair<double, double>, 7> pairs{};
  std::array<bool, 7> valid{};
};

struct Section {
  int32_t cross = 0;  // index among the block's crosses
  double a = 0.0, b = 0.0, c = 0.0;  // the reference line a x + b y + c = 0
  std::vector<SectionPoint> points;
  double abscissa(double x, double y) const { return a * x + b * y + c; }
};


// CSVPNT: the cross's records of the sequential results (one per selected
// line) and its section points.
Section CSVPNT() {
  const PrintSelection& ps = engineTables().printSelection;
  Section s;
  double running = 0.0;
  for (int32_t i = 1; i <= ps.lineCount; ++i) {
    SequentialResults r;
    if (!readSequentialResults(r)) break;
    s.cross = r.crossNumber;
    if (r.inRange == 0 || int32_t(s.points.size()) >= sizeLimits().maxln) continue;
    if (s.points.empty()) LINPTA(r.x, r.y, std::numbers::pi / 2.0 + r.crossDirection, s.a, s.b, s.c);
    SectionPoint p;
    p.line = r.lineNumber;
    p.group = r.group;
    p.x = r.x;
    p.y = r.y;
    running += r.centreDifference;
    // Haunch thickness and girder top, adjusting thickness and girder
    // surface at the point.
    PlanePointValues values;
    values.fill(kNoPlaneValue);
    PLNPNT(r.lineOrdinal, r.crossOrdinal, values);
    p.pairs = {{{0.0, r.height},
                {r.x, r.y},
                {r.localX, r.localY},
                {r.height, r.gradient},
                {values[6], values[7]},
                {values[8], values[9]},
                {r.centreDistance, running}}};
    p.valid = {true, true, true, true, values[6] < kNoPlaneValue, values[8] < kNoPlaneValue, true};
    for (const std::size_t k : {std::size_t(4), std::size_t(5)})
      if (!p.valid[k]) p.pairs[k] = {0.0, 0.0};
    s.points.push_back(p);
  }
  for (SectionPoint& p : s.points) p.pairs[0].first = s.abscissa(p.x, p.y);
  return s;
}

// CSVLST: the line list of an outline, a break between the lines of two
// slots, no line twice in a row.
class OutlineList {
 public:
  explicit OutlineList(std::size_t room) : room_(room) {}
  void add(int32_t line, int32_t part) {
    if (part < 0) {
      part_ = 0;
      return;
    }
    if (line != 0 && (entries_.empty() || entries_.back() != line)) {
      if (!entries_.empty() && part_ != part) store(kBreak);
      store(line);
    }
    part_ = part;
  }
  const std::vector<int32_t>& entries() const { return entries_; }

 private:
  void store(int32_t entry) {
    if (entries_.size() < room_) entries_.push_back(entry);
  }
  std::size_t room_;
  int32_t part_ = 0;
  std::vector<int32_t> entries_;
};

// CSVGRP: the outline of group g along the section's cross, slot by slot
// from the outer left curb line to the outer right one.
std::vector<PlotPoint> CSVGRP(int32_t g, const Section& s) {
  const CrossSlopeTable& c = engineTables().crossSlopeTable;
  OutlineList list(std::size_t(std::max(sizeLimits().maxln, 0)));
  for (int32_t slot = 1; slot <= c.memberCount(g); ++slot) {
    if (c.leftCurbFirst(slot, g) != 0) {
      for (int32_t e = c.leftCurbLast(slot, g); e >= c.leftCurbFirst(slot, g); --e) {
        list.add(c.curbLine(e, g), slot);
        list.add(c.curbFromLine(e, g), slot);
      }
    }
    list.add(c.leftLine(slot, g), slot);
    list.add(c.rightLine(slot, g), slot);
    if (c.rightCurbFirst(slot, g) != 0) {
      for (int32_t e = c.rightCurbFirst(slot, g); e <= c.rightCurbLast(slot, g); ++e) {
        list.add(c.curbFromLine(e, g), slot);
        list.add(c.curbLine(e, g), slot);
      }
    }
  }
  std::vector<PlotPoint> points;
  for (const int32_t entry : list.entries()) {
    if (entry == kBreak) {
      points.push_back(PlotPoint{kBreak});
      continue;
    }
    int32_t element = 0, flag = 0;
    double length = 0.0, x = 0.0, y = 0.0, direction = 0.0;
    point(entry, element, s.cross, length, x, y, direction, flag);
    if (flag != 0) continue;
    double cosine = 0.0, sine = 0.0, height = 0.0, underside = 0.0, gradient = 0.0, left = 0.0, right = 0.0;
    int32_t station = 0, group = 0;
    LNPROJ(entry, s.cross, x, y, direction, 0, cosine, sine, height, underside, gradient, left, right, station, group);
    if (group != g) continue;
    points.push_back(PlotPoint{entry, s.abscissa(x, y), height + left, height + right});
  }
  return points;
}

// CSVSFC: the girder-surface line through the points with a girder surface.
std::vector<PlotPoint> CSVSFC(const Section& s) {
  std::vector<PlotPoint> points;
  for (const SectionPoint& p : s.points)
    if (p.valid[5]) points.push_back(PlotPoint{p.line, p.pairs[0].first, p.pairs[5].second, p.pairs[5].second});
  return points;
}

// CSVTBL: one record 31 per section point, its seven value pairs.
void CSVTBL(const Sink& out, const Section& s, PlotBox& extent) {
  constexpr int32_t kPairs = 7;
  for (const SectionPoint& p : s.points) {
    extent.widen(p.pairs[0].first, p.pairs[0].second);
    const std::string title = slopeGroupName(p.group);
    out(headerLine(kPointRecord, blockLineNameText(p.line), kPairs, 1, p.group != 0 ? &title : nullptr));
    out(partLine(kPairs));
    for (std::size_t k = 0; k < std::size_t(kPairs); ++k)
      out.point(p.pairs[k].first, p.pairs[k].second, p.valid[k] ? 1 : 0);
  }
}

// The groups that govern a point of the section, in ascending number.
std::vector<int32_t> governingGroups(const Section& s) {
  std::vector<int32_t> groups;
  const int32_t maxgr = sizeLimits().maxgr;
  for (const SectionPoint& p : s.points)
    if (p.group >= 1 && p.group <= maxgr && std::find(groups.begin(), groups.end(), p.group) == groups.end())
      groups.push_back(p.group);
  std::sort(groups.begin(), groups.end());
  return groups;
}

// The scratch file of one cross's records 21, 22 and 31, in the private
// temporary folder; deleted when the writer ends.
struct ScratchFile {
  bool open() {
    opened = IWF_OPEN(kScratchUnit, "", kUnitGeneratedName | kUnitSilent, kSectionPlotRecordLength) == 0;
    return opened;
  }
  ~ScratchFile() {
    if (opened) IW_CLOSE(kScratchUnit, 1);
  }
  bool opened = false;
};

}  // namespace

int32_t WRITEFILECSVIEWLIP(std::string_view path, SectionExtent& result, int32_t& status) {
  status = CALCCOORDINATE();
  if (status != 0) {
    warningBox("計算失敗しました。");
    return -1;
  }
  FileSave plot;
  ScratchFile scratch;
  if (!plot.open(kSectionPlotUnit, path, kSectionPlotRecordLength) || !scratch.open()) {
    warningBox("ファイルが開けません。");
    return -1;
  }
  bool unwritable = false;
  const Sink toPlot([&plot](std::string_view line) { plot.write(fixcol::trimRight(line)); }, unwritable);
  const Sink toScratch([](std::string_view line) { IWF_WRITE(kScratchUnit, line); }, unwritable);
  IW_REWIND(kSequentialUnit);
  const PrintSelection& ps = engineTables().printSelection;
  const int32_t block = engineTables().blockTable.currentBlock;
  PlotBox overall;
  SectionExtent found;
  // A block whose crosses are lines (output kind 1) writes the bridge-length
  // lists in place of the sequential results: it has no section points.
  const int32_t sections = ps.outputKind == 0 ? ps.crossCount : 0;
  for (int32_t k = 1; k <= sections; ++k) {
    const Section s = CSVPNT();
    // A cross without a section point has nothing to show: no records, and
    // no part in the overall extent.
    if (s.points.empty()) continue;
    PlotBox section;
    for (const int32_t g : governingGroups(s)) {
      const std::string title = slopeGroupName(g);
      csview3(toScratch, kGroupRecord, fixcol::formatInt(g, 5), CSVGRP(g, s), &title, section);
    }
    csview3(toScratch, kSurfaceRecord, fixcol::formatInt(0, 5), CSVSFC(s), nullptr, section);
    CSVTBL(toScratch, s, section);
    found.widest = std::max(found.widest, section.xmax - section.xmin);
    found.tallest = std::max(found.tallest, section.ymax - section.ymin);
    const std::vector<PlotPoint> corners = {{1, section.xmin, section.ymin, section.ymin},
                                            {1, section.xmax, section.ymax, section.ymax}};
    csview3(toPlot, kSectionRecord, crossNameText(s.cross, block), corners, nullptr, overall);
    // The rewind ends the scratch file after this cross's records.
    IW_REWIND(kScratchUnit);
    std::string line;
    while (readUnitLine(kScratchUnit, line)) toPlot(line);
    IW_REWIND(kScratchUnit);
  }
  if (unwritable) plot.refuse();
  if (!plot.commit()) {
    warningBox("ファイルが開けません。");
    return -1;
  }
  found.xmin = overall.xmin;
  found.ymin = overall.ymin;
  found.xmax = overall.xmax;
  found.ymax = overall.ymax;
  result = found;
  return 0;
}

}  // namespace qx
