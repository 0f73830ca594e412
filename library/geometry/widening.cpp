#include "geometry/widening.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/kernel_constants.h"

namespace qx {
namespace {

constexpr int32_t kCompositeAbove = 9999;  // a type above this names a composite record

// Position in a widening section: u = (x - x0) / L and the factor 1/L of the
// slopes. A section of length 0 is a step: it has its end value from its
// start on and no slope, instead of dividing by zero.
struct SectionPosition {
  double u;
  double perLength;  // 1/L, 0 for a section of length 0
  bool zeroLength;
};

SectionPosition positionIn(double along, double L) {
  if (L == 0.0) return {along >= 0.0 ? 1.0 : 0.0, 0.0, true};
  return {along / L, 0.0, false};
}

// Divides by the section length, or gives the slope 0 of a zero-length section.
double perSection(double value, double L, const SectionPosition& p) { return p.zeroLength ? 0.0 : value / L; }

// The walks along a widened curve step from the base element's start, so a
// law is taken beyond its section's ends there, and the joint repair and
// the refit of an element carry it on beyond its ends. A section's
// polynomial taken far beyond them lies kilometres off (a quartic of a few
// millimetres at a step of the walk beside it), a sine swings back and
// forth: a section shorter than kShortSection (a near-step), and any
// quartic or sine, holds its end values from its ends on; a linear section
// of a metre or more runs on as the straight law it is, however steep, so
// that an element beside it carried on beyond its end runs on along its own
// tangent. (Held at its end width, a linear section of 2.7 m falling by 4 m
// turned the element carried on beyond its end with the widening line's
// corner of 66 degrees there; the middle of the gap of a line laid off
// outside the corner had no foot on it, and the joint stayed open, listed
// as not repaired.) (Each so runs on as smoothly as it ends: a quartic or
// sine ends with no slope. They were taken on within a step of the walk and
// held beyond it, where the widened curve then turned back at once by the slope
// gained, some 0.06 for a quartic changing its width by nearly its length,
// and a line laid off it jumped back along itself by its distance times
// that turn: the walks measured the jump by the chord of whichever step
// held it, a walk resumed back from beyond the end 0.151 m more than a walk
// from the start, and the points of such a line lay 4.5 mm off.)
constexpr double kShortSection = 1.0;
// A section a metre long as the cards give it is short whichever side of
// the metre its length falls: that length, taken from base lengths along
// its element, moves by the micrometres in which the file's coordinates
// give a base element, and the walks measured a sine of 1 m changing its
// width by 0.81 m by its turns in the one program (1.327459 m, as an
// independent integral gives it) and by their plain chords in the other,
// 2.27 mm shorter (generated road 23478, its base straight 0.07
// micrometres longer as the file gives it).
constexpr double kAMetreAsTheFileGivesIt = 1e-5;
// A section whose width changes by its length as the cards give both (a
// sine from -10.98 to -13.58 over 2.6 m) bends sharply: its length, taken
// from base lengths along its element, lands a few units of the last bit
// on either side of its change, and the walks measured it by its turns or
// by their plain chords as it fell, which over a law that steep fall short
// by a millimetre (1.18 mm over that sine: the line read back from the
// file was that much shorter, generated road 4878).
constexpr double kAsLongAsItsChange = 1e-9;
// A base length this far beyond a section's end, what the lengths summed
// along the curve miss it by, is at its end.
constexpr double kAtEnd = 1e-6;

}  // namespace

bool bendsSharply(int32_t type, double L, double w0, double dw) {
  return std::abs(L) < kShortSection + kAMetreAsTheFileGivesIt || std::abs(type == 1 ? dw - w0 : dw) > std::abs(L) * (1.0 - kAsLongAsItsChange);
}

namespace {

// Whether a law meets its end widths with no slope (the quartic either way
// and the half cosine).
bool endsFlat(int32_t type) { return type == 4 || type == 7; }

// One component: type, reverse flag, length, start w0, change dw (end width
// for type 1), offset x0; held to its section as the walks take it.
void component(int32_t type, int32_t reverse, double x, double L, double w0, double dw, double x0, double& w,
               double& slope, bool held = false) {
  SectionPosition p = positionIn(x - x0, L);
  bool atEnd = false;
  if (held && !p.zeroLength) {
    const bool nearStep = std::abs(L) < kShortSection + kAMetreAsTheFileGivesIt;
    const bool atItsEnds = nearStep || endsFlat(type);
    const double runOn = atItsEnds ? kAtEnd : std::numeric_limits<double>::infinity();
    if (x - x0 < -runOn || x - x0 > L + runOn) {
      p = {x - x0 > L ? 1.0 : 0.0, 0.0, true};
    } else if (atItsEnds && (p.u < 0.0 || p.u > 1.0)) {
      // Within kAtEnd of its ends such a section is at its end: its law,
      // as steep as a near-step's, taken there would move the point by its
      // change times the share of the section it runs beyond (a flat end
      // is held as well, as it is beyond).
      p.u = std::clamp(p.u, 0.0, 1.0);
      atEnd = true;
    }
  }
  const double u = p.u;
  switch (type) {
    case 1:
      w = w0 + (dw - w0) * u;
      slope = perSection(dw - w0, L, p);
      return;
    case 4:
      if (reverse == 1) {
        const double v = p.zeroLength || atEnd ? 1.0 - u : (L - (x - x0)) / L;
        w = w0 + dw * (1.0 - v * v * v * (4.0 - 3.0 * v));
        slope = perSection(12.0 * dw * v * v * (1.0 - v), L, p);
      } else {
        w = w0 + dw * u * u * u * (4.0 - 3.0 * u);
        slope = perSection(12.0 * dw * u * u * (1.0 - u), L, p);
      }
      return;
    case 7:
      w = w0 + dw / 2.0 * (1.0 - std::cos(geo::kPi * u));
      slope = perSection(dw / 2.0 * geo::kPi * std::sin(geo::kPi * u), L, p);
      return;
    default:
      w = 0.0;
      slope = 0.0;
      return;
  }
}

}  // namespace

void WIDFN(const WideningSections& s, double x, int32_t count, double& w, double& slope) {
  if (s.type[0] > kCompositeAbove) {
    WIDFNC(s, x, count, w, slope);
    return;
  }
  component(s.type[0], s.reverse[0], x, s.length[0], s.start[0], s.change[0], s.offset[0], w, slope);
}

namespace {

void sumOfComponents(const WideningSections& s, double x, int32_t count, double& w, double& slope, bool held) {
  w = 0.0;
  slope = 0.0;
  const int32_t last = count < 2 ? count : 2;
  for (int32_t k = 1; k <= last; ++k) {
    double wk, sk;
    component(s.type[k], s.reverse[k], x, s.length[k], s.start[k], s.change[k], s.offset[k], wk, sk, held);
    w += wk;
    slope += sk;
  }
}

}  // namespace

void WIDFNC(const WideningSections& s, double x, int32_t count, double& w, double& slope) {
  sumOfComponents(s, x, count, w, slope, false);
}

void walkWidth(const WideningSections& s, double x, int32_t count, double& w, double& slope) {
  if (s.type[0] > kCompositeAbove) {
    sumOfComponents(s, x, count, w, slope, true);
    return;
  }
  component(s.type[0], s.reverse[0], x, s.length[0], s.start[0], s.change[0], s.offset[0], w, slope, true);
}

OffsetBase offsetBase(double x, double y, double dx, double dy, double ddx, double ddy) {
  OffsetBase b;
  b.x = x;
  b.y = y;
  b.curvature = (dx * ddy - dy * ddx) / std::pow(dx * dx + dy * dy, 1.5);
  b.theta = std::atan2(dy, dx);
  b.sinTheta = std::sin(b.theta);
  b.cosTheta = std::cos(b.theta);
  return b;
}

void offsetFrom(const OffsetBase& b, double w, double slope, double h, double& X, double& Y, double& direction,
                bool wantDirection) {
  const double onWidening = b.x - w * b.sinTheta, acrossWidening = b.y + w * b.cosTheta;
  const double across = 1.0 - b.curvature * w;
  // The direction is a number wherever its parts are (an arctangent lies
  // within pi), and its term a zero without a parallel offset.
  if (!wantDirection && h == 0.0 && !std::isnan(b.theta) && !std::isnan(slope) && !std::isnan(across) &&
      onWidening != 0.0 && acrossWidening != 0.0) {
    X = onWidening;
    Y = acrossWidening;
    direction = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  const double phi = b.theta + std::atan2(slope, across);
  direction = phi;
  // Without a parallel offset its term is a zero, which leaves any other
  // value as it is (only the sign of a zero could change).
  if (h == 0.0 && std::isfinite(phi) && onWidening != 0.0 && acrossWidening != 0.0) {
    X = onWidening;
    Y = acrossWidening;
    return;
  }
  X = onWidening - h * std::sin(phi);
  Y = acrossWidening + h * std::cos(phi);
}

void OFFPNT(double x, double y, double dx, double dy, double ddx, double ddy, double w, double slope, double h,
            double& X, double& Y, double& direction) {
  offsetFrom(offsetBase(x, y, dx, dy, ddx, ddy), w, slope, h, X, Y, direction);
}

void WARCPT(double s, double& distance2, double qx, double qy, double& X, double& Y, int32_t wideningType,
            int32_t code, int32_t reverse, double L, double R, double parameter, double w0, double dw,
            double h) {
  const SectionPosition p = positionIn(reverse == 1 ? L - s : s, L);
  const double u = p.u;
  const double W = w0 + dw * (4.0 * u * u * u - 3.0 * u * u * u * u);
  const double theta = s / R;
  const double phi =
      h != 0.0 ? ELMDIR(wideningType, code, reverse, s, L, std::abs(R), parameter, w0, dw, h) : 0.0;
  X = std::sin(theta) * (R - W) - h * std::sin(phi);
  Y = (1.0 - std::cos(theta)) * R + std::cos(theta) * W + h * std::cos(phi);
  distance2 = (X - qx) * (X - qx) + (Y - qy) * (Y - qy);
}

double ELMDIR(int32_t wideningType, int32_t code, int32_t reverse, double s, double L, double radiusAbs,
              double A, double w0, double change, double /*h*/) {
  const SectionPosition p = positionIn(reverse == 1 ? L - s : s, L);
  double w, slope;
  if (wideningType == 1) {
    w = p.zeroLength ? change : w0 + (change - w0) * s / L;
    slope = perSection(change - w0, L, p);
  } else {
    const double u = p.u;
    w = w0 + change * (4.0 * u * u * u - 3.0 * u * u * u * u);
    slope = perSection(12.0 * change * (u * u - u * u * u), L, p);
    if (reverse == 1) slope = -slope;
  }
  const int32_t family = code / 10;
  if (family == 2) return std::atan2(slope, 1.0 - w / radiusAbs) + s / radiusAbs;
  if (family >= 3 && family <= 6) {
    const double l = A * A / radiusAbs - L + s;  // distance from the clothoid origin
    return std::atan2(slope, 1.0 - l * w / (A * A)) + l * l / (2.0 * A * A);
  }
  return std::atan(slope);
}

}  // namespace qx
