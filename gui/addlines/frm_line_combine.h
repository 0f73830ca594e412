#pragma once
// frmLineCombine ("ラインの結合"): the additional line joined from a chain
// of lines (GSET kind 11). Row 1 of the grid holds the first line; every
// further row a line and the joint cross at which the chain passes onto it
// from the line of the row before. The cross cell of row 1 is locked, grey
// and empty whatever moves into row 1. The chain has at most as many rows
// as the smaller of the line and cross limits.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "addlines/additional_line_frame.h"

namespace qxgui {

class SpreadGrid;

class frmLineCombine : public AdditionalLineForm {
  Q_OBJECT

 public:
  explicit frmLineCombine(QWidget* owner = nullptr);

  SpreadGrid* vaSpread1 = nullptr;
  // Command1(0) "前挿入", Command1(1) "後挿入", Command1(2) "削除".
  std::array<QPushButton*, 3> Command1{};

  // The grid's cache: the line of row 1, and of row r >= 2 the line at
  // RowLines[r - 1] and the joint cross at RowCrosses[r - 1] (trimmed).
  QString FirstLine;
  std::vector<QString> RowLines, RowCrosses;
  // The most rows of a chain.
  int MaxChainRows() const { return maxRows_; }

  // 0 when the cell is empty or names an existing line (column 1) or cross
  // (column 2), its slot then up to date; -1 after a warning, the slot kept.
  int16_t Check_Cell(int row, int col);
  void Lock_FirstCross();
  void Command1_Click(int index);
  // The name box, the cache and every cell emptied; two rows.
  void Clear_Input() override;

 protected:
  void Confirm() override;
  void PutRefused() override {}
  void FillFromRecord() override;
  // The first line and the rows; the first row's line and cross are the
  // first slots of the lists.
  unsigned ShownParts() const override { return kGsetL1 | kGsetL2 | kGsetC1 | kGsetCount; }
  int32_t LoadCount() const override;
  bool LoadedCountOk() override;
  QString DeleteEmptyText() const override { return QStringLiteral("設定ﾗｲﾝ名が未入力です。"); }
  bool DeleteEmptyToFront() const override { return false; }

 private:
  void BuildControls();
  void CellChanged(int col, int row);
  void CellLeft(int col, int row, int newCol, int newRow, bool* cancel);
  void GridEntered();
  QString* slotOf(int row, int col);
  int sketchOf(int col, int row) const;
  void LimitMsg();
  // The cursor into the cell, the grid with the focus.
  void FocusCell(int col, int row);

  int maxRows_ = 0;
};

}  // namespace qxgui
