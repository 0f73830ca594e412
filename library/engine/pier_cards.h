#pragma once
// Handlers of the pier cards: the piers of the bridge, numbered through the
// run in the order the cards define them.

namespace qx {

void inp15();  // PIER1: piers by span lengths along a line
void inp16();  // PIER2: a pier by two points
void inp17();  // PIER3: correction or addition of a single pier
void inp19();  // PRIN1 with its PRIN2: crosses of the block tied to pier numbers
void inp20();  // PRIN2 without its PRIN1
void inp35();  // PIER: piers at stations of a survey line

}  // namespace qx
