/*
 * Turns the cards of an IP-method line into parallel rows and back, and replaces or deletes the
 * item in the store. Reading finds the item, walks its cards once with readCards and rewinds the
 * store. Writing builds cards from the rows, runs them through the same readCards as a check, lays
 * them over the stored texts and hands the result to dchange. Both directions lean on the row
 * code, a curve family plus a unit digit, to tell which cards a row owns. The last function is
 * separate: it copies element lengths out of the kernel tables of the last calculation.
 */
#include "store/ip_lines.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "geometry/kernel_tables.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "base/card_numbers.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "store/definition_order.h"
#include "store/kept_columns.h"
#include "base/fixcol.h"
#include "store/independent_lines.h"
#include "base/message_hook.h"
#include "store/name_fields.h"
#include "store/record_store.h"
#include "store/store_items.h"

namespace qx {
namespace {

// Each tag is exactly five characters, blanks included, because it is compared with the first five
// columns of a card.
constexpr std::string_view kHeaderTag = "LIIP ", kPointTag = "LIIP1", kCurveTag = "LIIP2", kCompoundTag = "LIIP3";

// Transition families of the "LIIP2" card by their text (columns 71-75).
struct Family {
  int32_t family;
  std::string_view text;
};
constexpr std::array<Family, 6> kFamilies = {
    {{0, "     "}, {100, "CLT  "}, {200, "CUB  "}, {250, "CUBTL"}, {300, "SIN  "}, {350, "SINTL"}}};

// A text that is not in the table reads as family 0, the same as a blank field.
int32_t familyOf(std::string_view text) {
  for (const Family& f : kFamilies)
    if (f.text == text) return f.family;
  return 0;
}

// A family that is not in the table is written as blank, so the blank entry has to stay first in
// kFamilies.
std::string_view familyText(int32_t family) {
  for (const Family& f : kFamilies)
    if (f.family == family) return f.text;
  return kFamilies[0].text;
}

// Works because every family is a multiple of ten: code 253 is family 250 with unit 3.
int32_t unitOf(int32_t code) { return code % 10; }

enum ReadResult { kRead = 0, kNoIpBefore = -1, kTooManyRows = -2 };

// The rows of the cards after the header, at most `limit` of them.
ReadResult readCards(const std::vector<std::string_view>& cards, int32_t limit, IpRows& rows, int32_t& count) {
  // Drops whatever the caller's rows held. After a failed read the rows are therefore partly
  // filled, while `count` is left as it was.
  rows = IpRows{};
  int32_t n = 0;
  int32_t K = 0;  // the last IP row that a compound curve may continue
  // Grows every column by one row of blanks and zeros. At the limit it changes nothing and reports
  // false.
  auto addRow = [&] {
    if (n == limit) return false;
    ++n;
    rows.resize(std::size_t(n));
    return true;
  };
  auto at = [](int32_t row) { return std::size_t(row - 1); };
  for (std::size_t c = 0; c < cards.size(); ++c) {
    const std::string_view card = cards[c], tag = card.substr(0, 5);
    if (tag == kPointTag) {
      if (!addRow()) return kTooManyRows;
      fixcol::Reader(card, "(5X,A5,2F15.0)") >> rows.names[at(n)] >> rows.x[at(n)] >> rows.y[at(n)];
      const bool continued = c + 1 < cards.size() && cards[c + 1].substr(0, 5) == kCompoundTag;
      // An IP directly followed by a "LIIP3" card does not become K: it continues the compound
      // curve of the earlier IP. With IP 2 followed by a "LIIP2" card and IP 3 by a "LIIP3" card,
      // K stays 2 while n is 3.
      if (!continued) K = n;
    } else if (tag == kCurveTag) {
      // The first row has no curve.
      if (n < 2) continue;
      double R = 0, first = 0, second = 0;
      std::string text;
      fixcol::Reader(card, "(10X,3F15.0,15X,A5)") >> R >> first >> second >> text;
      // A zero radius means no curve whatever the transitions say. With radius 100, transitions 0
      // and 0 give unit 1, 50 and 50 give unit 2, and 50 and 0 give unit 3.
      const int32_t unit = R == 0.0 ? 0 : first == 0.0 && second == 0.0 ? 1 : first != 0.0 && first == second ? 2 : 3;
      rows.radius[at(n)] = R;
      rows.parameter1[at(n)] = first;
      rows.parameter2[at(n)] = second;
      rows.codes[at(n)] = unit + familyOf(text);
    } else if (tag == kCompoundTag) {
      if (K == 0) return kNoIpBefore;
      int32_t& codeK = rows.codes[at(K)];
      // The first continuation card settles how the curve of row K goes on, and later cards of
      // that curve follow the choice. The family is kept: code 102 becomes 104 when K is still the
      // last row, and 105 when another IP has been read since.
      if (unitOf(codeK) < kIpUnitCompoundRows)
        codeK = codeK - unitOf(codeK) + (K == n ? kIpUnitCompoundRows : kIpUnitCompoundIps);
      if (unitOf(codeK) == kIpUnitCompoundRows) {
        if (!addRow()) return kTooManyRows;
        rows.codes[at(n)] = kIpCodePartRow;
        rows.names[at(n)] = "     ";
      } else {
        rows.codes[at(n)] = kIpCodeContinuingIp;
      }
      double angle1 = 0, angle2 = 0;
      fixcol::Reader(card, "(10X,2F15.0,2F10.7)") >> rows.radius[at(n)] >> rows.parameter2[at(n)] >> angle1 >> angle2;
      // The card gives the next radius and the transition after it, so there is no transition
      // before the arc to store.
      rows.parameter1[at(n)] = 0.0;
      // Only the part row directly after the IP row carries two angles. With K = 2, the card that
      // makes row 3 fills the angles of rows 2 and 3, and the next card fills only the angle of
      // row 4.
      if (n == K + 1 && rows.codes[at(n)] == kIpCodePartRow) {
        rows.angle[at(K)] = angle1;
        rows.angle[at(n)] = angle2;
      } else {
        rows.angle[at(n)] = angle1;
      }
    }
  }
  count = n;
  return kRead;
}

std::string real15(double value) { return FORMND(value, 15); }
// A compound curve's angle field: blank for 0.
std::string angle10(double value) { return value == 0.0 ? std::string(10, ' ') : FORMND(value, 10); }

// The cards after the header, in the order the rows give them.
std::vector<std::string> ipRowCards(const IpRows& rows, int32_t n) {
  // Indexes the columns without checking them, so the caller must have made sure that each holds
  // at least n rows. For n of 0 there are no cards.
  std::vector<std::string> cards;
  for (int32_t i = 1; i <= n; ++i) {
    const std::size_t r = std::size_t(i - 1);
    const int32_t code = rows.codes[r], unit = unitOf(code);
    const bool compound = code == kIpCodePartRow || code == kIpCodeContinuingIp;
    // A part row has no intersection point of its own; its "LIIP3" card alone stands for it.
    if (code != kIpCodePartRow) {
      cards.push_back((fixcol::Writer("(A5,A5,2A15)") << kPointTag << std::string_view(rows.names[r])
                                                      << std::string_view(real15(rows.x[r]))
                                                      << std::string_view(real15(rows.y[r])))
                          .str());
    }
    // The first and last rows never get a curve card. Units 4 and 5 do get one, for the first arc,
    // and the rows after them add the "LIIP3" cards.
    if (i > 1 && i < n && !compound && unit >= 1 && unit <= kIpUnitCompoundIps) {
      fixcol::Writer card(unit == 1 ? "(A5,5X,A15)" : "(A5,5X,3A15,15X,A5)");
      card << kCurveTag << std::string_view(real15(rows.radius[r]));
      if (unit != 1) {
        // A symmetric curve writes parameter1 into both fields and ignores parameter2, so that
        // equal values on the card read back as unit 2.
        const double second = unit == 2 ? rows.parameter1[r] : rows.parameter2[r];
        card << std::string_view(real15(rows.parameter1[r])) << std::string_view(real15(second))
             << familyText(code - unit);
      }
      cards.push_back(card.str());
    }
    if (compound) {
      // The first part row of a curve also carries the angle of its IP row.
      double angle1 = rows.angle[r], angle2 = 0.0;
      if (code == kIpCodeContinuingIp) {
        angle1 = 0.0;
      } else if (i >= 2 && unitOf(rows.codes[r - 1]) == kIpUnitCompoundRows) {
        // Mirrors readCards: the row directly after its IP row gives that row's angle first and
        // its own second. Any later part row gives its own angle first and leaves the second field
        // blank.
        angle1 = rows.angle[r - 1];
        angle2 = rows.angle[r];
      }
      cards.push_back((fixcol::Writer("(A5,5X,2A15,2A10)") << kCompoundTag << std::string_view(real15(rows.radius[r]))
                                                           << std::string_view(real15(rows.parameter2[r]))
                                                           << std::string_view(angle10(angle1))
                                                           << std::string_view(angle10(angle2)))
                          .str());
    }
  }
  return cards;
}

// The fields each card of the item carries, by its tag.
CarriedFields ipFields(std::string_view tag) {
  // The columns have to match the formats in readCards and ipRowCards. The 7 is the number of
  // implied decimals of the angle fields, so that stored digits without a point compare as the
  // value readCards takes from them.
  if (tag == kPointTag) return {{6, 5, 'A'}, {11, 15, 'F'}, {26, 15, 'F'}};
  if (tag == kCurveTag) return {{11, 15, 'F'}, {26, 15, 'F'}, {41, 15, 'F'}, {71, 5, 'A'}};
  if (tag == kCompoundTag) return {{11, 15, 'F'}, {26, 15, 'F'}, {41, 10, 'F', 7}, {51, 10, 'F', 7}};
  return {{6, 5, 'A'}};
}

// The item's cards, the header first, each written over the stored card it
// stands for (a row's card by its place among the cards of its tag): a value
// given back unchanged keeps its text.
std::vector<std::string> keptIpCards(const std::string& name, const std::vector<std::string>& rowCards) {
  const std::vector<std::string> stored = storedLineItemCards(name, kKindIpLine);
  std::vector<FreshCard> fresh = {
      FreshCard{(fixcol::Writer("(A5,A5)") << kHeaderTag << std::string_view(name)).str(), ipFields(kHeaderTag), {}}};
  for (const std::string& card : rowCards) fresh.push_back(FreshCard{card, ipFields(card.substr(0, 5)), {}});
  // Only the header card heads others, and with an empty identity, so the line name plays no part
  // in the keys. The third new "LIIP1" card is thus laid over the third stored one.
  return keptHeadedCards(stored, std::move(fresh), [](std::string_view card) {
    return card.substr(0, 5) == kHeaderTag ? std::optional<std::string>("") : std::nullopt;
  });
}

// Rows the caller's arrays hold: maxen, and the 200 slots of the name text.
int32_t rowLimit() { return std::min(sizeLimits().maxen, kIpNameSlots); }

}  // namespace

// Rows already there keep their values, which lets readCards grow the columns one row at a time.
void IpRows::resize(std::size_t n) {
  names.resize(n, "     ");
  for (std::vector<double>* column : {&x, &y, &radius, &parameter1, &parameter2, &angle}) column->resize(n);
  codes.resize(n);
}

int32_t GETLIIP(const std::string& name, IpRows& rows, int32_t& count) {
  StoreItem item;
  if (!findLineItemOfKind(name, kKindIpLine, item)) return -1;
  std::vector<std::string_view> cards;
  // The first card of the window is the header, so the rows start one card further on.
  for (int32_t k = itemFirstCard() + 1; k < itemEndCard(); ++k) cards.push_back(storeCard(k));
  // The list holds views, not copies of the text, so the cards are read before the store is
  // rewound.
  const ReadResult result = readCards(cards, rowLimit(), rows, count);
  drewind();
  if (result == kTooManyRows) showMessage(kLibraryTitle, cp932("要素が多すぎます。"), MessageIcon::Exclamation);
  return result == kRead ? 0 : -1;
}

int32_t PUTLIIP(const std::string& name, const IpRows& rows, int32_t count) {
  // The caller's arrays and the calculation hold at most maxen rows.
  if (count > rowLimit()) return -1;
  // A negative count becomes 0 here, so a delete with empty rows, as DELLIIP makes it, passes the
  // size check below.
  const std::size_t n = count > 0 ? std::size_t(count) : 0;
  if (rows.names.size() < n || rows.x.size() < n || rows.y.size() < n || rows.codes.size() < n ||
      rows.radius.size() < n || rows.parameter1.size() < n || rows.parameter2.size() < n || rows.angle.size() < n)
    return -1;
  StoreChange change = lineChange(name, "putliip", count < 0);
  // A delete needs no cards and leaves before any are built.
  if (change.deletes) return dchange(change);
  const std::vector<std::string> cards = ipRowCards(rows, count);
  // An item that could not be read back would lose the line's data: a
  // compound continuation needs an IP before it.
  IpRows check;
  int32_t checkCount = 0;
  // A first row with code 6, for example, writes a "LIIP3" card with no "LIIP1" card before it,
  // and is refused here before the store is changed.
  if (readCards(std::vector<std::string_view>(cards.begin(), cards.end()), count, check, checkCount) != kRead) {
    showMessage(kLibraryTitle, cp932("複合曲線の前にIPがありません。"), MessageIcon::Exclamation);
    return -1;
  }
  change.references = {NamePair{kNameControl, "     "}};
  const std::vector<std::string> kept = keptIpCards(name, cards);
  // Holds `kept` by reference, so `kept` has to live until dchange has returned.
  change.writeItem = [&kept] {
    for (const std::string& card : kept) dwritecard(card);
  };
  return dchange(change);
}

int32_t DELLIIP(const std::string& name) { return PUTLIIP(name, IpRows{}, -1); }

int32_t GETRESOLVEDLINE1(const std::string& name, std::vector<double>& lengths, int32_t& count) {
  // LINNO gives 0 for a name it does not know; `lengths` and `count` are then left untouched.
  const int32_t line = LINNO(nameWords(name));
  if (line == 0) return -1;
  const KernelTables& k = kernelTables();
  count = k.lines.elementCount(line);
  lengths.resize(std::size_t(count));
  // Elements are numbered from 1 in the kernel tables, while the result starts at index 0.
  for (int32_t j = 1; j <= count; ++j) lengths[std::size_t(j - 1)] = k.elements.length(j, line);
  return 0;
}

}  // namespace qx
