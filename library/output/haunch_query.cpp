/*
 * Finds the current block in the last calculation's block table, recalculates through WRITEFILELST
 * and copies haunch thickness and girder top from the result records into a line by cross grid.
 * The block is looked up first, so an unknown one returns -1 without a run. The caller's heights
 * are cleared only once the run has succeeded.
 */
#include "output/haunch_query.h"

#include "engine/engine_tables.h"
#include "engine/upward_calls.h"
#include "geometry/name_words.h"
#include "engine/listing_control.h"
#include "steps/result_records.h"
#include "steps/step_support.h"
#include "base/fixcol.h"

namespace qx {
int32_t currentBlockIndex() {
  const std::string name = fixcol::padText(upwardCalls().blockName(), 5);
  // The basic block is index 0 and lies outside the loop, which starts at 1.
  if (name == kBasicBlock) return 0;
  const BlockTable& b = engineTables().blockTable;
  for (int32_t block = 1; block <= b.blockCount; ++block)
    if (nameText({b.blockName(1, block), b.blockName(2, block)}) == name) return block;
  return -1;
}

int32_t CALCHANC(HaunchHeights& heights) {
  const int32_t block = currentBlockIndex();
  if (block < 0) return -1;
  const int32_t result = WRITEFILELST(0);
  if (result != 0) return result;

  // The pass stopped after the result stage of the block: the selection
  // and the haunch flags are the block's.
  const EngineTables& t = engineTables();
  const PrintSelection& s = t.printSelection;
  std::vector<int32_t> lines, crosses;  // selection positions
  for (int32_t i = 1; i <= s.lineCount; ++i)
    if (t.haunch.lineFlag(i) != 0) lines.push_back(i);
  for (int32_t j = 1; j <= s.crossCount; ++j)
    if (t.haunch.crossFlag(j) != 0) crosses.push_back(j);

  heights = HaunchHeights{};
  for (int32_t i : lines) heights.lines.push_back(steps::lineName(s.line(i)));
  for (int32_t j : crosses) heights.crosses.push_back(steps::crossName(s.cross(j)));
  const int32_t base = t.blockTable.resultRecordOffset(block);
  for (int32_t i : lines) {
    std::vector<double>& haunch = heights.haunch.emplace_back();
    std::vector<double>& top = heights.girderTop.emplace_back();
    for (int32_t j : crosses) {
      ResultRecord r;
      readResultRecord(base + (i - 1) * s.crossCount + j, r);
      haunch.push_back(r.haunch);
      top.push_back(r.girderTop);
    }
  }
  return 0;
}

}  // namespace qx
