// Offset curves of elements.
#include "geometry/offset_curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "geometry/clothoid.h"
#include "geometry/element_eval.h"
#include "geometry/widening.h"
#include "geometry/element_loader.h"
#include "geometry/engine_link.h"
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

WalkPoint walkTo(const WalkPoint* previous, double p, double d, int32_t code, double r1, double r2,
                 double param, const WideningSections& w, int32_t count, double h) {
  WalkPoint pt;
  pt.p = p;
  CurvePoint b;
  TRNEVL(code, p, r1, r2, param, b);
  pt.baseX = b.x;
  pt.baseY = b.y;
  if (previous) {
    pt.baseLength = previous->baseLength + d * std::hypot(pt.baseX - previous->baseX, pt.baseY - previous->baseY);
  }
  double width = 0, slope = 0;
  WIDFN(w, pt.baseLength, count, width, slope);
  OFFPNT(b.x, b.y, b.dx, b.dy, b.ddx, b.ddy, width, slope, h, pt.offsetX, pt.offsetY, pt.direction);
  if (previous) {
    pt.offsetLength =
        previous->offsetLength + d * std::hypot(pt.offsetX - previous->offsetX, pt.offsetY - previous->offsetY);
  }
  return pt;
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

// A fresh walk of OFFWLK in direction d to s, its points before the last taken
// from (and added to) the kept points of the curve: the steps, the points
// evaluated and the point handed out are those of a walk from the start, and
// so is the point at which it stops. False where that walk does not reach s.
bool freshWalk(double s, double d, int32_t code, double r1, double r2, double param, const WideningSections& w,
               int32_t count, double h, WalkPoint& current) {
  OffsetWalkPointStore& store = kernelTables().offwlkPoints;
  OffsetWalkPoints* found = nullptr;
  for (OffsetWalkPoints& curve : store.curves) {
    if (sameCurve(curve.curve, code, r1, r2, param, w, h) && sameComponents(curve.curve, w) && curve.count == count)
      found = &curve;
  }
  if (found == nullptr) {
    found = &*std::min_element(store.curves.begin(), store.curves.end(),
                               [](const OffsetWalkPoints& a, const OffsetWalkPoints& b) { return a.lastUse < b.lastUse; });
    *found = OffsetWalkPoints{};
    rememberCurve(found->curve, code, r1, r2, param, w, h);
    found->count = count;
  }
  OffsetWalkPoints& kept = *found;
  kept.lastUse = ++store.uses;
  OffsetWalkPoints::Direction& way = d > 0.0 ? kept.forward : kept.backward;
  std::vector<std::array<double, 8>>& points = way.points;
  // The first point the walk evaluates at s in place of its step.
  std::size_t k = std::size_t(
      std::partition_point(points.begin(), points.end(), [&](const std::array<double, 8>& q) { return d * q[0] < d * s; }) -
      points.begin());
  while (k == points.size()) {
    if (points.size() >= std::size_t(kFreshWalkPoints)) return false;
    const double p = points.empty() ? 0.0 : points.back()[0] + d * kWalkStep;
    if (!(d * p < d * s)) break;
    if (way.beyond >= 0) return false;
    if (walkBeyondClothoidSeries(code, p, r1, param)) {
      way.beyond = long(points.size());
      return false;
    }
    WalkPoint before;
    if (!points.empty()) before = fromKept(points.back());
    points.push_back(keptPoint(walkTo(points.empty() ? nullptr : &before, p, d, code, r1, r2, param, w, count, h)));
    ++k;
  }
  if (k >= std::size_t(kFreshWalkPoints)) return false;
  if (walkBeyondClothoidSeries(code, s, r1, param)) return false;
  WalkPoint before;
  if (k > 0) before = fromKept(points[k - 1]);
  current = walkTo(k > 0 ? &before : nullptr, s, d, code, r1, r2, param, w, count, h);
  return true;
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
                 double dw, double h, double& px, double& py, double& direction) {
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
    CLTXY(t, A, xc, yc);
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
    double prevX = 0, prevY = 0, direction = 0;
    offsetPoint(wideningType, code, reverse, 0.0, L, R, A, w0, dw, h, prevX, prevY, direction);
    for (long i = 1;; ++i) {
      const double x = std::min(double(i) * kWalkStep, s);
      double px = 0, py = 0;
      offsetPoint(wideningType, code, reverse, x, L, R, A, w0, dw, h, px, py, direction);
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

void OFFWLK(int32_t code, double s, double radius1, double radius2, double parameter,
            const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
            double& direction, double& length) {
  OffsetWalkCache& cache = kernelTables().offwlkCache;
  const bool resume = std::abs(s) > std::abs(s - cache.target) &&
                      sameCurve(cache, code, radius1, radius2, parameter, widening, parallelOffset);
  WalkPoint previous;
  double p = 0.0;
  bool first = true;
  int limit = kFreshWalkPoints;
  if (resume) {
    previous = cachedPoint(cache);
    p = previous.p;
    first = false;
    limit = kResumedWalkPoints;
  }
  const double d = p >= s ? -1.0 : 1.0;
  if (resume) p += d * kWalkStep;

  WalkPoint current;
  bool reached = false;
  // A target farther than the walk's points reach is not walked towards:
  // the walk would give up at its last point all the same (one step of
  // margin covers the rounding of the steps summed).
  const bool beyondReach = d * (s - p) > double(limit) * kWalkStep;
  if (!resume && !beyondReach) reached = freshWalk(s, d, code, radius1, radius2, parameter, widening, count,
                                                   parallelOffset, current);
  for (int n = 0; resume && n < limit && !beyondReach; ++n) {
    bool last = false;
    if (!(d * p < d * s)) {
      p = s;
      last = true;
    }
    if (walkBeyondClothoidSeries(code, p, radius1, parameter)) break;
    current = walkTo(first ? nullptr : &previous, p, d, code, radius1, radius2, parameter, widening,
                     count, parallelOffset);
    first = false;
    if (last) {
      reached = true;
      break;
    }
    previous = current;
    p += d * kWalkStep;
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
  length = s <= 0.0 ? -current.offsetLength : current.offsetLength;
  rememberCurve(cache, code, radius1, radius2, parameter, widening, parallelOffset);
  cache.target = s;
  storePoint(cache, current);
}

void OFFINV(int32_t code, double target, double radius1, double radius2, double parameter,
            const WideningSections& widening, int32_t count, double parallelOffset, double& x, double& y,
            double& direction, double& frameParameter) {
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

  for (int n = 0; n < limit; ++n) {
    if (walkBeyondClothoidSeries(code, p, radius1, parameter)) break;
    const WalkPoint current = walkTo(first ? nullptr : &previous, p, d, code, radius1, radius2, parameter,
                                     widening, count, parallelOffset);
    if (!first && d * current.offsetLength > d * T) {
      // Interpolate the frame parameter within the last step and evaluate there.
      const double pT =
          previous.p + (T - previous.offsetLength) * d * kWalkStep / (current.offsetLength - previous.offsetLength);
      const WalkPoint at = walkTo(&previous, pT, d, code, radius1, radius2, parameter, widening, count, parallelOffset);
      x = at.offsetX;
      y = at.offsetY;
      direction = at.direction;
      frameParameter = pT;
      rememberCurve(cache, code, radius1, radius2, parameter, widening, parallelOffset);
      cache.target = T;
      storePoint(cache, previous);
      return;
    }
    first = false;
    previous = current;
    p += d * kWalkStep;
  }
  ++kernelTables().offsetWalkMisses;
  x = y = direction = 0.0;
  frameParameter = 1e30;
  cache = OffsetWalkCache{};
}

}  // namespace qx
