#pragma once
// frm_generaldetail ("用紙ｻｲｽﾞ設定"): the sheet of the DXF drawing: paper
// size and orientation, title, and the distances of the inner frame from
// the paper edge. "確定" writes the working copy's sheet state and lays the
// output dialog's preview out again; the library is not called.
#include <QStringList>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qxgui {

class frm_generaldetail : public QWidget {
  Q_OBJECT

 public:
  explicit frm_generaldetail(QWidget* owner);

  QLineEdit* Text2 = nullptr;  // title
  QComboBox* Combo1 = nullptr;
  std::array<QRadioButton*, 3> Option2{};  // 1 "横", 2 "縦"
  std::array<QLabel*, 3> Picture3{};       // the sheet pictures of the two orientations
  std::array<QLineEdit*, 5> Text1{};       // 1 "上：", 2 "下：", 3 "左：", 4 "右："
  std::array<QToolButton*, 5> SpinUp{}, SpinDown{};
  std::array<QPushButton*, 3> Command1{};  // 1 "確定", 2 "取消"

  void Option2_Click(int index);
  void Picture3_Click(int index);
  void SpinButton1_SpinUp(int index);
  void SpinButton1_SpinDown(int index);
  void Command1_Click(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  float Bound(int index, float paperWidth, float paperHeight) const;
  // The title, paper, orientation and margins as shown; as the load showed
  // them. Confirmed as loaded, nothing is stored and no step taken.
  QStringList Shown() const;
  QStringList shown_;
};

}  // namespace qxgui
