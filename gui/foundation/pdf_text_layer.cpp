#include "foundation/pdf_text_layer.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cctype>
#include <vector>

#include "foundation/draw_style.h"
#include "foundation/utilities.h"

namespace qxgui {
namespace {

// The blocks of radicals: the CJK radicals supplement and the Kangxi radicals.
constexpr char32_t kFirstRadical = 0x2E80;
constexpr char32_t kLastRadical = 0x2FDF;
bool isRadical(char32_t c) { return c >= kFirstRadical && c <= kLastRadical; }

// Radical to ideograph as the faces of the pages draw them: a radical whose
// glyph is also an ideograph's, the unified ideographs searched first. The
// compatibility decomposition serves where no face tells (it covers the
// Kangxi radicals only). Any other character outside code page 932 that a
// face draws with the glyph of a code page 932 character ("‧" with that of
// "・") goes to the lowest such character, as the writer would have named it.
QHash<char32_t, char32_t> pageCharacterTable() {
  QHash<char32_t, char32_t> table;
  QString radicals;
  for (char32_t c = kFirstRadical; c <= kLastRadical; ++c) radicals += QChar(char16_t(c));
  QString ideographs;
  for (char32_t c = 0x4E00; c <= 0x9FFF; ++c) ideographs += QChar(char16_t(c));
  for (char32_t c = 0x3400; c <= 0x4DBF; ++c) ideographs += QChar(char16_t(c));
  // The characters of the basic plane, those of code page 932 apart.
  QString pageCharacters, others;
  // A character of the code page comes back from its bytes as it went.
  QStringEncoder toPage("windows-31j", QStringConverter::Flag::Stateless);
  QStringDecoder fromPage("windows-31j", QStringConverter::Flag::Stateless);
  for (char32_t c = 0x20; c < 0xFFFE; ++c) {
    const QChar character{char16_t(c)};
    if (character.isSurrogate() || isRadical(c)) continue;
    const QString back = fromPage.decode(toPage.encode(QStringView(&character, 1)));
    (back == QStringView(&character, 1) ? pageCharacters : others) += character;
  }
  for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"}) {
    const QRawFont face = QRawFont::fromFont(QFont(mappedFontFamily(QString::fromUtf8(name))));
    if (!face.isValid()) continue;
    // The first character found for each glyph among the candidates.
    const auto firstOfGlyph = [&face](const QString& candidates) {
      const QList<quint32> glyphs = face.glyphIndexesForString(candidates);
      QHash<quint32, char32_t> first;
      for (qsizetype i = 0; i < glyphs.size() && i < candidates.size(); ++i)
        if (glyphs.at(i) != 0 && !first.contains(glyphs.at(i))) first.insert(glyphs.at(i), candidates.at(i).unicode());
      return first;
    };
    const auto twin = [&face, &table](const QString& characters, const QHash<quint32, char32_t>& first) {
      const QList<quint32> glyphs = face.glyphIndexesForString(characters);
      for (qsizetype i = 0; i < glyphs.size() && i < characters.size(); ++i) {
        const char32_t character = characters.at(i).unicode();
        const auto found = first.constFind(glyphs.at(i));
        if (found != first.constEnd() && found.value() != character && !table.contains(character))
          table.insert(character, found.value());
      }
    };
    twin(radicals, firstOfGlyph(ideographs));
    twin(others, firstOfGlyph(pageCharacters));
  }
  for (char32_t c = kFirstRadical; c <= kLastRadical; ++c) {
    if (table.contains(c)) continue;
    const QString decomposed = QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_KC);
    if (decomposed.size() == 1 && decomposed.at(0).unicode() >= 0x3400) table.insert(c, decomposed.at(0).unicode());
  }
  return table;
}

QByteArray hex4(char32_t c) { return QByteArray::number(uint(c), 16).toUpper().rightJustified(4, '0'); }

// One character map (ToUnicode) mended: in "<first> <last> <code>" and
// "<first> <last> [<code> ...]" every radical becomes its ideograph, every
// other stand-in its character; a run of codes counting up that holds one is
// written out code by code.
QByteArray mendCharacterMap(const QByteArray& map) {
  static const QRegularExpression kRange(
      QStringLiteral("<([0-9A-Fa-f]{4})> <([0-9A-Fa-f]{4})> (?:<([0-9A-Fa-f]{4})>|\\[([^\\]]*)\\])"));
  static const QRegularExpression kCode(QStringLiteral("<([0-9A-Fa-f]{4})>"));
  const QString text = QString::fromLatin1(map);
  QString out;
  qsizetype copied = 0;
  for (auto ranges = kRange.globalMatch(text); ranges.hasNext();) {
    const QRegularExpressionMatch range = ranges.next();
    const uint first = range.captured(1).toUInt(nullptr, 16);
    const uint last = range.captured(2).toUInt(nullptr, 16);
    std::vector<char32_t> codes;
    if (range.capturedLength(3) > 0) {
      const uint start = range.captured(3).toUInt(nullptr, 16);
      for (uint g = first; g <= last; ++g) codes.push_back(start + (g - first));
    } else {
      for (auto items = kCode.globalMatch(range.captured(4)); items.hasNext();)
        codes.push_back(items.next().captured(1).toUInt(nullptr, 16));
    }
    bool mended = false;
    for (char32_t& c : codes) {
      const char32_t drawn = PageCharacterOf(c);
      mended = mended || drawn != c;
      c = drawn;
    }
    if (!mended) continue;
    out += text.mid(copied, range.capturedStart() - copied);
    QString written = QStringLiteral("<%1> <%2> ").arg(range.captured(1), range.captured(2));
    if (codes.size() == 1) {
      written += QLatin1Char('<') + QString::fromLatin1(hex4(codes.front())) + QLatin1Char('>');
    } else {
      written += QLatin1Char('[');
      for (char32_t c : codes) written += QLatin1Char('<') + QString::fromLatin1(hex4(c)) + QStringLiteral("> ");
      written += QLatin1Char(']');
    }
    out += written;
    copied = range.capturedEnd();
  }
  if (copied == 0) return map;
  out += text.mid(copied);
  return out.toLatin1();
}

struct Edit {
  qsizetype at;      // where the replaced bytes begin
  qsizetype length;  // how many bytes they were
  QByteArray bytes;  // what stands there now
};

}  // namespace

char32_t PageCharacterOf(char32_t character) {
  if (character < 0x80) return character;
  static const QHash<char32_t, char32_t> table = pageCharacterTable();
  return table.value(character, character);
}

// The character maps are the streams that begin "begincmap"; each is
// replaced whole with its length, and every object's offset in the
// cross-reference table moves by what changed before it.
bool MendPdfTextLayer(QByteArray& pdf) {
  static const QByteArray kStream = "stream\n";
  static const QByteArray kLength = "/Length ";
  std::vector<Edit> edits;
  for (qsizetype at = pdf.indexOf("begincmap"); at >= 0; at = pdf.indexOf("begincmap", at + 1)) {
    const qsizetype streamAt = pdf.lastIndexOf(kStream, at);
    const qsizetype lengthAt = pdf.lastIndexOf(kLength, streamAt);
    if (streamAt < 0 || lengthAt < 0) continue;
    const qsizetype numberAt = lengthAt + kLength.size();
    qsizetype numberEnd = numberAt;
    while (numberEnd < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf.at(numberEnd)))) ++numberEnd;
    bool ok = false;
    const qsizetype length = pdf.mid(numberAt, numberEnd - numberAt).toLongLong(&ok);
    const qsizetype dataAt = streamAt + kStream.size();
    if (!ok || dataAt + length > pdf.size()) continue;
    const QByteArray map = pdf.mid(dataAt, length);
    const QByteArray mended = mendCharacterMap(map);
    if (mended == map) continue;
    edits.push_back({numberAt, numberEnd - numberAt, QByteArray::number(mended.size())});
    edits.push_back({dataAt, length, mended});
  }
  if (edits.empty()) return false;
  // The shift of a position: what the edits before it added.
  const auto shifted = [&edits](qsizetype position) {
    qsizetype shift = 0;
    for (const Edit& edit : edits)
      if (edit.at < position) shift += edit.bytes.size() - edit.length;
    return position + shift;
  };
  // The cross-reference entries are of fixed width: "oooooooooo ggggg n".
  const qsizetype xref = pdf.lastIndexOf("\nxref\n");
  const qsizetype startxref = pdf.lastIndexOf("startxref\n");
  if (xref >= 0) {
    static const QRegularExpression kEntry(QStringLiteral("(\\d{10}) \\d{5} n"));
    const qsizetype end = startxref > xref ? startxref : pdf.size();
    const QString table = QString::fromLatin1(pdf.mid(xref, end - xref));
    for (auto entries = kEntry.globalMatch(table); entries.hasNext();) {
      const QRegularExpressionMatch entry = entries.next();
      const qsizetype offset = entry.captured(1).toLongLong();
      pdf.replace(xref + entry.capturedStart(1), 10, QByteArray::number(shifted(offset)).rightJustified(10, '0'));
    }
  }
  if (startxref >= 0) {
    const qsizetype numberAt = startxref + qsizetype(sizeof("startxref\n") - 1);
    qsizetype numberEnd = numberAt;
    while (numberEnd < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf.at(numberEnd)))) ++numberEnd;
    const qsizetype offset = pdf.mid(numberAt, numberEnd - numberAt).toLongLong();
    pdf.replace(numberAt, numberEnd - numberAt, QByteArray::number(shifted(offset)));
  }
  // The edits lie before the table; applied from the last, each leaves the
  // positions of those before it as they were.
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) pdf.replace(edit->at, edit->length, edit->bytes);
  return true;
}

bool MendPdfTextLayerOfFile(const QString& path) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QByteArray pdf = in.readAll();
  in.close();
  return !MendPdfTextLayer(pdf) || SaveWholeFile(path, pdf);
}

}  // namespace qxgui
