#pragma once
// The plan view's settings kept in the data set: the frame, the extent, the
// window, the scales, the scroll positions, the display items, two DXF
// entries and the line-draw mode, moved between the view state and the
// library's general-information table.
#include <QByteArray>
#include <QByteArrayList>
#include <QList>

#include <cstdint>

namespace qxgui {

// Stores the 43 entries and the line-draw mode. The stored "31" is always
// "1" (a data set read back keeps its frame), while the running view counts
// its frame as not fixed from then on; "32" is the program's version text.
void write_generalinformation();
// Loads them; an absent entry gives its default (no frame, scale 0, display
// items shown as a data set without them has them). Nothing is redrawn.
void read_generalinformation();

// The view's placement as the running view has it, put into the data set
// (a data set read back in place of another then shows what the user looks
// at, not where its own step was taken). Nothing is redrawn.
struct ViewPlacement {
  QByteArrayList keys;
  QList<double> numbers;
  QList<QByteArray> texts;
};
ViewPlacement KeepViewPlacement();
void PutViewPlacement(const ViewPlacement& view);
// Puts the kept placement back into the running view after the data set has
// been read: with the values as they were kept, not as the data set's
// fifteen-character entries round them, so that a redraw computes from the
// same numbers as before and the view stays where it was to the last digit.
void LoadViewPlacement(const ViewPlacement& view);
// The placement of the last view that showed a drawing, kept where a
// redraw finds nothing left to draw (the only line deleted) and places the
// view as a drawing of nothing: 戻 from there gives the data set back where
// the user last saw it. None for a new or newly opened data set.
void NoteFittingPlacement(const ViewPlacement& view);
const ViewPlacement* FittingPlacement();
void ForgetFittingPlacement();
// The placement a data file holds, kept as the file has it while the view
// stands where the opening placed it. The opening fits the stored window
// into the picture as large as the main window is now, at a scale of its
// own; looking at it is no change, and the data set stores the placement it
// was read with until the user moves the view or a redraw places it anew.
// Noted after a data file is read, and after the drawing that follows (or
// given up when that drawing is of another kind or places the view anew);
// forgotten when the view state is reset.
void NotePlacementAsRead();
void NotePlacementAsOpened(int16_t mode);
void ForgetPlacementAsRead();
// After the redraw that follows: the kept scroll positions go back too, also
// where the drawing's extent has changed, as a store's redraw keeps them. A
// full redraw puts them anew from the centre, while moving a scroll bar
// leaves them as they were (the bar shows the position): a view that did not
// move keeps its entries, and 戻 and 進 of a store give back its saves.
void KeepScrollPositions(const ViewPlacement& view);

// A data file's bytes with the values of the view's placement (frame,
// extent, window, scales, scroll positions, turn) left out of its
// general-information lines: what two data sets are compared by, since
// looking at the drawing changes nothing of the data.
QByteArray WithoutViewPlacement(const QByteArray& dataFile);
// True when two data files hold the same data set: byte for byte but for
// the view's placement and for the drawing entries ("%ATRI"), compared by
// name without their kind (which the library renews from the block it
// calculated last), of which an entry that only one of them has is left
// out: the plan view adds the entry of a line once it has drawn it and
// renews their order as it draws them, which for a data set read while the
// automatic redraw is off (or a file written elsewhere) happens at its first
// drawing, a look.
bool SameDataSet(const QByteArray& a, const QByteArray& b);

}  // namespace qxgui
