/*
 * Translates between colours and entries of the colour list, supplies the list texts and checks
 * drawing ranges. The position in the list ties the colour functions together: entry 0 is the
 * default, 1 to 8 index kFixedColors shifted by one, and 9 is a custom colour. CheckDrawRange
 * returns a code that DrawRangeMessage turns into text.
 */
#include "viewtools/line_colors.h"

#include <QColorDialog>

#include "foundation/draw_style.h"
#include "foundation/messages.h"
#include "planview/plot_line_table.h"
#include "viewtools/view_names.h"

namespace qxgui {
namespace {

// Entries 1 to 8: black, red, green, yellow, blue, purple, light blue, white (BGR).
constexpr int32_t kFixedColors[] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

}  // namespace

QStringList ColorListTexts(bool oneItemDialog) {
  return {oneItemDialog ? QStringLiteral("規定色") : QStringLiteral("既定色"),
          QStringLiteral("黒色"), QStringLiteral("赤色"), QStringLiteral("緑色"), QStringLiteral("黄色"),
          QStringLiteral("青色"), QStringLiteral("紫色"), QStringLiteral("水色"), QStringLiteral("白色"),
          QStringLiteral("設定色")};
}

// The default is compared first, so a default of black yields entry 0 for black, not 1. Green
// matches at i = 2 and gives entry 3, which ListIndexColor turns back into green.
int ColorToListIndex(int32_t color, int32_t defaultColor) {
  if (color == defaultColor) return 0;
  for (int i = 0; i < 8; ++i)
    if (color == kFixedColors[i]) return i + 1;
  return kCustomColorEntry;
}

int32_t ListIndexColor(int entry, int32_t defaultColor) {
  if (entry == 0) return defaultColor;
  if (entry >= 1 && entry <= 8) return kFixedColors[entry - 1];
  return -1;
}

// A cancelled dialog leaves color as it was.
bool PickColor(QWidget* parent, int32_t defaultColor, int32_t& color) {
  const QColor chosen = QColorDialog::getColor(bgrColor(defaultColor), parent);
  if (!chosen.isValid()) return false;
  color = bgrNumber(chosen);
  return true;
}

QStringList LineTypeTexts() {
  return {QStringLiteral("実線"), QStringLiteral("破線"), QStringLiteral("点線"), QStringLiteral("一点鎖線"),
          QStringLiteral("二点鎖線")};
}

QStringList CalcModeTexts(bool line) {
  if (!line) return {QStringLiteral("延長して計算")};
  return {QStringLiteral("延長して計算"), QStringLiteral("描画範囲で計算"), QStringLiteral("設定範囲で計算")};
}

int CheckDrawRange(int32_t itemKind, const QString& item, const QString& start, const QString& end,
                   const ViewNameIndex& names) {
  const QString name = TrimmedName(item), from = TrimmedName(start), to = TrimmedName(end);
  if (from.isEmpty() && to.isEmpty()) return 1;
  // The order decides the code: if start and end both name the item itself, the result is -2, not
  // -1.
  if (from == name) return -2;
  if (to == name) return -3;
  if (from == to) return -1;
  const int16_t first = names.find(from), last = names.find(to);
  if (first == -999) return -2;
  if (last == -999) return -3;
  const PlotLineTable& t = PlotLines();
  for (const int16_t bound : {first, last}) {
    // A line may be bounded by crosses and a cross by lines; just a bound of the item's own kind
    // is refused.
    if (itemKind == kPlotLine && t.LineKind(bound) == kPlotLine) return -4;
    if (itemKind == kPlotCross && t.LineKind(bound) == kPlotCross) return -5;
  }
  return 0;
}

QString DrawRangeMessage(int code) {
  switch (code) {
    case -1: return QStringLiteral("描画範囲の始終点名称が同名です。");
    case -2: return QStringLiteral("描画範囲の始点名称が無効です。");
    case -3: return QStringLiteral("描画範囲の終点名称が無効です。");
    case -4: return QStringLiteral("ﾗｲﾝの描画範囲名称が無効です。");
    case -5: return QStringLiteral("ｸﾛｽの描画範囲名称が無効です。");
    // Codes 0 and 1 are no refusals and give an empty text.
    default: return {};
  }
}

}  // namespace qxgui
