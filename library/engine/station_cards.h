#pragma once
// Handlers of the station line cards: STAL (code 8) opens a station line,
// STAL0 (code 74) gives its chainage breaks, STAL1 (code 41) its valid ranges.
// They fill the StationLineTable in the card pass and write nothing to the
// work stream.
namespace qx {

void inp8();   // STAL
void inp74();  // STAL0, reads ahead
void inp41();  // STAL1, reads ahead

}  // namespace qx
