#pragma once
// Names of lines and crosses of the last calculation as 5-byte texts.
#include <cstdint>
#include <string>

namespace qx {

// Indexes up to the base-line count are base lines; higher indexes are the
// additional lines of the current block.
std::string blockLineNameText(int32_t line);
// Name of cross index `cross` of a block.
std::string crossNameText(int32_t cross, int32_t block);

}  // namespace qx
