#pragma once
// The values at a crossing of a selected line and a selected cross of the
// current block, as the coordinate tables and the section view read them.
#include <array>
#include <cstdint>
#include <string_view>

namespace qx {

// Values 1 to 13 (index 0 unused): 1-3 X, Y and the road height; 4-6 the
// same after the coordinate transformation; 7 and 8 the haunch thickness and
// the girder top (1e30 for a line without haunch results); 9-13 the
// leveling-concrete values: adjusting thickness, girder surface height,
// provisional girder surface height, provisional adjusting thickness and
// camber correction thickness (1e30: the plane is not read here).
using CrossingValues = std::array<double, 14>;
inline constexpr double kNoCrossingValue = 1e30;

// By the positions in the line and cross selections: 0, or -1 (all values
// 1e30) when a position is outside its selection.
int32_t selectedCrossingValues(int32_t linePosition, int32_t crossPosition, CrossingValues& values);
// By the names of a line and a cross of the selections: 0, or -1.
int32_t namedCrossingValues(std::string_view lineName, std::string_view crossName, CrossingValues& values);

}  // namespace qx
