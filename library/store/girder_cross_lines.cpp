#include "store/girder_cross_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/angles.h"
#include "base/card_numbers.h"
#include "store/kind_messages.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "store/definition_order.h"
#include "store/kept_columns.h"
#include "base/fixcol.h"
#include "base/message_hook.h"
#include "base/name_argument.h"
#include "store/name_fields.h"
#include "store/record_store.h"

namespace qx {
namespace {

constexpr std::string_view kGsetTag = "GSET ";
constexpr std::string_view kCsetTag = "CSET ";
constexpr std::string_view kCset1Tag = "CSET1";
constexpr std::string_view kGsetUnreadable = "追加ライン取得できません。";
constexpr std::string_view kCsetUnreadable = "クロス取得できません。";

bool blankName(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }

// Slot k (1-based) of a name list.
std::string slot(const char* list, int32_t k) { return nameArgument(list + 5 * std::size_t(k - 1)); }
void putSlot(char* list, int32_t k, std::string_view name) { std::memcpy(list + 5 * std::size_t(k - 1), name.data(), 5); }

// The names a definition sets: slot 1 alone for a count of 0, otherwise the
// non-blank slots before the first blank one, at most `limit`.
std::vector<NamePair> definedNames(const char* names, NameKind kind, bool several, int32_t limit) {
  std::vector<NamePair> pairs = {NamePair{kind, slot(names, 1)}};
  if (!several) return pairs;
  for (int32_t k = 2; k <= limit; ++k) {
    const std::string name = slot(names, k);
    if (blankName(name)) break;
    pairs.push_back(NamePair{kind, name});
  }
  return pairs;
}

// The packed angle dd.mmss of degrees, minutes and seconds of one sign.
double packedAngle(const double* dms) { return dmspack(dms[0], dms[1], dms[2]); }

// Degrees, minutes and seconds of a packed angle, each with its sign.
void unpackAngle(double packed, double* dms) {
  const double angle = DMSRAD(packed);
  int32_t degrees = 0, minutes = 0;
  double seconds = 0.0;
  RADDMS(std::abs(angle), degrees, minutes, seconds);
  const double sign = angle < 0.0 ? -1.0 : 1.0;
  dms[0] = sign * degrees;
  dms[1] = sign * minutes;
  dms[2] = sign * seconds;
}

// ---------------------------------------------------------------------------
// GSET

// The row cards of a GSET kind and count.
int32_t gsetRows(int32_t kind, int32_t count) {
  switch (kind) {
    case 11: return std::max(count == 0 ? 2 : count, 2) - 2;
    case 12:
    case 13:
    case 15: return std::max(count, 0);
    case 14: return 3;
    default: return 0;
  }
}
bool rowsHaveLines(int32_t kind) { return kind == 11 || kind == 12 || kind == 14; }
bool rowsHaveCrosses(int32_t kind) { return kind >= 11 && kind <= 15; }
int32_t rowValues(int32_t kind) { return kind == 12 || kind == 14 ? 2 : kind == 15 ? 1 : 0; }

}  // namespace

int32_t gsetStoredValues(int32_t kind, int32_t count) {
  // A delete stores none; kind 9 packs its angle from three values; rows hold two each.
  if (kind < 0) return 0;
  if (kind == 9) return 3;
  // A count from the caller may be any integer: the rows are capped before
  // they are doubled, so that the product stays within 32 bits.
  return 2 + 2 * std::min(gsetRows(kind, count), (kGsetValues - 2) / 2);
}

int32_t gsetMostCount(int32_t kind) {
  // A row takes a cross slot (and a line slot where it names a line) after
  // the first, and two values after the first two.
  int32_t rows = std::min(kGsetCrossSlots - 1, (kGsetValues - 2) / 2);
  if (rowsHaveLines(kind)) rows = std::min(rows, kGsetNameSlots - 1);
  switch (kind) {
    case 11: return rows + 2;
    case 12:
    case 13:
    case 15: return rows;
    default: return INT32_MAX;
  }
}

int32_t csetStoredValues(int32_t kind) {
  if (kind < 0) return 0;
  if (kind >= 21 && kind <= 23) return 4;
  return kind == 25 || kind == 26 ? 3 : 2;
}

namespace {

// The cards of the stored item that defines a name by the kind being put:
// a PUT by the same kind writes back every column that its record carries no
// field for (the item as the data file gave it), so that a change through a
// form loses none of the columns the form has no box for.
struct StoredItem {
  std::string header;
  std::string kindCard;                    // GSET1 (girder lines) or CSET1 card
  std::vector<std::string> continuations;  // "GSET " / "CSET " cards after the header, in order
  // The header is a bent girder's element put by another kind: only its
  // columns behind every record field (its start and end crosses) stay.
  bool otherKind = false;
  bool found() const { return !header.empty(); }
};

// The item that defines a name as its element-th (from 1) item of the
// current block, left unconsumed in the window; false when there are fewer.
// The caller ends with drewind.
bool findElement(const NamePair& pair, int32_t element, StoreItem& item) {
  drewind();
  const std::vector<NamePair> pairs = {pair};
  int32_t met = 0;
  return dfind([&](const StoreItem& read) { return read.category > 0 && (ddefines(pairs) & 3) != 0 && ++met == element; },
               item);
}

// The stored item that a PUT by `kind` writes over. It counts only when it is
// of that kind; with `keepsKindCard` (a bent girder's element) its header and
// its kind card (the GSET1 card) count whatever its kind, its further cards
// only when it is of that kind.
StoredItem storedItem(const NamePair& pair, int32_t itemKind, std::string_view tag, std::string_view kindTag,
                      int32_t kind, int32_t element = 1, bool keepsKindCard = false) {
  StoredItem stored;
  StoreItem item;
  if (findElement(pair, element, item) && item.kind == itemKind) {
    bool sameKind = false;
    for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
      const std::string card(storeCard(k));
      if (k == itemFirstCard()) {
        int32_t storedKind = 0;
        fixcol::Reader(card, "(10X,I5)") >> storedKind;
        sameKind = card.substr(0, 5) == tag && storedKind == kind;
        if (!sameKind && !keepsKindCard) break;
        stored.header = card;
        stored.otherKind = !sameKind;
      } else if (card.substr(0, 5) == kindTag) {
        if (stored.kindCard.empty()) stored.kindCard = card;
      } else if (card.substr(0, 5) == tag && sameKind) {
        stored.continuations.push_back(card);
      }
    }
    dskip();
  }
  drewind();
  return stored;
}

// The fields of a header that every GSET and CSET kind carries: the name, the
// kind, the five names and the count.
CarriedFields headerFields(int32_t values) {
  CarriedFields fields = {{6, 5, 'A'}, {11, 5, 'I'}, {16, 5, 'A'}, {21, 5, 'A'},
                          {26, 5, 'A'}, {31, 5, 'A'}, {36, 5, 'A'}, {61, 5, 'I'}};
  for (int32_t v = 0; v < values; ++v) fields.push_back(CarriedField{41 + 10 * v, 10, 'F'});
  return fields;
}

// The new item's cards, each over its stored counterpart: the header, the
// kind card and the continuation cards in turn.
std::vector<std::string> keptCards(const StoredItem& stored, const std::string& header,
                                   const CarriedFields& headerCarried, const std::string& kindCard,
                                   const CarriedFields& kindCarried, const std::vector<std::string>& continuations,
                                   const std::vector<CarriedFields>& continuationCarried) {
  std::vector<std::string> cards = {keptCard(header, stored.found() ? &stored.header : nullptr, headerCarried)};
  if (!kindCard.empty()) cards.push_back(keptCard(kindCard, stored.kindCard.empty() ? nullptr : &stored.kindCard, kindCarried));
  for (std::size_t k = 0; k < continuations.size(); ++k) {
    const std::string* before = k < stored.continuations.size() ? &stored.continuations[k] : nullptr;
    cards.push_back(keptCard(continuations[k], before, continuationCarried[k]));
  }
  return cards;
}

// The item refers to every name its cards hold, those kept from the stored
// item among them, so that it stands after each of their definitions.
void addCardReferences(const std::vector<std::string>& cards, std::string_view tag,
                       std::vector<NamePair>& references) {
  for (const std::string& card : cards) appendCardReferences(card, tag, references);
}

std::vector<std::string> gsetCards(const GsetRecordIn& r, const std::vector<NamePair>& names, int32_t rows,
                                   const StoredItem& stored) {
  const int32_t kind = *r.kind;
  const double value1 = kind == 9 ? packedAngle(r.values) : r.values[0];
  const double value2 = kind == 9 ? 0.0 : r.values[1];
  fixcol::Writer header("(A5,A5,I5,5A5,2A10,I5)");
  header << kGsetTag << std::string_view(names[0].name) << kind << std::string_view(slot(r.l1, 1))
         << std::string_view(slot(r.l2, 1)) << std::string_view(slot(r.l3, 1)) << std::string_view(slot(r.c1, 1))
         << std::string_view(slot(r.c2, 1)) << FORMND(value1, 10) << FORMND(value2, 10) << *r.count;
  std::vector<std::string> continuations;
  std::vector<CarriedFields> carried;
  for (std::size_t k = 1; k < names.size(); ++k) {
    continuations.push_back((fixcol::Writer("(A5,A5)") << kGsetTag << std::string_view(names[k].name)).str());
    carried.push_back({{6, 5, 'A'}});
  }
  const int32_t values = rowValues(kind);
  for (int32_t q = 1; q <= rows; ++q) {
    const std::string line = rowsHaveLines(kind) ? slot(r.l2, q + 1) : std::string(5, ' ');
    const std::string cross = slot(r.c1, q + 1);
    fixcol::Writer row("(A5,15X,A5,5X,A5,5X,2A10)");
    row << kGsetTag << std::string_view(line) << std::string_view(cross);
    row << (values >= 1 ? FORMND(r.values[2 * q], 10) : std::string(10, ' '))
        << (values >= 2 ? FORMND(r.values[2 * q + 1], 10) : std::string(10, ' '));
    continuations.push_back(row.str());
    CarriedFields fields = {{31, 5, 'A'}};
    if (rowsHaveLines(kind)) fields.push_back({21, 5, 'A'});
    for (int32_t v = 0; v < values; ++v) fields.push_back({41 + 10 * v, 10, 'F'});
    carried.push_back(fields);
  }
  // The GSET1 card of a bent girder goes as the item has it; no record carries it.
  // A header of another kind takes every field of the new one, value 2 of kind 9 among them.
  return keptCards(stored, header.str(), headerFields(kind == 9 && !stored.otherKind ? 1 : 2), stored.kindCard, {}, continuations, carried);
}

// What a GET reads into: the caller's record and the room of its buffers.
struct GsetTarget {
  const GsetRecordOut& r;
  int32_t nameSlots;   // names
  int32_t lineSlots;   // L2
  int32_t crossSlots;  // C1
  int32_t values;
};

// Reads the GSET item in the window into the record; false when it cannot be read.
bool readGsetItem(const GsetTarget& t, bool withRows) {
  const GsetRecordOut& r = t.r;
  int32_t kind = 0;
  int32_t continuation = 0;
  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
    const std::string_view card = storeCard(k);
    const std::string_view tag = card.substr(0, 5);
    if (k == itemFirstCard()) {
      if (tag != kGsetTag) return false;
      std::string name, l1, l2, l3, c1, c2;
      double value1 = 0.0, value2 = 0.0;
      fixcol::Reader(card, "(5X,A5,I5,5A5,2F10.0,I5)") >> name >> kind >> l1 >> l2 >> l3 >> c1 >> c2 >> value1 >>
          value2 >> *r.count;
      putSlot(r.names, 1, name);
      *r.kind = kind;
      putSlot(r.l1, 1, l1);
      putSlot(r.l2, 1, l2);
      putSlot(r.l3, 1, l3);
      putSlot(r.c1, 1, c1);
      putSlot(r.c2, 1, c2);
      if (kind == 9) {
        unpackAngle(value1, r.values);
      } else {
        r.values[0] = value1;
        r.values[1] = value2;
      }
      continue;
    }
    if (tag != kGsetTag) continue;  // GSET1 cards stay with the item
    std::string name, line, cross;
    int32_t cardKind = 0;
    double value1 = 0.0, value2 = 0.0;
    fixcol::Reader(card, "(5X,A5,I5,5X,A5,5X,A5,5X,2F10.0)") >> name >> cardKind >> line >> cross >> value1 >> value2;
    if (cardKind != 0) return false;
    const int32_t j = ++continuation;
    const bool rowWanted = kind == 14 ? j <= 3 : withRows && rowsHaveCrosses(kind);
    if (kind == 8 || kind == 10) {
      if (j + 1 > t.nameSlots) return false;
      putSlot(r.names, j + 1, name);
    } else if (rowWanted) {
      if (j + 1 > t.crossSlots || (rowsHaveLines(kind) && j + 1 > t.lineSlots) ||
          2 * j + rowValues(kind) > t.values)
        return false;
      if (rowsHaveLines(kind)) putSlot(r.l2, j + 1, line);
      putSlot(r.c1, j + 1, cross);
      if (rowValues(kind) >= 1) r.values[2 * j] = value1;
      if (rowValues(kind) >= 2) r.values[2 * j + 1] = value2;
    }
  }
  return true;
}

int32_t getGset(const std::string& name, const GsetTarget& t, bool withRows, int32_t element = 1) {
  StoreItem item;
  if (!findElement(NamePair{kNameLine, name}, element, item)) {
    drewind();
    return -1;
  }
  if (item.kind != kKindGirderLine) {
    dkindmsg(name, item.kind, item.constructionKind);
    drewind();
    return -1;
  }
  const bool read = readGsetItem(t, withRows);
  dskip();
  if (!read) warningBox(kGsetUnreadable);
  drewind();
  return read ? 0 : -1;
}

// One item of a girder line's name: a bent girder line has one per element.
struct GsetElement {
  int32_t position = 0;  // walk position of the item
  int32_t kind = 0;      // columns 11-15 of its header
  int32_t number = 0;    // the element k of its GSET1 card; 0 without one
  std::vector<NamePair> defines;
  // The crosses the element runs between: columns 66-70 and 71-75 of its
  // header, or where they are blank its crosses C1 and C2, as the
  // calculation takes them.
  std::string startCross, endCross;
};

// The items of the current block that define the line `name`, in the order
// of the store; empty when the first is no GSET item.
std::vector<GsetElement> gsetElements(const std::string& name) {
  std::vector<GsetElement> elements;
  const std::vector<NamePair> pairs = {NamePair{kNameLine, name}};
  const StoreArea& s = storeArea();
  drewind();
  StoreItem item;
  for (int32_t position = 1; position <= kStoreWalkLimit; ++position) {
    dread(item);
    if (item.kind == kKindEnd) break;
    if (item.category > 0 && (ddefines(pairs) & 3) != 0) {
      if (item.kind != kKindGirderLine) {
        if (elements.empty()) break;
      } else {
        GsetElement element{position, item.constructionKind, 0, {}, {}, {}};
        for (int32_t k = 1; k <= s.definedCount; ++k) element.defines.push_back(s.definedNames(k));
        std::string c1, c2;
        fixcol::Reader(storeCard(itemFirstCard()), "(30X,2A5,25X,2A5)") >> c1 >> c2 >> element.startCross >>
            element.endCross;
        if (fixcol::trimRight(element.startCross).empty()) element.startCross = c1;
        if (fixcol::trimRight(element.endCross).empty()) element.endCross = c2;
        for (int32_t k = itemFirstCard() + 1; k < itemEndCard(); ++k) {
          const std::string_view card = storeCard(k);
          if (card.substr(0, 5) != "GSET1") continue;
          fixcol::Reader(card, "(5X,I5)") >> element.number;
          break;
        }
        elements.push_back(std::move(element));
      }
    }
    dskip();
  }
  drewind();
  return elements;
}

// Whether the stored line is a bent girder line of several elements. A lone
// item with a GSET1 card is put as an ordinary definition: by another kind
// it is a new definition of the whole line.
bool bentLine(const std::vector<GsetElement>& elements) { return elements.size() > 1; }

// ---------------------------------------------------------------------------
// CSET

std::vector<std::string> csetCards(const CsetRecordIn& r, const std::vector<NamePair>& names,
                                   const StoredItem& stored) {
  const int32_t kind = *r.kind;
  const bool byCset1 = kind >= 21 && kind <= 23;
  double value1 = r.values[0], value2 = r.values[1];
  if (byCset1) value1 = value2 = 0.0;
  if (kind == 25 || kind == 26) {
    value1 = packedAngle(r.values);
    value2 = 0.0;
  }
  fixcol::Writer header("(A5,A5,I5,5A5,2A10,I5)");
  header << kCsetTag << std::string_view(names[0].name) << kind << std::string_view(slot(r.c1, 1))
         << std::string_view(slot(r.c2, 1)) << std::string_view(slot(r.c3, 1)) << std::string_view(slot(r.l1, 1))
         << std::string_view(slot(r.l2, 1)) << FORMND(value1, 10) << FORMND(value2, 10) << *r.count;
  std::string cset1;
  CarriedFields cset1Carried;
  if (byCset1) {
    const double fourth = kind == 21 ? r.values[3] : 0.0;
    fixcol::Writer card("(A5,5X,4A15)");
    card << kCset1Tag << FORMND(r.values[0], 15) << FORMND(r.values[1], 15)
         << FORMND(r.values[2], 15) << FORMND(fourth, 15);
    cset1 = card.str();
    for (int32_t v = 0; v < (kind == 21 ? 4 : 3); ++v) cset1Carried.push_back({11 + 15 * v, 15, 'F'});
  }
  std::vector<std::string> continuations;
  for (std::size_t k = 1; k < names.size(); ++k) {
    continuations.push_back((fixcol::Writer("(A5,A5)") << kCsetTag << std::string_view(names[k].name)).str());
  }
  const int32_t headerValues = byCset1 ? 0 : kind == 25 || kind == 26 ? 1 : 2;
  return keptCards(stored, header.str(), headerFields(headerValues), cset1, cset1Carried, continuations,
                 std::vector<CarriedFields>(continuations.size(), CarriedFields{{6, 5, 'A'}}));
}

bool readCsetItem(const CsetRecordOut& r, int32_t nameSlots) {
  int32_t kind = 0;
  int32_t names = 1;
  std::string header;
  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
    const std::string_view card = storeCard(k);
    const std::string_view tag = card.substr(0, 5);
    if (k == itemFirstCard()) {
      if (tag != kCsetTag) return false;
      std::string c1, c2, c3, l1, l2;
      double value1 = 0.0, value2 = 0.0;
      fixcol::Reader(card, "(5X,A5,I5,5A5,2F10.0,I5)") >> header >> kind >> c1 >> c2 >> c3 >> l1 >> l2 >> value1 >>
          value2 >> *r.count;
      putSlot(r.names, 1, header);
      *r.kind = kind;
      putSlot(r.c1, 1, c1);
      putSlot(r.c2, 1, c2);
      putSlot(r.c3, 1, c3);
      putSlot(r.l1, 1, l1);
      putSlot(r.l2, 1, l2);
      r.values[0] = value1;
      r.values[1] = value2;
      r.values[2] = r.values[3] = 0.0;
      if (kind == 25 || kind == 26) unpackAngle(value1, r.values);
    } else if (tag == kCsetTag) {
      std::string name;
      int32_t cardKind = 0;
      fixcol::Reader(card, "(5X,A5,I5)") >> name >> cardKind;
      if (cardKind != 0 || ++names > nameSlots) return false;
      putSlot(r.names, names, name);
    } else if (tag == kCset1Tag) {
      double values[4] = {0.0, 0.0, 0.0, 0.0};
      fixcol::Reader(card, "(10X,4F15.0)") >> values[0] >> values[1] >> values[2] >> values[3];
      if (kind == 21) {
        std::copy_n(values, 4, r.values);
      } else if (kind == 22 || kind == 23) {
        std::copy_n(values, 3, r.values);
      } else {
        showMessage(kLibraryTitle, cp932("横断ライン") + header + cp932("に不要なデータがありますが無視します。"),
                    MessageIcon::Exclamation);
      }
    }
  }
  return true;
}

int32_t getCset(const std::string& name, const CsetRecordOut& r, int32_t nameSlots) {
  StoreItem item;
  if (!findDefinition(NamePair{kNameCross, name}, item)) {
    drewind();
    return -1;
  }
  if (item.kind != kKindCrossLine) {
    dkindmsg(name, item.kind, item.constructionKind);
    drewind();
    return -1;
  }
  const bool read = readCsetItem(r, nameSlots);
  dskip();
  if (!read) warningBox(kCsetUnreadable);
  drewind();
  return read ? 0 : -1;
}

// The change of a PUT: the names it sets, deleted for a negative kind.
StoreChange definitionChange(std::string_view routine, const std::vector<NamePair>& names, bool deletes) {
  StoreChange change;
  change.routine = routine;
  change.defines = names;
  change.deletes = deletes;
  change.rewriteOutputRanges = deletes;
  // The order checks come first; then an old item that defines only some
  // of the names refuses the change.
  change.refusesReplacing = [names](const StoreItem&) { return refusesPartialReplace(names); };
  return change;
}

}  // namespace

namespace {

// The change of a PUTGSET; `element` (from 1) of a bent girder line replaces
// that element's item alone and writes over its cards.
int32_t putGset(const GsetRecordIn& r, const GsetElement* element, int32_t elementIndex, int32_t latest = kNoPlace,
                const std::string& lateMessage = {}) {
  const int32_t kind = *r.kind, count = *r.count;
  const bool several = count != 0 && !(kind >= 11 && kind <= 15);
  const int32_t nameLimit = std::min(sizeLimits().maxln, kGsetNameSlots);
  const std::vector<NamePair> names = definedNames(r.names, kNameLine, several, nameLimit);
  const int32_t rows = kind < 0 ? 0 : gsetRows(kind, count);
  // Rows beyond the record's room cannot have come from the caller. The
  // count is the caller's: the room is reckoned beyond 32 bits.
  const int64_t wideRows = rows;
  if ((rowsHaveLines(kind) && wideRows + 1 > kGsetNameSlots) || wideRows + 1 > kGsetCrossSlots ||
      2 + 2 * wideRows > kGsetValues)
    return -1;
  StoreChange change = definitionChange("putgset", names, kind < 0);
  if (!change.deletes) {
    for (const char* line : {r.l1, r.l2, r.l3}) change.references.push_back(NamePair{kNameLine, slot(line, 1)});
    for (const char* cross : {r.c1, r.c2}) change.references.push_back(NamePair{kNameCross, slot(cross, 1)});
    for (int32_t q = 1; q <= rows; ++q) {
      if (rowsHaveLines(kind)) change.references.push_back(NamePair{kNameLine, slot(r.l2, q + 1)});
      if (rowsHaveCrosses(kind)) change.references.push_back(NamePair{kNameCross, slot(r.c1, q + 1)});
    }
    // The columns kept from the stored item (the crosses of a bend among
    // them) keep their names as references; an element keeps its GSET1
    // card through a change of its kind.
    const StoredItem stored = element == nullptr
                                  ? storedItem(names[0], kKindGirderLine, kGsetTag, "GSET1", kind)
                                  : storedItem(names[0], kKindGirderLine, kGsetTag, "GSET1", kind, elementIndex, true);
    const std::vector<std::string> cards = gsetCards(r, names, rows, stored);
    addCardReferences(cards, kGsetTag, change.references);
    change.writeItem = [cards] {
      for (const std::string& card : cards) dwritecard(card);
    };
  }
  if (element != nullptr) {
    change.replacesOnlyAt = element->position;
    change.refusesReplacing = nullptr;
    change.latest = latest;
    change.lateMessage = lateMessage;
  }
  return dchange(change);
}

std::string elementText(int32_t element) { return std::to_string(element); }

}  // namespace

int32_t PUTGSET(const GsetRecordIn& r) {
  // On a bent girder line a definition is one element: the first.
  if (*r.kind >= 0 && bentLine(gsetElements(slot(r.names, 1)))) return PUTGSETELEMENT(1, r);
  return putGset(r, nullptr, 0);
}

int32_t PUTGSETELEMENT(int32_t element, const GsetRecordIn& r) {
  const std::string name = slot(r.names, 1);
  const std::vector<GsetElement> elements = gsetElements(name);
  // A line of one item (or none yet) is an ordinary definition.
  if (!bentLine(elements) && element == 1) return putGset(r, nullptr, 0);
  // The messages are written in UTF-8; the name is in the library's code page.
  const std::string line = utf8FromCp932(fixcol::trimRight(name));
  if (element < 1 || element > int32_t(elements.size())) {
    warningBox("ライン " + line + " に要素 " + elementText(element) + " はありません。");
    return -1;
  }
  if (*r.kind < 0) {
    warningBox("折れ線の要素は１つずつ削除できません。ライン " + line + " の削除で全要素を削除します。");
    return -1;
  }
  const GsetElement& old = elements[std::size_t(element - 1)];
  // The element defines what its item defines: no more, no fewer names.
  const int32_t kind = *r.kind, count = *r.count;
  const bool several = count != 0 && !(kind >= 11 && kind <= 15);
  const std::vector<NamePair> names =
      definedNames(r.names, kNameLine, several, std::min(sizeLimits().maxln, kGsetNameSlots));
  const auto within = [](const std::vector<NamePair>& some, const std::vector<NamePair>& all) {
    return std::all_of(some.begin(), some.end(),
                       [&all](const NamePair& p) { return std::find(all.begin(), all.end(), p) != all.end(); });
  };
  if (!within(names, old.defines) || !within(old.defines, names)) {
    warningBox("複数同時設定データの一部を置換しようとしています。");
    return -1;
  }
  std::string lateMessage;
  int32_t latest = kNoPlace;
  if (element < int32_t(elements.size())) {
    latest = elements[std::size_t(element)].position;
    lateMessage = "ライン " + line + " の要素 " + elementText(element) + " が参照する名前は要素 " +
                  elementText(element + 1) + " より後で定義されています。要素の順番が変わるので設定できません。";
  }
  return putGset(r, &old, element, latest, lateMessage);
}

int32_t GETGSET(const char* name, const GsetRecordOut& r) { return GETGSETELEMENT(1, name, r); }

int32_t GETGSETELEMENT(int32_t element, const char* name, const GsetRecordOut& r) {
  if (element < 1) return -1;
  const bool withRows = *r.count != 0;
  return getGset(nameArgument(name), GsetTarget{r, kGsetNameSlots, kGsetNameSlots, kGsetCrossSlots, kGsetValues},
                 withRows, element);
}

int32_t GETGSETELEMENTS(const char* name, std::vector<GsetElementInfo>& elements) {
  elements.clear();
  const std::vector<GsetElement> found = gsetElements(nameArgument(name));
  if (found.empty()) return -1;
  for (const GsetElement& e : found) elements.push_back(GsetElementInfo{e.number, e.kind});
  return 0;
}

int32_t GETGSETELEMENTCROSSES(int32_t element, const char* name, std::string& start, std::string& end) {
  const std::vector<GsetElement> found = gsetElements(nameArgument(name));
  if (element < 1 || element > int32_t(found.size())) return -1;
  start = found[std::size_t(element - 1)].startCross;
  end = found[std::size_t(element - 1)].endCross;
  return 0;
}

int32_t DELGSET(const char* name) {
  const int32_t maxln = std::min(sizeLimits().maxln, kGsetNameSlots);
  std::string names(5 * std::size_t(std::max(maxln, 1)), ' ');
  std::string l1(5, ' '), l2(5 * 4, ' '), l3(5, ' '), c1(5 * 4, ' '), c2(5, ' ');
  double values[8] = {};
  int32_t kind = 0, count = 0;
  // Count 0: no rows but the three of kind 14, which the buffers hold.
  const GsetRecordOut read{names.data(), &kind, l1.data(), l2.data(), l3.data(), c1.data(), c2.data(), values, &count};
  if (getGset(nameArgument(name), GsetTarget{read, std::max(maxln, 1), 4, 4, 8}, false) != 0) return -1;
  const int32_t deleteKind = -1;
  return PUTGSET(GsetRecordIn{names.data(), &deleteKind, l1.data(), l2.data(), l3.data(), c1.data(), c2.data(), values,
                              &count});
}

int32_t PUTCSET(const CsetRecordIn& r) {
  const int32_t kind = *r.kind, count = *r.count;
  const int32_t nameLimit = std::min(sizeLimits().maxcr, kCsetNameSlots);
  const std::vector<NamePair> names = definedNames(r.names, kNameCross, count != 0, nameLimit);
  StoreChange change = definitionChange("putcset", names, kind < 0);
  if (!change.deletes) {
    for (const char* cross : {r.c1, r.c2, r.c3}) change.references.push_back(NamePair{kNameCross, slot(cross, 1)});
    for (const char* line : {r.l1, r.l2}) change.references.push_back(NamePair{kNameLine, slot(line, 1)});
    // A cross at a station stands after the stations of its line.
    if (kind == 23) change.references.push_back(NamePair{kNameStations, slot(r.l1, 1)});
    const std::vector<std::string> cards =
        csetCards(r, names, storedItem(names[0], kKindCrossLine, kCsetTag, kCset1Tag, kind));
    addCardReferences(cards, kCsetTag, change.references);
    change.writeItem = [cards] {
      for (const std::string& card : cards) dwritecard(card);
    };
  }
  return dchange(change);
}

int32_t GETCSET(const char* name, const CsetRecordOut& r) {
  return getCset(nameArgument(name), r, kCsetNameSlots);
}

int32_t DELCSET(const char* name) {
  const int32_t maxcr = std::max(std::min(sizeLimits().maxcr, kCsetNameSlots), 1);
  std::string names(5 * std::size_t(maxcr), ' ');
  std::string c1(5, ' '), c2(5, ' '), c3(5, ' '), l1(5, ' '), l2(5, ' ');
  double values[4] = {};
  int32_t kind = 0, count = 0;
  const CsetRecordOut read{names.data(), &kind, c1.data(), c2.data(), c3.data(), l1.data(), l2.data(), values, &count};
  if (getCset(nameArgument(name), read, maxcr) != 0) return -1;
  const int32_t deleteKind = -1;
  return PUTCSET(CsetRecordIn{names.data(), &deleteKind, c1.data(), c2.data(), c3.data(), l1.data(), l2.data(), values,
                              &count});
}

}  // namespace qx
