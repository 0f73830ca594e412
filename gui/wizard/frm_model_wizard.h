#pragma once
// frmModelWizard ("出力範囲選択と骨組み認識"): for one block, which lines and
// crosses its calculation lists output, in which order and under which
// names (the output range), and in a line × cross block which of them form
// the girder grid of the skeleton and in which role. A wizard of list
// panels stepped through with "戻る" and "次へ"; "確定" stores the whole
// working state into the block, "ｷｬﾝｾﾙ" closes without storing. Opened per
// block by the block selection and the data tree ("frmUtidasi" for the
// output range, "frmSkeleton" for the skeleton).
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/per_block_dialog.h"
#include "foundation/record_conversion.h"
#include "wizard/skeleton_frame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace qxgui {

class DrawingSurface;
class MDIForm1;
class SpreadGrid;
class clsClipping;

// A line or cross of the wizard's lists.
struct WizardEntry {
  QString name;        // 5 characters
  int32_t kind = 0;    // skeleton kind; 21 / 22 the survey line of a bridge-length block
  QString startName;   // 5 characters
  QString endName;     // 5 characters
  bool mark = false;   // set while the name stands in the right list
  int32_t group = 0;   // cross-section group (lines)
  QString outputName;  // 32 characters, blank = none
};

class frmModelWizard : public QWidget, public PerBlockDialog {
  Q_OBJECT

 public:
  // Reads the block (BrigName), sets the start request (CurrentPanel), loads
  // the block and shows its first panel: CurrentPanel() then reads the
  // panel shown, 0 when the load failed or the panel was refused.
  frmModelWizard(QWidget* owner, const QString& brigName, int32_t request);
  ~frmModelWizard() override;

  QString BrigName() const override { return brigName_; }
  bool HasUnsavedEdits() const override { return true; }
  void setBrigName(const QString& name);
  // 1 output range, 2 skeleton recognition.
  void setCurrentPanel(int32_t request);
  int32_t CurrentPanel() const;
  int32_t PanelState() const { return panelState_; }
  int16_t BlockType() const { return blockType_; }

  // The list panel.
  QLabel *lblHead = nullptr, *lblLine = nullptr, *lblMaingirder = nullptr;
  QListWidget *lstLine = nullptr, *lstMainGirder = nullptr;
  // 0 "追加 >>", 1 "挿入 >>", 2 "削除 <<".
  std::array<QPushButton*, 3> cmdAddRemove{};
  // 0 "上へ移動", 1 "下へ移動", 2 "反転", 3 "自動並べ替え".
  std::array<QPushButton*, 4> cmdMove{};
  std::array<QPushButton*, 2> cmdAllView{};
  QLabel* lblWidthBase = nullptr;
  QComboBox* cboWidthBase = nullptr;
  QLabel* lblOutput = nullptr;
  QCheckBox* chkOutput = nullptr;
  // The bar: "ｷｬﾝｾﾙ", 0 "戻る" / 1 "次へ", "確定".
  QPushButton* cmdCancel = nullptr;
  std::array<QPushButton*, 2> cmdPanelChange{};
  QPushButton* cmdFinish = nullptr;

  // The tool buttons: 0 "座標リスト作成", 1 "骨組み確認", 2 "横断グループ割当",
  // 3 "名前の割当", 4 "認識一覧表示"; and "断面表示".
  std::array<QPushButton*, 5> cmdDrawGrid{};
  QPushButton* cmdSecView = nullptr;
  // The check drawing: 0 "拡大", 1 "縮小", 2 "初期化", 3 "戻る"; the
  // recognition list: 4 "戻る", 5 "ｷｬﾝｾﾙ".
  std::array<QPushButton*, 6> cmdDrawControl{};
  DrawingSurface* picModel = nullptr;
  QScrollBar *scrHCrossLine = nullptr, *scrVCrossLine = nullptr;
  // The recognition list: 0 lines, 1 crosses.
  std::array<SpreadGrid*, 2> vaSpread1{};
  // The three panels: 0 lists, 1 check drawing, 2 recognition list.
  QWidget* Picture1(int index) const { return panels_[static_cast<size_t>(index)]; }
  QWidget* Picture2() const { return bar_; }

  void cmdDrawGrid_Click(int index);
  void cmdDrawControl_Click(int index);
  void cmdSecView_Click();
  // 0 fit the view to the frame and draw, 1 draw with the view as it is.
  void DrawModel(int16_t mode);
  const clsClipping& ModelClipping() const { return *clipping_; }
  void FillRecognitionList();
  // 0 applied, -1 a row is invalid (nothing changed).
  int16_t ApplyRecognitionList();
  // 1 both blank, 0 valid, -1 the same name, -2 (-3) a cross (line) name
  // that is not exactly one of the other list; the names come back trimmed.
  int16_t CheckEndNames(int table, QString& startName, QString& endName) const;
  void ShowEndNameError(int16_t code);
  static int32_t KindToListIndex(int table, int32_t kind);
  static int32_t ListIndexToKind(int table, int32_t index);
  // 0 the list was made and shown, -1 the user stopped.
  int32_t MakeCoordinateList();

  void cmdPanelChange_Click(int index);
  void cmdFinish_Click();
  void cmdAddRemove_Click(int index);
  void cmdMove_Click(int index);
  void cmdAllView_Click(int index);
  void lstLine_DblClick();
  void lstMainGirder_DblClick();
  // A drop of the list source onto the list target.
  void DropList(QListWidget* source, QListWidget* target);

  // The working state.
  std::vector<WizardEntry> LineEntries, CrossEntries, CrossLineEntries;
  QStringList AllLineNames, AllCrossNames;
  QString LineWidthBase, CrossLineWidthBase;
  bool HasBoxGirderData = false;
  QString BlockTitle;
  int32_t BlockFlag = 0, BlockFlag2 = 0;

  void FillPanelLists(int32_t panel);
  void TakeBackPanelLists(int32_t panel);
  void FillWidthBaseList();
  QString ReadWidthBase();
  void SelectWidthBase(const QString& name);
  void SortLine();
  void SortCros();
  int16_t LoadRangeData();
  // 0 stored, nonzero when a step failed or the user declined.
  int32_t StoreRangeData();
  // -1 stored, 0 failed.
  int16_t StoreBlockRecord();
  // The frame of the skeleton: every step, MakeEnd when withEnd; the first
  // failing step's result or 0.
  int32_t GenerateFrame(bool withEnd);
  const SkeletonFrame& Frame() const { return frame_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void HoldOneSize();
  void SwitchPanel(int32_t panel);
  int16_t MakeEnd();
  // The skeleton generation of the store with its box and questions.
  int32_t GenerateForStore();
  int32_t StoreLineCross();
  // The skeleton records of the lines (crosses) as a store writes them,
  // from index 1: the entries of a kind, the supports renumbered.
  std::vector<GuiSkeletonEntry> SkeletonRecords(bool lines) const;
  // Whether the block holds what a store of a line x cross block would
  // write: then the store writes nothing, and the cards keep their places.
  bool HoldsLineCross() const;
  // Whether the lists, skeleton kinds, output names and width bases are the
  // ones the load read (the panels' marks aside).
  bool UnchangedSinceLoad() const;
  struct LoadedRange {
    std::vector<WizardEntry> lines, crosses, crossLines;
    QString lineWidthBase, crossLineWidthBase;
  };
  std::optional<LoadedRange> loaded_;
  int32_t StoreLineLine();
  int32_t StoreBridgeLength();
  void MoveSelected(QListWidget* from, QListWidget* to);

  QString brigName_;
  int16_t blockType_ = 0;
  int32_t panelState_ = -3;
  int16_t blockIndex_ = -1;
  std::vector<GuiBlockRecord> blockRecords_;
  QStringList blockNames_;
  void BuildCheckView();
  void BuildRecognitionList();
  void ShowListPanel();
  void ShowPanel(int index);
  void RecognitionDeleteKey(SpreadGrid* grid, int* keyCode);
  std::array<QWidget*, 3> panels_{};
  std::unique_ptr<clsClipping> clipping_;
  std::vector<WizardEntry> recognitionLines_, recognitionCrosses_;
  QWidget* bar_ = nullptr;
  bool dragFromLeft_ = false;
  QListWidget* dragSource_ = nullptr;
  SkeletonFrame frame_;
};

void RegisterWizardForms(MDIForm1& window);

}  // namespace qxgui
