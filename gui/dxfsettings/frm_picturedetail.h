#pragma once
// frm_picturedetail ("平面図詳細設定"): how the plan is drawn on the DXF
// sheet: the horizontal axis (origin and direction, each where a line
// meets a cross), the scale (automatic or 1/N) and whether the vertices
// carry their elevation. "確定" stores the figure settings in the library
// at once and lays the output dialog's sheet out again; confirmed as the
// dialog showed them, they are no change: nothing is stored.
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class frm_picturedetail : public QWidget {
  Q_OBJECT

 public:
  explicit frm_picturedetail(QWidget* owner);

  std::array<QLineEdit*, 3> Text2{};  // line names: 1 origin, 2 axis direction
  std::array<QLineEdit*, 3> Text3{};  // cross names: 1 origin, 2 axis direction
  QComboBox* Combo1 = nullptr;        // "自動" or N
  QRadioButton* obDisableHight = nullptr;
  QRadioButton* obEnableHight = nullptr;
  std::array<QPushButton*, 3> Command1{};  // 1 "確定", 2 "取消"

  void Command1_Click(int index);
  // 1 all four names blank, 0 all four exist, -1 after the message of the first missing one.
  int16_t check_axisname();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void set_scalelist(int index);
  void show_figinfo();
  // What the boxes show: the scale's entry and text, the four names and the
  // vertex choice.
  QStringList Shown() const;
  QStringList shown_;
};

}  // namespace qxgui
