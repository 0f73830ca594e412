#pragma once
// frmLineRename ("名前の変更"): an existing line or cross gets a new name in
// the whole data set (RENAMELINECROS); the plan view's tables follow at
// once and, with the automatic update on, the view is regenerated. The
// current name comes from the click list (fixed), from the data tree's
// current leaf, or from the list of all lines and crosses (the menu).
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qxgui {

class MDIForm1;

class frmLineRename : public QDialog {
  Q_OBJECT

 public:
  explicit frmLineRename(QWidget* owner);
  static frmLineRename* loaded();
  // reload: an open one is unloaded first and a fresh one loads (the click
  // list, the tree); otherwise an open one is only brought to the front.
  static frmLineRename* Open(QWidget* owner, bool reload);

  QComboBox* Combo1 = nullptr;  // the current name
  QLineEdit* Text1 = nullptr;   // the new name
  // 0 "確定", 1 "取消".
  std::array<QPushButton*, 2> Command1{};

  // 0 when both names are acceptable, kind 1 line or 2 cross; -1 when not.
  int16_t CheckNames(int32_t& kind);
  void Command1_Click(int index);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  // The new name fits 5 bytes without splitting a character.
  bool Text1_Validate();

  // The control that takes the focus when the loaded dialog shows.
  QWidget* firstFocus_ = nullptr;
};

void RegisterLineRename(MDIForm1& window);

}  // namespace qxgui
