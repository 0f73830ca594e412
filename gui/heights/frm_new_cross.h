#pragma once
// frmNewCross ("横断新規作成"): the elements of a new cross-section group's
// road surface (lanes, median, curbs with their shape, sidewalks, copings,
// wall railings) on one bridge or on two separate ones. "確定" checks the
// choice against the section limits, stores it as the template
// (NewCrossTemplate, WizTemplateFlag 1) and opens the section editor; "取消"
// or the close box withdraws the group the list just added, unless the
// section editor has taken over.
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qxgui {

class frmNewCross : public QWidget {
  Q_OBJECT

 public:
  frmNewCross(QWidget* owner, QWidget* parentForm);

  // The controls of one bridge's frame; index 1 left, 2 right of the lanes.
  struct BridgeControls {
    QGroupBox* frame = nullptr;
    std::array<QCheckBox*, 3> CarLane{}, Curb{}, SideWalk{}, Coping{}, Fence{};
    QCheckBox* CenterSeparate = nullptr;
    std::array<QGroupBox*, 3> ShapeFrame{};  // 1 left curb, 2 right curb
    // [side][1 ノーマル, 2 フラット]
    std::array<std::array<QRadioButton*, 3>, 3> Shape{};
  };

  QPointer<QWidget> ParentForm;
  QCheckBox* chkSeparateBridge = nullptr;
  BridgeControls L, R;  // fraLeft / chkL_..., fraRight / chkR_...
  std::array<QPushButton*, 3> Command1{};  // 1 確定, 2 取消

  void Change_Form();
  void Change_Enabled();
  void chkbox_Curb_Control();
  void Input_Check(int16_t& code);
  void Set_Variables();
  void Command1_Click(int index);
  // Closes the dialog as its unload does (withdrawal, list shown again).
  void Unload();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Enter is "確定", Esc "取消".
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildBridge(BridgeControls& b, const QString& prefix, int top);
  bool unloaded_ = false;
};

}  // namespace qxgui
