/*
 * Puts the forms' warnings into words and shows them through ShowMessage, and checks typed text
 * and names before they are used. A typed field goes through CheckInputText, which strips its
 * blanks in place and hands number types to CheckWrittenNumber; that tests the written form first
 * and, for integers, the 32-bit range after it. Names are trimmed and cut by their length in code
 * page bytes, not in characters. The room checks fetch the stored names anew on each call and
 * compare their count with the limits in guiState(), the same values the limit messages quote.
 * Checks report by return value and leave the box to the caller, except that a failed fetch of the
 * names shows its own.
 */
#include "foundation/messages.h"

#include <QWidget>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/limits.h"
#include "foundation/call_layer.h"
#include "foundation/message_box.h"
#include "foundation/product.h"
#include "foundation/runtime.h"

namespace qxgui {
namespace {

const QChar kFullWidthBlank(0x3000);

// The answer is dropped: the default buttons of ShowMessage give a lone OK, so there is no choice
// to report.
void warn(const QString& title, const QString& text) { ShowMessage(title, text, MsgIcon::Exclamation); }

// A null form gives an empty title, which ShowMessage replaces with ApplicationTitle().
QString formCaption(const QWidget* form) { return form ? form->windowTitle() : QString(); }

// "設定タイプ：<kind>は<ProgramTitle>に設定されていない。" for a kind without caption.
QString unknownKindText(int32_t kind) {
  return QStringLiteral("設定タイプ：") + QString::number(kind) + QStringLiteral("は") + ProgramTitle() +
         QStringLiteral("に設定されていない。");
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }
bool isExponent(QChar c) { return c == QLatin1Char('E') || c == QLatin1Char('e'); }

}  // namespace

// The written form alone, whatever the value.
static int CheckWrittenForm(const QString& text, bool withPoint, NumberGrammar grammar) {
  const bool grid = grammar == NumberGrammar::ProfileGrid;
  // The point grids read a text of one character as a number only when it is a digit.
  if (grid && text.size() == 1 && !isDigit(text.at(0))) return kCheckInvalid;
  const QString allowed = withPoint ? QStringLiteral("1234567890.+-Ee") : QStringLiteral("1234567890+-Ee");
  // Two signs are the most a number can carry, one for the number itself and one for its exponent,
  // as in "-1E-5". Where they may stand is left to the pair test below. An empty text meets no
  // refusal in this function, so callers have to rule it out first.
  int exponents = 0, points = 0, signs = 0;
  qsizetype lastExponent = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (!allowed.contains(c)) return kCheckInvalid;
    if (isExponent(c)) {
      lastExponent = i;
      if (++exponents > 1) return kCheckInvalid;
    } else if (c == QLatin1Char('.')) {
      if (++points > 1) return kCheckInvalid;
    } else if (isSign(c)) {
      if (++signs > 2) return kCheckInvalid;
    }
  }
  if (lastExponent >= 0) {
    // Must come before the look at the character behind the E: a digit at the end proves that the
    // E is not the last character, so the index lastExponent + 1 exists.
    if (!isDigit(text.back())) return kCheckInvalid;
    // Counts the characters behind the E. "1E5" has one, already known to be a digit; "1E10" and
    // "1E+5" have two; "1E+10" has three and needs the sign, so "1E100" is refused. "1E-5" passes
    // as a real number but not as an integer of a field.
    const qsizetype after = text.size() - lastExponent - 1;
    const QChar first = text.at(lastExponent + 1);
    // An exponent has at most two digits and an optional sign; an integer
    // of a field has no negative exponent.
    const bool negative = withPoint || grid;
    if (after == 2) {
      if (!(isDigit(first) || first == QLatin1Char('+') || (negative && first == QLatin1Char('-')))) return kCheckInvalid;
    } else if (after == 3) {
      if (!(first == QLatin1Char('+') || (negative && first == QLatin1Char('-')))) return kCheckInvalid;
    } else if (after != 1) {
      return kCheckInvalid;
    }
  }
  // Each character decides what may follow it. A sign is allowed only at the start or right behind
  // the E, because no digit or point accepts one next: "1-2" fails at the pair "1", "-". The last
  // character has no follower to test, so "5." passes where a point is allowed.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    const QChar c = text.at(i), next = text.at(i + 1);
    bool fits = false;
    if (isExponent(c)) {
      fits = isDigit(next) || isSign(next);
    } else if (c == QLatin1Char('.')) {
      fits = isDigit(next) || isExponent(next);
    } else if (isDigit(c)) {
      fits = isDigit(next) || next == QLatin1Char('.') || isExponent(next);
    } else if (isSign(c)) {
      fits = isDigit(next) || next == QLatin1Char('.');
    }
    if (!fits) return kCheckInvalid;
  }
  return kCheckValid;
}

int CheckWrittenNumber(const QString& text, bool withPoint, NumberGrammar grammar) {
  // The form is tested alone first, so WholeNumber sees only texts already written as integers.
  // Real numbers get no test of their size.
  if (CheckWrittenForm(text, withPoint, grammar) == kCheckInvalid) return kCheckInvalid;
  // A whole number is held in 32 bits: a value beyond them ("1e15") is no
  // whole number that a box can take.
  if (!withPoint && !WholeNumber(text)) return kCheckInvalid;
  return kCheckValid;
}

QString WholeNumberRangeText(const QString& field, int32_t lowest, int32_t highest) {
  // The arg calls bind to the literal before the field is joined on, so a "%1" inside a field's
  // name is never taken for a place to fill.
  return field + QStringLiteral("は %1 から %2 までの整数で入力して下さい。").arg(lowest).arg(highest);
}

bool WrittenBeyondWholeNumbers(const QString& text) {
  QString trimmed = text;
  // Type "A" is used only to strip the blanks and detect an empty text; it works on a copy because
  // CheckInputText changes its argument. "3000000000" gives true, while "12A" and "1.5" give false
  // since their form is already no integer.
  return CheckInputText(trimmed, QStringLiteral("A")) != kCheckEmpty &&
         CheckWrittenForm(trimmed, false, NumberGrammar::Field) == kCheckValid && !WholeNumber(trimmed);
}

bool WrittenAsAnyNumber(const QString& text) {
  // The empty text is excluded here because the form check would pass it. Compatibility
  // normalization turns full-width digits, signs and points into the plain ones that the form
  // check knows.
  return !text.isEmpty() &&
         CheckWrittenForm(text.normalized(QString::NormalizationForm_KC), true, NumberGrammar::Field) == kCheckValid;
}

namespace {

// A character that TrimToBytes drops at the end of a name: control
// characters other than BS, TAB, LF and CR, the blank, the bytes 127 to 160
// and 224 to 255 that a lone lead byte or an undefined byte of the code page
// leaves, and the full-width blank.
bool isTrailingRubbish(QChar c) {
  if (c == kFullWidthBlank || c == QChar(QChar::ReplacementCharacter)) return true;
  const ushort u = c.unicode();
  if (u <= 7 || u == 11 || u == 12 || (u >= 14 && u <= 32)) return true;
  if (u >= 127 && u <= 160) return true;
  const QByteArray bytes = toAnsi(QString(c));
  if (bytes.size() != 1) return false;  // a double-byte character always stops the walk
  const auto value = static_cast<unsigned char>(bytes.at(0));
  if (value == '?' && c != QLatin1Char('?')) return false;  // no form in the code page
  // Single bytes from 161 to 223 are kept; in Shift-JIS they are the half-width katakana, which
  // may well end a name.
  return value <= 7 || value == 11 || value == 12 || (value >= 14 && value <= 32) || (value >= 127 && value <= 160) ||
         value >= 224;
}

// Returns the stored count or -1, where -1 stands both for a failed fetch and for no room. A count
// of 0 is a success, so callers must test for -1 and not for zero.
int32_t checkRoom(const QString& name, bool lines) {
  QByteArray names;
  int32_t count = 0;
  int32_t result = -1;
  {
    // The inner block ends the busy cursor's lifetime before a warning can open and wait for the
    // user.
    BusyCursor busy;
    result = GetAllNames(lines, names, count);
  }
  if (result != 0) {
    warn(ProgramTitle(), lines ? QStringLiteral("予測できないエラーです。(MODULE1:GETALLLINE)")
                               : QStringLiteral("予測できないエラーです。(MODULE1:GETALLCROSS)"));
    return -1;
  }
  const int32_t limit = lines ? guiState().limits.maxln : guiState().limits.maxcr;
  if (count < limit) return count;
  // No room for a new item: only an item already stored may be changed.
  const QByteArray wanted = FitAnsi(name, kNameSlotBytes);
  // Slots are compared byte for byte, which is why the name is first brought to the slot's width.
  // With a limit of 300 and 300 crosses stored, a stored name returns 300 and a new one -1.
  for (int32_t i = 0; i < count; ++i) {
    if (names.mid(i * kNameSlotBytes, kNameSlotBytes) == wanted) return count;
  }
  return -1;
}

}  // namespace

void BadDistanceMsg(const QString& title) {
  // The sound comes first because the box holds the call until it is closed.
  Beep();
  warn(title, QStringLiteral("|区間距離|≦|単距離|は無効です。"));
}

void CrossLimitMsg() {
  // The number, the hint and the test in checkRoom all have to refer to the same limit, maxcr here
  // and maxln for lines.
  warn(ProgramTitle(), QStringLiteral("ｸﾛｽ数が制限値： ") + QString::number(guiState().limits.maxcr) +
                           QStringLiteral("を越えました。\r\n") + LimitBoxHint(&LimitRecord::maxcr));
}

void LineLimitMsg() {
  warn(ProgramTitle(), QStringLiteral("ﾗｲﾝ数が制限値： ") + QString::number(guiState().limits.maxln) +
                           QStringLiteral("を越えました。\r\n") + LimitBoxHint(&LimitRecord::maxln));
}

void CannotFixMsg() { warn(ProgramTitle(), QStringLiteral("確定できません。")); }

void NotDefinedMsg(const QString& name, int16_t list) {
  const QString kindWord = list == 1 ? QStringLiteral("ﾗｲﾝ") : list == 2 ? QStringLiteral("ｸﾛｽ") : QString();
  warn(ProgramTitle(), kindWord + name + QStringLiteral("は定義されていません。"));
}

void ZoomLimitMsg(const QString& text, QString& title) {
  if (title.isEmpty()) title = ProgramTitle();
  warn(title, QStringLiteral("ｽﾞｰﾑ限界。(") + text + QStringLiteral(")"));
}

void CoordinateNoView(const QString&, const QString&) {}

void InputErrorMsg(const QString& title) { warn(title, QStringLiteral("入力に誤りがあります。")); }

QString FieldWords(const QString& label) {
  // The outer blanks go first so that the number mark and the colon stand at the very ends, where
  // the loops look for them. The last trim takes the blanks that stood between them and the words.
  QString words = label.trimmed();
  // The number mark of the box: ① .. ⑳.
  while (!words.isEmpty() && words.front().unicode() >= 0x2460 && words.front().unicode() <= 0x2473) words.remove(0, 1);
  while (!words.isEmpty() && (words.back() == QLatin1Char(':') || words.back() == QChar(0xFF1A))) words.chop(1);
  return words.trimmed();
}

QString FieldNamedText(const QString& text, const QString& label) {
  QString field = FieldWords(label);
  if (field.isEmpty()) return text;
  // The respelling has to precede the search below: "方向ライン名" contains "ﾗｲﾝ名" only once it is
  // written in half-width.
  if (text.contains(QStringLiteral("ﾗｲﾝ")) || text.contains(QStringLiteral("ｸﾛｽ")))
    field.replace(QStringLiteral("ライン"), QStringLiteral("ﾗｲﾝ")).replace(QStringLiteral("クロス"), QStringLiteral("ｸﾛｽ"));
  for (const QString& noun : {QStringLiteral("ﾗｲﾝ名"), QStringLiteral("ライン名"), QStringLiteral("ｸﾛｽ名"),
                              QStringLiteral("クロス名")}) {
    if (!text.startsWith(noun + QStringLiteral("の"))) continue;
    // A field that already contains the noun replaces it; any other field goes in front. With the
    // label "始点", "ﾗｲﾝ名の入力…" becomes "始点のﾗｲﾝ名の入力…".
    return field.contains(noun) ? field + text.mid(noun.size()) : field + QStringLiteral("の") + text;
  }
  if (text.startsWith(QStringLiteral("入力に誤り"))) return field + QStringLiteral("の") + text;
  return text;
}

void OutOfMemoryMsg(const RunTimeError& error) {
  if (error.number != RunTimeError::kOutOfMemory) return;
  warn(ProgramTitle(), QStringLiteral("メモリ不足になりました。\r\n"
                                      "現在開いているフォームのうち、いくつかのフォームを「確定」か「取消」をクリックして閉じてください。"));
}

QString LineKindCaption(int32_t kind) {
  // Kind 10 has no caption. The empty result is a signal: LineKindMsg then shows the text for an
  // unknown kind.
  switch (kind) {
    case 1: return QStringLiteral("[２ｸﾛｽ上移動]");
    case 2: return QStringLiteral("[２ｸﾛｽ上比率移動]");
    case 3: return QStringLiteral("[ﾗｲﾝ平行移動]");
    case 4: return QStringLiteral("[１ｸﾛｽ上移動]");
    case 5: return QStringLiteral("[１ｸﾛｽ上比率移動]");
    case 6: return QStringLiteral("[交点を結ぶ]");
    case 7: return QStringLiteral("[基準ﾗｲﾝに平行]");
    case 8: return QStringLiteral("[２ｸﾛｽ上＠割]");
    case 9: return QStringLiteral("[交点でｸﾛｽに垂直]");
    case 11: return QStringLiteral("[ﾗｲﾝの結合]");
    case 12: return QStringLiteral("[多角折線の設定]");
    case 13: return QStringLiteral("[外郭線の設定]");
    case 14: return QStringLiteral("[3点を指定して円弧]");
    case 15: return QStringLiteral("[多クロス上比率移動]");
    default: return {};
  }
}

QString CrossKindCaption(int32_t kind) {
  // The numbers 12 to 20 have no caption and lead CrossKindMsg to the text for an unknown kind.
  switch (kind) {
    case 1: return QStringLiteral("[１ﾗｲﾝ上移動]");
    case 2: return QStringLiteral("[１ﾗｲﾝ上比率移動]");
    case 3: return QStringLiteral("[２ﾗｲﾝ上移動]");
    case 4: return QStringLiteral("[２ﾗｲﾝ上比率移動]");
    case 5: return QStringLiteral("交点押さえ垂線");
    case 6: return QStringLiteral("[ｸﾛｽ平行移動]");
    case 7: return QStringLiteral("[１ﾗｲﾝ上＠割]");
    case 8: return QStringLiteral("[ｸﾛｽ間等距離で＠割]");
    case 9: return QStringLiteral("[２ﾗｲﾝ上＠割]");
    case 10: return QStringLiteral("[２ﾗｲﾝ交点に移動]");
    case 11: return QStringLiteral("[弦からの最大シフト位置に移動]");
    case 21: return QStringLiteral("[２点座標]");
    case 22: return QStringLiteral("[１点垂線]");
    case 23: return QStringLiteral("[測点]");
    case 24: return QStringLiteral("[弦長移動]");
    case 25: return QStringLiteral("[接線交角で回転]");
    case 26: return QStringLiteral("[Ｘ軸となす角で回転]");
    case 27: return QStringLiteral("[基準ｸﾛｽに平行]");
    default: return {};
  }
}

void LineKindMsg(const QString& name, int32_t kind, const QWidget* form) {
  const QString caption = LineKindCaption(kind);
  warn(formCaption(form), caption.isEmpty() ? unknownKindText(kind)
                                            : name + QStringLiteral("はﾗｲﾝ...") + caption + QStringLiteral("で設定したﾗｲﾝです。"));
}

void CrossKindMsg(const QString& name, int32_t kind, const QWidget* form) {
  const QString caption = CrossKindCaption(kind);
  warn(formCaption(form), caption.isEmpty() ? unknownKindText(kind)
                                            : name + QStringLiteral("はｸﾛｽ...") + caption + QStringLiteral("で設定したｸﾛｽです。"));
}

int CheckInputText(QString& text, const QString& type) {
  auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == kFullWidthBlank; };
  qsizetype first = 0, last = text.size();
  while (first < last && isBlank(text.at(first))) ++first;
  while (last > first && isBlank(text.at(last - 1))) --last;
  // The caller's text is changed even when the check then refuses it.
  text = text.mid(first, last - first);
  if (text.isEmpty()) return kCheckEmpty;
  const QString kind = type.toUpper();
  if (kind == QStringLiteral("F")) return CheckWrittenNumber(text, true);
  if (kind == QStringLiteral("I")) return CheckWrittenNumber(text, false);
  return kCheckValid;
}

QString TrimToBytes(const QString& text, int16_t& length, int maxBytes) {
  qsizetype end = text.size();
  while (end > 0 && isTrailingRubbish(text.at(end - 1))) --end;
  QString kept = text.left(end);
  if (maxBytes >= 0) {
    // Adds whole characters while they fit, measuring a surrogate pair as one so that the cut
    // never splits it. The result is not trimmed again: "AB CD" cut to 3 bytes keeps the blank of
    // "AB ".
    int bytes = 0;
    qsizetype i = 0;
    while (i < kept.size()) {
      const qsizetype width = (kept.at(i).isHighSurrogate() && i + 1 < kept.size()) ? 2 : 1;
      const int size = LenAnsi(kept.mid(i, width));
      if (bytes + size > maxBytes) break;
      bytes += size;
      i += width;
    }
    kept.truncate(i);
  }
  // Counts UTF-16 units after the cut, so a surrogate pair counts as two, and is capped to fit the
  // 16-bit result.
  length = static_cast<int16_t>(std::min<qsizetype>(kept.size(), INT16_MAX));
  return kept;
}

QString TrimmedText(const QString& text) {
  int16_t length = 0;
  return TrimToBytes(text, length);
}

int HasText(const QString& text) {
  // Here -1 means yes, unlike kCheckInvalid with the same value. A tab counts as text, and an
  // empty string gives 0.
  for (QChar c : text) {
    if (c != QLatin1Char(' ') && c != kFullWidthBlank && c != QChar(0)) return -1;
  }
  return 0;
}

int32_t CheckLineRoom(const QString& name) { return checkRoom(name, true); }

int32_t CheckCrossRoom(const QString& name) { return checkRoom(name, false); }

}  // namespace qxgui
