#pragma once
// Handlers of the station line cards: STAL (code 8) opens a station line,
// STAL0 (code 74) gives its chainage breaks, STAL1 (code 41) its valid ranges.
// They fill the StationLineTable in the card pass and write nothing to the
// work stream. The lookups of the table that the card handlers and the steps
// share follow them.
#include <cstdint>

namespace qx {

void inp8();   // STAL
void inp74();  // STAL0, reads ahead
void inp41();  // STAL1, reads ahead

// The StationLineTable entry whose line is `line`, 0 when none.
int32_t stationEntryOfLine(int32_t line);
// Length along the line of station-line entry `entry` of a station number and
// plus distance (0 for an entry outside the table).
double lengthAtStation(int32_t entry, int32_t number, double plus);

}  // namespace qx
