#pragma once
// The process-wide state of the GUI: the hand-over globals that the forms
// share, the limits the GUI's tables are sized from, the error log's state and
// the installed services. One struct reached through guiState(); nothing else
// in the GUI keeps mutable state outside its windows.
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/limits.h"
#include "foundation/message_box.h"
#include "foundation/settings.h"

namespace qxgui {

class GridCommandForm;
struct GuiCgrdNoTpEntry;
struct LibraryBinding;

// The row and column commands of the Edit menu and the grid popups: the
// request flags (1 pending, 0 idle), the grid form they go to and the
// enabled state of the items. The main window installs itemsChanged to
// follow the state with its menu items, and showPopup to show its hidden
// popup menus (columns: the column popup).
struct GridRequests {
  QPointer<GridCommandForm> ActiveGridForm;
  int16_t GyoCopyFlg = 0, GyoPasteFlg = 0, GyoDelFlg = 0, GyoInsFlg = 0;
  int16_t RetCopyFlg = 0, RetPasteFlg = 0, RetDelFlg = 0, RetInsFlg = 0;
  // Enabled state of the items, indexed by GridCommand (copy, paste, delete, insert).
  bool rowItemEnabled[4] = {false, false, false, false};
  bool columnItemEnabled[4] = {false, false, false, false};
  bool rowPopupPasteEnabled = false;
  bool columnPopupPasteEnabled = false;
  bool columnItemsVisible = false;
  std::function<void()> itemsChanged;
  std::function<void(bool columns, QPoint globalPos)> showPopup;
};

// The name handed to the next definition dialog.
struct PickedName {
  QString name;          // 5 characters, blank-padded
  bool pending = false;  // the next name box that gets the focus takes it
  bool noAsk = false;    // load the stored definition without asking
  int32_t element = 0;   // with noAsk: the element of a bent girder line to load (0: by the dialog's kind)
};

// The GUI's error log qxLog.TMP: its path, empty until the first entry of the
// run, and the indent level of the marked stretches.
struct GuiLogState {
  QString path;
  int16_t indent = 0;
};

// Folders the start-up sets. The data-file dialogs start in the folder the
// program was started in and then follow the folder last chosen; the
// list-saving dialogs start in the open data file's folder (the start folder
// for a new data set) until a folder has been chosen in one of them
// (ListStartFolder). The program folder holds the program's own files.
struct ProgramFolders {
  QString DataFileFolder;
  QString ListFileFolder;  // the folder last chosen for a list; empty until then
  QString HomeFolder;
  QString DataFile;  // the open data file's absolute path; empty for a new data set
};

// Creates a new instance of the definition dialog of one DataKind (not yet
// shown): owned by owner, and with parentForm its ParentForm when one is given.
using DefinitionDialogFactory = std::function<QWidget*(QWidget* owner, QWidget* parentForm)>;
// Who owns a new instance: the caller's form when it gives one (the line
// dialogs, which take it as their ParentForm), or always the main window
// (the cross dialogs, which have no ParentForm).
enum class DialogOwner { Caller, MainWindow };
struct DefinitionDialog {
  DefinitionDialogFactory factory;
  DialogOwner owner = DialogOwner::Caller;
};

// The coordinate system of the current data as last read (0 survey, 1
// mathematical), a confirmed change of it waiting for the next redraw (-1),
// and whether the plan view has been drawn (non-zero).
struct CoordinateState {
  int32_t CurrentCoordinateSystem = 0;
  int16_t CoordinateChangePending = 0;
  int16_t ImageViewHasDrawing = 0;
};

struct GuiState {
  // Out of line, where the records of the tables are complete.
  GuiState();
  ~GuiState();
  GuiState(const GuiState&) = delete;
  GuiState& operator=(const GuiState&) = delete;

  GuiLimits limits;
  CoordinateState coordinates;
  PickedName pickedName;
  QPointer<QWidget> lastInputControl;
  GuiLogState log;
  MessageHandler messageHandler;
  // Takes the warning sound over when set (headless tests count the beeps).
  std::function<void()> beepHandler;
  // The bound library (library_binding.h); empty until the start-up binds it.
  std::shared_ptr<LibraryBinding> binding;
  // The plan view's tables follow a renamed line or cross without a redraw:
  // the plan view installs this while it lives (kind 1 line, 2 cross; names trimmed).
  std::function<void(int32_t kind, const QString& oldName, const QString& newName)> viewNamesRenamed;
  // The refresh after a definition dialog has stored or deleted a
  // definition: the plan view installs it (it redraws while the main
  // window's automatic redraw is on).
  std::function<void()> definitionChanged;
  // The main window's client area, in which MDI forms are centred.
  QPointer<QWidget> mdiClientArea;
  GridRequests gridRequests;
  ProgramFolders folders;
  // The definition dialog of each DataKind 1 to 41, filled by the dialogs'
  // own folders; an empty entry has no dialog.
  std::array<DefinitionDialog, 42> definitionDialogs;
  // The vertical line that the vertical data correction form showed last,
  // where its next opening in the same run starts (0: none yet).
  int16_t VerticalCorrectionSlot = 0;
  // The cross-section groups as the forms that list them last read them
  // (RefreshCgrdNoTpList, call_layer.h): entries 1 .. maxgr, sized with
  // the limits; the entry is GuiCgrdNoTpEntry of record_conversion.h.
  std::vector<GuiCgrdNoTpEntry> CgrdNoTpList;
  // The settings changes not yet written, by settings file, in the order
  // they were made (AppSettings).
  QHash<QString, QList<SettingChange>> settingsNotWritten;
  // The library refused the DXF values of the settings it was last given
  // (PUTINITDATA): its drawings would have no sizes.
  bool dxfInitRefused = false;
  // The library's boxes of a file not written or read (title and text)
  // shown since the program last went back to wait for the user
  // (ShowLibraryMessage): one of them given again in that time is not shown
  // again.
  QStringList libraryBoxesOfCommand;
  // The library's boxes shown while a LibraryBoxesOnce lives (title and
  // text); a repeat is not shown. Held only while one lives.
  bool libraryBoxesOnce = false;
  QStringList libraryBoxesShownOnce;
  // The library's boxes given so far (ShowLibraryMessage, a repeat left
  // unshown counted too): a form that sees it grow during a call knows that
  // the library has said why the call failed.
  int64_t libraryBoxesGiven = 0;
};

GuiState& guiState();

// Where a dialog that saves a list or a sheet starts: the folder last chosen
// for one, else the open data file's folder, else the folder the program was
// started in.
QString ListStartFolder();

}  // namespace qxgui
