/*
 * Carries an independent-line record between its GUI and library forms, and checks a typed line
 * name and a typed angle. Nothing is kept between calls, and the checks answer by code, without
 * messages. CheckDmsAngle builds on JoinDmsText, which packs three texts into one; the join
 * accepts 60 minutes or seconds, and the check's own flags catch that.
 */
#include "planinput/pelux_shared.h"

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/library_binding.h"
#include "foundation/messages.h"
#include "foundation/record_conversion.h"
#include "foundation/runtime.h"

namespace qxgui {

// One field list serves both directions, so a field added to both records needs a single line
// here.
void ConvertLinitp(LiniGuiRecord& gui, LiniTpRecord& library, int16_t direction) {
  const bool toLibrary = direction == kToLibrary;
  auto text = [toLibrary](QString& field, char* bytes) {
    if (toLibrary) StrToBytes(field, bytes, 5);
    else field = BytesToStr(bytes, 5);
  };
  auto copy = [toLibrary](auto& guiValue, auto& libraryValue) {
    if (toLibrary) libraryValue = guiValue;
    else guiValue = libraryValue;
  };
  text(gui.name, library.name);
  copy(gui.count, library.count);
  copy(gui.method, library.method);
  for (int i = 0; i < 201; ++i) {
    copy(gui.x[i], library.x[i]);
    copy(gui.y[i], library.y[i]);
    copy(gui.radiusStart[i], library.radiusStart[i]);
    copy(gui.radiusEnd[i], library.radiusEnd[i]);
    copy(gui.parameter[i], library.parameter[i]);
    copy(gui.length[i], library.length[i]);
    copy(gui.given[i], library.given[i]);
    copy(gui.transition[i], library.transition[i]);
  }
  text(gui.baseName, library.baseName);
  copy(gui.distance, library.distance);
  copy(gui.element, library.element);
  copy(gui.number, library.number);
  copy(gui.value1, library.value1);
  copy(gui.value2, library.value2);
  copy(gui.degrees, library.degrees);
  copy(gui.minutes, library.minutes);
  copy(gui.seconds, library.seconds);
}

int16_t CheckLineName(const QString& name) {
  int16_t length = 0;
  const QString trimmed = TrimToBytes(name, length);
  if (trimmed.isEmpty()) return -1;
  TextArg crossName = TextArg::name(trimmed);
  int32_t kind = 2;
  if (qx().LNCHK(crossName.data(), &kind) == 0) return -2;
  QByteArray names;
  int32_t count = 0;
  if (GetAllNames(true, names, count) != 0) return -3;
  // The name as every store call passes it: blanks trimmed, cut to whole
  // characters of 5 bytes, padded.
  const QByteArray slot = toAnsi(FitName5(name));
  // The names lie end to end in 5-byte slots, so a hit counts only at a multiple of 5. AAAAA
  // sought in XAAAA followed by AYYYY hits at 1, across two names, and the search goes on from 2.
  for (int at = names.indexOf(slot); at >= 0; at = names.indexOf(slot, at + 1))
    if (at % 5 == 0) return 1;
  return 0;
}

void JoinDmsText(int16_t& status, QString& packed, const QString& degrees, const QString& minutes,
                 const QString& seconds, int16_t) {
  const double d = Val(degrees), m = Val(minutes), s = Val(seconds + QLatin1Char('#'));
  if (!(d >= 0 && m >= 0 && s >= 0 && m <= 60 && s <= 60)) {
    status = 0;
    return;
  }
  // A status other than 1 on entry asks for a leading minus; the parts themselves are not negative
  // here.
  QString out = status != 1 ? QStringLiteral("-") : QString();
  out += degrees + QLatin1Char('.');
  out += minutes.size() <= 1 ? minutes.rightJustified(2, QLatin1Char('0')) : minutes;
  // One-based place of the decimal point, 0 without one; it tells how far to pad the whole seconds
  // to two digits. Degrees 12, minutes 5 and seconds 7.25 give point 2 and the text 12.050725.
  const int point = seconds.indexOf(QLatin1Char('.')) + 1;
  if (point > 0) {
    const QString after = seconds.mid(point);
    if (point == 1) out += QStringLiteral("00") + after;
    else if (point == 2) out += QStringLiteral("0") + seconds.left(1) + after;
    else if (point == 3) out += seconds.left(2) + after;
    else status = 0;
  } else if (seconds.isEmpty()) {
    out += QStringLiteral("00");
  } else if (seconds.size() == 1) {
    out += QStringLiteral("0") + seconds;
  } else if (seconds.size() == 2) {
    out += seconds;
  } else {
    status = 0;
  }
  packed = out;
}

int16_t CheckDmsAngle(const QString& degrees, const QString& minutes, const QString& seconds,
                      std::array<int16_t, 4>& flags) {
  flags.fill(0);
  const double d = Val(degrees), m = Val(minutes), s = Val(seconds + QLatin1Char('#'));
  if (d < 0) flags[1] = 1;
  if (m < 0 || m >= 60) flags[2] = 1;
  if (s < 0 || s >= 60) flags[3] = 1;
  int16_t status = 1;
  QString packed;
  JoinDmsText(status, packed, degrees, minutes, seconds, 1);
  const double value = Val(packed + QLatin1Char('#'));
  // Minutes and seconds stay behind the point, so the packed value compares directly: 179.5959
  // passes, 180.0000 does not. This comes before the flags, so 200 degrees 60 minutes 0 seconds
  // returns -2 with flags[2] set.
  if (value < 0 || value >= 180) return -2;
  return (flags[1] || flags[2] || flags[3]) ? -1 : 0;
}

}  // namespace qxgui
