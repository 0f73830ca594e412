#pragma once
// The height question of the library: road-surface height, cross gradient,
// cross-slope group and station line at a point of a line or cross.
#include <cstdint>

namespace qx {

// Height and gradient when no cross-slope group holds the point.
inline constexpr double kNoHeight = 9999.99;

// cut: -1 the current CutLine (restored on return), 0 normal to the
// reference line of the group's first member through the point (the CutLine
// is left set to it), > 0 that cross; kind 0: line is a line, otherwise a
// cross. Outputs: the cross direction (from the outer right to the outer left
// line of the group's first member), the height and the slab-underside height,
// the cross gradient in percent, the rise of the first left and right curb
// piece when the point lies on the member's left or right line, the
// StationLineTable entry and the group number that govern the point (group 0
// and height 9999.99 when no group holds it).
void LNPROJ(int32_t line, int32_t cut, double x, double y, double direction, int32_t kind, double& cosine,
            double& sine, double& height, double& underside, double& gradient, double& leftRise, double& rightRise,
            int32_t& stationEntry, int32_t& group);

// The road height and the slab-underside height of a line at (x, y), the
// section normal to the direction `angle`; both 0 when the data set has no
// cross-slope group or no vertical profile. The CutLine is kept.
void HNCHGT(int32_t line, double x, double y, double angle, double& height, double& underside);

}  // namespace qx
