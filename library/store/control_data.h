#pragma once
// Control data: the "CONT " card (program text and option words) and the
// "TITL " card (coordinate system and title) of the control item.
#include <array>
#include <cstdint>
#include <string>

namespace qx {

// ContRecord, the arguments of GETCONT and PUTCONT.
struct ContRecord {
  std::array<int32_t, 13> options{};    // option words 1 to 13 at [0] to [12]
  int32_t coordinateSystem = 0;         // 0 survey axes, 1 mathematical axes
  std::string title = std::string(55, ' ');
  std::string program = std::string(64, ' ');  // bytes 1-8 are stored
};

// The number of option words on the CONT card for the caller version given
// at start: 10, 11 or 13.
int optionWordCount();

// Reads the control item into the record; only what the cards give is
// written. 0 (also when there is no control item), or -1.
int32_t GETCONT(ContRecord& record);
// Replaces the control item, recalculates and commits: 0, or -1.
int32_t PUTCONT(const ContRecord& record);

}  // namespace qx
