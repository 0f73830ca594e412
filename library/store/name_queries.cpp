/*
 * Answers name questions from the tables of the last calculation: whether a line or cross is known
 * in block 0, and the lists of names, each capped at its size limit.
 */
#include "store/name_queries.h"

#include <algorithm>
#include <cstring>

#include "geometry/line_lookup.h"
#include "geometry/table_names.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/name_argument.h"

namespace qx {

int32_t LNCHK(const std::string& name, int32_t kind) {
  BlockTable& blocks = engineTables().blockTable;
  const int32_t savedBlock = blocks.currentBlock;
  // The lookups run with block 0 as the current block; the previous block has to be put back
  // before returning.
  blocks.currentBlock = 0;
  bool known = false;
  if (kind == 1) known = LINNO(nameWords(name)) != 0;
  if (kind == 2) known = CRSNO(nameWords(name)) != 0;
  blocks.currentBlock = savedBlock;
  return known ? 0 : -1;
}

std::vector<std::string> GETALLLINE() {
  const BlockTable& blocks = engineTables().blockTable;
  // The block's added lines are counted on top of the base lines, and numbering starts at 1.
  const int32_t count = std::min(kernelTables().lines.lineCount + blocks.addLineCount(blocks.currentBlock),
                                 sizeLimits().maxln);
  std::vector<std::string> names;
  for (int32_t i = 1; i <= count; ++i) names.push_back(blockLineNameText(i));
  return names;
}

std::vector<std::string> GETALLCROSS() {
  const BlockTable& blocks = engineTables().blockTable;
  const int32_t count = std::min(blocks.crossCount(0), sizeLimits().maxcr);
  std::vector<std::string> names;
  for (int32_t j = 1; j <= count; ++j) names.push_back(crossNameText(j, 0));
  return names;
}

}  // namespace qx
