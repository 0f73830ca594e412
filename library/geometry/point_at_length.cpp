// Point at a length along a line.
#include <algorithm>
#include <cmath>
#include <vector>
#include <string>
#include <utility>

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

// A length within this of an element end is that end.
constexpr double kLengthEndTolerance = 1e-5;
// A frame parameter the inverse walk finds this far beyond an element's
// frame interval lies beyond the element.
constexpr double kFrameSlack = 1e-9;
// Newton steps of the closed-form length search; beyond them the stepwise
// search takes over.
constexpr int kLengthNewtonSteps = 100;
// Step of the stepwise length search in base length.
constexpr double kSearchStep = 0.1;
// Central-difference half step for the derivative of a length law.
constexpr double kLengthDerivativeStep = 1e-6;


void listExtensionWarning(int32_t line, int32_t element, double length, double x, double y, double direction) {
  if (engine_link::quietLevel() != 0) return;
  const std::string name = lineNameText(line);
  listLine((fixcol::Writer("(A,A,2X,A5,A,F15.4,A)") << " " << cp932("*** 注意 ***") << name
                                                    << cp932("  ライン上に  ") << length
                                                    << cp932("  長さがとれません"))
               .str());
  listLine((fixcol::Writer("(18X,I2,A,F15.4,A,F15.4,A,F15.4)")
               << element << cp932("  要素延長上  X = ") << x << "  Y = " << y << "  T = " << direction)
               .str());
}

void listUnreachable(int32_t line, double length, int32_t element, double inElement) {
  const std::string name = lineNameText(line);
  listLine((fixcol::Writer("(A,A,2X,A5,2X,A,F15.4,2X,A,I5,2X,A,F15.4,2X,A)")
               << " " << cp932("*** エラー ***") << name << cp932("ライン上長さ") << length
               << cp932("要素番号") << element << cp932("要素上長さ") << inElement
               << cp932("ライン長さから座標を計算できません"))
               .str());
}

// Widened length of the loaded element from its frame start to frame length t.
double widenedLength(double t) {
  const CurrentElement& c = kernelTables().current;
  if (c.widening.type[0] == 1 && c.family == 2) {
    const double R = c.radiusAbs, L = c.widening.length[0], w0 = c.widening.start[0], w1 = c.widening.change[0];
    return t * (1.0 - w0 / R - (w1 - w0) * t / (2.0 * L * R));
  }
  double len = 0.0;
  OFFLEN(c.widening.type[0], c.code, c.widening.reverse[0], t, c.widening.length[0], c.radiusAbs, c.parameter,
         c.widening.start[0], c.widening.change[0], c.parallelOffset, len);
  return len;
}

// Steps of the length search kept for one curve at most (three arrays of
// 8 MB): a piece of 100 km. A longer one walks on from there without keeping.
constexpr std::size_t kMostSearchSteps = std::size_t(1) << 20;

// True when the cache holds the steps of the widened curve of the loaded element.
bool searchesCurve(const WidenedSearchCache& cache, const CurrentElement& c) {
  const WideningSections& w = c.widening;
  return cache.wideningType == w.type[0] && cache.code == c.code && cache.reverse == w.reverse[0] &&
         cache.sectionLength == w.length[0] && cache.radius == c.radiusAbs && cache.parameter == c.parameter &&
         cache.wideningStart == w.start[0] && cache.wideningChange == w.change[0] &&
         cache.parallelOffset == c.parallelOffset;
}

// Makes the cache that of the loaded element's curve, with its start as step 0.
void startSearch(WidenedSearchCache& cache, const CurrentElement& c) {
  const WideningSections& w = c.widening;
  cache.wideningType = w.type[0];
  cache.code = c.code;
  cache.reverse = w.reverse[0];
  cache.sectionLength = w.length[0];
  cache.radius = c.radiusAbs;
  cache.parameter = c.parameter;
  cache.wideningStart = w.start[0];
  cache.wideningChange = w.change[0];
  cache.parallelOffset = c.parallelOffset;
  double x = 0, y = 0, direction = 0;
  widenedLocalPoint(0.0, x, y, direction);
  cache.sums.assign(1, 0.0);
  cache.x.assign(1, x);
  cache.y.assign(1, y);
  cache.reachedEnd = false;
  cache.growing = true;
}

// Frame length at which the widened curve of the loaded element has length s.
double widenedBaseLength(double s) {
  const CurrentElement& c = kernelTables().current;
  const bool closedForm = !engine_link::stepMethod() && c.parallelOffset == 0.0 &&
                          (engine_link::planPlot() || c.widening.change[0] == c.widening.start[0]) &&
                          (c.widening.type[0] != 4 || c.widening.reverse[0] == 0);
  if (closedForm) {
    double t = c.widening.length[0] / 2.0;
    for (int i = 0; i < kLengthNewtonSteps; ++i) {
      const double f = widenedLength(t) - s;
      const double df = (widenedLength(t + kLengthDerivativeStep) - widenedLength(t - kLengthDerivativeStep)) /
                        (2.0 * kLengthDerivativeStep);
      const int32_t state = NEWTST(t, f, df);
      if (state == 2) return t;
    }
  }
  // Stepwise: sum the chords of the widened curve until they reach s, and
  // interpolate within the last step; the search stops at the element end.
  // The steps of the curve are kept: the points of a line are sought one
  // after the other along the same element, and each search would walk it
  // again from its start.
  const double L = c.widening.length[0];
  WidenedSearchCache& cache = kernelTables().widenedSearch;
  if (!searchesCurve(cache, c)) startSearch(cache, c);
  // Within step i (from the sum before it to the sum at it) s is reached.
  auto within = [&](long i, double sum, double next) {
    const double tPrev = double(i - 1) * kSearchStep;
    const double t = std::min(double(i) * kSearchStep, L);
    if (next == s || next == sum) return t;
    return tPrev + (t - tPrev) * (s - sum) / (next - sum);
  };
  const std::vector<double>& sums = cache.sums;
  const auto reached = std::partition_point(sums.begin() + 1, sums.end(), [&](double sum) { return !(sum >= s); });
  if (reached != sums.end()) {
    const long i = long(reached - sums.begin());
    return within(i, sums[std::size_t(i) - 1], sums[std::size_t(i)]);
  }
  if (cache.reachedEnd) return L;
  // Walk on from the last step kept.
  long i = long(sums.size());
  double sum = sums.back(), px = cache.x.back(), py = cache.y.back();
  for (;; ++i) {
    const double t = std::min(double(i) * kSearchStep, L);
    double x = 0, y = 0, dir = 0;
    widenedLocalPoint(t, x, y, dir);
    const double next = sum + std::hypot(x - px, y - py);
    cache.growing = cache.growing && std::isfinite(next) && cache.sums.size() < kMostSearchSteps;
    if (cache.growing) {
      cache.sums.push_back(next);
      cache.x.push_back(x);
      cache.y.push_back(y);
    }
    if (next >= s) return within(i, sum, next);
    if (t >= L) {
      cache.reachedEnd = cache.growing;
      return L;
    }
    sum = next;
    px = x;
    py = y;
  }
}

// Evaluates element e of the line at length s from its start; false when the
// length cannot be reached (listed).
bool evaluateElement(int32_t line, int32_t e, double lineLength, double s, double& X, double& Y, double& dir) {
  ELMGET(line, e);
  const CurrentElement& c = kernelTables().current;
  const ElementTable& et = kernelTables().elements;
  const int32_t family = c.family;
  if (generic(family)) {
    const double inFrame = runsFromEnd(family) ? et.length(e, line) - s : s;
    double x = 0, y = 0, d = 0, atStart = 0, p = 0;
    // The length at the element's start is that of the walk from the start
    // of its curve, as the inverse walk measures its target: a walk resumed
    // from where the walks before it stopped splits its steps elsewhere, and
    // where a step holds a cusp of a line laid off the widened curve (a
    // quartic turning by a radius under the line's distance) its chord cuts
    // the cusp short by another length, millimetres apart. The walk state
    // of the other walks is kept as it was.
    {
      OffsetWalkCache& cache = kernelTables().offwlkCache;
      OffsetWalkCache resumed = std::move(cache);
      cache = OffsetWalkCache{};
      OFFWLK(c.code, c.frameStart, c.radius1, c.radius2, c.parameter, c.widening, compositeCount(), c.parallelOffset,
             x, y, d, atStart);
      cache = std::move(resumed);
    }
    // (A widened curve's point is put where the walk measures the length,
    // as the element's length is: a step's share of it may miss by
    // millimetres where the law turns steeply, and near the element's ends
    // fall beyond them. A line laid off one keeps the share.)
    const auto inverse = c.parallelOffset == 0.0 ? inverseAlong : OFFINV;
    inverse(c.code, atStart + inFrame, c.radius1, c.radius2, c.parameter, c.widening, compositeCount(),
            c.parallelOffset, x, y, d, p);
    if (p == 1e30) {
      listUnreachable(line, lineLength, e, s);
      return false;
    }
    // A length within the element lies within its frame interval. Over a
    // near-step a line laid off the widened curve sweeps round its turns
    // within a few units of the last bit of the frame parameter, where the
    // inverse walk's lengths may fall short of those the element's length
    // was measured by, and the inverse run on past the element's end along
    // the curve beyond it: the point is then the element's end. (A length
    // beyond the element is carried on along its curve as before.)
    const double lo = std::min(c.frameStart, c.frameEnd), hi = std::max(c.frameStart, c.frameEnd);
    const bool within = s >= 0.0 && s <= et.length(e, line);
    if (within && (p < lo - kFrameSlack || p > hi + kFrameSlack)) {
      double atBound = 0;
      OFFWLK(c.code, p < lo ? lo : hi, c.radius1, c.radius2, c.parameter, c.widening, compositeCount(),
             c.parallelOffset, x, y, d, atBound);
    }
    ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, x, y, d, 2, X, Y, dir);
    return true;
  }
  if (c.widening.type[0] == 0) {
    if (family == 2) {
      // An arc offset by its own radius has shrunk to its frame point.
      const double R = c.radiusAbs, t = R == 0.0 ? 0.0 : s / R;
      CIRTRN(c.radius, c.frameX, c.frameY, c.frameAngle, R * std::sin(t), R * (1.0 - std::cos(t)), t, 2, X, Y,
             dir);
    } else if (family >= 3 && family <= 6) {
      const double A = c.parameter;
      const double l = (family == 3 || family == 5) ? s + A * A / c.radiusAbs - c.widening.length[0]
                                                    : A * A / c.radiusAbs - s;
      double x = 0, y = 0;
      CLTXY(l, A, x, y);
      ELMTRN(c.code, c.frameX, c.frameY, c.frameAngle, x, y, l * l / (2.0 * A * A), 2, X, Y, dir);
    } else {
      dir = c.frameAngle;
      X = c.frameX + s * std::cos(dir);
      Y = c.frameY + s * std::sin(dir);
    }
    return true;
  }
  // Widened straight, arc or clothoid.
  if (family <= 1 && c.widening.type[0] == 1) {
    double p = 0.0;
    p = ELMDIR(1, c.code, c.widening.reverse[0], 0.0, c.widening.length[0], c.radiusAbs, c.parameter, c.widening.start[0],
           c.widening.change[0], c.parallelOffset);
    const double t = s * std::abs(std::cos(p));
    double x = 0, y = 0, d = 0;
    widenedLocalPoint(t, x, y, d);
    currentToPlan(x, y, d, X, Y, dir);
    return true;
  }
  const double inFrame = runsFromEnd(family) ? et.length(e, line) - s : s;
  const double t = widenedBaseLength(inFrame);
  double x = 0, y = 0, d = 0;
  widenedLocalPoint(t, x, y, d);
  currentToPlan(x, y, d, X, Y, dir);
  return true;
}

}  // namespace

void LENXY2(int32_t line, int32_t& element, double length, double& x, double& y, double& direction,
            int32_t& flag) {
  const ElementTable& et = kernelTables().elements;
  flag = 0;
  if (element != 0) {
    if (!evaluateElement(line, element, length, length, x, y, direction)) flag = -1;
    return;
  }
  const int32_t n = kernelTables().lines.elementCount(line);
  // A line without elements has no point and no end to extend.
  if (n < 1) {
    flag = -1;
    return;
  }
  double rest = length;
  int32_t e = 1;
  while (e <= n && rest > et.length(e, line)) {
    rest -= et.length(e, line);
    ++e;
  }
  if (e > n) {
    e = n;
    element = e;
    direction = et.endAngle(e, line);
    if (rest <= kLengthEndTolerance) {
      x = et.endX(e, line);
      y = et.endY(e, line);
    } else {
      x = et.endX(e, line) + rest * std::cos(direction);
      y = et.endY(e, line) + rest * std::sin(direction);
      listExtensionWarning(line, e, length, x, y, direction);
    }
    return;
  }
  element = e;
  if (rest < 0.0) {
    direction = et.startAngle(e, line);
    if (std::abs(rest) <= kLengthEndTolerance) {
      x = et.startX(e, line);
      y = et.startY(e, line);
    } else {
      x = et.startX(e, line) + rest * std::cos(direction);
      y = et.startY(e, line) + rest * std::sin(direction);
      listExtensionWarning(line, e, length, x, y, direction);
    }
  } else if (rest <= kLengthEndTolerance) {
    x = et.startX(e, line);
    y = et.startY(e, line);
    direction = et.startAngle(e, line);
  } else if (et.length(e, line) - rest <= kLengthEndTolerance) {
    x = et.endX(e, line);
    y = et.endY(e, line);
    direction = et.endAngle(e, line);
  } else if (!evaluateElement(line, e, length, rest, x, y, direction)) {
    flag = -1;
  }
}

void LENXY(int32_t line, int32_t& element, double length, double& x, double& y, double& direction,
           int32_t& flag) {
  flag = 0;
  engine_link::CorrectionLine corr;
  if (!engine_link::correctionLine(line, corr)) {
    LENXY2(line, element, length, x, y, direction, flag);
    return;
  }
  const double s = length;
  int32_t hint = 0;
  auto connector = [&](int k, double from) {
    const double x0 = corr.cornerX[k - 1], y0 = corr.cornerY[k - 1];
    direction = AZIMTH(x0, y0, corr.cornerX[k], corr.cornerY[k]);
    x = x0 + (s - from) * std::cos(direction);
    y = y0 + (s - from) * std::sin(direction);
  };
  if (s <= corr.T1) LENXY2(corr.baseLine, hint, s, x, y, direction, flag);
  else if (s <= corr.T2) connector(1, corr.T1);
  else if (s <= corr.T3) LENXY2(corr.subLine, hint, s - corr.T2 + corr.S2, x, y, direction, flag);
  else if (s <= corr.T4) connector(3, corr.T3);
  else LENXY2(corr.baseLine, hint, s - corr.T4 + corr.S4, x, y, direction, flag);
}

}  // namespace qx
