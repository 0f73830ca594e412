#pragma once
// The skeleton and box-girder items of the current block in the record
// store: the skeleton lines ("SKLTL") and crosses ("SKLTC") with their kinds
// and ranges, the box-girder normal lines ("BOXL ") and fold crosses ("BOXC ").
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

enum class SkeletonSide { Lines, Crosses };
enum class BoxList { NormalLines, FoldCrosses };

// One named line (or cross) of the skeleton: its kind index and the range
// of crosses (lines) where it holds; names of 5 bytes.
struct SkeletonItemEntry {
  std::string name = "     ";
  int32_t kind = 0;
  std::string start = "     ";
  std::string end = "     ";
};

// The entries of the block's item in card order; none without the item.
std::vector<SkeletonItemEntry> getSkeleton(SkeletonSide side);
std::vector<std::string> getBoxNames(BoxList list);

// Writes the item with one card per entry (box items 15 names a card),
// recalculates and commits; an empty list deletes it. 0, or -1 after a
// message with the store unchanged: a kind without a code, an order conflict
// (among them an item it depends on that the block lacks), a delete of an
// item that others refer to, a failed recalculation.
int32_t putSkeleton(SkeletonSide side, const std::vector<SkeletonItemEntry>& entries);
int32_t putBoxNames(BoxList list, const std::vector<std::string>& names);

}  // namespace qx
