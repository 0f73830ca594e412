#pragma once
// MDIForm1: the main window. It owns the calculation library from its load
// to its unload, holds the menus, the data file commands, the undo store and
// the recent-file list, and hosts every other form as a child window or as a
// window owned by it.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/limits.h"
#include "mainwindow/cls_recent_file.h"
#include "mainwindow/cls_undo.h"
#include "mainwindow/main_settings.h"

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;

namespace qxgui {

class SpreadGrid;
class frmabout95;
class VersionCheck;

// What a file dialog of the main window asks; a handler installed with
// SetFileDialogHandler answers in place of the dialog (headless tests).
struct FileDialogRequest {
  bool save = false;
  QString title;
  QString folder;
  QString filter;
  // The open dialog offers the box "読み取り専用で開く".
  bool offerReadOnly = false;
};
// The chosen path, empty when cancelled. readOnly: the read-only box.
using FileDialogHandler = std::function<QString(const FileDialogRequest&, bool& readOnly)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
// The file dialog of the main window and the dialogs that start in its data
// folder: the installed handler's answer, else the chosen path (empty when
// cancelled).
QString AskFile(QWidget* owner, const FileDialogRequest& request, bool& readOnly);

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
  void OpenDataFile(QString path, bool readOnlyTicked);
  void Put_UndoRedo();
  void Ex_Undo();
  void Ex_Redo();

  // ---- State the other windows read ----
  QString DataFileName() const { return dataFileName_; }
  int16_t AutoRedrawFlag() const { return autoRedrawFlag_; }
  int16_t ReadOnlyOpen() const { return readOnlyOpen_; }
  int32_t TreeViewMode() const { return treeViewMode_; }
  const MainSettings& settings() const { return settings_; }
  clsUndo* undoStore() const { return undo_.get(); }
  clsRecentFile& recentFiles() { return recent_; }
  QMdiArea* mdiArea() const { return mdiArea_; }
  QString UndoPushPath() const { return undoPushPath_; }
  QString UndoPopPath() const { return undoPopPath_; }
  // A menu item by its menu name ("mnuNewFile", "mnuFr3", ...).
  QAction* menuItem(const QString& name) const { return items_.value(name); }
  QMenu* menu(const QString& name) const { return menus_.value(name); }
  VersionCheck* versionCheck() const { return versionCheck_; }

  // A dialog that its form's issue builds: the item shows its caption
  // disabled until the form registers the single instance's opener here.
  void registerDialog(const QString& menuName, std::function<void(QWidget* owner)> open);
  bool dialogRegistered(const QString& menuName) const { return dialogOpeners_.contains(menuName); }
  // The items that need a drawing as well as their window: enabled exactly
  // when the form has registered and the plan view shows a drawing.
  void EnableDrawingItems(bool drawn);

  // Steps of other windows that join the data-file commands and the undo
  // snapshots: the plan view's settings stored in the data and read back,
  // the DXF drawing information (a negative result: no snapshot), the tree.
  std::function<void()> write_generalinformation;
  std::function<void()> read_generalinformation;
  std::function<int32_t()> put_dxfdata;
  std::function<void()> RefreshTree;
  // The result window's rows per page, written back as "PageRows".
  std::function<int32_t()> TxtEditorPageRows;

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

  // MDIForm1.CaptionHead: the text before its first ".".
  static QString CaptionHead(const QString& text);
  // MDIForm1.NoPrintCheck: -1 when the control data cannot be read or its
  // option 3 (results not printed) is 1, else 0.
  static int16_t NoPrintCheck();
  // MDIForm1.LimitsChanged: -1 when one of the ten compared limits differs from the GUI's.
  static int16_t LimitsChanged(const LimitRecord& record);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The first show: the client area has its size now, and the plan view fills it.
  void showEvent(QShowEvent* event) override;
  // Minimised, the floating tool windows are hidden; restored, shown again.
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  void BuildEditMenu(QMenuBar* bar);
  QAction* addItem(QMenu* menu, const QString& name, const QString& caption);
  QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption);
  void PlaceWindow();
  void SaveWindowRect();
  void SetCaption();
  void ResetViewState();
  bool StartLibrary(LimitRecord& record);
  int32_t RestartLibrary();
  void CloseChildForms();
  int16_t ConfirmDiscard();
  void NewUndoStore(int32_t megabytes);
  void SetUndoItems();
  // One undo (redo) step: the snapshot read back, the status word kept.
  void UndoStep(bool redo);
  void ReloadSnapshot(const QString& path);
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
  // The set-row popup "popup" on the focused Spread grid.
  SpreadGrid* SetRowGrid() const;
  void Nmnu_copy_Click();
  void Nmnu_past_Click();
  void Nmnu_ins_Click();
  void Nmnu_del_Click();

  QMdiArea* mdiArea_ = nullptr;
  QHash<QString, QAction*> items_;
  QHash<QString, QMenu*> menus_;
  QHash<QString, std::function<void(QWidget*)>> dialogOpeners_;
  QString brigName_ = QStringLiteral("     ");
  QString dataFileName_ = QStringLiteral("無題");
  int16_t autoRedrawFlag_ = -1;
  int16_t readOnlyOpen_ = 0;
  int32_t treeViewMode_ = 0;
  int16_t pasteUndoFlg_ = 0;
  MainSettings settings_;
  clsRecentFile recent_;
  std::unique_ptr<clsUndo> undo_;
  QString undoPushPath_, undoPopPath_;
  VersionCheck* versionCheck_ = nullptr;
  QPointer<frmabout95> aboutBox_;
  QList<QPointer<QWidget>> floatingHidden_;
  bool libraryRunning_ = false;
  bool ended_ = false;
  bool unloaded_ = false;
  bool shownOnce_ = false;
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

}  // namespace qxgui
