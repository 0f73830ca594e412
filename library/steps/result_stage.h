#pragma once
// The result stage of a block in the alignment mode: where every print line
// meets every print cross, with heights, lengths, distances along the cross,
// station and crossing angles, written as the block's result records.
namespace qx {

// Writes the block's SequentialResults (LINER.21 rewound by the caller) and
// completes its ResultRecords (LINER.24), keeping their haunch fields.
void SFOUT();

}  // namespace qx
