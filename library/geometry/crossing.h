#pragma once
// Where a cross meets a line: the length along the line, the crossing point and
// the line's tangent direction there. A cross is the straight line through a
// point in a direction: entry i of the PointTable, or the CutLine for index -1.
#include <cstdint>

namespace qx {

// Element number that PNTELM returns when nothing was found.
inline constexpr int32_t kNoCrossingElement = 123456789;
// Cross index of the one-off cross (the CutLine).
inline constexpr int32_t kCutLineCross = -1;

struct CrossLine {
  double x = 0.0, y = 0.0, angle = 0.0;
};
CrossLine crossOf(int32_t cross);

// Every caller's entry: correction lines by their four pieces, every other
// line through PNTELM. flag 0 found (also on an extension), -1 none.
void point(int32_t line, int32_t& element, int32_t cross, double& length, double& x, double& y,
           double& direction, int32_t& flag);

// The crossing with an ordinary line; element kNoCrossingElement and the other
// results unchanged when there is none.
void PNTELM(int32_t line, int32_t& element, int32_t cross, double& length, double& x, double& y,
            double& direction, int32_t& flag);

// The crossing with one element inside the window [u1, u2] (fractions of the
// element length). flag 0 solved, 1 no crossing. Leaves the element in
// CurrentElement.
void ELMINV(int32_t line, int32_t element, double u1, double u2, int32_t cross, double& length, double& x,
            double& y, double& direction, int32_t& flag);

}  // namespace qx
