#pragma once
// FRM_DXFFILE ("DXFﾌｧｲﾙ作成"): the DXF drawing of the calculated plan. The
// user chooses the output items and the output form, sees the paper and the
// scale, and places the plan and the dimension table of each block by
// dragging their boxes over a scaled preview of the sheet; three buttons
// open the paper, plan figure and table dialogs. "確定" stores the settings
// and writes the DXF file; "取消" closes. Everything it edits lives in the
// working copy (dxf_settings.h); the preview is laid out by dxf_layout.h.
//
// While it is open the plan view's drawing state is the preview's: every
// way of closing puts the state saved at the opening back.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/drawing_surface.h"
#include "mainwindow/mdi_form1.h"
#include "planview/line_plot.h"
#include "planview/plan_view_fit.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qxgui {

class MDIForm1;
class NameLabels;

// A box of the sheet preview: its tag, and its place and size in the
// preview's twips (the preview area's own units, y downwards).
class LayoutBox : public DrawingSurface {
  Q_OBJECT

 public:
  LayoutBox(QWidget* parent, const QString& tag);
  QString Tag;
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  // Placed over the preview (whose twips map to its pixels); the box's own
  // scale becomes its width and height from (0, 0).
  void Move(double left, double top, double width, double height);
  // Shown or hidden, as the layout decides (the widget follows).
  bool Shown() const { return shown_; }
  void setShown(bool on);
  void setPersistent(bool on) { persistent_ = on; }
  bool Persistent() const { return persistent_; }

 protected:
  // The box's outline, so that it shows where it may be grabbed.
  void paintUnder(QPainter& painter) override;

 private:
  double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  bool shown_ = false;
  bool persistent_ = false;
};

class FRM_DXFFILE : public QWidget, public PlanPlotForm, public UnstoredSettings {
  Q_OBJECT

 public:
  explicit FRM_DXFFILE(QWidget* owner);
  ~FRM_DXFFILE() override;

  // The menu item's opener: the single instance, or none when the opening
  // refused (no drawn data, no drawing entries).
  static FRM_DXFFILE* Open(QWidget* owner);
  static FRM_DXFFILE* instance();

  // The block whose table detail was opened last ("$#$#$": none).
  QString BrigName() const { return brigName_; }
  void setBrigName(const QString& name);
  // Shows or hides the table boxes by the output switch, sizes and flags.
  void showTableLayout();
  // The plan view's frame was changed for the preview: closing puts it back.
  void PreviewFrameChanged();
  // The paper, figure or table dialog has stored its settings ("確定").
  // Within an open DXF job they wait for the job: the file written makes
  // them one undo step with the job's own settings, and the job given up
  // ("取消", the window closed) takes them back with the defaults the
  // opening stored, so that the data set is as it was before the opening.
  // Without an open job they are a step of their own.
  static void ChangeStored();
  // The table detail of `block` (the library's current block) is about to
  // store its lines' table places into the block's output ranges: the
  // places the block holds now are kept, to be left out of every save and
  // step until the job writes its drawing.
  static void TablePlacesStoring(const QString& block);
  // A file of the open job written (the table text file): what the job has
  // stored becomes its step, as when the DXF file is written.
  static void JobFileWritten();

  // ---- controls ----
  std::array<QRadioButton*, 3> Option1{};  // 1 "その他", 2 "AUTOCAD"
  std::array<QCheckBox*, 3> Check1{};      // 1 "平面図", 2 "寸度表"
  std::array<QPushButton*, 3> Command1{};  // 1 "確定", 2 "取消"
  std::array<QPushButton*, 3> Command2{};  // 0 paper, 1 plan figure, 2 tables
  QLabel* Label6 = nullptr;                // the scale denominator
  QLabel* Label7 = nullptr;                // the paper name
  DrawingSurface* Picture1 = nullptr;      // the preview area (twips)
  QFrame* Picture5 = nullptr;              // the inner frame
  LayoutBox* Picture2 = nullptr;           // the plan box "heimenzu"
  std::vector<LayoutBox*> Picture3;        // table boxes "sundohyo00" …, per block
  LayoutBox* Picture4 = nullptr;           // axes box (kept hidden)
  LayoutBox* Label2 = nullptr;             // title box (kept hidden)
  LayoutBox* Label3 = nullptr;             // scale box (kept hidden)
  // The inner frame in preview twips.
  double InnerLeft() const { return innerLeft_; }
  double InnerTop() const { return innerTop_; }
  double InnerWidth() const { return innerWidth_; }
  double InnerHeight() const { return innerHeight_; }
  void setInnerFrame(double left, double top, double width, double height);

  void Command1_Click(int index);
  void Command2_Click(int index);
  void Check1_Click(int index);
  void Picture3_DblClick(int index);

  // A drag: a press on a box at (x, y) of its own units starts it; the drop
  // at a point of the preview (twips) ends it on what lies there.
  void BoxMouseDown(LayoutBox* box, double x, double y);
  void DropAt(double x, double y);
  // The drop of source on target at (x, y) of the target's own units
  // (target null: the inner frame, in preview twips).
  void DragDrop(LayoutBox* target, LayoutBox* source, double x, double y);
  LayoutBox* dragged() const { return dragged_; }

  // makeDxfFileName: the data file's name with ".dxf"; "$$$.dxf" with the
  // flag -1 for a name without extension; "" (flag untouched) for no name.
  static QString makeDxfFileName(const QString& dataFilePath, int16_t& noName);

  // UnstoredSettings: what the job has stored for its sheet and not yet
  // drawn (its tables, figure, paper and the lines' table places) stays out
  // of every save, step and question.
  void Withdraw() override;
  void Reapply() override;

  // PlanPlotForm: the plan box and its name labels.
  DrawingSurface& PlotPicture() override;
  NameLabels& PlotLabels() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Form_Load();
  // The job's file written: what the job stored since the opening or the
  // last step is one undo step, taken with the plan view's own frame, and
  // what closing now leaves; nothing when it stored nothing new.
  void StoreJobStep();
  void saveViewState();
  void restoreViewState();
  void setDefaultTable();
  // The data set and the plan view's drawing information as they stand,
  // kept as what closing leaves; put back when they changed. With
  // tableBlocksKept (a change made beside the job), the blocks whose table
  // places the job stored stay listed, their places read again.
  void KeepUntouched(bool tableBlocksKept = false);
  void PutBackUntouched();
  // The data set as kept at the opening or the last step, after a store
  // that went only part of its way; the dialog keeps that state.
  void PutBackStoredSteps();
  // True when the data set or the plan view's part of it is not as kept.
  bool UntouchedChanged() const;
  // The plan view's frame and the one saved at the opening exchanged.
  void SwapViewState();
  // The basic block as the sheet's block list names it.
  static QString BasicBlockName();
  void setPaper();
  void showOutputItems();
  void loadTableBoxes();
  void OpenSubDialog(int index);
  bool WriteDxf();
  void WireBox(LayoutBox* box);
  LayoutBox* BoxAt(double x, double y) const;

  QString brigName_ = QStringLiteral("$#$#$");
  // The block the data set had chosen when the job opened: the job and its
  // table detail choose blocks of their own, and closing chooses it again.
  QByteArray chosenAtOpening_;
  std::unique_ptr<NameLabels> labels_;
  struct SavedViewState;
  std::unique_ptr<SavedViewState> saved_;
  struct UntouchedState;
  std::unique_ptr<UntouchedState> untouched_;
  // The job's own settings while a write has them withdrawn.
  struct JobSettings;
  std::unique_ptr<JobSettings> withdrawn_;
  // The data set as the job's last store left it.
  std::unique_ptr<DataSetBackup> jobStored_;
  void KeepJobStored();
  // The job's settings stored back to the values the data set had.
  void WithdrawByValue(const UntouchedState& u, JobSettings& job);
  double innerLeft_ = 0, innerTop_ = 0, innerWidth_ = 0, innerHeight_ = 0;
  QPointer<LayoutBox> dragged_;
  double grabX_ = 0, grabY_ = 0;
  int16_t dragSwitch_ = 0;
  bool restored_ = true;
  bool ownStep_ = false;
  bool unloading_ = false;
};

void RegisterDxfForms(MDIForm1& window);

}  // namespace qxgui
