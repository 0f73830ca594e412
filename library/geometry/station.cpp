#include "geometry/station.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "geometry/run_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// A break whose length lies within this distance of the length asked for counts
// as before the break for increasing stations and as after it for decreasing ones.
constexpr double kBreakTolerance = 1e-9;

// Remainders within these distances of a full unit are shown as the next station
// (the text would otherwise read "N + 100.0000" for a unit of 100).
constexpr double kSnapSixDecimals = 5.01e-7;
constexpr double kSnapThreeDecimals = 0.000500001;
constexpr double kSnapFourDecimals = 5.0001e-5;

auto& stationTable() { return runTables().stationLineTable; }

int32_t displayMode() { return runTables().switches.contOption(10); }

// Digit of CONT option 11 (1 units, 2 tens, 3 hundreds).
int32_t option11Digit(int place) {
  int32_t value = std::abs(runTables().switches.contOption(11));
  for (int i = 1; i < place; ++i) value /= 10;
  return value % 10;
}

bool sixDecimals(int32_t mode) { return mode == 1 || mode == 6; }

}  // namespace

int32_t stationLineOf(int32_t line) {
  // A station line whose card named an unknown line holds line index 0; no
  // line of index 0 exists to carry it.
  if (line < 1) return 0;
  const auto& st = stationTable();
  for (int32_t i = 1; i <= st.count; ++i)
    if (st.line(i) == line) return i;
  return 0;
}

bool LENSTA(int32_t stationLine, double& length, double& stationNumber, double& remainder, int32_t mode) {
  const auto& st = stationTable();
  const int32_t i = stationLine;
  if (i < 1 || i > st.count) return false;
  const double originLength = st.realParam(i, 1);
  const double originStation = st.realParam(i, 2);
  const double unit = std::fabs(st.realParam(i, 3));
  const double sense = st.realParam(i, 3) < 0.0 ? -1.0 : 1.0;
  const int32_t breaks = st.breakCount(i);

  if (mode == kLengthToStation || mode == kLengthToStationDistance) {
    // Undo the jumps of every break between the origin and the length, so that
    // the corrected length counts station distance one to one.
    const double L = length;
    double corrected = L;
    for (int32_t k = 1; k <= breaks; ++k) {
      const double at = st.breakData(i, k, 1);
      const double jump = st.breakData(i, k, 2);
      if (sense > 0.0) {
        if (L - kBreakTolerance < at && at < originLength - kBreakTolerance)
          corrected -= jump;
        else if (originLength - kBreakTolerance < at && at < L - kBreakTolerance)
          corrected += jump;
      } else {
        if (L + kBreakTolerance < at && at < originLength + kBreakTolerance)
          corrected -= jump;
        else if (originLength - kBreakTolerance < at && at < L + kBreakTolerance)
          corrected += jump;
      }
    }
    const double distance = (corrected - originLength) * sense + originStation;
    if (mode == kLengthToStationDistance) {
      stationNumber = 0.0;
      remainder = distance;
      return true;
    }
    const double q = distance / unit;
    double number = std::trunc(q);
    double rest = (q - number) * unit;
    const int32_t digits = displayMode();
    const double snap = sixDecimals(digits) ? kSnapSixDecimals
                        : digits == 3       ? kSnapThreeDecimals
                                            : kSnapFourDecimals;
    if (rest >= unit - snap) {
      number += 1.0;
      rest = 0.0;
    } else if (rest <= snap - unit) {
      number -= 1.0;
      rest = 0.0;
    }
    stationNumber = number;
    remainder = rest;
    return true;
  }

  const double distance = unit * stationNumber + remainder;
  double L = (distance - originStation) * sense + originLength;
  for (int32_t k = 1; k <= breaks; ++k) {
    const double jump = st.breakData(i, k, 2);
    const double threshold = st.breakData(i, k, 3);
    if (distance < threshold && threshold < originStation)
      L += jump * sense;
    else if (originStation < threshold && threshold < distance)
      L -= jump * sense;
  }
  length = L;
  return true;
}

namespace {

// The kilometre form: "k" after the kilometres and "m" after the metres, the
// decimals with leading zeros; `width` columns (15 in the lists).
std::string kilometreText(double distance, int32_t digits, int width) {
  struct Layout {
    int decimals;
    int kilometreDigits;  // columns of the kilometres before the metres when |D| is written
    int minusColumn;      // 1-based column of the sign of "-0k" at width 15
  };
  static constexpr Layout kSix{6, 5, 3};
  static constexpr Layout kThree{3, 8, 6};
  static constexpr Layout kFour{4, 7, 5};
  const Layout& layout = sixDecimals(digits) ? kSix : digits == 3 ? kThree : kFour;
  // The columns that a wider text has beyond the lists' 15 go to the kilometres.
  const int extra = width - kStationTextWidth;
  const int kilometreColumns = layout.kilometreDigits + extra;
  const int d = layout.decimals;

  // |D| as one real, read back as kilometres (as a real: far kilometres pass
  // 32 bits), metres, point and decimals.
  fixcol::Writer whole("(F" + std::to_string(width) + "." + std::to_string(d) + ")");
  whole << std::fabs(distance);
  double kilometres = 0.0;
  int32_t metres = 0, decimals = 0;
  fixcol::Reader(whole.str(), "(F" + std::to_string(kilometreColumns) + ".0,I3,1X,I" + std::to_string(d) + ")") >>
      kilometres >> metres >> decimals;
  if (distance < 0.0) kilometres = -kilometres;
  // The kilometres of a station beyond reach have no integer to stand in.
  if (!(std::fabs(kilometres) < kLargestStationNumber)) return std::string(std::size_t(width), '*');

  const std::string digitsText = std::to_string(d);
  fixcol::Writer out("(I" + std::to_string(kilometreColumns - 1) + ",A1,I3,A1,I" + digitsText + "." + digitsText + ")");
  out << int64_t(kilometres) << std::string_view("k") << metres << std::string_view("m") << decimals;
  std::string text = out.str();
  text.resize(std::size_t(width), ' ');
  // Below one kilometre the sign has no digit to stand on: show "-0".
  if (distance < 0.0 && kilometres == 0.0) {
    const std::size_t minus = std::size_t(layout.minusColumn - 1 + extra);
    text[minus] = '-';
    text[minus + 1] = '0';
  }
  return text;
}

// A station number in `width` columns. No field of the lists reaches 1e15;
// beyond it (and for NaN) the int64 conversion itself would be undefined:
// asterisks, or, in a wider text, the whole number as a real (a station line
// of an interval far too small for its line), in the exponent form when even
// that does not fit.
std::string stationNumberText(double number, int width, bool wide) {
  if (std::fabs(number) < kLargestStationNumber) return fixcol::formatInt(int64_t(number), width);
  if (!wide || !std::isfinite(number)) return std::string(std::size_t(width), '*');
  const std::string whole = fixcol::formatFixed(number, width + 1, 0);  // "dddd." without its point
  if (whole.find('*') == std::string::npos && whole.back() == '.') return whole.substr(0, whole.size() - 1);
  return fixcol::formatExp(number, width, std::min(5, width - 8), 3);
}

// Station number and remainder, the remainder always with its sign; the
// columns that a wider text has beyond the lists' 15 are shared by the two.
std::string numberAndRemainderText(double number, double remainder, int32_t digits, int width) {
  const int extra = width - kStationTextWidth;
  const int numberWidth = (sixDecimals(digits) ? 4 : digits == 3 ? 7 : 6) + extra / 2;
  const int decimals = sixDecimals(digits) ? 6 : digits == 3 ? 3 : 4;
  const int remainderWidth = width - numberWidth;
  std::string text = stationNumberText(number, numberWidth, width > kStationTextWidth);
  std::string rest = fixcol::formatFixed(remainder, remainderWidth, decimals);
  if (!std::signbit(remainder) && rest.find('*') == std::string::npos) {
    const std::size_t first = rest.find_first_not_of(' ');
    if (first == 0 || first == std::string::npos)
      rest.assign(std::size_t(remainderWidth), '*');
    else
      rest[first - 1] = '+';
  }
  return text + rest;
}

}  // namespace

bool STATXT(int32_t stationLine, double length, std::string& text, int width) {
  const auto& st = stationTable();
  text.assign(std::size_t(width), ' ');
  if (stationLine < 1 || stationLine > st.count) return true;

  double L = length, number = 0.0, remainder = 0.0;
  LENSTA(stationLine, L, number, remainder, kLengthToStation);
  const double distance = std::fabs(st.realParam(stationLine, 3)) * number + remainder;
  const int32_t digits = displayMode();
  const int decimals = sixDecimals(digits) ? 6 : digits == 3 ? 3 : 4;

  // A distance that no field of the width holds (or none at all) is
  // asterisks, before any form converts its parts to integers.
  if (!std::isfinite(distance) || fixcol::formatFixed(std::fabs(distance), width, decimals).front() == '*') {
    text.assign(std::size_t(width), '*');
    return false;
  }
  if (option11Digit(3) != 0)
    text = kilometreText(distance, digits, width);
  else if (st.displayMode(stationLine) == 0)
    text = numberAndRemainderText(number, remainder, digits, width);
  else
    text = fixcol::formatFixed(distance, width, decimals);
  const bool fits = text.find('*') == std::string::npos;

  // The long-name layout of the lists has less room: drop leading blanks, or
  // mark the lost digits.
  if (option11Digit(2) != 0) {
    const std::size_t k = sixDecimals(digits) ? 1 : 2;
    if (text.compare(0, k, std::string(k, ' ')) == 0)
      text = text.substr(k) + std::string(k, ' ');
    else
      text = " **" + text.substr(k + 3) + std::string(k, ' ');
  }
  return fits;
}

int32_t LENGTH2STATION2(double distance, const std::string& line, double& number, double& remainder) {
  const int32_t station = stationLineOf(LINNO(nameWords(line)));
  if (station == 0) return -1;
  // Six decimals for the call: the plan view labels the nearest whole station.
  int32_t& displayMode = runTables().switches.contOption(10);
  const int32_t saved = displayMode;
  displayMode = 6;
  double length = distance;
  LENSTA(station, length, number, remainder, kLengthToStation);
  displayMode = saved;
  return 0;
}

}  // namespace qx
