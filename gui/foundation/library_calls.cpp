/*
 * Stores and returns the LibraryCalls pointer held in the shared GUI state.
 */
#include "foundation/library_calls.h"

#include "foundation/gui_state.h"

namespace qxgui {

LibraryCalls* libraryCalls() { return guiState().library; }

void SetLibraryCalls(LibraryCalls* calls) { guiState().library = calls; }

}  // namespace qxgui
