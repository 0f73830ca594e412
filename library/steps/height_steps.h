#pragma once
// Steps of the height cards and the evaluations built on them. JYUD1 (VGRD)
// and JYUD2 (VGRD2) turn the profile payloads of the work stream into the
// pieces and corrections of the ProfileTable; OUDN1-OUDN3 (CGRD) complete the
// cross-slope members: reference profiles and slope pieces, curb chains and
// outer lines, station lines and station ranges. Each step that reads the
// stream reads all payloads of its cards in one call and leaves the next
// record's code in the pass's code word; a record of another code where one of
// its own must follow fails the run (status -1).
#include <cstdint>

#include "engine/station_cards.h"  // stationEntryOfLine, lengthAtStation

namespace qx {

void JYUD1(int32_t& status);
void JYUD2(int32_t& status);
// Height of profile v at length s along its station line (0 for a profile
// without pieces).
void PRFHGT(int32_t v, double s, double& height);

void OUDN1(int32_t& status);
void OUDN2();
void OUDN3();
// The three cross-slope steps of a CGRD record, in order.
void crossSlopeSteps(int32_t& status);

// Cross slope (a ratio) of member P of group g at length s, its shape (1
// straight, 2 parabola 1, 3 parabola 2, 4 hyperbola, 5 a blend of shape1 into
// shape2 by weight).
void SLPAT(int32_t P, int32_t g, double s, double& slope, int32_t& shape, int32_t& shape1, int32_t& shape2,
           double& weight);

// The profile that gives member P of group g its heights: the reference
// member's reference profile, else the member's left profile; 0 when the
// member has none.
int32_t memberProfile(int32_t P, int32_t g);

}  // namespace qx
