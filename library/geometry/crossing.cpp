// point and PNTELM: the crossing of a cross with a line.
#include "geometry/crossing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/angles.h"
#include "geometry/engine_link.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_points.h"
#include "geometry/plane.h"
#include "geometry/table_names.h"
#include "geometry/widened_element.h"
#include "geometry/line_crossing.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "geometry/run_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// A crossing closer than this to a line end or joint is taken as lying on it.
constexpr double kJointTolerance = 1e-5;
// A cross passing this close to a part's start point is handled at the joint.
constexpr double kNearStart = 0.001;
// Limits of the contact-point search that splits an arc into two parts.
constexpr double kContactFrom = 0.01;
constexpr double kContactTo = 0.99;
// On a correction line a crossing flatter than this (degrees) loses against a steeper one.
constexpr double kFlatCrossingDegrees = 30.0;
// An element that turns further than this (rad) is crossed piece by piece
// (see crossingsAlongTheElement); an arc without widening keeps its split
// at the tangent point up to a half circle, which holds both its crossings.
constexpr double kFarTurn = 1.0;
// The pieces turn by this much at most (rad): a cross meets such a piece of
// a curve that turns one way at most twice, and twice only where the
// piece's tangent turns through the cross's direction.
constexpr double kPieceTurn = 0.25;
// A curve that turns one way by kFarTurn has a chord of this share of its
// length (sin(t/2) / (t/2)); an element whose chord is shorter turns
// further, or back and forth (a line laid off a near-step curls round its
// cusps), and is crossed piece by piece too, in pieces of a quarter of the
// chord's length at most, and never more than kMostPieces of them (an
// element widened by kilometres is walked at some cost for each point).
constexpr double kStraightShare = 0.958851077208406;
constexpr double kCurlPieces = 4.0;
constexpr int kMostPieces = 32;
// The samples of a widened element's direction that find a cusp in it
// (see crossedInPieces): a stretch between two cusps shorter than the
// element's length over this many passes between them.
constexpr int kCuspSamples = 16;
// Next to each end the samples close in by halves from the first share
// (2^-4, that of kCuspSamples) to 2^-12 of the element's length: a
// stretch run back nearer an end than that goes unseen.
constexpr int kCuspFirstHalving = 4;
constexpr int kCuspEndHalvings = 12;
// A chord between two such samples that runs back along their directions
// by more than this (m) shows a stretch run back; less is rounding.
constexpr double kRunBack = 1e-9;
constexpr int kMostHalvings = 32;
constexpr int kDeepestHalving = 12;
// Share of a point's distance from the cross over which the walk along an
// element leaps (see crossingsAlongTheElement).
constexpr double kLeapShare = 0.5;
// Elements longer than this (m) keep their own solver.
constexpr double kLongestWalked = 1e5;
// The bracketed searches along such a piece stop when the bracket is this
// short (m; on elements of kilometres a few units of the last bit of their
// length, kBracketShare of it), or after this many steps.
constexpr double kBracketLength = 1e-10;
constexpr double kBracketShare = 1e-14;
constexpr int kBracketSteps = 200;

enum Side : int { kOnLine = 0, kBeforeStart = 1, kAfterEnd = 2 };

struct Candidate {
  int32_t element = 0;
  double length = 0.0;  // within the element, or along the extension
  double x = 0.0, y = 0.0, direction = 0.0;
  int side = kOnLine;
  double distance = 0.0;
};

// The cross's name in a message: the one-off cross and unnamed crosses have none.
std::string crossMessageName(int32_t cross) {
  if (cross == kCutLineCross || cross < 1 || cross > sizeLimits().maxcr) return "*****";
  return crossNameText(cross, engine_link::currentBlock());
}

std::string e157(double value) { return fixcol::formatExp(value, 15, 7); }

int32_t crossingQuietLevel() { return engine_link::quietLevel(); }

void listMissingCrossing(int32_t line, int32_t cross, std::string_view tail) {
  listLine("0" + cp932("*** エラー ***") + "  " + blockLineNameText(line) + cp932(" ラインと  ") + crossMessageName(cross) +
           cp932(tail));
}

// How far element e of the line turns (rad): the turn of its arc from the
// frame's radius and the length of the frame it covers (the frame length
// of an arc, or its interval of frame parameter where a composite widening
// keeps none), otherwise that of its end tangents (which a transition or a
// widened straight does not turn past a half circle).
double elementTurn(int32_t line, int32_t e) {
  const auto& et = kernelTables().elements;
  double turn = std::fabs(std::remainder(et.endAngle(e, line) - et.startAngle(e, line), geo::kTwoPi));
  const double radius = std::fabs(et.frameRadius(e, line));
  if ((et.code(e, line) / 10) % 10 == 2 && radius > 0.0)
    turn = std::max(turn, std::max(std::fabs(et.frameLength(e, line)),
                                   std::fabs(et.frameEnd(e, line) - et.frameStart(e, line))) / radius);
  return turn;
}

double elementChord(int32_t line, int32_t e) {
  const auto& et = kernelTables().elements;
  return std::hypot(et.endX(e, line) - et.startX(e, line), et.endY(e, line) - et.startY(e, line));
}

// Whether element e is crossed piece by piece: a curve that turns so far
// (or a widened one that curls) that a cross may meet it more than once
// where the solver of the element would give one of the crossings, or none.
bool crossedInPieces(int32_t line, int32_t e) {
  const auto& et = kernelTables().elements;
  const int32_t family = et.code(e, line) / 10;
  const bool plain = et.wideningType(e, line) == 0;
  // (An element that runs back, laid beyond its curve's centre, has no
  // positive length to walk: its solver stands.)
  // (An element longer than kLongestWalked, no road's, keeps it too: its
  // points cost a walk each from its curve's start.)
  if ((plain && family == 1) || !(et.length(e, line) > 0.0) || et.length(e, line) > kLongestWalked) return false;
  if (elementTurn(line, e) > (plain && family == 2 ? geo::kPi : kFarTurn)) return true;
  if (plain) return false;
  if (elementChord(line, e) < kStraightShare * et.length(e, line)) return true;
  // A widened curve whose width passes its centre of curvature within the
  // element (beside a transition, where the radius falls below the width)
  // turns back in a cusp: the stretch beyond it may be too short for the
  // chord to show it, yet the cross meets it again. The samples below
  // close in on both ends by halves, since a cusp lies near an end where
  // the width passes the centre as the curve tightens to its end. Two
  // signs show a cusp between two samples, as the widening's kind gives
  // the direction of a stretch run back:
  // - where that direction turns round with the line (a widened arc or
  //   clothoid), it turns by a half circle less what it turns between two
  //   samples, which is under kFarTurn here: a turn of more than a quarter
  //   circle between two samples; the element's ends carry the direction
  //   of its curve, not of a stretch run back, so the last pair shows it
  //   too;
  // - where it keeps the curve's direction (beside a cubic or sine
  //   transition), the line moves against the direction at both samples:
  //   the chord between them runs back along both.
  std::vector<double> shares;
  for (int k = kCuspEndHalvings; k > kCuspFirstHalving; --k) shares.push_back(std::ldexp(1.0, -k));
  for (int k = 1; k < kCuspSamples; ++k) shares.push_back(double(k) / kCuspSamples);
  for (int k = kCuspFirstHalving + 1; k <= kCuspEndHalvings; ++k) shares.push_back(1.0 - std::ldexp(1.0, -k));
  shares.push_back(1.0);
  const double elementLength = et.length(e, line);
  double previous = et.startAngle(e, line);
  double previousX = et.startX(e, line), previousY = et.startY(e, line);
  auto along = [](double dx, double dy, double direction) { return dx * std::cos(direction) + dy * std::sin(direction); };
  for (const double share : shares) {
    double direction = et.endAngle(e, line);
    double x = et.endX(e, line), y = et.endY(e, line);
    if (share < 1.0) {
      int32_t element = e, flag = 0;
      LENXY2(line, element, elementLength * share, x, y, direction, flag);
      if (flag != 0) continue;
    }
    if (std::fabs(std::remainder(direction - previous, geo::kTwoPi)) > 0.5 * geo::kPi) return true;
    const double dx = x - previousX, dy = y - previousY;
    if (along(dx, dy, previous) < -kRunBack && along(dx, dy, direction) < -kRunBack) return true;
    previous = direction;
    previousX = x, previousY = y;
  }
  return false;
}

// A point of the line within element e, at length l from its start, with
// its signed distance g from the cross and the sine of the angle from the
// cross's direction to the line's tangent.
struct OnElement {
  double l = 0.0, x = 0.0, y = 0.0, direction = 0.0, g = 0.0, tangentSine = 0.0;
};

// Every crossing of a cross with element e of the line, on the element
// itself: the line's own points at lengths along it, in pieces that turn by
// kPieceTurn at most; each sign change of the distance from the cross is
// settled by a bracketed search along the element. A piece whose tangent
// turns through the cross's direction may be met twice without a sign
// change at its ends: it is split where its tangent is parallel to the
// cross. Each crossing goes to `take` with its length in the element.
template <typename Take>
void crossingsAlongTheElement(int32_t line, int32_t e, const CrossLine& c, Take take) {
  const auto& et = kernelTables().elements;
  const double elementLength = et.length(e, line);
  if (!(elementLength > 0.0)) return;
  const double ux = std::cos(c.angle), uy = std::sin(c.angle);
  auto at = [&](double l) {
    OnElement p;
    p.l = l;
    int32_t element = e, flag = 0;
    if (l <= 0.0) {
      p.x = et.startX(e, line), p.y = et.startY(e, line), p.direction = et.startAngle(e, line);
    } else if (l >= elementLength) {
      p.x = et.endX(e, line), p.y = et.endY(e, line), p.direction = et.endAngle(e, line);
    } else {
      LENXY2(line, element, l, p.x, p.y, p.direction, flag);
    }
    p.g = (p.x - c.x) * uy - (p.y - c.y) * ux;
    p.tangentSine = std::sin(p.direction - c.angle);
    return p;
  };
  // False position with the Illinois rule (when the same end moves twice
  // running, the other end's value is halved), on a value that changes
  // sign between a and b.
  auto settle = [&](OnElement a, OnElement b, auto value) {
    const double shortest = std::max(kBracketLength, kBracketShare * elementLength);
    double va = value(a), vb = value(b);
    int lastKept = 0;  // 1: a was moved last, -1: b
    for (int step = 0; step < kBracketSteps && std::fabs(b.l - a.l) > shortest; ++step) {
      double l = a.l + (b.l - a.l) * va / (va - vb);
      if (!(l > std::min(a.l, b.l) && l < std::max(a.l, b.l))) l = 0.5 * (a.l + b.l);
      const OnElement m = at(l);
      const double vm = value(m);
      if (vm == 0.0) return m;
      if ((vm > 0.0) == (va > 0.0)) {
        a = m, va = vm;
        if (lastKept == 1) vb *= 0.5;
        lastKept = 1;
      } else {
        b = m, vb = vm;
        if (lastKept == -1) va *= 0.5;
        lastKept = -1;
      }
    }
    return std::fabs(value(a)) <= std::fabs(value(b)) ? a : b;
  };
  auto distance = [](const OnElement& p) { return p.g; };
  auto parallel = [](const OnElement& p) { return p.tangentSine; };
  // A change of side with no point on the cross between (the bracket
  // closes on a jump of the line, as over a step of its width left open,
  // where the element's stored start lies apart from its first points)
  // is no crossing: the points either side of the jump lie off the cross.
  auto crossings = [&](const OnElement& a, const OnElement& b) {
    if (a.g == 0.0) take(a);
    if (b.g == 0.0 || (a.g > 0.0) == (b.g > 0.0) || a.g == 0.0) return;
    const OnElement root = settle(a, b, distance);
    if (std::fabs(root.g) <= kJointTolerance) take(root);
  };
  const double byTurn = std::ceil(elementTurn(line, e) / kPieceTurn);
  const double byCurl = std::ceil(kCurlPieces * elementLength / std::max(elementChord(line, e), 1e-3 * elementLength));
  const int pieces = int(std::clamp(std::max(byTurn, elementChord(line, e) < kStraightShare * elementLength ? byCurl : 4.0),
                                    4.0, double(kMostPieces)));
  // A piece that curls itself (its chord short of its length as above) is
  // halved, down to kDeepestHalving halvings and kMostHalvings in all, so
  // that a small loop round a cusp is not passed over between two points.
  int halvings = kMostHalvings;
  auto piece = [&](auto& self, const OnElement& a, const OnElement& b, int depth) -> void {
    // A piece whose ends lie on both sides of the cross meets it. One whose
    // ends lie on one side meets it only by running to it and back, over
    // the two ends' distances from it together; its points move no further
    // than their lengths, with the room the walk's leaps keep below (a line
    // laid off a near-step, whose lengths are shares of its steps' chords,
    // runs up to half as far again): a piece too short for that does not
    // reach it.
    if ((a.g > 0.0) == (b.g > 0.0) && a.g != 0.0 && b.g != 0.0 &&
        kLeapShare * (std::fabs(a.g) + std::fabs(b.g)) > b.l - a.l)
      return;
    if (depth < kDeepestHalving && halvings > 0 &&
        std::hypot(b.x - a.x, b.y - a.y) < kStraightShare * (b.l - a.l)) {
      --halvings;
      const OnElement m = at(0.5 * (a.l + b.l));
      self(self, a, m, depth + 1);
      self(self, m, b, depth + 1);
      return;
    }
    if ((a.tangentSine > 0.0) != (b.tangentSine > 0.0) && a.g != 0.0 && b.g != 0.0 && (a.g > 0.0) == (b.g > 0.0)) {
      const OnElement touch = settle(a, b, parallel);
      crossings(a, touch);
      crossings(touch, b);
    } else {
      crossings(a, b);
    }
  };
  // A cross through the element's start or end (within the joint
  // tolerance) meets it there, whichever side of it rounding puts the end.
  OnElement a = at(0.0);
  const OnElement end = at(elementLength);
  if (a.g != 0.0 && std::fabs(a.g) <= kJointTolerance) take(a);
  // Along the line its points come no nearer to the cross than by the
  // length walked: from a point at distance d the next kLeapShare d holds
  // no crossing (with room for lengths measured along a widened curve a
  // little apart from its own), and is leapt over. A line laid off a
  // near-step may run further than that room: a leap that lands across
  // the cross (a leap past the element's end lands at its end) crosses
  // the stretch leapt as a piece.
  const double step = elementLength / pieces;
  while (a.l < elementLength) {
    const double leap = kLeapShare * std::fabs(a.g);
    if (leap > step) {
      const OnElement b = a.l + leap >= elementLength ? end : at(a.l + leap);
      if (a.g != 0.0 && b.g != 0.0 && (a.g > 0.0) != (b.g > 0.0)) piece(piece, a, b, 0);
      a = b;
      continue;
    }
    const OnElement b = a.l + step >= elementLength ? end : at(a.l + step);
    piece(piece, a, b, 0);
    a = b;
  }
  if (std::fabs(end.g) <= kJointTolerance) take(end);
}

}  // namespace

CrossLine crossOf(int32_t cross) {
  const auto& run = runTables();
  if (cross == kCutLineCross) return {run.cutLine.x, run.cutLine.y, run.cutLine.angle};
  return {run.pointTable.x(cross), run.pointTable.y(cross), run.pointTable.angle(cross)};
}

void PNTELM(int32_t line, int32_t& element, int32_t cross, double& length, double& x, double& y,
            double& direction, int32_t& flag) {
  const auto& et = kernelTables().elements;
  const int32_t n = kernelTables().lines.elementCount(line);
  const CrossLine c = crossOf(cross);
  flag = -1;
  element = kNoCrossingElement;
  bool pending = false;
  bool taken = false;
  Candidate best;

  auto consider = [&](Candidate cand) {
    cand.distance = std::hypot(cand.x - c.x, cand.y - c.y);
    const bool newOnLine = cand.side == kOnLine, bestOnLine = best.side == kOnLine;
    if (!taken || (!newOnLine && !bestOnLine && cand.distance <= best.distance) || (!bestOnLine && newOnLine) ||
        (newOnLine && cand.distance <= best.distance)) {
      best = cand;
      taken = true;
    }
  };
  // The crossing solved within the window; false when none was found.
  auto solve = [&](int32_t e, double u1, double u2, Candidate* found = nullptr) {
    Candidate cand;
    int32_t failed = 0;
    ELMINV(line, e, u1, u2, cross, cand.length, cand.x, cand.y, cand.direction, failed);
    if (failed != 0) return false;
    // A root off the window is none of this part's: a loop's solver may give
    // the same point a lap away. (An element widened past the centre of its
    // curve runs back: its length is negative.)
    const double elementLength = et.length(e, line);
    const double low = std::min(u1 * elementLength, u2 * elementLength);
    const double high = std::max(u1 * elementLength, u2 * elementLength);
    if (cand.length < low - kNearStart || cand.length > high + kNearStart) return false;
    cand.element = e;
    consider(cand);
    if (found != nullptr) *found = cand;
    return true;
  };

  double from = 0.0;
  for (int32_t e = 1; e <= n; ++e) {
    const double elementLength = et.length(e, line);
    const double to = from + elementLength;
    const double sx = et.startX(e, line), sy = et.startY(e, line), sa = et.startAngle(e, line);
    const double ex = et.endX(e, line), ey = et.endY(e, line), ea = et.endAngle(e, line);

    if (crossedInPieces(line, e)) {
      pending = false;
      crossingsAlongTheElement(line, e, c, [&](const OnElement& p) {
        consider({e, p.l, p.x, p.y, p.direction, kOnLine, 0.0});
      });
      // A cross beyond the line's start or end meets the tangent there.
      double tx = 0.0, ty = 0.0, d = 0.0;
      if (e == 1 && CROSPA(sx, sy, sa, c.x, c.y, c.angle, tx, ty, d) == 0 && d < -kJointTolerance)
        consider({e, d, tx, ty, sa, kBeforeStart, 0.0});
      if (e == n && CROSPA(ex, ey, ea, c.x, c.y, c.angle, tx, ty, d) == 0 && d > kJointTolerance)
        consider({e, d, tx, ty, ea, kAfterEnd, 0.0});
      from = to;
      continue;
    }

    // A plain arc can meet a cross twice: split it at the point whose tangent is
    // parallel to the cross.
    int parts = 1;
    double splitLength = 0.0, splitX = 0.0, splitY = 0.0;
    if (et.code(e, line) / 10 == 2 && et.wideningType(e, line) == 0) {
      double as = 0.0, bs = 0.0, cs = 0.0, ae = 0.0, be = 0.0, ce = 0.0, ac = 0.0, bc = 0.0, cc = 0.0;
      LINPTA(sx, sy, sa, as, bs, cs);
      LINPTA(ex, ey, ea, ae, be, ce);
      LINPTA(c.x, c.y, c.angle, ac, bc, cc);
      if ((ac * bs - as * bc) * (ac * be - ae * bc) < 0.0) {
        double contactLength = 0.0, cxp = 0.0, cyp = 0.0;
        int32_t contactFlag = 0;
        CONTCT(line, 0, from + kContactFrom * (to - from), from + kContactTo * (to - from), c.angle, contactLength,
               cxp, cyp, contactFlag);
        if (contactFlag == 0 && contactLength > from && contactLength < to) {
          parts = 2;
          splitLength = contactLength - from;
          int32_t hint = 0, lenFlag = 0;
          double t = 0.0;
          LENXY(line, hint, contactLength, splitX, splitY, t, lenFlag);
        }
      }
    }

    for (int part = 0; part < parts; ++part) {
      const bool firstPart = part == 0, lastPart = part == parts - 1;
      const double px1 = firstPart ? sx : splitX, py1 = firstPart ? sy : splitY;
      const double px2 = lastPart ? ex : splitX, py2 = lastPart ? ey : splitY;
      const double l1 = firstPart ? 0.0 : splitLength, l2 = lastPart ? elementLength : splitLength;
      const double chord = AZIMTH(px1, py1, px2, py2);
      double qx = 0.0, qy = 0.0, d1 = 0.0, d2 = 0.0;
      if (CROSPA(px1, py1, chord, c.x, c.y, c.angle, qx, qy, d1) != 0) continue;
      if (CROSPA(px2, py2, chord, c.x, c.y, c.angle, qx, qy, d2) != 0) continue;
      const double u1 = elementLength > 0.0 ? l1 / elementLength : 0.0;
      const double u2 = elementLength > 0.0 ? l2 / elementLength : 1.0;

      if (d1 * d2 <= 0.0) {
        pending = false;
        Candidate found;
        const bool solved = solve(e, u1, u2, &found);
        // A cross through the element's start or end that meets it a second
        // time within it (a widened loop): the solver may give the other
        // crossing; the one at the end is taken too, and the nearer wins.
        auto missed = [&](double ax, double ay) {
          return !solved || std::hypot(found.x - ax, found.y - ay) > kJointTolerance;
        };
        if (firstPart && std::fabs(d1) <= kJointTolerance && missed(sx, sy))
          consider({e, 0.0, sx, sy, sa, kOnLine, 0.0});
        if (lastPart && std::fabs(d2) <= kJointTolerance && missed(ex, ey))
          consider({e, elementLength, ex, ey, ea, kOnLine, 0.0});
      } else if (firstPart && e == 1 && d1 < 0.0) {
        // The cross lies before the line: cross it with the start tangent.
        pending = false;
        if (std::fabs(d1) <= kJointTolerance) {
          consider({e, 0.0, sx, sy, sa, kOnLine, 0.0});
        } else {
          double tx = 0.0, ty = 0.0, d = 0.0;
          const int32_t parallel = CROSPA(sx, sy, sa, c.x, c.y, c.angle, tx, ty, d);
          if (parallel == 0 && d < 0.0)
            consider({e, d, tx, ty, sa, kBeforeStart, 0.0});
          else if (parallel == 0)
            pending = true;
        }
      } else if (lastPart && e == n && d2 > 0.0) {
        // The cross lies beyond the line: cross it with the end tangent.
        pending = false;
        if (std::fabs(d2) <= kJointTolerance) {
          consider({e, elementLength, ex, ey, ea, kOnLine, 0.0});
        } else {
          double tx = 0.0, ty = 0.0, d = 0.0;
          const int32_t parallel = CROSPA(ex, ey, ea, c.x, c.y, c.angle, tx, ty, d);
          if (parallel == 0 && d > 0.0)
            consider({e, d, tx, ty, ea, kAfterEnd, 0.0});
          else if (parallel == 0)
            pending = true;
        }
      } else if (std::fabs(d1) >= kNearStart) {
        pending = true;
      } else if (!firstPart) {
        solve(e, u1, u2);
      } else if (pending) {
        // The cross passed the previous element's end and meets this one's start.
        consider({e, 0.0, sx, sy, sa, kOnLine, 0.0});
        pending = false;
      }
    }
    from = to;
  }

  if (!taken) {
    if (crossingQuietLevel() < 2) listMissingCrossing(line, cross, " クロスの交点がありません");
    return;
  }

  element = best.element;
  direction = best.direction;
  if (best.side == kOnLine && best.element < n && et.code(best.element, line) / 10 == 1 &&
      et.code(best.element + 1, line) / 10 == 1 &&
      std::hypot(best.x - et.endX(best.element, line), best.y - et.endY(best.element, line)) <= kJointTolerance) {
    // At the joint of two straights the following straight gives the direction.
    direction = et.startAngle(best.element + 1, line);
  }
  if (best.side != kOnLine && crossingQuietLevel() == 0) {
    listLine(" " + cp932("*** 注意 ***") + "  " + blockLineNameText(line) + cp932("  ラインと  ") + crossMessageName(cross) +
             cp932("  クロス (X = ") + e157(c.x) + " Y = " + e157(c.y) + " T = " + e157(c.angle) + ")" +
             cp932(" の交点がありません"));
    listLine(std::string(20, ' ') + fixcol::formatInt(best.element, 2) + cp932("  要素延長上  L = ") +
             e157(best.length) + "  X = " + e157(best.x) + "  Y = " + e157(best.y) + "  T = " + e157(best.direction));
  }
  double before = 0.0;
  const int32_t last = best.side == kAfterEnd ? n : best.element - 1;
  for (int32_t e = 1; e <= last; ++e) before += et.length(e, line);
  length = best.side == kBeforeStart ? best.length : best.length + before;
  x = best.x;
  y = best.y;
  flag = 0;
}

void point(int32_t line, int32_t& element, int32_t cross, double& length, double& x, double& y, double& direction,
           int32_t& flag) {
  flag = 0;
  engine_link::CorrectionLine corr;
  if (!engine_link::correctionLine(line, corr)) {
    PNTELM(line, element, cross, length, x, y, direction, flag);
    return;
  }

  const double pi = geo::kPi, twoPi = geo::kTwoPi;
  const CrossLine c = crossOf(cross);
  const double crossAngle = ANGNRM(c.angle);
  const double T1 = corr.T1, T2 = corr.T2, T3 = corr.T3, T4 = corr.T4;
  const double S2 = corr.S2, E2 = corr.E2, S4 = corr.S4;

  struct Piece {
    bool found = false;
    bool flat = false;
    double length = 0.0;  // on the correction line
    double x = 0.0, y = 0.0, direction = 0.0;
  } pieces[4];

  auto onLine = [&](Piece& piece, int32_t pieceLine, auto accept, auto map) {
    int32_t e = 0, f = 0;
    double l = 0.0, px = 0.0, py = 0.0, pt = 0.0;
    PNTELM(pieceLine, e, cross, l, px, py, pt, f);
    if (f != 0 || !accept(l)) return;
    piece = {true, false, map(l), px, py, pt};
  };
  auto onConnector = [&](Piece& piece, double ax, double ay, double bx, double by, double span, double startLength) {
    const double a = std::atan2(by - ay, bx - ax);
    double px = 0.0, py = 0.0, d = 0.0;
    if (CROSPA(ax, ay, a, c.x, c.y, c.angle, px, py, d) != 0 || d < 0.0 || d > span) return;
    piece = {true, false, startLength + d, px, py, a};
  };

  onLine(pieces[0], corr.baseLine, [&](double l) { return l <= T1 || l >= S4; },
         [&](double l) { return l <= T1 ? l : l - S4 + T4; });
  onConnector(pieces[1], corr.cornerX[0], corr.cornerY[0], corr.cornerX[1], corr.cornerY[1], T2 - T1, T1);
  onLine(pieces[2], corr.subLine, [&](double l) { return l >= S2 && l <= E2; },
         [&](double l) { return l - S2 + T2; });
  onConnector(pieces[3], corr.cornerX[2], corr.cornerY[2], corr.cornerX[3], corr.cornerY[3], T4 - T3, T3);

  bool anyFound = false, allFlat = true;
  for (Piece& piece : pieces) {
    if (!piece.found) continue;
    anyFound = true;
    const double tangent = ANGNRM(piece.direction);
    double angle = crossAngle - tangent;
    if (angle < 0.0) angle += twoPi;
    if (angle >= pi) angle -= pi;
    if (engine_link::axisFlag() != 1) angle = pi - angle;
    piece.flat = angle <= kFlatCrossingDegrees * geo::kDegree;
    allFlat = allFlat && piece.flat;
  }
  if (!anyFound) {
    if (crossingQuietLevel() == 0)
      listMissingCrossing(line, cross, " クロスの交点がありません ( CORRECTION LINE )");
    else
      listLine("It has to stop in 'point' , because icont(7)=0 .");
    flag = -1;
    return;
  }

  const Piece* chosen = nullptr;
  double nearest = 0.0;
  for (const Piece& piece : pieces) {
    if (!piece.found || (piece.flat && !allFlat)) continue;
    const double d = std::hypot(piece.x - c.x, piece.y - c.y);
    if (chosen == nullptr || d < nearest) {
      chosen = &piece;
      nearest = d;
    }
  }
  length = chosen->length;
  x = chosen->x;
  y = chosen->y;
  direction = chosen->direction;
}

}  // namespace qx
