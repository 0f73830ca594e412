/*
 * Keeps the live display items next to an optional copy noted at the last reading; comparing the
 * two tells whether the items have changed since.
 */
#include "planview/display_items.h"

#include <optional>
#include <utility>

namespace qxgui {

namespace {

// Empty until the first NoteViewItemsRead and again after ResetViewItems.
std::optional<DisplayItems>& ViewItemsAsRead() {
  static std::optional<DisplayItems> read;
  return read;
}

bool& StoredViewFlags() {
  static bool held = false;
  return held;
}

}  // namespace

void NoteStoredViewFlags(bool held) { StoredViewFlags() = held; }

// Reading the flag also clears it, so a second call without a new note gives false.
bool TakeStoredViewFlags() { return std::exchange(StoredViewFlags(), false); }

DisplayItems& ViewItems() {
  // Filled with the new data set's values on first use, so no caller meets unset items.
  static DisplayItems items = [] {
    DisplayItems initial;
    ResetDisplayItems(initial);
    return initial;
  }();
  return items;
}

void ResetDisplayItems(DisplayItems& items) {
  items.mLineEntity = 1;
  items.mLineName = 1;
  items.mhiLine = 0;
  items.mCrossEntity = 1;
  items.mCrossName = 1;
  items.mhiCross = 0;
  items.mKugiriMark = 1;
  items.mKugiriRadius = 2.0f;
  items.mDistanceMark = 0;
  items.mDistanceRadius = 1.0f;
  items.mStationNumber = 1;
  items.mFlag = 0;
  items.mCoordinates = 1;
  items.mHikidasiLeng = 50.0f;
  items.mPfLine_Visible = 0;
  items.mPfCros_Visible = 0;
  items.mPrefix_Line = QStringLiteral("ﾗｲﾝ");
  items.mPrefix_Cros = QStringLiteral("ｸﾛｽ");
}

void NoteViewItemsRead() { ViewItemsAsRead() = ViewItems(); }

void ResetViewItems() {
  ResetDisplayItems(ViewItems());
  ViewItemsAsRead().reset();
}

// Without a noted copy the items count as changed, even when they still equal the defaults.
bool ViewItemsChangedSinceRead() { return !ViewItemsAsRead() || *ViewItemsAsRead() != ViewItems(); }

}  // namespace qxgui
