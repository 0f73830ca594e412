#pragma once
// The forms of every folder register with the main window through this one
// list: each folder has one RegisterXxxForms(window) that registers its
// dialogs' openers, commands and hooks, and a folder that brings forms adds
// its line here. The program runs it between creating the main window and
// loading it; a test of the whole program does the same.
namespace qxgui {

class MDIForm1;

void RegisterAllForms(MDIForm1& window);

}  // namespace qxgui
