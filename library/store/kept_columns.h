#pragma once
// The columns of a stored item that a PUT keeps: a record carries a card's
// values, not its text, so a card written afresh from a record read back
// unchanged would still differ from the data file ("10." becomes "10.0", a
// blank value "0.0", "0.125" of an F5.4 field " 1250"). A PUT that replaces
// an item writes each of its new cards over the stored card it stands for:
// a carried field whose value is unchanged keeps its stored text, a changed
// one takes the new text, and every column no field covers stays as the data
// file gave it. A new card with no stored counterpart is written as it is.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// A field of a card that a record carries: its first column (1-based), its
// width and how it reads:
//   'A' text, the same only when equal;
//   'I' integer;
//   'F' real, with `decimals` implied decimals (blank reads 0);
//   'B' presence: the same when both are blank or both are not (columns
//       whose blankness says whether a value is given at all, their values
//       carried as fields of their own);
//   'S' switch that is on only when it reads 1 (any other value is off).
struct CarriedField {
  int32_t column;
  int32_t width;
  char type;
  int32_t decimals = 0;
};
using CarriedFields = std::vector<CarriedField>;

// True when the two texts of one field read as the same value.
bool readsTheSame(std::string_view a, std::string_view b, const CarriedField& field);

// The card to write: the stored card with the carried fields of the new one,
// a field whose value is unchanged keeping its stored text; the new card as
// it is when nothing is stored in its place.
std::string keptCard(const std::string& fresh, const std::string* stored, const CarriedFields& fields);

// A card a PUT is about to write: its text, the fields its record carries and
// the key that names the stored card it stands for (for instance its tag and
// the name or row it belongs to).
struct FreshCard {
  std::string text;
  CarriedFields carried;
  std::string key;
};

// The cards of the item in the store's window (the item found and left
// unconsumed), in order.
std::vector<std::string> itemCards();

// The keys of an item's cards where some cards head the others: `heading`
// gives a heading card's identity (for instance its name's columns) and
// nothing for any other card. A heading card's key is its tag, its identity
// and its place among the heading cards of both; every other card's key is
// its heading card's, its tag and its place among the cards of its tag
// under that heading card.
std::vector<std::string> headedKeys(const std::vector<std::string>& cards,
                                    const std::function<std::optional<std::string>(std::string_view)>& heading);

// The new cards' keys by `headedKeys`, and the cards written over the stored
// ones by `keptItemCards`.
std::vector<std::string> keptHeadedCards(const std::vector<std::string>& stored, std::vector<FreshCard> fresh,
                                         const std::function<std::optional<std::string>(std::string_view)>& heading);

// The new cards, each written over its stored counterpart: the first unused
// stored card of the same key; a card whose key no stored card has takes the
// first unused stored card of its tag (columns 1-5) that no new card claims by
// its key, so that a changed key (another element, a row moved) keeps the
// columns of the card it replaces. `storedKeys` gives the key of each stored
// card, in the same way as the new cards' keys.
std::vector<std::string> keptItemCards(const std::vector<std::string>& stored,
                                       const std::vector<std::string>& storedKeys,
                                       const std::vector<FreshCard>& fresh);

}  // namespace qx
