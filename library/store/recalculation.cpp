// The recalculation of a store generation: the engine's card pass and
// calculation pass over it, with a fallback run over the previous generation
// so that the engine tables always describe a consistent data set.
#include "engine/engine_run.h"
#include "store/data_areas.h"
#include "store/library_frame.h"
#include "store/record_store.h"
#include "store/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kListingUnit = kUnitListing;
constexpr int32_t kFallbackListingUnit = kUnitFallbackListing;
// The engine's text work files, rewound before every run.
constexpr int32_t kEngineWorkUnits[] = {11, 12, 13, 21};
// List switch 8 (no leveling-concrete stage) is set for the fallback run.
constexpr int kFallbackListSwitch = 8;

// One run of the engine over a generation; true when both passes succeeded
// and no input error was queued.
bool calculationRun(int32_t storeUnit, int32_t listingUnit) {
  EngineTables& engine = areas().engine;
  engine.inputUnit = storeUnit;
  engine.listing.unit = listingUnit;
  IW_REWIND(listingUnit);
  for (int32_t unit : kEngineWorkUnits) IW_REWIND(unit);
  SETCON();
  CLRALL();
  int32_t cardPass = 0;
  PROC1(cardPass);
  int32_t calculationPass = 0;
  if (cardPass == 0) PROC2(calculationPass);
  IW_REWIND(storeUnit);
  return cardPass == 0 && calculationPass == 0;
}

}  // namespace

void drecalc(int32_t newUnit, int32_t oldUnit, int32_t& result) {
  if (calculationRun(newUnit, kListingUnit)) {
    result = 0;
    return;
  }
  auto& listSwitches = areas().writers.listSwitches;
  const int32_t savedSwitch = listSwitches[kFallbackListSwitch];
  listSwitches[kFallbackListSwitch] = 1;
  const bool fallbackSucceeded = calculationRun(oldUnit, kFallbackListingUnit);
  listSwitches[kFallbackListSwitch] = savedSwitch;
  result = -1;
  if (!fallbackSucceeded) warningBox("計算中のデータに矛盾があります。");
}

}  // namespace qx
