/*
 * Converts a line's item between store cards and a record of points, and hands the points out as
 * columns. Reading finds the item in the store window, walks its cards and rewinds; writing lays
 * fresh cards over the stored ones and passes a change description to dchange, which also carries
 * out deletions. The plain get and put pair works through the record pair, but takes the points of
 * a line with a base card from the kernel tables. The window is shared, so the cards must be read
 * before it is rewound.
 */
#include "store/independent_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/angles.h"
#include "geometry/element_loader.h"
#include "geometry/kernel_constants.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "base/card_numbers.h"
#include "store/kind_messages.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "geometry/kernel_tables.h"
#include "store/definition_order.h"
#include "store/kept_columns.h"
#include "base/fixcol.h"
#include "base/message_hook.h"
#include "store/name_fields.h"
#include "store/record_store.h"
#include "base/name_argument.h"

namespace qx {
namespace {

// Card text of the transition codes 0 to 5.
constexpr std::array<std::string_view, 6> kTransitionTexts = {"     ", "CLT  ", "CUB  ", "CUBTL", "SIN  ", "SINTL"};
constexpr std::string_view kExactZero15 = "0.             ";
constexpr std::string_view kBlank15 = "               ";

// Row `row` (0-based) of the record from a "LINI " or "LINI1" card.
void readPointCard(std::string_view card, bool elementCard, int32_t row, LiniTpRecord& r) {
  const std::string_view coordinates = card.substr(10, 30);
  // Both coordinate fields are tested together: one filled field is enough to make the point
  // given, and only thirty blank columns mark it as computed.
  r.given[row] = fixcol::trimRight(coordinates).empty() ? 0 : -1;
  if (elementCard) {
    fixcol::Reader(card, "(10X,2F15.0,4F10.0)") >> r.x[row] >> r.y[row] >> r.radiusStart[row] >>
        r.radiusEnd[row] >> r.parameter[row] >> r.length[row];
    const std::string_view text = card.substr(5, 5);
    for (std::size_t code = 0; code < kTransitionTexts.size(); ++code)
      if (text == kTransitionTexts[code]) r.transition[row] = int32_t(code);
  } else {
    fixcol::Reader(card, "(10X,2F15.0)") >> r.x[row] >> r.y[row];
    // The heading card carries no element, so the first row gets zeros in place of whatever the
    // caller's record held.
    r.radiusStart[row] = r.radiusEnd[row] = r.parameter[row] = r.length[row] = 0.0;
    r.transition[row] = 0;
  }
}

// The angle is packed as degrees.minutes-seconds: 12.3045 stands for 12 degrees, 30 minutes, 45
// seconds.
void readBaseCard(std::string_view card, LiniTpRecord& r) {
  std::string baseName;
  double packed = 0.0;
  fixcol::Reader(card, "(5X,A5,2I5,2F15.0,F10.0,5X,I5,F10.0)") >> baseName >> r.method >> r.number >> r.value1 >>
      r.value2 >> packed >> r.element >> r.distance;
  std::memcpy(r.baseName, baseName.data(), 5);
  const double angle = DMSRAD(packed);
  // The split works on the absolute angle, and the sign then goes onto all three parts. An angle
  // of minus 30 minutes thus becomes 0, -30, 0 and keeps its sign although the degrees are zero.
  RADDMS(std::abs(angle), r.degrees, r.minutes, r.seconds);
  if (angle < 0.0) {
    r.degrees = -r.degrees;
    r.minutes = -r.minutes;
    r.seconds = -r.seconds;
  }
}

std::string coordinateText(bool given, double value) {
  if (!given) return std::string(kBlank15);
  // Zero is spelled out as "0." because readPointCard takes blank columns for a point that is not
  // given; a given point at 0, 0 has to come back as given.
  return value == 0.0 ? std::string(kExactZero15) : FORMND(value, 15);
}

// Inverse of the text search in readPointCard, with the code as the index: 3 gives "CUBTL".
std::string_view transitionText(int32_t code) {
  // Codes outside the table are written as the plain element.
  return code >= 0 && code < int32_t(kTransitionTexts.size()) ? kTransitionTexts[std::size_t(code)] : kTransitionTexts[0];
}

// The item's cards, each written over the stored card it stands for: a
// value given back unchanged keeps its text ("0.0" is not written into the
// blank columns of a value the card never held), and what the record has no
// field for (the start direction in columns 41-50 of the "LINI " card, the
// columns beyond the last field) stays as the data file gave it.
std::vector<std::string> lineCards(const std::string& name, const LiniTpRecord& r,
                                   const std::vector<std::string>& stored) {
  std::vector<FreshCard> fresh;
  for (int32_t row = 0; row < r.count; ++row) {
    const bool given = r.given[row] != 0;
    // The first row is written with its coordinates only, so radii, parameter, length and
    // transition held in row 0 of the record do not reach the cards.
    fixcol::Writer card(row > 0 ? "(A5,A5,2A15,4A10)" : "(A5,A5,2A15)");
    card << std::string_view(row == 0 ? "LINI " : "LINI1") << std::string_view(row == 0 ? name : transitionText(r.transition[row]))
         << std::string_view(coordinateText(given, r.x[row])) << std::string_view(coordinateText(given, r.y[row]));
    // Whether the point is given at all (blank coordinates: computed), then
    // its coordinates, a blank one reading 0.
    CarriedFields carried = {{6, 5, 'A'}, {11, 30, 'B'}, {11, 15, 'F'}, {26, 15, 'F'}};
    if (row > 0) {
      card << std::string_view(FORMND(r.radiusStart[row], 10)) << std::string_view(FORMND(r.radiusEnd[row], 10))
           << std::string_view(FORMND(r.parameter[row], 10)) << std::string_view(FORMND(r.length[row], 10));
      // Start columns of the four ten-column element fields, which follow the two coordinates
      // ending at column 40. They must stay in step with the Writer format above.
      for (int32_t column : {41, 51, 61, 71}) carried.push_back(CarriedField{column, 10, 'F'});
    }
    fresh.push_back(FreshCard{card.str(), carried, {}});
  }
  // The base card is written only for a nonzero method and at least one point; readers take its
  // absence as method 0.
  if (r.method != 0 && r.count >= 1) {
    // Adds the parts with their own signs, so -12, -30, -45 gives -12.5125 degrees before the
    // change to radians. This relies on readBaseCard's rule that all parts share the sign.
    const double angle = (r.degrees + (r.minutes + r.seconds / 60.0) / 60.0) * geo::kPi / 180.0;
    int32_t degrees = 0, minutes = 0;
    double seconds = 0.0;
    // Splitting the sum again brings the parts into range: 10 degrees 75 minutes is packed as
    // 11.15, not as 10.75.
    RADDMS(std::abs(angle), degrees, minutes, seconds);
    double packed = degrees + (minutes + seconds / 100.0) / 100.0;
    if (angle < 0.0) packed = -packed;
    fixcol::Writer card("(A5,A5,2I5,2A15,A10,5X,I5,A10)");
    card << std::string_view("LINIC") << std::string_view(r.baseName, 5) << r.method << r.number
         << std::string_view(FORMND(r.value1, 15)) << std::string_view(FORMND(r.value2, 15))
         << std::string_view(FORMND(packed, 10)) << r.element << std::string_view(FORMND(r.distance, 10));
    fresh.push_back(FreshCard{card.str(),
                              {{6, 5, 'A'}, {11, 5, 'I'}, {16, 5, 'I'}, {21, 15, 'F'}, {36, 15, 'F'}, {51, 10, 'F'},
                               {66, 5, 'I'}, {71, 10, 'F'}},
                              {}});
  }
  // The "LINI " card heads the item; a row stands for the stored row of its place.
  return keptHeadedCards(stored, std::move(fresh), [](std::string_view card) {
    return card.substr(0, 5) == "LINI " ? std::optional<std::string>("") : std::nullopt;
  });
}

// The lines and station definitions the item refers to: the control data
// always; the base line with methods 2 and 3, its stations with method 3.
std::vector<NamePair> lineReferences(const LiniTpRecord& r) {
  std::vector<NamePair> references = {NamePair{kNameControl, "     "}};
  const std::string base(r.baseName, 5);
  if (r.method == 2 || r.method == 3) references.push_back(NamePair{kNameLine, base});
  if (r.method == 3) references.push_back(NamePair{kNameStations, base});
  return references;
}

}  // namespace

void showLineMessage(const std::string& name, std::string_view before, std::string_view after) {
  // Only the surrounding texts are converted; the name is inserted with its bytes as they are and
  // so must already be in CP932.
  showMessage(kLibraryTitle, cp932(before) + name + cp932(after), MessageIcon::Exclamation);
}

// Finds the item that defines line `name`, left unconsumed in the window.
bool findLineItem(const std::string& name, StoreItem& item) { return findDefinition(NamePair{kNameLine, name}, item); }

// A bridge length item counts whatever its construction kind, a girder line item only with
// construction kind 0, 8 or 10.
bool definesSeveralLines(const StoreItem& item) {
  if (item.kind == kKindBridgeLength) return true;
  return item.kind == kKindGirderLine &&
         (item.constructionKind == 0 || item.constructionKind == 8 || item.constructionKind == 10);
}

// True means that the replacement is refused and the user has already been told, so the caller
// need not show a message.
bool refuseSeveralLines(const std::string& name, const StoreItem& item) {
  if (!definesSeveralLines(item)) return false;
  showLineMessage(name, "ライン", "は複数のラインを同時設定しているので置き換えできません。");
  return true;
}

// Keeps all seven columns at one length, so that a single row index is valid in each of them.
void LinePoints::resize(std::size_t n) {
  for (std::vector<double>* column : {&x, &y, &radiusStart, &radiusEnd, &parameter, &length}) column->resize(n);
  transition.resize(n);
}

// On success the window stays on the item so that the caller can walk its cards, and the caller
// must rewind afterwards. Both failures rewind here; a wrong kind is reported first.
bool findLineItemOfKind(const std::string& name, int32_t kind, StoreItem& item) {
  drewind();
  if (!findLineItem(name, item)) {
    drewind();
    return false;
  }
  if (item.kind != kind) {
    dkindmsg(name, item.kind, item.constructionKind);
    drewind();
    return false;
  }
  return true;
}

// Silent counterpart of findLineItemOfKind: a missing item or one of another kind gives an empty
// list, since storing a new line is no error. The cards are copied before the rewind gives up the
// item.
std::vector<std::string> storedLineItemCards(const std::string& name, int32_t kind) {
  std::vector<std::string> cards;
  StoreItem item;
  drewind();
  if (findLineItem(name, item) && item.kind == kind) cards = itemCards();
  drewind();
  return cards;
}

int32_t GETLINITP(const std::string& name, LiniTpRecord& record) {
  StoreItem item;
  if (!findLineItemOfKind(name, kKindIndependentLine, item)) return -1;
  // An item without a base card must read as method 0, so these fields are cleared before the
  // cards are walked.
  record.method = record.number = record.element = 0;
  record.value1 = record.value2 = 0.0;
  record.degrees = record.minutes = 0;
  record.seconds = 0.0;
  // Rows are counted apart from the record and stored at the end. After a failure the count is
  // unchanged, although rows may already have been overwritten.
  int32_t rows = 0;
  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
    const std::string_view card = storeCard(k);
    const std::string_view tag = card.substr(0, 5);
    if (tag == "LINI " || tag == "LINI1") {
      // A stored item longer than the record cannot be handed out whole.
      if (rows == kLiniRows) {
        showLineMessage(name, "ライン", "は点の数が多すぎるため読めません。");
        drewind();
        return -1;
      }
      // The heading card and the following cards share one row counter, so rows follow card order.
      // The limit is tested before this call because the record's arrays have a fixed size.
      readPointCard(card, tag == "LINI1", rows++, record);
    } else if (tag == "LINIC") {
      readBaseCard(card, record);
    }
  }
  record.count = rows;
  // Copies five bytes unconditionally, so the name must be padded to at least that length.
  std::memcpy(record.name, name.data(), 5);
  drewind();
  return 0;
}

int32_t PUTLINITP(const std::string& name, const LiniTpRecord& record) {
  // The record holds 201 rows and the calculation maxen elements: a longer
  // count would read past the caller's record or store a line no run takes.
  if (record.count > kLiniRows || record.count > sizeLimits().maxen + 1) return -1;
  // A negative count is the request to delete; it passes the upper limits above and becomes the
  // change's delete flag.
  StoreChange change = lineChange(name, "putlinitp", record.count < 0);
  // A deletion leaves before the rest of the record is looked at, so DELLINITP can pass one with
  // nothing but the count set.
  if (change.deletes) return dchange(change);
  change.references = lineReferences(record);
  // The old cards are fetched before dchange starts, because the new ones take over their
  // unchanged text.
  const std::vector<std::string> cards = lineCards(name, record, storedLineItemCards(name, kKindIndependentLine));
  // The callback holds the cards by reference, which is enough only because they live until
  // dchange has returned.
  change.writeItem = [&cards] {
    for (const std::string& card : cards) dwritecard(card);
  };
  return dchange(change);
}

int32_t DELLINITP(const std::string& name) {
  LiniTpRecord record{};
  record.count = -1;
  return PUTLINITP(name, record);
}

// Takes the points from the calculation's tables, not from the store. A line unknown there returns
// -1 without a message, one of another kind returns -1 after a message.
int32_t GETRESOLVEDIP(const std::string& name, LinePoints& points, int32_t& count) {
  const int32_t line = LINNO(nameWords(name));
  if (line == 0) return -1;
  const KernelTables& k = kernelTables();
  if (k.lines.lineKind(line) != 1) {
    showLineMessage(name, "ライン", "は独立線ではありません。");
    return -1;
  }
  // The tables hold the mirrored values of survey axes: back to the cards' signs.
  AXMIRR();
  const ElementTable& e = k.elements;
  const int32_t elements = k.lines.elementCount(line);
  // Each element contributes its end point, and the start of the first one is added in front: 3
  // elements give 4 points.
  count = elements + 1;
  points.resize(std::size_t(count));
  points.x[0] = e.startX(1, line);
  points.y[0] = e.startY(1, line);
  // Element values stand in the row of the element's end point, so the starting row has none.
  points.radiusStart[0] = points.radiusEnd[0] = points.parameter[0] = points.length[0] = 0.0;
  points.transition[0] = 0;
  for (int32_t j = 1; j <= elements; ++j) {
    const std::size_t row = std::size_t(j);
    points.x[row] = e.endX(j, line);
    points.y[row] = e.endY(j, line);
    points.radiusStart[row] = e.radiusStart(j, line);
    points.radiusEnd[row] = e.radiusEnd(j, line);
    points.parameter[row] = e.parameter(j, line);
    points.length[row] = e.length(j, line);
    // The calculation holds cubic and sine curves by their tangent length.
    const int32_t code = e.code(j, line);
    // The hundreds of the code decide: 100 to 199 gives 1, 200 to 299 gives 3, 300 to 399 gives 5,
    // and anything else 0. A code of 250 thus becomes 3, the tangent length form.
    points.transition[row] = code < 100 || code >= 400 ? 0 : code < 200 ? 1 : code < 300 ? 3 : 5;
  }
  // Second half of the pair: it turns the signs back for the other users of the tables. A return
  // added between the two calls would leave the tables flipped.
  AXMIRR();
  return 0;
}

int32_t GETLINI(const std::string& name, LinePoints& points, int32_t& count) {
  LiniTpRecord record{};
  const int32_t result = GETLINITP(name, record);
  if (result != 0) return result;
  // Tested on the stored rows before either way of filling the points, so a line with a transition
  // curve is refused whether or not it has a base card.
  for (int32_t row = 0; row < record.count; ++row) {
    if (record.transition[row] != 0) {
      showLineMessage(name, "ライン", "は鉄道曲線を含んでいるため処理できません");
      return -1;
    }
  }
  // The caller's arrays hold maxen + 1 points.
  if (record.count > sizeLimits().maxen + 1) return -1;
  // With a base card the stored coordinates may be blank, so the calculated points are handed out;
  // this needs the line to be present in the kernel tables.
  if (record.method != 0) {
    const int32_t resolved = GETRESOLVEDIP(name, points, count);
    showLineMessage(name, "ライン", "の解決したデータを取得しました。");
    return resolved;
  }
  count = record.count;
  points.resize(std::size_t(count));
  for (int32_t row = 0; row < count; ++row) {
    const std::size_t i = std::size_t(row);
    points.x[i] = record.x[row];
    points.y[i] = record.y[row];
    points.radiusStart[i] = record.radiusStart[row];
    points.radiusEnd[i] = record.radiusEnd[row];
    points.parameter[i] = record.parameter[row];
    points.length[i] = record.length[row];
    points.transition[i] = 0;
  }
  return 0;
}

// Stores plain points: the zeroed record leaves method and transitions at 0, so no base card is
// written and the rows become plain elements. A negative count skips the copying and deletes the
// item through PUTLINITP.
int32_t PUTLINI(const std::string& name, const LinePoints& points, int32_t count) {
  // Must come before the copying, since the rows go into arrays of fixed size.
  if (count > sizeLimits().maxen + 1 || count > kLiniRows) return -1;
  LiniTpRecord record{};
  std::memcpy(record.name, name.data(), 5);
  std::memset(record.baseName, ' ', 5);
  record.count = count;
  for (int32_t row = 0; row < count; ++row) {
    const std::size_t i = std::size_t(row);
    record.x[row] = points.x[i];
    record.y[row] = points.y[i];
    record.radiusStart[row] = points.radiusStart[i];
    record.radiusEnd[row] = points.radiusEnd[i];
    record.parameter[row] = points.parameter[i];
    record.length[row] = points.length[i];
    // Marks the point as given, so that a coordinate of 0 is written as a number and not left
    // blank.
    record.given[row] = -1;
  }
  return PUTLINITP(name, record);
}

// Common frame of a change to one line's item; the caller adds the references and the card writer
// when storing.
StoreChange lineChange(const std::string& name, std::string_view routine, bool deletes) {
  StoreChange change;
  change.routine = routine;
  change.defines = {NamePair{kNameLine, name}};
  // The name is captured by value because the change is returned and may outlive the caller's
  // string.
  change.refusesReplacing = [name](const StoreItem& item) { return refuseSeveralLines(name, item); };
  change.deletes = deletes;
  change.rewriteOutputRanges = deletes;
  return change;
}

// Lists the names of the lines the item refers to, in the order of its references. When the line
// is not found, the caller's list stays untouched; otherwise it is replaced and may be empty.
int32_t GETRELLINE(const std::string& name, std::vector<std::string>& lines) {
  drewind();
  StoreItem item;
  const bool found = findLineItem(name, item);
  drewind();
  if (!found) return -1;
  lines.clear();
  for (const NamePair& pair : item.references)
    if (pair.kind == kNameLine) lines.push_back(pair.name);
  return 0;
}

}  // namespace qx
