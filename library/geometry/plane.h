#pragma once
// Plane geometry shared by the whole calculation: lines in normal form
// a x + b y + c = 0 and their crossings, feet of perpendiculars, the circle
// through three points, the local frame of an arc, points beside a direction.
#include <cstdint>

namespace qx {

// Line through two points with a unit normal; two equal points give a = b = c = 0.
void LIN2PT(double x1, double y1, double x2, double y2, double& a, double& b, double& c);
// Crossing of two lines: 0 found, 1 parallel (X, Y left as they were).
int32_t SOLV2(double a1, double b1, double c1, double a2, double b2, double c2, double& X, double& Y);
// Crossing of the lines through two points in two directions and its signed
// distance from point 1 along direction 1: 0 found, 1 parallel (nothing written).
int32_t CROSPA(double x1, double y1, double t1, double x2, double y2, double t2, double& X, double& Y,
               double& distance);
// Foot of the perpendicular from (x, y) on the line.
void PERFT(double a, double b, double c, double x, double y, double& X, double& Y);
// Each of a, b, c divided by sqrt(a^2 + b^2); a line without a normal (a = b = 0) is left as it is.
void VNORM3(double a, double b, double c, double& na, double& nb, double& nc);

// The arc through three points, extended by e1 before the first and e2 after the third.
struct ArcThroughPoints {
  double startX = 0, startY = 0, endX = 0, endY = 0, centreX = 0, centreY = 0;
  double radius = 0;      // signed: negative for a clockwise turn
  double totalAngle = 0;  // signed
};
inline constexpr int32_t kArcFound = 0, kArcNone = 1, kArcOverHalfCircle = 2;
// 0 found, 1 no circle (the points on a line; nothing written), 2 a part of
// the arc exceeds a half circle.
int32_t CIR3PT(double x1, double y1, double x2, double y2, double x3, double y3, double e1, double e2,
               ArcThroughPoints& arc);

// Between plan coordinates and the local frame of an arc (origin X0, Y0, X
// axis at theta, local Y reversed for a negative radius). Mode 2 local to
// plan, any other mode plan to local.
void CIRTRN(double R, double X0, double Y0, double theta, double x, double y, double t, int32_t mode,
            double& X, double& Y, double& direction);

// One step of shrinking a search interval [p, q] by a tenth from the end with
// the larger value (r at p, s at q): 1 p moved, 2 q moved, 3 narrow enough.
int32_t NARROW(double& p, double& q, double r, double s);

// The point at distance d from (x, y) in direction t, moved sideways by h:
// to the right for side 2, to the left otherwise.
void SIDPNT(double x, double y, double t, int32_t side, double d, double h, double& X, double& Y);

}  // namespace qx
