#pragma once
// Handlers of the girder-line, cross-line and composite-line cards. They
// number the lines and crosses they define, enter the names in the tables,
// echo the cards and write the payloads of definition_records.h to the work
// stream for the steps of the calculation pass. All three read ahead.
namespace qx {

void inp21();  // GSET (with GSET1 and continuation cards)
void inp22();  // CSET (with CSET1 and continuation cards)
void inp60();  // CMPS (with its blank-tagged continuation cards)

}  // namespace qx
