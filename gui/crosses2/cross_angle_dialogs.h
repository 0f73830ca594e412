#pragma once
// The cross dialogs with an angle entry: the cross at a station of a survey
// line, along its normal or turned from it by an angle, or inclined by a
// slope cross (frmSokuten, kind 23); the cross through the crossing of a
// line and a base cross, turned by an angle from the line's tangent
// (frmSessen, kind 25) or set at an angle to the X axis (frmKLineKou,
// kind 26), one design with a table of their differences.
#include <QString>

#include <array>

#include "crosses/cross_line_frame.h"

class QBoxLayout;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace qxgui {

// The cross frame with the angle group of the dialogs that turn a cross by
// an angle: the sign switch "＋"/"－" with boxes for degrees ("I", 3
// characters), minutes ("I", 2) and seconds ("F"), each box checked when it
// is left ("±はスイッチで設定してください。", "分には６０未満の値を期待しています。",
// "秒には６０未満の値を期待しています。") and left to the kind's checks on
// confirm.
class AngleGroupForm : public CrossLineForm {
  Q_OBJECT
 public:
  using CrossLineForm::CrossLineForm;

  // The sign switch: Option1(1) "＋", Option1(2) "－".
  std::array<QRadioButton*, 3> Option1{};
  int16_t Sign = 1;

  void ClearFields() override;

 protected:
  // Boxes first..first+2 lighting the sketch element `mark`, seconds
  // secondsWidth characters; the switch with "＋" chosen.
  void addAngleGroup(int first, int secondsWidth, int mark);
  // The row: its caption, the switch, "(", the boxes with their units, "）".
  QBoxLayout* angleRow(const QString& caption);
  int angleFirst() const { return angleFirst_; }
  bool isAngleBox(int index) const { return angleFirst_ && index >= angleFirst_ && index < angleFirst_ + 3; }
  // The switch as chosen: 1 "＋", -1 "－".
  int16_t SwitchSign() const;
  void SetSwitch(int16_t sign);

  bool Mandatory(int index) const override { return !isAngleBox(index); }
  bool BoxLeft(int index) override;

 private:
  int angleFirst_ = 0;
};

class frmSokuten : public AngleGroupForm {
  Q_OBJECT
 public:
  explicit frmSokuten(QWidget* owner = nullptr);

  QCheckBox* Check1 = nullptr;
  // The survey line's section distance, shown.
  QLabel* Label2 = nullptr;
  // The angle of the record as the decimal text of its packed form.
  QString AngleText;

  void ClearFields() override;
  // The check of one box, when it is left and again on confirm: false after
  // its message (the focus back in the box).
  bool CheckEntryBox(int index);

 protected:
  bool BoxLeft(int index) override;
  void BoxFocusLost(int index) override;
  void Confirm() override;
  bool FillFromRecord() override;
  // The turn of a cross stored with a slope cross as well: the check box
  // opens off and shows the slope cross.
  QStringList UnshownParts(const CsetRecord& loaded) const override;

 private:
  static bool TurnBesideSlope(const CsetRecord* record);
  void EnableOptions();
  QWidget* angleGroup_ = nullptr;
  QWidget* slopeGroup_ = nullptr;
};

struct AngleCrossTable;

class AngleCrossForm : public AngleGroupForm {
  Q_OBJECT
 public:
  AngleCrossForm(QWidget* owner, const AngleCrossTable& table);

 protected:
  QString FieldText(int index) const override;
  bool CheckKind() override;
  bool FillSlots() override;
  bool FillFromRecord() override;
  void PutRefused() override {}
  QString DeleteEmptyText() const override { return QStringLiteral("設定ｸﾛｽ名が未入力です。"); }
  bool DeleteEmptyToFront() const override { return false; }
  bool DeleteFailureKeepsFocus() const override;

 private:
  const AngleCrossTable& table_;
};

class frmSessen : public AngleCrossForm {
  Q_OBJECT
 public:
  explicit frmSessen(QWidget* owner = nullptr);
};

class frmKLineKou : public AngleCrossForm {
  Q_OBJECT
 public:
  explicit frmKLineKou(QWidget* owner = nullptr);
};

}  // namespace qxgui
