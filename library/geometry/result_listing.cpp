/*
 * Writes listing records and advances the run's shared line counter.
 */
#include "geometry/result_listing.h"

#include "geometry/run_tables.h"
#include "base/unit_files.h"

namespace qx {

void listRecord(std::string_view record, int32_t lines) {
  ResultListing& listing = runTables().listing;
  IWF_WRITE(listing.unit, record);
  // The caller's count is added as given; record is not inspected.
  listing.lineCount += lines;
}

}  // namespace qx
