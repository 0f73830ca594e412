#pragma once
// The forms of the plan alignment input register with the main window's menu.
namespace qxgui {

class MDIForm1;

void RegisterPlanInputForms(MDIForm1& window);

}  // namespace qxgui
