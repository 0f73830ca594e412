// Heights: the working set of vertical lines and cross-section groups, its
// lock and change flag, and the vertical lines one at a time or as records.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "base/area_allocator.h"
#include "store/heights_items.h"
#include "base/name_argument.h"
#include "store/vertical_lines.h"

namespace {

// Carries vertical lines and correction slots between the caller's flat C buffers and the store's
// own types. A get calls the store first and fills the caller's buffers once it has a good result;
// a put copies the buffers into a local profile or slot set, checks the reals against the
// ten-column field and then hands the set over. Names travel as five bytes with no terminator, so
// the k-th name of a buffer starts at byte 5 * k. Lock, load, save and change flag are passed
// straight through to the store.
qx::Text5 name5(const char* bytes) { return qx::Text5(qx::nameArgument(bytes)); }
void putNameBytes(const qx::Text5& name, char* to) { std::memcpy(to, name.bytes.data(), 5); }

// Every real of the heights goes into a 10-column field of its card: taken
// as that field will hold it, so that the working set stores what it took.
constexpr int kHeightsField = qxexports::kShortRealField;

// Gathers the two grades into a local array so that they pass as one more column beside the three
// row columns. Stations are integers and take no part. Both put functions for profiles call this
// after filling the profile and before the store sees it, so a refused value leaves the store
// untouched.
bool profileInReach(const qx::VerticalProfile& p) {
  const double grades[] = {p.startGrade, p.endGrade};
  return qxexports::realsInReach(qxexports::FieldReals{kHeightsField, grades},
                                 qxexports::FieldReals{kHeightsField, p.distances},
                                 qxexports::FieldReals{kHeightsField, p.heights},
                                 qxexports::FieldReals{kHeightsField, p.curveLengths});
}

}  // namespace

// The whole body is a try block whose handlers come from QX_GUARD. Exceptions thrown inside, for
// instance by a failed vector allocation, go to those handlers first, so new exports should keep
// the same frame.
QX_EXPORT int32_t LOCKVGCG(void) try {
  QX_NEEDS_START(-1);
  return qx::LOCKVGCG();
} QX_GUARD
QX_EXPORT int32_t UNLOCKVGCG(void) try {
  QX_NEEDS_START(-1);
  return qx::UNLOCKVGCG();
} QX_GUARD
QX_EXPORT int32_t GETALLVGCG(void) try {
  QX_NEEDS_START(-1);
  return qx::GETALLVGCG();
} QX_GUARD
QX_EXPORT int32_t PUTALLVGCG(void) try {
  QX_NEEDS_START(-1);
  return qx::PUTALLVGCG();
} QX_GUARD
QX_EXPORT int32_t GETVGCGCHANGEFLAG(void) try {
  QX_NEEDS_START(0);
  return qx::GETVGCGCHANGEFLAG();
} QX_GUARD

QX_EXPORT int32_t GETVGRDNO(char* names, int32_t* numbers, int32_t* count) try {
  QX_NEEDS_START(-1);
  // No capacity is passed in: the caller must provide five bytes and one number for every name the
  // store lists.
  if (names == nullptr || numbers == nullptr || count == nullptr) return -1;
  std::vector<qx::Text5> list;
  int32_t n = 0;
  const int32_t result = qx::GETVGRDNO(list, n);
  if (result != 0) return result;
  // The number is the position in the list plus one. The third name has i = 2, goes to bytes 10 to
  // 14 and gets number 3.
  for (std::size_t i = 0; i < list.size(); ++i) {
    putNameBytes(list[i], names + 5 * i);
    numbers[i] = int32_t(i + 1);
  }
  *count = n;
  return 0;
} QX_GUARD

QX_EXPORT int32_t GETVGRD(const char* name, double* startGrade, double* endGrade, int32_t* stations,
                          double* distances, double* heights, double* curveLengths, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || startGrade == nullptr || endGrade == nullptr || stations == nullptr ||
      distances == nullptr || heights == nullptr || curveLengths == nullptr || count == nullptr)
    return -1;
  qx::VerticalProfile profile;
  const int32_t result = qx::GETVGRD(name5(name), profile);
  // On a nonzero result none of the caller's variables has been written yet, so they keep their
  // old values.
  if (result != 0) return result;
  *startGrade = profile.startGrade;
  *endGrade = profile.endGrade;
  // The columns are copied at their full length in the profile. The four arrays therefore need
  // room for as many rows as the store can return.
  std::copy(profile.stations.begin(), profile.stations.end(), stations);
  std::copy(profile.distances.begin(), profile.distances.end(), distances);
  std::copy(profile.heights.begin(), profile.heights.end(), heights);
  std::copy(profile.curveLengths.begin(), profile.curveLengths.end(), curveLengths);
  *count = profile.rowCount();
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTVGRD(const char* name, const double* startGrade, const double* endGrade,
                          const int32_t* stations, const double* distances, const double* heights,
                          const double* curveLengths, const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || startGrade == nullptr || endGrade == nullptr || count == nullptr) return -1;
  qx::VerticalProfile profile;
  profile.startGrade = *startGrade;
  profile.endGrade = *endGrade;
  // Rows are read up to the limit; a count beyond it is refused with its message.
  const int32_t rows = std::clamp(*count, 0, qx::sizeLimits().maxv1);
  // Null columns are refused only when rows will be read. With a count of 0 or less the four
  // pointers may be null, and the assigns below then build empty columns.
  if (rows > 0 && (stations == nullptr || distances == nullptr || heights == nullptr || curveLengths == nullptr))
    return -1;
  profile.stations.assign(stations, stations + rows);
  profile.distances.assign(distances, distances + rows);
  profile.heights.assign(heights, heights + rows);
  profile.curveLengths.assign(curveLengths, curveLengths + rows);
  if (!profileInReach(profile)) return -1;
  // The caller's own count goes along, not the clamped one, so the store can see that it was too
  // large. With a limit of 30 and a count of 40 the profile holds 30 rows and the store is told
  // 40.
  return qx::PUTVGRD(name5(name), profile, *count);
} QX_GUARD

QX_EXPORT int32_t DELVGRD(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  return qx::DELVGRD(name5(name));
} QX_GUARD

namespace {

// Rows per correction slot. It is also the second extent of the caller's flat tables, which hold
// maxvg * 10 entries each, so changing it changes the layout callers must use.
constexpr int kCorrectionRows = 10;

// The slot arrays of GETVGRD3/PUTVGRD3 as the caller's buffers hold them.
struct CorrectionBuffers {
  // One entry per slot, maxvg in total, as for rowCounts and present.
  int32_t* numbers;
  // Five bytes per slot, maxvg names in each buffer.
  char *baseNames, *dependentNames;
  // This table and the three real tables below hold maxvg entries for the first row, then maxvg
  // for the second, and so on.
  int32_t* stations;
  double *distances, *slopes, *curveLengths;
  int32_t *rowCounts, *present;
  bool complete() const {
    return numbers && baseNames && dependentNames && stations && distances && slopes && curveLengths &&
           rowCounts && present;
  }
};

// Copies the whole extent of the buffers, used slots or not, so the caller's arrays must be
// readable in full. Afterwards each vector of the set has maxvg entries, which writeSlots relies
// on.
void readSlots(const CorrectionBuffers& b, qx::CorrectionSlots& s) {
  const std::size_t maxvg = std::size_t(qx::sizeLimits().maxvg);
  s.numbers.assign(b.numbers, b.numbers + maxvg);
  s.rowCounts.assign(b.rowCounts, b.rowCounts + maxvg);
  s.present.assign(b.present, b.present + maxvg);
  // The loop below appends the names, so old ones have to go first; the other tables are sized in
  // advance and filled by index.
  s.baseLines.clear();
  s.dependentLines.clear();
  s.stations.assign(maxvg, std::vector<int32_t>(kCorrectionRows));
  for (auto* table : {&s.distances, &s.slopes, &s.curveLengths})
    table->assign(maxvg, std::vector<double>(kCorrectionRows));
  for (std::size_t i = 0; i < maxvg; ++i) {
    s.baseLines.push_back(name5(b.baseNames + 5 * i));
    s.dependentLines.push_back(name5(b.dependentNames + 5 * i));
    for (std::size_t k = 0; k < kCorrectionRows; ++k) {
      // Rows of one slot lie maxvg entries apart. With maxvg = 4, slot i = 2 and row k = 3 give e
      // = 2 + 3 * 4 = 14.
      const std::size_t e = i + k * maxvg;
      s.stations[i][k] = b.stations[e];
      s.distances[i][k] = b.distances[e];
      s.slopes[i][k] = b.slopes[e];
      s.curveLengths[i][k] = b.curveLengths[e];
    }
  }
}

// The reverse of readSlots with the same index rule; the two must change together. It writes all
// maxvg slots and ten rows each, including rows past a slot's row count.
void writeSlots(const qx::CorrectionSlots& s, const CorrectionBuffers& b) {
  const std::size_t maxvg = std::size_t(qx::sizeLimits().maxvg);
  std::copy(s.numbers.begin(), s.numbers.end(), b.numbers);
  std::copy(s.rowCounts.begin(), s.rowCounts.end(), b.rowCounts);
  std::copy(s.present.begin(), s.present.end(), b.present);
  for (std::size_t i = 0; i < maxvg; ++i) {
    putNameBytes(s.baseLines[i], b.baseNames + 5 * i);
    putNameBytes(s.dependentLines[i], b.dependentNames + 5 * i);
    for (std::size_t k = 0; k < kCorrectionRows; ++k) {
      const std::size_t e = i + k * maxvg;
      b.stations[e] = s.stations[i][k];
      b.distances[e] = s.distances[i][k];
      b.slopes[e] = s.slopes[i][k];
      b.curveLengths[e] = s.curveLengths[i][k];
    }
  }
}

}  // namespace

QX_EXPORT int32_t GETVGRD3(int32_t* numbers, char* baseNames, char* dependentNames, int32_t* stations,
                           double* distances, double* slopes, double* curveLengths, int32_t* rowCounts,
                           int32_t* present) try {
  QX_NEEDS_START(-1);
  const CorrectionBuffers b{numbers, baseNames, dependentNames, stations, distances,
                            slopes,  curveLengths, rowCounts,   present};
  if (!b.complete()) return -1;
  // Slots without correction data keep what the caller's buffers hold.
  qx::CorrectionSlots slots;
  // The output buffers are inputs too: what they hold on entry is loaded here, handed to the store
  // and written back, so the caller must initialize them before the call.
  readSlots(b, slots);
  const int32_t result = qx::GETVGRD3(slots);
  if (result == 0) writeSlots(slots, b);
  return result;
} QX_GUARD

QX_EXPORT int32_t PUTVGRD3(const int32_t* numbers, const char* baseNames, const char* dependentNames,
                           const int32_t* stations, const double* distances, const double* slopes,
                           const double* curveLengths, const int32_t* rowCounts, const int32_t* present) try {
  QX_NEEDS_START(-1);
  // The buffers are only read.
  const CorrectionBuffers b{const_cast<int32_t*>(numbers),  const_cast<char*>(baseNames),
                            const_cast<char*>(dependentNames), const_cast<int32_t*>(stations),
                            const_cast<double*>(distances),   const_cast<double*>(slopes),
                            const_cast<double*>(curveLengths), const_cast<int32_t*>(rowCounts),
                            const_cast<int32_t*>(present)};
  if (!b.complete()) return -1;
  qx::CorrectionSlots slots;
  // The row counts in the slots stay as the caller gave them; the clamping below serves the check
  // alone.
  readSlots(b, slots);
  // The rows of the slots that are taken.
  for (std::size_t s = 0; s < slots.present.size(); ++s) {
    // Leftover values in an unused slot must not cause a refusal, so such slots are not checked,
    // though they still go to the store with the rest.
    if (slots.present[s] == 0) continue;
    // Keeps the view inside the ten rows of the slot: a count of 14 checks 10 rows, a negative
    // count checks none.
    const std::size_t rows = std::size_t(std::clamp(slots.rowCounts[s], 0, kCorrectionRows));
    // The span only points into the slot's vector, which is why the vector is taken by reference
    // and must outlive the check.
    const auto first = [rows](const std::vector<double>& values) { return std::span(values.data(), rows); };
    if (!qxexports::realsInReach(qxexports::FieldReals{kHeightsField, first(slots.distances[s])},
                                 qxexports::FieldReals{kHeightsField, first(slots.slopes[s])},
                                 qxexports::FieldReals{kHeightsField, first(slots.curveLengths[s])}))
      return -1;
  }
  return qx::PUTVGRD3(slots);
} QX_GUARD

QX_EXPORT int32_t DELVGRD3(const int32_t* number) try {
  QX_NEEDS_START(-1);
  if (number == nullptr) return -1;
  return qx::DELVGRD3(*number);
} QX_GUARD

QX_EXPORT int32_t GETVGRDNOTP(VgrdNoTpEntry* entries, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (entries == nullptr || count == nullptr) return -1;
  std::vector<qx::Text5> names;
  qx::GETVGRDNOTP(names);
  // An empty list leaves the entries untouched and ends with count 0 and return value 0.
  for (std::size_t i = 0; i < names.size(); ++i) {
    putNameBytes(names[i], entries[i].line);
    entries[i].number = int32_t(i + 1);
  }
  *count = int32_t(names.size());
  return 0;
} QX_GUARD

QX_EXPORT int32_t GETVGRDTP(const VgrdNoTpEntry* key, VgrdTpRecord* record) try {
  QX_NEEDS_START(-1);
  if (key == nullptr || record == nullptr) return -1;
  qx::VerticalProfile profile;
  int32_t number = 0;
  // The line is looked up by its name alone. The number in the key is not read; the record gets
  // the number the store reports.
  const qx::Text5 name = name5(key->line);
  const int32_t result = qx::GETVGRDTP(name, profile, number);
  if (result != 0) return result;
  putNameBytes(name, record->key.line);
  record->key.number = number;
  record->rowCount = profile.rowCount();
  record->gradeStart = profile.startGrade;
  record->gradeEnd = profile.endGrade;
  // Rows of the record beyond the profile's length keep what the caller had there, so readers must
  // go by rowCount.
  std::copy(profile.stations.begin(), profile.stations.end(), record->station);
  std::copy(profile.distances.begin(), profile.distances.end(), record->distance);
  std::copy(profile.heights.begin(), profile.heights.end(), record->height);
  std::copy(profile.curveLengths.begin(), profile.curveLengths.end(), record->curveLength);
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTVGRDTP(const VgrdNoTpEntry* key, const VgrdTpRecord* record) try {
  QX_NEEDS_START(-1);
  if (key == nullptr || record == nullptr) return -1;
  qx::VerticalProfile profile;
  profile.startGrade = record->gradeStart;
  profile.endGrade = record->gradeEnd;
  // The clamp keeps reading inside the fixed arrays of the record, while the unclamped rowCount
  // still goes to the store at the end.
  const std::size_t rows = std::size_t(std::clamp(record->rowCount, 0, qx::kRecordProfileRows));
  profile.stations.assign(record->station, record->station + rows);
  profile.distances.assign(record->distance, record->distance + rows);
  profile.heights.assign(record->height, record->height + rows);
  profile.curveLengths.assign(record->curveLength, record->curveLength + rows);
  if (!profileInReach(profile)) return -1;
  return qx::PUTVGRDTP(name5(key->line), profile, record->rowCount);
} QX_GUARD

QX_EXPORT int32_t DELVGRDTP(const VgrdNoTpEntry* key) try {
  QX_NEEDS_START(-1);
  if (key == nullptr) return -1;
  // As in the lookup, the name in the key decides and its number is ignored.
  return qx::DELVGRDTP(name5(key->line));
} QX_GUARD
