#pragma once
// The commands on a line or cross that the plan view's click list and the
// data tree share: the delete by DataKind after a question, the highlight
// of marked items and the zoom of the plan view to them.
#include <QString>

#include <cstdint>

namespace qxgui {

// Asks '"<name>"を削除します。' (Yes/No, No the default, titled title or, when
// empty, the application title) and deletes the item with the export of its
// DataKind (the independent, widening, IP and composed lines, additional
// lines, crosses, the bridge-length crosses of the current block). 1 when it
// was deleted or the answer was No; -1 when the kind has no delete here
// ("データを開いて削除ボタンで削除してください。") or the library refused.
int16_t DeleteByKind(int16_t kind, const QString& name, const QString& title);

// Every highlight mark of the plan view cleared; then the entry of each
// name marked (names the view does not hold are passed over).
void ClearHighlightMarks();
void MarkViewItem(const QString& name);

// The marked items lit up in the plan view for the highlight time.
void HighlightMarkedLines();

// The plan view centred on the marked items with 1.5 times their extent
// (a side without extent takes the drawing area's proportions), redrawn and
// the items lit up. False, with the view as it was, when the zoom limits
// refuse the window (after their warning).
bool ZoomToMarkedLines();

}  // namespace qxgui
