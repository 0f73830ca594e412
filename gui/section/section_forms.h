#pragma once
// The section view's place in the program: the main window's section
// request (SecViewResultFormShow, also the result window's remake in mode 3),
// the redraw with the window's scale, the settings dialog of "設定" and the
// ".dxf" save of the result window, and the block selection's "frmSecView".
#include <QString>

namespace qxgui {

class MDIForm1;
class frmNewTextEdit;

void RegisterSectionForms(MDIForm1& window);

// The section view of the current block shown in the result window (mode 3).
void ShowSectionView(MDIForm1& window);
// Drawn again with the window's SecViewScale; the scale used goes to SecViewAutoScale.
void RedrawSectionView(MDIForm1& window);
// The section drawing as a DXF file (the preview stays as it was): true
// when the library wrote it.
bool SaveSectionDxf(frmNewTextEdit& result, const QString& path);

}  // namespace qxgui
