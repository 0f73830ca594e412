#pragma once
// frmGenShift "弦からの最大シフト位置に移動": the cross where the shift of a
// line from the chord between two crosses is largest, or by choice smallest
// (CSET kind 11). On the cross-line frame with its own departures: the pair
// of options "最大シフト位置" / "最小シフト位置" (value 1 = 1 or -1);
// CheckNameField tests one box and takes its field, when the box is left and
// again on confirm; a changed name loads when another box or an option gets
// the focus (the buttons load nothing); the load fills all six boxes and the
// option without the busy cursor (the option by the sign of value 1); a
// refused store keeps the focus on "確定".
#include <QString>

#include <array>
#include <cstdint>

#include "crosses/cross_line_frame.h"

class QGroupBox;
class QRadioButton;

namespace qxgui {

class frmGenShift : public CrossLineForm {
  Q_OBJECT

 public:
  explicit frmGenShift(QWidget* owner = nullptr);

  // Option1(1) "最大シフト位置", Option1(2) "最小シフト位置" in Frame1.
  std::array<QRadioButton*, 3> Option1{};
  QGroupBox* Frame1 = nullptr;

  // Box i: 0 when it is empty or names what it must (boxes 2 and 3 a line,
  // 4 to 6 a cross; box 1 anything), its field taken (boxes 2 to 5); -1
  // after "未設定のﾗｲﾝ名です。" / "未設定のｸﾛｽ名です。" with the dialog in front.
  int16_t CheckNameField(int index);

 protected:
  bool BoxLeft(int index) override;
  // Whatever takes the focus, the plan view and "取消" included: the box's
  // element rests (a name is picked without it lit).
  void BoxFocusLost(int index) override { restBox(index); }
  void Command2_GotFocus(int index) override { Q_UNUSED(index); }
  void Confirm() override;
  bool FillFromRecord() override;
  bool LoadUnderBusyCursor() const override { return false; }
};

}  // namespace qxgui
