/*
 * Answers queries about the place a user points at: which lines and crosses run near it, where
 * they cross, and what holds at one crossing. GETLN and GETLN2 turn the given point into plan
 * coordinates and let pickln build a list sorted by distance; GETLN2 passes that list on to
 * crossln, which intersects its entries pair by pair. CALCKOTEN starts from two names instead, has
 * crossln find their crossing and describes both items there. The queries read the shared engine
 * and kernel tables, and for their duration they divert the engine's listing and borrow its cut
 * line, so both must be put back before control returns.
 */
#include "store/line_queries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/crossing.h"
#include "geometry/engine_link.h"
#include "geometry/angles.h"
#include "geometry/frame.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/plane.h"
#include "geometry/table_names.h"
#include "geometry/line_crossing.h"
#include "geometry/station.h"
#include "output/display_stops.h"
#include "steps/point_projection.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "output/writer_settings.h"
#include "store/record_store.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Displayed parts are widened by this much at both ends when lines are tested.
constexpr double kStopTolerance = 1e-6;
// The pick list keeps entries within this distance of the nearest one ...
constexpr double kPickSlack = 1.0;
// ... or within this factor of its distance.
constexpr double kPickFactor = 2.0;
// Crossings that GETLN2 returns at most.
constexpr int32_t kNearCrossings = 10;
// A value CALCKOTEN cannot give.
constexpr double kNoValue = 1e100;

// A stretch of positions along a line or cross, both ends included. With 0 to 10 and a slack of
// 1e-6, 10.0000005 is still held.
struct Span {
  double from = 0.0, to = 0.0;
  bool holds(double at, double slack) const { return at >= from - slack && at <= to + slack; }
};

double lineLength(int32_t line, int depth = 0) {
  // A correction line runs as long as its base line plus what its detour adds
  // (the slots are few: a chain of correction lines ends within them).
  engine_link::CorrectionLine corr;
  // With a base length of 100, S4 of 40 and T4 of 42 the result is 102. A line that is its own
  // base, or a chain deeper than the slots, falls through to the sum of its elements, so the
  // recursion always ends.
  if (depth <= kCorrectionSlots && engine_link::correctionLine(line, corr) && corr.baseLine != line)
    return lineLength(corr.baseLine, depth + 1) - corr.S4 + corr.T4;
  double total = 0.0;
  for (int32_t e = 1; e <= kernelTables().lines.elementCount(line); ++e) total += kernelTables().elements.length(e, line);
  return total;
}

// For a line, findlcat's end counts from the line's far end, hence the added length: an end of -3
// on a line of length 100 gives 97. For a cross both values are used as they come.
Span displayedPart(const PickEntry& item) {
  double start = 0.0, end = 0.0;
  int32_t flag = 0;
  findlcat(item.name, item.kind, start, end, flag);
  if (item.kind == 1) end += lineLength(item.index);
  return {start, end};
}

}  // namespace

// Rewinding makes the query's messages overwrite those of the one before. Instances may nest, as
// when CALCKOTEN calls crossln: the inner one saves the diverted listing and restores just that.
QueryListing::QueryListing() : saved_(engineTables().listing) {
  engineTables().listing.unit = kFallbackListingUnit;
  IW_REWIND(kFallbackListingUnit);
}

QueryListing::~QueryListing() { engineTables().listing = saved_; }

namespace {

// upper_bound places an entry behind those of equal distance, so ties keep the order in which they
// were found.
void insertByDistance(std::vector<PickEntry>& list, const PickEntry& entry) {
  const auto at = std::upper_bound(list.begin(), list.end(), entry.distance,
                                   [](double d, const PickEntry& e) { return d < e.distance; });
  list.insert(at, entry);
}

// The signed distance from the cross's origin along its direction: with origin (10, 5) and angle
// 0, the point (13, 9) gives 3.
double positionOnCross(int32_t cross, double x, double y) {
  const CrossLine c = crossOf(cross);
  return std::cos(c.angle) * (x - c.x) + std::sin(c.angle) * (y - c.y);
}

}  // namespace

// Rotates by the frame's angle and shifts to its origin; axisSign -1 mirrors y first. With origin
// (100, 50), angle 0 and axisSign -1, (2, 3) becomes (102, 47).
void lipToPlan(double x, double y, double& planX, double& planY) {
  const LipFrame& f = writerSettings().lipFrame;
  planX = f.x0 + x * std::cos(f.angle) - f.axisSign * y * std::sin(f.angle);
  planY = f.y0 + x * std::sin(f.angle) + f.axisSign * y * std::cos(f.angle);
}

std::vector<PickEntry> pickln(double x, double y) {
  QueryListing listing;
  std::vector<PickEntry> list;
  const BlockTable& blocks = engineTables().blockTable;
  const int32_t lines =
      std::min(kernelTables().lines.lineCount + blocks.addLineCount(blocks.currentBlock), sizeLimits().maxln);
  for (int32_t i = 1; i <= lines; ++i) {
    int32_t element = 0, flag = 0;
    double length = 0.0, fx = 0.0, fy = 0.0, direction = 0.0;
    PERLIN(i, element, x, y, length, fx, fy, direction, flag);
    if (flag < 0) continue;
    PickEntry entry{blockLineNameText(i), 1, i, std::hypot(x - fx, y - fy)};
    // The foot of the perpendicular must lie on the displayed part: a line that ends just short of
    // the point is dropped, however near its end is.
    if (!displayedPart(entry).holds(length, kStopTolerance)) continue;
    insertByDistance(list, entry);
  }
  const int32_t crosses = std::min(blocks.crossCount(0), sizeLimits().maxcr);
  for (int32_t j = 1; j <= crosses; ++j) {
    const CrossLine c = crossOf(j);
    // This is the distance to the cross extended without end; the test after it limits the cross
    // to its displayed part.
    PickEntry entry{crossNameText(j, 0), 2, j,
                    std::fabs(-std::sin(c.angle) * (x - c.x) + std::cos(c.angle) * (y - c.y))};
    if (!displayedPart(entry).holds(positionOnCross(j, x, y), 0.0)) continue;
    insertByDistance(list, entry);
  }
  if (list.size() >= 2) {
    const double nearest = list.front().distance;
    std::size_t keep = 1;
    while (keep < list.size()) {
      const double d = list[keep].distance;
      // An entry must fail both limits to end the list. With the nearest at 5, one at 9 stays
      // (within the factor) and one at 10.5 goes; with the nearest at 0.3, one at 1.2 stays
      // (within the slack). As the list is sorted, all later entries fail too.
      if (std::fabs(nearest - d) > kPickSlack && std::fabs(d) > kPickFactor * std::fabs(nearest)) break;
      ++keep;
    }
    list.resize(keep);
  }
  return list;
}

// Returns at most `capacity` crossings, nearest to (x, y) first, and at most one for each pair of
// items.
std::vector<CrossingEntry> crossln(double x, double y, const std::vector<PickEntry>& items, int32_t capacity) {
  QueryListing listing;
  std::vector<CrossingEntry> list;
  std::vector<Span> spans;
  for (const PickEntry& item : items) spans.push_back(displayedPart(item));

  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      CrossingEntry c;
      std::size_t firstItem = i, secondItem = j;
      const PickEntry &a = items[i], &b = items[j];
      if (a.kind == 1 && b.kind == 1) {
        int32_t e1 = 0, e2 = 0, flag = 0;
        LINLIN(a.index, b.index, x, y, e1, e2, c.x, c.y, c.direction1, c.direction2, c.position1, c.position2,
               flag);
        if (flag != 0) continue;
      } else if ((a.kind == 1 && b.kind == 2) || (a.kind == 2 && b.kind == 1)) {
        // In a mixed pair the line becomes the first item and the cross the second, whatever their
        // order in `items`. The span tests and the result use the swapped indexes, so that they
        // match position1 and position2.
        if (a.kind == 2) std::swap(firstItem, secondItem);
        const PickEntry &line = items[firstItem], &cross = items[secondItem];
        // The cross through the foot of the picked point: where the line meets
        // the cross several times, the crossing nearest the picked place wins.
        const CrossLine k = crossOf(cross.index);
        double ca = 0.0, cb = 0.0, cc = 0.0, footX = 0.0, footY = 0.0;
        LINPTA(k.x, k.y, k.angle, ca, cb, cc);
        PERFT(ca, cb, cc, x, y, footX, footY);
        CutLine& cut = engineTables().cutLine;
        const CutLine saved = cut;
        cut = {footX, footY, k.angle};
        int32_t element = 0, flag = 0;
        point(line.index, element, kCutLineCross, c.position1, c.x, c.y, c.direction1, flag);
        // Restored before the flag is tested, so that the skip cannot leave the engine with this
        // query's cut line.
        cut = saved;
        if (flag != 0) continue;
        c.position2 = positionOnCross(cross.index, c.x, c.y);
        c.direction2 = k.angle;
      } else if (a.kind == 2 && b.kind == 2) {
        const CrossLine p = crossOf(a.index), q = crossOf(b.index);
        if (CROSPA(p.x, p.y, p.angle, q.x, q.y, q.angle, c.x, c.y, c.position1) != 0) continue;
        c.position2 = positionOnCross(b.index, c.x, c.y);
        c.direction1 = p.angle;
        c.direction2 = q.angle;
      } else {
        warningBox("error in getln2");
        continue;
      }
      if (!spans[firstItem].holds(c.position1, kStopTolerance) ||
          !spans[secondItem].holds(c.position2, kStopTolerance))
        continue;
      c.first = items[firstItem];
      c.second = items[secondItem];
      c.distance = std::hypot(x - c.x, y - c.y);
      const auto at = std::upper_bound(list.begin(), list.end(), c.distance,
                                       [](double d, const CrossingEntry& e) { return d < e.distance; });
      // A crossing that would land behind a full list is skipped; a nearer one pushes out the
      // last. With capacity 1 just the nearest remains, and of two equally near the one found
      // first.
      if (at - list.begin() >= capacity) continue;
      list.insert(at, c);
      if (int32_t(list.size()) > capacity) list.pop_back();
    }
  }
  return list;
}

std::vector<std::string> GETLN(double x, double y) {
  double px = 0.0, py = 0.0;
  lipToPlan(x, y, px, py);
  std::vector<std::string> names;
  for (const PickEntry& e : pickln(px, py)) names.push_back(e.name);
  return names;
}

// The point is given in the lip frame, but the crossings come back in plan coordinates.
std::vector<CrossingEntry> GETLN2(double x, double y) {
  double px = 0.0, py = 0.0;
  lipToPlan(x, y, px, py);
  return crossln(px, py, pickln(px, py), kNearCrossings);
}

namespace {

double packedDegrees(double angle) {
  int32_t degrees = 0, minutes = 0;
  double seconds = 0.0;
  RADDMS(angle, degrees, minutes, seconds);
  return dmspack(double(degrees), double(minutes), seconds);
}

// Fills values with direction, position, height, gradient and position along the station line;
// what cannot be found stays kNoValue. The text has three fields, at 0, 64 and 128, blank where
// nothing applies.
void describeItem(const PickEntry& item, double position, double direction, double x, double y, KotenItem& out) {
  const auto& st = engineTables().stationLineTable;
  out.values[0] = packedDegrees(ANGNRM(direction));
  out.values[1] = position;
  out.values[2] = kNoValue;
  out.values[3] = kNoValue;
  out.values[4] = kNoValue;
  out.text.assign(192, ' ');

  int32_t station = 0, group = 0;
  if (item.kind == 1) {
    double cosine = 0.0, sine = 0.0, height = 0.0, underside = 0.0, gradient = 0.0, left = 0.0, right = 0.0;
    LNPROJ(item.index, 0, x, y, direction, 0, cosine, sine, height, underside, gradient, left, right, station, group);
    if (group != 0) {
      out.values[2] = height;
      out.values[3] = gradient;
      if (station >= 1 && station <= st.count && st.line(station) >= 1)
        out.text.replace(0, 5, blockLineNameText(st.line(station)));
      const auto& names = engineTables().crossSlopeTable.groupName;
      // The group's 32-character name, held in eight 4-byte words.
      for (int w = 0; w < 8; ++w) std::memcpy(out.text.data() + 64 + 4 * w, &names(w + 1, group), 4);
    } else {
      station = 0;
    }
  }

  // STAPNT chooses the station line for a line without a group and, when rangeFlag is set, for
  // every item, replacing the one from LNPROJ. A cross without rangeFlag gets none.
  if (st.rangeFlag != 0 || (item.kind == 1 && group == 0)) {
    int32_t choice = 0;
    STAPNT(item.kind == 1 ? item.index : 0, x, y, choice);
    // maxst + j names station line j carried by the line itself.
    const int32_t maxst = sizeLimits().maxst;
    // With maxst 20, a choice of 23 gives (23 - 1) % 20 + 1 = 3, and 20 stays 20.
    station = choice > 0 ? (choice - 1) % maxst + 1 : 0;
  }
  if (station >= 1 && station <= st.count && st.line(station) >= 1) {
    int32_t element = 0, flag = 0;
    double length = 0.0, fx = 0.0, fy = 0.0, t = 0.0;
    PERLIN(st.line(station), element, x, y, length, fx, fy, t, flag);
    if (flag >= 0) {
      out.values[4] = length;
      out.text.replace(128, 5, blockLineNameText(st.line(station)));
    }
  }
}

}  // namespace

// Takes x and y in plan coordinates, without the conversion GETLN makes; they decide which
// crossing counts when the items meet more than once. On -1 the result and both items are left
// untouched.
int32_t CALCKOTEN(double x, double y, const std::string& name1, const std::string& name2, double result[3],
                  KotenItem& item1, KotenItem& item2) {
  auto lookUp = [](const std::string& name, PickEntry& entry) {
    entry.name = name;
    // Lines are searched first, so a name borne by both a line and a cross means the line.
    if (const int32_t line = LINNO(nameWords(name)); line != 0) {
      entry.kind = 1;
      entry.index = line;
      return true;
    }
    if (const int32_t cross = CRSNO(nameWords(name)); cross != 0) {
      entry.kind = 2;
      entry.index = cross;
      return true;
    }
    return false;
  };
  // The station lookups after the crossing warn too: the query's listing
  // stays in place until the last of them.
  QueryListing listing;
  std::vector<PickEntry> items(2);
  if (!lookUp(name1, items[0]) || !lookUp(name2, items[1])) return -1;
  const std::vector<CrossingEntry> crossings = crossln(x, y, items, 1);
  if (crossings.empty()) return -1;
  const CrossingEntry& c = crossings.front();

  result[0] = c.x;
  result[1] = c.y;
  // The angle between the two directions, 0 to 180 degrees.
  const double cross = std::cos(c.direction1) * std::sin(c.direction2) - std::sin(c.direction1) * std::cos(c.direction2);
  const double dot = std::cos(c.direction1) * std::cos(c.direction2) + std::sin(c.direction1) * std::sin(c.direction2);
  // atan2 gives the signed turn from one direction to the other, so directions of 350 and 10
  // degrees yield 20, not 340.
  result[2] = packedDegrees(std::fabs(std::atan2(cross, dot)));
  describeItem(c.first, c.position1, c.direction1, c.x, c.y, item1);
  describeItem(c.second, c.position2, c.direction2, c.x, c.y, item2);
  return 0;
}

}  // namespace qx
