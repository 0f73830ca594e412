#pragma once
// The station-line lists of one line, written into the result listing from
// the state of the last calculation (no recalculation).
#include <cstdint>

#include "base/fixed_text.h"

namespace qx {

// Modes of WRITEFILELST2.
inline constexpr int32_t kIpFittingMode = 1;
inline constexpr int32_t kPitchRowMode = 2;

// Mode 1: the IP-fitting list of the named independent line. Mode 2: the
// list of the current pitch-table row (the name is not used). The listing
// unit 46 is rewound first, except when mode 1 refuses the line. -1, with
// nothing written, for a name that is not a line, a line that is not
// independent (mode 1), no current row (mode 2), any other mode, or after
// one of the messages of the pitch-row checks.
int32_t WRITEFILELST2(const Text5& name, int32_t mode);

}  // namespace qx
