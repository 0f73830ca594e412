#pragma once
// The heights item of the record store and its working set: loading the
// vertical lines and cross-section groups into the VgcgWorkArea, writing them
// back as cards with a recalculation, the editor's lock and change flag, and
// the lock bracket of the exports that load and store by themselves.
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/fixed_text.h"
#include "store/store_area.h"

namespace qx {

// Empties the working set (counts only; names and values stay); a nonzero
// argument also releases the lock. The change flag becomes 0.
void vgcgclear(int32_t releaseLock);
// Removes the vertical lines without profile rows that no segment names,
// renumbering the segments' references. 0 when a line was removed, -1 when
// none was (or the references were inconsistent, after the message).
int32_t vgcgprune();

// 0 loaded, -1 after the message of a card that cannot be taken.
int32_t GETALLVGCG();
// Writes the working set as the heights item (no vertical line left: deletes
// the item) and recalculates. 0 committed, StatusWord 1; -1 refused or the
// recalculation failed, the store unchanged.
int32_t PUTALLVGCG();
int32_t LOCKVGCG();
int32_t UNLOCKVGCG();
int32_t GETVGCGCHANGEFLAG();

// The lock bracket of the single-item exports: -1 at once while the lock is
// held; otherwise takes the lock, loads, runs `work` after a successful load
// and releases. The load's or the work's result when nonzero, else 0.
int32_t withHeightsLocked(const std::function<int32_t()>& work);

// While the heights editor holds the lock: whether its working set (what
// its store will write) refers to the line or cross. The store's own heights
// item may differ until then, so a delete or a rename of such a name would
// leave the working set naming what no longer exists.
bool lockedHeightsRefer(const NamePair& pair);

// Number of the first vertical line of the name, 0 when there is none.
int32_t findVerticalLine(const Text5& name);
// Whether a segment of any group number names the vertical line.
bool verticalLineInUse(int32_t number);
// The warning box with the text in UTF-8 around CP932 bytes of a name.
void heightsWarning(std::string_view before, std::string_view name = {}, std::string_view after = {});

}  // namespace qx
