#include "geometry/angles.h"

#include <cmath>

#include "geometry/kernel_constants.h"

namespace qx {
namespace {

// ANGNRM adds or subtracts whole turns one at a time, as every caller's
// results were computed. Far outside that many turns the repeated
// subtraction no longer changes a large angle at all (1e17 - 2 pi == 1e17),
// so the remaining turns are taken off at once.
constexpr int kTurnSteps = 64;
// Seconds decimals RADDMN can count in 64-bit units of a whole turn.
constexpr int32_t kMaxSecondsDecimals = 9;
// Rounding of RADDMS/RADDMN: half a unit plus 1e-4 of a unit, so that a value
// printed at a half unit rounds up.
constexpr double kRoundUp = 0.5001;

// Splits an angle into degrees 0-359, minutes and seconds counted in units of
// 1/unitsPerSecond.
void splitDegrees(double angle, int64_t unitsPerSecond, int32_t& degrees, int32_t& minutes, double& seconds) {
  const double a = ANGNRM(angle);
  const int64_t perDegree = 3600 * unitsPerSecond, perMinute = 60 * unitsPerSecond;
  const auto t = static_cast<int64_t>(a / geo::kDegree * double(perDegree) + kRoundUp);
  degrees = static_cast<int32_t>((t / perDegree) % 360);
  minutes = static_cast<int32_t>((t % perDegree) / perMinute);
  seconds = double(t % perMinute) / double(unitsPerSecond);
}

double packDms(int32_t degrees, int32_t minutes, double seconds) {
  return degrees + (minutes + seconds / 100.0) / 100.0;
}

}  // namespace

double ANGNRM(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  for (int step = 0; step < kTurnSteps; ++step) {
    if (angle < 0.0) {
      angle += geo::kTwoPi;
    } else if (angle >= geo::kTwoPi) {
      angle -= geo::kTwoPi;
    } else {
      return angle;
    }
  }
  angle = std::fmod(angle, geo::kTwoPi);  // exact remainder, in (-2 pi, 2 pi)
  if (angle < 0.0) angle += geo::kTwoPi;
  if (angle >= geo::kTwoPi) angle -= geo::kTwoPi;  // a tiny negative remainder rounded up to 2 pi
  return angle;
}

double AZIMTH(double X1, double Y1, double X2, double Y2) {
  if (X1 == X2) return Y2 > Y1 ? geo::kHalfPi : geo::kThreeHalfPi;
  if (Y1 == Y2) return X2 > X1 ? 0.0 : geo::kPi;
  return std::atan2(Y2 - Y1, X2 - X1);
}

double DMSRAD(double packed) {
  if (packed == 0.0) return 0.0;
  // 1e-7 added before the digits are split and 0.001 second taken off after
  // keep a packed 35.12 from falling to 35 deg 11 min 59.99 sec.
  const double x = std::abs(packed) + 1e-7;
  const double D = std::trunc(x);
  const double M = std::trunc((x - D) * 100.0);
  const double S = ((x - D) * 100.0 - M) * 100.0;
  const double radians = (D + M / 60.0 + (S - 0.001) / 3600.0) * geo::kDegree;
  return packed < 0.0 ? -radians : radians;
}

void RADDMS(double angle, int32_t& degrees, int32_t& minutes, double& seconds) {
  splitDegrees(angle, 10, degrees, minutes, seconds);
}

void RADDMN(int32_t decimals, double angle, int32_t& degrees, int32_t& minutes, double& seconds) {
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxSecondsDecimals) decimals = kMaxSecondsDecimals;
  int64_t units = 1;
  for (int32_t k = 0; k < decimals; ++k) units *= 10;
  splitDegrees(angle, units, degrees, minutes, seconds);
}

double dmspack(double degrees, double minutes, double seconds) {
  const double angle = (degrees + (minutes + seconds / 60.0) / 60.0) * geo::kPi / 180.0;
  int32_t d, m;
  double s;
  RADDMS(std::abs(angle), d, m, s);
  const double packed = packDms(d, m, s);
  return angle < 0.0 ? -packed : packed;
}

double ANGTOQXANG(int32_t sign, int32_t degrees, int32_t minutes, double seconds) {
  const double h = sign * (degrees + (minutes + seconds / 60.0) / 60.0) * geo::kPi / 180.0;
  int32_t d, m;
  double s;
  RADDMN(2, std::abs(h), d, m, s);
  const double packed = packDms(d, m, s);
  return h < 0.0 ? -packed : packed;
}

void QXANGTOANG(double packed, int32_t& sign, int32_t& degrees, int32_t& minutes, double& seconds) {
  sign = packed < 0.0 ? -1 : 1;
  RADDMN(2, DMSRAD(std::abs(packed)), degrees, minutes, seconds);
}

}  // namespace qx
