// Names and queries: known names and their kinds, picking and crossing lines, the block in use.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "exports/export.h"
#include "base/area_allocator.h"
#include "store/line_queries.h"
#include "base/name_argument.h"
#include "store/name_queries.h"
#include "store/record_store.h"

namespace {

// Answers questions about names and lines by calling the store and spreading its lists over the
// caller's parallel arrays. Names are written as five bytes each, without a terminator, at steps
// of five. Return values differ between the functions: some give a status, while GETLN and GETLN2
// give the number of hits, so 0 there means nothing found or a null argument. The two list
// functions return 0 in every case shown and report through their count.
void putNames(char* out, const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) std::memcpy(out + i * 5, names[i].data(), 5);
}

}  // namespace

QX_EXPORT int32_t LNCHK(const char* name, int32_t* kind) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || kind == nullptr) return -1;
  // The store writes straight into the caller's variable, so kind may change even when the result
  // is not 0.
  return qx::LNCHK(qx::nameArgument(name), *kind);
} QX_GUARD

QX_EXPORT int32_t GETALLLINE(char* names, int32_t* count) try {
  QX_NEEDS_START(0);
  // Null pointers also give 0, so the return value does not tell a refused call from a good one;
  // in a refused call the count is left alone.
  if (names == nullptr || count == nullptr) return 0;
  const std::vector<std::string> list = qx::GETALLLINE();
  putNames(names, list);
  *count = int32_t(list.size());
  return 0;
} QX_GUARD

QX_EXPORT int32_t GETALLCROSS(char* names, int32_t* count) try {
  QX_NEEDS_START(0);
  if (names == nullptr || count == nullptr) return 0;
  const std::vector<std::string> list = qx::GETALLCROSS();
  putNames(names, list);
  *count = int32_t(list.size());
  return 0;
} QX_GUARD

QX_EXPORT int32_t GETKIND(const char* name, int32_t* lineOrCross, int32_t* itemKind, int32_t* subKind) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || lineOrCross == nullptr || itemKind == nullptr || subKind == nullptr) return -1;
  qx::NameKindEntry entry;
  // Any failure of the lookup becomes -1, and the three outputs keep their old values.
  if (qx::GETKIND(qx::nameArgument(name), entry) != 0) return -1;
  *lineOrCross = entry.nameKind;
  *itemKind = entry.itemKind;
  *subKind = entry.subKind;
  return 0;
} QX_GUARD

QX_EXPORT int32_t GETALLKIND(int32_t* mask, char* names, int32_t* positions, int32_t* nameKinds, int32_t* itemKinds,
                             int32_t* subKinds, int32_t* capacity, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (mask == nullptr || names == nullptr || positions == nullptr || nameKinds == nullptr || itemKinds == nullptr ||
      subKinds == nullptr || capacity == nullptr || count == nullptr)
    return -1;
  std::vector<qx::NameKindEntry> entries;
  // A negative capacity is taken as 0. The count is filled by the store directly and is separate
  // from the number of entries copied below.
  const int32_t result = qx::GETALLKIND(*mask, std::max(*capacity, 0), entries, *count);
  // The copy does not wait for a result of 0: entries delivered along with another result still
  // reach the caller, and that result is returned afterwards.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::memcpy(names + i * 5, entries[i].name.data(), 5);
    positions[i] = entries[i].position;
    nameKinds[i] = entries[i].nameKind;
    itemKinds[i] = entries[i].itemKind;
    subKinds[i] = entries[i].subKind;
  }
  return result;
} QX_GUARD

QX_EXPORT int32_t GETLN(float* x, float* y, char* names) try {
  QX_NEEDS_START(0);
  if (!x || !y || !names) return 0;
  const std::vector<std::string> picked = qx::GETLN(*x, *y);
  const int32_t slots = qx::sizeLimits().maxln + qx::sizeLimits().maxcr;
  // Blanks the whole buffer first, so slots after the last hit read as blank names. The lower
  // bound of 0 matters because a negative number turned into size_t would become a huge length.
  std::memset(names, ' ', std::size_t(std::max(slots, 0)) * 5);
  for (std::size_t k = 0; k < picked.size(); ++k) std::memcpy(names + 5 * k, picked[k].data(), 5);
  return int32_t(picked.size());
} QX_GUARD

QX_EXPORT int32_t GETLN2(float* x, float* y, char* names1, char* names2) try {
  QX_NEEDS_START(0);
  if (!x || !y || !names1 || !names2) return 0;
  const std::vector<qx::CrossingEntry> crossings = qx::GETLN2(*x, *y);
  const int32_t slots = qx::sizeLimits().maxln + qx::sizeLimits().maxcr;
  std::memset(names1, ' ', std::size_t(std::max(slots, 0)) * 5);
  std::memset(names2, ' ', std::size_t(std::max(slots, 0)) * 5);
  // Slot k of both buffers belongs to the same crossing, so the two lists must be read in step.
  for (std::size_t k = 0; k < crossings.size(); ++k) {
    std::memcpy(names1 + 5 * k, crossings[k].first.name.data(), 5);
    std::memcpy(names2 + 5 * k, crossings[k].second.name.data(), 5);
  }
  return int32_t(crossings.size());
} QX_GUARD

QX_EXPORT int32_t CALCKOTEN(double* x, double* y, const char* name1, const char* name2, double* result,
                            double* item1, double* item2, char* text1, char* text2) try {
  QX_NEEDS_START(-1);
  if (!x || !y || !name1 || !name2 || !result || !item1 || !item2 || !text1 || !text2) return -1;
  // The three results are gathered locally and reach the caller only after the calculation has
  // succeeded.
  double r[3] = {0, 0, 0};
  qx::KotenItem a, b;
  if (qx::CALCKOTEN(*x, *y, qx::nameArgument(name1), qx::nameArgument(name2), r, a, b) != 0) return -1;
  std::memcpy(result, r, sizeof r);
  std::memcpy(item1, a.values, sizeof a.values);
  std::memcpy(item2, b.values, sizeof b.values);
  // Each text is a fixed field of 192 bytes, copied without adding a terminator; the caller's
  // buffers must be at least that long.
  std::memcpy(text1, a.text.data(), 192);
  std::memcpy(text2, b.text.data(), 192);
  return 0;
} QX_GUARD

QX_EXPORT int32_t USEBRIG(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  qx::useBlock(name);
  // Returned once useBlock has come back without throwing, whatever name was given.
  return 0;
} QX_GUARD
