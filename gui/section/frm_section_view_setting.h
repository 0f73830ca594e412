#pragma once
// frmSectionViewSetting "断面表示の設定": the section-view parameters of the
// current block: the figure and its scale, the number tables and their rows
// (a preset or the user's own boxes). The result window writes varScale (the
// scale of the last drawing) and shows it modally; "確定" stores the values
// in the library (PUTCSVIEWPARAM), closes and redraws the section view
// through MDIForm1::SecViewResultFormShow.
#include <QDialog>

#include <array>
#include <cstdint>

#include "foundation/call_layer.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class FieldChecks;

class frmSectionViewSetting : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kItems = 12;
  // The table-row bit of each item box (boxes 4 and 5 are 32 and 16).
  static constexpr std::array<int32_t, kItems> ItemBit = {1, 2, 4, 8, 32, 16, 64, 128, 256, 512, 1024, 2048};
  // The item word of each list entry: user, heights, leveling concrete, haunch, coordinates.
  static constexpr std::array<int32_t, 5> PresetItems = {0, 3844, 308, 452, 263};

  explicit frmSectionViewSetting(QWidget* owner);

  float varScale() const;
  void setVarScale(float scale);

  QCheckBox* chkFigure() const { return figure_; }
  QRadioButton* optScale(int index) const { return scaleOptions_.at(static_cast<size_t>(index)); }
  QLineEdit* txtScale() const { return scale_; }
  QCheckBox* chkTable() const { return table_; }
  QComboBox* Combo1() const { return combo_; }
  QCheckBox* chkItem(int index) const { return items_.at(static_cast<size_t>(index)); }
  QPushButton* cmdOK() const { return ok_; }
  QPushButton* cmdCancel() const { return cancel_; }
  int16_t PresetLock() const { return presetLock_; }

  // The list entry chosen (as a click on it).
  void Combo1_Click(int index);
  void cmdOK_Click();

 private:
  void Load();
  void ShowSettings();
  void ApplyPreset(int entry);
  void SetBoxes(bool ticked, bool enabled);
  void DisableBox(int index);
  void ItemClicked(int index);
  bool LeaveScale();
  SectionViewParams CollectSettings() const;

  SectionViewParams params_;
  // The settings as the dialog showed them when it loaded: 確定 with these
  // stores nothing.
  SectionViewParams shown_;
  int32_t blockFlags_ = 0;
  int16_t presetLock_ = -1;
  int previousEntry_ = -1;  // the entry before the last choice, for a refused preset
  QCheckBox* figure_ = nullptr;
  std::array<QRadioButton*, 2> scaleOptions_{};
  QLineEdit* scale_ = nullptr;
  QCheckBox* table_ = nullptr;
  QComboBox* combo_ = nullptr;
  std::array<QCheckBox*, kItems> items_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  FieldChecks* checks_ = nullptr;
};

}  // namespace qxgui
