#pragma once
// Constants of the geometry kernel. The angle constants and the no-value
// marker are the run constants of the calculation engine; they are fixed
// numbers, stored bit for bit, never computed at run time, so the kernel
// keeps its own copies of the same doubles.
#include <cmath>
#include <initializer_list>

namespace qx::geo {

inline constexpr double kHalfPi = 1.5707963267948966;       // 0x3FF921FB54442D18
inline constexpr double kPi = 3.141592653589793;            // 0x400921FB54442D18
inline constexpr double kThreeHalfPi = 4.71238898038469;    // 0x4012D97C7F3321D2
inline constexpr double kTwoPi = 6.283185307179586;         // 0x401921FB54442D18
inline constexpr double kDegree = 0.017453292519943295;     // pi/180, 0x3F91DF46A2529D39
// A coordinate field of a line card left blank.
inline constexpr double kNoValue = 1.2345678901234567e31;   // 0x46637A61478C8B28
// A coordinate field of a line card written "0.": an explicit zero, kept
// apart from a blank field; every test for zero must take it as one.
inline constexpr double kExplicitZero = 1e-300;
inline bool isZeroCoordinate(double value) { return value == 0.0 || value == kExplicitZero; }

// An infinite radius where a number is needed, and the magnitude below which
// a radius counts as infinite (a straight).
inline constexpr double kInfiniteRadius = 1e30;
inline constexpr double kZeroRadius = 1e-30;
// A length or coordinate that was not found.
inline constexpr double kNotFound = 1e30;

// Coordinates and lengths of the line cards are refused from this magnitude
// on: far beyond any survey, and below it every point of a line of the
// element limit's elements stays within the plot file's exponent fields
// (which end at 1e100) and the no-value markers above.
inline constexpr double kFarthestCoordinate = 1e15;
// True for a value that lies beyond reach, or is none.
inline bool outOfReach(double value) { return !(std::fabs(value) < kFarthestCoordinate); }
// True when any of the values lies beyond reach, or is none.
inline bool anyOutOfReach(std::initializer_list<double> values) {
  for (const double value : values)
    if (outOfReach(value)) return true;
  return false;
}
// True for a given value (not the blank marker) that lies beyond reach, or is none.
inline bool beyondReach(double value) { return value != kNoValue && outOfReach(value); }

}  // namespace qx::geo
