#pragma once
// frmNewTextEditSetting2 "ページ設定２": how the result window lays out a
// list: a font size of the user's, a number of rows per page of the user's,
// the font whose half-width characters are exactly half as wide as the
// full-width ones, and the display (print preview or the fast display). The
// caller sets the public members, runs Load and exec, and takes the members
// back when SwitchParameterChange is true ("確定").
#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace qxgui {

class FieldChecks;

class frmNewTextEditSetting2 : public QDialog {
  Q_OBJECT

 public:
  explicit frmNewTextEditSetting2(QWidget* owner);

  bool UseFontSize = false;
  float lFontSize = 0;
  bool UseRows = false;
  int32_t lRows = 0;
  bool FontSizeSwitch = false;
  bool AtOnceDisplay = true;
  bool SwitchParameterChange = false;

  // The controls from the members.
  void Load();

  QCheckBox* chkSetting(int index) const { return boxes_.at(static_cast<size_t>(index)); }
  QComboBox* Cmb_FontSize() const { return fontSize_; }
  QComboBox* Cmb_Rows() const { return rows_; }
  QRadioButton* optDisplay(int index) const { return display_.at(static_cast<size_t>(index)); }
  QPushButton* cmdOK() const { return ok_; }
  QPushButton* cmdCancel() const { return cancel_; }

 private:
  bool LeaveFontSize();
  bool LeaveRows();
  void cmdOK_Click();

  std::array<QCheckBox*, 3> boxes_{};
  QComboBox* fontSize_ = nullptr;
  QComboBox* rows_ = nullptr;
  std::array<QRadioButton*, 2> display_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  FieldChecks* checks_ = nullptr;
};

}  // namespace qxgui
