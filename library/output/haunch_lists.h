#pragma once
// The haunch lists of a block, from the haunch thickness (R6) and girder top
// (R7) that the haunch step wrote into the block's ResultRecords: the girder
// top heights across each cross ("クロス上での桁天端高") and the haunch
// thickness and girder top of every haunched line ("ハンチ厚、桁天端高").
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

void GTHLST();
void HNCLST();

// What HNCPRT prints: the line name, the crosses of the column block and the
// two rows of values.
struct HaunchPrintItems {
  std::string lineName;              // 5 bytes
  std::vector<std::string> crosses;  // 5 bytes each, at most 10
  std::vector<double> haunch, girderTop;
};

// mode 1 page header, 2 cross-name header, 3 data rows.
void HNCPRT(const HaunchPrintItems& items, const int32_t& mode);

}  // namespace qx
