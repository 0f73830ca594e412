#pragma once
// The heights editor's state: every table and hand-over value that its
// windows share while it is open, in one struct reached through
// heightsEditor(). The tables are dimensioned from the limits in force
// (index 0 unused unless stated, entries 1 .. limit) and created anew, empty,
// whenever the limits change; the group list resets and fills them when it
// opens.
//
// One glossary holds for every window of the editor. Some values had two
// names in the editor's history; the other name is given in brackets where
// a reader may meet it.
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/limits.h"
#include "foundation/record_conversion.h"

namespace qxgui {

// The element choice of the new cross-section template (frmNewCross) for
// one bridge; index 1 the element left of the carriageway, 2 the right one.
// Flags are -1 ticked, 0 not; a curb shape is 0 no curb, 1 "ノーマル",
// 2 "フラット".
struct BridgeTemplate {
  std::array<int16_t, 3> CarLane{};
  int16_t CenterSeparate = 0;
  std::array<int16_t, 3> Curb{};
  std::array<int16_t, 3> CurbShape{};
  std::array<int16_t, 3> SideWalk{};
  std::array<int16_t, 3> Coping{};
  std::array<int16_t, 3> Fence{};
};

// NewCrossTemplate: L is the left (or only) bridge (the L_ fields), R the
// right bridge (the R_ fields, all 0 unless SeparateBridge).
struct NewCrossTemplateRecord {
  int16_t SeparateBridge = 0;
  BridgeTemplate L, R;
};

// A section's rise ("立上り量"): the 64-bit real that the section record
// keeps in the eight bytes of word1 and word2, as the library reads it.
inline double SectionHeight(const GuiCgrdSection& s) {
  int32_t words[2] = {s.word1, s.word2};
  double value = 0;
  std::memcpy(&value, words, sizeof value);
  return value;
}
inline void SetSectionHeight(GuiCgrdSection& s, double value) {
  int32_t words[2] = {0, 0};
  std::memcpy(words, &value, sizeof value);
  s.word1 = words[0];
  s.word2 = words[1];
}

struct HeightsEditorState {
  // ---- The group table (module HEIGHT) ----
  // One slot per group: number 0 marks a free slot; a used slot holds a
  // number 1 .. maxgr that no other slot holds. Entries 1 .. maxgr.
  std::vector<GuiCgrdNoTpEntry> GroupTable;
  // List position to slot of GroupTable; 0: no group at that position
  // (GroupOrderMap).
  std::vector<int16_t> GroupOrder;
  // The table rewritten in list order for the commit.
  std::vector<GuiCgrdNoTpEntry> GroupListOut;

  // ---- The group list and its hand-over ----
  // The selected list position, kept while the list is hidden; the group the
  // section editor stores and the one a withdrawal removes (the scalar
  // GroupOrder of the section editor).
  int16_t SelectedGroupPos = 0;
  // Slot of the group being moved or dragged.
  int16_t MovedGroupSlot = 0;
  // The number and name of the group being loaded or stored (CurHeader).
  GuiCgrdNoTpEntry CurrentGroupHeader;
  // The one group record in the GUI's layout (CgrdWork): lineCount the
  // section count, lineSlots the line records, slotWord the line map,
  // sections the section records, sectionKind the section map, boundary
  // the open-boundary switches.
  GuiCgrdTpRecord CgrdTpWork;
  // -1 while the group being defined was just added by the group list and
  // never stored (AddingGroup); written by the group list only.
  int16_t NewGroupFlag = 0;
  // 1 while the working copy is the template frmNewCross laid out and
  // nothing was changed (the section editor's NewGroupFlag).
  int16_t WizTemplateFlag = 0;
  // -1 once the section editor closed other than back to the template
  // (SectionClosed).
  int16_t WizEditorDone = 0;
  // -1 after the slope choice was confirmed (CantChanged).
  int16_t WizSlopeResult = 0;
  NewCrossTemplateRecord NewCrossTemplate;

  // ---- Hand-over to the vertical reference and slope dialogs ----
  QString VgrdRefName;
  int32_t VgrdRefNumber = 0;
  int16_t VgrdRefState = 0;
  int16_t WizSectionIndex = 0;
  QString WizLeftLine, WizRightLine, WizSlopeLine;
  // Vertical references, entries 1 .. maxvg.
  std::vector<GuiVgrdTpRecord> VgrdWork;
  std::vector<int32_t> VgrdWorkNo;

  // ---- The working copy of the group being edited ----
  // Records never move; the maps put them in the order the user sees.
  // Line records 1 .. MaxFhLine (FhLineSlot): line = LineName, vertical =
  // KijunName.
  std::vector<GuiCgrdLineSlot> FH_LINE;
  // State of each line record (FhLineState): -999 free, 0 in use without a
  // confirmed reference choice, 1 a choice confirmed.
  std::vector<int16_t> FH_LINE_Kijun;
  // Line position to line record, 1 .. MaxFhLine; 0 none (FhLineIdx).
  std::vector<int16_t> Idx_FH_LINE;
  // Section records 0 .. MaxFhData (FhSection); record 0 never holds a
  // section. type = Kind, slope = RowCant, value / code = RowValue4 /
  // RowValue5, rowCount = RowCount, SectionHeight() = Height, name1 =
  // KijunName, name2 = DirLineName.
  std::vector<GuiCgrdSection> FH_DATA;
  // Section position to section record, 0 .. MaxFhData; 0 none (FhDataIdx).
  std::vector<int32_t> Idx_FH_DATA;
  // 1 "左の境界を閉じる" + 2 "右の境界を閉じる".
  int32_t OpenSwitch = 0;
  // The current position of the section editor: a section position and the
  // line at its left (WizCurrentPos).
  int16_t CurrentPos = 1;

  // 2 x maxcg + 15 (at most 31): the highest line record and section record.
  int32_t MaxFhLine() const { return static_cast<int32_t>(Idx_FH_LINE.size()) - 1; }
  int32_t MaxFhData() const { return static_cast<int32_t>(Idx_FH_DATA.size()) - 1; }

  // The limits the tables were sized with.
  struct DimensionedFor {
    int32_t maxgr = -1, maxcg = -1, maxvg = -1;
    bool operator==(const DimensionedFor&) const = default;
  } dimensionedFor;

  // Creates every table anew, empty, for the limits.
  void Dimension(const GuiLimits& limits);
};

// The state, dimensioned for the limits in force.
HeightsEditorState& heightsEditor();

// A free line record: blank names (FH_LINE_Kijun is the caller's).
GuiCgrdLineSlot BlankLine();
// A free section record: kind 0, every row and field 0, names blank.
GuiCgrdSection BlankSection();

}  // namespace qxgui
