#pragma once
// The pieces of a pattern template's text that need no window: the lines of
// a template in their code-page bytes (columns are byte positions, a
// full-width character takes two), their fields, the numbers of the template
// language, a value fitted into its symbol's columns, the symbols replaced
// by their values, and a block list filtered by its repetition lines.
#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace qxgui {

// The lines of a template file as code-page bytes without their line ends;
// false when the file cannot be read.
bool ReadTemplateLines(const QString& path, QList<QByteArray>& lines);
// Bytes first..last (1-based) of a line, or from first to its end when last
// is 0, trailing blanks removed; converted to text.
QString TemplateField(const QByteArray& line, int first, int last = 0);
// The line's tag: columns 1-5, trailing blanks removed.
QString TemplateTag(const QByteArray& line);
// The number at the start of a field, blanks skipped (0 when none).
double TemplateNumber(const QString& field);
// A number rounded to the nearest integer, halves to the even neighbour.
long long TemplateInteger(double value);

// The title of a template: the text from column 11 of its first "&TIT"
// line, trailing blanks removed; empty when it has none. false when the file
// cannot be read.
bool TemplateTitle(const QString& path, QString& title);

// A plain file name (no folder, no "." or ".." alone, no control
// character): the only names a template may give its figure and an instance
// its template.
bool IsPlainFileName(const QString& name);

// The text fitted to the symbol's width in code-page bytes: padded with
// blanks before it (rightAligned) or after it, or cut on a character
// boundary and filled to exactly that width.
QByteArray FitToSymbol(const QByteArray& symbol, const QByteArray& text, bool rightAligned);

// One symbol and the text that stands for it.
struct SymbolValue {
  QByteArray symbol;
  QByteArray text;
};
// Every occurrence of a symbol in line replaced by its text in one pass over
// the line as it was: at each column the longest symbol that stands there
// wins (of equal ones the first given), and a replaced text is never looked
// at again.
QByteArray ReplaceSymbols(const QByteArray& line, const std::vector<SymbolValue>& symbols);

// The lines of a block list that its repetition lines ("&FOR": n, m, count,
// addend in columns 6-10, 11-15, 16-20, 21-25) keep: a line outside a range
// always, inside one while the range's first count x m lines last; the
// "&FOR" lines themselves never.
QList<QByteArray> FilterBlockList(const QList<QByteArray>& lines);

}  // namespace qxgui
