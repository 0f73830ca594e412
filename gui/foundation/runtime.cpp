#include "foundation/runtime.h"

#include <cmath>
#include <limits>

#include "foundation/run_time_error.h"

namespace qxgui {
namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Length of the number syntax at position start of text (0 when none), and
// the same number written for QString::toDouble.
qsizetype scanNumber(const QString& text, qsizetype start, QString* plain) {
  qsizetype i = start;
  QString out;
  if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) out += text.at(i++);
  qsizetype digits = 0;
  while (i < text.size() && isDigit(text.at(i))) out += text.at(i++), ++digits;
  if (i < text.size() && text.at(i) == QLatin1Char('.')) {
    out += text.at(i++);
    while (i < text.size() && isDigit(text.at(i))) out += text.at(i++), ++digits;
  }
  // A lone sign or point is no number; plain is then left as the caller had it.
  if (digits == 0) return 0;
  if (i < text.size()) {
    const QChar e = text.at(i).toUpper();
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
      qsizetype j = i + 1;
      QString exponent = QStringLiteral("e");
      if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-'))) exponent += text.at(j++);
      qsizetype expDigits = 0;
      while (j < text.size() && isDigit(text.at(j))) exponent += text.at(j++), ++expDigits;
      if (expDigits > 0) {
        out += exponent;
        i = j;
      }
    }
  }
  if (plain) *plain = out;
  return i - start;
}

qsizetype skipBlanks(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t'))) ++i;
  return i;
}

double toDouble(const QString& plain) {
  bool ok = false;
  double value = plain.toDouble(&ok);
  if (ok) return value;
  // toDouble refuses out-of-range numbers: overflow reads as infinity, underflow as 0.
  const qsizetype e = plain.indexOf(QLatin1Char('e'));
  if (e >= 0 && !plain.mid(e + 1).startsWith(QLatin1Char('-'))) {
    return plain.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                               : std::numeric_limits<double>::infinity();
  }
  return 0.0;
}

// The magnitude as decimal digits rounded half away from zero at the given
// number of decimals: integer digits (without leading zeros) and exactly
// `decimals` fraction digits. The value is first taken at 15 significant
// digits, as the runtime shows a double, so that 1.005 rounds to 1.01.
void roundDecimal(double magnitude, int decimals, QString& integerDigits, QString& fractionDigits) {
  QString digits;      // decimal digits of the magnitude
  qsizetype pointAt = 1;  // how many of them stand before the point
  if (magnitude != 0.0 && std::isfinite(magnitude)) {
    // 14 decimals after the first digit make 15 significant ones. 1.005, stored slightly below its
    // written value, becomes 1.00500000000000e+00 and so has a true 5 to round on.
    const QString scientific = QString::number(magnitude, 'e', 14);  // d.dddddddddddddde+xx
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const int exponent = scientific.mid(e + 1).toInt();
    digits = scientific.left(e).remove(QLatin1Char('.'));
    if (exponent >= 0) {
      pointAt = exponent + 1;
    } else {
      // Below 1 the zeros after the point are put back: 0.05 has exponent -2, gets one zero and
      // becomes "0500...", all of it behind the point.
      digits.prepend(QString(-exponent - 1, QLatin1Char('0')));
      pointAt = 0;
    }
  }
  const qsizetype wanted = pointAt + decimals;
  // Pads so that the digit after the last wanted one exists, since that digit decides the
  // rounding.
  if (digits.size() < wanted + 1) digits += QString(wanted + 1 - digits.size(), QLatin1Char('0'));
  const bool up = digits.at(wanted) >= QLatin1Char('5');
  digits.truncate(wanted);
  if (up) {
    // The carry runs left through the nines: 9.99 at one decimal is cut to "99", turns to "00" and
    // gets a 1 in front, giving "10" and "0".
    qsizetype k = wanted - 1;
    while (k >= 0 && digits.at(k) == QLatin1Char('9')) digits[k--] = QLatin1Char('0');
    if (k >= 0) {
      digits[k] = QChar(digits.at(k).unicode() + 1);
    } else {
      digits.prepend(QLatin1Char('1'));
    }
  }
  // Split from the right, because a carry may have added a digit in front and made pointAt out of
  // date.
  integerDigits = digits.left(digits.size() - decimals);
  fractionDigits = digits.right(decimals);
  while (integerDigits.startsWith(QLatin1Char('0'))) integerDigits.remove(0, 1);
}

}  // namespace

double Val(const QString& text) {
  QString plain;
  if (scanNumber(text, skipBlanks(text), &plain) == 0) return 0.0;
  return toDouble(plain);
}

bool HasLeadingNumber(const QString& text) { return scanNumber(text, skipBlanks(text), nullptr) > 0; }

double RoundHalfEven(double value) {
  const double lower = std::floor(value);
  const double diff = value - lower;
  if (diff > 0.5) return lower + 1.0;
  if (diff < 0.5) return lower;
  // Exact halves land here: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Infinity comes here too, as
  // its diff is NaN, and stays infinite, so the callers' range checks still catch it.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

int32_t CInt(double value) {
  const double rounded = RoundHalfEven(value);
  // The test is negated so that NaN fails it as well. It must precede the cast, which is undefined
  // for a value outside 32 bits.
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) throw RunTimeError::of(RunTimeError::kOverflow);
  return static_cast<int32_t>(rounded);
}

int32_t CIntText(const QString& text) {
  const QString trimmed = text.trimmed();
  QString plain;
  const qsizetype length = scanNumber(trimmed, 0, &plain);
  // The scan has to use up the whole trimmed text: "12 abc" stops after 2 of 6 characters and is
  // refused, where Val would read 12.
  if (length == 0 || length != trimmed.size()) throw RunTimeError::of(RunTimeError::kTypeMismatch);
  return CInt(toDouble(plain));
}

std::optional<int32_t> WholeNumber(const QString& text) {
  const double value = RoundHalfEven(Val(text));
  if (!(value >= INT32_MIN && value <= INT32_MAX)) return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t RoundedNumber(const QString& text) { return WholeNumber(text).value_or(0); }

int32_t HeldWholeNumber(const QString& text, int32_t least, int32_t most) {
  // Held as a real first: no value beyond 32 bits is ever made an integer.
  const double value = RoundHalfEven(Val(text));
  // The bounds are compared as reals before the cast. With bounds 1 and 20, "abc" counts as 0 and
  // gives 1.
  if (!(value > least)) return least;
  if (value >= most) return most;
  return static_cast<int32_t>(value);
}

QString RealText(double value) { return QString::number(value, 'g', 15); }

double Int(double value) { return std::floor(value); }

QString Format(double value, const QString& pattern) {
  // Split the pattern into literal text before, the numeric part, literal text after.
  QString before, after, integerPattern, fractionPattern;
  bool inNumber = false, seenNumber = false, hasPoint = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern.at(i);
    QString literal;
    if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
      literal = pattern.at(++i);
    } else if (c == QLatin1Char('"')) {
      const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
      literal = pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
      i = end < 0 ? pattern.size() : end;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') ||
               (c == QLatin1Char(',') && inNumber)) {
      // Only the first run of placeholders is the numeric part. After a literal has ended it,
      // further ones are plain text: "0-0" shows 7 as "7-0".
      if (!seenNumber || inNumber) {
        inNumber = seenNumber = true;
        if (c == QLatin1Char('.') && !hasPoint) {
          hasPoint = true;
        } else {
          (hasPoint ? fractionPattern : integerPattern) += c;
        }
        continue;
      }
      literal = c;
    } else {
      literal = c;
    }
    if (inNumber) inNumber = false;
    (seenNumber ? after : before) += literal;
  }

  // Both placeholders set how many decimals are rounded to, but only "0" forces a digit to stay.
  // "0.##" rounds 0.5 to "50", then trims it to "5".
  const int decimals = static_cast<int>(fractionPattern.count(QLatin1Char('0')) + fractionPattern.count(QLatin1Char('#')));
  const int minFraction = static_cast<int>(fractionPattern.count(QLatin1Char('0')));
  const int minInteger = static_cast<int>(integerPattern.count(QLatin1Char('0')));
  const bool grouping = integerPattern.contains(QLatin1Char(','));

  QString integerDigits, fractionDigits;
  roundDecimal(std::fabs(value), decimals, integerDigits, fractionDigits);
  // Tested before padding, while a zero integer part is still empty. It keeps the minus off a
  // value that rounds to zero: -0.001 with "0.00" gives "0.00".
  const bool isZero = integerDigits.isEmpty() && fractionDigits.count(QLatin1Char('0')) == fractionDigits.size();
  while (integerDigits.size() < minInteger) integerDigits.prepend(QLatin1Char('0'));
  if (grouping) {
    // Working from the right keeps the remaining positions valid: 1234567 gets commas at 4, then
    // 1. Padding zeros are grouped too, so 7 with "0,000" gives "0,007".
    for (qsizetype k = integerDigits.size() - 3; k > 0; k -= 3) integerDigits.insert(k, QLatin1Char(','));
  }
  while (fractionDigits.size() > minFraction && fractionDigits.endsWith(QLatin1Char('0'))) fractionDigits.chop(1);

  QString text = before + integerDigits;
  if (hasPoint) text += QLatin1Char('.') + fractionDigits;
  text += after;
  // The minus goes before the literal text as well: -7 with "~0000" gives "-~0007".
  if (value < 0 && !isZero) text.prepend(QLatin1Char('-'));
  return text;
}

QString NumberText(double value, bool leadingZero) {
  if (value == 0) return QStringLiteral("0");
  const double magnitude = std::fabs(value);
  // 'g' takes the exponent form below 1E-04; the fields show one more place
  // in plain form, where 19 decimals are the 15 significant digits.
  QString text = magnitude >= 1e-5 && magnitude < 1e-4 ? QString::number(value, 'f', 19)
                                                       : QString::number(value, 'g', 15);
  if (const qsizetype at = text.indexOf(QLatin1Char('e')); at >= 0) {
    // Mantissa, "E", sign and at least two exponent digits.
    QString exponent = text.mid(at + 1);
    const QChar sign = exponent.startsWith(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char('+');
    if (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+'))) exponent.remove(0, 1);
    while (exponent.size() < 2) exponent.prepend(QLatin1Char('0'));
    return text.left(at) + QLatin1Char('E') + sign + exponent;
  }
  // Only texts with a point are trimmed, or 100 would lose its zeros. The fixed form needs it:
  // 0.00005 arrives with 19 decimals.
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  if (!leadingZero) {
    if (text.startsWith(QStringLiteral("0."))) text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0."))) text.remove(1, 1);
  }
  return text;
}

}  // namespace qxgui
