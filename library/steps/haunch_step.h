#pragma once
// SHANC: the step of a block's haunch records. It takes the HANC record and
// the HANC1, HANC2, HANC3 and HANC4 records after it, sets the slab thickness
// and the sidewalk settings that the point projection applies, and writes the
// haunch thickness (R6) and girder top height (R7) of the haunched print
// lines at every print cross.
#include <cstdint>

namespace qx {

// The step of the HANC code; leaves the first other code in the code word.
void SHANC();
// The step of a HANC1, HANC2, HANC3 or HANC4 record that no HANC record of
// the block precedes: its payload is read past, the block has no haunch.
void skipHaunchRecord();

// Links every cross-slope member to the HANC1 entry whose first line is its
// left (right) line.
void HNCLNK();
// The point of a line at a cross (the effective cross for a listed pair):
// its length, X, Y, road height and slab-underside height (both 0 without
// cross-slope groups or vertical profiles).
void HNCPNT(int32_t line, int32_t cross, double& length, double& x, double& y, double& road, double& underside);
// The records of one line from the HANC2 data; `counter` is the record
// number before the line's first record.
void HNCCHG(int32_t line, int32_t counter);
// The records of haunch line h from reference lines (HANC4): second line u,
// third line w, reference line r, height offset and gradient ratio.
void HNCREF(int32_t h, int32_t counter, int32_t u, int32_t w, int32_t r, double offset, double gradient);

}  // namespace qx
