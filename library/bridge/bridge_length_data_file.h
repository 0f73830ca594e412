#pragma once
// The alignment data file written from the last bridge-length calculation.
#include <cstdint>
#include <string>

namespace qx {

// Writes the cards to `path` (replaced only when every card was written):
// 0, or -1 after a message.
int32_t WRITEFILEQXA(const std::string& path);

}  // namespace qx
