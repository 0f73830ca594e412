// The recalculation of a store generation: the engine's card pass and
// calculation pass over it, with a fallback run over the previous generation
// so that the engine tables always describe a consistent data set.
#include "engine/engine_run.h"
#include "engine/engine_tables.h"
#include "store/calc_pass.h"
#include "base/frame_state.h"
#include "output/writer_settings.h"
#include "store/store_area.h"
#include "store/record_store.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// The engine's text work files, rewound before every run.
constexpr int32_t kEngineWorkUnits[] = {kCardWorkUnit, kWorkStreamUnit, kIpElementUnit, kSequentialUnit};
// List switch 8 (no leveling-concrete stage) is set for the fallback run.
constexpr int kFallbackListSwitch = 8;
constexpr int kEchoListSwitch = 1;
constexpr int kStationModeListSwitch = 10;
constexpr int kEchoOption = 1;
constexpr int kStationModeOption = 10;

// One run of the engine over a generation; true when both passes succeeded
// and no input error was queued.
bool calculationRun(int32_t storeUnit, int32_t listingUnit) {
  EngineTables& engine = engineTables();
  // A read that failed would look like the end of a file, a write that failed
  // like a shorter file: either fails the run.
  const int64_t failedBefore = failedUnitTransfers();
  auto& listSwitches = writerSettings().listSwitches;
  engine.inputUnit = storeUnit;
  engine.inputOrder = fileCardOrder(storeUnit);
  engine.listing.unit = listingUnit;
  // The listing holds this run's lines only, also when the run writes none:
  // it is cut where the run ends it. Written over from its start instead of
  // emptied first, its file keeps the pages it had.
  IW_REWIND(listingUnit);
  for (int32_t unit : kEngineWorkUnits) IW_REWIND(unit);
  SETCON();
  CLRALL();
  int32_t cardPass = 0;
  PROC1(cardPass);
  // A list run that asks for the echo takes the control card's own choice.
  if (listSwitches[kEchoListSwitch] < 0) {
    listSwitches[kEchoListSwitch] = engine.switches.contOption(kEchoOption);
    engine.switches.contOption(kEchoOption) = 0;
  }
  if (listSwitches[kStationModeListSwitch] != 0)
    engine.switches.contOption(kStationModeOption) = listSwitches[kStationModeListSwitch];
  int32_t calculationPass = 0;
  if (cardPass == 0) {
    if (engine.switches.yobi != 0) {
      SYOBI();
    } else {
      PROC2(calculationPass);
    }
  }
  IW_REWIND(storeUnit);
  IW_ENDFILE(listingUnit);
  flushAllUnits();  // the listing and work files complete on disk; a failure is counted
  return cardPass == 0 && calculationPass == 0 && engine.errors.count == 0 && failedUnitTransfers() == failedBefore;
}

}  // namespace

void drecalc(int32_t newUnit, int32_t oldUnit, int32_t& result) {
  StoreArea& store = storeArea();
  if (newUnit == store.newUnit && (store.newGenerationSpoilt || unitContentWriteFailed(newUnit))) {
    // A card of the new generation could not be written (a line end or NUL
    // in it, or a failed write), or a read of the current one failed since
    // the last change. The engine tables still describe the current
    // generation: no fallback run.
    store.newGenerationSpoilt = false;
    result = -1;
    warningBox("データの読み書きに失敗したため、変更を取り消しました。");
    return;
  }
  if (storeArea().calculationStandIn != nullptr) {
    result = storeArea().calculationStandIn(newUnit, oldUnit);
    return;
  }
  const int64_t failedBefore = failedUnitTransfers();
  const int64_t shownBefore = frameState().messagesShown;
  // A list run calculates the unchanged data set twice when it fails: the
  // second run meets the same failure, which its first box has already said.
  const bool sameData = newUnit == oldUnit;
  RepeatedBoxes& repeated = frameState().repeatedBoxes;
  struct Forget {
    RepeatedBoxes& repeated;
    ~Forget() { repeated = RepeatedBoxes{}; }
  } forget{repeated};
  repeated.noting = sameData;
  if (calculationRun(newUnit, kMainListingUnit)) {
    result = 0;
    // Listing and work files are complete on disk for their readers.
    flushAllUnits();
    return;
  }
  repeated.noting = false;
  repeated.muting = sameData;
  auto& listSwitches = writerSettings().listSwitches;
  const int32_t savedSwitch = listSwitches[kFallbackListSwitch];
  listSwitches[kFallbackListSwitch] = 1;
  const bool fallbackSucceeded = calculationRun(oldUnit, kFallbackListingUnit);
  listSwitches[kFallbackListSwitch] = savedSwitch;
  result = -1;
  flushAllUnits();
  if (failedUnitTransfers() != failedBefore) {
    // A work file that could not be written or read (a full disk) failed
    // the runs, not the data: the change is refused for that, and said so
    // once (by a run that met the failure, or here).
    if (frameState().messagesShown == shownBefore) warningBox("データの読み書きに失敗したため、変更を取り消しました。");
  } else if (!fallbackSucceeded && !(sameData && frameState().messagesShown != shownBefore)) {
    // Data that calculate at every change and fail only in a list run are
    // in no contradiction: the box of the step that failed says why.
    warningBox("計算中のデータに矛盾があります。");
  }
}

void drecover() {
  if (!frameState().started) return;
  StoreArea& store = storeArea();
  try {
    if (store.blockPushed) popbrig();
    brigscopeoff();  // the scope is only ever on within a call
    drewind();
    store.newGenerationSpoilt = false;
    if (store.calculationStandIn != nullptr) {
      store.calculationStandIn(store.currentUnit, store.currentUnit);
      return;
    }
    // As the fallback of a failed change: the listing of the interrupted run
    // stays where it is.
    auto& listSwitches = writerSettings().listSwitches;
    const int32_t savedSwitch = listSwitches[kFallbackListSwitch];
    listSwitches[kFallbackListSwitch] = 1;
    calculationRun(store.currentUnit, kFallbackListingUnit);
    listSwitches[kFallbackListSwitch] = savedSwitch;
    flushAllUnits();
  } catch (...) {
    // Memory may still be short: the next change recalculates.
  }
}

}  // namespace qx
