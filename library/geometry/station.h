#pragma once
// Station conversion: lengths along a station line to stations and back, the
// station text of the result lists, and the choice of the station line that
// serves a point of another line. Everything reads the StationLineTable of the
// last calculation.
#include <cstdint>
#include <string>

namespace qx {

// LENSTA modes: 1 length to station number and remainder (snapped for display),
// 3 length to station distance (number 0, remainder = distance), any other value
// station to length.
inline constexpr int32_t kLengthToStation = 1;
inline constexpr int32_t kStationToLength = 2;
inline constexpr int32_t kLengthToStationDistance = 3;

// Station numbers are counted as integers only below this: no station field
// shows more digits, and far beyond it (past 9.2e18) the conversion to an
// integer would be undefined.
inline constexpr double kLargestStationNumber = 1e15;

// False, with every argument unchanged, for an index outside 1 to the
// station-line count (a line without a station line).
bool LENSTA(int32_t stationLine, double& length, double& stationNumber, double& remainder, int32_t mode);

// The columns of the station text of the result lists.
inline constexpr int kStationTextWidth = 15;

// The station text of `width` columns (15 in the result lists; wider where
// the text has room, as on the labels of the plan plot); blanks for an index
// outside 1 to the station-line count. False, with asterisks in the text,
// when the text cannot hold the station.
bool STATXT(int32_t stationLine, double length, std::string& text, int width = kStationTextWidth);

// Which station line serves point (x, y) of a line: 0 none, j station line j,
// maxst + j the line itself carries station line j.
void STAPNT(int32_t line, double x, double y, int32_t& choice);

// First station line carried by the line; 0 when the line has none.
int32_t stationLineOf(int32_t line);

// The station of a distance along the line (by its 5-byte name) as number
// and remainder, to six decimals; -1 when the line carries no station line
// in the last calculation.
int32_t LENGTH2STATION2(double distance, const std::string& line, double& number, double& remainder);

}  // namespace qx
