#include "engine/station_cards.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/card_pass.h"
#include "engine/error_queue.h"
#include "geometry/result_listing.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_lookup.h"
#include "geometry/table_names.h"
#include "geometry/station.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kStalCode = 8;
constexpr int32_t kStal1Code = 41;
constexpr int32_t kStal0Code = 74;

// Error codes of the station cards.
constexpr int32_t kTooManyStationLines = 17;
constexpr int32_t kStationLineUnknown = 18;
constexpr int32_t kNoSuchElement = 19;
constexpr int32_t kRangeLineUnknown = 20;
constexpr int32_t kNoInterval = 21;
constexpr int32_t kStationBeyondReach = 80;
constexpr int32_t kOutOfSequence = 91;
constexpr int32_t kTooManyRanges = 92;
constexpr int32_t kRangeAfterOpenEnd = 93;
constexpr int32_t kTooManyBreaks = 122;
constexpr int32_t kBreakSortFailed = 124;

// Station values this close are one value; a break's key is moved by it off
// the origin so that the origin sorts on its own side.
constexpr double kSameStation = 1e-9;
// The station number that stands for an open range end.
constexpr int32_t kOpenStation = 9999;
// Thresholds of a break entered with one side's station and nothing beyond it.
constexpr double kNoThreshold = 1e30;

// Break kinds and the labels the echo shows for them.
const char* const kBreakKindLabels[] = {"起点側優先", "終点側優先", "起点側測点で入力", "終点側測点で入力"};

StationLineTable& table() { return engineTables().stationLineTable; }

// Keeps a station card of station line s, its tag and the text after it
// (StationCardTexts).
void keepStationCardText(int32_t s, std::string_view tag, const std::string& text) {
  StationCardTexts& kept = engineTables().stationCards;
  kept.entry.push_back(s);
  kept.text.push_back(std::string(tag) + text);
}

// Drops the kept STAL0 cards of station line s: a new group replaces them.
void dropKeptBreaks(int32_t s) {
  StationCardTexts& kept = engineTables().stationCards;
  for (std::size_t k = kept.entry.size(); k-- > 0;) {
    if (kept.entry[k] != s || kept.text[k].compare(0, 5, "STAL0") != 0) continue;
    kept.entry.erase(kept.entry.begin() + std::ptrdiff_t(k));
    kept.text.erase(kept.text.begin() + std::ptrdiff_t(k));
  }
}

std::string name5(const std::string& first4, const std::string& fifth) { return first4 + fifth; }

bool blankName(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

void echoStation(const std::string& record) {
  PGHEAD();
  listRecord(record, record.empty() || record[0] != '0' ? 1 : 2);
}

// Station value (|unit| x number + remainder) of a station through the breaks
// registered so far, as the calculation measures it.
double stationValue(int32_t s, int32_t number, double remainder) {
  double length = 0.0, n = number, r = remainder;
  LENSTA(s, length, n, r, kStationToLength);
  double zero = 0.0, value = 0.0;
  LENSTA(s, length, zero, value, kLengthToStationDistance);
  return value;
}

double lengthOfValue(int32_t s, double value) {
  double length = 0.0, zero = 0.0, v = value;
  LENSTA(s, length, zero, v, kStationToLength);
  return length;
}

double lengthOfStation(int32_t s, int32_t number, double remainder) {
  double length = 0.0, n = number, r = remainder;
  LENSTA(s, length, n, r, kStationToLength);
  return length;
}

// True when a remainder, or the station (|interval| x number + remainder)
// it makes, lies beyond reach.
bool stationOutOfReach(double interval, int32_t number, double remainder) {
  return geo::outOfReach(remainder) || geo::outOfReach(std::fabs(interval) * number + remainder);
}

// The same for a station of station line s.
bool stationBeyondReach(int32_t s, int32_t number, double remainder) {
  return stationOutOfReach(table().realParam(s, 3), number, remainder);
}

}  // namespace

namespace {

// The interval as the echo's integer field shows it: an interval beyond the
// integer range is shown as the field's asterisks (the largest integer does
// not fit I7), never converted out of range.
int32_t echoedInterval(double interval) {
  constexpr double kIntegerRange = 2147483648.0;
  if (std::fabs(interval) < kIntegerRange) return int32_t(interval);
  return interval < 0.0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

}  // namespace

void inp8() {
  StationLineTable& st = table();
  const std::string text = readCardText();
  std::string first4, fifth;
  int32_t element = 0, number = 0, displayMode = 0;
  double remainder = 0.0, interval = 0.0;
  fixcol::Reader(text, "(A4,A1,I5,I5,F10.0,F5.0,I5)") >> first4 >> fifth >> element >> number >> remainder >>
      interval >> displayMode;
  const int32_t s = ++st.count;

  if (echoOn()) {
    if (s == 1) {
      const auto& label = engineTables().switches.stationLabel[0];
      echoStation("0" + std::string(fixcol::trimRight(std::string_view(label.data(), label.size()))) + "...");
    }
    fixcol::Writer line("(A,9X,A,A4,A1,3X,A,I3,3X,A,I4,A,F8.4,3X,A,I7)");
    line << std::string_view(" ") << cp932("ライン ") << std::string_view(first4) << std::string_view(fifth)
         << cp932("要素番号") << element << cp932("測点番号") << number << std::string_view(" + ") << remainder
         << cp932("区間距離") << echoedInterval(interval);
    echoStation(line.str());
  }

  if (s > sizeLimits().maxst) {
    ERRQUE(kTooManyStationLines);
    --st.count;
    ERRLST();
    return;
  }

  const int32_t line = LINNO(nameWords(name5(first4, fifth)));
  double originLength = 0.0;
  if (line == 0) {
    ERRQUE(kStationLineUnknown);
  } else if (element < 0 || element > kernelTables().lines.elementCount(line)) {
    ERRQUE(kNoSuchElement);
  } else {
    // The origin is the end of the element named on the card (0: the line's start).
    for (int32_t e = 1; e <= element; ++e) originLength += kernelTables().elements.length(e, line);
  }
  if (interval == 0.0) ERRQUE(kNoInterval);
  // A remainder or an origin station beyond reach is refused as a line
  // card's length is: no label of the plan plot would hold the stations that
  // start from it.
  if (stationOutOfReach(interval, number, remainder)) ERRQUE(kStationBeyondReach);

  st.line(s) = line;
  st.intParam(s, 1) = element;
  st.realParam(s, 1) = originLength;
  st.realParam(s, 2) = std::fabs(interval) * number + remainder;
  st.realParam(s, 3) = interval;
  st.displayMode(s) = displayMode;
  st.breakCount(s) = 0;
  st.rangeCount(s) = 0;
  keepStationCardText(s, "STAL ", text);
  engineTables().cardSequence.stationRangeSequence = 1;
  ERRLST();
}

void inp74() {
  StationLineTable& st = table();
  const int32_t s = st.count;
  const int32_t maxst0 = sizeLimits().maxst0;
  struct Break {
    double start = 0.0, end = 0.0, key = 0.0;
    int32_t kind = 0;
    bool origin = false;
  };
  std::vector<Break> breaks;
  bool registering = s >= 1;
  int32_t& codeWord = engineTables().passState.codeWord;
  int32_t breakNumber = 0;  // every card counts, with or without a station line
  if (registering) dropKeptBreaks(s);

  do {
    const std::string text = readCardText();
    int32_t startNumber = 0, endNumber = 0, kind = 0;
    double startRemainder = 0.0, endRemainder = 0.0;
    fixcol::Reader(text, "(10X,I5,F10.0,I5,F10.0,I5)") >> startNumber >> startRemainder >> endNumber >>
        endRemainder >> kind;
    if (++breakNumber > maxst0) {
      ERRQUE(kTooManyBreaks);
      breakNumber = maxst0;
    }

    if (echoOn()) {
      const std::string label = kind >= 0 && kind <= 3 ? cp932(kBreakKindLabels[kind]) : std::string();
      fixcol::Writer line("(A,15X,A,3X,A,I5,A,F8.4,A,I5,A,F8.4,5X,A16)");
      line << std::string_view(" ") << cp932("ブレーキ ") << cp932("起点側測点") << startNumber
           << std::string_view(" + ") << startRemainder << cp932("      終点側測点") << endNumber
           << std::string_view(" + ") << endRemainder << std::string_view(label);
      echoStation(line.str());
    }
    if (s < 1) ERRQUE(kOutOfSequence);
    // A break's station beyond reach is refused as the station line's origin
    // is: the stations after it would carry labels no field holds.
    if (s >= 1 &&
        (stationBeyondReach(s, startNumber, startRemainder) || stationBeyondReach(s, endNumber, endRemainder)))
      ERRQUE(kStationBeyondReach);

    if (registering) {
      keepStationCardText(s, "STAL0", text);
      const double origin = st.realParam(s, 2);
      Break b;
      b.start = stationValue(s, startNumber, startRemainder);
      b.end = stationValue(s, endNumber, endRemainder);
      b.kind = kind;
      // The side nearer the origin decides where the break sorts.
      if (std::fabs(b.start - origin) <= kSameStation)
        b.key = b.start + kSameStation;
      else if (std::fabs(b.end - origin) <= kSameStation)
        b.key = b.end - kSameStation;
      else
        b.key = b.start > origin ? b.start : b.end;
      // Beyond maxst0 the last slot is reused.
      if (breaks.size() >= std::size_t(std::max(maxst0, 0))) {
        if (!breaks.empty()) breaks.back() = b;
      } else {
        breaks.push_back(b);
      }
    }
    ERRLST();
    readNextCode();
  } while (codeWord == kStal0Code);

  if (!registering) return;

  // Register the breaks outward from the origin, nearest first, each at the
  // length of its side towards the origin measured through the breaks
  // registered before it.
  Break originEntry;
  originEntry.start = originEntry.end = originEntry.key = st.realParam(s, 2);
  originEntry.origin = true;
  breaks.push_back(originEntry);
  std::stable_sort(breaks.begin(), breaks.end(), [](const Break& a, const Break& b) { return a.key < b.key; });
  const auto originAt = std::find_if(breaks.begin(), breaks.end(), [](const Break& b) { return b.origin; });
  if (originAt == breaks.end()) {
    ERRQUE(kBreakSortFailed);
    ERRLST();
    return;
  }
  const int32_t originIndex = int32_t(originAt - breaks.begin());

  st.breakCount(s) = 0;
  // Kinds 2 and 3 read every station on one side of their break. Where that
  // side faces the origin, no station passes the break. Where it faces away,
  // every station from the origin on passes it, or, with a break of the same
  // side between them, every station that passes that one: the origin's side
  // is then that break's far side.
  auto registerBreak = [&](const Break& b, double position, bool aboveOrigin, const double* nearer) {
    // Just off the origin's station value towards the break's.
    const double pastOrigin = st.realParam(s, 2) + (aboveOrigin ? kSameStation : -kSameStation);
    const double awayFromOrigin = nearer != nullptr ? *nearer : pastOrigin;
    int32_t& count = st.breakCount(s);
    if (count >= maxst0) return awayFromOrigin;
    int32_t at = count + 1;
    for (int32_t k = 1; k <= count; ++k) {
      if (st.breakData(s, k, 1) > position) {
        at = k;
        break;
      }
    }
    for (int32_t k = count; k >= at; --k)
      for (int32_t f = 1; f <= 3; ++f) st.breakData(s, k + 1, f) = st.breakData(s, k, f);
    ++count;
    double threshold = 0.0;
    switch (b.kind) {
      case 1:
        threshold = b.start < b.end ? b.start + kSameStation : b.end - kSameStation;
        break;
      case 2:  // every station on the start side, the side of the lower station values
        threshold = aboveOrigin ? kNoThreshold : awayFromOrigin;
        break;
      case 3:  // every station on the end side
        threshold = aboveOrigin ? awayFromOrigin : -kNoThreshold;
        break;
      default:  // kind 0, and kinds outside 0..3 like it: the start side has priority
        threshold = b.start < b.end ? b.end - kSameStation : b.start + kSameStation;
        break;
    }
    st.breakData(s, at, 1) = position;
    st.breakData(s, at, 2) = b.end - b.start;
    st.breakData(s, at, 3) = threshold;
    if (std::fabs(st.realParam(s, 1) - position) <= kSameStation && std::fabs(st.realParam(s, 2) - b.end) <= kSameStation)
      st.realParam(s, 2) = b.start;
    return threshold;
  };
  // Each side nearest first: the break registered last on a side lies between
  // the next one and the origin.
  double nearer = 0.0;
  for (int32_t k = originIndex - 1; k >= 0; --k)
    nearer = registerBreak(breaks[k], lengthOfValue(s, breaks[k].end), false, k < originIndex - 1 ? &nearer : nullptr);
  for (int32_t k = originIndex + 1; k < int32_t(breaks.size()); ++k)
    nearer = registerBreak(breaks[k], lengthOfValue(s, breaks[k].start), true, k > originIndex + 1 ? &nearer : nullptr);
  ERRLST();
}

void inp41() {
  StationLineTable& st = table();
  const int32_t s = st.count;
  int32_t& codeWord = engineTables().passState.codeWord;
  int32_t& sequence = engineTables().cardSequence.stationRangeSequence;

  if (sequence != 1 || s < 1) {
    // A range group belongs directly after its STAL card: read past it.
    ERRQUE(kOutOfSequence);
    do {
      readCardText();
      readNextCode();
    } while (codeWord == kStal1Code);
    ERRLST();
    return;
  }

  const double interval = st.realParam(s, 3);
  const int32_t maxst1 = sizeLimits().maxst1;
  bool firstRange = true, previousEndOpen = false;
  int32_t previousEndNumber = 0;
  double previousEndRemainder = 0.0;

  do {
    const std::string text = readCardText();
    std::string leftA, leftB, rightA, rightB;
    int32_t startNumber = 0, endNumber = 0;
    double startRemainder = 0.0, endRemainder = 0.0;
    fixcol::Reader(text, "(A4,A1,A4,A1,I5,F10.0,I5,F10.0)") >> leftA >> leftB >> rightA >> rightB >> startNumber >>
        startRemainder >> endNumber >> endRemainder;
    const std::string left = name5(leftA, leftB), right = name5(rightA, rightB);
    const bool named = !blankName(left) || !blankName(right);

    int32_t& count = st.rangeCount(s);
    const int32_t k = ++count;
    bool storable = true;
    if (k > maxst1) {
      ERRQUE(kTooManyRanges);
      --count;
      storable = false;
    }

    int32_t leftLine = 0, rightLine = 0;
    if (named) {
      leftLine = LINNO(nameWords(left));
      rightLine = LINNO(nameWords(right));
      if (leftLine == 0 || rightLine == 0) ERRQUE(kRangeLineUnknown);
    }

    const bool startOpen = startNumber == 0 && startRemainder == 0.0;
    if (startOpen) {
      if (firstRange) {
        startNumber = interval >= 0.0 ? -kOpenStation : kOpenStation;
      } else if (previousEndOpen) {
        ERRQUE(kRangeAfterOpenEnd);
        if (storable) {
          --count;
          storable = false;
        }
      } else {
        startNumber = previousEndNumber;
        startRemainder = previousEndRemainder;
      }
    }
    const bool endOpen = endNumber == 0 && endRemainder == 0.0;
    if (endOpen) endNumber = interval >= 0.0 ? kOpenStation : -kOpenStation;

    if (echoOn()) {
      fixcol::Writer line(named ? "(A,15X,A,A4,A1,A,A4,A1,3X)" : "(A,15X,A,16X)");
      line << std::string_view(" ") << cp932("有効範囲 ");
      if (named)
        line << std::string_view(leftA) << std::string_view(leftB) << std::string_view(" - ")
             << std::string_view(rightA) << std::string_view(rightB);
      std::string record = line.str();
      if (startOpen) {
        record += std::string(16, ' ') + cp932("起点");
      } else {
        fixcol::Writer from("(A,I5,A,F8.4)");
        from << cp932("測点") << startNumber << std::string_view(" + ") << startRemainder;
        record += from.str();
      }
      if (endOpen) {
        record += cp932("  --  終点");
      } else {
        fixcol::Writer to("(A,I5,A,F8.4)");
        to << cp932("  --  測点") << endNumber << std::string_view(" + ") << endRemainder;
        record += to.str();
      }
      echoStation(record);
    }

    if (storable) {
      st.rangeLine(s, k, 1) = leftLine;
      st.rangeLine(s, k, 2) = rightLine;
      st.rangeLength(s, k, 1) = lengthOfStation(s, startNumber, startRemainder);
      st.rangeLength(s, k, 2) = lengthOfStation(s, endNumber, endRemainder);
      st.rangeFlag = 1;
      keepStationCardText(s, "STAL1", text);
      sequence = 2;
      previousEndNumber = endNumber;
      previousEndRemainder = endRemainder;
      previousEndOpen = endOpen;
      firstRange = false;
    }
    ERRLST();
    readNextCode();
  } while (codeWord == kStal1Code);
  sequence = 0;
}

int32_t stationEntryOfLine(int32_t line) {
  const StationLineTable& st = engineTables().stationLineTable;
  if (line == 0) return 0;
  for (int32_t s = 1; s <= st.count; ++s)
    if (st.line(s) == line) return s;
  return 0;
}

double lengthAtStation(int32_t entry, int32_t number, double plus) {
  double length = 0.0, n = number, r = plus;
  LENSTA(entry, length, n, r, kStationToLength);
  return length;
}

}  // namespace qx
