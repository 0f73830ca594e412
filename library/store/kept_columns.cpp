/*
 * Lays newly built cards over the stored cards they replace, so that a field's text changes only
 * where its value does. Each card gets a key made of its heading card, its tag and its place. New
 * and stored cards are paired by key first and by tag second, and each pair is merged field by
 * field. Only itemCards touches the store, and it needs the item's window to be in place; the rest
 * works on plain strings.
 */
#include "store/kept_columns.h"

#include <algorithm>
#include <map>

#include "base/fixcol.h"
#include "store/record_store.h"
#include "store/store_area.h"

namespace qx {
namespace {

bool blankField(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Builds the format from the width of the text: five characters are read with "(I5)".
int32_t integerOf(std::string_view text) {
  int32_t value = 0;
  fixcol::Reader(text, "(I" + std::to_string(text.size()) + ")") >> value;
  return value;
}

// The decimals count only when the text has no point: " 1250" with 4 decimals gives 0.125, while
// "10." stays 10.
double realOf(std::string_view text, int32_t decimals) {
  double value = 0.0;
  fixcol::Reader(text, "(F" + std::to_string(text.size()) + "." + std::to_string(decimals) + ")") >> value;
  return value;
}

}  // namespace

bool readsTheSame(std::string_view a, std::string_view b, const CarriedField& field) {
  // This is the only way a text field ('A') can match, since the switch below has no case for it.
  if (a == b) return true;
  // A value its field could not hold ("*****") is written as it is, for the
  // write to refuse it.
  if (a.find('*') != std::string_view::npos || b.find('*') != std::string_view::npos) return false;
  switch (field.type) {
    case 'I': return integerOf(a) == integerOf(b);
    case 'S': return (integerOf(a) == 1) == (integerOf(b) == 1);
    // Compares exactly, without a tolerance, so even a change in the last written digit replaces
    // the stored text.
    case 'F': return realOf(a, field.decimals) == realOf(b, field.decimals);
    case 'B': return blankField(a) == blankField(b);
    default: return false;
  }
}

std::string keptCard(const std::string& fresh, const std::string* stored, const CarriedFields& fields) {
  if (stored == nullptr) return fresh;
  std::string card = *stored;
  std::string padded = fresh;
  // Stored texts may be shorter than a full card. Without the padding, substr would throw for a
  // field that begins past the end.
  card.resize(std::max<std::size_t>(card.size(), kCardColumns), ' ');
  padded.resize(std::max<std::size_t>(padded.size(), kCardColumns), ' ');
  card.replace(0, 5, padded, 0, 5);  // the tag
  for (const CarriedField& f : fields) {
    const std::size_t at = std::size_t(f.column - 1), width = std::size_t(f.width);
    const std::string_view before = std::string_view(card).substr(at, width);
    const std::string_view after = std::string_view(padded).substr(at, width);
    // The new text has the width of the field, so the columns behind it do not shift and the later
    // fields are still found in place.
    if (!readsTheSame(before, after, f)) card.replace(at, width, after);
  }
  return card;
}

// Copies the texts, so the result stays valid after the store has moved on from the item.
std::vector<std::string> itemCards() {
  std::vector<std::string> cards;
  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) cards.emplace_back(storeCard(k));
  return cards;
}

std::vector<std::string> headedKeys(const std::vector<std::string>& cards,
                                    const std::function<std::optional<std::string>(std::string_view)>& heading) {
  // Two heading cards "AAAAA" of identity X get the keys "AAAAA|X#0" and "AAAAA|X#1"; a card
  // "BBBBB" under the second gets "AAAAA|X#1/BBBBB#0". Cards before the first heading card have an
  // empty head.
  std::vector<std::string> keys;
  std::map<std::string, int32_t> headings, under;
  std::string head;
  for (const std::string& card : cards) {
    const std::string tag = card.substr(0, 5);
    if (const std::optional<std::string> identity = heading(card)) {
      const std::string base = tag + "|" + *identity;
      head = base + "#" + std::to_string(headings[base]++);
      // Counting starts afresh under each heading card, so a card added under one does not shift
      // the keys under the next.
      under.clear();
      keys.push_back(head);
    } else {
      keys.push_back(head + "/" + tag + "#" + std::to_string(under[tag]++));
    }
  }
  return keys;
}

std::vector<std::string> keptHeadedCards(const std::vector<std::string>& stored, std::vector<FreshCard> fresh,
                                         const std::function<std::optional<std::string>(std::string_view)>& heading) {
  std::vector<std::string> texts;
  for (const FreshCard& card : fresh) texts.push_back(card.text);
  const std::vector<std::string> keys = headedKeys(texts, heading);
  for (std::size_t k = 0; k < fresh.size(); ++k) fresh[k].key = keys[k];
  return keptItemCards(stored, headedKeys(stored, heading), fresh);
}

std::vector<std::string> keptItemCards(const std::vector<std::string>& stored,
                                       const std::vector<std::string>& storedKeys,
                                       const std::vector<FreshCard>& fresh) {
  constexpr std::size_t kNone = std::size_t(-1);
  std::vector<bool> used(stored.size(), false);
  std::vector<std::size_t> counterpart(fresh.size(), kNone);
  // First the stored card of the same key, then one of the same tag.
  for (std::size_t k = 0; k < fresh.size(); ++k) {
    // Stored cards beyond the end of `storedKeys` have no key and can be matched only by tag
    // below.
    for (std::size_t s = 0; s < stored.size() && s < storedKeys.size(); ++s) {
      if (used[s] || storedKeys[s] != fresh[k].key) continue;
      used[s] = true;
      counterpart[k] = s;
      break;
    }
  }
  // Runs only after all key matches are settled. In a single pass an early card could take by tag
  // the stored card that a later one owns by key.
  for (std::size_t k = 0; k < fresh.size(); ++k) {
    if (counterpart[k] != kNone) continue;
    const std::string_view tag = std::string_view(fresh[k].text).substr(0, 5);
    for (std::size_t s = 0; s < stored.size(); ++s) {
      if (used[s] || std::string_view(stored[s]).substr(0, 5) != tag) continue;
      used[s] = true;
      counterpart[k] = s;
      break;
    }
  }
  // The result follows the order and number of the new cards. A stored card that none of them
  // claimed is dropped: three stored cards against two new ones of that tag leave one out.
  std::vector<std::string> cards;
  cards.reserve(fresh.size());
  for (std::size_t k = 0; k < fresh.size(); ++k)
    cards.push_back(keptCard(fresh[k].text, counterpart[k] == kNone ? nullptr : &stored[counterpart[k]],
                             fresh[k].carried));
  return cards;
}

}  // namespace qx
