#pragma once
// The output-range item of a block: the selected names with their titles,
// switches and table values, the reference line and the layout values, read
// from the cards of the item just read and written as cards of the new
// generation.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// Selection kinds and the item kinds that hold them.
enum SelectionKind : int32_t {
  kLineSelection = 1,        // "LPRT "
  kCrossSelection = 2,       // "CPRT "
  kPointSelection = 3,       // "XPRT "
  kBridgeFirstLines = 11,    // "$LPR1"
  kBridgeSecondLines = 12,   // "$LPR2"
};

struct OutputSelection {
  std::vector<std::string> names;   // 5 bytes each
  std::vector<std::string> titles;  // 32 bytes per name
  std::vector<int32_t> switches;    // per name
  std::string referenceLine = "     ";
  double layoutFirst = 0.0;
  double layoutSecond = 0.0;
  int32_t layoutWord = 0;
  std::vector<int32_t> tableFirst;   // per name, 1 when not stored
  std::vector<int32_t> tableSecond;  // per name, 0 when not stored
  bool operator==(const OutputSelection&) const = default;
};

// The selection kind of an item kind (0 for an item that is no selection).
int32_t selectionKindOf(int32_t itemKind);

// Fills the selection from the cards of the item just read; room is the
// number of names it may hold. false for an unknown kind.
bool prtread(int32_t kind, OutputSelection& selection, int32_t room);
// The cards of the item just read, in order.
std::vector<std::string> selectionItemCards();
// Fills one selection from the cards of several items of its kind, in store
// order: the names of each continue the list, and the switch cards after a
// run of names cards give the switches of those names. false for an unknown
// kind.
bool readSelection(int32_t kind, const std::vector<std::vector<std::string>>& items, OutputSelection& selection,
                   int32_t room);
// Writes the selection as the cards of its item to the new generation.
// false for an unknown kind.
bool prtwrite(int32_t kind, const OutputSelection& selection);

}  // namespace qx
