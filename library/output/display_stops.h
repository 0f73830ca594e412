#pragma once
// Display stops of lines and crosses: the part of a line or cross that the
// plan view draws.
#include <cstdint>
#include <string>

namespace qx {

// kind 1 line, 2 cross. A line not listed gets start 0 and end 0 (the whole
// line; callers add the line's total length to the end); a cross not listed
// gets minus and plus the default cross half-length. Result 0.
int32_t findlcat(const std::string& name, int32_t kind, double& start, double& end, int32_t& flag);

}  // namespace qx
