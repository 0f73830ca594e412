#pragma once
// The conversions and checks that the line forms share with the bridge-length
// input (module PELUX): the independent-line record both ways, the test of a
// base line name against the stored lines, and the check of an angle typed as
// degrees, minutes and seconds.
#include <QString>

#include <array>
#include <cstdint>

#include "qx420.h"

namespace qxgui {

// The GUI's copy of LiniTpRecord: the same fields in the same order, texts of
// 5 characters, all 201 entries of every column (index 0 is row 1).
struct LiniGuiRecord {
  QString name = QStringLiteral("     ");
  int32_t count = 0;
  int32_t method = 0;
  std::array<double, 201> x{}, y{}, radiusStart{}, radiusEnd{}, parameter{}, length{};
  std::array<int32_t, 201> given{}, transition{};
  QString baseName = QStringLiteral("     ");
  double distance = 0;
  int32_t element = 0;
  int32_t number = 0;
  double value1 = 0, value2 = 0;
  int32_t degrees = 0, minutes = 0;
  double seconds = 0;
};

// direction 2: GUI to library; any other value: library to GUI.
void ConvertLinitp(LiniGuiRecord& gui, LiniTpRecord& library, int16_t direction);

// 1 a stored line, 0 none, -1 an empty name, -2 a cross of that name, -3 the
// line list could not be read; the name as the store takes it (FitName5).
// No message.
int16_t CheckLineName(const QString& name);

// 0 valid, -1 a field out of range (flags[1..3] mark it), -2 not below 180 degrees.
int16_t CheckDmsAngle(const QString& degrees, const QString& minutes, const QString& seconds,
                      std::array<int16_t, 4>& flags);

// Joins the texts into a packed d.mmss text (mode 1); status becomes 0 when
// the parts cannot be joined, and packed is then left as it was.
void JoinDmsText(int16_t& status, QString& packed, const QString& degrees, const QString& minutes,
                 const QString& seconds, int16_t mode);

}  // namespace qxgui
