// The calls of the lower layers up to the record store and the writers,
// bound once: a constant table, made before any code of the library runs.
#include "engine/upward_calls.h"

#include "output/display_stops.h"
#include "store/blocks.h"
#include "store/drawing_table_items.h"
#include "store/record_store.h"
#include "store/station_queries.h"
#include "store/store_area.h"
#include "store/transformation_items.h"

namespace qx {
namespace {

const std::string& blockName() { return storeArea().blockName; }

int32_t recalculate() {
  const int32_t unit = storeArea().currentUnit;
  int32_t result = 0;
  drecalc(unit, unit, result);
  return result;
}

bool hasStationItem(const std::string& line) {
  StationDefinition unused;
  return GETSTALALL(line, unused) == 0;
}

bool transformationPoints(std::array<double, 2>& x, std::array<double, 2>& y) {
  TransformationRecord transformation;
  if (GETCHAN(transformation) != 0) return false;
  x = {transformation.x[0], transformation.x[1]};
  y = {transformation.y[0], transformation.y[1]};
  return true;
}

}  // namespace

namespace detail {
constinit const UpwardCalls upwardCallsArea{blockName,           recalculate,          writtenGenerationCards,
                                            forEachBlock,        hasStationItem,       transformationPoints,
                                            refreshTableColumns, findlcat};
}  // namespace detail

}  // namespace qx
