// Feet of perpendiculars from a point onto a line.
#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/line_points.h"
#include "geometry/offset_curves.h"
#include "geometry/widened_element.h"
#include "geometry/angles.h"
#include "geometry/clothoid.h"
#include "geometry/element_eval.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/widening.h"
#include "base/cp932.h"
#include "geometry/element_loader.h"
#include "geometry/engine_link.h"
#include "geometry/kernel_util.h"
#include "geometry/plane.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {

namespace {

// Central-difference half step of the derivative of the tangential component.
constexpr double kDerivativeStep = 1e-6;
// A foot of the generic search lies square to the point within this (m):
// far above what Newton steps leave where they settle on a foot, far below
// the tangential distance left where they settle on a corner.
constexpr double kSquareTolerance = 1e-6;
// Newton steps of the generic and linearly widened searches.
constexpr int kNewtonSteps = 20;
// Newton steps of the plain clothoid, which converges from any start on the
// element in a few steps; beyond them the search reports no convergence.
constexpr int kClothoidNewtonSteps = 100;
// Interval searches stop when the interval is this narrow.
constexpr double kIntervalWidth = 1e-5;
// Probe distance of the quartic-widened arc search.
constexpr double kProbe = 1e-7;
// Bound on the shrinking steps of an interval search (each removes at least
// a tenth of the interval, so 10 km narrow to 1e-5 in about 260 steps).
constexpr int kIntervalSteps = 10000;
// A point within this of an element end lies at the end.
constexpr double kEndTolerance = 1e-5;
// Element number returned when no foot was found.
constexpr int32_t kNoElement = 789;
// A widened arc turning more than this (rad) has its foot checked against
// points along it, this many intervals apart.
constexpr double kFarTurn = 1.0;
constexpr int kTurnSamples = 16;
// Candidates this far away are an extension of a degenerate line.
constexpr double kFarCandidate = 1e20;


std::string e15(double v) { return fixcol::formatExp(v, 15, 7); }

// The parameter of the nearest of the points from `from` to `to`,
// kTurnSamples intervals apart, by their squared distance (left in least).
template <class Squared>
double nearestAlong(double from, double to, const Squared& squared, double& least) {
  double nearest = from;
  least = squared(from);
  for (int k = 1; k <= kTurnSamples; ++k) {
    const double at = from + (to - from) * k / kTurnSamples, d = squared(at);
    if (d < least) least = d, nearest = at;
  }
  return nearest;
}

// Tangential component of (x, y) against the curve point (cx, cy) of direction phi.
double tangential(double x, double y, double cx, double cy, double phi) {
  return std::cos(phi) * (x - cx) + std::sin(phi) * (y - cy);
}

// Foot on a generic transition: Newton steps in the frame parameter on the
// walked widened frame curve. False where the search did not find the foot
// and the caller does not want it measured: where it gave up may lie far
// beyond the element, beyond the series of its clothoid or the reach of the
// walks, and a walk there would count as a miss of the line being built.
// A step that takes the search there gives up before it walks there: the
// point (the middle of a gap that sections leave open, a whole element
// away) has no foot within the reach of the walks, and is no miss.
bool projectGeneric(double x, double y, double elementLength, double& length, double& fx, double& fy,
                    double& dir, int32_t& flag, bool measureWhereNotFound) {
  const CurrentElement& c = kernelTables().current;
  const double p0 = c.frameStart, p1 = c.frameEnd;
  const double lo = 11.0 * p0 - 10.0 * p1, hi = 11.0 * p1 - 10.0 * p0;
  auto walked = [&](double p) {
    return std::abs(p) + kDerivativeStep <= offsetWalkReach() &&
           !walkBeyondClothoidSeries(c.code, p - kDerivativeStep, c.radius1, c.parameter) &&
           !walkBeyondClothoidSeries(c.code, p + kDerivativeStep, c.radius1, c.parameter);
  };
  auto g = [&](double p) {
    double cx = 0, cy = 0, phi = 0;
    offsetWalkPoint(c.code, p, c.radius1, c.radius2, c.parameter, c.widening, compositeCount(), c.parallelOffset, cx,
                    cy, phi);
    return tangential(x, y, cx, cy, phi);
  };
  // Newton steps from `at`; 0 where they settle, else 1.
  const auto newton = [&](double& at) {
    for (int i = 0; i < kNewtonSteps; ++i) {
      const double f = g(at);
      const double df = (g(at + kDerivativeStep) - g(at - kDerivativeStep)) / (2.0 * kDerivativeStep);
      const int32_t state = NEWTST(at, f, df);
      if (at < lo || at > hi || !walked(at)) break;
      if (state == 2) return 0;
    }
    return 1;
  };
  double p = (p0 + p1) / 2.0;
  flag = newton(p);
  // A foot beyond an end of the element may lie past a nearer one: the
  // steps from the middle can leap over a corner of the widened curve
  // beside the end (a linear law leaves its base tangent there) onto the
  // stretch beyond it, which the point lies square to as well. Steps from
  // that end find the nearer one, which is taken. Steps from an end at a
  // corner can also settle on the corner itself without the point lying
  // square to it: the difference across the corner makes the derivative so
  // steep that the step falls below the tolerance. That is no foot, and
  // whether the steps settle there or go on to the stretch beyond turns on
  // the last bits of the point; only a foot the point lies square to is
  // taken.
  const double low = std::min(p0, p1), high = std::max(p0, p1);
  if (flag == 0 && (p < low || p > high)) {
    const double end = p > high ? high : low;
    double q = end;
    if (newton(q) == 0 && std::abs(q - end) < std::abs(p - end) && std::abs(g(q)) <= kSquareTolerance) p = q;
  }
  // On an arc that turns far, steps from the middle find no foot, or one
  // across the arc, for a point beside either end: there they start again
  // from the nearest of points along the element, where a nearer point
  // shows the foot found is not the nearest.
  if (c.family % 10 == 2 && c.radiusAbs > 0.0 && std::abs(p1 - p0) / c.radiusAbs > kFarTurn) {
    auto squared = [&](double q) {
      double cx = 0, cy = 0, phi = 0;
      offsetWalkPoint(c.code, q, c.radius1, c.radius2, c.parameter, c.widening, compositeCount(), c.parallelOffset,
                      cx, cy, phi);
      return (cx - x) * (cx - x) + (cy - y) * (cy - y);
    };
    double least = 0.0;
    const double nearest = nearestAlong(p0, p1, squared, least);
    if (flag != 0 || squared(p) > least) {
      double q = nearest;
      if (newton(q) == 0 && std::abs(g(q)) <= kSquareTolerance) {
        p = q;
        flag = 0;
      }
    }
  }
  if (flag != 0 && !measureWhereNotFound) return false;
  double cx = 0, cy = 0, phi = 0, atRoot = 0, atStart = 0;
  OFFWLK(c.code, p0, c.radius1, c.radius2, c.parameter, c.widening, compositeCount(), c.parallelOffset, cx, cy, phi, atStart);
  OFFWLK(c.code, p, c.radius1, c.radius2, c.parameter, c.widening, compositeCount(), c.parallelOffset, cx, cy, phi, atRoot);
  length = atRoot - atStart;
  if (runsFromEnd(c.family)) length = elementLength - length;
  ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, cx, cy, phi, 2, fx, fy, dir);
  return true;
}

void projectArc(double x, double y, double& length, double& fx, double& fy, double& dir) {
  const CurrentElement& c = kernelTables().current;
  const double pi = geo::kPi;
  const double R = c.radiusAbs;
  if (R == 0.0) {
    // An arc offset by its own radius has shrunk to its frame point: the foot.
    length = 0.0;
    CIRTRN(c.radius, c.frameX, c.frameY, c.frameAngle, 0.0, 0.0, 0.0, 2, fx, fy, dir);
    return;
  }
  const double half = c.widening.length[0] / (2.0 * R);
  const double a = std::atan2(x, R - y);
  auto wrap = [&](double v) {
    v = std::remainder(v, 2.0 * pi);  // into [-pi, pi]
    return v <= -pi ? v + 2.0 * pi : v;
  };
  // Two feet: the nearest point of the circle (c1) and the one across it
  // (c2), each as its angle from the arc's middle. The one on the arc is
  // taken, or the one nearer to it. An arc past its half circle leaves less
  // than a half circle open, and the point across from any point lies on
  // it: there the near one is the foot, on the arc or on it carried on
  // beyond the nearer end (the far one lies across the loop). A point on
  // the normal at an end lies on the arc however its angle rounds.
  const double c1 = wrap(a - half), c2 = wrap(a + pi - half);
  const double slack = kEndTolerance / R;
  auto beyond = [&](double c) { return std::max(0.0, std::abs(c) - half - slack); };
  const double t = (half > pi / 2.0 || beyond(c1) <= beyond(c2) ? c1 : c2) + half;
  length = t * R;
  CIRTRN(c.radius, c.frameX, c.frameY, c.frameAngle, R * std::sin(t), R * (1.0 - std::cos(t)), t, 2, fx, fy,
         dir);
}

void projectClothoid(double x, double y, double& length, double& fx, double& fy, double& dir, int32_t& flag) {
  const CurrentElement& c = kernelTables().current;
  const double A = c.parameter, A2 = A * A;
  const double s0 = A2 / c.radiusAbs - c.widening.length[0];
  double s = s0 + c.widening.length[0] / 2.0;
  flag = 1;
  for (int i = 0; i < kClothoidNewtonSteps; ++i) {
    double cx = 0, cy = 0;
    CLTXY(s, A, cx, cy);
    const double tau = s * s / (2.0 * A2);
    const double f = tangential(x, y, cx, cy, tau);
    // d/ds of the tangential component: the curve moves by its unit tangent
    // and the tangent turns by s/A^2.
    const double df = -1.0 + (s / A2) * (-std::sin(tau) * (x - cx) + std::cos(tau) * (y - cy));
    const int32_t state = NEWTST(s, f, df);
    if (state == 2) {
      flag = 0;
      break;
    }
  }
  length = runsFromEnd(c.family) ? A2 / c.radiusAbs - s : s - s0;
  double cx = 0, cy = 0;
  CLTXY(s, A, cx, cy);
  ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, cx, cy, s * s / (2.0 * A2), 2, fx, fy, dir);
}

// Widened length from the element start to frame length t.
double widenedLengthTo(double t, double elementLength) {
  const CurrentElement& c = kernelTables().current;
  double len = 0.0;
  OFFLEN(c.widening.type[0], c.code, c.widening.reverse[0], t, c.widening.length[0], c.radiusAbs, c.parameter,
         c.widening.start[0], c.widening.change[0], c.parallelOffset, len);
  return runsFromEnd(c.family) ? elementLength - len : len;
}

double squaredDistance(double x, double y, double t) {
  double px = 0, py = 0, d = 0;
  widenedLocalPoint(t, px, py, d);
  return (px - x) * (px - x) + (py - y) * (py - y);
}

// Foot on a linearly widened arc or clothoid: Newton in the base length.
double projectLinearWidened(double x, double y, int32_t& flag) {
  const CurrentElement& c = kernelTables().current;
  const double L = c.widening.length[0];
  auto g = [&](double t) {
    double px = 0, py = 0, phi = 0;
    widenedLocalPoint(t, px, py, phi);
    return tangential(x, y, px, py, phi);
  };
  auto newton = [&](double t, int32_t& converged) {
    converged = 1;
    for (int i = 0; i < kNewtonSteps; ++i) {
      const double f = g(t);
      const double df = (g(t + kDerivativeStep) - g(t - kDerivativeStep)) / (2.0 * kDerivativeStep);
      const int32_t state = NEWTST(t, f, df);
      if (t < -10.0 * L || t > 11.0 * L) break;
      if (state == 2) {
        converged = 0;
        break;
      }
    }
    return t;
  };
  const double t = newton(L / 2.0, flag);
  // Steps from the middle of an arc that turns far find the foot across it,
  // or none, for a point beside either end, or run off along the curve
  // carried on (a spiral, its width still growing) to where it passes the
  // point: there they start again from the nearest of points along the
  // element. A nearer point of the element shows the foot found is not the
  // nearest.
  if (c.family != 2 || c.radiusAbs <= 0.0 || L / c.radiusAbs <= kFarTurn) return t;
  double least = 0.0;
  const double nearest = nearestAlong(0.0, L, [&](double at) { return squaredDistance(x, y, at); }, least);
  const double reach = L / kTurnSamples;
  if (flag == 0 && t >= -reach && t <= L + reach && squaredDistance(x, y, t) <= least) return t;
  int32_t again = 1;
  const double retried = newton(nearest, again);
  if (again != 0) return t;
  flag = 0;
  return retried;
}

// Foot on a quartic-widened arc: the ends of [a, b] close in by a fifth of
// the interval from the side whose trial point still descends.
double projectQuarticArc(double x, double y, int32_t& flag) {
  const CurrentElement& c = kernelTables().current;
  double a = 0.0, b = c.widening.length[0];
  double da = squaredDistance(x, y, a), db = squaredDistance(x, y, b);
  flag = 0;
  for (int i = 0; i < kIntervalSteps && b - a > kIntervalWidth; ++i) {
    const double step = (b - a) / 5.0;
    auto tryEnd = [&](bool upper) {
      const double t = upper ? b - step : a + step;
      const double dt = squaredDistance(x, y, t);
      const double probe = squaredDistance(x, y, upper ? t - kProbe : t + kProbe);
      if (probe > dt) return false;
      if (upper) {
        b = t;
        db = dt;
      } else {
        a = t;
        da = dt;
      }
      return true;
    };
    const bool upperFirst = db >= da;
    if (!tryEnd(upperFirst) && !tryEnd(!upperFirst)) {
      // Neither trial point descends: the minimum lies between them.
      flag = 1;
      break;
    }
  }
  return a;
}

// Foot on a quartic-widened straight or clothoid: [a, b] narrows by a tenth
// from the end farther from the point.
double projectQuarticNarrow(double x, double y) {
  const CurrentElement& c = kernelTables().current;
  double a = 0.0, b = c.widening.length[0];
  double da = squaredDistance(x, y, a), db = squaredDistance(x, y, b);
  for (int i = 0; i < kIntervalSteps; ++i) {
    const int32_t code = NARROW(a, b, da, db);
    if (code == 3) break;
    if (code == 2) db = squaredDistance(x, y, b);
    else da = squaredDistance(x, y, a);
  }
  return a;
}

struct Candidate {
  bool exists = false;
  int32_t element = kNoElement;
  double length = 0, x = 0, y = 0, direction = 0, distance = 1e30;
  int side = 0;  // 0 on the line, 1 before its start, 2 after its end
};

void listNoFoot(int32_t line, double x, double y) {
  listLine((fixcol::Writer("(A,A,2X,A5,A,A,A,A,A)") << "0" << cp932("*** エラー ***") << lineNameText(line)
                                                  << cp932(" ライン上に  X = ") << e15(x) << "  Y = " << e15(y)
                                                  << cp932(" から 垂線が立てられません"))
               .str());
}

void listExtension(int32_t line, double x, double y, const Candidate& c, double inElement) {
  listLine((fixcol::Writer("(A,A,2X,A5,A,A,A,A,A,A)")
               << " " << cp932("*** 注意 ***") << lineNameText(line) << cp932("  ライン上に") << "  X = " << e15(x)
               << "  Y = " << e15(y) << cp932("  から 垂線が立てられません"))
               .str());
  listLine((fixcol::Writer("(17X,I2,A,A,A,A,A,A,A,A)")
               << c.element << cp932("  要素延長上  L = ") << e15(inElement) << "  X = " << e15(c.x)
               << "  Y = " << e15(c.y) << "  T = " << e15(c.direction))
               .str());
}

void elementFoot(int32_t line, int32_t element, double x, double y, double& length, double& footX, double& footY,
                 double& direction, int32_t& flag, bool measureWhereNotFound) {
  ELMGET(line, element);
  const CurrentElement& c = kernelTables().current;
  const ElementTable& et = kernelTables().elements;
  const double elementLength = et.length(element, line);
  flag = 0;
  double lx = 0, ly = 0;
  planToCurrent(x, y, lx, ly);
  if (generic(c.family)) {
    if (!projectGeneric(lx, ly, elementLength, length, footX, footY, direction, flag, measureWhereNotFound)) {
      // No foot: the length is left 0, and the point where the search began.
      length = 0.0;
      footX = x;
      footY = y;
      direction = 0.0;
    }
    return;
  }
  const int32_t type = c.widening.type[0];
  if (type == 0) {
    if (c.family == 2) {
      projectArc(lx, ly, length, footX, footY, direction);
    } else if (c.family >= 3 && c.family <= 6) {
      projectClothoid(lx, ly, length, footX, footY, direction, flag);
    } else {
      length = lx;
      direction = c.frameAngle;
      footX = c.frameX + lx * std::cos(direction);
      footY = c.frameY + lx * std::sin(direction);
    }
    return;
  }
  if (type == 1 && c.family <= 1) {
    // The linearly widened straight is itself straight, from its start point
    // along its start direction.
    const double sx = et.startX(element, line), sy = et.startY(element, line);
    direction = et.startAngle(element, line);
    length = (x - sx) * std::cos(direction) + (y - sy) * std::sin(direction);
    footX = sx + length * std::cos(direction);
    footY = sy + length * std::sin(direction);
    return;
  }
  double t = 0.0;
  if (type == 1) t = projectLinearWidened(lx, ly, flag);
  else if (c.family == 2) t = projectQuarticArc(lx, ly, flag);
  else t = projectQuarticNarrow(lx, ly);
  length = flag == 0 || measureWhereNotFound ? widenedLengthTo(t, elementLength) : 0.0;
  double px = 0, py = 0, phi = 0;
  widenedLocalPoint(t, px, py, phi);
  currentToPlan(px, py, phi, footX, footY, direction);
}

// Whether a point whose tangential distances from element e's start and end
// are d1 and d2 lies square to the element somewhere along it. An arc past
// its half circle turns its end tangent back beyond its start's, so that the
// two distances agree in sign for points beside its middle: it is tested in
// pieces of less than a half circle each.
// The angle an arc element turns through (0 for any other element).
double arcTurn(int32_t line, int32_t e) {
  const ElementTable& et = kernelTables().elements;
  const double R = std::abs(et.frameRadius(e, line));
  if ((et.code(e, line) % 100) / 10 != 2 || R <= 0.0) return 0.0;
  // A widened element runs over a stretch of its frame, a plain arc over all of it.
  const double from = et.frameStart(e, line), to = et.frameEnd(e, line);
  return (from != to ? std::abs(to - from) : et.frameLength(e, line)) / R;
}

bool squareToElement(int32_t line, int32_t e, double x, double y, double d1, double d2) {
  const double length = kernelTables().elements.length(e, line);
  const double turn = arcTurn(line, e);
  if (turn <= geo::kPi || length <= 0.0) return d1 * d2 <= 0.0;
  const int pieces = int(turn / geo::kPi) + 1;
  double before = d1;
  for (int k = 1; k < pieces; ++k) {
    int32_t element = e, flag = 0;
    double px = 0, py = 0, dir = 0;
    LENXY(line, element, length * k / pieces, px, py, dir, flag);
    const double d = (x - px) * std::cos(dir) + (y - py) * std::sin(dir);
    if (flag == 0 && before * d <= 0.0) return true;
    if (flag == 0) before = d;
  }
  return before * d2 <= 0.0;
}

}  // namespace

void ELMPRJ(int32_t line, int32_t element, double x, double y, double& length, double& footX, double& footY,
            double& direction, int32_t& flag) {
  elementFoot(line, element, x, y, length, footX, footY, direction, flag, true);
}

void elementFootIfFound(int32_t line, int32_t element, double x, double y, double& length, double& footX,
                        double& footY, double& direction, int32_t& flag) {
  elementFoot(line, element, x, y, length, footX, footY, direction, flag, false);
}

void PERLN2(int32_t line, int32_t& element, double x, double y, double& length, double& footX, double& footY,
            double& direction, int32_t& flag) {
  const ElementTable& et = kernelTables().elements;
  const int32_t n = kernelTables().lines.elementCount(line);
  const bool nearest = engine_link::nearestFoot();
  const bool quiet0 = engine_link::quietLevel() == 0;
  Candidate best;
  double bestInElement = 0.0;
  bool pending = false;
  flag = 0;
  for (int32_t e = 1; e <= n; ++e) {
    const double sd = et.startAngle(e, line), ed = et.endAngle(e, line);
    const double d1 = (x - et.startX(e, line)) * std::cos(sd) + (y - et.startY(e, line)) * std::sin(sd);
    const double d2 = (x - et.endX(e, line)) * std::cos(ed) + (y - et.endY(e, line)) * std::sin(ed);
    Candidate cand;
    cand.element = e;
    bool square = squareToElement(line, e, x, y, d1, d2);
    if (square) {
      int32_t conv = 0;
      ELMPRJ(line, e, x, y, cand.length, cand.x, cand.y, cand.direction, conv);
      // On an arc past its half circle the foot is the nearest point of the
      // circle, which lies beyond the arc's ends for a point square to it
      // only across the loop: it is not square to the arc itself.
      square = arcTurn(line, e) <= geo::kPi ||
               (cand.length >= -kEndTolerance && cand.length <= et.length(e, line) + kEndTolerance);
      if (!square) {
        cand = Candidate{};
        cand.element = e;
      }
    }
    if (square) {
      pending = false;
      cand.exists = true;
    } else if (d1 < 0.0 && e == 1) {
      pending = false;
      cand.exists = true;
      cand.direction = sd;
      if (std::abs(d1) > kEndTolerance) {
        cand.x = et.startX(e, line) + d1 * std::cos(sd);
        cand.y = et.startY(e, line) + d1 * std::sin(sd);
        cand.length = d1;
        cand.side = 1;
      } else {
        cand.x = et.startX(e, line);
        cand.y = et.startY(e, line);
      }
    } else if (d2 > 0.0 && e == n) {
      cand.exists = true;
      cand.direction = ed;
      if (d2 > kEndTolerance) {
        cand.x = et.endX(e, line) + d2 * std::cos(ed);
        cand.y = et.endY(e, line) + d2 * std::sin(ed);
        cand.length = d2;
        cand.side = 2;
      } else {
        cand.x = et.endX(e, line);
        cand.y = et.endY(e, line);
        cand.length = et.length(e, line);
      }
    } else if (d1 < 0.0) {
      // The point lies in the wedge outside the corner before this element.
      if (pending) {
        cand.exists = true;
        cand.x = et.startX(e, line);
        cand.y = et.startY(e, line);
        cand.direction = sd;
        pending = false;
      }
    } else {
      pending = true;
    }
    if (!cand.exists) continue;
    cand.distance = std::hypot(x - cand.x, y - cand.y);
    bool take = false;
    if (!best.exists) {
      take = true;
    } else {
      if (cand.distance >= kFarCandidate && quiet0) listExtension(line, x, y, cand, cand.length);
      if (nearest) take = cand.distance < best.distance;
      else if (cand.side == 0 && best.side != 0) take = true;
      else if (cand.side != 0 && best.side == 0) take = false;
      else take = cand.distance < best.distance;
    }
    if (take) {
      best = cand;
      bestInElement = cand.length;
    }
  }
  if (!best.exists) {
    element = kNoElement;
    listNoFoot(line, x, y);
    flag = -1;
    return;
  }
  element = best.element;
  double before = 0.0;
  for (int32_t e = 1; e < best.element; ++e) before += et.length(e, line);
  if (best.side == 2) {
    length = best.length + before + et.length(best.element, line);
  } else if (best.side == 1) {
    length = best.length;
  } else {
    length = best.length + before;
  }
  footX = best.x;
  footY = best.y;
  direction = best.direction;
  if (best.side != 0) {
    flag = 1;
    if (!nearest && quiet0) listExtension(line, x, y, best, bestInElement);
  }
}

void PERLIN(int32_t line, int32_t& element, double x, double y, double& length, double& footX, double& footY,
            double& direction, int32_t& flag) {
  engine_link::CorrectionLine corr;
  if (!engine_link::correctionLine(line, corr)) {
    PERLN2(line, element, x, y, length, footX, footY, direction, flag);
    return;
  }
  const double T1 = corr.T1, T2 = corr.T2, T3 = corr.T3, T4 = corr.T4;
  const double S2 = corr.S2, E2 = corr.E2, S4 = corr.S4;
  bool found = false;
  double bestDistance = 0, bestLength = 0, bestX = 0, bestY = 0, bestDir = 0;
  auto offer = [&](double len, double fx, double fy, double dir) {
    const double dist = std::hypot(x - fx, y - fy);
    if (!found || dist < bestDistance) {
      found = true;
      bestDistance = dist;
      bestLength = len;
      bestX = fx;
      bestY = fy;
      bestDir = dir;
    }
  };
  auto connector = [&](int k, double from, double span) {
    const double x0 = corr.cornerX[k - 1], y0 = corr.cornerY[k - 1];
    const double a = AZIMTH(x0, y0, corr.cornerX[k], corr.cornerY[k]);
    const double t = (x - x0) * std::cos(a) + (y - y0) * std::sin(a);
    if (t >= 0.0 && t <= span) offer(from + t, x0 + t * std::cos(a), y0 + t * std::sin(a), a);
  };
  int32_t e = 0, f = 0;
  double len = 0, fx = 0, fy = 0, dir = 0;
  PERLN2(corr.baseLine, e, x, y, len, fx, fy, dir, f);
  if (f >= 0 && (len <= T1 || len >= S4)) offer(len <= T1 ? len : len - S4 + T4, fx, fy, dir);
  connector(1, T1, T2 - T1);
  PERLN2(corr.subLine, e, x, y, len, fx, fy, dir, f);
  if (f >= 0 && len >= S2 && len <= E2) offer(len - S2 + T2, fx, fy, dir);
  connector(3, T3, T4 - T3);
  if (!found) {
    flag = -1;
    listLine((fixcol::Writer("(A,A,2X,A5,A,A,A,A)") << "0" << cp932(" *** エラー ***") << lineNameText(line)
                                                  << cp932(" ラインに  ") << e15(x) << e15(y)
                                                  << cp932(" から 垂線が立てられません  ( CORRECTION LINE )"))
                 .str());
    return;
  }
  flag = 0;
  length = bestLength;
  footX = bestX;
  footY = bestY;
  direction = bestDir;
}

}  // namespace qx
