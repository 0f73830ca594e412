#pragma once
// The per-block bridge items (slab, haunch heights, box-girder folds) and
// the pitch settings, registered with the main window.
namespace qxgui {

class MDIForm1;

void RegisterBridgeItemForms(MDIForm1& window);

}  // namespace qxgui
