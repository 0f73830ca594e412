#pragma once
// Point at a length along a line (LENXY, LENXY2) and the foot of the
// perpendicular from a point onto a line (PERLIN, PERLN2, ELMPRJ).
#include <cstdint>

namespace qx {

// The point and tangent direction of the line at a length along it. element
// 0 searches the element (and returns it); another element measures the
// length within that element. flag 0, or -1 when the length is not reachable.
void LENXY(int32_t line, int32_t& element, double length, double& x, double& y, double& direction,
           int32_t& flag);
void LENXY2(int32_t line, int32_t& element, double length, double& x, double& y, double& direction,
            int32_t& flag);

// The foot of the perpendicular from (x, y) onto the line: flag 0 on the
// line, 1 on an extension of it, -1 none.
void PERLIN(int32_t line, int32_t& element, double x, double y, double& length, double& footX,
            double& footY, double& direction, int32_t& flag);
void PERLN2(int32_t line, int32_t& element, double x, double y, double& length, double& footX,
            double& footY, double& direction, int32_t& flag);

// The foot on one element; flag 1 when the search did not converge. Leaves
// the element in CurrentElement.
void ELMPRJ(int32_t line, int32_t element, double x, double y, double& length, double& footX,
            double& footY, double& direction, int32_t& flag);
// ELMPRJ for a caller that has no use for the length of a foot that was not
// found (the joint repair): where the search did not converge, the length
// is left 0 instead of being measured along the widened curve to wherever
// the search gave up, which may lie thousands of steps beyond the element;
// on a curve found by walks the foot is not walked to either (it is left at
// the given point), so that a search given up counts as no miss of a walk.
void elementFootIfFound(int32_t line, int32_t element, double x, double y, double& length, double& footX,
                        double& footY, double& direction, int32_t& flag);

}  // namespace qx
