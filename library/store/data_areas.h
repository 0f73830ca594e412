#pragma once
// The library's process-wide state: one struct per subsystem, declared by its
// owner with the accessor its code uses (sizeLimits(), kernelTables(), ...).
// The instances are defined here, at the top of the core, where the library
// frame creates them from the limits (areaalloc) and releases them
// (areafree). Tables whose size depends on the data are FArrays; nothing else
// in the library is a mutable global.
#include <cstdint>

#include "base/area_allocator.h"
#include "base/frame_state.h"
#include "base/text_caches.h"
#include "base/unit_table.h"
#include "store/heights_area.h"
#include "store/store_area.h"
#include "geometry/kernel_tables.h"
#include "engine/engine_tables.h"
#include "steps/steps_area.h"
#include "bridge/bridge_tables.h"
#include "output/writer_settings.h"

namespace qx {

// The whole state at once, as the tests see it.
struct LibraryAreas {
  LimitCells& limits;
  FrameState& frame;        // start/end, status word, caller kind, program mode, message hook
  UnitTable& units;         // unit-file layer
  StoreArea& store;         // record store, names and definition order
  VgcgWorkArea& heights;    // heights working set
  KernelTables& kernel;     // line and element tables, current element
  EngineTables& engine;     // engine tables, constants, switches, work stream
  StepsArea& steps;         // working state of the calculation steps
  BridgeTables& bridge;     // bridge details
  WriterSettings& writers;  // listing options, drawing and output settings
  TextCaches& texts;        // parsed formats, converted texts, iconv descriptors
};

namespace detail {
extern LibraryAreas libraryAreas;
}  // namespace detail

inline LibraryAreas& areas() { return detail::libraryAreas; }

// Result of areaalloc when a limit cannot work (below its least value or
// beyond the largest the GUI offers); nothing is created then.
inline constexpr int32_t kLimitsRefused = -1;

// Fills the LimitCells from the record and creates every data area, one
// subsystem after another; status 0 when all exist, kLimitsRefused when a
// limit is refused, 1 when a creation failed (out of memory, or the failure
// that FrameState::areaFailAfter asks for). The areas made before a failure
// stay until areafree.
void areaalloc(const LimitRecord& limits, int32_t& status);
// Releases whatever areas exist; may be called after a partial areaalloc and
// twice. With keepPages, the mappings of the areas are kept for the next
// areaalloc (see detail::KeptAreaPages).
void areafree(bool keepPages = false);
// The LimitCells of a record; false when a limit is refused.
bool limitCells(const LimitRecord& limits, LimitCells& cells);

}  // namespace qx
