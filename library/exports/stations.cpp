// Stations: station lines, chainage breaks and valid ranges, and stations of distances.
#include <algorithm>
#include <cstring>
#include <string>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/station.h"
#include "base/name_argument.h"
#include "store/station_queries.h"

namespace {

// Moves the station item of a line between the caller's loose arrays and a qx::StationDefinition,
// which the qx:: store functions read and write. Reads fetch the definition and spread it over the
// caller's pointers. Writes go the other way: counts are checked before arrays are read, and reals
// before the store is called. The calls that change only part of an item first read the stored
// one, alter that part and write the whole back, so the rest survives. A stored item that reads as
// -2 is still handed out by the getters, but the partial writers and the deleters leave it alone.
struct BreakArrays {
  int32_t* kinds;
  int32_t* startNumbers;
  double* startRemainders;
  int32_t* endNumbers;
  double* endRemainders;
};

// Parallel arrays, entry k of each describing range k. The two names are not separate strings but
// 5-byte slots in one block, without terminators, so range 2 has its left name in bytes 10 to 14.
struct RangeArrays {
  char* left;
  char* right;
  int32_t* startNumbers;
  double* startRemainders;
  int32_t* endNumbers;
  double* endRemainders;
};

// Blanks the caller's maxst1 ranges, found or not.
void clearRanges(RangeArrays r) {
  // The caller must provide room for maxst1 ranges however few the line has, since every slot is
  // written here.
  const int32_t maxst1 = qx::sizeLimits().maxst1;
  for (int32_t k = 0; k < maxst1; ++k) {
    std::memset(r.left + 5 * k, ' ', 5);
    std::memset(r.right + 5 * k, ' ', 5);
    r.startNumbers[k] = 0;
    r.startRemainders[k] = 0.0;
    r.endNumbers[k] = 0;
    r.endRemainders[k] = 0.0;
  }
}

// Copies the breaks and ranges into the caller's arrays of maxst0 and maxst1 entries.
void putBreaksAndRanges(const qx::StationDefinition& d, BreakArrays b, int32_t* breakCount, RangeArrays r,
                        int32_t* rangeCount) {
  // Only the slots of breaks held in the definition are written; unlike the ranges, the remaining
  // break slots keep what the caller had in them. The count handed back comes from the
  // definition's own breakCount, not from this loop.
  for (std::size_t k = 0; k < d.breaks.size(); ++k) {
    b.kinds[k] = d.breaks[k].kind;
    b.startNumbers[k] = d.breaks[k].startNumber;
    b.startRemainders[k] = d.breaks[k].startRemainder;
    b.endNumbers[k] = d.breaks[k].endNumber;
    b.endRemainders[k] = d.breaks[k].endRemainder;
  }
  *breakCount = d.breakCount;
  for (std::size_t k = 0; k < d.ranges.size(); ++k) {
    // Exactly 5 bytes are copied and no NUL is added, so the name in the definition has to be a
    // full 5-byte field.
    std::memcpy(r.left + 5 * k, d.ranges[k].left.data(), 5);
    std::memcpy(r.right + 5 * k, d.ranges[k].right.data(), 5);
    r.startNumbers[k] = d.ranges[k].startNumber;
    r.startRemainders[k] = d.ranges[k].startRemainder;
    r.endNumbers[k] = d.ranges[k].endNumber;
    r.endRemainders[k] = d.ranges[k].endRemainder;
  }
  *rangeCount = int32_t(d.ranges.size());
}

}  // namespace

QX_EXPORT int32_t GETSTALALL(const char* line, int32_t* element, int32_t* number, int32_t* interval,
                             double* remainder, int32_t* displayMode, int32_t* breakKinds, int32_t* breakStartNumbers,
                             double* breakStartRemainders, int32_t* breakEndNumbers, double* breakEndRemainders,
                             int32_t* breakCount, char* rangeLeft, char* rangeRight, int32_t* rangeStartNumbers,
                             double* rangeStartRemainders, int32_t* rangeEndNumbers, double* rangeEndRemainders,
                             int32_t* rangeCount) try {
  QX_NEEDS_START(-1);
  // Every pointer is required, even for a caller interested in a few values only, because all of
  // them are written below without further tests.
  if (!line || !element || !number || !interval || !remainder || !displayMode || !breakKinds || !breakStartNumbers ||
      !breakStartRemainders || !breakEndNumbers || !breakEndRemainders || !breakCount || !rangeLeft || !rangeRight ||
      !rangeStartNumbers || !rangeStartRemainders || !rangeEndNumbers || !rangeEndRemainders || !rangeCount)
    return -1;
  const RangeArrays ranges{rangeLeft, rangeRight, rangeStartNumbers, rangeStartRemainders, rangeEndNumbers,
                           rangeEndRemainders};
  // Done before the lookup, so a line without a station item leaves blank ranges behind instead of
  // those of an earlier call.
  clearRanges(ranges);
  qx::StationDefinition d;
  const int32_t result = qx::GETSTALALL(qx::nameArgument(line), d);
  // Only -1 ends the call here, with the scalars, the breaks and both counts untouched. Any other
  // result, -2 included, still fills the outputs and is returned with them.
  if (result == -1) return result;
  *element = d.element;
  *number = d.number;
  *interval = d.interval;
  *remainder = d.remainder;
  *displayMode = d.displayMode;
  putBreaksAndRanges(d, {breakKinds, breakStartNumbers, breakStartRemainders, breakEndNumbers, breakEndRemainders},
                     breakCount, ranges, rangeCount);
  return result;
} QX_GUARD

namespace {

// Reads the caller's breaks and ranges; false when a count lies outside the
// arrays (maxst0 breaks, maxst1 ranges).
bool takeBreaksAndRanges(BreakArrays b, int32_t breakCount, RangeArrays r, int32_t rangeCount,
                         qx::StationDefinition& d) {
  // The counts bound the loops below, so they are tested before the first array element is read. A
  // full array is accepted: a count equal to its limit passes, one more is refused.
  if (breakCount < 0 || breakCount > qx::sizeLimits().maxst0 || rangeCount < 0 ||
      rangeCount > qx::sizeLimits().maxst1)
    return false;
  // The definition is emptied first, so it ends up with exactly the caller's entries and not with
  // additions to older ones.
  d.breaks.clear();
  d.ranges.clear();
  for (int32_t k = 0; k < breakCount; ++k)
    d.breaks.push_back({b.kinds[k], b.startNumbers[k], b.startRemainders[k], b.endNumbers[k], b.endRemainders[k]});
  // Kept in step with the vector by hand, as the definition stores the break count separately; the
  // ranges have no such field to set.
  d.breakCount = breakCount;
  // Names are taken as raw 5-byte fields, blanks included, because a slot has no terminator: for k
  // = 1 the left name is bytes 5 to 9.
  for (int32_t k = 0; k < rangeCount; ++k)
    d.ranges.push_back({std::string(r.left + 5 * k, 5), std::string(r.right + 5 * k, 5), r.startNumbers[k],
                        r.startRemainders[k], r.endNumbers[k], r.endRemainders[k]});
  return true;
}

}  // namespace

namespace {

// Writes (mode 1) or deletes the station item of a line; its reals lie within reach.
int32_t putStations(const char* line, const qx::StationDefinition& d, int32_t mode) {
  // A deletion skips these checks. For a write, one real out of reach refuses the whole item
  // before the store is called, so nothing is written in part.
  if (mode == 1) {
    if (!qxexports::realsInReach(d.remainder)) return -1;
    for (const auto& b : d.breaks)
      if (!qxexports::realsInReach(b.startRemainder, b.endRemainder)) return -1;
    for (const auto& r : d.ranges)
      if (!qxexports::realsInReach(r.startRemainder, r.endRemainder)) return -1;
  }
  return qx::PUTSTALALL(qx::nameArgument(line), d, mode);
}

}  // namespace

QX_EXPORT int32_t PUTSTALALL(const char* line, int32_t* element, int32_t* number, int32_t* interval,
                             double* remainder, int32_t* displayMode, int32_t* breakKinds, int32_t* breakStartNumbers,
                             double* breakStartRemainders, int32_t* breakEndNumbers, double* breakEndRemainders,
                             int32_t* breakCount, char* rangeLeft, char* rangeRight, int32_t* rangeStartNumbers,
                             double* rangeStartRemainders, int32_t* rangeEndNumbers, double* rangeEndRemainders,
                             int32_t* rangeCount, int32_t* mode) try {
  QX_NEEDS_START(-1);
  if (!line || !element || !number || !interval || !remainder || !displayMode || !breakKinds || !breakStartNumbers ||
      !breakStartRemainders || !breakEndNumbers || !breakEndRemainders || !breakCount || !rangeLeft || !rangeRight ||
      !rangeStartNumbers || !rangeStartRemainders || !rangeEndNumbers || !rangeEndRemainders || !rangeCount || !mode)
    return -1;
  // The scalars are taken over in any mode, so their pointers must be valid for a deletion too.
  qx::StationDefinition d;
  d.element = *element;
  d.number = *number;
  d.interval = *interval;
  d.remainder = *remainder;
  d.displayMode = *displayMode;
  // Breaks and ranges are read only for a write. In another mode the counts are not looked at and
  // the definition goes on with none of either.
  if (*mode == 1 &&
      !takeBreaksAndRanges({breakKinds, breakStartNumbers, breakStartRemainders, breakEndNumbers, breakEndRemainders},
                           *breakCount,
                           {rangeLeft, rangeRight, rangeStartNumbers, rangeStartRemainders, rangeEndNumbers,
                            rangeEndRemainders},
                           *rangeCount, d))
    return -1;
  return putStations(line, d, *mode);
} QX_GUARD

QX_EXPORT int32_t PUTSTAL(const char* line, int32_t* element, int32_t* number, int32_t* interval,
                          double* remainder) try {
  QX_NEEDS_START(-1);
  if (!line || !element || !number || !interval || !remainder) return -1;
  qx::StationDefinition d;
  // The stored item is read first because the write replaces breaks, ranges and display mode as
  // well. This call has no arguments for them, so they are carried over from here.
  const int32_t read = qx::GETSTALALL(qx::nameArgument(line), d);
  // An item with more breaks than the calculation holds is not rewritten:
  // its breaks would be lost.
  if (read == -2) return -2;
  if (read == -1) {
    // Starts from a fresh definition, so that nothing a failed read may have put into d gets into
    // the new item.
    d = qx::StationDefinition{};
    // A new station line shows station distances when the lists use the railway form.
    const int32_t option11 = qx::engineTables().switches.contOption(11);
    // Tests the hundreds digit of the option: 1234 / 100 = 12 and 12 % 10 = 2 give mode 1, while
    // 1034 / 100 = 10 and 10 % 10 = 0 give mode 0.
    d.displayMode = (option11 / 100) % 10 != 0 ? 1 : 0;
  }
  // Only these four values change on an existing item; its display mode stays as stored.
  d.element = *element;
  d.number = *number;
  d.interval = *interval;
  d.remainder = *remainder;
  return putStations(line, d, 1);
} QX_GUARD

QX_EXPORT int32_t DELSTAL(const char* line) try {
  QX_NEEDS_START(-1);
  if (!line) return -1;
  qx::StationDefinition d;
  const int32_t read = qx::GETSTALALL(qx::nameArgument(line), d);
  // Deletes only what reads back with 0. Otherwise the read's own code is returned, so the caller
  // can tell a missing item (-1) from one with too many breaks (-2).
  if (read != 0) return read;
  return qx::PUTSTALALL(qx::nameArgument(line), d, 0);
} QX_GUARD

QX_EXPORT int32_t PUTFUKUSUSTAL1(const char* line, int32_t* displayMode, int32_t* breakKinds,
                                 int32_t* breakStartNumbers, double* breakStartRemainders, int32_t* breakEndNumbers,
                                 double* breakEndRemainders, int32_t* breakCount, char* rangeLeft, char* rangeRight,
                                 int32_t* rangeStartNumbers, double* rangeStartRemainders, int32_t* rangeEndNumbers,
                                 double* rangeEndRemainders, int32_t* rangeCount) try {
  QX_NEEDS_START(-1);
  if (!line) return -1;
  qx::StationDefinition d;
  const int32_t read = qx::GETSTALALL(qx::nameArgument(line), d);
  // This call only alters an existing item and never creates one: a line without stations returns
  // -1 here.
  if (read != 0) return read;
  int32_t write = 1;
  // Goes through the exported function, not the one in qx, to get its null, count and reach
  // checks. The four scalars just read are passed back unchanged; the mode is a pointer argument,
  // hence the local variable.
  return PUTSTALALL(line, &d.element, &d.number, &d.interval, &d.remainder, displayMode, breakKinds,
                    breakStartNumbers, breakStartRemainders, breakEndNumbers, breakEndRemainders, breakCount,
                    rangeLeft, rangeRight, rangeStartNumbers, rangeStartRemainders, rangeEndNumbers,
                    rangeEndRemainders, rangeCount, &write);
} QX_GUARD

QX_EXPORT int32_t DELFUKUSUSTAL1(const char* line) try {
  QX_NEEDS_START(-1);
  if (!line) return -1;
  qx::StationDefinition d;
  const int32_t read = qx::GETSTALALL(qx::nameArgument(line), d);
  if (read != 0) return read;
  // Only the ranges go; breaks, display mode and the scalars are written back as they were read.
  d.ranges.clear();
  return qx::PUTSTALALL(qx::nameArgument(line), d, 1);
} QX_GUARD

QX_EXPORT int32_t GETSTAL(const char* line, int32_t* element, int32_t* number, int32_t* interval,
                          double* remainder) try {
  QX_NEEDS_START(-1);
  if (!line || !element || !number || !interval || !remainder) return -1;
  qx::StationDefinition d;
  const int32_t result = qx::GETSTALALL(qx::nameArgument(line), d);
  // With -2 the four values are still delivered, and the code tells the caller about the breaks.
  if (result == -1) return result;
  *element = d.element;
  *number = d.number;
  *interval = d.interval;
  *remainder = d.remainder;
  return result;
} QX_GUARD

QX_EXPORT int32_t GETFUKUSUSTAL1(const char* line, int32_t* displayMode, int32_t* breakKinds,
                                 int32_t* breakStartNumbers, double* breakStartRemainders, int32_t* breakEndNumbers,
                                 double* breakEndRemainders, int32_t* breakCount, char* rangeLeft, char* rangeRight,
                                 int32_t* rangeStartNumbers, double* rangeStartRemainders, int32_t* rangeEndNumbers,
                                 double* rangeEndRemainders, int32_t* rangeCount) try {
  QX_NEEDS_START(-1);
  // Placeholders for the four values this call does not return; GETSTALALL refuses null pointers,
  // so they need somewhere to go. It also checks the remaining arguments.
  int32_t element = 0, number = 0, interval = 0;
  double remainder = 0.0;
  return GETSTALALL(line, &element, &number, &interval, &remainder, displayMode, breakKinds, breakStartNumbers,
                    breakStartRemainders, breakEndNumbers, breakEndRemainders, breakCount, rangeLeft, rangeRight,
                    rangeStartNumbers, rangeStartRemainders, rangeEndNumbers, rangeEndRemainders, rangeCount);
} QX_GUARD

QX_EXPORT int32_t ISSTAL(const char* line) try {
  QX_NEEDS_START(0);
  if (!line) return 0;
  qx::StationDefinition d;
  // Here -1 means yes and 0 means no, the reverse of the status codes around it. An item that
  // reads as -2 counts as no.
  return qx::GETSTALALL(qx::nameArgument(line), d) == 0 ? -1 : 0;
} QX_GUARD

QX_EXPORT int32_t LENGTH2STATION(double* distance, const char* line, char* text) try {
  QX_NEEDS_START(-1);
  if (!distance || !line || !text) return -1;
  std::string station;
  const int32_t result = qx::LENGTH2STATION(*distance, qx::nameArgument(line), station);
  // A station the text cannot hold comes back as asterisks, with the failure.
  if (station.size() == 16) std::memcpy(text, station.data(), 16);
  return result;
} QX_GUARD

QX_EXPORT int32_t LENGTH2STATION2(double* distance, const char* line, double* number, double* remainder) try {
  QX_NEEDS_START(-1);
  if (!distance || !line || !number || !remainder) return -1;
  return qx::LENGTH2STATION2(*distance, qx::nameArgument(line), *number, *remainder);
} QX_GUARD
