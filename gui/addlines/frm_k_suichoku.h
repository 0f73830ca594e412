#pragma once
// frmKSuichoku ("交点でクロスに垂直"): the additional line through the
// crossing point of a line and a cross, at an angle to the perpendicular
// of the cross there (GSET kind 9). The angle is a sign switch ("＋" or
// "－") and degrees, minutes and seconds; the record carries the three
// values each with the sign of the whole angle.
#include <QString>

#include <array>
#include <cstdint>

#include "addlines/additional_line_frame.h"

class QRadioButton;

namespace qxgui {

class frmKSuichoku : public AdditionalLineForm {
  Q_OBJECT

 public:
  explicit frmKSuichoku(QWidget* owner = nullptr);

  // Option1(1) "＋", Option1(2) "－".
  std::array<QRadioButton*, 3> Option1{};
  // 1 for "＋", -1 for "－"; 0 after CheckAngleParts refused.
  int16_t Sign = 1;

  // The angle check of the confirm: false (nothing shown) when a part reads
  // below 0, the minutes or seconds 60 or more, or the seconds text has more
  // than two characters before its point (or more than two without one).
  static bool CheckAngleParts(const QString& degrees, const QString& minutes, const QString& seconds);

 protected:
  bool BoxLeft(int index) override;
  bool CheckEmptyBoxes() override;
  bool EmptyBoxToFront() const override { return false; }
  QString EmptyText(int index) const override;
  bool CheckSameNames() override;
  bool FillSlots() override;
  void PutRefused() override {}
  void FillFromRecord() override;
  // The line, the cross and the angle (its degrees, minutes and seconds).
  unsigned ShownParts() const override { return kGsetL1 | kGsetC1 | kGsetV1 | kGsetV2; }
  QString DeleteEmptyText() const override { return QStringLiteral("設定ﾗｲﾝ名が未入力です。"); }
  bool DeleteEmptyToFront() const override { return false; }

 private:
  void BuildControls();
  void Option1_Click(int index);
};

}  // namespace qxgui
