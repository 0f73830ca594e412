#pragma once
// The section view of the GUI: the section plot file that the view draws
// from: per selected cross its extent, the outline of each cross-section
// group with its curbs, the girder-surface line and the value pairs of every
// section point. (The view's parameters are a store item:
// store/section_view_items.h.)
#include <cstdint>
#include <string_view>

namespace qx {

struct SectionExtent {
  double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
  double widest = 0.0, tallest = 0.0;
};

// Recalculates and writes the section plot file of the current block: 0, or
// -1 after "計算失敗しました。" (status: the calculation's result) or "ファイ
// ルが開けません。" (the old file kept).
int32_t WRITEFILECSVIEWLIP(std::string_view path, SectionExtent& extent, int32_t& status);

}  // namespace qx
