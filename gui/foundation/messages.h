#pragma once
// The messages every form shows in the same words, the typed check of text
// fields, the trimming of names to their byte length, and the room checks
// against the line and cross limits.
#include <QString>

#include <cstdint>

#include "foundation/run_time_error.h"

class QWidget;

namespace qxgui {

// ---- Warning boxes (exclamation icon) ----
// "|区間距離|≦|単距離|は無効です。" after a beep, titled with the caller's caption.
void BadDistanceMsg(const QString& title);
// "ｸﾛｽ数が制限値： 300を越えました。" with the GUI's maxcr.
void CrossLimitMsg();
// "ﾗｲﾝ数が制限値： 100を越えました。" with the GUI's maxln.
void LineLimitMsg();
// "確定できません。": a PUT export has refused the data (after its own message).
void CannotFixMsg();
// The kind word ("ﾗｲﾝ" for list 1, "ｸﾛｽ" for 2, nothing else), the name as
// passed, "は定義されていません。".
void NotDefinedMsg(const QString& name, int16_t list);
// "ｽﾞｰﾑ限界。(" text ")"; an empty title becomes ProgramTitle() and is given back.
void ZoomLimitMsg(const QString& text, QString& title);
// Takes two arguments and does nothing: the coordinate display without a plan view.
void CoordinateNoView(const QString&, const QString&);
// "入力に誤りがあります。" titled with the caller's caption.
void InputErrorMsg(const QString& title);
// A refusal of a box that names the box's field, from the box's label (its
// number mark and colon dropped, "ライン" and "クロス" written as the text
// writes them): the field in place of the name the text begins with
// ("ﾗｲﾝ名の入力に誤りがあります。" of "③方向ライン名：" is
// "方向ﾗｲﾝ名の入力に誤りがあります。"), or before it ("入力に誤りがあります。"
// of "④移動量：" is "移動量の入力に誤りがあります。"). A text of its own, or
// a label without a name, leaves the text as it is.
QString FieldNamedText(const QString& text, const QString& label);
// A label's words without its number mark (① .. ⑳), colon and blanks.
QString FieldWords(const QString& label);
// After error 7 (out of memory) the advice to close some forms; nothing for
// any other error.
void OutOfMemoryMsg(const RunTimeError& error);
// The name belongs to a line (cross) of another construction kind.
void LineKindMsg(const QString& name, int32_t kind, const QWidget* form);
void CrossKindMsg(const QString& name, int32_t kind, const QWidget* form);
// The bracketed caption of an additional-line or cross-line kind; empty
// when the kind has none.
QString LineKindCaption(int32_t kind);
QString CrossKindCaption(int32_t kind);

// ---- Checks ----
enum CheckResult : int { kCheckEmpty = 0, kCheckValid = 1, kCheckInvalid = -1 };
// The field check by type: the text loses its half- and full-width blanks at
// both ends (in place); an empty text gives 0. Type "A" (and any type other
// than F and I) accepts any text; "F" a real number, "I" an integer, both in
// their written forms (digits, one point for F, an exponent letter E, signs),
// an integer within 32 bits (WholeNumber): 1 valid, -1 invalid. Full-width digits are not digits here.
int CheckInputText(QString& text, const QString& type);
// The written form of a number behind CheckInputText's types F (withPoint)
// and I, on a text without blanks at its ends: 1 valid, -1 invalid. The
// point grids of the profile forms read it with two differences: a text of
// one character must be a digit, and an integer may have a negative exponent.
enum class NumberGrammar { Field, ProfileGrid };
int CheckWrittenNumber(const QString& text, bool withPoint, NumberGrammar grammar = NumberGrammar::Field);
// A text (blanks at its ends aside) written as an integer of type "I" whose
// value no 32-bit whole number holds: the check refuses it, and a box with
// a range of its own names it by that range.
bool WrittenBeyondWholeNumbers(const QString& text);
// A text (without blanks at its ends) written as a number of any kind, also
// with a point or in full-width digits and signs ("1.5", "１２"): a
// whole-number box with a range of its own refuses such a text with the box
// that names its field, since it is a number that the field cannot hold.
bool WrittenAsAnyNumber(const QString& text);
// The whole numbers that a card field of five columns (I5) holds: a box
// that stores into one takes no other.
inline constexpr int32_t kFiveColumnLowest = -9999, kFiveColumnHighest = 99999;
// The box of a whole number beyond what its field holds, which names the
// field: "測点番号は -9999 から 99999 までの整数で入力して下さい。".
QString WholeNumberRangeText(const QString& field, int32_t lowest = kFiveColumnLowest,
                             int32_t highest = kFiveColumnHighest);
// The text without trailing blanks, control characters, full-width blanks and
// lone bytes of a cut double-byte character; then, with maxBytes >= 0, cut to
// the longest prefix of whole characters of at most maxBytes bytes. length
// receives the number of characters. Leading blanks stay.
QString TrimToBytes(const QString& text, int16_t& length, int maxBytes = -1);
// TrimToBytes without a cut, when the number of characters is not wanted.
QString TrimmedText(const QString& text);
// -1 when the text holds a character other than a half-width blank, a
// full-width blank and NUL; else 0.
int HasText(const QString& text);
// Before a new line (cross) named name (5 characters) is stored: the number
// of stored lines when there is room or the name is already stored, else -1.
int32_t CheckLineRoom(const QString& name);
int32_t CheckCrossRoom(const QString& name);

}  // namespace qxgui
