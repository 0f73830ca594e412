#include "store/station_queries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "geometry/line_lookup.h"
#include "geometry/table_names.h"
#include "geometry/station.h"
#include "base/card_numbers.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "store/definition_order.h"
#include "store/kept_columns.h"
#include "store/name_fields.h"
#include "base/fixcol.h"
#include "store/record_store.h"
#include "base/name_argument.h"

namespace qx {

namespace {

// The store stands at the station item of the line (true), or rewound when
// the line has none.
bool findStationItem(const std::string& line) {
  drewind();
  for (int32_t walked = 0; walked < kStoreWalkLimit; ++walked) {
    StoreItem item;
    dread(item);
    if (item.category == kCategoryEnd) break;
    if (item.category == kCategoryStations && item.name == line) return true;
    dskip();
  }
  drewind();
  return false;
}

// The section distance as the record holds it, read from the five columns
// of the "STAL " card as the calculation reads them (F5.0), so that a
// hand-written "  20." gives the 20 the stations are counted by and not the
// 0 of an integer field that holds a point. A fraction ("  2.5", which the
// calculation counts by) has no whole number: the record holds its whole
// part.
int32_t sectionDistanceOf(std::string_view columns) {
  int32_t interval = 0;
  fixcol::Reader(columns, "(F5.0)") >> interval;
  return interval;
}

// Columns 31-35 of a "STAL " card, blank where the card ends before them.
std::string sectionDistanceColumns(std::string_view stalCard) {
  std::string columns(stalCard.size() > 30 ? stalCard.substr(30, 5) : std::string_view());
  columns.resize(5, ' ');
  return columns;
}

// The five columns of the section distance of the line's stored "STAL "
// card as they are written; none when the line has no station item.
std::optional<std::string> storedSectionDistance(const std::string& line) {
  std::optional<std::string> columns;
  if (!findStationItem(line)) return columns;
  for (int32_t k = itemFirstCard(); k < itemEndCard() && !columns; ++k) {
    const std::string_view card = storeCard(k);
    if (card.substr(0, 5) == "STAL ") columns = sectionDistanceColumns(card);
  }
  drewind();
  return columns;
}

}  // namespace

int32_t GETSTALALL(const std::string& line, StationDefinition& definition) {
  const int32_t maxst0 = sizeLimits().maxst0, maxst1 = sizeLimits().maxst1;
  definition = StationDefinition{};
  if (!findStationItem(line)) return -1;

  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
    const std::string_view card = storeCard(k);
    const std::string_view tag = card.substr(0, 5);
    if (tag == "STAL ") {
      fixcol::Reader(card, "(10X,2I5,F10.0,5X,I5)") >> definition.element >> definition.number >>
          definition.remainder >> definition.displayMode;
      definition.interval = sectionDistanceOf(sectionDistanceColumns(card));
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

// The cards of the line's stored station item; none when it has none.
std::vector<std::string> storedStationCards(const std::string& line) {
  std::vector<std::string> cards;
  if (findStationItem(line)) cards = itemCards();
  drewind();
  return cards;
}

// The cards of the station item, each written over the stored card it
// stands for (`stored`): a value given back unchanged keeps its text.
// `keptSectionDistance`: the columns of the section distance as the stored
// card wrote them, taken over instead of the record's whole number.
std::vector<std::string> stationCards(const std::string& line, const StationDefinition& d,
                                      const std::optional<std::string>& keptSectionDistance,
                                      const std::vector<std::string>& stored) {
  std::vector<FreshCard> fresh;
  fixcol::Writer head(keptSectionDistance ? "(A5,A5,2I5,A10,A5,I5.0)" : "(A5,A5,2I5,A10,I5,I5.0)");
  head << std::string_view("STAL ") << std::string_view(line) << d.element << d.number
       << std::string_view(FORMND(d.remainder, 10));
  if (keptSectionDistance) head << std::string_view(*keptSectionDistance);
  else head << d.interval;
  head << d.displayMode;
  fresh.push_back(FreshCard{head.str(), {{6, 5, 'A'}, {11, 5, 'I'}, {16, 5, 'I'}, {21, 10, 'F'}, {31, 5, 'F'}, {36, 5, 'I'}}, {}});
  for (const StationBreakCard& b : d.breaks) {
    fixcol::Writer card("(A5,10X,2(I5,A10),I5.0)");
    card << std::string_view("STAL0") << b.startNumber << std::string_view(FORMND(b.startRemainder, 10))
         << b.endNumber << std::string_view(FORMND(b.endRemainder, 10)) << b.kind;
    fresh.push_back(FreshCard{card.str(), {{16, 5, 'I'}, {21, 10, 'F'}, {31, 5, 'I'}, {36, 10, 'F'}, {46, 5, 'I'}}, {}});
  }
  for (const StationRangeCard& r : d.ranges) {
    if (blankName(r.left) && blankName(r.right)) continue;
    fixcol::Writer card("(A5,2A5,2(I5,A10))");
    card << std::string_view("STAL1") << std::string_view(r.left) << std::string_view(r.right) << r.startNumber
         << std::string_view(FORMND(r.startRemainder, 10)) << r.endNumber
         << std::string_view(FORMND(r.endRemainder, 10));
    fresh.push_back(
        FreshCard{card.str(), {{6, 5, 'A'}, {11, 5, 'A'}, {16, 5, 'I'}, {21, 10, 'F'}, {31, 5, 'I'}, {36, 10, 'F'}}, {}});
  }
  // The "STAL " card heads the item; a break or range stands for the
  // stored one of its place.
  return keptHeadedCards(stored, std::move(fresh), [](std::string_view card) {
    return card.substr(0, 5) == "STAL " ? std::optional<std::string>("") : std::nullopt;
  });
}

}  // namespace

int32_t PUTSTALALL(const std::string& line, const StationDefinition& definition, int32_t mode) {
  // The calculation holds maxst0 breaks and maxst1 ranges a station line: a
  // longer item is refused rather than stored for a run that must fail.
  if (int32_t(definition.breaks.size()) > sizeLimits().maxst0 ||
      int32_t(definition.ranges.size()) > sizeLimits().maxst1)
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
  // A section distance that the record gives as the whole part of a
  // fraction written on the card comes back unchanged with every station
  // record read and written again (a new single distance, the breaks): the
  // card keeps what it was written with, and the stations stay where the
  // calculation counts them. A new section distance is written as given.
  std::optional<std::string> kept = storedSectionDistance(line);
  if (kept && sectionDistanceOf(*kept) != definition.interval) kept.reset();
  const std::vector<std::string> cards = stationCards(line, definition, kept, storedStationCards(line));
  change.writeItem = [&cards] {
    for (const std::string& card : cards) dwritecard(card);
  };
  return dchange(change);
}

int32_t LENGTH2STATION(double distance, const std::string& line, std::string& text) {
  const int32_t station = stationLineOf(LINNO(nameWords(line)));
  if (station == 0) return -1;
  std::string station15;
  const bool fits = STATXT(station, distance, station15);
  text.assign(16, ' ');
  text.replace(0, station15.size(), station15);
  return fits ? 0 : -1;
}

}  // namespace qx
