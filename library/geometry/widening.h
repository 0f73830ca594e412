#pragma once
// Widening of an element: the width laid off the base curve along a section
// (linear, quartic, half sine), the point it moves to, and its direction.
#include <cstdint>

#include "geometry/kernel_tables.h"

namespace qx {

// Widening w and its slope w' at base-curve length x by component 1 of the
// sections (types 1, 4 and 7; 0 and other types up to 9999 give 0; a type
// above 9999 is a composite widening, the sum of the components by WIDFNC).
void WIDFN(const WideningSections& sections, double x, int32_t count, double& w, double& slope);
// Sum of the components 2 to count + 1 (count at most 2).
void WIDFNC(const WideningSections& sections, double x, int32_t count, double& w, double& slope);
// WIDFN as the walks along a widened curve take it: a section shorter than
// a metre (a near-step), a quartic and a sine hold their end values beyond
// their ends; a linear section of a metre or more runs on as its straight
// law, however steep.
void walkWidth(const WideningSections& sections, double x, int32_t count, double& w, double& slope);

// Whether the widened curve of a section of law `type` (length L, start
// width w0, change dw; the end width for the linear law) may bend within a
// step of a walk: a section of a metre or less (a near-step), or one whose
// width changes by its length or more. A walk follows the curve over a
// step that holds an end of one in chords (and holds a near-step at its end
// widths beyond its ends, see walkWidth).
bool bendsSharply(int32_t type, double L, double w0, double dw);

// The point at widening w (along the base normal) plus the parallel offset h
// (along the normal of the widened curve) from a curve point with its first
// and second derivatives; direction is that of the widened curve.
void OFFPNT(double x, double y, double dx, double dy, double ddx, double ddy, double w, double slope, double h,
            double& X, double& Y, double& direction);

// OFFPNT in two parts: what depends on the curve point alone (shared by the
// widenings laid off one curve), and the point at a widening from it; the
// same values to the last bit.
struct OffsetBase {
  double x = 0, y = 0, curvature = 0, theta = 0, sinTheta = 0, cosTheta = 0;
};
OffsetBase offsetBase(double x, double y, double dx, double dy, double ddx, double ddy);
// Without `wantDirection` a point that needs no direction for its place (no
// parallel offset) gets none: direction is then NaN, for nothing to take.
void offsetFrom(const OffsetBase& base, double w, double slope, double h, double& X, double& Y, double& direction,
                bool wantDirection = true);

// Point of a quartic-widened arc at frame length s in the arc's local frame,
// and its squared distance from (qx, qy).
void WARCPT(double s, double& distance2, double qx, double qy, double& X, double& Y, int32_t wideningType,
            int32_t code, int32_t reverse, double L, double R, double parameter, double w0, double dw,
            double h);

// Direction of the widened tangent relative to the element's frame, at base
// length s of an element of frame length L (radiusAbs = |R|, A the
// transition parameter; change = the end width for linear widening, dw otherwise).
double ELMDIR(int32_t wideningType, int32_t code, int32_t reverse, double s, double L, double radiusAbs,
              double A, double w0, double change, double h);

}  // namespace qx
