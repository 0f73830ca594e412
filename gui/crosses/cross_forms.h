#pragma once
// The cross-line dialogs moved along lines in the main window: each menu item
// of "ｸﾛｽ..." shows its dialog's one instance, and the dispatch opens a new
// instance for a name of the dialog's kind, always owned by the main window.
namespace qxgui {

class MDIForm1;

void RegisterCrossForms(MDIForm1& window);

}  // namespace qxgui
