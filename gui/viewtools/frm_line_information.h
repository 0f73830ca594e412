#pragma once
// frmLineInformation ("ﾗｲﾝ･ｸﾛｽ属性設定"): the drawing information of every
// line (upper grid) and cross (lower grid) the plan view holds, each sorted
// by name: shown or hidden, colour, line type, drawing range and, for
// lines, the coordinate calculation. "確定" checks every range, stores the
// values into the plan view's drawing information, hands it to the library
// and redraws.
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QPushButton;

namespace qxgui {

class MDIForm1;
class SpreadGrid;

class frmLineInformation : public QDialog {
  Q_OBJECT

 public:
  // One item of a grid, as the window keeps it.
  struct Item {
    QString nname;          // 5 characters
    int32_t Color = 0;
    int32_t draw = 1;       // +-(line type + 1)
    QString Sname, eName;   // range names
    int32_t calc = 0;
  };

  explicit frmLineInformation(QWidget* owner);
  static frmLineInformation* showSingle(QWidget* owner);

  // Items of the upper (lines) and lower (crosses) grid, item k in row k.
  std::vector<Item> LineItems, CrossItems;
  int32_t ItemCount = 0;
  SpreadGrid* vaSpread1 = nullptr;
  SpreadGrid* vaSpread2 = nullptr;
  // 0 "確定", 1 "取消".
  std::array<QPushButton*, 2> Command1{};

  // Sorts one list by name (binary order of the 5-character names).
  static void AlphaSort(std::vector<Item>& items);
  void Command1_Click(int index);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void FormatGrid(SpreadGrid* grid, int rows, bool lines);
  void FillGrid(SpreadGrid* grid, const std::vector<Item>& items);
  void CellChanged(SpreadGrid* grid, int col, int row);
  void ClearSelectedCells(SpreadGrid* grid);
  void ShowLineTypeState(SpreadGrid* grid, int row);
  // The grid's entries read back into its list.
  void ReadGrid(SpreadGrid* grid, std::vector<Item>& items, bool lines);
  std::vector<Item>& ItemsOf(SpreadGrid* grid) { return grid == vaSpread1 ? LineItems : CrossItems; }
};

void RegisterLineInformation(MDIForm1& window);

}  // namespace qxgui
