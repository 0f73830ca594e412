/*
 * Creates and releases the arrays behind the drawing entries and the pitch table, sized from the
 * allocator's limits. An array added to one list must be added to the other.
 */
#include "output/writer_settings.h"

namespace qx {

bool WriterSettings::allocate(AreaAllocator& alloc) {
  const LimitCells& l = alloc.limits();
  DxfInfo& d = dxfInfo;
  PitchTable& p = pitchTable;
  // The chain stops at the first failure, leaving the later arrays uncreated. The offset lines
  // need their own call because they hold two names per row.
  return alloc.createAll({l.attributeCount}, d.name, d.startStop, d.endStop, d.kind, d.calcMode, d.colour,
                         d.lineStyle, d.tableGroup, d.tableOrder, d.storedGroup, d.storedOrder, d.labelX, d.labelY,
                         d.startLength, d.endLength, d.labelAngle) &&
         alloc.createAll({l.maxst}, p.line, p.listForm, p.pointKinds, p.startStation, p.endStation,
                         p.offsetLineCount, p.startRemainder, p.endRemainder, p.pitch) &&
         alloc.createAll({2, l.maxst}, p.offsetLine);
}

void WriterSettings::release() {
  DxfInfo& d = dxfInfo;
  PitchTable& p = pitchTable;
  releaseAll(d.name, d.startStop, d.endStop, d.kind, d.calcMode, d.colour, d.lineStyle, d.tableGroup, d.tableOrder,
             d.storedGroup, d.storedOrder, d.labelX, d.labelY, d.startLength, d.endLength, d.labelAngle, p.line, p.offsetLine, p.listForm,
             p.pointKinds, p.startStation, p.endStation, p.offsetLineCount, p.startRemainder, p.endRemainder,
             p.pitch);
  // Zero counts keep loops over the entries off the released arrays.
  d.count = 0;
  p.rowCount = p.currentRow = 0;
}

}  // namespace qx
