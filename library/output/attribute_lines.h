#pragma once
// The attribute lines ("%" lines) of the data file, which carry the drawing
// and output settings after the cards.
#include <cstdint>
#include <string_view>

namespace qx {

// Sets the settings that a data file carries to their defaults.
void deftblhead();
// Reads attribute lines from the unit's position up to "%END " or the end of
// the file into the settings.
void readatr(int32_t unit);
// Writes the settings as attribute lines, the last one "%END".
void writeatr(int32_t unit);
// True for the "%END" line that closes the attribute lines.
bool isAttributeEnd(std::string_view line);

}  // namespace qx
