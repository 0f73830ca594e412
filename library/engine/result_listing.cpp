#include "engine/result_listing.h"

#include "store/data_areas.h"
#include "store/unit_files.h"

namespace qx {

void listRecord(std::string_view record, int32_t lines) {
  ResultListing& listing = areas().engine.listing;
  IWF_WRITE(listing.unit, record);
  listing.lineCount += lines;
}

}  // namespace qx
