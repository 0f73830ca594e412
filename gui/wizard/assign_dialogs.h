#pragma once
// The wizard's two modal assignment dialogs over the entries of one of its
// panels, handed over as a copy (AssignLineList / AssignCrossList) and taken
// back only when OkState is -1:
//  - frmOudanWariate ("横断グループ割当"): the lines distributed among the
//    cross-section groups of the data set, two groups side by side;
//  - frmNameWariate ("名前の割当"): the output names of lines or crosses,
//    fitted to 32 bytes, with the offer to print the long names.
#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

#include "wizard/frm_model_wizard.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace qxgui {

class SpreadGrid;

class frmOudanWariate : public QDialog {
  Q_OBJECT

 public:
  // Loads the groups (GETCGRDNOTP) and places the lines of list.
  frmOudanWariate(QWidget* parent, std::vector<WizardEntry>& list);

  int16_t OkState = 0;
  // Index 1 and 2; 0 unused.
  std::array<QComboBox*, 3> cobGroup{};
  std::array<QListWidget*, 3> lstLine{};
  std::array<QPushButton*, 3> cmdMove{};
  QPushButton *cmdOk = nullptr, *cmdCancel = nullptr;

  void cobGroup_Click(int side);
  void cmdMove_Click(int side);
  void lstLine_DblClick(int side);
  // A drag of the list of side from dropped on the list of side to.
  void DropOn(int from, int to);
  void cmdOk_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MoveLine(int side, int k);
  std::vector<WizardEntry>& list_;
  std::vector<WizardEntry> work_;
  std::vector<int32_t> groupNumbers_;
  // By combo position 1 .. count (0 the empty slot).
  std::vector<QStringList> groupLines_;
  int dragSource_ = 0;
};

class frmNameWariate : public QDialog {
  Q_OBJECT

 public:
  // mode 1 lines, 2 crosses; any other value is refused with a message.
  frmNameWariate(QWidget* parent, int16_t mode, std::vector<WizardEntry>& list);

  int16_t OkState = 0;
  int16_t Mode() const { return mode_; }
  SpreadGrid* vaSpread1 = nullptr;
  QPushButton *cmdOk = nullptr, *cmdCancel = nullptr;

  void cmdOk_Click();
  // The text fitted into an output name of 32 bytes, no double-byte
  // character on bytes 16 and 17.
  static QString FitOutputName(const QString& text);

 private:
  int16_t mode_ = 0;
  std::vector<WizardEntry>& list_;
  std::vector<WizardEntry> work_;
};

}  // namespace qxgui
