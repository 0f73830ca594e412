// GETKIND and GETALLKIND: the kinds of the store items that define names.
#include <algorithm>
#include <cstring>

#include "store/store_area.h"
#include "store/name_queries.h"
#include "store/record_store.h"
#include "base/name_argument.h"

namespace qx {
namespace {

// Walks the store item by item from its first item, at most the walk limit;
// visit returns false to stop. True when the walk reached the END item.
template <class Visit>
bool walkStore(Visit visit) {
  drewind();
  bool reachedEnd = false;
  for (int32_t position = 1; position <= kStoreWalkLimit; ++position) {
    StoreItem item;
    dread(item);
    if (item.category == kCategoryEnd) {
      reachedEnd = true;
      break;
    }
    if (!visit(position, item)) break;
    dskip();
  }
  drewind();
  return reachedEnd;
}

}  // namespace

int32_t GETKIND(const std::string& name, NameKindEntry& entry) {
  bool found = false;
  walkStore([&](int32_t position, const StoreItem& item) {
    const StoreArea& s = storeArea();
    for (int32_t want : {1, 2}) {
      for (int32_t k = 1; k <= s.definedCount; ++k) {
        const NamePair& pair = s.definedNames(k);
        if (pair.kind != want || pair.name != name) continue;
        entry = {name, position, want, item.kind, item.constructionKind};
        found = true;
        return false;
      }
    }
    return true;
  });
  return found ? 0 : -1;
}

int32_t GETALLKIND(int32_t mask, int32_t capacity, std::vector<NameKindEntry>& entries, int32_t& count) {
  count = 0;
  entries.clear();
  bool overflow = false;
  const bool reachedEnd = walkStore([&](int32_t position, const StoreItem& item) {
    const StoreArea& s = storeArea();
    for (int32_t k = 1; k <= s.definedCount; ++k) {
      const NamePair& pair = s.definedNames(k);
      if ((pair.kind != 1 && pair.kind != 2) || (mask & pair.kind) == 0) continue;
      ++count;
      if (count > capacity) {
        overflow = true;
        return false;
      }
      entries.push_back({pair.name, position, pair.kind, item.kind, item.constructionKind});
    }
    return true;
  });
  if (overflow || !reachedEnd) {
    warningBox("getallkindでエラー");
    return -1;
  }
  return 0;
}

}  // namespace qx
