#pragma once
// SHONE: the skeleton step of the calculation pass. Reads the run of SKLTL,
// SKLTC, BOXL and BOXC records of a block, completes the skeleton ranges,
// recognises the box girders across the first fold cross and derives the
// normal and gap crosses of every fold cross (with its outline record on
// LINER.25).
#include <cstdint>
#include <vector>

namespace qx {

// Step of codes 28, 29, 53 and 54; leaves the code of the first other record
// in the code word (99 at the end of the stream).
void SHONE();
// The BOXL record: normal-line count and maxorl line numbers.
void RDICNT();
// The BOXC record: maxcr fold flags by print-cross ordinal.
void RDILST();
// Box recognition: fills the box table (BoxGirder.outline) or sets the
// normal-line count to 0 with a listing message.
void BOXREC();
// The print-line ordinals ordered across the straight through (x0, y0) in
// direction theta: by decreasing x cos theta + y sin theta of each line's
// crossing (-1e30 without one), earlier ordinals first among equals.
void BOXORD(int32_t lineCount, const std::vector<int32_t>& lines, std::vector<int32_t>& order, double x0,
            double y0, double theta);
// Normal and gap crosses of every fold cross, and their outline records.
void BOXNRM();

// One outline record of LINER.25 as read back: the point count and the
// points (2 maxorl of each coordinate).
struct CrossOutline {
  int32_t count = 0;
  std::vector<double> x, y;
};
bool readCrossOutline(int32_t cross, CrossOutline& outline);

}  // namespace qx
