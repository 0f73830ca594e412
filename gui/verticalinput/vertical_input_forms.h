#pragma once
// The forms of the vertical alignment input and their openers, which the
// main window's menu and the data tree share.
class QWidget;

namespace qxgui {

class MDIForm1;

// The openers of the menu items, which run them under the busy pointer.
// "縦断線形...": the vertical alignment form on the data set (the main
// window refuses it while the heights editor is open).
void OpenVerticalAlignment(QWidget* owner);
// "縦断の修正...": refused while the heights editor holds the vertical
// lines, else the vertical data correction form.
void OpenVerticalCorrection(QWidget* owner);

void RegisterVerticalInputForms(MDIForm1& window);

}  // namespace qxgui
