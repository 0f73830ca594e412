// The skeleton lines and crosses and the box-girder normal lines and fold
// crosses of the current block.
#include <algorithm>
#include <cstring>
#include <vector>

#include "exports/count_argument.h"
#include "exports/export.h"
#include "base/area_allocator.h"
#include "base/name_argument.h"
#include "store/skeleton_items.h"

namespace {

// Exchanges skeleton entries and box-girder names with the caller, one pair of helpers for each,
// with an enum value choosing lines or crosses. The getters write no more than room entries but
// report the full number found. The putters check the count against the same limit, convert the
// fields to names and pass the whole list to the store in one call. The exports below only choose
// the enum value and the limit.
int32_t getSkeleton(qx::SkeletonSide side, SkeletonEntry* entries, int32_t* count, int32_t room) {
  if (entries == nullptr || count == nullptr) return -1;
  const std::vector<qx::SkeletonItemEntry> found = qx::getSkeleton(side);
  // A negative room is raised to 0 first, since the cast would make it huge. With 12 entries found
  // and a room of 10, 10 are written and count becomes 12, so a caller must not read count entries
  // blindly.
  const std::size_t written = std::min(found.size(), std::size_t(std::max(room, 0)));
  for (std::size_t k = 0; k < written; ++k) {
    SkeletonEntry& e = entries[k];
    // Blanks go in first because they cover the whole entry, kind included; kind and the names
    // must be set afterwards. The names are 5 bytes without a NUL.
    std::memset(&e, ' ', sizeof e);
    std::memcpy(e.name, found[k].name.data(), 5);
    e.kind = found[k].kind;
    std::memcpy(e.startName, found[k].start.data(), 5);
    std::memcpy(e.endName, found[k].end.data(), 5);
  }
  *count = int32_t(found.size());
  return 0;
}

int32_t putSkeleton(qx::SkeletonSide side, const SkeletonEntry* entries, const int32_t* count, int32_t room) {
  // A null array is allowed when there is nothing to read from it, so an empty list can be put
  // without a buffer.
  if (count == nullptr || (entries == nullptr && *count > 0)) return -1;
  // The label tells countArgument which count it is checking.
  const char* field = side == qx::SkeletonSide::Lines ? "骨組認識ライン本数" : "骨組認識クロス本数";
  if (!qxexports::countArgument(*count, room, field)) return -1;
  // The count must have passed the check above, because a negative value would become a huge size
  // here.
  std::vector<qx::SkeletonItemEntry> list(static_cast<std::size_t>(*count));
  for (std::size_t k = 0; k < list.size(); ++k)
    list[k] = {qx::nameArgument(entries[k].name), entries[k].kind, qx::nameArgument(entries[k].startName),
               qx::nameArgument(entries[k].endName)};
  return qx::putSkeleton(side, list);
}

// Follows getSkeleton: at most room names are written, and count receives the number found.
int32_t getBox(qx::BoxList which, char* names, int32_t* count, int32_t room) {
  if (names == nullptr || count == nullptr) return -1;
  const std::vector<std::string> found = qx::getBoxNames(which);
  const std::size_t written = std::min(found.size(), std::size_t(std::max(room, 0)));
  // Each name takes exactly 5 bytes, so the third starts at byte 10. The copy reads 5 bytes from
  // every string, so the store has to deliver names padded to that length.
  for (std::size_t k = 0; k < written; ++k) std::memcpy(names + 5 * k, found[k].data(), 5);
  *count = int32_t(found.size());
  return 0;
}

// Follows putSkeleton, including the null array that is accepted with a count of 0.
int32_t putBox(qx::BoxList which, const char* names, const int32_t* count, int32_t room) {
  if (count == nullptr || (names == nullptr && *count > 0)) return -1;
  const char* field = which == qx::BoxList::NormalLines ? "箱桁ライン本数" : "折れクロス本数";
  if (!qxexports::countArgument(*count, room, field)) return -1;
  std::vector<std::string> list(static_cast<std::size_t>(*count));
  for (std::size_t k = 0; k < list.size(); ++k) list[k] = qx::nameArgument(names + 5 * k);
  return qx::putBoxNames(which, list);
}

// The limits are fetched on each call, not kept in a copy here, so an export works with the values
// current at that moment.
const qx::LimitCells& limits() { return qx::sizeLimits(); }

}  // namespace

QX_EXPORT int32_t GETSKLTLTP(SkeletonEntry* entries, int32_t* count) try {
  QX_NEEDS_START(-1);
  return getSkeleton(qx::SkeletonSide::Lines, entries, count, limits().maxln);
} QX_GUARD

QX_EXPORT int32_t PUTSKLTLTP(const SkeletonEntry* entries, const int32_t* count) try {
  QX_NEEDS_START(-1);
  return putSkeleton(qx::SkeletonSide::Lines, entries, count, limits().maxln);
} QX_GUARD

QX_EXPORT int32_t GETSKLTCTP(SkeletonEntry* entries, int32_t* count) try {
  QX_NEEDS_START(-1);
  return getSkeleton(qx::SkeletonSide::Crosses, entries, count, limits().maxcr);
} QX_GUARD

QX_EXPORT int32_t PUTSKLTCTP(const SkeletonEntry* entries, const int32_t* count) try {
  QX_NEEDS_START(-1);
  return putSkeleton(qx::SkeletonSide::Crosses, entries, count, limits().maxcr);
} QX_GUARD

QX_EXPORT int32_t GETBOXL(char* names, int32_t* count) try {
  QX_NEEDS_START(-1);
  return getBox(qx::BoxList::NormalLines, names, count, limits().maxorl);
} QX_GUARD

QX_EXPORT int32_t PUTBOXL(const char* names, const int32_t* count) try {
  QX_NEEDS_START(-1);
  // The calculation takes at most maxorl normal lines in a block.
  return putBox(qx::BoxList::NormalLines, names, count, limits().maxorl);
} QX_GUARD

QX_EXPORT int32_t GETBOXC(char* names, int32_t* count) try {
  QX_NEEDS_START(-1);
  // Fold crosses are bounded by maxcr, as the skeleton crosses are, whereas the normal lines have
  // their own limit, maxorl.
  return getBox(qx::BoxList::FoldCrosses, names, count, limits().maxcr);
} QX_GUARD

QX_EXPORT int32_t PUTBOXC(const char* names, const int32_t* count) try {
  QX_NEEDS_START(-1);
  return putBox(qx::BoxList::FoldCrosses, names, count, limits().maxcr);
} QX_GUARD
