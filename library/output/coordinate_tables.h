#pragma once
// The coordinate table: for the chosen lines and crosses of a block the
// values at each crossing (coordinates, heights, thicknesses), as ruled DXF
// tables inside the plan drawing (one per block at its table position) and
// as a text file of separated columns for the current block.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qx {

// The DxfInfo entries of the table in their order: the lines by tableOrder,
// then the crosses; entry numbers from 1.
struct TableList {
  std::vector<int32_t> entries;
  int32_t lineCount = 0;
  int32_t crossCount = 0;
};
void TBLLST(TableList& list);

// The value of one item at the crossing of a line and a cross of the
// current block's output selection: 0, or -1 (value 1e30) when the crossing
// is not in the selection; an item without a value (8, or outside 1 to 11)
// gives 1e30.
int32_t TBLVAL(std::string_view lineName, std::string_view crossName, int32_t afterTransform, int32_t item,
               double& value);

// The table size of the current block (0 by 0 without a listed line or cross).
struct TableSize {
  double width = 0.0, height = 0.0;
};
TableSize tableSize();

// The tables of every block into the current DXF output. A block whose
// calculation failed at an earlier call for the same file (its flag set in
// `failedBlocks`, by the order of GETALLBRIG) has no table and is not
// calculated again: the boxes that said why are not shown twice.
void DXFTBLS(std::vector<bool>& failedBlocks);
// The table of the current block, of the given size, centred on its table
// position. A block without a table is not calculated. False when the
// calculation failed (nothing written).
bool DXFTBL(double width, double height);

// 0; -1 when the calculation fails, -2 ("出力先ファイルが開けません。") when the
// file cannot be written. Separator: a comma for switch 1, else a TAB.
int32_t WRITEFILETABLETXT(std::string_view path, int32_t separatorSwitch);

}  // namespace qx
