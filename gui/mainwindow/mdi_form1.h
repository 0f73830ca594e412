#pragma once
// MDIForm1: the main window. It owns the calculation library from its load
// to its unload, holds the menus, the data file commands, the undo store and
// the recent-file list, and hosts every other form as a child window or as a
// window owned by it.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/file_dialog.h"
#include "foundation/limits.h"
#include "mainwindow/cls_recent_file.h"
#include "mainwindow/cls_undo.h"
#include "mainwindow/main_settings.h"

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;

namespace qxgui {

class PageDocument;
class SpreadGrid;
struct ViewPlacement;
class frmabout95;
class VersionCheck;

// The commands of the file menu that give up the data set, as they title
// the question about unsaved data: "新規作成", "開く" (also a recent file
// and a file dropped on the plan view) and "サンプルを開く".
inline const QString kNewFileCommand = QStringLiteral("新規作成");
inline const QString kOpenFileCommand = QStringLiteral("開く");
inline const QString kOpenSampleCommand = QStringLiteral("サンプルを開く");

class MDIForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit MDIForm1(QWidget* parent = nullptr);
  ~MDIForm1() override;

  // The main window of the program, when one is loaded.
  static MDIForm1* instance();

  // The load: settings, placement, limits and the start of the library, the
  // view state, the recent-file list and the undo store. False when the
  // program has ended (the library could not start).
  bool Load();
  // True once the program has been ended by the load or a restart.
  bool programEnded() const { return ended_; }

  // ---- Public members ----
  int32_t Scol = 0;
  int32_t Srow = 0;
  int16_t UndoRedoFlg = 0;
  QString BrigName() const { return brigName_; }
  void setBrigName(const QString& name);
  int16_t BrigNumber = 0;
  Q_INVOKABLE void DataFileOpen(QString path);
  // The same for a path chosen in the sample dialog, with its read-only box.
  // `command` titles the question before unsaved data is given up.
  void OpenDataFile(QString path, bool readOnlyTicked, const QString& command = kOpenFileCommand);
  // One undo step of the data set as it stands: kept only where it differs
  // from the step undo and redo stand on (the view's scale and position are
  // no change), so that a look takes none and leaves redo as it was. A step
  // taken while a dialog that holds its steps together (UndoStepGroup) is at
  // work takes the place of that dialog's step before it.
  void Put_UndoRedo();
  // A change that a window has stored: one undo step of the main window,
  // while recording is on, whatever the automatic redraw.
  static void PutChangeStep();
  // How many times the data set has been written and held against the step
  // (a step taken, or none needed): a caller sees by it whether a redraw
  // took the step of its change already.
  uint64_t StepChecks() const { return stepChecks_; }
  // The plan view has drawn the data set as the last step holds it.
  void NoteViewDrawn() { drawnAtStep_ = stepsTaken_; }
  // True when the data set is not the one last saved or read (also when it
  // cannot be written to compare): what 開く, 新規作成 and the exit ask about.
  bool DataSetChanged();
  void Ex_Undo();
  void Ex_Redo();
  // A window whose stores wait for its own end, which makes them one step
  // or takes them back (the DXF job): while it holds the steps, 戻 and 進
  // are not offered, as a snapshot read back under it would take its
  // pending stores for a change of their own, or leave them in the steps
  // of another data set. Released by the holder, or when it goes.
  void HoldSteps(QObject* holder);
  void ReleaseSteps(QObject* holder);

  // ---- State the other windows read ----
  QString DataFileName() const { return dataFileName_; }
  int16_t AutoRedrawFlag() const { return autoRedrawFlag_; }
  int16_t ReadOnlyOpen() const { return readOnlyOpen_; }
  const MainSettings& settings() const { return settings_; }
  // ---- State the other windows set; the unload writes it to the settings ----
  // The tree's display mode: 0 not shown, 1 by kind, 2 by name.
  int32_t TreeViewMode() const { return treeViewMode_; }
  void setTreeViewMode(int32_t mode) { treeViewMode_ = mode; }
  // The tree window's rectangle in twips, as its unload leaves it.
  WindowRect TreeViewRect() const { return settings_.TreeViewRect; }
  void setTreeViewRect(const WindowRect& rect) { settings_.TreeViewRect = rect; }
  // The tree window's rectangle in twips as the program last placed it
  // (docked beside the plan view): no change of the user's.
  void noteTreePlaced(const WindowRect& rect) { treePlacedRect_ = rect; }
  // The result window's page and display settings ("TxtEditor").
  const ResultWindowSettings& ResultSettings() const { return settings_.result; }
  void setResultSettings(const ResultWindowSettings& settings) { settings_.result = settings; }
  clsUndo* undoStore() const { return undo_.get(); }
  clsRecentFile& recentFiles() { return recent_; }
  QMdiArea* mdiArea() const { return mdiArea_; }
  QString UndoPushPath() const { return undoPushPath_; }
  QString UndoPopPath() const { return undoPopPath_; }
  // A menu item by its menu name ("mnuNewFile", "mnuFr3", ...).
  QAction* menuItem(const QString& name) const { return items_.value(name); }
  QMenu* menu(const QString& name) const { return menus_.value(name); }
  VersionCheck* versionCheck() const { return versionCheck_; }

  // ---- What the windows of the other folders register ----
  // Every item shows its caption disabled until what it runs is registered.
  //
  // A dialog of a menu item: the single instance's opener, run under the
  // busy pointer (not for "mnuBRAMOS", "mnuKaldor", "mnu_pitch",
  // "mnuRozaZaxmlImport" and the result items "mnucalc", "mnuEditorOpen",
  // "mnuprint", which show their own), an out-of-memory error answered with
  // its advice.
  // Two items wrap their opener: "mnu_height" (the heights editor
  // frm_odangroup) is refused while "frmJyudan" is open and opens only on
  // the locked and loaded heights working set; "mnuJudan" (frmJyudan) is
  // refused while "frm_odangroup" is open.
  void registerDialog(const QString& menuName, std::function<void(QWidget* owner)> open);
  bool dialogRegistered(const QString& menuName) const { return dialogOpeners_.contains(menuName); }
  // A command of an item that opens no dialog of its own, run as it stands
  // when the item is chosen: the tree's mode items "mnu_treeview_non",
  // "mnu_treeview_kind", "mnu_treeview_name" (submenu "ﾂﾘｰﾋﾞｭｰ..." of the View
  // menu) and the items of its popups menu("TreeFld_RClick") (TreeRClick_new),
  // menu("TreeItem_RClick") (TreeRClick_hilight, _zoom, _open, _del, _rename,
  // _option) and menu("RootItem_Rclick") (RootRClick_non, _kind, _name).
  void registerCommand(const QString& itemName, std::function<void()> run);
  // The block selection frmBlockSelect: shows its single instance, which
  // opens the dialog of formName for the block the user chooses. The block
  // items ("mnuUtidasi" "frmUtidasi", "mnuSkeleton" "frmSkeleton",
  // "mnuOreCross" "frmOreCross", "mnuChan" "frmChan", "mnuShoban" "frmHunc",
  // "mnuHanc2" "frmHan2", "mnu_avrcon" "frmnarasicon", "mnuBRAMOS"
  // "frmbramos", "mnuKaldor" "frmKaldor", "mnu_secview" "frmSecView",
  // "mnuWriteFileLine" "frmWriteFileLine") open
  // it with their form name; each is enabled once the block selection and
  // its block dialog are registered.
  using BlockSelectOpener = std::function<void(QWidget* owner, const QString& formName)>;
  void registerBlockSelect(BlockSelectOpener open);
  // The dialog of one block, by its form name ("frmUtidasi"): what the block
  // selection and the tree's block items open for a block's 5-character name.
  using BlockDialogOpener = std::function<void(QWidget* owner, const QString& blockName)>;
  void registerBlockDialog(const QString& formName, BlockDialogOpener open);
  // The block dialog of a form name, compared in upper case; empty when
  // none is registered.
  BlockDialogOpener BlockDialog(const QString& formName) const;
  // The pattern dialogs: the template chooser frmPatternFileDlg (mPatternDlg),
  // created once at the load and shown by "ﾊﾟﾀｰﾝによる設定...", and the
  // pattern form frmPattern, opened by mPatternDlg_ChooseFile with the file
  // the user chose.
  void registerPatternDialogs(std::function<QWidget*(QWidget* owner)> createChooser,
                              std::function<void(QWidget* owner, const QString& fileName)> openPattern);
  QWidget* mPatternDlg() const { return patternChooser_; }
  // The chooser's choice: the pattern form with the chosen template.
  void mPatternDlg_ChooseFile(const QString& fileName);
  // The result window frmNewTextEdit (mfrmResult): created at the load and
  // kept hidden until a list is shown; CloseChildForms hides it and keeps
  // it; closing the main window closes it for good: unload, when given, does
  // it (and deletes the window, at once or once it is idle), else the window
  // is closed and deleted. A result window that refuses to go keeps the main
  // window open.
  void registerResultWindow(std::function<QWidget*(QWidget* owner)> create,
                            std::function<bool(QWidget* window)> unload = {});
  QWidget* mfrmResult() const { return resultWindow_; }
  // The items that need a drawing as well as their window: enabled exactly
  // when what they run is registered and the plan view shows a drawing.
  void EnableDrawingItems(bool drawn);
  // Check marks of the tree's mode items for mode m (0, 1 or 2), in the
  // submenu "ﾂﾘｰﾋﾞｭｰ..." and in the popup RootItem_Rclick alike.
  void SetTreeModeMarks(int32_t mode);
  // The heights editor as "高さ..." opens it: refused while "frmJyudan" is
  // open, on the locked and loaded heights working set; a group position
  // above 0 then opens that group (OpenOdan). The lock is released again
  // whenever no "frm_odangroup" ends up open.
  void OpenHeights(int32_t group = 0);
  // The heights editor's "open the group at this position for
  // modification"; empty until the editor registers it.
  std::function<void(int32_t position)> OpenOdan;

  // Steps of other windows that join the data-file commands and the undo
  // snapshots: the plan view's settings stored in the data and read back,
  // the DXF drawing information (a negative result: no snapshot), the tree.
  std::function<void()> write_generalinformation;
  std::function<void()> read_generalinformation;
  std::function<int32_t()> put_dxfdata;
  // The plan view's line store renewed from the data set, as a redraw
  // renews it, before a change's step is stored, where no redraw has
  // renewed it (the automatic redraw off, or a redraw that could not write
  // its plot file); true when its lines changed.
  std::function<bool()> renew_linestore;
  std::function<void()> RefreshTree;
  // The tree's check boxes set from the lines' display flags, after an undo
  // or redo replaced them.
  std::function<void()> RenewTreeChecks;
  // The tree built whole by a mode (1 by kind, 2 by name): at every reset
  // of the view state and after a data file was read.
  std::function<void(int32_t mode)> BuildTree;
  // The check marks of the dialog items cleared at every reset of the view
  // state.
  std::function<void()> ClearModeChecks;
  // The tree's output-block folder rebuilt from the block list, after the
  // block selection has changed the blocks; filled by the tree.
  std::function<void()> BuildBlockNodes;
  // The result window's rows per page, written back as "PageRows".
  std::function<int32_t()> TxtEditorPageRows;
  // The result window given the settings the main window keeps
  // (ResultSettings): at its load, and after every restart of the library
  // has read them again.
  std::function<void()> mfrmResult_ParameterSet;
  // The result window's lists, filled by the result window: a list kind
  // recorded with its text (status 0, or below 0 when it cannot be made),
  // and the window shown with the recorded list made.
  std::function<void(int32_t& status, int32_t kind, const QString& text)> MakeVariousList;
  std::function<void()> ResultShow;
  // The list request MakeVariousList stores, run again by every remake of
  // the list: the kind and the block or line name.
  struct VariousListRequest {
    int32_t kind = 0;
    QString name;
  } VariousList;

  // ---- Result requests: they fill the result window (defined with it, in
  // gui/results/result_requests.cpp; see results/result_requests.h) ----
  // "結果一覧表詳細印刷": the listing as it stands, then the page range dialog.
  void ListPrint();
  // The page document of the result window (its preview); null without one.
  PageDocument* PreviewControl() const;
  // The bridge-length result sheet of the current block in the result window.
  void PELUXResultFormShow();
  // The section view of the current block in the result window.
  void SecViewResultFormShow();
  // "座標ﾘｽﾄ作成": the coordinate list of all blocks, after the question when
  // the control data asks not to print results.
  void mnucalc_Click();
  // "ｲﾒｰｼﾞﾋﾞｭｰ印刷..." and the tool bar's print keys: the plan view printed
  // into the result window with its title, scale and options.
  void ImageViewPrint();

  // ---- Commands ----
  void mnuNewFile_Click();
  void mnuOpenFile_Click() { DataFileOpen(QString()); }
  void mnuSaveFile_Click();
  void mnuNewSave_Click();
  void mnuOpenSampleFile_Click();
  void mnuFr_Click(int16_t index);
  void mnuundo_Click();
  void mnuredo_Click();
  void Arrange(int mode);

  // The "popup" of the set-row grid at the given screen position.
  void showSetRowPopup(QPoint globalPos);

  // The control the Edit menu acts on: the focused control of a form (a
  // dialog, a form in the client area); while the focus is in the main
  // window itself (its menus, tool bar, plan view or tree), the control of
  // a form that last had the focus, while it is shown. Null when there is
  // none.
  QWidget* EditControl() const;
  QWidget* LastFormControl() const { return lastFormControl_; }

  // MDIForm1.CaptionHead: the text before its first ".".
  static QString CaptionHead(const QString& text);
  // MDIForm1.NoPrintCheck: -1 when the control data cannot be read or its
  // option 3 (results not printed) is 1, else 0.
  static int16_t NoPrintCheck();
  // MDIForm1.LimitsChanged: -1 when one of the ten compared limits differs from the GUI's.
  static int16_t LimitsChanged(const LimitRecord& record);

 signals:
  // A new data set begins (New, Open, Sample, a recent or dropped file): the
  // library has started afresh for it, before any file is read. What was
  // kept of the previous data set (the crossing-point query, the export
  // choices) starts anew.
  void newDataSet();
  // An undo or redo has read a snapshot back: the data set is another one
  // now, and what a window kept of it to put back is out of date.
  void snapshotReadBack();
  // A change has been stored as an undo step.
  void stepTaken();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The first show: the client area has its size now, and the plan view fills it.
  void showEvent(QShowEvent* event) override;
  // Minimised, the floating tool windows are hidden; restored, shown again.
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  void BuildEditMenu(QMenuBar* bar);
  // What the item runs, registered; its enabled state; running it.
  bool ItemRegistered(const QString& name) const;
  void UpdateItem(const QString& name);
  void OpenItem(const QString& name);
  // The windows created once at the load.
  void CreateLoadedWindows();
  QAction* addItem(QMenu* menu, const QString& name, const QString& caption);
  QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption);
  void PlaceWindow();
  void SaveWindowRect();
  // A rectangle given in pixels, in twips as the settings hold it.
  WindowRect PixelRect(int width, int height, int left, int top) const;
  void SetCaption();
  // The open data file's name (kUntitled for a new data set) and the caption that shows it.
  void SetDataFileName(const QString& path);
  // The result window's rows per page as it has just taken the settings read.
  void NoteResultSettingsGiven();
  void ResetViewState();
  bool StartLibrary(LimitRecord& record);
  // 0 when the library runs again with an empty data set, 1 when a form
  // refused to close and nothing changed, -1 after the program has ended.
  int32_t RestartLibrary();
  // Every form but the main window, the plan view and the tree closed, the
  // result window hidden; false as soon as one refuses to close.
  bool CloseChildForms();
  // The question before unsaved data is given up, titled after the command
  // that asks it; 0 to go on, -1 when the user keeps the data.
  int16_t ConfirmDiscard(const QString& command);
  void NewUndoStore(int32_t megabytes);
  // The data set as a step stores it (the plan view's part put first, the
  // status word kept), written to the push file, which stays only with
  // keepFile; its bytes, which SameDataSet compares, in `compared`. False
  // where it cannot be written (the library has said why).
  bool WriteStepFile(QByteArray& compared, bool keepFile = false);
  // The data set as it stands taken as the one last saved or read.
  void NoteSavedDataSet();
  // The first step of a data set just read or begun: what undo goes back to,
  // and what the questions compare with.
  void FirstStep();
  void SetUndoItems();
  // After the restart, what New leaves: an empty picture at its first scale,
  // the tree of the empty data set, a new undo store with nothing to undo or redo.
  void ShowEmptyDataSet();
  // A new data set takes the view's display items as its image-view flags.
  void TakeViewItemsIntoNewDataSet();
  // Put_UndoRedo's snapshot: none where the data or the push file cannot be written.
  void TakeSnapshot();
  // A change whose step could not be written (a full disk) gets it before a
  // save, and with it the drawing entries of the lines the data set has, so
  // that the file saved is the one the same change saves where there is room.
  void TakeMissingStep();
  // Before a save: the view drawn where it may stand behind the data set
  // (the automatic redraw off, or never drawn), so that the view lines
  // saved are those the reading of the file works out again.
  void BringViewUpToDate();
  // One undo (redo) step: the snapshot read back, the status word kept.
  // It waits, with a box naming them, while windows that may store what
  // they show are open.
  void UndoStep(bool redo);
  // The titles of the open windows that may store what they show, each in
  // 「」: every window of the program but those that only look.
  QStringList OpenStoringWindows() const;
  // The snapshot read back; the view's placement, when given, put in place
  // of the snapshot's before the plan view takes its settings.
  void ReloadSnapshot(const QString& path, const ViewPlacement* view = nullptr);
  bool SaveTo(const QString& path);
  bool Unload();
  void EndProgram();
  // Edit menu.
  void mnuEdit_Click();
  void mnuEditCpy_Click();
  void mnuEditDel_Click();
  void mnuEditPaste_Click();
  void mnuEditUndo_Click();
  void gridItemsChanged();
  // The set-row popup "popup" on the Spread grid of the Edit menu's control.
  SpreadGrid* SetRowGrid() const;
  bool OwnWidget(const QWidget* widget) const;
  void FocusMoved(QWidget* now);
  void Nmnu_copy_Click();
  void Nmnu_past_Click();
  void Nmnu_ins_Click();
  void Nmnu_del_Click();

  QMdiArea* mdiArea_ = nullptr;
  QHash<QString, QAction*> items_;
  QHash<QString, QMenu*> menus_;
  QHash<QString, std::function<void(QWidget*)>> dialogOpeners_;
  QHash<QString, std::function<void()>> commands_;
  BlockSelectOpener blockSelect_;
  QHash<QString, BlockDialogOpener> blockDialogs_;  // by upper-case form name
  std::function<QWidget*(QWidget*)> createPatternChooser_;
  std::function<void(QWidget*, const QString&)> openPattern_;
  QPointer<QWidget> patternChooser_;
  std::function<QWidget*(QWidget*)> createResultWindow_;
  std::function<bool(QWidget*)> unloadResultWindow_;
  QPointer<QWidget> resultWindow_;
  QPointer<QWidget> lastFormControl_;
  QString brigName_ = QStringLiteral("     ");
  QString dataFileName_ = QStringLiteral("無題");
  int16_t autoRedrawFlag_ = -1;
  int16_t readOnlyOpen_ = 0;
  int32_t treeViewMode_ = 0;
  int16_t pasteUndoFlg_ = 0;
  MainSettings settings_;
  clsRecentFile recent_;
  std::unique_ptr<clsUndo> undo_;
  // The data set of the step undo and redo stand on, and of the last save
  // or read, as compared (empty when unknown).
  QByteArray stepData_, savedData_;
  // A change went by whose step could not be written: undo takes it first.
  bool stepMissing_ = false;
  uint64_t stepChecks_ = 0;
  // Steps taken, and the count when the view last drew: a save without the
  // automatic redraw draws first only where a step came after the drawing.
  uint64_t stepsTaken_ = 0;
  uint64_t drawnAtStep_ = 0;
  // The dialog whose work the current step holds, and the one at work now.
  QPointer<QObject> stepGroup_, groupAtWork_;
  // The window that holds the steps (HoldSteps).
  QPointer<QObject> stepsHeldBy_;
  friend class UndoStepGroup;
  QString undoPushPath_, undoPopPath_;
  VersionCheck* versionCheck_ = nullptr;
  QPointer<frmabout95> aboutBox_;
  QList<QPointer<QWidget>> floatingHidden_;
  bool libraryRunning_ = false;
  bool ended_ = false;
  bool unloaded_ = false;
  bool shownOnce_ = false;
  // The window's rectangle as PlaceWindow placed it.
  std::optional<WindowRect> placedRect_;
  // The tree window's rectangle as the program last placed it.
  std::optional<WindowRect> treePlacedRect_;
  // The result window's rows per page as the settings read gave them.
  int32_t pageRowsGiven_ = -1;
};

// Switches the undo snapshots off for its lifetime and restores the flag as
// it was, also when the work in between fails.
class UndoRecordingOff {
 public:
  explicit UndoRecordingOff(MDIForm1* window);
  ~UndoRecordingOff();
  UndoRecordingOff(const UndoRecordingOff&) = delete;
  UndoRecordingOff& operator=(const UndoRecordingOff&) = delete;

 private:
  QPointer<MDIForm1> window_;
  int16_t saved_ = 0;
};

// The steps a dialog and the dialogs it opens take while it is at work
// (one object for the length of each of their stores) make one undo step:
// each takes the place of the one before it while that is still the newest
// step and undo has not moved since.
class UndoStepGroup {
 public:
  explicit UndoStepGroup(QObject* dialog);
  ~UndoStepGroup();
  UndoStepGroup(const UndoStepGroup&) = delete;
  UndoStepGroup& operator=(const UndoStepGroup&) = delete;

 private:
  QPointer<MDIForm1> window_;
  QPointer<QObject> saved_;
};

// A window whose settings the library holds before the window's own end
// stores them (the DXF job lays its sheet out with them): every save, undo
// step and question writes the data set without them. Withdraw puts the data
// set's own values in their place, Reapply the window's again; a window
// registers while it holds such settings.
class UnstoredSettings {
 public:
  virtual ~UnstoredSettings();
  virtual void Withdraw() = 0;
  virtual void Reapply() = 0;
  static void Register(UnstoredSettings* settings);
  static void Unregister(UnstoredSettings* settings);
};

// The data set as stored, for the length of a write: the registered windows'
// settings withdrawn, and put back with the status word the write left.
class WithoutUnstoredSettings {
 public:
  WithoutUnstoredSettings();
  ~WithoutUnstoredSettings();
  WithoutUnstoredSettings(const WithoutUnstoredSettings&) = delete;
  WithoutUnstoredSettings& operator=(const WithoutUnstoredSettings&) = delete;

 private:
  bool outer_ = false;
};

// The library's data set as it stands, kept while a change of several store
// calls runs: written to a file of the private temporary folder as an undo
// snapshot is, read back by Restore (with the status word it had) when a
// later call fails, so that such a change is stored whole or not at all. The
// file goes with the object.
class DataSetBackup {
 public:
  // Keeps the data set; when it cannot be written the library or the
  // temporary folder has said why, and Kept() is false.
  DataSetBackup();
  ~DataSetBackup();
  DataSetBackup(const DataSetBackup&) = delete;
  DataSetBackup& operator=(const DataSetBackup&) = delete;

  bool Kept() const { return !path_.isEmpty(); }
  // True when the data set as it stands now would save other bytes than
  // the one kept; false when it cannot be written to compare.
  bool Changed() const;
  // The status word as it was when the data set was kept.
  int32_t Status() const { return status_; }
  // The data set as it was kept; false when it could not be read back (the
  // library has said why).
  bool Restore();

 private:
  QString path_;
  int32_t status_ = 0;
};

}  // namespace qxgui
