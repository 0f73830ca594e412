/*
 * Works on template lines as raw code-page bytes, because the template's columns are byte
 * positions that a conversion to QString would shift. ReadTemplateLines supplies the lines,
 * TemplateField cuts columns out of them and converts only the piece it returns, and TemplateTitle
 * and FilterBlockList build on both field and number helpers. FitToSymbol and ReplaceSymbols step
 * over double-byte characters as units. The functions share no state.
 */
#include "patterns/pattern_text.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include "foundation/byte_text.h"
#include "foundation/runtime.h"

namespace qxgui {

namespace {

// A byte that opens a double-byte character of the code page.
bool IsLeadByte(char byte) {
  // The cast matters where char is signed: 0x81 would be negative and fail both range tests. Bytes
  // between the two ranges are single-byte characters.
  const auto b = static_cast<unsigned char>(byte);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Only the byte 0x20 is removed; tabs and full-width blanks stay.
QByteArray RightTrimmed(QByteArray bytes) {
  while (!bytes.isEmpty() && bytes.back() == ' ') bytes.chop(1);
  return bytes;
}

}  // namespace

bool ReadTemplateLines(const QString& path, QList<QByteArray>& lines) {
  lines.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray all = file.readAll();
  // Checked after readAll, which returns whatever it got before an error; without this a half-read
  // template would pass as a whole one.
  if (file.error() != QFileDevice::NoError) return false;
  // "A\r\nB\r\n" splits into A, B and an empty piece that is dropped below. An empty file thus
  // gives no lines but still returns true.
  for (QByteArray line : all.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    lines.append(line);
  }
  // The end of the last line is no line of its own.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return true;
}

QString TemplateField(const QByteArray& line, int first, int last) {
  if (first > line.size()) return {};
  // mid() takes -1 as "to the end". Columns 6-10 become mid(5, 5), and a line of 8 bytes yields
  // the 3 that exist.
  const int count = last == 0 ? -1 : last - first + 1;
  return fromAnsi(RightTrimmed(line.mid(first - 1, count)));
}

QString TemplateTag(const QByteArray& line) { return TemplateField(line, 1, 5); }

double TemplateNumber(const QString& field) { return Val(field); }

// nearbyint follows the current rounding mode; in the default one 2.5 becomes 2 and 3.5 becomes 4.
long long TemplateInteger(double value) { return static_cast<long long>(std::nearbyint(value)); }

bool TemplateTitle(const QString& path, QString& title) {
  title.clear();
  QList<QByteArray> lines;
  if (!ReadTemplateLines(path, lines)) return false;
  for (const QByteArray& line : lines)
    if (TemplateTag(line) == QStringLiteral("&TIT")) {
      title = TemplateField(line, 11);
      break;
    }
  // A missing title is no failure: the result is true with an empty title.
  return true;
}

bool IsPlainFileName(const QString& name) {
  // Both kinds of slash are refused on any platform, and the colon below also rules out a drive
  // prefix such as "C:".
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20) return false;
  return true;
}

QByteArray FitToSymbol(const QByteArray& symbol, const QByteArray& text, bool rightAligned) {
  const int width = static_cast<int>(symbol.size());
  // A symbol of 5 bytes and the text "12" give three blanks and "12" when right-aligned. Text of
  // exactly the symbol's width takes the path below and comes out whole.
  if (text.size() < width) {
    const QByteArray blanks(width - static_cast<int>(text.size()), ' ');
    return rightAligned ? blanks + text : text + blanks;
  }
  // Cut after the last whole character that fits, then filled to the width.
  int end = 0;
  while (end < width) {
    const int step = IsLeadByte(text.at(end)) && end + 1 < text.size() ? 2 : 1;
    // With width 5 and three double-byte characters, end goes 0, 2, 4 and stops as 6 exceeds 5;
    // one blank then fills the fifth column.
    if (end + step > width) break;
    end += step;
  }
  return text.left(end) + QByteArray(width - end, ' ');
}

QByteArray ReplaceSymbols(const QByteArray& line, const std::vector<SymbolValue>& symbols) {
  std::vector<const SymbolValue*> longestFirst;
  // An empty symbol would match at any column without moving at forward, and the loop below would
  // never end.
  for (const SymbolValue& s : symbols)
    if (!s.symbol.isEmpty()) longestFirst.push_back(&s);
  std::stable_sort(longestFirst.begin(), longestFirst.end(),
                   [](const SymbolValue* a, const SymbolValue* b) { return a->symbol.size() > b->symbol.size(); });
  QByteArray out;
  out.reserve(line.size());
  int at = 0;
  while (at < line.size()) {
    const SymbolValue* found = nullptr;
    // The first hit is the longest one: with "A" for 1 and "AB" for 2, the line "ABA" becomes
    // "21".
    for (const SymbolValue* s : longestFirst)
      if (line.mid(at, s->symbol.size()) == s->symbol) {
        found = s;
        break;
      }
    if (found) {
      out += found->text;
      at += static_cast<int>(found->symbol.size());
      continue;
    }
    // A double-byte character is passed whole: no symbol starts in its middle.
    const int step = IsLeadByte(line.at(at)) && at + 1 < line.size() ? 2 : 1;
    out += line.mid(at, step);
    at += step;
  }
  return out;
}

QList<QByteArray> FilterBlockList(const QList<QByteArray>& lines) {
  QList<QByteArray> kept;
  bool inRange = false;
  long long remaining = 0, active = 0;
  for (const QByteArray& line : lines) {
    if (line.startsWith("&FOR")) {
      const long long n = TemplateInteger(TemplateNumber(TemplateField(line, 6, 10)));
      const long long m = TemplateInteger(TemplateNumber(TemplateField(line, 11, 15)));
      // With n 3, m 2, count 1 and addend 1, remaining is 6 and active is (1 + 1) x 2 = 4: of the
      // next six lines the first four are kept.
      remaining = n * m;
      active = TemplateInteger(TemplateNumber(TemplateField(line, 16, 20)));
      const QString addend = TemplateField(line, 21, 25);
      if (!addend.trimmed().isEmpty()) active = TemplateInteger(static_cast<double>(active) + TemplateNumber(addend));
      active *= m;
      // A product of zero or less opens no range, so the lines after it are kept as outside ones.
      // A "&FOR" line inside a range replaces that range; ranges do not nest.
      inRange = remaining > 0;
      continue;
    }
    if (!inRange) {
      kept.append(line);
      continue;
    }
    if (active >= 1) kept.append(line);
    // Goes on below zero once the active lines are used up; remaining alone ends the range.
    --active;
    if (--remaining <= 0) inRange = false;
  }
  return kept;
}

}  // namespace qxgui
