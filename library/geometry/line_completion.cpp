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

// Where one element lies in every column of the element table (the columns
// all have the table's shape): found once for the dozens of reads and
// writes that complete the element.
struct Slot {
  std::size_t at;
  template <class T>
  T& operator()(FArray<T>& column) const {
    return column.data()[at];
  }
};

// A radius of 0 stands for a straight; where the radius must be a number it
// is taken as 1e30, so that 1/R is 0 to every digit that matters.
double sharpRadius(double r) { return r == 0.0 ? geo::kInfiniteRadius : r; }

// Angle of the chord (dx, dy) within a local frame; a zero chord lies along it.
double chordAngle(double dx, double dy) { return dx == 0.0 && dy == 0.0 ? 0.0 : std::atan(dy / dx); }

void completeStraight(ElementTable& et, Slot s, double d, double alpha) {
  s(et.length) = d;
  s(et.startAngle) = alpha;
  s(et.endAngle) = alpha;
  s(et.frameX) = s(et.startX);
  s(et.frameY) = s(et.startY);
  s(et.frameAngle) = alpha;
  s(et.frameLength) = d;
  s(et.frameStart) = 0.0;
  s(et.frameEnd) = d;
}

// Until the element is completed its length column holds the length it was
// given (0 where it runs between given points).
void completeArc(ElementTable& et, Slot s, double d, double alpha) {
  const double R = s(et.radiusStart);
  const double beta = arcHalfAngle(R, d, s(et.length));
  const double len = 2.0 * std::abs(R) * std::abs(beta);
  s(et.length) = len;
  s(et.startAngle) = alpha - beta;
  s(et.endAngle) = alpha + beta;
  s(et.frameX) = s(et.startX);
  s(et.frameY) = s(et.startY);
  s(et.frameAngle) = alpha - beta;
  s(et.frameRadius) = R;
  s(et.frameLength) = len;
  s(et.frameStart) = 0.0;
  s(et.frameEnd) = len;
}

// The element's curve length and the local frame of a transition: its
// origin, its direction and the radius it is measured from.
void placeFrame(ElementTable& et, Slot s, double length, double x, double y, double angle, double radius) {
  s(et.length) = length;
  s(et.frameX) = x;
  s(et.frameY) = y;
  s(et.frameAngle) = angle;
  s(et.frameLength) = length;
  s(et.frameRadius) = radius;
}

void completeSeriesClothoid(ElementTable& et, Slot s, double alpha) {
  const double RB = s(et.radiusStart), RE = s(et.radiusEnd), A = s(et.parameter);
  int32_t tens = 0;
  if (RB == 0.0) tens = 3;
  else if (RE == 0.0) tens = 4;
  else if (std::abs(RB) >= std::abs(RE)) tens = 5;
  else tens = 6;
  const int32_t units = (RB < 0.0 || RE < 0.0) ? 2 : 1;
  const int32_t code = tens * 10 + units;
  s(et.code) = code;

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
      ox = s(et.startX);
      oy = s(et.startY);
      startDir = phi;
      endDir = phi + taub;
    } else {
      ox = s(et.endX);
      oy = s(et.endY);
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
    const double px = tens == 5 ? s(et.startX) : s(et.endX);
    const double py = tens == 5 ? s(et.startY) : s(et.endY);
    ROTTRN(px, py, phi, -xs, -ys, ox, oy, 2);
    if (tens == 5) {
      startDir = phi + taus;
      endDir = phi + taub;
    } else {
      startDir = phi + taub;
      endDir = phi + taus;
    }
  }
  s(et.startAngle) = startDir;
  s(et.endAngle) = endDir;
  placeFrame(et, s, len, ox, oy, phi, sharpAtEnd ? RE : RB);
  s(et.frameStart) = 0.0;
  s(et.frameEnd) = len;
}

void completeTransition(ElementTable& et, Slot s, double alpha) {
  const double RB = s(et.radiusStart), RE = s(et.radiusEnd), P = s(et.parameter);
  const int32_t code = ELMCOD(s(et.code), RB, RE);
  s(et.code) = code;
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
  s(et.frameStart) = p0;
  s(et.frameEnd) = p1;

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
    ROTTRN(s(et.startX), s(et.startY), phi, -x0, -y0, ox, oy, 2);
    s(et.startAngle) = phi + t0;
    s(et.endAngle) = phi + t1;
  } else {
    ROTTRN(s(et.endX), s(et.endY), phi, -x0, -y0, ox, oy, 2);
    s(et.startAngle) = phi + t1;
    s(et.endAngle) = phi + t0;
  }
  placeFrame(et, s, len, ox, oy, phi, tens5 ? RE : RB);
  s(et.parallelOffset) = 0.0;
  s(et.wideningStart) = 0.0;
  s(et.wideningChange) = 0.0;
  s(et.wideningOffset) = 0.0;
}

}  // namespace

bool arcKeepsItsLength(double R, double length) {
  if (R == 0.0 || !(length > 0.0)) return false;
  return std::fmod(length, 2.0 * geo::kPi * std::abs(R)) > kArcHeldByItsLength * geo::kPi * std::abs(R);
}

bool arcHeldByItsLength(double R, double chord, double givenLength) {
  if (!arcKeepsItsLength(R, givenLength)) return false;
  const double beta = std::fmod(givenLength, 2.0 * geo::kPi * std::abs(R)) / (2.0 * std::abs(R));
  return std::abs(2.0 * std::abs(R) * std::sin(beta) - chord) <= kArcChordAgreement;
}

double arcHalfAngle(double R, double chord, double givenLength) {
  // Towards its half circle the chord hardly grows with the arc: a
  // micrometre of the chord is 16 of the length at 1.04 half circles. There
  // the length it was given gives the arc, where it runs between the same
  // points within a tenth of a millimetre (as the ends and the length of a
  // data file round it).
  if (arcHeldByItsLength(R, chord, givenLength)) {
    const double beta = std::fmod(givenLength, 2.0 * geo::kPi * std::abs(R)) / (2.0 * std::abs(R));
    return R < 0.0 ? -beta : beta;
  }
  const double disc = 4.0 * R * R - chord * chord;
  // A chord longer than the diameter gives a half angle of 0: a degenerate
  // arc of length 0 along its chord.
  if (disc < 0.0) return 0.0;
  double beta = std::atan2(chord, std::sqrt(disc));
  // The chain places an arc given by its length (a loop ramp of 110 m on
  // R 32.4) by the angle length / R; its chord alone would give the other
  // arc between the same points. Where that angle, less whole turns, is past
  // a half circle, the arc goes the long way round, so that it keeps the
  // chain's tangents, and its length where it turns less than a full circle.
  // (An arc of many turns keeps the whole turns it was given off its length,
  // as before.)
  if (R != 0.0 && std::fmod(givenLength, 2.0 * geo::kPi * std::abs(R)) > geo::kPi * std::abs(R))
    beta = geo::kPi - beta;
  return R < 0.0 ? -beta : beta;
}

void LINSET(int32_t line) {
  ElementTable& et = kernelTables().elements;
  const int32_t n = kernelTables().lines.elementCount(line);
  const bool trace = engine_link::debugSwitch(1) == 1;
  if (trace) listTraceHeader("CHECK  ELMT1W  (DOKURITSU-LINE WORK DATA)");
  for (int32_t e = 1; e <= n; ++e) {
    const Slot s{et.code.offset(e, line)};
    const double dx = s(et.endX) - s(et.startX);
    const double dy = s(et.endY) - s(et.startY);
    const double d = std::sqrt(dx * dx + dy * dy);
    double alpha = 0.0;
    alpha = AZIMTH(s(et.startX), s(et.startY), s(et.endX), s(et.endY));
    const int32_t code = s(et.code);
    if (code <= 100) {
      const int32_t tens = code / 10;
      if (tens == 2) completeArc(et, s, d, alpha);
      else if (tens >= 3 && tens <= 6) completeSeriesClothoid(et, s, alpha);
      else completeStraight(et, s, d, alpha);
    } else {
      completeTransition(et, s, alpha);
    }
    if (trace) listElementTrace(line, e);
  }
}

}  // namespace qx
