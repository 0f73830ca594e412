/*
 * Hands the one main window to the registration function of each form folder in turn,
 * unconditionally and without looking at a result.
 */
#include "all_forms.h"

#include "addlines/addline_forms.h"
#include "addlines2/addlines2_forms.h"
#include "bridgeitems/bridge_item_forms.h"
#include "bridgelength/frm_block_select.h"
#include "crosses/cross_forms.h"
#include "crosses2/cross_forms2.h"
#include "dxfsettings/frm_dxffile.h"
#include "exchange/frm_roza_zaxml_import.h"
#include "heights/heights_forms.h"
#include "leveling/frm_narasicon.h"
#include "mainwindow/mdi_form1.h"
#include "patterns/frm_pattern.h"
#include "planinput/plan_input_forms.h"
#include "results/result_requests.h"
#include "section/section_forms.h"
#include "tree/frm_treeview.h"
#include "verticalinput/vertical_input_forms.h"
#include "viewtools/view_tools_forms.h"
#include "wizard/frm_model_wizard.h"

namespace qxgui {

// The window must exist before this runs, since the functions take it by reference. A folder whose
// header is included above but whose call is left out still compiles; its forms are then not
// registered from here.
void RegisterAllForms(MDIForm1& window) {
  RegisterPlanInputForms(window);
  RegisterExchangeForms(window);
  RegisterAddLineForms(window);
  RegisterAddLines2Forms(window);
  RegisterCrossForms(window);
  RegisterCrossForms2(window);
  RegisterVerticalInputForms(window);
  RegisterViewToolForms(window);
  RegisterBridgeLengthForms(window);
  RegisterBridgeItemForms(window);
  RegisterLevelingForms(window);
  RegisterPatternForms(window);
  RegisterHeightsForms(window);
  RegisterResultForms(window);
  RegisterSectionForms(window);
  RegisterWizardForms(window);
  RegisterTreeForms(window);
  RegisterDxfForms(window);
}

}  // namespace qxgui
