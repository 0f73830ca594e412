// PROC2: the calculation pass. Replays the work stream block by block, runs
// the step of every record and, after the last record of a block, the
// block's result stage.
#include "store/calc_pass.h"

#include <array>
#include <cstring>

#include "bridge/bridge_length.h"
#include "bridge/crossing_point_lists.h"
#include "bridge/leveling.h"
#include "bridge/pier_steps.h"
#include "bridge/skeleton_step.h"
#include "engine/card_pass.h"
#include "engine/engine_run.h"
#include "engine/error_queue.h"
#include "engine/work_stream.h"
#include "geometry/element_loader.h"
#include "geometry/name_words.h"
#include "output/element_listing.h"
#include "steps/crossing_list.h"
#include "output/haunch_lists.h"
#include "output/output_selection.h"
#include "steps/composite_line.h"
#include "steps/correction_line.h"
#include "steps/cross_lines.h"
#include "steps/girder_lines.h"
#include "steps/haunch_step.h"
#include "steps/height_steps.h"
#include "steps/polygonal_bends.h"
#include "steps/result_stage.h"
#include "steps/transformation_step.h"
#include "engine/engine_tables.h"
#include "output/writer_settings.h"
#include "store/store_area.h"
#include "base/fixcol.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kBlockCode = 18;     // BRIG: ends the block
constexpr int32_t kRefusedCode = -99;  // status of a record the pass does not take
constexpr std::array<char, 5> kBasicBlockChars{'(', '@', 'Z', '@', ')'};
constexpr std::array<char, 5> kAllBlocksSelection{'(', '@', 'A', '@', ')'};

enum class StepKind {
  Refused,     // no step takes the code here: the pass fails with -99
  Next,        // no step: read the next code
  StepNext,    // run the step, then read the next code
  StepAhead,   // run the step; it leaves the next record's code in the code word
  BlockEnd,    // BRIG: the block ends
};

struct StepEntry {
  StepKind kind = StepKind::Refused;
  void (*step)() = nullptr;
  void (*statusStep)(int32_t&) = nullptr;  // steps that report a status
  int32_t (*gate)() = nullptr;             // the step runs only when this count is non-zero
  bool quiet = false;                      // the step runs at quiet level 2
};

// Counts that gate the steps of the height cards.
int32_t profileCount() { return engineTables().profileTable.profileCount; }
int32_t correctionCardCount() { return engineTables().profileTable.correctionCardCount; }
int32_t groupCount() { return engineTables().crossSlopeTable.groupCount; }
int32_t correctionLineCount() { return engineTables().correctionLines.count; }

// The steps by card code. A code whose step is not part of the library is
// refused; its card handler is not registered either, so the card pass
// reports such a card before the stream is written.
constexpr std::array<StepEntry, kKeywordCount> makeStepTable() {
  std::array<StepEntry, kKeywordCount> t{};
  t[1 - 1].kind = StepKind::Next;            // CONT
  for (int code : {26, 27, 75, 82, 83, 85, 93, 94, 95, 96}) t[code - 1] = {StepKind::StepNext, SPRSEL};
  for (int code : {86, 87, 88, 89, 90, 91, 97, 98}) t[code - 1] = {StepKind::StepNext, STBSEL};
  t[21 - 1] = {StepKind::StepNext, SGSET};  // GSET
  t[22 - 1] = {StepKind::StepNext, YGSET};  // CSET
  t[60 - 1] = {StepKind::StepNext, nullptr, SCMPS};  // CMPS
  t[65 - 1] = {StepKind::StepNext, AVRCRD};  // AVRC group
  for (int code : {24, 25, 73, 81}) t[code - 1] = {StepKind::StepNext, ZCHAN};  // CHAN1-3, CHANC
  t[kBlockCode - 1].kind = StepKind::BlockEnd;
  t[7 - 1] = {StepKind::StepAhead, nullptr, LCORR, correctionLineCount};
  t[9 - 1] = {StepKind::StepAhead, nullptr, JYUD1, profileCount};
  t[11 - 1] = {StepKind::StepAhead, nullptr, JYUD2, correctionCardCount};
  t[12 - 1] = {StepKind::StepAhead, nullptr, crossSlopeSteps, groupCount};
  t[30 - 1] = {StepKind::StepAhead, SHANC};  // HANC with its HANC1-HANC4 records
  for (int code : {31, 32, 33, 55}) t[code - 1] = {StepKind::StepNext, skipHaunchRecord};
  t[23 - 1] = {StepKind::StepNext, GBSET};                                       // SKLTB
  for (int code : {28, 29, 53, 54}) t[code - 1] = {StepKind::StepAhead, SHONE};  // SKLTL, SKLTC, BOXL, BOXC
  t[61 - 1] = {StepKind::StepNext, nullptr, DRCROS, nullptr, true};  // $CROS
  t[35 - 1] = {StepKind::StepAhead, SPIER};                            // PIER
  for (int code : {15, 16}) t[code - 1] = {StepKind::StepAhead, PIER1};  // PIER1, PIER2
  t[17 - 1] = {StepKind::StepAhead, PIER3};                            // PIER3
  for (int code : {62, 63}) t[code - 1] = {StepKind::StepNext, nullptr, LLPDST};  // $LPR1, $LPR2
  return t;
}
constexpr std::array<StepEntry, kKeywordCount> kSteps = makeStepTable();

// The lists of the result stage, as the writers provide them.
struct ResultStages {
  void (*SFOUT)() = nullptr;
  void (*CRSLST)() = nullptr;
  void (*GTHLST)() = nullptr;
  void (*HNCLST)() = nullptr;
  void (*PLNSET)(int32_t&) = nullptr;
  void (*PLNTBL)() = nullptr;
  void (*LLOUT)(int32_t&) = nullptr;
  void (*LLLIST)() = nullptr;
};
constexpr ResultStages kStages{SFOUT, CRSLST, GTHLST, HNCLST, PLNSET, PLNTBL, LLOUT, LLLIST};

void run(void (*routine)()) {
  if (routine) routine();
}
void run(void (*routine)(int32_t&), int32_t& status) {
  if (routine) routine(status);
}

std::array<char, 5> blockName(const BlockTable& b, int block) {
  const std::string text = nameText({b.blockName(1, block), b.blockName(2, block)});
  std::array<char, 5> name;
  std::memcpy(name.data(), text.data(), name.size());
  return name;
}

bool failed(const EngineTables& t) { return t.passState.workFileFailed != 0; }

// Runs the records of one block. Returns false when the pass ends with `status`.
bool runBlockRecords(EngineTables& t, int32_t& status) {
  int32_t& code = t.switches.cardCode;
  // The card pass always closes the stream with the end code, so a stream that
  // ends or falls short before it is damaged: that fails the run.
  if (!readStreamCode()) {
    status = -1;
    return false;
  }
  while (code != kEndCode) {
    const StepEntry* entry = code >= 1 && code <= kKeywordCount ? &kSteps[code - 1] : nullptr;
    const StepKind kind = entry ? entry->kind : StepKind::Refused;
    if (kind == StepKind::BlockEnd) return true;
    if (kind == StepKind::Refused || (entry->gate && entry->gate() == 0)) {
      // A record without its step, or a gated step whose count is 0: its
      // payload cannot be passed over.
      status = kRefusedCode;
      return false;
    }
    if (kind != StepKind::Next) {
      int32_t& quietLevel = t.switches.contOption(7);
      const int32_t keptLevel = quietLevel;
      if (entry->quiet) quietLevel = 2;
      run(entry->step);
      run(entry->statusStep, status);
      if (entry->quiet) quietLevel = keptLevel;
      if (failed(t)) status = -1;
      if (status != 0) return false;
    }
    if (kind != StepKind::StepAhead && !readStreamCode()) {
      status = -1;
      return false;
    }
  }
  return true;
}

// The block's result stage by its output kind. Returns false when the pass
// ends with `status`.
bool runResultStage(EngineTables& t, int block, int32_t& status) {
  const auto& ls = writerSettings().listSwitches;
  EngineSwitches& w = t.switches;
  if ((w.contOption(2) & 2) != 0 && block == 0) ELMLST();
  switch (t.printSelection.outputKind) {
    case 0:
      if (ls[3] != 0 && ls[6] != 0 && ls[8] != 0) return true;
      IW_REWIND(kSequentialUnit);
      run(kStages.SFOUT);
      if (ls[3] == 0) run(kStages.CRSLST);
      if (t.haunch.haunchFlag != 0 && ls[6] == 0 && !(w.contOption(3) == 1 && w.contOption(4) == 1)) {
        run(kStages.GTHLST);
        run(kStages.HNCLST);
      }
      if (t.planeArea.conditionFlag != 0 && ls[8] == 0) {
        run(kStages.PLNSET, status);
        if (status != 0) return false;
        run(kStages.PLNTBL);
      }
      break;
    case 1:
      if (ls[3] == 0) {
        w.quietSave = w.contOption(7);
        w.contOption(7) = 2;
        IW_REWIND(kSequentialUnit);
        run(kStages.LLOUT, status);
        if (status != 0) return false;
        run(kStages.LLLIST);
        w.contOption(7) = w.quietSave;
      }
      break;
    default:
      status = -1;
      return false;
  }
  if (failed(t)) {
    status = -1;
    return false;
  }
  return true;
}

}  // namespace

void PROC2(int32_t& status) {
  EngineTables& t = engineTables();
  BlockTable& b = t.blockTable;
  status = 0;
  std::array<char, 5> processed = kBasicBlockChars;
  // The block chosen with USEBRIG, as 5 characters.
  std::array<char, 5> selected;
  const std::string chosen = fixcol::padText(storeArea().blockName, 5);
  std::memcpy(selected.data(), chosen.data(), selected.size());

  // The steps work on mirrored signed values under survey axes.
  AXMIRR();
  t.pierTable.pierCount = 0;
  if ((t.switches.contOption(2) & 2) == 0) ELMLST();

  for (int block = 0; block <= b.blockCount; ++block) {
    b.currentBlock = block;
    t.clearBlockScope();
    tiePierCrosses();
    // A block without selection cards passes its result base on.
    if (block < b.blockCount) b.resultRecordOffset(block + 1) = b.resultRecordOffset(block);
    if (!runBlockRecords(t, status)) return;
    t.switches.cardCode = kEndCode;
    if (block >= 1) processed = blockName(b, block);
    const bool stage = (selected == kAllBlocksSelection && (b.blockOption(block) & 1) == 0) || selected == processed;
    if (stage && !runResultStage(t, block, status)) return;
    if (selected == processed) return;  // the blocks after the selected one are not calculated
  }
  b.currentBlock = b.blockCount;
}

}  // namespace qx
