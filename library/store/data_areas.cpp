#include "store/data_areas.h"

#include <algorithm>

namespace qx {
namespace {

// Caller versions from which the record carries maxbg and maxst0.
constexpr int32_t kVersionWithBlockLimit = 3100202;
constexpr int32_t kVersionWithBreakLimit = 3400000;
// Limits of records that predate those fields.
constexpr int32_t kOldBlockLimit = 10;
constexpr int32_t kOldBreakLimit = 1;

// The largest value of each limit that the library accepts: the GUI's
// largest dialog value, or for the limits without a dialog box a bound far
// above the standard one. Within them no table size can overflow: the
// largest table, the elements of all lines, stays below 100 000 entries.
struct LimitBound {
  int32_t LimitCells::*cell;
  int32_t least;
  int32_t largest;
};
constexpr LimitBound kLimitBounds[] = {
    {&LimitCells::maxln, 1, 320},  {&LimitCells::maxen, 1, 200},   {&LimitCells::maxcr, 1, 3000},
    {&LimitCells::maxvg, 1, 20},   {&LimitCells::maxv1, 1, 60},    {&LimitCells::maxgr, 1, 20},
    {&LimitCells::maxcg, 1, 8},    {&LimitCells::maxc1, 1, 60},    {&LimitCells::maxcl, 1, 1000},
    {&LimitCells::maxst, 1, 1000}, {&LimitCells::maxst0, 1, 1000}, {&LimitCells::maxst1, 1, 1000},
    {&LimitCells::maxbg, 0, 50},   {&LimitCells::maxh2, 1, 100},   {&LimitCells::maxnp, 1, 2000},
    {&LimitCells::maxorl, 1, 15},
};

}  // namespace

// The instances of every area, in one translation unit so that they are made
// in this order. Their constructors only make empty tables and no static
// initialiser of the library or its callers reaches them, so the order of
// static initialisation across units cannot matter.
namespace detail {
LimitCells limitsArea;
FrameState frameArea;
UnitTable unitArea;
StoreArea storeInstance;
VgcgWorkArea heightsInstance;
KernelTables kernelArea;
EngineTables engineArea;
StepsArea stepsInstance;
BridgeTables bridgeArea;
WriterSettings writerArea;
TextCaches textArea;
KeptAreaPages keptPagesArea;
// The parts of the areas above that a lower layer reads under its own name.
RunTables& runArea = engineArea;
ListingOptions& listingOptionsArea = writerArea;
LibraryAreas libraryAreas{limitsArea, frameArea,     unitArea,   storeInstance, heightsInstance, kernelArea,
                          engineArea, stepsInstance, bridgeArea, writerArea,    textArea};
}  // namespace detail

bool limitCells(const LimitRecord& record, LimitCells& cells) {
  const int32_t version = record.field(1);
  cells = LimitCells{};
  cells.maxln = record.field(2);
  cells.maxen = record.field(3);
  cells.maxcr = std::max(record.field(4), cells.maxln);
  cells.maxvg = record.field(5);
  cells.maxv1 = record.field(6);
  cells.maxgr = record.field(7);
  cells.maxcg = record.field(8);
  cells.maxc1 = record.field(9);
  cells.maxcl = record.field(10);
  cells.maxst = record.field(11);
  cells.maxst1 = record.field(12);
  cells.maxh2 = record.field(13);
  cells.maxnp = record.field(14);
  cells.maxorl = record.field(15);
  cells.maxbg = version >= kVersionWithBlockLimit ? record.field(17) : kOldBlockLimit;
  cells.maxst0 = version >= kVersionWithBreakLimit ? record.field(18) : kOldBreakLimit;
  for (const LimitBound& bound : kLimitBounds) {
    const int32_t value = cells.*bound.cell;
    if (value < bound.least || value > bound.largest) return false;
  }
  cells.labelCount = 12 * cells.maxbg;
  cells.compositeWidening = 10 * cells.maxen;
  cells.attributeCount = cells.maxcr + cells.maxln;
  return true;
}

void areaalloc(const LimitRecord& record, int32_t& status) {
  LibraryAreas& a = areas();
  if (!limitCells(record, a.limits)) {
    status = kLimitsRefused;
    detail::dropKeptAreaPages();
    return;
  }
  AreaAllocator alloc(a.limits, a.frame.areaFailAfter);
  const bool created = a.store.allocate(alloc) && a.heights.allocate(alloc) && a.kernel.allocate(alloc) &&
                       a.engine.allocate(alloc) && a.steps.allocate(alloc) && a.bridge.allocate(alloc) &&
                       a.writers.allocate(alloc);
  status = created && !alloc.failed() ? 0 : 1;
  // Kept mappings of other sizes: limits other than those of the last start.
  detail::dropKeptAreaPages();
}

void areafree(bool keepPages) {
  LibraryAreas& a = areas();
  detail::keptAreaPages().keeping = keepPages;
  a.store.release();
  a.heights.release();
  a.kernel.release();
  a.engine.release();
  a.steps.release();
  a.bridge.release();
  a.writers.release();
  a.texts.release();
  detail::keptAreaPages().keeping = false;
}

}  // namespace qx
