/*
 * Single entry point that hands the main window to the four forms' own registration functions, one
 * after another.
 */
#include "planinput/plan_input_forms.h"

#include "planinput/frm_control.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_kakufuku.h"
#include "planinput/frm_kakufuku1.h"

namespace qxgui {

void RegisterPlanInputForms(MDIForm1& window) {
  RegisterControl(window);
  RegisterDokuritu(window);
  RegisterKakufuku(window);
  RegisterKakufuku1(window);
}

}  // namespace qxgui
