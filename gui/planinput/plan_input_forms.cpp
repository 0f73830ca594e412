#include "planinput/plan_input_forms.h"

#include "planinput/frm_control.h"
#include "planinput/frm_dokuritu.h"

namespace qxgui {

void RegisterPlanInputForms(MDIForm1& window) {
  RegisterControl(window);
  RegisterDokuritu(window);
}

}  // namespace qxgui
