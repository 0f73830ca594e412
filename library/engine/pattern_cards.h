#pragma once
// Handler of the PATN and PATN1 cards: the pattern an item was generated from
// is the interactive program's business; the engine passes over its cards
// and reads the generated cards after them in their own right.
namespace qx {

void inp76();

}  // namespace qx
