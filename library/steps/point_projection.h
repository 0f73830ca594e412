#pragma once
// The height question of the library: road-surface height, cross gradient,
// cross-slope group and station line at a point of a line or cross.
#include <cstdint>

namespace qx {

// Height and gradient when no cross-slope group holds the point.
inline constexpr double kNoHeight = 9999.99;

// cut: -1 the current CutLine, 0 normal to the group's reference line, > 0
// that cross; kind 0: line is a line, otherwise a cross.
void LNPROJ(int32_t line, int32_t cut, double x, double y, double direction, int32_t kind, double& cosine,
            double& sine, double& height, double& underside, double& gradient, double& leftRise, double& rightRise,
            int32_t& stationEntry, int32_t& group);

}  // namespace qx
