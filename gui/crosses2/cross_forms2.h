#pragma once
// Registers the cross dialogs by points, stations, angles and division with
// the main window's menu and the definition dispatch.

namespace qxgui {

class MDIForm1;

void RegisterCrossForms2(MDIForm1& window);

}  // namespace qxgui
