/*
 * Connects the view tools to the main window and the plan view at start-up. Dialogs are registered
 * with the window, while the plan view reaches the tools through the callbacks placed in the
 * shared ViewToolHooks, so it need not know their classes.
 */
#include "viewtools/view_tools_forms.h"

#include "mainwindow/mdi_form1.h"
#include "planview/view_tool_hooks.h"
#include "viewtools/cls_koten.h"
#include "viewtools/distcalc.h"
#include "viewtools/frm_calc_category_option.h"
#include "viewtools/frm_crossing_point.h"
#include "viewtools/frm_hankei.h"
#include "viewtools/frm_line_click.h"
#include "viewtools/frm_line_information.h"
#include "viewtools/frm_line_rename.h"
#include "viewtools/frm_skyview.h"
#include "viewtools/frm_tenkey2.h"
#include "viewtools/frm_zoom.h"
#include "viewtools/tool_windows.h"

namespace qxgui {

void RegisterViewToolForms(MDIForm1& window) {
  RegisterZoom(window);
  RegisterSkyView(window);
  RegisterDisplayItems(window);
  RegisterDrawStops(window);
  RegisterLineInformation(window);
  RegisterLineRename(window);
  RegisterTenKey(window);
  // The callback is stored in the window it refers to, so the captured reference stays valid as
  // long as the callback does.
  window.ClearModeChecks = [&window] { ClearModeChecks(window); };
  // A recorded crossing never outlives its data set.
  QObject::connect(&window, &MDIForm1::newDataSet, &window, [] { ReplaceKoten(); });

  ViewToolHooks& hooks = ViewTools();
  hooks.ShowRulerPoint = [](double lx, double ly, int16_t mode) { ShowRulerPoint(lx, ly, mode); };
  // Safe to repeat in either state: switching off closes the ruler window if one is loaded and
  // otherwise does nothing.
  hooks.RulerModeApplied = [](bool rulerOn) {
    if (rulerOn) frm_distance::ensure();
    else if (frm_distance* ruler = frm_distance::loaded()) ruler->close();
  };
  hooks.FormatLength = [](double value) { return auto_format(value); };
  // The line click window goes in either case, the crossing pick window just when asked for.
  hooks.UnloadClickWindows = [](bool pickWindowToo) {
    UnloadForm(frmLineClick::loaded());
    if (pickWindowToo) UnloadForm(frmCrossingPointClick::loaded());
  };
  hooks.ShowWithXY = frmLineClick::ShowWithXY;
  hooks.ShowWithXYb = frmCrossingPointClick::ShowWithXYb;
  hooks.CrossingPickStarted = [] { KotenGet().setLcName1N(0); };
}

}  // namespace qxgui
