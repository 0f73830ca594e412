// Girder lines, cross lines and compositions: their definitions and the
// renaming of a line or cross.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exports/count_argument.h"
#include "exports/export.h"
#include "exports/real_arguments.h"
#include "store/compositions.h"
#include "base/area_allocator.h"
#include "store/girder_cross_lines.h"
#include "base/name_argument.h"
#include "store/renaming.h"

// Passes definitions between a caller's loose buffers and the stored data set. The put exports for
// girder and cross lines bound the count, then test the reals that the definition stores, and only
// then call the library, so a refusal on either ground comes before the library's put is reached.
// Compositions travel as lists of 5-character names instead. The asserts tie the sizes published
// to callers to those the library uses: a change on one side alone would stop the build.
static_assert(QX_GSET_NAME_SLOTS == qx::kGsetNameSlots && QX_GSET_CROSS_SLOTS == qx::kGsetCrossSlots);
static_assert(QX_GSET_VALUES == qx::kGsetValues);
static_assert(QX_CSET_NAME_SLOTS == qx::kCsetNameSlots && QX_CSET_VALUES == qx::kCsetValues);

namespace {

// Takes pointers of mixed types in one call. The fold stops at the first null, and it has to run
// before any argument is dereferenced.
template <class... Pointers>
bool present(const Pointers*... pointers) {
  return ((pointers != nullptr) && ...);
}

// The count of a definition that its header holds in columns 61-65, and for
// a girder kind with rows no more rows than the record holds. A delete
// writes no card.
constexpr std::string_view kDivisionCount = "分割数";

// With most at 200, a count of 201 is refused with a message giving the range -9999 to 200. With
// most at 150000 the upper bound becomes 99999, since the card field is then the tighter limit. A
// negative kind passes whatever its count.
bool definitionCountFits(int32_t kind, int32_t count, int32_t most) {
  if (kind < 0) return true;
  return qxexports::countWithin(count, qxexports::kLeastInFiveColumns,
                                std::min(most, qxexports::kMostInFiveColumns), kDivisionCount);
}

}  // namespace

QX_EXPORT int32_t PUTGSET(const char* names, const int32_t* kind, const char* l1, const char* l2, const char* l3,
                          const char* c1, const char* c2, const double* values, const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (!present(names, kind, l1, l2, l3, c1, c2, values, count)) return -1;
  // Except for a delete, the count is bounded before gsetStoredValues uses it to work out how many
  // of the caller's reals the next test looks at. Swapping the two tests would let an unchecked
  // count set the length of that span.
  if (!definitionCountFits(*kind, *count, qx::gsetMostCount(*kind))) return -1;
  if (!qxexports::realsInReach(std::span(values, std::size_t(qx::gsetStoredValues(*kind, *count))))) return -1;
  return qx::PUTGSET(qx::GsetRecordIn{names, kind, l1, l2, l3, c1, c2, values, count});
} QX_GUARD

QX_EXPORT int32_t GETGSET(const char* name, char* names, int32_t* kind, char* l1, char* l2, char* l3, char* c1,
                          char* c2, double* values, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (!present(name, names, kind, l1, l2, l3, c1, c2, values, count)) return -1;
  return qx::GETGSET(name, qx::GsetRecordOut{names, kind, l1, l2, l3, c1, c2, values, count});
} QX_GUARD

QX_EXPORT int32_t DELGSET(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  return qx::DELGSET(name);
} QX_GUARD

QX_EXPORT int32_t GETGSETELEMENTS(const char* name, const int32_t* room, int32_t* count, int32_t* numbers,
                                  int32_t* kinds) try {
  QX_NEEDS_START(-1);
  // The two arrays may be null when room is 0, so a caller can ask for the count first, allocate,
  // and call again.
  if (!present(name, room, count) || *room < 0 || (*room > 0 && !present(numbers, kinds))) return -1;
  std::vector<qx::GsetElementInfo> elements;
  if (qx::GETGSETELEMENTS(name, elements) != 0) return -1;
  *count = int32_t(elements.size());
  // The count reported is the full number of elements, while the arrays are filled only as far as
  // room goes. With 7 elements and a room of 4, the count is 7 and four entries are written, which
  // tells the caller that the list was cut.
  for (std::size_t i = 0; i < elements.size() && i < std::size_t(*room); ++i) {
    numbers[i] = elements[i].number;
    kinds[i] = elements[i].kind;
  }
  return 0;
} QX_GUARD

QX_EXPORT int32_t GETGSETELEMENTCROSSES(const int32_t* element, const char* name, char* start, char* end) try {
  QX_NEEDS_START(-1);
  if (!present(element, name, start, end)) return -1;
  std::string first, last;
  if (qx::GETGSETELEMENTCROSSES(*element, name, first, last) != 0) return -1;
  // Makes both names exactly 5 characters, padded with blanks or cut, because the copies below
  // write the whole string. "C1" goes out as "C1" and three blanks, with no terminating zero.
  first.resize(5, ' ');
  last.resize(5, ' ');
  std::copy(first.begin(), first.end(), start);
  std::copy(last.begin(), last.end(), end);
  return 0;
} QX_GUARD

QX_EXPORT int32_t GETGSETELEMENT(const int32_t* element, const char* name, char* names, int32_t* kind, char* l1,
                                 char* l2, char* l3, char* c1, char* c2, double* values, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (!present(element, name, names, kind, l1, l2, l3, c1, c2, values, count)) return -1;
  return qx::GETGSETELEMENT(*element, name, qx::GsetRecordOut{names, kind, l1, l2, l3, c1, c2, values, count});
} QX_GUARD

QX_EXPORT int32_t PUTGSETELEMENT(const int32_t* element, const char* names, const int32_t* kind, const char* l1,
                                 const char* l2, const char* l3, const char* c1, const char* c2,
                                 const double* values, const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (!present(element, names, kind, l1, l2, l3, c1, c2, values, count)) return -1;
  // The same two tests as in PUTGSET, in the same order; a change to the limits there belongs here
  // too.
  if (!definitionCountFits(*kind, *count, qx::gsetMostCount(*kind))) return -1;
  if (!qxexports::realsInReach(std::span(values, std::size_t(qx::gsetStoredValues(*kind, *count))))) return -1;
  return qx::PUTGSETELEMENT(*element, qx::GsetRecordIn{names, kind, l1, l2, l3, c1, c2, values, count});
} QX_GUARD

QX_EXPORT int32_t PUTCSET(const char* names, const int32_t* kind, const char* c1, const char* c2, const char* c3,
                          const char* l1, const char* l2, const double* values, const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (!present(names, kind, c1, c2, c3, l1, l2, values, count)) return -1;
  // A cross definition is bounded by the card columns alone, so -9999 to 99999 passes for any kind
  // that is not a delete. The number of reals tested next depends on the kind and not on this
  // count.
  if (!definitionCountFits(*kind, *count, qxexports::kMostInFiveColumns)) return -1;
  if (!qxexports::realsInReach(std::span(values, std::size_t(qx::csetStoredValues(*kind))))) return -1;
  return qx::PUTCSET(qx::CsetRecordIn{names, kind, c1, c2, c3, l1, l2, values, count});
} QX_GUARD

QX_EXPORT int32_t GETCSET(const char* name, char* names, int32_t* kind, char* c1, char* c2, char* c3, char* l1,
                          char* l2, double* values, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (!present(name, names, kind, c1, c2, c3, l1, l2, values, count)) return -1;
  return qx::GETCSET(name, qx::CsetRecordOut{names, kind, c1, c2, c3, l1, l2, values, count});
} QX_GUARD

QX_EXPORT int32_t DELCSET(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  return qx::DELCSET(name);
} QX_GUARD

QX_EXPORT int32_t PUTCMPS(const char* name, const char* names, const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (!present(name, names, count)) return -1;
  // The calculation takes at most maxen composing lines; a negative count deletes.
  if (*count > qx::sizeLimits().maxen) {
    qxexports::refuseCountAbove("合成ライン本数", qx::sizeLimits().maxen);
    return -1;
  }
  std::vector<std::string> lines;
  // Names lie 5 bytes apart without separators, so the name for k = 2 starts at byte 10. A
  // negative count skips the loop and reaches the library as an empty list with the delete flag
  // set; a count of 0 gives an empty list without that flag.
  for (int32_t k = 0; k < *count; ++k) lines.push_back(qx::nameArgument(names + 5 * std::size_t(k)));
  return qx::PUTCMPS(qx::nameArgument(name), lines, *count < 0);
} QX_GUARD

QX_EXPORT int32_t GETCMPS(const char* name, char* names, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (!present(name, names, count)) return -1;
  *count = 0;
  std::vector<std::string> lines;
  const int32_t result = qx::GETCMPS(qx::nameArgument(name), lines);
  // The count was already set to 0 above, so after a failed lookup the caller finds no lines and
  // its name buffer is untouched.
  if (result != 0) return result;
  // The names go out packed, 5 bytes a line and without a terminating zero; the caller's buffer
  // needs room for 5 bytes times the number of lines in the composition.
  for (std::size_t k = 0; k < lines.size(); ++k) std::memcpy(names + 5 * k, lines[k].data(), 5);
  *count = int32_t(lines.size());
  return 0;
} QX_GUARD

QX_EXPORT int32_t DELCMPS(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  return qx::DELCMPS(qx::nameArgument(name));
} QX_GUARD

QX_EXPORT int32_t RENAMELINECROS(const int32_t* kind, const char* oldName, const char* newName) try {
  QX_NEEDS_START(-1);
  if (!present(kind, oldName, newName)) return -1;
  return qx::RENAMELINECROS(*kind, qx::nameArgument(oldName), qx::nameArgument(newName));
} QX_GUARD
