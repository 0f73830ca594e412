#include "store/station_queries.h"

#include <algorithm>
#include <cstring>

#include "geometry/line_lookup.h"
#include "geometry/table_names.h"
#include "geometry/station.h"
#include "store/card_numbers.h"
#include "store/data_areas.h"
#include "store/definition_order.h"
#include "store/name_fields.h"
#include "store/fixcol.h"
#include "store/record_store.h"
#include "store/name_argument.h"

namespace qx {

int32_t GETSTALALL(const std::string& line, StationDefinition& definition) {
  const int32_t maxst0 = areas().limits.maxst0, maxst1 = areas().limits.maxst1;
  definition = StationDefinition{};
  drewind();
  bool found = false;
  for (int32_t walked = 0; walked < kStoreWalkLimit; ++walked) {
    StoreItem item;
    dread(item);
    if (item.category == kCategoryEnd) break;
    if (item.category == kCategoryStations && item.name == line) {
      found = true;
      break;
    }
    dskip();
  }
  if (!found) {
    drewind();
    return -1;
  }

  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
    const std::string_view card = storeCard(k);
    const std::string_view tag = card.substr(0, 5);
    if (tag == "STAL ") {
      fixcol::Reader(card, "(10X,2I5,F10.0,I5,I5)") >> definition.element >> definition.number >>
          definition.remainder >> definition.interval >> definition.displayMode;
    } else if (tag == "STAL0") {
      StationBreakCard b;
      fixcol::Reader(card, "(15X,2(I5,F10.0),I5)") >> b.startNumber >> b.startRemainder >> b.endNumber >>
          b.endRemainder >> b.kind;
      if (++definition.breakCount <= maxst0) definition.breaks.push_back(b);
    } else if (tag == "STAL1") {
      StationRangeCard r;
      fixcol::Reader(card, "(5X,2A5,2(I5,F10.0))") >> r.left >> r.right >> r.startNumber >> r.startRemainder >>
          r.endNumber >> r.endRemainder;
      // The caller's arrays hold maxst1 ranges: further cards are not read.
      if (int32_t(definition.ranges.size()) < maxst1) definition.ranges.push_back(r);
    }
  }
  drewind();
  if (definition.breakCount > maxst0) {
    warningBox("ブレーキが数超");
    return -2;
  }
  return 0;
}

namespace {

// Order message of a station item whose range lines stand after an item that
// uses the stations.
constexpr std::string_view kRangeOrderMessage =
    "定義の順番に矛盾があります。左側ライン、右側ラインを定義する前に測点データを参照しているデータがあるかもしれません。"
    "そのときは左側ライン、右側ラインの各々を呼び出して確定ボタンを押した後、再び測点の定義を行ってみてください。";

bool blankName(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

void writeStationItem(const std::string& line, const StationDefinition& d) {
  fixcol::Writer head("(A5,A5,2I5,A10,I5,I5.0)");
  head << std::string_view("STAL ") << std::string_view(line) << d.element << d.number
       << std::string_view(FORMND(d.remainder, 10)) << d.interval << d.displayMode;
  dwritecard(head.str());
  for (const StationBreakCard& b : d.breaks) {
    fixcol::Writer card("(A5,10X,2(I5,A10),I5.0)");
    card << std::string_view("STAL0") << b.startNumber << std::string_view(FORMND(b.startRemainder, 10))
         << b.endNumber << std::string_view(FORMND(b.endRemainder, 10)) << b.kind;
    dwritecard(card.str());
  }
  for (const StationRangeCard& r : d.ranges) {
    if (blankName(r.left) && blankName(r.right)) continue;
    fixcol::Writer card("(A5,2A5,2(I5,A10))");
    card << std::string_view("STAL1") << std::string_view(r.left) << std::string_view(r.right) << r.startNumber
         << std::string_view(FORMND(r.startRemainder, 10)) << r.endNumber
         << std::string_view(FORMND(r.endRemainder, 10));
    dwritecard(card.str());
  }
}

}  // namespace

int32_t PUTSTALALL(const std::string& line, const StationDefinition& definition, int32_t mode) {
  // The calculation holds maxst0 breaks and maxst1 ranges a station line: a
  // longer item is refused rather than stored for a run that must fail.
  if (int32_t(definition.breaks.size()) > areas().limits.maxst0 ||
      int32_t(definition.ranges.size()) > areas().limits.maxst1)
    return -1;
  StoreChange change;
  change.routine = "putstalall";
  change.defines = {NamePair{kNameStations, line}};
  if (mode != 1) {
    change.deletes = true;
    return dchange(change);
  }
  change.references = {NamePair{kNameLine, line}};
  for (const StationRangeCard& r : definition.ranges) {
    change.references.push_back(NamePair{kNameLine, r.left});
    change.references.push_back(NamePair{kNameLine, r.right});
  }
  dunique(change.references);
  change.orderMessage = kRangeOrderMessage;
  change.writeItem = [&line, &definition] { writeStationItem(line, definition); };
  return dchange(change);
}

int32_t LENGTH2STATION(double distance, const std::string& line, std::string& text) {
  const int32_t station = stationLineOf(LINNO(nameWords(line)));
  if (station == 0) return -1;
  std::string station15;
  STATXT(station, distance, station15);
  text.assign(16, ' ');
  text.replace(0, station15.size(), station15);
  return 0;
}

int32_t LENGTH2STATION2(double distance, const std::string& line, double& number, double& remainder) {
  const int32_t station = stationLineOf(LINNO(nameWords(line)));
  if (station == 0) return -1;
  // Six decimals for the call: the plan view labels the nearest whole station.
  int32_t& displayMode = areas().engine.switches.contOption(10);
  const int32_t saved = displayMode;
  displayMode = 6;
  double length = distance;
  LENSTA(station, length, number, remainder, kLengthToStation);
  displayMode = saved;
  return 0;
}

}  // namespace qx

namespace {

struct BreakArrays {
  int32_t* kinds;
  int32_t* startNumbers;
  double* startRemainders;
  int32_t* endNumbers;
  double* endRemainders;
};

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
  const int32_t maxst1 = qx::areas().limits.maxst1;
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
  for (std::size_t k = 0; k < d.breaks.size(); ++k) {
    b.kinds[k] = d.breaks[k].kind;
    b.startNumbers[k] = d.breaks[k].startNumber;
    b.startRemainders[k] = d.breaks[k].startRemainder;
    b.endNumbers[k] = d.breaks[k].endNumber;
    b.endRemainders[k] = d.breaks[k].endRemainder;
  }
  *breakCount = d.breakCount;
  for (std::size_t k = 0; k < d.ranges.size(); ++k) {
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
                             int32_t* rangeCount) {
  if (!line || !element || !number || !interval || !remainder || !displayMode || !breakKinds || !breakStartNumbers ||
      !breakStartRemainders || !breakEndNumbers || !breakEndRemainders || !breakCount || !rangeLeft || !rangeRight ||
      !rangeStartNumbers || !rangeStartRemainders || !rangeEndNumbers || !rangeEndRemainders || !rangeCount)
    return -1;
  const RangeArrays ranges{rangeLeft, rangeRight, rangeStartNumbers, rangeStartRemainders, rangeEndNumbers,
                           rangeEndRemainders};
  clearRanges(ranges);
  qx::StationDefinition d;
  const int32_t result = qx::GETSTALALL(qx::nameArgument(line), d);
  if (result == -1) return result;
  *element = d.element;
  *number = d.number;
  *interval = d.interval;
  *remainder = d.remainder;
  *displayMode = d.displayMode;
  putBreaksAndRanges(d, {breakKinds, breakStartNumbers, breakStartRemainders, breakEndNumbers, breakEndRemainders},
                     breakCount, ranges, rangeCount);
  return result;
}

namespace {

// Reads the caller's breaks and ranges; false when a count lies outside the
// arrays (maxst0 breaks, maxst1 ranges).
bool takeBreaksAndRanges(BreakArrays b, int32_t breakCount, RangeArrays r, int32_t rangeCount,
                         qx::StationDefinition& d) {
  if (breakCount < 0 || breakCount > qx::areas().limits.maxst0 || rangeCount < 0 ||
      rangeCount > qx::areas().limits.maxst1)
    return false;
  d.breaks.clear();
  d.ranges.clear();
  for (int32_t k = 0; k < breakCount; ++k)
    d.breaks.push_back({b.kinds[k], b.startNumbers[k], b.startRemainders[k], b.endNumbers[k], b.endRemainders[k]});
  d.breakCount = breakCount;
  for (int32_t k = 0; k < rangeCount; ++k)
    d.ranges.push_back({std::string(r.left + 5 * k, 5), std::string(r.right + 5 * k, 5), r.startNumbers[k],
                        r.startRemainders[k], r.endNumbers[k], r.endRemainders[k]});
  return true;
}

}  // namespace

QX_EXPORT int32_t PUTSTALALL(const char* line, int32_t* element, int32_t* number, int32_t* interval,
                             double* remainder, int32_t* displayMode, int32_t* breakKinds, int32_t* breakStartNumbers,
                             double* breakStartRemainders, int32_t* breakEndNumbers, double* breakEndRemainders,
                             int32_t* breakCount, char* rangeLeft, char* rangeRight, int32_t* rangeStartNumbers,
                             double* rangeStartRemainders, int32_t* rangeEndNumbers, double* rangeEndRemainders,
                             int32_t* rangeCount, int32_t* mode) {
  if (!line || !element || !number || !interval || !remainder || !displayMode || !breakKinds || !breakStartNumbers ||
      !breakStartRemainders || !breakEndNumbers || !breakEndRemainders || !breakCount || !rangeLeft || !rangeRight ||
      !rangeStartNumbers || !rangeStartRemainders || !rangeEndNumbers || !rangeEndRemainders || !rangeCount || !mode)
    return -1;
  qx::StationDefinition d;
  d.element = *element;
  d.number = *number;
  d.interval = *interval;
  d.remainder = *remainder;
  d.displayMode = *displayMode;
  if (*mode == 1 &&
      !takeBreaksAndRanges({breakKinds, breakStartNumbers, breakStartRemainders, breakEndNumbers, breakEndRemainders},
                           *breakCount,
                           {rangeLeft, rangeRight, rangeStartNumbers, rangeStartRemainders, rangeEndNumbers,
                            rangeEndRemainders},
                           *rangeCount, d))
    return -1;
  return qx::PUTSTALALL(qx::nameArgument(line), d, *mode);
}

QX_EXPORT int32_t PUTSTAL(const char* line, int32_t* element, int32_t* number, int32_t* interval, double* remainder) {
  if (!line || !element || !number || !interval || !remainder) return -1;
  qx::StationDefinition d;
  const int32_t read = qx::GETSTALALL(qx::nameArgument(line), d);
  // An item with more breaks than the calculation holds is not rewritten:
  // its breaks would be lost.
  if (read == -2) return -2;
  if (read == -1) {
    d = qx::StationDefinition{};
    // A new station line shows station distances when the lists use the railway form.
    const int32_t option11 = qx::areas().engine.switches.contOption(11);
    d.displayMode = (option11 / 100) % 10 != 0 ? 1 : 0;
  }
  d.element = *element;
  d.number = *number;
  d.interval = *interval;
  d.remainder = *remainder;
  return qx::PUTSTALALL(qx::nameArgument(line), d, 1);
}

QX_EXPORT int32_t DELSTAL(const char* line) {
  if (!line) return -1;
  qx::StationDefinition d;
  const int32_t read = qx::GETSTALALL(qx::nameArgument(line), d);
  if (read != 0) return read;
  return qx::PUTSTALALL(qx::nameArgument(line), d, 0);
}

QX_EXPORT int32_t PUTFUKUSUSTAL1(const char* line, int32_t* displayMode, int32_t* breakKinds,
                                 int32_t* breakStartNumbers, double* breakStartRemainders, int32_t* breakEndNumbers,
                                 double* breakEndRemainders, int32_t* breakCount, char* rangeLeft, char* rangeRight,
                                 int32_t* rangeStartNumbers, double* rangeStartRemainders, int32_t* rangeEndNumbers,
                                 double* rangeEndRemainders, int32_t* rangeCount) {
  if (!line) return -1;
  qx::StationDefinition d;
  const int32_t read = qx::GETSTALALL(qx::nameArgument(line), d);
  if (read != 0) return read;
  int32_t write = 1;
  return PUTSTALALL(line, &d.element, &d.number, &d.interval, &d.remainder, displayMode, breakKinds,
                    breakStartNumbers, breakStartRemainders, breakEndNumbers, breakEndRemainders, breakCount,
                    rangeLeft, rangeRight, rangeStartNumbers, rangeStartRemainders, rangeEndNumbers,
                    rangeEndRemainders, rangeCount, &write);
}

QX_EXPORT int32_t DELFUKUSUSTAL1(const char* line) {
  if (!line) return -1;
  qx::StationDefinition d;
  const int32_t read = qx::GETSTALALL(qx::nameArgument(line), d);
  if (read != 0) return read;
  d.ranges.clear();
  return qx::PUTSTALALL(qx::nameArgument(line), d, 1);
}

QX_EXPORT int32_t GETSTAL(const char* line, int32_t* element, int32_t* number, int32_t* interval, double* remainder) {
  if (!line || !element || !number || !interval || !remainder) return -1;
  qx::StationDefinition d;
  const int32_t result = qx::GETSTALALL(qx::nameArgument(line), d);
  if (result == -1) return result;
  *element = d.element;
  *number = d.number;
  *interval = d.interval;
  *remainder = d.remainder;
  return result;
}

QX_EXPORT int32_t GETFUKUSUSTAL1(const char* line, int32_t* displayMode, int32_t* breakKinds,
                                 int32_t* breakStartNumbers, double* breakStartRemainders, int32_t* breakEndNumbers,
                                 double* breakEndRemainders, int32_t* breakCount, char* rangeLeft, char* rangeRight,
                                 int32_t* rangeStartNumbers, double* rangeStartRemainders, int32_t* rangeEndNumbers,
                                 double* rangeEndRemainders, int32_t* rangeCount) {
  int32_t element = 0, number = 0, interval = 0;
  double remainder = 0.0;
  return GETSTALALL(line, &element, &number, &interval, &remainder, displayMode, breakKinds, breakStartNumbers,
                    breakStartRemainders, breakEndNumbers, breakEndRemainders, breakCount, rangeLeft, rangeRight,
                    rangeStartNumbers, rangeStartRemainders, rangeEndNumbers, rangeEndRemainders, rangeCount);
}

QX_EXPORT int32_t ISSTAL(const char* line) {
  if (!line) return 0;
  qx::StationDefinition d;
  return qx::GETSTALALL(qx::nameArgument(line), d) == 0 ? -1 : 0;
}

QX_EXPORT int32_t LENGTH2STATION(double* distance, const char* line, char* text) {
  if (!distance || !line || !text) return -1;
  std::string station;
  const int32_t result = qx::LENGTH2STATION(*distance, qx::nameArgument(line), station);
  if (result == 0) std::memcpy(text, station.data(), 16);
  return result;
}

QX_EXPORT int32_t LENGTH2STATION2(double* distance, const char* line, double* number, double* remainder) {
  if (!distance || !line || !number || !remainder) return -1;
  return qx::LENGTH2STATION2(*distance, qx::nameArgument(line), *number, *remainder);
}
