#pragma once
// frm_CalcCategory_option ("ﾗｲﾝ･ｸﾛｽ表示線止め"): whether the lines, and
// separately the crosses, are drawn only between their display stops, and
// whether the stops are worked out anew at every update. "確定" stores the
// two words with PUTLINEDRAWMODE, keeps the switch, hands the drawing
// information to the library again and redraws the plan view.
#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

namespace qxgui {

class MDIForm1;

class frm_CalcCategory_option : public QDialog {
  Q_OBJECT

 public:
  explicit frm_CalcCategory_option(QWidget* owner);

  QCheckBox* Check2 = nullptr;
  // Check1(1) lines, (2) crosses; Command1(1) "確定", (2) "取消".
  std::array<QCheckBox*, 3> Check1{};
  std::array<QPushButton*, 3> Command1{};

  void Check2_Click();
  void Command1_Click(int index);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
};

void RegisterDrawStops(MDIForm1& window);

}  // namespace qxgui
