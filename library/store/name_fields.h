#pragma once
// The name fields of every store card: which 5-column fields hold a line or a
// cross name, and whether the item defines that name or refers to it. One
// table serves the definition order of the store, the refusal of deletes and
// the renaming of lines and crosses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/store_area.h"

namespace qx {

// Name kinds of the pairs (the other kinds are store categories).
enum NameKind : int32_t { kNameLine = 1, kNameCross = 2, kNameControl = 3, kNameStations = 4 };

enum class NameRole : uint8_t {
  Defines,             // the item defines the name
  References,          // the item refers to the name
  WithStations,        // refers to the line and to its station definition
  StationsOnly,        // refers to the station definition of the named line
  ByLinicType,         // "    2" in columns 11-15: the line; "    3": its station definition
  WithStationsIf23,    // the line; "   23" in columns 11-15: also its station definition
};

// One 5-column name field of a card.
struct NameField {
  int column;       // first column, 1-based
  NameKind kind;    // kNameLine or kNameCross
  NameRole role;
};

// The name fields of a card. lastTag is the tag of the last card with a
// non-blank tag before it in the same item; it decides the fields of a card
// with a blank tag. known is false for a blank-tag card whose fields cannot
// be told (it follows a card that has no blank continuation).
struct CardNameFields {
  std::vector<NameField> fields;
  bool known = true;
};
CardNameFields nameFieldsOf(std::string_view card, std::string_view lastTag);

// The pairs that an item refers to, built card by card in card order: first
// the pairs that its kind implies (the control item, the output ranges), then
// those of each card's fields.
void appendKindReferences(int32_t kind, std::vector<NamePair>& references);
void appendCardReferences(std::string_view card, std::string_view lastTag, std::vector<NamePair>& references);
// The items that define names card by card (GSET, CSET, $CROS, PATN); every
// other item defines the one pair (its category, its item name).
bool definesByCards(int32_t kind);
void appendCardDefinitions(std::string_view card, std::string_view lastTag, std::vector<NamePair>& definitions);

// Appends a pair unless it is already in the list or names no line, cross or
// station definition.
void addPair(std::vector<NamePair>& pairs, int32_t kind, std::string_view name);

}  // namespace qx
