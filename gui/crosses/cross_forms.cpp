/*
 * Ties eight menu items to their cross dialogs and to the data kinds 16 to 21, 25 and 35, so that
 * menu and dispatch open the same form type for a kind.
 */
#include "crosses/cross_forms.h"

#include "crosses/cset_dialogs.h"
#include "crosses/frm_gen_shift.h"

namespace qxgui {

void RegisterCrossForms(MDIForm1& window) {
  RegisterCrossForm<frm1LineIdou>(window, "mnu1LineIdou", 16);
  RegisterCrossForm<frm1LhiIdou>(window, "mnu1lhiido", 17);
  RegisterCrossForm<frm2LineIdou>(window, "mnu2LineIdou", 18);
  RegisterCrossForm<frm2LHIIdou>(window, "mnu2lhiido", 19);
  RegisterCrossForm<frmkousuisen>(window, "mnukousui", 20);
  RegisterCrossForm<frmCHeikou>(window, "mnuCHeikou", 21);
  RegisterCrossForm<frm2Kouten>(window, "mnu2Kouten", 25);
  RegisterCrossForm<frmGenShift>(window, "mnuGenShift", 35);
}

}  // namespace qxgui
