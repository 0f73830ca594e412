#pragma once
// The six KALDOR files of the current block: counter, program name, girder
// points, header, points in the data's axes and after the transformation.
#include <array>
#include <cstdint>
#include <string>

namespace qx {

// paths: the six targets in the order of the export. 0 when all six are
// written; -1 unknown block, -2 the calculation failed, -3 no centre line or
// boundary, -4 unreadable crossing points, -5/-6/-8/-9 a target that cannot
// be written (then no file is changed).
int32_t WRITEFILEKALDOR(const std::array<std::string, 6>& paths);

}  // namespace qx
