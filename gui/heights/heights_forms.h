#pragma once
// The heights editor's windows with the main window: "高さ..." opens the
// group list on the locked and loaded working set.
class QWidget;

namespace qxgui {

class MDIForm1;

// The group list, shown modeless and owned by owner.
void OpenHeightsEditor(QWidget* owner);
void RegisterHeightsForms(MDIForm1& window);

}  // namespace qxgui
