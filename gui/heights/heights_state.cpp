/*
 * Keeps the one heights editor state and sizes its tables from the limits in force. Access goes
 * through heightsEditor(), which compares the limits the tables were built for with the present
 * ones and rebuilds the whole state when they differ. A reference into a table is therefore valid
 * only while the limits stay as they are.
 */
#include "heights/heights_state.h"

#include <algorithm>

#include "foundation/gui_state.h"

namespace qxgui {
namespace {

// The library's group record holds 31 line slots and sections 0 .. 31.
constexpr int32_t kMostLineRecords = 31;

// Negative limits count as 0, so each table keeps at least its index 0.
HeightsEditorState::DimensionedFor DimensionsOf(const GuiLimits& limits) {
  HeightsEditorState::DimensionedFor d;
  d.maxgr = std::max(limits.maxgr, 0);
  d.maxcg = std::max(limits.maxcg, 0);
  d.maxvg = std::max(limits.maxvg, 0);
  return d;
}

// A group entry as the table holds a free one: number 0, 32 blanks.
GuiCgrdNoTpEntry FreeEntry() { return GuiCgrdNoTpEntry{0, QString(32, QLatin1Char(' '))}; }

}  // namespace

GuiCgrdLineSlot BlankLine() { return GuiCgrdLineSlot{QString(5, QLatin1Char(' ')), QString(5, QLatin1Char(' '))}; }

GuiCgrdSection BlankSection() {
  GuiCgrdSection s;
  s.name1 = QString(5, QLatin1Char(' '));
  s.name2 = QString(5, QLatin1Char(' '));
  return s;
}

void HeightsEditorState::Dimension(const GuiLimits& limits) {
  dimensionedFor = DimensionsOf(limits);
  const size_t groups = static_cast<size_t>(dimensionedFor.maxgr) + 1;
  GroupTable.assign(groups, FreeEntry());
  GroupOrder.assign(groups, 0);
  GroupListOut.assign(groups, FreeEntry());
  SelectedGroupPos = 0;
  MovedGroupSlot = 0;
  CurrentGroupHeader = FreeEntry();
  CgrdTpWork = GuiCgrdTpRecord{};
  NewGroupFlag = WizTemplateFlag = WizEditorDone = WizSlopeResult = 0;
  NewCrossTemplate = NewCrossTemplateRecord{};
  const size_t references = static_cast<size_t>(dimensionedFor.maxvg) + 1;
  VgrdWork.assign(references, GuiVgrdTpRecord{});
  VgrdWorkNo.assign(references, 0);
  // Line and section tables take 2 x maxcg + 15 records, capped at 31, plus index 0: maxcg 5 gives
  // 25 + 1 = 26 entries, maxcg 10 gives 31 + 1 = 32.
  const size_t lines =
      static_cast<size_t>(std::min(2 * dimensionedFor.maxcg + 15, kMostLineRecords)) + 1;
  FH_LINE.assign(lines, BlankLine());
  FH_LINE_Kijun.assign(lines, -999);
  Idx_FH_LINE.assign(lines, 0);
  FH_DATA.assign(lines, BlankSection());
  Idx_FH_DATA.assign(lines, 0);
  OpenSwitch = 0;
  CurrentPos = 1;
}

HeightsEditorState& heightsEditor() {
  static HeightsEditorState state;
  const GuiLimits& limits = guiState().limits;
  if (!(state.dimensionedFor == DimensionsOf(limits))) state.Dimension(limits);
  return state;
}

}  // namespace qxgui
