#pragma once
// The angle entry of the definition dialogs: a sign switch ("＋" or "－")
// and three boxes for degrees and minutes (whole numbers) and seconds (a
// real), an empty box counting 0. Each box is checked when it is left; the
// dialogs that pass the three numbers each with the sign check the whole
// entry again on confirm. The packed angle d.mmss of the library
// (12° 05′ 03.25″ is 12.050325) is made and read by the library itself.
#include <QString>

#include <cstdint>

namespace qxgui {

enum class AnglePart { Degrees, Minutes, Seconds };

// The value check of an angle box whose typed check has passed: the message
// of a value below 0 ("±はスイッチで設定してください。"), of minutes or seconds
// of 60 or more; empty when the value is good.
QString AngleBoxMessage(const QString& text, AnglePart part);

// The whole entry on confirm: the sign unchanged when accepted, 0 when a
// part reads below 0, the minutes or seconds 60 or more, or the seconds
// text has more than two characters before its point (or more than two
// without one). Shows nothing.
void CheckAngleEntry(int16_t& sign, const QString& degrees, const QString& minutes, const QString& seconds);

// The library's packed angle of sign x (degrees + minutes/60 + seconds/3600).
double PackAngle(int32_t sign, int32_t degrees, int32_t minutes, double seconds);
struct AngleParts {
  int32_t sign = 1, degrees = 0, minutes = 0;
  double seconds = 0;
};
AngleParts UnpackAngle(double packed);

}  // namespace qxgui
