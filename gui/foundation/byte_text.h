#pragma once
// Texts measured, cut, overwritten and searched by bytes of the library's
// code page (CP932 / Windows-31J): a half-width character (ASCII or
// half-width katakana) is one byte, a full-width character two. Byte
// positions count from 1, as the library counts them.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace qxgui {

// Length of a line or cross name field of the library, in bytes (characters
// where the name is held as a text).
inline constexpr int kNameBytes = 5;
inline constexpr int kNameChars = 5;

// Whether b opens a double-byte character of the code page.
inline bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The code-page form of a text. A character without a CP932 form becomes '?'.
QByteArray toAnsi(const QString& text);
// Back from the code page. A lone byte that a cut has left of a double-byte
// character at the end becomes U+FFFD.
QString fromAnsi(const QByteArray& bytes);

// Number of bytes of the code-page form.
int32_t LenAnsi(const QString& text);
// Bytes start .. start + count - 1 (to the end when count < 0 or reaching
// beyond it), converted back. The cut does not look at character boundaries.
QString MidAnsi(const QString& text, int32_t start, int32_t count = -1);
// The first n bytes (all when n is larger), converted back.
QString LeftAnsi(const QString& text, int32_t n);
// The target with its bytes from start overwritten by the first bytes of the
// replacement, at most count (when count >= 0) and never past the target's
// end: the target's byte length does not change.
QString MidSetAnsi(const QString& replacement, const QString& target, int32_t start, int32_t count = -1);
// Byte position of the first occurrence of search in text from byte start
// (1 when omitted); 0 when absent. Byte for byte: case and width count.
int16_t InStrAnsi(const QString& text, const QString& search);
int16_t InStrAnsi(int32_t start, const QString& text, const QString& search);

// The text trimmed of blanks and cut to whole characters of at most n bytes.
QString CutBytes(const QString& text, int16_t n);
// CutBytes(text, n) padded with blanks to 5 bytes: a name field of the library.
QString FitName5(const QString& text, int16_t n = 5);
// The names (from the first element on), each fitted to 5 bytes, joined;
// count 0 joins all, count n > 0 the first n.
QString JoinNames(const QStringList& names, int16_t count);

}  // namespace qxgui
