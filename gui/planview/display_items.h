#pragma once
// DisplayItems: the display items of the plan view (lines, names, hidden
// lines, crosses, marks, flags, the axis symbol and the name prefixes). The
// plan view draws by them, the display-items dialog edits them, the data set
// keeps them as general information (keys DSPL … PFXCN) and the library gets
// them packed as its image-view flags.
#include "foundation/call_layer.h"

namespace qxgui {

using DisplayItems = ViewFlagItems;

// The one instance of the program.
DisplayItems& ViewItems();

// The values of a new data set: everything shown but hidden items, distance
// marks and flags; marks 2 mm and 1 mm, leaders 50 mm, station numbers on,
// prefixes "ﾗｲﾝ" and "ｸﾛｽ" (not shown).
void ResetDisplayItems(DisplayItems& items);

// The view's items as read from the data set (its general information):
// noted when they are read; a new data set (ResetViewItems) has none. Items
// unchanged since they were read are the data set's own and are not stored
// again over its image-view flags, which may hold more than the view shows.
void NoteViewItemsRead();
// Whether the data set read next holds image-view flags of its own, as a
// data file opened may (an undo step holds every entry of the view): set
// before the reading, taken by it once (false when not set).
void NoteStoredViewFlags(bool held);
bool TakeStoredViewFlags();
void ResetViewItems();
bool ViewItemsChangedSinceRead();

}  // namespace qxgui
