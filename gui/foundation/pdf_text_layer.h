#pragma once
// The text layer of the PDF files the page document writes, mended so that a
// reader's search and copy give the ideographs that were drawn.
//
// The PDF writer names the character of each glyph by the lowest code point
// the font draws with that glyph. The Japanese faces draw a radical (U+2E80 to
// U+2FDF, "⼊", "⻑") with the glyph of its ideograph ("入", "長"), so the layer
// gave radicals where the page shows ideographs. The page's texts come from
// code page 932, which has no radical, so every radical in the layer stands
// for the ideograph of the same glyph; so does any other character outside
// code page 932 for the code page 932 character whose glyph it shares ("‧"
// for "・").
#include <QByteArray>
#include <QString>

namespace qxgui {

// The ideograph a radical's glyph draws, in the faces the pages use, and the
// code page 932 character of the glyph of another character outside it; any
// other character as it is.
char32_t PageCharacterOf(char32_t character);

// The PDF with every radical of its fonts' character maps (ToUnicode) turned
// into its ideograph, the stream lengths and the cross-reference offsets
// following; false when nothing needed mending.
bool MendPdfTextLayer(QByteArray& pdf);

// The same for a PDF file, rewritten in place when it changed; false when it
// cannot be read or written.
bool MendPdfTextLayerOfFile(const QString& path);

}  // namespace qxgui
