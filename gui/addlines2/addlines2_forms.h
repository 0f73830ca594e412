#pragma once
// The additional-line dialogs by points, arcs, outlines, ratios and
// division in the main window: each item of "追加ﾗｲﾝ..." shows its dialog's
// one instance, and the dispatch opens a new instance for a name of the
// dialog's kind, hiding the form that asks while it is open.
namespace qxgui {

class MDIForm1;

void RegisterAddLines2Forms(MDIForm1& window);

}  // namespace qxgui
