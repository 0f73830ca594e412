#pragma once
// frmJyudan2 ("縦断データの修正"): the cross-slope transition data of the
// vertical lines (cards VGRD3 and VGRD4). For one vertical line, named by its
// vertical number, a base and a dependent vertical line and up to 10 rows of
// station number, single distance, cross slope (percent) and VCL. The data
// of all vertical lines are read at once (GETVGRD3) and written back at once
// (PUTVGRD3); "削除" deletes the data of one vertical number (DELVGRD3).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qxgui {

class FieldChecks;

// The correction data of all vertical lines as GETVGRD3 fills them and
// PUTVGRD3 reads them. Slot s (1 .. maxvg) stands for vertical line s; row
// r (1 .. 10) of slot s lies at (s - 1) + (r - 1) x maxvg, the slot running
// fastest. Names are held as texts of 5 characters, one per slot.
struct Vgrd3Table {
  int32_t maxvg = 0;
  int32_t maxRows = 0;
  std::vector<int32_t> numbers;
  QStringList baseNames, dependentNames;
  std::vector<int32_t> stations;
  std::vector<double> distances, slopes, curveLengths;
  std::vector<int32_t> rowCounts, flags;

  // Every slot empty: number 0, names blank, no rows.
  void Dimension(int32_t slotCount, int32_t rows);
  size_t at(int32_t slot, int32_t row) const {
    return static_cast<size_t>((slot - 1) + (row - 1) * maxvg);
  }
  // GETVGRD3 into the table; the names of the slotCount 1 .. count that hold
  // rows are taken, the others are blank.
  int32_t Get(int32_t count);
  // PUTVGRD3 of the table, the names of the slotCount 1 .. count with data.
  int32_t Put(int32_t count) const;
};

class frmJyudan2 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNumberChars = 2;  // vertical numbers up to 20

  explicit frmJyudan2(QWidget* owner);
  // The open form brought to the front, or a new one; null when the new one
  // closed during its load (no vertical lines).
  static frmJyudan2* showSingle(QWidget* owner);
  bool loaded() const { return loaded_; }

  // ---- Controls ----
  std::array<QLineEdit*, 4> Text1{};  // 1 number, 2 base name, 3 dependent name
  std::array<QLineEdit*, 5> Text2{};  // 1 station, 2 single distance, 3 cross slope, 4 VCL
  QListWidget* List1 = nullptr;       // the rows of the editor
  QListWidget* List2 = nullptr;       // vertical lines that hold data
  QListWidget* List3 = nullptr;       // all vertical lines
  std::array<QPushButton*, 3> Command1{};  // 1 データ追加, 2 データ削除
  std::array<QPushButton*, 4> Command2{};  // 1 確定, 2 取消, 3 削除

  // ---- State ----
  QStringList lineNames;  // the vertical lines, 5 characters each, in the library's order
  int32_t lineCount = 0;
  Vgrd3Table table;
  QString NumberText, BaseText, DependentText;
  std::vector<QString> stationTexts, distanceTexts, slopeTexts, vclTexts;  // rows 1 ..
  int16_t RowCount = 0;
  int16_t NumberChosen = 0;

  // ---- Procedures ----
  void display_vgrd3();
  void clear_input();
  void ChooseLine(QListWidget* list);
  void Command1_Click(int index);
  void Command2_Click(int index);
  void List1_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void InstallFocusSteps();
  bool Load();
  QString RowEntry(int row) const;
  void RebuildRows();
  // The key boxes of "確定" and "削除": the vertical number, or 0 after a warning.
  int32_t CheckKeys();
  bool LeaveNumberBox();
  bool LeaveNameBox(QLineEdit* box);
  bool LeaveRowBox(int index);
  int16_t& CurrentSlot();
  // A refused call while the heights editor holds the vertical lines.
  void ReportHeightsOpen(int32_t result);
  void Warn(const QString& text);

  FieldChecks* checks_ = nullptr;
  bool loaded_ = false;
  bool unloading_ = false;
};

}  // namespace qxgui
