#pragma once
// The record store: the data set as 80-column cards in two generation files
// (units 41 and 42), one current, read item by item through a window of
// 1000 cards; every change writes a new generation, recalculates it and
// commits it.
#include <cstdint>

#include "store/export.h"

namespace qx {

void drewind();
void dwrite();
void dskip();
// Recalculates the new generation; on failure recalculates the old one as a
// fallback. result 0 or -1.
void drecalc(int32_t newUnit, int32_t oldUnit, int32_t& result);
// Makes the new generation current, result 0, StatusWord 1.
void dcommit(int32_t& result);
void pushbrig();
void popbrig();
void brigscopeon();
void brigscopeoff();
// Selects the current block by its 5-byte name, unchecked.
void useBlock(const char* name5);

}  // namespace qx

QX_EXPORT int32_t USEBRIG(const char* name);
