#pragma once
// The additional-line dialogs relative to lines and crosses in the main
// window: each menu item of "追加ﾗｲﾝ..." shows its dialog's one instance, and
// the dispatch opens a new instance for a name of the dialog's kind.
namespace qxgui {

class MDIForm1;

void RegisterAddLineForms(MDIForm1& window);

}  // namespace qxgui
