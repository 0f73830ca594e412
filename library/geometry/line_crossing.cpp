#include "geometry/line_crossing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/line_points.h"
#include "geometry/plane.h"
#include "geometry/table_names.h"
#include "geometry/widened_element.h"
#include "geometry/point_sequence.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "geometry/run_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Bracketing passes of LINLIN: point sequences of decreasing pitch over the
// lines extended at both ends.
struct BracketPass {
  double pitch;
  int32_t options;
  double extension;
};
constexpr BracketPass kBracketPasses[] = {{3.0, 0, 10.0}, {0.1, 1, 10.0}, {0.003, 1, 100000.0}};
// Alternating feet and tangent crossings settle the crossing in at most this many steps.
// Where the two lines pass each other without crossing, the steps chase a
// crossing that is not there, back and forth along the stretch where they
// run side by side; when the steps run out, the crossing is the step whose
// feet came closest, if they came within kSettledAtLast there (the last
// step lands anywhere along that stretch).
constexpr int kSettleSteps = 20;
constexpr double kSettled = 1e-5;
constexpr double kSettledAtLast = 0.0001;
// Line 1 ending where line 2 starts counts as a crossing.
constexpr double kJoinedEnds = 1e-5;

// CONTCT: pitch that gives every curved element exactly three divisions.
constexpr double kContactPitch = 1e30;
constexpr int32_t kContactOptions = kDeviationRule | kEveryJoint;
constexpr double kContactSamePoint = 1e-5;
constexpr double kContactConverged = 1e-8;
constexpr double kContactOutside = 1e-8;
constexpr int kContactSteps = 100;

struct Sequence {
  PointBuffer buffer;
  int32_t count = 0;
  explicit Sequence(int32_t capacity) : buffer(capacity) {}
};

void sequenceOf(int32_t line, const BracketPass& pass, Sequence& s) {
  const int32_t n = kernelTables().lines.elementCount(line);
  std::vector<int32_t> runStarts(std::size_t(n) + 3), runFlags(std::size_t(n) + 3);
  int32_t runs = 0;
  PNTSEQ(line, sizeLimits().maxnp, pass.pitch, pass.options, -pass.extension, pass.extension,
         s.buffer.arrays(), s.count, runs, runStarts.data(), runFlags.data());
}

// Segment k (1-based) joins points k and k + 1; the order of trial is second,
// third, ..., last, then first.
int32_t segmentInOrder(int32_t position, int32_t segments) { return position < segments ? position + 1 : 1; }

bool bracket(const Sequence& s1, const Sequence& s2, double& gx, double& gy) {
  const int32_t n1 = s1.count - 1, n2 = s2.count - 1;
  const auto& p = s1.buffer;
  const auto& q = s2.buffer;
  for (int32_t i = 1; i <= n1; ++i) {
    const int32_t a = segmentInOrder(i, n1) - 1;
    double a1 = 0.0, b1 = 0.0, c1 = 0.0;
    LIN2PT(p.x[a], p.y[a], p.x[a + 1], p.y[a + 1], a1, b1, c1);
    for (int32_t j = 1; j <= n2; ++j) {
      const int32_t b = segmentInOrder(j, n2) - 1;
      const double v1 = a1 * q.x[b] + b1 * q.y[b] + c1, v2 = a1 * q.x[b + 1] + b1 * q.y[b + 1] + c1;
      if (v1 * v2 > 0.0) continue;
      double a2 = 0.0, b2 = 0.0, c2 = 0.0;
      LIN2PT(q.x[b], q.y[b], q.x[b + 1], q.y[b + 1], a2, b2, c2);
      const double w1 = a2 * p.x[a] + b2 * p.y[a] + c2, w2 = a2 * p.x[a + 1] + b2 * p.y[a + 1] + c2;
      if (w1 * w2 > 0.0) continue;
      if (SOLV2(a1, b1, c1, a2, b2, c2, gx, gy) == 0) return true;
    }
  }
  return false;
}

}  // namespace

void LINLIN(int32_t line1, int32_t line2, double guessX, double guessY, int32_t& element1, int32_t& element2,
            double& x, double& y, double& direction1, double& direction2, double& length1, double& length2,
            int32_t& flag) {
  flag = -1;
  double gx = guessX, gy = guessY;
  double lastCrossingDistance = 1e30;
  bool guessed = guessX < kNoGuess;

  if (!guessed) {
    gx = 1e30;
    gy = 1e30;
    const int32_t capacity = sizeLimits().maxnp;
    Sequence s1(capacity), s2(capacity);
    for (const BracketPass& pass : kBracketPasses) {
      sequenceOf(line1, pass, s1);
      sequenceOf(line2, pass, s2);
      if (bracket(s1, s2, gx, gy)) {
        guessed = true;
        break;
      }
    }
    if (!guessed) {
      const auto& et = kernelTables().elements;
      const int32_t n1 = kernelTables().lines.elementCount(line1);
      if (n1 >= 1 && kernelTables().lines.elementCount(line2) >= 1 &&
          std::hypot(et.endX(n1, line1) - et.startX(1, line2), et.endY(n1, line1) - et.startY(1, line2)) <
              kJoinedEnds) {
        gx = et.startX(1, line2);
        gy = et.startY(1, line2);
        guessed = true;
      }
    }
  }

  if (guessed) {
    auto& nearestFoot = runTables().switches.nearestFoot;
    int32_t e1 = 0, e2 = 0, f1 = 0, f2 = 0;
    double l1 = 0.0, l2 = 0.0, x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, t1 = 0.0, t2 = 0.0;
    bool found = false;
    struct Feet {
      int32_t e1 = 0, e2 = 0;
      double l1 = 0.0, l2 = 0.0, x1 = 0.0, y1 = 0.0, t1 = 0.0, t2 = 0.0, apart = HUGE_VAL;
    } closest;
    for (int step = 1; step <= kSettleSteps; ++step) {
      nearestFoot = 1;
      PERLIN(line1, e1, gx, gy, l1, x1, y1, t1, f1);
      nearestFoot = 0;
      if (f1 < 0) break;
      nearestFoot = 1;
      PERLIN(line2, e2, gx, gy, l2, x2, y2, t2, f2);
      nearestFoot = 0;
      if (f2 < 0) break;
      const double apart = std::hypot(x1 - x2, y1 - y2);
      if (apart < kSettled) {
        found = true;
        break;
      }
      if (apart < closest.apart) closest = {e1, e2, l1, l2, x1, y1, t1, t2, apart};
      // The last step forms its tangent crossing too; parallel tangents fail
      // there as on any other step.
      if (CROSPA(x1, y1, t1, x2, y2, t2, gx, gy, lastCrossingDistance) != 0) break;
      if (step == kSettleSteps && closest.apart <= kSettledAtLast) {
        found = true;
        e1 = closest.e1, e2 = closest.e2, l1 = closest.l1, l2 = closest.l2;
        x1 = closest.x1, y1 = closest.y1, t1 = closest.t1, t2 = closest.t2;
      }
    }
    if (found) {
      element1 = e1;
      element2 = e2;
      x = x1;
      y = y1;
      direction1 = t1;
      direction2 = t2;
      length1 = l1;
      length2 = l2;
      flag = 0;
      return;
    }
  }

  auto e156 = [](double v) { return fixcol::formatExp(v, 15, 6); };
  listLine(" ERROR in linlin " + blockLineNameText(line1) + "  " + blockLineNameText(line2) + "  x0,y0,xn,yn,dd" +
           e156(guessX) + e156(guessY) + e156(gx) + e156(gy) + e156(lastCrossingDistance));
}

void CONTCT(int32_t line, int32_t /*element*/, double fromLength, double toLength, double direction, double& length,
            double& x, double& y, int32_t& flag) {
  length = 1e30;
  x = 1e30;
  y = 1e30;
  flag = -1;
  const double a = std::min(fromLength, toLength), b = std::max(fromLength, toLength);
  const int32_t n = kernelTables().lines.elementCount(line);
  double total = 0.0;
  for (int32_t e = 1; e <= n; ++e) total += kernelTables().elements.length(e, line);

  const int32_t capacity = sizeLimits().maxnp;
  PointBuffer buffer(capacity);
  std::vector<int32_t> runStarts(std::size_t(n) + 3), runFlags(std::size_t(n) + 3);
  int32_t count = 0, runs = 0;
  PNTSEQ(line, capacity, kContactPitch, kContactOptions, a, b - total, buffer.arrays(), count, runs,
         runStarts.data(), runFlags.data());
  if (count < 2) return;

  auto g = [&](double tangent) { return std::sin(tangent - direction); };
  bool haveBest = false;
  double bestValue = 0.0;
  auto candidate = [&](double l, double px, double py) {
    const double value = -px * std::sin(direction) + py * std::cos(direction);
    if (!haveBest || value < bestValue) {
      haveBest = true;
      bestValue = value;
      length = l;
      x = px;
      y = py;
      flag = 0;
    }
  };
  // A line turned back on itself (a girder line laid parallel beyond an arc's
  // radius) can have its feet far from the points of its sequence. A foot
  // that cannot be dropped, or a search that leaves the stretch, ends the
  // search quietly with the contact points found so far: the caller takes
  // "none" as it takes it of a line without one.
  for (int32_t k = 0; k + 1 < count; ++k) {
    const double gk = g(buffer.direction[k]), gn = g(buffer.direction[k + 1]);
    if (gk * gn >= 0.0) continue;
    const int32_t pos = gk > 0.0 ? k : k + 1, neg = gk > 0.0 ? k + 1 : k;
    if (std::hypot(buffer.x[pos] - buffer.x[neg], buffer.y[pos] - buffer.y[neg]) <= kContactSamePoint) {
      int32_t e = 0, f = 0;
      double l = 0.0, fx = 0.0, fy = 0.0, t = 0.0;
      PERLIN(line, e, buffer.x[neg], buffer.y[neg], l, fx, fy, t, f);
      if (f != 0) return;
      candidate(l, fx, fy);
      continue;
    }

    // Regula falsi on g over the length, with the new length kept away from a
    // bracket end that would otherwise stall.
    int32_t e = 0, f = 0;
    double sPos = 0.0, sNeg = 0.0, fx = 0.0, fy = 0.0, t = 0.0;
    PERLIN(line, e, buffer.x[pos], buffer.y[pos], sPos, fx, fy, t, f);
    PERLIN(line, e, buffer.x[neg], buffer.y[neg], sNeg, fx, fy, t, f);
    double gPos = gk > 0.0 ? gk : gn, gNeg = gk > 0.0 ? gn : gk;
    double s = sNeg - gNeg * (sPos - sNeg) / (gPos - gNeg);
    bool converged = false;
    int step = 0;
    double gs = 0.0, px = 0.0, py = 0.0;
    for (step = 1; step <= kContactSteps; ++step) {
      if (s < a - kContactOutside || s > b + kContactOutside) return;
      int32_t element = 0, lenFlag = 0;
      double tangent = 0.0;
      LENXY(line, element, s, px, py, tangent, lenFlag);
      gs = g(tangent);
      if (std::fabs(gs) <= kContactConverged) {
        converged = true;
        break;
      }
      if (gs > 0.0) {
        sPos = s;
        gPos = gs;
      } else {
        sNeg = s;
        gNeg = gs;
      }
      if (gPos * gNeg >= 0.0) return;
      s = sNeg - gNeg * (sPos - sNeg) / (gPos - gNeg);
      const double r = (s - sNeg) / (sPos - sNeg);
      if (r < 0.1)
        s = sNeg + 2.0 * r * (sPos - sNeg);
      else if (r > 0.9)
        s = sNeg + (2.0 * r - 1.0) * (sPos - sNeg);
    }
    if (!converged) {
      listLine(" " + cp932("*** 試行回数") + fixcol::formatInt(kContactSteps, 5) + cp932("   収束誤差") +
               fixcol::formatExp(gs, 15, 7));
      return;
    }
    candidate(s, px, py);
  }
}

}  // namespace qx
