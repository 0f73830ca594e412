// Completing a line: every element gets its internal code, its curve length,
// the tangent directions at both ends and the local frame from which every
// evaluation starts.
#include <cmath>
#include <string>

#include "geometry/line_builders.h"
#include "geometry/angles.h"
#include "geometry/clothoid.h"
#include "geometry/element_eval.h"
#include "geometry/frame.h"
#include "geometry/kernel_constants.h"
#include "geometry/offset_curves.h"
#include "geometry/widened_element.h"
#include "geometry/element_loader.h"
#include "geometry/engine_link.h"
#include "geometry/kernel_util.h"
#include "geometry/plane.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {

namespace {

// A radius of 0 stands for a straight; where the radius must be a number it
// is taken as 1e30, so that 1/R is 0 to every digit that matters.
double sharpRadius(double r) { return r == 0.0 ? geo::kInfiniteRadius : r; }

// Angle of the chord (dx, dy) within a local frame; a zero chord lies along it.
double chordAngle(double dx, double dy) { return dx == 0.0 && dy == 0.0 ? 0.0 : std::atan(dy / dx); }

void completeStraight(ElementTable& et, int e, int l, double d, double alpha) {
  et.length(e, l) = d;
  et.startAngle(e, l) = alpha;
  et.endAngle(e, l) = alpha;
  et.frameX(e, l) = et.startX(e, l);
  et.frameY(e, l) = et.startY(e, l);
  et.frameAngle(e, l) = alpha;
  et.frameLength(e, l) = d;
  et.frameStart(e, l) = 0.0;
  et.frameEnd(e, l) = d;
}

void completeArc(ElementTable& et, int e, int l, double d, double alpha) {
  const double R = et.radiusStart(e, l);
  const double disc = 4.0 * R * R - d * d;
  // A chord longer than the diameter gives a half angle of 0: a degenerate
  // arc of length 0 along its chord.
  double beta = disc < 0.0 ? 0.0 : std::atan2(d, std::sqrt(disc));
  const double len = 2.0 * std::abs(R) * beta;
  if (R < 0.0) beta = -beta;
  et.length(e, l) = len;
  et.startAngle(e, l) = alpha - beta;
  et.endAngle(e, l) = alpha + beta;
  et.frameX(e, l) = et.startX(e, l);
  et.frameY(e, l) = et.startY(e, l);
  et.frameAngle(e, l) = alpha - beta;
  et.frameRadius(e, l) = R;
  et.frameLength(e, l) = len;
  et.frameStart(e, l) = 0.0;
  et.frameEnd(e, l) = len;
}

void completeSeriesClothoid(ElementTable& et, int e, int l, double alpha) {
  const double RB = et.radiusStart(e, l), RE = et.radiusEnd(e, l), A = et.parameter(e, l);
  int32_t tens = 0;
  if (RB == 0.0) tens = 3;
  else if (RE == 0.0) tens = 4;
  else if (std::abs(RB) >= std::abs(RE)) tens = 5;
  else tens = 6;
  const int32_t units = (RB < 0.0 || RE < 0.0) ? 2 : 1;
  const int32_t code = tens * 10 + units;
  et.code(e, l) = code;

  const bool sharpAtEnd = tens == 3 || tens == 5;
  const double Rb = sharpRadius(sharpAtEnd ? RE : RB);
  const double Lb = std::abs(A * A / Rb);
  double xb = 0, yb = 0, taub = 0;
  CLTTAU(code, A, Lb, xb, yb, taub);

  double len = 0, phi = 0, startDir = 0, endDir = 0, ox = 0, oy = 0;
  if (tens == 3 || tens == 4) {
    len = Lb;
    phi = alpha - chordAngle(xb, yb);
    if (tens == 3) {
      ox = et.startX(e, l);
      oy = et.startY(e, l);
      startDir = phi;
      endDir = phi + taub;
    } else {
      ox = et.endX(e, l);
      oy = et.endY(e, l);
      startDir = phi + taub;
      endDir = phi;
    }
  } else {
    const double Rs = sharpRadius(tens == 5 ? RB : RE);
    const double Ls = std::abs(A * A / Rs);
    double xs = 0, ys = 0, taus = 0;
    CLTTAU(code, A, Ls, xs, ys, taus);
    len = std::abs(Lb - Ls);
    phi = alpha - chordAngle(xb - xs, yb - ys);
    const double px = tens == 5 ? et.startX(e, l) : et.endX(e, l);
    const double py = tens == 5 ? et.startY(e, l) : et.endY(e, l);
    ROTTRN(px, py, phi, -xs, -ys, ox, oy, 2);
    if (tens == 5) {
      startDir = phi + taus;
      endDir = phi + taub;
    } else {
      startDir = phi + taub;
      endDir = phi + taus;
    }
  }
  et.length(e, l) = len;
  et.startAngle(e, l) = startDir;
  et.endAngle(e, l) = endDir;
  et.frameX(e, l) = ox;
  et.frameY(e, l) = oy;
  et.frameAngle(e, l) = phi;
  et.frameLength(e, l) = len;
  et.frameRadius(e, l) = sharpAtEnd ? RE : RB;
  et.frameStart(e, l) = 0.0;
  et.frameEnd(e, l) = len;
}

void completeTransition(ElementTable& et, int e, int l, double alpha) {
  const double RB = et.radiusStart(e, l), RE = et.radiusEnd(e, l), P = et.parameter(e, l);
  const int32_t code = ELMCOD(et.code(e, l), RB, RE);
  et.code(e, l) = code;
  double r1 = RB, r2 = RE;
  switch (code % 100) {
    case 52: r1 = -RB; r2 = -RE; break;
    case 61: r1 = RE; r2 = RB; break;
    case 62: r1 = -RE; r2 = -RB; break;
    default: break;
  }
  const bool tens5 = (code % 100) / 10 == 5;

  const double p0 = 0.0;
  const double p1 = code < 201 ? P * P * std::abs(INVRAD(RE) - INVRAD(RB)) : P;
  et.frameStart(e, l) = p0;
  et.frameEnd(e, l) = p1;

  // The curve length is the length of the curve itself: the offset curve
  // with no widening and no parallel offset.
  const WideningSections none;
  double wx = 0, wy = 0, wdir = 0, length1 = 0, length0 = 0;
  OFFWLK(code, p1, r1, r2, P, none, 2, 0.0, wx, wy, wdir, length1);
  OFFWLK(code, p0, r1, r2, P, none, 2, 0.0, wx, wy, wdir, length0);
  const double len = length1 - length0;

  CurvePoint at0, at1;
  TRNEVL(code, p0, r1, r2, P, at0);
  TRNEVL(code, p1, r1, r2, P, at1);
  double x0 = at0.x, y0 = at0.y, t0 = std::atan2(at0.dy, at0.dx);
  double x1 = at1.x, y1 = at1.y, t1 = std::atan2(at1.dy, at1.dx);
  ELMTRN(code, 0.0, 0.0, 0.0, x0, y0, t0, 2, x0, y0, t0);
  ELMTRN(code, 0.0, 0.0, 0.0, x1, y1, t1, 2, x1, y1, t1);

  const double gamma = tens5 ? std::atan2(y1 - y0, x1 - x0) : std::atan2(y0 - y1, x0 - x1);
  const double phi = alpha - gamma;
  double ox = 0, oy = 0;
  if (tens5) {
    ROTTRN(et.startX(e, l), et.startY(e, l), phi, -x0, -y0, ox, oy, 2);
    et.startAngle(e, l) = phi + t0;
    et.endAngle(e, l) = phi + t1;
  } else {
    ROTTRN(et.endX(e, l), et.endY(e, l), phi, -x0, -y0, ox, oy, 2);
    et.startAngle(e, l) = phi + t1;
    et.endAngle(e, l) = phi + t0;
  }
  et.length(e, l) = len;
  et.frameX(e, l) = ox;
  et.frameY(e, l) = oy;
  et.frameAngle(e, l) = phi;
  et.frameLength(e, l) = len;
  et.frameRadius(e, l) = tens5 ? RE : RB;
  et.parallelOffset(e, l) = 0.0;
  et.wideningStart(e, l) = 0.0;
  et.wideningChange(e, l) = 0.0;
  et.wideningOffset(e, l) = 0.0;
}

}  // namespace

void LINSET(int32_t line) {
  ElementTable& et = kernelTables().elements;
  const int32_t n = kernelTables().lines.elementCount(line);
  const bool trace = engine_link::debugSwitch(1) == 1;
  if (trace) listTraceHeader("CHECK  ELMT1W  (DOKURITSU-LINE WORK DATA)");
  for (int32_t e = 1; e <= n; ++e) {
    const double dx = et.endX(e, line) - et.startX(e, line);
    const double dy = et.endY(e, line) - et.startY(e, line);
    const double d = std::sqrt(dx * dx + dy * dy);
    double alpha = 0.0;
    alpha = AZIMTH(et.startX(e, line), et.startY(e, line), et.endX(e, line), et.endY(e, line));
    const int32_t code = et.code(e, line);
    if (code <= 100) {
      const int32_t tens = code / 10;
      if (tens == 2) completeArc(et, e, line, d, alpha);
      else if (tens >= 3 && tens <= 6) completeSeriesClothoid(et, e, line, alpha);
      else completeStraight(et, e, line, d, alpha);
    } else {
      completeTransition(et, e, line, alpha);
    }
    if (trace) listElementTrace(line, e);
  }
}

}  // namespace qx
