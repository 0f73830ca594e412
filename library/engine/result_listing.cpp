/*
 * Appends records to the shared listing and tallies their lines.
 */
#include "engine/result_listing.h"

#include "engine/engine_tables.h"
#include "base/unit_files.h"

namespace qx {

void listRecord(std::string_view record, int32_t lines) {
  ResultListing& listing = engineTables().listing;
  IWF_WRITE(listing.unit, record);
  // The caller supplies the count; 0 writes without advancing it.
  listing.lineCount += lines;
}

}  // namespace qx
