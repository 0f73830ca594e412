#pragma once
// Start, end and status of the library: INITDLL250 sizes the data areas from
// the caller's limits, opens the work units, writes the empty data set and
// runs its first calculation; TERMDLL closes the units and releases the areas.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/area_allocator.h"
#include "base/library_units.h"

namespace qx {

// The library's version text, read as (I1,1X,I2,1X,I4): major 4, minor 20, build 2.
inline constexpr std::string_view kLibraryVersion = "4.20.0002";
inline constexpr int kVersionTextBytes = 255;

// The caller kind of the interactive program: unique work-file names, nothing held.
inline constexpr int32_t kInteractiveCaller = 1;

// Results of INITDLL250.
inline constexpr int32_t kStartRefused = -1;   // second running copy, or the first calculation failed
inline constexpr int32_t kStillStarted = -2;   // a unit of the library was still open
inline constexpr int32_t kNoMemory = -3;       // the data areas could not be made for these limits

int32_t INITDLL250(const LimitRecord& limits);
// The 13-field limits of the oldest callers.
int32_t INITDLL(const std::array<int32_t, 13>& limits);
void TERMDLL();
// "4.20.0002" followed by blanks up to 255 bytes.
std::string GETDLLVERSION();
int32_t GETSTATUS();
int32_t PUTSTATUS(int32_t value);

// The units the library holds open from its start to its end: the two store
// generations, the work files of the calculation and the two listings.
// Callers may read and rewind them (the listing is read so), never open,
// write or close them: that would destroy the data set.
bool heldByLibrary(int32_t unit);
// The two listings hold no data: a caller may add lines to them (each list
// run writes its listing again from its start), but never open or close them.
bool isListingUnit(int32_t unit);

}  // namespace qx
