#pragma once
// The line file of the girder grid of the current block (for a grid
// analysis), appended to a text file.
#include <cstdint>
#include <string>

namespace qx {

// Recalculates and appends the grid to `path`: 0; -1 after a message when
// the current block is unknown or the file cannot be written (the file then
// keeps its old bytes); the result of WRITEFILELST when the calculation fails.
int32_t WRITEFILELINE(const std::string& path);

}  // namespace qx
