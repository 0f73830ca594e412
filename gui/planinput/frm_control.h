#pragma once
// frmControl ("コントロール"): the control data of the current block: the
// print and calculation switches, the decimals of the output, the coordinate
// system and the data title, read with GETCONT and stored with PUTCONT.
#include <QByteArray>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class MDIForm1;

class frmControl : public QWidget {
  Q_OBJECT

 public:
  explicit frmControl(QWidget* owner = nullptr);
  static frmControl* showSingle(QWidget* owner);

  // Controls by their index: check boxes 1, 3, 4, 7, 9, 111, 112, 113, 115.
  std::map<int, QCheckBox*> Check1;
  std::array<QComboBox*, 2> Combo1{};  // 0 decimals, 1 element table
  QLineEdit* Text1 = nullptr;
  std::array<QRadioButton*, 3> Option1{};  // 1 survey, 2 mathematical
  std::array<QPushButton*, 3> Command1{};  // 1 OK, 2 cancel

  void Command1_Click(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Load();
  void Ok();
  bool unloading_ = false;
  bool loaded_ = false;
  std::array<int32_t, 14> options_{};  // 1 .. 13
  int32_t coordinateSystem_ = 0;
  QByteArray controlWord_;
  // The title and the coordinate system as read: a control confirmed with
  // everything as read stores nothing.
  QByteArray readTitle_;
  int32_t readSystem_ = 0;
  std::map<int, bool> loadedChecks_;
  std::array<int, 2> loadedCombo_{};
};

void RegisterControl(MDIForm1& window);

}  // namespace qxgui
