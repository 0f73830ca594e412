/*
 * Answers the kernel's questions about the engine by reading runTables() at each call. Nothing is
 * cached, so an answer follows the tables as they stand at that moment. The block functions pass
 * their indices straight on, so the caller must keep them in range; only correctionLine tests its
 * argument first.
 */
#include "geometry/engine_link.h"

#include "base/area_allocator.h"
#include "geometry/run_tables.h"

namespace qx::engine_link {

int32_t axisFlag() { return runTables().switches.axisFlag; }

int32_t currentBlock() { return runTables().blockTable.currentBlock; }

int32_t blockCrossCount(int32_t block) { return runTables().blockTable.crossCount(block); }

// A name is stored as two words, selected by the first index.
NameWords blockCrossName(int32_t cross, int32_t block) {
  const BlockTable& b = runTables().blockTable;
  return NameWords{b.crossName(1, cross, block), b.crossName(2, cross, block)};
}

int32_t blockAddLineCount(int32_t block) { return runTables().blockTable.addLineCount(block); }

// The block keeps the name of an additional line in the slot of its line
// index (the slots of the base lines stay blank).
NameWords blockAddLineName(int32_t lineIndex, int32_t block) {
  const BlockTable& b = runTables().blockTable;
  return NameWords{b.addLineName(1, lineIndex, block), b.addLineName(2, lineIndex, block)};
}

int32_t quietLevel() { return runTables().switches.contOption(7); }

int32_t debugSwitch(int32_t i) { return runTables().switches.debug(i); }

bool stepMethod() { return runTables().switches.contOption9Copy != 0; }

bool planPlot() { return runTables().switches.planPlot != 0; }

// Only the value 1 sets this switch, while stepMethod and planPlot take any nonzero value.
bool nearestFoot() { return runTables().switches.nearestFoot == 1; }

bool correctionLine(int32_t line, CorrectionLine& out) {
  // The range test must precede the slot lookup, which is indexed by line. On either false return,
  // out is left untouched.
  if (line < 1 || line > sizeLimits().maxln) return false;
  const CorrectionLines& corr = runTables().correctionLines;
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
    // Corners count from 1 in the tables and from 0 in the result: corner 1 goes to cornerX[0].
    out.cornerX[k - 1] = corr.RCOX(slot, k);
    out.cornerY[k - 1] = corr.RCOY(slot, k);
  }
  return true;
}

}  // namespace qx::engine_link
