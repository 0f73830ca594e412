#pragma once
// frmZoom ("ｽﾞｰﾑ"): the plan view's magnification typed or stepped, as the
// drawing scale 1:S or as a percentage of the whole-drawing view (100 %).
// "確定" zooms the view about its centre once the zoom limits accept the
// new size.
#include <QDialog>

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class MDIForm1;
class UpDown;

class frmZoom : public QDialog {
  Q_OBJECT

 public:
  explicit frmZoom(QWidget* owner);
  // The single instance shown; nothing while the plan view holds no drawing.
  static frmZoom* showSingle(QWidget* owner);

  // Index 1 the percentage row, 2 the scale row.
  std::array<QRadioButton*, 3> Option1{};
  std::array<QLineEdit*, 3> Text1{};
  std::array<UpDown*, 3> SpinButton1{};
  // 0 "確定", 1 "取消".
  std::array<QPushButton*, 2> Command1{};

  double NewPercent = 100;
  double NewScale = 0;
  int16_t ValueError = 0;

  // Mode 1: text is a percentage, the scale follows; mode 2 the other way.
  void calc_zoomvalue(const QString& text, int mode);
  void SpinButton1_UpClick(int index);
  void SpinButton1_DownClick(int index);
  void Option1_Click(int index);
  void Command1_Click(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Text1_Change(int index);
  void Step(int index, bool up);
};

void RegisterZoom(MDIForm1& window);

}  // namespace qxgui
