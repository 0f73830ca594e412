#pragma once
// The haunch item of the current block in the record store: a "HANC " card
// with the slab thickness, a "HANC1" card per raised sidewalk part, "HANC2"
// haunch lines and "HANC3" haunch rows (with their blank-tagged cards).
// getallhanc reads it into the bridge tables' HaunchData and HaunchTable,
// putallhanc writes them back as cards and recalculates.
#include <cstdint>

namespace qx {

// 0 (the record empty when the block has no haunch item), or -1 after a
// message for an item that cannot be read.
int32_t getallhanc();
// Replaces the item by the cards of the record (deletes it when the record
// is empty), recalculates and commits: 0, or -1 after a message with the
// store unchanged (a haunch or adjusting height out of range, an order
// conflict or a dependency the block lacks, a delete of an item that others
// refer to, a failed recalculation).
int32_t putallhanc();

// The card value of a haunch or adjusting height: the value in units of
// 1e-4, rounded half away from zero, as an F5.4 field reads it back.
int32_t haunchUnits(double value);

}  // namespace qx
