#pragma once
// Small helpers of the original runtime on which shown texts and stored
// numbers depend: the leading-number reading of a text, whole numbers rounded
// half to even, the floor, and numeric format patterns.
#include <QString>

#include <cstdint>
#include <optional>

namespace qxgui {

// The number at the start of the text, after leading blanks and tabs:
// optional sign, digits, optional point and digits, optional exponent
// (E or D with optional sign and digits). 0 when the text has no leading number.
double Val(const QString& text);
// True when the text, after leading blanks and tabs, begins with a number
// (at least one digit before or after the point).
bool HasLeadingNumber(const QString& text);

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);
// The value rounded half to even as a 32-bit whole number; RunTimeError 6
// (overflow) when it does not fit.
int32_t CInt(double value);
// A whole text read as a number (blanks around it allowed) and rounded half
// to even: RunTimeError 13 (type mismatch) when the text is not a number as a
// whole, 6 when it does not fit 32 bits.
int32_t CIntText(const QString& text);
// The whole number a whole-number box holds: the number at the start of the
// text rounded half to even; nothing when that lies beyond 32 bits, which no
// whole-number box can hold (the type "I" check refuses such a text).
std::optional<int32_t> WholeNumber(const QString& text);
// WholeNumber read from a text that its box's check has passed; 0 for an
// empty text or one without a number, and for a text beyond 32 bits, which
// a checked box never holds.
int32_t RoundedNumber(const QString& text);
// The whole number of a box whose values beyond its bounds stand for the
// nearest bound (a page number: "1e15" is the last page, "-1e15" the first):
// the number at the start of the text rounded half to even, held within
// least..most (least <= most); a text without a number counts as 0.
int32_t HeldWholeNumber(const QString& text, int32_t least, int32_t most);
// A real as its decimal text of at most 15 significant digits.
QString RealText(double value);
// The greatest whole number not above the value.
double Int(double value);

// The value formatted with a numeric pattern: "0" a digit always shown, "#"
// a digit shown when significant, "." the decimal point (kept even when no
// decimals follow), "," between integer placeholders groups by thousands;
// other characters (a backslash escapes one, double quotes enclose several)
// stand as they are. The value is taken at 15 significant digits and rounded
// half away from zero; a negative value is preceded by "-".
// Examples: 1000 "#,###,###,###" -> "1,000"; 0.5 "0.##" -> "0.5";
// 7 "~0000" -> "~0007"; -0.05 "#####0.00000" -> "-0.05000".
QString Format(double value, const QString& pattern);

// A number as a field shows it without a format: its shortest text of at
// most 15 significant digits, no leading blank; exponent form ("1E-07",
// "1E+15") below 1E-05 and from 1E+15 on. Without leadingZero a value
// between -1 and 1 has no digit before the point (.25, -.5).
QString NumberText(double value, bool leadingZero);

}  // namespace qxgui
