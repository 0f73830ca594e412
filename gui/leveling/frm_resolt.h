#pragma once
// frmresolt: the road-surface heights of one block at every line x cross of
// its output range, read-only. Mode 1 ("相対路面高表示") shows the heights
// relative to the lowest one; mode 2 ("均しｺﾝ計算結果表示") the chosen result
// items with the girder gradients and the smallest and largest adjusting
// thickness within the judgement range and the whole range, where they
// occur, and the buttons that choose, keep, recall and print the items.
// Only the leveling-concrete dialog opens it.
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "leveling/leveling_conditions.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qxgui {

class ResultGrid;

// The block's results as the window holds them: items 1 to 6 (road height,
// provisional adjusting thickness, provisional girder surface, camber
// correction, adjusting thickness, girder surface) in ten-thousandths, the
// entry of line i and cross j (from 1) at (j - 1) x maxln + i - 1; where
// the line does not meet the cross, every item holds kNoPoint; where the
// girder surface does not reach the point (the two-line method), every item
// but the road height.
struct PlaneResults {
  static constexpr int32_t kNoPoint = std::numeric_limits<int32_t>::min();

  int32_t maxln = 0;
  int32_t LineCount = 0, CrossCount = 0;
  std::vector<QString> LineNames, CrossNames;  // from index 0, 5 characters
  std::array<std::vector<int32_t>, 7> items;   // 1 to 6
  std::array<double, 2> GirderGradient{};
  int32_t RangeCount = 0;
  std::array<std::array<QString, 2>, kPlaneRanges> RangeLines, RangeCrosses;

  int32_t at(int item, int line, int cross) const {
    return items[static_cast<size_t>(item)][static_cast<size_t>((cross - 1) * maxln + line - 1)];
  }
  // Whether the item has a value at the point.
  bool has(int item, int line, int cross) const { return at(item, line, cross) != kNoPoint; }
  // Sized for lines x crosses, every entry 0.
  void size(int32_t lines, int32_t crosses);
};

class frmresolt : public QWidget {
  Q_OBJECT

 public:
  // With load, the window's load runs at once (the block's conditions read
  // and its results computed); the state is the one the dialog shares.
  frmresolt(QWidget* owner, const QString& brigName, std::shared_ptr<LevelingState> state, bool load = true);

  QString BrigName() const { return brigName_; }

  ResultGrid* Grid1 = nullptr;
  QGroupBox* Frame1 = nullptr;  // 計算結果
  QGroupBox* Frame3 = nullptr;  // 項目選択
  std::array<QCheckBox*, 7> Check1{};
  std::array<QPushButton*, 6> Command3{};  // 1 閉じる 2 印刷 3 再表示 4 項目呼出 5 項目保存
  std::array<QLabel*, 2> Label1{};         // 条件判断範囲内, 全範囲内
  std::array<QLabel*, 8> Label7{};
  std::array<QLabel*, 5> Label8{}, Label9{};
  std::array<QLabel*, 3> Label11{}, Label12{};
  std::array<QComboBox*, 5> Combo2{};

  void Command3_Click(int index);
  void ShowRelativeHeights();
  void ShowPlaneResults();

  PlaneResults& Results() { return results_; }
  int LoadFailed() const { return loadFailed_; }
  // The judgement rectangle in grid rows and columns.
  int JudgeRowFirst = 0, JudgeRowLast = 0, JudgeColFirst = 0, JudgeColLast = 0;

  // The smallest (from 10000) and largest (from -10000) value of an item in
  // lines line1..line2 x crosses cross1..cross2, in units.
  double MinInRange(int line1, int line2, int cross1, int cross2, int item) const;
  double MaxInRange(int line1, int line2, int cross1, int cross2, int item) const;
  // "--" from 10000 on, else "####0.0000".
  static QString FormatResultValue(double value);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void Form_Load();
  void LoadPlaneConditions();
  void CalcPlaneResults();
  bool JudgementRectangle(int m, int& line1, int& line2, int& cross1, int& cross2);
  void ListExtremePlaces(int line1, int line2, int cross1, int cross2, double minimum, double maximum, int item,
                         int maxSlot, int minSlot);
  void Grid1_Click();
  int Px(int twips) const;

  QString brigName_;
  std::shared_ptr<LevelingState> state_;
  PlaneResults results_;
  int loadFailed_ = 0;
  int mode_ = 2;
  // Items shown by the last ShowPlaneResults, in grid order.
  std::vector<int> shownItems_;
  double pixelsPerTwip_ = 1.0 / 15;
  bool highlight_ = false;
};

}  // namespace qxgui
