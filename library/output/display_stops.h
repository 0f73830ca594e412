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

// After a rename of a line (kind 1) or cross (kind 2): the entry of the old
// name belongs to the new one, and the entries of the other kind whose start
// or end names are the old name start or end at the new one.
void renameDisplayStops(int32_t kind, const std::string& oldName, const std::string& newName);

}  // namespace qx
