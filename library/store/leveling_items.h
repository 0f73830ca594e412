#pragma once
// The leveling-concrete item of the current block in the record store: the
// cards "AVRC " (bridge axis and judgement range 1), "AVRC3" (ranges 2 to 5),
// "AVRC0" (output switches), "AVRC1" (one per plane condition) and "AVRC2"
// (camber), as one typed record.
#include <array>
#include <cstdint>
#include <string>

namespace qx {

struct LevelingItem {
  using Name = std::string;  // 5 bytes
  std::array<Name, 2> axisLine{"     ", "     "};   // origin, direction
  std::array<Name, 2> axisCross{"     ", "     "};
  int32_t rangeCount = 0;
  std::array<std::array<Name, 2>, 5> rangeLine;    // per range: left, right
  std::array<std::array<Name, 2>, 5> rangeCross;   // per range: start side, end side
  std::array<double, 5> pavement{};
  std::array<double, 5> minimum{};
  int32_t conditionCount = 0;                      // negative in a put: delete the item
  std::array<int32_t, 3> conditionKind{};
  std::array<std::array<Name, 3>, 4> conditionName;  // names 1 to 4 of each condition
  std::array<double, 3> thickness{};               // value 1
  std::array<double, 3> gradient{};                // value 2, percent
  std::array<int32_t, 6> outputSwitch{};
  int32_t camberSwitch = 0;
  int32_t camberFormula = 0;
  int32_t camberCount = 0;
  std::array<Name, 3> camberCross;
  std::array<double, 3> camberValue{};

  LevelingItem();
};

// Reads the block's item into `item` (found tells whether the block has one):
// 0, or -1 after a message when its cards are out of order or unknown. The
// output switches always get the ones of the last calculation.
int32_t getLevelingItem(LevelingItem& item, bool& found);
// Writes the item (a negative condition count deletes it), recalculates and
// commits: 0, or -1 after a message with the store unchanged (a range count
// outside 1 to 5 or more than 3 conditions, an order conflict, a delete of an
// item others refer to, a failed recalculation).
int32_t putLevelingItem(const LevelingItem& item);

}  // namespace qx
