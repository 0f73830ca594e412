#pragma once
// Where the cards of a calculation run stand among the cards of the data
// file they were read from. Reading a data file puts its control item in
// front of its other cards (a blank control card when the file has none), so
// that every line and cross stands after the control card it refers to; the
// card numbers of the card echo and of the input messages still name the
// file's own cards.
#include <cstdint>

namespace qx {

struct InputCardOrder {
  // The first frontCount cards of the run are the file's cards from number
  // frontFrom on, or cards the file does not hold when frontFrom is 0; the
  // file's cards before frontFrom follow them, and every later card stands
  // where it stood. The default is the file's own order.
  int32_t frontFrom = 1;
  int32_t frontCount = 0;

  // The number among the file's cards of the run's card at the position
  // (from 1); 0 for a card the file does not hold.
  int32_t fileNumber(int32_t position) const {
    if (position <= frontCount) return frontFrom == 0 ? 0 : frontFrom + position - 1;
    if (frontFrom == 0 || position < frontFrom + frontCount) return position - frontCount;
    return position;
  }
};

}  // namespace qx
