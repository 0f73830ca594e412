#pragma once
// Work units of the library: the unit numbers it keeps for its own files.
#include <cstdint>

namespace qx {

inline constexpr int32_t kUnitStoreA = 41;        // store generation A
inline constexpr int32_t kUnitStoreB = 42;        // store generation B
inline constexpr int32_t kUnitUserFile = 43;      // data file, export files
inline constexpr int32_t kUnitUserFile2 = 44;     // attribute scratch file, plot files
inline constexpr int32_t kUnitListing = 46;       // result listing
inline constexpr int32_t kUnitFallbackListing = 47;
inline constexpr int32_t kUnitDxfWork = 48;
inline constexpr int32_t kUnitLog = 49;           // qxLog.TMP
inline constexpr int32_t kUnitResults = 24;       // direct-access result records
inline constexpr int32_t kUnitOutputRanges = 25;  // direct-access output-range records

}  // namespace qx
