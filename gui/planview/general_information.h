#pragma once
// The plan view's settings kept in the data set: the frame, the extent, the
// window, the scales, the scroll positions, the display items, two DXF
// entries and the line-draw mode, moved between the view state and the
// library's general-information table.
namespace qxgui {

// Stores the 43 entries and the line-draw mode. The stored "31" is always
// "1" (a data set read back keeps its frame), while the running view counts
// its frame as not fixed from then on; "32" is the program's version text.
void write_generalinformation();
// Loads them; an absent entry gives its default (no frame, scale 0, display
// items shown as a data set without them has them). Nothing is redrawn.
void read_generalinformation();

}  // namespace qxgui
