#pragma once
// The section-view parameters of a block, kept as one "@CSV " card of the
// record store.
#include <cstdint>

namespace qx {

struct CsViewParam {
  int32_t drawSections = 1;     // 1 draw the section drawings
  int32_t givenScale = 0;       // 0 automatic, 1 given
  double scale = 100.0;         // denominator of a given scale
  int32_t drawTables = 0;       // 1 draw the number tables
  int32_t itemPreset = 1;       // 0 user, 1 heights, 2 leveling concrete, 3 haunch, 4 coordinates
  int32_t itemMask = 0xF04;     // items of the number tables
};

// The current block's parameters (the defaults without a card): 0, or -1
// ("getcsviewparamでプログラムエラー発生。") when the block's item is not an
// "@CSV " card.
int32_t GETCSVIEWPARAM(CsViewParam& param);
// Stores the block's card, recalculates and commits: 0, or -1 with the data
// set unchanged (order conflict or failed recalculation).
int32_t PUTCSVIEWPARAM(const CsViewParam& param);

}  // namespace qx
