#pragma once
// The drawing information's shared vocabulary: the colour list of ten
// entries, the line types, the coordinate calculation modes, and the check
// of a drawing range (the names of the items at which an item's drawn part
// starts and ends) with its messages.
#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

namespace qxgui {

class ViewNameIndex;

// The entries "既定色" (the one-item dialog writes "規定色"), "黒色" … "白色",
// "設定色".
QStringList ColorListTexts(bool oneItemDialog);
inline constexpr int kCustomColorEntry = 9;
// DefaultLineColor first, then the eight fixed colours; any other is entry 9.
int ColorToListIndex(int32_t color, int32_t defaultColor);
// Entries 0 to 8; -1 for entry 9 (a colour chosen in the colour dialog).
int32_t ListIndexColor(int entry, int32_t defaultColor);
// The colour dialog from DefaultLineColor: true with the colour chosen.
bool PickColor(QWidget* parent, int32_t defaultColor, int32_t& color);

// "実線", "破線", "点線", "一点鎖線", "二点鎖線".
QStringList LineTypeTexts();
// "延長して計算", and for a line also "描画範囲で計算", "設定範囲で計算".
QStringList CalcModeTexts(bool line);

// The drawing range of an item of the plan view (kind 1 line, 2 cross):
// 1 none (both names empty), 0 valid; refused: -1 start and end the same,
// -2 the start the item itself or not drawn, -3 the same for the end, -4 a
// line bounded by a line, -5 a cross bounded by a cross. Names trimmed.
int CheckDrawRange(int32_t itemKind, const QString& item, const QString& start, const QString& end,
                   const ViewNameIndex& names);
// The message of a refusal.
QString DrawRangeMessage(int code);

}  // namespace qxgui
