#include "store/widening_line_items.h"

#include <functional>
#include <string_view>

#include "base/card_numbers.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "store/definition_order.h"
#include "base/fixcol.h"
#include "store/independent_lines.h"
#include "store/kept_columns.h"
#include "base/message_hook.h"
#include "store/name_fields.h"
#include "store/record_store.h"

namespace qx {
namespace {

constexpr std::string_view kHeaderTag = "LIND ";
constexpr std::string_view kPointTag = "LIND2";
constexpr std::string_view kSectionTag = "LIND1";
// Element numbers have two columns on the cards.
constexpr int32_t kLastCardElement = 99;

void showStoreMessage(const std::string& text) { showMessage(kLibraryTitle, text, MessageIcon::Exclamation); }

// Reads the cards of the "LIND " item of `name` that carry `tag`, at most
// `limit` of them, handing each to `read` with its 0-based number; any other
// card refuses the item. -1 after the message where the item cannot be read.
int32_t readItem(const std::string& name, std::string_view tag, int32_t limit,
                 const std::function<void(std::string_view, int32_t)>& read, int32_t& count) {
  StoreItem item;
  if (!findLineItemOfKind(name, kKindDependentLine, item)) return -1;
  int32_t n = 0;
  for (int32_t k = itemFirstCard() + 1; k < itemEndCard(); ++k) {
    const std::string_view card = storeCard(k);
    const std::string_view cardTag = card.substr(0, 5);
    if (cardTag != tag) {
      showStoreMessage(std::string(cardTag) + cp932("は受け付けません。"));
      drewind();
      return -1;
    }
    if (n == limit) {
      showStoreMessage(cp932("要素が多すぎます。"));
      drewind();
      return -1;
    }
    read(card, n++);
  }
  count = n;
  drewind();
  return 0;
}

// The change of the store that puts or deletes the "LIND " item of `name`.
// The rows come with the fields they carry and a key from `keyOf`, which
// also names the stored cards: each row is written over the stored card it
// stands for, so that a value given back unchanged keeps its text and the
// columns no field covers stay as stored.
int32_t changeItem(const std::string& name, std::string_view routine, int32_t count,
                   std::vector<NamePair> references, const std::vector<FreshCard>& rows,
                   const std::function<std::string(std::string_view)>& keyOf) {
  StoreChange change = lineChange(name, routine, count < 0);
  if (change.deletes) return dchange(change);
  dunique(references);
  change.references = std::move(references);
  std::vector<FreshCard> fresh = {
      FreshCard{(fixcol::Writer("(A5,A5)") << kHeaderTag << std::string_view(name)).str(), {{6, 5, 'A'}}, "header"}};
  fresh.insert(fresh.end(), rows.begin(), rows.end());
  const std::vector<std::string> stored = storedLineItemCards(name, kKindDependentLine);
  std::vector<std::string> storedKeys;
  for (std::size_t k = 0; k < stored.size(); ++k) storedKeys.push_back(k == 0 ? "header" : keyOf(stored[k]));
  const std::vector<std::string> cards = keptItemCards(stored, storedKeys, fresh);
  change.writeItem = [&cards] {
    for (const std::string& card : cards) dwritecard(card);
  };
  return dchange(change);
}

// The key of a change point: its tag and its place along the base line
// (element, side, distance), read as the calculation reads them.
std::string pointKey(std::string_view card) {
  std::string base;
  int32_t element = 0, direction = 0;
  double distance = 0.0;
  fixcol::Reader(card, "(5X,A5,I2,3X,I5,F10.0)") >> base >> element >> direction >> distance;
  return std::string(card.substr(0, 5)) + base + std::to_string(element) + "/" + std::to_string(direction) + "/" +
         FORMND(distance, 15);
}

// The key of a change section: its tag, base line, elements and stage.
std::string sectionKey(std::string_view card) {
  std::string base;
  int32_t first = 0, last = 0, stage = 0;
  fixcol::Reader(card, "(5X,A5,I2,1X,I2,45X,I5)") >> base >> first >> last >> stage;
  return std::string(card.substr(0, 5)) + base + std::to_string(first) + "/" + std::to_string(last) + "/" +
         std::to_string(stage);
}

// A widening line needs a change point or section: the calculation refuses a
// bare "LIND " card before the next line, so a data set holding one would not
// read back as it was saved. `what` (UTF-8) names what is missing.
bool hasRows(int32_t count, const char* what) {
  if (count != 0) return true;
  showStoreMessage(cp932(what));
  return false;
}

// Element numbers outside the two card columns are refused before anything is written.
bool elementsFit(const std::vector<int32_t>& elements, std::size_t n, int32_t lowest) {
  for (std::size_t i = 0; i < n && i < elements.size(); ++i) {
    if (elements[i] < lowest || elements[i] > kLastCardElement) {
      showStoreMessage(cp932("要素番号の範囲は1から99までです。"));
      return false;
    }
  }
  return true;
}

std::string real10(double value) { return FORMND(value, 10); }

// A widening line as the base: its elements stand on the joints of its own
// base line, so the change points carry no element of their own (the grid
// locks the column and sends 0). The card pass takes element 0 as the base
// line's first element, and the widening then runs on to the base line's end.
bool baseIsWideningLine(const std::string& base) {
  StoreItem item;
  drewind();
  const bool widening = findLineItem(base, item) && item.kind == kKindDependentLine;
  drewind();
  return widening;
}

}  // namespace

void ChangePoints::resize(std::size_t n) {
  elements.resize(n);
  directions.resize(n);
  distances.resize(n);
  widenings.resize(n);
  kinds.resize(n);
}

void ChangeSections::resize(std::size_t n) {
  baseLines.resize(n, "     ");
  steps.resize(n);
  elements.resize(2 * n);
  shifts.resize(2 * n);
  widenings.resize(2 * n);
  kinds.resize(n);
}

int32_t GETLIND(const std::string& name, ChangePoints& points, int32_t& count) {
  const int32_t limit = sizeLimits().maxen;
  ChangePoints read;
  read.baseLine = points.baseLine;
  int32_t n = 0;
  const int32_t result = readItem(
      name, kPointTag, limit,
      [&read](std::string_view card, int32_t k) {
        read.resize(std::size_t(k) + 1);
        const std::size_t i = std::size_t(k);
        fixcol::Reader(card, "(5X,A5,I2,3X,I5,2F10.0,I5)") >> read.baseLine >> read.elements[i] >>
            read.directions[i] >> read.distances[i] >> read.widenings[i] >> read.kinds[i];
      },
      n);
  if (result != 0) return result;
  points = std::move(read);
  count = n;
  return 0;
}

int32_t GETLIND1(const std::string& name, ChangeSections& sections, int32_t& count) {
  const int32_t limit = 2 * sizeLimits().maxen;
  ChangeSections read;
  int32_t n = 0;
  const int32_t result = readItem(
      name, kSectionTag, limit,
      [&read](std::string_view card, int32_t k) {
        read.resize(std::size_t(k) + 1);
        const std::size_t i = std::size_t(k), a = 2 * i, b = 2 * i + 1;
        fixcol::Reader(card, "(5X,A5,I2,1X,I2,4F10.0,2I5)") >> read.baseLines[i] >> read.elements[a] >>
            read.elements[b] >> read.widenings[a] >> read.widenings[b] >> read.shifts[a] >> read.shifts[b] >>
            read.kinds[i] >> read.steps[i];
      },
      n);
  if (result != 0) return result;
  sections = std::move(read);
  count = n;
  return 0;
}

int32_t PUTLIND(const std::string& name, const ChangePoints& points, int32_t count) {
  // The calculation takes maxen change points; a GET refuses more.
  if (count > sizeLimits().maxen) return -1;
  if (!hasRows(count, "変化点を入力して下さい。")) return -1;
  const std::size_t n = count > 0 ? std::size_t(count) : 0;
  if (points.elements.size() < n || points.directions.size() < n || points.distances.size() < n ||
      points.widenings.size() < n || points.kinds.size() < n)
    return -1;
  // 0 only on a widening base line; an ordinary base line numbers its elements from 1.
  if (!elementsFit(points.elements, n, baseIsWideningLine(points.baseLine) ? 0 : 1)) return -1;
  std::vector<FreshCard> rows;
  for (std::size_t i = 0; i < n; ++i) {
    fixcol::Writer card("(A5,A5,I2,3X,I5,2A10,I5.0)");
    card << kPointTag << std::string_view(points.baseLine) << points.elements[i] << points.directions[i]
         << std::string_view(real10(points.distances[i])) << std::string_view(real10(points.widenings[i]))
         << points.kinds[i];
    const std::string text = card.str();
    rows.push_back(FreshCard{text, {{6, 5, 'A'}, {11, 2, 'I'}, {16, 5, 'I'}, {21, 10, 'F'}, {31, 10, 'F'}, {41, 5, 'I'}},
                             pointKey(text)});
  }
  return changeItem(name, "putlind", count, {NamePair{kNameLine, points.baseLine}}, rows, pointKey);
}

int32_t PUTLIND1(const std::string& name, const ChangeSections& sections, int32_t count) {
  // The calculation takes 2 x maxen sections; a GET refuses more.
  if (count > 2 * sizeLimits().maxen) return -1;
  if (!hasRows(count, "変化区間を入力して下さい。")) return -1;
  const std::size_t n = count > 0 ? std::size_t(count) : 0;
  if (sections.baseLines.size() < n || sections.steps.size() < n || sections.elements.size() < 2 * n ||
      sections.shifts.size() < 2 * n || sections.widenings.size() < 2 * n || sections.kinds.size() < n)
    return -1;
  // 0 is the card's own value: the whole base line, or the other end's element.
  if (!elementsFit(sections.elements, 2 * n, 0)) return -1;
  std::vector<NamePair> references;
  for (std::size_t i = 0; i < n; ++i) references.push_back(NamePair{kNameLine, sections.baseLines[i]});
  std::vector<FreshCard> rows;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t a = 2 * i, b = 2 * i + 1;
    fixcol::Writer card("(A5,A5,I2,1X,I2,4A10,2I5.0)");
    card << kSectionTag << std::string_view(sections.baseLines[i]) << sections.elements[a] << sections.elements[b]
         << std::string_view(real10(sections.widenings[a])) << std::string_view(real10(sections.widenings[b]))
         << std::string_view(real10(sections.shifts[a])) << std::string_view(real10(sections.shifts[b]))
         << sections.kinds[i] << sections.steps[i];
    const std::string text = card.str();
    rows.push_back(FreshCard{text,
                             {{6, 5, 'A'}, {11, 2, 'I'}, {14, 2, 'I'}, {16, 10, 'F'}, {26, 10, 'F'}, {36, 10, 'F'},
                              {46, 10, 'F'}, {56, 5, 'I'}, {61, 5, 'I'}},
                             sectionKey(text)});
  }
  return changeItem(name, "putlind1", count, std::move(references), rows, sectionKey);
}

int32_t DELLIND(const std::string& name) { return PUTLIND(name, ChangePoints{}, -1); }

int32_t DELLIND1(const std::string& name) { return PUTLIND1(name, ChangeSections{}, -1); }

}  // namespace qx
