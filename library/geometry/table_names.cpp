/*
 * Turns line and cross indexes into name texts, taking a base line's two name words from the
 * kernel's line table and other names through engine_link.
 */
#include "geometry/table_names.h"

#include "geometry/engine_link.h"
#include "geometry/name_words.h"
#include "geometry/kernel_tables.h"

namespace qx {

std::string blockLineNameText(int32_t line) {
  const LineTable& lines = kernelTables().lines;
  if (line >= 1 && line <= lines.lineCount) return nameText(NameWords{lines.lineName(1, line), lines.lineName(2, line)});
  // An index below 1 comes here too.
  return nameText(engine_link::blockAddLineName(line, engine_link::currentBlock()));
}

std::string crossNameText(int32_t cross, int32_t block) { return nameText(engine_link::blockCrossName(cross, block)); }

}  // namespace qx
