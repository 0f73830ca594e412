#pragma once
// frmBlockName ("出力範囲選択ブロック"): the title of a block and, for a new
// block, the kind of coordinate table it makes. The block selection makes a
// fresh instance for each of its commands add (CmdMode 3), copy (2) and
// rename (1), sets the public values, shows it modally and reads them back
// when RetValue is true. It calls no library function.
#include <QDialog>
#include <QString>

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class frmBlockName : public QDialog {
  Q_OBJECT

 public:
  explicit frmBlockName(QWidget* owner = nullptr);

  // In, before ShowModal: 1 rename, 2 copy, 3 new block.
  int16_t CmdMode = 3;
  // In: the title proposed (not for a new block); out: the title entered.
  QString memo;
  // In: the block's flag word (which kind is shown); out: 0 after a copy,
  // 1024 (lines and crosses) or 2048 (lines and lines) after a new block,
  // unchanged after a rename.
  int32_t Flag = 0;
  // Passed through unchanged.
  int32_t Flag2 = 0;
  // True (-1) after "確定", else false (0).
  int16_t RetValue = 0;

  QLabel* Label1 = nullptr;
  QLineEdit* txtBlockName = nullptr;
  QGroupBox* frameSelectionMethod = nullptr;
  QRadioButton* optLineCros = nullptr;
  QRadioButton* optLineXros = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  // Loads from the public values and shows the dialog modally.
  void ShowModal();
  void cmdOK_Click();
  void cmdCancel_Click();

 private:
  void Form_Load();
};

}  // namespace qxgui
