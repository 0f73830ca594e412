#pragma once
// frmDataSize "ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定": the user edits the data-size limits,
// the default target of new data (road or railway) and the highlight time.
// The values are stored in the settings section "Limit" on OK and take effect
// at the next start of the library.
#include <QDialog>

#include <array>

#include "foundation/limits.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class UpDown;

class frmDataSize : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kBoxCount = 13;

  explicit frmDataSize(QWidget* owner = nullptr);

  // Shows the one open instance, creating it when there is none: modeless,
  // owned by owner, deleted when it closes.
  static frmDataSize* showSingle(QWidget* owner);

  // Controls by their index (1 to 13; road or rail 0 and 1).
  QLineEdit* txtDataSize(int index) const { return boxes_.at(index - 1); }
  UpDown* spnDataSize(int index) const { return spinners_.at(index - 1); }
  QLabel* lblDataSize(int index) const { return labels_.at(index - 1); }
  QRadioButton* optRoadOrRail(int index) const { return roadOrRail_.at(index); }
  QPushButton* cmdOK() const { return ok_; }
  QPushButton* cmdCancel() const { return cancel_; }
  QPushButton* cmdStandard() const { return standard_; }
  int changeState() const { return changeState_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Init_Value();
  void init_form();
  void ShowLimitRecord(const LimitRecord& record);
  void ReadLimitRecord(LimitRecord& record) const;
  int Input_Check(std::array<bool, kBoxCount>& flags) const;
  void leaveBox(int index);
  void clickOK();

  std::array<QLineEdit*, kBoxCount> boxes_{};
  std::array<UpDown*, kBoxCount> spinners_{};
  std::array<QLabel*, kBoxCount> labels_{};
  std::array<QRadioButton*, 2> roadOrRail_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* standard_ = nullptr;

  std::array<int16_t, kBoxCount> minValue_{};
  std::array<int16_t, kBoxCount> maxValue_{};
  LimitRecord standardLimits_;
  LimitRecord currentLimits_;
  // The limits as the dialog read them: OK writes only what differs.
  LimitRecord readLimits_;
  // -1 while loading, 0 after loading, 1 once a box or spinner has changed.
  int changeState_ = -1;
};

}  // namespace qxgui
