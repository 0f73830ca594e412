#pragma once
// Names and definition order of the record store: an item stands after every
// item that defines a name it refers to, and before every item that refers to
// a name it defines. Every PUT and DEL changes the store through dchange.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_store.h"
#include "store/store_area.h"

namespace qx {

// The place value of dwhere when no place was found.
inline constexpr int32_t kNoPlace = 999999;

inline constexpr std::string_view kOrderMessage = "定義の順番に矛盾があります。";

// 0 when the item just read defines none of the pairs, 1 when it defines some,
// 3 when it defines all; 4 is added when the pairs cover every pair that the
// item defines.
int32_t ddefines(const std::vector<NamePair>& pairs);

// Removes every pair of a line or a cross with a blank name (a blank line
// also names no station definition) and every later repeat, in place and
// keeping the order.
void dunique(std::vector<NamePair>& pairs);

// Where a new item may stand, by item positions of the current generation.
struct ItemPlace {
  int32_t after = kNoPlace;    // just after the last item that defines a referenced pair
  int32_t before = kNoPlace;   // the first item that refers to a defined pair
  int32_t beforeCategory = 0;  // category (a pattern: 76) and name of that item
  std::string beforeName = "     ";
  NamePair referencedPair;     // the first defined pair that it refers to
  bool reachedEnd = true;      // false: the walk limit came first
};
// Items before position `usersFrom` that refer to a defined pair give no
// BEFORE (a new item that keeps the place of an old one binds only what
// stands behind it).
ItemPlace dwhere(const std::vector<NamePair>& defines, const std::vector<NamePair>& references,
                 int32_t usersFrom = 1);

// Reads from the start of the store up to the item of the current block that
// defines the pair and leaves it unconsumed in the window; false (the END item
// or the walk limit came first) otherwise. The caller ends with drewind.
bool findDefinition(const NamePair& pair, StoreItem& item);

// Switches OutputRangeRewrite on or off.
void dsetrewrite(bool on);

// Shows the refusal of a delete: the deleted pair is referred to by an item
// of the category (its name for lines and crosses). `refused` (UTF-8) ends
// the text: what cannot be done to the pair.
void dordermsg(const NamePair& deleted, int32_t referencingCategory, std::string_view referencingName,
               std::string_view refused = "消せません。");

// Copies the output-range item just read while OutputRangeRewrite is on.
void dwrite2();

// Rewinds the store like drewind, optionally keeping OutputRangeRewrite.
void rewindStore(bool keepOutputRangeRewrite);

// One change of the store: what a PUT or DEL says about its item.
struct StoreChange {
  std::string_view routine;          // own name in the walk-limit warning, e.g. "putcont"
  std::vector<NamePair> defines;     // pairs the new item defines (a delete: the pairs deleted)
  std::vector<NamePair> references;  // pairs the new item refers to (a delete: none)
  bool deletes = false;              // nothing new is written; refused while something refers to `defines`
  bool rewriteOutputRanges = false;  // output ranges of the current block drop the defined names
  std::string_view orderMessage = kOrderMessage;
  std::function<void()> writeItem;   // writes the new item's cards with dwritecard
  // Whether the item just read holds the old definition and is dropped; by
  // default an item of the current block that defines any of `defines`.
  std::function<bool(const StoreItem&)> replaces;
  // Whether the old definition just met in the walk may not be replaced: the
  // hook has shown why, and the change is refused. The order checks come
  // before it.
  std::function<bool(const StoreItem&)> refusesReplacing;
  // One item of several that define the same names (an element of a bent
  // girder line) replaced alone: the old item at this position is the only
  // one dropped, and the new item stands no earlier than it, in its place
  // unless its references lie further on. 0: none.
  int32_t replacesOnlyAt = 0;
  // The items that `replaces` drops give way to the new item at this
  // position, the first of them: it stands there unless its references lie
  // further on. 0: none.
  int32_t keepsPlaceOf = 0;
  // Such an item stands at or in front of this position (the next item of
  // its names); a place further on is refused with `lateMessage`.
  int32_t latest = kNoPlace;
  std::string lateMessage;
};

// Copies the current generation into the new one with the item placed,
// replaced or deleted, recalculates and commits. 0, or -1 with the current
// generation unchanged (an order conflict, a reference that nothing defines,
// a delete of a name still referred to, a store without END within the walk
// limit, or a failed recalculation).
int32_t dchange(const StoreChange& change);

// A `refusesReplacing` hook of items that set several names at once: the
// item just met defines some of `defines` but not all, so replacing it would
// cut a definition of several names apart. Shows the message and says so.
bool refusesPartialReplace(const std::vector<NamePair>& defines);

}  // namespace qx
