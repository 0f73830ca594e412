// Joint repair: the elements of a built line need not meet exactly; each
// joint is moved to where the two elements come closest and the elements on
// either side are refitted to their repaired ends.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "geometry/element_loader.h"
#include "geometry/engine_link.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_builders.h"
#include "geometry/line_points.h"
#include "geometry/offset_curves.h"
#include "geometry/plane.h"
#include "geometry/widened_element.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {

namespace {

// Joints closer than this need no repair; feet closer than this coincide.
constexpr double kJointTolerance = 1e-5;
// When the trials run out, the feet of the closest of them may still lie
// this far apart.
constexpr double kLastTrialTolerance = 0.001;
constexpr int kJointTrials = 20;

struct Joint {
  double x = 0, y = 0, direction = 0;
};

// Base positions of two pieces closer than this are one point.
constexpr double kSameBasePoint = 1e-4;
// Widths closer than this at one base point are one width.
constexpr double kSameWidth = 1e-4;

bool dependent(int32_t flag) { return flag == 2 || flag == 3 || flag == 1001 || flag == 1003; }

// The widths of element e of a widening line at its start and its end (a
// single widening laid off a dependent element lies at its one offset from
// it).
std::pair<double, double> elementWidths(const ElementTable& et, int32_t e, int32_t line) {
  const int32_t base = et.baseLine(e, line), baseElement = et.baseRange(e, line);
  const int32_t flag = et.elementFlag(e, line);
  if (flag != 1001 && flag != 1003 && et.elementFlag(baseElement, base) != 1)
    return {et.widening1(e, line), et.widening1(e, line)};
  return {et.widening1(e, line), et.widening2(e, line)};
}

// Whether the sections of a widening line leave joint j (after element j)
// open: the two elements lie beside one base line, the second after the
// first with a stretch of it between them (a gap between sections of stage
// 0) or beside a joint of the base that is itself open, or beside one point
// at different widths (a jump). Such a joint is no misfit of the
// construction: carried to where the two elements come closest, it would
// stretch an element over the gap or bend it towards the other width.
bool openBySections(int32_t line, int32_t j) {
  const KernelTables& k = kernelTables();
  const ElementTable& et = k.elements;
  if (!dependent(et.elementFlag(j, line)) || !dependent(et.elementFlag(j + 1, line))) return false;
  const int32_t base = et.baseLine(j, line);
  if (base != et.baseLine(j + 1, line) || base < 1 || base > k.lines.lineCount) return false;
  const int32_t ea = et.baseRange(j, line), eb = et.baseRange(j + 1, line), m = k.lines.elementCount(base);
  if (ea < 1 || eb < 1 || ea > m || eb > m) return false;
  // The base length from the end of element j to the start of element j + 1.
  double apart = 0.0;
  if (eb == ea) {
    apart = et.widening3(j + 1, line) - (et.length(ea, base) - et.widening4(j, line));
  } else if (eb > ea) {
    apart = et.widening4(j, line) + et.widening3(j + 1, line);
    for (int32_t e = ea; e < eb; ++e) {
      if (e > ea) apart += et.length(e, base);
      if (std::hypot(et.startX(e + 1, base) - et.endX(e, base), et.startY(e + 1, base) - et.endY(e, base)) >
          kSameBasePoint)
        return true;
    }
  } else {
    return false;  // back over the base: an overlap, closed as ever
  }
  if (apart < -kSameBasePoint) return false;
  if (apart > kSameBasePoint) return true;
  return std::abs(elementWidths(et, j + 1, line).first - elementWidths(et, j, line).second) > kSameWidth;
}

}  // namespace

bool jointLeftOpen(int32_t line, int32_t j) {
  const ElementTable& et = kernelTables().elements;
  return std::hypot(et.startX(j + 1, line) - et.endX(j, line), et.startY(j + 1, line) - et.endY(j, line)) >
             kJointTolerance &&
         !openBySections(line, j);
}

namespace {

bool quiet() { return engine_link::quietLevel() >= 1; }

void listJointFailure(int32_t line, int32_t j, int32_t trials, double gap) {
  if (quiet()) return;
  listLine((fixcol::Writer("(A,A,A5,A,I3,A,I3,A,I3,A,E16.7)")
            << " " << cp932("*** 注意 *** ライン名；") << lineNameText(line)
            << cp932("  接合部の修正失敗  要素番号；") << j << " -" << j + 1 << cp932("  試行回数；") << trials
            << cp932("  重なりまたは開き；") << gap)
               .str());
}

void listRefitFailure(int32_t line, int32_t j, int32_t error) {
  if (quiet()) return;
  listLine((fixcol::Writer("(A,A,4X,A,A5,4X,A,I5,5X,A,I5,5X,A,I5)")
            << " " << cp932("*** エラー *** (elmt5w)要素の開き，重なりの修正失敗") << cp932("ライン名；")
            << lineNameText(line) << cp932("ライン番号；") << line << cp932("要素番号；") << j
            << cp932("エラー番号；") << error)
               .str());
}

// Slope of a linear widening from `from` to `to` over a piece; a piece of
// length 0 is a step with no slope.
double linearSlope(double from, double to, double length) { return length == 0.0 ? 0.0 : (to - from) / length; }

// Re-cuts a linear widening to the new piece [G, v] of the old piece [w, ...].
// A step (old piece of length 0) keeps its end width.
void recutLinear(ElementTable& et, int32_t j, int32_t l, double oldFrameLength, double G, double w, double v) {
  const double end = et.wideningChange(j, l);
  const double start = oldFrameLength == 0.0 ? end : et.wideningStart(j, l);
  const double slope = linearSlope(start, end, oldFrameLength);
  et.wideningStart(j, l) = start + slope * (G - w);
  et.wideningChange(j, l) = start + slope * (v - w);
}

// Which ends of an element in the transition form keep their frame
// parameter: an end that the repair of the joints leaves where it was.
// Found again by the feet of its point on the elements the line is laid off,
// such an end can move: at the end of a section whose width slopes, a point
// far beside the element (a line laid off a line laid off it) has a second
// foot on the element carried on beyond the section, where its width no
// longer slopes, and the element would be carried on that far.
struct KeptEnds {
  bool start = false, end = false;
};

// Refits an element of code above 100 on its base element between base
// lengths G and v; 0 or error 12.
int32_t refitTransition(ElementTable& et, int32_t j, int32_t l, int32_t baseLine, int32_t baseElement, double G,
                        double v, KeptEnds kept = {}) {
  ELMGET(baseLine, baseElement);
  CurrentElement base = kernelTables().current;
  const double baseLength = et.length(baseElement, baseLine);
  const int32_t baseTens = base.family % 10;
  if (baseTens == 4 || baseTens == 6) {
    const double g = G;
    G = baseLength - v;
    v = baseLength - g;
    std::swap(kept.start, kept.end);
  }
  const int32_t count = base.widening.type[0] > 10000 ? 2 : 0;
  double x = 0, y = 0, dir = 0, toStart = 0;
  OFFWLK(base.code, base.frameStart, base.radius1, base.radius2, base.parameter, base.widening, count,
         base.parallelOffset, x, y, dir, toStart);
  double pStart = 0, pEnd = 0;
  OFFINV(base.code, G + toStart, base.radius1, base.radius2, base.parameter, base.widening, count,
         base.parallelOffset, x, y, dir, pStart);
  OFFINV(base.code, v + toStart, base.radius1, base.radius2, base.parameter, base.widening, count,
         base.parallelOffset, x, y, dir, pEnd);
  if (kept.start) pStart = et.frameStart(j, l);
  if (kept.end) pEnd = et.frameEnd(j, l);
  if (pStart == 1e30 || pEnd == 1e30) return 12;
  et.frameStart(j, l) = pStart;
  et.frameEnd(j, l) = pEnd;
  ELMGET(l, j);
  const CurrentElement& c = kernelTables().current;
  const int32_t own = c.widening.type[0] > 10000 ? 2 : 0;
  double atStart = 0, atEnd = 0;
  OFFWLK(c.code, pStart, c.radius1, c.radius2, c.parameter, c.widening, own, c.parallelOffset, x, y, dir, atStart);
  OFFWLK(c.code, pEnd, c.radius1, c.radius2, c.parameter, c.widening, own, c.parallelOffset, x, y, dir, atEnd);
  et.length(j, l) = atEnd - atStart;
  return 0;
}

// Turns an element below code 100 into the transition form (code + 100),
// with the stored form of a reversed quartic widening turned back. The
// transition form walks the base curve by its radii: the element takes those
// of the base element it lies beside, which an element laid off a dependent
// element, a copy of the chain's first element of its own kind, lacks.
void toTransitionForm(ElementTable& et, int32_t j, int32_t l, int32_t baseLine, int32_t baseElement) {
  et.radiusStart(j, l) = et.radiusStart(baseElement, baseLine);
  et.radiusEnd(j, l) = et.radiusEnd(baseElement, baseLine);
  if (et.code(j, l) == 12) et.code(j, l) = 10;
  et.code(j, l) += 100;
  if (et.wideningType(j, l) == 4 && et.wideningReverse(j, l) == 1) {
    et.wideningStart(j, l) += et.wideningChange(j, l);
    et.wideningChange(j, l) = -et.wideningChange(j, l);
  }
}

// The element on which element j of line l is refitted: its base element
// followed down to one without widening, with the feet of `count` points
// on it (replacing the points) and their lengths along it. 0, or the
// number (1 to count) of the point whose foot was not found, or 5 when the
// chain leaves the tables or runs out of levels.
struct RefitBase {
  int32_t line = 0, element = 0;
  double startDirection = 0;  // the base direction at the first point's foot
};

int32_t footOnRefitBase(int32_t j, int32_t l, double points[][2], double lengths[], int count, RefitBase& base) {
  const ElementTable& et = kernelTables().elements;
  const int32_t maxln = sizeLimits().maxln, maxen = sizeLimits().maxen;
  base.line = l;
  base.element = j;
  if (et.wideningType(j, l) != 0) {
    base.line = et.baseLine(j, l);
    base.element = et.baseRange(j, l);
    // An element laid off a line laid off a widening line is built off the
    // root element of its chain, moved by their offsets together: its feet
    // are taken on the root, not on the line between, which can loop beside
    // a near-step of the root (moved by more than the root's radius there)
    // and give a foot on another turn of the loop, so that the frame
    // parameter of the refitted end lay far from its point.
    for (int32_t links = 0; links < maxln && base.line >= 1 && base.line <= maxln && base.element >= 1 &&
                            base.element <= maxen && et.elementFlag(base.element, base.line) == 3;
         ++links) {
      const int32_t next = et.baseLine(base.element, base.line);
      base.element = et.baseRange(base.element, base.line);
      base.line = next;
    }
  }
  for (int level = 1;; ++level) {
    if (base.line < 1 || base.line > maxln || base.element < 1 || base.element > maxen) return 5;
    for (int k = 0; k < count; ++k) {
      double fx = 0, fy = 0, dir = 0;
      int32_t flag = 0;
      elementFootIfFound(base.line, base.element, points[k][0], points[k][1], lengths[k], fx, fy, dir, flag);
      if (flag != 0) return k + 1;
      points[k][0] = fx;
      points[k][1] = fy;
      if (k == 0) base.startDirection = dir;
    }
    if (et.wideningType(base.element, base.line) == 0) return 0;
    if (level >= maxln - 1) return 5;
    const int32_t nextLine = et.baseLine(base.element, base.line);
    base.element = et.baseRange(base.element, base.line);
    base.line = nextLine;
  }
}

// newStart holds the new start point and its direction, newEnd the new end point.
int32_t refit(int32_t j, int32_t l, const double newStart[3], const double newEnd[2]) {
  ElementTable& et = kernelTables().elements;
  double points[4][2] = {{newStart[0], newStart[1]},
                         {et.startX(j, l), et.startY(j, l)},
                         {newEnd[0], newEnd[1]},
                         {et.endX(j, l), et.endY(j, l)}};
  double lengths[4] = {0, 0, 0, 0};
  RefitBase onBase;
  if (const int32_t error = footOnRefitBase(j, l, points, lengths, 4, onBase); error != 0) return error;
  const int32_t baseLine = onBase.line, baseElement = onBase.element;
  const double baseStartDir = onBase.startDirection;
  const double G = lengths[0], w = lengths[1], v = lengths[2];
  ELMGET(l, j);
  const CurrentElement c = kernelTables().current;
  const int32_t code = et.code(j, l);
  const int32_t tens = code / 10;
  const int32_t type = et.wideningType(j, l);
  const double oldFrameLength = et.frameLength(j, l);
  if (code > 100) {
    const KeptEnds kept{newStart[0] == et.startX(j, l) && newStart[1] == et.startY(j, l),
                        newEnd[0] == et.endX(j, l) && newEnd[1] == et.endY(j, l)};
    return refitTransition(et, j, l, baseLine, baseElement, G, v, kept);
  }
  if (tens == 1) {
    if (type == 0) {
      et.frameLength(j, l) = et.length(j, l) = v - G;
      et.frameX(j, l) = newStart[0];
      et.frameY(j, l) = newStart[1];
      return 0;
    }
    toTransitionForm(et, j, l, baseLine, baseElement);
    return refitTransition(et, j, l, baseLine, baseElement, G, v);
  }
  if (tens == 2) {
    if (type == 0) {
      et.frameLength(j, l) = et.length(j, l) = v - G;
      et.frameX(j, l) = newStart[0];
      et.frameY(j, l) = newStart[1];
      // The arc turns from its new start, with the tangent it has there.
      et.frameAngle(j, l) = newStart[2];
      return 0;
    }
    if (type == 1) {
      et.frameLength(j, l) = v - G;
      et.frameX(j, l) = points[0][0];
      et.frameY(j, l) = points[0][1];
      et.frameAngle(j, l) = baseStartDir;
      recutLinear(et, j, l, oldFrameLength, G, w, v);
      double len = 0;
      OFFLEN(1, code, et.wideningReverse(j, l), v - G, v - G, c.radiusAbs, c.parameter, et.wideningStart(j, l),
             et.wideningChange(j, l), et.parallelOffset(j, l), len);
      et.length(j, l) = len;
      return 0;
    }
    if (et.frameRadius(j, l) < 0.0) {
      et.wideningStart(j, l) = -et.wideningStart(j, l);
      et.wideningChange(j, l) = -et.wideningChange(j, l);
      et.parallelOffset(j, l) = -et.parallelOffset(j, l);
    }
    toTransitionForm(et, j, l, baseLine, baseElement);
    return refitTransition(et, j, l, baseLine, baseElement, G, v);
  }
  if (tens >= 3 && tens <= 6) {
    if (type != 0 && type != 1) {
      toTransitionForm(et, j, l, baseLine, baseElement);
      return refitTransition(et, j, l, baseLine, baseElement, G, v);
    }
    const double A = c.parameter, R = et.frameRadius(j, l);
    et.frameLength(j, l) = v - G;
    if (type == 1) {
      if (tens == 3 || tens == 5) {
        recutLinear(et, j, l, oldFrameLength, G, w, v);
      } else {
        const double start = et.wideningStart(j, l), end = et.wideningChange(j, l);
        const double slope = linearSlope(end, start, oldFrameLength);
        et.wideningStart(j, l) = end + slope * (v - w);
        et.wideningChange(j, l) = end + slope * (G - w);
      }
    }
    double L = 0.0;
    if (tens == 3 || tens == 5) {
      L = A * A / std::abs(R) - oldFrameLength + (v - w);
      if (L <= 0.0) return 9;
    } else {
      L = A * A / std::abs(R) - (G - w);
      if (L <= 0.0) return 10;
    }
    et.frameRadius(j, l) = std::copysign(A * A / L, R);
    if (type == 0) {
      et.length(j, l) = v - G;
    } else {
      double len = 0;
      OFFLEN(1, code, et.wideningReverse(j, l), v - G, v - G, A * A / L, A, et.wideningStart(j, l),
             et.wideningChange(j, l), et.parallelOffset(j, l), len);
      et.length(j, l) = len;
    }
    return 0;
  }
  return 6;
}

// Whether element j of line l, refitted from point a to point b, keeps a
// length: a joint carried to where two elements come closest can lie
// beyond the far end of one of them (an element of a line laid off
// another, beside a corner of that line sharper than the element is long,
// lies wholly past the crossing of its neighbours). Where the feet cannot
// be found the refit says so itself.
bool keepsLength(int32_t j, int32_t l, const Joint& a, const Joint& b) {
  double points[2][2] = {{a.x, a.y}, {b.x, b.y}};
  double lengths[2] = {0, 0};
  RefitBase onBase;
  if (footOnRefitBase(j, l, points, lengths, 2, onBase) != 0) return true;
  return lengths[1] - lengths[0] > 0.0;
}

}  // namespace

void elmt5w(int32_t element, int32_t line, double startX, double startY, double startDirection, double endX,
            double endY, double endDirection) {
  const double newStart[3] = {startX, startY, startDirection}, newEnd[2] = {endX, endY};
  const int32_t error = refit(element, line, newStart, newEnd);
  if (error != 0) {
    listRefitFailure(line, element, error);
    return;
  }
  ElementTable& et = kernelTables().elements;
  et.startX(element, line) = startX;
  et.startY(element, line) = startY;
  et.startAngle(element, line) = startDirection;
  et.endX(element, line) = endX;
  et.endY(element, line) = endY;
  et.endAngle(element, line) = endDirection;
}

namespace {

// Where elements j and j + 1 of a line meet, found from (midX, midY) in the
// middle of the gap between their ends: the feet of the point on both, and
// from the crossing of their tangents there the next point, until the feet
// lie together. The search gives up where a foot is not found, where the
// tangents are parallel, where their crossing lies farther than twice the
// gap from the middle, or after kJointTrials trials (unless the feet of one
// of them came within kLastTrialTolerance).
struct Meeting {
  bool found = false;
  Joint onJ, onK;  // the meeting's feet on element j and on element j + 1
  int32_t trials = 1;
};

Meeting meetingOf(int32_t line, int32_t j, double midX, double midY, double gap) {
  Meeting m;
  double mx = midX, my = midY;
  double fjx = 0, fjy = 0, fjd = 0, fkx = 0, fky = 0, fkd = 0;
  // The trial whose feet came closest: where the two elements pass each
  // other without meeting, the trials chase a crossing that is not there,
  // and the feet of the last one lie wherever the chase left them, anywhere
  // along the stretch where the elements run side by side; a hair's breadth
  // of difference in the elements (a base line read back from its cards)
  // moved that joint by millimetres.
  Joint closestJ, closestK;
  double closest = HUGE_VAL;
  while (true) {
    double len = 0;
    int32_t flag = 0;
    elementFootIfFound(line, j, mx, my, len, fjx, fjy, fjd, flag);
    if (flag != 0) return m;
    elementFootIfFound(line, j + 1, mx, my, len, fkx, fky, fkd, flag);
    if (flag != 0) return m;
    const double apart = std::hypot(fkx - fjx, fky - fjy);
    if (apart < closest) {
      closest = apart;
      closestJ = {fjx, fjy, fjd};
      closestK = {fkx, fky, fkd};
    }
    if (apart <= kJointTolerance) {
      m.found = true;
      m.onJ = {fjx, fjy, fjd};
      m.onK = {fkx, fky, fkd};
      return m;
    }
    // Every trial, the last one too, forms the tangent crossing and checks
    // it before the count is looked at.
    double cx = 0, cy = 0, d = 0;
    if (CROSPA(fjx, fjy, fjd, fkx, fky, fkd, cx, cy, d) != 0) return m;
    if (std::hypot(cx - midX, cy - midY) > 2.0 * gap) return m;
    mx = cx;
    my = cy;
    ++m.trials;
    if (m.trials > kJointTrials) {
      // The joint goes where the feet came closest, if they came within the
      // tolerance there.
      m.found = closest <= kLastTrialTolerance;
      m.onJ = closestJ;
      m.onK = closestK;
      return m;
    }
  }
}

// keepOpen: a joint that the sections of a widening line leave open is not
// closed, even where the repair finds a point at which the two elements
// would meet; where it finds none, the failure is listed as always.
void repairJoints(int32_t line, bool keepOpen) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = kernelTables().lines.elementCount(line);
  if (n < 2) return;
  // Start and end of every element as the repairs leave them.
  std::vector<Joint> starts(n + 1), ends(n + 1);
  std::vector<bool> repaired(n + 1, false);  // joint j: between element j and j + 1
  for (int32_t e = 1; e <= n; ++e) {
    starts[e] = {et.startX(e, line), et.startY(e, line), et.startAngle(e, line)};
    ends[e] = {et.endX(e, line), et.endY(e, line), et.endAngle(e, line)};
  }
  auto rewrite = [&](int32_t j) {
    elmt5w(j, line, starts[j].x, starts[j].y, starts[j].direction, ends[j].x, ends[j].y, ends[j].direction);
  };
  for (int32_t j = 1; j < n; ++j) {
    const double gap = std::hypot(starts[j + 1].x - ends[j].x, starts[j + 1].y - ends[j].y);
    if (gap > kJointTolerance) {
      const double midX = (ends[j].x + starts[j + 1].x) / 2.0, midY = (ends[j].y + starts[j + 1].y) / 2.0;
      const Meeting meeting = meetingOf(line, j, midX, midY, gap);
      bool success = meeting.found;
      // A joint that would leave either element without a length is no
      // joint to repair: it stays as it was, listed as one not repaired.
      const bool open = success && keepOpen && openBySections(line, j);
      if (success && !open &&
          !(keepsLength(j, line, starts[j], meeting.onJ) && keepsLength(j + 1, line, meeting.onK, ends[j + 1]))) {
        success = false;
      }
      if (open) {
        // Left as the sections leave it.
      } else if (success) {
        ends[j] = meeting.onJ;
        starts[j + 1] = meeting.onK;
        repaired[j] = true;
      } else {
        listJointFailure(line, j, meeting.trials, gap);
      }
    }
    if (repaired[j - 1] || repaired[j]) rewrite(j);
  }
  if (repaired[n - 1]) rewrite(n);
}

}  // namespace

bool jointMeetsNearby(int32_t line, int32_t j, double nudge) {
  const ElementTable& et = kernelTables().elements;
  const Joint startOfJ{et.startX(j, line), et.startY(j, line), et.startAngle(j, line)};
  const Joint endOfK{et.endX(j + 1, line), et.endY(j + 1, line), et.endAngle(j + 1, line)};
  const double endX = et.endX(j, line), endY = et.endY(j, line);
  const double startX = et.startX(j + 1, line), startY = et.startY(j + 1, line);
  const double gap = std::hypot(startX - endX, startY - endY);
  for (const double around : {0.0, 0.5, 1.0, 1.5}) {
    const double midX = (endX + startX) / 2.0 + nudge * std::cos(around * geo::kPi);
    const double midY = (endY + startY) / 2.0 + nudge * std::sin(around * geo::kPi);
    const Meeting m = meetingOf(line, j, midX, midY, gap);
    if (m.found && keepsLength(j, line, startOfJ, m.onJ) && keepsLength(j + 1, line, m.onK, endOfK)) return true;
  }
  return false;
}

void elmjnt(int32_t line) { repairJoints(line, false); }

void repairWideningJoints(int32_t line) { repairJoints(line, true); }

}  // namespace qx
