/*
 * Creates and releases the haunch arrays, dimensioned from the allocator's limits.
 */
#include "bridge/bridge_tables.h"

namespace qx {

bool BridgeTables::allocate(AreaAllocator& alloc) {
  const LimitCells& l = alloc.limits();
  HaunchTable& h = haunchTable;
  // The chain stops at the first failed creation and leaves the earlier arrays in place, so
  // release has to name each array created here.
  return alloc.createAll({l.maxln}, h.line, h.changePointCount, h.rowLine, h.rowValueCount) &&
         alloc.createAll({Extent(0, l.maxh2), l.maxln}, h.cross, h.haunch) &&
         alloc.createAll({l.maxh2, l.maxln}, h.adjustingHeight) &&
         alloc.createAll({l.maxcr, l.maxln}, h.rowValues);
}

void BridgeTables::release() {
  HaunchTable& h = haunchTable;
  releaseAll(h.line, h.changePointCount, h.cross, h.haunch, h.adjustingHeight, h.rowLine, h.rowValueCount,
             h.rowValues);
}

}  // namespace qx
