#include "store/library_frame.h"

#include <cstdlib>
#include <cstring>

#include "output/attribute_lines.h"
#include "base/cp932.h"
#include "store/data_areas.h"
#include "store/definition_order.h"
#include "base/fixcol.h"
#include "store/heights_items.h"
#include "base/message_hook.h"
#include "store/record_store.h"
#include "store/store_area.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Caller versions from which the record carries the caller kind and roadorrail.
constexpr int32_t kVersionWithCallerKind = 2500012;
constexpr int32_t kVersionWithRoadOrRail = 4000000;
// The caller version that INITDLL passes on.
constexpr int32_t kOldCallerVersion = 2500000;
constexpr int32_t kOldHaunchPoints = 6;

constexpr int32_t kListingColumns = 144;
constexpr int32_t kResultRecordBytes = 88;
constexpr int32_t kOutputRangeBytesPerLine = 32;

// Open flags of the work units.
constexpr int32_t kGeneratedText = kUnitSequential | kUnitGeneratedName;
constexpr int32_t kGeneratedDirect = kUnitRandomAccess | kUnitGeneratedName;
constexpr int32_t kFixedStore = kUnitSequential | kUnitExclusive | kUnitInTempFolder;
constexpr int32_t kFixedListing = kFixedStore | kUnitSilent;

// Text work units of the calculation engine.
constexpr int32_t kEngineWorkUnits[] = {11, 12, 13, 21};

// The program: 1 the alignment program, 2 the bridge-length program (PELUX).
int32_t programModeFromEnvironment() {
  const char* mode = std::getenv("QUIMBLEX_PROGRAM_MODE");
  return mode != nullptr && std::strcmp(mode, "2") == 0 ? 2 : 1;
}

// Store generations and listing have fixed names (and the listing is held)
// only for a caller other than the interactive program, in a known mode.
bool fixedWorkNames() {
  const FrameState& frame = frameState();
  return frame.callerKind != kInteractiveCaller && (frame.programMode == 1 || frame.programMode == 2);
}

// Opens the work units; false when another running copy holds the listing.
bool openWorkUnits() {
  if (fixedWorkNames()) {
    const bool pelux = frameState().programMode == 2;
    const std::string prefix = pelux ? "px" : "qx";
    if (IWF_OPEN(kUnitListing, prefix + "prclst.TMP", kFixedListing, kListingColumns) != 0) {
      showMessage(kLibraryTitle,
                  cp932(pelux ? "複数の PELUX を同時に実行することはできません。"
                              : "複数の QUIMBLEX を同時に実行することはできません。"),
                  MessageIcon::Exclamation);
      return false;
    }
    IWF_OPEN(kUnitStoreA, prefix + "prcdt1.TMP", kFixedStore, kCardColumns);
    IWF_OPEN(kUnitStoreB, prefix + "prcdt2.TMP", kFixedStore, kCardColumns);
  } else {
    IWF_OPEN(kUnitStoreA, "", kGeneratedText, kCardColumns);
    IWF_OPEN(kUnitStoreB, "", kGeneratedText, kCardColumns);
    IWF_OPEN(kUnitListing, "", kGeneratedText, kListingColumns);
  }
  IWF_OPEN(kUnitFallbackListing, "", kGeneratedText, kListingColumns);
  for (int32_t unit : kEngineWorkUnits) IWF_OPEN(unit, "LINER." + std::to_string(unit), kGeneratedText, kListingColumns);
  IWF_OPEN(kUnitResults, "LINER.24", kGeneratedDirect, kResultRecordBytes);
  IWF_OPEN(kUnitOutputRanges, "LINER.25", kGeneratedDirect,
           kOutputRangeBytesPerLine * sizeLimits().maxorl + 4);
  return true;
}

void writeEmptyDataSet(int32_t unit, int32_t roadOrRail) {
  if (frameState().programMode == 2) {
    IWF_WRITE(unit, "CONT PELUX");
  } else {
    fixcol::Writer cont("(A15,50X,I5)");
    cont << "CONT QUIMBLEX  " << (roadOrRail == 1 ? 11100 : 10000);
    IWF_WRITE(unit, cont.str());
  }
  fixcol::Writer title("(A5,I5)");
  title << "TITL " << 1;
  IWF_WRITE(unit, title.str());
  if (frameState().programMode != 2) {
    IWF_WRITE(unit, "LPRT");
    IWF_WRITE(unit, "CPRT");
  }
  IWF_WRITE(unit, "END");
}

}  // namespace

bool heldByLibrary(int32_t unit) {
  for (int32_t held : kEngineWorkUnits)
    if (unit == held) return true;
  return unit == kUnitStoreA || unit == kUnitStoreB || unit == kUnitListing || unit == kUnitFallbackListing ||
         unit == kUnitResults || unit == kUnitOutputRanges;
}

bool isListingUnit(int32_t unit) { return unit == kUnitListing || unit == kUnitFallbackListing; }

namespace {

void closeUnit(int32_t unit, bool deleteFile) {
  if (!unitPath(unit).empty()) IW_CLOSE(unit, deleteFile ? 1 : 0);
}

}  // namespace

int32_t INITDLL250(const LimitRecord& limits) {
  const int32_t version = limits.field(1);
  frameState().callerVersion = version;
  frameState().callerKind = version >= kVersionWithCallerKind ? limits.field(16) : 0;
  const int32_t roadOrRail = version >= kVersionWithRoadOrRail ? limits.field(19) : 0;
  frameState().programMode = programModeFromEnvironment();

  dsetrewrite(false);
  int32_t status = 0;
  areaalloc(limits, status);
  if (status != 0) {
    // Without its areas the library is not started, even where it was
    // before this call: every export that needs them refuses until the
    // next start.
    areafree();
    frameState().started = false;
    return kNoMemory;
  }
  vgcgclear(1);

  writerSettings().listSwitches.fill(0);
  writerSettings().listSwitches[3] = writerSettings().listSwitches[6] = writerSettings().listSwitches[8] = 1;
  fixcol::Reader(kLibraryVersion, "(I1,1X,I2)") >> storeArea().dataFormatMajor >> storeArea().dataFormatMinor;

  if (IW_COUNTOPEN() != 0) return kStillStarted;

  deftblhead();

  useBlock("(@Z@)");
  brigscopeoff();

  if (!openWorkUnits()) return kStartRefused;
  storeArea().currentUnit = kUnitStoreA;
  storeArea().newUnit = kUnitStoreB;
  frameState().started = true;

  storeArea().newGenerationSpoilt = false;
  writeEmptyDataSet(storeArea().newUnit, roadOrRail);
  IW_REWIND(storeArea().newUnit);
  // Nothing has written the kernel's tables since they were made: the run
  // of the empty data set need not fill them with their start values again.
  kernelTables().asAllocated = true;
  int32_t result = 0;
  drecalc(storeArea().newUnit, storeArea().currentUnit, result);
  int32_t committed = 0;
  dcommit(committed);
  frameState().statusWord = 0;
  drewind();
  if (result != 0) TERMDLL();
  return result;
}

int32_t INITDLL(const std::array<int32_t, 13>& limits) {
  LimitRecord record;
  record.field(1) = kOldCallerVersion;
  for (int field = 2; field <= 12; ++field) record.field(field) = limits[std::size_t(field - 2)];
  record.field(13) = kOldHaunchPoints;
  record.field(14) = limits[11];
  record.field(15) = limits[12];
  return INITDLL250(record);
}

void TERMDLL() {
  const bool keepStore = fixedWorkNames();
  for (int32_t unit : {kUnitStoreA, kUnitStoreB, kUnitListing}) closeUnit(unit, !keepStore);
  closeUnit(kUnitFallbackListing, true);
  for (int32_t unit : kEngineWorkUnits) closeUnit(unit, true);
  closeUnit(kUnitResults, true);
  closeUnit(kUnitOutputRanges, true);
  // A unit that an interrupted operation left open would hold its file and
  // make every later start fail with "still started": close it, keeping the file.
  for (int32_t unit = 1; unit <= UnitTable::kUnits; ++unit) closeUnit(unit, false);
  // The program starts the library again at once (at every open of a data
  // file): the next start takes the areas' pages as they are.
  areafree(true);
  frameState().started = false;
}

std::string GETDLLVERSION() {
  std::string text(kLibraryVersion);
  text.resize(kVersionTextBytes, ' ');
  return text;
}

int32_t GETSTATUS() { return frameState().statusWord; }

int32_t PUTSTATUS(int32_t value) {
  frameState().statusWord = value;
  return value;
}

}  // namespace qx
