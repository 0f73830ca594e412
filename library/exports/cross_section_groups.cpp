// Cross-section groups: one group as loose arrays, the group list of the
// heights editor, and one group as the editor's picture record.
#include <algorithm>
#include <cstddef>
#include <array>
#include <iterator>
#include <cstring>
#include <span>
#include <vector>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "store/cross_section_groups.h"
#include "base/area_allocator.h"
#include "base/name_argument.h"

namespace {

qx::Text5 name5(const char* bytes) { return qx::Text5(qx::nameArgument(bytes)); }
void putName(const qx::Text5& name, char* to) { std::memcpy(to, name.bytes.data(), 5); }

// The loose arrays of GETCGRD/PUTCGRD as the caller's buffers hold them.
struct GroupBuffers {
  int32_t* segmentCount;
  char *lineNames, *referenceLine;
  int32_t *referenceVerticalLine, *referenceSegment, *rangeStations;
  double* rangeDistances;
  int32_t* stations;
  double *distances, *slopes, *lengths;
  int32_t *transitions, *rowCounts;
  char* curbNames;
  double *curbRises, *curbGradients;
  int32_t *leftCurbCount, *rightCurbCount;
  bool complete() const {
    return segmentCount && lineNames && referenceLine && referenceVerticalLine && referenceSegment &&
           rangeStations && rangeDistances && stations && distances && slopes && lengths && transitions &&
           rowCounts && curbNames && curbRises && curbGradients && leftCurbCount && rightCurbCount;
  }
};

template <class T>
void copyIn(const T* from, std::vector<T>& to) {
  std::copy_n(from, to.size(), to.begin());
}
template <class T>
void copyOut(const std::vector<T>& from, T* to) {
  std::copy(from.begin(), from.end(), to);
}

// Reads the buffers; names and curbs only as far as the counts reach (the
// caller's name buffers hold segmentCount + 1 and left + right slots).
void readGroup(const GroupBuffers& b, qx::GroupArrays& a, bool forOutput) {
  const qx::LimitCells& l = qx::sizeLimits();
  a.size(l.maxcl);
  a.segmentCount = *b.segmentCount;
  a.referenceLine = name5(b.referenceLine);
  a.referenceVerticalLine = *b.referenceVerticalLine;
  a.referenceSegment = *b.referenceSegment;
  a.leftCurbCount = *b.leftCurbCount;
  a.rightCurbCount = *b.rightCurbCount;
  copyIn(b.rangeStations, a.rangeStations);
  copyIn(b.rangeDistances, a.rangeDistances);
  copyIn(b.stations, a.stations);
  copyIn(b.distances, a.distances);
  copyIn(b.slopes, a.slopes);
  copyIn(b.lengths, a.lengths);
  copyIn(b.transitions, a.transitions);
  copyIn(b.rowCounts, a.rowCounts);
  if (forOutput) return;
  // The count is the caller's: cut before the slot of the last right line is added.
  const int32_t slots = std::clamp(a.segmentCount, -1, l.maxcg) + 1;
  for (int32_t i = 0; i < slots; ++i) a.lineNames[std::size_t(i)] = name5(b.lineNames + 5 * i);
  // The caller's curb buffers hold maxcl entries, left and right together.
  const int32_t curbs =
      std::min(std::clamp(a.leftCurbCount, 0, l.maxcl) + std::clamp(a.rightCurbCount, 0, l.maxcl), l.maxcl);
  a.curbNames.resize(std::size_t(curbs));
  a.curbRises.assign(b.curbRises, b.curbRises + curbs);
  a.curbGradients.assign(b.curbGradients, b.curbGradients + curbs);
  for (int32_t i = 0; i < curbs; ++i) a.curbNames[std::size_t(i)] = name5(b.curbNames + 5 * i);
}

// Every real of a cross-section group goes into a 10-column field of its
// cards ("CGRD ", "CGRD1", "CGRDL", "CGRDR"): taken as that field will hold
// it, so that the working set stores what it took.
constexpr int kGroupCardField = qxexports::kShortRealField;

// The reals of the group's segments (their slope ranges and rows) and curbs.
bool groupArraysInReach(const qx::GroupArrays& a) {
  const qx::LimitCells& l = qx::sizeLimits();
  const std::size_t maxcg = std::size_t(l.maxcg);
  // Segment k (1-based), end or row j (1-based): entry (k - 1) + (j - 1) maxcg.
  const auto at = [maxcg](int32_t k, int32_t j) { return std::size_t(k - 1) + std::size_t(j - 1) * maxcg; };
  for (int32_t k = 1; k <= std::clamp(a.segmentCount, 0, l.maxcg); ++k) {
    const double range[] = {a.rangeDistances[at(k, 1)], a.rangeDistances[at(k, 2)]};
    if (!qxexports::realsInReach(qxexports::FieldReals{kGroupCardField, range})) return false;
    for (int32_t j = 1; j <= std::clamp(a.rowCounts[std::size_t(k - 1)], 0, l.maxc1); ++j) {
      const double row[] = {a.distances[at(k, j)], a.slopes[at(k, j)], a.lengths[at(k, j)]};
      if (!qxexports::realsInReach(qxexports::FieldReals{kGroupCardField, row})) return false;
    }
  }
  return qxexports::realsInReach(qxexports::FieldReals{kGroupCardField, a.curbRises},
                                 qxexports::FieldReals{kGroupCardField, a.curbGradients});
}

void writeGroup(const qx::GroupArrays& a, const GroupBuffers& b) {
  *b.segmentCount = a.segmentCount;
  for (int32_t i = 0; a.segmentCount > 0 && i <= a.segmentCount; ++i)
    putName(a.lineNames[std::size_t(i)], b.lineNames + 5 * i);
  putName(a.referenceLine, b.referenceLine);
  *b.referenceVerticalLine = a.referenceVerticalLine;
  *b.referenceSegment = a.referenceSegment;
  copyOut(a.rangeStations, b.rangeStations);
  copyOut(a.rangeDistances, b.rangeDistances);
  copyOut(a.stations, b.stations);
  copyOut(a.distances, b.distances);
  copyOut(a.slopes, b.slopes);
  copyOut(a.lengths, b.lengths);
  copyOut(a.transitions, b.transitions);
  copyOut(a.rowCounts, b.rowCounts);
  const int32_t curbs = a.leftCurbCount + a.rightCurbCount;
  for (int32_t i = 0; i < curbs; ++i) {
    putName(a.curbNames[std::size_t(i)], b.curbNames + 5 * i);
    b.curbRises[i] = a.curbRises[std::size_t(i)];
    b.curbGradients[i] = a.curbGradients[std::size_t(i)];
  }
  *b.leftCurbCount = a.leftCurbCount;
  *b.rightCurbCount = a.rightCurbCount;
}

}  // namespace

QX_EXPORT int32_t GETCGRDNO(int32_t* numbers, int32_t* highest) try {
  QX_NEEDS_START(-1);
  if (numbers == nullptr || highest == nullptr) return -1;
  std::vector<int32_t> list;
  int32_t top = 0;
  const int32_t result = qx::GETCGRDNO(list, top);
  if (result != 0) return result;
  copyOut(list, numbers);
  *highest = top;
  return 0;
} QX_GUARD

QX_EXPORT int32_t GETCGRD(const int32_t* group, int32_t* segmentCount, char* lineNames, char* referenceLine,
                          int32_t* referenceVerticalLine, int32_t* referenceSegment, int32_t* rangeStations,
                          double* rangeDistances, int32_t* stations, double* distances, double* slopes,
                          double* lengths, int32_t* transitions, int32_t* rowCounts, char* curbNames,
                          double* curbRises, double* curbGradients, int32_t* leftCurbCount,
                          int32_t* rightCurbCount) try {
  QX_NEEDS_START(-1);
  const GroupBuffers b{segmentCount, lineNames,  referenceLine, referenceVerticalLine, referenceSegment,
                       rangeStations, rangeDistances, stations, distances, slopes, lengths, transitions, rowCounts,
                       curbNames, curbRises, curbGradients, leftCurbCount, rightCurbCount};
  if (group == nullptr || !b.complete()) return -1;
  // The arrays start as the caller's, so that what the group does not fill stays.
  qx::GroupArrays a;
  readGroup(b, a, true);
  const int32_t before = a.segmentCount;
  a.segmentCount = -1;  // set by a group that was read, also one reported with an error
  const int32_t result = qx::GETCGRD(*group, a);
  if (a.segmentCount < 0) {
    *segmentCount = before;
    return result;
  }
  writeGroup(a, b);
  return result;
} QX_GUARD

QX_EXPORT int32_t PUTCGRD(const int32_t* group, const int32_t* segmentCount, const char* lineNames,
                          const char* referenceLine, const int32_t* referenceVerticalLine,
                          const int32_t* referenceSegment, const int32_t* rangeStations, const double* rangeDistances,
                          const int32_t* stations, const double* distances, const double* slopes,
                          const double* lengths, const int32_t* transitions, const int32_t* rowCounts,
                          const char* curbNames, const double* curbRises, const double* curbGradients,
                          const int32_t* leftCurbCount, const int32_t* rightCurbCount) try {
  QX_NEEDS_START(-1);
  // The buffers are only read.
  const GroupBuffers b{const_cast<int32_t*>(segmentCount),   const_cast<char*>(lineNames),
                       const_cast<char*>(referenceLine),     const_cast<int32_t*>(referenceVerticalLine),
                       const_cast<int32_t*>(referenceSegment), const_cast<int32_t*>(rangeStations),
                       const_cast<double*>(rangeDistances),  const_cast<int32_t*>(stations),
                       const_cast<double*>(distances),       const_cast<double*>(slopes),
                       const_cast<double*>(lengths),         const_cast<int32_t*>(transitions),
                       const_cast<int32_t*>(rowCounts),      const_cast<char*>(curbNames),
                       const_cast<double*>(curbRises),       const_cast<double*>(curbGradients),
                       const_cast<int32_t*>(leftCurbCount),  const_cast<int32_t*>(rightCurbCount)};
  if (group == nullptr || !b.complete()) return -1;
  qx::GroupArrays a;
  readGroup(b, a, false);
  if (!groupArraysInReach(a)) return -1;
  return qx::PUTCGRD(*group, a);
} QX_GUARD

QX_EXPORT int32_t DELCGRD(const int32_t* group) try {
  QX_NEEDS_START(-1);
  if (group == nullptr) return -1;
  return qx::DELCGRD(*group);
} QX_GUARD

QX_EXPORT int32_t GETCGRDNOTP(CgrdNoTpEntry* entries, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (entries == nullptr || count == nullptr) return -1;
  std::vector<qx::GroupListEntry> list;
  qx::GETCGRDNOTP(list);
  for (std::size_t i = 0; i < list.size(); ++i) {
    entries[i].number = list[i].number;
    std::memcpy(entries[i].name, list[i].name.bytes.data(), sizeof entries[i].name);
  }
  *count = int32_t(list.size());
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTCGRDNOTP(const CgrdNoTpEntry* entries, const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (entries == nullptr || count == nullptr) return -1;
  // Entries are read only as far as the list can reach; a longer count is refused with its message.
  const int32_t n = std::clamp(*count, 0, qx::sizeLimits().maxgr);
  std::vector<qx::GroupListEntry> list(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    list[std::size_t(i)].number = entries[i].number;
    list[std::size_t(i)].name.assign(std::string_view(entries[i].name, sizeof entries[i].name));
  }
  return qx::PUTCGRDNOTP(list, *count);
} QX_GUARD

namespace {

// The picture moves between the library and the record in either direction.
enum class Direction { ToRecord, FromRecord };

template <class T>
void conv(T& library, T& record, Direction d) {
  if (d == Direction::ToRecord) {
    record = library;
  } else {
    library = record;
  }
}
template <class T, std::size_t N>
void conv(std::array<T, N>& library, T (&record)[N], Direction d) {
  if (d == Direction::ToRecord) {
    std::copy(library.begin(), library.end(), record);
  } else {
    std::copy(std::begin(record), std::end(record), library.begin());
  }
}
void conv(qx::Text5& library, char (&record)[5], Direction d) {
  if (d == Direction::ToRecord) {
    putName(library, record);
  } else {
    library = name5(record);
  }
}

void convSection(qx::PictureSection& library, CgrdSection& record, Direction d) {
  conv(library.type, record.type, d);
  conv(library.rowCount, record.rowCount, d);
  conv(library.stations, record.station, d);
  conv(library.distances, record.distance, d);
  conv(library.slopes, record.slope, d);
  conv(library.lengths, record.value, d);
  conv(library.transitions, record.code, d);
  // The curb's rise, a 64-bit real, fills the two words at 1,568.
  static_assert(offsetof(CgrdSection, word2) == offsetof(CgrdSection, word1) + 4, "rise in two words");
  if (d == Direction::ToRecord) {
    std::memcpy(&record.word1, &library.rise, sizeof library.rise);
  } else {
    std::memcpy(&library.rise, &record.word1, sizeof library.rise);
  }
  conv(library.verticalLine, record.name1, d);
  conv(library.startStation, record.rangeStartNumber, d);
  conv(library.endStation, record.rangeEndNumber, d);
  conv(library.startDistance, record.rangeStartDistance, d);
  conv(library.endDistance, record.rangeEndDistance, d);
  conv(library.slopeDirectionLine, record.name2, d);
}

void convPicture(qx::GroupPicture& p, CgrdTpRecord& record, Direction d) {
  for (int k = 0; k < qx::kPictureSlots; ++k) {
    const std::size_t slot = std::size_t(k + 1);
    conv(p.slotLine[slot], record.lineSlots[k].line, d);
    conv(p.slotVerticalLine[slot], record.lineSlots[k].vertical, d);
    conv(p.slotSequence[slot], record.slotWord[k], d);
  }
  for (int k = 0; k <= qx::kPictureSlots; ++k) {
    convSection(p.sections[std::size_t(k)], record.sections[k], d);
    conv(p.order[std::size_t(k)], record.sectionKind[k], d);
  }
  conv(p.sectionCount, record.lineCount, d);
  conv(p.trailingNumber, record.boundary, d);
}

// The reals of the sections the picture lists: a curb's rise and slope, a
// carriageway's rows and slope range.
bool pictureInReach(const qx::GroupPicture& p) {
  for (int32_t k = 1; k <= std::clamp(p.sectionCount, 0, qx::kPictureSlots); ++k) {
    const int32_t record = p.order[std::size_t(k)];
    if (record < 1 || record > qx::kPictureSlots) continue;  // refused by the change
    const qx::PictureSection& s = p.sections[std::size_t(record)];
    if (s.type == qx::kLeftCurb || s.type == qx::kRightCurb) {
      const double curb[] = {s.rise, s.slopes[0]};
      if (!qxexports::realsInReach(qxexports::FieldReals{kGroupCardField, curb})) return false;
    } else if (s.type == qx::kCarriageway) {
      const std::size_t rows = std::size_t(std::clamp(s.rowCount, 0, qx::kPictureRows));
      const double range[] = {s.startDistance, s.endDistance};
      if (!qxexports::realsInReach(qxexports::FieldReals{kGroupCardField, std::span(s.distances.data(), rows)},
                                   qxexports::FieldReals{kGroupCardField, std::span(s.slopes.data(), rows)},
                                   qxexports::FieldReals{kGroupCardField, range}))
        return false;
      // A section length in single precision, widened as the change widens it.
      for (std::size_t j = 0; j < rows; ++j)
        if (!qxexports::realsInReach(qxexports::FieldReals{kGroupCardField, double(s.lengths[j])})) return false;
    }
  }
  return true;
}

}  // namespace

QX_EXPORT int32_t GETCGRDTP(const CgrdNoTpEntry* entry, CgrdTpRecord* record) try {
  QX_NEEDS_START(-1);
  if (entry == nullptr || record == nullptr) return -1;
  qx::GroupPicture p;
  const int32_t result = qx::GETCGRDTP(entry->number, p);
  if (result != 0) return result;
  std::memmove(&record->head, entry, sizeof record->head);
  // Bytes the picture does not name: blank in the slots, zero in the sections.
  for (CgrdLineSlot& slot : record->lineSlots) std::memset(&slot, ' ', sizeof slot);
  for (CgrdSection& section : record->sections) std::memset(&section, 0, sizeof section);
  convPicture(p, *record, Direction::ToRecord);
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTCGRDTP(const CgrdNoTpEntry* entry, const CgrdTpRecord* record) try {
  QX_NEEDS_START(-1);
  if (entry == nullptr || record == nullptr) return -1;
  qx::GroupPicture p;
  // The record is only read.
  convPicture(p, const_cast<CgrdTpRecord&>(*record), Direction::FromRecord);
  if (!pictureInReach(p)) return -1;
  return qx::PUTCGRDTP(entry->number, p);
} QX_GUARD
