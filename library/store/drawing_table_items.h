#pragma once
// The coordinate tables of the DXF drawing as the output-range items of the
// blocks keep them: each name's table group and order, and each block's table
// position, read into and written from the writers' drawing settings.
#include <cstdint>
#include <vector>

#include "output/drawing_settings.h"

namespace qx {

// Table group and order of every entry (and the layout's table pair) from
// the output-range selections of the current block.
void refreshTableColumns();

// Table groups and orders of the current block's output ranges, by name:
// 0, or the failure of reading or writing a selection.
int32_t PUTDXFINFO330(const std::vector<Text5>& names, const std::vector<int32_t>& groups,
                      const std::vector<int32_t>& orders);
// The layout: the global values of the record (its table pair aside) and one
// table pair per block in the order GETALLBRIG lists them, stored into each
// block's line output range; a block without one is passed over.
int32_t PUTDXFLAYOUT(const DxfLayout& layout, const std::vector<double>& tableX, const std::vector<double>& tableY);
// The global values, and the table pair of every listed block. The current
// block stays; the global pair is left at the last block's.
DxfLayout GETDXFLAYOUT(std::vector<double>& tableX, std::vector<double>& tableY);

}  // namespace qx
