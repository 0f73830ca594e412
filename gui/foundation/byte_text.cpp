#include "foundation/byte_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

#include "foundation/run_time_error.h"

namespace qxgui {
namespace {

constexpr const char* kCodePage = "windows-31j";

// Encodes one code point alone; '?' when it has no form in the code page.
QByteArray encodeCodePoint(QStringView character) {
  QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
  QByteArray bytes = encoder(character);
  if (encoder.hasError() || bytes.isEmpty()) return QByteArrayLiteral("?");
  return bytes;
}

// Characters that look like a CP932 character but are another code point
// (text pasted from other programs, the standard Unicode tables of the code
// page): each stands for the character the code page has. The converter
// alone would turn some into '?' and the yen sign into the path separator 5C.
struct LookAlike {
  char16_t from;
  char16_t to;
};
constexpr LookAlike kLookAlikes[] = {
    {u'\u301C', u'\uFF5E'},  // wave dash -> 81 60
    {u'\u2212', u'\uFF0D'},  // minus sign -> 81 7C
    {u'\u2016', u'\u2225'},  // double vertical line -> 81 61
    {u'\u2014', u'\u2015'},  // em dash -> 81 5C
    {u'\u00A2', u'\uFFE0'},  // cent -> 81 91
    {u'\u00A3', u'\uFFE1'},  // pound -> 81 92
    {u'\u00AC', u'\uFFE2'},  // not sign -> 81 CA
    {u'\u00A5', u'\uFFE5'},  // yen -> 81 8F
    {u'\u203E', u'\uFFE3'},  // overline -> 81 50
};

QString withCodePageForms(const QString& text) {
  QString mapped = text;
  for (const LookAlike& pair : kLookAlikes) mapped.replace(QChar(pair.from), QChar(pair.to));
  return mapped;
}

// The code page keeps ASCII as it is: such a text needs no converter (the
// converter made for each call costs more than the text's conversion).
bool isAscii(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}
bool isAscii(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

QByteArray toAnsi(const QString& original) {
  if (isAscii(original)) return original.toLatin1();
  const QString text = withCodePageForms(original);
  QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
  QByteArray bytes = encoder(text);
  if (!encoder.hasError()) return bytes;
  // Some character has no CP932 form: convert character by character so that
  // each such character becomes one '?' and the rest keeps its bytes.
  bytes.clear();
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype width = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    bytes += encodeCodePoint(QStringView(text).mid(i, width));
    i += width;
  }
  return bytes;
}

QString fromAnsi(const QByteArray& bytes) {
  if (isAscii(bytes)) return QString::fromLatin1(bytes);
  // Find whether the last byte is a lead byte without its trail byte.
  qsizetype complete = 0;
  bool cutCharacter = false;
  while (complete < bytes.size()) {
    if (isLeadByte(static_cast<unsigned char>(bytes.at(complete)))) {
      if (complete + 1 >= bytes.size()) {
        cutCharacter = true;
        break;
      }
      complete += 2;
    } else {
      complete += 1;
    }
  }
  QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
  QString text = decoder(QByteArrayView(bytes).first(complete));
  if (cutCharacter) text += QChar(QChar::ReplacementCharacter);
  return text;
}

int32_t LenAnsi(const QString& text) { return static_cast<int32_t>(toAnsi(text).size()); }

QString MidAnsi(const QString& text, int32_t start, int32_t count) {
  if (start < 1) throw RunTimeError::of(RunTimeError::kInvalidCall);
  const QByteArray bytes = toAnsi(text);
  if (start > bytes.size()) return {};
  return fromAnsi(count < 0 ? bytes.mid(start - 1) : bytes.mid(start - 1, count));
}

QString LeftAnsi(const QString& text, int32_t n) {
  if (n < 0) throw RunTimeError::of(RunTimeError::kInvalidCall);
  return fromAnsi(toAnsi(text).left(n));
}

QString MidSetAnsi(const QString& replacement, const QString& target, int32_t start, int32_t count) {
  QByteArray bytes = toAnsi(target);
  if (start < 1 || start > bytes.size()) throw RunTimeError::of(RunTimeError::kInvalidCall);
  const QByteArray with = toAnsi(replacement);
  qsizetype n = std::min<qsizetype>(with.size(), bytes.size() - (start - 1));
  if (count >= 0) n = std::min<qsizetype>(n, count);
  bytes.replace(start - 1, n, with.first(n));
  return fromAnsi(bytes);
}

int16_t InStrAnsi(const QString& text, const QString& search) { return InStrAnsi(1, text, search); }

int16_t InStrAnsi(int32_t start, const QString& text, const QString& search) {
  if (start < 1) throw RunTimeError::of(RunTimeError::kInvalidCall);
  const QByteArray bytes = toAnsi(text);
  const QByteArray wanted = toAnsi(search);
  qsizetype position = 0;
  if (start > bytes.size()) {
    position = 0;
  } else if (wanted.isEmpty()) {
    position = start;
  } else {
    const qsizetype found = bytes.indexOf(wanted, start - 1);
    position = found < 0 ? 0 : found + 1;
  }
  if (position > INT16_MAX) throw RunTimeError::of(RunTimeError::kOverflow);
  return static_cast<int16_t>(position);
}

QString CutBytes(const QString& text, int16_t n) {
  const QString trimmed = [&] {
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
  }();
  QString cut;
  int32_t bytes = 0;
  for (qsizetype i = 0; i < trimmed.size();) {
    const qsizetype width = (trimmed.at(i).isHighSurrogate() && i + 1 < trimmed.size()) ? 2 : 1;
    const QString character = trimmed.mid(i, width);
    const int32_t size = LenAnsi(character);
    if (bytes + size > n) break;  // a character straddling the limit is left out whole
    bytes += size;
    cut += character;
    i += width;
  }
  return cut;
}

QString FitName5(const QString& text, int16_t n) {
  const QString cut = CutBytes(text, n);
  const int32_t pad = 5 - LenAnsi(cut);
  return pad > 0 ? cut + QString(pad, QLatin1Char(' ')) : cut;
}

QString JoinNames(const QStringList& names, int16_t count) {
  QString joined;
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (count > 0 && i >= count) break;
    joined += FitName5(names.at(i), 5);
  }
  return joined;
}

}  // namespace qxgui
