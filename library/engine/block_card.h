#pragma once
// Handler of the BRIG card: opens the next block of the card pass. The new
// block starts with the crosses of block 0 and an empty print selection.
namespace qx {

void inp18();

}  // namespace qx
