#pragma once
// State of the record store: generations, item window, names and definition order.
#include <cstdint>
#include <deque>
#include <string>

#include "store/area_allocator.h"
#include "store/farray.h"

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

// The window of cards of the current generation. It holds the cards from the
// first one not yet consumed up to, not including, the next one to read from
// the file; an item is read into it whole, whatever its length.
struct CardWindow {
  std::deque<StoreCard> cards;     // cards[0] is card number firstUnconsumed
  int32_t firstUnconsumed = 1;     // number of the first card not yet consumed
  int32_t nextToRead = 1;          // number of the next card to read from the file
  bool endOfFile = false;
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

  CardWindow window;
  ItemJustRead item;

  // Block scope: the current block, the block of the item read last, the
  // scope switch, and one save slot for name and switch.
  std::string blockName = "(@Z@)";
  std::string itemBlock = "(@Z@)";
  bool blockScope = false;
  std::string savedBlockName = "(@Z@)";
  bool savedBlockScope = false;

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

  // Major and minor number of the data file format last read.
  int32_t dataFormatMajor = 4;
  int32_t dataFormatMinor = 20;

  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
};

}  // namespace qx
