#include "engine/listing_control.h"

#include <array>
#include <string>

#include "engine/engine_tables.h"
#include "engine/listing_options.h"
#include "engine/upward_calls.h"
#include "base/file_save.h"
#include "base/frame_state.h"
#include "base/message_hook.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int32_t kLastList = 10;
// The switches a list run sets and gives back.
constexpr std::array<int, 5> kRunSwitches = {1, 2, 3, 6, 8};
// Unit of the caller's copy of the listing, and its record length.
constexpr int32_t kCopyUnit = 43;
constexpr int32_t kCopyRecordLength = 150;
// Record length of the listing units.
constexpr int32_t kListingRecordLength = 144;

}  // namespace

int32_t WRITEFILELST(int32_t n) {
  if (n < 0 || n > kLastList) return -1;
  auto& switches = listingOptions().listSwitches;
  std::array<int32_t, kRunSwitches.size()> kept{};
  for (std::size_t s = 0; s < kRunSwitches.size(); ++s) kept[s] = switches[kRunSwitches[s]];
  if (n == 0) {
    switches[2] = switches[3] = switches[6] = switches[8] = 0;
  } else {
    for (int s : kRunSwitches) switches[s] = 1;
    switches[n] = 0;
  }
  const int64_t failedBefore = failedUnitTransfers();
  const auto messagesBefore = frameState().messagesShown;
  const int32_t result = upwardCalls().recalculate();
  for (std::size_t s = 0; s < kRunSwitches.size(); ++s) switches[kRunSwitches[s]] = kept[s];
  // A failed write or read of a work file (a full disk) fails the run; when
  // no box of the run said so, the user learns it here, since the lists,
  // plots and export files made from the run are refused.
  if (failedUnitTransfers() != failedBefore && frameState().messagesShown == messagesBefore)
    warningBox("作業ファイルの読み書きに失敗しました。");
  return result == 0 ? 0 : -1;
}

int32_t CALCCOORDINATE() { return WRITEFILELST(0); }

int32_t GETWRITEFILELSTROWS(int32_t& rows) {
  rows = listingOptions().rowsPerPage;
  return 0;
}

int32_t PUTWRITEFILELSTROWS(int32_t rows) {
  if (rows < kFewestRowsPerPage || rows > kMostRowsPerPage) return -1;
  listingOptions().rowsPerPage = rows;
  return 0;
}

int32_t WRITEFILELIST(std::string_view path, int32_t& rows, int32_t n) {
  if (n < 0 || n > kLastList) return -1;
  int32_t& rowsPerPage = listingOptions().rowsPerPage;
  const int32_t kept = rowsPerPage;
  if (rows == 0) {
    rows = rowsPerPage;
  } else if (rows >= kFewestRowsPerPage && rows <= kMostRowsPerPage) {
    rowsPerPage = rows;
  }
  // A failed write or read of the listing or a work file of the run (a full
  // disk) leaves a listing that is cut or out of step: it is not copied.
  const int64_t failedBefore = failedUnitTransfers();
  WRITEFILELST(n);
  // A listing that another hand changed since the run wrote it is made
  // again; it is never copied as it stands.
  if (unitFileChangedElsewhere(engineTables().listing.unit)) WRITEFILELST(n);
  rowsPerPage = kept;
  if (unitFileChangedElsewhere(engineTables().listing.unit)) {
    warningBox("作業ファイルが外部で変更されたため、リストを出力できません。");
    return -1;
  }
  if (failedUnitTransfers() != failedBefore) {
    warningBox("出力先ファイルに書き込めません。");
    return -1;
  }

  FileSave copy;
  if (!copy.open(kCopyUnit, path, kCopyRecordLength)) {
    warningBox("出力先ファイルが開けません。");
    return -1;
  }
  const int32_t listing = engineTables().listing.unit;
  IW_REWIND(listing);
  std::string record;
  record.reserve(kListingRecordLength);
  // The end of the listing and a failed read both end the loop; a read that
  // failed fails the commit.
  while (IWF_READ(listing, record) == 0) copy.write(record);
  if (!copy.commit()) {
    warningBox("出力先ファイルに書き込めません。");
    return -1;
  }
  return 0;
}

}  // namespace qx
