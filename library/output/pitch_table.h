#pragma once
// The PitchTable rows: per station line the settings of its pitch, offset
// and vertical-check list, stored and handed out for the GUI's pitch dialog.
#include <array>
#include <cstdint>
#include <string>

#include "base/fixed_text.h"

namespace qx {

// List forms of a row.
inline constexpr int32_t kPitchList = 1;
inline constexpr int32_t kOffsetList = 2;
inline constexpr int32_t kVerticalCheckList = 3;
// Point kinds of a row (bit set).
inline constexpr int32_t kElementBoundaryPoints = 1;
inline constexpr int32_t kStationBreakPoints = 2;
inline constexpr int32_t kPitchPoints = 4;
inline constexpr int32_t kVerticalCurvePoints = 8;
// Station numbers that stand for the start and the end of the line.
inline constexpr int32_t kLineStartStation = -9999;
inline constexpr int32_t kLineEndStation = 9999;
// A row holds at most two offset lines.
inline constexpr int32_t kMostOffsetLines = 2;

// One row; the initial values are those a line without a row gets.
struct PitchRow {
  Text5 line;
  int32_t listForm = kPitchList;
  int32_t pointKinds = kElementBoundaryPoints | kStationBreakPoints | kPitchPoints;
  int32_t startStation = kLineStartStation;
  double startRemainder = 0.0;
  int32_t endStation = kLineEndStation;
  double endRemainder = 0.0;
  double pitch = 20.0;
  int32_t offsetLineCount = 0;
  std::array<Text5, kMostOffsetLines> offsetLines{};
};

// The row of a line, or the defaults for a line without one. A blank name
// asks for the current row (the one PUTPITCH stored last) and is replaced by
// its line name. -1 when the name is blank and there is no current row.
int32_t GETPITCH(Text5& name, PitchRow& row);
// Stores the row of row.line: its own row, else a new one, else (table full)
// the first row from the one after the current row whose line no longer has
// stations, else the row after the current one. The row becomes current.
// -1, nothing stored, for an offset-line count outside 0 to 2 and for a row
// the data file cannot carry (an integer outside -9999 to 99999, a real that
// is not a number, a name with control bytes).
int32_t PUTPITCH(const PitchRow& row);
// The current row (1 to the row count), or 0.
int32_t currentPitchRow();
// The fields of row r (1 to the row count).
PitchRow pitchRow(int32_t r);

}  // namespace qx
