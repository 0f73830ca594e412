#pragma once
// Lines and crosses by name.
#include <cstdint>

#include "geometry/name_words.h"

namespace qx {

// Index of the line of that name: base lines first, then the additional
// lines of the current block (not in block 0); 0 when there is none.
int32_t LINNO(NameWords name);
// Index of the cross of that name in the current block, 0 when there is none.
int32_t CRSNO(NameWords name);
// The same lookups in block 0 (the basic block), whichever block was
// calculated last: the base line of that name, the cross of block 0.
int32_t baseLineNumber(NameWords name);
int32_t basicBlockCrossNumber(NameWords name);

}  // namespace qx
