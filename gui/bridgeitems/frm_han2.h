#pragma once
// frmHan2 ("ハンチ高の計算"): the haunch heights of a block by line and
// cross. The rows are the lines of the block's line output range, the
// columns the crosses of its cross output range; each row is "一定" (one
// height for the whole line, in the first cross column), "変化" (heights at
// chosen crosses) or "なし". Stored as the block's haunch-height item
// (Call_PUTHANC2, Call_GETHANC2, DELHANC2); "計算開始" stores and opens the
// results (frmHancCalc) for the block.
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "foundation/per_block_dialog.h"
#include "foundation/record_conversion.h"

class QCheckBox;
class QFrame;
class QPushButton;

namespace qxgui {

class MDIForm1;
class SpreadGrid;

class frmHan2 : public QWidget, public PerBlockDialog {
  Q_OBJECT

 public:
  // Row types, as the choice of column 2.
  enum RowType { kConstant = 0, kVarying = 1, kNone = 2 };

  // Builds the grid of the block; a block without lines or crosses in its
  // output ranges gets its message and the dialog closes once shown.
  frmHan2(QWidget* owner, const QString& brigName);

  QString BrigName() const override { return brigName_; }
  bool HasUnsavedEdits() const override { return edited_; }

  SpreadGrid* vaSpread1 = nullptr;
  QFrame* Frame1 = nullptr;
  QCheckBox* chkLineHidden = nullptr;
  QCheckBox* chkCrossHidden = nullptr;
  QPushButton* Command2 = nullptr;
  // 1 "確定", 2 "取消", 3 "削除".
  std::array<QPushButton*, 4> Command1{};

  // The grid into the working set: 1 valid, 0 after a message.
  int get_data();
  // The working set into the grid, with the row types.
  void show_data();
  // Column 2: the value cells of the row take the look and lock of its type.
  void set_row_state(int col, int row);

  void Command1_Click(int index);
  void Command2_Click();

  // The working set as get_data left it.
  const HaunchNames& names() const { return names_; }
  const std::vector<std::vector<double>>& heights() const { return heights_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();
  void ClearSet();
  bool Store();
  void chkLineHidden_Click();
  void chkCrossHidden_Click();
  void vaSpread1_KeyDown(int* keyCode, int shift);
  QString HeightText(double value) const;
  // Closes; after a store, the undo snapshot.
  void Finish(bool stored = true);
  void BuildLineRow(int row, const QString& caption);
  void AddAllLinesRow();
  // The row's line name without trailing blanks; empty for the all-lines row.
  QString RowLineName(int row) const;
  // The working set equals what was loaded.
  bool Unchanged() const;

  QString brigName_;
  bool closing_ = false;
  bool edited_ = false;
  int lineRows_ = 0;   // n: lines of the output range
  int crossCols_ = 0;  // m: crosses of the output range
  HaunchNames names_;
  std::vector<std::vector<double>> heights_;
  // The set as loaded, and the row and place of its all-lines entry (0: none).
  HaunchNames storedNames_;
  std::vector<std::vector<double>> storedHeights_;
  int allLinesRow_ = 0;
  int allLinesBefore_ = 0;
  // What each value cell showed when loaded, with the height it stands
  // for: an untouched cell writes back the stored height.
  std::map<std::pair<int, int>, std::pair<QString, double>> loaded_;
};

void RegisterHan2(MDIForm1& window);

}  // namespace qxgui
