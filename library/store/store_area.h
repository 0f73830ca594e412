#pragma once
// State of the record store: generations, item window, names and definition order.
#include <cstdint>
#include <array>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "base/area_allocator.h"
#include "base/farray.h"
#include "engine/input_card_order.h"

namespace qx {

// One store card: always exactly 80 bytes (a card read from a generation file
// is blank-filled to 80 columns).
using StoreCard = std::string;
inline constexpr int kCardColumns = 80;

// A name kind (1 line, 2 cross, 4 station definition, otherwise a store
// category) with a 5-byte name.
struct NamePair {
  int32_t kind = 0;
  std::string name = "     ";
  bool operator==(const NamePair&) const = default;
};

// One store item as a walk finds it, from the cards alone: the block scope
// is applied when it is read.
struct IndexedItem {
  int32_t first = 1;      // its first card
  int32_t end = 1;        // one past its last card
  int32_t readUpTo = 1;   // one past the last card that finding its end looked at
  int32_t kind = 42;
  int32_t category = 42;
  int32_t constructionKind = 0;
  std::string name = "     ";
  std::vector<NamePair> references;   // in card order, as dread hands them out
  std::vector<NamePair> definitions;  // what dread_name gets, before its room is applied
};

// An item of the current generation that a change copied, cards unchanged,
// into the new one, at its place there. Finding an item looks at its own
// cards and at most at the one card after them (or the end of the file), so
// a walk of the new generation takes it as it is while what follows it
// there looks the same.
struct CarriedItem {
  enum class After { Nothing, Card, EndOfFile };
  IndexedItem item;
  After after = After::Nothing;
  std::array<char, kCardColumns> next{};  // After::Card: the card after it, as it was
};

// The cards of one generation file in memory, with the index of its items
// as far as walks have found them. The image stands for the file while the
// unit reports the content stamp and size it was taken at; a stamp of 0
// matches no file. A generation that dwritecard writes from the start of its
// file is taken as it is written; any other is read from the file once.
struct GenerationImage {
  int32_t unit = 0;
  std::string cards;               // card k at (k - 1) * kCardColumns, blank-filled
  std::vector<IndexedItem> items;  // items[0] starts at card 1, each one where the one before ends
  std::vector<CarriedItem> carried;  // ascending by place
  uint64_t stamp = 0;
  int64_t size = 0;
  bool writing = false;            // the cards are those dwritecard wrote since the start of the file
  // A read of the file failed when card failedCard was read (a walk that
  // reaches it spoils the new generation); past the end when none failed.
  int32_t failedCard = 0x7fffffff;
  // How the cards stand among those of the data file they were read from.
  InputCardOrder fileOrder;

  int32_t count() const { return int32_t(cards.size() / kCardColumns); }
  std::string_view card(int32_t number) const {
    return std::string_view(cards).substr(std::size_t(number - 1) * kCardColumns, kCardColumns);
  }
};

// The walk's place in the current generation: the cards from the first one
// not yet consumed up to, not including, the next one that reading has
// reached are visible through storeCard.
struct CardWindow {
  int32_t firstUnconsumed = 1;  // number of the first card not yet consumed
  int32_t nextToRead = 1;       // one past the last card that reading has reached
  std::size_t itemNumber = 0;   // the indexed item that starts at firstUnconsumed
  int32_t imageUnit = 0;        // the unit whose image this walk reads; 0: not chosen since the rewind
};

// The item that dread read last.
struct ItemJustRead {
  int32_t first = 1;  // its first card
  int32_t end = 1;    // one past its last card
  int32_t category = 42;
  int32_t kind = 42;
  int32_t constructionKind = 0;
};

struct StoreArea {
  int32_t currentUnit = 41;  // unit of the current generation
  int32_t newUnit = 42;      // unit of the generation being written
  bool newGenerationSpoilt = false;  // a card of it could not be written, or a read of the current one failed
  std::string* capturedCards = nullptr;  // while set, dwritecard keeps the cards here instead of writing them

  CardWindow window;
  ItemJustRead item;
  GenerationImage images[2];  // of the two generation units

  // Block scope: the current block, the block of the item read last, the
  // scope switch, and one save slot for name and switch.
  std::string blockName = "(@Z@)";
  std::string itemBlock = "(@Z@)";
  bool blockScope = false;
  std::string savedBlockName = "(@Z@)";
  bool savedBlockScope = false;
  bool blockPushed = false;  // between pushbrig and popbrig

  // dread_name: the pairs that the item read last defines.
  FArray<NamePair> definedNames;
  int32_t definedCount = 0;

  // OutputRangeRewrite: while on, output-range items lose the names that the
  // current change defines as they are copied.
  bool outputRangeRewrite = false;
  FArray<NamePair> rewriteNames;
  int32_t rewriteCount = 0;

  // Test hook for the tests of the store's own mechanics: when set, drecalc
  // takes its result from it instead of running the engine. Survives start
  // and end of the library.
  int32_t (*calculationStandIn)(int32_t newUnit, int32_t oldUnit) = nullptr;

  // What finding an item makes of its cards, all but its place: kept by a
  // 128-bit digest of the cards (a change writes most items again as they
  // were, and the next walk finds them in the new generation). Dropped whole
  // when it grows past kItemMeaningsKept.
  struct ItemMeaning {
    std::array<uint64_t, 2> key{};
    int32_t constructionKind = 0;
    std::string name;
    std::vector<NamePair> references, definitions;
  };
  static constexpr std::size_t kItemMeaningsKept = 16384;
  std::unordered_map<uint64_t, ItemMeaning> itemMeanings;

  // Major and minor number of the data file format last read.
  int32_t dataFormatMajor = 4;
  int32_t dataFormatMinor = 20;

  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern StoreArea storeInstance;
}  // namespace detail

// The record store, names and definition order: a reference to the instance, with neither a call nor an
// initialisation guard.
inline StoreArea& storeArea() { return detail::storeInstance; }

}  // namespace qx
