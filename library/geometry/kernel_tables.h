#pragma once
// Line and element tables of a calculation run and the working element of the kernel.
//
// Every line of a run (independent, dependent and widening lines, IP-method
// lines, additional lines of the steps) is one row of the LineTable and one
// column of the ElementTable: slot (e, l) is element e of line l, arrays
// (maxen, maxln) with the element index varying fastest. The card handlers
// fill the definition fields, the line builders complete the frame fields, and
// ELMGET copies one slot into the CurrentElement before it is evaluated.
#include <array>
#include <cstdint>

#include "geometry/name_words.h"
#include "geometry/offset_cache.h"
#include "base/area_allocator.h"

namespace qx {

struct LineTable {
  int32_t lineCount = 0;           // base lines (independent and dependent), at most maxln
  FArray<int32_t> lineName;        // (2, maxln): name as an A4 word and an A1 word (name_words.h)
  FArray<int32_t> lineKind;        // (maxln) LID: 1 own elements, 2/3 dependent, -1 IP line not yet generated
  FArray<int32_t> elementCount;    // (maxln) 0 to maxen
};

// One record of the composite widening store: components 2 and 3 of an
// element whose widening type is 10000 + the record number. 80 bytes, in the
// order of the store.
struct CompositeWidening {
  int32_t type2 = 0, type3 = 0, reverse2 = 0, reverse3 = 0;
  double length2 = 0, length3 = 0, start2 = 0, start3 = 0, change2 = 0, change3 = 0, offset2 = 0,
         offset3 = 0;
};
static_assert(sizeof(CompositeWidening) == 80, "composite widening record is 80 bytes");

struct ElementTable {
  // --- definition fields, (maxen, maxln) --------------------------------------
  FArray<int32_t> code;            // IED: input code until the line is completed, then the internal code
  FArray<double> startX, startY;   // XB, YB
  FArray<double> endX, endY;       // XE, YE (the no-value marker when given by length)
  FArray<double> radiusStart;      // RB, signed, 0 = straight
  FArray<double> radiusEnd;        // RE
  FArray<double> parameter;        // clothoid A, or tangent length X of a cubic/sine transition
  FArray<double> length;           // given length on input, curve length after completion
  FArray<double> startAngle, endAngle;
  FArray<int32_t> wideningType;    // IDD: 0, 1, 4 (-4 reversed), 7, or 10000 + composite record;
                                   // on the rows of an IP-method line the compound kind of the row
  FArray<int32_t> baseLine;        // base line of a dependent element
  FArray<int32_t> baseRange;       // (last base element) x maxen + first - 1, or the base element
  FArray<double> widening1, widening2;  // widths at the section start and end (signed by the axes);
                                        // widening1 holds the section angle of an IP-method row
  FArray<double> widening3, widening4;  // distances of the section start and end within the base elements
  FArray<int32_t> elementFlag;     // element kind: 1 own, 2/3 dependent, 1001/1003 composite widening
  FArray<double> spare1, spare2, spare3;  // carried along when a row is copied
  // Rows of an IP-method line before its elements are generated: the IP's
  // name (5 bytes and three blanks) and its intersection angle.
  FArray<NameWords> ipName;
  FArray<double> ipAngle;

  // --- frame fields, (maxen, maxln) -------------------------------------------
  FArray<double> frameX, frameY;   // PX, PY: origin of the element's local frame
  FArray<double> frameAngle;       // direction of the frame X axis
  FArray<double> frameLength;      // PCL
  FArray<double> frameRadius;      // PRR
  FArray<double> parallelOffset;   // PDD
  FArray<double> wideningStart;    // PDA: w0
  FArray<double> wideningChange;   // PDE: dw (the end width for linear widening)
  FArray<double> wideningOffset;   // x0, frame length where the widening section starts
  FArray<int32_t> wideningReverse; // I4D: 1 when the quartic law runs backwards
  FArray<double> frameStart, frameEnd;  // interval of the frame parameter the element covers

  // --- composite widening store, 10 x maxen records ---------------------------
  // The engine tables call this store the element card images; it is the same area.
  int32_t compositeCount = 0;
  FArray<CompositeWidening> composite;

  // First and last base element of dependent element (e, l): baseRange holds
  // the range as the cards give it until the line is built, then the one
  // base element itself.
  int32_t firstBaseElement(int32_t e, int32_t l, int32_t maxen) const {
    const int32_t range = baseRange(e, l);
    return range > maxen ? range % maxen + 1 : range;
  }
  int32_t lastBaseElement(int32_t e, int32_t l, int32_t maxen) const {
    const int32_t range = baseRange(e, l);
    return range > maxen ? range / maxen : range;
  }
};

// Calls f on every (maxen, maxln) array of the element table (const or not):
// the integer arrays with the value they start a run with, then the real
// arrays. The IP names and the composite store are apart.
template <class Table, class IntF, class RealF>
void forEachElementArray(Table& t, IntF intArray, RealF realArray) {
  intArray(t.code, 0);
  intArray(t.wideningType, 0);
  intArray(t.baseLine, 0);
  intArray(t.baseRange, 0);
  intArray(t.elementFlag, 1);
  intArray(t.wideningReverse, 0);
  for (auto* a : {&t.startX, &t.startY, &t.endX, &t.endY, &t.radiusStart, &t.radiusEnd, &t.parameter, &t.length,
                  &t.startAngle, &t.endAngle, &t.widening1, &t.widening2, &t.widening3, &t.widening4, &t.spare1,
                  &t.spare2, &t.spare3, &t.ipAngle, &t.frameX, &t.frameY, &t.frameAngle, &t.frameLength,
                  &t.frameRadius, &t.parallelOffset, &t.wideningStart, &t.wideningChange, &t.wideningOffset,
                  &t.frameStart, &t.frameEnd}) {
    realArray(*a);
  }
}


// The one working element: what ELMGET loaded last.
struct CurrentElement {
  double frameX = 0, frameY = 0, frameAngle = 0;
  double radius = 0, radiusAbs = 0;  // frame radius, signed and absolute
  double parameter = 0;              // transition parameter A
  int32_t code = 0, lineKind = 0, elementCount = 0;
  int32_t family = 0;                // code / 10
  int32_t variant = 0;               // code mod 10
  double parallelOffset = 0;
  double radius1 = 0, radius2 = 0;   // radii in evaluation order
  double frameStart = 0, frameEnd = 0;
  WideningSections widening;
};

// Copies every field of element slot (fromElement, fromLine) to slot (toElement, toLine).
void copyElementSlot(ElementTable& t, int32_t fromElement, int32_t fromLine, int32_t toElement, int32_t toLine);

struct KernelTables {
  LineTable lines;
  ElementTable elements;
  CurrentElement current;
  // Walk states of OFFWLK and OFFINV, resumed while a caller's targets grow.
  OffsetWalkCache offwlkCache, offinvCache;
  // The points of the walks from the start of OFFWLK and OFFINV on the
  // curves walked last, kept from one calculation to the next.
  OffsetWalkPointStore offwlkPoints;
  // The stepwise length search of a widened element, resumed while its lengths grow.
  WidenedSearchCache widenedSearch;
  // The walks of OFFWLK and OFFINV and the stepped lengths of OFFLEN that
  // did not reach their target: a caller compares the count before and
  // after its own walks.
  unsigned long offsetWalkMisses = 0;
  // The first element of the widening line last built that a constant width
  // laid on the centre of the arc beside it (a point, of no length): 0 for
  // none. The line's builder refuses the line with the section it names.
  int32_t elementAtTheCentre = 0;
  // The pages of the element arrays.
  detail::AreaBlock elementPages;
  // Set by the library start for the run it makes right after allocate,
  // taken by that run's reset: the tables hold the start values allocate
  // gave them and nothing has written them since.
  bool asAllocated = false;

  // Creates this subsystem's data areas; false when a creation failed.
  bool allocate(AreaAllocator& alloc);
  // Releases whatever exists; may be called after a partial allocate, and twice.
  void release();
  // Start values of a calculation run: no lines, every element field 0, the
  // element kind of every slot 1, names blank, no composite records. The
  // composite records themselves are left as they are (only the first
  // compositeCount are valid). With asAllocated, the arrays are left as
  // allocate made them: their zero pages are first written by the run that
  // needs them.
  void reset();
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern KernelTables kernelArea;
}  // namespace detail

// The kernel's line and element tables: a reference to the instance, with neither a call nor an
// initialisation guard.
inline KernelTables& kernelTables() { return detail::kernelArea; }

}  // namespace qx
