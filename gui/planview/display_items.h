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

}  // namespace qxgui
