#pragma once
// The heights editor's state: the tables that the editor's windows share
// while it is open, in one struct reached through heightsEditor(). They are
// dimensioned from the limits in force (index 0 unused, entries 1 .. limit)
// and created anew, empty, whenever the limits change; the group list
// resets and fills them when it opens.
//
// The editor's other windows add their tables here: each gets its line in
// Dimension and, where it is sized from another limit, that limit in
// DimensionedFor.
#include <cstdint>
#include <vector>

#include "foundation/limits.h"
#include "foundation/record_conversion.h"

namespace qxgui {

struct HeightsEditorState {
  // ---- The group table (module HEIGHT) ----
  // One slot per group: number 0 marks a free slot; a used slot holds a
  // number 1 .. maxgr that no other slot holds. Entries 1 .. maxgr.
  std::vector<GuiCgrdNoTpEntry> GroupTable;
  // List position to slot of GroupTable; 0: no group at that position.
  std::vector<int16_t> GroupOrder;
  // The table rewritten in list order for the commit.
  std::vector<GuiCgrdNoTpEntry> GroupListOut;

  // The limits the tables were sized with.
  struct DimensionedFor {
    int32_t maxgr = -1;
    bool operator==(const DimensionedFor&) const = default;
  } dimensionedFor;

  // Creates every table anew, empty, for the limits.
  void Dimension(const GuiLimits& limits);
};

// The state, dimensioned for the limits in force.
HeightsEditorState& heightsEditor();

}  // namespace qxgui
