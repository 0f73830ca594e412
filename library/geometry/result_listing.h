#pragma once
// Lines of the result listing written by the engine: one record per line on
// the run's listing unit, column 1 the carriage control, trailing blanks cut.
#include <cstdint>
#include <string_view>

namespace qx {

// Writes one record to the listing unit and adds `lines` to the line counter
// (2 for a record whose carriage control is "0", 1 otherwise, 0 where a list
// counts its own lines).
void listRecord(std::string_view record, int32_t lines);

}  // namespace qx
