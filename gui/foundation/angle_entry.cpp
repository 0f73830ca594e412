/*
 * Checks typed angle parts through their leading numbers and leaves packing and unpacking to the
 * library, so no angle arithmetic is done here.
 */
#include "foundation/angle_entry.h"

#include "foundation/library_binding.h"
#include "foundation/definition_records.h"
#include "foundation/runtime.h"

namespace qxgui {

QString AngleBoxMessage(const QString& text, AnglePart part) {
  const double value = Val(text);
  if (value < 0) return QStringLiteral("±はスイッチで設定してください。");
  if (part == AnglePart::Minutes && value >= 60) return QStringLiteral("分には６０未満の値を期待しています。");
  if (part == AnglePart::Seconds && value >= 60) return QStringLiteral("秒には６０未満の値を期待しています。");
  return {};
}

void CheckAngleEntry(int16_t& sign, const QString& degrees, const QString& minutes, const QString& seconds) {
  const double d = Val(degrees), m = Val(minutes), s = Val(seconds);
  bool accepted = d >= 0 && m >= 0 && s >= 0 && m < 60 && s < 60;
  // Trailing blanks are cut first so that they do not count as digits: "12 " passes as two
  // characters, "12.50" has its point at index 2 and passes, "012" is refused.
  const QString text = RTrim(seconds);
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  // The point at the fourth character or later: three digits before it.
  if (point >= 3 || (point < 0 && text.size() > 2)) accepted = false;
  if (!accepted) sign = 0;
}

double PackAngle(int32_t sign, int32_t degrees, int32_t minutes, double seconds) {
  // The library takes addresses; these are the function's own copies, so the caller's values
  // cannot change.
  return qx().ANGTOQXANG(&sign, &degrees, &minutes, &seconds);
}

AngleParts UnpackAngle(double packed) {
  AngleParts parts;
  qx().QXANGTOANG(&packed, &parts.sign, &parts.degrees, &parts.minutes, &parts.seconds);
  return parts;
}

}  // namespace qxgui
