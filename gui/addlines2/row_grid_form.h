#pragma once
// The additional-line dialogs whose rows are entered in a grid: points on
// crosses (kinds 12 and 14: a line, a cross and two distances per row) and
// rows of crosses (kind 13, a cross per row; kind 15, a cross and a ratio),
// each with a start and an end extension of the line to set.
//
// The grid is the master copy of the rows: a cell is checked when the user
// changes it (refused: its message and the cursor back in it) and every row
// again at confirm, where a refused cell ends the confirm with the cursor in
// it and nothing sent. Accepted cells fill the working rows RowLines,
// RowCrosses and FormValues (value 1 and 2 the extensions, row r's values
// 2r + 1 and 2r + 2), which are packed into the record: row r's names in
// slot r + 1 of the line list L2 and of the cross list C1.
//
// Kinds 13 and 15 name a base line and a second line (the inner line of the
// outline, the direction line of the ratios) in Text1(2) and Text1(3), the
// extensions in Text1(4) and Text1(5); kinds 12 and 14 the extensions in
// Text1(2) and Text1(3).
#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "addlines2/line_definition_form.h"

namespace qxgui {

class SpreadGrid;

// The sketch of three points on crosses (kinds 12 and 14): a line through
// the points' crossings (kPointLine), three crosses (kPointCross + 1 .. 3),
// each point moved along its cross (kAlongCross + i) and at right angles to
// it (kAcrossCross + i); the circled numbers ④ to ⑦ beside them.
inline constexpr int kPointLine = 40, kPointCross = 50, kAlongCross = 60, kAcrossCross = 80;
void DrawPointsOnCrosses(DefinitionSketch& s, const std::array<QPointF, 3>& points);
// A lengthening of a segment beyond its end (from, to), as a line.
void DrawExtension(DefinitionSketch& s, int id, QPointF from, QPointF to, double length);

struct RowGridColumn {
  enum class Holds { Line, Cross, Number };
  const char16_t* header;
  int maxLength;
  Holds holds;
  // A number column's value of row r: 2r + 1 or 2r + 2.
  int valueOffset = 0;
  std::vector<int> sketch = {};
  // Lit in place; brought to the front only as they rest.
  bool lightInPlace = false;
};

// The four columns of points on crosses: line, cross and the two distances.
std::vector<RowGridColumn> PointColumns();

struct RowGridTable {
  const char* formName;
  const char16_t* caption;
  int32_t kind;
  // The second line of kinds 13 and 15 ("内側", "方向"); null for kinds 12 and 14.
  const char16_t* secondLine;
  // Labels and sketch elements of the boxes Text1(1) ...
  std::vector<const char16_t*> labels;
  std::vector<std::vector<int>> boxSketch;
  std::vector<RowGridColumn> columns;
  // The grid's rows are fixed (no row buttons); 0 for a grid that grows.
  int fixedRows;
  void (*drawSketch)(DefinitionSketch&);
  int sketchWidth = 320, sketchHeight = 150;
};

class RowGridForm : public LineDefinitionForm {
  Q_OBJECT

 public:
  RowGridForm(QWidget* owner, const RowGridTable& table);

  SpreadGrid* vaSpread1 = nullptr;
  // Command1(0) "前挿入", Command1(1) "後挿入", Command1(2) "削除"; none
  // where the rows are fixed.
  std::array<QPushButton*, 3> Command1{};

  // The working rows (from 1), as their cells were last accepted.
  std::vector<QString> RowLines, RowCrosses;
  std::vector<double> FormValues;
  // The most rows the grid takes.
  int MaxRows() const { return maxRows_; }

  // 0 when the cell is empty or accepted (its working row then up to
  // date), -1 after its message (the working row kept).
  int16_t CheckGridCell(int row, int col);
  void Command1_Click(int index);
  void ClearFields() override;

 protected:
  bool LoadsOnEntering(int index) const override;
  bool BoxLeft(int index) override;
  bool LoadedCountOk() override;
  void FillFields() override;
  // The extensions, the rows and, in kinds 13 and 15, the two lines.
  unsigned ShownParts() const override {
    return kGsetV1 | kGsetV2 | kGsetCount | (HasLineBoxes() ? kGsetL1 | kGsetL2 : 0u);
  }
  void Confirm() override;
  bool EmptyChecks() override;

 private:
  void BuildControls();
  bool HasLineBoxes() const { return table_.secondLine != nullptr; }
  int StartBox() const { return HasLineBoxes() ? 4 : 2; }
  QString SecondLineText(const char16_t* before, const char16_t* after) const;
  // Text1(2) and Text1(3) of kinds 13 and 15 hold names (false after the
  // message of the first empty one).
  bool LineBoxesGiven();
  // Confirm's steps.
  bool ReadExtensions();
  bool ScanRows(int& count);
  bool NamesDiffer(int count);
  void Pack(int count);

  void CellChanged(int col, int row);
  void CellLeft(int col, int row, int newCol, int newRow, bool* cancel);
  void GridEntered();
  void lightColumn(int col);
  void restColumn(int col);
  void FocusCell(int col, int row);
  void ResetGrid(int rows);

  const RowGridTable& table_;
  int maxRows_ = 0;
};

}  // namespace qxgui
