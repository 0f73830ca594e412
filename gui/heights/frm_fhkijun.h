#pragma once
// FRM_FHKIJUN ("縦断基準"): where the height of the section editor's current
// line comes from: the line is a vertical reference itself (mode 1), has
// the height of another vertical reference (mode 2), or is not related to
// the height reference (mode 3). "縦断の設定" opens the vertical reference
// editor on the working set for the chosen reference; "確定" writes the
// reference's name into the line's entry.
//
// The section editor hides itself and opens the dialog; the dialog shows
// the editor again whenever it goes. While the reference editor is open the
// dialog is hidden, and comes back as it was.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qxgui {

class frmSection;

class FRM_FHKIJUN : public QWidget {
  Q_OBJECT

 public:
  FRM_FHKIJUN(QWidget* owner, frmSection* editor);

  // ---- Controls ----
  std::array<QRadioButton*, 4> Option1{};  // 1 .. 3
  QLabel* Label1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton* Command2 = nullptr;
  std::array<QPushButton*, 3> Command1{};  // 1 確定, 2 取消

  // ---- State ----
  QString fh_line;
  QString kijun_line;
  int16_t kijun_mode = 0;

  // 0 no name, 1 a vertical reference of the working set, 2 a stationed
  // line, 3 neither; -99 when the stationed lines cannot be listed.
  int16_t check_vgrdline(const QString& name) const;
  void get_data();
  // 1 when kijun_line has a vertical reference in the working set, else -1.
  int16_t surituke_datacheck() const;

  void Option1_Click(int index);
  void Command1_Click(int index);
  void Command2_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void Form_Load();
  // The line record of the editor's current position.
  int16_t LineSlot() const;
  void Select(int index);

  QPointer<frmSection> editor_;
};

}  // namespace qxgui
