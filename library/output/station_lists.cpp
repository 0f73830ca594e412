#include "output/station_lists.h"

#include "engine/engine_tables.h"
#include "geometry/line_lookup.h"
#include "output/ip_fitting_list.h"
#include "output/pitch_lists.h"
#include "output/pitch_table.h"
#include "geometry/kernel_tables.h"
#include "base/message_hook.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// Every list of this family goes to the main listing unit, from its start.
void startListing() {
  engineTables().listing.unit = kMainListingUnit;
  IW_REWIND(kMainListingUnit);
}

// A list whose writes or reads failed (a full disk) is cut: it is refused,
// and the user told why, rather than shown as if whole.
int32_t listingWritten(int32_t status, int64_t failedBefore) {
  if (IW_FLUSH(kMainListingUnit) == 0 && failedUnitTransfers() == failedBefore) return status;
  warningBox("作業ファイルの読み書きに失敗しました。");
  return -1;
}

constexpr int32_t kIndependentLine = 1;

}  // namespace

int32_t WRITEFILELST2(const Text5& name, int32_t mode) {
  if (mode == kIpFittingMode) {
    const int32_t line = LINNO(nameWords(name.view()));
    if (line == 0 || line > kernelTables().lines.lineCount) return -1;
    if (kernelTables().lines.lineKind(line) != kIndependentLine) return -1;
    const int64_t failedBefore = failedUnitTransfers();
    startListing();
    // A line not entered by the IP method has no list: never the previous one.
    return listingWritten(IPLIST(line) ? 0 : -1, failedBefore);
  }
  if (mode == kPitchRowMode) {
    const int32_t row = currentPitchRow();
    if (row == 0) return -1;
    // A list form that names no list leaves nothing to show.
    const int32_t form = pitchRow(row).listForm;
    if (form != kPitchList && form != kOffsetList && form != kVerticalCheckList) return -1;
    const int64_t failedBefore = failedUnitTransfers();
    startListing();
    int32_t status = 0;
    PITRUN(pitchRow(row), status);
    return listingWritten(status, failedBefore);
  }
  return -1;
}

}  // namespace qx
