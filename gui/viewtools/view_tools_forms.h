#pragma once
// The plan view tools register with the main window: the openers of the
// View and Option menus (zoom, sky view, display items, display stops,
// attribute table, rename, ten-key pad), the crossing-point query renewed
// with every new data set, the reset of the dialog items' check marks, and
// the plan view's calls into the ruler, the click windows and the sky view.
namespace qxgui {

class MDIForm1;

void RegisterViewToolForms(MDIForm1& window);

}  // namespace qxgui
