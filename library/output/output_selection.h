#pragma once
// The output selection step of the calculation pass: the records of the
// output range cards become the block's PrintSelection, and the block's
// range of result records is reserved.

namespace qx {

// Step of card codes 26, 27, 75, 82, 83, 85, 93, 94, 95 and 96; the code is in
// the calculation pass's code word.
void SPRSEL();
// Step of the table and section-view cards (codes 86 to 91, 97 and 98): takes
// their record off the work stream; the values live in the store only.
void STBSEL();

}  // namespace qx
