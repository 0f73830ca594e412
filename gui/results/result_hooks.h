#pragma once
// What the windows built above the result window plug into it. Each is set
// once, when that folder registers its forms (its RegisterXxxForms in
// gui/all_forms.cpp); an empty one does nothing.
#include <QString>

#include <functional>

namespace qxgui {

class MDIForm1;
class frmNewTextEdit;

struct ResultWindowHooks {
  // The bridge-length result form FRMKYOCHO (gui/bridgelength), shown and
  // unloaded at once: its load draws the result sheet of the current block
  // into MDIForm1::PreviewControl() as one whole document (StartDoc ...
  // EndDoc; it may set the orientation first), or shows its box when the
  // block has no result and draws nothing. Run by PELUXResultFormShow, which
  // has set the window's content (BridgeLengthSheet) and mode 2 before, and
  // again by every remake of that content.
  std::function<void(MDIForm1& window)> ShowBridgeLengthSheet;

  // The section view (gui/section).
  // MDIForm1::SecViewResultFormShow: the section preview of the current
  // block (mode 3, content SectionView, "設定" on the extra-settings button),
  // also the remake of mode 3.
  std::function<void(MDIForm1& window)> SecViewResultFormShow;
  // The section preview drawn again with the window's SecViewScale (the
  // remake of the content SectionView and CSCustomSettingEvent); the scale
  // used goes to SecViewAutoScale.
  std::function<void(MDIForm1& window)> RedrawSectionView;
  // "拡張設定" in mode 3: the section view settings dialog, opened with the
  // window's SecViewAutoScale.
  std::function<void(frmNewTextEdit& window)> SectionSettingsDialog;
  // "保存" in mode 3 with a ".dxf" name: the section drawing written as DXF
  // to path; false when it failed (the preview stays as it was).
  std::function<bool(frmNewTextEdit& window, const QString& path)> SaveSectionDxf;
};

ResultWindowHooks& ResultHooks();

}  // namespace qxgui
