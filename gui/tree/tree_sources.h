#pragma once
// The data tree's sources and shared routines (module Ver300_AddModule): the
// line and cross lists by kind and by name from the library's list of names,
// the cross-section groups of the heights data, the blocks, the pattern
// instances; the folder number of an item, the kind labels, the texts of
// pattern leaves and folder numbers, and the two quicksorts that order the
// leaves. Each source asks the library afresh and keeps its result here.
#include <QString>

#include <cstdint>
#include <vector>

#include "foundation/record_conversion.h"

namespace qxgui {

// The room of the lists: the largest line and cross limits.
inline constexpr int32_t kTreeLineRoom = 320;
inline constexpr int32_t kTreeCrossRoom = 3000;
// The content flag of a block whose output range takes lines as its crosses.
inline constexpr int32_t kLineCrossBlock = 2048;

struct GroupEntry {
  int32_t Count = 0;
  int32_t Last = 0;
};

struct TreeSources {
  // By kind: entries 1 .. LineNameCount (CrossNameCount) in group order,
  // sorted within each group; groups 0 .. 19 (crosses 0 .. 20).
  int32_t LineNameCount = 0, CrossNameCount = 0;
  std::vector<QString> LineEntries{QString()}, CrossEntries{QString()};
  std::vector<GroupEntry> LineGroups = std::vector<GroupEntry>(20), CrossGroups = std::vector<GroupEntry>(21);
  // By name: sorted names 1 .. count with their kind labels.
  std::vector<QString> LineNames{QString()}, LineLabels{QString()}, CrossNames{QString()}, CrossLabels{QString()};
  // Heights: the group names 1 .. HeightGroupCount, trailing blanks cut.
  int32_t HeightGroupCount = 0;
  std::vector<QString> HeightGroupNames{QString()};
  // Blocks 0 .. BlockCount (0 the basic block); positions up to maxbg.
  int32_t BlockCount = 0;
  std::vector<QString> TreeBlockNames;
  std::vector<GuiBlockRecord> BlockRecords;
  // Pattern instances 1 .. PatternCount with their names.
  int32_t PatternCount = 0;
  std::vector<QString> PatternNames{QString()};
  std::vector<int32_t> PatternNameEnds{0};
};

TreeSources& treeSources();

// The folder number of an item of list 1 (lines) or 2 (crosses) by its card
// code and type; -1 for any combination without a folder.
void KindGroupOf(int32_t& group, int32_t list, int32_t card, int32_t type);
// The bracketed label of a name's kind in the tree by name; empty when none.
QString KindLabel(int32_t list, int32_t card, int32_t kind);
// Two digits of a sub-folder's key: below 0 "00", 0 .. 99 two digits, 100
// and above empty.
QString FolderNumberText(int16_t n);
// The names of pattern p joined by ",".
QString PatternLeafText(int32_t p);

// Positions lo .. hi of the keys sorted ascending in place, the index array
// carried along (midpoint pivot in 16 bits; equal keys not kept in order).
void QuickSortTexts(std::vector<QString>& texts, int16_t lo, int16_t hi, std::vector<int16_t>& index);
void QuickSortIntegers(std::vector<int16_t>& keys, int16_t lo, int16_t hi, std::vector<int16_t>& index);

void LoadKindLists();
void LoadNameLists();
// Never releases a lock another holder has: then the groups are read from
// the working set as that holder keeps it.
void LoadHeightGroups();
void LoadBlocks();
// Runs after LoadKindLists: reads its group 19.
void LoadPatternList();

}  // namespace qxgui
