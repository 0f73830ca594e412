#include "geometry/engine_link.h"

#include "store/data_areas.h"

namespace qx::engine_link {

int32_t axisFlag() { return areas().engine.switches.axisFlag; }

int32_t currentBlock() { return areas().engine.blockTable.currentBlock; }

int32_t blockCrossCount(int32_t block) { return areas().engine.blockTable.crossCount(block); }

NameWords blockCrossName(int32_t cross, int32_t block) {
  const BlockTable& b = areas().engine.blockTable;
  return NameWords{b.crossName(1, cross, block), b.crossName(2, cross, block)};
}

int32_t blockAddLineCount(int32_t block) { return areas().engine.blockTable.addLineCount(block); }

// The block keeps the name of an additional line in the slot of its line
// index (the slots of the base lines stay blank).
NameWords blockAddLineName(int32_t lineIndex, int32_t block) {
  const BlockTable& b = areas().engine.blockTable;
  return NameWords{b.addLineName(1, lineIndex, block), b.addLineName(2, lineIndex, block)};
}

int32_t quietLevel() { return areas().engine.switches.contOption(7); }

int32_t debugSwitch(int32_t i) { return areas().engine.switches.debug(i); }

bool stepMethod() { return areas().engine.switches.contOption9Copy != 0; }

bool planPlot() { return areas().engine.switches.planPlot != 0; }

bool nearestFoot() { return areas().engine.switches.nearestFoot == 1; }

bool correctionLine(int32_t line, CorrectionLine& out) {
  const LibraryAreas& a = areas();
  if (line < 1 || line > a.limits.maxln) return false;
  const CorrectionLines& corr = a.engine.correctionLines;
  const int32_t slot = corr.slotOfLine(line);
  if (slot == 0) return false;
  out.baseLine = corr.baseLine(slot);
  out.subLine = corr.subLine(slot);
  out.T1 = corr.RLA1(slot);
  out.T2 = corr.RLTL(slot, 1);
  out.T3 = corr.RLTL(slot, 2);
  out.T4 = corr.RLTL(slot, 3);
  out.S2 = corr.RLB1(slot);
  out.E2 = corr.RLB2(slot);
  out.S4 = corr.RLA2(slot);
  for (int k = 1; k <= 4; ++k) {
    out.cornerX[k - 1] = corr.RCOX(slot, k);
    out.cornerY[k - 1] = corr.RCOY(slot, k);
  }
  return true;
}

}  // namespace qx::engine_link
