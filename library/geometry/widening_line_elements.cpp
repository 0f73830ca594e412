// Widening lines, second half: the geometry of every element that WIDLIN
// wrote. A simple widening of a straight, an arc or a series clothoid gets
// closed-form end points and a frame; every other element on an element of
// its own is walked numerically along the widened curve; an element over a
// dependent element copies the chain's first element of its own kind and
// moves it sideways (ELMT3). The joints are repaired at the end.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "geometry/angles.h"
#include "geometry/clothoid.h"
#include "geometry/element_eval.h"
#include "geometry/element_loader.h"
#include "geometry/engine_link.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_points.h"
#include "geometry/line_builders.h"
#include "geometry/offset_curves.h"
#include "geometry/plane.h"
#include "geometry/widened_element.h"
#include "geometry/widening.h"
#include "geometry/widening_lines.h"
#include "base/area_allocator.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {

namespace {

// A fourth-order widening is simple when its piece is the whole section and
// the whole base element, to this.
constexpr double kWholeTolerance = 1e-6;
// A piece no longer than this is a step where its widths differ by more.
constexpr double kStepTolerance = 1e-6;
constexpr int32_t kSimpleCodeLimit = 100;
constexpr int32_t kCompositeType = 10000;

struct Point {
  double x = 0, y = 0;
};

// The point at width w to the left of (x, y) in direction phi.
Point beside(double x, double y, double phi, double w) { return {x - w * std::sin(phi), y + w * std::cos(phi)}; }

void setEnds(ElementTable& et, int32_t n, int32_t L, Point start, double startDir, Point end, double endDir) {
  et.startX(n, L) = start.x;
  et.startY(n, L) = start.y;
  et.startAngle(n, L) = startDir;
  et.endX(n, L) = end.x;
  et.endY(n, L) = end.y;
  et.endAngle(n, L) = endDir;
}

void setFrame(ElementTable& et, int32_t n, int32_t L, Point origin, double direction) {
  et.frameX(n, L) = origin.x;
  et.frameY(n, L) = origin.y;
  et.frameAngle(n, L) = direction;
}

// Length of the loaded element's widened curve over its whole frame length.
double closedFormLength() {
  const CurrentElement& c = kernelTables().current;
  const WideningSections& w = c.widening;
  double length = 0.0;
  OFFLEN(w.type[0], c.code, w.reverse[0], w.length[0], w.length[0], c.radiusAbs, c.parameter, w.start[0],
         w.change[0], c.parallelOffset, length);
  return length;
}

// Length of the loaded element's widened curve between its frame start and end.
double walkedLength() {
  const CurrentElement& c = kernelTables().current;
  double x = 0, y = 0, d = 0, atStart = 0, atEnd = 0;
  OFFWLK(c.code, c.frameEnd, c.radius1, c.radius2, c.parameter, c.widening, 2, c.parallelOffset, x, y, d, atEnd);
  OFFWLK(c.code, c.frameStart, c.radius1, c.radius2, c.parameter, c.widening, 2, c.parallelOffset, x, y, d,
         atStart);
  return atEnd - atStart;
}

// The closed form of a widened clothoid measures its length to first order
// in w·k, 1 - w·k taken with its sign: where the width reaches the centre
// of curvature on the inner side (w·k of 1) the widened curve turns back in
// a cusp, and the closed form counts the stretch beyond it negative (a
// constant 12.23 beside a clothoid into R 10 came out 0.81 m short, its end
// 0.4 m from where the line goes on). Such a piece is walked, as a piece
// that is not simple is. The samples of w·k along the piece: it is
// quadratic in the base length, so that the samples and the piece's ends
// find every reach but one that grazes the centre between two samples.
constexpr int kCentreSamples = 64;

// Whether the linear width of element n of L over its piece of a clothoid
// (its widths w0 at the piece start and w1 at its end) reaches the centre
// of curvature of its base on the inner side.
bool clothoidPieceReachesTheCentre(const ElementTable& et, int32_t n, int32_t L, double w0, double w1) {
  const int32_t bl = et.baseLine(n, L), be = et.baseRange(n, L);
  const int32_t family = et.code(be, bl) / 10;
  if (family < 3 || family > 6) return false;
  const double R = et.frameRadius(be, bl), A = et.parameter(be, bl), length = et.length(be, bl);
  if (R == 0.0 || A == 0.0) return false;
  const double A2 = A * A, tight = A2 / std::abs(R);  // the clothoid length at the tight end
  const bool backward = family == 4 || family == 6;
  const double u = et.widening3(n, L), v = length - et.widening4(n, L);
  for (int k = 0; k <= kCentreSamples; ++k) {
    const double t = double(k) / kCentreSamples, x = u + t * (v - u);
    const double curvature = (backward ? tight - x : tight - length + x) / A2;
    const double w = w0 + t * (w1 - w0);
    if ((R > 0.0 ? w : -w) * curvature >= 1.0) return true;
  }
  return false;
}

// Step 15: a simple widening keeps its code; a linear one is re-based onto
// its piece. A section of length 0 is a step: the end width from its start on.
void settleSimple(ElementTable& et, int32_t n, int32_t L) {
  const int32_t baseLine = et.baseLine(n, L), baseElement = et.baseRange(n, L);
  const double baseLength = et.length(baseElement, baseLine);
  const int32_t type = et.wideningType(n, L);
  const bool simple =
      et.elementFlag(n, L) == 2 &&
      (type == 1 || (type == 4 && std::abs(et.wideningOffset(n, L)) <= kWholeTolerance &&
                     std::abs(et.frameLength(n, L) - baseLength) <= kWholeTolerance)) &&
      et.code(n, L) <= kSimpleCodeLimit;
  if (!simple) {
    if (et.code(n, L) < kSimpleCodeLimit) et.code(n, L) += 100;
    return;
  }
  if (type != 1) return;
  const double u = et.widening3(n, L), v = baseLength - et.widening4(n, L);
  const double x0 = et.wideningOffset(n, L), L0 = et.frameLength(n, L);
  const double w0 = et.wideningStart(n, L), w1 = et.wideningChange(n, L);
  const auto width = [&](double x) { return L0 == 0.0 ? w1 : w0 + (x - x0) * (w1 - w0) / L0; };
  if (clothoidPieceReachesTheCentre(et, n, L, width(u), width(v))) {
    et.code(n, L) += 100;
    return;
  }
  et.widening1(n, L) = et.wideningStart(n, L) = width(u);
  et.widening2(n, L) = et.wideningChange(n, L) = width(v);
  et.wideningOffset(n, L) = 0.0;
  et.frameLength(n, L) = v - u;
}

bool forwardFamily(int32_t f) { return f == 13 || f == 15 || f == 23 || f == 25 || f == 33 || f == 35; }
bool backwardFamily(int32_t f) { return f == 14 || f == 16 || f == 24 || f == 26 || f == 34 || f == 36; }

// The widening law of one component seen from the frame of its family.
void mirrorLaw(bool backward, bool negative, double baseLength, int32_t type, int32_t& reverse, double& w0,
               double& dw, double& offset, double sectionLength) {
  if (backward) {
    offset = baseLength - offset - sectionLength;
    if (type == 4) {
      reverse = reverse == 0 ? 1 : 0;
      w0 += dw;
      dw = -dw;
    } else if (type == 7) {
      w0 += dw;
      dw = -dw;
    } else if (type == 1) {
      std::swap(w0, dw);
    }
  }
  if (negative) {
    w0 = -w0;
    dw = -dw;
  }
}

// A law's section and a piece that end together, in the base lengths of
// the element's frame, to this.
constexpr double kSameEnd = 1e-9;
// A law's section that ends this near its piece's end ends with it: the
// cuts that make the pieces take boundaries of the layers nearer than this
// (the single-precision value of 1e-6) for one, so that a piece of a
// composite may start or end where the other layer's boundary, or that of
// the section before it, lies, a fraction of a micrometre from its own
// section's.
constexpr double kLawEndsWithPiece = double(1e-6f);
// A law whose width changes by more than this many times its length is a
// near-step: a micrometre along it moves its width by a tenth of a
// millimetre or more.
constexpr double kNearStepSlope = 100.0;
// So is one that changes its width by more than kBentLaw times the square
// of its length. Beside the end of a quartic or a sine its slope grows as
// some 5 to 12 times that ratio times the distance from the end: by
// kBentLaw a law turns by a tenth of a milliradian within a micrometre of
// it. (The tenth of a micrometre by which the walk's chords fell short of
// the frame's end turned a quartic of 1.68 m over 3 cm by 2.1 mrad there,
// and a line laid off it at 1.48 m started 3.1 mm off.)
constexpr double kBentLaw = 10.0;
// Over a long curving element the chords fall short by micrometres (8 over
// an arc of 405 m on R 144): a law is laid by its base lengths where it
// turns by more than about a tenth of a milliradian within that shortfall,
// that is, where it changes its width by more than this over the shortfall
// times the square of its length.
constexpr double kShortfallBend = 1e-5;

// The walk along the base curve measures the base by its chords and finds
// the frame parameter of a base length by interpolating within a step: at
// the frame parameters of a piece's ends its base lengths differ from the
// piece's by up to some micrometres, and the end counted back from the
// element's walked end differs from the section's end counted from its
// start by the chords' shortfall. A near-step (a law that changes metres
// over micrometres) is laid onto the base lengths the walk has at the
// piece's ends wherever its section ends with the piece, so that the
// piece's ends get the section's end widths. One that runs on past an end
// of the piece (across a joint of the base, into the next element) is laid
// onto the walk as the piece is, its base lengths scaled from the piece's
// to the walk's: the piece's end then gets the width the law has at the
// joint, not the one a micrometre short of it, which lay centimetres back
// along a near-step, and the next element starts at another.
struct LawOnPiece {
  int32_t type = 0;
  double w0 = 0, dw = 0;
  double* offset = nullptr;
  double* length = nullptr;
  bool startsWith = false, endsWith = false;
  bool runsPast = false;  // on past either end of the piece
};

// The law in the frame, held to the piece [pieceStart, pieceEnd]: whether
// it is one to lay onto the walk.
bool layOnto(LawOnPiece& law, double pieceStart, double pieceEnd) {
  const double L = *law.length;
  const double change = law.type == 1 ? law.dw - law.w0 : law.dw;
  if ((law.type != 1 && law.type != 4 && law.type != 7) || !(L > 0.0) ||
      !(std::abs(change) > kNearStepSlope * L || std::abs(change) > kBentLaw * L * L))
    return false;
  law.startsWith = std::abs(*law.offset - pieceStart) <= kLawEndsWithPiece;
  law.endsWith = std::abs(*law.offset + L - pieceEnd) <= kLawEndsWithPiece;
  law.runsPast = (!law.startsWith && *law.offset < pieceStart) || (!law.endsWith && *law.offset + L > pieceEnd);
  return law.startsWith || law.endsWith || law.runsPast;
}

// Lays the law onto the walk's base lengths at the piece's ends; true
// where it moved.
bool layOntoWalk(const LawOnPiece& law, double pieceStart, double pieceEnd, double walkedStart, double walkedEnd) {
  double start = *law.offset, end = *law.offset + *law.length;
  if (law.runsPast && pieceEnd > pieceStart) {
    const double scale = (walkedEnd - walkedStart) / (pieceEnd - pieceStart);
    start = walkedStart + (start - pieceStart) * scale;
    end = walkedStart + (end - pieceStart) * scale;
  }
  if (law.startsWith) start = walkedStart;
  if (law.endsWith) end = walkedEnd;
  if (!(end > start)) return false;
  *law.offset = start;
  *law.length = end - start;
  return true;
}

// The widened curve of the loaded element c at frame parameter p, its
// widths taken at base length x: the point and direction in the frame. At
// the ends of a law laid onto the walk the widths are taken at the law's
// own ends, where a near-step's slope is that of its law there (a base
// length a nanometre inside a near-step of micrometres turns the
// direction by a radian).
void widenedAt(const CurrentElement& c, double p, double x, double& X, double& Y, double& direction) {
  CurvePoint b;
  TransitionCurve(c.code, c.radius1, c.radius2, c.parameter).evaluate(p, b);
  double w = 0, slope = 0;
  walkWidth(c.widening, x, 2, w, slope);
  OFFPNT(b.x, b.y, b.dx, b.dy, b.ddx, b.ddy, w, slope, c.parallelOffset, X, Y, direction);
}

// Whether the single widening of element n of L changes its width by more
// than `steep` times the square of its section's length.
bool steepLaw(const ElementTable& et, int32_t n, int32_t L, double steep) {
  const int32_t type = et.wideningType(n, L);
  if (type != 1 && type != 4 && type != 7) return false;
  const double length = et.frameLength(n, L);
  const double change = type == 1 ? et.wideningChange(n, L) - et.wideningStart(n, L) : et.wideningChange(n, L);
  return length != 0.0 && std::abs(change) > steep * length * length;
}

// Whether a component of the composite widening of element n of L changes
// its width by more than kBentLaw times the square of its section's length.
bool bentComposite(const ElementTable& et, int32_t n, int32_t L) {
  const int32_t type = et.wideningType(n, L);
  if (type <= kCompositeType || type - kCompositeType > int32_t(et.composite.size())) return false;
  const CompositeWidening& c = et.composite(type - kCompositeType);
  const auto bent = [](int32_t kind, double length, double start, double change) {
    if (kind != 1 && kind != 4 && kind != 7) return false;
    return length != 0.0 && std::abs(kind == 1 ? change - start : change) > kBentLaw * length * length;
  };
  return bent(c.type2, c.length2, c.start2, c.change2) || bent(c.type3, c.length3, c.start3, c.change3);
}

// Families 11 to 16, 23 to 26, 33 to 36: the walk along the widened curve.
void buildNumerical(ElementTable& et, int32_t n, int32_t L, int32_t family) {
  const int32_t bl = et.baseLine(n, L), be = et.baseRange(n, L);
  et.radiusStart(n, L) = et.radiusStart(be, bl);
  et.radiusEnd(n, L) = et.radiusEnd(be, bl);
  et.parameter(n, L) = et.parameter(be, bl);
  et.frameX(n, L) = et.frameX(be, bl);
  et.frameY(n, L) = et.frameY(be, bl);
  et.frameAngle(n, L) = et.frameAngle(be, bl);
  et.frameRadius(n, L) = et.frameRadius(be, bl);
  const double R = et.frameRadius(be, bl);
  const double baseLength = et.length(be, bl);
  const bool backward = backwardFamily(family);
  // The transition families keep their law negated on a curve that turns to
  // the right; families 11 and 12 keep it as the cards give it.
  const bool mirrored = forwardFamily(family) || backward;
  const bool negative = mirrored && R < 0.0;
  if (mirrored) {
    const int32_t type = et.wideningType(n, L);
    if (type <= kCompositeType) {
      mirrorLaw(backward, negative, baseLength, type, et.wideningReverse(n, L), et.wideningStart(n, L),
                et.wideningChange(n, L), et.wideningOffset(n, L), et.frameLength(n, L));
    } else if (type - kCompositeType <= int32_t(et.composite.size())) {
      CompositeWidening& c = et.composite(type - kCompositeType);
      mirrorLaw(backward, negative, baseLength, c.type2, c.reverse2, c.start2, c.change2, c.offset2, c.length2);
      mirrorLaw(backward, negative, baseLength, c.type3, c.reverse3, c.start3, c.change3, c.offset3, c.length3);
    }
  }

  ELMGET(bl, be);
  const CurrentElement base = kernelTables().current;
  double x = 0, y = 0, d = 0, p0 = 0, p1 = 0;
  OFFWLK(base.code, base.frameStart, base.radius1, base.radius2, base.parameter, base.widening,
         compositeCount(), base.parallelOffset, x, y, d, p0);
  OFFWLK(base.code, base.frameEnd, base.radius1, base.radius2, base.parameter, base.widening,
         compositeCount(), base.parallelOffset, x, y, d, p1);
  // The piece's ends as the walk measures the base. A law that bends
  // within micrometres (a near-step) ends where it does, measured from the
  // base element's start as its section is laid (the chords summed over the
  // whole element fall short of its length by a micrometre or so, within
  // which such a law still turns), and has its ends put where the walk
  // measures them to the last bit: the share of the step that holds an end
  // puts it some tenths of a micrometre off along a transition, where such
  // a law still turns by milliradians (a sine of 3 m over 7 cm by 0.8 mrad
  // 0.3 micrometres before its end), and the element ends in that direction,
  // which the lines laid off it take.
  const double shortfall = std::abs(baseLength - (p1 - p0));
  const bool steep = steepLaw(et, n, L, shortfall > 0.0 ? std::min(kBentLaw, kShortfallBend / shortfall) : kBentLaw);
  const double before = backward ? et.widening4(n, L) : et.widening3(n, L);
  const double after = backward ? et.widening3(n, L) : et.widening4(n, L);
  // A section that ends with the element to the last bits of the lengths
  // its end is counted by (a section over two base elements, its end in the
  // first 3e-14 m before or after that element's end, as the sums of the
  // lengths before it round) ends with the element, where the walk ends:
  // from the start it ran past the frame's end by the chords' shortfall
  // (15 micrometres over an arc of 226 m on R 80), the law laid there
  // turned the joint of the near-step by 0.45 mrad, and a line laid off it
  // 3 to 10 m away moved by millimetres (generated road 1498).
  double a = p0 + before;
  double b = steep && after > kSameEnd ? p0 + baseLength - after : p1 - after;
  // A piece no longer than the chords' shortfall over its element (one of
  // micrometres beside a joint, which a change point a hair past the joint
  // leaves) would end before it starts, its start counted from one end of
  // the element and its end from the other: it is laid with its own length
  // from the end of the element that it lies nearer.
  const double piece = baseLength - before - after;
  if (piece > 0.0 && piece <= std::abs(baseLength - (p1 - p0))) {
    if (before <= after) b = a + piece;
    else a = b - piece;
  }
  double frameStart = 0, frameEnd = 0;
  const auto inverse = steep ? settledInverse : OFFINV;
  inverse(base.code, a, base.radius1, base.radius2, base.parameter, base.widening, compositeCount(),
          base.parallelOffset, x, y, d, frameStart);
  inverse(base.code, b, base.radius1, base.radius2, base.parameter, base.widening, compositeCount(),
          base.parallelOffset, x, y, d, frameEnd);
  // A piece of a composite whose component bends within micrometres that
  // ends with its base element ends at the base element's own frame end,
  // not where a step's share of the walk puts it (up to a micrometre short
  // along a curving base, within which a near-step ending there turns the
  // element's end by milliradians).
  if (std::abs(after) <= kSameEnd && bentComposite(et, n, L)) frameEnd = base.frameEnd;
  et.frameStart(n, L) = frameStart;
  et.frameEnd(n, L) = frameEnd;

  // The piece in the frame, its laws that bend sharply and end with it, and
  // the base lengths the walk has at its ends.
  const double pieceStart = backward ? et.widening4(n, L) : et.widening3(n, L);
  const double pieceEnd = baseLength - (backward ? et.widening3(n, L) : et.widening4(n, L));
  std::vector<LawOnPiece> laws;
  if (const int32_t type = et.wideningType(n, L); type <= kCompositeType) {
    laws.push_back({type, et.wideningStart(n, L), et.wideningChange(n, L), &et.wideningOffset(n, L),
                    &et.frameLength(n, L)});
  } else if (type - kCompositeType <= int32_t(et.composite.size())) {
    CompositeWidening& r = et.composite(type - kCompositeType);
    laws.push_back({r.type2, r.start2, r.change2, &r.offset2, &r.length2});
    laws.push_back({r.type3, r.start3, r.change3, &r.offset3, &r.length3});
  }
  std::erase_if(laws, [&](LawOnPiece& law) { return !layOnto(law, pieceStart, pieceEnd); });
  double walkedStart = 0, walkedEnd = 0;
  bool laid = false;
  if (!laws.empty()) {
    OFFWLK(base.code, frameStart, base.radius1, base.radius2, base.parameter, base.widening, compositeCount(),
           base.parallelOffset, x, y, d, walkedStart);
    OFFWLK(base.code, frameEnd, base.radius1, base.radius2, base.parameter, base.widening, compositeCount(),
           base.parallelOffset, x, y, d, walkedEnd);
    for (const LawOnPiece& law : laws) laid = layOntoWalk(law, pieceStart, pieceEnd, walkedStart, walkedEnd) || laid;
  }

  ELMGET(L, n);
  const CurrentElement c = kernelTables().current;
  double wa = 0, wb = 0, slope = 0;
  WIDFN(c.widening, laid ? walkedStart : a, 2, wa, slope);
  WIDFN(c.widening, laid ? walkedEnd : b, 2, wb, slope);
  // The widths are listed and written with the signs of the cards.
  if (negative) {
    wa = -wa;
    wb = -wb;
  }
  et.widening1(n, L) = backward ? wb : wa;
  et.widening2(n, L) = backward ? wa : wb;

  double sx = 0, sy = 0, sd = 0, q0 = 0, ex = 0, ey = 0, ed = 0, q1 = 0;
  OFFWLK(c.code, c.frameStart, c.radius1, c.radius2, c.parameter, c.widening, 2, c.parallelOffset, sx, sy, sd, q0);
  OFFWLK(c.code, c.frameEnd, c.radius1, c.radius2, c.parameter, c.widening, 2, c.parallelOffset, ex, ey, ed, q1);
  et.length(n, L) = q1 - q0;
  if (laid) {
    widenedAt(c, c.frameStart, walkedStart, sx, sy, sd);
    widenedAt(c, c.frameEnd, walkedEnd, ex, ey, ed);
  }
  Point S, E;
  double startDir = 0, endDir = 0;
  ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, sx, sy, sd, 2, S.x, S.y, startDir);
  ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, ex, ey, ed, 2, E.x, E.y, endDir);
  if (backward) setEnds(et, n, L, E, endDir, S, startDir);
  else setEnds(et, n, L, S, startDir, E, endDir);
}

// The reversed quartic in the form of the closed-form services: w0 is the
// end width and the law runs back from it.
void turnReverse(ElementTable& et, int32_t n, int32_t L) {
  et.wideningStart(n, L) += et.wideningChange(n, L);
  et.wideningChange(n, L) = -et.wideningChange(n, L);
}

// A constant width this near an arc's radius, on its inner side, lays the
// line on the arc's centre: an element of no length.
constexpr double kAtTheCentre = 1e-6;

// The arc at the constant width w beside an arc of signed radius R
// (positive to the left of its travel) over the base length Lp. Its points
// are the base points moved by w along the normal, on the circle about the
// same centre of radius |R - w|. Within the radius that circle is swept as
// the base sweeps it, and the arc turns as the base turns, with radius
// R - w. Beyond the radius on the inner side the points have passed the
// centre: they sweep the circle on its far side the same way round as the
// base, so that the arc runs back against the base's direction and, seen
// along its own travel, still turns as the base turns, with radius w - R.
// (A radius R - w there sweeps the same circle the other way round from
// the same start point: the arc mirrored about the start's normal.)
struct ParallelArc {
  double radius = 0;      // signed, to the left of its own travel
  bool runsBack = false;  // against the base's direction
  double length = 0;
  bool atTheCentre = false;
};

ParallelArc parallelArc(double R, double w, double Lp) {
  ParallelArc arc;
  const double within = R - w;
  arc.atTheCentre = std::abs(within) <= kAtTheCentre;
  arc.runsBack = !arc.atTheCentre && (within > 0.0) != (R > 0.0);
  arc.radius = arc.runsBack ? -within : within;
  arc.length = std::abs(within) * Lp / std::abs(R);
  return arc;
}

// The direction of an element that runs back against its base's.
double against(double direction, bool runsBack) { return runsBack ? ANGNRM(direction + geo::kPi) : direction; }

void noteAtTheCentre(int32_t n) {
  int32_t& first = kernelTables().elementAtTheCentre;
  if (first == 0) first = n;
}

// Family 1 and every family not named elsewhere.
void buildStraight(ElementTable& et, int32_t n, int32_t L, const CurrentElement& base, double wa, double wb,
                   double u, double Lp) {
  if (et.wideningReverse(n, L) == 1) turnReverse(et, n, L);
  const double theta = base.frameAngle;
  const Point P0{base.frameX + u * std::cos(theta), base.frameY + u * std::sin(theta)};
  const Point P1{base.frameX + (u + Lp) * std::cos(theta), base.frameY + (u + Lp) * std::sin(theta)};
  const Point S = beside(P0.x, P0.y, theta, wa), E = beside(P1.x, P1.y, theta, wb);
  if (wa == wb) {
    et.wideningType(n, L) = 0;
    setEnds(et, n, L, S, theta, E, theta);
    et.length(n, L) = Lp;
    setFrame(et, n, L, S, theta);
    et.frameLength(n, L) = Lp;
    return;
  }
  if (et.wideningType(n, L) == 4) {
    setEnds(et, n, L, S, theta, E, theta);
    setFrame(et, n, L, P0, theta);
    et.code(n, L) = 12;
    ELMGET(L, n);
    const CurrentElement& c = kernelTables().current;
    double length = 0.0;
    OFFLEN(4, 10, c.widening.reverse[0], c.widening.length[0], c.widening.length[0], c.radius, c.parameter,
           c.widening.start[0], c.widening.change[0], c.parallelOffset, length);
    et.length(n, L) = length;
    return;
  }
  et.wideningType(n, L) = 0;
  const double direction = AZIMTH(S.x, S.y, E.x, E.y);
  setEnds(et, n, L, S, direction, E, direction);
  et.length(n, L) = std::hypot(E.x - S.x, E.y - S.y);
  setFrame(et, n, L, S, direction);
  et.frameLength(n, L) = et.length(n, L);
}

void buildArc(ElementTable& et, int32_t n, int32_t L, const CurrentElement& base, double wa, double wb, double u,
              double Lp) {
  const int32_t bl = et.baseLine(n, L), be = et.baseRange(n, L);
  et.radiusStart(n, L) = et.radiusStart(be, bl);
  et.radiusEnd(n, L) = et.radiusEnd(be, bl);
  if (et.wideningReverse(n, L) == 1) turnReverse(et, n, L);
  const double R = base.radius, Rabs = base.radiusAbs;
  const auto basePoint = [&](double along, Point& P, double& phi) {
    const double a = along / Rabs;
    CIRTRN(R, base.frameX, base.frameY, base.frameAngle, Rabs * std::sin(a), Rabs * (1.0 - std::cos(a)), a, 2,
           P.x, P.y, phi);
  };
  Point P0, P1;
  double phi0 = 0, phi1 = 0;
  basePoint(u, P0, phi0);
  basePoint(u + Lp, P1, phi1);
  const Point S = beside(P0.x, P0.y, phi0, wa), E = beside(P1.x, P1.y, phi1, wb);
  et.frameRadius(n, L) = R;
  double& w0 = et.wideningStart(n, L);
  double& dw = et.wideningChange(n, L);
  if (R < 0.0) {
    w0 = -w0;
    dw = -dw;
  }
  if (wa == wb) {
    const ParallelArc arc = parallelArc(R, wa, Lp);
    if (arc.atTheCentre) noteAtTheCentre(n);
    et.wideningType(n, L) = 0;
    et.frameRadius(n, L) = arc.radius;
    setEnds(et, n, L, S, against(phi0, arc.runsBack), E, against(phi1, arc.runsBack));
    et.length(n, L) = arc.length;
    setFrame(et, n, L, S, against(phi0, arc.runsBack));
    et.frameLength(n, L) = et.length(n, L);
    return;
  }
  double startDir = phi0, endDir = phi1;
  if (et.wideningType(n, L) == 1) {
    // Angle of the widened tangent against the base tangent; a piece of no
    // length has no slope.
    const auto turn = [&](double w) { return Lp == 0.0 ? 0.0 : std::atan((dw - w0) / ((1.0 - w / Rabs) * Lp)); };
    double X = 0, Y = 0;
    CIRTRN(R, P0.x, P0.y, phi0, 0.0, 0.0, turn(w0), 2, X, Y, startDir);
    CIRTRN(R, P1.x, P1.y, phi1, 0.0, 0.0, turn(dw), 2, X, Y, endDir);
  }
  setEnds(et, n, L, S, startDir, E, endDir);
  setFrame(et, n, L, P0, phi0);
  ELMGET(L, n);
  et.length(n, L) = closedFormLength();
}

// Families 3 to 6; 4 and 6 run from the element's end back to its start.
void buildClothoid(ElementTable& et, int32_t n, int32_t L, const CurrentElement& base, double wa, double wb,
                   double u, double Lp, int32_t family) {
  const bool backward = family == 4 || family == 6;
  const double A = base.parameter, R = base.radius, Rabs = base.radiusAbs;
  const double A2 = A * A;
  double frameRadius = 0.0;
  if (backward) {
    std::swap(wa, wb);
    frameRadius = A2 / (A2 / Rabs - u);  // the radius at the piece start
    if (et.wideningType(n, L) == 4) {
      et.wideningReverse(n, L) = et.wideningReverse(n, L) == 0 ? 1 : 0;
      turnReverse(et, n, L);
    } else {
      std::swap(et.wideningStart(n, L), et.wideningChange(n, L));
    }
  } else {
    frameRadius = A2 / ((A2 / Rabs - base.widening.length[0]) + u + Lp);  // the radius at the piece end
  }
  if (et.wideningReverse(n, L) == 1) turnReverse(et, n, L);
  frameRadius = R < 0.0 ? -std::abs(frameRadius) : std::abs(frameRadius);
  const int32_t bl = et.baseLine(n, L), be = et.baseRange(n, L);
  et.frameRadius(n, L) = frameRadius;
  et.radiusStart(n, L) = et.radiusStart(be, bl);
  et.radiusEnd(n, L) = et.radiusEnd(be, bl);
  et.parameter(n, L) = A;
  setFrame(et, n, L, Point{base.frameX, base.frameY}, base.frameAngle);
  if (R < 0.0) {
    et.wideningStart(n, L) = -et.wideningStart(n, L);
    et.wideningChange(n, L) = -et.wideningChange(n, L);
  }

  ELMGET(L, n);
  const CurrentElement c = kernelTables().current;
  const double s0 = A2 / c.radiusAbs - c.widening.length[0], s1 = s0 + c.widening.length[0];
  const auto onCurve = [&](double s, Point& P, double& phi) {
    double x = 0, y = 0;
    CLTXY(s, A, x, y);
    ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, x, y, s * s / (2.0 * A2), 2, P.x, P.y, phi);
  };
  Point P0, P1;
  double phi0 = 0, phi1 = 0;
  onCurve(s0, P0, phi0);
  onCurve(s1, P1, phi1);
  const Point S = beside(P0.x, P0.y, phi0, wa), E = beside(P1.x, P1.y, phi1, wb);
  double dir0 = phi0, dir1 = phi1;
  if (c.widening.type[0] != 4) {
    const auto widened = [&](double s) {
      const double local = ELMDIR(1, c.code, 0, s, c.widening.length[0], c.radiusAbs, A, c.widening.start[0],
                                  c.widening.change[0], c.parallelOffset);
      double X = 0, Y = 0, direction = 0;
      ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, 0.0, 0.0, local, 2, X, Y, direction);
      return direction;
    };
    dir0 = widened(0.0);
    dir1 = widened(c.widening.length[0]);
  }
  et.length(n, L) = closedFormLength();
  if (backward) setEnds(et, n, L, E, dir1, S, dir0);
  else setEnds(et, n, L, S, dir0, E, dir1);
}

// A step: a section of stage 0 of no length whose width changes. Its
// widths from and to; `is` false for every other element.
struct Step {
  bool is = false;
  double from = 0, to = 0;
};

// Whether element n of L, as the sections wrote it, is a step. Only stage
// 0 keeps pieces of no length, and only as single widenings.
Step stepOf(const ElementTable& et, int32_t n, int32_t L) {
  const int32_t flag = et.elementFlag(n, L), type = et.wideningType(n, L);
  if ((flag != 2 && flag != 3) || (type != 1 && type != 4 && type != 7)) return {};
  const int32_t baseLine = et.baseLine(n, L), baseElement = et.baseRange(n, L);
  const double piece = et.length(baseElement, baseLine) - et.widening3(n, L) - et.widening4(n, L);
  if (std::abs(piece) > kStepTolerance || std::abs(et.frameLength(n, L)) > kStepTolerance) return {};
  const double from = et.wideningStart(n, L);
  const double to = type == 1 ? et.wideningChange(n, L) : from + et.wideningChange(n, L);
  if (std::abs(to - from) <= kStepTolerance) return {};
  return {true, from, to};
}

// A step lays one element across, whatever its law and its base element: a
// straight from the base point at the one width to the base point at the
// other, its widening values those two widths (so that its neighbours meet
// it without a jump), as a linear step on a straight gets it.
void buildAcross(ElementTable& et, int32_t n, int32_t L, const Step& step) {
  int32_t baseElement = et.baseRange(n, L), flag = 0;
  double x = 0, y = 0, phi = 0;
  LENXY2(et.baseLine(n, L), baseElement, et.widening3(n, L), x, y, phi, flag);
  const Point S = beside(x, y, phi, step.from), E = beside(x, y, phi, step.to);
  const double direction = AZIMTH(S.x, S.y, E.x, E.y);
  et.code(n, L) = 10;
  et.elementFlag(n, L) = 2;
  et.wideningType(n, L) = 0;
  et.wideningReverse(n, L) = 0;
  et.widening1(n, L) = et.wideningStart(n, L) = step.from;
  et.widening2(n, L) = et.wideningChange(n, L) = step.to;
  et.wideningOffset(n, L) = 0.0;
  et.parallelOffset(n, L) = 0.0;
  et.radiusStart(n, L) = et.radiusEnd(n, L) = et.frameRadius(n, L) = 0.0;
  et.parameter(n, L) = 0.0;
  setEnds(et, n, L, S, direction, E, direction);
  et.length(n, L) = et.frameLength(n, L) = std::abs(step.to - step.from);
  setFrame(et, n, L, S, direction);
}

void traceLines(bool trace, int32_t L, int32_t n) {
  if (trace) listElementTrace(L, n);
}

}  // namespace

void buildWidenedElements(int32_t L) {
  ElementTable& et = kernelTables().elements;
  const int32_t count = kernelTables().lines.elementCount(L);
  kernelTables().elementAtTheCentre = 0;
  std::vector<Step> steps(std::size_t(count) + 1);
  for (int32_t n = 1; n <= count; ++n) {
    steps[std::size_t(n)] = stepOf(et, n, L);
    if (!steps[std::size_t(n)].is) settleSimple(et, n, L);
  }

  const bool trace = engine_link::debugSwitch(2) == 1;
  if (trace) {
    listTraceHeader("CHECK  ELMT2W  (JYUZOKU-LINE WORK DATA)");
    listLine((fixcol::Writer("(' ',4X,'IL,KENT=',2I5)") << L << count).str());
  }
  for (int32_t n = 1; n <= count; ++n) {
    if (steps[std::size_t(n)].is) {
      buildAcross(et, n, L, steps[std::size_t(n)]);
      traceLines(trace, L, n);
      continue;
    }
    if (et.elementFlag(n, L) == 3) {
      if (trace) listLine((fixcol::Writer("(' ',4X,'GO ELMT3, IE=',I5)") << n).str());
      ELMT3(n, L);
      continue;
    }
    const double wa = et.widening1(n, L), wb = et.widening2(n, L), u = et.widening3(n, L);
    const double Lp = et.frameLength(n, L);
    ELMGET(et.baseLine(n, L), et.baseRange(n, L));
    const CurrentElement base = kernelTables().current;
    const int32_t family = et.code(n, L) / 10;
    if ((family >= 11 && family <= 16) || (family >= 23 && family <= 26) || (family >= 33 && family <= 36)) {
      buildNumerical(et, n, L, family);
    } else if (family == 2) {
      buildArc(et, n, L, base, wa, wb, u, Lp);
    } else if (family >= 3 && family <= 6) {
      buildClothoid(et, n, L, base, wa, wb, u, Lp, family);
    } else {
      buildStraight(et, n, L, base, wa, wb, u, Lp);
    }
    traceLines(trace, L, n);
  }
  repairWideningJoints(L);
}

void ELMT3(int32_t n, int32_t L) {
  KernelTables& k = kernelTables();
  ElementTable& et = k.elements;
  const int32_t maxln = sizeLimits().maxln;
  const bool trace = engine_link::debugSwitch(3) == 1;
  if (trace) listTraceHeader("CHECK  ELMT3W  (JYUZOKU KARA HEIKOU-LINE WORK DATA)");

  if (et.widening2(n, L) == 0.0) {
    et.widening2(n, L) = et.widening1(n, L);
    if (n < k.lines.elementCount(L)) et.widening1(n + 1, L) = et.widening2(n, L);
  }
  const double own = et.widening1(n, L);
  const int32_t b0 = et.baseLine(n, L), e0 = et.baseRange(n, L);
  // An element that ELMT3 itself turned into its own kind (a constant width
  // on a transition, the offset joined into the width: a linear widening
  // whose base element is a dependent one; a step laid across has none) is
  // still a link of the chain: it is its root moved, and its frame lengths
  // and ends are where the repair of its own line's joints left them, for
  // its distance, not for a line laid off it.
  const auto joined = [&](int32_t line, int32_t element) {
    if (et.elementFlag(element, line) != 2 || et.wideningType(element, line) != 1) return false;
    const int32_t baseLine = et.baseLine(element, line), baseElement = et.baseRange(element, line);
    return baseLine >= 1 && baseLine <= maxln && baseElement >= 1 &&
           baseElement <= k.lines.elementCount(baseLine) && et.elementFlag(baseElement, baseLine) != 1;
  };
  // The chain ends at the first element of its own kind; a chain longer than
  // the line table is a loop and stops there.
  const auto rootOf = [&](int32_t& line, int32_t& element, double& offset) {
    for (int32_t links = 0; links < maxln && (et.elementFlag(element, line) == 3 || joined(line, element)); ++links) {
      offset += et.widening1(element, line);
      const int32_t next = et.baseLine(element, line);
      element = et.baseRange(element, line);
      line = next;
    }
  };
  double h = own;
  int32_t b = b0, e = e0;
  rootOf(b, e, h);
  ELMGET(b, e);
  const CurrentElement root = k.current;
  // A base element that the repair of its own line's joints carried on or
  // cut back over the root's frame (a walked element keeps the root's form,
  // with its frame lengths moved) is followed as it lies: the element runs
  // over that base's stretch of the frame, beside its ends, as a line laid
  // off it must. From the root's ends it would stop where the base element
  // stopped before its joint was closed, and leave beside that joint a gap
  // that its own repair cannot close (the crossing lies farther from the
  // gap's middle than twice the gap), the element after it carried back to
  // the repaired joint. Each end so moved is followed only where the base's
  // neighbour across it is such a walked element as well, so that the two
  // elements laid off either side of that joint follow it alike; and the
  // base is followed only where one of its moved ends meets an element of
  // its own kind, copied as it lies. A joint closed between two elements
  // that are both built off the root, or against an element in another
  // form, lies where the base line meets there, not where a line at another
  // distance meets: that line is built off the root moved, and its own
  // repair closes the joint where it meets. (An end counts as moved where
  // its frame length moved or its point no longer lies beside the root's.)
  const auto walkedAsItsRoot = [&](int32_t line, int32_t element) {
    if (line < 1 || element < 1 || element > k.lines.elementCount(line) || et.elementFlag(element, line) != 3)
      return false;
    int32_t rb = line, re = element;
    double unused = 0;
    rootOf(rb, re, unused);
    return et.code(element, line) > 100 && et.code(element, line) == et.code(re, rb);
  };
  // (A neighbour of its own kind is copied as it lies; one joined into its
  // width is built off its root moved, and never follows.)
  const auto ownKind = [&](int32_t line, int32_t element) {
    return et.elementFlag(element, line) != 3 && !joined(line, element);
  };
  const auto followed = [&](int32_t line, int32_t element) {
    return element < 1 || element > k.lines.elementCount(line) || ownKind(line, element) ||
           walkedAsItsRoot(line, element);
  };
  bool refitBase = (b0 != b || e0 != e) && walkedAsItsRoot(b0, e0);
  if (refitBase) {
    const auto apart = [](const Point& p, const Point& q) { return std::hypot(p.x - q.x, p.y - q.y) > 1e-6; };
    const bool startMoved = et.frameStart(e0, b0) != et.frameStart(e, b) ||
                            apart(beside(et.startX(e0, b0), et.startY(e0, b0), et.startAngle(e0, b0), own),
                                  beside(et.startX(e, b), et.startY(e, b), et.startAngle(e, b), h));
    const bool endMoved = et.frameEnd(e0, b0) != et.frameEnd(e, b) ||
                          apart(beside(et.endX(e0, b0), et.endY(e0, b0), et.endAngle(e0, b0), own),
                                beside(et.endX(e, b), et.endY(e, b), et.endAngle(e, b), h));
    const auto meetsOwnKind = [&](int32_t element) {
      return element >= 1 && element <= k.lines.elementCount(b0) && ownKind(b0, element);
    };
    refitBase = ((startMoved && meetsOwnKind(e0 - 1)) || (endMoved && meetsOwnKind(e0 + 1))) &&
                (!startMoved || followed(b0, e0 - 1)) && (!endMoved || followed(b0, e0 + 1));
  }
  const int32_t eb = refitBase ? e0 : e, bb = refitBase ? b0 : b;
  const double hb = refitBase ? own : h;
  const Point start = beside(et.startX(eb, bb), et.startY(eb, bb), et.startAngle(eb, bb), hb);
  const Point end = beside(et.endX(eb, bb), et.endY(eb, bb), et.endAngle(eb, bb), hb);
  setEnds(et, n, L, start, et.startAngle(eb, bb), end, et.endAngle(eb, bb));
  const int32_t family = root.family;
  const bool curved = (family >= 2 && family <= 6) || (family >= 13 && family <= 16) ||
                      (family >= 23 && family <= 26) || (family >= 33 && family <= 36);
  et.parallelOffset(n, L) = curved && root.radius < 0.0 ? -h : h;

  et.code(n, L) = et.code(e, b);
  et.wideningType(n, L) = et.wideningType(e, b);
  et.wideningReverse(n, L) = et.wideningReverse(e, b);
  et.frameLength(n, L) = et.frameLength(e, b);
  et.frameX(n, L) = et.frameX(e, b);
  et.frameY(n, L) = et.frameY(e, b);
  et.frameAngle(n, L) = et.frameAngle(e, b);
  et.frameRadius(n, L) = et.frameRadius(e, b);
  et.parameter(n, L) = et.parameter(e, b);
  et.wideningStart(n, L) = et.wideningStart(e, b);
  et.wideningChange(n, L) = et.wideningChange(e, b);
  et.wideningOffset(n, L) = et.wideningOffset(e, b);
  et.frameStart(n, L) = et.frameStart(eb, bb);
  et.frameEnd(n, L) = et.frameEnd(eb, bb);
  k.lines.lineKind(L) = 3;

  if (et.wideningType(e, b) == 0) {
    et.parallelOffset(n, L) = 0.0;
    setFrame(et, n, L, start, et.frameAngle(n, L));
    et.wideningType(n, L) = 0;
    const double rootLength = et.frameLength(e, b);
    et.length(n, L) = rootLength;
    if (family == 2) {
      // The root's arc moved by the widths of the chain. Where the root is
      // itself an arc at a constant width from an arc of its own kind that
      // runs back past that arc's centre, the widths are added from that
      // arc, along its normal, as they are added wherever the root runs
      // forward: the line lies at the sum of its chain's widths from it.
      // (Along the root's own normal, turned back, the line would jump by
      // twice its width at each end of the root.)
      double radius = et.frameRadius(e, b), offset = h, length = rootLength;
      bool rootRunsBack = false;
      if (et.elementFlag(e, b) == 2) {
        const int32_t arcLine = et.baseLine(e, b), arcElement = et.baseRange(e, b);
        if (arcLine >= 1 && arcLine <= maxln && arcElement >= 1 && arcElement <= k.lines.elementCount(arcLine) &&
            et.elementFlag(arcElement, arcLine) == 1 && et.code(arcElement, arcLine) / 10 == 2) {
          const double arcRadius = et.frameRadius(arcElement, arcLine), rootWidth = et.widening1(e, b);
          const ParallelArc root = parallelArc(arcRadius, rootWidth, 1.0);
          rootRunsBack = root.runsBack;
          if (rootRunsBack) {
            radius = arcRadius;
            offset = rootWidth + h;
            length = rootLength / root.length;  // the arc's length under the root
          }
        }
      }
      const ParallelArc arc = parallelArc(radius, offset, length);
      if (arc.atTheCentre) noteAtTheCentre(n);
      et.frameRadius(n, L) = arc.radius;
      et.length(n, L) = et.frameLength(n, L) = arc.length;
      if (rootRunsBack) {
        // The arc's directions at the root's ends, and the root's ends moved
        // along the arc's normal there.
        const double startAlong = against(et.startAngle(e, b), true), endAlong = against(et.endAngle(e, b), true);
        const Point from = beside(et.startX(e, b), et.startY(e, b), startAlong, h);
        const Point to = beside(et.endX(e, b), et.endY(e, b), endAlong, h);
        setEnds(et, n, L, from, against(startAlong, arc.runsBack), to, against(endAlong, arc.runsBack));
        setFrame(et, n, L, from, against(startAlong, arc.runsBack));
      } else if (arc.runsBack) {
        setEnds(et, n, L, start, against(et.startAngle(n, L), true), end, against(et.endAngle(n, L), true));
        setFrame(et, n, L, start, against(et.frameAngle(n, L), true));
      }
    } else if (family != 1) {
      const double rootRadius = et.frameRadius(e, b);
      et.frameRadius(n, L) = rootRadius - h;
      et.length(n, L) = et.frameLength(n, L) = std::abs(rootRadius - h) * rootLength / std::abs(rootRadius);
    }
  } else {
    if (family > 2 && et.wideningType(e, b) == 1 && et.wideningStart(e, b) == et.wideningChange(e, b)) {
      // A constant width on the root: the offset joins the width.
      et.wideningStart(n, L) += et.parallelOffset(n, L);
      et.wideningChange(n, L) += et.parallelOffset(n, L);
      et.parallelOffset(n, L) = 0.0;
      et.elementFlag(n, L) = 2;
    }
    if (et.code(e, b) < kSimpleCodeLimit) {
      ELMGET(L, n);
      et.length(n, L) = closedFormLength();
    } else {
      et.radiusStart(n, L) = et.radiusStart(e, b);
      et.radiusEnd(n, L) = et.radiusEnd(e, b);
      ELMGET(L, n);
      et.length(n, L) = walkedLength();
    }
  }
  if (trace) listElementTrace(L, n);
}

}  // namespace qx
