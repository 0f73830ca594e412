/*
 * Stateless conversions between plain numbers or names and Qt values, where an input without a
 * match still gives a usable result instead of an error.
 */
#include "foundation/draw_style.h"

namespace qxgui {

QColor bgrColor(int32_t bgr) {
  // The top byte is ignored: 33023 (0x0080FF) gives red 255, green 128, blue 0.
  const auto value = static_cast<uint32_t>(bgr);
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

int32_t bgrNumber(const QColor& color) {
  // Alpha is dropped, so a translucent colour comes back from bgrColor opaque.
  return static_cast<int32_t>(static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
                              (static_cast<uint32_t>(color.blue()) << 16));
}

QString mappedFontFamily(const QString& windowsName) {
  static const struct {
    const char16_t* windows;
    const char* family;
  } kFonts[] = {
      {u"ＭＳ ゴシック", "Noto Sans Mono CJK JP"}, {u"ＭＳ 明朝", "Noto Sans Mono CJK JP"},
      {u"ＭＳ明朝", "Noto Sans Mono CJK JP"},      {u"ＭＳ Ｐゴシック", "Noto Sans CJK JP"},
      {u"ＭＳ Ｐ明朝", "Noto Serif CJK JP"},        {u"Arial", "Noto Sans CJK JP"},
  };
  const QString name = windowsName.trimmed();
  for (const auto& font : kFonts) {
    // The match is exact and case-sensitive, so "arial" is not mapped.
    if (name == QString::fromUtf16(font.windows)) return QString::fromLatin1(font.family);
  }
  return name;
}

QFont mappedFont(const QString& windowsName, double pointSize) {
  QFont font(mappedFontFamily(windowsName));
  // Qt rejects sizes of zero or less, so the font then keeps its default size.
  if (pointSize > 0) font.setPointSizeF(pointSize);
  return font;
}

Qt::PenStyle penStyleOf(int style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    // Takes 0 and every unlisted number, negatives included.
    default: return Qt::SolidLine;
  }
}

}  // namespace qxgui
