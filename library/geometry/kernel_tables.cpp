#include "geometry/kernel_tables.h"

#include "geometry/name_words.h"

namespace qx {

bool KernelTables::allocate(AreaAllocator& alloc) {
  const LimitCells& m = alloc.limits();
  alloc.create(lines.lineName, {2, m.maxln});
  alloc.create(lines.lineKind, {m.maxln});
  alloc.create(lines.elementCount, {m.maxln});
  return !alloc.failed();
}

void KernelTables::release() {
  lines.lineName.release();
  lines.lineKind.release();
  lines.elementCount.release();
}

void KernelTables::reset() {
  lines.lineCount = 0;
  lines.lineName.fill(kBlankWord);
  lines.lineKind.fill(0);
  lines.elementCount.fill(0);
}

}  // namespace qx
