#pragma once
// frm_fhkoubai ("立上り／勾配"): the cross slope of the section at the
// section editor's current position. A side section (left or right of a
// carriageway) takes a constant gradient and a rise; a carriageway a
// constant gradient, or a varying one entered in the slope grid
// (frm_fhOdan1, "勾配入力"). Every section also takes the line its slope is
// perpendicular to: the vertical reference, or another line, which passes
// on to the neighbouring side sections that name none.
//
// The section editor hides itself and opens the dialog; the dialog shows
// the editor again whenever it goes (WizSlopeResult -1 after a confirmed
// store). While the slope grid is open the dialog is hidden.
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class FieldChecks;
class frmSection;
struct GuiCgrdSection;

class frm_fhkoubai : public QWidget {
  Q_OBJECT

 public:
  frm_fhkoubai(QWidget* owner, frmSection* editor);

  // ---- Controls ----
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 4> Option1{};  // 1 勾配一定, 2 勾配変化, 3 hidden
  std::array<QLabel*, 3> Label2{};         // 0 the sign rule, 1 立上り量, 2 勾配(%)
  std::array<QLineEdit*, 3> Text1{};       // 1 rise, 2 gradient
  QPushButton* Command2 = nullptr;
  QLabel* Label1 = nullptr;
  QGroupBox* fraDirection = nullptr;
  std::array<QRadioButton*, 3> optDirection{};  // 1 .. 2
  QLabel* lblLineName = nullptr;
  QLineEdit* txtLineName = nullptr;
  std::array<QPushButton*, 3> Command1{};  // 1 確定, 2 取消

  // The section's record index (FH_DATA).
  int32_t SectionIndex = 0;

  void init_form(int32_t index);
  void DATA_DISPLAY(int32_t index);
  // 0 both boxes in range, -1 after the message.
  int16_t check_koubai_tatiagari();
  // 0 when txtLineName names an existing line, -1 after the message.
  int16_t Check_Cant_Direction();
  // The section's direction line to the side sections beside it that name none.
  void Set_Cant_LineName();

  void Option1_Click(int index);
  void optDirection_Click(int index);
  void Command1_Click(int index);
  void Command2_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  GuiCgrdSection& Section() const;
  int32_t Kind() const;
  // The stationed-line test of a carriageway's direction line: 0, or -1
  // after its message.
  int16_t CheckStationedDirection();

  QPointer<frmSection> editor_;
  FieldChecks* checks_ = nullptr;
};

}  // namespace qxgui
