#include "heights/heights_state.h"

#include <algorithm>

#include "foundation/gui_state.h"

namespace qxgui {
namespace {

HeightsEditorState::DimensionedFor DimensionsOf(const GuiLimits& limits) {
  HeightsEditorState::DimensionedFor d;
  d.maxgr = std::max(limits.maxgr, 0);
  return d;
}

// A group entry as the table holds a free one: number 0, 32 blanks.
GuiCgrdNoTpEntry FreeEntry() { return GuiCgrdNoTpEntry{0, QString(32, QLatin1Char(' '))}; }

}  // namespace

void HeightsEditorState::Dimension(const GuiLimits& limits) {
  dimensionedFor = DimensionsOf(limits);
  const size_t groups = static_cast<size_t>(dimensionedFor.maxgr) + 1;
  GroupTable.assign(groups, FreeEntry());
  GroupOrder.assign(groups, 0);
  GroupListOut.assign(groups, FreeEntry());
}

HeightsEditorState& heightsEditor() {
  static HeightsEditorState state;
  const GuiLimits& limits = guiState().limits;
  if (!(state.dimensionedFor == DimensionsOf(limits))) state.Dimension(limits);
  return state;
}

}  // namespace qxgui
