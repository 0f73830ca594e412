#pragma once
// The girder-line step SGSET (card code 21): for each GSET item the
// additional line is built in the line and element tables at the item's line
// number, by its setting type; an item with a GSET1 card sets one element of a
// bent girder instead (GSET1).
#include <cstdint>

namespace qx {

struct GsetWorkRecord;

// Step of card code 21: reads one GSET item from the work stream and builds it.
void SGSET();
// One element of a bent girder: reads the item's GSET1 record (and the rows
// of type 8) and sets the element.
void GSET1(const GsetWorkRecord& item);

// Copies every field of element `fromElement` of line `fromLine` to element
// `toElement` of line `toLine`.
void ELMCPY(int32_t fromLine, int32_t fromElement, int32_t toLine, int32_t toElement);
// Makes element e of line l a complete straight from (x1, y1) to (x2, y2).
void ELMSTR(int32_t element, int32_t line, double x1, double y1, double x2, double y2);

namespace steps {
// The factor that the offset of a parallel line (GSET kind 3) beside `line`
// takes: -1 where the perpendiculars of `line`, from its first element point
// on, first reach `directionLine` on its right, else 1 (a positive offset
// lies toward the direction line where they reach it). Sets the current cut.
double parallelSide(int32_t line, int32_t directionLine);
}  // namespace steps

}  // namespace qx
