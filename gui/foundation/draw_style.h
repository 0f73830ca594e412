#pragma once
// The drawing vocabulary shared by the page document and the drawing
// surface: colours given as Windows BGR numbers, the forms' font names and
// the pen styles, turned into their Qt forms in one place each.
#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

#include <cstdint>

namespace qxgui {

// A colour number as the forms give it: blue in the high byte, red in the
// low one (16776960 is cyan, 255 red).
QColor bgrColor(int32_t bgr);
// The number of a colour, the inverse of bgrColor.
int32_t bgrNumber(const QColor& color);

// The font family that stands in for a Windows font name: the fixed-pitch
// gothic and mincho faces become "Noto Sans Mono CJK JP" (half width exactly
// half a full-width character, so fixed-column listings line up), the
// proportional gothic and "Arial" "Noto Sans CJK JP", the proportional
// mincho "Noto Serif CJK JP". Any other name is kept.
QString mappedFontFamily(const QString& windowsName);
// A font of the mapped family at a point size (fractions kept).
QFont mappedFont(const QString& windowsName, double pointSize);

// Pen styles by their Windows numbers: 0 solid, 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot, 5 none.
Qt::PenStyle penStyleOf(int style);

}  // namespace qxgui
