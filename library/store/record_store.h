#pragma once
// The record store: the data set as 80-column cards in two generation files
// (units 41 and 42), one current, read item by item through a window of
// cards; every change writes a new generation, recalculates it and commits it.
// The files are the generations of record; walks read an image of the
// current one in memory with the index of its items, taken as a change
// writes it or read from the file when the file changed since.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/message_hook.h"  // warningBox
#include "geometry/run_tables.h"
#include "store/store_area.h"
#include "store/store_items.h"

namespace qx {

// The block names with a meaning of their own (and kBasicBlock, run_tables.h).
inline constexpr std::string_view kAllBlocks = "(@A@)";
inline constexpr std::string_view kEndBlock = "[)*(]";  // the END item's block: matches no block

// Whole-store walks stop after this many items (the stores of legal data
// stay far below it).
inline constexpr int32_t kStoreWalkLimit = 10000;

// What dread hands out for an item.
struct StoreItem {
  int32_t category = kCategoryEnd;  // negated, as the kind, for an item of another block under the scope
  int32_t kind = kKindEnd;
  int32_t constructionKind = 0;     // GSET/CSET: columns 11-15; LIND: 1 or 2 by its cards; else 0
  std::string name = "     ";
  std::vector<NamePair> references;  // the pairs the item refers to
};

// Rewinds the current generation and empties the window; switches the
// output-range rewrite off.
void drewind();
// Reads the next item of the current generation into the window; the pairs
// it defines go to dread_name. A second dread before dwrite/dskip returns the
// same item.
void dread(StoreItem& item);
// Copies the item just read to the new generation and consumes it.
void dwrite();
// Consumes the item just read without copying it.
void dskip();
// The search of a GET: reads items, consuming each with dskip, until one
// that `wanted` accepts (left unconsumed in the window), the END item or the
// walk limit; false when none was found. The caller reads the found item's
// cards and ends with drewind.
bool dfind(const std::function<bool(const StoreItem&)>& wanted, StoreItem& item);
// Card number k of the current generation, for cards of the item just read.
std::string_view storeCard(int32_t number);
// The cards of the item just read.
int32_t itemFirstCard();
int32_t itemEndCard();
// Reads the next card of a generation file, blank-filled to 80 columns;
// false at the end of the file.
bool readGenerationCard(int32_t unit, std::string& card);
// The file of the current generation as the store left it: a file that
// another hand changed since is written again from the cards in memory.
// False when it was changed and could not be so written again.
bool currentGenerationAsWritten();
// Writes one card to the new generation.
void dwritecard(std::string_view card);
// Writes cards of 80 columns laid end to end to the new generation, as
// dwritecard of each in turn.
void dwritecards(std::string_view cards);
// The cards that `write` writes with dwritecard, laid end to end, kept
// instead of written.
std::string dcapturecards(const std::function<void()>& write);
// Whether the cards (80 columns each, laid end to end) hold one that the
// program does not read (the alignment program's cards in the bridge-length
// program and the other way round): if so, it says so in a box.
bool refusesCardsOfTheOtherProgram(std::string_view cards);
// The cards of a generation unit as dwritecard wrote them from the start of
// its file, card k at (k - 1) * 80, when the file holds exactly those (and
// a read gives each back as written); false otherwise.
bool writtenGenerationCards(int32_t unit, std::string_view& cards);
// Marks the cards of the new generation, as written so far, with how they
// stand among those of the data file they were read from; the mark goes
// with the cards until the generation is written again.
void setFileCardOrder(const InputCardOrder& order);
// How the cards of a generation unit stand among those of the data file they
// were read from; the file's own order for a generation no data file wrote.
InputCardOrder fileCardOrder(int32_t unit);

// Recalculates the new generation; on failure recalculates the old one as a
// fallback. result 0 or -1.
void drecalc(int32_t newUnit, int32_t oldUnit, int32_t& result);
// Makes the new generation current, result 0, StatusWord 1.
void dcommit(int32_t& result);
// Ends the new generation a change has copied, recalculates it and commits
// it: 0, or -1 with the previous generation still current.
int32_t dfinish();
// After a call that ended in an exception: the block and scope of before the
// call, the window rewound, and the engine tables recalculated from the
// current generation (the interrupted change never became current). Throws
// nothing.
void drecover();

void pushbrig();
void popbrig();
void brigscopeon();
void brigscopeoff();

// Selects the current block by its 5-byte name, unchecked.
void useBlock(const char* name5);

}  // namespace qx
