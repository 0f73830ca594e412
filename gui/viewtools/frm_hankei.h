#pragma once
// frm_hankei ("イメージビューの表示項目"): what the plan view draws — lines,
// crosses and their names, hidden ones, the marks at element boundaries and
// section distances with their sizes, station numbers, flag labels with
// their leader length, the axis symbol, and the name prefixes. The dialog
// only edits its members; DisplayItemShow fills them from the plan view's
// display items, shows the dialog modal and, after "確定", keeps them, hands
// them to the library and redraws the plan view.
#include <QDialog>

#include <array>
#include <cstdint>

#include "foundation/call_layer.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qxgui {

class MDIForm1;

class frm_hankei : public QDialog {
  Q_OBJECT

 public:
  explicit frm_hankei(QWidget* owner);

  // The members the caller sets before the show and reads after it (the
  // leader length mHikidasiLeng is read by the load from the plan view).
  ViewFlagItems Items;
  // -1 after "確定", 0 after "取消" and at the load.
  int16_t OkState = 0;

  // Check1(0) … Check1(12), Combo1(0) … (2), Text1(0) and (1); Command1(1)
  // "確定", (2) "取消".
  std::array<QCheckBox*, 13> Check1{};
  std::array<QComboBox*, 3> Combo1{};
  std::array<QLineEdit*, 2> Text1{};
  std::array<QPushButton*, 3> Command1{};

  // The controls from the members (and the sizes from the plan view).
  void Form_Load();
  void Command1_Click(int index);

 protected:
  void reject() override;

 private:
  void CheckChanged();
  void PrefixChanged(int index);
  // The size of a box, corrected as its rules say; false (after a beep,
  // the focus in the box) when the box holds no number. A box left as the
  // load filled it gives the size it was filled from, to the last digit.
  bool TakeSize(int index, float& size);
  // The sizes the load showed, and their texts.
  std::array<float, 3> shownSizes_{};
  std::array<QString, 3> shownTexts_;
};

// MDIForm1.DisplayItemShow: the kept dialog shown modal over the display
// items; "確定" stores them, hands them to the library and redraws (mode 1).
// Items confirmed as they were are no change: nothing is stored or redrawn,
// and no undo step is taken.
void ShowDisplayItems(MDIForm1& window);
void RegisterDisplayItems(MDIForm1& window);

}  // namespace qxgui
