// Offset curves of elements.
#include "geometry/offset_curves.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "geometry/clothoid.h"
#include "geometry/element_eval.h"
#include "geometry/widening.h"
#include "geometry/element_loader.h"
#include "geometry/engine_link.h"
#include "geometry/kernel_constants.h"
#include "geometry/kernel_util.h"
#include "geometry/plane.h"
#include "geometry/kernel_tables.h"

namespace qx {

namespace {

// The walks and the stepped lengths advance by this much frame parameter:
// fine enough that the chord sum of a curve of radius 30 m is within 1e-7
// relative of the arc length, coarse enough for a 500 m element in 5000 steps.
constexpr double kWalkStep = 0.1;
// The walks and the stepped lengths reach this far in frame parameter: no
// element of a road that carries a widening is as long, and the walks of
// the crossings of a plan with a widened element of that length take a
// third of a second (150,000 steps each, their points kept for the walks
// after them in 10 MB). A walk gives up after the points of that length,
// fresh from 0 or resumed from its last target; the caller gets the
// routine's "not found" answer, and the kernel counts the miss, so that a
// line built by such walks is refused where its cards enter.
constexpr double kWalkReach = 15000.0;
constexpr int kFreshWalkPoints = int(kWalkReach / kWalkStep) + 1;
constexpr int kResumedWalkPoints = kFreshWalkPoints - 1;
// Every this many points of a walk from the start one is kept (a mark).
constexpr long kMarkStep = 16;
// A section that bends sharply (bendsSharply: a near-step, or a law steeper
// than its length) may bend its widened curve within one step of a walk: a
// step over an end of one is measured along the curve followed in this many
// chords (a quarter of a millimetre of frame parameter each), and a point
// within it found along them.
constexpr int kBendSteps = 400;
// A chord of those that holds an end of such a section is followed in as
// many chords again, and so on, this many times at most (down to chords
// of two nanometres, well below the shortest section that is no step).
constexpr int kBendLevels = 3;
// A chord of those longer than this is followed in chords too.
constexpr double kBendChordLength = 1e-3;
// A line laid off such a section (a parallel offset) sweeps round each of
// its turns at its whole distance, and runs back in a cusp on the inner
// side: a chord of it is halved while the widened curve turns by more than
// kBendTurn across it (a chord then lies within 4e-6 of its length of the
// sweep), by more than kCuspTurn where it bends by a radius near the
// distance (where the line runs back), or while its halves are longer than
// it by more than kBendSlack of their length; at most kBendDepth times (at
// a corner of the widened curve, beside a linear section, the halving goes
// on in the one half that holds it, as it does at an end of the section).
constexpr double kBendTurn = 0.01;
constexpr double kCuspTurn = 0.002;
constexpr double kBendSlack = 1e-5;
constexpr int kBendDepth = 30;
// The lengths summed along a curve reach a section's end within this.
constexpr double kEndBand = 1e-6;
// Below this the clothoid's start lies at its origin.
constexpr double kOriginTolerance = 1e-10;

// A type above this is a composite widening: its components 2 and 3 belong
// to the curve (their record is rewritten in place as lines are built).
constexpr int32_t kCompositeType = 10000;

bool sameComponents(const OffsetWalkCache& c, const WideningSections& w) {
  return c.type2 == w.type[1] && c.type3 == w.type[2] && c.reverse2 == w.reverse[1] && c.reverse3 == w.reverse[2] &&
         c.length2 == w.length[1] && c.length3 == w.length[2] && c.start2 == w.start[1] && c.start3 == w.start[2] &&
         c.change2 == w.change[1] && c.change3 == w.change[2] && c.offset2 == w.offset[1] &&
         c.offset3 == w.offset[2];
}

bool sameCurve(const OffsetWalkCache& c, int32_t code, double r1, double r2, double p,
               const WideningSections& w, double h) {
  return c.sectionLength == w.length[0] && c.wideningType == w.type[0] && c.code == code &&
         c.reverse == w.reverse[0] && c.radius1 == r1 && c.radius2 == r2 && c.parameter == p &&
         c.wideningStart == w.start[0] && c.wideningChange == w.change[0] &&
         c.wideningOffset == w.offset[0] && c.parallelOffset == h &&
         (w.type[0] <= kCompositeType || sameComponents(c, w));
}

void rememberCurve(OffsetWalkCache& c, int32_t code, double r1, double r2, double p,
                   const WideningSections& w, double h) {
  c.sectionLength = w.length[0];
  c.wideningType = w.type[0];
  c.code = code;
  c.reverse = w.reverse[0];
  c.radius1 = r1;
  c.radius2 = r2;
  c.parameter = p;
  c.wideningStart = w.start[0];
  c.wideningChange = w.change[0];
  c.wideningOffset = w.offset[0];
  c.parallelOffset = h;
  c.type2 = w.type[1];
  c.type3 = w.type[2];
  c.reverse2 = w.reverse[1];
  c.reverse3 = w.reverse[2];
  c.length2 = w.length[1];
  c.length3 = w.length[2];
  c.start2 = w.start[1];
  c.start3 = w.start[2];
  c.change2 = w.change[1];
  c.change3 = w.change[2];
  c.offset2 = w.offset[1];
  c.offset3 = w.offset[2];
}

// One point of a walk: the base point at frame parameter p, the base length
// carried on from the previous base point, and the offset point there.
struct WalkPoint {
  double p = 0, baseX = 0, baseY = 0, baseLength = 0, offsetX = 0, offsetY = 0, direction = 0,
         offsetLength = 0;
};

// The base curve at frame parameter p, its length carried on from the
// previous point of the walk: p, x, y, length, then its first and second
// derivatives (a step of a walk that leaves its offset points for later).
using BaseStep = std::array<double, 8>;

// The base length at (x, y), carried on from the previous point.
double baseLengthAt(const WalkPoint* previous, double d, double x, double y) {
  return previous ? previous->baseLength + d * std::hypot(x - previous->baseX, y - previous->baseY) : 0.0;
}

BaseStep baseStep(const WalkPoint* previous, double p, double d, const TransitionCurve& curve) {
  CurvePoint b;
  curve.evaluate(p, b);
  return {p, b.x, b.y, baseLengthAt(previous, d, b.x, b.y), b.dx, b.dy, b.ddx, b.ddy};
}


// A base step with what the offset points take of it: p, x, y, length, then
// the rest of OffsetBase.
using BasePoint = std::array<double, 8>;

BasePoint basePointOf(const BaseStep& b) {
  const OffsetBase at = offsetBase(b[1], b[2], b[4], b[5], b[6], b[7]);
  return {b[0], at.x, at.y, b[3], at.curvature, at.theta, at.sinTheta, at.cosTheta};
}

BasePoint basePoint(const WalkPoint* previous, double p, double d, const TransitionCurve& curve) {
  return basePointOf(baseStep(previous, p, d, curve));
}

OffsetBase offsetBaseOf(const BasePoint& b) {
  OffsetBase at;
  at.x = b[1];
  at.y = b[2];
  at.curvature = b[4];
  at.theta = b[5];
  at.sinTheta = b[6];
  at.cosTheta = b[7];
  return at;
}

// Whether a section that bends sharply (shorter than `shorterThan`) has an
// end between the base lengths a and b of one step of a walk (or,
// `anyPart`, any part of it, an end within `band` of them counted as
// between them).
bool sharpSectionWithin(const WideningSections& w, int32_t count, double a, double b, double band, bool anyPart,
                        double shorterThan = std::numeric_limits<double>::infinity()) {
  const double lo = std::min(a, b), hi = std::max(a, b);
  const auto inside = [&](double x) { return lo < x + band && x - band < hi; };
  const bool composite = w.type[0] > kCompositeType;
  const int32_t first = composite ? 1 : 0, last = composite ? std::min(count, 2) : 0;
  for (int32_t k = first; k <= last; ++k) {
    const std::size_t i = std::size_t(k);
    const double L = w.length[i], x0 = w.offset[i];
    const bool law = w.type[i] == 1 || w.type[i] == 4 || w.type[i] == 7;
    if (!law || L == 0.0 || !(std::abs(L) < shorterThan) || !bendsSharply(w.type[i], L, w.start[i], w.change[i]))
      continue;
    if (inside(x0) || inside(x0 + L)) return true;
    if (anyPart && lo < std::max(x0, x0 + L) && std::min(x0, x0 + L) < hi) return true;
  }
  return false;
}

// Whether an end of a section of any law lies between the base lengths a
// and b of one step of a walk, or within kEndBand of them: a law that ends
// flat is held at its end width from there on, so the widened curve (and a
// line laid off it) bends there otherwise than on either side, and its
// length does not run in proportion to the frame parameter across the step.
// An end a hair from a point of the walk (a section ending at a whole
// number of steps, which the base lengths summed reach a hair short or a
// hair beyond as the base's coordinates fall) counts for the steps on both
// sides: the point found in the step before it must not depend on which.
// (An end that a point meets exactly, as a section from the frame origin
// meets the walk's first point, lies in neither step.)
bool lawEndWithin(const WideningSections& w, int32_t count, double a, double b) {
  const double lo = std::min(a, b), hi = std::max(a, b);
  const bool composite = w.type[0] > kCompositeType;
  const int32_t first = composite ? 1 : 0, last = composite ? std::min(count, 2) : 0;
  for (int32_t k = first; k <= last; ++k) {
    const std::size_t i = std::size_t(k);
    const bool law = w.type[i] == 1 || w.type[i] == 4 || w.type[i] == 7;
    if (!law || w.length[i] == 0.0) continue;
    for (double x : {w.offset[i], w.offset[i] + w.length[i]})
      if (x != lo && x != hi && lo < x + kEndBand && x - kEndBand < hi) return true;
  }
  return false;
}

// Whether an end of a section that bends sharply lies between the
// base lengths a and b of one step of a walk, or within kEndBand of them:
// the widened curve may bend there (a near-step turns across in a few
// millimetres) far from the chord of the step. An end on the step's end,
// as far as the lengths summed reach it, counts for the steps on both
// sides: a walk to an element's end (at its section's end) measures its
// last step as an inverse walk measures the whole step round it, and a
// step of the walks that ends a hair short of a section's end is measured
// along the bend, not by its chord across it, whether the walk follows the
// widened curve or a line laid off it.
bool bendsWithinStep(const WideningSections& w, int32_t count, double a, double b, double /*h*/) {
  return sharpSectionWithin(w, count, a, b, kEndBand, false);
}

WalkPoint offsetOn(const BasePoint& b, const WalkPoint* previous, double d, const WideningSections& w,
                   int32_t count, double h, bool wantDirection, const TransitionCurve* curve);

// The length of the line laid off the widened curve (h not 0) between its
// points a and b of a walk, halved as kBendTurn says (a step of the walk
// over a near-step carries metres of it).
double sweptLength(const WalkPoint& a, const WalkPoint& b, double d, const TransitionCurve& curve,
                   const WideningSections& w, int32_t count, double h, int depth = 0) {
  const double chord = std::hypot(b.offsetX - a.offsetX, b.offsetY - a.offsetY);
  const double turn = std::abs(std::remainder(b.direction - a.direction, 2.0 * geo::kPi));
  if (depth >= kBendDepth) return chord;
  const WalkPoint m = offsetOn(basePoint(&a, (a.p + b.p) / 2.0, d, curve), &a, d, w, count, h, true, nullptr);
  const double halves = std::hypot(m.offsetX - a.offsetX, m.offsetY - a.offsetY) +
                        std::hypot(b.offsetX - m.offsetX, b.offsetY - m.offsetY);
  // The line laid off runs back in a cusp where the widened curve bends by
  // a radius of h: where a half of the chord bends by one near it, it is
  // followed in finer chords (within which it runs back by less).
  const auto nearCusp = [&](const WalkPoint& u, const WalkPoint& v) {
    const double bend = std::abs(std::remainder(v.direction - u.direction, 2.0 * geo::kPi));
    const double widened = std::hypot(v.offsetX - u.offsetX + h * (std::sin(v.direction) - std::sin(u.direction)),
                                      v.offsetY - u.offsetY - h * (std::cos(v.direction) - std::cos(u.direction)));
    return widened < 2.0 * std::abs(h) * bend && 2.0 * widened > std::abs(h) * bend;
  };
  const double most = nearCusp(a, m) || nearCusp(m, b) ? kCuspTurn : kBendTurn;
  // (A chord over an end of the section may hold a whole turn, or a whole
  // near-step, and end as it began: it is followed down to the end.)
  if (turn <= most && !(halves - chord > kBendSlack * halves) &&
      !sharpSectionWithin(w, count, a.baseLength, b.baseLength, 0.0, false))
    return halves;
  return sweptLength(a, m, d, curve, w, count, h, depth + 1) + sweptLength(m, b, d, curve, w, count, h, depth + 1);
}

// The widened curve over a step of a walk from `from` to frame parameter p,
// followed in kBendSteps chords: the walk's point at the end of each, its
// offset length counted from `from` (in the walk's direction d); a line
// laid off it measured along its sweep.
using BendPoints = std::array<WalkPoint, kBendSteps + 1>;
BendPoints bendPoints(const WalkPoint& from, double p, double d, const TransitionCurve& curve,
                      const WideningSections& w, int32_t count, double h) {
  BendPoints points{};
  points[0] = from;
  points[0].offsetLength = 0.0;
  const bool swept = h != 0.0;
  // (The walks of the widened curve take no direction on the way; its
  // chords measured along their turns take the one at `from`.)
  if (!swept) {
    const WalkPoint at = offsetOn(basePoint(&from, from.p, d, curve), nullptr, d, w, count, h, true, nullptr);
    points[0].direction = at.direction;
  }
  for (int i = 1; i <= kBendSteps; ++i) {
    const WalkPoint& at = points[std::size_t(i - 1)];
    const double q = from.p + (p - from.p) * i / kBendSteps;
    WalkPoint& next = points[std::size_t(i)];
    next = offsetOn(basePoint(&at, q, d, curve), &at, d, w, count, h, true, nullptr);
    // A chord over a part of a section that bends sharply within a few
    // chords may cut across a whole near-step, which runs across and back
    // (a composite of two near-steps): it is measured along its turns.
    const double chord = std::abs(next.baseLength - at.baseLength);
    if (swept || sharpSectionWithin(w, count, at.baseLength, next.baseLength, 0.0, true, 4.0 * chord))
      next.offsetLength = at.offsetLength + d * sweptLength(at, next, d, curve, w, count, h);
  }
  return points;
}

// The steps over a bend measured (bentStep), by their walk point, the base
// point they end on and the widening in their bits: the walks take the same
// steps again and again (each point looked up along an element walks to its
// start and on from there). As many as this are kept, then they begin anew.
constexpr std::size_t kMostBentSteps = 16384;
using BentStepKey = std::array<uint64_t, 33>;
struct BentStepKeyHash {
  std::size_t operator()(const BentStepKey& key) const {
    uint64_t v = 1469598103934665603ull;
    for (uint64_t word : key) v = (v ^ word) * 1099511628211ull;
    return std::size_t(v ^ (v >> 32));
  }
};

BentStepKey bentStepKey(const WalkPoint& from, const BasePoint& b, double d, const WideningSections& w,
                        int32_t count, double h) {
  BentStepKey key{};
  std::size_t k = 0;
  const auto put = [&](double v) { key[k++] = std::bit_cast<uint64_t>(v); };
  // (The length from `from` on does not depend on the length before it.)
  for (double v : {from.p, from.baseX, from.baseY, from.baseLength, from.offsetX, from.offsetY, from.direction}) put(v);
  for (double v : b) put(v);
  put(d);
  put(h);
  for (std::size_t i = 0; i < 3; ++i) {
    put(w.length[i]);
    put(w.start[i]);
    put(w.change[i]);
    put(w.offset[i]);
  }
  key[k++] = uint64_t(uint32_t(w.type[0])) << 32 | uint32_t(w.type[1]);
  key[k++] = uint64_t(uint32_t(w.type[2])) << 32 | uint32_t(count);
  key[k++] = uint64_t(uint32_t(w.reverse[0])) << 32 | uint32_t(w.reverse[1]);
  key[k++] = uint64_t(uint32_t(w.reverse[2]));
  return key;
}

// The length of the widened curve (or of the line laid off it) over a step
// of a walk from `from` to the base point b that bends within it.
double bentStep(const WalkPoint& from, const BasePoint& b, double d, const TransitionCurve& curve,
                const WideningSections& w, int32_t count, double h) {
  static std::unordered_map<BentStepKey, double, BentStepKeyHash> measured;
  const BentStepKey key = bentStepKey(from, b, d, w, count, h);
  if (const auto found = measured.find(key); found != measured.end()) return found->second;
  const double step = d * bendPoints(from, b[0], d, curve, w, count, h).back().offsetLength;
  if (measured.size() >= kMostBentSteps) measured.clear();
  measured.emplace(key, step);
  return step;
}

// The walk's point on the base point b, its offset length carried on from
// the previous point: by the chord between their offset points, or, where
// the curve bends within the step (`curve` given), by its own length.
WalkPoint offsetOn(const BasePoint& b, const WalkPoint* previous, double d, const WideningSections& w,
                   int32_t count, double h, bool wantDirection = true, const TransitionCurve* curve = nullptr) {
  WalkPoint pt;
  pt.p = b[0];
  pt.baseX = b[1];
  pt.baseY = b[2];
  pt.baseLength = b[3];
  double width = 0, slope = 0;
  walkWidth(w, pt.baseLength, count, width, slope);
  offsetFrom(offsetBaseOf(b), width, slope, h, pt.offsetX, pt.offsetY, pt.direction, wantDirection);
  if (previous) {
    double step = std::hypot(pt.offsetX - previous->offsetX, pt.offsetY - previous->offsetY);
    if (curve != nullptr && bendsWithinStep(w, count, previous->baseLength, pt.baseLength, h)) {
      step = bentStep(*previous, b, d, *curve, w, count, h);
    } else if (curve != nullptr && sharpSectionWithin(w, count, previous->baseLength, pt.baseLength, 0.0, true)) {
      // Within such a section a step of the base may carry metres of the
      // widened curve (a near-step runs across), turning on the way: the
      // curve, or the line laid off it, is measured along its turns there
      // too, as the steps over the section's ends are. (The walks of the
      // widened curve take no direction on the way: its turns are
      // measured from the directions at the step's ends.)
      WalkPoint from = *previous, to = pt;
      if (h == 0.0) {
        from.direction = offsetOn(basePoint(previous, previous->p, d, *curve), nullptr, d, w, count, h).direction;
        if (!wantDirection) to.direction = offsetOn(b, nullptr, d, w, count, h).direction;
      }
      step = sweptLength(from, to, d, *curve, w, count, h);
    }
    pt.offsetLength = previous->offsetLength + d * step;
  }
  return pt;
}

WalkPoint walkTo(const WalkPoint* previous, double p, double d, const TransitionCurve& curve,
                 const WideningSections& w, int32_t count, double h, bool wantDirection = true) {
  return offsetOn(basePoint(previous, p, d, curve), previous, d, w, count, h, wantDirection, &curve);
}

// bendPoints from `from` to the walk point `to`, the last few kept: the
// points looked up one after another along an element search the same
// steps of the walk.
constexpr std::size_t kKeptBends = 4;
const BendPoints& keptBendPoints(const WalkPoint& from, const WalkPoint& to, double d, const TransitionCurve& curve,
                                 const WideningSections& w, int32_t count, double h) {
  struct Kept {
    BentStepKey key{};
    BendPoints points{};
  };
  static std::array<Kept, kKeptBends> kept;
  static std::size_t next = 0;
  BasePoint end{to.p, to.baseX, to.baseY, to.baseLength, to.offsetX, to.offsetY, to.direction, 0.0};
  const BentStepKey key = bentStepKey(from, end, d, w, count, h);
  for (Kept& k : kept)
    if (k.key == key) return k.points;
  Kept& k = kept[next];
  next = (next + 1) % kKeptBends;
  k.key = key;
  k.points = bendPoints(from, to.p, d, curve, w, count, h);
  return k.points;
}

// The point between the walk points `from` and `to` at `rest` along the
// widened curve from `from`, where it bends within the step: its frame
// parameter, and where it lies at a jump, the end of the jump it lies on.
struct BendPoint {
  double p = 0.0;
  bool atJump = false;
  double x = 0.0, y = 0.0, direction = 0.0;
};

// A chord that holds an end of such a section (a section shorter than a
// chord turns across within it) is followed in chords of its own, down to
// kBendLevels deep, so that the point found lies on the curve and not on
// the chord across the bend. A chord of the deepest level that still holds
// the end may hold a corner of the widened curve (the start of a linear
// section): a line laid off it jumps across the corner by its distance
// times the turn, and the walks measure the jump by the chord (no halving
// of it finds a turn to follow), its length that of the straight between
// its ends to within kJumpMeasuredStraight. A point at a length within
// such a jump lies at its start up to half its length and at its end from
// there on: by the parameter's share it lay on the one side or the other
// as the corner fell within the chord (under two nanometres of frame
// parameter), and the base lengths, which carry the corner's place, may
// differ by more than that from a calculation to the next (a base line
// read back from its coordinates): the points at one length along the
// line lay on either side of the jump (generated road 3583: 1.74 m apart).
// A chord over a sweep round a turn is longer than its straight and keeps
// the point the parameter's share gives.
constexpr double kJumpMeasuredStraight = 1e-8;
// A chord so measured is a jump only where the curve does not run along it:
// the point at the middle of its frame parameter lies at one of its ends,
// at least this share of the chord from its middle. A chord of millimetres
// over a sweep round a turn at a line's distance (a line laid off the start
// of a reverse quartic near-step) is measured as its straight too, to a
// fraction of a nanometre, and its middle lies on it: the point keeps the
// parameter's share there, where otherwise it went to whichever end its
// share lay nearer (generated road 1258: 3.7 mm apart, the share 0.51 in
// one program and 0.47 in the other).
constexpr double kJumpMiddleShare = 0.25;
bool jumpsAcross(const WalkPoint& a, const WalkPoint& b, double straight, double d, const TransitionCurve& curve,
                 const WideningSections& w, int32_t count, double h) {
  const WalkPoint middle = walkTo(&a, (a.p + b.p) / 2.0, d, curve, w, count, h);
  return std::hypot(middle.offsetX - (a.offsetX + b.offsetX) / 2.0, middle.offsetY - (a.offsetY + b.offsetY) / 2.0) >
         kJumpMiddleShare * straight;
}
BendPoint alongBend(const WalkPoint& from, const WalkPoint& to, double rest, double d, const TransitionCurve& curve,
                    const WideningSections& w, int32_t count, double h) {
  WalkPoint start = from, end = to;
  double share = rest;
  for (int level = 1;; ++level) {
    const BendPoints& points = keptBendPoints(start, end, d, curve, w, count, h);
    share = std::clamp(share, 0.0, d * points.back().offsetLength);
    int i = 1;
    while (i < kBendSteps && d * points[std::size_t(i)].offsetLength < share) ++i;
    const WalkPoint a = points[std::size_t(i - 1)], b = points[std::size_t(i)];
    const bool holdsEnd = bendsWithinStep(w, count, a.baseLength, b.baseLength, h);
    // A chord that runs far across (inside a near-step) is followed in
    // chords again as well: the point's share of such a chord, by frame
    // parameter, is not its share of the curve's length.
    const bool longChord = d * (b.offsetLength - a.offsetLength) > kBendChordLength;
    if (level < kBendLevels && (holdsEnd || longChord)) {
      share -= d * a.offsetLength;
      start = a;
      end = b;
      continue;
    }
    const double la = d * a.offsetLength, lb = d * b.offsetLength;
    const double t = lb > la ? (share - la) / (lb - la) : 0.0;
    BendPoint found;
    found.p = a.p + (b.p - a.p) * t;
    const double straight = std::hypot(b.offsetX - a.offsetX, b.offsetY - a.offsetY);
    if (holdsEnd && h != 0.0 && lb - la - straight <= kJumpMeasuredStraight &&
        jumpsAcross(a, b, straight, d, curve, w, count, h)) {
      const WalkPoint& side = t < 0.5 ? a : b;
      found.atJump = true;
      found.p = side.p;
      found.x = side.offsetX;
      found.y = side.offsetY;
      found.direction = side.direction;
    }
    return found;
  }
}

WalkPoint cachedPoint(const OffsetWalkCache& c) {
  WalkPoint pt;
  pt.p = c.frameParameter;
  pt.baseX = c.baseX;
  pt.baseY = c.baseY;
  pt.baseLength = c.baseLength;
  pt.offsetX = c.offsetX;
  pt.offsetY = c.offsetY;
  pt.direction = c.direction;
  pt.offsetLength = c.offsetLength;
  return pt;
}

std::array<double, 8> keptPoint(const WalkPoint& pt) {
  return {pt.p, pt.baseX, pt.baseY, pt.baseLength, pt.offsetX, pt.offsetY, pt.direction, pt.offsetLength};
}

WalkPoint fromKept(const std::array<double, 8>& k) {
  WalkPoint pt;
  pt.p = k[0];
  pt.baseX = k[1];
  pt.baseY = k[2];
  pt.baseLength = k[3];
  pt.offsetX = k[4];
  pt.offsetY = k[5];
  pt.direction = k[6];
  pt.offsetLength = k[7];
  return pt;
}

// Whether the widening of a walk is that of a curve's kept points, with
// their count of components: the points of a composite widening depend on
// its components 2 and 3 and their count (WIDFN takes them), those of any
// other on neither.
bool sameWidening(const OffsetWalkCache& c, int32_t keptCount, const WideningSections& w, int32_t count) {
  return w.type[0] < kCompositeType || (sameComponents(c, w) && keptCount == count);
}

// The curves whose walks are kept, and the marks they may keep together: as
// many as the full walks of 32 curves both ways (some 40 MB), which any
// number of short curves share.
constexpr std::size_t kMostKeptCurves = 1024;
constexpr std::size_t kKeptMarkBudget = 32 * 2 * (std::size_t(kFreshWalkPoints) / kMarkStep + 1);
// The base walks kept, and their points together: two full walks (some 20 MB).
constexpr std::size_t kMostBaseWalks = 256;
constexpr std::size_t kBasePointBudget = 2 * std::size_t(kFreshWalkPoints);
// The base runs kept, and their marks together: those of four full walks
// (some 1.2 MB).
constexpr std::size_t kMostBaseRuns = 64;
constexpr std::size_t kBaseRunMarkBudget = 4 * (std::size_t(kFreshWalkPoints) / kMarkStep + 1);

// Makes room in `entries` (kept walks or base walks) for one more: those
// used longest ago go while there are `most` or they hold more than
// `budget` of what `size` counts.
template <class Entry, class Size>
void makeRoom(std::vector<Entry>& entries, std::size_t most, std::size_t budget, Size size) {
  std::size_t held = 0;
  for (const Entry& e : entries) held += size(e);
  while (!entries.empty() && (entries.size() >= most || held > budget)) {
    const auto oldest = std::min_element(entries.begin(), entries.end(),
                                         [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    held -= size(*oldest);
    entries.erase(oldest);
  }
}

// The entry of `entries` that `isIt`, the one used last first; added (with
// room made) where there is none. Its place is valid until the next entry
// is added.
template <class Entry, class IsIt, class Size>
Entry& entryOf(std::vector<Entry>& entries, std::size_t& last, unsigned long& uses, std::size_t most,
               std::size_t budget, IsIt isIt, Size size, bool& added) {
  added = false;
  std::size_t found = last < entries.size() && isIt(entries[last]) ? last : entries.size();
  for (std::size_t k = 0; found == entries.size() && k < entries.size(); ++k) {
    if (isIt(entries[k])) found = k;
  }
  if (found == entries.size()) {
    makeRoom(entries, most, budget, size);
    entries.emplace_back();
    found = entries.size() - 1;
    added = true;
  }
  last = found;
  entries[found].lastUse = ++uses;
  return entries[found];
}

// The kept walks of a curve, begun where the curve has none.
OffsetWalkPoints& keptPointsOf(int32_t code, double r1, double r2, double param, const WideningSections& w,
                               int32_t count, double h) {
  OffsetWalkPointStore& store = kernelTables().offwlkPoints;
  bool added = false;
  OffsetWalkPoints& curve = entryOf(
      store.curves, store.lastCurve, store.uses, kMostKeptCurves, kKeptMarkBudget,
      [&](const OffsetWalkPoints& c) {
        return sameCurve(c.curve, code, r1, r2, param, w, h) && sameWidening(c.curve, c.count, w, count);
      },
      [](const OffsetWalkPoints& c) { return c.forward.marks.size() + c.backward.marks.size(); }, added);
  if (added) {
    rememberCurve(curve.curve, code, r1, r2, param, w, h);
    curve.count = count;
  }
  return curve;
}

// The entry of `entries` (base walks or base runs) on base curve `curve`
// for which `isIt` holds as well, begun on that curve where there is none.
template <class Entry, class IsIt, class Size>
Entry& baseEntryOf(std::vector<Entry>& entries, std::size_t& last, std::size_t most, std::size_t budget,
                   const OffsetWalkPointStore::BaseCurve& curve, IsIt isIt, Size size, bool& added) {
  Entry& entry = entryOf(
      entries, last, kernelTables().offwlkPoints.uses, most, budget,
      [&](const Entry& e) { return e.curve == curve && isIt(e); }, size, added);
  if (added) entry.curve = curve;
  return entry;
}

// The base walk from the start in direction d of a base curve, begun where
// the curve has none.
OffsetWalkPointStore::BaseWalk& baseWalkOf(int32_t code, double r1, double r2, double param, double d) {
  OffsetWalkPointStore& store = kernelTables().offwlkPoints;
  using BaseWalk = OffsetWalkPointStore::BaseWalk;
  bool added = false;
  return baseEntryOf(
      store.bases, store.lastBase, kMostBaseWalks, kBasePointBudget, {code, r1, r2, param, d},
      [](const BaseWalk&) { return true; }, [](const BaseWalk& b) { return b.points.size(); }, added);
}

// The base run of the walks from the base state of `from` in direction d on
// a base curve, begun where there is none.
OffsetWalkPointStore::BaseRun& baseRunOf(int32_t code, double r1, double r2, double param, double d,
                                         const WalkPoint& from) {
  OffsetWalkPointStore& store = kernelTables().offwlkPoints;
  using BaseRun = OffsetWalkPointStore::BaseRun;
  const std::array<double, 4> state{from.p, from.baseX, from.baseY, from.baseLength};
  bool added = false;
  BaseRun& run = baseEntryOf(
      store.baseRuns, store.lastBaseRun, kMostBaseRuns, kBaseRunMarkBudget, {code, r1, r2, param, d},
      [&](const BaseRun& r) { return r.from == state; }, [](const BaseRun& r) { return r.marks.size(); }, added);
  if (added) run.from = state;
  return run;
}

// The walk from the start in one direction over one curve, carried on over
// its kept points.
class KeptWalk {
 public:
  KeptWalk(OffsetWalkPoints& kept, double d, int32_t code, double r1, double r2, double param,
           const WideningSections& w, int32_t count, double h)
      : way_(d > 0.0 ? kept.forward : kept.backward), base_(baseWalkOf(code, r1, r2, param, d)), d_(d),
        code_(code), r1_(r1), param_(param), curve_(code, r1, r2, param), w_(w), count_(count), h_(h) {}

  long walked() const { return way_.walked; }
  WalkPoint last() const { return fromKept(way_.last); }

  // The frame parameter of the walk's next point.
  double nextParameter() const { return way_.walked == 0 ? 0.0 : way_.last[0] + d_ * kWalkStep; }

  // Walks one point further; false where the walk takes no further point: it
  // has taken all its points, or the next lies past the series of an
  // integrated clothoid (the walk stops there).
  bool extend() {
    if (way_.walked >= kFreshWalkPoints || way_.beyond >= 0) return false;
    const double p = nextParameter();
    if (walkBeyondClothoidSeries(code_, p, r1_, param_)) {
      way_.beyond = way_.walked;
      return false;
    }
    const WalkPoint before = fromKept(way_.last);
    way_.last = keptPoint(at(way_.walked == 0 ? nullptr : &before, p, way_.walked, false));
    if (way_.walked % kMarkStep == 0) way_.marks.push_back(way_.last);
    ++way_.walked;
    return true;
  }

  // Point k of the walk, after `previous` (point k - 1), as the walk carries it on.
  WalkPoint after(const WalkPoint& previous, long k) const {
    return at(&previous, previous.p + d_ * kWalkStep, k, false);
  }

  // The point the walk evaluates at frame parameter p after `previous`:
  // point k where the base walk holds it as carried on from `previous`.
  WalkPoint at(const WalkPoint* previous, double p, long k = -1, bool wantDirection = true) const {
    return offsetOn(base(previous, p, k), previous, d_, w_, count_, h_, wantDirection, &curve_);
  }

  // Point k of those walked.
  WalkPoint point(long k) const {
    if (k == way_.walked - 1) return fromKept(way_.last);
    WalkPoint pt = fromKept(way_.marks[std::size_t(k / kMarkStep)]);
    for (long i = k / kMarkStep * kMarkStep; i < k; ++i) pt = after(pt, i + 1);
    return pt;
  }

  // Among the points walked from number `first` on and before number `end`,
  // the first for which `stops` holds (which then holds for every later one):
  // its number, and the point with the one before it; -1 where none does.
  // `before`, where given, is point first - 1, the walk carried on from it.
  template <class Stops>
  long firstStop(long first, long end, Stops stops, WalkPoint& previous, WalkPoint& current,
                 const WalkPoint* before = nullptr) const {
    const long known = std::min(end, way_.walked);
    if (first >= known) return -1;
    // The first mark in range at which the walk stops, if any.
    const long low = (first + kMarkStep - 1) / kMarkStep, high = (known - 1) / kMarkStep + 1;
    long mark = low;
    for (long count = high - low; count > 0;) {
      const long half = count / 2;
      if (!stops(fromKept(way_.marks[std::size_t(mark + half)]))) {
        mark += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    // Points from `start` to `bound` remain, the stop among them if a mark stopped.
    const long start = mark == low ? first : (mark - 1) * kMarkStep + 1;
    const long bound = mark < high ? mark * kMarkStep : known - 1;
    if (start > bound) return -1;
    WalkPoint last = start == first && before != nullptr ? *before : start > 0 ? point(start - 1) : WalkPoint{};
    WalkPoint pt = start > 0 ? after(last, start) : point(0);
    for (long k = start;; ++k) {
      if (stops(pt)) {
        previous = last;
        current = pt;
        return k;
      }
      if (k == bound) return -1;
      last = pt;
      pt = after(pt, k + 1);
    }
  }

 private:
  // The base point at p after `previous`: point k of the base walk where it
  // holds it, carried on from the same point; else evaluated, and kept where
  // it is the base walk's next point.
  BasePoint base(const WalkPoint* previous, double p, long k) const {
    const auto carriedOn = [&] {
      if (k == 0) return previous == nullptr;
      const BasePoint& b = base_.points[std::size_t(k - 1)];
      return previous != nullptr && b[1] == previous->baseX && b[2] == previous->baseY &&
             b[3] == previous->baseLength;
    };
    if (k >= 0 && k < long(base_.points.size()) && base_.points[std::size_t(k)][0] == p && carriedOn()) {
      return base_.points[std::size_t(k)];
    }
    const BasePoint b = basePoint(previous, p, d_, curve_);
    if (k >= 0 && k == long(base_.points.size()) && carriedOn()) base_.points.push_back(b);
    return b;
  }

  OffsetWalkPoints::Direction& way_;
  OffsetWalkPointStore::BaseWalk& base_;
  double d_;
  int32_t code_;
  double r1_, param_;
  TransitionCurve curve_;
  const WideningSections& w_;
  int32_t count_;
  double h_;
};

// A fresh walk of OFFWLK in direction d to s, carried on over the kept
// points of the curve: the steps, the points evaluated and the point handed
// out are those of a walk from the start, and so is the point at which it
// stops. False where that walk does not reach s.
bool freshWalk(double s, double d, int32_t code, double r1, double r2, double param, const WideningSections& w,
               int32_t count, double h, WalkPoint& current) {
  KeptWalk walk(keptPointsOf(code, r1, r2, param, w, count, h), d, code, r1, r2, param, w, count, h);
  // The first point the walk evaluates at s in place of its step.
  WalkPoint previous, atStep;
  long k = walk.firstStop(0, kFreshWalkPoints, [&](const WalkPoint& q) { return !(d * q.p < d * s); }, previous,
                          atStep);
  if (k < 0) {
    while (true) {
      k = walk.walked();
      if (k >= kFreshWalkPoints) return false;
      if (!(d * walk.nextParameter() < d * s)) break;
      if (!walk.extend()) return false;
    }
    if (k > 0) previous = walk.last();
  }
  if (k >= kFreshWalkPoints) return false;
  if (walkBeyondClothoidSeries(code, s, r1, param)) return false;
  current = walk.at(k > 0 ? &previous : nullptr, s);
  return true;
}

// An inverse walk of OFFINV over the kept points of the walk from the start
// in direction d: its points are those from number `from` on (0 for the walk
// from the start, the one after its state for a walk resumed from a point
// of it), at most `limit` of them. Where it finds the step in which its
// offset length passes T, `found` with the step's two points and the number
// of its end; `more` where it goes on beyond the points a curve keeps, from
// `previous`, point number `at`; neither where it stops without passing T.
// `before`, where given, is the walk's state: point from - 1.
struct KeptInverse {
  bool found = false, more = false;
  long at = 0;
  WalkPoint previous, current;
};

KeptInverse keptInverse(KeptWalk& walk, long from, long limit, double T, double d, const WalkPoint* before) {
  // The offset length grows in direction d from point to point until it is
  // no number: the points that pass T, or whose length is no number, follow
  // all those that do not.
  auto stops = [&](const WalkPoint& q) { return d * q.offsetLength > d * T || std::isnan(q.offsetLength); };
  KeptInverse r;
  auto stopped = [&](long k) {
    r.found = d * r.current.offsetLength > d * T;
    r.at = k;
    return r;
  };
  const long first = std::max(from, 1L), end = from + limit;
  // The walk up to the point before the first it tests.
  while (walk.walked() < first && walk.extend()) {
  }
  if (walk.walked() < first) return r;
  const long k = walk.firstStop(first, end, stops, r.previous, r.current, from == first ? before : nullptr);
  if (k >= 0) return stopped(k);
  for (long n = std::max(first, walk.walked()); n < end; ++n) {
    if (walk.walked() >= kFreshWalkPoints) {
      r.more = true;
      r.at = walk.walked() - 1;
      r.previous = walk.last();
      return r;
    }
    r.previous = walk.last();
    if (!walk.extend()) return r;
    r.current = walk.last();
    if (stops(r.current)) return stopped(walk.walked() - 1);
  }
  return r;
}

void storePoint(OffsetWalkCache& c, const WalkPoint& pt) {
  c.frameParameter = pt.p;
  c.baseX = pt.baseX;
  c.baseY = pt.baseY;
  c.baseLength = pt.baseLength;
  c.offsetX = pt.offsetX;
  c.offsetY = pt.offsetY;
  c.direction = pt.direction;
  c.offsetLength = pt.offsetLength;
}

}  // namespace

double offsetWidth(int32_t type, int32_t reverse, double x, double L, double w0, double dw) {
  if (type == 0) return 0.0;
  // A section of length 0 is a step: it has its end width from its start on.
  if (type == 1) return L == 0.0 ? dw : w0 + (dw - w0) * (x / L);
  const double u = L == 0.0 ? (reverse == 1 ? 0.0 : 1.0) : reverse == 1 ? (L - x) / L : x / L;
  return w0 + dw * (4.0 * u * u * u - 3.0 * u * u * u * u);
}

void offsetPoint(int32_t type, int32_t code, int32_t reverse, double x, double L, double R, double A, double w0,
                 double dw, double h, double& px, double& py, double& direction, ClothoidWalk* walk) {
  const int32_t tens = code / 10;
  const double W = offsetWidth(type, reverse, x, L, w0, dw);
  const double phi = ELMDIR(type, code, reverse, x, L, R, A, w0, dw, h);
  direction = phi;
  if (tens == 2) {
    const double theta = x / R;
    px = std::sin(theta) * (R - W) - h * std::sin(phi);
    py = R * (1.0 - std::cos(theta)) + std::cos(theta) * W + h * std::cos(phi);
  } else if (tens >= 3 && tens <= 6) {
    // The clothoid runs from its origin; the element ends where the radius is reached.
    const double t = x + A * A / R - L;
    const double tau = t * t / (2.0 * A * A);
    double xc = 0.0, yc = 0.0;
    if (walk != nullptr) {
      walk->point(t, A, xc, yc);
    } else {
      CLTXY(t, A, xc, yc);
    }
    px = xc - W * std::sin(tau) - h * std::sin(phi);
    py = yc + W * std::cos(tau) + h * std::cos(phi);
  } else {
    px = x - h * std::sin(phi);
    py = W + h * std::cos(phi);
  }
}

void OFFLEN(int32_t wideningType, int32_t code, int32_t reverse, double s, double sectionLength,
            double radius, double parameter, double wideningStart, double wideningChange,
            double parallelOffset, double& length) {
  const int32_t tens = code / 10;
  const double L = sectionLength, R = radius, A = parameter;
  const double w0 = wideningStart, dw = wideningChange, h = parallelOffset;
  const bool straight = tens <= 1 || tens > 6;
  const bool stepMethod = engine_link::stepMethod();
  const bool drawing = engine_link::planPlot();
  bool step = stepMethod || h != 0.0 || (wideningType != 1 && reverse == 1) || (!drawing && w0 != dw);
  if (straight && wideningType == 1) step = false;

  if (step) {
    // A length beyond the reach of the offset walk is not summed either: it
    // gives the 0 of a walk that does not reach its target, and counts as
    // its miss.
    length = 0.0;
    if (s <= 0.0) return;
    if (!(s <= offsetWalkReach())) {
      ++kernelTables().offsetWalkMisses;
      return;
    }
    // Each step's clothoid point is carried on from the last (ClothoidWalk):
    // integrated afresh from the origin, a walk far along a clothoid would
    // cost the square of its steps.
    ClothoidWalk walk;
    double prevX = 0, prevY = 0, direction = 0;
    offsetPoint(wideningType, code, reverse, 0.0, L, R, A, w0, dw, h, prevX, prevY, direction, &walk);
    for (long i = 1;; ++i) {
      const double x = std::min(double(i) * kWalkStep, s);
      double px = 0, py = 0;
      offsetPoint(wideningType, code, reverse, x, L, R, A, w0, dw, h, px, py, direction, &walk);
      length += std::hypot(px - prevX, py - prevY);
      prevX = px;
      prevY = py;
      if (x >= s) break;
    }
    return;
  }

  if (wideningType == 0) {
    length = s;
    return;
  }
  // A section of length 0 has its end width throughout and no slope.
  const double u = L == 0.0 ? (wideningType != 1 && reverse == 1 ? 0.0 : 1.0) : s / L;
  if (tens == 2) {
    if (wideningType == 1) {
      length = s * (1.0 - (w0 + offsetWidth(1, reverse, s, L, w0, dw)) / (2.0 * R));
    } else {
      length = s * (1.0 - w0 / R - (dw / R) * u * u * u * (1.0 - 0.6 * u));
    }
  } else if (tens >= 3 && tens <= 6) {
    const double L0 = A * A / R - L;
    const double A2 = A * A;
    if (wideningType == 1) {
      // Length of the linearly widened clothoid to first order in the width.
      const double g = L == 0.0 ? 0.0 : (dw - w0) / L;
      const double q = w0 - g * L0;  // width at the clothoid origin
      auto F = [&](double t) { return t - (q * t * t / 2.0 + g * t * t * t / 3.0) / A2 + t * g * g / 2.0; };
      const double fStart = std::abs(L0) <= kOriginTolerance ? 0.0 : F(L0);
      length = F(L0 + s) - fStart;
    } else {
      const double u4 = u * u * u * u, u5 = u4 * u, u6 = u5 * u;
      length = s * (1.0 - L0 * w0 / A2 - w0 * s / (2.0 * A2)) -
               (dw / A2) * (L0 * L * (u4 - 0.6 * u5) + L * L * (0.8 * u5 - 0.5 * u6));
    }
  } else if (wideningType == 1) {
    length = L == 0.0 ? s : s / std::cos(std::atan((dw - w0) / L));
  } else {
    // First two terms of the expansion of sqrt(1 + W'^2) for the quartic law.
    const double k = L == 0.0 ? 0.0 : dw / L;
    const double u2 = u * u, u3 = u2 * u, u4 = u2 * u2, u8 = u4 * u4;
    length = s * (1.0 + 72.0 * k * k * u4 * (0.2 - u / 3.0 + u2 / 7.0) -
                  2592.0 * k * k * k * k * u8 *
                      (u4 / 13.0 - u3 / 3.0 + 6.0 * u2 / 11.0 - 2.0 * u / 5.0 + 1.0 / 9.0));
  }
}

double offsetWalkReach() { return (kFreshWalkPoints - 1) * kWalkStep; }

namespace {

// The walks a walk state may leave unevaluated: beyond them the walks are
// evaluated and a new run of them begins.
constexpr std::size_t kMostDeferredWalks = 4096;

// Walks for their point alone of at least this many steps take their steps
// from a base run.
constexpr double kFewestRunSteps = 64;

// A walk resumed from `from`, a point of the walk before it, to s; false
// where it does not get there (past the series of an integrated clothoid, or
// beyond the points a resumed walk takes). With pointsOnly the points before
// s are evaluated on the base curve alone, and s's point has no length.
bool walkOn(const WalkPoint& from, double s, int32_t code, double r1, double r2, double param,
            const WideningSections& w, int32_t count, double h, bool pointsOnly, WalkPoint& current) {
  const int limit = kResumedWalkPoints;
  WalkPoint previous = from;
  double p = from.p;
  const double d = p >= s ? -1.0 : 1.0;
  p += d * kWalkStep;
  // A target farther than the walk's points reach is not walked towards:
  // the walk would give up at its last point all the same (one step of
  // margin covers the rounding of the steps summed).
  if (d * (s - p) > double(limit) * kWalkStep) return false;
  const TransitionCurve curve(code, r1, r2, param);
  // A long walk for its point alone carries on from the mark of the base run
  // from its state before its target, and adds the steps it walks beyond
  // the run.
  OffsetWalkPointStore::BaseRun* run = nullptr;
  int n = 0;
  if (pointsOnly && std::abs(s - p) >= kFewestRunSteps * kWalkStep) {
    run = &baseRunOf(code, r1, r2, param, d, from);
    // The marks before the target: steps that the walk takes on its way.
    std::size_t before = 0;
    for (std::size_t count = run->marks.size(); count > 0;) {
      const std::size_t half = count / 2;
      if (d * run->marks[before + half][0] < d * s) {
        before += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    if (before > 0) {
      const std::array<double, 4>& mark = run->marks[before - 1];
      previous.p = mark[0];
      previous.baseX = mark[1];
      previous.baseY = mark[2];
      previous.baseLength = mark[3];
      n = int(before - 1) * int(kMarkStep) + 1;
      p = mark[0] + d * kWalkStep;
    }
  }
  for (; n < limit; ++n) {
    bool last = false;
    if (!(d * p < d * s)) {
      p = s;
      last = true;
    }
    if (walkBeyondClothoidSeries(code, p, r1, param)) return false;
    if (!pointsOnly) {
      current = walkTo(&previous, p, d, curve, w, count, h, last);
    } else if (last) {
      current = offsetOn(basePoint(&previous, p, d, curve), nullptr, d, w, count, h);
    } else {
      // The steps between take the base point alone.
      double x = 0, y = 0;
      curve.point(p, x, y);
      current.p = p;
      current.baseX = x;
      current.baseY = y;
      current.baseLength = baseLengthAt(&previous, d, x, y);
      if (run != nullptr && n == run->walked) {
        if (n % kMarkStep == 0) run->marks.push_back({p, x, y, current.baseLength});
        ++run->walked;
      }
    }
    if (last) return true;
    previous = current;
    p += d * kWalkStep;
  }
  return false;
}

// Resumed walks of at least this many steps are kept with their point, as
// many as this (then they begin anew).
constexpr double kFewestKeptResumedSteps = 8;
constexpr std::size_t kMostKeptResumedWalks = 16384;

// walkOn, evaluated: a walk resumed from the same state to the same target
// under the same curve and widening is taken from those kept.
bool walkOnKept(const WalkPoint& from, double s, int32_t code, double r1, double r2, double param,
                const WideningSections& w, int32_t count, double h, WalkPoint& current) {
  if (!(std::abs(s - from.p) >= kFewestKeptResumedSteps * kWalkStep)) {
    return walkOn(from, s, code, r1, r2, param, w, count, h, false, current);
  }
  std::array<uint64_t, 29> key{};
  std::size_t k = 0;
  const auto put = [&](double v) { key[k++] = std::bit_cast<uint64_t>(v); };
  for (double v : {r1, r2, param, h, s}) put(v);
  for (double v : keptPoint(from)) put(v);
  for (const auto* a : {&w.length, &w.start, &w.change, &w.offset})
    for (double v : *a) put(v);
  key[k++] = uint64_t(uint32_t(code)) << 32 | uint32_t(count);
  key[k++] = uint64_t(uint32_t(w.type[0])) << 32 | uint32_t(w.type[1]);
  key[k++] = uint64_t(uint32_t(w.type[2])) << 32 | uint32_t(w.reverse[0]);
  key[k++] = uint64_t(uint32_t(w.reverse[1])) << 32 | uint32_t(w.reverse[2]);
  auto& kept = kernelTables().offwlkPoints.resumedWalks;
  if (const auto found = kept.find(key); found != kept.end()) {
    if (found->second.reached) current = fromKept(found->second.point);
    return found->second.reached;
  }
  const bool reached = walkOn(from, s, code, r1, r2, param, w, count, h, false, current);
  if (kept.size() >= kMostKeptResumedWalks) kept.clear();
  kept.emplace(key, OffsetWalkPointStore::ResumedWalk{reached, reached ? keptPoint(current) : std::array<double, 8>{}});
  return reached;
}

void clearDeferred(OffsetWalkCache& c) { c.deferredWalks.clear(); }

// The walks left unevaluated, walked again in full from the state before
// them: the walk state gets its offset length.
void evaluateDeferred(OffsetWalkCache& c) {
  if (c.deferredWalks.empty()) return;
  WalkPoint state = fromKept(c.deferredFrom);
  for (const OffsetWalkCache::DeferredWalk& walk : c.deferredWalks) {
    WalkPoint next;
    // Each got to its target before with the same steps.
    if (!walkOnKept(state, walk.target, c.code, c.radius1, c.radius2, c.parameter, walk.widening, walk.count,
                    walk.parallelOffset, next)) {
      break;
    }
    state = next;
  }
  c.offsetLength = state.offsetLength;
  clearDeferred(c);
}

// OFFWLK; where `deferred`, the offset length is not wanted: a resumed walk
// evaluates the base curve at its steps and the offset point at its target
// only, and leaves the rest to the next walk that needs the length.
void walkOffset(int32_t code, double s, double radius1, double radius2, double parameter,
                const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
                double& direction, double& length, bool deferred) {
  OffsetWalkCache& cache = kernelTables().offwlkCache;
  const bool resume = std::abs(s) > std::abs(s - cache.target) &&
                      sameCurve(cache, code, radius1, radius2, parameter, widening, parallelOffset);
  const bool deferring = resume && deferred;
  WalkPoint current;
  bool reached = false;
  if (resume) {
    if (!deferred || cache.deferredWalks.size() >= kMostDeferredWalks) evaluateDeferred(cache);
    const WalkPoint from = cachedPoint(cache);
    if (deferring && cache.deferredWalks.empty()) cache.deferredFrom = keptPoint(from);
    reached = deferring ? walkOn(from, s, code, radius1, radius2, parameter, widening, count, parallelOffset, true,
                                 current)
                        : walkOnKept(from, s, code, radius1, radius2, parameter, widening, count, parallelOffset,
                                     current);
  } else {
    const double d = 0.0 >= s ? -1.0 : 1.0;
    const bool beyondReach = d * s > double(kFreshWalkPoints) * kWalkStep;
    reached = !beyondReach &&
              freshWalk(s, d, code, radius1, radius2, parameter, widening, count, parallelOffset, current);
  }
  if (!reached) {
    ++kernelTables().offsetWalkMisses;
    x = y = direction = length = 0.0;
    cache = OffsetWalkCache{};  // a failed walk leaves nothing to resume from
    return;
  }
  x = current.offsetX;
  y = current.offsetY;
  direction = current.direction;
  if (deferring) {
    OffsetWalkCache::DeferredWalk walk;
    walk.target = s;
    walk.parallelOffset = parallelOffset;
    walk.count = count;
    walk.widening = widening;
    cache.deferredWalks.push_back(walk);
  } else {
    clearDeferred(cache);
  }
  rememberCurve(cache, code, radius1, radius2, parameter, widening, parallelOffset);
  cache.target = s;
  storePoint(cache, current);
  length = 0.0;
  // The length runs with the frame parameter: a point before the frame
  // origin (an element carried back beyond its base element's start by the
  // repair of its joint) lies at a negative length, as OFFINV takes it.
  if (!deferring) length = s <= 0.0 ? -std::abs(current.offsetLength) : std::abs(current.offsetLength);
}

}  // namespace

void OFFWLK(int32_t code, double s, double radius1, double radius2, double parameter,
            const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
            double& direction, double& length) {
  walkOffset(code, s, radius1, radius2, parameter, widening, count, parallelOffset, x, y, direction, length, false);
}

void offsetWalkPoint(int32_t code, double s, double radius1, double radius2, double parameter,
                     const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
                     double& direction) {
  double length = 0.0;
  walkOffset(code, s, radius1, radius2, parameter, widening, count, parallelOffset, x, y, direction, length, true);
}

namespace {

// How an inverse walk puts its point within the step that passes its
// target: at the step's share of it, where the walk measures the target to
// the last bit (settledInverse), or to a tenth of a micrometre
// (inverseAlong).
enum class Settle { share, toTheBit, along };

// inverseAlong's point where the step's share leaves it off its target by
// more than kInverseSettled (the walk's length at the share of a step runs
// out of proportion to the parameter where the widened curve's speed
// changes within the step: by millimetres beside a law that turns steeply,
// and a point near an element's end lands beyond it, on the laws carried on
// past their sections): put where the walk measures the target, to within
// kInverseSettled, by bracketing it between the step's ends (regula falsi,
// the end kept twice running weighed down by half). A share that misses by
// less than ten micrometres is settled too: settled only beyond that miss,
// the points at lengths either side of where the miss passed it lay apart
// by as much (beside a cusp of a line 343 m beside a transition to R 234,
// where the share runs a sixth slower than the length, 10 micrometres and
// 2.4 microradians within a micrometre of length), and a crossing sought
// along them settled on that jump, off the cross.
constexpr double kInverseSettled = 1e-7;
constexpr int kInverseSettling = 40;
void settleWithinStep(const WalkPoint& previous, const WalkPoint& current, double T, double d,
                      const TransitionCurve& curve, const WideningSections& widening, int32_t count,
                      double parallelOffset, double& pT, WalkPoint& at) {
  if (!(std::abs(at.offsetLength - T) > kInverseSettled)) return;
  // The length past the target, in the walk's direction: at most 0 at the
  // step's start, above 0 at its end.
  double pa = previous.p, ga = d * (previous.offsetLength - T);
  double pb = current.p, gb = d * (current.offsetLength - T);
  int moved = 0;  // the end moved last: -1 the start, 1 the end
  for (int i = 0; i < kInverseSettling && std::abs(at.offsetLength - T) > kInverseSettled; ++i) {
    const double g = d * (at.offsetLength - T);
    if (g > 0.0) {
      pb = at.p, gb = g;
      if (moved == 1) ga /= 2.0;
      moved = 1;
    } else {
      pa = at.p, ga = g;
      if (moved == -1) gb /= 2.0;
      moved = -1;
    }
    const double p = gb != ga ? pa - (pb - pa) * ga / (gb - ga) : (pa + pb) / 2.0;
    if (!std::isfinite(p) || p == at.p) break;
    pT = p;
    at = walkTo(&previous, pT, d, curve, widening, count, parallelOffset);
  }
}

// OFFINV, its point put within its step as `settle` says.
void inverseWalk(int32_t code, double target, double radius1, double radius2, double parameter,
                 const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
                 double& direction, double& frameParameter, Settle settle) {
  OffsetWalkCache& cache = kernelTables().offinvCache;
  const double T = target;
  const bool resume = std::abs(T) > std::abs(T - cache.target) &&
                      sameCurve(cache, code, radius1, radius2, parameter, widening, parallelOffset);
  WalkPoint previous;
  double p = 0.0;
  bool first = true;
  int limit = kFreshWalkPoints;
  double startLength = 0.0;
  if (resume) {
    previous = cachedPoint(cache);
    p = previous.p;
    startLength = previous.offsetLength;
    first = false;
    limit = kResumedWalkPoints;
  }
  const double d = T <= startLength ? -1.0 : 1.0;
  if (resume) p += d * kWalkStep;
  const TransitionCurve curve(code, radius1, radius2, parameter);

  // The walk from the start, and one resumed in its direction from a point
  // of it, take their points from the kept points of the curve: the same
  // points, so the same crossing, to the last bit.
  long from = -1;
  if (!resume) {
    from = 0;
  } else if (cache.keptIndex >= 0 && cache.keptWay == d && sameWidening(cache, cache.keptCount, widening, count)) {
    from = cache.keptIndex + 1;
  }
  WalkPoint current;
  bool crossed = false;
  long keptPrevious = -1;  // the kept point the crossing is found after
  int n = 0;               // the points the walk has taken
  if (from >= 0) {
    KeptWalk walk(keptPointsOf(code, radius1, radius2, parameter, widening, count, parallelOffset), d, code, radius1,
                  radius2, parameter, widening, count, parallelOffset);
    const KeptInverse r = keptInverse(walk, from, limit, T, d, resume ? &previous : nullptr);
    if (r.found) {
      previous = r.previous;
      current = r.current;
      keptPrevious = r.at - 1;
      crossed = true;
    } else if (r.more) {
      // The walk goes on beyond the points a curve keeps.
      previous = r.previous;
      p = previous.p + d * kWalkStep;
      first = false;
      n = int(r.at + 1 - from);
    } else {
      n = limit;
    }
  }

  for (; !crossed && n < limit; ++n) {
    if (walkBeyondClothoidSeries(code, p, radius1, parameter)) break;
    current = walkTo(first ? nullptr : &previous, p, d, curve, widening, count,
                     parallelOffset, false);
    if (!first && d * current.offsetLength > d * T) {
      crossed = true;
      break;
    }
    first = false;
    previous = current;
    p += d * kWalkStep;
  }
  if (!crossed) {
    ++kernelTables().offsetWalkMisses;
    x = y = direction = 0.0;
    frameParameter = 1e30;
    cache = OffsetWalkCache{};
    return;
  }
  // Interpolate the frame parameter within the last step and evaluate there.
  double pT =
      previous.p + (T - previous.offsetLength) * d * kWalkStep / (current.offsetLength - previous.offsetLength);
  const bool bends = bendsWithinStep(widening, count, previous.baseLength, current.baseLength, parallelOffset);
  BendPoint bent;
  if (bends) {
    bent = alongBend(previous, current, d * (T - previous.offsetLength), d, curve, widening, count, parallelOffset);
    pT = bent.p;
  }
  WalkPoint at = walkTo(&previous, pT, d, curve, widening, count, parallelOffset);
  if (bent.atJump) {
    at.offsetX = bent.x;
    at.offsetY = bent.y;
    at.direction = bent.direction;
  }
  // (A step over a law's end is settled as well: the point found lies
  // where the walk measures the target, not where the chord's share puts it.)
  if ((settle == Settle::toTheBit || lawEndWithin(widening, count, previous.baseLength, current.baseLength)) &&
      !bends) {
    const double lo = std::min(previous.p, current.p), hi = std::max(previous.p, current.p);
    for (int i = 0; i < 3 && at.offsetLength != T && at.p != previous.p; ++i) {
      const double rate = (at.offsetLength - previous.offsetLength) / (at.p - previous.p);
      if (!(rate != 0.0 && std::isfinite(rate))) break;
      const double p = std::clamp(at.p + (T - at.offsetLength) / rate, lo, hi);
      if (p == at.p) break;
      pT = p;
      at = walkTo(&previous, pT, d, curve, widening, count, parallelOffset);
    }
  }
  if (settle == Settle::along && !bends)
    settleWithinStep(previous, current, T, d, curve, widening, count, parallelOffset, pT, at);
  x = at.offsetX;
  y = at.offsetY;
  direction = at.direction;
  frameParameter = pT;
  rememberCurve(cache, code, radius1, radius2, parameter, widening, parallelOffset);
  cache.target = T;
  storePoint(cache, previous);
  cache.keptIndex = keptPrevious;
  cache.keptWay = d;
  cache.keptCount = count;
}

}  // namespace

void OFFINV(int32_t code, double target, double radius1, double radius2, double parameter,
            const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
            double& direction, double& frameParameter) {
  inverseWalk(code, target, radius1, radius2, parameter, widening, count, parallelOffset, x, y, direction,
              frameParameter, Settle::share);
}

void settledInverse(int32_t code, double target, double radius1, double radius2, double parameter,
                    const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
                    double& direction, double& frameParameter) {
  inverseWalk(code, target, radius1, radius2, parameter, widening, count, parallelOffset, x, y, direction,
              frameParameter, Settle::toTheBit);
}

void inverseAlong(int32_t code, double target, double radius1, double radius2, double parameter,
                  const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
                  double& direction, double& frameParameter) {
  inverseWalk(code, target, radius1, radius2, parameter, widening, count, parallelOffset, x, y, direction,
              frameParameter, Settle::along);
}

}  // namespace qx
