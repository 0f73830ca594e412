/*
 * Moves the table columns of the DXF drawing between the writers' settings and the output-range
 * selections of the blocks. Both PUT functions read a selection whole with getprt330, change its
 * table fields and give it back to putprt330, so its other fields pass through unchanged.
 * refreshTableColumns works the other way, from the current block's selections into the settings;
 * GETDXFLAYOUT runs it block by block to collect the table pairs.
 */
#include "store/drawing_table_items.h"

#include <algorithm>
#include <string>

#include "base/area_allocator.h"
#include "base/frame_state.h"
#include "store/blocks.h"
#include "output/writer_settings.h"
#include "store/output_range_items.h"

namespace qx {
namespace {

void markChanged() { frameState().statusWord = 1; }

}  // namespace

void refreshTableColumns() {
  WriterSettings& w = writerSettings();
  DxfInfo& d = w.dxfInfo;
  // An entry that neither selection names keeps group 1 and order 0.
  for (int32_t i = 1; i <= d.count; ++i) {
    d.tableGroup(i) = 1;
    d.tableOrder(i) = 0;
  }
  for (const int32_t kind : {lineSelectionKind(), crossSelectionKind()}) {
    OutputSelection list;
    const bool listed = getprt330(kind, list, selectionRoom(kind)) == 0;
    if (kind == lineSelectionKind()) {
      w.drawing.layout.tableX = listed ? list.layoutFirst : 0.0;
      w.drawing.layout.tableY = listed ? list.layoutSecond : 0.0;
    }
    if (!listed) continue;
    for (int32_t i = 1; i <= d.count; ++i) {
      // The line selection is searched first, so a name with a nonzero order there keeps it; with
      // order 0 the cross selection may still replace both values.
      if (d.tableOrder(i) != 0) continue;
      const auto at = std::find(list.names.begin(), list.names.end(), d.name(i).str());
      if (at == list.names.end()) continue;
      const std::size_t k = std::size_t(at - list.names.begin());
      d.tableGroup(i) = list.tableFirst[k];
      d.tableOrder(i) = list.tableSecond[k];
    }
  }
}

int32_t PUTDXFLAYOUT(const DxfLayout& given, const std::vector<double>& tableX, const std::vector<double>& tableY) {
  DxfLayout& layout = writerSettings().drawing.layout;
  // The given record's own pair must not reach the settings, so the old pair is put back before
  // the blocks set theirs.
  const double keptX = layout.tableX, keptY = layout.tableY;
  layout = given;
  layout.tableX = keptX;
  layout.tableY = keptY;
  const int32_t kind = lineSelectionKind();
  // The shorter list sets the bound: with three X and two Y values it is 2, so k fits both.
  forEachBlock(std::min(tableX.size(), tableY.size()), [&](std::size_t k) {
    layout.tableX = tableX[k];
    layout.tableY = tableY[k];
    OutputSelection list;
    if (getprt330(kind, list, selectionRoom(kind)) != 0) return;
    list.layoutFirst = tableX[k];
    list.layoutSecond = tableY[k];
    putprt330(kind, list, selectionRoom(kind));
  });
  markChanged();
  return 0;
}

DxfLayout GETDXFLAYOUT(std::vector<double>& tableX, std::vector<double>& tableY) {
  // Copied before the loop, so the returned pair is the one held before the blocks were visited.
  const DxfLayout layout = writerSettings().drawing.layout;
  tableX.clear();
  tableY.clear();
  forEachBlock(std::size_t(sizeLimits().maxbg) + 1, [&](std::size_t) {
    refreshTableColumns();
    tableX.push_back(writerSettings().drawing.layout.tableX);
    tableY.push_back(writerSettings().drawing.layout.tableY);
  });
  return layout;
}

// Groups and orders must be at least as long as names, since a name's position indexes both: with
// names A, B, groups 2, 3 and orders 1, 4, entry B gets 3 and 4. Entries not named fall back to 1
// and 0.
int32_t PUTDXFINFO330(const std::vector<Text5>& names, const std::vector<int32_t>& groups,
                      const std::vector<int32_t>& orders) {
  for (const int32_t kind : {lineSelectionKind(), crossSelectionKind()}) {
    OutputSelection list;
    const int32_t room = selectionRoom(kind);
    if (const int32_t read = getprt330(kind, list, room); read != 0) return read;
    for (std::size_t k = 0; k < list.names.size(); ++k) {
      list.tableFirst[k] = 1;
      list.tableSecond[k] = 0;
      const auto at = std::find(names.begin(), names.end(), Text5(list.names[k]));
      if (at == names.end()) continue;
      const std::size_t given = std::size_t(at - names.begin());
      list.tableFirst[k] = groups[given];
      list.tableSecond[k] = orders[given];
    }
    if (const int32_t written = putprt330(kind, list, room); written != 0) return written;
  }
  refreshTableColumns();
  markChanged();
  return 0;
}

}  // namespace qx
