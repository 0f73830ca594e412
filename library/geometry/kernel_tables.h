#pragma once
// Line and element tables of a calculation run and the working element of the kernel.
#include <cstdint>

#include "store/area_allocator.h"

namespace qx {

struct LineTable {
  int32_t lineCount = 0;           // base lines (independent and dependent), at most maxln
  FArray<int32_t> lineName;        // (2, maxln): name as an A4 word and an A1 word (name_words.h)
  FArray<int32_t> lineKind;        // (maxln) LID: 1 own elements, 2/3 dependent, -1 IP line not yet generated
  FArray<int32_t> elementCount;    // (maxln) 0 to maxen
};

struct KernelTables {
  LineTable lines;

  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
  // Start values of a calculation run: no lines, names blank.
  void reset();
};

}  // namespace qx
