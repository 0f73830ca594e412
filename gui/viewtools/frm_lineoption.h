#pragma once
// frm_lineoption ("<name>の描画情報設定"): the drawing information of one
// line or cross of the plan view — shown or hidden, line type, colour,
// drawing range and coordinate calculation — or, with "削除", its reset.
// Its item is the chosen entry of the open click list, else the data tree's
// current leaf. "確定" checks the range, stores, renews the tree's check
// box, hands the drawing information to the library and redraws.
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qxgui {

class frm_lineoption : public QDialog {
  Q_OBJECT

 public:
  explicit frm_lineoption(QWidget* owner);
  static frm_lineoption* loaded();
  // The openers (click list, tree): an open one unloaded, a new one loaded
  // for the item and shown; null when the load found no item.
  static frm_lineoption* Open(QWidget* owner);
  // The tree's reading of the line type: the open one, or one loaded for
  // the tree's item and kept hidden; null when the load found no item.
  static frm_lineoption* Loaded(QWidget* owner);

  int16_t ItemIndex = -999;
  QString ItemName;
  QString StartName, EndName;
  int32_t ItemColor = 0;
  int16_t ColorListFocused = 0;

  QCheckBox* Check1 = nullptr;       // "表示"
  QComboBox* Combo3 = nullptr;       // line type
  QComboBox* Combo1 = nullptr;       // colour list
  QLabel* Picture1 = nullptr;        // colour swatch
  QLineEdit* Text1 = nullptr;        // range start
  QLineEdit* Text2 = nullptr;        // range end
  QComboBox* Combo2 = nullptr;       // coordinate calculation
  // 0 "確定", 1 "取消", 2 "削除".
  std::array<QPushButton*, 3> Command2{};

  // The colour shown in the swatch.
  int32_t SwatchColor() const { return swatch_; }
  void Command2_Click(int index);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // False when there is no item to edit (the dialog is to go).
  bool Form_Load();
  void ShowColor(int32_t color);
  void Combo1_Click(int entry);
  void Redraw();

  int32_t swatch_ = 0;
  int lastEntry_ = 0;
};

}  // namespace qxgui
