#pragma once
// The process-wide state of the GUI: the hand-over globals that the forms
// share, the limits the GUI's tables are sized from, the error log's state and
// the installed services. One struct reached through guiState(); nothing else
// in the GUI keeps mutable state outside its windows.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "foundation/limits.h"
#include "foundation/message_box.h"

namespace qxgui {

class LibraryCalls;

// The name handed to the next definition dialog.
struct PickedName {
  QString name;          // 5 characters, blank-padded
  bool pending = false;  // the next name box that gets the focus takes it
  bool noAsk = false;    // load the stored definition without asking
};

// The GUI's error log qxLog.TMP: its path, empty until the first entry of the
// run, and the indent level of the marked stretches.
struct GuiLogState {
  QString path;
  int16_t indent = 0;
};

struct GuiState {
  GuiLimits limits;
  PickedName pickedName;
  QPointer<QWidget> lastInputControl;
  GuiLogState log;
  MessageHandler messageHandler;
  LibraryCalls* library = nullptr;
  // The main window's client area, in which MDI forms are centred.
  QPointer<QWidget> mdiClientArea;
};

GuiState& guiState();

}  // namespace qxgui
