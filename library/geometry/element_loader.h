#pragma once
// The element loader and the switch between the card and the calculation
// sign convention of the element tables.
#include <cstdint>

namespace qx {

// Copies element `element` of line `line` into the CurrentElement; false
// (and nothing loaded) for indices outside the tables.
bool ELMGET(int32_t line, int32_t element);
// In survey axes (TITL flag not 1): negates start radius, end radius and
// widening values 1 and 2 of every element of every base line. Applying it
// twice restores the tables.
void AXMIRR();
// The negation itself, whatever the axes.
void mirrorSignedElementValues();

}  // namespace qx
