#pragma once
// frmPitch ("ﾋﾟｯﾁ計算"): what the pitch, offset and vertical-check list
// prints for one stationed line, stored as the line's row of the library's
// pitch table (GETPITCH, PUTPITCH); "確定" then has the list of all lines
// made and shown in the result window (list kind 9).
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class MDIForm1;

class frmPitch : public QWidget {
  Q_OBJECT

 public:
  // One row of the pitch table, the arguments of GETPITCH and PUTPITCH.
  struct PitchRow {
    QString line;           // 5 characters
    int32_t format = 1;     // 1 pitch, 2 offset, 3 vertical check
    int32_t points = 7;     // bits 1, 2, 4, 8
    std::array<int32_t, 2> stations{-9999, 9999};
    std::array<double, 2> distances{0, 0};
    double pitch = 0;
    int32_t offsetCount = 0;
    std::array<QString, 2> offsetLines;
  };

  explicit frmPitch(QWidget* owner = nullptr);
  static frmPitch* showSingle(QWidget* owner);

  QComboBox* Combo1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  std::array<QRadioButton*, 3> Option1{};
  std::array<QLabel*, 2> Label2{};
  std::array<QLineEdit*, 2> Text1{};  // offset line names
  std::array<QRadioButton*, 2> Option2{}, Option3{};
  std::array<QLabel*, 5> Label3{}, Label4{};
  // 0 start station, 1 end station, 2 start distance, 3 end distance, 4 pitch.
  std::array<QLineEdit*, 5> Text2{};
  std::array<QLineEdit*, 2> Text_kukan{};
  std::array<QCheckBox*, 4> Check1{};
  QLabel* Label5 = nullptr;
  std::array<QPushButton*, 2> Command1{};  // 0 "確定", 1 "取消"

  void Command1_Click(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void FillLineCombo();
  void Combo1_Click();
  bool ReadSectionDistance(const QString& line);
  // GETPITCH for the line (blank: the row written last): 0 with row set.
  int32_t GetPitch(const QString& line, PitchRow& row);
  void SetPitchDefaults();
  void ShowPitchRow();
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void RangeOption_Click(int end);
  void Check1_Click(int index);
  bool CheckOffsetLine(QLineEdit* box);
  bool CheckPitchInput(const PitchRow& row);
  void Ok();

  QButtonGroup* formats_ = nullptr;
  PitchRow row_;
  bool unloading_ = false;
};

void RegisterPitch(MDIForm1& window);

}  // namespace qxgui
