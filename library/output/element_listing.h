#pragma once
// The element table listing of every line (result listing).

namespace qx {

// Does nothing when CONT option 2 is 1 or list switch 2 is set.
void ELMLST();
// The page header of the element listing, when the page is full.
void ELMHDR();

}  // namespace qx
