#pragma once
// The output-range selections of the current block in the record store: read
// (getprt330), written with recalculation and commit (putprt330), and a new
// name list merged with the stored per-name table values (prtmerge). The
// GET/PUT routines of the ten selection exports sit on top of them.
#include <cstdint>

#include "store/output_range.h"

namespace qx {

// The kind that the line, cross and point exports use in the program mode
// of the library: 11 and 12 in the bridge-length mode, else 1 and 2; 3.
int32_t lineSelectionKind();
int32_t crossSelectionKind();
// Names the exports of a kind may pass: the line limit for kinds 1, 3 and 11,
// the cross limit for kinds 2 and 12.
int32_t selectionRoom(int32_t kind);

// 0 with the item of the kind in the current block, or -1 with an empty
// selection (no names, blank reference line, layout values 0).
int32_t getprt330(int32_t kind, OutputSelection& selection, int32_t room);
// Writes the selection as the block's item of its side (dropping the items of
// that side), recalculates and commits: 0, or -1 with the store unchanged.
int32_t putprt330(int32_t kind, const OutputSelection& selection, int32_t room);
// Writes names, titles and switches with the stored reference line, layout
// values and, per name, the stored table values (renumbered): 0 or -1 (also
// for a table value above 100000000, with nothing written).
int32_t prtmerge(int32_t kind, const OutputSelection& names, int32_t room);

// The selection exports on typed buffers: names of 5 bytes, titles of 32
// bytes per name, a switch per name. GET writes at most `room` of each and
// returns -1 (count 0) without an item; PUT refuses a count outside 0..room.
struct SelectionBuffers {
  char* names = nullptr;
  char* titles = nullptr;     // may be null: no titles
  int32_t* switches = nullptr;  // may be null: no switches
};
int32_t getSelection(int32_t kind, const SelectionBuffers& out, int32_t& count);
int32_t putSelection(int32_t kind, const char* names, const char* titles, const int32_t* switches, int32_t count);
// The reference line of kind 1 (11) or 3: GET always 0 (blank without an item).
int32_t getReferenceLine(int32_t kind, char* line);
int32_t putReferenceLine(int32_t kind, const char* line);

}  // namespace qx
