#pragma once
// The drawing settings of the data set beside the DxfInfo table: the cross
// half-length, the stop switches, the DXF figure, table and layout, the plan
// view's display switches and the DXF initial data.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/fixed_text.h"

namespace qx {

inline constexpr int kTableGroups = 5;  // item sets of the coordinate table
inline constexpr int kTableItems = 11;  // item numbers 1 to 11
inline constexpr int kTableSizes = 5;   // cell sizes and text sizes
inline constexpr int kDefaultTableGroups = 3;  // item sets of the defaults

// LineDrawMode: 0 draws every line (cross) whole; otherwise lines stop at
// their stop crosses and crosses at their stop lines.
struct LineDrawMode {
  int32_t lineMode = 0;
  int32_t crossMode = 0;
};

struct DxfFigureInfo {
  Text5 originLine, originCross, directionLine, directionCross;
  double scale = 1e-6;
  int32_t heightSwitch = 0;
  int32_t planSwitch = 1;
};

struct DxfTableInfo {
  int32_t groupCount = 0;
  std::array<int32_t, kTableGroups> itemCount{};
  std::array<std::array<int32_t, kTableItems>, kTableGroups> items{};
  std::array<Text5, kTableItems> heads{};
  std::array<double, kTableSizes> cellSize{};  // PUTINITDATA's by default
  std::array<double, kTableSizes> textSize{};  // PUTINITDATA's by default
  int32_t tableForm = 0;
  int32_t afterTransform = 0;
  int32_t decimals = 4;
  int32_t tableSwitch = 0;
};

struct DxfLayout {
  double viewCentreX = 0.0, viewCentreY = 0.0;
  double modelCentreX = 420.0, modelCentreY = 297.0, angle = 0.0;
  double tableX = 0.0, tableY = 0.0;  // the current block's pair
  double paperWidth = 840.0, paperHeight = 594.0;
};

// The display switches of the plan view, kept for the GUI.
struct ImageViewFlags {
  int32_t flags = 0;
  FixedText<10> linePrefix, crossPrefix;
  double jointMarkSize = 0.0, intervalMarkSize = 0.0, leaderLength = 0.0;
};

// The DXF initial data beside the cell and text sizes (PUTINITDATA sets the
// entity writer's switches from its first flag word), and the sizes it gave
// last, which a data set without sizes of its own takes.
struct DxfSwitches {
  int32_t characterPolyline = 0;  // kept by the defaults
  std::array<double, kTableSizes> initialCellSize{};
  std::array<double, kTableSizes> initialTextSize{};
};

struct DrawingSettings {
  double crossHalfLength = 10.0;  // CULCL
  LineDrawMode lineDrawMode;
  DxfFigureInfo figure;
  DxfTableInfo table;
  DxfLayout layout;
  ImageViewFlags imageView;
  DxfSwitches dxfSwitches;
};

// The label position of a DxfInfo entry whose label is not placed: a marker,
// the one value beyond the reach of coordinates that the label columns carry.
inline constexpr double kLabelNotPlaced = 1e30;

// One DxfInfo entry as the exports hand it over (the computed columns aside).
struct DrawingEntry {
  Text5 name, startStop, endStop;
  int32_t kind = 0, calcMode = 0, colour = 0, lineStyle = 0;
  double labelX = kLabelNotPlaced, labelY = kLabelNotPlaced;
  int32_t tableGroup = 1, tableOrder = 0;
};

// The settings as they stand.
const DrawingSettings& drawingSettings();

// Entries DxfInfo holds: the line limit plus the cross limit.
int32_t dxfInfoCapacity();
// Entry i (1-based) of DxfInfo, and storing one (the computed columns untouched).
DrawingEntry drawingEntry(int32_t i);
void putDrawingEntry(int32_t i, const DrawingEntry& entry);

// The routines behind the PUT and GET exports; every PUT marks the data set
// changed. PUTDXFINFO250 keeps each name's computed range; more entries than
// the table holds store the first ones and give -1.
int32_t PUTDXFINFO250(const std::vector<DrawingEntry>& entries);
std::vector<DrawingEntry> GETDXFINFO250();
int32_t PUTDXFFIGINFO(const DxfFigureInfo& figure);
// Set and item counts are cut to 5 and 11; sizes beyond reach are refused.
int32_t PUTDXFTBLINFO(const DxfTableInfo& table);
// Cell sizes, text sizes and the entity writer's switches; the data set
// stays unchanged. Sizes beyond reach are refused (-1, nothing set).
int32_t PUTINITDATA(const std::array<double, 2 * kTableSizes>& reals, const std::array<int32_t, 2>& flags);

}  // namespace qx
