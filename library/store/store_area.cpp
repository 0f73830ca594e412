#include "store/store_area.h"

#include <algorithm>

namespace qx {

bool StoreArea::allocate(AreaAllocator& alloc) {
  // Every name a change or an item can define is a line or a cross.
  window = CardWindow{};
  item = ItemJustRead{};
  for (GenerationImage& image : images) image = GenerationImage{};
  itemBlock = "(@Z@)";
  outputRangeRewrite = false;
  const int room = std::max(0, alloc.limits().maxln + alloc.limits().maxcr);
  alloc.create(rewriteNames, {room});
  alloc.create(definedNames, {room});
  definedCount = 0;
  rewriteCount = 0;
  return !alloc.failed();
}

void StoreArea::release() {
  rewriteNames.release();
  definedNames.release();
  definedCount = 0;
  rewriteCount = 0;
  window = CardWindow{};
  for (GenerationImage& image : images) image = GenerationImage{};
  outputRangeRewrite = false;
  std::unordered_map<uint64_t, ItemMeaning>().swap(itemMeanings);
}

}  // namespace qx
